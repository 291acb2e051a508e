// The notes the results list shows until the first command reports.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The 21 lines, framed by separator lines; line 1 trimmed of spaces reads "N O T E S".
const std::vector<std::string>& StartupNotes();

}  // namespace ui
