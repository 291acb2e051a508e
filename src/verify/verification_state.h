// The verification's program-wide state: the latest verdict, the analysis start and the time limit.
#pragma once

#include <cstdint>
#include <string>

#include "verify/verification_texts.h"

namespace verify {

// The outcome of the latest verification ("Approved", "Definitely not a prime number" or a verdict).
inline std::string VerdictText;
// Millisecond clock reading taken by the entry point when its analysis began ("Done in" counts from it).
inline int64_t AnalysisStartMs = 0;
// How long the base-2 Fermat test may run before its verdict is "Timeout".
inline int64_t FermatLimitMs = kDefaultFermatLimitMs;

}  // namespace verify
