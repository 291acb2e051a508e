// The number to prove, read strictly from its text: a proof must be about exactly the number meant,
// so a sign or any character besides digits and white space is refused rather than dropped.
#pragma once

#include <string>
#include <string_view>

#include "prove/num.h"

namespace prove {

enum class NumberInput { kRead, kEmpty, kNotANumber, kNegative, kTooLarge };

// n from text (digits, white space and line ends between them allowed, a leading "+", a UTF-8
// byte-order mark); why says what is wrong otherwise. More than maxDigits digits is kTooLarge.
NumberInput ReadNumberText(std::string_view text, size_t maxDigits, Num& n, std::string& why);

}  // namespace prove
