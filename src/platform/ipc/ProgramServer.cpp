#include "platform/ipc/ProgramServer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>

#include "platform/ipc/RuntimeFolder.h"
#include "platform/text/FileFailure.h"

namespace ipc {

namespace {
QString placePath(const QString& socket) { return socket + QStringLiteral(".where"); }
}  // namespace

QString currentDisplay() {
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (!wayland.isEmpty()) return QString::fromLocal8Bit(wayland);
  return QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

ProgramPlace ProgramServer::placeOf(const QString& serverName) {
  ProgramPlace place;
  const QString path = socketPath(serverName);
  if (path.isEmpty()) return place;
  QFile f(placePath(path));
  if (!f.open(QIODevice::ReadOnly)) return place;
  // Two lines, "pid=<number>" and "display=<text>"; anything else is ignored.
  for (const QByteArray& line : f.read(4096).split('\n')) {
    if (line.startsWith("pid=")) place.pid = std::max<qint64>(0, line.mid(4).toLongLong());
    else if (line.startsWith("display=")) place.display = QString::fromUtf8(line.mid(8));
  }
  return place;
}

bool ProgramServer::leavePlace(const QString& serverName, const ProgramPlace& place) {
  const QString path = socketPath(serverName);
  if (path.isEmpty()) return false;
  // A link planted at the name would have the place written into whatever
  // it points at (a save follows links): the link itself is replaced.
  if (!removeLink(placePath(path))) return false;
  QSaveFile f(placePath(path));
  if (!f.open(QIODevice::WriteOnly)) return false;
  QString display = place.display;
  display.remove(QLatin1Char('\n'));
  const QByteArray bytes = "pid=" + QByteArray::number(place.pid) + "\ndisplay=" + display.toUtf8() + '\n';
  return f.write(bytes) == bytes.size() && filefailure::CommitWhole(f);
}

ProgramServer::ProgramServer(QObject* parent) : QObject(parent) {}

ProgramServer::~ProgramServer() { close(); }

ProgramServer::ListenResult ProgramServer::listen(const QString& serverName, const QString& display) {
  close();
  m_strError.clear();
  const QString path = socketPath(serverName, &m_strError);
  if (path.isEmpty()) return Failed;
  // Two programs starting at the same moment must not both decide that the
  // name is free: the check and the take happen under one lock.
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.setStaleLockTime(10000);
  if (!lock.tryLock(5000)) {
    m_strError = lock.error() == QLockFile::LockFailedError ? QStringLiteral("锁文件 %1.lock 被占用").arg(path)
                                                            : QStringLiteral("无法建立锁文件 %1.lock").arg(path);
    return Failed;
  }
  if (isServerRunning(path, 1000)) return AlreadyRunning;
  // Nobody of ours answers: a socket file that is still there was left by a
  // crash, or belongs to someone else and is not to be trusted.
  QFile::remove(path);
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    m_strError = server->errorString();
    delete server;
    return Failed;
  }
  m_pServer = server;
  m_strName = serverName;
  // Under the lock, so that a second start finds the place of whoever holds the name.
  leavePlace(serverName, {display, QCoreApplication::applicationPid()});
  connect(m_pServer, &QLocalServer::newConnection, this, &ProgramServer::acceptConnections);
  return Listening;
}

void ProgramServer::close() {
  if (!m_pServer) return;
  const QString path = socketPath(m_strName);
  if (!path.isEmpty()) QFile::remove(placePath(path));
  m_pServer->close();
  delete m_pServer;
  m_pServer = nullptr;
  m_strName.clear();
}

QString ProgramServer::fullServerName() const { return m_pServer ? m_pServer->fullServerName() : QString(); }

bool ProgramServer::isListening() const { return m_pServer && m_pServer->isListening(); }

void ProgramServer::acceptConnections() {
  while (m_pServer && m_pServer->hasPendingConnections()) {
    QLocalSocket* socket = m_pServer->nextPendingConnection();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) readRequests(socket);
  }
}

void ProgramServer::readRequests(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QByteArray line = socket->readLine(kMaxLineLength + 1);
    Message message;
    if (!line.endsWith('\n') || !decodeMessage(line, &message)) {
      // Not one of our programs: drop the connection rather than guess.
      socket->abort();
      return;
    }
    m_queue.push_back({socket, message});
  }
  if (socket->bytesAvailable() > kMaxLineLength) {
    socket->abort();
    return;
  }
  handleQueue();
}

void ProgramServer::handleQueue() {
  // A handler that runs a dialog lets events in; requests arriving then wait
  // in the queue for the outer loop instead of being handled inside it.
  if (m_bHandling) return;
  m_bHandling = true;
  while (!m_queue.empty()) {
    Pending next = m_queue.front();
    m_queue.pop_front();
    qint64 result = 0;
    emit messageReceived(next.message, &result);
    if (next.socket && next.socket->state() == QLocalSocket::ConnectedState) {
      next.socket->write(QByteArray::number(result) + '\n');
      next.socket->flush();
    }
  }
  m_bHandling = false;
}

}  // namespace ipc
