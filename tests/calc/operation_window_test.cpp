// The nineteen operations through the real window: results and their lines, the operand's
// cleaning and refusals, the questions and refusals of the checks, Auto Undo.
#include <gmp.h>

#include <QTimer>

#include <string>

#include "app/controls.h"
#include "app/results_list.h"
#include "calc/calculator_state.h"
#include "calc_fixture.h"
#include "core/control_ids.h"
#include "engine/bigint.h"
#include "engine/number_state.h"
#include "support/app_harness.h"

namespace calctest {
namespace {

using Ops = CalcWindow;

// Works out base^exponent directly with GMP, so a long expected value needs no literal and does
// not come from the window under test.
std::string PowerOf(unsigned long base, unsigned long exponent) {
  BigInt x;
  mpz_ui_pow_ui(x.get(), base, exponent);
  return BigIntToDigits(x);
}

// Each row is one press with the number in memory and the operand given. The power row shows the
// cap on exponents: 150 is cut to 100, so the result is 2^100 while the value line still shows
// 150. The +UI row likewise adds only 5 to 1 but reports the whole operand. Shifting 1234567890
// right by 32 gives 0 without a question; a shift by 33 is asked about in
// QuestionsAndRefusalsComputeNothing.
TEST_F(Ops, HundredWithTwentyThree) {
  struct Case {
    int button;
    std::string number, operand, result, description;
  } cases[] = {
      {ctl::kAdd, "100", "23", "123", "through addition"},
      {ctl::kSubtract, "100", "23", "77", "through subtraction"},
      {ctl::kSubtract, "23", "100", "-77", "through subtraction"},  // the minus sign counts
      {ctl::kDivide, "100", "23", "4", "through division"},
      {ctl::kMultiply, "100", "23", "2300", "through multiplication"},
      {ctl::kMod, "100", "23", "8", "through mod"},
      {ctl::kGcd, "100", "23", "1", "through GCD"},
      {ctl::kLcm, "100", "23", "2300", "through LCM"},
      {ctl::kConcat, "100", "23", "10023", "through Concat"},
      {ctl::kDivide, "-7", "2", "-3", "through division"},  // truncated toward zero
      {ctl::kMod, "-7", "3", "2", "through mod"},           // never negative
      {ctl::kAddUi, "1", "18446744073709551621", "6", "through +UI"},  // 2^64 + 5: its low 64 bits
      {ctl::kPower, "2", "150", PowerOf(2, 100), "through power"},
      {ctl::kShiftLeft, "-3", "70", "-3541774862152233910272", "through shift left (* 2^n)"},
      {ctl::kShiftRight, "1234567890", "32", "0", "through shift right (/ 2^n)"},
      {ctl::kShiftRight, "-1000", "3", "-125", "through shift right (/ 2^n)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number + " " + c.description + " " + c.operand);
    const Lines lines = Press(c.button, c.number, c.operand);
    // The report is four lines: headline, number, value used, separator. ASSERT stops here on
    // another count, because the checks below index into the list; the conditional keeps the
    // failure text from reading lines[0] of an empty list.
    ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines[0]);
    const std::string note = c.button == ctl::kPower ? " reduced value for 100" : "";
    // The digit count is the length of the text, so a minus sign is included: "-77" is reported as
    // 3 digits. DigitCount below follows the same rule.
    EXPECT_EQ(lines[0], "New number with " + std::to_string(c.result.size()) + " digits " + c.description + note +
                            ", placed in memory");
    // The results list shows up to 113 characters in full; a longer number is cut to its first and
    // last 54 around three dots, 111 characters in all.
    EXPECT_EQ(lines[1], "Number >>> " + (c.result.size() <= 113 ? c.result : c.result.substr(0, 54) + "..." + c.result.substr(c.result.size() - 54)));
    EXPECT_EQ(lines[2], "Value used " + c.operand);
    EXPECT_EQ(lines[3], kSeparator);
    EXPECT_EQ(engine::NumberInMemory, c.result);
    EXPECT_EQ(engine::DigitCount, static_cast<int64_t>(c.result.size()));
    // The undo copy holds the number from before the operation, which is what an undo has to bring
    // back.
    EXPECT_EQ(calc::UndoCopy, c.number);
    // The number display has a lower limit than the results list: 99 characters in full. The
    // shortened form is checked in LongOperationsKeepTheWindowAliveWithTheControlsLocked.
    if (c.result.size() <= 99) {
      EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), c.result);
    }
    // No dialog may appear for these rows, and once Press returns the controls are unlocked again
    // and Stop is disabled.
    EXPECT_TRUE(harness::Seen().empty());
    EXPECT_TRUE(ctl::Enabled(ctl::kAdd));
    EXPECT_FALSE(ctl::Enabled(ctl::kStop));
  }
}

