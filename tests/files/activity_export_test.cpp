// The spreadsheet export: its exact bytes, the line table read back by a real reader, the row bound,
// the cuts, and a failed write that leaves the old file whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/activity_export.h"
#include "files/sheet_reading.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;

// Writes logs with the spreadsheet export and checks the result at two levels: the raw bytes and
// records, and the cells as xlrd and LibreOffice read them. The fixture gives each test an empty
// folder, and Export() writes a vector of lines into it through a callback that serves them by
// index. RuleLines() feeds both reader tests, so inserting, moving or removing a line there shifts
// the row numbers that both expect. The last tests cover the row bound, the text helpers and a
// write that fails midway.
class ActivityExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. An earlier process may have
    // had the same id, so leftovers are removed before the folder is created.
    dir_ = fs::temp_directory_path() / ("qz_export_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  files::ExportOutcome Export(const std::vector<std::string>& lines, const std::string& name = "log") {
    return files::ExportActivityLog((dir_ / name).string(), static_cast<int64_t>(lines.size()),
                                    [&](int64_t i) { return lines[static_cast<size_t>(i)]; });
  }
  fs::path dir_;
};

std::string Hex(const std::string& bytes) {
  std::string out;
  // Two hex digits, a space and the terminating zero fill the buffer exactly. The loop takes
  // unsigned char because a negative char would print as FFFFFF.. and be cut.
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

// One line for each rule of the table, in the order of the rows they fill.
std::vector<std::string> RuleLines() {
  // 300 characters exceed both cuts that the reader tests expect: 100 for the candidate line and
  // 255 for plain text.
  const std::string longText(300, 'x');
  return {
      std::string(122, '-'),                                                    // 1: blank row 1
      "Digit  How many times     Delay   Minimum   Maximum",                     // 2: row 2
      "  7               512         3         0        14",                   // 3: row 3
      "Total             5000",                                                 // 4: row 4
      "Done in 1.234 s at 14:05 h - 12/31/2025",                                // 5: row 5
      "A candidate with 1000 digits was created in 12 attempts " + longText,    // 6: row 6
      "Analyzing a number with 25 digits:",                                     // 7: row 7
      "Segment analyzed from digit 1 to 40 (40)",                               // 8: row 8
      "Total digits: 5000",                                                     // 9: row 9
      "",                                                                        // 11: no row
      "   plain text " + longText,                                               // 10: row 10
      "14:05 h - number saved",                                                  // 3 by its wording: row 11
      "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x88\x9A",                                   // 10: code page, row 12
      "    ",                                                                    // 11: spaces only, no row
  };
}

TEST_F(ActivityExport, FileStartsAndEndsWithTheFixedRecords) {
  // With no lines, the file holds just the fixed records, so each one has a known index below.
  const files::ExportOutcome out = Export({});
  ASSERT_TRUE(out.written);
  EXPECT_EQ(out.path, (dir_ / "log.xls").string());
  const std::string bytes = sheet::ReadBytes(out.path);
  ASSERT_GT(bytes.size(), 24u);
  // Each record is a two-byte type, a two-byte length, low byte first, and the data. 1E 00 08 00
  // is type 0x1E with 8 bytes: the length byte 07 and the 7 letters of "General". The headers and
  // data before those letters take 8 + 6 + 5 = 19 bytes, hence the split.
  EXPECT_EQ(Hex(bytes.substr(0, 19)) + bytes.substr(19, 7),
            "09 00 04 00 02 00 0A 00 1F 00 02 00 1B 00 1E 00 08 00 07 General");
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 4)), "0A 00 00 00 ");

  // BOF, the count, 28 formats, 2 fonts, gridlines, 2 widths, the heading cell, EOF.
  const auto records = sheet::Records(bytes);
  // 1 + 1 + 28 + 2 + 1 + 2 + 1 + 1 = 37. The formats start at index 2, so format n is records[n +
  // 2]: format 5 is at 7 and format 27 at 29. The count record holds 0x1B = 27, the index of the
  // last format.
  ASSERT_EQ(records.size(), 37u);
  const std::string format5 = "#,##0\\ \"$\";\\-#,##0\\ \"$\"";
  EXPECT_EQ(records[7].data, char(format5.size()) + format5);
  // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
  // "\x0200" would be a single escape. The same holds for the C of "Courier New" below, where the
  // explicit length 16 also keeps the zero bytes from ending the string.
  EXPECT_EQ(records[29].data, std::string("\x02" "00"));  // format 27
  EXPECT_EQ(records[30].data, std::string("\xB4\x00\x00\x00\x0B" "Courier New", 16));  // 9 pt, plain
  EXPECT_EQ(records[31].data, std::string("\xB4\x00\x01\x00\x0B" "Courier New", 16));  // 9 pt, bold
  EXPECT_EQ(Hex(records[32].data), "00 00 ");
  // First column, last column, then the width in 1/256 of a character, low byte first: 0x7A00 is
  // 122 characters for column 0, and 0x0B00 is 11 for columns 1 to 5.
  EXPECT_EQ(Hex(records[33].data), "00 00 00 7A ");
  EXPECT_EQ(Hex(records[34].data), "01 05 00 0B ");
  EXPECT_EQ(records[35].type, 4u);
  // Row 0, column 1, three attribute bytes, then the text length 0x0C = 12.
  EXPECT_EQ(Hex(records[35].data.substr(0, 8)), "00 00 01 00 00 40 02 0C ");
  EXPECT_EQ(records[35].data.substr(8), "Total digits");
}

