// Export to Excel: the proposed name, the dialogs, the export of the results list and its outcome.
#include <string>

#include "app/results_list.h"
#include "core/program_constants.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "files/activity_export.h"
#include "files/commands/choose_save_path.h"
#include "files/commands/export_commands.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace files {

void ExportToSpreadsheet() {
  const std::string defaultName = "Activity_" + clk::FormatNow("%dd_%mm_%yyyy_%hh_%iih") + "_" +
                                  std::to_string(engine::NumberInMemory.size()) + ".xls";
  const std::string path = ChooseSavePath("Export to Excel ...", "Excel (*.xls)|*.xls", defaultName, WithXlsExtension);
  if (path.empty()) return;
  // The sheet goes to a temporary file first: an existing file stays whole until the new one is
  // complete, and a failed write leaves nothing behind.
  const ExportOutcome out = ExportActivityLog(path, results::Count(), results::Text,
                                              core::LimitOf(core::kLinesForExcel));
  if (!out.written) {
    // The program's own text and the file, then what the system said (a read-only folder, a full disk).
    dlg::Message("Problem!",
                 std::string("The file is being used by another application!") + core::kCR + out.path +
                     core::kCR + out.why,
                 dlg::Buttons::Ok);
    return;
  }
  const std::string text = "File created: " + out.path + core::kCRCR + "Open now?";
  if (dlg::Message("Success!", text, dlg::Buttons::YesNo) == dlg::Answer::Yes) desk::OpenDocument(out.path);
}

}  // namespace files
