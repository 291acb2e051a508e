// The runners: each library computation that may take long, on the worker (worker_task.h) while
// the GUI thread keeps draining its events.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/verdict.h"
#include "engine/bigint.h"
#include "engine/engine_setup.h"

namespace engine {

// GMP's verdicts with the given repetitions, from the primality library (needs it bound): "NOT
// prime", "It could be a prime" or "Is prime".
core::Verdict RunProbablePrimeTest(BigInt& x, int repetitions);
// 1 when x has a prime factor from 5 to 1,456,691 other than itself, else 0.
int RunSmallFactorTest(BigInt& x);
// Base-2 Fermat test: "It could be a prime" passed, "Is composite" failed, "Timeout" when the limit
// was reached first.
core::Verdict RunFermatTest(BigInt& x, int64_t limitMs);
// x = the next prime above x.
void RunNextPrime(BigInt& x);
// x = the previous prime below x (the primality library).
void RunPrevPrime(BigInt& x);
DigitString RunToDigits(const BigInt& x);
void RunFromDigits(BigInt& x, std::string_view digits);

}  // namespace engine
