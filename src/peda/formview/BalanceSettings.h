#pragma once
// The balance's settings in section ElectronicBalance of the settings file:
// the serial port, the command that asks the balance for a weighing, and
// whether readings go into the grid at once. The capture window and the
// settings dialog read them here with the same defaults (except auto-fill,
// whose default differs between the two).

#include <QByteArray>
#include <QString>

#include "platform/serial/SerialPort.h"

struct CBalanceSettings {
  int nPort = 1;               // ChuanKouHao, 1 to 6
  QString strDevice;           // PortDevice; empty: the device of nPort
  int nBaudRate = 9600;        // BoTeLv
  QString strParity = QStringLiteral("N");  // JiaoYanWei: N, O, E, S, M
  int nDataBits = 8;           // ShuJuWei
  QString strStopBits = QStringLiteral("1");  // TingZhiWei: "1", "1.5", "2"
  int nHandshake = 0;          // XieYi: 0 none, 1 XON/XOFF, 2 RTS/CTS
  int nCharCount = 16;         // CharRule: frame length of a balance without line ends
  int nAutoSend = 0;           // AutoSend: 0 the balance sends by itself, 1 only when asked
  QString strCommand = QStringLiteral("p");  // SendCommand
  int nAddEsc = 1;             // AddEsc
  int nAddCR = 1;              // AddCR
  int nAddLF = 1;              // AddLF
  double dInterval = 1.0;      // SendInterval, seconds
  int nAutoFill = 0;           // IsAutoFill

  // The serial device: PortDevice when set, else /dev/ttyS0 for port 1, …
  QString DevicePath() const;
  serial::SerialSettings SerialSettings() const;
  // Esc, the command's characters (at most 100) and CR and LF, as set.
  QByteArray CommandBytes() const;
  // The polling period in whole milliseconds, kept within 10 ms and 60 s.
  int IntervalMilliseconds() const;
};

namespace balance {

constexpr const char* kSection = "ElectronicBalance";
constexpr int kMaxCommandLength = 100;
constexpr double kMinInterval = 0.01;
constexpr double kMaxInterval = 60.0;

// Reads every key with its default; an empty file name gives the defaults.
CBalanceSettings ReadSettings(const QString& iniFile, int autoFillDefault);
// Writes every key as the settings dialog stores it; false when the file cannot be written.
bool WriteSettings(const QString& iniFile, const CBalanceSettings& settings);
// Stop bits as a number, as the settings dialog reads them, back to "1", "1.5" or "2".
QString NormalisedStopBits(const QString& text);

}  // namespace balance
