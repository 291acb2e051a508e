// Saving the number in memory to a text file the user chooses (Save NUMBER, 44), and the automatic
// copy of every generated number in "last_number.txt".
#pragma once

#include <string>

namespace files {

// The Save NUMBER dialog procedure on the number in memory.
void SaveNumberToFile();

// Rewrites "last_number.txt" in the current folder with the number in memory (on the worker, the
// window stays painted). "" when written; otherwise the results line that says it was not, and why.
std::string WriteLastNumber();

}  // namespace files
