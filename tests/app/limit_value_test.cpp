// The value Apply stores: in range as typed, otherwise the limit's default; never a wrapped number.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/commands/limit_value.h"
#include "core/settings.h"
#include "engine/number_text.h"

namespace {

TEST(LimitValue, FieldTextToNumber) {
  struct Case {
    std::string text;
    bool fits;
    int64_t value;
  };
  const Case cases[] = {
      {"", true, 0},
      {"20000", true, 20000},
      {"0000000000000000000000000000020000", true, 20000},  // leading zeros are not an overflow
      {"  42", true, 42},
      {"12ab", true, 12},
      {"9223372036854775807", true, INT64_MAX},
      {"9223372036854775808", false, 0},
      {"18446744073709551626", false, 0},  // 2^64 + 10: would wrap to 10
      {"99999999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    const auto v = engine::FieldValue(c.text);
    EXPECT_EQ(v.has_value(), c.fits) << c.text;
    if (v && c.fits) {
      EXPECT_EQ(*v, c.value) << c.text;
    }
  }
}

TEST(LimitValue, RangesAndResets) {
  using namespace shell;
  using namespace core;
  struct Case {
    Limit limit;
    std::string text;
    int64_t value;
    bool reset;
  };
  const Case cases[] = {
      {kLargeNumbersStart, "20000", 20000, false},
      {kLargeNumbersStart, "10000", 10000, false},
      {kLargeNumbersStart, "50000", 50000, false},
      {kLargeNumbersStart, "50001", 10000, true},
      {kLargeNumbersStart, "9999", 10000, true},
      {kDigitsFactorization, "10", 10, false},
      {kDigitsFactorization, "9", 30, true},
      {kDigitsViewNumber, "10000", 10000, false},
      {kLimitNextPrevPrime, "100000", 100000, false},
      {kLinesForExcel, "16384", 16383, true},
      {kLinesForExcel, "100", 100, false},
      {kOperatingNumber, "999", 10000, true},
      {kHistoryLinesSaved, "10", 500, true},
      {kHistoryLinesSaved, "20", 20, false},
      {kLimitDigitsGeneration, "78000000", 78000000, false},
      {kLimitDigitsGeneration, "78000001", 78000000, true},
      {kLimitDigitsGeneration, "3", 3, false},
      // Too large for 64 bits: out of range, not wrapped into it (2^64 + 10 would wrap to 10).
      {kDigitsFactorization, "18446744073709551626", 30, true},
      {kLargeNumbersStart, "18446744073709571616", 10000, true},  // 2^64 + 20000
  };
  for (const Case& c : cases) {
    const LimitValue v = ResolveLimitValue(c.limit, c.text);
    EXPECT_EQ(v.value, c.value) << c.limit << " " << c.text;
    EXPECT_EQ(v.reset, c.reset) << c.limit << " " << c.text;
  }
  // An empty field is 0, outside every range: every limit falls back to its default.
  for (const Limit k : kLimits) {
    const LimitValue v = ResolveLimitValue(k, "");
    EXPECT_EQ(v.value, RangeOf(k).fallback) << k;
    EXPECT_TRUE(v.reset) << k;
  }
}

}  // namespace
