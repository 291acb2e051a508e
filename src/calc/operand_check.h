// The operand field's cleaning and refusals, and whether the number in memory is a decimal number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace calc {

// Removes every space, every CR LF pair, every remaining CR and every tab, in that order. A line
// feed that follows no carriage return stays (and is then refused as a digit).
void CleanOperand(std::string& text);

struct OperandVerdict {
  bool tooLong = false;
  // The first character that is not a digit (a whole UTF-8 sequence), "" when all are digits.
  std::string badCharacter;
  bool ok() const { return !tooLong && badCharacter.empty(); }
};

// Cleans text and checks it: at most kMaxOperandLength characters, digits only ("" passes).
// drain keeps the window alive; it runs about every drainEveryMs, not once per character.
OperandVerdict CheckOperand(std::string& text, const std::function<void()>& drain, int drainEveryMs = 4);

// Why text is not a decimal number (an optional "-" and at least one digit), or "" when it is one.
std::string NumberTextProblem(std::string_view text);

// The length of the canonical text of a decimal number (no leading zeros, "-" counted, "0" for
// zero): what converting it to a number and back would give, without converting.
int64_t CanonicalLength(std::string_view text);

}  // namespace calc
