// About, the web page, the manual and the calculator help: message box, browser and results list.
#include "help/commands/help_commands.h"

#include <string>
#include <vector>

#include "app/results_list.h"
#include "core/program_constants.h"
#include "help/about_text.h"
#include "help/help_files.h"
#include "help/help_state.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/memory.h"

namespace help {

void ShowAbout() {
  const std::string text = AboutText() + MemoryLine(mem::AvailablePhysicalBytes());
  dlg::Message(std::string("Quorinell - version ") + core::kVersionText, text, dlg::Buttons::Ok);
}

void OpenWebPage() { desk::OpenWebAddress(kWebAddress); }

void ShowUserManual() { ShowTextFileInResults(kUserManualFile, false); }

void ShowCalculatorHelp() { ShowTextFileInResults(kCalculatorHelpFile, true); }

void ShowTextFileInResults(std::string_view name, bool separator) {
  std::string text;
  const std::string path = FindDataFile(name);
  if (path.empty() || !ReadWholeFile(path, text)) {
    if (separator) results::Append(results::Separator());
    return;
  }
  const int n = SplitIntoHelpLines(text);
  const int64_t first = results::Count() - 1;
  results::AppendMany(std::vector<std::string>(HelpLines.begin(), HelpLines.begin() + n));
  if (separator) results::Append(results::Separator());
  // Selecting the line about twenty below the start scrolls the list to show the text's beginning.
  results::Select(first + 21);
  results::Select(-1);
}

void SetProgramFolder(const std::string& programFolder) { DataFolders = DataFoldersBeside(programFolder); }

}  // namespace help
