// The limits list, Apply and SET in the real window: typed values, resets, messages and the mirror
// of every limit in the settings lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/settings.h"
#include "support/app_harness.h"

namespace {

// Closes the success message, after the changed line and the optional out-of-range note.
const std::string kReminder =
    ">>> Remember to save these settings to your parameter file (.qzl) using the SAVE button.";
const std::string kFolderTitle = "Define in which directory the generated files will be saved...";

// The tests change limits and the work directory, which live in core rather than in the window, so
// TearDown restores them along with the visible field. core::WorkDirectoryLine() is not cleared
// here; the folder test does that itself.
class SettingsWindow : public testing::Test {
 protected:
  void SetUp() override {
    harness::Start();
    harness::ResetDialogs();
    results::Clear();
  }
  void TearDown() override {
    core::SetDefaultLimits();
    core::WorkDirectory.clear();
    ctl::SetText(ctl::kWorkDir, "");
    results::Clear();
    harness::ResetDialogs();
  }

  // Chooses the limit (its item in the limits list has its number), types `text` into the emptied
  // value field and clicks Apply.
  void Apply(core::Limit limit, const std::string& text) {
    harness::Choose(ctl::kLimits, limit);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with its
    // own checks.
    ASSERT_TRUE(ctl::Enabled(ctl::kApplyLimit));
    // Choosing a limit puts its stored value into the field, so the field is emptied first;
    // otherwise the typed digits would be mixed with the old ones.
    ctl::SetText(ctl::kLimitValue, "");
    harness::Type(ctl::kLimitValue, text);
    // Reset comes before the answer and the click, so that Seen() afterwards holds only what this
    // Apply showed.
    harness::ResetDialogs();
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kApplyLimit);
  }
};

