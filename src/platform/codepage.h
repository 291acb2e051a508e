// Windows-1252, the 8-bit code page of the files the program writes and reads.
#pragma once

#include <string>
#include <string_view>

namespace cp {

// UTF-8 text to Windows-1252 bytes; characters the code page lacks become '?'.
std::string ToAnsi(std::string_view utf8);
// Windows-1252 bytes to UTF-8 text.
std::string FromAnsi(std::string_view ansi);

}  // namespace cp
