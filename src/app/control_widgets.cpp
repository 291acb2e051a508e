// The digits-only filter and the web link.
#include "app/control_widgets.h"

#include <QEnterEvent>
#include <QPainter>

namespace ui {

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

WebLink::WebLink(QWidget* parent, QColor hoverColour) : QAbstractButton(parent), hover_(hoverColour) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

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
