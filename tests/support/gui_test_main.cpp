// The main of every GUI test program: the application object first, the window destroyed before it.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/startup.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  const int result = RUN_ALL_TESTS();
  startup::ShutDown();
  return result;
}
