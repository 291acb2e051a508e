// The command of the nineteen operation buttons: operand checks, the operation's check and
// question, the computation and its report.
#include <memory>
#include <string>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "calc/calculator_state.h"
#include "calc/calculator_texts.h"
#include "calc/commands/calculation_result.h"
#include "calc/commands/calculator_commands.h"
#include "calc/operand_check.h"
#include "calc/operation_checks.h"
#include "calc/operation_compute.h"
#include "calc/operations.h"
#include "core/program_constants.h"
#include "core/program_tables.h"
#include "engine/number_state.h"
#include "platform/dialogs.h"

namespace calc {
namespace {

// Carries an operation button from its control number to a reported result. The button's code is
// looked up, the number and operand are checked, and only then are the controls locked and the
// undo copy taken. The operation's own check may still ask or refuse; after that the result is
// computed either as text or in the accumulator. Once the controls are locked, each path must end
// in FinishCalculation, directly or through ShowCalculationResult, because that unlocks them.
void Refuse(const std::string& text) { dlg::Message(kProblem, text, dlg::Buttons::Ok); }

// The question or refusal of a check; true when the operation is to be computed.
bool Confirmed(const CheckResult& check) {
  if (check.level == kNoQuestion) return true;
  if (check.level == kInformNeverCompute) {
    Refuse(check.text);
    return false;
  }
  const dlg::Answer answer = dlg::Message(kProblem, Question(check.text), dlg::Buttons::YesNo);
  if (answer != dlg::Answer::Yes || check.level == kAskNeverCompute) return false;
  if (check.estimated > core::kMaxResultDigits) {
    Refuse(TooManyDigitsMessage());
    return false;
  }
  return true;
}

}  // namespace

void RunCalculatorOperation(int control) {
  const auto entry = core::OperationMap.find(std::to_string(control));
  if (entry == core::OperationMap.end()) return;
  const Operation* operation = FindOperation(entry->second);
  if (!operation) return;
  OperationCode = entry->second;
  const int code = static_cast<int>(OperationCode);
  OperandText = ctl::Text(ctl::kOperand);
  DigitString& number = engine::NumberInMemory;
  if (number.empty()) return Refuse(kNeedNumber);
  // A text that is no number ("-", "21-", a file's contents) would reach the library as 0.
  if (const std::string problem = NumberTextProblem(number); !problem.empty())
    return Refuse(InvalidNumberMessage(problem));
  cmd::DrainEvents();
  const OperandVerdict operand = CheckOperand(OperandText, cmd::DrainEvents);
  if (operand.tooLong) return Refuse(kOperandTooLong);
  if (!operand.badCharacter.empty()) return Refuse(InvalidDigitMessage(operand.badCharacter));
  ctl::SetText(ctl::kOperand, OperandText);

  results::AppendWaitLine(core::kShortWaitLine);
  results::ScrollResultsToEnd();
  auto working = std::make_unique<WorkingNumbers>();
  LoadWorkingNumbers(*working, number, OperandText);
  steps::SetBusyState(true);
  UndoCopy = number;
  const CheckResult check = CheckOperation({code, number, OperandText, &working->OperandNumber,
                                            &working->Accumulator, mpz_sgn(CalculatorMemory.get()) == 0});
  ResultReport report{check.note, "", true};
  if (!Confirmed(check)) {
    results::RemoveWaitLine();
    return FinishCalculation(report, std::move(working));
  }

  cmd::DrainEvents();
  if (operation->kind == Kind::kText) {
    ComputeText(code, number, OperandText);
    report.inAccumulator = false;
  } else if (ComputeNumeric(code, *working, check.n, CalculatorMemory, check.estimated)) {
    report.note = " (exact!)";
  }
  cmd::DrainEvents();
  report.tail = kPlacedInMemory;
  ShowCalculationResult(report, std::move(working));
}

}  // namespace calc
