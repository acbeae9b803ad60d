#pragma once
// A serial port as the balance capture uses it: opened with the settings of
// a settings file (device, baud rate, parity letter, data bits, stop bits,
// handshaking), delivering the bytes it receives by signal and writing
// command bytes. A thin layer over QSerialPort that speaks the settings'
// own terms.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace serial {

struct SerialSettings {
  QString device = QStringLiteral("/dev/ttyS0");
  int baudRate = 9600;
  QChar parity = QLatin1Char('N');  // N none, O odd, E even, S space, M mark
  int dataBits = 8;                 // 5 to 8
  QString stopBits = QStringLiteral("1");  // "1", "1.5" or "2"
  int handshake = 0;                // 0 none, 1 XON/XOFF, 2 RTS/CTS
};

// The device of serial port number `port`: 1 is /dev/ttyS0, 2 /dev/ttyS1, …
QString devicePathOfPort(int port);

class CSerialPort : public QObject {
  Q_OBJECT
 public:
  explicit CSerialPort(QObject* parent = nullptr);
  ~CSerialPort() override;

  // Opens the device with the settings (an open port is closed first).
  // False with ErrorString() when the device or a setting is refused.
  bool Open(const SerialSettings& settings);
  void Close();
  bool IsOpen() const;
  QString ErrorString() const { return m_strError; }
  // The stop bits actually used: a system without 1.5 stop bits uses 2,
  // which a device expecting 1.5 reads just as well.
  QString EffectiveStopBits() const { return m_strStopBits; }

  // Writes bytes; false when the port is closed or the write fails.
  bool Write(const QByteArray& bytes);

 signals:
  void dataReceived(const QByteArray& bytes);

 private:
  QSerialPort* m_pPort;
  QString m_strError;
  QString m_strStopBits;
};

}  // namespace serial
