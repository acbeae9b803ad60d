#pragma once
// Reads a balance on a serial port: frames are put together from what
// arrives (see BalanceFrames.h), and a line that has gone quiet for a while
// ends the frame it holds. Emits one signal per reading, and one per frame
// that holds no number.

#include <QObject>

#include "platform/serial/BalanceFrames.h"
#include "platform/serial/SerialPort.h"

class QTimer;

namespace serial {

class BalanceReader : public QObject {
  Q_OBJECT
 public:
  explicit BalanceReader(QObject* parent = nullptr);

  // Opens the port; frameLength is the frame size of a balance that sends no line ends.
  bool Open(const SerialSettings& settings, int frameLength);
  void Close();
  bool IsOpen() const { return m_port.IsOpen(); }
  QString ErrorString() const { return m_port.ErrorString(); }
  CSerialPort& Port() { return m_port; }

  // How long the line must stay quiet before the bytes held end a frame:
  // the time of 20 characters at the baud rate, at least 250 ms.
  static int quietMilliseconds(int baudRate);

  // Feeds bytes as if received (the port's handler).
  void Receive(const QByteArray& bytes);

 signals:
  void readingReceived(const QString& reading);
  // A frame without a number; `frame` is printable (see printableFrame).
  void frameWithoutNumber(const QString& frame);

 private:
  void deliver(const QList<BalanceFrame>& frames);

  CSerialPort m_port;
  BalanceFrameAssembler m_assembler;
  QTimer* m_pQuiet;
};

}  // namespace serial
