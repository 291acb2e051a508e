// Control number -> command. Each subsystem adds the rows of its own commands to the table below.
#include "app/dispatch.h"

#include <unordered_map>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/event_loop.h"
#include "calc/operation_entries.h"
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

// A control's command, and whether the number in memory stays: the command only reads it, or
// replaces it through cmd::ReplaceNumber (nothing it calls writes it otherwise), so the command
// guard keeps no copy of the number for it. A command not marked so is safe, only slower.
enum NumberInMemory : bool { kMayChange = false, kStays = true };
struct Row {
  Command command;
  NumberInMemory number = kMayChange;
};

void Exit() { loop::QuitRequested = true; }

const std::unordered_map<int, Row>& Table() {
  static const std::unordered_map<int, Row> table = [] {
    std::unordered_map<int, Row> rows = {
        // Shell.
        {ctl::kExit, {Exit, kStays}},
        // Results list and settings.
        {ctl::kResults, {shell::SelectResultLine, kStays}},
        {ctl::kCopyAll, {shell::CopyAllResults, kStays}},
        {ctl::kClearResults, {shell::ClearResults, kStays}},
        {ctl::kCopyLine, {shell::CopyResultLine, kStays}},
        {ctl::kSetWorkDir, {shell::ChooseWorkDirectory, kStays}},
        {ctl::kLimits, {shell::SelectLimit, kStays}},
        {ctl::kApplyLimit, {shell::ApplyLimit, kStays}},
        // Generation.
        {ctl::kStartGeneration, {gen::StartGeneration}},
        {ctl::kRetrieve, {gen::RecreateSelectedNumber}},
        {ctl::kSegmentPresets, {gen::SelectSegmentPreset}},
        {ctl::kDigitStatistics, {gen::ShowDigitStatistics}},
        // Verification.
        {ctl::kVerifyFile, {verify::VerifyFileNumber}},
        {ctl::kVerifyClipboard, {verify::VerifyClipboardNumber, kStays}},
        {ctl::kYourPaste, {verify::PasteYourNumber}},
        {ctl::kCheck, {verify::CheckYourNumber, kStays}},
        {ctl::kYourCopy, {verify::CopyYourNumber}},
        {ctl::kYourClear, {verify::ClearYourNumber}},
        {ctl::kIsPrime, {verify::VerifyNumberInMemory, kStays}},
        // Calculator.
        {ctl::kOperandPaste, {calc::PasteOperand}},
        {ctl::kOperandCopy, {calc::CopyOperand}},
        {ctl::kOperandClear, {calc::ClearOperand}},
        {ctl::kOperandOne, {calc::SetOperandOne}},
        {ctl::kOperandTwo, {calc::SetOperandTwo}},
        {ctl::kUndo, {calc::UndoLastCalculation}},
        {ctl::kAutoUndo, {calc::SwitchAutoUndo}},
        {ctl::kViewNumber, {calc::ViewNumber}},
        {ctl::kMemStore, {calc::StoreInMemory}},
        {ctl::kMemRecall, {calc::RecallMemory}},
        {ctl::kMemClear, {calc::ClearMemory}},
        {ctl::kMemPlus, {calc::AddToMemory}},
        {ctl::kMemMinus, {calc::SubtractFromMemory}},
        {ctl::kAnalyze, {calc::AnalyzeDigits}},
        {ctl::kFact, {calc::FactorizeNumber}},
        // Files.
        {ctl::kSaveNumber, {files::SaveNumberToFile, kStays}},
        {ctl::kExportExcel, {files::ExportToSpreadsheet, kStays}},
        {ctl::kSaveParameters, {files::SaveParameters, kStays}},
        {ctl::kLoadParameters, {files::LoadParameters}},
        // Help.
        {ctl::kAbout, {help::ShowAbout, kStays}},
        {ctl::kWebsite, {help::OpenWebPage, kStays}},
        {ctl::kUserManual, {help::ShowUserManual, kStays}},
        {ctl::kCalcHelp, {help::ShowCalculatorHelp, kStays}},
    };
    // The nineteen operation buttons, from the calculator's rows.
    for (const core::OperationEntry& operation : calc::OperationEntries())
      rows.emplace(operation.button, Row{calc::RunCalculatorOperation});
    return rows;
  }();
  return table;
}

const Row* RowOf(int id) {
  const auto& table = Table();
  const auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

const Command* CommandOf(int id) {
  const Row* row = RowOf(id);
  return row ? &row->command : nullptr;
}

void ControlEvent(int id) {
  // Events taken while a command drains the queue are dropped: commands never overlap.
  if (cmd::Running()) return;
  ++g_eventsTaken;
  if (const Row* row = RowOf(id)) {
    {
      cmd::Scope running;
      cmd::RunCommand([&] { row->command.run(id); }, row->number == kStays);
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
