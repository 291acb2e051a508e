// Number text files: the digits of one number, one Windows-1252 byte each, no line end; and the
// safe replacement of a file that every save of the program goes through.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace files {

// A file being written to a temporary file in its target's folder; the target is replaced only
// by FinishPendingFile, once every byte is written, so the old file (if any) stays whole until then.
// - A symbolic link is followed to its final target, and that file is replaced (the link stays).
// - The temporary file has no name while it is written where the file system offers that, so a
//   save killed half-way leaves nothing behind; it is named just before the rename. Elsewhere it is
//   a hidden file ".<name>.<n>.tmp" beside the target.
// - It takes the old file's permission bits.
struct PendingFile {
  std::FILE* file = nullptr;  // the temporary file, nullptr when none is open
  std::string temporary;      // its path ("" while it has no name)
  std::string target;         // the path it replaces: the final target of any links
  bool failed = false;        // a write failed: finishing discards the temporary file
  std::string why;            // after a failure: the system's reason ("Permission denied", ...)
  unsigned mode = 0;          // the old file's permission bits, when keepMode
  bool keepMode = false;
};

// Opens a temporary file for path; false (nothing created, reason in why) when the folder refuses it.
bool BeginPendingFile(PendingFile& pending, const std::string& path);
// Appends bytes as they are; false when no file is open or the write fails.
bool WritePending(PendingFile& pending, std::string_view bytes);
// Flushes and closes the temporary file and renames it over the target; false (temporary file
// removed, target untouched, reason in why) when anything failed along the way.
bool FinishPendingFile(PendingFile& pending);
// Closes and removes the temporary file; the target is untouched.
void DiscardPendingFile(PendingFile& pending);

// Writes digits to path through a pending file (text that is not ASCII is converted to
// Windows-1252). False on failure, with the system's reason in *why when given; the old file
// stays as it was and nothing is left behind.
bool WriteNumberFile(const std::string& path, std::string_view digits, std::string* why = nullptr);

// True when anything has that path, a file this user cannot read included: the replace question
// comes before any existing file is replaced.
bool FileExists(const std::string& path);

// The bare name the generation run rewrites after every accepted number (in the current folder).
inline constexpr const char* kLastNumberFile = "last_number.txt";
// Replaces "last_number.txt" in the current folder; a failure is returned with its reason.
bool WriteLastNumberFile(std::string_view digits, std::string* why = nullptr);

}  // namespace files
