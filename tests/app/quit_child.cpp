// Runs the whole program and ends it as a user would; its exit code is the program's.
//   exit   clicks EXIT once the event loop runs
//   close  sends the window a close request
//   nolib  loads the primality library from an empty folder and answers the "Erro" box with OK,
//          printing the box's caption and text
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/control_registry.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/startup.h"
#include "core/control_ids.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* mode = argv[1];
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  QTimer act;
  QObject::connect(&act, &QTimer::timeout, &act, [&act, mode] {
    if (std::strcmp(mode, "nolib") == 0) {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      act.stop();
      std::printf("%s|%s\n", box->windowTitle().toUtf8().constData(), box->text().toUtf8().constData());
      std::fflush(stdout);
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      return;
    }
    if (!startup::Window()) return;
    act.stop();
    if (std::strcmp(mode, "exit") == 0)
      QTest::mouseClick(ctl::Widget(ctl::kExit), Qt::LeftButton);
    else
      startup::Window()->close();
  });
  act.start(20);
  QTemporaryDir empty;
  return program::Run(std::strcmp(mode, "nolib") == 0 ? empty.path().toStdString() : QZ_BUILD_DIR);
}
