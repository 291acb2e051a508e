// One read into one buffer and one filtering pass over it.
#include "files/digit_file_reader.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "engine/number_text.h"

namespace files {
namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

size_t KeepDigitBytes(char* data, size_t size) {
  size_t kept = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    data[kept] = c;
    kept += static_cast<unsigned char>(c - '0') < 10;
  }
  return kept;
}

}  // namespace

DigitFileRead ReadDigitBytes(DigitString& digits, const std::string& path, int64_t maxBytes,
                             const std::function<void()>& pause) {
  DigitFileRead result;
  const std::filesystem::path file = PathOf(path);
  std::error_code error;
  // A folder or a device is no number file, even where the system lets it be opened.
  if (!std::filesystem::is_regular_file(file, error)) return result;
  std::ifstream in(file, std::ios::binary);
  if (!in) return result;

  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (length < 0 || !in) {
    result.status = ReadStatus::kReadFailed;
    return result;
  }
  result.fileBytes = static_cast<int64_t>(length);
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
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto got = static_cast<size_t>(in.gcount());
  if (in.bad() || got != buffer.size()) {
    result.status = ReadStatus::kReadFailed;
    return result;
  }
  in.close();

  buffer.resize(KeepDigitBytes(buffer.data(), buffer.size()));
  // Mostly non-digit files (UTF-16 text) give back the space they no longer need.
  if (buffer.size() < buffer.capacity() / 2) buffer.shrink_to_fit();
  if (pause) pause();
  digits = std::move(buffer);
  result.status = ReadStatus::kRead;
  return result;
}

std::string ReadProblemText(const DigitFileRead& read, const std::string& path, int64_t maxBytes) {
  switch (read.status) {
    case ReadStatus::kRead:
      return {};
    case ReadStatus::kNotFound:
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
  }
  return {};
}

}  // namespace files