// An out-of-range value is replaced by the limit's default, not by the nearest accepted value: 10
// for the saved history lines becomes 500. Messages group the digits, as in "16,383", while the
// settings line and the value field hold plain "16383".
TEST_F(SettingsWindow, ApplyStoresTheValueOrItsDefaultAndReportsIt) {
  struct Case {
    core::Limit k;
    std::string typed;
    int64_t stored;
    std::string line;
    std::string note;
  };
  const Case cases[] = {
      {core::kLargeNumbersStart, "20000", 20000, "Large numbers start has been changed to 20,000", ""},
      {core::kHistoryLinesSaved, "10", 500, "History lines saved has been changed to 500",
       "Value out of range - reset to default: 500\r\r"},
      {core::kLinesForExcel, "16384", 16383, "Lines for Excel has been changed to 16,383",
       "Value out of range - reset to default: 16,383\r\r"},
      {core::kLinesForExcel, "100", 100, "Lines for Excel has been changed to 100", ""},
      {core::kLimitDigitsGeneration, "78000001", 78000000,
       "Limit digits generation has been changed to 78,000,000",
       "Value out of range - reset to default: 78,000,000\r\r"},
      // 2^64 + 10 does not fit 64 bits; wrapped it would read 10, which the range accepts.
      {core::kDigitsFactorization, "18446744073709551626", 30,
       "Digits factorization has been changed to 30", "Value out of range - reset to default: 30\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    results::Clear();
    Apply(c.k, c.typed);

    ASSERT_EQ(harness::Seen().size(), 1u);
    const dlg::Request& shown = harness::Seen()[0];
    EXPECT_EQ(shown.caption, "Success!");
    EXPECT_EQ(shown.buttons, dlg::Buttons::Ok);
    // For "16384" this is the line "Lines for Excel has been changed to 16,383", two carriage
    // returns, the reset note with its own two, then the reminder. For an accepted value the note
    // is empty.
    EXPECT_EQ(shown.text, c.line + "\r\r" + c.note + kReminder);
    // The results list receives the changed line and a rule of 122 dashes; the reset note and the
    // reminder appear only in the message box.
    EXPECT_EQ(harness::Lines(), (std::vector<std::string>{c.line, std::string(122, '-')}));
    EXPECT_EQ(results::Selected(), -1);

    EXPECT_EQ(core::LimitOf(c.k), c.stored);
    // LimitOf and LimitLine must agree after Apply; updating just one would leave the stored limit
    // and its settings line with different values.
    EXPECT_EQ(core::LimitLine(c.k), std::to_string(c.stored));
    // Apply returns the form to its heading item, with an empty field and a disabled button, so a
    // limit must be chosen again before the next Apply.
    EXPECT_FALSE(ctl::Enabled(ctl::kApplyLimit));
    EXPECT_EQ(ctl::Text(ctl::kLimitValue), "");
    EXPECT_EQ(ctl::Selection(ctl::kLimits), 0);

    // Choosing the limit again shows the stored value.
    harness::Choose(ctl::kLimits, c.k);
    EXPECT_EQ(ctl::Text(ctl::kLimitValue), std::to_string(c.stored));
    harness::Choose(ctl::kLimits, 0);
    // Puts the limits back so that the next case starts from defaults and not from this case's
    // value.
    core::SetDefaultLimits();
  }
}

// Empty text counts as out of range and is not stored as zero, whichever limit is chosen.
TEST_F(SettingsWindow, AnEmptyFieldResetsEveryLimitToItsDefault) {
  for (const core::Limit k : core::kLimits) {
    SCOPED_TRACE(k);
    core::SetLimit(k, 12345);  // anything but the default
    Apply(k, "");
    const int64_t fallback = core::RangeOf(k).fallback;
    EXPECT_EQ(core::LimitOf(k), fallback);
    EXPECT_EQ(core::LimitLine(k), std::to_string(fallback));
    ASSERT_EQ(harness::Seen().size(), 1u);
    // Only the fixed start of the note is searched for, since the number after it differs from
    // limit to limit.
    EXPECT_NE(harness::Seen()[0].text.find("Value out of range - reset to default: "), std::string::npos);
  }
}

// Item 0 is not a limit, so there is no value to show or apply. Choosing a real limit first makes
// the emptying and disabling visible, and neither choice opens a message.
TEST_F(SettingsWindow, TheHeadingItemEmptiesTheFieldAndDisablesApply) {
  harness::Choose(ctl::kLimits, core::kDigitsViewNumber);
  EXPECT_EQ(ctl::Text(ctl::kLimitValue), "3000");
  EXPECT_TRUE(ctl::Enabled(ctl::kApplyLimit));

  harness::Choose(ctl::kLimits, 0);
  EXPECT_EQ(ctl::Text(ctl::kLimitValue), "");
  EXPECT_FALSE(ctl::Enabled(ctl::kApplyLimit));
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(SettingsWindow, SetChoosesTheWorkDirectory) {
  const char* home = std::getenv("HOME");
  // Checked before use because the expected start folders below are std::string objects built from
  // this pointer, which must not be null.
  ASSERT_NE(home, nullptr);
  core::WorkDirectoryLine().clear();

  // Nothing chosen yet: the dialog opens at the home folder; cancelling changes nothing.
  harness::AnswerText("");
  harness::Click(ctl::kSetWorkDir);
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].kind, dlg::Kind::Folder);
  EXPECT_EQ(harness::Seen()[0].caption, kFolderTitle);
  EXPECT_EQ(harness::Seen()[0].start, home);
  EXPECT_EQ(core::WorkDirectory, "");
  EXPECT_EQ(core::WorkDirectoryLine(), "");
  EXPECT_EQ(ctl::Text(ctl::kWorkDir), "");

  struct Case {
    std::string answer;
    std::string fieldBefore;
    std::string start;
    std::string chosen;
    std::string fieldAfter;
  };
  // The cases run in order and build on each other: each dialog must open at the folder the
  // previous case left behind. "/tmp/other" is stored as "/tmp/other/", which is then the start of
  // the third case. Reordering the rows breaks the expected starts.
  const Case cases[] = {
      {"/tmp/qz work/", "", home, "/tmp/qz work/", "/tmp/qz work/"},
      {"/tmp/other", "", "/tmp/qz work/", "/tmp/other/", "/tmp/other/"},  // the separator is added
      // The same folder again: the text typed into field 27 stays.
      {"/tmp/other/", "typed", "/tmp/other/", "/tmp/other/", "typed"},
      {"", "typed", "/tmp/other/", "/tmp/other/", "typed"},  // cancelled: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Text that differs from the stored folder shows whether SET rewrote the field; it does so
    // only when the folder really changes.
    ctl::SetText(ctl::kWorkDir, c.fieldBefore);
    harness::ResetDialogs();
    harness::AnswerText(c.answer);
    harness::Click(ctl::kSetWorkDir);
    ASSERT_EQ(harness::Seen().size(), 1u);
    EXPECT_EQ(harness::Seen()[0].start, c.start);
    EXPECT_EQ(core::WorkDirectory, c.chosen);
    EXPECT_EQ(core::WorkDirectoryLine(), c.chosen);
    EXPECT_EQ(ctl::Text(ctl::kWorkDir), c.fieldAfter);
  }
  EXPECT_TRUE(harness::Lines().empty());
}

}  // namespace
