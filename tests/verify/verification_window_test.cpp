// The verification commands through the real window: the entry points, the two test paths, the
// report, the "Your Number" field and digit files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <gmp.h>

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/control_registry.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "files/digit_file_reader.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "verify/verification_state.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Drives the verification commands by setting a field, the number in memory, the clipboard or a
// file, then clicking the button a user would click. The dialogs open inside that click, so their
// answers are queued beforehand in the order the dialogs appear. Afterwards a test reads the
// results list, the display fields, the engine's globals and the record of dialogs seen. What
// exists only during a run, such as a wait line or a disabled button, is sampled by a timer that
// fires while the command handles events. The window and the engine's globals are shared by the
// tests, so the fixture resets some of them and each test sets the others it relies on.
const std::string kSeparator(122, '-');
// Compared with the dialog's text as a whole, including the "\r" line breaks, so a change of
// wording in the program has to be repeated here.
const char* kClipboardQuestion =
    "The number must be in CLIPBOARD without spaces, CR, LF, or special characters, only consecutive "
    "digits from 0 to 9 within the file.\r\rNote: The program will not perform any of the above "
    "checks; if the file is not in the required format, uncontrollable issues may arise.\r\rDo you "
    "have it in your clipboard right now?";
const char* kFileQuestion =
    "The number must be in a TXT file without spaces, CR, LF, or special characters, only consecutive "
    "digits from 0 to 9 within the file.\r\rNote: The program will not perform any of the above "
    "checks; if the file is not in the required format, uncontrollable issues may arise.\r\rDo you "
    "want to choose a file for processing now?";

