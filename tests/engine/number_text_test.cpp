// The shared number texts: "," thousands groups and the two shortened forms of long numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/number_text.h"

namespace {

TEST(NumberText, GroupsOfThreeDigits) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {16383, "16,383"},
      {100000, "100,000"},
      {1000000, "1,000,000"},
      {78000000, "78,000,000"},
      {-999, "-999"},
      {-1234, "-1,234"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::GroupThousands(c.value), c.text) << c.value;
}

// A number of n digits whose first and last `keep` digits differ from every digit between them,
// so a shortened form that keeps one digit too many or too few shows it.
std::string Marked(size_t n, size_t keep) {
  return std::string(keep, '1') + std::string(n - 2 * keep, '5') + std::string(keep, '9');
}

TEST(NumberText, ShortenedAboveTheirLimits) {
  const std::string line54 = "Number >>> " + std::string(54, '1') + "..." + std::string(54, '9');
  const std::string display48 = std::string(48, '1') + "..." + std::string(48, '9');
  struct Case {
    std::string digits;
    std::string line;     // in the results list
    std::string display;  // in the number display
  };
  const Case cases[] = {
      {"", "Number >>> ", ""},
      {"7", "Number >>> 7", "7"},
      {Marked(99, 48), "Number >>> " + Marked(99, 48), Marked(99, 48)},
      {Marked(100, 48), "Number >>> " + Marked(100, 48), display48},
      {Marked(113, 54), "Number >>> " + Marked(113, 54), display48},
      {Marked(114, 54), line54, display48},
      {Marked(1'000'000, 54), line54, display48},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::NumberLine(c.digits), c.line) << c.digits.size();
    EXPECT_EQ(engine::DisplayForm(c.digits), c.display) << c.digits.size();
  }
}

}  // namespace
