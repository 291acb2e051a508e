// Digit statistics of a stretch of a number: how often each digit occurs, where it last occurred and
// the smallest and largest gaps between its occurrences, with the report rows of the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

struct DigitTables {
  int64_t count[10];
  int64_t last[10];    // 1-based scan index of the last occurrence, 0 when none
  int64_t minGap[10];  // smallest gap other than 0, the segment length when none
  int64_t maxGap[10];  // largest gap, 0 when none
};

enum class ScanDirection { kForward, kBackward };

struct Segment {
  int64_t start;  // s, counted from 1 at the first digit
  int64_t end;    // u
};

// A segment limited to the number before any arithmetic on it: both ends are brought into
// 1..length, so no position outside the number is ever read and u - s + 1 cannot overflow. A start
// beyond the end stays an empty segment (for both ends beyond the number: length + 1 .. length).
Segment LimitSegment(Segment requested, int64_t length);

// Scans positions s..u (forward) or u..s (backward) of number, limited as LimitSegment does; n is
// u - s + 1 of the limited segment (0 or less: nothing is scanned).
DigitTables ScanDigits(std::string_view number, Segment segment, ScanDirection direction);

// "  d" and the four numbers right-aligned in 18, 10, 10 and 10 characters (51 in all).
std::string StatisticsRow(int digit, const DigitTables& t, int64_t segmentEnd);
inline constexpr const char* kStatisticsHeading = "Digit  How many times     Delay   Minimum   Maximum";

// The lines of the forward table: the number line, the length, the segment, the heading, ten rows,
// the total and an empty line.
std::vector<std::string> ForwardStatisticsLines(std::string_view number, Segment segment,
                                                const DigitTables& t);
// The two closing sentences, the second followed by the elapsed text, and an empty line.
std::vector<std::string> StatisticsNoteLines(std::string_view doneIn);
// The heading of the backward scan, the heading line and ten rows.
std::vector<std::string> BackwardStatisticsLines(Segment segment, const DigitTables& t);

}  // namespace gen
