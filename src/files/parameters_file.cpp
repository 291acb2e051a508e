// Writing and checking the text of a parameters file; no window, so a command-line tool can use it too.
#include "files/parameters_file.h"

#include <array>
#include <optional>
#include <tuple>

#include "core/program_constants.h"
#include "engine/number_text.h"
#include "files/digit_file_reader.h"
#include "files/input_file.h"
#include "platform/codepage.h"

namespace files {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr size_t kNumberLine = 0, kOperandLine = 1, kMemoryLine = 2, kSettingsFirst = 3,
                 kFieldsFirst = kSettingsFirst + kSettingsLineCount, kChaosLine = kFieldsFirst + kFieldLineCount,
                 kBoxesFirst = kChaosLine + 1, kCountLine = kFixedLines - 1;
static_assert(kBoxesFirst + kBoxLineCount == kCountLine, "the fixed lines are 80");
constexpr int kChaosItems = 7;
// SAVE writes the number in memory and the calculator memory whole; a file with both as long as the
// largest digit file must still load.
static_assert(kMaxParametersFileBytes > 2 * kMaxDigitFileBytes + kMaxDigitFileBytes / 2);

// One line and its end; control characters inside the text (TAB excepted) become spaces, a select
// without branches, as the line may be a number of 78,000,000 digits.
void PutLine(std::string& out, std::string_view text) {
  const size_t at = out.size();
  out.resize(at + text.size());
  char* to = out.data() + at;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    to[i] = b < 0x20 && b != '\t' ? ' ' : text[i];
  }
  out += kLineEnd;
}

std::string_view TrimSpaces(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Lines 1 to 3: spaces at both ends, then any carriage returns and line feeds at the end.
std::string_view TrimNumberLine(std::string_view s) {
  s = TrimSpaces(s);
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool AllOf(std::string_view s, std::string_view allowed) { return s.find_first_not_of(allowed) == std::string_view::npos; }

// The scans below run over whole numbers of up to 78,000,000 digits: they test every byte without
// branching, so the compiler can take many bytes at a time.

// Digits only, and "-" where minusAllowed.
bool AllDigits(std::string_view s, bool minusAllowed = false) {
  const unsigned char minus = minusAllowed ? '-' : '0';
  unsigned char bad = 0;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    bad |= static_cast<unsigned char>(static_cast<unsigned char>(b - '0') > 9) & static_cast<unsigned char>(b != minus);
  }
  return bad == 0;
}

bool HasControlBytes(std::string_view s) {
  unsigned char bad = 0;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    bad |= static_cast<unsigned char>(b < 0x20) & static_cast<unsigned char>(b != '\t') &
           static_cast<unsigned char>(b != '\r') & static_cast<unsigned char>(b != '\n');
  }
  return bad != 0;
}

// A number as the program writes one: optional "-", then digits.
bool IsSignedNumber(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return !s.empty() && AllDigits(s);
}

// The decimal value of a box or list line; an empty or unreadable line counts as 0.
int64_t LineValue(std::string_view s) { return engine::FieldValue(TrimSpaces(s)).value_or(0); }

// Windows-1252 to UTF-8; the digits of a number, the bulk of a large file, are ASCII and copied as they are.
std::string Text(std::string_view s) { return cp::IsAscii(s) ? std::string(s) : cp::FromAnsi(s); }

// The file's lines one at a time, split at LF with the CR before it removed; the text after the
// last line end, if any, is a line too. Nothing is kept per line, so a file of many short lines
// costs no more than its bytes.
struct LineCursor {
  std::string_view text;
  size_t at = 0;
  int64_t lines = 0;  // the lines read so far: the last one read is line `lines` of the file

  bool AtEnd() const { return at >= text.size(); }
  std::string_view Next() {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    ++lines;
    return line;
  }
  // Passes over blank lines (an editor's extra line ends).
  void SkipBlankLines() {
    for (LineCursor ahead = *this; !ahead.AtEnd(); *this = ahead)
      if (!IsBlank(ahead.Next())) return;
  }
  static bool IsBlank(std::string_view s) { return AllOf(s, " \t\r"); }
};

std::string LineName(int64_t n) { return "line " + std::to_string(n); }

