// Reading a number text file: the whole file in one buffer, its digit bytes kept in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/digit_string.h"

namespace files {

// Far above the 78,000,000 digits the program works with (a UTF-16 file of them is 156 MB), and
// checked before the buffer is allocated: a larger file is refused, not read.
inline constexpr int64_t kMaxDigitFileBytes = int64_t{1} << 30;

enum class ReadStatus { kRead, kNotFound, kTooLarge, kNoMemory, kReadFailed, kNoDigits };

struct DigitFileRead {
  ReadStatus status = ReadStatus::kNotFound;
  int64_t fileBytes = 0;  // the file's length, when it could be opened
  // Why a file that exists could not be opened or read, in the system's words ("Permission
  // denied"); "" for a missing file and for the other statuses.
  std::string reason;
};

// Reads the file at path (UTF-8) into digits: every byte that is not 0x30..0x39 is dropped wherever
// it stands (line ends, spaces, separators, a byte-order mark, the zero bytes of UTF-16), so a
// UTF-16 file of digits reads as the same number. The file is read once into the one buffer that
// becomes `digits`; `pause` (may be empty) runs before the read and after the filter, so the caller
// can keep its window painted. Only a regular file is opened, and without waiting, so a pipe or a
// device never blocks the reader. A file without any digit is kNoDigits. `digits` changes only when
// the status is kRead (it then holds at least one digit).
DigitFileRead ReadDigitBytes(DigitString& digits, const std::string& path,
                             int64_t maxBytes = kMaxDigitFileBytes,
                             const std::function<void()>& pause = {});

// The "Problem!" text for a failed read ("" for kRead), with the system's reason on a second line
// when there is one.
std::string ReadProblemText(const DigitFileRead& read, const std::string& path, int64_t maxBytes);

}  // namespace files
