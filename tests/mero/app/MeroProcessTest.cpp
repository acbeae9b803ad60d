#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/ProgramMessages.h"
#include "platform/ipc/IpcMessage.h"
#include "support/EventWait.h"
#include "support/TempHome.h"

namespace {

QString meroProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/mero"); }

void startMero(QProcess* p, const TempHome& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PEDA_HOME"), home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p->setProcessEnvironment(env);
  p->start(meroProgram(), {});
}

}  // namespace

// The program itself: it starts on the installation's databases, listens
// for the main program's requests, answers them as the main program sends
// them, and a second start hands over to it and ends.
TEST(MeroProgram, AnswersRequestsAndStaysSingle) {
  ASSERT_TRUE(QFileInfo(meroProgram()).isExecutable()) << meroProgram().toStdString();
  TempHome home;
  const QString server = common::programServerName(common::kResultsClass);
  QProcess first;
  startMero(&first, home);
  ASSERT_TRUE(first.waitForStarted(-1));
  // Listening, however long a busy machine takes to start it; a program that
  // ended instead never will.
  waitFor([&] { return ipc::isServerRunning(server, 200) || first.state() == QProcess::NotRunning; });
  ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

  qint64 result = -1;
  // Answered however late: only a receiver that goes away fails the send.
  EXPECT_EQ(ipc::sendMessage(server, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::Handled);
  EXPECT_EQ(ipc::sendMessage(server, {common::kMsgCreateTable, 21, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 0);

  QProcess second;
  startMero(&second, home);
  ASSERT_TRUE(second.waitForFinished(-1));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.terminate();
  if (!first.waitForFinished(10000)) {
    first.kill();
    first.waitForFinished(5000);
  }
}
