// The verification procedure itself, shared by the four entry points.
#pragma once

#include "engine/bigint.h"

namespace verify {

// Decides whether x, the number in memory made a BigInt by the entry point, is prime and reports
// it: the tests by length, the verdict, the number display and the report lines. The entry point
// has set engine::DigitCount and AnalysisStartMs and frees x afterwards.
void VerifyNumber(BigInt& x);

}  // namespace verify
