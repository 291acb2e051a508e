// The window's style: the platform's own, with check box captions closer to their boxes.
#pragma once

#include <QProxyStyle>

namespace ui {

class WindowStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace ui
