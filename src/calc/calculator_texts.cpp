// The calculator's lines and messages, built in one place.
#include "calc/calculator_texts.h"

#include "engine/number_text.h"

namespace calc {

// Puts together the calculator's wording as new strings from the counts and fragments the caller
// passes, without reading program state or showing anything. Messages for a dialog break their
// lines with "\r", while the one-line texts go to the results list. Counts are printed plainly,
// except the viewing limit, which gets its thousands grouped.
std::string InvalidDigitMessage(std::string_view character) {
  return "Invalid digit '" + std::string(character) + "' within the value";
}

std::string InvalidNumberMessage(std::string_view reason) {
  // The promise about undo holds because RunCalculatorOperation refuses such a number before it
  // overwrites UndoCopy.
  return "The number in memory is not a valid decimal number: " + std::string(reason) +
         ".\r\rNo calculation is made with it; \"Undo last calculation\" brings back the number from "
         "before the last operation.";
}

std::string Question(std::string_view text) { return std::string(text) + "\r\rContinue?"; }

// Nothing is put between the last three parts, so note and tail bring their own leading space or
// comma, as " (exact!)" and ", placed in memory" do.
std::string NewNumberLine(int64_t digits, std::string_view description, std::string_view note,
                          std::string_view tail) {
  return "New number with " + std::to_string(digits) + " digits " + std::string(description) +
         std::string(note) + std::string(tail);
}

std::string ValueUsedLine(std::string_view value) { return "Value used " + std::string(value); }

std::string StoredLine(int64_t digits) {
  return "With " + std::to_string(digits) + " digits stored in calculator memory";
}

std::string MemoryPlusLine(int64_t digits) { return "M+: Memory now has " + std::to_string(digits) + " digits"; }

std::string MemoryMinusLine(int64_t digits) {
  return "M-: Memory now has " + std::to_string(digits) + " digits (ABS)";
}

std::string ViewHeadingLine(int64_t digits) {
  return "Number in memory with " + std::to_string(digits) + " digits:";
}

std::string ViewTooLongMessage(int64_t limit) {
  return "The number has more than " + engine::GroupThousands(limit) +
         " digits; to view it completely, save it via the 'Save NUMBER' button and open it via Notepad.";
}

}  // namespace calc
