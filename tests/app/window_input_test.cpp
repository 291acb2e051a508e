// What the user can put into the window: digits-only fields, the length limit, the web link's look.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "app/control_registry.h"
#include "app/control_widgets.h"
#include "app/controls.h"
#include "platform/clipboard.h"
#include "support/app_harness.h"

namespace {

// Drives the real window's fields with simulated key presses, pastes and hover events, then reads
// the result back from the controls. The window is started once for the whole suite, so a field's
// text carries over from one test to the next unless a test sets it. The dialog record is reset
// before each test, and TearDown fails a test that caused a dialog, so refused input has to be
// dropped silently.
class WindowInput : public testing::Test {
 protected:
  static void SetUpTestSuite() { harness::Start(); }
  void SetUp() override { harness::ResetDialogs(); }
  void TearDown() override { EXPECT_TRUE(harness::Seen().empty()); }

  static void Paste(int id) {
    QWidget* w = ctl::Widget(id);
    // End puts the cursor behind the existing text and drops a selection, so the paste appends:
    // "9" and a clipboard of "x1\r\n2y" give "912".
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  }
};

constexpr int kDigitFields[] = {19, 31, 33, 39, 62, 64, 68, 109};

TEST_F(WindowInput, DigitFieldsRefuseTypedNonDigits) {
  for (int id : kDigitFields) {
    ctl::SetText(id, "");
    harness::Type(id, "1a2 -b3.");
    EXPECT_EQ(ctl::Text(id), "123") << id;
  }
  ctl::SetText(ctl::kWorkDir, "");
  harness::Type(ctl::kWorkDir, "a/b 1");
  EXPECT_EQ(ctl::Text(ctl::kWorkDir), "a/b 1");
}

TEST_F(WindowInput, APasteKeepsItsDigitsAndDropsTheRest) {
  const struct {
    const char* before;
    const char* clipboard;
    const char* after;
  } cases[] = {
      {"", "12 345-678", "12345678"},
      {"9", "x1\r\n2y", "912"},
      {"55", "no digits", "55"},
  };
  for (const auto& c : cases) {
    for (int id : {ctl::kTotalDigits, ctl::kSegmentStart}) {
      ctl::SetText(id, c.before);
      clip::SetText(c.clipboard);
      Paste(id);
      EXPECT_EQ(ctl::Text(id), c.after) << id << " <- " << c.clipboard;
    }
  }
}

TEST_F(WindowInput, NumberFieldsTakeAtMostTenThousandCharacters) {
  for (int id : {ctl::kYourNumber, ctl::kOperand}) {
    // One below the limit: of the two typed characters the 9 fits as number 10,000 and the 8 is
    // refused.
    ctl::SetText(id, std::string(9999, '7'));
    harness::Type(id, "98");
    EXPECT_EQ(ctl::Text(id).size(), 10000u) << id;
    ctl::SetText(id, "");
  }
  ctl::SetText(ctl::kOperand, "2");
}

TEST_F(WindowInput, WebLinkIsBlueAndTurnsBlackUnderTheMouse) {
  auto* link = dynamic_cast<ui::WebLink*>(ctl::Widget(ctl::kWebsite));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->ShownColour(), QColor(0, 0, 255));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // sendEvent delivers before it returns, so the new colour can be read at once.
  QCoreApplication::sendEvent(link, &enter);
  EXPECT_EQ(link->ShownColour(), QColor(0, 0, 0));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(link, &leave);
  EXPECT_EQ(link->ShownColour(), QColor(0, 0, 255));
}

}  // namespace
