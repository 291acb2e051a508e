// Entry point: no command line is read; the primality library is found beside the program.
#include <QApplication>

#include "app/program.h"

int main(int, char** argv) {
  // Qt sees only the program's name, so no argument can change its behaviour either.
  static char name[] = "quorinell";
  int qtArgc = 1;
  char* qtArgv[] = {argv[0] ? argv[0] : name, nullptr};
  QApplication app(qtArgc, qtArgv);
  program::Run(QCoreApplication::applicationDirPath().toStdString());
  return 0;
}
