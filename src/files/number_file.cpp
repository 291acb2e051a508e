// Writing number text files safely.
#include "files/number_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/codepage.h"

namespace files {
namespace {

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// A new file next to the target, created exclusively so an existing file is never reused.
std::FILE* CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = target.parent_path();
  std::string base = ".";
  base += target.filename().string();
  base += '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned n = counter.fetch_add(1) + static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    made = folder / (base + std::to_string(n) + ".tmp");
    if (std::FILE* f = std::fopen(made.string().c_str(), "wbx")) return f;
    std::error_code ec;
    if (!std::filesystem::exists(made, ec)) return nullptr;  // the folder refuses new files
  }
  return nullptr;
}

}  // namespace

bool BeginPendingFile(PendingFile& pending, const std::string& path) {
  DiscardPendingFile(pending);
  pending.failed = false;
  if (path.empty()) return false;
  const std::filesystem::path target(path);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return false;
  std::filesystem::path temporary;
  pending.file = CreateTemporaryBeside(target, temporary);
  if (!pending.file) return false;
  pending.temporary = temporary.string();
  pending.target = path;
  return true;
}

bool WritePending(PendingFile& pending, std::string_view bytes) {
  if (!pending.file) return false;
  if (bytes.empty()) return !pending.failed;
  if (std::fwrite(bytes.data(), 1, bytes.size(), pending.file) != bytes.size()) pending.failed = true;
  return !pending.failed;
}

bool FinishPendingFile(PendingFile& pending) {
  if (!pending.file) return false;
  bool ok = !pending.failed;
  ok = std::fflush(pending.file) == 0 && ok;
  ok = std::fclose(pending.file) == 0 && ok;
  pending.file = nullptr;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(pending.temporary, pending.target, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(pending.temporary, ec);
  pending.temporary.clear();
  return ok;
}

void DiscardPendingFile(PendingFile& pending) {
  if (!pending.file) return;
  std::fclose(pending.file);
  pending.file = nullptr;
  std::error_code ec;
  std::filesystem::remove(pending.temporary, ec);
  pending.temporary.clear();
}

bool WriteNumberFile(const std::string& path, std::string_view digits) {
  PendingFile pending;
  if (!BeginPendingFile(pending, path)) return false;
  // Digits are ASCII, which Windows-1252 writes byte for byte; anything else is converted.
  if (IsAscii(digits)) {
    WritePending(pending, digits);
  } else {
    WritePending(pending, cp::ToAnsi(digits));
  }
  return FinishPendingFile(pending);
}

bool WriteLastNumberFile(std::string_view digits) { return WriteNumberFile(kLastNumberFile, digits); }

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace files
