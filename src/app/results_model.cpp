// The results list's model and view.
#include "app/results_model.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace results {
namespace {

// A line is painted clipped at the list's right edge; converting more than this for display is waste.
constexpr size_t kShownBytes = 1024;

// Keeps the results lines in one vector and shows them through a list view. Each change to the
// number of lines is bracketed by Qt's begin and end calls, so that attached views keep their rows
// in step. Painting comes back through data(), where Shown converts at most the first 1024 bytes,
// while TextAt still returns the whole line. In the view, QListView handles mouse and key input
// first, and only then is onUserEvent told, so the callback finds the new selection in place.
QString Shown(const std::string& text) {
  size_t n = text.size();
  if (n > kShownBytes) {
    // A two-byte character at offsets 1023 and 1024 would be split by this cut: the loop finds its
    // second byte at 1024, steps back to 1023 and leaves the character out whole.
    n = kShownBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // whole characters
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(n));
}

}  // namespace

int ResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
  if (role == Qt::DisplayRole) return Shown(lines_[static_cast<size_t>(index.row())].text);
  if (role == Qt::UserRole) return QVariant::fromValue<qlonglong>(lines_[static_cast<size_t>(index.row())].data);
  return {};
}

void ResultsModel::Append(std::string_view text) {
  const int row = static_cast<int>(lines_.size());
  beginInsertRows(QModelIndex(), row, row);
  lines_.push_back({std::string(text), 0});
  endInsertRows();
}

void ResultsModel::AppendMany(const std::vector<std::string>& lines) {
  // With nothing to add, the last row would come before the first, a range beginInsertRows does
  // not accept. Three lines added to five announce rows 5 to 7.
  if (lines.empty()) return;
  const int first = static_cast<int>(lines_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(lines.size()) - 1);
  lines_.reserve(lines_.size() + lines.size());
  for (const std::string& text : lines) lines_.push_back({text, 0});
  endInsertRows();
}

void ResultsModel::RemoveAt(int64_t line) {
  // The line must be from 0 to Count() - 1, because both the announced row and the erase need an
  // existing element.
  const int row = static_cast<int>(line);
  beginRemoveRows(QModelIndex(), row, row);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line));
  endRemoveRows();
}

void ResultsModel::RemoveAll() {
  beginResetModel();
  lines_.clear();
  lines_.shrink_to_fit();
  endResetModel();
}

ResultsModel& Model() {
  // Never destroyed: it outlives the window and the application object at exit.
  static ResultsModel* model = new ResultsModel;
  return *model;
}

ResultsView::ResultsView(QWidget* parent) : QListView(parent) {
  setModel(&Model());
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
}

int ResultsView::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ResultsView::Notify() {
  if (onUserEvent) onUserEvent();
}

void ResultsView::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  // Any button selects the line it presses (a right click too), so every click runs the list's rule.
  if (indexAt(event->position().toPoint()).isValid()) Notify();
}

void ResultsView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) Notify();
}

void ResultsView::keyPressEvent(QKeyEvent* event) {
  // The row is read before the base class handles the key, so a key that leaves the selection
  // alone, such as Down on the last line, reports nothing.
  const int before = SelectedRow();
  QListView::keyPressEvent(event);
  if (SelectedRow() != before) Notify();
}

}  // namespace results
