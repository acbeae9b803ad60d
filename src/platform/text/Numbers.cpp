#include "platform/text/Numbers.h"

#include <QByteArray>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace text {

// std::to_chars writes exactly what printf("%.*f") writes (the exact
// decimal value of the double, rounded), without printf's parsing of the
// format and its arbitrary-precision arithmetic on every call.
QString formatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return QString();
  decimals = std::clamp(decimals, 0, 15);
  char buf[400];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  const char* first = buf;
  // "-0.00" is shown as "0.00".
  if (*first == '-' &&
      std::all_of(first + 1, static_cast<const char*>(r.ptr), [](char c) { return c == '0' || c == '.'; }))
    ++first;
  return QString::fromLatin1(first, r.ptr - first);
}

QString trimFractionZeros(QString fixed, int minDecimals) {
  const qsizetype point = fixed.lastIndexOf(QLatin1Char('.'));
  if (point < 0) return fixed;
  const qsizetype keep = point + 1 + std::max(0, minDecimals);
  while (fixed.size() > keep && fixed.endsWith(QLatin1Char('0'))) fixed.chop(1);
  if (fixed.size() == point + 1) fixed.chop(1);
  return fixed;
}

QString formatFixedTrimmed(double v, int decimals, int minDecimals) {
  return trimFractionZeros(formatFixed(v, decimals), minDecimals);
}

QString shortestText(double v) {
  if (!std::isfinite(v)) return QString();
  if (v == 0.0) return QStringLiteral("0");
  char buf[64];
  // The fewest significant digits (at most 15) that read back as the value.
  int prec = 1;
  for (; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (prec >= 15 || std::strtod(buf, nullptr) == v) break;
  }
  // Plain decimals for the values a laboratory writes: 10 is "10", not
  // "1e+01"; only very large or very small magnitudes keep the exponent.
  const double a = std::fabs(v);
  if (a >= 1e-4 && a < 1e15) {
    // The exponent of the digits found (9.99…95 at one digit is 10).
    const int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(std::strtod(buf, nullptr)))));
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, prec - 1 - exp10), v);
  }
  return QString::fromLatin1(buf);
}

bool parseNumber(const QString& s, double* out) {
  const QByteArray b = s.trimmed().toLatin1();
  if (b.isEmpty()) return false;
  for (char c : b)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  char* end = nullptr;
  const double v = std::strtod(b.constData(), &end);
  if (end != b.constData() + b.size() || !std::isfinite(v)) return false;
  if (out) *out = v;
  return true;
}

double parseLeadingNumber(const QString& s) {
  QByteArray b;
  for (QChar c : s.trimmed()) {
    if (c.unicode() > 127) break;
    b.append(static_cast<char>(c.unicode()));
  }
  // strtod would read "inf", "nan" and hex; Val reads decimal numbers only.
  int i = 0;
  if (i < b.size() && (b[i] == '-' || b[i] == '+')) ++i;
  int digits = 0;
  while (i < b.size() && std::isdigit(static_cast<unsigned char>(b[i]))) ++i, ++digits;
  if (i < b.size() && b[i] == '.') {
    ++i;
    while (i < b.size() && std::isdigit(static_cast<unsigned char>(b[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < b.size() && (b[i] == 'e' || b[i] == 'E')) {
    int j = i + 1;
    if (j < b.size() && (b[j] == '-' || b[j] == '+')) ++j;
    if (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j]))) {
      while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j]))) ++j;
      i = j;
    }
  }
  const double v = std::strtod(b.left(i).constData(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

QByteArray significantDigits(double v, int* exp10) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  // Mantissa digits and exponent.
  const char* e = std::strchr(buf, 'e');
  *exp10 = std::atoi(e + 1);
  QByteArray digits;
  for (const char* p = buf; p < e; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits.append(*p);
  return digits;
}

namespace {
double viaDecimal(double v, int decimals, bool truncate) {
  if (!std::isfinite(v)) return v;
  decimals = std::clamp(decimals, 0, 15);
  int exp10 = 0;
  QByteArray digits = significantDigits(v, &exp10);
  // Position of the decimal point within digits: after (exp10 + 1) digits.
  const int keep = exp10 + 1 + decimals;  // digits kept
  if (keep < 0) return 0.0;
  bool roundUp = false;
  if (keep < digits.size()) {
    roundUp = !truncate && digits[keep] >= '5';
    digits.truncate(keep);
  }
  while (digits.size() < keep) digits.append('0');
  // Integer of the kept digits, then scale.
  QByteArray number = digits.isEmpty() ? QByteArray("0") : digits;
  if (roundUp) {
    int i = number.size() - 1;
    while (i >= 0 && number[i] == '9') number[i--] = '0';
    if (i < 0)
      number.prepend('1');
    else
      number[i] = static_cast<char>(number[i] + 1);
  }
  QByteArray text = number;
  if (decimals > 0) {
    while (text.size() <= decimals) text.prepend('0');
    text.insert(text.size() - decimals, '.');
  }
  const double r = std::strtod(text.constData(), nullptr);
  return v < 0 ? -r : r;
}
}  // namespace

double roundDecimal(double v, int decimals) { return viaDecimal(v, decimals, false); }
double truncateDecimal(double v, int decimals) { return viaDecimal(v, decimals, true); }
bool isFiniteNumber(double v) { return std::isfinite(v); }

bool isIntegerValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
  }
}

bool isFloatingValue(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

bool numberFromValue(const QVariant& v, double* out) {
  *out = 0;
  if (v.isNull() || !v.isValid()) return false;
  if (v.typeId() != QMetaType::QString) {
    *out = v.toDouble();
    return true;
  }
  double d = 0;
  if (!parseNumber(v.toString(), &d)) return false;
  *out = d;
  return true;
}

}  // namespace text
