// One generation run or rebuild without a window: the set-up from the parameters and the two
// procedures over a number the caller owns (generation_report.h has the lines that report the
// outcome). The window's commands and the command-line program both call these, so the same
// parameters give the same number, counters and seed.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/bigint.h"
#include "engine/digit_string.h"
#include "generate/generation_parameters.h"

namespace gen {

enum class Outcome { kAccepted, kLimit, kStopped };
enum class Counter { kAttempts, kPowerTests, kPassed };

// What a caller sees of a run while it goes. Every member may be empty.
struct RunHooks {
  std::function<void()> pause;                           // between steps: the window drains its events
  std::function<void(Counter, int64_t)> counter;         // a counter is shown (labels 50, 56, 59)
  std::function<void(int)> exponent;                     // the power test reached exponent index j
};

// The run's N and seed, after CheckGenerationParameters has passed.
struct RunStart {
  int64_t n = 0;
  int64_t seed = 0;
};

// Digit sets, counters to 0, the run seed (LastRunSeed too) and the generator seeded with it.
RunStart BeginRun(const GenerationFields& fields);
// A rebuild: the digit sets and the generator seeded with the listed seed; counters to 0.
void BeginRebuild(int64_t seed, const DigitSets& sets);

// The small-number procedure (below "Large numbers start") or the large-number one, on `number`
// (the number in memory: it holds the latest candidate while the run goes). A stop asked for through
// the open engine::StopScope ends either: the small one between candidates or inside the previous-
// prime search, with `number` as it was before the run; the large one before its next candidate,
// with the last candidate that passed the small-factor test (or 3) in `number`.
Outcome RunProcedure(int64_t n, bool large, DigitString& number, const RunHooks& hooks);

// The perfect-power test: 0 when x is no p-th power for any of the 1000 exponents, else the index of
// the first exponent with an exact root. hooks.exponent sees each index the screen cannot rule out.
int PerfectPowerIndex(const BigInt& x, const RunHooks& hooks);

}  // namespace gen
