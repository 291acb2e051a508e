// Shared window steps, reached by commands of every subsystem.
#include "app/window_steps.h"

#include <string>

#include "app/controls.h"
#include "engine/number_state.h"
#include "engine/number_text.h"

namespace steps {

// Carries out window updates that many commands share, writing straight to the controls and
// keeping no state here. A long command calls SetBusyState with true before its work and with
// false afterwards, which swaps the command controls and STOP.
void SetBusyState(bool busy) {
  static constexpr int kCommandControls[] = {
      22, 23, 20, 35, 0,  66, 37, 24, 25, 36, 44, 42, 41, 46, 48, 69, 70, 71, 72, 85, 86,
      87, 88, 81, 77, 79, 80, 74, 76, 75, 45, 78, 92, 84, 82, 83, 93, 94, 95, 96, 107};
  for (int id : kCommandControls) ctl::SetEnabled(id, !busy);
  ctl::SetEnabled(ctl::kStop, busy);
  ctl::SetEnabled(ctl::kCopyLine, false);
  ctl::SetEnabled(ctl::kRetrieve, false);
  ctl::SetEnabled(ctl::kApplyLimit, false);
  ctl::SetSelection(ctl::kLimits, 0);
  ctl::SetText(ctl::kLimitValue, "");
}

void ResetSegmentView() {
  // DigitCount must already describe the new number. For 1234567 digits this field gets "1234567",
  // while the label below gets the grouped form "1,234,567".
  ctl::SetText(ctl::kSegmentEnd, std::to_string(engine::DigitCount));
  ctl::SetText(ctl::kSegmentStart, "1");
  ctl::SetSelection(ctl::kSegmentPresets, 1);
  ctl::SetText(ctl::kDigitCount, engine::GroupThousands(engine::DigitCount));
}

void ShowNumber(std::string_view digits) { ctl::SetText(ctl::kNumberDisplay, engine::DisplayForm(digits)); }

}  // namespace steps
