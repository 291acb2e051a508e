// Up to 7000 digits GMP's probable-prime test decides; above, a small factor decides at once, or
// the bounded base-2 Fermat test.
#include "verify/verification_run.h"

#include "core/program_tables.h"
#include "engine/runners.h"
#include "verify/verification_texts.h"

namespace verify {

Verification RunVerification(BigInt& x, int64_t digitCount, int64_t limitMs,
                             const std::function<void(VerifyStep)>& before) {
  Verification v;
  if (TakesProbablePrimePath(digitCount)) {
    if (before) before(VerifyStep::kProbablePrimeTest);
    v.result = engine::RunProbablePrimeTest(x, kProbablePrimeRepetitions);
  } else if (engine::RunSmallFactorTest(x) == 1) {
    v.verdict = kDefinitelyNotPrime;
    return v;
  } else {
    if (before) before(VerifyStep::kFermatTest);
    v.result = engine::RunFermatTest(x, limitMs);
  }
  v.verdict = core::VerdictText(*v.result);
  return v;
}

}  // namespace verify