TEST_F(ActivityExport, EachLineRuleAsARealReaderSeesIt) {
  const std::vector<std::string> lines = RuleLines();
  const files::ExportOutcome out = Export(lines);
  ASSERT_TRUE(out.written);
  // Of the 14 lines, the empty one and the one of spaces take no row. The other 12 and the heading
  // in row 0 make 13.
  EXPECT_EQ(out.rows, 13);

  std::map<std::pair<int, int>, std::string> cells;
  std::string error;
  ASSERT_TRUE(sheet::ReadWithXlrd(out.path, cells, error)) << "python3-xlrd (scripts/install-deps.sh): " << error;
  // The maps are compared whole, so a surplus cell fails as well; the separator's row 1 is
  // expected to have none. Row 5 loses "at" and "-", row 10 keeps its leading spaces within the
  // 255 characters, and the square root sign, absent from Windows-1252, becomes "?" in row 12.
  const std::map<std::pair<int, int>, std::string> expected = {
      {{0, 1}, "T:Total digits"},
      {{2, 1}, "T:Digit"}, {{2, 2}, "T:How many"}, {{2, 3}, "T:Delay"}, {{2, 4}, "T:Minimum"}, {{2, 5}, "T:Maximum"},
      {{3, 1}, "N:7.0"}, {{3, 2}, "N:512.0"}, {{3, 3}, "N:3.0"}, {{3, 4}, "N:0.0"}, {{3, 5}, "N:14.0"},
      {{4, 0}, "T:Total"}, {{4, 1}, "N:5000.0"},
      {{5, 0}, "T:Done in 1.234 s 14:05 h 12/31/2025"},
      {{6, 0}, "T:" + lines[5].substr(0, 100)}, {{6, 1}, "N:1000.0"},
      {{7, 0}, "T:Analyzing a number with 25 digits:"}, {{7, 1}, "N:25.0"},
      {{8, 1}, "T:Segment analyzed from digit 1 to 40 (40)"},
      {{9, 0}, "T:Total digits: 5000"}, {{9, 1}, "N:5000.0"},
      {{10, 0}, "T:" + lines[10].substr(0, 255)},
      {{11, 1}, "N:14.0"}, {{11, 2}, "N:0.0"}, {{11, 3}, "N:0.0"}, {{11, 4}, "N:0.0"}, {{11, 5}, "N:0.0"},
      {{12, 0}, "T:Caf\xC3\xA9 \xE2\x82\xAC ?"},
  };
  EXPECT_EQ(cells, expected);

  // Attributes: headings centred, statistics numbers in format 27, other numbers in format 1.
  const auto raw = sheet::Cells(sheet::Records(sheet::ReadBytes(out.path)));
  for (const sheet::Cell& c : raw) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
    EXPECT_EQ(c.attr[0], 0);
    const bool heading = c.row == 0 || c.row == 2;
    // Row 11 counts as statistics although it is a saved-number message: the export treats it as a
    // digit row because of how it starts. The numbers beside the texts in rows 6, 7 and 9 are not
    // statistics.
    const bool statistics = !c.text && (c.row == 3 || c.row == 4 || c.row == 11);
    // The low six bits are the format and the top two the font. 64 is font 1 (bold) with format 0,
    // 91 = 64 + 27 and 65 = 64 + 1.
    EXPECT_EQ(c.attr[1], c.text ? 64 : statistics ? 91 : 65);
    // Alignment: 1 is left, 2 centred, 3 right.
    EXPECT_EQ(c.attr[2], heading ? 2 : c.text ? 1 : 3);
  }
}

