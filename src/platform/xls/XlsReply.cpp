/*
 * Writes and reads the framed reply that carries a worksheet or a refusal between two processes.
 * The two encoders build the frame front to back, and DecodeReply walks it in the same order
 * through a ReplyReader, which holds the position and the bounds check. A change to the layout
 * must therefore be made on both sides. One row with the single cell "ab" takes 23 bytes: 4 + 1 +
 * 4 + 4 + 4 + 2 + 4.
 */
#include "platform/xls/XlsReply.h"

#include <QtEndian>

#include <cstring>

namespace xls {

namespace {

constexpr char kXlsReplyMagic[] = "PXLS";
constexpr char kXlsReplyEnd[] = "END.";

void putU32(QByteArray* out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out->append(b, 4);
}

// Reads forward through a reply; any read past its end marks it bad.
class ReplyReader {
 public:
  explicit ReplyReader(const QByteArray& data) : m_data(data) {}
  bool take(qsizetype n, const char** at) {
    // Compared with what is left rather than as m_pos + n, which could overflow. Once m_ok is
    // false, every later take fails too.
    if (!m_ok || n < 0 || n > m_data.size() - m_pos) return m_ok = false;
    *at = m_data.constData() + m_pos;
    m_pos += n;
    return true;
  }
  bool u32(quint32* v) {
    const char* at = nullptr;
    if (!take(4, &at)) return false;
    *v = qFromLittleEndian<quint32>(at);
    return true;
  }
  bool expect(const char* text) {
    const char* at = nullptr;
    return take(4, &at) && memcmp(at, text, 4) == 0;
  }
  qsizetype left() const { return m_data.size() - m_pos; }

 private:
  // A reference, not a copy: the reply must outlive the reader and the pointers take hands out.
  const QByteArray& m_data;
  qsizetype m_pos = 0;
  bool m_ok = true;
};

}  // namespace

QByteArray EncodeRows(const QList<QStringList>& rows, int columns) {
  QByteArray out(kXlsReplyMagic, 4);
  out.append('R');
  putU32(&out, columns > 0 ? static_cast<quint32>(rows.size()) : 0u);
  putU32(&out, static_cast<quint32>(columns));
  for (const QStringList& row : rows) {
    if (columns <= 0) break;
    for (int c = 0; c < columns; ++c) {
      // A row shorter than columns is filled up with empty texts, and cells beyond columns are
      // dropped, which keeps the frame rectangular.
      const QByteArray cell = row.value(c).toUtf8();
      putU32(&out, static_cast<quint32>(cell.size()));
      out.append(cell);
    }
  }
  out.append(kXlsReplyEnd, 4);
  return out;
}

QByteArray EncodeRefusal(ReadRefusal refusal) {
  QByteArray out(kXlsReplyMagic, 4);
  out.append('E');
  putU32(&out, refusal);
  out.append(kXlsReplyEnd, 4);
  return out;
}

bool DecodeReply(const QByteArray& reply, qint64 maxCells, QList<QStringList>* rows, quint32* refusal) {
  rows->clear();
  *refusal = 0;
  ReplyReader r(reply);
  const char* kind = nullptr;
  if (!r.expect(kXlsReplyMagic) || !r.take(1, &kind)) return false;
  if (*kind == 'E') {
    quint32 code = 0;
    // Relies on the ReadRefusal values running without a gap. Zero is turned away because it tells
    // the caller that rows came.
    if (!r.u32(&code) || code < kNotAWorkbook || code > kWorkbookDamaged || !r.expect(kXlsReplyEnd) || r.left() != 0)
      return false;
    *refusal = code;
    return true;
  }
  quint32 nRows = 0, nCols = 0;
  if (*kind != 'R' || !r.u32(&nRows) || !r.u32(&nCols)) return false;
  // Two counts of up to 2^32 - 1 multiply within 64 unsigned bits; every
  // cell takes at least its four-byte length.
  // Rows without columns carry nothing: the encoder writes none.
  const quint64 cells = quint64(nRows) * quint64(nCols);
  // Must come before the reserves below, which trust these counts: 2 rows of 3 columns need at
  // least 24 bytes left. A negative maxCells is caught first, as the cast would make it huge.
  if (maxCells < 0 || cells > quint64(maxCells) || cells > quint64(r.left()) / 4 || (nCols == 0 && nRows != 0)) return false;
  // Filled aside, so a reply that breaks off midway leaves *rows empty.
  QList<QStringList> out;
  out.reserve(nRows);
  for (quint32 i = 0; i < nRows; ++i) {
    QStringList row;
    row.reserve(nCols);
    for (quint32 c = 0; c < nCols; ++c) {
      quint32 length = 0;
      const char* at = nullptr;
      if (!r.u32(&length) || !r.take(qsizetype(length), &at)) return false;
      row.append(QString::fromUtf8(at, qsizetype(length)));
    }
    out.append(row);
  }
  if (!r.expect(kXlsReplyEnd) || r.left() != 0) return false;
  *rows = std::move(out);
  return true;
}

}  // namespace xls
