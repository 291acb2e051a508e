// The parameters file's text: what SAVE writes reads back unchanged, and what is no parameters file
// is refused as a whole.
#include <gtest/gtest.h>

#include <string>

#include "files/parameters_file.h"

namespace {

// The tests work on text in memory: FormatParameters turns a record into lines, and
// ParseParameters turns lines back into a record or a problem that names the faulty line. Sample
// gives the record most of them start from, and its values are distinct enough to be found in the
// text and damaged there. A record is 80 fixed lines: three for numbers, 51 settings, seven
// fields, the chaos index, 17 boxes and the count of the result lines that follow.
files::ParametersRecord Sample() {
  files::ParametersRecord r;
  r.number = "-0012";
  r.operand = "345";
  r.memory = "-987654321";
  // The settings become " 0", " 7" up to " 56". The leading space shows that settings are not
  // trimmed on the way back.
  for (size_t i = 0; i < 9; ++i) r.settings[i] = ' ' + std::to_string(i * 7);
  r.fields = {"1111", "/tmp/w/", "3", "0", "1", "1111", "7"};
  r.chaosIndex = 6;
  // Boxes 0, 3, 6 and so on are ticked, so a shift by one line would show up as a difference.
  for (size_t i = 0; i < r.boxes.size(); ++i) r.boxes[i] = i % 3 == 0;
  r.history = {"first", "", "  spaced  ", "caf\xC3\xA9 \xE2\x82\xAC"};  // é and € exist in Windows-1252
  return r;
}

// Gives n lines with the same text, each ended by CR LF; without a text they are empty lines.
std::string Lines(int n, const std::string& line = "") {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\r\n";
  return s;
}

// Comparing member by member lets a failure name the part that differs.
void ExpectSame(const files::ParametersRecord& a, const files::ParametersRecord& b) {
  EXPECT_EQ(a.number, b.number);
  EXPECT_EQ(a.operand, b.operand);
  EXPECT_EQ(a.memory, b.memory);
  EXPECT_EQ(a.settings, b.settings);
  EXPECT_EQ(a.fields, b.fields);
  EXPECT_EQ(a.chaosIndex, b.chaosIndex);
  EXPECT_EQ(a.boxes, b.boxes);
  EXPECT_EQ(a.history, b.history);
}

TEST(ParametersFile, WhatIsWrittenReadsBack) {
  const files::ParametersRecord r = Sample();
  const std::string text = files::FormatParameters(r);
  // 80 fixed lines, then the 4 result lines, each with CR LF; the box and count lines as written.
  size_t ends = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++ends;
  EXPECT_EQ(ends, 84u);
  EXPECT_TRUE(text.starts_with("-0012\r\n345\r\n-987654321\r\n 0\r\n 7\r\n"));
  // The chaos index 6 is followed by boxes 0 to 3 as 1, 0, 0, 1.
  EXPECT_NE(text.find("\r\n6\r\n1\r\n0\r\n0\r\n1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n4\r\nfirst\r\n"), std::string::npos);

  // The writer converts to Windows-1252, the reader starts from its bytes.
  std::string ansi = text;
  // The nine UTF-8 bytes of this result line become six: é shrinks from two bytes to one and €
  // from three to one.
  ansi.replace(ansi.find("caf\xC3\xA9 \xE2\x82\xAC"), 9, "caf\xE9 \x80");
  const files::ParametersParse parse = files::ParseParameters(ansi);
  ASSERT_TRUE(parse.ok) << parse.problem;
  ExpectSame(parse.record, r);

  // A line break or control character in a text becomes a space, so the lines stay in place.
  files::ParametersRecord broken = Sample();
  // CR and LF become one space each, which gives "a  b" with two spaces. The tab is the exception
  // and stays.
  broken.history = {"a\r\nb", "c\x01" "d\te"};
  const files::ParametersParse back = files::ParseParameters(files::FormatParameters(broken));
  ASSERT_TRUE(back.ok) << back.problem;
  EXPECT_EQ(back.record.history, (std::vector<std::string>{"a  b", "c d\te"}));
}

TEST(ParametersFile, LoadingTrimsAndReadsValuesAsTheFileRulesSay) {
  // The pieces add up to the fixed part: 3 + 51 + 7 + 1 + 17 + 1 = 80 lines. The box lines are
  // "2", fourteen "x", " 1" and an empty one; the "2" after them announces the two result lines.
  std::string text = " 42 \r\n 7 \r\n\r\n" + Lines(51, " s ") + Lines(7, "  f  ") + "9\r\n" + "2\r\n" +
                     Lines(14, "x") + " 1\r\n" + "\r\n" + "2\r\n" + " a \r\n" + "b";  // no end after the last
  const files::ParametersParse parse = files::ParseParameters(text);
  ASSERT_TRUE(parse.ok) << parse.problem;
  const files::ParametersRecord& r = parse.record;
  EXPECT_EQ(r.number, "42");
  EXPECT_EQ(r.operand, "7");
  EXPECT_EQ(r.memory, "");
  EXPECT_EQ(r.settings[0], " s ");  // settings as read
  EXPECT_EQ(r.fields[6], "f");
  EXPECT_EQ(r.chaosIndex, 0);  // beyond the list's 7 items
  EXPECT_TRUE(r.boxes[0]);
  EXPECT_FALSE(r.boxes[1]);  // "x" reads as 0
  EXPECT_TRUE(r.boxes[15]);
  EXPECT_FALSE(r.boxes[16]);  // empty reads as 0
  EXPECT_EQ(r.history, (std::vector<std::string>{" a ", "b"}));
}

TEST(ParametersFile, LaterRecordsOverrideAndTrailingBlankLinesAreIgnored) {
  files::ParametersRecord first = Sample(), second = Sample();
  second.number = "5";
  second.history = {"only"};
  // The second record replaces the first as a whole: its single history line stands alone and is
  // not added to the first record's four.
  const std::string two = files::FormatParameters(first) + files::FormatParameters(second) + "\r\n  \r\n";
  const files::ParametersParse parse = files::ParseParameters(two);
  ASSERT_TRUE(parse.ok) << parse.problem;
  ExpectSame(parse.record, second);
}

TEST(ParametersFile, WhatIsNoParametersFileIsRefused) {
  const std::string good = files::FormatParameters(Sample());  // 4 result lines
  std::string withNul = good;
  withNul[20] = '\0';
  std::string badNumber = good;
  badNumber.replace(0, 5, "12a45");
  std::string emptyNumber = good;
  emptyNumber.replace(0, 5, "  ");
  std::string badMemory = good;
  // The sign moves behind the first digit and the length stays the same, so only the form of the
  // number is wrong.
  badMemory.replace(badMemory.find("-987654321"), 10, "9-87654321");
  std::string beyond = good;
  // Searching with "first" behind it finds the count line and not another line that holds a 4. The
  // five characters replaced are the 4 with the line ends around it.
  beyond.replace(beyond.find("\r\n4\r\nfirst"), 5, "\r\n5\r\n");
  std::string badCount = good;
  badCount.replace(badCount.find("\r\n4\r\nfirst"), 5, "\r\n-4\r\n");
  struct Case {
    const char* name;
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"empty", "", "it has 0 lines where a parameters file has at least 80."},
      {"truncated", good.substr(0, good.find("\r\n1111")), "it has 53 lines where a parameters file has at least 80."},
      {"binary", withNul, "it holds binary data."},
      {"png", "\x89PNG\r\n\x1a\n" + Lines(90, "1"), "it holds binary data."},
      {"line 1", badNumber, "line 1 does not hold a number."},
      {"line 3", badMemory, "line 3 does not hold a number."},
      {"H beyond", beyond, "line 80 announces 5 result lines, but 4 follow."},
      {"H not a count", badCount, "line 80 does not hold a number of lines."},
      {"blank lines", Lines(90), "line 80 does not hold a number of lines."},
      {"H too large", Lines(79, "1") + "99999999999999999999\r\n", "line 80 does not hold a number of lines."},
      // Data after the record: the message names the lines by their place in the file.
      {"one line too many", good + "1\r\n", "line 80 announces 4 result lines (lines 81 to 84), but the file goes on to line 85."},
      {"many lines too many", good + Lines(5000, "extra"),
       "line 80 announces 4 result lines (lines 81 to 84), so a further record begins at line 85: line 85 does not hold a number."},
      {"second record wrong", good + badCount,
       "line 80 announces 4 result lines (lines 81 to 84), so a further record begins at line 85: line 164 does not hold a number of lines."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const files::ParametersParse parse = files::ParseParameters(c.text);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.problem, c.problem);
    EXPECT_TRUE(parse.record.history.empty());
  }
  // A line longer than the bound (small here) is refused, but lines 1 and 3 are numbers as long
  // as the one SAVE was given, and an empty line 1 is no number in memory.
  EXPECT_TRUE(files::ParseParameters(good, 10).ok);
  std::string longField = good, longResult = good, longNumbers = good;
  longField.replace(longField.find("/tmp/w/"), 7, std::string(11, 'w'));
  longResult.replace(longResult.find("first"), 5, std::string(11, 'f'));
  longNumbers.replace(longNumbers.find("-987654321"), 10, std::string(30, '9'));
  longNumbers.replace(0, 5, std::string(40, '1'));
  const std::pair<const std::string*, std::string> bounded[] = {
      {&longField, "line 56 is longer than 10 characters."}, {&longResult, "line 81 is longer than 10 characters."}};
  for (const auto& [text, problem] : bounded) {
    const files::ParametersParse parse = files::ParseParameters(*text, 10);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.problem, problem);
  }
  const files::ParametersParse numbers = files::ParseParameters(longNumbers, 10);
  ASSERT_TRUE(numbers.ok) << numbers.problem;
  EXPECT_EQ(numbers.record.number, std::string(40, '1'));
  EXPECT_EQ(numbers.record.memory, std::string(30, '9'));
  const files::ParametersParse none = files::ParseParameters(emptyNumber);
  ASSERT_TRUE(none.ok) << none.problem;
  EXPECT_EQ(none.record.number, "");
}

