// The harness over the real window: Qt's test events on the registered controls, a scripted responder.
#include "support/app_harness.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "app/control_registry.h"
#include "app/controls.h"
#include "app/main_window.h"
#include "app/results_list.h"
#include "app/startup.h"
#include "core/control_ids.h"
#include "generate/generation_state.h"

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// Tests drive the real window through this code: clicks and keys go in as Qt test events, and the
// dialogs they raise are answered from two queues, one for message boxes and one for the rest. A
// zero-interval timer compares the running test with its limits on attempts and time and forces an
// overlong run to stop. The state is shared by the whole process, so answers must be queued before
// the click that needs them, and the bounds are reset between tests while the window stays.
bool g_started = false;
int64_t g_allowedAttempts = kDefaultAttempts;
int g_allowedSeconds = kDefaultSeconds;
Clock::time_point g_testStart = Clock::now();
Clock::time_point g_endedAt{};  // when the bounds last ended a run, zero while none did
std::deque<dlg::Answer> g_answers;
std::deque<std::string> g_texts;
std::vector<dlg::Request> g_seen;

dlg::Reply Respond(const dlg::Request& request) {
  // Recorded before the queues are consulted, so an unscripted dialog is in the list too; Start
  // takes its failure text from there.
  g_seen.push_back(request);
  dlg::Reply reply;
  if (request.kind == dlg::Kind::Message) {
    if (g_answers.empty()) {
      ADD_FAILURE() << "message box with no scripted answer: \"" << request.caption << "\": "
                    << request.text;
      reply.answer = dlg::Answer::Cancel;
    } else {
      reply.answer = g_answers.front();
      g_answers.pop_front();
    }
  } else {
    if (g_texts.empty()) {
      ADD_FAILURE() << "dialog with no scripted answer: \"" << request.caption << "\" "
                    << request.text;
    } else {
      reply.text = g_texts.front();
      g_texts.pop_front();
    }
    reply.cancelled = reply.text.empty();
  }
  return reply;
}

void ProcessEvents() {
  // A fixed number of passes, not "until idle": handling one event can post others, and the bounds
  // timer is due again on every pass.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

QWidget* Control(int id) {
  QWidget* w = ctl::Widget(id);
  if (!w) ADD_FAILURE() << "no control " << id;
  return w;
}

std::string CurrentTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("(no test)");
}

// Runs on the window's timer, so also while a command drains its events between candidates.
void CheckBounds() {
  const Clock::time_point now = Clock::now();
  // Once a run was ended, the failure is not reported again; this only waits. ResetBounds alone
  // clears the mark, so the ten seconds cover whatever the test still does after the stop.
  if (g_endedAt != Clock::time_point{}) {
    if (now - g_endedAt > std::chrono::seconds(10)) {
      std::fprintf(stderr, "%s: the run did not end 10 s after it was stopped; ending the program\n",
                   CurrentTest().c_str());
      // Skips destructors and exit handlers, which could block on the run that is still going.
      std::_Exit(1);
    }
    return;
  }
  // The limit itself is allowed: with 1000, the count 1000 passes and 1001 ends the run.
  const bool tooMany = gen::AttemptCount > g_allowedAttempts;
  const bool tooLong = now - g_testStart > std::chrono::seconds(g_allowedSeconds);
  if (!tooMany && !tooLong) return;
  if (tooMany) {
    ADD_FAILURE() << "the run tried " << gen::AttemptCount << " candidates, more than the " << g_allowedAttempts
                  << " this test allows; it is ended";
  } else {
    ADD_FAILURE() << "the test ran longer than its " << g_allowedSeconds << " s; its run is ended";
  }
  g_endedAt = now;
  ctl::SetChecked(ctl::kStop, true);
  // Must follow the message above, which prints the real count; this overwrites it.
  gen::AttemptCount = gen::kAttemptLimit + 1;
}

}  // namespace

