// The results list: the start-up notes, the line operations every command uses, and a bulk load.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>

#include <string>
#include <vector>

#include "app/control_registry.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "support/app_harness.h"

namespace {

// Drives the program's one results list through the results functions and checks it by reading
// back lines, data numbers and the selection. The program is started once for the suite, and the
// list carries over from test to test. The first test therefore reads what start-up left, and the
// later ones call Fill or Clear before adding lines of their own, so that line numbers start from
// 0 again.
class ResultsList : public testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
  static void Fill(const std::vector<std::string>& lines) {
    results::Clear();
    results::AppendMany(lines);
  }
};

// Runs first: the notes are what start-up left in the list.
TEST_F(ResultsList, StartsWithTheTwentyOneNotes) {
  const std::vector<std::string> lines = harness::Lines();
  ASSERT_EQ(lines.size(), 21u);
  const std::string separator(122, '-');
  EXPECT_EQ(results::Separator(), separator);
  for (size_t i : {0u, 2u, 20u}) EXPECT_EQ(lines[i], separator) << i;
  EXPECT_EQ(lines[1], std::string(55, ' ') + "N O T E S");
  for (size_t i : {6u, 9u, 11u, 14u, 16u, 19u}) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[3].rfind("Attention! These early versions", 0), 0u);
  EXPECT_EQ(lines[15], "Check the program's link regularly to see if I've released a new version with bug fixes.");
  EXPECT_FALSE(lines[17].empty());
  EXPECT_FALSE(lines[18].empty());
  for (int64_t i = 0; i < results::Count(); ++i) EXPECT_EQ(results::Data(i), 0) << i;
  EXPECT_EQ(results::Selected(), -1);
  EXPECT_EQ(results::WaitLineCount(), 0);
}

TEST_F(ResultsList, ClearNotesIfShownEmptiesOnlyTheNotes) {
  const struct {
    std::vector<std::string> lines;
    bool cleared;
  } cases[] = {
      {{"-", "   N O T E S   "}, true},
      {{"x", "N O T E S"}, true},
      {{"N O T E S"}, false},
      {{"a", "N O T E S x"}, false},
      {{"a", "NOTES"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    Fill(c.lines);
    results::ClearNotesIfShown();
    EXPECT_EQ(results::Count(), c.cleared ? 0 : static_cast<int64_t>(c.lines.size()))
        << (c.lines.size() > 1 ? c.lines[1] : "");
  }
}

TEST_F(ResultsList, LinesOutsideTheListReadEmptyAndIgnoreWrites) {
  Fill({"first", "second"});
  results::SetData(1, -42);
  results::SetData(-1, 5);
  results::SetData(2, 5);
  results::Remove(2);
  results::Remove(-1);
  EXPECT_EQ(results::Count(), 2);
  EXPECT_EQ(results::Data(1), -42);
  EXPECT_EQ(results::Data(0), 0);
  // A line number cut to 32 bits would turn 1 << 40 into 0 and read "first", so the empty text
  // shows that the number is not narrowed on the way.
  for (int64_t line : {int64_t{-1}, int64_t{2}, int64_t{1} << 40}) {
    EXPECT_EQ(results::Text(line), "");
    EXPECT_EQ(results::Data(line), 0);
  }
}

TEST_F(ResultsList, TheWaitLineIsRemovedByItsCount) {
  Fill({"a", "b"});
  results::SetWaitLineCount(0);
  results::RemoveWaitLine();
  EXPECT_EQ(results::Count(), 2);
  results::AppendWaitLine("PLEASE WAIT...");
  results::Append("c");
  EXPECT_EQ(results::WaitLineCount(), 3);
  results::RemoveWaitLine();
  EXPECT_EQ(harness::Lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ResultsList, DataStaysWithItsLineWhenLinesAboveAreRemoved) {
  Fill({"a", "b", "c"});
  results::SetData(2, 7);
  results::Remove(0);
  EXPECT_EQ(results::Text(1), "c");
  EXPECT_EQ(results::Data(1), 7);
}

TEST_F(ResultsList, ScrollingToTheEndShowsTheLastLineAndSelectsNothing) {
  std::vector<std::string> lines;
  for (int i = 0; i < 500; ++i) lines.push_back("line " + std::to_string(i));
  Fill(lines);
  results::Select(10);
  EXPECT_EQ(results::Selected(), 10);
  EXPECT_EQ(ctl::Selection(ctl::kResults), 10);
  results::ScrollResultsToEnd();
  QCoreApplication::processEvents();
  EXPECT_EQ(results::Selected(), -1);
  auto* view = qobject_cast<QAbstractItemView*>(ctl::Widget(ctl::kResults));
  const QRect last = view->visualRect(view->model()->index(499, 0));
  EXPECT_TRUE(view->viewport()->rect().intersects(last));
}

TEST_F(ResultsList, HoldsManyLongLinesWithTheirData) {
  results::Clear();
  results::SuspendRedraw();
  const std::string longLine(1'000'000, '7');
  for (int64_t i = 0; i < 300'000; ++i) {
    results::Append(i % 100'000 == 0 ? longLine : "Number >>> " + std::to_string(i));
    results::SetData(i, i * 3 - 1);
  }
  results::ResumeRedraw();
  results::ScrollResultsToEnd();
  QCoreApplication::processEvents();
  EXPECT_EQ(results::Count(), 300'000);
  EXPECT_EQ(results::Text(100'000), longLine);
  EXPECT_EQ(results::Text(299'999), "Number >>> 299999");
  EXPECT_EQ(results::Data(299'999), 299'999 * 3 - 1);
  harness::ClickLine(200'000);
  EXPECT_EQ(results::Selected(), 200'000);
  results::Clear();
  EXPECT_EQ(results::Count(), 0);
  EXPECT_EQ(results::Selected(), -1);
}

}  // namespace
