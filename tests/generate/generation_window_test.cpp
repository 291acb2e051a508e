// Generation through the real window: both procedures, STOP, the report and its line data,
// rebuilding listed numbers, the refusals, the segment view and Save NUMBER.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "generate/commands/generation_steps.h"
#include "generate/generation_state.h"
#include "platform/dialogs.h"
#include "support/app_harness.h"
#include "support/window_suite.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kSeparator(122, '-');
const char* kWait = "PLEASE WAIT... This process can take seconds or several hours!";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A number as the results list shows it.
std::string ListedLine(const std::string& number) {
  if (number.size() <= 113) return "Number >>> " + number;
  return "Number >>> " + number.substr(0, 54) + "..." + number.substr(number.size() - 54);
}

int64_t IndexOf(const Lines& lines, const std::string& text) {
  const auto it = std::find(lines.begin(), lines.end(), text);
  return it == lines.end() ? -1 : it - lines.begin();
}

// "last_number.txt" goes to the current folder: a folder of this test's own.
constexpr char kFolderPrefix[] = "qz_generation_";

class Generation : public harness::WindowSuite<kFolderPrefix> {
 protected:
  void SetUp() override {
    harness::ResetDialogs();
    for (int id : {ctl::kFinal1, ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}) ctl::SetChecked(id, true);
    for (int id = ctl::kFirst1; id <= ctl::kFirst9; ++id) ctl::SetChecked(id, true);
    ctl::SetChecked(ctl::kFirst0, false);
    for (int id : {ctl::kAllowReturn, ctl::kOnSegment, ctl::kPhi, ctl::kStop}) ctl::SetChecked(id, false);
    ctl::SetText(ctl::kBlockSize, "");
    ctl::SetText(ctl::kSegment, "");
    ctl::SetSelection(ctl::kChaos, 4);
    core::SetDefaultLimits();
    // A line above the first report, so the number's length is kept too.
    results::Clear();
    results::Append("start of test");
  }
  void TearDown() override { harness::ResetDialogs(); }

  static void SetField(int id, const std::string& text) {
    ctl::SetText(id, "");
    harness::Type(id, text);
  }
  static void Generate(int64_t n) {
    SetField(ctl::kTotalDigits, std::to_string(n));
    harness::Click(ctl::kStartGeneration);
  }
  static std::string Counters() {
    return ctl::Text(ctl::kAttemptCounter) + " / " + ctl::Text(ctl::kPowerCounter) + " / " +
           ctl::Text(ctl::kPassedCounter);
  }

  // The four lines of an accepted number's report, from its "Number >>> " line.
  static void ExpectReport(const std::string& number, const std::string& created, int64_t seed) {
    const Lines lines = harness::Lines();
    const int64_t at = IndexOf(lines, ListedLine(number));
    ASSERT_GE(at, 1) << "no report of " << number;
    ASSERT_EQ(lines.size(), static_cast<size_t>(at + 4));
    EXPECT_EQ(lines[static_cast<size_t>(at + 1)], created);
    EXPECT_TRUE(std::regex_match(lines[static_cast<size_t>(at + 2)],
                                 std::regex(R"(Done in \d+\.\d{3} s at \d\d:\d\d h - \d\d/\d\d/\d{4})")))
        << lines[static_cast<size_t>(at + 2)];
    EXPECT_EQ(lines[static_cast<size_t>(at + 3)], kSeparator);
    EXPECT_EQ(IndexOf(lines, kWait), -1);
    EXPECT_EQ(results::Data(at), seed);
    EXPECT_EQ(results::Data(at - 1), static_cast<int64_t>(number.size()));
    EXPECT_EQ(engine::NumberInMemory, number);
    EXPECT_EQ(ReadFile(folder_ / "last_number.txt"), number);
    // The end steps.
    EXPECT_EQ(ctl::Text(ctl::kTotalDigits), std::to_string(number.size()));
    EXPECT_EQ(ctl::Text(ctl::kSegmentStart), "1");
    EXPECT_EQ(ctl::Text(ctl::kSegmentEnd), std::to_string(number.size()));
    EXPECT_EQ(ctl::Selection(ctl::kSegmentPresets), 1);
    EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
    EXPECT_TRUE(ctl::Enabled(ctl::kExit));
    EXPECT_FALSE(ctl::Enabled(ctl::kStop));
    EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve));
  }

  // Clicks the number's line and rebuilds it, answering the final save offer with No.
  static void Rebuild(const std::string& number) {
    const int64_t at = IndexOf(harness::Lines(), "Number >>> " + number);
    ASSERT_GE(at, 1);
    RebuildLine(at);
  }

  // Clicks line `at` and rebuilds its number, answering the final save offer with No.
  static void RebuildLine(int64_t at) {
    harness::ClickLine(at);
    ASSERT_TRUE(ctl::Enabled(ctl::kRetrieve));
    engine::NumberInMemory = "1";
    harness::ResetDialogs();
    harness::Answer(dlg::Answer::Yes);
    harness::Answer(dlg::Answer::No);
    harness::Click(ctl::kRetrieve);
  }
};

