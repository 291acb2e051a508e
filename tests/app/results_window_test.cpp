// The results list in the real window: selecting a line, Copy ALL, Copy Line, Clear results, and
// the list operations that reports rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "app/startup_notes.h"
#include "core/selection_state.h"
#include "platform/clipboard.h"
#include "support/app_harness.h"

namespace {

using Lines = std::vector<std::pair<std::string, int64_t>>;  // text, line data

// Replaces the whole list. Each line's data is set through Count() - 1, the index of the line just
// appended, so Append and SetData have to stay paired in this order.
void Fill(const Lines& lines) {
  results::Clear();
  for (const auto& [text, data] : lines) {
    results::Append(text);
    results::SetData(results::Count() - 1, data);
  }
  // Leaves no line selected, so a selection seen later comes from the test's own click. The Copy
  // Line test also relies on this for its first, selection-free copy.
  results::Select(-1);
}

// Drops the line data, which leaves the plain texts in the form that harness::Lines() returns.
std::vector<std::string> Texts(const Lines& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.first);
  return texts;
}

// TearDown empties the list, zeroes the recorded wait-line count and resets the dialogs, so that
// nothing carries over into the next test. Button states are not restored here; a test that
// enables kRetrieve and leaves it on has to switch it off itself.
class ResultsWindow : public testing::Test {
 protected:
  void SetUp() override {
    harness::Start();
    harness::ResetDialogs();
  }
  void TearDown() override {
    results::Clear();
    results::SetWaitLineCount(0);
    harness::ResetDialogs();
  }
};

// A line qualifies when its data is positive, it contains ">>>", and the line above exists and
// does not start with "Analyzing". Such a line switches kRetrieve on and is remembered. Data of 0
// or below switches the button off. Positive data that fails another condition leaves the button
// as it was, which is why the table lists its state both before and after the click.
TEST_F(ResultsWindow, ClickingALineOffersTheRebuildOnlyForAQualifyingLine) {
  struct Case {
    const char* what;
    Lines lines;
    int64_t click;
    bool retrieveBefore;
    bool retrieveAfter;
    bool remembered;
  };
  const std::string number = "Number >>> 80652541151126017361";
  const Case cases[] = {
      {"a generated number", {{"x", 0}, {"20 digits in 0.1 s", 20}, {number, 24}}, 2, false, true, true},
      {"Analyzing above, button off", {{"Analyzing a number of 20 digits", 20}, {number, 24}}, 1, false,
       false, false},
      {"Analyzing above, button on", {{"x", 0}, {"Analyzing the number", 20}, {number, 24}}, 2, true, true,
       false},
      {"first line of the list", {{number, 24}, {"y", 0}}, 0, false, false, false},
      {"positive data without >>>", {{"a", 0}, {"Total digits: 20", 20}}, 1, true, true, false},
      {"data 0", {{"a", 20}, {number, 0}}, 1, true, false, false},
      {"negative data", {{"a", 20}, {number, -5}}, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.lines);
    // Starts disabled so that the check after the click proves the click itself enabled it, for
    // lines that do not qualify as well.
    ctl::SetEnabled(ctl::kCopyLine, false);
    ctl::SetEnabled(ctl::kRetrieve, c.retrieveBefore);
    // These marker values match nothing a remembered line would store, so finding them unchanged
    // after the click shows that the click wrote nothing.
    core::SelectedSeed = -1;
    core::SelectedLength = -1;
    core::SelectedLine = "before";
    core::MarkerPosition = -1;

    harness::ClickLine(c.click);

    EXPECT_EQ(results::Selected(), c.click);
    EXPECT_TRUE(ctl::Enabled(ctl::kCopyLine));
    EXPECT_EQ(ctl::Enabled(ctl::kRetrieve), c.retrieveAfter);
    const size_t s = static_cast<size_t>(c.click);
    if (c.remembered) {
      EXPECT_EQ(core::SelectedSeed, c.lines[s].second);
      EXPECT_EQ(core::SelectedLength, c.lines[s - 1].second);
      EXPECT_EQ(core::SelectedLine, c.lines[s].first);
      EXPECT_EQ(core::MarkerPosition, 8);  // ">>>" starts at character 8 of "Number >>> "
    } else {
      EXPECT_EQ(core::SelectedSeed, -1);
      EXPECT_EQ(core::SelectedLength, -1);
      EXPECT_EQ(core::SelectedLine, "before");
      EXPECT_EQ(core::MarkerPosition, -1);
    }
  }
  // The fixture does not reset this button, and the last case need not be the one that decides its
  // state if the table changes.
  ctl::SetEnabled(ctl::kRetrieve, false);
}

