// Reading a number text file: the whole file in one buffer, its digit bytes kept in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/digit_string.h"

namespace files {

// Far above the 78,000,000 digits the program works with (a UTF-16 file of them is 156 MB), and
// checked before the buffer is allocated: a larger file is refused, not read.
inline constexpr int64_t kMaxDigitFileBytes = int64_t{1} << 30;

enum class ReadStatus { kRead, kNotFound, kNotRegular, kTooLarge, kNoMemory, kReadFailed, kNoDigits };

// What the digit filter dropped besides white space, for a reader that tells the user. It runs on
// across the pieces of one input.
struct DroppedText {
  // Characters other than digits and white space: a UTF-8 character counts once, and neither the
  // byte-order mark at the start nor the zero bytes of UTF-16 text count.
  int64_t characters = 0;
  bool minusFirst = false;  // a minus sign stood before the first digit (or, with none yet, anywhere)
  bool digitSeen = false;
  bool begun = false;       // a first piece was filtered
  bool IsNegative() const { return minusFirst && digitSeen; }
};

// Keeps the digit bytes of data[0, size) at its front, in order, and returns their count; every
// other byte is dropped and tallied in `dropped`.
size_t KeepDigitBytes(char* data, size_t size, DroppedText& dropped);

struct DigitFileRead {
  ReadStatus status = ReadStatus::kNotFound;
  int64_t fileBytes = 0;  // the file's length, when it could be opened
  // Why a file that exists could not be opened or read, in the system's words ("Permission
  // denied", "Is a directory", "Not a regular file"); "" for a missing file and the other statuses.
  std::string reason;
  bool isFolder = false;  // for kNotRegular
  DroppedText dropped;    // for kRead and kNoDigits
};

// Reads the file at path (UTF-8) into digits: every byte that is not 0x30..0x39 is dropped wherever
// it stands (line ends, spaces, separators, a byte-order mark, the zero bytes of UTF-16), so a
// UTF-16 file of digits reads as the same number. The file is read once into the one buffer that
// becomes `digits`; `pause` (may be empty) runs before the read and after the filter, so the caller
// can keep its window painted. Only a regular file is read, and it is opened without waiting, so a
// pipe or a device never blocks the reader (kNotRegular). A file without any digit is kNoDigits. `digits` changes only when
// the status is kRead (it then holds at least one digit).
DigitFileRead ReadDigitBytes(DigitString& digits, const std::string& path,
                             int64_t maxBytes = kMaxDigitFileBytes,
                             const std::function<void()>& pause = {});

// The "Problem!" text for a failed read ("" for kRead), with the system's reason on a second line
// when there is one. A file that is not a regular file reads as one that cannot be opened.
std::string ReadProblemText(const DigitFileRead& read, const std::string& path, int64_t maxBytes);

}  // namespace files
