// The calculator's operation codes (each has its row in operations.cpp) and the fixed sizes its
// checks use (none of them is a setting).
#pragma once

#include <cstdint>

namespace calc {

enum Code : int {
  kAdd = 1,
  kSubtract = 2,
  kDivide = 3,
  kMultiply = 4,
  kPower = 5,
  kRoot = 6,
  kNextPrime = 7,
  kPrevPrime = 8,
  kMod = 9,
  kGcd = 10,
  kShiftLeft = 11,
  kShiftRight = 12,
  kReverse = 13,
  kTimes10 = 14,
  kDiv10 = 15,
  kAddUi = 16,
  kLcm = 17,
  kConcat = 18,
  kGcdMemory = 19,
};

// The longest operand, in characters after cleaning.
inline constexpr int64_t kMaxOperandLength = 10'000;
// Products and powers estimated above this many digits are asked about first.
inline constexpr int64_t kLargeProductDigits = 10'000'000;
// Prime searches on numbers longer than this are asked about first.
inline constexpr int64_t kLongPrimeSearchLength = 10'000;
// Above this many characters in the number or the operand, the computation runs on the worker so
// the window stays painted.
inline constexpr int64_t kWorkerLength = 100'000;
// Power and Root take at most these exponents and degrees.
inline constexpr uint64_t kMaxPower = 100;
inline constexpr uint64_t kMaxRootDegree = 1000;

}  // namespace calc
