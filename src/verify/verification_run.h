// The verification procedure's decision without a window: the test chosen by length and its
// verdict. The window's "Is P?", "< Check", clipboard and file commands and the command-line
// program both call it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bigint.h"

namespace verify {

// The step about to run, for the caller's waiting line: GMP's probable-prime test (up to 7000
// digits), or the Fermat test after the small-factor test found nothing (its first check passed).
enum class VerifyStep { kProbablePrimeTest, kFermatTest };

struct Verification {
  std::string verdict;   // "Definitely not a prime number" or a TestVerdict text
  int result = -1;       // the TestVerdict index (0..6), -1 when a small factor was found
};

// Tests x, a number of digitCount digits; the Fermat test stops after limitMs. `before` (may be
// empty) runs before the long test of either path.
Verification RunVerification(BigInt& x, int64_t digitCount, int64_t limitMs,
                             const std::function<void(VerifyStep)>& before);

}  // namespace verify
