/*
 * Wraps a QSerialPort behind settings given as letters, numbers and text. Open first translates
 * and checks the settings without touching the device, then opens it and applies them one by one;
 * a refusal at any step leaves the port closed with the reason in m_strError. Incoming bytes are
 * passed on by signal as soon as the event loop reports them, so receiving needs a running event
 * loop.
 */
#include "platform/serial/SerialPort.h"

#include <QSerialPort>

namespace serial {

// Port 2 gives /dev/ttyS1; zero and negative numbers fall back to /dev/ttyS0.
QString devicePathOfPort(int port) { return QStringLiteral("/dev/ttyS%1").arg(port > 0 ? port - 1 : 0); }

CSerialPort::CSerialPort(QObject* parent) : QObject(parent), m_pPort(new QSerialPort(this)) {
  connect(m_pPort, &QSerialPort::readyRead, this, [this] {
    const QByteArray bytes = m_pPort->readAll();
    if (!bytes.isEmpty()) emit dataReceived(bytes);
  });
}

CSerialPort::~CSerialPort() { Close(); }

bool CSerialPort::Open(const SerialSettings& s) {
  Close();
  m_strError.clear();
  auto fail = [this](const QString& why) {
    m_strError = why;
    if (m_pPort->isOpen()) m_pPort->close();
    return false;
  };

  QSerialPort::Parity parity;
  // Lower-case letters are accepted too. A character outside Latin-1 becomes 0 here and ends in
  // the default branch.
  switch (s.parity.toUpper().toLatin1()) {
    case 'N': parity = QSerialPort::NoParity; break;
    case 'O': parity = QSerialPort::OddParity; break;
    case 'E': parity = QSerialPort::EvenParity; break;
    case 'S': parity = QSerialPort::SpaceParity; break;
    case 'M': parity = QSerialPort::MarkParity; break;
    default: return fail(QStringLiteral("parity %1 is unknown").arg(s.parity));
  }
  if (s.dataBits < 5 || s.dataBits > 8) return fail(QStringLiteral("%1 data bits are unknown").arg(s.dataBits));
  QSerialPort::FlowControl flow;
  switch (s.handshake) {
    case 0: flow = QSerialPort::NoFlowControl; break;
    case 1: flow = QSerialPort::SoftwareControl; break;
    case 2: flow = QSerialPort::HardwareControl; break;
    default: return fail(QStringLiteral("handshaking %1 is unknown").arg(s.handshake));
  }
  const QString stop = s.stopBits.trimmed();
  if (stop != QLatin1String("1") && stop != QLatin1String("1.5") && stop != QLatin1String("2"))
    return fail(QStringLiteral("%1 stop bits are unknown").arg(stop));
  if (s.baudRate <= 0) return fail(QStringLiteral("baud rate %1 is invalid").arg(s.baudRate));

  m_pPort->setPortName(s.device);
  // From here on the device is open, so each refused setter must leave through fail, which closes
  // it again. The error text is fetched before that close.
  if (!m_pPort->open(QIODevice::ReadWrite)) return fail(m_pPort->errorString());
  if (!m_pPort->setBaudRate(s.baudRate)) return fail(m_pPort->errorString());
  if (!m_pPort->setParity(parity)) return fail(m_pPort->errorString());
  if (!m_pPort->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))) return fail(m_pPort->errorString());
  m_strStopBits = stop;
  if (stop == QLatin1String("1")) {
    if (!m_pPort->setStopBits(QSerialPort::OneStop)) return fail(m_pPort->errorString());
  } else if (stop == QLatin1String("2")) {
    if (!m_pPort->setStopBits(QSerialPort::TwoStop)) return fail(m_pPort->errorString());
  } else {
#ifdef Q_OS_UNIX
    // Terminals here know one or two stop bits only (asked for 1.5 the
    // serial layer would quietly send one, too short for such a device).
    m_strStopBits = QStringLiteral("2");
    if (!m_pPort->setStopBits(QSerialPort::TwoStop)) return fail(m_pPort->errorString());
#else
    if (!m_pPort->setStopBits(QSerialPort::OneAndHalfStop)) return fail(m_pPort->errorString());
#endif
  }
  if (!m_pPort->setFlowControl(flow)) return fail(m_pPort->errorString());
  // Drops bytes that were buffered while the settings were still being applied, since they may
  // have been read at the wrong speed or format.
  m_pPort->clear();
  return true;
}

void CSerialPort::Close() {
  if (m_pPort->isOpen()) m_pPort->close();
}

bool CSerialPort::IsOpen() const { return m_pPort->isOpen(); }

bool CSerialPort::Write(const QByteArray& bytes) {
  if (!m_pPort->isOpen()) return false;
  if (bytes.isEmpty()) return true;
  // QSerialPort buffers what it is given, so true means the bytes were accepted, not that they
  // have already left the line.
  return m_pPort->write(bytes) == bytes.size();
}

}  // namespace serial