// base^exponent * factor - subtract, as decimal digits.
std::string Power(unsigned long base, unsigned long exponent, unsigned long factor = 1,
                  unsigned long subtract = 0) {
  // The subtraction is done before the multiplication: Power(2, 44497, 7, 1) yields 7 * (2^44497 -
  // 1), a multiple of the prime, and Power(10, 6999, 7) yields a 7 followed by 6999 zeros.
  mpz_t x;
  mpz_init(x);
  mpz_ui_pow_ui(x, base, exponent);
  mpz_sub_ui(x, x, subtract);
  mpz_mul_ui(x, x, factor);
  // GMP asks for two bytes beyond mpz_sizeinbase, one for a sign and one for the terminating null.
  // In base 10 that size may also be one too high, so the real length is known only from the
  // position of the first null.
  std::string digits(mpz_sizeinbase(x, 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, x);
  digits.resize(digits.find('\0'));
  mpz_clear(x);
  return digits;
}

// 2^44497 - 1, a Mersenne prime of 13,395 digits.
const std::string& LargePrime() {
  // Computed on the first call only. Later calls return a reference to the same string, which
  // lives until the program ends.
  static const std::string digits = Power(2, 44497, 1, 1);
  return digits;
}

// The first n digits of 1234567890 1234567890 ...
std::string Counting(size_t n) {
  std::string digits;
  // Index 0 gives '1', index 8 gives '9' and index 9 gives (9 + 1) % 10 = '0', so Counting(12) is
  // "123456789012". The head and tail of a shortened number can thus be told apart.
  for (size_t i = 0; i < n; ++i) digits += static_cast<char>('0' + (i + 1) % 10);
  return digits;
}

// Matches whole lines, so "PLEASE WAIT..." is not found in a longer line that merely begins with
// it.
bool Contains(const Lines& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// rfind with start position 0 can match only at the beginning of the line, which makes it a prefix
// test.
bool AnyStartsWith(const Lines& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Watches the list while a command runs: the last lines it showed and whether it was repainting.
class RunWatcher {
 public:
  RunWatcher() {
    // An interval of 0 makes the timer fire each time the event loop comes round. The click under
    // test blocks the test itself, so samples taken during a run depend on the command handling
    // events.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // One entry is added per tick, repeats included. This catches a line that is removed again
      // before the command ends.
      lastLines_.push_back(results::Text(results::Count() - 1));
      // The flags are only ever set, never cleared: one tick in the state is enough, and a later
      // run under the same watcher cannot prove it anew.
      if (QWidget* list = ctl::Widget(ctl::kResults); list && !list->updatesEnabled())
        sawListFrozen_ = true;
      // Busy means both at once: Check is disabled and Stop is enabled.
      if (!ctl::Enabled(ctl::kCheck) && ctl::Enabled(ctl::kStop)) sawBusy_ = true;
    });
    timer_.start();
  }
  bool Saw(const std::string& lastLine) const { return Contains(lastLines_, lastLine); }
  bool SawListFrozen() const { return sawListFrozen_; }
  bool SawBusy() const { return sawBusy_; }

 private:
  QTimer timer_;
  Lines lastLines_;
  bool sawListFrozen_ = false;
  bool sawBusy_ = false;
};

// Shared state for the tests below. googletest builds a new fixture object for each test, so
// files_ starts empty, while the window and the engine's globals carry over from one test to the
// next.
class Verification : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }

  // Does not touch engine::NumberInMemory or engine::DigitCount. A test that expects them
  // unchanged must first give them a known value.
  void SetUp() override {
    harness::ResetDialogs();
    results::Clear();
    ctl::SetText(ctl::kYourNumber, "");
    verify::FermatLimitMs = verify::kDefaultFermatLimitMs;
    core::SetLimit(core::kOperatingNumber, 10000);
  }
  // Runs even when a fatal assertion has ended the test early, so a shortened time limit or a
  // changed digit limit does not reach the next test.
  void TearDown() override {
    verify::FermatLimitMs = verify::kDefaultFermatLimitMs;
    core::SetLimit(core::kOperatingNumber, 10000);
    harness::ResetDialogs();
  }

  // Leaves exactly three lines. Tests use that count to tell notes left alone (3 lines) from notes
  // cleared (0 lines).
  static void ShowStartupNotes() {
    results::Clear();
    results::Append("");
    results::Append("  N O T E S  ");
    results::Append("a note");
  }

  static void CheckField(const std::string& text) {
    ctl::SetText(ctl::kYourNumber, text);
    harness::Click(ctl::kCheck);
  }

  // Sets only the text of the number. engine::DigitCount keeps its earlier value, so the command
  // has to count the digits itself.
  static void VerifyInMemory(const std::string& digits) {
    engine::NumberInMemory = digits;
    harness::Click(ctl::kIsPrime);
  }

  // The Yes is queued before the click because the question is asked while the click is being
  // handled.
  static void VerifyClipboard(const std::string& text) {
    clip::SetText(text);
    harness::Answer(dlg::Answer::Yes);
    harness::Click(ctl::kVerifyClipboard);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = fs::temp_directory_path() / ("qz_verify_" + name);
    // Binary mode keeps "\r\n" and null bytes as given. The temporary stream is destroyed at the
    // end of this statement, so the file is flushed and closed before its path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path.string();
  }
  // Called by the tests themselves once the commands have read their files. fs::remove does not
  // treat an absent file as an error.
  void TearDownFiles() {
    for (const fs::path& p : files_) fs::remove(p);
  }

  // Two dialogs follow each other: the Yes answers the question, then the path answers the file
  // picker.
  static void VerifyFile(const std::string& path) {
    harness::Answer(dlg::Answer::Yes);
    harness::AnswerText(path);
    harness::Click(ctl::kVerifyFile);
  }

  std::vector<fs::path> files_;
};

// Lines of a report after its announcing line(s): Number >>>, the verdict, Done in, the separator.
void ExpectReportEnd(const Lines& lines, size_t numberLine, const std::string& number,
                     const std::string& verdict) {
  // The number line must be the fourth from the end: numberLine 1 means 5 lines in all, numberLine
  // 2 means 6. The assertion is fatal because the lines below index the vector, but it leaves only
  // this helper and the calling test goes on.
  ASSERT_EQ(lines.size(), numberLine + 4);
  EXPECT_EQ(lines[numberLine], "Number >>> " + number);
  EXPECT_EQ(lines[numberLine + 1], "Final verification: " + verdict);
  // The time taken and the time of day differ from run to run, so only the fixed parts of this
  // line are compared.
  EXPECT_EQ(lines[numberLine + 2].rfind("Done in ", 0), 0u) << lines[numberLine + 2];
  EXPECT_NE(lines[numberLine + 2].find(" s at "), std::string::npos) << lines[numberLine + 2];
  EXPECT_EQ(lines[numberLine + 3], kSeparator);
}