// LibreOffice opens the file exactly as written (the BOF's document type 10 included).
TEST_F(ActivityExport, LibreOfficeShowsTheCells) {
  const std::vector<std::string> lines = RuleLines();
  const files::ExportOutcome out = Export(lines);
  ASSERT_TRUE(out.written);
  std::string csv, error;
  if (!sheet::ReadWithLibreOffice(out.path, csv, error)) {
    // A false result with an empty error means that the program is absent, which skips the test;
    // any other failure to read the file fails it.
    if (error.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    FAIL() << error;
  }
  // The CSV pads rows to six columns, so the blank row 1 shows as five commas.
  const std::string expected =
      ",Total digits,,,,\n"
      ",,,,,\n"
      ",Digit,How many,Delay,Minimum,Maximum\n"
      ",7,512,3,0,14\n"
      "Total,5000,,,,\n"
      "Done in 1.234 s 14:05 h 12/31/2025,,,,,\n" +
      lines[5].substr(0, 100) + ",1000,,,,\n"
      "Analyzing a number with 25 digits:,25,,,,\n"
      ",Segment analyzed from digit 1 to 40 (40),,,,\n"
      "Total digits: 5000,5000,,,,\n" +
      lines[10].substr(0, 255) + ",,,,,\n"
      ",14,0,0,0,0\n"
      "Caf\xC3\xA9 \xE2\x82\xAC ?,,,,,\n";
  EXPECT_EQ(csv, expected);
}

TEST_F(ActivityExport, ALongListExportsItsLastLinesUpToTheBound) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) lines.push_back("line " + std::to_string(i));
  const files::ExportOutcome out = Export(lines);
  ASSERT_TRUE(out.written);
  const auto cells = sheet::Cells(sheet::Records(sheet::ReadBytes(out.path)));
  // The last 16,383 of the 20,000 lines remain, from index 20000 - 16383 = 3617 on. With the
  // heading in row 0 they end at row 16383, the last one a sheet of this old format can have.
  ASSERT_EQ(cells.size(), 1u + files::kMaxExportLines);
  EXPECT_EQ(cells[1].row, 1);
  EXPECT_EQ(cells[1].label, "line 3617");
  EXPECT_EQ(cells.back().row, 16383);
  EXPECT_EQ(cells.back().label, "line 19999");

  // A smaller "Lines for Excel" bounds both the lines read and the rows written.
  const auto small = files::ExportActivityLog((dir_ / "small").string(), 10,
                                              [&](int64_t i) { return lines[static_cast<size_t>(i)]; }, 4);
  const auto few = sheet::Cells(sheet::Records(sheet::ReadBytes(small.path)));
  // The heading and the last 4 of the 10 lines, 6 to 9.
  ASSERT_EQ(few.size(), 5u);
  EXPECT_EQ(few[1].label, "line 6");
  EXPECT_EQ(few.back().label, "line 9");
}

TEST_F(ActivityExport, FieldsAndValues) {
  // Fields count from 1, and two separators in a row enclose an empty field: "a  b" is "a", "",
  // "b". A position past the end gives an empty text.
  EXPECT_EQ(files::Field("a  b", " ", 2), "");
  EXPECT_EQ(files::Field("a  b", " ", 3), "b");
  EXPECT_EQ(files::Field("a b", " ", 4), "");
  // Reading stops at the first character that cannot continue the number, so a comma is no decimal
  // sign here.
  EXPECT_EQ(files::LeadingValue("512,3"), 512);
  EXPECT_EQ(files::LeadingValue("-14x"), -14);
  EXPECT_EQ(files::LeadingValue("digits:"), 0);
  EXPECT_EQ(files::LeadingValue(std::string(400, '9')), 0);  // beyond a double
  EXPECT_EQ(files::WithXlsExtension("log"), "log.xls");
  // The extension is compared with its case, so ".XLS" gets a second one.
  EXPECT_EQ(files::WithXlsExtension("log.XLS"), "log.XLS.xls");
  EXPECT_EQ(files::WithXlsExtension("log.xls"), "log.xls");
}

TEST_F(ActivityExport, AFailedWriteLeavesTheOldFileAndNoOther) {
  const fs::path target = dir_ / "keep.xls";
  // The temporary stream closes at the end of this statement, so "old" is on disk before the
  // export starts.
  std::ofstream(target, std::ios::binary) << "old";
  // About 1,000,000 bytes of text, far beyond the 65,536 allowed below, so the write fails partway
  // and not at opening.
  std::vector<std::string> lines(5000, std::string(200, 'y'));

  files::ExportOutcome out;
  {
    const testfs::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.ok());
    out = Export(lines, "keep.xls");
  }

  EXPECT_FALSE(out.written);
  EXPECT_EQ(out.why, "File too large");
  EXPECT_EQ(sheet::ReadBytes(target), "old");
  // One entry means that no partial or temporary file stays beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  // Here the folder does not exist. With a count of 0 there is no line to fetch, so an empty
  // callback will do.
  EXPECT_FALSE(files::ExportActivityLog((dir_ / "missing" / "x.xls").string(), 0, {}).written);
}

}  // namespace
