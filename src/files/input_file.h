// Opening a file the program reads: never waiting for a writer or a device, and only a regular file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

enum class InputStatus { kOpened, kNotOpened, kNotRegular };

// The file at path (UTF-8), opened for reading without blocking and checked by its own handle, so
// a named pipe, a device or a folder is refused before any byte is read; closed with the object.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  InputStatus status() const { return status_; }
  // For kNotRegular: the file is a folder (else a pipe, a device or a socket).
  bool isFolder() const { return isFolder_; }
  // The length of a regular file in bytes.
  int64_t size() const { return size_; }
  // Why the file could not be opened, in the system's words ("Permission denied"), or "Is a
  // directory" / "Not a regular file"; "" for a file that does not exist.
  const std::string& reason() const { return reason_; }

  // Reads size bytes into data; false (errno set, 0 when the file ended early) on a failure.
  bool ReadAll(char* data, size_t size) const;

 private:
  int fd_ = -1;
  InputStatus status_ = InputStatus::kNotOpened;
  bool isFolder_ = false;
  int64_t size_ = 0;
  std::string reason_;
};

}  // namespace files
