/*
 * Expands a printf-style format against an array of typed arguments. The formatter walks the text
 * once, copies plain characters through, and gathers the flags, width and precision of a "%" into
 * a Spec, which it converts with the next argument. Text and character fields are cut and padded
 * here by GBK byte count, while finite numbers go to QString::asprintf through a rebuilt C
 * specifier. Arguments are used strictly left to right, so a "*" takes its argument before the
 * value it applies to.
 */
#include "platform/draw/PrintfFormat.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/text/Numbers.h"

namespace draw {

qlonglong FormatArg::toInt() const {
  switch (m_kind) {
    case Kind::Int:
      return m_int;
    case Kind::UInt:
      return qlonglong(m_uint);
    case Kind::Real:
      if (!std::isfinite(m_real)) return 0;
      // Casting a double beyond the 64-bit range is undefined in C++, so the value saturates a
      // little short of 2^63 (about 9.223e18).
      if (m_real >= 9.2e18) return std::numeric_limits<qlonglong>::max();
      if (m_real <= -9.2e18) return std::numeric_limits<qlonglong>::min();
      return qlonglong(m_real);  // toward zero, as a cast in the callers would
    case Kind::Text:
      return qlonglong(text::parseLeadingNumber(m_text));
  }
  return 0;
}

// A negative number wraps to its 64-bit pattern: -1 under "%x" shows sixteen f's. A real goes
// through the signed conversion, so it saturates at the signed maximum.
qulonglong FormatArg::toUInt() const {
  if (m_kind == Kind::UInt) return m_uint;
  return qulonglong(toInt());
}

double FormatArg::toReal() const {
  switch (m_kind) {
    case Kind::Int:
      return double(m_int);
    case Kind::UInt:
      return double(m_uint);
    case Kind::Real:
      return m_real;
    case Kind::Text:
      return text::parseLeadingNumber(m_text);
  }
  return 0.0;
}

QString FormatArg::toText() const {
  switch (m_kind) {
    case Kind::Text:
      return m_text;
    case Kind::Int:
      return QString::number(m_int);
    case Kind::UInt:
      return QString::number(m_uint);
    case Kind::Real:
      return std::isfinite(m_real) ? text::shortestText(m_real) : QString();
  }
  return QString();
}

// True for every kind but Real, text included; convert deals with text before it asks.
bool FormatArg::isFinite() const { return m_kind != Kind::Real || std::isfinite(m_real); }

int gbkLength(const QString& text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // An unpaired surrogate falls to the last branch and counts 2. cutToBytes weighs characters
    // the same way, and the two must agree for cut fields to line up.
    if (c.unicode() < 0x80)
      n += 1;
    else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      n += 4;
      ++i;
    } else
      n += 2;
  }
  return n;
}

namespace {

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  // -1 means not given, for width and precision alike; a precision of 0 is a real one and cuts a
  // "%s" to nothing.
  int width = -1;
  int precision = -1;
  QChar conv;
};

// The longest leading part of `s` that is at most `bytes` GBK bytes long.
QString cutToBytes(const QString& s, int bytes) {
  int n = 0;
  qsizetype i = 0;
  while (i < s.size()) {
    const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
    const int w = s.at(i).unicode() < 0x80 ? 1 : (pair ? 4 : 2);
    // A character is never split: two Chinese characters cut to 3 bytes leave one, 2 bytes long,
    // and pad fills the rest with blanks.
    if (n + w > bytes) break;
    n += w;
    i += pair ? 2 : 1;
  }
  return s.left(i);
}

QString pad(const QString& s, const Spec& spec) {
  // With no width given (-1) the fill is negative and the text returns unchanged. The zero flag
  // plays no part here.
  const int fill = spec.width - gbkLength(s);
  if (fill <= 0) return s;
  return spec.left ? s + QString(fill, QLatin1Char(' ')) : QString(fill, QLatin1Char(' ')) + s;
}

// Any "*" has already been resolved to a number, so the rebuilt specifier needs exactly one
// argument, whose C type must match `length` and `conv`.
QString cSpec(const Spec& s, const char* length, char conv) {
  QString r = QStringLiteral("%");
  if (s.left) r += QLatin1Char('-');
  if (s.plus) r += QLatin1Char('+');
  if (s.space) r += QLatin1Char(' ');
  if (s.alt) r += QLatin1Char('#');
  if (s.zero) r += QLatin1Char('0');
  if (s.width >= 0) r += QString::number(s.width);
  if (s.precision >= 0) r += QLatin1Char('.') + QString::number(s.precision);
  r += QLatin1String(length);
  r += QLatin1Char(conv);
  return r;
}

