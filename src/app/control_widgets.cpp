// The digits-only filter and the web link.
#include "app/control_widgets.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <memory>

namespace ui {

// Digits reach the field by two routes. Edits handled by QLineEdit pass the validator, which
// rewrites the text in place and never refuses it, while a keystroke, menu or middle-click paste
// is caught in the event handlers first. Those go to PasteDigits, or to pasteCommand when one is
// set, so the filtering happens before the length limit is applied. The link is separate: its
// mouse handlers flip one hover flag, and painting picks the colour from it.
QValidator::State DigitsOnly::validate(QString& input, int& pos) const {
  QString kept;
  kept.reserve(input.size());
  int keptBeforeCursor = 0;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      kept.append(c);
      if (i < pos) ++keptBeforeCursor;
    }
  }
  if (kept.size() != input.size()) {
    input = kept;
    pos = keptBeforeCursor;
  }
  return Acceptable;
}

DigitField::DigitField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setValidator(new DigitsOnly(this));
}

void DigitField::PasteDigits(const QString& text) {
  // insert() would still change a read-only field, so the check has to be made here.
  if (isReadOnly()) return;
  QString digits;
  digits.reserve(text.size());
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  // The insertion replaces the selection, so selected characters count as free room: limit 10, 8
  // characters with 3 selected gives 10 - (8 - 3) = 5.
  const qsizetype room = maxLength() - (this->text().size() - selectedText().size());
  if (room <= 0) return;
  insert(digits.left(room));
}

void DigitField::PasteClipboard() {
  if (pasteCommand)
    pasteCommand();
  else
    PasteDigits(QGuiApplication::clipboard()->text());
}

void DigitField::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    PasteClipboard();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DigitField::contextMenuEvent(QContextMenuEvent* event) {
  // The caller owns the standard menu; exec() blocks until it closes, so the pointer outlives its
  // use.
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      // Drops QLineEdit's own paste slot; otherwise one menu choice would paste twice.
      action->disconnect();
      connect(action, &QAction::triggered, this, [this] { PasteClipboard(); });
    }
  }
  menu->exec(event->globalPos());
}

void DigitField::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    PasteDigits(clipboard->text(QClipboard::Selection));
    // Returning before the base class keeps QLineEdit from inserting the selection a second time.
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

WebLink::WebLink(QWidget* parent, QColor hoverColour) : QAbstractButton(parent), hover_(hoverColour) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

// WindowText is one of the palette roles ctl::SetTextColor writes, so a colour set by control
// number shows here whenever the mouse is elsewhere.
QColor WebLink::ShownColour() const { return hovered_ ? hover_ : palette().color(QPalette::WindowText); }

void WebLink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont f = font();
  f.setUnderline(true);
  painter.setFont(f);
  painter.setPen(ShownColour());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void WebLink::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void WebLink::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace ui
