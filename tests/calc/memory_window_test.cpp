// The calculator memory, undo, Auto Undo's announcements, View Number and the operand field through
// the real window.
#include <string>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "calc_fixture.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "platform/clipboard.h"
#include "support/app_harness.h"

namespace calctest {
namespace {

using Memory = CalcWindow;

TEST_F(Memory, StoreRecallClearAndTheirMessages) {
  EXPECT_EQ(Press(ctl::kMemStore, "5"), (Lines{"Number >>> 5", "With 1 digits stored in calculator memory", kSeparator}));
  EXPECT_EQ(MemoryDigits(), "5");
  // Display and number both hold 8 before MR, so the 5 found afterwards can only come from the
  // memory, and the 8 in UndoCopy from the number replaced.
  ctl::SetText(ctl::kNumberDisplay, "8");
  EXPECT_EQ(Press(ctl::kMemRecall, "8"), (Lines{"MR: Number retrieved from calculator memory", kSeparator}));
  EXPECT_EQ(engine::NumberInMemory, "5");
  EXPECT_EQ(engine::DigitCount, 1);
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "5");
  EXPECT_EQ(calc::UndoCopy, "8");
  EXPECT_EQ(Press(ctl::kMemClear, "5"), (Lines{"C: Calculator memory cleared", kSeparator}));
  EXPECT_EQ(MemoryDigits(), "0");

  // M of 0 leaves the memory empty; MR, MC and GCF M then refuse; M, M+, M- need a number.
  struct Case {
    int button;
    std::string number, message;
  } cases[] = {
      {ctl::kMemStore, "0", ""},
      {ctl::kMemRecall, "7", "Problem!: Calculator memory is empty! Use M first."},
      {ctl::kMemClear, "7", "Attention!: Calculator memory is already empty!"},
      {ctl::kMemStore, "", "Problem!: You need to have a number stored in the program's memory."},
      {ctl::kMemPlus, "", "Problem!: You need to have a number stored in the program's memory."},
      {ctl::kMemMinus, "", "Problem!: You need to have a number stored in the program's memory."},
      {ctl::kMemPlus, "-", "Problem!: The number in memory is not a valid decimal number: it has no digits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + c.message);
    harness::ResetDialogs();
    // The answer is queued before the press, as the box opens during the click; rows without a
    // message queue none.
    if (!c.message.empty()) harness::Answer(dlg::Answer::Ok);
    const Lines lines = Press(c.button, c.number);
    EXPECT_EQ(lines.empty(), !c.message.empty());
    if (!c.message.empty()) {
      const std::vector<std::string> seen = MessagesSeen();
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].rfind(c.message, 0), 0u) << seen[0];
    }
    EXPECT_EQ(engine::NumberInMemory, c.number);
    // The memory carries over from row to row; it stays 0 because the first row stores 0 and the
    // later ones are refused.
    EXPECT_EQ(MemoryDigits(), "0");
  }
}

TEST_F(Memory, PlusAndMinus) {
  // M- keeps the absolute value, so 5 - 8 leaves 3, while M+ keeps the sign: 5 + -8 leaves -3,
  // announced as 2 digits since the minus sign is counted. Leading zeros are not: 00042 gives 42
  // and 2 digits.
  struct Case {
    int button;
    std::string memory, number, after, line;
  } cases[] = {
      {ctl::kMemMinus, "5", "8", "3", "M-: Memory now has 1 digits (ABS)"},
      {ctl::kMemPlus, "5", "8", "13", "M+: Memory now has 2 digits"},
      {ctl::kMemPlus, "5", "-8", "-3", "M+: Memory now has 2 digits"},
      {ctl::kMemMinus, "5", "5", "0", "M-: Memory now has 1 digits (ABS)"},
      {ctl::kMemPlus, "0", "00042", "42", "M+: Memory now has 2 digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " " + c.after);
    SetMemory(c.memory);
    EXPECT_EQ(Press(c.button, c.number), (Lines{c.line, kSeparator}));
    EXPECT_EQ(MemoryDigits(), c.after);
    EXPECT_EQ(engine::NumberInMemory, c.number);
  }
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(Memory, GcfMUsesTheMemoryAndNamesIt) {
  SetMemory("12");
  // The operand 999 must be ignored: gcd(18, 12) is 6, whereas gcd(18, 999) would be 9.
  EXPECT_EQ(Press(ctl::kGcdMemory, "18", "999"),
            (Lines{"New number with 1 digits through GCF M, placed in memory", "Number >>> 6", "Value used 12", kSeparator}));
  // A 120-digit value is shortened in the line to its first and last 54 digits with three dots
  // between, 111 characters in all.
  SetMemory(std::string(120, '9'));
  const Lines lines = Press(ctl::kGcdMemory, "27");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Value used " + std::string(54, '9') + "..." + std::string(54, '9'));
}

TEST_F(Memory, UndoRestoresTheSameNumberEachTime) {
  harness::Click(ctl::kUndo);  // nothing to undo: nothing happens
  EXPECT_TRUE(harness::Lines().empty());
  // 100 + 23 puts 123 in memory and keeps 100 in UndoCopy, the number both undo presses bring
  // back.
  Press(ctl::kAdd, "100", "23");
  ASSERT_EQ(engine::NumberInMemory, "123");
  const Lines undo = {"New number with 3 digits through addition Undo last calculation, placed in memory",
                      "Number >>> 100", "Value used 23", kSeparator};
  EXPECT_EQ(PressAgain(ctl::kUndo), undo);
  EXPECT_EQ(engine::NumberInMemory, "100");
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "100");
  // Undo does not swap the two numbers: UndoCopy still holds 100, so a second press gives the same
  // lines instead of returning to 123.
  EXPECT_EQ(PressAgain(ctl::kUndo), undo);
  EXPECT_EQ(calc::UndoCopy, "100");
  EXPECT_TRUE(harness::Seen().empty());

  // Before any operation the description is empty and no value line follows.
  calc::OperationCode = 0;
  EXPECT_EQ(PressAgain(ctl::kUndo), (Lines{"New number with 3 digits  Undo last calculation, placed in memory",
                                           "Number >>> 100", kSeparator}));
}

TEST_F(Memory, RecallWithAutoUndoStillReplacesTheNumberAndUndoBringsItBack) {
  SetMemory("77");
  SetAutoUndo(true);
  // With Auto Undo on, MR still writes 77 over the 5, and undo puts 5 back and empties UndoCopy,
  // unlike the undo with Auto Undo off, which keeps it.
  Press(ctl::kMemRecall, "5");
  EXPECT_EQ(engine::NumberInMemory, "77");
  const Lines lines = PressAgain(ctl::kUndo);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "New number with 1 digits  Undo last calculation, was calculated; disable Auto Undo to keep it in memory");
  EXPECT_EQ(engine::NumberInMemory, "5");
  EXPECT_EQ(calc::UndoCopy, "");
}

