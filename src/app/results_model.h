// The results list's storage and view: a flat model of text + 64-bit data lines and a list view over it.
#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace results {

// One entry per line; the view asks only for the lines it paints.
class ResultsModel : public QAbstractListModel {
 public:
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Append(std::string_view text);
  void AppendMany(const std::vector<std::string>& lines);
  int64_t Count() const { return static_cast<int64_t>(lines_.size()); }
  const std::string& TextAt(int64_t line) const { return lines_[static_cast<size_t>(line)].text; }
  int64_t DataAt(int64_t line) const { return lines_[static_cast<size_t>(line)].data; }
  void SetDataAt(int64_t line, int64_t value) { lines_[static_cast<size_t>(line)].data = value; }
  void RemoveAt(int64_t line);
  void RemoveAll();

 private:
  struct Line {
    std::string text;
    int64_t data = 0;
  };
  std::vector<Line> lines_;
};

// The program-wide lines; they exist before and apart from any view.
ResultsModel& Model();

// Single selection, one font, equal line heights. Tells `onUserEvent` about what the user did
// (a click on a line, a key that moved the selection), never about changes made by code.
class ResultsView : public QListView {
 public:
  explicit ResultsView(QWidget* parent);
  std::function<void()> onUserEvent;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Notify();
  int SelectedRow() const;
};

}  // namespace results
