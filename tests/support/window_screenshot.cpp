// Starts the real window offscreen and saves its picture: qz_window_screenshot <file.png>.
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "app/main_window.h"
#include "app/startup.h"

// Offers one window picture as a file and tells the caller how it went: exit code 0 when saved, 1
// when the start or the save failed, 2 when the argument is missing.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  // QApplication picks its platform plugin while it is constructed, so this has to be set before.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  if (!startup::Run(QZ_BUILD_DIR)) return 1;
  QCoreApplication::processEvents();
  const bool saved = startup::Window()->grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  startup::ShutDown();
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
