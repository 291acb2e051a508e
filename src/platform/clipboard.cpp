// Clipboard through Qt.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace clip {

// Converts between Qt's clipboard text and UTF-8; without a clipboard object, reading gives "" and
// writing does nothing.
std::string Text() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? c->text().toStdString() : std::string();
}

void SetText(std::string_view text) {
  if (QClipboard* c = QGuiApplication::clipboard())
    c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace clip
