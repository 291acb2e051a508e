// The checker: whether a certificate proves its number prime, and if not, the first step that
// fails and why. Our certificates and any other in PARI/GP's format.
#pragma once

#include <functional>
#include <string>

#include "prove/certificate.h"
#include "prove/workers.h"

namespace prove {

enum class CheckVerdict { kValid, kInvalid, kStopped };

struct CheckResult {
  CheckVerdict verdict = CheckVerdict::kInvalid;
  std::string failure;  // kInvalid: "step 3 of 129 (N of 950 digits): ..." and the like
};

// The steps of an elliptic-curve certificate are checked in parallel; the failure named is the
// first in order, whatever the thread count.
CheckResult CheckCertificate(const Certificate& cert, Workers& workers, const std::function<bool()>& stop);

}  // namespace prove
