#pragma once
// Two connected pseudo-terminals made by socat: what is written to one end
// is read at the other, as on a null-modem cable. Tests open the program's
// side as a serial port and play the device on the other side.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class PtyPair {
 public:
  PtyPair() {
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty()) return;
    m_process.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + program(),
                                              QStringLiteral("pty,raw,echo=0,link=") + device()});
    if (!m_process.waitForStarted(-1)) return;
    // Ready once socat has made both ends; not when it gave up and ended.
    for (;;) {
      if (QFileInfo::exists(program()) && QFileInfo::exists(device())) {
        m_bReady = true;
        return;
      }
      if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(20)) return;
    }
  }
  ~PtyPair() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) m_process.kill();
    m_process.waitForFinished(-1);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ready() const { return m_bReady; }
  // The end the program under test opens.
  QString program() const { return m_dir.filePath(QStringLiteral("pc")); }
  // The end the simulated device opens.
  QString device() const { return m_dir.filePath(QStringLiteral("balance")); }

 private:
  QTemporaryDir m_dir;
  QProcess m_process;
  bool m_bReady = false;
};
