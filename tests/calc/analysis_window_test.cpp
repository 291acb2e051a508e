// Analyze and Fact through the real window: the dialogs, the report lines, the refusals, and that
// neither command changes the number in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/results_list.h"
#include "calc/analysis_state.h"
#include "calc/fact_cases.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/engine_setup.h"
#include "engine/number_state.h"
#include "engine/worker_task.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"

namespace {

using Lines = std::vector<std::string>;

// Closing line of the Analyze and Fact reports.
const std::string kSeparator(122, '-');
const char* kNeedNumber = "You need to have a number stored in the program's memory.";

// Some tests change the digit limit or the factoring time limit, so both are set before each test
// and put back after it. The window is started once for the whole suite.
class Analysis : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
  void SetUp() override {
    harness::ResetDialogs();
    results::Clear();
    core::SetLimit(core::kDigitsFactorization, 30);
    calc::FactorLimitMs = calc::kDefaultFactorLimitMs;
  }
  void TearDown() override {
    core::SetLimit(core::kDigitsFactorization, 30);
    calc::FactorLimitMs = calc::kDefaultFactorLimitMs;
    harness::ResetDialogs();
  }

  // Queues the answers in the order the command asks: digit first, then positions. An empty string
  // stands for cancelling that dialog, in which case a later answer may stay unused. The list is
  // cleared first, so the returned lines belong to this command alone.
  static Lines Analyze(const std::string& number, const std::string& digit, const std::string& positions) {
    engine::NumberInMemory = number;
    results::Clear();
    harness::ResetDialogs();
    harness::AnswerText(digit);
    harness::AnswerText(positions);
    harness::Click(ctl::kAnalyze);
    return harness::Lines();
  }

  // refused: the message box the command is expected to show, answered OK.
  static Lines Fact(const std::string& number, bool refused = false) {
    // Refusals leave the list empty, so callers check the returned lines for emptiness and the
    // dialogs for the reason.
    engine::NumberInMemory = number;
    results::Clear();
    harness::ResetDialogs();
    if (refused) harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kFact);
    return harness::Lines();
  }

  // Counts the dialogs since the last reset, so the command under test must be the only thing that
  // has opened one since then.
  static void ExpectOneProblem(const std::string& text) {
    ASSERT_EQ(harness::Seen().size(), 1u);
    EXPECT_EQ(harness::Seen()[0].kind, dlg::Kind::Message);
    EXPECT_EQ(harness::Seen()[0].caption, "Problem!");
    EXPECT_EQ(harness::Seen()[0].text, text);
  }
};

TEST_F(Analysis, StartUpAllocatesThePositionTables) {
  // One entry more than the 1000 positions that the dialog allows.
  EXPECT_EQ(calc::FirstPositions.size(), 1001u);
  EXPECT_EQ(calc::LastPositions.size(), 1001u);
}

// In 1213 the digit 1 stands at places 1 and 3 from the left, hence "F: 1 3". Counted from the
// right the same places are 4 and 2, hence "L: 4 2", still in left-to-right order. Two of four
// digits give 50%.
TEST_F(Analysis, AnalyzeAsksForTheDigitAndThePositionsAndListsTheLine) {
  const Lines lines = Analyze("1213", "1", "50");
  ASSERT_EQ(harness::Seen().size(), 2u);
  const dlg::Request& digit = harness::Seen()[0];
  const dlg::Request& positions = harness::Seen()[1];
  EXPECT_EQ(digit.kind, dlg::Kind::Input);
  EXPECT_EQ(digit.caption, "Analyze digit positions");
  EXPECT_EQ(digit.text, "Which digit to analyze? (0-9 or ALL):");
  EXPECT_EQ(digit.start, "ALL");
  EXPECT_EQ(positions.caption, "Analyze digit positions");
  EXPECT_EQ(positions.text, "How many positions to show?\r(max 1000, 0 = use statistics result):");
  EXPECT_EQ(positions.start, "50");

  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Analyzing positions in 4 digits on first/last 50");
  EXPECT_EQ(lines[1], "D1: 2 50.00000% F: 1 3  L: 4 2 ");
  // The elapsed time varies from run to run, so only the text around it is checked.
  EXPECT_EQ(lines[2].rfind("Done in ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[2].substr(lines[2].size() - 2), " s") << lines[2];
  EXPECT_EQ(lines[3], kSeparator);
  EXPECT_EQ(engine::NumberInMemory, "1213");
}

// ALL is accepted in any letter case and gives 13 lines: a header, ten digit lines, the time and
// the separator. Digit d is therefore at index 1 + d. A digit that does not occur still gets its
// line, with empty position lists.
TEST_F(Analysis, AnalyzeAllListsTenDigitsAndOddAnswersFollowTheirValue) {
  Lines lines = Analyze("1213", "aLl", "50");
  ASSERT_EQ(lines.size(), 13u);
  for (int d = 0; d <= 9; ++d) {
    const std::string head = std::string("D") + static_cast<char>('0' + d) + ": ";
    EXPECT_EQ(lines[1 + d].substr(0, 4), head) << lines[1 + d];
  }
  EXPECT_EQ(lines[1], "D0: 0 0.00000% F:  L: ");
  EXPECT_EQ(lines[4], "D3: 1 25.00000% F: 4  L: 1 ");

  // The answer 12 is taken as one value that no single digit equals, so the count is 0 even though
  // 1213 begins with "12".
  lines = Analyze("1213", "12", "50");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "D12: 0 0.00000% F:  L: ");

  // P "abc" reads as 0, which uses the full 1000 positions; the header repeats what was typed.
  lines = Analyze(std::string(1500, '5'), "5", "abc");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Analyzing positions in 1500 digits on first/last abc");
  EXPECT_EQ(lines[1].substr(0, 31), "D5: 1500 100.00000% F: 1 2 3 4 ");
  EXPECT_EQ(lines[1].substr(lines[1].find(" L: "), 16), " L: 1000 999 998");
}

TEST_F(Analysis, AnalyzeDoesNothingWhenADialogIsCancelledAndRefusesAnEmptyMemory) {
  EXPECT_TRUE(Analyze("1213", "", "").empty());
  EXPECT_EQ(harness::Seen().size(), 1u);  // the second question is never asked
  EXPECT_TRUE(Analyze("1213", "1", "").empty());
  EXPECT_EQ(harness::Seen().size(), 2u);

  // The Analyze helper does not fit here because it queues text answers, while an empty memory
  // leads to a message box that needs OK. That box must be the only dialog, so neither question is
  // asked.
  engine::NumberInMemory = "";
  harness::ResetDialogs();
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kAnalyze);
  EXPECT_TRUE(harness::Lines().empty());
  ExpectOneProblem(kNeedNumber);
}

