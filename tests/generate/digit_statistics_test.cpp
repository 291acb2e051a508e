// The digit scan and its table rows.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "generate/digit_statistics.h"

namespace {

using gen::ScanDirection;
using gen::Segment;

// The scan as plainly as it can be said: positions of each digit, gaps between successive ones.
gen::DigitTables NaiveScan(const std::string& stretch) {
  gen::DigitTables t{};
  const int64_t n = static_cast<int64_t>(stretch.size());
  for (int d = 0; d < 10; ++d) {
    std::vector<int64_t> at;
    for (int64_t i = 0; i < n; ++i)
      if (stretch[static_cast<size_t>(i)] == '0' + d) at.push_back(i);
    t.count[d] = static_cast<int64_t>(at.size());
    // Positions here count from 1, so 0 can stand for a digit that does not occur.
    t.last[d] = at.empty() ? 0 : at.back() + 1;
    // The minimum starts at the stretch length and keeps it when a digit occurs fewer than twice
    // or has only gaps of 0.
    t.minGap[d] = n;
    t.maxGap[d] = 0;
    for (size_t k = 1; k < at.size(); ++k) {
      // The gap is the distance less 2: neighbours give -1 and one digit in between gives 0. In
      // "1121" the digit 1 stands at 0, 1 and 3, so its gaps are -1 and 0.
      const int64_t g = at[k] - at[k - 1] - 2;
      if (g > t.maxGap[d]) t.maxGap[d] = g;
      // A gap of 0 is left out of the minimum, while -1 is taken. The maximum starts at 0, so -1
      // never changes it.
      if (g != 0 && g < t.minGap[d]) t.minGap[d] = g;
    }
  }
  return t;
}

TEST(DigitStatistics, TableFor1121) {
  const Segment seg{1, 4};
  const gen::DigitTables fwd = gen::ScanDigits("1121", seg, ScanDirection::kForward);
  const gen::DigitTables bwd = gen::ScanDigits("1121", seg, ScanDirection::kBackward);
  // A row is the digit in 3 characters, the count in 18 and three columns of 10, 51 in all. Delay
  // is the third argument less the digit's last position: 4 - 0 = 4 for the absent 0, and 4 - 3 =
  // 1 for the digit 2 read forwards.
  EXPECT_EQ(gen::StatisticsRow(0, fwd, 4), "  0" + std::string(17, ' ') + "0" + std::string(9, ' ') + "4" +
                                               std::string(9, ' ') + "4" + std::string(9, ' ') + "0");
  EXPECT_EQ(gen::StatisticsRow(1, fwd, 4), "  1" + std::string(17, ' ') + "3" + std::string(9, ' ') + "0" +
                                               std::string(9, ' ') + "0" + std::string(9, ' ') + "0");
  EXPECT_EQ(fwd.minGap[1], -1);  // shown as 0
  EXPECT_EQ(gen::StatisticsRow(2, fwd, 4).substr(3), "                 1         1         4         0");
  EXPECT_EQ(gen::StatisticsRow(1, bwd, 4).substr(3), "                 3         0         0         0");
  EXPECT_EQ(gen::StatisticsRow(2, bwd, 4).substr(3), "                 1         2         4         0");
  for (int d = 0; d < 10; ++d) EXPECT_EQ(gen::StatisticsRow(d, fwd, 4).size(), 51u);

  const auto lines = gen::ForwardStatisticsLines("1121", seg, fwd);
  // Three lines about the number, the column titles, ten digit rows, the total and an empty line.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "Number >>> 1121");
  EXPECT_EQ(lines[1], "Total digits: 4");
  EXPECT_EQ(lines[2], "Segment analyzed from digit 1 to 4 (4)");
  EXPECT_EQ(lines[3], "Digit  How many times     Delay   Minimum   Maximum");
  EXPECT_EQ(lines[14], "Total" + std::string(15, ' ') + "4");
  EXPECT_EQ(lines[15], "");
  const auto back = gen::BackwardStatisticsLines(seg, bwd);
  ASSERT_EQ(back.size(), 12u);
  EXPECT_EQ(back[0], "Segment analyzed from digit 4 to 1 (Reverse direction)");
}

TEST(DigitStatistics, AgreesWithNaiveScan) {
  const std::string number = "31415926535897932384626433832795028841971693993751058209749445923078164062862";
  // The number has 77 digits, so the ends at 78 also test the limiting: ScanDigits stops at 77,
  // just as substr does when the expected stretch is cut.
  const Segment segments[] = {{1, 78}, {5, 40}, {70, 78}, {1, 1}, {30, 30}};
  for (const Segment& s : segments) {
    // Segments count from 1 and include both ends, so {5, 40} becomes offset 4 and length 36.
    const std::string stretch = number.substr(static_cast<size_t>(s.start - 1), static_cast<size_t>(s.end - s.start + 1));
    const std::string reversed(stretch.rbegin(), stretch.rend());
    // A backward scan must equal a forward scan of the reversed stretch, so the naive scan needs
    // no direction of its own.
    for (auto [dir, text] : {std::pair{ScanDirection::kForward, stretch}, std::pair{ScanDirection::kBackward, reversed}}) {
      const gen::DigitTables got = gen::ScanDigits(number, s, dir);
      const gen::DigitTables want = NaiveScan(text);
      for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(got.count[d], want.count[d]) << s.start << ".." << s.end << " digit " << d;
        EXPECT_EQ(got.last[d], want.last[d]);
        EXPECT_EQ(got.minGap[d], want.minGap[d]);
        EXPECT_EQ(got.maxGap[d], want.maxGap[d]);
      }
    }
  }
}

