// Finding the help files beside the program, reading them and cutting them into lines.
#include "help/help_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "help/help_state.h"

namespace help {

// Locates a help file in an ordered list of folders, reads it whole and cuts it into a fixed table
// of lines. DataFolders must be set before FindDataFile can find anything, and each split
// overwrites the table.
std::array<std::string, kHelpLineCount> HelpLines;
std::vector<std::string> DataFolders;

std::vector<std::string> DataFoldersBeside(const std::string& programFolder) {
  const std::filesystem::path folder(programFolder.empty() ? "." : programFolder);
  // The ".." is resolved in the text alone: /opt/app/bin gives /opt/app/share/quorinell.
  return {folder.string(), (folder / ".." / "share" / "quorinell").lexically_normal().string()};
}

std::string FindDataFile(std::string_view name) {
  for (const std::string& folder : DataFolders) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code ec;
    // With ec an inaccessible folder counts as no match instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

int SplitIntoHelpLines(std::string_view text) {
  int n = 0;
  for (;;) {
    const size_t at = text.find("\r\n");
    if (n < kHelpLineCount) HelpLines[static_cast<size_t>(n)] = std::string(text.substr(0, at));
    ++n;
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 2);
  }
  const int kept = n < kHelpLineCount ? n : kHelpLineCount;
  // Clears what a longer earlier file left behind.
  for (int i = kept; i < kHelpLineCount; ++i) HelpLines[static_cast<size_t>(i)].clear();
  return kept;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  // Binary mode keeps the CR LF pairs that SplitIntoHelpLines looks for.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace help
