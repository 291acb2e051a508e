// The two generation procedures: previous prime below each candidate, or the small-factor and
// perfect-power tests. Every long step runs on the worker while the caller's hooks keep it alive.
#include "generate/generation_procedures.h"

#include <string>
#include <utility>

#include "engine/runners.h"
#include "engine/stop_request.h"
#include "engine/worker_task.h"
#include "generate/candidate_builder.h"
#include "generate/generation_state.h"
#include "generate/perfect_power.h"
#include "generate/small_prime_power_screen.h"

namespace gen {
namespace {

// From this length on a candidate takes milliseconds to build, so it is built on the worker while
// the caller keeps polling (the generator is only touched there meanwhile).
constexpr int64_t kBuildOnWorkerDigits = 1'000'000;

void Pause(const RunHooks& hooks) {
  if (hooks.pause) hooks.pause();
}

void Show(const RunHooks& hooks, Counter c, int64_t value) {
  if (hooks.counter) hooks.counter(c, value);
}

void BuildNextCandidate(DigitString& number, int64_t n) {
  if (n < kBuildOnWorkerDigits) {
    BuildCandidate(number, n, Digits, Generator);
    return;
  }
  engine::RunWorkerTask([&](const std::atomic<bool>&) { BuildCandidate(number, n, Digits, Generator); });
}

Outcome SmallNumberProcedure(int64_t n, DigitString& number, const RunHooks& hooks) {
  // Given back when the run is stopped.
  DigitString before = std::move(number);
  number.clear();
  BigInt candidate;
  Pause(hooks);
  AttemptCount = 1;
  for (;;) {
    if (engine::StopRequested()) break;
    BuildNextCandidate(number, n);
    Pause(hooks);
    engine::RunFromDigits(candidate, number);
    engine::RunPrevPrime(candidate);
    // A search that was stopped left the candidate, or an answer that is not to be trusted.
    if (engine::StopRequested()) break;
    number = engine::RunToDigits(candidate);
    if (AttemptCount > kAttemptLimit) return Outcome::kLimit;
    const char last = number.empty() ? '0' : number.back();
    if (last >= '0' && last <= '9' && Digits.finalAllowed[static_cast<size_t>(last - '0')])
      return Outcome::kAccepted;
    ++AttemptCount;
  }
  number = std::move(before);
  return Outcome::kStopped;
}

Outcome LargeNumberProcedure(int64_t n, DigitString& number, const RunHooks& hooks) {
  BigInt candidate;
  BigInt lastPassed;
  mpz_set_ui(lastPassed.get(), 3);
  for (;;) {
    if (engine::StopRequested()) {
      number = engine::RunToDigits(lastPassed);
      return Outcome::kStopped;
    }
    Show(hooks, Counter::kAttempts, AttemptCount);
    Pause(hooks);
    BuildNextCandidate(number, n);
    engine::RunFromDigits(candidate, number);
    if (engine::RunSmallFactorTest(candidate) == 1) {
      Pause(hooks);
      ++AttemptCount;
      continue;
    }
    ++PowerTestCount;
    Show(hooks, Counter::kPowerTests, PowerTestCount);
    Pause(hooks);
    mpz_set(lastPassed.get(), candidate.get());
    if (PerfectPowerIndex(candidate, hooks) != 0) continue;
    ++PassedCount;
    Show(hooks, Counter::kPassed, PassedCount);
    Pause(hooks);
    return Outcome::kAccepted;
  }
}

}  // namespace

RunStart BeginRun(const GenerationFields& fields) {
  RunStart start;
  start.n = FieldValueSaturated(fields.totalDigits);
  Digits = CollectDigitSets(fields);
  AttemptCount = 0;
  PowerTestCount = 0;
  PassedCount = 0;
  start.seed = RunSeed(start.n, ComputeParameterSum(fields));
  LastRunSeed = start.seed;
  RngSeed(static_cast<uint64_t>(start.seed));
  return start;
}

void BeginRebuild(int64_t seed, const DigitSets& sets) {
  Digits = sets;
  AttemptCount = 0;
  PowerTestCount = 0;
  PassedCount = 0;
  RngSeed(static_cast<uint64_t>(seed));
}

Outcome RunProcedure(int64_t n, bool large, DigitString& number, const RunHooks& hooks) {
  return large ? LargeNumberProcedure(n, number, hooks) : SmallNumberProcedure(n, number, hooks);
}

int PerfectPowerIndex(const BigInt& x, const RunHooks& hooks) {
  const PowerScreen& screen = SmallPrimePowerScreen();
  std::vector<uint64_t> residues;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { residues = screen.Residues(x.get()); });
  for (int j = 1; j <= kPowerExponents; ++j) {
    if (!screen.MayBePower(j, residues)) continue;
    if (hooks.exponent) hooks.exponent(j);
    Pause(hooks);
    bool exact = false;
    engine::RunWorkerTask([&](const std::atomic<bool>&) { exact = IsExactPower(x.get(), screen.Exponent(j)); });
    if (exact) return j;
  }
  if (hooks.exponent) hooks.exponent(kPowerExponents);
  Pause(hooks);
  return 0;
}

}  // namespace gen
