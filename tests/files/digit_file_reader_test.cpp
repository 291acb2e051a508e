// Reading number text files: what is kept, what is dropped, and every way a read can fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/digit_file_reader.h"

namespace {

namespace fs = std::filesystem;

// The tests give ReadDigitBytes files with known bytes and compare its status, the digits it hands
// back and the text ReadProblemText makes of the result. SetUp makes a folder for the running
// test, Write fills it and returns the UTF-8 path the reader is called with, and TearDown removes
// the folder with whatever is in it. The digit string is usually filled with some other text
// before a read, so a replaced value can be told from one left alone.
class DigitFileReader : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qz_digit_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    // The name holds UTF-8 bytes. Going through u8string makes the path take them as UTF-8
    // whatever the narrow encoding is.
    const fs::path path = dir_ / fs::path(std::u8string(name.begin(), name.end()));
    // Binary mode keeps CR LF and zero bytes as given. The unnamed stream closes at the end of
    // this statement, so the bytes are in the file before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return Utf8(path);
  }
  static std::string Utf8(const fs::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
  }

  fs::path dir_;
};

TEST_F(DigitFileReader, KeepsEveryDigitByteAndDropsTheRest) {
  // `dropped`: the characters other than digits and white space that the command line tells of.
  struct Case {
    const char* what;
    // The UTF-16 texts need an explicit length, 12 and 8 bytes, because a plain literal would end
    // at its first zero byte.
    std::string bytes, digits;
    // Characters are counted, not bytes: in the last case é, x and the late BOM take six bytes but
    // count as 3. A BOM at the start counts as 0.
    int64_t dropped = 0;
  } cases[] = {
      {"CR LF", "123\r\n", "123"},
      {"UTF-16 LE with BOM", std::string("\xFF\xFE" "1\0" "2\0" "3\0" "\r\0\n\0", 12), "123"},
      {"UTF-16 BE with BOM", std::string("\xFE\xFF\0" "1\0" "2\0" "3", 8), "123"},
      {"UTF-8 BOM", "\xEF\xBB\xBF" "123", "123"},
      {"space", "12 345", "12345"},
      {"comma", "1,234", "1234", 1},
      {"leading zeros", "0012", "0012"},
      {"UTF-8 letters and a late BOM", "\xC3\xA9" "1x2\xEF\xBB\xBF", "12", 3},
  };
  for (const Case& c : cases) {
    DigitString digits = "untouched";
    const std::string path = Write("n.txt", c.bytes);
    const files::DigitFileRead read = files::ReadDigitBytes(digits, path);
    EXPECT_EQ(read.status, files::ReadStatus::kRead) << c.what;
    // This is the size on disk, not the number of digits kept: the first UTF-16 case has 12 bytes
    // for 3 digits.
    EXPECT_EQ(read.fileBytes, static_cast<int64_t>(c.bytes.size())) << c.what;
    EXPECT_EQ(digits, c.digits) << c.what;
    EXPECT_EQ(read.dropped.characters, c.dropped) << c.what;
    EXPECT_EQ(files::ReadProblemText(read, path, files::kMaxDigitFileBytes), "") << c.what;
  }
}

TEST_F(DigitFileReader, WhatCannotBeReadLeavesTheDigitsAloneAndSaysWhy) {
  const std::string folder = Utf8(dir_);
  const std::string missing = Utf8(dir_ / "missing.txt");
  const std::string pipe = Utf8(dir_ / "pipe.txt");
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
  // that did not look at the file type first could hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string locked = Write("locked.txt", "123");
  fs::permissions(locked, fs::perms::none);
  struct Case {
    std::string path;
    files::ReadStatus status;
    std::string message;
  } cases[] = {
      {missing, files::ReadStatus::kNotFound, "File not found: " + missing},
      {folder, files::ReadStatus::kNotRegular, "File not found: " + folder + "\rIs a directory"},
      {pipe, files::ReadStatus::kNotRegular, "File not found: " + pipe + "\rNot a regular file"},
      {locked, files::ReadStatus::kNotFound, "File not found: " + locked + "\rPermission denied"},
      {Write("empty.txt", ""), files::ReadStatus::kNoDigits, "The file holds no digits: " + Utf8(dir_ / "empty.txt")},
      {Write("letters.txt", "abc\r\n"), files::ReadStatus::kNoDigits,
       "The file holds no digits: " + Utf8(dir_ / "letters.txt")},
  };
  for (const Case& c : cases) {
    // Permissions do not hold the superuser back.
    if (c.path == locked && ::geteuid() == 0) continue;
    // Each failing read must leave this value as it is, also where the file was read but held no
    // digits.
    DigitString digits = "42";
    const files::DigitFileRead read = files::ReadDigitBytes(digits, c.path);
    EXPECT_EQ(read.status, c.status) << c.path;
    EXPECT_EQ(digits, "42");
    EXPECT_EQ(files::ReadProblemText(read, c.path, files::kMaxDigitFileBytes), c.message);
  }
}

TEST_F(DigitFileReader, SizeIsCheckedAgainstTheBoundBeforeReading) {
  const std::string path = Write("big.txt", "12345");
  int pauses = 0;
  const auto pause = [&pauses] { ++pauses; };

  DigitString digits = "42";
  // The file has 5 bytes, so a bound of 4 refuses it, and no pause has been called by then.
  files::DigitFileRead read = files::ReadDigitBytes(digits, path, 4, pause);
  EXPECT_EQ(read.status, files::ReadStatus::kTooLarge);
  EXPECT_EQ(digits, "42");
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(files::ReadProblemText(read, path, 4),
            "The file is too large to be read: " + path + "\r\rIt holds 5 bytes; at most 4 bytes can be read.");

  // The bound is inclusive: 5 bytes pass a bound of 5.
  read = files::ReadDigitBytes(digits, path, 5, pause);
  EXPECT_EQ(read.status, files::ReadStatus::kRead);
  EXPECT_EQ(digits, "12345");
  EXPECT_EQ(pauses, 2);  // before the read and after the filter
  EXPECT_GT(files::kMaxDigitFileBytes, 2 * 78'000'000);  // a UTF-16 file of the largest number fits
}

TEST_F(DigitFileReader, NonAsciiPathIsOpened) {
  DigitString digits;
  const std::string path = Write("Zahl \xC3\xBC \xE2\x82\xAC.txt", "987");
  EXPECT_EQ(files::ReadDigitBytes(digits, path).status, files::ReadStatus::kRead);
  EXPECT_EQ(digits, "987");
}

}  // namespace
