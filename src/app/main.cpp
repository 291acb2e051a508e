// Entry point: no command line is read; the primality library is found beside the program.
#include <QApplication>

#include "app/program.h"

int main() {
  // Qt gets a fixed program name instead of the command line, so no argument can change anything.
  static char name[] = "quorinell";
  int qtArgc = 1;
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  program::Run(QCoreApplication::applicationDirPath().toStdString());
  return 0;
}
