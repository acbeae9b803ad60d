#include <gtest/gtest.h>

#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

#include "common/ProgramMessages.h"
#include "platform/ipc/IpcMessage.h"
#include "platform/ipc/ProgramServer.h"
#include "support/TempHome.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString uniqueName() { return QStringLiteral("peda-ipc-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// A socket file with nobody behind it, as a program that crashed leaves it.
void makeStaleSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray p = path.toLocal8Bit();
  ASSERT_LT(p.size(), static_cast<int>(sizeof(addr.sun_path)));
  memcpy(addr.sun_path, p.constData(), p.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);  // bound, never listening, file left behind
}

}  // namespace

TEST(IpcMessage, EncodesAndDecodesOneLine) {
  const ipc::Message m{QStringLiteral("CreateOVMEROB"), 13, -7};
  const QByteArray line = ipc::encodeMessage(m);
  EXPECT_EQ(line, QByteArray("CreateOVMEROB\t13\t-7\n"));
  ipc::Message back;
  ASSERT_TRUE(ipc::decodeMessage(line, &back));
  EXPECT_EQ(back.name, m.name);
  EXPECT_EQ(back.wParam, 13);
  EXPECT_EQ(back.lParam, -7);

  // Names that would break the line are not sent at all.
  for (const QString& bad : {QString(), QStringLiteral("a\tb"), QStringLiteral("a\nb")})
    EXPECT_TRUE(ipc::encodeMessage({bad, 1, 0}).isEmpty()) << bad.toStdString();

  struct Case {
    const char* name;
    QByteArray line;
  };
  const Case refused[] = {
      {"empty", ""},
      {"name only", "activate\n"},
      {"two fields", "activate\t1\n"},
      {"four fields", "activate\t1\t2\t3\n"},
      {"text for a number", "CreateOVMEROB\tabc\t0\n"},
      {"empty name", "\t1\t0\n"},
      {"not UTF-8", "\xff\xfe\t1\t0\n"},
      {"too long", QByteArray(ipc::kMaxLineLength + 10, 'x') + "\t1\t0\n"},
  };
  for (const Case& c : refused) {
    ipc::Message out{QStringLiteral("unchanged"), 5, 5};
    EXPECT_FALSE(ipc::decodeMessage(c.line, &out)) << c.name;
    EXPECT_EQ(out.name, QStringLiteral("unchanged")) << c.name;
  }
}

TEST(ProgramServer, DeliversMessagesAndReturnsTheHandlersResult) {
  ipc::ProgramServer server;
  const QString name = uniqueName();
  ASSERT_EQ(server.listen(name), ipc::ProgramServer::Listening) << server.errorString().toStdString();
  QList<ipc::Message> got;
  QObject::connect(&server, &ipc::ProgramServer::messageReceived, [&](const ipc::Message& m, qint64* result) {
    got.append(m);
    *result = m.wParam * 2;
  });

  qint64 result = -1;
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 13, 0}, 5000, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 26);
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, 5000, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].name, QStringLiteral("CreateOVMEROB"));
  EXPECT_EQ(got[0].wParam, 13);
  EXPECT_EQ(got[1].name, QStringLiteral("activate"));

  // A connection sending garbage is dropped; the server keeps serving.
  QLocalSocket rogue;
  rogue.connectToServer(name);
  ASSERT_TRUE(rogue.waitForConnected(2000));
  rogue.write("hello there\n");
  rogue.flush();
  runEventsFor(200);
  EXPECT_EQ(got.size(), 2);
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 1, 0}, 5000, &result), ipc::SendResult::Handled);
  EXPECT_EQ(got.size(), 3);
}