TEST_F(Verification, CheckFiltersTheFieldAndReportsTheVerdict) {
  // Spaces are dropped, but leading zeros stay: "007" is reported and stored as three digits
  // although its value is 7. 12345 ends in 5 and is therefore composite.
  struct Case {
    std::string field, number, verdict;
  } cases[] = {
      {"12 34 5", "12345", "NOT PRIME"},
      {"007", "007", "IS PRIME"},
      {"1000000007", "1000000007", "IS PRIME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    results::Clear();
    // Starting from "9" makes the "0" expected below prove that the command reset the counters.
    for (int counter : {ctl::kAttemptCounter, ctl::kPowerCounter, ctl::kPassedCounter})
      ctl::SetText(counter, "9");
    CheckField(c.field);
    const Lines lines = harness::Lines();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Analyzing a number with " + std::to_string(c.number.size()) + " digits:");
    ExpectReportEnd(lines, 1, c.number, c.verdict);
    EXPECT_EQ(engine::NumberInMemory, c.number);
    EXPECT_EQ(engine::DigitCount, static_cast<int64_t>(c.number.size()));
    EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), c.number);
    EXPECT_EQ(ctl::Text(ctl::kDigitCount), std::to_string(c.number.size()));
    EXPECT_EQ(ctl::Text(ctl::kSegmentStart), "1");
    EXPECT_EQ(ctl::Text(ctl::kSegmentEnd), std::to_string(c.number.size()));
    for (int counter : {ctl::kAttemptCounter, ctl::kPowerCounter, ctl::kPassedCounter})
      EXPECT_EQ(ctl::Text(counter), "0");
    EXPECT_TRUE(harness::Seen().empty());
  }
}

// The notes go although nothing is verified, and 97 stays in memory. The second half checks the
// opposite for the other button, which leaves the three lines standing.
TEST_F(Verification, EmptyFieldOnlyClearsTheStartupNotes) {
  ShowStartupNotes();
  engine::NumberInMemory = "97";
  CheckField("");
  EXPECT_TRUE(harness::Lines().empty());
  EXPECT_EQ(engine::NumberInMemory, "97");

  // "Is P?" with no number in memory does nothing, and leaves the notes alone.
  ShowStartupNotes();
  VerifyInMemory("");
  EXPECT_EQ(harness::Lines().size(), 3u);
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(Verification, IsPRefusesANumberInMemoryThatIsNoDecimalNumber) {
  // "-" is what "/ 10" leaves of -5, "21-" what Reverse makes of -12: no verdict as if they were 0.
  for (const std::string text : {"-", "21-"}) {
    SCOPED_TRACE(text);
    results::Clear();
    harness::ResetDialogs();
    // Answers the refusal message that the click is expected to open.
    harness::Answer(dlg::Answer::Ok);
    VerifyInMemory(text);
    EXPECT_TRUE(harness::Lines().empty());
    ASSERT_EQ(harness::Seen().size(), 1u);
    EXPECT_EQ(harness::Seen()[0].caption, "Problem!");
    // Compared as a prefix only, since the message goes on after the colon.
    EXPECT_EQ(harness::Seen()[0].text.rfind("The number in memory is not a valid decimal number: ", 0), 0u)
        << harness::Seen()[0].text;
    EXPECT_EQ(engine::NumberInMemory, text);
  }
  // A negative number is a decimal number and is verified.
  results::Clear();
  harness::ResetDialogs();
  // Checks only that a report appears without a dialog. The verdict for a negative number is not
  // fixed here.
  VerifyInMemory("-7");
  EXPECT_TRUE(harness::Seen().empty());
  EXPECT_FALSE(harness::Lines().empty());
}

TEST_F(Verification, LengthChoosesTheTestPath) {
  // 7 * 10^6999 and 7 * 10^7000: both have small factors, which only the path above 7000 digits
  // reports as such.
  RunWatcher watcher;
  // 10^6999 has 7000 digits, so this is the longest number that still takes the shorter path. One
  // more zero below gives 7001 digits and the other verdict.
  CheckField(Power(10, 6999, 7));
  Lines lines = harness::Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Analyzing a number with 7000 digits:");
  EXPECT_EQ(lines[2], "Final verification: NOT PRIME");
  // The wait line is seen during the run but must be gone from the finished report, which is why
  // the watcher and the final lines are both consulted.
  EXPECT_TRUE(watcher.Saw("PLEASE WAIT..."));
  EXPECT_TRUE(watcher.SawListFrozen());
  EXPECT_FALSE(Contains(lines, "PLEASE WAIT..."));

  results::Clear();
  CheckField(Power(10, 7000, 7));
  lines = harness::Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Analyzing a number with 7001 digits:");
  // The factor is found before the first check is reported, so the report keeps five lines with
  // the verdict at index 2. An approved first check would push it to index 3.
  EXPECT_EQ(lines[2], "Final verification: DEFINITELY NOT A PRIME NUMBER");
  EXPECT_FALSE(AnyStartsWith(lines, "First check:"));
  EXPECT_FALSE(AnyStartsWith(lines, "PLEASE WAIT"));
}

TEST_F(Verification, SevenTimesALargePrimeHasASmallFactor) {
  // 7 * (2^44497 - 1): the factor 7 is small, the other is a prime of 13,395 digits.
  const std::string number = Power(2, 44497, 7, 1);
  ASSERT_EQ(number.size(), 13396u);
  VerifyClipboard(number);
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].caption, "Attention!");
  EXPECT_EQ(harness::Seen()[0].text, kClipboardQuestion);
  EXPECT_EQ(harness::Seen()[0].buttons, dlg::Buttons::YesNo);
  const Lines lines = harness::Lines();
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Analyzing a number with 13396 digits:");
  ExpectReportEnd(lines, 1, number.substr(0, 54) + "..." + number.substr(number.size() - 54),
                  "DEFINITELY NOT A PRIME NUMBER");
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay),
            number.substr(0, 48) + "..." + number.substr(number.size() - 48));
  // The count field groups thousands with a comma while the segment end is plain digits. Only a
  // number above 999 digits shows the difference.
  EXPECT_EQ(ctl::Text(ctl::kDigitCount), "13,396");
  EXPECT_EQ(ctl::Text(ctl::kSegmentEnd), "13396");
}

