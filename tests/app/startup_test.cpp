// Start-up's tables, and its fatal path: a missing primality library is reported in a real message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/program.h"
#include "app/startup.h"
#include "calc/operation_entries.h"
#include "core/program_tables.h"
#include "engine/primality_binding.h"
#include "platform/dialogs.h"

namespace {

// Filled while the message box is still open, because neither the box nor the window exists any
// more when program::Run returns.
struct SeenBox {
  std::string title, text;
  QMessageBox::StandardButtons buttons;
  bool windowShown = false;
};

// Answers the first real message box with its OK button, as a user would.
void AnswerRealBoxWithOk(SeenBox* seen) {
  // Lives on the heap because this function returns before any box opens. The timer deletes itself
  // after answering, and the SeenBox passed in has to outlive it.
  QTimer* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No message box is open yet, so the timer keeps running and looks again 10 ms later.
    if (!box) return;
    // Stopped before the click so that no further tick can handle the same box twice.
    poll->stop();
    seen->title = box->windowTitle().toStdString();
    seen->text = box->text().toStdString();
    seen->buttons = box->standardButtons();
    seen->windowShown = startup::Window() && startup::Window()->isVisible();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    // Deferred deletion, since this code is running inside the timer's own signal.
    poll->deleteLater();
  });
  poll->start(10);
}

TEST(Startup, MissingPrimalityLibraryShowsErroAndEndsWithExitCodeZero) {
  // An empty responder takes scripted answers out of the way, so a real box appears for the timer
  // to find.
  dlg::SetResponder({});  // the real dialog
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  SeenBox seen;
  // Must be started before Run, which does not return until the box has been answered.
  AnswerRealBoxWithOk(&seen);
  const int code = program::Run(empty.path().toStdString());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(seen.title, "Erro");
  EXPECT_EQ(seen.text, engine::PrimalityLibraryFileName() + " not found");
  // The check above ties the message to the function that names the library; this one fixes the
  // actual file name, so a change in that function is noticed too.
  EXPECT_EQ(seen.text, "libmpug.so not found");
  EXPECT_EQ(seen.buttons, QMessageBox::Ok);
  EXPECT_TRUE(seen.windowShown);  // the window is on the screen under the message
  EXPECT_EQ(startup::Window(), nullptr);  // and gone after shut-down
  EXPECT_FALSE(engine::PrimalityLibraryBound());
}

// The 41 entries split into 0-6 for verdicts, 7-10 empty, 11-29 for the nineteen "through" texts,
// and 30-40 empty.
TEST(Startup, VerdictTextsFillTheirRangesAndLeaveTheRestEmpty) {
  core::BuildVerdicts(calc::OperationEntries());
  const char* verdicts[] = {"NOT prime", "It could be a prime", "Is prime", "Is composite",
                            "Possible prime", "Not done", "Timeout"};
  // Has to stop the test on a mismatch, because the loop indexes all 41 entries.
  ASSERT_EQ(core::TestVerdict.size(), 41u);
  for (size_t i = 0; i < 41; ++i) {
    SCOPED_TRACE(i);
    if (i <= 6)
      EXPECT_EQ(core::TestVerdict[i], verdicts[i]);
    else if (i >= 11 && i <= 29)
      EXPECT_EQ(core::TestVerdict[i].rfind("through ", 0), 0u);
    else
      EXPECT_EQ(core::TestVerdict[i], "");
  }
  EXPECT_EQ(core::TestVerdict[11], "through addition");
  EXPECT_EQ(core::TestVerdict[21], "through shift left (* 2^n)");
  EXPECT_EQ(core::TestVerdict[29], "through GCF M");
}

// Keys are compared as text, not as numbers: "069" and "+69" must not find the entry for "69". The
// codes do not follow the key order throughout, since "103" gives 17, "102" gives 18 and "100"
// gives 19.
TEST(Startup, OperationMapKnowsTheNineteenOperationButtonsOnly) {
  core::BuildOperationMap(calc::OperationEntries());
  const std::pair<const char*, int64_t> operations[] = {
      {"69", 1},  {"70", 2},  {"71", 3},  {"72", 4},  {"77", 5},  {"78", 6},  {"79", 7},
      {"80", 8},  {"85", 9},  {"86", 10}, {"87", 11}, {"88", 12}, {"93", 13}, {"94", 14},
      {"95", 15}, {"96", 16}, {"103", 17}, {"102", 18}, {"100", 19}};
  EXPECT_EQ(core::OperationMap.size(), 19u);
  for (const auto& [key, code] : operations) {
    const auto it = core::OperationMap.find(key);
    // Ends the test if the key is missing, before the iterator is dereferenced.
    ASSERT_NE(it, core::OperationMap.end()) << key;
    EXPECT_EQ(it->second, code) << key;
  }
  for (const char* other : {"0", "20", "68", "81", "101", "104", "114", "069", "+69", ""})
    EXPECT_EQ(core::OperationMap.count(other), 0u) << other;
}

// The box numbers skip 7: "u9" ends at 6 and "f1" starts at 8. "f0" comes last, at 17, not before
// "f1".
TEST(Startup, DigitBoxKeysNameTheDigitCheckBoxes) {
  core::BuildDigitBoxKeys();
  const std::pair<const char*, int> keys[] = {
      {"u1", 3}, {"u3", 4}, {"u7", 5}, {"u9", 6},  {"f1", 8},  {"f2", 9},  {"f3", 10},
      {"f4", 11}, {"f5", 12}, {"f6", 13}, {"f7", 14}, {"f8", 15}, {"f9", 16}, {"f0", 17}};
  EXPECT_EQ(core::DigitBoxKeys.size(), 14u);
  // at() throws for a missing key instead of inserting an empty entry, so the lookup cannot alter
  // the map.
  for (const auto& [key, box] : keys) EXPECT_EQ(core::DigitBoxKeys.at(key), box) << key;
}

}  // namespace
