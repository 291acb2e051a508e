// The window's fonts.
#include "app/window_fonts.h"

#include <QStringList>

namespace ui {

QFont WindowFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  return f;
}

const QFont& ListFont() {
  static const QFont font = [] {
    QFont f;
    f.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    f.setWeight(QFont::Normal);
    return f;
  }();
  return font;
}

}  // namespace ui