// Reverse and *10 work on the characters, not on the value: "1200" keeps its zeros as "0021",
// "-12" becomes "21-" with the sign at the end, and "0" times ten is "00".
TEST_F(Ops, TextOperationsAndTheOperationsWithoutAValueLine) {
  struct Case {
    int button;
    std::string number, result, description;
  } cases[] = {
      {ctl::kReverse, "1200", "0021", "through reverse function"},
      {ctl::kReverse, "-12", "21-", "through reverse function"},
      {ctl::kTimes10, "0", "00", "through *10"},
      {ctl::kDiv10, "70", "7", "through /10"},
      {ctl::kNextPrime, "113", "127", "through next prime"},
      {ctl::kPrevPrime, "113", "109", "through previous prime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number + " " + c.description);
    // The operand 55 is filled in on purpose: these operations must neither use it nor report it,
    // so the expected list has three lines and no "Value used".
    const Lines lines = Press(c.button, c.number, "55");
    const Lines expected = {"New number with " + std::to_string(c.result.size()) + " digits " + c.description +
                                ", placed in memory",
                            "Number >>> " + c.result, kSeparator};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine::NumberInMemory, c.result);
    EXPECT_EQ(calc::UndoCopy, c.number);
  }
}

// A root degree of 0 or 1 is replaced by 2, and a degree of 5000 by 1000. The headline carries one
// note at most, and an exact root takes precedence: 144 with degree 0 says only "(exact!)", though
// the degree was changed, while 10 with degree 1 gives 3 and reports the change.
TEST_F(Ops, PowerAndRootNotes) {
  struct Case {
    int button;
    std::string number, operand, result, note;
  } cases[] = {
      {ctl::kPower, "12", "3", "1728", ""},
      {ctl::kRoot, "10", "1", "3", " value changed to 2"},
      {ctl::kRoot, "144", "0", "12", " (exact!)"},
      {ctl::kRoot, "144", "2", "12", " (exact!)"},
      {ctl::kRoot, "10", "5000", "1", " reduced value for 1000"},
      {ctl::kRoot, PowerOf(2, 1000), "5000", "2", " (exact!)"},
      {ctl::kRoot, "-27", "3", "-3", " (exact!)"},
  };
  for (const Case& c : cases) {
    // Only the first ten characters go into the trace, since 2^1000 has 302 digits.
    SCOPED_TRACE(c.number.substr(0, 10) + " " + c.operand);
    const Lines lines = Press(c.button, c.number, c.operand);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "New number with " + std::to_string(c.result.size()) + " digits through " +
                            (c.button == ctl::kPower ? "power" : "root") + c.note + ", placed in memory");
    EXPECT_EQ(engine::NumberInMemory, c.result);
  }
}

// The field itself keeps only digits (the operand checks' refusals are tested without the window).
TEST_F(Ops, TypedOperandIsCleanedAndAnEmptyOneCountsAsZero) {
  // The number, the operand and the click are set up step by step here so that the operand goes
  // through harness::Type; the cleaned 1234 plus 100 gives 1334.
  engine::NumberInMemory = "100";
  ctl::SetText(ctl::kOperand, "");
  harness::Type(ctl::kOperand, "12 3x4");
  // Emptied just before the click, so that the four lines counted below come from this addition
  // alone.
  results::Clear();
  harness::Click(ctl::kAdd);
  const Lines lines = harness::Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Number >>> 1334");
  EXPECT_EQ(lines[2], "Value used 1234");
  EXPECT_EQ(ctl::Text(ctl::kOperand), "1234");
  const Lines empty = Press(ctl::kAdd, "100", "");
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_EQ(empty[1], "Number >>> 100");
  // The value line repeats the field as it is, so an empty operand leaves the label with its
  // trailing space and no 0, although it was added as zero.
  EXPECT_EQ(empty[2], "Value used ");
}