// "line 80 announces 8 result lines (lines 81 to 88)": where a record's count line said its list ends.
std::string Announced(int64_t countLine, int64_t h) {
  std::string text = LineName(countLine) + " announces " + std::to_string(h) + (h == 1 ? " result line" : " result lines");
  if (h == 1) text += " (" + LineName(countLine + 1) + ")";
  if (h > 1) text += " (lines " + std::to_string(countLine + 1) + " to " + std::to_string(countLine + h) + ")";
  return text;
}

// Line 1 or 3, `valid` when it holds a number: "" when it is one the program can hold, else why not.
std::string NumberLineProblem(std::string_view number, bool valid, int64_t lineNumber, bool& overBound) {
  if (!valid) return LineName(lineNumber) + " does not hold a number.";
  const auto digits = static_cast<int64_t>(number.size() - (number.starts_with('-') ? 1 : 0));
  if (digits <= core::kMaxResultDigits) return {};
  overBound = true;
  return LineName(lineNumber) + " holds a number of " + engine::GroupThousands(digits) + " digits.";
}

// Reads the record at the cursor; false with the reason when it is not one, the file's lines named
// by their numbers. Lines 1 and 3 are numbers, checked digit by digit and against the largest
// number the program works with; every other line is bounded by maxLineBytes. `previous` is the
// count line and count of the record before, 0 for the first record.
bool ReadRecord(LineCursor& cursor, int64_t maxLineBytes, int64_t previousCountLine, int64_t previousCount,
                ParametersRecord& r, ParametersParse& parse) {
  std::string& problem = parse.problem;
  const int64_t first = cursor.lines + 1;
  // Data after a record is read as a further record; when that fails, the count before it is the
  // likely fault, so the message says where the list it announced ended.
  const std::string further =
      previousCountLine == 0 ? std::string()
                             : Announced(previousCountLine, previousCount) + ", so a further record begins at " +
                                   LineName(first) + ": ";
  std::array<std::string_view, kFixedLines> line;
  for (size_t i = 0; i < line.size(); ++i) {
    if (cursor.AtEnd()) {
      if (previousCountLine == 0)
        problem = "it has " + std::to_string(i) + (i == 1 ? " line" : " lines") +
                  " where a parameters file has at least " + std::to_string(kFixedLines) + ".";
      else
        problem = Announced(previousCountLine, previousCount) + ", but the file goes on to " +
                  LineName(cursor.lines) + ".";
      return false;
    }
    line[i] = cursor.Next();
  }
  const auto at = [first](size_t i) { return first + static_cast<int64_t>(i); };
  for (size_t i = 0; i < line.size(); ++i) {
    if (i != kNumberLine && i != kMemoryLine && static_cast<int64_t>(line[i].size()) > maxLineBytes) {
      problem = further + LineName(at(i)) + " is longer than " + engine::GroupThousands(maxLineBytes) + " characters.";
      return false;
    }
  }
  // Empty, or digits and the "-" a calculation can leave in the number in memory.
  const std::string_view number = TrimNumberLine(line[kNumberLine]);
  const std::string_view memory = TrimNumberLine(line[kMemoryLine]);
  const bool numberValid = AllDigits(number, true);
  const bool memoryValid = memory.empty() || IsSignedNumber(memory);
  for (const auto& [text, valid, i] : {std::tuple{number, numberValid, kNumberLine}, std::tuple{memory, memoryValid, kMemoryLine}}) {
    const std::string why = NumberLineProblem(text, valid, at(i), parse.overDigitBound);
    if (!why.empty()) {
      problem = further + why;
      return false;
    }
  }
  const std::string_view count = TrimSpaces(line[kCountLine]);
  const std::optional<int64_t> h = engine::FieldValue(count);
  if (count.empty() || !AllDigits(count) || !h) {
    problem = further + LineName(at(kCountLine)) + " does not hold a number of lines.";
    return false;
  }

  r.number = Text(number);
  r.operand = Text(TrimNumberLine(line[kOperandLine]));
  r.memory = Text(memory);
  for (size_t i = 0; i < r.settings.size(); ++i) r.settings[i] = Text(line[kSettingsFirst + i]);
  for (size_t i = 0; i < r.fields.size(); ++i) r.fields[i] = Text(TrimSpaces(line[kFieldsFirst + i]));
  const int64_t chaos = LineValue(line[kChaosLine]);
  r.chaosIndex = chaos >= 0 && chaos < kChaosItems ? static_cast<int>(chaos) : 0;
  for (size_t i = 0; i < r.boxes.size(); ++i) r.boxes[i] = LineValue(line[kBoxesFirst + i]) != 0;
  r.history.clear();
  for (int64_t i = 0; i < *h; ++i) {
    if (cursor.AtEnd()) {
      problem = further + LineName(at(kCountLine)) + " announces " + std::to_string(*h) + " result lines, but " +
                std::to_string(i) + " follow.";
      return false;
    }
    const std::string_view text = cursor.Next();
    if (static_cast<int64_t>(text.size()) > maxLineBytes) {
      problem = further + LineName(cursor.lines) + " is longer than " + engine::GroupThousands(maxLineBytes) +
                " characters.";
      return false;
    }
    r.history.push_back(Text(text));
  }
  return true;
}

}  // namespace

