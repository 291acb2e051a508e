// The verification procedure's decision without a window: the test chosen by length and its
// verdict. The window's "Is P?", "< Check", clipboard and file commands and the command-line
// program both call it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/verdict.h"
#include "engine/bigint.h"

namespace verify {

// The step about to run, for the caller's waiting line: GMP's probable-prime test (up to 7000
// digits), or the Fermat test after the small-factor test found nothing (its first check passed).
enum class VerifyStep { kProbablePrimeTest, kFermatTest };

struct Verification {
  std::string verdict;                  // "Definitely not a prime number" or the result's text
  std::optional<core::Verdict> result;  // the test's verdict; none when a small factor decided
};

// Tests x, a number of digitCount digits; the Fermat test stops after limitMs. `before` (may be
// empty) runs before the long test of either path.
Verification RunVerification(BigInt& x, int64_t digitCount, int64_t limitMs,
                             const std::function<void(VerifyStep)>& before);

}  // namespace verify
