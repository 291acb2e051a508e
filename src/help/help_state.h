// Program-wide state of the help commands: the lines of the file shown last, and where the files are.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace help {

// At most this many lines of a manual or help file are shown.
inline constexpr int kHelpLineCount = 402;

// The lines of the last manual or help file shown (entries past its end are empty).
extern std::array<std::string, kHelpLineCount> HelpLines;

// The folders searched, in order, for the manual and the help file; set at start-up from the
// program's own folder.
extern std::vector<std::string> DataFolders;

}  // namespace help
