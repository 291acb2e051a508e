// Help files cut into lines, where they are looked for, the memory line, and the shipped files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help/about_text.h"
#include "help/help_files.h"
#include "help/help_state.h"

namespace {

namespace fs = std::filesystem;

// Checks the help texts from file to display: cutting them at CR LF, finding them in the data
// folders, and the shape of the files that ship. SplitIntoHelpLines fills the shared array
// help::HelpLines and returns how many entries are in use, so this helper copies just that many
// before the next call overwrites them. The free-memory line of the About box is checked as well.
std::vector<std::string> Split(const std::string& text) {
  const int n = help::SplitIntoHelpLines(text);
  return {help::HelpLines.begin(), help::HelpLines.begin() + n};
}

TEST(HelpFiles, TextIsCutAtEachCrLf) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a\r\nb"), (V{"a", "b"}));
  // A closing CR LF starts one more, empty line, and even empty text counts as one line.
  EXPECT_EQ(Split("a\r\n"), (V{"a", ""}));
  EXPECT_EQ(Split(""), (V{""}));
  EXPECT_EQ(Split("a\nb\r\r\n\r\nc"), (V{"a\nb\r", "", "c"}));  // only the pair ends a line

  // At most 402 lines are kept; a shorter file leaves no lines of the one before.
  std::string many;
  for (int i = 0; i < 500; ++i) many += "line " + std::to_string(i) + "\r\n";
  const V kept = Split(many);
  ASSERT_EQ(kept.size(), 402u);
  EXPECT_EQ(kept.back(), "line 401");
  Split("x");
  EXPECT_EQ(help::HelpLines[1], "");
}

TEST(HelpFiles, FoundBesideTheProgramThenInTheSharedFolder) {
  EXPECT_EQ(help::DataFoldersBeside("/opt/q/bin"), (std::vector<std::string>{"/opt/q/bin", "/opt/q/share/quorinell"}));

  // The process id keeps test runs that overlap out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("qz_help_find_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share" / "quorinell");
  std::ofstream(root / "share" / "quorinell" / "user_manual.txt") << "shared";
  help::DataFolders = help::DataFoldersBeside((root / "bin").string());
  EXPECT_EQ(help::FindDataFile("user_manual.txt"), (root / "share" / "quorinell" / "user_manual.txt").string());
  // Now both folders hold the file, and the one beside the program must win.
  std::ofstream(root / "bin" / "user_manual.txt") << "beside";
  EXPECT_EQ(help::FindDataFile("user_manual.txt"), (root / "bin" / "user_manual.txt").string());
  EXPECT_EQ(help::FindDataFile("help_calculator.txt"), "");
  fs::remove_all(root);
}

TEST(About, MemoryLine) {
  // A gigabyte is 10^9 bytes here, rounded to two decimals: 12'345'678'901 bytes give 12.35.
  const struct {
    uint64_t bytes;
    const char* line;
  } cases[] = {
      {500'000'000, "Free memory 0.50 GB"},
      {12'340'000'000, "Free memory 12.34 GB"},
      {12'345'678'901, "Free memory 12.35 GB"},
      {999'999, "Free memory 0.00 GB"},
      {1'234'567'000'000, "Free memory 1,234.57 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(help::MemoryLine(c.bytes), c.line) << c.bytes;
}

// The manual and the help the program ships: UTF-8, CR LF, at most 402 lines, beside the program.
TEST(ShippedFiles, FitTheReader) {
  for (const char* name : {help::kUserManualFile, help::kCalculatorHelpFile}) {
    SCOPED_TRACE(name);
    std::string source, built;
    ASSERT_TRUE(help::ReadWholeFile(std::string(QZ_SOURCE_DIR) + "/data/" + name, source));
    ASSERT_TRUE(help::ReadWholeFile(std::string(QZ_BUILD_DIR) + "/" + name, built));
    EXPECT_EQ(built, source);
    size_t crlf = 0;
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] == '\n') {
        EXPECT_TRUE(i > 0 && source[i - 1] == '\r') << "a line feed without CR at byte " << i;
        ++crlf;
      }
    }
    // The text after the last CR LF counts as a line too, hence the + 1; lines beyond 402 would be
    // dropped by the reader.
    EXPECT_LE(crlf + 1, 402u);
    EXPECT_GT(crlf, 10u);
    // Valid UTF-8 throughout.
    for (size_t i = 0; i < source.size();) {
      const auto b = static_cast<unsigned char>(source[i]);
      // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, while 0xA9, itself a
      // continuation byte, gives -1.
      const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
      // This has to end the test, because with -1 the index below would advance by 0 and the loop
      // would never finish.
      ASSERT_GE(extra, 0) << "byte " << i;
      // If the text ends inside a character, the index reaches the string's terminating zero,
      // which fails the check and stops the loop.
      for (int k = 1; k <= extra; ++k)
        ASSERT_EQ(static_cast<unsigned char>(source[i + k]) & 0xC0, 0x80) << "byte " << i + k;
      i += static_cast<size_t>(extra) + 1;
    }
  }
}

}  // namespace
