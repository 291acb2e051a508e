// The system's associated programs through Qt's desktop services, or a test's opener.
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace desk {
namespace {

Opener& TestOpener() {
  static Opener opener;
  return opener;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void SetOpener(Opener opener) { TestOpener() = std::move(opener); }

bool OpenDocument(std::string_view path) {
  if (TestOpener()) return TestOpener()(std::string(path));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void OpenWebAddress(std::string_view url) {
  if (TestOpener()) {
    TestOpener()(std::string(url));
    return;
  }
  QDesktopServices::openUrl(QUrl(Q(url)));
}

}  // namespace desk