TEST_F(Analysis, AnalyzeKeepsTheStartUpNotes) {
  engine::NumberInMemory.assign(1, '7');
  results::Clear();
  results::Append("");
  results::Append("  N O T E S  ");
  harness::AnswerText("7");
  harness::AnswerText("1");
  harness::Click(ctl::kAnalyze);
  const Lines lines = harness::Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "  N O T E S  ");
  EXPECT_EQ(lines[3], "D7: 1 100.00000% F: 1  L: 1 ");
}

// A rise in PollCount during a command shows that the runner kept polling while the work was going
// on. Both inputs are chosen to be slow: a scan of 2,000,001 digits, and a number whose two
// factors have 15 digits each.
TEST_F(Analysis, TheScansAndTheFactoringRunThroughTheWorkerRunner) {
  long long before = engine::PollCount();
  Lines lines = Analyze(std::string(2'000'000, '3') + "1", "ALL", "0");
  EXPECT_GT(engine::PollCount(), before);  // the window drained while the worker scanned
  ASSERT_EQ(lines.size(), 13u);
  // One digit in 2,000,001 rounds to 0.00005%. The F list reaches place 2000001 because it lists
  // the first occurrences wherever they are, not only those near the start.
  EXPECT_EQ(lines[2], "D1: 1 0.00005% F: 2000001  L: 1 ");
  EXPECT_EQ(lines[4].substr(0, 30), "D3: 2000000 99.99995% F: 1 2 3");

  // Read again so that the polls of the scan do not count for the factoring.
  before = engine::PollCount();
  lines = Fact("720000000000030500000000000323");
  EXPECT_GT(engine::PollCount(), before);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "800000000000017 900000000000019");
}

// The header carries a varying time, so only its start and its " s" ending are compared. The
// number in memory must survive the factoring unchanged.
TEST_F(Analysis, FactListsThePrimeFactorsOfTheNumberInMemory) {
  for (const fact_cases::Case& c : fact_cases::kCommon) {
    SCOPED_TRACE(c.number);
    const Lines lines = Fact(c.number);
    EXPECT_TRUE(harness::Seen().empty());
    ASSERT_EQ(lines.size(), 3u);
    const std::string head = "Factorization of " + std::string(c.number) + " in ";
    EXPECT_EQ(lines[0].substr(0, head.size()), head);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " s");
    EXPECT_EQ(lines[1], c.factors);
    EXPECT_EQ(lines[2], kSeparator);
    EXPECT_EQ(engine::NumberInMemory, c.number);
  }
}

TEST_F(Analysis, FactAtItsTimeLimitListsTheFactorsFoundAndNamesTheRestAsUnfactored) {
  // 4 times two 23-digit primes, whose split takes seconds; the search stops at the runner's first look.
  core::SetLimit(core::kDigitsFactorization, 50);
  calc::FactorLimitMs = 0;
  const Lines lines = Fact("13426849440820913741038298921636752244641911244");
  // One line more than a complete factorization: the factors found so far, 2 and 2, come first,
  // followed by the remaining composite. Multiplied together they give the original number.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "2 2");
  EXPECT_EQ(lines[2], "Time limit of 0.000 s reached; this composite part is not factored: "
                      "3356712360205228435259574730409188061160477811");
  EXPECT_EQ(lines[3], kSeparator);
}

TEST_F(Analysis, FactRefusesLongNumbersAndAnEmptyMemory) {
  // One digit over the limit of 30 is enough for a refusal.
  EXPECT_TRUE(Fact(std::string(31, '1'), true).empty());
  ExpectOneProblem("Factorization only for numbers up to 30 digits!");

  EXPECT_TRUE(Fact("", true).empty());
  ExpectOneProblem(kNeedNumber);

  // Text that is not a decimal number (Reverse of -12 leaves "21-") is refused, not factored as 0.
  EXPECT_TRUE(Fact("21-", true).empty());
  ASSERT_EQ(harness::Seen().size(), 1u);
  // Only the fixed start of this message is compared, so ExpectOneProblem, which needs the full
  // text, is not used.
  EXPECT_EQ(harness::Seen()[0].text.rfind("The number in memory is not a valid decimal number: ", 0), 0u)
      << harness::Seen()[0].text;
  EXPECT_EQ(engine::NumberInMemory, "21-");

  // A longer limit lets the 31 ones through, factored in full.
  core::SetLimit(core::kDigitsFactorization, 31);
  const Lines lines = Fact(std::string(31, '1'));
  EXPECT_TRUE(harness::Seen().empty());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "2791 6943319 57336415063790604359");
}

}  // namespace
