/*
 * Cuts the byte stream of a balance into frames and takes a decimal reading from each. feed() cuts
 * at line ends; until it has seen one it may also cut by length, where scanBalanceText() tells
 * whether a reading is finished and where it ends. The unfinished rest stays in the buffer for the
 * next feed() or for flush().
 */
#include "platform/serial/BalanceFrames.h"

namespace serial {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlankText(const QByteArray& s) {
  for (char c : s)
    if (!isBlank(c) && !isLineEnd(c) && c != '\0') return false;
  return true;
}
}  // namespace

// Finds the decimal point first and widens from there to both sides, so a number without a point
// is not found. "+ 12.345 kg" gives integer "12", fraction "345" and sign '+' across the blank,
// and reads "12345.000000"; without "kg" the digits stay as sent.
BalanceScan scanBalanceText(const QByteArray& s) {
  BalanceScan scan;
  const int n = s.size();
  int point = -1;
  for (int i = 0; i < n; ++i) {
    // A digit on one side is enough, so ".5" and "5." count, while the point in "No. " is passed
    // over.
    if (s[i] == '.' && ((i > 0 && isDigit(s[i - 1])) || (i + 1 < n && isDigit(s[i + 1])))) {
      point = i;
      break;
    }
  }
  if (point < 0) return scan;

  int j = point + 1;
  while (j < n && isDigit(s[j])) ++j;
  const QByteArray fraction = s.mid(point + 1, j - point - 1);
  int k = point - 1;
  while (k >= 0 && isDigit(s[k])) --k;
  const QByteArray integer = s.mid(k + 1, point - k - 1);
  int m = k;
  while (m >= 0 && isBlank(s[m])) --m;
  const char sign = (m >= 0 && (s[m] == '+' || s[m] == '-')) ? s[m] : '\0';

  scan.found = true;
  QByteArray number;
  if (sign) number += sign;
  number += integer + '.' + fraction;

  // The unit: what follows the number after blanks. Until something other
  // than a blank has arrived the unit is unknown (it may still be "kg").
  int q = j;
  while (q < n && isBlank(s[q])) ++q;
  if (q >= n) {
    scan.complete = false;
    scan.end = n;
  } else if (s[q] == 'k' && q + 1 >= n) {
    scan.complete = false;
    scan.end = n;
  } else {
    scan.complete = true;
    // s[q + 1] exists here: a 'k' at the very end was taken by the branch above.
    scan.kilograms = s[q] == 'k' && s[q + 1] == 'g';
    // Digits, signs and points also end the unit, since they may begin the next reading: in
    // "1.23g+4.56g" the end is 5.
    int e = q;
    while (e < n && !isBlank(s[e]) && !isLineEnd(s[e]) && !isDigit(s[e]) && s[e] != '+' && s[e] != '-' && s[e] != '.') ++e;
    scan.end = e > q ? e : q;
  }
  if (scan.kilograms)
    scan.reading = QString::number(number.toDouble() * 1000.0, 'f', 6);
  else
    scan.reading = QString::fromLatin1(number);
  return scan;
}

bool parseBalanceFrame(const QByteArray& frame, QString* reading) {
  // A whole frame: nothing more will follow, so append a line end to settle the unit.
  const BalanceScan scan = scanBalanceText(frame + '\n');
  if (!scan.found) return false;
  if (reading) *reading = scan.reading;
  return true;
}

QString printableFrame(const QByteArray& frame) {
  QString out;
  for (char c : frame) {
    // char may be signed; without the cast bytes from 0x80 up would turn negative and print
    // wrongly.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
      out += QLatin1Char(c);
    else
      out += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
  }
  return out;
}

BalanceFrameAssembler::BalanceFrameAssembler(int frameLength) { setFrameLength(frameLength); }

void BalanceFrameAssembler::setFrameLength(int length) { m_nFrameLength = length > 0 ? length : 16; }

// Also forgets the line end, which allows cutting by length again; flush() keeps that flag.
void BalanceFrameAssembler::clear() {
  m_buffer.clear();
  m_bSawLineEnd = false;
}

void BalanceFrameAssembler::takeFrame(const QByteArray& frame, QList<BalanceFrame>* out) const {
  // Drops the empty piece between "\r" and "\n", so a CR LF pair yields one frame.
  if (isBlankText(frame)) return;
  BalanceFrame f;
  f.raw = frame;
  f.kind = parseBalanceFrame(frame, &f.reading) ? BalanceFrame::Reading : BalanceFrame::NoNumber;
  out->append(f);
}

QList<BalanceFrame> BalanceFrameAssembler::feed(const QByteArray& bytes) {
  QList<BalanceFrame> out;
  m_buffer += bytes;
  for (;;) {
    int end = -1;
    for (int i = 0; i < m_buffer.size(); ++i) {
      if (isLineEnd(m_buffer[i])) {
        end = i;
        break;
      }
    }
    if (end >= 0) {
      m_bSawLineEnd = true;
      const QByteArray line = m_buffer.left(end);
      m_buffer.remove(0, end + 1);
      takeFrame(line, &out);
      continue;
    }
    // The length only says when to look; the cut is at scan.end. With length 8, "1.23g+4.5" yields
    // "1.23g" and "+4.5" waits.
    if (!m_bSawLineEnd && m_buffer.size() >= m_nFrameLength) {
      const BalanceScan scan = scanBalanceText(m_buffer);
      if (scan.found && scan.complete) {
        BalanceFrame f;
        f.kind = BalanceFrame::Reading;
        f.reading = scan.reading;
        f.raw = m_buffer.left(scan.end);
        out.append(f);
        m_buffer.remove(0, scan.end);
        continue;
      }
    }
    // Keeps the buffer bounded when neither a line end nor a finished reading comes.
    if (m_buffer.size() > kMaxPending) {
      takeFrame(m_buffer, &out);
      m_buffer.clear();
    }
    break;
  }
  return out;
}

QList<BalanceFrame> BalanceFrameAssembler::flush() {
  QList<BalanceFrame> out;
  takeFrame(m_buffer, &out);
  m_buffer.clear();
  return out;
}

}  // namespace serial
