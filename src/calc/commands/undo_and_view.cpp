// Undo last calculation, the Auto Undo box and View Number.
#include <string>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "calc/calculator_texts.h"
#include "calc/commands/calculation_result.h"
#include "calc/commands/calculator_commands.h"
#include "core/program_constants.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "platform/dialogs.h"

namespace calc {

void UndoLastCalculation() {
  if (UndoCopy.empty()) return;
  results::AppendWaitLine(core::kShortWaitLine);
  results::ScrollResultsToEnd();
  engine::NumberInMemory = UndoCopy;
  ShowCalculationResult({kUndoNote, kPlacedInMemory, true}, nullptr);
}

void SwitchAutoUndo() {
  results::Append(ctl::Checked(ctl::kAutoUndo) ? kAutoUndoOnLine : kAutoUndoOffLine);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void ViewNumber() {
  const std::string_view number = engine::NumberInMemory;
  engine::DigitCount = static_cast<int64_t>(number.size());
  if (engine::DigitCount == 0) {
    dlg::Message(kProblem, kNothingToView, dlg::Buttons::Ok);
    return;
  }
  const int64_t limit = core::LimitOf(core::kDigitsViewNumber);
  if (engine::DigitCount > limit) {
    dlg::Message(kProblem, ViewTooLongMessage(limit), dlg::Buttons::Ok);
    return;
  }
  std::vector<std::string> lines{ViewHeadingLine(engine::DigitCount)};
  for (size_t i = 0; i < number.size(); i += kViewLineLength)
    lines.emplace_back(number.substr(i, kViewLineLength));
  lines.push_back(results::Separator());
  results::AppendMany(lines);
  results::ScrollResultsToEnd();
}

}  // namespace calc
