/*
 * Moves the balance's settings between the settings file and a struct, and derives from the struct
 * what the serial link needs: device, port parameters, command bytes and polling period. The
 * command is cut to its maximum length on reading, writing and sending alike, since the field may
 * change in between. The interval is kept as read and limited only when it is converted to
 * milliseconds.
 */
#include "peda/formview/BalanceSettings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/profile/Profile.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"

namespace {
const QString kSection = QString::fromLatin1(balance::kSection);
}

QString CBalanceSettings::DevicePath() const {
  // A device of blanks alone counts as unset, and the port number then decides.
  return strDevice.trimmed().isEmpty() ? serial::devicePathOfPort(nPort) : strDevice.trimmed();
}

serial::SerialSettings CBalanceSettings::SerialSettings() const {
  serial::SerialSettings s;
  s.device = DevicePath();
  s.baudRate = nBaudRate;
  const QString parity = strParity.trimmed();
  // Only the first letter counts, in either case: "even" gives E, and an empty text gives N.
  s.parity = parity.isEmpty() ? QLatin1Char('N') : parity.at(0).toUpper();
  s.dataBits = nDataBits;
  s.stopBits = balance::NormalisedStopBits(strStopBits);
  s.handshake = nHandshake;
  return s;
}

QByteArray CBalanceSettings::CommandBytes() const {
  QByteArray bytes;
  if (nAddEsc != 0) bytes += char(27);
  // The limit counts characters before encoding, so Chinese text can take up to two bytes for
  // each. With the defaults the bytes are 27, 'p', 13, 10.
  bytes += text::toGbk(strCommand.left(balance::kMaxCommandLength));
  if (nAddCR != 0) bytes += char(13);
  if (nAddLF != 0) bytes += char(10);
  return bytes;
}

int CBalanceSettings::IntervalMilliseconds() const {
  // A hand-edited interval of 0 would flood the balance with commands.
  double seconds = std::isfinite(dInterval) ? dInterval : 1.0;
  // Clamping would let a NaN through, hence the finite check before it. An interval of 0 becomes
  // 0.01 s, so 10 ms.
  seconds = std::clamp(seconds, balance::kMinInterval, balance::kMaxInterval);
  return static_cast<int>(std::lround(seconds * 1000.0));
}

namespace balance {

QString NormalisedStopBits(const QString& text) {
  // Compares by value, so "2.0" becomes "2"; a number other than 2 or 1.5 falls back to "1".
  const double v = text::parseLeadingNumber(text);
  if (std::fabs(v - 2.0) < 1e-6) return QStringLiteral("2");
  if (std::fabs(v - 1.5) < 1e-6) return QStringLiteral("1.5");
  return QStringLiteral("1");
}

CBalanceSettings ReadSettings(const QString& ini, int autoFillDefault) {
  CBalanceSettings s;
  s.nAutoFill = autoFillDefault;
  // The caller's auto-fill default is already set here, so it holds without a file too.
  if (ini.isEmpty()) return s;
  auto i = [&](const char* key, int def) { return profile::getInt(kSection, QString::fromLatin1(key), def, ini); };
  auto t = [&](const char* key, const char* def) {
    return profile::getString(kSection, QString::fromLatin1(key), QString::fromLatin1(def), ini);
  };
  s.nPort = i("ChuanKouHao", 1);
  s.strDevice = t("PortDevice", "");
  s.nBaudRate = i("BoTeLv", 9600);
  s.strParity = t("JiaoYanWei", "N").left(9);
  s.nDataBits = i("ShuJuWei", 8);
  s.strStopBits = t("TingZhiWei", "1");
  s.nHandshake = i("XieYi", 0);
  s.nCharCount = i("CharRule", 16);
  s.nAutoSend = i("AutoSend", 0);
  s.strCommand = t("SendCommand", "p").left(kMaxCommandLength);
  s.nAddEsc = i("AddEsc", 1);
  s.nAddCR = i("AddCR", 1);
  s.nAddLF = i("AddLF", 1);
  s.dInterval = text::parseLeadingNumber(t("SendInterval", "1.0"));
  s.nAutoFill = i("IsAutoFill", autoFillDefault);
  return s;
}

bool WriteSettings(const QString& ini, const CBalanceSettings& s) {
  if (ini.isEmpty()) return false;
  bool ok = true;
  // The write stands before "&& ok" so that one failed key does not stop the later ones from being
  // written.
  auto w = [&](const char* key, const QString& value) { ok = profile::writeString(kSection, QString::fromLatin1(key), value, ini) && ok; };
  auto n = [&](const char* key, int value) { w(key, QString::number(value)); };
  // The port number stays for the standard ports; other devices keep the last one.
  static const QRegularExpression standard(QStringLiteral("^/dev/ttyS([0-5])$"));
  const QRegularExpressionMatch m = standard.match(s.DevicePath());
  // Ports count from 1 and devices from 0: /dev/ttyS0 is stored as 1, /dev/ttyS5 as 6.
  n("ChuanKouHao", m.hasMatch() ? m.captured(1).toInt() + 1 : s.nPort);
  // The resolved path is stored even when strDevice is empty, so after the next read the path
  // takes precedence over the port number.
  w("PortDevice", s.DevicePath());
  n("BoTeLv", s.nBaudRate);
  w("JiaoYanWei", s.strParity);
  n("ShuJuWei", s.nDataBits);
  w("TingZhiWei", NormalisedStopBits(s.strStopBits));
  n("XieYi", s.nHandshake);
  n("CharRule", s.nCharCount);
  n("AutoSend", s.nAutoSend);
  w("SendCommand", s.strCommand.left(kMaxCommandLength));
  n("AddEsc", s.nAddEsc);
  n("AddCR", s.nAddCR);
  n("AddLF", s.nAddLF);
  w("SendInterval", text::formatFixed(s.dInterval, 6));
  n("IsAutoFill", s.nAutoFill);
  return ok;
}

}  // namespace balance
