/*
 * Writes and reads the archive's primitive values. On the writing side everything ends in
 * extend(), which grows the buffer and returns where to put the bytes. On the reading side
 * everything goes through take(), the one place that checks bounds, moves the position and records
 * failure. The two sides mirror each other, so a change to a prefix or a width must be made in
 * both.
 */
#include "platform/archive/Archive.h"

#include <QtEndian>
#include <cstring>

#include "platform/text/Encoding.h"

void ArchiveWriter::writeFloat(float v) {
  quint32 bits = 0;
  // The bit pattern is copied, not the value converted, so the number comes back exactly.
  std::memcpy(&bits, &v, 4);
  writeDword(bits);
}

void ArchiveWriter::writeDouble(double v) {
  quint64 bits = 0;
  std::memcpy(&bits, &v, 8);
  qToLittleEndian(bits, extend(8));
}

// Lengths must leave the marker values free. 254 is the single byte FE, 255 becomes FF FF 00, and
// 65534 already needs the long form because 0xFFFE after 0xFF announces wide text.
void ArchiveWriter::writeLength(quint64 n) {
  if (n < 0xFF) {
    writeByte(static_cast<quint8>(n));
  } else if (n < 0xFFFE) {
    writeByte(0xFF);
    writeWord(static_cast<quint16>(n));
  } else {
    writeByte(0xFF);
    writeWord(0xFFFF);
    writeDword(static_cast<quint32>(n));
  }
}

void ArchiveWriter::writeString(const QString& text, bool* lossy) {
  // Most texts of a table are short and ASCII, which GB18030 writes as
  // itself: they go straight into the buffer, without a converted copy.
  const qsizetype units = text.size();
  if (units < 0xFF) {
    const ushort* u = text.utf16();
    qsizetype ascii = 0;
    while (ascii < units && u[ascii] < 0x80) ++ascii;
    if (ascii == units) {
      // Below 255 units the prefix is one byte, so prefix and text fit in units + 1 bytes. Empty
      // text takes this path too and writes a single 0.
      char* out = extend(units + 1);
      out[0] = static_cast<char>(units);
      for (qsizetype i = 0; i < units; ++i) out[i + 1] = static_cast<char>(u[i]);
      return;
    }
  }
  bool lost = false;
  const QByteArray bytes = text::toGb18030(text, &lost);
  if (lost) {
    // The flag is only ever set, not cleared, so one variable can gather the outcome of many
    // calls; the caller initialises it.
    if (lossy) *lossy = true;
    // Every character written as '?', named by its code: the lone surrogate
    // halves and the private-use characters whose GBK codes GB18030 gave to
    // other characters, which the converter refuses.
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      // A proper surrogate pair is examined as one character of two units; a half without its
      // partner stands alone and is refused without asking the converter.
      const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
      const char32_t code = length == 2 ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
      bool refused = length == 1 && c.isSurrogate();
      if (!refused && code >= 0x80) text::toGb18030(text.mid(i, length), &refused);
      // Skips the second half of a pair, which the loop would otherwise report as a lone
      // surrogate.
      i += length - 1;
      if (!refused) continue;
      const QString name =
          QStringLiteral("U+%1").arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
      if (!m_unkept.contains(name)) m_unkept += (m_unkept.isEmpty() ? QString() : QStringLiteral(" ")) + name;
    }
  }
  writeLength(static_cast<quint64>(bytes.size()));
  writeRaw(bytes);
}

void ArchiveWriter::writeCount(quint32 n) {
  // 0xFFFF itself takes the long form, since the reader sees that word as the sign that 32 bits
  // follow.
  if (n < 0xFFFF) {
    writeWord(static_cast<quint16>(n));
  } else {
    writeWord(0xFFFF);
    writeDword(n);
  }
}