// Clicks STOP the first time it is enabled, or once `afterMs` have passed with it enabled.
class StopClicker {
 public:
  explicit StopClicker(int afterMs = 0) {
    timer_.setInterval(afterMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!clicked && ctl::Enabled(ctl::kStop)) {
        clicked = true;
        harness::Click(ctl::kStop);
      }
    });
    timer_.start();
  }
  bool clicked = false;

 private:
  QTimer timer_;
};

TEST_F(Generation, SmallProcedureAcceptsThePrimeBelowTheFirstCandidate) {
  Generate(20);
  ExpectReport("47541973903671634267", "A candidate with 20 digits was created in 1 / 0 / 0 attempt and it's in memory.", 24);
  EXPECT_EQ(Counters(), "1 / 0 / 0");
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), "47541973903671634267");
  EXPECT_EQ(ctl::Text(ctl::kDigitCount), "20");
  EXPECT_TRUE(harness::Seen().empty());

  // Same parameters, same number and counters.
  Generate(20);
  EXPECT_EQ(engine::NumberInMemory, "47541973903671634267");
  EXPECT_EQ(Counters(), "1 / 0 / 0");
}

TEST_F(Generation, OnlyFinalDigitOneAndItsRebuild) {
  for (int id : {ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}) harness::Click(id);
  ASSERT_FALSE(ctl::Checked(ctl::kFinal9));
  Generate(20);
  const std::string number = "80652541151126017361";
  ExpectReport(number, "A candidate with 20 digits was created in 5 / 0 / 0 attempts and it's in memory.", 24);

  Rebuild(number);
  EXPECT_EQ(engine::NumberInMemory, number);
  EXPECT_EQ(gen::AttemptCount, 5);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[0].caption, "Attention!");
  EXPECT_EQ(harness::Seen()[0].text,
            "The selected number with 20 digits will be recreated!\rUse the 'Save Number' button To save it As a "
            "TXT file afterwards.\r\rNumber >>> 80652541151126017361\r\rDo you wish To Continue?");
  EXPECT_EQ(harness::Seen()[1].text, "8065254115 ... 1126017361\r\rDone, do you want to save now?");
  // The rebuild only replaces the number: no line is added, the boxes stay as the run had them.
  EXPECT_EQ(IndexOf(harness::Lines(), kWait), -1);
  EXPECT_EQ(harness::Lines().back(), kSeparator);
  EXPECT_FALSE(ctl::Checked(ctl::kFinal3));
  EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve));

  // With other final digits allowed the draws differ: the mismatch is reported, nothing is offered.
  ctl::SetChecked(ctl::kFinal3, true);
  Rebuild(number);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[1].caption, "Problem!");
  EXPECT_NE(harness::Seen()[1].text.find("not the selected one"), std::string::npos);
  EXPECT_NE(engine::NumberInMemory, number);
}

