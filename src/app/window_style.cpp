// The window's style. The narrow digit check boxes (25 pixels) need a tight caption gap.
#include "app/window_style.h"

namespace ui {

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_CheckBoxLabelSpacing) return 3;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace ui