TEST_F(Verification, EvenLargeNumberPassesTheFirstCheckAndIsComposite) {
  // The first check passes this power of two, so evenness alone does not stop it there. The
  // composite verdict has to come from the long test that follows.
  const std::string number = Power(2, 23256);  // 7001 digits, no odd factor at all
  ASSERT_EQ(number.size(), 7001u);
  engine::DigitCount = 5;  // left by some other command: "Is P?" counts the number itself
  RunWatcher watcher;
  VerifyInMemory(number);
  const Lines lines = harness::Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Analyzing a number with 7001 digits:");
  // This extra line moves the number line from index 1 to 2, hence the 2 passed below.
  EXPECT_EQ(lines[1], "First check: Approved");
  ExpectReportEnd(lines, 2, number.substr(0, 54) + "..." + number.substr(number.size() - 54),
                  "IS COMPOSITE");
  EXPECT_TRUE(watcher.Saw("PLEASE WAIT... This process can take seconds or several hours!"));
  EXPECT_TRUE(watcher.SawListFrozen());
  // The list was frozen during the run, and left that way it would no longer repaint.
  EXPECT_TRUE(ctl::Widget(ctl::kResults)->updatesEnabled());
  EXPECT_EQ(engine::DigitCount, 7001);
}

// The number is prime, so no small factor can end the run early and the long test is certain to be
// reached. The limit of 200 ms leaves room for the click at 50 ms.
TEST_F(Verification, FermatTestStopsAtItsTimeLimit) {
  verify::FermatLimitMs = 200;
  // A click taken while the test runs is discarded, and the window keeps handling events.
  ctl::SetText(ctl::kYourNumber, "55");
  bool timerRan = false;
  // timerRan shows that events were handled during the test. The field still holding "55" shows
  // that the click on Clear had no effect.
  QTimer::singleShot(50, [&timerRan] {
    timerRan = true;
    harness::Click(ctl::kYourClear);
  });
  VerifyInMemory(LargePrime());
  const Lines lines = harness::Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "First check: Approved");
  // 13395 is the length of LargePrime(), so the second substr takes its last 54 digits.
  ExpectReportEnd(lines, 2, LargePrime().substr(0, 54) + "..." + LargePrime().substr(13395 - 54),
                  "TIMEOUT");
  EXPECT_EQ(verify::VerdictText, "Timeout");
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(ctl::Text(ctl::kYourNumber), "55");
}

