// The process ends with exit code 0: after EXIT, after a close request, after a failed start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
  // Run from another folder with arguments: it still finds the primality library beside itself
  // (mapped into the process, so no "Erro" box is waiting), and it is still running afterwards.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QDir::tempPath());
  p.start(QZ_PROGRAM, {"--screenshot", "x.png", "-platform", "minimal"});
  ASSERT_TRUE(p.waitForStarted());
  QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
  bool bound = false;
  for (int i = 0; i < 600 && !bound && p.state() == QProcess::Running; ++i) {
    p.waitForFinished(50);
    if (maps.open(QIODevice::ReadOnly)) {
      bound = maps.readAll().contains("libmpug");
      maps.close();
    }
  }
  EXPECT_TRUE(bound);
  EXPECT_FALSE(p.waitForFinished(500));
  p.kill();
  p.waitForFinished();
}

}  // namespace
