// What reaches the dispatcher: user events do, changes made by code and events taken while a command
// drains the queue do not; EXIT and the close request set the quit flag.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "app/command_guard.h"
#include "app/control_registry.h"
#include "app/controls.h"
#include "app/dispatch.h"
#include "app/event_loop.h"
#include "app/results_list.h"
#include "support/app_harness.h"

namespace {

class Dispatch : public testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
  void SetUp() override {
    harness::ResetDialogs();
    loop::QuitRequested = false;
  }
  void TearDown() override { loop::QuitRequested = false; }
};

TEST_F(Dispatch, ExitAndTheCloseRequestSetTheQuitFlagWithoutAQuestion) {
  harness::Click(ctl::kExit);
  EXPECT_TRUE(loop::QuitRequested);
  loop::QuitRequested = false;
  harness::Window()->close();
  EXPECT_TRUE(loop::QuitRequested);
  EXPECT_TRUE(harness::Window()->isVisible());  // the window goes at shut-down
  EXPECT_TRUE(harness::Seen().empty());
}

TEST_F(Dispatch, ControlsWithoutACommandHaveNone) {
  for (int id : {1, 2, 3, 17, 19, 28, 29, 34, 38, 47, 51, 53, 58, 67, 113, 114, 115})
    EXPECT_EQ(dispatch::CommandOf(id), nullptr) << id;
  EXPECT_NE(dispatch::CommandOf(ctl::kExit), nullptr);
}

TEST_F(Dispatch, TypingAndChangesMadeByCodeReachNoCommand) {
  const long long before = dispatch::EventsTaken();
  harness::Type(ctl::kTotalDigits, "25");
  ctl::SetText(ctl::kTotalDigits, "1111");
  ctl::SetChecked(ctl::kFinal1, false);
  ctl::SetChecked(ctl::kFinal1, true);
  ctl::SetSelection(ctl::kSegmentPresets, 2);
  ctl::SetSelection(ctl::kSegmentPresets, 0);
  ctl::SetSelection(ctl::kLimits, 3);
  ctl::SetSelection(ctl::kLimits, 0);
  results::Append("a line");
  results::Select(results::Count() - 1);
  results::ScrollResultsToEnd();
  results::Remove(results::Count() - 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(dispatch::EventsTaken(), before);
}

TEST_F(Dispatch, UserEventsOnButtonsBoxesListsAndLinesReachTheDispatcher) {
  const long long start = dispatch::EventsTaken();
  harness::Click(ctl::kStop);  // a check box without a command is still an event
  harness::Click(ctl::kStop);
  EXPECT_EQ(dispatch::EventsTaken(), start + 2);
  EXPECT_FALSE(ctl::Checked(ctl::kStop));

  harness::Choose(ctl::kChaos, 2);
  EXPECT_EQ(ctl::Selection(ctl::kChaos), 2);
  EXPECT_EQ(dispatch::EventsTaken(), start + 3);
  ctl::SetSelection(ctl::kChaos, 4);

  harness::ClickLine(3);
  EXPECT_EQ(results::Selected(), 3);
  EXPECT_EQ(dispatch::EventsTaken(), start + 4);
  // The arrow keys move the selection: an event; a key that moves nothing is none.
  QWidget* list = ctl::Widget(ctl::kResults);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(results::Selected(), 4);
  EXPECT_EQ(dispatch::EventsTaken(), start + 5);
  QTest::keyClick(list, Qt::Key_Shift);
  EXPECT_EQ(dispatch::EventsTaken(), start + 5);
  results::Select(-1);
}

TEST_F(Dispatch, EventsTakenWhileACommandDrainsAreDiscarded) {
  const long long before = dispatch::EventsTaken();
  {
    cmd::Scope running;
    QTimer::singleShot(0, [] {
      QTest::mouseClick(ctl::Widget(ctl::kExit), Qt::LeftButton);
      QTest::mouseClick(ctl::Widget(ctl::kStop), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
      harness::Window()->close();
    });
    for (int i = 0; i < 5; ++i) cmd::DrainEvents();
    // Native behaviour goes on: the tick given while draining stays.
    EXPECT_TRUE(ctl::Checked(ctl::kStop));
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(loop::QuitRequested);
  EXPECT_EQ(dispatch::EventsTaken(), before);
  ctl::SetChecked(ctl::kStop, false);
  // Afterwards a new click is needed, and it counts.
  harness::Click(ctl::kExit);
  EXPECT_TRUE(loop::QuitRequested);
}

}  // namespace
