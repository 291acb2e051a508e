// The About box's text and the project's web address.
#pragma once

#include <cstdint>
#include <string>

namespace help {

inline constexpr const char* kWebAddress = "https://quorinell.org";

// "Free memory " + the available gigabytes with two decimals and "," groups + " GB".
std::string MemoryLine(uint64_t availableBytes);

// The About box's paragraphs, ending with CR CR; the memory line follows them directly.
std::string AboutText();

}  // namespace help