// Holds until the next ResetBounds, which runs as each test starts, so call it from within the
// test.
void AllowAttempts(int64_t attempts) { g_allowedAttempts = attempts; }

void AllowSeconds(int seconds) { g_allowedSeconds = seconds; }

void ResetBounds() {
  g_allowedAttempts = kDefaultAttempts;
  g_allowedSeconds = kDefaultSeconds;
  g_testStart = Clock::now();
  g_endedAt = Clock::time_point{};
  gen::AttemptCount = 0;
}

void Start() {
  if (g_started) return;
  // Set before the work, so a failed start-up is not tried again by a later call.
  g_started = true;
  if (!qApp) {
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "qz_gui_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // The responder has to be in place before start-up, which may already show a dialog.
  ResetDialogs();
  if (!startup::Run(QZ_BUILD_DIR)) ADD_FAILURE() << "start-up failed: " << (g_seen.empty() ? "" : g_seen.back().text);
  auto* bounds = new QTimer(qApp);
  QObject::connect(bounds, &QTimer::timeout, &CheckBounds);
  bounds->start(0);  // on every pass of the event loop, so also on every drain of a command
  ProcessEvents();
}

QWidget* Window() { return startup::Window(); }

void Click(int id) {
  QWidget* w = Control(id);
  if (!w) return;
  // A check box is clicked on its box, anything else in its middle.
  const QPoint at = qobject_cast<QCheckBox*>(w) ? QPoint(7, w->height() / 2) : w->rect().center();
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
  ProcessEvents();
}

void Type(int id, std::string_view text) {
  QWidget* w = Control(id);
  if (!w) return;
  QTest::keyClicks(w, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  ProcessEvents();
}

void PasteKeys(int id) {
  QWidget* w = Control(id);
  if (!w) return;
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  ProcessEvents();
}

void Choose(int id, int index) {
  auto* box = qobject_cast<QComboBox*>(Control(id));
  if (!box) return;
  // Checked here because the steps below address the list directly instead of clicking the box.
  if (!box->isEnabled() || index < 0 || index >= box->count()) {
    ADD_FAILURE() << "cannot choose item " << index << " of control " << id;
    return;
  }
  box->showPopup();
  ProcessEvents();
  QAbstractItemView* view = box->view();
  // Only moves the highlight; the Enter key below makes the choice, so the box signals it as for a
  // user.
  view->setCurrentIndex(box->model()->index(index, box->modelColumn()));  // where the arrow keys lead
  QTest::keyClick(view, Qt::Key_Return);
  ProcessEvents();
}

namespace {

void ClickLineWith(int64_t line, Qt::MouseButton button) {
  auto* view = qobject_cast<QAbstractItemView*>(Control(ctl::kResults));
  if (!view) return;
  const QModelIndex index = view->model()->index(static_cast<int>(line), 0);
  if (!index.isValid()) {
    ADD_FAILURE() << "no results line " << line;
    return;
  }
  // visualRect is relative to the viewport, so a line scrolled out of view would give a point
  // outside it.
  view->scrollTo(index);
  ProcessEvents();
  QTest::mouseClick(view->viewport(), button, Qt::NoModifier, view->visualRect(index).center());
  ProcessEvents();
}

}  // namespace

void ClickLine(int64_t line) { ClickLineWith(line, Qt::LeftButton); }

void RightClickLine(int64_t line) { ClickLineWith(line, Qt::RightButton); }

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  const int64_t n = results::Count();
  lines.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) lines.push_back(results::Text(i));
  return lines;
}

void Answer(dlg::Answer a) { g_answers.push_back(a); }

void AnswerText(std::string text) { g_texts.push_back(std::move(text)); }

// A reference to the live list: a further dialog or ResetDialogs can invalidate its elements.
const std::vector<dlg::Request>& Seen() { return g_seen; }

void ResetDialogs() {
  g_answers.clear();
  g_texts.clear();
  g_seen.clear();
  dlg::SetResponder(Respond);
}

}  // namespace harness