TEST_F(Ops, NoNumberOrANumberThatIsNoDecimalNumberIsRefused) {
  struct Case {
    std::string number, message;
  } cases[] = {
      {"", "You need to have a number stored in the program's memory."},
      {"-", "The number in memory is not a valid decimal number: it has no digits."},
      {"21-", "The number in memory is not a valid decimal number: the character '-' at position 3 is not a digit."},
  };
  for (const Case& c : cases) {
    // Reverse is in the list because even an operation on the text refuses a malformed number,
    // such as the "21-" that reversing "-12" leaves in memory. The operand 4 is valid, so only the
    // number can cause the refusal.
    for (int button : {ctl::kAdd, ctl::kRoot, ctl::kReverse, ctl::kGcdMemory}) {
      SCOPED_TRACE(c.number + " button " + std::to_string(button));
      harness::ResetDialogs();
      harness::Answer(dlg::Answer::Ok);
      EXPECT_TRUE(Press(button, c.number, "4").empty());
      const std::vector<std::string> seen = MessagesSeen();
      ASSERT_EQ(seen.size(), 1u);
      // Compares only the start of the message, so further text may follow it. Positions in the
      // message count from 1: the '-' of "21-" is at position 3.
      EXPECT_EQ(seen[0].rfind("Problem!: " + c.message, 0), 0u) << seen[0];
      EXPECT_EQ(engine::NumberInMemory, c.number);
    }
  }
}