TEST_F(Verification, LongNumbersAreShortenedInTheDisplayAndTheList) {
  // The two places shorten at different lengths. The display keeps up to 99 digits, and its short
  // form is 48 + 3 + 48 = 99 characters. The list keeps up to 113 digits, and its short form is 54
  // + 3 + 54 = 111. At 100 digits the display is already shortened while the list line is still
  // whole.
  struct Case {
    size_t digits;
    bool displayWhole, lineWhole;
  } cases[] = {{99, true, true}, {100, false, true}, {113, false, true}, {114, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    results::Clear();
    const std::string number = Counting(c.digits);
    CheckField(number);
    const std::string display =
        c.displayWhole ? number : number.substr(0, 48) + "..." + number.substr(c.digits - 48);
    const std::string listed =
        c.lineWhole ? number : number.substr(0, 54) + "..." + number.substr(c.digits - 54);
    EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), display);
    EXPECT_EQ(results::Text(1), "Number >>> " + listed);
  }
}

TEST_F(Verification, VerifiedNumberNeverOffersItsRebuild) {
  // The announcing line stands directly above a small number's line, the first check or the
  // digit total above other ones; none of them may be rebuilt from a seed.
  CheckField("1000000007");
  // The list is not cleared between the three commands, so their reports stand one below the other
  // and are examined together.
  const std::string path = WriteFile("rebuild.txt", "1000000009");
  VerifyFile(path);
  VerifyInMemory(Power(2, 23256));
  TearDownFiles();
  const Lines lines = harness::Lines();
  int numberLines = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("Number >>> ", 0) != 0) continue;
    ++numberLines;
    // Data of 0 marks a line with no seed to rebuild from.
    EXPECT_EQ(results::Data(static_cast<int64_t>(i)), 0) << lines[i - 1];
    // Enabled by hand first, so that finding it disabled afterwards proves the click on the line
    // turned it off.
    ctl::SetEnabled(ctl::kRetrieve, true);
    harness::ClickLine(static_cast<int64_t>(i));
    EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve)) << lines[i - 1];
  }
  // Without this count the loop would also pass if no number line had been found at all.
  EXPECT_EQ(numberLines, 3);
}

TEST_F(Verification, ClipboardWithoutDigitsKeepsTheNumberAndSaysWhy) {
  // The text of an image or of words reads without digits: the number and its display stay.
  for (const char* clipboard : {"no digits - at all", ""}) {
    SCOPED_TRACE(clipboard);
    harness::ResetDialogs();
    ShowStartupNotes();
    CheckField("97");
    // Removes the report on 97, so any line found at the end was added by the refused command.
    results::Clear();
    clip::SetText(clipboard);
    // The Yes goes to the question and the Ok to the message that follows, which is why two
    // dialogs are expected.
    harness::Answer(dlg::Answer::Yes);
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kVerifyClipboard);
    ASSERT_EQ(harness::Seen().size(), 2u);
    EXPECT_EQ(harness::Seen()[1].caption, "Problem!");
    EXPECT_EQ(harness::Seen()[1].text, "The clipboard holds no digits.");
    EXPECT_EQ(engine::NumberInMemory, "97");
    EXPECT_EQ(engine::DigitCount, 2);
    EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "97");
    EXPECT_TRUE(harness::Lines().empty());
  }

  // Answering No changes nothing, not even the notes.
  ShowStartupNotes();
  engine::NumberInMemory = "97";
  // The clipboard holds valid digits this time, so only the answer No can be what keeps 97 in
  // memory.
  clip::SetText("13");
  harness::Answer(dlg::Answer::No);
  harness::Click(ctl::kVerifyClipboard);
  EXPECT_EQ(engine::NumberInMemory, "97");
  EXPECT_EQ(harness::Lines().size(), 3u);
}