TEST_F(Generation, RebuildUsesTheRunsOwnNumberOfDigits) {
  // First digits 1 and 7, final digits 1 and 7, block size 4 (seed 10): the first candidate, 11,
  // gives the prime 7, one digit shorter than the run's N = 2.
  for (int id : {ctl::kFinal3, ctl::kFinal9, ctl::kFirst2, ctl::kFirst3, ctl::kFirst4, ctl::kFirst5, ctl::kFirst6,
                 ctl::kFirst8, ctl::kFirst9})
    ctl::SetChecked(id, false);
  SetField(ctl::kBlockSize, "4");
  Generate(2);
  ExpectReport("7", "A candidate with 2 digits was created in 1 / 0 / 0 attempt and it's in memory.", 10);
  Rebuild("7");
  EXPECT_EQ(engine::NumberInMemory, "7");
  EXPECT_EQ(gen::AttemptCount, 1);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[0].text.substr(0, 40), "The selected number with 1 digits will b");
  EXPECT_EQ(harness::Seen()[1].text, "7 ... 7\r\rDone, do you want to save now?");
}

TEST_F(Generation, RebuildOffersToSaveAndNoChangesNothing) {
  Generate(20);
  const std::string number = "47541973903671634267";
  const int64_t at = IndexOf(harness::Lines(), "Number >>> " + number);
  harness::ClickLine(at);
  engine::NumberInMemory = "1";
  harness::ResetDialogs();
  harness::Answer(dlg::Answer::No);
  harness::Click(ctl::kRetrieve);
  EXPECT_EQ(engine::NumberInMemory, "1");
  EXPECT_TRUE(ctl::Enabled(ctl::kRetrieve));

  const fs::path saved = folder_ / "rebuilt.txt";
  harness::Answer(dlg::Answer::Yes);
  harness::Answer(dlg::Answer::Yes);
  harness::AnswerText(saved.string());
  harness::Click(ctl::kRetrieve);
  EXPECT_EQ(engine::NumberInMemory, number);
  EXPECT_EQ(ReadFile(saved), number);
  EXPECT_TRUE(std::regex_match(harness::Lines().rbegin()[1],
                               std::regex(R"(\d\d:\d\d h - number saved in )" + saved.string())));

  // The first line of the list has no line above it and offers no rebuild.
  results::Clear();
  Generate(20);
  ASSERT_EQ(harness::Lines()[0], "Number >>> " + number);
  EXPECT_EQ(results::Data(0), 24);
  harness::ClickLine(0);
  EXPECT_FALSE(ctl::Enabled(ctl::kRetrieve));
}

TEST_F(Generation, LargeProcedureAcceptsTheFirstCandidateWithoutSmallFactors) {
  // With the default parameters the first candidate of 10,003 digits has no small prime factor.
  Generate(10003);
  const std::string number = engine::NumberInMemory;
  ASSERT_EQ(number.size(), 10003u);
  ExpectReport(number, "A candidate with 10003 digits was created in 0 / 1 / 1 attempts and it's in memory.", 10007);
  EXPECT_EQ(Counters(), "0 / 1 / 1");
  EXPECT_EQ(ctl::Text(ctl::kSegment), "1000");  // every exponent was tested
  EXPECT_EQ(ctl::Text(ctl::kDigitCount), "10,003");
  EXPECT_EQ(ctl::Text(ctl::kNumberDisplay), number.substr(0, 48) + "..." + number.substr(number.size() - 48));
}

