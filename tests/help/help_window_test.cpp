// About, the web page, the manual and the calculator help through the real window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "help/help_files.h"
#include "help/help_state.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Drives the help buttons of the real window by simulated clicks and checks the results list, the
// dialogs shown and the address handed to the opener. The window is started once for the suite, so
// each test begins by resetting the dialogs and the list. The help data folders are a global list,
// pointed at an empty temporary folder; a test writes the file it needs there before clicking, or
// puts the original folders back to reach the shipped texts.
class Help : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
  void SetUp() override {
    harness::ResetDialogs();
    atStart_ = help::DataFolders;
    folder_ = fs::temp_directory_path() / ("qz_help_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    help::DataFolders = {folder_.string()};
    results::Clear();
    // This line shows whether a button appends to the list or replaces its content.
    results::Append("before");
  }
  void TearDown() override {
    help::DataFolders = atStart_;
    // An opener set by a test can capture that test's locals by reference, so it must not outlive
    // the test.
    desk::SetOpener({});
    fs::remove_all(folder_);
    harness::ResetDialogs();
  }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the CR LF pairs as given, and the temporary stream closes at the end of
    // the statement, so the bytes are on disk before the next click.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> atStart_;
  fs::path folder_;
};

TEST_F(Help, CalculatorHelpAddsItsLinesAndTheSeparator) {
  harness::Click(ctl::kCalcHelp);
  EXPECT_EQ(harness::Lines(), (Lines{"before", results::Separator()}));  // no file: only the separator

  results::Clear();
  Write(help::kCalculatorHelpFile, "a\r\nb");
  harness::Click(ctl::kCalcHelp);
  EXPECT_EQ(harness::Lines(), (Lines{"a", "b", results::Separator()}));
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(Help, UserManualAppendsItsLinesEachTime) {
  harness::Click(ctl::kUserManual);
  EXPECT_EQ(harness::Lines(), (Lines{"before"}));  // no file: nothing

  Write(help::kUserManualFile, "Caf\xC3\xA9\r\nline 2\r\n");
  harness::Click(ctl::kUserManual);
  harness::Click(ctl::kUserManual);
  // The CR LF at the end of the file yields a last empty line, so each click adds three lines: 1 +
  // 3 + 3 = 7.
  EXPECT_EQ(harness::Lines(), (Lines{"before", "Caf\xC3\xA9", "line 2", "", "Caf\xC3\xA9", "line 2", ""}));
  EXPECT_EQ(results::Selected(), -1);
}

TEST_F(Help, ShippedManualIsFoundWhateverTheCurrentFolder) {
  help::DataFolders = atStart_;
  const fs::path before = fs::current_path();
  fs::current_path(folder_);  // holds no manual
  harness::Click(ctl::kUserManual);
  // Restored before the first ASSERT, which would leave the test early with the process still in a
  // folder that TearDown removes.
  fs::current_path(before);
  std::string text;
  ASSERT_TRUE(help::ReadWholeFile(std::string(QZ_SOURCE_DIR) + "/data/user_manual.txt", text));
  const int n = help::SplitIntoHelpLines(text);
  const Lines lines = harness::Lines();
  // One more than the manual's n lines, for "before" at index 0; the manual therefore starts at
  // index 1.
  ASSERT_EQ(lines.size(), static_cast<size_t>(n) + 1);
  EXPECT_EQ(lines[1], help::HelpLines[0]);
  EXPECT_EQ(lines.back(), help::HelpLines[static_cast<size_t>(n - 1)]);
}

TEST_F(Help, ShippedCalculatorHelpNamesEveryButtonOfTheFrame) {
  std::string text;
  ASSERT_TRUE(help::ReadWholeFile(std::string(QZ_SOURCE_DIR) + "/data/help_calculator.txt", text));
  for (int id : {ctl::kAdd, ctl::kSubtract, ctl::kDivide, ctl::kMultiply, ctl::kPower, ctl::kRoot, ctl::kNextPrime,
                 ctl::kPrevPrime, ctl::kMod, ctl::kGcd, ctl::kShiftLeft, ctl::kShiftRight, ctl::kReverse,
                 ctl::kTimes10, ctl::kDiv10, ctl::kAddUi, ctl::kGcdMemory, ctl::kConcat, ctl::kLcm, ctl::kOperandPaste,
                 ctl::kOperandCopy, ctl::kOperandClear, ctl::kOperandOne, ctl::kOperandTwo, ctl::kUndo,
                 ctl::kAutoUndo, ctl::kViewNumber, ctl::kMemStore, ctl::kMemRecall, ctl::kMemClear, ctl::kMemPlus,
                 ctl::kMemMinus, ctl::kAnalyze, ctl::kFact, ctl::kIsPrime, ctl::kSaveNumber, ctl::kCalcHelp,
                 ctl::kDigitStatistics}) {
    std::string caption = ctl::Text(id);
    // A caption of blanks only becomes empty here, since erasing up to npos removes everything,
    // and the next check stops on it.
    caption.erase(0, caption.find_first_not_of(' '));
    ASSERT_FALSE(caption.empty()) << id;
    // The line break, two-space indent and trailing space make the caption match as an entry of
    // its own, not inside other text.
    EXPECT_NE(text.find("\r\n  " + caption + " "), std::string::npos) << "no entry for \"" << caption << "\"";
  }
}

TEST_F(Help, AboutEndsWithTheMemoryLine) {
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kAbout);
  ASSERT_EQ(harness::Seen().size(), 1u);
  const dlg::Request& about = harness::Seen()[0];
  EXPECT_EQ(about.caption, "Quorinell - version 0.91a beta");
  EXPECT_EQ(about.buttons, dlg::Buttons::Ok);
  // The amount varies by machine, so only its form is checked: 1,234.56 fits, 1234.56 does not.
  EXPECT_TRUE(std::regex_search(about.text, std::regex(R"(https://quorinell\.org\r\rFree memory \d{1,3}(,\d{3})*\.\d\d GB$)")))
      << about.text;
  EXPECT_NE(about.text.find("\r\rIt is recommended for use on computers with at least 16 GB of memory"), std::string::npos);
  EXPECT_NE(about.text.find("routines.\rComplain To your antivirus developer"), std::string::npos);
  EXPECT_EQ(harness::Lines(), (Lines{"before"}));
}

TEST_F(Help, WebsiteOpensTheProjectsPage) {
  std::vector<std::string> opened;
  desk::SetOpener([&](const std::string& what) {
    opened.push_back(what);
    return false;  // no handler: nothing is reported
  });
  harness::Click(ctl::kWebsite);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://quorinell.org"}));
  EXPECT_TRUE(harness::Seen().empty());
}

}  // namespace
