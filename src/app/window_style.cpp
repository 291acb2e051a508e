// The window's style. The narrow digit check boxes (25 pixels) need a tight caption gap, and the
// short drop-down lists (85 pixels) a text area that starts near their left edge.
#include "app/window_style.h"

#include <QStyleOptionComplex>

namespace ui {

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_CheckBoxLabelSpacing) return 3;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl sub, const QWidget* widget) const {
  QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
  if (control != CC_ComboBox || !option) return r;
  constexpr int kArrowWidth = 15;
  const QRect& box = option->rect;
  if (sub == SC_ComboBoxArrow) r.setLeft(box.right() - kArrowWidth + 1);
  if (sub == SC_ComboBoxEditField) r.setCoords(box.left() + 3, r.top(), box.right() - kArrowWidth - 1, r.bottom());
  return r;
}

}  // namespace ui
