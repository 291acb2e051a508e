// Control number -> command. Each subsystem adds the rows of its own commands to the table below.
#include "app/dispatch.h"

#include <unordered_map>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/event_loop.h"
#include "core/control_ids.h"

// Command headers of the subsystems, one line each.
#include "app/commands/results_commands.h"
#include "app/commands/settings_commands.h"
#include "verify/commands/verification_commands.h"
#include "generate/commands/generation_commands.h"
#include "files/commands/number_file_commands.h"
#include "calc/commands/calculator_commands.h"
#include "files/commands/export_commands.h"
#include "help/commands/help_commands.h"
#include "files/commands/parameters_commands.h"
#include "calc/commands/analysis_commands.h"

namespace dispatch {
namespace {

long long g_eventsTaken = 0;

void Exit() { loop::QuitRequested = true; }

const std::unordered_map<int, Command>& Table() {
  static const std::unordered_map<int, Command> table = {
      // Shell.
      {ctl::kExit, Exit},
      // Results list and settings.
      {ctl::kResults, shell::SelectResultLine},
      {ctl::kCopyAll, shell::CopyAllResults},
      {ctl::kClearResults, shell::ClearResults},
      {ctl::kCopyLine, shell::CopyResultLine},
      {ctl::kSetWorkDir, shell::ChooseWorkDirectory},
      {ctl::kLimits, shell::SelectLimit},
      {ctl::kApplyLimit, shell::ApplyLimit},
      // Generation.
      {ctl::kStartGeneration, gen::StartGeneration},
      {ctl::kRetrieve, gen::RecreateSelectedNumber},
      {ctl::kSegmentPresets, gen::SelectSegmentPreset},
      {ctl::kDigitStatistics, gen::ShowDigitStatistics},
      // Verification.
      {ctl::kVerifyFile, verify::VerifyFileNumber},
      {ctl::kVerifyClipboard, verify::VerifyClipboardNumber},
      {ctl::kYourPaste, verify::PasteYourNumber},
      {ctl::kCheck, verify::CheckYourNumber},
      {ctl::kYourCopy, verify::CopyYourNumber},
      {ctl::kYourClear, verify::ClearYourNumber},
      {ctl::kIsPrime, verify::VerifyNumberInMemory},
      // Calculator.
      {ctl::kAdd, calc::RunCalculatorOperation},
      {ctl::kSubtract, calc::RunCalculatorOperation},
      {ctl::kDivide, calc::RunCalculatorOperation},
      {ctl::kMultiply, calc::RunCalculatorOperation},
      {ctl::kPower, calc::RunCalculatorOperation},
      {ctl::kRoot, calc::RunCalculatorOperation},
      {ctl::kNextPrime, calc::RunCalculatorOperation},
      {ctl::kPrevPrime, calc::RunCalculatorOperation},
      {ctl::kMod, calc::RunCalculatorOperation},
      {ctl::kGcd, calc::RunCalculatorOperation},
      {ctl::kShiftLeft, calc::RunCalculatorOperation},
      {ctl::kShiftRight, calc::RunCalculatorOperation},
      {ctl::kReverse, calc::RunCalculatorOperation},
      {ctl::kTimes10, calc::RunCalculatorOperation},
      {ctl::kDiv10, calc::RunCalculatorOperation},
      {ctl::kAddUi, calc::RunCalculatorOperation},
      {ctl::kGcfM, calc::RunCalculatorOperation},
      {ctl::kConcat, calc::RunCalculatorOperation},
      {ctl::kLcm, calc::RunCalculatorOperation},
      {ctl::kOperandPaste, calc::PasteOperand},
      {ctl::kOperandCopy, calc::CopyOperand},
      {ctl::kOperandClear, calc::ClearOperand},
      {ctl::kOperandOne, calc::SetOperandOne},
      {ctl::kOperandTwo, calc::SetOperandTwo},
      {ctl::kUndo, calc::UndoLastCalculation},
      {ctl::kAutoUndo, calc::SwitchAutoUndo},
      {ctl::kViewNumber, calc::ViewNumber},
      {ctl::kMemStore, calc::StoreInMemory},
      {ctl::kMemRecall, calc::RecallMemory},
      {ctl::kMemClear, calc::ClearMemory},
      {ctl::kMemPlus, calc::AddToMemory},
      {ctl::kMemMinus, calc::SubtractFromMemory},
      {ctl::kAnalyze, calc::AnalyzeDigits},
      {ctl::kFact, calc::FactorizeNumber},
      // Files.
      {ctl::kSaveNumber, files::SaveNumberToFile},
      {ctl::kExportExcel, files::ExportToSpreadsheet},
      {ctl::kSaveParameters, files::SaveParameters},
      {ctl::kLoadParameters, files::LoadParameters},
      // Help.
      {ctl::kAbout, help::ShowAbout},
      {ctl::kWebsite, help::OpenWebPage},
      {ctl::kUserManual, help::ShowUserManual},
      {ctl::kCalcHelp, help::ShowCalculatorHelp},
  };
  return table;
}

// The commands that only read the number in memory, or replace it through cmd::ReplaceNumber
// (nothing they call writes it otherwise): the command guard keeps no copy of the number for them.
// A command missing here is safe, only slower.
bool NumberStays(int id) {
  switch (id) {
    case ctl::kExit:
    case ctl::kResults:
    case ctl::kCopyAll:
    case ctl::kClearResults:
    case ctl::kCopyLine:
    case ctl::kSetWorkDir:
    case ctl::kLimits:
    case ctl::kApplyLimit:
    case ctl::kCheck:
    case ctl::kVerifyClipboard:
    case ctl::kIsPrime:
    case ctl::kSaveNumber:
    case ctl::kExportExcel:
    case ctl::kSaveParameters:
    case ctl::kAbout:
    case ctl::kWebsite:
    case ctl::kUserManual:
    case ctl::kCalcHelp:
      return true;
    default:
      return false;
  }
}

}  // namespace

const Command* CommandOf(int id) {
  const auto& table = Table();
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

void ControlEvent(int id) {
  // Events taken while a command drains the queue are dropped: commands never overlap.
  if (cmd::Running()) return;
  ++g_eventsTaken;
  if (const Command* command = CommandOf(id)) {
    {
      cmd::Scope running;
      cmd::RunCommand([&] { command->run(id); }, NumberStays(id));
    }
    // A STOP tick that no run consumed is withdrawn when the command ends: no run starts stopped.
    ctl::SetChecked(ctl::kStop, false);
  }
  loop::EndIfQuitRequested();
}

void CloseRequest() {
  if (cmd::Running()) return;
  loop::QuitRequested = true;
  loop::EndIfQuitRequested();
}

long long EventsTaken() { return g_eventsTaken; }

}  // namespace dispatch
