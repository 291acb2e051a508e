// The program-wide constants that several subsystems share: the version, the line breaks of
// messages, the waiting lines and the sizes of report lines and results.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// The project's version, set once in the top CMakeLists.txt.
inline constexpr const char* kVersionText = QZ_VERSION_TEXT;
inline constexpr const char* kCR = "\r";
inline constexpr const char* kCRCR = "\r\r";
inline constexpr const char* kCRLF = "\r\n";
inline constexpr int64_t kMaxResultDigits = 78'000'000;
// The waiting line of the long computations of generation and verification.
inline constexpr const char* kLongWaitLine = "PLEASE WAIT... This process can take seconds or several hours!";
// The waiting line of shorter computations (a verification by the probable-prime test, the calculator).
inline constexpr const char* kShortWaitLine = "PLEASE WAIT...";
// The separator line that ends a report is this many hyphen-minus characters.
inline constexpr size_t kSeparatorLength = 122;
// Numbers up to this many digits keep their seed or length as data on their report lines.
inline constexpr int64_t kLineDataMaxDigits = 10'000'000;

}  // namespace core
