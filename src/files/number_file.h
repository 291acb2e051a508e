// Number text files: the digits of one number, one Windows-1252 byte each, no line end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace files {

// A file being written to a temporary file in its target's folder; the target is replaced only
// by FinishPendingFile, once every byte is written, so the old file (if any) stays whole until then.
struct PendingFile {
  std::FILE* file = nullptr;  // the temporary file, nullptr when none is open
  std::string temporary;      // its path
  std::string target;         // the path it replaces
  bool failed = false;        // a write failed: finishing discards the temporary file
};

// Opens a temporary file for path; false (nothing created) when the folder refuses it.
bool BeginPendingFile(PendingFile& pending, const std::string& path);
// Appends bytes as they are; false when no file is open or the write fails.
bool WritePending(PendingFile& pending, std::string_view bytes);
// Flushes and closes the temporary file and renames it over the target; false (temporary file
// removed, target untouched) when anything failed along the way.
bool FinishPendingFile(PendingFile& pending);
// Closes and removes the temporary file; the target is untouched.
void DiscardPendingFile(PendingFile& pending);

// Writes digits to path through a temporary file in the same folder, renamed over the target
// once it is complete, so a failed write leaves any existing file as it was. False on failure
// (nothing is left behind then).
bool WriteNumberFile(const std::string& path, std::string_view digits);

// True when anything has that path, a file this user cannot read included: the replace question
// comes before any existing file is replaced.
bool FileExists(const std::string& path);

// The bare name the generation run rewrites after every accepted number (in the current folder).
inline constexpr const char* kLastNumberFile = "last_number.txt";
// Replaces "last_number.txt" in the current folder; a failure is only returned.
bool WriteLastNumberFile(std::string_view digits);

}  // namespace files