TEST_F(Generation, LargeNumberIsRebuiltByTheLargeProcedure) {
  // 10,009 digits: the third candidate is the first without a small factor (2 / 1 / 1).
  Generate(10009);
  const std::string number = engine::NumberInMemory;
  EXPECT_EQ(Counters(), "2 / 1 / 1");
  const int64_t at = IndexOf(harness::Lines(), ListedLine(number));
  ASSERT_GE(at, 1);
  ctl::SetText(ctl::kSegment, "");
  RebuildLine(at);
  EXPECT_EQ(engine::NumberInMemory, number);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[1].text, number.substr(0, 10) + " ... " + number.substr(number.size() - 10) +
                                         "\r\rDone, do you want to save now?");
  EXPECT_EQ(ctl::Text(ctl::kSegment), "");  // a generation parameter: the rebuild leaves it alone
  EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
  EXPECT_FALSE(ctl::Enabled(ctl::kStop));

  // STOP ends such a rebuild like a run: the stop line, no save offer.
  harness::ClickLine(at);
  harness::ResetDialogs();
  harness::Answer(dlg::Answer::Yes);
  {
    StopClicker stop;
    harness::Click(ctl::kRetrieve);
    EXPECT_TRUE(stop.clicked);
  }
  EXPECT_EQ(harness::Seen().size(), 1u);
  EXPECT_TRUE(
      std::regex_match(harness::Lines().rbegin()[1], std::regex(R"(\d\d:\d\d h - Generation was stopped\.\.\.)")));
  EXPECT_EQ(IndexOf(harness::Lines(), kWait), -1);
  EXPECT_EQ(engine::NumberInMemory, "3");
  EXPECT_FALSE(ctl::Checked(ctl::kStop));
  EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
}

TEST_F(Generation, LargeProcedureKeepsALeadingZero) {
  // With 0 as the only first digit the accepted candidate keeps its "0": it is listed, counted,
  // written and rebuilt with it.
  for (int id = ctl::kFirst1; id <= ctl::kFirst9; ++id) ctl::SetChecked(id, false);
  ctl::SetChecked(ctl::kFirst0, true);
  Generate(10003);
  const std::string number = engine::NumberInMemory;
  ASSERT_EQ(number.size(), 10003u);
  EXPECT_EQ(number[0], '0');
  ExpectReport(number, "A candidate with 10003 digits was created in 14 / 1 / 1 attempts and it's in memory.", 10007);
  EXPECT_EQ(Counters(), "14 / 1 / 1");

  const int64_t at = IndexOf(harness::Lines(), ListedLine(number));
  ASSERT_GE(at, 1);
  RebuildLine(at);
  EXPECT_EQ(engine::NumberInMemory, number);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[1].caption, "Attention!");
}

TEST_F(Generation, PowerTestLeavesTheExponentIndexInTheSegmentField) {
  // The Segment field ends on the index of the exponent with an exact root, or on 1000.
  struct Case {
    unsigned long base, exponent, plus;
    int index;
  };
  const Case cases[] = {
      {12345, 7, 0, 2},     // 7 is the second exponent
      {3, 35, 0, 1},        // a 35th power is a 5th power first
      {2, 7933, 0, 1000},   // the last exponent
      {6789, 11, 0, 3},
      {6789, 11, 1, 0},     // one above a power
      {10, 400, 7, 0},      // a 401-digit non-power
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + "^" + std::to_string(c.exponent) + " + " + std::to_string(c.plus));
    BigInt x;
    mpz_ui_pow_ui(x.get(), c.base, c.exponent);
    mpz_add_ui(x.get(), x.get(), c.plus);
    ctl::SetText(ctl::kSegment, "");
    EXPECT_EQ(gen::PerfectPowerTest(x, true), c.index);
    EXPECT_EQ(ctl::Text(ctl::kSegment), std::to_string(c.index == 0 ? 1000 : c.index));
    ctl::SetText(ctl::kSegment, "5");
    EXPECT_EQ(gen::PerfectPowerTest(x, false), c.index);
    EXPECT_EQ(ctl::Text(ctl::kSegment), "5");  // the rebuild's test leaves the field alone
  }
}

TEST_F(Generation, StopEndsALargeRun) {
  // At 10,000 digits the first eight candidates all have small factors. STOP is ticked by a real
  // click once the first rejection is shown, and the run stops before its third candidate.
  bool clicked = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!clicked && ctl::Enabled(ctl::kStop) && ctl::Text(ctl::kAttemptCounter) == "1") {
      clicked = true;
      harness::Click(ctl::kStop);
    }
  });
  timer.start();
  Generate(10000);
  timer.stop();
  ASSERT_TRUE(clicked);
  const Lines lines = harness::Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines.rbegin()[1], std::regex(R"(\d\d:\d\d h - Generation was stopped\.\.\.)")))
      << lines.rbegin()[1];
  EXPECT_EQ(lines.back(), kSeparator);
  EXPECT_EQ(IndexOf(lines, kWait), -1);
  EXPECT_EQ(engine::NumberInMemory, "3");  // no candidate passed the small-factor test
  EXPECT_EQ(ctl::Text(ctl::kTotalDigits), "1");
  EXPECT_EQ(gen::AttemptCount, 2);
  EXPECT_EQ(ctl::Text(ctl::kAttemptCounter), "1");  // shown before the second candidate was built
  EXPECT_FALSE(ctl::Checked(ctl::kStop));
  EXPECT_FALSE(ctl::Enabled(ctl::kStop));
  EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
}

