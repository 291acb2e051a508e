// One read into one buffer and one filtering pass over it.
#include "files/digit_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "engine/number_text.h"

namespace files {
namespace {

size_t KeepDigitBytes(char* data, size_t size) {
  size_t kept = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    data[kept] = c;
    kept += static_cast<unsigned char>(c - '0') < 10;
  }
  return kept;
}

// Closes the file however the read ends.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads size bytes into data; false (errno set) on a failure, or when the file ends early.
bool ReadAll(int fd, char* data, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, data + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = 0;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

DigitFileRead ReadDigitBytes(DigitString& digits, const std::string& path, int64_t maxBytes,
                             const std::function<void()>& pause) {
  DigitFileRead result;
  // Opened without waiting (a pipe would wait for a writer) and checked before any read.
  const OpenFile file(path);
  if (file.fd() < 0) {
    if (errno != ENOENT && errno != ENOTDIR) result.reason = std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) {
    result.reason = std::strerror(errno);
    return result;
  }
  // A folder or a device is no number file, even where the system lets it be opened.
  if (!S_ISREG(info.st_mode)) {
    result.reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    return result;
  }
  result.fileBytes = static_cast<int64_t>(info.st_size);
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
  if (!ReadAll(file.fd(), buffer.data(), buffer.size())) {
    result.status = ReadStatus::kReadFailed;
    if (errno != 0) result.reason = std::strerror(errno);
    return result;
  }

  buffer.resize(KeepDigitBytes(buffer.data(), buffer.size()));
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
  return {};
}

}  // namespace

std::string ReadProblemText(const DigitFileRead& read, const std::string& path, int64_t maxBytes) {
  const std::string text = MainText(read, path, maxBytes);
  return read.reason.empty() ? text : text + "\r" + read.reason;
}

}  // namespace files