TEST_F(ResultsWindow, ARightClickRunsTheSameRuleAsALeftClick) {
  const std::string number = "Number >>> 80652541151126017361";
  Fill({{"x", 0}, {"20 digits in 0.1 s", 20}, {number, 24}, {"a plain line", 0}});
  harness::ClickLine(2);
  ASSERT_TRUE(ctl::Enabled(ctl::kRetrieve));
  // The line under the pointer becomes the current one, and the rebuild follows it.
  harness::RightClickLine(3);
  EXPECT_EQ(results::Selected(), 3);
  EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve));
  // Wipes the 24 that the left click stored, so the value checked below can only come from the
  // right click.
  core::SelectedSeed = -1;
  harness::RightClickLine(2);
  EXPECT_EQ(results::Selected(), 2);
  EXPECT_TRUE(ctl::Enabled(ctl::kRetrieve));
  EXPECT_EQ(core::SelectedSeed, 24);
  ctl::SetEnabled(ctl::kRetrieve, false);
}

// Each line, the last one included, is followed by CRLF, and an empty line adds a bare CRLF. An
// empty list gives empty text rather than leaving the old clipboard content in place.
TEST_F(ResultsWindow, CopyAllPutsEveryLineWithCRLFOnTheClipboard) {
  // Lines far longer than the list paints must reach the clipboard whole.
  const std::string digits(200000, '7');
  struct Case {
    Lines lines;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"a", 0}, {"b", 0}}, "a\r\nb\r\n"},
      {{{"Number >>> " + digits, 9}, {"", 0}, {"\xC3\xA9l\xC3\xA8ve", 0}},
       "Number >>> " + digits + "\r\n\r\n\xC3\xA9l\xC3\xA8ve\r\n"},
  };
  for (const Case& c : cases) {
    Fill(c.lines);
    // Without this text the empty-list case could pass on a clipboard that was never written.
    clip::SetText("stale");
    harness::Click(ctl::kCopyAll);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes; EXPECT_EQ would print
    // texts of more than 200,000 characters.
    EXPECT_TRUE(clip::Text() == c.text) << "size " << clip::Text().size() << " vs " << c.text.size();
    EXPECT_EQ(harness::Lines(), Texts(c.lines));  // the list itself is untouched
  }
  EXPECT_TRUE(harness::Seen().empty());
}

// Unlike Copy ALL, the copied line gets no line end. The long line has 11 + 5000 + 1 = 5012
// characters and must arrive uncut.
TEST_F(ResultsWindow, CopyLineCopiesTheSelectedLineOrEmptiesTheClipboard) {
  const std::string longLine = "Number >>> " + std::string(5000, '3') + "1";
  Fill({{"first", 0}, {longLine, 4}, {"last", 0}});

  clip::SetText("stale");
  harness::Click(ctl::kCopyLine);
  EXPECT_EQ(clip::Text(), "");

  harness::ClickLine(1);
  harness::Click(ctl::kCopyLine);
  EXPECT_EQ(clip::Text(), longLine);

  harness::ClickLine(2);
  harness::Click(ctl::kCopyLine);
  EXPECT_EQ(clip::Text(), "last");
}

