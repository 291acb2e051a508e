// Reading a number text file into the number in memory, with the window kept painted meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// Makes the number in memory (and the digit count) from the digits of the file at path and returns
// their count. A file that cannot be read (missing, unreadable, too large, no memory for it) or holds
// no digit is reported in a "Problem!" message, returns 0 and leaves the number in memory unchanged.
int64_t ReadDigitFile(const std::string& path);

}  // namespace files
