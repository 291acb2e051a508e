// The help commands: About (35), the web page (55), the user manual (107), the calculator help (101).
#pragma once

#include <string_view>

namespace help {

void ShowAbout();
void OpenWebPage();
void ShowUserManual();
void ShowCalculatorHelp();

// Appends the lines of the data file name (found in DataFolders) to the results list, then the
// separator line when asked, and scrolls to the start of the inserted text. A missing or
// unreadable file adds nothing (only the separator line, when asked).
void ShowTextFileInResults(std::string_view name, bool separator);

// At start-up: the manual and the help are looked for beside the program in programFolder.
void SetProgramFolder(const std::string& programFolder);

}  // namespace help
