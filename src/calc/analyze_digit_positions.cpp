// Two scans per digit: forward for the count and the first positions, backward for the last ones.
#include "calc/analyze_digit_positions.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "calc/analysis_state.h"

namespace calc {
namespace {

// Describes where one digit occurs in a number as a single line of text, and reads the integer at
// the start of a typed text. The analysis stores positions in the shared tables and formats them
// before returning, so each run overwrites the entries of the last one.
constexpr int64_t kMaxPositions = 1000;
constexpr size_t kListCut = 70;

std::string PositionList(const int64_t* first, const int64_t* last, bool reversed) {
  std::string list;
  if (reversed) {
    // The table holds distances from the right end, nearest first; walking it backward lists the
    // occurrences in reading order. For digit 1 in "1221" the table holds 1, 4 and the list reads
    // "4 1 ".
    for (const int64_t* p = last; p != first;) list += std::to_string(*--p) + ' ';
  } else {
    for (const int64_t* p = first; p != last; ++p) list += std::to_string(*p) + ' ';
  }
  return list.substr(0, kListCut);
}

}  // namespace

void AllocatePositionTables() {
  if (FirstPositions.empty()) FirstPositions.assign(kPositionTableSize, 0);
  if (LastPositions.empty()) LastPositions.assign(kPositionTableSize, 0);
}

std::string AnalyzeDigitPositions(std::string_view number, int64_t d, int64_t n) {
  const int64_t length = static_cast<int64_t>(number.size());
  if (length == 0) return "";
  AllocatePositionTables();  // start-up has done it; a caller without start-up gets them here
  // The cap keeps both scans inside the tables, which have 1001 entries.
  if (n <= 0 || n > kMaxPositions) n = kMaxPositions;

  int64_t count = 0, firstUsed = 0, lastUsed = 0;
  if (d >= 0 && d <= 9) {
    const char c = static_cast<char>('0' + d);
    int64_t i = 0;
    for (; i < length && count < n; ++i)
      if (number[static_cast<size_t>(i)] == c) FirstPositions[static_cast<size_t>(count++)] = i + 1;
    firstUsed = count;
    // The scan above stops once n positions are stored, so the rest is only counted from where it
    // stopped. With "1221", digit 1 and n = 1, it stops at i = 1 and this adds the second match,
    // giving 2.
    count += std::count(number.begin() + i, number.end(), c);
    for (int64_t i = length - 1; i >= 0 && lastUsed < n; --i)
      if (number[static_cast<size_t>(i)] == c) LastPositions[static_cast<size_t>(lastUsed++)] = length - i;
  }

  const float pct = static_cast<float>(static_cast<double>(count) * 100.0 / static_cast<double>(length));
  char pctText[48];
  std::snprintf(pctText, sizeof pctText, "%.5f", static_cast<double>(pct));
  std::string line = "D";
  line += std::to_string(d);
  line += ": ";
  line += std::to_string(count);
  line += ' ';
  line += pctText;
  line += "% F: ";
  line += PositionList(FirstPositions.data(), FirstPositions.data() + firstUsed, false);
  line += " L: ";
  line += PositionList(LastPositions.data(), LastPositions.data() + lastUsed, true);
  return line;
}

int64_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tests before multiplying, so value never overflows. After 922337203685477580, a digit 7
    // still fits and gives the maximum, while an 8 returns the bound for the sign.
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace calc
