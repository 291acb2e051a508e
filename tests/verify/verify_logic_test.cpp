// The verification's window-free rules: the digit filter, the path choice and the report texts.
#include <gtest/gtest.h>

#include <string>

#include "verify/keep_digits.h"
#include "verify/verification_texts.h"

namespace {

// Checks the rules of verification as plain function calls, with neither a window nor files. The
// tables and pairs of values sit on the edges where a rule changes, and the texts are compared
// whole, since the window tests and the results list rely on the exact wording.
TEST(KeepDigits, KeepsOnlyAsciiDigitsInOrder) {
  struct Case {
    std::string text, digits;
  } cases[] = {
      {"12 34 5", "12345"},
      {"007", "007"},
      {"", ""},
      {"no digits here", ""},
      {"-1,234.5\r\n\t+6", "123456"},
      {"\xEF\xBB\xBF" "42", "42"},                       // UTF-8 byte-order mark
      {"\xD9\xA1\xD9\xA2" "3\xC2\xBD", "3"},             // Arabic-Indic digits and a fraction sign
      {std::string("1\0" "2\0", 4), "12"},               // zero bytes of UTF-16 text
  };
  for (const Case& c : cases) {
    // KeepDigits works in place and returns the new length, so it gets a copy; c.text stays intact
    // for the failure message.
    std::string text = c.text;
    const int64_t count = verify::KeepDigits(text);
    EXPECT_EQ(text, c.digits) << c.text;
    EXPECT_EQ(count, static_cast<int64_t>(c.digits.size())) << c.text;
  }
}

TEST(VerificationRules, LengthChoosesTheTestAndTheLineData) {
  EXPECT_TRUE(verify::TakesProbablePrimePath(1));
  // 7,000 digits is the last length on this path and 7,001 the first on the other.
  EXPECT_TRUE(verify::TakesProbablePrimePath(7000));
  EXPECT_FALSE(verify::TakesProbablePrimePath(7001));
  // The same kind of edge at ten million digits, which still count as kept.
  EXPECT_TRUE(verify::KeepsLineData(10'000'000));
  EXPECT_FALSE(verify::KeepsLineData(10'000'001));
}

TEST(VerificationTexts, ReportLinesOfALargeNumber) {
  // 1 + 19,998 + 1 = 20,000 digits, with a different digit at each end to show which end a
  // shortened part came from.
  const std::string number = "9" + std::string(19'998, '0') + "7";
  // The duration is in milliseconds: 41,532 becomes "41.532 s". The verdict goes in as mixed case
  // and comes out in capitals.
  const auto lines = verify::ClosingLines(number, "It could be a prime", 41'532, " at 09:30 h - 03/04/2026");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Number >>> 9" + std::string(53, '0') + "..." + std::string(53, '0') + "7");
  EXPECT_EQ(lines[1], "Final verification: IT COULD BE A PRIME");
  EXPECT_EQ(lines[2], "Done in 41.532 s at 09:30 h - 03/04/2026");

  EXPECT_EQ(verify::FinalVerificationLine(verify::kDefinitelyNotPrime),
            "Final verification: DEFINITELY NOT A PRIME NUMBER");
  EXPECT_EQ(verify::FirstCheckLine(verify::kApproved), "First check: Approved");
  EXPECT_EQ(verify::AnalyzingLine(5), "Analyzing a number with 5 digits:");
  // The total is written without thousands separators, unlike the limit in the paste message.
  EXPECT_EQ(verify::TotalDigitsLine(10'000'000), "Total digits: 10000000");
  EXPECT_EQ(verify::PasteLimitMessage(10'000), "Your number has more than 10,000, which is the limit here.");
  EXPECT_EQ(verify::PasteLimitMessage(1'000), "Your number has more than 1,000, which is the limit here.");
}

}  // namespace
