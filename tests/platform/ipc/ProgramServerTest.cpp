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
#include "platform/ipc/RuntimeFolder.h"
#include "support/TempHome.h"

#include <QTemporaryDir>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether a connection has reached `server`: counted by its handler, or
// still waiting to be taken (the kernel holds it until the server accepts).
bool anyoneConnected(QLocalServer& server, int counted) {
  if (counted > 0 || server.hasPendingConnections()) return true;
  pollfd p{static_cast<int>(server.socketDescriptor()), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// Whether `server` has `connections` connections and has read everything
// they sent (nothing left in its buffers nor in the kernel's).
bool allRequestsRead(ipc::ProgramServer& server, int connections) {
  const QList<QLocalSocket*> sockets = server.findChildren<QLocalSocket*>();
  if (sockets.size() < connections) return false;
  for (QLocalSocket* s : sockets) {
    int unread = 0;
    if (s->bytesAvailable() > 0 || ::ioctl(static_cast<int>(s->socketDescriptor()), FIONREAD, &unread) != 0 ||
        unread > 0)
      return false;
  }
  return true;
}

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
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 13, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 26);
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].name, QStringLiteral("CreateOVMEROB"));
  EXPECT_EQ(got[0].wParam, 13);
  EXPECT_EQ(got[1].name, QStringLiteral("activate"));

  // A connection sending garbage is dropped; the server keeps serving.
  QLocalSocket rogue;
  rogue.connectToServer(ipc::socketPath(name));
  ASSERT_TRUE(rogue.waitForConnected(-1));
  rogue.write("hello there\n");
  rogue.flush();
  waitFor([&] { return rogue.state() == QLocalSocket::UnconnectedState; });
  EXPECT_EQ(got.size(), 2);
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 1, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(got.size(), 3);
}

TEST(ProgramServer, OneOwnerPerNameAndCrashedOwnersAreReclaimed) {
  const QString name = uniqueName();
  {
    ipc::ProgramServer first;
    ASSERT_EQ(first.listen(name, QStringLiteral(":7")), ipc::ProgramServer::Listening);
    ipc::ProgramServer second;
    EXPECT_EQ(second.listen(name, QStringLiteral(":0")), ipc::ProgramServer::AlreadyRunning);
    EXPECT_FALSE(second.isListening());
    EXPECT_TRUE(ipc::isServerRunning(name));
    // The owner's place stands, not the refused one's.
    const ipc::ProgramPlace place = ipc::ProgramServer::placeOf(name);
    EXPECT_EQ(place.display, QStringLiteral(":7"));
    EXPECT_EQ(place.pid, QCoreApplication::applicationPid());
  }
  EXPECT_FALSE(ipc::isServerRunning(name));
  EXPECT_EQ(ipc::ProgramServer::placeOf(name).pid, 0);  // gone with its owner

  // A socket file left by a crash does not keep the next start out.
  const QString stale = uniqueName();
  makeStaleSocket(ipc::socketPath(stale));
  ASSERT_TRUE(QFileInfo::exists(ipc::socketPath(stale)));
  EXPECT_FALSE(ipc::isServerRunning(stale));
  ASSERT_TRUE(ipc::ProgramServer::leavePlace(stale, {QStringLiteral(":9"), 999999}));  // the crashed one's
  ipc::ProgramServer reclaimed;
  EXPECT_EQ(reclaimed.listen(stale, QStringLiteral(":1")), ipc::ProgramServer::Listening)
      << reclaimed.errorString().toStdString();
  EXPECT_EQ(ipc::ProgramServer::placeOf(stale).display, QStringLiteral(":1"));
  EXPECT_EQ(ipc::sendMessage(stale, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::Handled);
}

TEST(ProgramServer, SenderWithoutAnAnswer) {
  const QString nobody = uniqueName();
  EXPECT_EQ(ipc::sendMessage(nobody, {common::kMsgActivate, 0, 0}, 1000), ipc::SendResult::NoServer);

  // A listener that takes the connection and never answers: the time-out ends the wait.
  QLocalServer silent;
  const QString name = uniqueName();
  ASSERT_TRUE(silent.listen(ipc::socketPath(name)));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, 300), ipc::SendResult::NoReply);
  EXPECT_GE(clock.elapsed(), 250);

  // A listener that hangs up without answering ends the wait at once, time-out or not.
  QLocalServer hangsUp;
  const QString name2 = uniqueName();
  ASSERT_TRUE(hangsUp.listen(ipc::socketPath(name2)));
  QObject::connect(&hangsUp, &QLocalServer::newConnection, [&] {
    QLocalSocket* s = hangsUp.nextPendingConnection();
    QObject::connect(s, &QLocalSocket::readyRead, s, [s] { s->disconnectFromServer(); });
  });
  // No time-out is given: only the hang-up can end this wait.
  EXPECT_EQ(ipc::sendMessage(name2, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::NoReply);
}