bool ArchiveReader::take(qsizetype n, const char** p) {
  // Compares with what is left instead of adding n to the position, which could overflow. A
  // failure leaves the position where it was and makes every later take fail, even one that would
  // fit.
  if (!m_bOk || n < 0 || n > m_data.size() - m_pos) {
    m_bOk = false;
    return false;
  }
  *p = m_data.constData() + m_pos;
  m_pos += n;
  return true;
}

bool ArchiveReader::readByte(quint8* v) {
  const char* p = nullptr;
  if (!take(1, &p)) return false;
  *v = static_cast<quint8>(*p);
  return true;
}

bool ArchiveReader::readWord(quint16* v) {
  const char* p = nullptr;
  if (!take(2, &p)) return false;
  *v = qFromLittleEndian<quint16>(p);
  return true;
}

bool ArchiveReader::readDword(quint32* v) {
  const char* p = nullptr;
  if (!take(4, &p)) return false;
  *v = qFromLittleEndian<quint32>(p);
  return true;
}

bool ArchiveReader::readInt(qint32* v) {
  quint32 u = 0;
  if (!readDword(&u)) return false;
  *v = static_cast<qint32>(u);
  return true;
}

bool ArchiveReader::readFloat(float* v) {
  quint32 bits = 0;
  if (!readDword(&bits)) return false;
  std::memcpy(v, &bits, 4);
  return true;
}

bool ArchiveReader::readDouble(double* v) {
  const char* p = nullptr;
  if (!take(8, &p)) return false;
  const quint64 bits = qFromLittleEndian<quint64>(p);
  std::memcpy(v, &bits, 8);
  return true;
}

bool ArchiveReader::readString(QString* text) { return readOrSkipString(text); }

bool ArchiveReader::skipString() { return readOrSkipString(nullptr); }

// Shared by reading and skipping so that both step over exactly the same bytes. For example FF FE
// FF 03 is the wide marker and a count of 3, followed by 6 bytes of text.
bool ArchiveReader::readOrSkipString(QString* text) {
  bool wide = false;
  quint64 n = 0;
  quint8 b = 0;
  if (!readByte(&b)) return false;
  if (b < 0xFF) {
    n = b;
  } else {
    quint16 w = 0;
    if (!readWord(&w)) return false;
    if (w == 0xFFFE) {
      // Wide text: the real prefix follows.
      wide = true;
      if (!readByte(&b)) return false;
      if (b < 0xFF) {
        n = b;
      } else {
        if (!readWord(&w)) return false;
        if (w < 0xFFFF) {
          n = w;
        } else {
          quint32 d = 0;
          if (!readDword(&d)) return false;
          n = d;
        }
      }
    } else if (w < 0xFFFF) {
      n = w;
    } else {
      quint32 d = 0;
      if (!readDword(&d)) return false;
      n = d;
    }
  }
  const quint64 bytes = wide ? n * 2 : n;
  // The size is tested as 64 bits before the cast to qsizetype, so a damaged length cannot wrap.
  // It also bounds the allocation below by the data really present.
  if (bytes > static_cast<quint64>(remaining())) {
    m_bOk = false;
    return false;
  }
  const char* p = nullptr;
  if (!take(static_cast<qsizetype>(bytes), &p)) return false;
  if (!text) return true;
  if (wide) {
    QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
    for (quint64 i = 0; i < n; ++i) s[static_cast<qsizetype>(i)] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    *text = s;
  } else {
    // fromGbk reads ASCII as itself; the bytes are not copied first.
    *text = text::fromGbk(QByteArray::fromRawData(p, static_cast<qsizetype>(bytes)));
  }
  return true;
}

bool ArchiveReader::readCount(quint32* n) {
  quint16 w = 0;
  if (!readWord(&w)) return false;
  if (w < 0xFFFF) {
    *n = w;
    return true;
  }
  return readDword(n);
}

bool ArchiveReader::readRaw(qsizetype n, QByteArray* bytes) {
  const char* p = nullptr;
  if (!take(n, &p)) return false;
  *bytes = QByteArray(p, n);
  return true;
}
