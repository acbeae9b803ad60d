#include "platform/xls/XlsDimensions.h"

#include <QList>

#include <cstring>

namespace xls {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;

quint16 u16At(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 u32At(const QByteArray& b, qsizetype at) { return quint32(u16At(b, at)) | quint32(u16At(b, at + 2)) << 16; }

// A compound file read just far enough to take out one stream. Every index
// and chain is checked against the file, so a damaged or hostile file gives
// an empty stream, never a read outside the bytes.
class CompoundFile {
 public:
  explicit CompoundFile(const QByteArray& file) : m_file(file) {}

  bool Open() {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (m_file.size() < 512 || std::memcmp(m_file.constData(), kSignature, 8) != 0) return false;
    const quint16 shift = u16At(m_file, 0x1E), miniShift = u16At(m_file, 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    m_sector = qsizetype(1) << shift;
    m_miniSector = qsizetype(1) << miniShift;
    m_miniCutoff = u32At(m_file, 0x38);
    // The FAT sectors: 109 in the header, then the DIFAT chain.
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const quint32 s = u32At(m_file, 0x4C + 4 * i);
      if (s < kEndOfChain - 2) fatSectors << s;
    }
    quint32 difat = u32At(m_file, 0x44);
    for (quint32 n = u32At(m_file, 0x48); n > 0 && difat < kEndOfChain - 2; --n) {
      if (!inFile(difat)) return false;
      const qsizetype at = offsetOf(difat), entries = m_sector / 4 - 1;
      for (qsizetype i = 0; i < entries; ++i) {
        const quint32 s = u32At(m_file, at + 4 * i);
        if (s < kEndOfChain - 2) fatSectors << s;
      }
      difat = u32At(m_file, at + 4 * entries);
      if (fatSectors.size() > sectorCount()) return false;
    }
    for (quint32 s : fatSectors) {
      if (!inFile(s)) return false;
      const qsizetype at = offsetOf(s);
      for (qsizetype i = 0; i < m_sector / 4; ++i) m_fat << u32At(m_file, at + 4 * i);
    }
    m_directory = chain(u32At(m_file, 0x30), m_fat, -1);
    if (m_directory.size() < 128) return false;
    // The root entry holds the mini stream; its chain, the mini FAT.
    m_miniStream = chain(u32At(m_directory, 0x74), m_fat, -1);
    const QByteArray miniFat = chain(u32At(m_file, 0x3C), m_fat, -1);
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4) m_miniFat << u32At(miniFat, i);
    return true;
  }

  // The stream named `name` (UTF-16 compared to the letter), or empty.
  QByteArray Stream(const QString& name) const {
    for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
      const quint16 nameBytes = u16At(m_directory, at + 0x40);
      if (m_directory[at + 0x42] != 2 || nameBytes < 2 || nameBytes > 64) continue;
      const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_directory.constData() + at),
                                               nameBytes / 2 - 1);
      if (entry != name) continue;
      const quint32 size = u32At(m_directory, at + 0x78), start = u32At(m_directory, at + 0x74);
      const QByteArray data = size < m_miniCutoff ? chain(start, m_miniFat, size, true) : chain(start, m_fat, size);
      return data.size() == qsizetype(size) ? data : QByteArray();
    }
    return {};
  }

 private:
  qsizetype sectorCount() const { return (m_file.size() - 512) / m_sector + 1; }
  qsizetype offsetOf(quint32 s) const { return (qsizetype(s) + 1) * m_sector; }
  bool inFile(quint32 s) const { return offsetOf(s) + m_sector <= m_file.size(); }

  // The sectors of a chain joined, cut to `size` (all of them for -1); empty
  // when the chain leaves the file or the table, or loops.
  QByteArray chain(quint32 start, const QList<quint32>& table, qint64 size, bool mini = false) const {
    const qsizetype unit = mini ? m_miniSector : m_sector;
    QByteArray out;
    qsizetype steps = 0;
    for (quint32 s = start; s != kEndOfChain; s = table[s]) {
      if (s >= quint32(table.size()) || ++steps > table.size()) return {};
      if (mini) {
        const qsizetype at = qsizetype(s) * unit;
        if (at + unit > m_miniStream.size()) return {};
        out += m_miniStream.mid(at, unit);
      } else {
        if (!inFile(s)) return {};
        out += m_file.mid(offsetOf(s), unit);
      }
      if (size >= 0 && out.size() >= size) return out.left(size);
    }
    return size < 0 ? out : QByteArray();
  }

  const QByteArray& m_file;
  qsizetype m_sector = 512, m_miniSector = 64;
  quint32 m_miniCutoff = 4096;
  QList<quint32> m_fat, m_miniFat;
  QByteArray m_directory, m_miniStream;
};

}  // namespace

qint64 ClaimedWorkbookCells(const QByteArray& file) {
  CompoundFile cf(file);
  if (!cf.Open()) return -1;
  QByteArray book = cf.Stream(QStringLiteral("Workbook"));  // BIFF8
  if (book.isEmpty()) book = cf.Stream(QStringLiteral("Book"));  // BIFF5
  if (book.isEmpty()) return -1;
  constexpr quint16 kDimensions = 0x0200;
  qint64 cells = 0;
  for (qsizetype at = 0; at + 4 <= book.size();) {
    const quint16 type = u16At(book, at), length = u16At(book, at + 2);
    const qsizetype body = at + 4;
    if (body + length > book.size()) break;
    if (type == kDimensions) {
      // BIFF8: first row, row after the last (32 bits each), then the
      // columns (16 bits); BIFF5 has 16-bit rows.
      qint64 rows = 0, columns = 0;
      if (length >= 14) {
        rows = u32At(book, body + 4);
        columns = u16At(book, body + 10);
      } else if (length >= 10) {
        rows = u16At(book, body + 2);
        columns = u16At(book, body + 6);
      }
      cells += rows * columns;
    }
    at = body + length;
  }
  return cells;
}

}  // namespace xls
