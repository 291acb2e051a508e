// The size and sanity check of each operation, made before anything is computed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/bigint.h"

namespace calc {

enum Confirm : int {
  kNoQuestion = 0,
  kAskThenCompute = 1,  // computed when the user confirms (and the estimate is within the bound)
  kAskNeverCompute = 2,
  kInformNeverCompute = 3,
};

struct CheckResult {
  int level = kNoQuestion;
  std::string text;         // the question or refusal
  int64_t estimated = 0;    // estimated result digits, 0 when none was made
  std::string note;         // goes into the result line
  uint64_t n = 0;           // exponent, root degree or shift count
};

struct CheckInput {
  int code = 0;
  std::string_view number;       // the number in memory (a valid decimal number)
  std::string_view operandText;  // the cleaned operand
  const BigInt* operand = nullptr;
  const BigInt* accumulator = nullptr;
  bool memoryEmpty = true;
};

// The check of one operation. Beyond the questions on products, powers, shifts and prime searches,
// every result that could exceed MaxResultDigits is refused, and an even root of a negative number
// too: the library cannot compute either.
CheckResult CheckOperation(const CheckInput& in);

// "Currently, the system does not work with more than 78000000 digits!"
std::string TooManyDigitsMessage();

}  // namespace calc
