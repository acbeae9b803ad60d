#include <gtest/gtest.h>

#include "support/EventWait.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "platform/serial/HeldQuietTime.h"
#include "platform/serial/PtyPair.h"
#include "platform/serial/BalanceReader.h"
#include "platform/serial/SerialPort.h"

namespace {

// The terminal settings of a device as stty shows them.
QStringList sttyFlags(const QString& device) {
  QProcess stty;
  stty.start(QStringLiteral("stty"), {QStringLiteral("-F"), device, QStringLiteral("-a")});
  stty.waitForFinished(-1);
  return QString::fromLocal8Bit(stty.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
}

}  // namespace

TEST(SerialPort, PortNumbersBecomeDevicePaths) {
  EXPECT_EQ(serial::devicePathOfPort(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(serial::devicePathOfPort(6), QStringLiteral("/dev/ttyS5"));
}

TEST(SerialPort, SettingsReachTheDevice) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  struct Case {
    const char* name;
    serial::SerialSettings settings;
    QStringList flags;  // stty flags the device must show
  };
  auto s = [&](int baud, char parity, int bits, const char* stop, int hs) {
    serial::SerialSettings st;
    st.device = pty.program();
    st.baudRate = baud;
    st.parity = QLatin1Char(parity);
    st.dataBits = bits;
    st.stopBits = QString::fromLatin1(stop);
    st.handshake = hs;
    return st;
  };
  // A pseudo-terminal keeps 8 data bits and no parity whatever is asked
  // (those are refused, see below); speed, stop bits and handshaking reach it.
  const Case cases[] = {
      {"defaults", s(9600, 'N', 8, "1", 0), {"9600", "cs8", "-parenb", "-cstopb", "-crtscts", "-ixon"}},
      {"2 stop bits", s(4800, 'N', 8, "2", 0), {"4800", "cstopb"}},
      // Linux has no 1.5 stop bits: two are sent, which such a device reads just as well.
      {"1.5 stop bits", s(19200, 'N', 8, "1.5", 0), {"19200", "cstopb"}},
      {"XON/XOFF", s(1200, 'N', 8, "1", 1), {"1200", "ixon", "ixoff", "-crtscts", "-cstopb"}},
      {"RTS/CTS", s(150, 'N', 8, "1", 2), {"150", "crtscts", "-ixon"}},
  };
  for (const Case& c : cases) {
    serial::CSerialPort port;
    ASSERT_TRUE(port.Open(c.settings)) << c.name << ": " << port.ErrorString().toStdString();
    const QStringList shown = sttyFlags(pty.program());
    for (const QString& flag : c.flags) EXPECT_TRUE(shown.contains(flag)) << c.name << ": " << flag.toStdString();
    if (c.settings.stopBits == QLatin1String("1.5")) EXPECT_EQ(port.EffectiveStopBits(), QStringLiteral("2"));
  }
}

TEST(SerialPort, RefusedDevicesAndSettings) {
  PtyPair pty;
  struct Case {
    const char* name;
    QString device;
    QChar parity;
    int dataBits;
    QString stop;
    int handshake;
  };
  const Case cases[] = {
      {"missing device", QStringLiteral("/dev/no-such-balance"), QLatin1Char('N'), 8, QStringLiteral("1"), 0},
      {"unknown parity", pty.program(), QLatin1Char('X'), 8, QStringLiteral("1"), 0},
      {"9 data bits", pty.program(), QLatin1Char('N'), 9, QStringLiteral("1"), 0},
      {"3 stop bits", pty.program(), QLatin1Char('N'), 8, QStringLiteral("3"), 0},
      {"handshaking 5", pty.program(), QLatin1Char('N'), 8, QStringLiteral("1"), 5},
      // A device that cannot do what is asked is not reported open.
      {"parity the device refuses", pty.program(), QLatin1Char('E'), 8, QStringLiteral("1"), 0},
      {"data bits the device refuses", pty.program(), QLatin1Char('N'), 7, QStringLiteral("1"), 0},
  };
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  for (const Case& c : cases) {
    serial::SerialSettings st;
    st.device = c.device;
    st.parity = c.parity;
    st.dataBits = c.dataBits;
    st.stopBits = c.stop;
    st.handshake = c.handshake;
    serial::CSerialPort port;
    EXPECT_FALSE(port.Open(st)) << c.name;
    EXPECT_FALSE(port.IsOpen()) << c.name;
    EXPECT_FALSE(port.ErrorString().isEmpty()) << c.name;
    EXPECT_FALSE(port.Write("p")) << c.name;
  }
}

TEST(BalanceReader, ReadsFramesAsTheyArriveOnTheLine) {
  PtyPair pty;
  if (!pty.ready()) GTEST_SKIP() << "socat cannot make a pty pair";
  serial::BalanceReader reader;
  serial::SerialSettings st;
  st.device = pty.program();
  ASSERT_TRUE(reader.Open(st, 16)) << reader.ErrorString().toStdString();
  serial::CSerialPort balance;
  serial::SerialSettings bs;
  bs.device = pty.device();
  ASSERT_TRUE(balance.Open(bs)) << balance.ErrorString().toStdString();

  QStringList readings, noise;
  QObject::connect(&reader, &serial::BalanceReader::readingReceived, [&](const QString& r) { readings << r; });
  QObject::connect(&reader, &serial::BalanceReader::frameWithoutNumber, [&](const QString& f) { noise << f; });

  // Commands written by the program reach the balance.
  QByteArray atBalance;
  QObject::connect(&balance, &serial::CSerialPort::dataReceived, [&](const QByteArray& b) { atBalance += b; });
  ASSERT_TRUE(reader.Port().Write("\x1bp\r\n"));
  waitFor([&] { return atBalance.size() >= 4; });
  EXPECT_EQ(atBalance, "\x1bp\r\n");

  // A frame in two pieces, the second sent only once the first has arrived,
  // is one reading. The gap between them stays within the quiet time
  // however slow the machine: the quiet time is held meanwhile.
  HeldQuietTime held(reader);
  ASSERT_TRUE(held.holding());
  QByteArray atProgram;
  int arrivals = 0;
  QObject::connect(&reader.Port(), &serial::CSerialPort::dataReceived, [&](const QByteArray& b) {
    atProgram += b;
    ++arrivals;
  });
  balance.Write("  +12");
  waitFor([&] { return atProgram.size() >= 5; });
  EXPECT_TRUE(readings.isEmpty());
  balance.Write("3.45 g\r\n");
  waitFor([&] { return !readings.isEmpty(); });
  EXPECT_EQ(readings, QStringList{QStringLiteral("+123.45")});
  EXPECT_GE(arrivals, 2);

  // Noise, then kilograms.
  balance.Write("OVERLOAD\r\n1.234 kg\r\n");
  waitFor([&] { return readings.size() >= 2; });
  EXPECT_EQ(readings.last(), QStringLiteral("1234.000000"));
  EXPECT_EQ(noise, QStringList{QStringLiteral("OVERLOAD")});

  // A frame without a line end is read once the line goes quiet.
  held.release();
  balance.Write("-0.50 g");
  waitFor([&] { return readings.size() >= 3; });
  EXPECT_EQ(readings.last(), QStringLiteral("-0.50"));
  EXPECT_EQ(readings.size(), 3);
}

TEST(BalanceReader, QuietTimeFollowsTheBaudRate) {
  EXPECT_EQ(serial::BalanceReader::quietMilliseconds(9600), 250);
  EXPECT_EQ(serial::BalanceReader::quietMilliseconds(600), 367);
  EXPECT_EQ(serial::BalanceReader::quietMilliseconds(150), 1467);
}
