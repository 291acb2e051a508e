// Save NUMBER: the default name, the save dialog, the replace question, the write and its line.
#include <string>

#include "app/results_list.h"
#include "core/program_constants.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "files/commands/choose_save_path.h"
#include "files/commands/number_file_commands.h"
#include "files/number_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace files {
namespace {

// Returns only once the write has ended, so the task can hold references to path, why and the
// local result. The calling thread runs the poll hook meanwhile, and nothing run there may change
// the number the worker is reading. An exception from the write is thrown again here.
bool WriteOnWorker(const std::string& path, std::string& why) {
  bool ok = false;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { ok = WriteNumberFile(path, engine::NumberInMemory, &why); });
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
  // With no normalize function passed, the name is used just as the dialog returned it, with no
  // extension added here. Empty means cancelled, which leaves no results line.
  const std::string path = ChooseSavePath("Save the number to a file...", "TXT (*.txt)|*.txt", defaultName);
  if (path.empty()) return;
  std::string why;
  if (!WriteOnWorker(path, why)) {
    // The program's own text first, then what the system said (a read-only folder, a full disk).
    dlg::Message("Problem!", std::string("The file is being used by another application!") + core::kCR + why,
                 dlg::Buttons::Ok);
    return;
  }
  results::Append(clk::FormatNow("%hh:%ii h - ") + "number saved in " + path);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

// Shows no message and appends nothing itself: a failure goes back to the caller as text, built
// after the worker has ended and why is final.
std::string WriteLastNumber() {
  bool ok = true;
  std::string why;
  engine::RunWorkerTask([&](const std::atomic<bool>&) { ok = WriteLastNumberFile(engine::NumberInMemory, &why); });
  if (ok) return "";
  return std::string(kLastNumberFile) + " could not be written: " + why;
}

}  // namespace files
