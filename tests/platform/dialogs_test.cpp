// The real dialogs behind the dialog module: line breaks, button sets, filters, no overwrite question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/dialogs.h"

namespace {

// Runs `answer` on the first modal dialog of type D that appears, as the user in front of it.
// The returned watch ends by itself once it answered; delete it to stop waiting.
template <class D>
QTimer* OnNextDialog(std::function<void(D*)> answer) {
  // The calls under test block until their dialog closes, so the answer has to come from a timer
  // that fires inside the dialog's own event loop.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    // Null while no modal widget is up or the active one is of another type; the timer then keeps
    // polling.
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!d) return;
    // Stopped before the answer runs: an answer that opens another dialog spins a nested event
    // loop, in which this timer would otherwise fire again.
    poll->stop();
    poll->deleteLater();
    answer(d);
  });
  poll->start(10);
  return poll;
}

class Dialogs : public testing::Test {
 protected:
  void SetUp() override { dlg::SetResponder({}); }  // the real dialogs
};

TEST_F(Dialogs, MessageBoxesShowCrAsLineBreaksAndReturnTheButtonClicked) {
  // YesNoCancel appears twice with different clicks, so the answer must follow the button and not
  // just the set.
  const struct {
    dlg::Buttons buttons;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton clicked;
    dlg::Answer answer;
  } cases[] = {
      {dlg::Buttons::Ok, QMessageBox::Ok, QMessageBox::Ok, dlg::Answer::Ok},
      {dlg::Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, dlg::Answer::No},
      {dlg::Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       QMessageBox::Cancel, dlg::Answer::Cancel},
      {dlg::Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       QMessageBox::Yes, dlg::Answer::Yes},
  };
  for (const auto& c : cases) {
    std::string caption, text;
    QMessageBox::StandardButtons shown;
    // Armed before the call, which returns only after the click; the locals captured by reference
    // therefore outlive their use.
    OnNextDialog<QMessageBox>([&, clicked = c.clicked](QMessageBox* box) {
      caption = box->windowTitle().toStdString();
      text = box->text().toStdString();
      shown = box->standardButtons();
      QTest::mouseClick(box->button(clicked), Qt::LeftButton);
    });
    // A lone CR and a CR LF pair each give one line break: "two\r\rthree" keeps its blank line,
    // while "three\r\nfour" gets no extra one.
    const dlg::Answer answer = dlg::Message("The file already exists!", "one\rtwo\r\rthree\r\nfour", c.buttons);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(caption, "The file already exists!");
    EXPECT_EQ(text, "one\ntwo\n\nthree\nfour");
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(Dialogs, FiltersAreWrittenWithBarsAndShownInQtsForm) {
  const struct {
    const char* written;
    const char* qt;
  } cases[] = {
      {"TXT (*.txt)|*.txt", "TXT (*.txt)"},
      {"Quorinell QZL (*.qzl)|*.qzl", "Quorinell QZL (*.qzl)"},
      {"Excel (*.xls)|*.xls|Text (*.txt)|*.txt", "Excel (*.xls);;Text (*.txt)"},
      {"", ""},
  };
  // Of each description and pattern pair only the description is kept, and pairs are joined by
  // ";;", so four fields become two filters.
  for (const auto& c : cases) EXPECT_EQ(dlg::QtFilter(c.written), c.qt) << c.written;
}

TEST_F(Dialogs, SavingOverAnExistingFileAsksNothingAndFoldersEndWithASeparator) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath("number.txt");
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  bool asked = false;
  QStringList filters;
  QString title;
  // Becomes null by itself if the watch answers and deletes its timer, so the later delete is
  // valid either way.
  QPointer<QTimer> question;
  OnNextDialog<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    filters = d->nameFilters();
    // A question of the dialog's own would show up as a message box over it.
    question = OnNextDialog<QMessageBox>([&](QMessageBox* box) {
      asked = true;
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::YesRole || box->buttonRole(b) == QMessageBox::AcceptRole) {
          // Agreeing closes the box, so an unexpected question fails the check on asked instead of
          // blocking the test.
          b->click();
          break;
        }
    });
    d->selectFile(existing);
    // accept() is protected in QFileDialog but public in QDialog; the virtual call still reaches
    // the file dialog's version.
    static_cast<QDialog*>(d)->accept();  // the Save or Choose button
  });
  const std::string chosen = dlg::SaveFile("Save the number to a file...", "TXT (*.txt)|*.txt",
                                           existing.toStdString());
  EXPECT_EQ(chosen, existing.toStdString());
  EXPECT_FALSE(asked);
  // With no question shown the watch is still polling, and would hold references to this test's
  // locals after it ends.
  delete question.data();
  EXPECT_EQ(title.toStdString(), "Save the number to a file...");
  EXPECT_EQ(filters, QStringList{"TXT (*.txt)"});
  QApplication::processEvents();

  OnNextDialog<QFileDialog>([&](QFileDialog* d) {
    static_cast<QDialog*>(d)->accept();  // the folder it opened in
  });
  const std::string folder = dlg::BrowseFolder("Define in which directory...", dir.path().toStdString());
  // dir.path() has no trailing separator, so the final "/" must come from BrowseFolder.
  EXPECT_EQ(folder, QDir::toNativeSeparators(dir.path()).toStdString() + "/");
}

}  // namespace
