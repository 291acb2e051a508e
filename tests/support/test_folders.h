// Test helpers for commands that write files: a current folder of the test program's own, and a
// file-size limit under which a write fails half-way.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>

namespace testfs {

// A fresh folder "<temporary folder>/<prefix><process id>", made the current folder (the generation
// run writes "last_number.txt" there).
inline std::filesystem::path EnterOwnFolder(std::string_view prefix) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::current_path(folder);
  return folder;
}

// Back to the temporary folder; the folder and everything in it are removed.
inline void LeaveOwnFolder(const std::filesystem::path& folder) {
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(folder);
}

// While it lives, a write beyond `bytes` fails (SIGXFSZ is ignored, so the write returns an error).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    ok_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (ok_) setrlimit(RLIMIT_FSIZE, &saved_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  bool ok_ = false;
};

}  // namespace testfs