// Every question or refusal after the operand checks: the number stays, no wait line is left, the
// controls are unlocked and the undo copy holds the number.
TEST_F(Ops, QuestionsAndRefusalsComputeNothing) {
  const std::string tooMany = "Currently, the system does not work with more than 78000000 digits!";
  struct Case {
    int button;
    std::string number, operand;
    std::vector<dlg::Answer> answers;
    std::vector<std::string> messages;
  } cases[] = {
      {ctl::kDivide, "100", "", {dlg::Answer::Yes}, {"Division by zero?\r\rContinue?"}},
      {ctl::kDivide, "100", "0", {dlg::Answer::No}, {"Division by zero?\r\rContinue?"}},
      {ctl::kMod, "100", "000", {dlg::Answer::Yes}, {"Modulo by zero?\r\rContinue?"}},
      {ctl::kDiv10, "7", "", {dlg::Answer::Yes}, {"Number has only 1 digit!\r\rContinue?"}},
      {ctl::kShiftLeft, "5", "300000000", {dlg::Answer::Yes, dlg::Answer::Ok},
       {"Result would have ~90309001 digits!\r\rContinue?", tooMany}},
      {ctl::kShiftRight, "1234567890", "33", {dlg::Answer::No},
       {"Shift exceeds number size, result will be 0. Continue?\r\rContinue?"}},
      {ctl::kNextPrime, std::string(10001, '1'), "", {dlg::Answer::No},
       {"NextPrime can take a long time. Continue?\r\rContinue?"}},
      {ctl::kPrevPrime, std::string(10001, '1'), "", {dlg::Answer::No},
       {"PrevPrime can take a long time. Continue?\r\rContinue?"}},
      {ctl::kGcdMemory, "12", "", {dlg::Answer::Ok}, {"Calculator memory is empty! Use M button first."}},
      {ctl::kRoot, "-16", "2", {dlg::Answer::Ok}, {"An even root of a negative number does not exist!"}},
      {ctl::kPrevPrime, "2", "", {dlg::Answer::Ok}, {"There is no prime smaller than the number in memory!"}},
      {ctl::kShiftLeft, "5", "18446744073709551616", {dlg::Answer::Yes, dlg::Answer::Ok},
       {"Result would have ~5553023368508786324 digits!\r\rContinue?", tooMany}},
      {ctl::kShiftRight, "1234567890", "18446744073709551616", {dlg::Answer::No},
       {"Shift exceeds number size, result will be 0. Continue?\r\rContinue?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages[0]);
    harness::ResetDialogs();
    // The answers are queued before the press, in the order in which the dialogs will ask for
    // them.
    for (dlg::Answer a : c.answers) harness::Answer(a);
    EXPECT_TRUE(Press(c.button, c.number, c.operand).empty());
    std::vector<std::string> expected;
    for (const std::string& m : c.messages) expected.push_back("Problem!: " + m);
    EXPECT_EQ(MessagesSeen(), expected);
    // A row whose first answer is Ok expects a plain refusal with a single button; the others open
    // with a Yes/No question.
    EXPECT_EQ(harness::Seen()[0].buttons, c.answers[0] == dlg::Answer::Ok ? dlg::Buttons::Ok : dlg::Buttons::YesNo);
    EXPECT_EQ(engine::NumberInMemory, c.number);
    EXPECT_EQ(calc::UndoCopy, c.number);
    EXPECT_TRUE(ctl::Enabled(ctl::kAdd));
  }
}

// The prime searches ask by the number's length in characters: 10,000 characters (here a small value
// behind leading zeros, so the search itself is quick) pass without a question, 10,001 are asked about.
TEST_F(Ops, PrimeSearchesAskAboveTenThousandCharacters) {
  struct Case {
    int button;
    size_t length;
    std::string result, question;
  } cases[] = {
      {ctl::kNextPrime, 10000, "17", ""},
      {ctl::kPrevPrime, 10000, "11", ""},
      {ctl::kNextPrime, 10001, "17", "NextPrime can take a long time. Continue?\r\rContinue?"},
      {ctl::kPrevPrime, 10001, "11", "PrevPrime can take a long time. Continue?\r\rContinue?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + std::to_string(c.length));
    harness::ResetDialogs();
    if (!c.question.empty()) harness::Answer(dlg::Answer::Yes);
    // The number is zeros followed by 13, exactly c.length characters long, so the neighbouring
    // primes are 17 and 11 whatever the length. The result is stored without the leading zeros.
    const Lines lines = Press(c.button, std::string(c.length - 2, '0') + "13");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(engine::NumberInMemory, c.result);
    EXPECT_EQ(MessagesSeen(), c.question.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"Problem!: " + c.question});
  }
}

TEST_F(Ops, AutoUndoReportsButKeepsTheNumber) {
  ctl::SetText(ctl::kNumberDisplay, "100");
  SetAutoUndo(true);
  const Lines lines = Press(ctl::kAdd, "100", "23");
  const Lines expected = {"New number with 3 digits through addition, was calculated; disable Auto Undo to keep it in memory",
                          "Number >>> 123", "Value used 23", kSeparator};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(engine::NumberInMemory, "100");
  EXPECT_EQ(engine::DigitCount, 3);
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "100");
  // With the number already back in memory there is nothing left to undo, so the undo copy is
  // empty.
  EXPECT_EQ(calc::UndoCopy, "");

  // A text operation is undone from the number as the library reads it; its undo copy stays.
  EXPECT_EQ(Press(ctl::kReverse, "0012", "")[1], "Number >>> 2100");
  EXPECT_EQ(engine::NumberInMemory, "12");
  // The restored 12 has lost its leading zeros, so the undo copy is the only place that still
  // holds the text as it was.
  EXPECT_EQ(calc::UndoCopy, "0012");

  // A declined operation leaves nothing behind either.
  harness::Answer(dlg::Answer::No);
  EXPECT_TRUE(Press(ctl::kDivide, "100", "0").empty());
  EXPECT_EQ(engine::NumberInMemory, "100");
  // Without Auto Undo, a declined question leaves the number in the undo copy; here the copy is
  // cleared.
  EXPECT_EQ(calc::UndoCopy, "");
}

// A tick of Auto Undo while the command drains its events after the report: the result stays where
// the report says it is.
TEST_F(Ops, AutoUndoTickedAfterTheReportLeavesTheResultInMemory) {
  QTimer timer;
  // An interval of 0 fires on each pass of the event loop, so the handler runs as soon as the
  // command processes events.
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Waits for the headline before ticking the box; the count is checked first because the list
    // may still be empty.
    if (results::Count() > 0 && harness::Lines()[0].rfind("New number with", 0) == 0) {
      ctl::SetChecked(ctl::kAutoUndo, true);
      timer.stop();
    }
  });
  timer.start();
  const Lines lines = Press(ctl::kAdd, "100", "23");
  // The handler stops the timer only after ticking the box, so an inactive timer proves that the
  // tick came before Press returned. Otherwise the checks below would show nothing.
  ASSERT_FALSE(timer.isActive());
  EXPECT_EQ(lines[0], "New number with 3 digits through addition, placed in memory");
  EXPECT_EQ(engine::NumberInMemory, "123");
  EXPECT_EQ(calc::UndoCopy, "100");
}

TEST_F(Ops, LongOperationsKeepTheWindowAliveWithTheControlsLocked) {
  bool sawBusy = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // This can run during the multiplication only if the command lets events through, so one
    // sighting of Add disabled with Stop enabled proves both the live window and the lock.
    if (!ctl::Enabled(ctl::kAdd) && ctl::Enabled(ctl::kStop)) sawBusy = true;
  });
  timer.start();
  const std::string big(150'000, '7');
  const Lines lines = Press(ctl::kMultiply, big, "3");
  timer.stop();
  EXPECT_TRUE(sawBusy);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "New number with 150001 digits through multiplication, placed in memory");
  // A run of n sevens times 3 is a 2, n - 1 threes and a 1, as in 777 * 3 = 2331; 150,000 sevens
  // therefore give 150,001 digits.
  EXPECT_EQ(engine::NumberInMemory, "2" + std::string(149'999, '3') + "1");
  // The display keeps 48 characters at each end around three dots, which fills its 99 characters
  // exactly.
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "2" + std::string(47, '3') + "..." + std::string(47, '3') + "1");
  EXPECT_TRUE(ctl::Enabled(ctl::kAdd));
}

}  // namespace
}  // namespace calctest