QString convert(const Spec& spec, const FormatArg* arg) {
  const char c = char(spec.conv.unicode());
  if (c == 's') {
    if (!arg) return pad(QString(), spec);
    QString s = arg->toText();
    if (spec.precision >= 0) s = cutToBytes(s, spec.precision);
    return pad(s, spec);
  }
  if (c == 'c') {
    if (!arg) return pad(QString(), spec);
    if (arg->kind() == FormatArg::Kind::Text) return pad(arg->text().left(1), spec);
    const qlonglong code = arg->toInt();
    if (code <= 0 || code > 0x10FFFF) return pad(QString(), spec);
    const char32_t cp = char32_t(code);
    return pad(QString::fromUcs4(&cp, 1), spec);
  }
  // Numbers: a missing argument, a text or a value that is not finite shows
  // as an empty field; a text is shown as it is.
  if (!arg) return pad(QString(), spec);
  // Neither parsed nor cut: "%8.2f" given the text "12.345" shows all six characters after two
  // blanks.
  if (arg->kind() == FormatArg::Kind::Text) return pad(arg->text(), spec);
  if (!arg->isFinite()) return pad(QString(), spec);
  switch (c) {
    case 'd':
    case 'i':
      return QString::asprintf(cSpec(spec, "ll", 'd').toLatin1().constData(), arg->toInt());
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      return QString::asprintf(cSpec(spec, "ll", c).toLatin1().constData(), arg->toUInt());
    case 'F':
      // "F" differs from "f" only in how it spells infinity and NaN, which were turned away above.
      return QString::asprintf(cSpec(spec, "", 'f').toLatin1().constData(), arg->toReal());
    default:
      return QString::asprintf(cSpec(spec, "", c).toLatin1().constData(), arg->toReal());
  }
}

// The characters accepted here are all ASCII, which the narrowing to char in convert relies on.
bool isConversion(QChar ch) {
  static const QString convs = QStringLiteral("diouxXcsfFeEgG");
  return convs.contains(ch);
}

}  // namespace

QString formatPrintf(const QString& format, const FormatArg* args, int count) {
  QString out;
  out.reserve(format.size() + 16);
  int next = 0;
  // Once the arguments run out this gives null and stays put; a "*" then counts as 0 and a value
  // becomes an empty field.
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
  const qsizetype n = format.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar ch = format.at(i);
    if (ch != QLatin1Char('%')) {
      out += ch;
      ++i;
      continue;
    }
    if (i + 1 >= n) {  // a lone "%" at the end stays
      out += ch;
      break;
    }
    const QChar nx = format.at(i + 1);
    if (nx == QLatin1Char('%')) {
      out += QLatin1Char('%');
      i += 2;
      continue;
    }
    if (nx == QLatin1Char('\n')) {  // "%\n" is a plain line feed
      out += QLatin1Char('\n');
      i += 2;
      continue;
    }
    Spec spec;
    qsizetype j = i + 1;
    for (; j < n; ++j) {
      const QChar f = format.at(j);
      if (f == QLatin1Char('-'))
        spec.left = true;
      else if (f == QLatin1Char('+'))
        spec.plus = true;
      else if (f == QLatin1Char(' '))
        spec.space = true;
      else if (f == QLatin1Char('#'))
        spec.alt = true;
      else if (f == QLatin1Char('0'))
        spec.zero = true;
      else
        break;
    }
    if (j < n && format.at(j) == QLatin1Char('*')) {
      const FormatArg* a = take();
      const qlonglong w = a ? a->toInt() : 0;
      if (w < 0) spec.left = true;
      // The cap keeps a stray argument from producing an enormous field.
      spec.width = int(std::min<qlonglong>(std::llabs(w), 4096));
      ++j;
    } else {
      while (j < n && format.at(j).isDigit()) {
        // The inner max turns the "not given" -1 into 0 before the first digit: "12" goes 0, 1,
        // 12. Capping at each digit also keeps a long run of digits from overflowing.
        spec.width = std::min(4096, std::max(0, spec.width) * 10 + format.at(j).digitValue());
        ++j;
      }
    }
    if (j < n && format.at(j) == QLatin1Char('.')) {
      ++j;
      // A "." without digits means precision 0, so "%.f" shows no decimals.
      spec.precision = 0;
      if (j < n && format.at(j) == QLatin1Char('*')) {
        const FormatArg* a = take();
        const qlonglong p = a ? a->toInt() : 0;
        // A negative precision from an argument counts as none given, as in C.
        spec.precision = p < 0 ? -1 : int(std::min<qlonglong>(p, 4096));
        ++j;
      } else {
        while (j < n && format.at(j).isDigit()) {
          spec.precision = std::min(4096, spec.precision * 10 + format.at(j).digitValue());
          ++j;
        }
      }
    }
    // Length modifiers mean nothing here: every argument carries its type.
    while (j < n) {
      const QChar m = format.at(j);
      if (m == QLatin1Char('h') || m == QLatin1Char('l') || m == QLatin1Char('L') || m == QLatin1Char('q') ||
          m == QLatin1Char('j') || m == QLatin1Char('z') || m == QLatin1Char('t'))
        ++j;
      else if (m == QLatin1Char('I') && format.mid(j + 1, 2) == QLatin1String("64"))
        j += 3;
      else
        break;
    }
    if (j >= n || !isConversion(format.at(j))) {  // not a conversion: shown as written
      out += format.mid(i, j - i);
      // The character at j is read again by the main loop, so a "%" there starts a new conversion.
      // j is at least i + 1, so the loop always advances. Arguments already taken by a "*" stay
      // used.
      i = j;
      continue;
    }
    spec.conv = format.at(j);
    out += convert(spec, take());
    i = j + 1;
  }
  return out;
}

}  // namespace draw