TEST_F(Generation, AnImpossibleSmallRunEndsAtTheAttemptLimit) {
  // Only final digit 1 at N = 1: all 21,001 candidates are tried, each with its worker round trips,
  // which short tasks make a matter of seconds.
  for (int id : {ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}) ctl::SetChecked(id, false);
  harness::AllowAttempts(gen::kAttemptLimit + 1);
  Generate(1);
  const Lines lines = harness::Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(
      lines[1],
      std::regex(R"(\d\d:\d\d h - The internal limit has been reached; it will not be possible to recreate the number, sorry!)")))
      << lines[1];
  EXPECT_EQ(lines[2], kSeparator);
  EXPECT_EQ(gen::AttemptCount, gen::kAttemptLimit + 1);
  EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(Generation, StopEndsASmallRunAndKeepsTheNumberInMemory) {
  struct Case {
    const char* what;
    int64_t n;
    int afterMs;
  };
  const Case cases[] = {
      // Only final digit 1 at N = 1: every candidate is 1, whose previous prime 0 is never accepted.
      {"impossible run, between candidates", 1, 0},
      // 20,000 digits below a raised "Large numbers start": one previous-prime search takes minutes.
      {"inside a long previous-prime search", 20000, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int id : {ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}) ctl::SetChecked(id, false);
    core::SetLimit(core::kLargeNumbersStart, 30000);
    engine::NumberInMemory = "4242";
    StopClicker stop(c.afterMs);
    Generate(c.n);
    ASSERT_TRUE(stop.clicked);
    const Lines lines = harness::Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d:\d\d h - Generation was stopped\.\.\.)"))) << lines[1];
    EXPECT_EQ(lines[2], kSeparator);
    EXPECT_EQ(engine::NumberInMemory, "4242");
    EXPECT_EQ(ctl::Text(ctl::kTotalDigits), "4");
    EXPECT_FALSE(ctl::Checked(ctl::kStop));
    EXPECT_FALSE(ctl::Enabled(ctl::kStop));
    EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
  }
  // The library's search works again after the stop.
  SetUp();
  Generate(20);
  EXPECT_EQ(engine::NumberInMemory, "47541973903671634267");
}

TEST_F(Generation, StopTickedDuringAnotherCommandIsClearedWhenItEnds) {
  // STOP is enabled while a file is verified; a tick then is consumed by no run and is withdrawn,
  // so the next large run is not stopped before its first candidate.
  const fs::path file = folder_ / "seven.txt";
  std::ofstream(file) << "7";
  harness::Answer(dlg::Answer::Yes);
  harness::AnswerText(file.string());
  {
    StopClicker stop;
    harness::Click(ctl::kVerifyFile);
    ASSERT_TRUE(stop.clicked);
  }
  EXPECT_EQ(engine::NumberInMemory, "7");
  EXPECT_FALSE(ctl::Checked(ctl::kStop));
  Generate(10003);
  EXPECT_EQ(engine::NumberInMemory.size(), 10003u);
  EXPECT_EQ(Counters(), "0 / 1 / 1");
}