// Both answers start from the same filled list, enabled button and non-zero counters, so each
// check reads as "reset after Yes, unchanged after No".
TEST_F(ResultsWindow, ClearResultsAsksAndOnlyYesClears) {
  const Lines lines = {{"one", 0}, {"Number >>> 7", 3}, {"three", 0}};
  for (const dlg::Answer answer : {dlg::Answer::No, dlg::Answer::Yes}) {
    Fill(lines);
    ctl::SetEnabled(ctl::kRetrieve, true);
    ctl::SetText(ctl::kAttemptCounter, "12");
    ctl::SetText(ctl::kPowerCounter, "3");
    ctl::SetText(ctl::kPassedCounter, "4");
    harness::ResetDialogs();
    // The answer has to be waiting before the click, because the click itself opens the question.
    harness::Answer(answer);

    harness::Click(ctl::kClearResults);

    ASSERT_EQ(harness::Seen().size(), 1u);
    const dlg::Request& asked = harness::Seen()[0];
    EXPECT_EQ(asked.kind, dlg::Kind::Message);
    EXPECT_EQ(asked.caption, "Attention!");
    EXPECT_EQ(asked.text, "Do you want To clear the activity logs?");
    EXPECT_EQ(asked.buttons, dlg::Buttons::YesNo);
    const bool yes = answer == dlg::Answer::Yes;
    EXPECT_EQ(harness::Lines(), yes ? std::vector<std::string>{} : Texts(lines));
    EXPECT_EQ(results::Data(1), yes ? 0 : 3);
    EXPECT_EQ(ctl::Enabled(ctl::kRetrieve), !yes);
    EXPECT_EQ(ctl::Text(ctl::kAttemptCounter), yes ? "0" : "12");
    EXPECT_EQ(ctl::Text(ctl::kPowerCounter), yes ? "0" : "3");
    EXPECT_EQ(ctl::Text(ctl::kPassedCounter), yes ? "0" : "4");
  }
}

// The test is on index 1 alone: with spaces trimmed from its ends, that line must equal "N O T E
// S" exactly. A match empties the whole list, not just the notes line.
TEST_F(ResultsWindow, NotesAreClearedOnlyWhenLineOneIsNOTES) {
  struct Case {
    std::vector<std::string> lines;
    bool cleared;
  };
  const Case cases[] = {
      {ui::StartupNotes(), true},
      {{"----", "   N O T E S   ", "x"}, true},
      {{"a", "N O T E S"}, true},
      {{"N O T E S", "x"}, false},  // line 0 is not line 1
      {{"N O T E S"}, false},
      {{"a", "N O T E S:"}, false},
      {{"a", "N  O T E S"}, false},
      {{"a", "\tN O T E S"}, false},  // only spaces are trimmed
      {{}, false},
  };
  for (const Case& c : cases) {
    results::Clear();
    results::AppendMany(c.lines);
    results::ClearNotesIfShown();
    EXPECT_EQ(harness::Lines(), c.cleared ? std::vector<std::string>{} : c.lines)
        << (c.lines.size() > 1 ? c.lines[1] : "");
  }
}

// A count of 0 means no wait line is recorded, so the first removal changes nothing. With two
// lines present, AppendWaitLine records 3, the list's length including the new line. After "c" is
// added the list has four lines, and removal takes index 2, the recorded line, not the last one.
TEST_F(ResultsWindow, RemoveWaitLineRemovesOnlyTheRecordedWaitLine) {
  Fill({{"a", 0}, {"b", 0}});
  results::SetWaitLineCount(0);
  results::RemoveWaitLine();
  EXPECT_EQ(harness::Lines(), (std::vector<std::string>{"a", "b"}));

  results::AppendWaitLine("PLEASE WAIT...");
  EXPECT_EQ(results::WaitLineCount(), 3);
  results::Append("c");
  results::RemoveWaitLine();
  EXPECT_EQ(harness::Lines(), (std::vector<std::string>{"a", "b", "c"}));
}

// With one line, only index 0 exists; the loop tries the index before it, the one just past the
// end and a distant one.
TEST_F(ResultsWindow, LinesThatDoNotExistReadEmptyAndZero) {
  Fill({{"a", 5}});
  for (const int64_t line : {int64_t{-1}, int64_t{1}, int64_t{1000}}) {
    EXPECT_EQ(results::Text(line), "") << line;
    EXPECT_EQ(results::Data(line), 0) << line;
  }
  results::SetData(-1, 9);
  results::SetData(1, 9);
  EXPECT_EQ(results::Count(), 1);
  EXPECT_EQ(results::Data(0), 5);
}

}  // namespace
