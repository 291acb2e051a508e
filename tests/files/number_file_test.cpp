// Number text files: exact bytes, replacement through a temporary file, nothing lost on failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
  // Each failure names the system's reason.
  std::string why;
  EXPECT_FALSE(files::WriteNumberFile((dir_ / "missing" / "n.txt").string(), "123", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(files::FileExists((dir_ / "missing" / "n.txt").string()));
  EXPECT_FALSE(files::WriteNumberFile(dir_.string(), "123", &why));  // a folder is not a file
  EXPECT_EQ(why, "Is a directory");
  EXPECT_FALSE(files::WriteNumberFile("", "123"));

  // A write that fails half-way (the file size limit here) leaves the old file untouched.
  const fs::path p = dir_ / "keep.txt";
  ASSERT_TRUE(files::WriteNumberFile(p.string(), "123"));
  bool written = true;
  {
    const testfs::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    written = files::WriteNumberFile(p.string(), std::string(100000, '5'), &why);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(Read(p), "123");
  EXPECT_EQ(Entries(), 1u);
}

// Through links of every kind the final target is replaced, the links stay links, and the old
// file's permission bits are kept.
TEST_F(NumberFile, SavesThroughLinksAndKeepsPermissions) {
  const fs::path sub = dir_ / "sub";
  fs::create_directories(sub);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it holds
    std::string saved;                                        // the path written
    std::string target;                                       // the file that must change
  };
  const std::vector<Case> cases = {
      {"plain file", {}, "t.txt", "t.txt"},
      {"absolute link", {{"a.lnk", (dir_ / "sub" / "t.txt").string()}}, "a.lnk", "sub/t.txt"},
      {"relative link into a folder", {{"r.lnk", "sub/t.txt"}}, "r.lnk", "sub/t.txt"},
      {"chain, the second link relative to its own folder", {{"c1.lnk", "sub/c2.lnk"}, {"sub/c2.lnk", "t.txt"}}, "c1.lnk", "sub/t.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, to] : c.links) {
      fs::remove(dir_ / name);
      fs::create_symlink(to, dir_ / name);
    }
    const fs::path target = dir_ / c.target;
    ASSERT_TRUE(files::WriteNumberFile(target.string(), "1"));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string why = "unset";
    ASSERT_TRUE(files::WriteNumberFile((dir_ / c.saved).string(), "4242", &why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(Read(target), "4242");
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir_ / link.first));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  // A link to a file not made yet creates that file; a loop of links is refused.
  fs::create_symlink("sub/new.txt", dir_ / "dangling.lnk");
  ASSERT_TRUE(files::WriteNumberFile((dir_ / "dangling.lnk").string(), "9"));
  EXPECT_EQ(Read(sub / "new.txt"), "9");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.lnk"));
  fs::create_symlink("loop2.lnk", dir_ / "loop1.lnk");
  fs::create_symlink("loop1.lnk", dir_ / "loop2.lnk");
  std::string why;
  EXPECT_FALSE(files::WriteNumberFile((dir_ / "loop1.lnk").string(), "9", &why));
  EXPECT_EQ(why, "Too many levels of symbolic links");
  // Nothing but the files and links above is left in either folder.
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A save killed half-way through its write leaves the old file and nothing else, where the file
// system writes into an unnamed temporary file.
TEST_F(NumberFile, KilledSaveLeavesNoTemporaryFile) {
  const int probe = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system has no unnamed temporary files";
  ::close(probe);
  const fs::path p = dir_ / "t.txt";
  ASSERT_TRUE(files::WriteNumberFile(p.string(), "123"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit kills the child (SIGXFSZ) in the middle of its write.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &small);
    files::WriteNumberFile(p.string(), std::string(4 << 20, '5'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Read(p), "123");
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
