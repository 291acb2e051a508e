// The results-list operations every command uses, over the program-wide model and the window's view.
#include "app/results_list.h"

#include <QItemSelectionModel>
#include <QTimer>

#include "app/control_registry.h"
#include "app/results_model.h"
#include "core/control_ids.h"
#include "core/program_constants.h"

namespace results {
namespace {

// Adds, reads and selects result lines by number. Text and data go to the program-wide model,
// while selection, scrolling and repainting go to the view; without a view those steps do nothing
// and Selected gives -1. The two wait-line values tie the operations together: AppendWaitLine sets
// both, RemoveWaitLine finds its line by the count, and Clear also drops the flag.
int64_t g_waitLineCount = 0;
bool g_waitLineShown = false;

ResultsView* View() { return dynamic_cast<ResultsView*>(ctl::Widget(ctl::kResults)); }

// The model's text and data accessors index their vector unchecked, so line numbers from callers
// are tested here first. With 5 lines, 0 to 4 pass; -1 and 5 do not.
bool Valid(int64_t line) { return line >= 0 && line < Model().Count(); }

// Scrolling needs the view's layout of every line; done once per pass of the event loop, however
// many lines a command adds meanwhile.
void ScrollToEndSoon() {
  static bool pending = false;
  if (pending || !View()) return;
  pending = true;
  QTimer::singleShot(0, [] {
    pending = false;
    // The view is looked up again because it may have gone between the request and this pass.
    if (ResultsView* v = View()) v->scrollToBottom();
  });
}

}  // namespace

const std::string& Separator() {
  static const std::string line(core::kSeparatorLength, '-');
  return line;
}

void Append(std::string_view text) { Model().Append(text); }

void AppendMany(const std::vector<std::string>& lines) { Model().AppendMany(lines); }

int64_t Count() { return Model().Count(); }

std::string Text(int64_t line) { return Valid(line) ? Model().TextAt(line) : std::string(); }

int64_t Data(int64_t line) { return Valid(line) ? Model().DataAt(line) : 0; }

void SetData(int64_t line, int64_t value) {
  if (Valid(line)) Model().SetDataAt(line, value);
}

void Remove(int64_t line) {
  if (Valid(line)) Model().RemoveAt(line);
}

void Clear() {
  Model().RemoveAll();
  g_waitLineShown = false;
}

int64_t Selected() {
  ResultsView* v = View();
  if (!v || !v->selectionModel()) return -1;
  const QModelIndexList rows = v->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void Select(int64_t line) {
  ResultsView* v = View();
  if (!v || !v->selectionModel()) return;
  QItemSelectionModel* s = v->selectionModel();
  {
    // Blocking the selection model's signals also keeps the change from the view, hence the
    // explicit repaint at the end.
    const QSignalBlocker block(s);
    if (!Valid(line)) {
      s->clearSelection();
      s->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
      const QModelIndex m = Model().index(static_cast<int>(line), 0);
      s->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      v->scrollTo(m);
    }
  }
  v->viewport()->update();
}

void ScrollResultsToEnd() {
  // Selecting the last line and clearing the selection again leaves the end in view, nothing selected.
  Select(-1);
  ScrollToEndSoon();
}

void ClearNotesIfShown() {
  if (Count() < 2) return;
  const std::string& line = Model().TextAt(1);
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return;
  // Trimming "  N O T E S  " gives first 2 and last 10, so 9 characters are compared.
  const size_t last = line.find_last_not_of(' ');
  if (line.compare(first, last - first + 1, "N O T E S") == 0) Clear();
}

void SetWaitLineCount(int64_t count) { g_waitLineCount = count; }

int64_t WaitLineCount() { return g_waitLineCount; }

void RemoveWaitLine() {
  // The count is one past the line's index: appended as the sixth line, it is recorded as 6 and
  // removed at index 5.
  if (g_waitLineCount != 0) Remove(g_waitLineCount - 1);
  g_waitLineShown = false;
}

void AppendWaitLine(std::string_view text) {
  Append(text);
  g_waitLineCount = Count();
  g_waitLineShown = true;
}

bool WaitLineShown() { return g_waitLineShown; }

// Calls do not nest: one ResumeRedraw turns painting back on after several suspensions.
void SuspendRedraw() {
  if (ResultsView* v = View()) v->setUpdatesEnabled(false);
}

void ResumeRedraw() {
  if (ResultsView* v = View()) {
    v->setUpdatesEnabled(true);
    v->viewport()->update();
  }
}

}  // namespace results
