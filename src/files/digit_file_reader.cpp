// One read into one buffer and one filtering pass over it.
#include "files/digit_file_reader.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/number_text.h"
#include "files/input_file.h"

namespace files {

// The mark, the minus sign and the count must be taken before the filter, which overwrites the
// same bytes. `dropped` carries its state from one piece to the next.
size_t KeepDigitBytes(char* data, size_t size, DroppedText& dropped) {
  if (!dropped.begun && size > 0) {
    dropped.begun = true;
    const std::string_view start(data, size < 3 ? size : 3);
    // Deducts in advance what the count below adds for the mark: 1 for the UTF-8 mark, whose last
    // two bytes are continuation bytes, and 2 for a UTF-16 mark.
    if (start.starts_with("\xEF\xBB\xBF")) dropped.characters -= 1;
    else if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) dropped.characters -= 2;
  }
  if (!dropped.digitSeen) {
    size_t first = 0;
    while (first < size && static_cast<unsigned char>(data[first] - '0') >= 10) ++first;
    // Searches only the bytes before the first digit: "-12" sets the flag, "12-3" does not. A
    // piece without digits is searched whole, and the next piece continues the search.
    dropped.minusFirst = dropped.minusFirst || std::memchr(data, '-', first) != nullptr;
    dropped.digitSeen = first < size;
  }
  // Two passes without branches, as the file may hold 78,000,000 digits: the count, in blocks so
  // its narrow sums keep many bytes in each vector, then the filter.
  constexpr size_t kBlock = size_t{1} << 16;
  for (size_t at = 0; at < size; at += kBlock) {
    const size_t end = size - at < kBlock ? size : at + kBlock;
    uint32_t other = 0;
    for (size_t i = at; i < end; ++i) {
      const auto b = static_cast<unsigned char>(data[i]);
      // The cast wraps bytes below '0' to large values, so one comparison tests both ends: '5'
      // gives 5, '/' gives 255.
      const bool digit = static_cast<unsigned char>(b - '0') < 10;
      const bool space = (b == ' ') | (static_cast<unsigned char>(b - '\t') < 5);  // TAB, LF, VT, FF, CR
      const bool continuation = (b & 0xC0) == 0x80;  // inside a UTF-8 character
      // For "1,é 2" in UTF-8 this adds 2: the comma and the lead byte of é.
      other += !digit & !space & !continuation & (b != 0);
    }
    dropped.characters += other;
  }
  size_t kept = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    // Each byte is stored, but `kept` moves on only past a digit, so the next byte overwrites a
    // dropped one: "1,2" becomes "12" with a count of 2. `kept` never passes `i`, so no unread
    // byte is lost.
    data[kept] = c;
    kept += static_cast<unsigned char>(c - '0') < 10;
  }
  return kept;
}

DigitFileRead ReadDigitBytes(DigitString& digits, const std::string& path, int64_t maxBytes,
                             const std::function<void()>& pause) {
  DigitFileRead result;
  const InputFile file(path);
  result.reason = file.reason();
  if (file.status() != InputStatus::kOpened) {
    // Other open failures keep the default kNotFound; the reason copied above tells a refused file
    // from a missing one.
    if (file.status() == InputStatus::kNotRegular) result.status = ReadStatus::kNotRegular;
    result.isFolder = file.isFolder();
    return result;
  }
  result.fileBytes = file.size();
  if (result.fileBytes > maxBytes) {
    result.status = ReadStatus::kTooLarge;
    return result;
  }

  DigitString buffer;
  try {
    buffer.resize(static_cast<size_t>(result.fileBytes));
  } catch (const std::bad_alloc&) {
    result.status = ReadStatus::kNoMemory;
    return result;
  }
  if (pause) pause();
  if (!file.ReadAll(buffer.data(), buffer.size())) {
    result.status = ReadStatus::kReadFailed;
    // ReadAll sets errno to 0 when the file ends early; no system error explains that, so the
    // reason stays empty.
    if (errno != 0) result.reason = std::strerror(errno);
    return result;
  }

  buffer.resize(KeepDigitBytes(buffer.data(), buffer.size(), result.dropped));
  // An empty file also ends here, as reading 0 bytes succeeds.
  if (buffer.empty()) {
    result.status = ReadStatus::kNoDigits;
    return result;
  }
  // Mostly non-digit files (UTF-16 text) give back the space they no longer need.
  if (buffer.size() < buffer.capacity() / 2) buffer.shrink_to_fit();
  if (pause) pause();
  digits = std::move(buffer);
  result.status = ReadStatus::kRead;
  return result;
}

namespace {

std::string MainText(const DigitFileRead& read, const std::string& path, int64_t maxBytes) {
  switch (read.status) {
    case ReadStatus::kRead:
      return {};
    case ReadStatus::kNotFound:
    // Both share this text; ReadProblemText adds the reason, such as "Is a directory", on the next
    // line.
    case ReadStatus::kNotRegular:
      return "File not found: " + path;
    case ReadStatus::kTooLarge:
      return "The file is too large to be read: " + path + "\r\rIt holds " +
             engine::GroupThousands(read.fileBytes) + " bytes; at most " +
             engine::GroupThousands(maxBytes) + " bytes can be read.";
    case ReadStatus::kNoMemory:
      return "There is not enough memory to read the file: " + path + "\r\rIt holds " +
             engine::GroupThousands(read.fileBytes) + " bytes.";
    case ReadStatus::kReadFailed:
      return "The file could not be read: " + path;
    case ReadStatus::kNoDigits:
      return "The file holds no digits: " + path;
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return {};
}

}  // namespace

std::string ReadProblemText(const DigitFileRead& read, const std::string& path, int64_t maxBytes) {
  const std::string text = MainText(read, path, maxBytes);
  return read.reason.empty() ? text : text + "\r" + read.reason;
}

}  // namespace files
