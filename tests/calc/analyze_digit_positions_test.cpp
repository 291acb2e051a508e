// The digit-position lines: counts, percentages, both position lists, their cuts, and reading P.
#include <gtest/gtest.h>

#include <string>

#include "calc/analyze_digit_positions.h"

namespace {

using calc::AnalyzeDigitPositions;

TEST(AnalyzeDigitPositions, LinesForShortNumbers) {
  struct Case {
    const char* number;
    int64_t d, n;
    const char* line;
  } cases[] = {
      {"1213", 1, 50, "D1: 2 50.00000% F: 1 3  L: 4 2 "},
      {"1213", 3, 50, "D3: 1 25.00000% F: 4  L: 1 "},
      {"1213", 0, 50, "D0: 0 0.00000% F:  L: "},
      // A digit outside 0..9 (D "12" is the character '<') matches nothing.
      {"1213", 12, 50, "D12: 0 0.00000% F:  L: "},
      {"-1213", -3, 50, "D-3: 0 0.00000% F:  L: "},
      // n limits both lists, the count is the whole number's.
      {"1111111", 1, 2, "D1: 7 100.00000% F: 1 2  L: 2 1 "},
      {"1111111", 1, 0, "D1: 7 100.00000% F: 1 2 3 4 5 6 7  L: 7 6 5 4 3 2 1 "},
      {"1111111", 1, -5, "D1: 7 100.00000% F: 1 2 3 4 5 6 7  L: 7 6 5 4 3 2 1 "},
      {"1111111", 1, 5000, "D1: 7 100.00000% F: 1 2 3 4 5 6 7  L: 7 6 5 4 3 2 1 "},
      // One in three, held as a single-precision float.
      {"123", 2, 50, "D2: 1 33.33333% F: 2  L: 2 "},
      {"", 1, 50, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " d=" + std::to_string(c.d) + " n=" + std::to_string(c.n));
    EXPECT_EQ(AnalyzeDigitPositions(c.number, c.d, c.n), c.line);
  }
}

TEST(AnalyzeDigitPositions, ListsAreCutAt70CharactersAndUseAtMost1000Positions) {
  // 3000 sevens: the first 1000 positions each way, the count of all.
  const std::string number(3000, '7');
  const std::string line = AnalyzeDigitPositions(number, 7, 0);
  std::string first, last;
  for (int p = 1; first.size() < 70; ++p) first += std::to_string(p) + ' ';
  for (int p = 1000; last.size() < 70; --p) last += std::to_string(p) + ' ';
  EXPECT_EQ(line, "D7: 3000 100.00000% F: " + first.substr(0, 70) + " L: " + last.substr(0, 70));
  // The right-end list starts at the 1000th occurrence from the right, the cut falls mid-number.
  EXPECT_EQ(line.substr(line.find(" L: ") + 4, 12), "1000 999 998");
}

TEST(AnalyzeDigitPositions, LastPositionsCountFromTheRightEnd) {
  // 9 at left positions 2, 6 and 10 of 10 digits: right-end positions 9, 5 and 1.
  EXPECT_EQ(AnalyzeDigitPositions("0901090019", 9, 50), "D9: 3 30.00000% F: 2 6 10  L: 9 5 1 ");
  // Two positions each way: the first two from the left, the last two from the right.
  EXPECT_EQ(AnalyzeDigitPositions("0901090019", 9, 2), "D9: 3 30.00000% F: 2 6  L: 5 1 ");
}

TEST(LeadingInteger, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"50", 50},   {"  -5", -5},   {"+7x", 7},   {"abc", 0},  {"", 0},   {"12abc", 12},
      {"- 5", 0},   {"5000", 5000}, {"\t3", 3},   {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(calc::LeadingInteger(c.text), c.value);
  }
}

}  // namespace
