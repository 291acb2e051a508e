// One engine for 2^e mod m in every primality test (the base-2 step of the previous-prime search,
// Baillie-PSW, the Fermat test): it takes the fastest method for the modulus' size.
#pragma once

#include <gmp.h>

#include <atomic>
#include <cstddef>

#include "mont52_kernel.h"
#include "transform_modulus.h"

namespace mpug {

enum class PowerMethod { kAuto, kGmp, kIfma, kTransform };

// From this size (about 51,000 digits) a team of threads squares faster than one thread; below,
// the hand-overs cost more than the shared work saves (figures in docs/engine.md). The team trial
// (team_trial.cpp) still falls back to one thread where the machine's other work makes the team
// slower.
inline constexpr size_t kTeamMinBits = 170000;

// Crossovers in bits of the modulus, measured by bench/engine/power_bench (docs/engine.md).
// From here up (about 1,000 digits) the transform beats GMP's arithmetic, for 2^e mod m and for
// the strong Lucas chain.
inline constexpr size_t kTransformMinBits = 3300;
// Up to here (about 1.2 million digits) the transform's arrays stay below 50 MB; above, where
// a test takes hours anyway, GMP's form keeps the memory small (a 78,000,000-digit number would
// need several GB of transform).
inline constexpr size_t kTransformMaxBits = 4000000;

// Switches the transform off for the rest of the process (the first reason is kept); null while
// it is in use.
void SwitchTransformOff(const char* why);
const char* TransformSwitchedOff();

// The method kAuto takes for an odd modulus of `bits` bits on this processor.
PowerMethod PowerMethodForBits(size_t bits);

struct PowerRun {
  PowerMethod method = PowerMethod::kAuto;
  const TransformKernels* kernels = nullptr;  // the transform's loops: null = the best here
  // The IFMA form's kernel: null = the processor's own where it has the instructions. Another
  // (an emulation) is taken at any size its digits hold, on any processor.
  Mont52Kernel* mont52 = nullptr;
  double safe_round_error = ProductCheck::kSafeRoundError;
  TransformStats* stats = nullptr;            // the transform's figures, when it ran
  // Threads that share each transform from team_min_bits up: 1 = this one alone, 0 = one per
  // start-up processor, never more than those. Callers that already run in parallel keep 1.
  int threads = 1;
  size_t team_min_bits = kTeamMinBits;  // benchmarks measure below it
  // When set, receives the name of the path that gave the result ("gmp", "ifma", or the
  // transform's kernel set), so a test can tell that the path it asked for really ran.
  const char** ran = nullptr;
};

// The transform's kernel set a run asks for: its own, or the best this processor runs.
const TransformKernels& KernelsOf(const PowerRun& run);
// The IFMA kernel a run of the IFMA form takes for a modulus of `bits` bits: the run's own, or
// the processor's where it has the instructions; null where neither can take it (then GMP's form).
Mont52Kernel* IfmaKernelFor(const PowerRun& run, size_t bits);

// The team PowerRun::threads asks for: 0 = every start-up processor; never more than those.
int TeamSize(int threads);

// result = 2^e mod m for odd m >= 3 and e >= 0 (m and e only read, result neither of them).
// False, with result untouched, when stop (may be null) was raised: it is looked at before every
// squaring, each of which takes well under 50 ms at every size the program handles.
bool PowerOfTwoMod(mpz_ptr result, mpz_srcptr e, mpz_srcptr m, const std::atomic<bool>* stop,
                   const PowerRun& run = {});

}  // namespace mpug
