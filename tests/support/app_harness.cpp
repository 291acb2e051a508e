// The harness over the real window: Qt's test events on the registered controls, a scripted responder.
#include "support/app_harness.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <deque>

#include "app/control_ids.h"
#include "app/control_registry.h"
#include "app/main_window.h"
#include "app/results_list.h"
#include "app/startup.h"

namespace harness {
namespace {

bool g_started = false;
std::deque<dlg::Answer> g_answers;
std::deque<std::string> g_texts;
std::vector<dlg::Request> g_seen;

dlg::Reply Respond(const dlg::Request& request) {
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

}  // namespace

void Start() {
  if (g_started) return;
  g_started = true;
  if (!qApp) {
    static int argc = 1;
    static char name[] = "qz_gui_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  ResetDialogs();
  if (!startup::Run(QZ_BUILD_DIR)) ADD_FAILURE() << "start-up failed: " << (g_seen.empty() ? "" : g_seen.back().text);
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
  if (!box->isEnabled() || index < 0 || index >= box->count()) {
    ADD_FAILURE() << "cannot choose item " << index << " of control " << id;
    return;
  }
  box->showPopup();
  ProcessEvents();
  QAbstractItemView* view = box->view();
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

const std::vector<dlg::Request>& Seen() { return g_seen; }

void ResetDialogs() {
  g_answers.clear();
  g_texts.clear();
  g_seen.clear();
  dlg::SetResponder(Respond);
}

}  // namespace harness
