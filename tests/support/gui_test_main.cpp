// The main of every GUI test program: the application object first, the window destroyed before it;
// each test starts with the harness's bounds reset.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/startup.h"
#include "support/app_harness.h"

namespace {

// Every test starts with the harness's bounds at their defaults and its own clock.
class BoundsPerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { harness::ResetBounds(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new BoundsPerTest);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  const int result = RUN_ALL_TESTS();
  startup::ShutDown();
  return result;
}
