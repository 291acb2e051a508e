// The two generation procedures: previous prime below each candidate, or the small-factor and
// perfect-power tests. Every long step runs on the worker while the window drains its events.
#include <string>

#include "app/command_guard.h"
#include "app/control_ids.h"
#include "app/controls.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "generate/candidate_builder.h"
#include "generate/commands/generation_steps.h"
#include "generate/generation_state.h"
#include "generate/perfect_power.h"

namespace gen {
namespace {

// From this length on a candidate takes milliseconds to build, so it is built on the worker while
// the window keeps draining its events (the generator is only touched there meanwhile).
constexpr int64_t kBuildOnWorkerDigits = 1'000'000;

void BuildNextCandidate(int64_t n) {
  if (n < kBuildOnWorkerDigits) {
    BuildCandidate(engine::NumberInMemory, n, Digits, Generator);
    return;
  }
  engine::RunWorkerTask(
      [&](const std::atomic<bool>&) { BuildCandidate(engine::NumberInMemory, n, Digits, Generator); });
}

}  // namespace

Outcome SmallNumberProcedure(int64_t n, BigInt& candidate) {
  cmd::DrainEvents();
  AttemptCount = 1;
  for (;;) {
    BuildNextCandidate(n);
    cmd::DrainEvents();
    engine::RunFromDigits(candidate, engine::NumberInMemory);
    engine::RunPrevPrime(candidate);
    engine::NumberInMemory = engine::RunToDigits(candidate);
    if (AttemptCount > kAttemptLimit) return Outcome::kLimit;
    const char last = engine::NumberInMemory.empty() ? '0' : engine::NumberInMemory.back();
    if (last >= '0' && last <= '9' && Digits.finalAllowed[static_cast<size_t>(last - '0')])
      return Outcome::kAccepted;
    ++AttemptCount;
  }
}

int PerfectPowerTest(const BigInt& x, bool showExponent) {
  const PowerScreen& screen = SmallPrimePowerScreen();
  std::vector<uint64_t> residues;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { residues = screen.Residues(x.get()); });
  for (int j = 1; j <= kPowerExponents; ++j) {
    if (!screen.MayBePower(j, residues)) continue;
    if (showExponent) ctl::SetText(ctl::kSegment, std::to_string(j));
    cmd::DrainEvents();
    bool exact = false;
    engine::RunWorkerTask([&](const std::atomic<bool>&) { exact = IsExactPower(x.get(), screen.Exponent(j)); });
    if (exact) return j;
  }
  if (showExponent) ctl::SetText(ctl::kSegment, std::to_string(kPowerExponents));
  cmd::DrainEvents();
  return 0;
}

Outcome LargeNumberProcedure(int64_t n, BigInt& candidate, BigInt& lastPassed, bool showExponent) {
  for (;;) {
    if (ctl::Checked(ctl::kStop)) return Outcome::kStopped;
    ctl::SetText(ctl::kAttemptCounter, std::to_string(AttemptCount));
    cmd::DrainEvents();
    BuildNextCandidate(n);
    engine::RunFromDigits(candidate, engine::NumberInMemory);
    if (engine::RunSmallFactorTest(candidate) == 1) {
      cmd::DrainEvents();
      ++AttemptCount;
      continue;
    }
    ++PowerTestCount;
    ctl::SetText(ctl::kPowerCounter, std::to_string(PowerTestCount));
    cmd::DrainEvents();
    mpz_set(lastPassed.get(), candidate.get());
    if (PerfectPowerTest(candidate, showExponent) != 0) continue;
    ++PassedCount;
    ctl::SetText(ctl::kPassedCounter, std::to_string(PassedCount));
    cmd::DrainEvents();
    return Outcome::kAccepted;
  }
}

}  // namespace gen