std::string FormatParameters(const ParametersRecord& r) {
  size_t size = r.number.size() + r.memory.size() + r.operand.size() + 2 * (kFixedLines + r.history.size());
  for (const std::string& s : r.settings) size += s.size();
  for (const std::string& s : r.fields) size += s.size();
  for (const std::string& s : r.history) size += s.size();
  std::string out;
  out.reserve(size + 64);
  PutLine(out, r.number);
  PutLine(out, r.operand);
  PutLine(out, r.memory);
  for (const std::string& s : r.settings) PutLine(out, s);
  for (const std::string& s : r.fields) PutLine(out, s);
  PutLine(out, std::to_string(r.chaosIndex));
  for (bool b : r.boxes) PutLine(out, b ? "1" : "0");
  PutLine(out, std::to_string(r.history.size()));
  for (const std::string& s : r.history) PutLine(out, s);
  return out;
}

ParametersParse ParseParameters(std::string_view ansi, int64_t maxLineBytes) {
  ParametersParse parse;
  if (HasControlBytes(ansi)) {
    parse.problem = "it holds binary data.";
    return parse;
  }
  LineCursor cursor{ansi};
  int64_t countLine = 0, count = 0;
  do {
    const int64_t first = cursor.lines + 1;
    if (!ReadRecord(cursor, maxLineBytes, countLine, count, parse.record, parse)) {
      parse.record = {};
      return parse;
    }
    countLine = first + kCountLine;
    count = static_cast<int64_t>(parse.record.history.size());
    cursor.SkipBlankLines();
  } while (!cursor.AtEnd());
  parse.ok = true;
  return parse;
}

ParametersRead ReadParametersFile(const std::string& path, int64_t maxFileBytes, int64_t maxLineBytes) {
  ParametersRead read;
  const InputFile file(path);
  if (file.status() == InputStatus::kNotRegular) {
    read.status = ParametersReadStatus::kNotRegular;
    read.problem = file.reason();
  }
  if (file.status() != InputStatus::kOpened) return read;
  read.status = ParametersReadStatus::kNotParameters;
  if (file.size() > maxFileBytes) {
    read.problem = "it is larger than " + engine::GroupThousands(maxFileBytes) + " bytes.";
    return read;
  }
  std::string bytes(static_cast<size_t>(file.size()), '\0');
  if (!file.ReadAll(bytes.data(), bytes.size())) {
    read.status = ParametersReadStatus::kNotOpened;
    return read;
  }
  ParametersParse parse = ParseParameters(bytes, maxLineBytes);
  bytes = std::string();
  if (!parse.ok) {
    if (parse.overDigitBound) read.status = ParametersReadStatus::kTooManyDigits;
    read.problem = std::move(parse.problem);
    return read;
  }
  read.status = ParametersReadStatus::kRead;
  read.record = std::move(parse.record);
  return read;
}

std::string LargeNumberNote(std::string_view what, int64_t length) {
  if (length <= kLargeNumberDigits) return {};
  return std::string(what) + std::to_string(length) + " digits (" + std::to_string(length / 1000) + " KB)\r";
}

std::string WithParametersExtension(std::string path) {
  constexpr std::string_view kExtension = ".qzl";
  if (!std::string_view(path).ends_with(kExtension)) path += kExtension;
  return path;
}

}  // namespace files
