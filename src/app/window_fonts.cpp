// The window's fonts.
#include "app/window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

QFont WindowFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  f.setStretch(80);
  return f;
}

const QFont& ListFont() {
  static const QFont font = [] {
    const QString lucida = QStringLiteral("Lucida Console");
    QFont f;
    f.setFamilies({lucida, QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    f.setWeight(QFont::Normal);
    // The fallback is a little wider; narrowed, a 122-character separator fits the list as it does
    // in the original face.
    f.setStretch(QFontDatabase::hasFamily(lucida) ? QFont::Unstretched : 96);
    return f;
  }();
  return font;
}

}  // namespace ui
