// Copy ALL's text: every line followed by CR LF, nothing more, nothing lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/copy_all_text.h"

namespace {

TEST(CopyAllText, EveryLineEndsWithCRLF) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{"a", "b"}, "a\r\nb\r\n"},
      {{""}, "\r\n"},
      {{"", "x", ""}, "\r\nx\r\n\r\n"},
      // Lines are copied byte for byte, UTF-8 and stray line ends included.
      {{"\xC3\xA9t\xC3\xA9", "cr\rinside"}, "\xC3\xA9t\xC3\xA9\r\ncr\rinside\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::JoinLinesCRLF(c.lines), c.text);
}

TEST(CopyAllText, LongListMatchesNaiveConcatenation) {
  std::vector<std::string> lines;
  std::string naive;
  for (int i = 0; i < 5000; ++i) {
    lines.push_back(std::string(static_cast<size_t>(i % 131), static_cast<char>('0' + i % 10)));
    naive += lines.back() + "\r\n";
  }
  lines.push_back(std::string(1'000'000, '7'));  // a line of a million digits
  naive += lines.back() + "\r\n";
  const std::string text = shell::JoinLinesCRLF(lines);
  EXPECT_EQ(text.size(), naive.size());
  EXPECT_TRUE(text == naive);
}

}  // namespace