TEST_F(Memory, AutoUndoAnnouncesEachChange) {
  // Plain clicks are used, since SetAutoUndo would clear the announcements. SetUp leaves the box
  // unticked, so the first click turns it on.
  harness::Click(ctl::kAutoUndo);
  harness::Click(ctl::kAutoUndo);
  EXPECT_EQ(harness::Lines(), (Lines{"Auto Undo [ON]: calculated numbers will only be presented here.", kSeparator,
                                     "Auto Undo [OFF]: calculated numbers will be stored in memory.", kSeparator}));
}

TEST_F(Memory, ViewNumberListsLinesOf122Digits) {
  std::string number;
  // The digits run 1 8 5 2 9 6 3 0 7 4 and repeat after ten; as 122 is no multiple of ten,
  // neighbouring lines start with different digits, and a swap of two would show in the joined
  // text.
  for (int i = 0; i < 3000; ++i) number += static_cast<char>('0' + (i * 7 + 1) % 10);
  const Lines lines = Press(ctl::kViewNumber, number);
  // 3000 = 24 * 122 + 72, so 24 full lines and one of 72 digits stand between the heading and the
  // separator: 27 in all.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[0], "Number in memory with 3000 digits:");
  std::string joined;
  for (size_t i = 1; i <= 25; ++i) {
    EXPECT_EQ(lines[i].size(), i < 25 ? 122u : 72u) << i;
    joined += lines[i];
  }
  EXPECT_EQ(joined, number);
  EXPECT_EQ(lines[26], kSeparator);

  // The limit itself is still allowed: 3000 digits are listed above under a limit of 3000, and one
  // more digit is refused. The message groups the limit's thousands with a comma.
  struct Refusal {
    std::string number;
    int64_t limit;
    std::string message;
  } refusals[] = {
      {number + "1", 3000, "The number has more than 3,000 digits; to view it completely, save it via the 'Save NUMBER' button and open it via Notepad."},
      {"12345", 1000, ""},
      {"123456", 5, "The number has more than 5 digits; to view it completely, save it via the 'Save NUMBER' button and open it via Notepad."},
      {"", 3000, "There is currently no number generated in memory!"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.limit);
    harness::ResetDialogs();
    core::SetLimit(core::kDigitsViewNumber, r.limit);
    if (!r.message.empty()) harness::Answer(dlg::Answer::Ok);
    const Lines shown = Press(ctl::kViewNumber, r.number);
    EXPECT_EQ(shown.empty(), !r.message.empty());
    if (!r.message.empty()) {
      EXPECT_EQ(MessagesSeen(), std::vector<std::string>{"Problem!: " + r.message});
    }
  }
}

TEST_F(Memory, OperandFieldButtons) {
  for (auto [button, text] : {std::pair{ctl::kOperandClear, "0"}, {ctl::kOperandOne, "1"}, {ctl::kOperandTwo, "2"}}) {
    ctl::SetText(ctl::kOperand, "12345");
    harness::Click(button);
    EXPECT_EQ(ctl::Text(ctl::kOperand), text);
  }
  ctl::SetText(ctl::kOperand, "  987 ");
  harness::Click(ctl::kOperandCopy);
  EXPECT_EQ(clip::Text(), "987");

  clip::SetText("x12 3y4");
  harness::Click(ctl::kOperandPaste);
  EXPECT_EQ(ctl::Text(ctl::kOperand), "1234");
  // The clipboard still gives 1234, four digits against a limit of 3: the paste is refused and the
  // field left empty, not cut to 123.
  core::SetLimit(core::kOperatingNumber, 3);
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kOperandPaste);
  EXPECT_EQ(ctl::Text(ctl::kOperand), "");
  EXPECT_EQ(MessagesSeen(), std::vector<std::string>{"Problem!: Your number has more than 3, which is the limit here."});
}

}  // namespace
}  // namespace calctest
