/*
 * Joins a serial port to the frame assembler. Received bytes pass through Receive into feed, and
 * the finished frames leave as signals through deliver. While an unfinished frame is held, each
 * arrival restarts the single-shot timer, so flush runs only after a whole quiet interval.
 */
#include "platform/serial/BalanceReader.h"

#include <QTimer>
#include <algorithm>

namespace serial {

BalanceReader::BalanceReader(QObject* parent) : QObject(parent), m_pQuiet(new QTimer(this)) {
  m_pQuiet->setSingleShot(true);
  m_pQuiet->setInterval(quietMilliseconds(9600));
  connect(&m_port, &CSerialPort::dataReceived, this, &BalanceReader::Receive);
  connect(m_pQuiet, &QTimer::timeout, this, [this] { deliver(m_assembler.flush()); });
}

int BalanceReader::quietMilliseconds(int baudRate) {
  if (baudRate <= 0) return 2000;
  // About 11 bits a character with start, parity and stop bits.
  const int twentyChars = static_cast<int>((20LL * 11 * 1000 + baudRate - 1) / baudRate);
  // Rounded up: 300 baud gives (220000 + 299) / 300 = 734 ms, while 9600 baud gives 23 ms and so
  // the floor of 250.
  return std::max(250, twentyChars);
}

bool BalanceReader::Open(const SerialSettings& settings, int frameLength) {
  m_pQuiet->stop();
  m_assembler.clear();
  m_assembler.setFrameLength(frameLength);
  m_pQuiet->setInterval(quietMilliseconds(settings.baudRate));
  return m_port.Open(settings);
}

void BalanceReader::Close() {
  m_pQuiet->stop();
  m_port.Close();
  m_assembler.clear();
}

void BalanceReader::Receive(const QByteArray& bytes) {
  deliver(m_assembler.feed(bytes));
  if (m_assembler.pending().isEmpty())
    m_pQuiet->stop();
  else
    m_pQuiet->start();
}

void BalanceReader::deliver(const QList<BalanceFrame>& frames) {
  for (const BalanceFrame& f : frames) {
    if (f.kind == BalanceFrame::Reading)
      emit readingReceived(f.reading);
    else
      emit frameWithoutNumber(printableFrame(f.raw));
  }
}

}  // namespace serial
