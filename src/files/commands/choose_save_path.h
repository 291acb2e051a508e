// The save dialog every writing command shares: the file's name, then the replace question while
// a file of that name exists.
#pragma once

#include <string>

namespace files {

// Shows the save dialog (title, filter, proposed name) until the user picks a name that is free,
// answers Yes to replacing it, or cancels; No asks for another name. `normalize`, when given,
// turns the chosen name into the path written (an extension added) before it is checked.
// The path, or "" when the user cancels.
std::string ChooseSavePath(const std::string& title, const std::string& filter, const std::string& proposed,
                           std::string (*normalize)(std::string) = nullptr);

}  // namespace files