TEST(DigitStatistics, SegmentsOutsideTheNumber) {
  // Both ends are limited to positions 1..L; a start beyond the end stays empty.
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  struct Limited {
    Segment requested, limited;
  };
  // When the start is not beyond the end, both are limited to 1..4: {0, 0} becomes {1, 1} and
  // {9000, 20000} becomes {4, 4}. Otherwise the segment stays empty, with the start held to at
  // most one past the number, so {kHuge, 9} becomes {5, 4}.
  for (const Limited& c : {Limited{{0, 9}, {1, 4}}, Limited{{9000, 20000}, {4, 4}}, Limited{{kHuge, kHuge}, {4, 4}},
                           Limited{{2, kHuge}, {2, 4}}, Limited{{0, 0}, {1, 1}}, Limited{{3, 1}, {3, 1}},
                           Limited{{kHuge, 9}, {5, 4}}, Limited{{5, 4}, {5, 4}}, Limited{{1, 0}, {1, 0}}}) {
    const Segment got = gen::LimitSegment(c.requested, 4);
    EXPECT_EQ(got.start, c.limited.start) << c.requested.start << ".." << c.requested.end;
    EXPECT_EQ(got.end, c.limited.end) << c.requested.start << ".." << c.requested.end;
  }
  // The view covers only the first four characters; a scan that trusted the requested end of 9
  // would run on into the x's.
  const gen::DigitTables t = gen::ScanDigits(std::string_view("1121xxxx", 4), {0, 9}, ScanDirection::kForward);
  EXPECT_EQ(t.count[1], 3);
  EXPECT_EQ(t.count[2], 1);

  // An empty segment scans nothing: counts 0, Minimum n, Maximum 0.
  struct Case {
    Segment s;
    // Expected length of the limited segment, end - start + 1, which may be negative: {3, 1} gives
    // -1.
    int64_t n;
  };
  for (const Case& c : {Case{{5, 4}, 0}, Case{{3, 1}, -1}, Case{{kHuge, 9}, 0}}) {
    const Segment lim = gen::LimitSegment(c.s, 4);
    const gen::DigitTables e = gen::ScanDigits("1121", c.s, ScanDirection::kBackward);
    for (int d = 0; d < 10; ++d) {
      EXPECT_EQ(e.count[d], 0);
      EXPECT_EQ(e.minGap[d], c.n);
      EXPECT_EQ(e.maxGap[d], 0);
    }
    // Characters 21 to 30 are the Delay column. Nothing was found, so it shows the full third
    // argument: 4 for {5, 4} and 1 for {3, 1}.
    EXPECT_EQ(gen::StatisticsRow(0, e, lim.end).substr(21, 10), std::string(10 - std::to_string(lim.end).size(), ' ') + std::to_string(lim.end));
  }
}

}  // namespace
