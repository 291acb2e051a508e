// One pass over the text, keeping the digits and stopping at the first character that has no
// place in a number.
#include "prove/number_input.h"

#include <cctype>

#include "engine/number_text.h"

namespace prove {

NumberInput ReadNumberText(std::string_view text, size_t maxDigits, Num& n, std::string& why) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string digits;    // without leading zeros, at most maxDigits + 1 of them
  size_t significant = 0;  // all digits after the leading zeros
  bool zeroSeen = false, negative = false, signSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) continue;
    // One sign is taken, and only before the first digit, zeros included: "5-", "0-5" and "+-5"
    // all fall through to the refusal below.
    if ((c == '-' || c == '+') && digits.empty() && !zeroSeen && !signSeen) {
      signSeen = true;
      negative = c == '-';
      continue;
    }
    if (c >= '0' && c <= '9') {
      // Leading zeros do not count towards maxDigits, so "007" has one significant digit. zeroSeen
      // remembers them, which keeps "000" apart from an empty input.
      if (c == '0' && significant == 0) {
        zeroSeen = true;
        continue;
      }
      ++significant;
      // Storage stops growing past the limit, while significant goes on counting so that the
      // message can give the full length.
      if (digits.size() <= maxDigits) digits += static_cast<char>(c);
      continue;
    }
    why = "The input is not a number: it holds ";
    why += std::isprint(c) ? "'" + std::string(1, static_cast<char>(c)) + "'" : "the byte " + std::to_string(c);
    why += " at byte " + std::to_string(i + 1) + ".";
    return NumberInput::kNotANumber;
  }
  if (digits.empty() && !zeroSeen) {
    why = "The input holds no number.";
    return NumberInput::kEmpty;
  }
  if (significant > maxDigits) {
    why = "The number has " + engine::GroupThousands(static_cast<int64_t>(significant)) +
          " digits; prove handles numbers of at most " + engine::GroupThousands(static_cast<int64_t>(maxDigits)) +
          " digits.";
    return NumberInput::kTooLarge;
  }
  // No digits are left here only when the input was all zeros.
  mpz_set_str(n, digits.empty() ? "0" : digits.c_str(), 10);
  // "-0" passes as plain 0.
  if (negative && mpz_sgn(n.get()) != 0) {
    // n still holds the absolute value here, so the sign is put in front by hand; only afterwards
    // is n negated, and the caller gets the negative value with kNegative.
    why = "The number is negative (" + n.Text().insert(0, "-").substr(0, 40) + "): only positive numbers can be prime.";
    mpz_neg(n, n);
    return NumberInput::kNegative;
  }
  return NumberInput::kRead;
}

}  // namespace prove