TEST(ParametersFile, NumbersAreHeldToTheLargestTheProgramWorksWith) {
  files::ParametersRecord r = Sample();
  r.number = std::string(78'000'000, '7');
  r.memory = "-" + std::string(78'000'000, '9');  // the sign is no digit
  files::ParametersParse parse = files::ParseParameters(files::FormatParameters(r));
  EXPECT_TRUE(parse.ok) << parse.problem;
  // One more digit makes 78,000,001. The flag marks this refusal apart from a text that is no
  // parameters file.
  r.memory += '9';
  parse = files::ParseParameters(files::FormatParameters(r));
  EXPECT_FALSE(parse.ok);
  EXPECT_TRUE(parse.overDigitBound);
  EXPECT_EQ(parse.problem, "line 3 holds a number of 78,000,001 digits.");
}

TEST(ParametersFile, LargeNumberNoteAndExtension) {
  // The note starts above 100,000 digits, and the KB figure is the digits divided by 1000, rounded
  // down.
  EXPECT_EQ(files::LargeNumberNote("Number in memory: ", 100000), "");
  EXPECT_EQ(files::LargeNumberNote("Number in memory: ", 100001), "Number in memory: 100001 digits (100 KB)\r");
  EXPECT_EQ(files::LargeNumberNote("Calculator memory: ", 78000000),
            "Calculator memory: 78000000 digits (78000 KB)\r");
  // The ending is compared with case, so "run1.QZL" still gets ".qzl" added.
  const std::pair<std::string, std::string> names[] = {
      {"run1", "run1.qzl"}, {"run1.QZL", "run1.QZL.qzl"}, {"/d/run1.qzl", "/d/run1.qzl"}, {"a.qz", "a.qz.qzl"}};
  for (const auto& [chosen, saved] : names) EXPECT_EQ(files::WithParametersExtension(chosen), saved);
}

}  // namespace
