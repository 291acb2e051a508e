// Number text files: exact bytes, replacement through a temporary file, nothing lost on failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/number_file.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NumberFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qz_number_file_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
  fs::path dir_;
};

TEST_F(NumberFile, WritesDigitsOnlyAndReplaces) {
  const fs::path p = dir_ / "n.txt";
  ASSERT_TRUE(files::WriteNumberFile(p.string(), "0012"));
  EXPECT_EQ(Read(p), "0012");  // 0x30 0x30 0x31 0x32, no line end
  EXPECT_TRUE(files::FileExists(p.string()));
  ASSERT_TRUE(files::WriteNumberFile(p.string(), "987654321"));
  EXPECT_EQ(Read(p), "987654321");
  EXPECT_EQ(Entries(), 1u);  // no temporary file left behind
  const std::string big(3'000'000, '7');
  ASSERT_TRUE(files::WriteNumberFile(p.string(), big));
  EXPECT_EQ(Read(p), big);
}

TEST_F(NumberFile, FailureKeepsTheExistingFile) {
  EXPECT_FALSE(files::WriteNumberFile((dir_ / "missing" / "n.txt").string(), "123"));
  EXPECT_FALSE(files::FileExists((dir_ / "missing" / "n.txt").string()));
  EXPECT_FALSE(files::WriteNumberFile(dir_.string(), "123"));  // a folder is not a file
  EXPECT_FALSE(files::WriteNumberFile("", "123"));

  // A write that fails half-way (the file size limit here) leaves the old file untouched.
  const fs::path p = dir_ / "keep.txt";
  ASSERT_TRUE(files::WriteNumberFile(p.string(), "123"));
  bool written = true;
  {
    const testfs::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    written = files::WriteNumberFile(p.string(), std::string(100000, '5'));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Read(p), "123");
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