TEST_F(Verification, PasteKeepsDigitsUpToTheOperatingNumberLimit) {
  // The Paste buttons of field 39 and of the operand field 68, and Ctrl+V into either field, follow
  // one rule: the clipboard's digits, or above the limit an empty field and the limit message.
  struct Way {
    const char* what;
    int field, button;
    // With keys set, the paste goes through the keyboard and the button column is not used.
    bool keys;
  } const ways[] = {{"Paste of 39", ctl::kYourNumber, ctl::kYourPaste, false},
                    {"Ctrl+V into 39", ctl::kYourNumber, ctl::kYourPaste, true},
                    {"Paste of 68", ctl::kOperand, ctl::kOperandPaste, false},
                    {"Ctrl+V into 68", ctl::kOperand, ctl::kOperandPaste, true}};
  // The limit is inclusive: 10,000 digits are accepted and 10,001 refused. The row with limit 1000
  // shows that the check and the number in the message follow the current setting, not a fixed
  // value.
  struct Case {
    int64_t limit;
    std::string clipboard, field, message;
  } cases[] = {
      {10000, "12 34-5", "12345", ""},
      {10000, Counting(10000), Counting(10000), ""},
      {10000, Counting(10001), "", "Your number has more than 10,000, which is the limit here."},
      {1000, Counting(1001), "", "Your number has more than 1,000, which is the limit here."},
  };
  for (const Way& way : ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.what) + ": " + c.clipboard.substr(0, 20) + " limit " + std::to_string(c.limit));
      harness::ResetDialogs();
      core::SetLimit(core::kOperatingNumber, c.limit);
      // The old content tells the outcomes apart: a paste replaces "777" instead of adding to it,
      // and a refusal empties the field instead of keeping it.
      ctl::SetText(way.field, "777");
      clip::SetText(c.clipboard);
      // An answer is queued only for the rows that expect a message.
      if (!c.message.empty()) harness::Answer(dlg::Answer::Ok);
      if (way.keys)
        harness::PasteKeys(way.field);
      else
        harness::Click(way.button);
      EXPECT_EQ(ctl::Text(way.field), c.field);
      if (c.message.empty()) {
        EXPECT_TRUE(harness::Seen().empty());
      } else {
        ASSERT_EQ(harness::Seen().size(), 1u);
        EXPECT_EQ(harness::Seen()[0].caption, "Problem!");
        EXPECT_EQ(harness::Seen()[0].text, c.message);
      }
    }
  }
  core::SetLimit(core::kOperatingNumber, 10000);
  // SetUp does not reset the operand field, so the test puts a usable value back for those that
  // follow.
  ctl::SetText(ctl::kOperand, "2");
}

TEST_F(Verification, CopyTrimsSpacesAndClearEmptiesTheField) {
  ctl::SetText(ctl::kYourNumber, "  123 ");
  harness::Click(ctl::kYourCopy);
  EXPECT_EQ(clip::Text(), "123");
  harness::Click(ctl::kYourClear);
  EXPECT_EQ(ctl::Text(ctl::kYourNumber), "");
}