// A run that needs more candidates than the test allows fails the test and is ended, so a broken
// report or rebuild cannot keep a test program busy until ctest gives up.
TEST_F(Generation, RunsEndAfterTheAttemptsATestAllows) {
  for (int id : {ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}) ctl::SetChecked(id, false);
  harness::AllowAttempts(2);  // this run needs 5
  EXPECT_NONFATAL_FAILURE(Generate(20), "more than the 2 this test allows");
  EXPECT_TRUE(std::regex_match(harness::Lines().rbegin()[1], std::regex(R"(\d\d:\d\d h - Generation was stopped\.\.\.)")));

  harness::ResetBounds();
  Generate(20);
  const std::string number = "80652541151126017361";
  ASSERT_EQ(engine::NumberInMemory, number);
  harness::AllowAttempts(2);
  EXPECT_NONFATAL_FAILURE(Rebuild(number), "more than the 2 this test allows");
  EXPECT_EQ(IndexOf(harness::Lines(), kWait), -1);  // it ended, and said nothing more
  ctl::SetChecked(ctl::kStop, false);

  // A test over its time: one previous-prime search of 20,000 digits takes minutes.
  harness::ResetBounds();
  harness::AllowSeconds(1);
  core::SetLimit(core::kLargeNumbersStart, 30000);
  EXPECT_NONFATAL_FAILURE(Generate(20000), "ran longer than its 1 s");
  EXPECT_TRUE(std::regex_match(harness::Lines().rbegin()[1], std::regex(R"(\d\d:\d\d h - Generation was stopped\.\.\.)")));
}

