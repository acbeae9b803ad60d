/*
 * Turns messages into request lines and back, and runs the sender's side of one exchange: connect,
 * write one line, wait for one reply line. decodeMessage() accepts what encodeMessage() makes, so
 * the receiver can split a request again without escapes. Each send or probe opens its own socket
 * through connectToOwnServer(), which checks the socket's owner before connecting.
 */
#include "platform/ipc/IpcMessage.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

#include "platform/ipc/RuntimeFolder.h"

namespace ipc {

QByteArray encodeMessage(const Message& message) {
  // A tab would give the receiver four parts instead of three; a line break would end the request
  // early.
  if (message.name.isEmpty() || message.name.contains(QLatin1Char('\t')) || message.name.contains(QLatin1Char('\n')) ||
      message.name.contains(QLatin1Char('\r')))
    return {};
  QByteArray line = message.name.toUtf8();
  line += '\t' + QByteArray::number(message.wParam) + '\t' + QByteArray::number(message.lParam) + '\n';
  if (line.size() > kMaxLineLength) return {};
  return line;
}

bool decodeMessage(const QByteArray& line, Message* message) {
  QByteArray body = line;
  if (body.endsWith('\n')) body.chop(1);
  if (body.endsWith('\r')) body.chop(1);
  if (body.isEmpty() || body.size() > kMaxLineLength) return false;
  const QList<QByteArray> parts = body.split('\t');
  if (parts.size() != 3 || parts[0].isEmpty()) return false;
  bool okW = false, okL = false;
  const qint64 w = parts[1].toLongLong(&okW);
  const qint64 l = parts[2].toLongLong(&okL);
  if (!okW || !okL) return false;
  const QString name = QString::fromUtf8(parts[0]);
  // fromUtf8() puts U+FFFD in place of invalid bytes, so finding it means the name was not valid
  // UTF-8.
  if (name.contains(QChar::ReplacementCharacter)) return false;
  // Written only after every check has passed: on false *message is untouched.
  message->name = name;
  message->wParam = w;
  message->lParam = l;
  return true;
}

namespace {

// Connects to the server only when its socket is one of this user's.
bool connectToOwnServer(QLocalSocket& socket, const QString& serverName, int timeoutMs) {
  const QString path = socketPath(serverName);
  if (path.isEmpty() || !isOwnSocket(path)) return false;
  socket.connectToServer(path);
  return socket.waitForConnected(timeoutMs);
}

}  // namespace

bool isServerRunning(const QString& serverName, int timeoutMs) {
  QLocalSocket socket;
  const bool up = connectToOwnServer(socket, serverName, timeoutMs);
  socket.abort();
  return up;
}

SendResult sendMessage(const QString& serverName, const Message& message, int timeoutMs, qint64* result) {
  const QByteArray line = encodeMessage(message);
  QLocalSocket socket;
  // A local connection is made at once or refused; the short wait only
  // covers a server whose backlog is momentarily full.
  if (!connectToOwnServer(socket, serverName, 2000)) return SendResult::NoServer;
  // Tested after connecting, so a missing server is reported as NoServer even for a message that
  // cannot be encoded.
  if (line.isEmpty()) return SendResult::NoReply;
  socket.write(line);
  socket.flush();

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
    if (socket.canReadLine()) loop.quit();
  });
  QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (timeoutMs >= 0) timer.start(timeoutMs);
  // The reply or a disconnect may have come during the flush, before the signals were connected;
  // the loop would then wait for a signal already past.
  if (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) loop.exec();

  // The buffer decides, not the signal that ended the loop: a reply followed at once by a
  // disconnect still counts.
  if (!socket.canReadLine()) {
    socket.abort();
    return SendResult::NoReply;
  }
  QByteArray reply = socket.readLine(kMaxLineLength + 1).trimmed();
  bool ok = false;
  const qint64 value = reply.toLongLong(&ok);
  socket.disconnectFromServer();
  if (!ok) return SendResult::NoReply;
  if (result) *result = value;
  return SendResult::Handled;
}

}  // namespace ipc
