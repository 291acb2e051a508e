// Control helpers: each one looks the widget up by number and speaks to it by its kind.
#include "app/controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QWidget>

#include <array>

#include "app/control_registry.h"

namespace ctl {
namespace {

// A fixed array indexed by control number holds plain pointers to the widgets and owns none of
// them. The helpers find their widget through Widget(), then pick the right Qt call by casting to
// the widget's class. An unknown number or a widget of another kind is no error: reads give an
// empty, zero, false or -1 result and writes do nothing. Nothing here notices a widget being
// destroyed, so UnregisterAll has to run before stale pointers could be used.
std::array<QWidget*, kControlCount>& Table() {
  static std::array<QWidget*, kControlCount> table{};
  return table;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void Register(int id, QWidget* widget) {
  // A number outside the table is dropped silently; registering a number again replaces the
  // earlier widget.
  if (id >= 0 && id < kControlCount) Table()[static_cast<size_t>(id)] = widget;
}

void UnregisterAll() { Table().fill(nullptr); }

QWidget* Widget(int id) {
  return id >= 0 && id < kControlCount ? Table()[static_cast<size_t>(id)] : nullptr;
}

// Tries the classes in turn; subclasses match too, so a DigitField reads as a QLineEdit and a
// WebLink as a QAbstractButton.
std::string Text(int id) {
  QWidget* w = Widget(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
  return {};
}

// Drop-down lists have no branch here: their text follows the selected item, which SetSelection
// changes.
void SetText(int id, std::string_view text) {
  QWidget* w = Widget(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Keeps a text set by a command from being reported to listeners as an edit.
    const QSignalBlocker block(e);
    e->setText(Q(text));
    // setText leaves the cursor at the end, which would scroll a long number to its last digits;
    // this shows its beginning.
    e->setCursorPosition(0);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(Q(text));
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(Q(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(Q(text));
  }
}

bool Checked(int id) {
  auto* b = qobject_cast<QAbstractButton*>(Widget(id));
  return b && b->isChecked();
}

void SetChecked(int id, bool checked) {
  if (auto* b = qobject_cast<QAbstractButton*>(Widget(id))) {
    const QSignalBlocker block(b);
    b->setChecked(checked);
  }
}

bool Enabled(int id) {
  QWidget* w = Widget(id);
  // Qt also reports false when a parent widget is disabled.
  return w && w->isEnabled();
}

void SetEnabled(int id, bool enabled) {
  if (QWidget* w = Widget(id)) w->setEnabled(enabled);
}

int Selection(int id) {
  QWidget* w = Widget(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
    QItemSelectionModel* s = v->selectionModel();
    if (!s) return -1;
    // An empty selection gives -1, the same answer as a missing widget.
    const QModelIndexList rows = s->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
  }
  return -1;
}

void SetSelection(int id, int index) {
  QWidget* w = Widget(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    c->setCurrentIndex(index);
  } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
    QItemSelectionModel* s = v->selectionModel();
    if (!s || !v->model()) return;
    // The view also learns of selection changes through these signals, so blocking them makes the
    // explicit viewport update below necessary.
    const QSignalBlocker block(s);
    if (index < 0 || index >= v->model()->rowCount()) {
      s->clearSelection();
      // Clearing the selection leaves the current index in place; resetting it as well keeps
      // keyboard movement from continuing at the old line.
      s->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
      const QModelIndex m = v->model()->index(index, 0);
      s->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      v->scrollTo(m);
    }
    v->viewport()->update();
  }
}

int ItemCount(int id) {
  auto* c = qobject_cast<QComboBox*>(Widget(id));
  return c ? c->count() : 0;
}

std::string ItemText(int id, int index) {
  auto* c = qobject_cast<QComboBox*>(Widget(id));
  return c && index >= 0 && index < c->count() ? c->itemText(index).toStdString() : std::string();
}

int64_t ItemData(int id, int index) {
  auto* c = qobject_cast<QComboBox*>(Widget(id));
  if (!c || index < 0 || index >= c->count()) return 0;
  // Item data that does not convert to a number reads as 0, like an index out of range.
  return c->itemData(index).toLongLong();
}

void SetTextColor(int id, uint32_t rgb) {
  if (QWidget* w = Widget(id)) {
    QPalette p = w->palette();
    // Splits 0xRRGGBB into bytes: 0x008000 gives red 0, green 128, blue 0.
    const QColor colour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    // Labels, fields and buttons draw their text with different palette roles, so all three are
    // set; TextColor can then read WindowText back for each of these kinds.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
  }
}

uint32_t TextColor(int id) {
  QWidget* w = Widget(id);
  // A missing widget reads as 0, which is also the value of black.
  if (!w) return 0;
  const QColor c = w->palette().color(QPalette::WindowText);
  return (static_cast<uint32_t>(c.red()) << 16) | (static_cast<uint32_t>(c.green()) << 8) |
         static_cast<uint32_t>(c.blue());
}

void SetRange(int id, int minimum, int maximum) {
  if (auto* p = qobject_cast<QProgressBar*>(Widget(id))) p->setRange(minimum, maximum);
}

void SetPosition(int id, int position) {
  if (auto* p = qobject_cast<QProgressBar*>(Widget(id))) p->setValue(position);
}

}  // namespace ctl
