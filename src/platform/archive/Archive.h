#pragma once
// The binary stream our table files are written in: little-endian numbers
// without padding, texts GB18030 (GBK's bytes for what GBK holds) with a
// length prefix, counts of arrays in a
// short or long form. The writer appends to a byte array; the reader walks a
// byte array and never reads past its end: the first read that does not fit
// fails, and every read after it fails too, so a caller may read a whole
// record and check ok() once.
//
// Encodings:
//   string  length prefix, then the GB18030 bytes, no terminator. Prefix: one
//           byte when the length is below 255; else 0xFF and a 16-bit length
//           when below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length. A reader
//           also accepts the wide marker (0xFF, 0xFFFE) before the prefix,
//           after which the prefix counts UTF-16 characters.
//   count   16-bit when below 0xFFFF; else 0xFFFF and a 32-bit count.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <cstring>

class ArchiveWriter {
 public:
  void writeByte(quint8 v) { *extend(1) = static_cast<char>(v); }
  void writeWord(quint16 v) { qToLittleEndian(v, extend(2)); }
  void writeDword(quint32 v) { qToLittleEndian(v, extend(4)); }
  void writeInt(qint32 v) { writeDword(static_cast<quint32>(v)); }
  void writeFloat(float v);
  void writeDouble(double v);
  // GB18030, which keeps every character; what is no character (a lone
  // surrogate) becomes '?', *lossy is set and it is added to unkept().
  void writeString(const QString& text, bool* lossy = nullptr);
  void writeCount(quint32 n);
  void writeRaw(const QByteArray& bytes) { writeRaw(bytes.constData(), bytes.size()); }
  void writeRaw(const char* bytes, qsizetype n) {
    if (n > 0) std::memcpy(extend(n), bytes, static_cast<size_t>(n));
  }
  // Room for n more bytes, so that a long record grows the buffer once.
  void reserve(qsizetype n) { m_data.reserve(m_data.size() + n); }

  const QByteArray& data() const { return m_data; }
  qsizetype size() const { return m_data.size(); }
  // What was written as '?' so far, named by code ("U+D800"), each once.
  const QString& unkept() const { return m_unkept; }

 private:
  void writeLength(quint64 n);
  // n more bytes at the end, to be written through the pointer. The buffer
  // grows geometrically, so a table's many small fields cost no copies.
  char* extend(qsizetype n) {
    const qsizetype at = m_data.size();
    m_data.resize(at + n);
    return m_data.data() + at;
  }

  QByteArray m_data;
  QString m_unkept;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(const QByteArray& data) : m_data(data) {}

  bool readByte(quint8* v);
  bool readWord(quint16* v);
  bool readDword(quint32* v);
  bool readInt(qint32* v);
  bool readFloat(float* v);
  bool readDouble(double* v);
  bool readString(QString* text);
  // Steps over a text without converting it.
  bool skipString();
  bool readCount(quint32* n);
  bool readRaw(qsizetype n, QByteArray* bytes);
  // The next n bytes in place (valid while the reader lives), no copy.
  bool readRaw(qsizetype n, const char** bytes) { return take(n, bytes); }

  // False once a read did not fit (or fail() was called).
  bool ok() const { return m_bOk; }
  // Marks the stream as damaged (a caller found a value it cannot accept).
  void fail() { m_bOk = false; }
  qsizetype pos() const { return m_pos; }
  qsizetype remaining() const { return m_bOk ? m_data.size() - m_pos : 0; }
  bool atEnd() const { return remaining() == 0; }
  // Whether n more items of at least itemBytes each could still follow: a
  // count read from a damaged file is checked with it before anything of
  // that size is allocated.
  bool canHold(quint64 n, quint64 itemBytes) const {
    return m_bOk && n <= static_cast<quint64>(remaining()) / (itemBytes ? itemBytes : 1);
  }

 private:
  bool take(qsizetype n, const char** p);
  // Without text, the text is stepped over.
  bool readOrSkipString(QString* text);

  QByteArray m_data;
  qsizetype m_pos = 0;
  bool m_bOk = true;
};