TEST_F(Generation, RefusedRuns) {
  struct Case {
    std::vector<int> untick;
    std::string n;
    std::string text;
    bool countersReset;
  };
  const Case cases[] = {
      {{ctl::kFinal1, ctl::kFinal3, ctl::kFinal7, ctl::kFinal9}, "20", "At least one final digit must be defined!", false},
      {{ctl::kFirst1, ctl::kFirst2, ctl::kFirst3, ctl::kFirst4, ctl::kFirst5, ctl::kFirst6, ctl::kFirst7, ctl::kFirst8,
        ctl::kFirst9},
       "20", "You need to define at least one initial digit!", false},
      {{}, "78000001", "This version is limited to 78,000,000 digits!", true},
      {{}, "0", "The number of digits must be at least 1!", true},
      {{}, "", "The number of digits must be at least 1!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.n);
    SetUp();
    for (int id : c.untick) ctl::SetChecked(id, false);
    for (int id : {ctl::kAttemptCounter, ctl::kPowerCounter, ctl::kPassedCounter}) ctl::SetText(id, "7");
    engine::NumberInMemory = "11";
    SetField(ctl::kTotalDigits, c.n);
    harness::Answer(dlg::Answer::Ok);
    harness::Click(ctl::kStartGeneration);
    ASSERT_EQ(harness::Seen().size(), 1u);
    EXPECT_EQ(harness::Seen()[0].caption, "Problem!");
    EXPECT_EQ(harness::Seen()[0].text, c.text);
    EXPECT_EQ(Counters(), c.countersReset ? "0 / 0 / 0" : "7 / 7 / 7");
    EXPECT_EQ(harness::Lines(), Lines{"start of test"});
    EXPECT_EQ(engine::NumberInMemory, "11");
    EXPECT_TRUE(ctl::Enabled(ctl::kStartGeneration));
  }
}

TEST_F(Generation, LineDataOnlyUpToTenMillionDigits) {
  gen::LastRunSeed = 1115;
  for (int64_t length : {int64_t{10'000'000}, int64_t{10'000'001}}) {
    SCOPED_TRACE(length);
    SetUp();
    engine::NumberInMemory.assign(static_cast<size_t>(length), '7');
    gen::ReportAccepted(length, 0);
    const int64_t at = results::Count() - 4;
    EXPECT_EQ(results::Text(at), "Number >>> " + std::string(54, '7') + "..." + std::string(54, '7'));
    const bool kept = length <= 10'000'000;
    EXPECT_EQ(results::Data(at), kept ? 1115 : 0);
    EXPECT_EQ(results::Data(at - 1), kept ? length : 0);
  }
  engine::NumberInMemory.clear();
}

TEST_F(Generation, SegmentPresets) {
  struct Case {
    size_t length;
    int item;
    std::string start, end;
    int selected;
  };
  const Case cases[] = {
      {1111, 2, "1012", "1111", 2},  // Last 100
      {1111, 0, "1112", "1111", 0},  // the heading: the empty segment after the number
      {1111, 1, "1", "1111", 1},     // All
      {1111, 5, "112", "1111", 5},   // 1000...
      {50, 2, "1", "50", 0},         // shorter than the preset
      {50000, 8, "1", "50000", 8},   // 50000...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " item " + std::to_string(c.item));
    engine::NumberInMemory.assign(c.length, '3');
    ctl::SetSelection(ctl::kSegmentPresets, c.item == 0 ? 1 : 0);
    harness::Choose(ctl::kSegmentPresets, c.item);
    EXPECT_EQ(ctl::Text(ctl::kSegmentStart), c.start);
    EXPECT_EQ(ctl::Text(ctl::kSegmentEnd), c.end);
    EXPECT_EQ(ctl::Selection(ctl::kSegmentPresets), c.selected);
    EXPECT_EQ(engine::DigitCount, static_cast<int64_t>(c.length));
  }
  engine::NumberInMemory.clear();
  harness::Choose(ctl::kSegmentPresets, 3);
  EXPECT_EQ(ctl::Selection(ctl::kSegmentPresets), 0);
}

TEST_F(Generation, DigitStatisticsOfTheChosenSegment) {
  engine::NumberInMemory = "1121";
  SetField(ctl::kSegmentStart, "1");
  SetField(ctl::kSegmentEnd, "4");
  results::Clear();
  harness::Click(ctl::kDigitStatistics);
  Lines lines = harness::Lines();
  ASSERT_EQ(lines.size(), 16u + 3u + 12u + 1u);
  EXPECT_EQ(lines[0], "Number >>> 1121");
  EXPECT_EQ(lines[2], "Segment analyzed from digit 1 to 4 (4)");
  EXPECT_EQ(lines[5], "  1                 3         0         0         0");
  EXPECT_EQ(lines[6], "  2                 1         1         4         0");
  EXPECT_EQ(lines[14], "Total               4");
  EXPECT_EQ(lines[16], "This statistic, once we have a number,is useless; it's only useful for observing and discovering anomalous");
  EXPECT_TRUE(std::regex_match(lines[17], std::regex(R"(patterns that were forced\. It's only used during the program's creation of the number\. Done in \d+\.\d{3} s)")));
  EXPECT_EQ(lines[19], "Segment analyzed from digit 4 to 1 (Reverse direction)");
  EXPECT_EQ(lines[23], "  2                 1         2         4         0");
  EXPECT_EQ(lines.back(), kSeparator);

  // A segment reaching outside the number is limited to it.
  SetField(ctl::kSegmentStart, "0");
  SetField(ctl::kSegmentEnd, "99");
  results::Clear();
  harness::Click(ctl::kDigitStatistics);
  lines = harness::Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Segment analyzed from digit 1 to 4 (4)");
  EXPECT_EQ(lines[5], "  1                 3         0         0         0");

  // Fields far beyond any number are limited before any arithmetic: the last digit alone.
  engine::NumberInMemory = "1234567890";
  ctl::SetText(ctl::kSegmentStart, "99999999999999999999");
  ctl::SetText(ctl::kSegmentEnd, "99999999999999999999");
  results::Clear();
  harness::Click(ctl::kDigitStatistics);
  lines = harness::Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Segment analyzed from digit 10 to 10 (1)");
  EXPECT_EQ(lines[4], "  0                 1         9         1         0");
  EXPECT_EQ(lines[5], "  1                 0        10         1         0");

  // No number: nothing happens.
  engine::NumberInMemory.clear();
  results::Clear();
  harness::Click(ctl::kDigitStatistics);
  EXPECT_TRUE(harness::Lines().empty());
}

TEST_F(Generation, SaveNumber) {
  engine::NumberInMemory.clear();
  harness::Answer(dlg::Answer::Ok);
  harness::Click(ctl::kSaveNumber);
  ASSERT_EQ(harness::Seen().size(), 1u);
  EXPECT_EQ(harness::Seen()[0].text, "There is currently no number generated in memory!");

  engine::NumberInMemory = "0012";
  const fs::path existing = folder_ / "existing.txt";
  const fs::path fresh = folder_ / "fresh.txt";
  std::ofstream(existing, std::ios::binary) << "old";
  fs::remove(fresh);

  // No to the replace question opens the dialog again with the same proposal.
  harness::ResetDialogs();
  harness::AnswerText(existing.string());
  harness::Answer(dlg::Answer::No);
  harness::AnswerText(fresh.string());
  harness::Click(ctl::kSaveNumber);
  const auto& seen = harness::Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, dlg::Kind::SaveFile);
  EXPECT_EQ(seen[0].caption, "Save the number to a file...");
  EXPECT_EQ(seen[0].filter, "TXT (*.txt)|*.txt");
  EXPECT_TRUE(std::regex_match(seen[0].start, std::regex(R"(Number_\d\d_\d\d_\d{4}_\d\d_\d\dh_4\.txt)"))) << seen[0].start;
  EXPECT_EQ(seen[1].caption, "The file already exists!");
  EXPECT_EQ(seen[1].text, "Do you want to replace the existing one?");
  EXPECT_EQ(seen[1].buttons, dlg::Buttons::YesNoCancel);
  EXPECT_EQ(seen[2].start, seen[0].start);
  EXPECT_EQ(ReadFile(existing), "old");
  EXPECT_EQ(ReadFile(fresh), "0012");
  EXPECT_TRUE(std::regex_match(harness::Lines().rbegin()[1], std::regex(R"(\d\d:\d\d h - number saved in )" + fresh.string())));
  EXPECT_EQ(harness::Lines().back(), kSeparator);

  // Cancel writes nothing and adds no line; Yes replaces.
  const size_t count = harness::Lines().size();
  harness::ResetDialogs();
  harness::AnswerText(existing.string());
  harness::Answer(dlg::Answer::Cancel);
  harness::Click(ctl::kSaveNumber);
  EXPECT_EQ(ReadFile(existing), "old");
  EXPECT_EQ(harness::Lines().size(), count);
  harness::AnswerText(existing.string());
  harness::Answer(dlg::Answer::Yes);
  harness::Click(ctl::kSaveNumber);
  EXPECT_EQ(ReadFile(existing), "0012");

  // A file that cannot be written: the message, no line.
  harness::ResetDialogs();
  harness::AnswerText((folder_ / "no such folder" / "n.txt").string());
  harness::Answer(dlg::Answer::Ok);
  const size_t before = harness::Lines().size();
  harness::Click(ctl::kSaveNumber);
  ASSERT_EQ(harness::Seen().size(), 2u);
  EXPECT_EQ(harness::Seen()[1].caption, "Problem!");
  // The program's own text, then the system's reason on a second line.
  EXPECT_EQ(harness::Seen()[1].text, "The file is being used by another application!\rNo such file or directory");
  EXPECT_EQ(harness::Lines().size(), before);

  // Saving onto a symbolic link replaces the file it points to and keeps the link.
  const fs::path link = folder_ / "link.txt";
  fs::remove(link);
  fs::create_symlink("existing.txt", link);
  harness::ResetDialogs();
  engine::NumberInMemory = "777";
  harness::AnswerText(link.string());
  harness::Answer(dlg::Answer::Yes);
  harness::Click(ctl::kSaveNumber);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(existing), "777");
}

TEST_F(Generation, LastNumberFileThatCannotBeWrittenIsReported) {
  // A folder in the file's place cannot be replaced by a file, even for root.
  const fs::path blocker = folder_ / "last_number.txt";
  fs::remove_all(blocker);
  fs::create_directory(blocker);
  Generate(20);
  fs::remove_all(blocker);
  const Lines lines = harness::Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(engine::NumberInMemory, "47541973903671634267");  // the run's result stands
  EXPECT_EQ(lines.rbegin()[1], "last_number.txt could not be written: Is a directory");
  EXPECT_EQ(lines.back(), kSeparator);
  EXPECT_TRUE(harness::Seen().empty());
}

}  // namespace
