// Export to Excel through the real window: the dialogs and their answers, the cells of real report
// lines read back by a real reader, the file opened on Yes, and a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "files/sheet_reading.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "support/window_suite.h"

namespace {

namespace fs = std::filesystem;

using Cells = std::map<std::pair<int, int>, std::string>;
std::string At(const Cells& cells, int row, int column) {
  const auto it = cells.find({row, column});
  return it == cells.end() ? "" : it->second;
}

// The generation below rewrites "last_number.txt" in the current folder: a folder of its own.
constexpr char kFolderPrefix[] = "qz_export_window_";

class Export : public harness::WindowSuite<kFolderPrefix> {
 protected:
  void SetUp() override {
    harness::ResetDialogs();
    opened_.clear();
    desk::SetOpener([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
    results::Clear();
    results::Append("first line");
  }
  void TearDown() override {
    desk::SetOpener({});
    harness::ResetDialogs();
  }

  std::vector<std::string> opened_;
};

TEST_F(Export, DialogsNameAndReplace) {
  engine::NumberInMemory = "12345";
  fs::remove(folder_ / "log.xls");
  harness::AnswerText((folder_ / "log").string());
  harness::Answer(dlg::Answer::No);
  harness::Click(ctl::kExportExcel);
  auto seen = harness::Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, dlg::Kind::SaveFile);
  EXPECT_EQ(seen[0].caption, "Export to Excel ...");
  EXPECT_EQ(seen[0].filter, "Excel (*.xls)|*.xls");
  EXPECT_TRUE(std::regex_match(seen[0].start, std::regex(R"(Activity_\d\d_\d\d_\d{4}_\d\d_\d\dh_5\.xls)"))) << seen[0].start;
  EXPECT_EQ(seen[1].caption, "Success!");
  EXPECT_EQ(seen[1].buttons, dlg::Buttons::YesNo);
  EXPECT_EQ(seen[1].text, "File created: " + (folder_ / "log.xls").string() + "\r\rOpen now?");
  EXPECT_TRUE(opened_.empty());
  const std::string first = sheet::ReadBytes(folder_ / "log.xls");
  ASSERT_FALSE(first.empty());

  // "log.XLS" is not ".xls": the name gets ".xls" added, and Yes opens the file.
  harness::ResetDialogs();
  engine::NumberInMemory.clear();
  harness::AnswerText((folder_ / "log.XLS").string());
  harness::Answer(dlg::Answer::Yes);
  harness::Click(ctl::kExportExcel);
  EXPECT_TRUE(std::regex_match(harness::Seen()[0].start, std::regex(R"(Activity_.*h_0\.xls)")));
  EXPECT_TRUE(fs::exists(folder_ / "log.XLS.xls"));
  EXPECT_EQ(opened_, std::vector<std::string>{(folder_ / "log.XLS.xls").string()});

  // An existing file: No asks for a name again with the same proposal, Cancel writes nothing.
  harness::ResetDialogs();
  results::Append("another line");
  harness::AnswerText((folder_ / "log.xls").string());
  harness::Answer(dlg::Answer::No);
  harness::AnswerText((folder_ / "log.xls").string());
  harness::Answer(dlg::Answer::Cancel);
  harness::Click(ctl::kExportExcel);
  seen = harness::Seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].caption, "The file already exists!");
  EXPECT_EQ(seen[1].text, "Do you want to replace the existing one?");
  EXPECT_EQ(seen[1].buttons, dlg::Buttons::YesNoCancel);
  EXPECT_EQ(seen[2].kind, dlg::Kind::SaveFile);
  EXPECT_EQ(seen[2].start, seen[0].start);
  EXPECT_EQ(sheet::ReadBytes(folder_ / "log.xls"), first);

  // Yes replaces it; a cancelled dialog ends at once.
  harness::ResetDialogs();
  harness::AnswerText((folder_ / "log.xls").string());
  harness::Answer(dlg::Answer::Yes);
  harness::Answer(dlg::Answer::No);
  harness::AnswerText("");
  harness::Click(ctl::kExportExcel);
  harness::Click(ctl::kExportExcel);
  EXPECT_EQ(harness::Seen().size(), 4u);
  EXPECT_NE(sheet::ReadBytes(folder_ / "log.xls"), first);
}

TEST_F(Export, AFailedWriteSaysSoAndNamesTheFile) {
  const std::string path = (folder_ / "missing" / "log.xls").string();
  harness::AnswerText(path);
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kExportExcel);
  const auto& seen = harness::Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].caption, "Problem!");
  EXPECT_EQ(seen[1].text, "The file is being used by another application!\r" + path + "\rNo such file or directory");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Export, ReportLinesOfTheProgramBecomeTheirCells) {
  // A real generation report and the digit statistics of its number.
  core::SetDefaultLimits();
  ctl::SetText(ctl::kTotalDigits, "");
  harness::Type(ctl::kTotalDigits, "30");
  harness::Click(ctl::kStartGeneration);
  ASSERT_EQ(engine::NumberInMemory.size(), 30u);
  harness::Click(ctl::kDigitStatistics);
  const std::vector<std::string> lines = harness::Lines();

  const fs::path file = folder_ / "report.xls";
  harness::AnswerText(file.string());
  harness::Answer(dlg::Answer::No);
  harness::Click(ctl::kExportExcel);
  Cells cells;
  std::string error;
  ASSERT_TRUE(sheet::ReadWithXlrd(file, cells, error)) << "python3-xlrd (scripts/install-deps.sh): " << error;

  // Row by row: the list's lines from the second one on, empty lines taking no row.
  EXPECT_EQ(At(cells, 0, 1), "T:Total digits");
  int row = 1;
  int seen = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    if (line.empty()) continue;
    const std::string u = line.substr(line.find_first_not_of(' '));
    if (u.rfind("A candidate", 0) == 0) {
      EXPECT_EQ(At(cells, row, 0), "T:" + u.substr(0, 100));
      EXPECT_EQ(At(cells, row, 1), "N:30.0");
      ++seen;
    } else if (u.rfind("Done in ", 0) == 0) {
      EXPECT_TRUE(std::regex_match(At(cells, row, 0), std::regex(R"(T:Done in \d+\.\d{3} s \d\d:\d\d h \d\d/\d\d/\d{4})")))
          << At(cells, row, 0);
      ++seen;
    } else if (u.rfind("Total digits: ", 0) == 0) {
      EXPECT_EQ(At(cells, row, 1), "N:30.0");
      ++seen;
    } else if (u.rfind("Digit", 0) == 0) {
      EXPECT_EQ(At(cells, row, 2), "T:How many");
      ++seen;
    } else if (u[0] >= '0' && u[0] <= '9' && u[1] == ' ') {
      EXPECT_EQ(At(cells, row, 1), "N:" + std::string(1, u[0]) + ".0");
      EXPECT_EQ(At(cells, row, 0), "");
      ++seen;
    } else if (u.rfind("Total ", 0) == 0) {
      EXPECT_EQ(At(cells, row, 0), "T:Total");
      EXPECT_EQ(At(cells, row, 1), "N:30.0");
      ++seen;
    } else if (u.rfind("---", 0) == 0) {
      EXPECT_EQ(cells.count(std::make_pair(row, 0)), 0u);
    }
    ++row;
  }
  // The candidate, the time, the digits line, two headings, twenty digit rows, the sum.
  EXPECT_EQ(seen, 26);
  ASSERT_EQ(lines.back(), results::Separator());
  EXPECT_EQ(cells.rbegin()->first.first, row - 2);  // the closing separator is a blank row
}

}  // namespace
