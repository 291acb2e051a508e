// Writing number text files safely: through links, beside the target, never half-written.
#include "files/number_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/codepage.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// Links followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

// The file a path finally names: symbolic links followed one by one, a relative link read from
// the link's own folder. A path that does not exist (yet) is its own target.
bool FinalTarget(const fs::path& path, fs::path& target, int& error) {
  target = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;
      error = errno;
      return false;
    }
    if (!S_ISLNK(st.st_mode)) return true;
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
    if (n < 0) {
      error = errno;
      return false;
    }
    to.resize(static_cast<size_t>(n));
    const fs::path next(to);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  error = ELOOP;
  return false;
}

// A temporary name beside the target, ".<name>.<n>.tmp".
fs::path TemporaryName(const fs::path& folder, const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const unsigned n = counter.fetch_add(1) +
                     static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  return folder / ("." + target.filename().string() + "." + std::to_string(n) + ".tmp");
}

// An unnamed file in folder (O_TMPFILE), or -1 where the file system or the kernel lacks it. Its
// name is given through /proc/self/fd, so that must be there too.
int OpenUnnamed(const fs::path& folder) {
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)folder;
  return -1;
#endif
}

int OpenNamed(const fs::path& folder, const fs::path& target, fs::path& named) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    named = TemporaryName(folder, target);
    const int fd = ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the unnamed file a name beside the target; false with errno set when it cannot.
bool NameUnnamed(int fd, const fs::path& target, fs::path& named) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    named = TemporaryName(folder, target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  named.clear();
  return false;
}

bool Failed(PendingFile& pending, int error) {
  pending.failed = true;
  pending.why = std::strerror(error);
  return false;
}

}  // namespace

bool BeginPendingFile(PendingFile& pending, const std::string& path) {
  DiscardPendingFile(pending);
  pending = PendingFile{};
  if (path.empty()) return Failed(pending, ENOENT);
  fs::path target;
  int error = 0;
  if (!FinalTarget(fs::path(path), target, error)) return Failed(pending, error);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failed(pending, EISDIR);
    pending.keepMode = true;
    pending.mode = st.st_mode & 07777;
  }
  if (!target.has_parent_path()) target = fs::path(".") / target;
  const fs::path folder = target.parent_path();

  fs::path named;
  int fd = OpenUnnamed(folder);
  if (fd < 0) fd = OpenNamed(folder, target, named);
  if (fd < 0) return Failed(pending, errno);
  pending.file = ::fdopen(fd, "wb");
  if (!pending.file) {
    error = errno;
    ::close(fd);
    if (!named.empty()) ::unlink(named.c_str());
    return Failed(pending, error);
  }
  pending.temporary = named.string();
  pending.target = target.string();
  return true;
}

bool WritePending(PendingFile& pending, std::string_view bytes) {
  if (!pending.file) return false;
  if (pending.failed || bytes.empty()) return !pending.failed;
  if (std::fwrite(bytes.data(), 1, bytes.size(), pending.file) != bytes.size()) Failed(pending, errno);
  return !pending.failed;
}

bool FinishPendingFile(PendingFile& pending) {
  if (!pending.file) return false;
  std::FILE* f = pending.file;
  const int fd = ::fileno(f);
  bool ok = !pending.failed;
  if (ok && std::fflush(f) != 0) ok = Failed(pending, errno);
  // Best effort: a few file systems refuse permission bits.
  if (ok && pending.keepMode) (void)::fchmod(fd, static_cast<mode_t>(pending.mode));
  if (ok && ::fsync(fd) != 0) ok = Failed(pending, errno);
  fs::path named(pending.temporary);
  if (ok && named.empty() && !NameUnnamed(fd, fs::path(pending.target), named)) ok = Failed(pending, errno);
  if (ok && ::rename(named.c_str(), pending.target.c_str()) != 0) ok = Failed(pending, errno);
  if (!ok && !named.empty()) ::unlink(named.c_str());
  if (std::fclose(f) != 0 && ok) ok = Failed(pending, errno);
  pending.file = nullptr;
  pending.temporary.clear();
  return ok;
}

void DiscardPendingFile(PendingFile& pending) {
  if (!pending.file) return;
  std::fclose(pending.file);  // an unnamed file simply goes
  pending.file = nullptr;
  if (!pending.temporary.empty()) ::unlink(pending.temporary.c_str());
  pending.temporary.clear();
}

bool WriteNumberFile(const std::string& path, std::string_view digits, std::string* why) {
  PendingFile pending;
  if (BeginPendingFile(pending, path)) {
    // Digits are ASCII, which Windows-1252 writes byte for byte; anything else is converted.
    if (cp::IsAscii(digits)) {
      WritePending(pending, digits);
    } else {
      WritePending(pending, cp::ToAnsi(digits));
    }
    if (FinishPendingFile(pending)) {
      if (why) why->clear();
      return true;
    }
  }
  if (why) *why = pending.why;
  return false;
}

bool WriteLastNumberFile(std::string_view digits, std::string* why) {
  return WriteNumberFile(kLastNumberFile, digits, why);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace files
