// Save NUMBER: the default name, the save dialog, the replace question, the write and its line.
#include <string>

#include "app/results_list.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "files/commands/number_file_commands.h"
#include "files/number_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace files {
namespace {

bool WriteOnWorker(const std::string& path) {
  bool ok = false;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { ok = WriteNumberFile(path, engine::NumberInMemory); });
  return ok;
}

}  // namespace

void SaveNumberToFile() {
  const DigitString& number = engine::NumberInMemory;
  if (number.empty()) {
    dlg::Message("Problem!", "There is currently no number generated in memory!", dlg::Buttons::Ok);
    return;
  }
  const std::string defaultName =
      "Number_" + clk::FormatNow("%dd_%mm_%yyyy_%hh_%iih") + "_" + std::to_string(number.size()) + ".txt";
  std::string path;
  for (;;) {
    path = dlg::SaveFile("Save the number to a file...", "TXT (*.txt)|*.txt", defaultName);
    if (path.empty()) return;
    if (!FileExists(path)) break;
    const dlg::Answer a =
        dlg::Message("The file already exists!", "Do you want to replace the existing one?", dlg::Buttons::YesNoCancel);
    if (a == dlg::Answer::Yes) break;
    if (a != dlg::Answer::No) return;  // Cancel: nothing written
  }
  if (!WriteOnWorker(path)) {
    dlg::Message("Problem!", "The file is being used by another application!", dlg::Buttons::Ok);
    return;
  }
  results::Append(clk::FormatNow("%hh:%ii h - ") + "number saved in " + path);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void WriteLastNumber() {
  engine::RunWorkerTask([](const std::atomic<bool>&) { WriteLastNumberFile(engine::NumberInMemory); });
}

}  // namespace files
