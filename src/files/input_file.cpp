// One open with O_NONBLOCK and one fstat decide whether a file is read at all.
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

InputFile::InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  if (fd_ < 0) {
    if (errno != ENOENT && errno != ENOTDIR) reason_ = std::strerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    reason_ = std::strerror(errno);
    return;
  }
  // A folder or a device is no file to read, even where the system lets it be opened.
  if (!S_ISREG(info.st_mode)) {
    status_ = InputStatus::kNotRegular;
    isFolder_ = S_ISDIR(info.st_mode);
    reason_ = isFolder_ ? std::strerror(EISDIR) : "Not a regular file";
    return;
  }
  status_ = InputStatus::kOpened;
  size_ = static_cast<int64_t>(info.st_size);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::ReadAll(char* data, size_t size) const {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd_, data + got, size - got);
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

}  // namespace files
