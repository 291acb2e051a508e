// Program-wide state of candidate generation: the generator, the digit sets and the run counters.
#pragma once

#include <cstdint>

#include "generate/generation_parameters.h"
#include "generate/seeded_generator.h"

namespace gen {

// Seeded with 1959 at start-up, reseeded by every run and every rebuild; GUI thread only.
inline SeededGenerator Generator;

// The digit sets of the latest run or rebuild.
inline DigitSets Digits;

// The counters of the latest run (labels 50, 56 and 59).
inline int64_t AttemptCount = 0;
inline int64_t PowerTestCount = 0;
inline int64_t PassedCount = 0;

// The seed of the latest run, 0 before the first; kept on the accepted number's line.
inline int64_t LastRunSeed = 0;

// The attempt limit of the small-number procedure.
inline constexpr int64_t kAttemptLimit = 21000;

}  // namespace gen
