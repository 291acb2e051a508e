// How a run shows its progress in the window: counters in their labels, the exponent in the Segment
// field, the window kept alive at every pause, and the STOP box as the stop question.
#include <string>

#include "app/command_guard.h"
#include "app/controls.h"
#include "core/control_ids.h"
#include "generate/commands/generation_steps.h"

namespace gen {

RunHooks WindowHooks(bool showExponent) {
  RunHooks hooks;
  hooks.pause = cmd::DrainEvents;
  hooks.counter = [](Counter c, int64_t value) {
    const int label = c == Counter::kAttempts     ? ctl::kAttemptCounter
                      : c == Counter::kPowerTests ? ctl::kPowerCounter
                                                  : ctl::kPassedCounter;
    ctl::SetText(label, std::to_string(value));
  };
  if (showExponent) hooks.exponent = [](int j) { ctl::SetText(ctl::kSegment, std::to_string(j)); };
  return hooks;
}

bool StopTicked() { return ctl::Checked(ctl::kStop); }

int PerfectPowerTest(const BigInt& x, bool showExponent) { return PerfectPowerIndex(x, WindowHooks(showExponent)); }

}  // namespace gen
