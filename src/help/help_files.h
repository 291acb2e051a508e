// The manual and the calculator help: where they are found and how their text becomes lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr const char* kUserManualFile = "user_manual.txt";
inline constexpr const char* kCalculatorHelpFile = "help_calculator.txt";

// The folders where the files are looked for, for a program in programFolder: that folder, then
// the shared-data folder of an installed layout (programFolder/../share/quorinell).
std::vector<std::string> DataFoldersBeside(const std::string& programFolder);

// The path of name in the first of the DataFolders that holds it, or "" when none does.
std::string FindDataFile(std::string_view name);

// Splits text at each CR LF pair into HelpLines (what follows the last pair is the last line, ""
// when the text ends with CR LF) and returns how many lines it holds, at most kHelpLineCount
// (lines past that are not kept).
int SplitIntoHelpLines(std::string_view text);

// The whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);

}  // namespace help
