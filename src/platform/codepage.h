// Windows-1252, the 8-bit code page of the files the program writes and reads.
#pragma once

#include <string>
#include <string_view>

namespace cp {

// True when every byte is below 0x80: such text is the same in UTF-8 and Windows-1252. The test
// has no branch per byte, so a number of 78,000,000 digits is scanned many bytes at a time.
bool IsAscii(std::string_view text);
// UTF-8 text to Windows-1252 bytes; characters the code page lacks become '?'.
std::string ToAnsi(std::string_view utf8);
// Windows-1252 bytes to UTF-8 text.
std::string FromAnsi(std::string_view ansi);

}  // namespace cp
