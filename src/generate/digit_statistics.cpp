// The digit scan and the rows of the statistics table.
#include "generate/digit_statistics.h"

#include <algorithm>
#include <cstdio>

#include "engine/number_text.h"

namespace gen {

// Scans a stretch of a number digit by digit and formats the result as table rows. LimitSegment
// bounds the stretch, ScanDigits fills a DigitTables for one direction, and the line builders turn
// it into text through StatisticsRow. ScanDigits limits the segment again, which leaves an already
// limited one unchanged, so callers may pass either kind.
Segment LimitSegment(Segment requested, int64_t length) {
  if (length < 1) return {1, 0};
  const Segment s{std::clamp<int64_t>(requested.start, 1, length), std::clamp<int64_t>(requested.end, 1, length)};
  // A start beyond the end stays empty where limiting makes both ends meet: both beyond the number
  // give the empty stretch after its last digit, an end of 0 the one before its first.
  if (requested.start > requested.end && s.start <= s.end)
    return requested.end < 1 ? Segment{1, 0} : Segment{length + 1, length};
  // A reversed request inside the number is returned as it is: 5..3 of 100 digits stays 5..3, and
  // ScanDigits then gets n = -1 and scans nothing.
  return s;
}

DigitTables ScanDigits(std::string_view number, Segment segment, ScanDirection direction) {
  const Segment seg = LimitSegment(segment, static_cast<int64_t>(number.size()));
  const int64_t n = seg.end - seg.start + 1;
  DigitTables t;
  for (int d = 0; d < 10; ++d) {
    t.count[d] = 0;
    t.last[d] = 0;
    t.maxGap[d] = 0;
    // n serves as "none yet": it is larger than any g the loop can compute, so the first usable
    // one replaces it.
    t.minGap[d] = n;
  }
  if (n <= 0) return t;
  const char* base = number.data() + (seg.start - 1);
  const bool forward = direction == ScanDirection::kForward;
  for (int64_t i = 0; i < n; ++i) {
    // Backward, i = 0 reads the segment's last digit, so the indexes in last count from that end.
    const char c = forward ? base[i] : base[n - 1 - i];
    // Other characters are not counted, but i still moves on, so they widen the distance between
    // digits.
    if (c < '0' || c > '9') continue;
    const int d = c - '0';
    ++t.count[d];
    if (t.last[d] != 0) {
      // i counts from 0 and last from 1: a digit at offsets 2 and 6 gives 6 - 3 - 1 = 2, and one
      // that directly follows itself gives -1.
      const int64_t g = i - t.last[d] - 1;
      if (g > t.maxGap[d]) t.maxGap[d] = g;
      if (g != 0 && g < t.minGap[d]) t.minGap[d] = g;
    }
    t.last[d] = i + 1;
  }
  return t;
}

static std::string RightAligned(int64_t v, int width) {
  // A 64-bit value needs at most 20 characters and the widths used here stop at 18, so 32 is
  // enough. A value wider than its column is printed whole and pushes the rest of the row right.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*lld", width, static_cast<long long>(v));
  return buffer;
}

std::string StatisticsRow(int digit, const DigitTables& t, int64_t segmentEnd) {
  // -1 comes from a digit that directly followed itself and is printed as 0.
  const int64_t minimum = t.minGap[digit] == -1 ? 0 : t.minGap[digit];
  std::string row = "  ";
  row += static_cast<char>('0' + digit);
  row += RightAligned(t.count[digit], 18);
  row += RightAligned(segmentEnd - t.last[digit], 10);
  row += RightAligned(minimum, 10);
  row += RightAligned(t.maxGap[digit], 10);
  return row;
}

// Expects a segment that is already limited, since it prints the ends as given and computes end -
// start + 1 from them.
std::vector<std::string> ForwardStatisticsLines(std::string_view number, Segment segment,
                                                const DigitTables& t) {
  std::vector<std::string> lines;
  lines.push_back(engine::NumberLine(number));
  lines.push_back("Total digits: " + std::to_string(number.size()));
  lines.push_back("Segment analyzed from digit " + std::to_string(segment.start) + " to " +
                  std::to_string(segment.end) + " (" +
                  std::to_string(segment.end - segment.start + 1) + ")");
  lines.push_back(kStatisticsHeading);
  int64_t total = 0;
  for (int d = 0; d < 10; ++d) {
    lines.push_back(StatisticsRow(d, t, segment.end));
    total += t.count[d];
  }
  // 5 letters and a width of 16 end at column 21, under the counts, which follow 3 characters with
  // a width of 18.
  lines.push_back("Total" + RightAligned(total, 16));
  lines.push_back("");
  return lines;
}

std::vector<std::string> StatisticsNoteLines(std::string_view doneIn) {
  return {"This statistic, once we have a number,is useless; it's only useful for observing and "
          "discovering anomalous",
          "patterns that were forced. It's only used during the program's creation of the number. " +
              std::string(doneIn),
          ""};
}

std::vector<std::string> BackwardStatisticsLines(Segment segment, const DigitTables& t) {
  std::vector<std::string> lines;
  lines.push_back("Segment analyzed from digit " + std::to_string(segment.end) + " to " +
                  std::to_string(segment.start) + " (Reverse direction)");
  lines.push_back(kStatisticsHeading);
  for (int d = 0; d < 10; ++d) lines.push_back(StatisticsRow(d, t, segment.end));
  return lines;
}

}  // namespace gen
