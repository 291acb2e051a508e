// SAVE: the large-number question, the proposed name, the save dialog and the replace question, and
// the write through a temporary file, so a failed save keeps what was there.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "files/commands/choose_save_path.h"
#include "files/commands/parameters_commands.h"
#include "files/commands/parameters_controls.h"
#include "files/number_file.h"
#include "files/parameters_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace files {
namespace {

// The file's name, or "" when the user cancels.
std::string ChooseParametersFile() {
  const std::string proposed =
      core::WorkDirectory + "Quorinell_" + clk::FormatNow("%dd_%mm_%yyyy_%hh_%iih") + ".qzl";
  return ChooseSavePath("Save as...", "Quorinell (*.qzl)|*.qzl", proposed, WithParametersExtension);
}

// The last H lines of the results list, H bounded by "History lines saved".
std::vector<std::string> HistoryLines() {
  const int64_t count = results::Count();
  const int64_t keep = std::max<int64_t>(0, std::min(count, core::LimitOf(core::kHistoryLinesSaved)));
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(keep));
  results::SuspendRedraw();
  for (int64_t i = count - keep; i < count; ++i) lines.push_back(results::Text(i));
  results::ResumeRedraw();
  return lines;
}

}  // namespace

void SaveParameters() {
  const DigitString& number = engine::NumberInMemory;
  bool storeNumber = false;
  bool storeMemory = false;
  std::string big;
  // An empty number or "0" keeps its flag false and is stored as "0".
  if (!number.empty() && number != "0") {
    storeNumber = true;
    big += LargeNumberNote("Number in memory: ", static_cast<int64_t>(number.size()));
  }
  DigitString memory = engine::RunToDigits(calc::CalculatorMemory);
  if (!memory.empty() && memory != "0") {
    storeMemory = true;
    big += LargeNumberNote("Calculator memory: ", static_cast<int64_t>(memory.size()));
  }
  // Numbers up to kLargeNumberDigits give an empty note, so small ones raise no question. No
  // stores "0" for both numbers and still saves; Cancel ends the save here.
  if (!big.empty()) {
    const dlg::Answer a = dlg::Message(
        "Attention!", "Large numbers were detected:\r\r" + big + "\rSave them in the parameters file?",
        dlg::Buttons::YesNoCancel);
    if (a != dlg::Answer::Yes) storeNumber = storeMemory = false;
    if (a == dlg::Answer::Cancel) return;
  }

  // The path is settled before the record is filled, so a cancelled dialog costs no copy of a long
  // number.
  const std::string path = ChooseParametersFile();
  if (path.empty()) return;

  ParametersRecord record;
  record.number = storeNumber ? number : DigitString("0");
  record.operand = ctl::Text(ctl::kOperand);
  record.memory = storeMemory ? std::move(memory) : DigitString("0");
  // The copy does not check the destination's size: the kept settings must not outnumber
  // record.settings.
  std::ranges::copy(core::KeptSettingsLines(), record.settings.begin());
  // The order of kParameterFields is the order of the lines in the file, so reordering it would
  // put the values of existing files into other fields. The same holds for kParameterBoxes below.
  for (size_t i = 0; i < record.fields.size(); ++i) record.fields[i] = ctl::Text(kParameterFields[i]);
  record.chaosIndex = ctl::Selection(ctl::kChaos);
  for (size_t i = 0; i < record.boxes.size(); ++i) record.boxes[i] = ctl::Checked(kParameterBoxes[i]);
  record.history = HistoryLines();

  bool written = false;
  std::string why;
  // Controls are read before the task starts, which leaves it only formatting and writing. It
  // captures locals by reference, so they must outlive it, and `written` is read straight after
  // the call.
  engine::RunWorkerTask(
      [&](const std::atomic<bool>&) { written = WriteNumberFile(path, FormatParameters(record), &why); });
  if (!written)
    dlg::Message("Problem!",
                 "The parameters file could not be saved:\r" + path + "\r" + why +
                     "\r\rA file of that name was left as it was.",
                 dlg::Buttons::Ok);
}

}  // namespace files
