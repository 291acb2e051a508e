// Long library computations on one worker thread while the GUI thread keeps draining its events.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/bigint.h"
#include "engine/engine_setup.h"

namespace engine {

// Runs task on one worker thread; the caller's thread polls (hook + 10 ms sleep) until it is done.
// With limitMs >= 0 the stop flag is raised once the limit has passed; the task must then return
// soon. Returns true when the task finished before the limit.
bool RunWorkerTask(const std::function<void(const std::atomic<bool>& stop)>& task,
                   int64_t limitMs = -1);

// 0 composite, 1 probable prime, 2 prime: GMP's verdicts with the given repetitions, from the
// primality library (needs it bound).
int RunProbablePrimeTest(BigInt& x, int repetitions);
// 1 when x has a prime factor from 5 to 1,456,691 other than itself, else 0.
int RunSmallFactorTest(BigInt& x);
// Base-2 Fermat test: 1 passed, 3 failed, 6 time limit reached.
int RunFermatTest(BigInt& x, int64_t limitMs);
// x = the next prime above x.
void RunNextPrime(BigInt& x);
// x = the previous prime below x (the primality library).
void RunPrevPrime(BigInt& x);
DigitString RunToDigits(const BigInt& x);
void RunFromDigits(BigInt& x, std::string_view digits);

}  // namespace engine
