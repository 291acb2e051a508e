// The parameters file (.qzl): 80 fixed lines and the saved result lines, each value known by its line number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace files {

inline constexpr int kFixedLines = 80;
inline constexpr int kSettingsLineCount = static_cast<int>(core::kKeptSettingsLines);  // lines 4..54
inline constexpr int kFieldLineCount = 7;      // lines 55..61
inline constexpr int kBoxLineCount = 17;       // lines 63..79
// Above this many digits SAVE asks before storing the number in memory or the calculator memory.
inline constexpr int64_t kLargeNumberDigits = 100000;

// Longer than any line of the results list or any field: a longer line means the file is not a
// parameters file. Lines 1 and 3 are numbers and have no bound of their own (the number in memory
// can be as long as the digit file it was read from).
inline constexpr int64_t kMaxParametersLineBytes = int64_t{1} << 27;
// A larger file is refused before it is read. It holds two numbers of the largest digit file the
// program reads (1 GiB) and the most result lines SAVE writes.
inline constexpr int64_t kMaxParametersFileBytes = int64_t{1} << 32;

// One record, the texts UTF-8. Loading trims the texts as the file's rules say.
struct ParametersRecord {
  std::string number;   // line 1: the number in memory, "0" when none is stored
  std::string operand;  // line 2: field 68
  std::string memory;   // line 3: the calculator memory, "0" when empty or not stored
  std::array<std::string, kSettingsLineCount> settings;  // lines 4..54: SettingsLines 1..51
  // Lines 55..61: fields 19, 27, 31, 33, 62, 64, 39.
  std::array<std::string, kFieldLineCount> fields;
  int chaosIndex = 0;  // line 62: list 58, 0..6
  // Lines 63..79: final-digit boxes 3..6, first-digit boxes 8..17, boxes 28, 29, 34.
  std::array<bool, kBoxLineCount> boxes{};
  std::vector<std::string> history;  // lines 81..: the last result lines, oldest first
};

// The file's text (UTF-8; the writer converts it to Windows-1252), every line ending with CR LF.
// Control characters inside a text (a line break in a result line, say) are written as spaces, so
// the line structure always reads back as written.
std::string FormatParameters(const ParametersRecord& record);

struct ParametersParse {
  bool ok = false;
  std::string problem;  // why the file is not a parameters file, when !ok
  bool overDigitBound = false;  // !ok because line 1 or 3 holds more digits than the program works with
  ParametersRecord record;
};

// Checks the whole of `ansi` (the file's Windows-1252 bytes) before anything is taken from it: no
// control bytes other than TAB, CR and LF, at least 80 lines, line 1 empty or a number (digits,
// and the "-" a calculation can leave), line 3 a number or empty, neither of more than
// core::kMaxResultDigits digits, line 80 the count (digits) of the lines that follow, no other line
// longer than maxLineBytes. Further records after the first are read the same way and the last one
// is the result (as if each were applied in turn); blank lines at the end are ignored. The problem
// names the file's line that is wrong, and for data after a record, where its count said it ends.
ParametersParse ParseParameters(std::string_view ansi, int64_t maxLineBytes = kMaxParametersLineBytes);

enum class ParametersReadStatus { kRead, kNotOpened, kNotRegular, kNotParameters, kTooManyDigits };

struct ParametersRead {
  ParametersReadStatus status = ParametersReadStatus::kNotOpened;
  std::string problem;
  ParametersRecord record;
};

// Reads and checks the file at path; a file above maxFileBytes, a folder, a pipe or a device
// (kNotRegular, problem "Is a directory" / "Not a regular file") is refused unread, and opening it
// never waits.
ParametersRead ReadParametersFile(const std::string& path, int64_t maxFileBytes = kMaxParametersFileBytes,
                                  int64_t maxLineBytes = kMaxParametersLineBytes);

// The text of the large-number question's list: "Number in memory: " / "Calculator memory: " + the
// length + " digits (" + length / 1000 + " KB)" + CR, or "" at most kLargeNumberDigits.
std::string LargeNumberNote(std::string_view what, int64_t length);

// The save dialog's name with ".qzl" appended unless it already ends in exactly ".qzl".
std::string WithParametersExtension(std::string path);

}  // namespace files
