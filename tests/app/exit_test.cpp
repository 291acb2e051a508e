// The process ends with exit code 0: after EXIT, after a close request, after a failed start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

namespace {

struct Ended {
  bool finished;
  int code;
  QString out;
};

Ended RunChild(const QString& program, const QStringList& args, int waitMs) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(program, args);
  EXPECT_TRUE(p.waitForStarted());
  const bool finished = p.waitForFinished(waitMs) && p.exitStatus() == QProcess::NormalExit;
  if (!finished) {
    p.kill();
    p.waitForFinished();
  }
  return {finished, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(Exit, ExitButtonAndCloseRequestEndTheProgramWithCodeZero) {
  for (const char* mode : {"exit", "close"}) {
    const Ended e = RunChild(QZ_QUIT_CHILD, {mode}, 60000);
    EXPECT_TRUE(e.finished) << mode;
    EXPECT_EQ(e.code, 0) << mode;
  }
}

TEST(Exit, MissingLibraryEndsTheProgramWithCodeZeroAfterTheMessage) {
  const Ended e = RunChild(QZ_QUIT_CHILD, {"nolib"}, 60000);
  EXPECT_TRUE(e.finished);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.out.trimmed().toStdString(), "Erro|libmpug.so not found");
}

TEST(Exit, TheRealProgramIgnoresItsCommandLineAndWaitsForTheUser) {
  // Still running after a second: start-up reached the event loop, and the arguments changed nothing.
  const Ended e = RunChild(QZ_PROGRAM, {"--screenshot", "x.png", "-platform", "minimal"}, 1500);
  EXPECT_FALSE(e.finished);
}

}  // namespace
