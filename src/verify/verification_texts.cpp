// The texts of the verification reports and questions, exactly as users see them.
#include "verify/verification_texts.h"

#include "core/program_constants.h"
#include "engine/number_text.h"
#include "platform/clock.h"

namespace verify {
namespace {
constexpr const char* kNotChecked =
    "Note: The program will not perform any of the above checks; if the file is not in the "
    "required format, uncontrollable issues may arise.";
}  // namespace

// The bound is inclusive: 7000 digits take the probable-prime test, 7001 go to the small-factor
// test first.
bool TakesProbablePrimePath(int64_t digitCount) { return digitCount <= kProbablePrimeMaxDigits; }

// VerifyNumber asks this before it attaches data to the number line and the line above it; longer
// numbers get none.
bool KeepsLineData(int64_t digitCount) { return digitCount <= core::kLineDataMaxDigits; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Comparing against the ASCII range keeps the result independent of the locale and leaves the
    // bytes of UTF-8 characters alone. For 'p' the sum is 112 - 97 + 65 = 80, which is 'P'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string AnalyzingLine(int64_t digitCount) {
  return "Analyzing a number with " + std::to_string(digitCount) + " digits:";
}

std::string AnalyzingFileLine(std::string_view path) {
  return "Analyzing the number from " + std::string(path);
}

std::string TotalDigitsLine(int64_t digitCount) { return "Total digits: " + std::to_string(digitCount); }

std::string FirstCheckLine(std::string_view verdict) { return "First check: " + std::string(verdict); }

std::string FinalVerificationLine(std::string_view verdict) {
  // UpperCase works on a copy, so the verdict passed in keeps its spelling: "Approved" is shown as
  // "APPROVED" here.
  return "Final verification: " + UpperCase(verdict);
}

std::vector<std::string> ClosingLines(std::string_view number, std::string_view verdict,
                                      int64_t elapsedMs, std::string_view stamp) {
  // The number must stay first: VerifyNumber appends element 0 alone, sets its line data, then
  // appends the others. The stamp is joined to the "Done in" text with nothing between them, so a
  // separator has to come from one of the two.
  return {engine::NumberLine(number), FinalVerificationLine(verdict),
          clk::DoneIn(elapsedMs) + std::string(stamp)};
}

std::string ClipboardQuestion() {
  // The first literal is made a std::string because + cannot join two C strings.
  return std::string(
             "The number must be in CLIPBOARD without spaces, CR, LF, or special characters, only "
             "consecutive digits from 0 to 9 within the file.\r\r") +
         kNotChecked + "\r\rDo you have it in your clipboard right now?";
}

std::string FileQuestion() {
  return std::string(
             "The number must be in a TXT file without spaces, CR, LF, or special characters, only "
             "consecutive digits from 0 to 9 within the file.\r\r") +
         kNotChecked + "\r\rDo you want to choose a file for processing now?";
}

std::string PasteLimitMessage(int64_t limit) {
  // The wording fits the test in PasteDigits, which refuses only counts above the limit.
  return "Your number has more than " + engine::GroupThousands(limit) + ", which is the limit here.";
}

}  // namespace verify