TEST(ProgramServer, OneOwnerPerNameAndCrashedOwnersAreReclaimed) {
  const QString name = uniqueName();
  {
    ipc::ProgramServer first;
    ASSERT_EQ(first.listen(name), ipc::ProgramServer::Listening);
    ipc::ProgramServer second;
    EXPECT_EQ(second.listen(name), ipc::ProgramServer::AlreadyRunning);
    EXPECT_FALSE(second.isListening());
    EXPECT_TRUE(ipc::isServerRunning(name));
  }
  EXPECT_FALSE(ipc::isServerRunning(name));

  // A socket file left by a crash does not keep the next start out.
  const QString stale = uniqueName();
  makeStaleSocket(QDir::temp().filePath(stale));
  ASSERT_TRUE(QFileInfo::exists(QDir::temp().filePath(stale)));
  EXPECT_FALSE(ipc::isServerRunning(stale));
  ipc::ProgramServer reclaimed;
  EXPECT_EQ(reclaimed.listen(stale), ipc::ProgramServer::Listening) << reclaimed.errorString().toStdString();
  EXPECT_EQ(ipc::sendMessage(stale, {common::kMsgActivate, 0, 0}, 5000), ipc::SendResult::Handled);
}

TEST(ProgramServer, SenderWithoutAnAnswer) {
  const QString nobody = uniqueName();
  EXPECT_EQ(ipc::sendMessage(nobody, {common::kMsgActivate, 0, 0}, 1000), ipc::SendResult::NoServer);

  // A listener that takes the connection and never answers: the time-out ends the wait.
  QLocalServer silent;
  const QString name = uniqueName();
  ASSERT_TRUE(silent.listen(name));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, 300), ipc::SendResult::NoReply);
  EXPECT_GE(clock.elapsed(), 250);

  // A listener that hangs up without answering ends the wait at once, time-out or not.
  QLocalServer hangsUp;
  const QString name2 = uniqueName();
  ASSERT_TRUE(hangsUp.listen(name2));
  QObject::connect(&hangsUp, &QLocalServer::newConnection, [&] {
    QLocalSocket* s = hangsUp.nextPendingConnection();
    QObject::connect(s, &QLocalSocket::readyRead, s, [s] { s->disconnectFromServer(); });
  });
  clock.restart();
  EXPECT_EQ(ipc::sendMessage(name2, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::NoReply);
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST(ProgramServer, RequestsArrivingWhileOneIsHandledWaitTheirTurn) {
  if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty()) GTEST_SKIP() << "socat missing";
  ipc::ProgramServer server;
  const QString name = uniqueName();
  ASSERT_EQ(server.listen(name), ipc::ProgramServer::Listening);
  QStringList order;
  QProcess other;
  QObject::connect(&server, &ipc::ProgramServer::messageReceived, [&](const ipc::Message& m, qint64* result) {
    if (m.wParam == 1) {
      order << QStringLiteral("1 begins");
      // Another program asks while this handler shows a dialog (events run).
      other.start(QStringLiteral("socat"), {QStringLiteral("-"), QStringLiteral("UNIX-CONNECT:") + server.fullServerName()});
      other.waitForStarted();
      other.write(ipc::encodeMessage({common::kMsgCreateTable, 2, 0}));
      runEventsFor(500);
      order << QStringLiteral("1 ends");
    } else {
      order << QStringLiteral("2");
    }
    *result = m.wParam;
  });
  qint64 result = 0;
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 1, 0}, 10000, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(order, (QStringList{QStringLiteral("1 begins"), QStringLiteral("1 ends"), QStringLiteral("2")}));
  // The second sender got its own answer.
  QElapsedTimer clock;
  clock.start();
  while (!other.canReadLine() && clock.elapsed() < 5000) other.waitForReadyRead(100);
  EXPECT_EQ(other.readLine().trimmed(), QByteArray("2"));
  other.closeWriteChannel();
  other.waitForFinished(3000);
}

TEST(ProgramMessages, ServerNamesAreScopedToTheInstallationFolder) {
  QString first, again, other;
  {
    TempHome home(TempHome::WithoutDatabases);
    first = common::programServerName(common::kResultsClass);
    again = common::programServerName(common::kResultsClass);
    EXPECT_NE(common::programServerName(common::kFrameClass), first);
  }
  {
    TempHome home(TempHome::WithoutDatabases);
    other = common::programServerName(common::kResultsClass);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_TRUE(first.startsWith(QStringLiteral("OVPEDAFormsClass3.5-"))) << first.toStdString();
  // It must fit a socket path in the temporary folder.
  EXPECT_LT(QDir::temp().filePath(first).toLocal8Bit().size(), 100);
}
