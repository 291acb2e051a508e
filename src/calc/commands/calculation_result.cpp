// The result lines of an operation or an undo, and Auto Undo putting the number back.
#include "calc/commands/calculation_result.h"

#include <utility>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "calc/calculator_state.h"
#include "calc/calculator_texts.h"
#include "calc/operations.h"
#include "core/program_tables.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "engine/runners.h"

namespace calc {
namespace {

// The report lines; nothing is reported with Auto Undo ticked and nothing to undo.
void ReportNumberInMemory(ResultReport report) {
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  const bool autoUndo = ctl::Checked(ctl::kAutoUndo);
  if (autoUndo && UndoCopy.empty()) return;
  results::RemoveWaitLine();
  if (autoUndo) report.tail = kOnlyPresented;
  results::Append(NewNumberLine(engine::DigitCount, core::OperationDescription(OperationCode),
                                report.note, report.tail));
  if (!autoUndo) steps::ShowNumber(engine::NumberInMemory);
  results::Append(engine::NumberLine(engine::NumberInMemory));
  const Operation* operation = FindOperation(OperationCode);
  const ValueUsed used = operation ? operation->valueUsed : ValueUsed::kNone;
  if (used == ValueUsed::kOperand)
    results::Append(ValueUsedLine(OperandText));
  else if (used == ValueUsed::kMemory)
    results::Append(ValueUsedLine(engine::ShortNumber(engine::RunToDigits(CalculatorMemory))));
  results::ScrollResultsToEnd();
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

}  // namespace

void ShowCalculationResult(const ResultReport& report, std::unique_ptr<WorkingNumbers> working) {
  if (working && report.inAccumulator) engine::NumberInMemory = engine::RunToDigits(working->Accumulator);
  ReportNumberInMemory(report);
  FinishCalculation(report, std::move(working));
}

void FinishCalculation(const ResultReport& report, std::unique_ptr<WorkingNumbers> working) {
  // Read before the events are drained: a tick given then takes effect from the next command, and
  // a result just reported as placed in memory stays there.
  const bool autoUndo = ctl::Checked(ctl::kAutoUndo);
  cmd::DrainEvents();
  // A text operation is undone from the accumulator, which still holds the number before it.
  if (!report.inAccumulator && autoUndo && working)
    engine::NumberInMemory = engine::RunToDigits(working->Accumulator);
  working.reset();
  if (autoUndo && !UndoCopy.empty() && report.inAccumulator) {
    engine::NumberInMemory = std::move(UndoCopy);
    UndoCopy.clear();
    // A second pass: with nothing left to undo it reports nothing and ends here.
    ReportNumberInMemory(report);
    FinishCalculation(report, nullptr);
    return;
  }
  steps::SetBusyState(false);
}

}  // namespace calc
