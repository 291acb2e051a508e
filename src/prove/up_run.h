// The up-run: for each step of the down-run, the curve with the chosen order and a point on it,
// which make the certificate's link [n, t, s, a, [x, y]]. The steps are independent and share out
// over the workers; each one's result is the same whichever thread makes it.
#pragma once

#include <functional>
#include <vector>

#include "prove/certificate.h"
#include "prove/down_run.h"
#include "prove/workers.h"

namespace prove {

enum class UpResult { kDone, kStopped, kComposite };

// links[i] for steps[i]; progress(done) after each finished step (from any worker, one at a time).
UpResult RunUp(const std::vector<DownStep>& steps, Workers& workers, const std::function<bool()>& stop,
               const std::function<void(size_t done)>& progress, std::vector<EcppStep>& links);

// One step alone (for the tests): false when n turned out composite or stop said yes.
bool MakeLink(const DownStep& step, const std::function<bool()>& stop, EcppStep& link);

}  // namespace prove