TEST(ProgramServer, RequestsArrivingWhileOneIsHandledWaitTheirTurn) {
  ipc::ProgramServer server;
  const QString name = uniqueName();
  ASSERT_EQ(server.listen(name), ipc::ProgramServer::Listening);
  QStringList order;
  QLocalSocket other;
  QObject::connect(&server, &ipc::ProgramServer::messageReceived, [&](const ipc::Message& m, qint64* result) {
    if (m.wParam == 1) {
      order << QStringLiteral("1 begins");
      // Another program asks while this handler shows a dialog (events run);
      // the handler goes on only once the server has read that request.
      other.connectToServer(server.fullServerName());
      EXPECT_TRUE(other.waitForConnected(-1));
      other.write(ipc::encodeMessage({common::kMsgCreateTable, 2, 0}));
      while (other.bytesToWrite() > 0 && other.waitForBytesWritten(-1)) {
      }
      waitFor([&] { return allRequestsRead(server, 2); });
      order << QStringLiteral("1 ends");
    } else {
      order << QStringLiteral("2");
    }
    *result = m.wParam;
  });
  qint64 result = 0;
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgCreateTable, 1, 0}, -1, &result), ipc::SendResult::Handled);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(order, (QStringList{QStringLiteral("1 begins"), QStringLiteral("1 ends"), QStringLiteral("2")}));
  // The second sender got its own answer.
  waitFor([&] { return other.canReadLine() || other.state() != QLocalSocket::ConnectedState; });
  EXPECT_EQ(other.readLine().trimmed(), QByteArray("2"));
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
  // It must fit a socket path in the runtime folder.
  EXPECT_LT(ipc::socketPath(first).toLocal8Bit().size(), 100);
}

namespace {

// Sets (or, with an empty value, clears) an environment variable while it lives.
class EnvScope {
 public:
  EnvScope(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    if (value.isEmpty())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~EnvScope() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

constexpr uid_t kOtherUser = 4242;

}  // namespace

// Sockets and locks live in a folder of this user's: the runtime folder when
// it is closed to others, else a 0700 folder of its own; a folder or socket of
// someone else is never used or trusted.
TEST(RuntimeFolder, OnlyAFolderOfThisUserClosedToOthers) {
  QTemporaryDir root;
  const QString open = root.filePath(QStringLiteral("open"));
  const QString closed = root.filePath(QStringLiteral("closed"));
  ASSERT_TRUE(QDir().mkpath(open) && QDir().mkpath(closed));
  ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
  const QString tmp = root.filePath(QStringLiteral("tmp"));
  const QString home = root.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(home));
  EnvScope tmpdir("TMPDIR", QFile::encodeName(tmp));
  EnvScope homedir("HOME", QFile::encodeName(home));
  const QString own = QDir(tmp).filePath(QStringLiteral("peda-%1").arg(::getuid()));

