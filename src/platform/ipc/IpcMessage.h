#pragma once
// The registered messages between our programs, carried over local sockets
// (QLocalSocket / QLocalServer). A message is a name and two integers, like
// a registered window message with its wParam and lParam; the sender waits
// until the receiver has handled it and gets back one integer.
//
// On the wire each request is one UTF-8 line "name<TAB>wParam<TAB>lParam\n"
// and each reply one line "result\n", in order, on the same connection.

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace ipc {

struct Message {
  QString name;  // no tab, no line break
  qint64 wParam = 0;
  qint64 lParam = 0;
};

// One request line, "\n" included; empty when the name cannot be carried.
QByteArray encodeMessage(const Message& message);
// Parses one request line (with or without its "\n"); false for anything else.
bool decodeMessage(const QByteArray& line, Message* message);

// A request or reply line longer than this is refused as garbage.
constexpr int kMaxLineLength = 4096;

enum class SendResult {
  Handled,   // the receiver handled the message; *result holds its answer
  NoServer,  // nobody listens under that name
  NoReply,   // connected, but the receiver went away or did not answer in time
};

// Server names are resolved in this user's runtime folder (RuntimeFolder.h);
// a socket there that belongs to someone else counts as no server.

// Whether a server listens under `serverName` (a short connection attempt).
bool isServerRunning(const QString& serverName, int timeoutMs = 1000);

// Sends the message and waits until it has been handled. Events keep being
// processed while waiting, so the caller's windows stay alive. timeoutMs < 0
// waits as long as the receiver keeps the connection open.
SendResult sendMessage(const QString& serverName, const Message& message, int timeoutMs = -1, qint64* result = nullptr);

}  // namespace ipc

Q_DECLARE_METATYPE(ipc::Message)