TEST_F(Verification, FileDigitsAreVerified) {
  // The UTF-16 row gives its length, 2 + 6 + 4 = 12 bytes, because a string built from a plain
  // literal would stop at the first null. Its literal is cut into pieces so that each escape ends
  // where intended: joined, "\xFE1" would be read as one hex escape and "\02" as one octal escape.
  // 123 is 3 * 41.
  struct Case {
    const char* name;
    std::string bytes, number, verdict;
  } cases[] = {
      {"crlf.txt", "1000000007\r\n", "1000000007", "IS PRIME"},
      {"utf16.txt", std::string("\xFF\xFE" "1\0" "2\0" "3\0" "\r\0\n\0", 12), "123", "NOT PRIME"},
      {"separators.txt", "12 345,678", "12345678", "NOT PRIME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ResetDialogs();
    ShowStartupNotes();
    const std::string path = WriteFile(c.name, c.bytes);
    // Created anew for each file, since a flag set by an earlier run would otherwise count for
    // this one.
    RunWatcher watcher;
    VerifyFile(path);
    ASSERT_EQ(harness::Seen().size(), 2u);
    EXPECT_EQ(harness::Seen()[0].caption, "Attention!");
    EXPECT_EQ(harness::Seen()[0].text, kFileQuestion);
    EXPECT_EQ(harness::Seen()[1].kind, dlg::Kind::OpenFile);
    EXPECT_EQ(harness::Seen()[1].caption, "Locate the file with the number");
    EXPECT_EQ(harness::Seen()[1].filter, "File TXT (*.txt)|*.txt");
    const Lines lines = harness::Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Analyzing the number from " + path);
    // File reports have two announcing lines, so the number line is at index 2 even for a short
    // number.
    EXPECT_EQ(lines[1], "Total digits: " + std::to_string(c.number.size()));
    ExpectReportEnd(lines, 2, c.number, c.verdict);
    EXPECT_EQ(engine::NumberInMemory, c.number);
    // Busy while it ran, usable again afterwards.
    EXPECT_TRUE(watcher.SawBusy());
    EXPECT_TRUE(ctl::Enabled(ctl::kCheck));
    EXPECT_FALSE(ctl::Enabled(ctl::kStop));
  }
  TearDownFiles();
}

TEST_F(Verification, FileWithoutDigitsOrUnreadableAddsNoLine) {
  // A file that cannot be read or holds no digit is refused with a message; the number, its count
  // and its display stay. A file above the size bound (sparse: it takes no room on disk) is refused
  // before anything is read, and a pipe is never waited on.
  const std::string letters = WriteFile("letters.txt", "no digits\r\n");
  const std::string empty = WriteFile("empty.txt", "");
  const std::string missing = (fs::temp_directory_path() / "qz_verify_missing.txt").string();
  // Clears away a file left by an earlier run, so that the path really is missing.
  fs::remove(missing);
  const std::string huge = WriteFile("huge.txt", "");
  // One byte above the bound is the smallest size that must be refused.
  fs::resize_file(huge, files::kMaxDigitFileBytes + 1);
  const std::string pipe = (fs::temp_directory_path() / "qz_verify_pipe.txt").string();
  fs::remove(pipe);
  // mkfifo fails if the path already exists, which is why it is removed just before.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // WriteFile did not create the pipe, so it is registered by hand for TearDownFiles to remove.
  files_.push_back(pipe);
  struct Case {
    std::string path, message;
  } cases[] = {
      {letters, "The file holds no digits: " + letters},
      {empty, "The file holds no digits: " + empty},
      {pipe, "File not found: " + pipe + "\rNot a regular file"},
      {missing, "File not found: " + missing},
      {huge, "The file is too large to be read: " + huge + "\r\rIt holds " +
                 engine::GroupThousands(files::kMaxDigitFileBytes + 1) + " bytes; at most " +
                 engine::GroupThousands(files::kMaxDigitFileBytes) + " bytes can be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    harness::ResetDialogs();
    // Puts 97 with its count and display in place again for each file. The Clear after it drops
    // that report, so an empty list at the end means the refused file added nothing.
    CheckField("97");
    results::Clear();
    // Three dialogs in order: Yes to the question, the path to the file picker, Ok to the refusal
    // message.
    harness::Answer(dlg::Answer::Yes);
    harness::AnswerText(c.path);
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kVerifyFile);
    ASSERT_EQ(harness::Seen().size(), 3u);
    EXPECT_EQ(harness::Seen()[2].caption, "Problem!");
    EXPECT_EQ(harness::Seen()[2].text, c.message);
    EXPECT_EQ(engine::NumberInMemory, "97");
    EXPECT_EQ(engine::DigitCount, 2);
    EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "97");
    EXPECT_TRUE(harness::Lines().empty());
    EXPECT_TRUE(ctl::Enabled(ctl::kCheck));
  }

  // No file chosen, or No to the question: nothing happens.
  harness::ResetDialogs();
  harness::Answer(dlg::Answer::Yes);
  // An empty path stands for a file picker closed without a choice.
  harness::AnswerText("");
  harness::Click(ctl::kVerifyFile);
  harness::Answer(dlg::Answer::No);
  harness::Click(ctl::kVerifyFile);
  // The first click shows the question and the picker, the second only the question: 2 + 1 = 3,
  // with no refusal message among them.
  EXPECT_EQ(harness::Seen().size(), 3u);
  EXPECT_EQ(engine::NumberInMemory, "97");
  TearDownFiles();
}

}  // namespace