  {
    EnvScope xdg("XDG_RUNTIME_DIR", QFile::encodeName(closed));
    EXPECT_EQ(ipc::runtimeFolder(), closed);
    EXPECT_EQ(ipc::socketPath(QStringLiteral("PEDA-x")), closed + QStringLiteral("/PEDA-x"));
  }
  for (const QByteArray& xdgValue : {QFile::encodeName(open), QByteArray()}) {
    EnvScope xdg("XDG_RUNTIME_DIR", xdgValue);
    EXPECT_EQ(ipc::runtimeFolder(), own) << xdgValue.constData();
    QFileInfo info(own);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                    QFile::ExeOther),
              QFile::Permissions());
  }
  EnvScope xdg("XDG_RUNTIME_DIR", QByteArray());
  // An own folder that was opened gets closed again; a link in its place is refused.
  ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
  EXPECT_EQ(ipc::runtimeFolder(), own);
  EXPECT_EQ(QFileInfo(own).permissions() & QFile::WriteOther, QFile::Permissions());
  ASSERT_TRUE(QDir(own).removeRecursively());
  ASSERT_TRUE(QFile::link(closed, own));
  EXPECT_EQ(ipc::runtimeFolder(), home + QStringLiteral("/.peda-run"));
  QFile::remove(own);

  // Someone else made the folder first: it is not used.
  if (::getuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  ASSERT_TRUE(QDir().mkpath(own));
  ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
  EXPECT_EQ(ipc::runtimeFolder(), home + QStringLiteral("/.peda-run"));
}

TEST(ProgramServer, ASocketOfAnotherUserNeverStopsTheStart) {
  QTemporaryDir runtime;
  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  EnvScope xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const QString name = uniqueName();

  // A live server of that name in the shared temporary folder, as anybody can make one.
  QLocalServer squatter;
  squatter.setSocketOptions(QLocalServer::WorldAccessOption);
  ASSERT_TRUE(squatter.listen(QDir::temp().filePath(name)));
  int squatted = 0;
  QObject::connect(&squatter, &QLocalServer::newConnection, [&] { ++squatted; });
  {
    EXPECT_FALSE(ipc::isServerRunning(name));
    ipc::ProgramServer server;
    ASSERT_EQ(server.listen(name), ipc::ProgramServer::Listening) << server.errorString().toStdString();
    EXPECT_EQ(server.fullServerName(), runtime.filePath(name));
    EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, -1), ipc::SendResult::Handled);
  }
  EXPECT_FALSE(anyoneConnected(squatter, squatted));

  // A live socket in the runtime folder that belongs to someone else (only
  // root could have put it there) is neither asked nor taken for ours.
  if (::getuid() != 0) GTEST_SKIP() << "handing a socket to another user needs root";
  QLocalServer foreign;
  ASSERT_TRUE(foreign.listen(ipc::socketPath(name)));
  ASSERT_EQ(::chown(QFile::encodeName(ipc::socketPath(name)).constData(), kOtherUser, kOtherUser), 0);
  int asked = 0;
  QObject::connect(&foreign, &QLocalServer::newConnection, [&] { ++asked; });
  EXPECT_FALSE(ipc::isServerRunning(name));
  EXPECT_EQ(ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, 1000), ipc::SendResult::NoServer);
  ipc::ProgramServer server;
  EXPECT_EQ(server.listen(name), ipc::ProgramServer::Listening) << server.errorString().toStdString();
  EXPECT_TRUE(ipc::isOwnSocket(ipc::socketPath(name)));
  EXPECT_FALSE(anyoneConnected(foreign, asked));
}

// A symbolic link planted where the place is left is replaced by the
// place; the file it pointed at keeps its bytes.
TEST(ProgramServer, APlaceFileThatIsALinkIsReplacedNotWrittenThrough) {
  QTemporaryDir runtime;
  ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  EnvScope xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const QString name = uniqueName();
  const QString victim = runtime.filePath(QStringLiteral("notes.txt"));
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("someone's notes\n");
  }
  const QString place = ipc::socketPath(name) + QStringLiteral(".where");
  ASSERT_TRUE(QFile::link(victim, place));
  ipc::ProgramServer server;
  ASSERT_EQ(server.listen(name, QStringLiteral(":5")), ipc::ProgramServer::Listening)
      << server.errorString().toStdString();
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("someone's notes\n"));
  EXPECT_FALSE(QFileInfo(place).isSymLink());
  EXPECT_EQ(ipc::ProgramServer::placeOf(name).display, QStringLiteral(":5"));
  EXPECT_EQ(ipc::ProgramServer::placeOf(name).pid, QCoreApplication::applicationPid());
}
