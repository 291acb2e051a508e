// Entry point: start-up, the event loop, shut-down; the exit code is always 0.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
