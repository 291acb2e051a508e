// Number text files: the digits of one number, one Windows-1252 byte each, no line end.
#pragma once

#include <string>
#include <string_view>

namespace files {

// Writes digits to path through a temporary file in the same folder, renamed over the target
// once it is complete, so a failed write leaves any existing file as it was. False on failure
// (nothing is left behind then).
bool WriteNumberFile(const std::string& path, std::string_view digits);

// True when a file of that path can be opened for reading.
bool FileExists(const std::string& path);

// The bare name the generation run rewrites after every accepted number (in the current folder).
inline constexpr const char* kLastNumberFile = "last_number.txt";
// Replaces "last_number.txt" in the current folder; a failure is only returned.
bool WriteLastNumberFile(std::string_view digits);

}  // namespace files
