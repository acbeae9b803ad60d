/*
 * Checks how the balance settings are read from an ini file, turned into what the serial side
 * needs (device path, command bytes, polling period, port settings) and written back. The
 * conversions are tested on plain CBalanceSettings objects with no file involved. Where a file
 * matters it lies in a temporary directory, and the written keys are looked up singly before
 * ReadSettings reads them as a whole.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "peda/formview/BalanceSettings.h"
#include "platform/profile/Profile.h"

namespace {
QString key(const QString& ini, const char* name) {
  return profile::getString(QStringLiteral("ElectronicBalance"), QString::fromLatin1(name), QStringLiteral("<none>"), ini);
}
}  // namespace

TEST(BalanceSettings, DefaultsOfAnEmptySettingsFile) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("PEDA.CFG"));
  // Opening for writing creates the file with nothing in it; the temporary QFile closes it again
  // at the end of the statement.
  QFile(ini).open(QIODevice::WriteOnly);
  for (const QString& file : {ini, QString()}) {
    const CBalanceSettings s = balance::ReadSettings(file, 0);
    EXPECT_EQ(s.DevicePath(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(s.nBaudRate, 9600);
    EXPECT_EQ(s.strParity, QStringLiteral("N"));
    EXPECT_EQ(s.nDataBits, 8);
    EXPECT_EQ(s.strStopBits, QStringLiteral("1"));
    EXPECT_EQ(s.nHandshake, 0);
    EXPECT_EQ(s.nCharCount, 16);
    EXPECT_EQ(s.nAutoSend, 0);
    EXPECT_EQ(s.strCommand, QStringLiteral("p"));
    // The hex escape ends at p because p is no hex digit; a command starting with a to f would
    // need the literal split.
    EXPECT_EQ(s.CommandBytes(), QByteArray("\x1bp\r\n"));
    EXPECT_EQ(s.IntervalMilliseconds(), 1000);
    EXPECT_EQ(s.nAutoFill, 0);
  }
  // The settings dialog reads a missing auto-fill key as on.
  EXPECT_EQ(balance::ReadSettings(ini, 1).nAutoFill, 1);
}

TEST(BalanceSettings, CommandBytesAndPollingPeriod) {
  struct Case {
    const char* name;
    int esc, cr, lf;
    QString command;
    QByteArray bytes;
  };
  // The bytes come out as ESC, command, CR, LF, each framing byte present only when its flag is
  // set. An empty command still sends its framing bytes, and the limit of 100 is tested with 150
  // characters.
  const Case cases[] = {
      {"all three", 1, 1, 1, QStringLiteral("p"), "\x1bp\r\n"},
      {"command only", 0, 0, 0, QStringLiteral("SI"), "SI"},
      {"CR only", 0, 1, 0, QStringLiteral("Q"), "Q\r"},
      {"empty command", 1, 0, 1, QString(), "\x1b\n"},
      {"long command cut at 100", 0, 0, 0, QString(150, QLatin1Char('x')), QByteArray(100, 'x')},
  };
  for (const Case& c : cases) {
    CBalanceSettings s;
    s.nAddEsc = c.esc;
    s.nAddCR = c.cr;
    s.nAddLF = c.lf;
    s.strCommand = c.command;
    EXPECT_EQ(s.CommandBytes(), c.bytes) << c.name;
  }

  struct Period {
    double seconds;
    int ms;
  };
  // 0.5 s polls every 500 ms; a hand-edited 0 or 100 is kept within 10 ms and 60 s.
  for (const Period& p : {Period{0.5, 500}, Period{0.01, 10}, Period{1.0, 1000}, Period{0.29, 290}, Period{0.0, 10},
                          Period{100.0, 60000}, Period{-3.0, 10}}) {
    CBalanceSettings s;
    s.dInterval = p.seconds;
    EXPECT_EQ(s.IntervalMilliseconds(), p.ms) << p.seconds;
  }
}

TEST(BalanceSettings, PortsDevicesAndStopBits) {
  CBalanceSettings s;
  // Port numbers count from 1 and the ttyS devices from 0, so port 3 is ttyS2. Once strDevice is
  // set it wins over the number.
  s.nPort = 3;
  EXPECT_EQ(s.DevicePath(), QStringLiteral("/dev/ttyS2"));
  s.strDevice = QStringLiteral("/dev/ttyUSB0");
  EXPECT_EQ(s.DevicePath(), QStringLiteral("/dev/ttyUSB0"));
  s.strParity = QStringLiteral("e");
  s.strStopBits = QStringLiteral("1.50");
  const serial::SerialSettings port = s.SerialSettings();
  EXPECT_EQ(port.device, QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(port.parity, QLatin1Char('E'));
  EXPECT_EQ(port.stopBits, QStringLiteral("1.5"));

  struct Stop {
    const char* text;
    const char* normalised;
  };
  // Text that is no supported value falls back to 1 rather than to the nearest one: 1.6 gives 1,
  // not 1.5.
  for (const Stop& st : {Stop{"1", "1"}, Stop{"1.5", "1.5"}, Stop{"2", "2"}, Stop{"2.0", "2"}, Stop{"", "1"}, Stop{"abc", "1"},
                         Stop{"1.6", "1"}})
    EXPECT_EQ(balance::NormalisedStopBits(QString::fromLatin1(st.text)), QString::fromLatin1(st.normalised)) << st.text;
}

TEST(BalanceSettings, WrittenAsTheSettingsDialogStoresThem) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("PEDA.CFG"));
  CBalanceSettings s;
  // Port 1 and ttyS2 disagree here: the stored ChuanKouHao is 3, worked out from the device name,
  // not this 1.
  s.nPort = 1;
  s.strDevice = QStringLiteral("/dev/ttyS2");
  s.nBaudRate = 4800;
  s.strParity = QStringLiteral("O");
  s.nDataBits = 7;
  s.strStopBits = QStringLiteral("1.5");
  s.nHandshake = 2;
  s.nCharCount = 12;
  s.nAutoSend = 1;
  s.strCommand = QStringLiteral("SI");
  s.nAddEsc = 0;
  s.dInterval = 0.5;
  s.nAutoFill = 1;
  ASSERT_TRUE(balance::WriteSettings(ini, s));
  // AddCR and AddLF are not set above, so their 1 is the default of a new CBalanceSettings.
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"ChuanKouHao", "3"}, {"PortDevice", "/dev/ttyS2"}, {"BoTeLv", "4800"}, {"JiaoYanWei", "O"}, {"ShuJuWei", "7"},
                  {"TingZhiWei", "1.5"}, {"XieYi", "2"}, {"CharRule", "12"}, {"AutoSend", "1"}, {"SendCommand", "SI"},
                  {"AddEsc", "0"}, {"AddCR", "1"}, {"AddLF", "1"}, {"SendInterval", "0.500000"}, {"IsAutoFill", "1"}};
  for (const auto& e : expected) EXPECT_EQ(key(ini, e.key), QString::fromLatin1(e.value)) << e.key;

  const CBalanceSettings back = balance::ReadSettings(ini, 0);
  EXPECT_EQ(back.DevicePath(), QStringLiteral("/dev/ttyS2"));
  EXPECT_EQ(back.IntervalMilliseconds(), 500);
  EXPECT_EQ(back.CommandBytes(), QByteArray("SI\r\n"));

  // A device that is no numbered port leaves the port number as it was.
  s.strDevice = QStringLiteral("/dev/ttyUSB1");
  s.nPort = 5;
  ASSERT_TRUE(balance::WriteSettings(ini, s));
  EXPECT_EQ(key(ini, "ChuanKouHao"), QStringLiteral("5"));
  EXPECT_EQ(key(ini, "PortDevice"), QStringLiteral("/dev/ttyUSB1"));
  EXPECT_FALSE(balance::WriteSettings(QString(), s));
}
