#pragma once
// The local server a program's main window owns: it makes the program
// findable by its server name (the single-instance check of a second start,
// the other program's requests) and turns every request line into one
// messageReceived() signal. Requests are handled one at a time in the order
// they arrive, also when a handler opens a dialog and events run meanwhile;
// the reply goes back when the handler has returned.
//
// While it listens, the server also leaves beside its socket where its
// program runs (the display its windows are on and its process id), so that
// a second start can tell the user where the running program is when it
// cannot be seen from there.

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>

#include "platform/ipc/IpcMessage.h"

class QLocalServer;
class QLocalSocket;

namespace ipc {

// Where a program holding a server name runs.
struct ProgramPlace {
  QString display;  // as currentDisplay() gave it there; empty: no display
  qint64 pid = 0;   // 0: unknown (nothing was left beside the socket)
};

// The display this process shows its windows on: the Wayland display when
// there is one, else the X display, else empty.
QString currentDisplay();

class ProgramServer : public QObject {
  Q_OBJECT
 public:
  enum ListenResult {
    Listening,       // this program now owns the name
    AlreadyRunning,  // another live server answers under the name
    Failed,          // the name could not be taken (errorString() says why)
  };

  explicit ProgramServer(QObject* parent = nullptr);
  ~ProgramServer() override;

  // Takes the name. A name left behind by a program that crashed is
  // reclaimed; a name held by a running program is not. `display` is what
  // the place left beside the socket says of this program's windows.
  ListenResult listen(const QString& serverName, const QString& display = currentDisplay());
  void close();
  bool isListening() const;
  QString serverName() const { return m_strName; }
  // The socket's path in the file system (empty while not listening).
  QString fullServerName() const;
  QString errorString() const { return m_strError; }

  // Where the program that holds the name runs, as it left it; pid 0 when
  // it left nothing (or nobody holds the name).
  static ProgramPlace placeOf(const QString& serverName);
  // Leaves the place of the program holding `serverName` beside its socket;
  // listen() does it for its own. False when it cannot be written.
  static bool leavePlace(const QString& serverName, const ProgramPlace& place);

 signals:
  // A request arrived. *result starts at 0; what a handler leaves there is
  // sent back to the sender.
  void messageReceived(const ipc::Message& message, qint64* result);

 private:
  struct Pending {
    QPointer<QLocalSocket> socket;
    Message message;
  };
  void acceptConnections();
  void readRequests(QLocalSocket* socket);
  void handleQueue();

  QLocalServer* m_pServer = nullptr;
  QString m_strName;
  QString m_strError;
  std::deque<Pending> m_queue;
  bool m_bHandling = false;
};

}  // namespace ipc
