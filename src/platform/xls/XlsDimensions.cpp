#include "platform/xls/XlsDimensions.h"

#include <QList>

#include <cstring>
#include <limits>
#include <vector>

namespace xls {

namespace {

// Sector numbers from this one up are marks (end of chain, free, sector
// table and its list), not sectors.
constexpr quint32 kFirstMark = 0xFFFFFFFA;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;

quint16 u16At(const QByteArray& b, qsizetype at) {
  return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}
quint32 u32At(const QByteArray& b, qsizetype at) { return quint32(u16At(b, at)) | quint32(u16At(b, at + 2)) << 16; }

enum class Followed { Ok, NotCompound, Damaged };

// A compound file read just far enough to take out one stream. Every index
// and chain is checked against the file: each chain passes through a sector
// at most once, so no walk is longer than the file has sectors and nothing
// read is larger than the file, whatever its header counts say.
class CompoundFile {
 public:
  explicit CompoundFile(const QByteArray& file) : m_file(file) {}

  Followed Open() {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (m_file.size() < 8 || std::memcmp(m_file.constData(), kSignature, 8) != 0) return Followed::NotCompound;
    if (m_file.size() < 512) return Followed::Damaged;
    const quint16 shift = u16At(m_file, 0x1E), miniShift = u16At(m_file, 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) return Followed::Damaged;
    m_sector = qsizetype(1) << shift;
    m_miniSector = qsizetype(1) << miniShift;
    m_miniCutoff = u32At(m_file, 0x38);
    // Whole sectors after the header (which fills the first sector).
    m_sectorCount = qMax<qsizetype>(0, m_file.size() / m_sector - 1);

    // The sector table's sectors: 109 in the header, then the list's own
    // chain. Each is a sector of the file named once; so is each sector of
    // the list, and the list ends, at the latest, when it has used them all.
    std::vector<bool> taken(size_t(m_sectorCount), false);
    auto take = [&](quint32 s) {
      if (!inFile(s) || taken[s]) return false;
      taken[s] = true;
      return true;
    };
    QList<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const quint32 s = u32At(m_file, 0x4C + 4 * i);
      if (s >= kFirstMark) continue;
      if (!take(s)) return Followed::Damaged;
      fatSectors << s;
    }
    quint32 difat = u32At(m_file, 0x44);
    for (quint32 n = u32At(m_file, 0x48); n > 0 && difat < kFirstMark; --n) {
      if (!take(difat)) return Followed::Damaged;
      const qsizetype at = offsetOf(difat), entries = m_sector / 4 - 1;
      for (qsizetype i = 0; i < entries; ++i) {
        const quint32 s = u32At(m_file, at + 4 * i);
        if (s >= kFirstMark) continue;
        if (!take(s)) return Followed::Damaged;
        fatSectors << s;
      }
      difat = u32At(m_file, at + 4 * entries);
    }
    m_fat.reserve(fatSectors.size() * (m_sector / 4));
    for (quint32 s : fatSectors) {
      const qsizetype at = offsetOf(s);
      for (qsizetype i = 0; i < m_sector / 4; ++i) m_fat << u32At(m_file, at + 4 * i);
    }
    if (!chain(u32At(m_file, 0x30), m_fat, -1, &m_directory) || m_directory.size() < 128) return Followed::Damaged;
    return Followed::Ok;
  }

  // The stream named `name` (UTF-16 compared to the letter) into *data;
  // NotCompound when there is none.
  Followed Stream(const QString& name, QByteArray* data) {
    for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
      const quint16 nameBytes = u16At(m_directory, at + 0x40);
      if (m_directory[at + 0x42] != 2 || nameBytes < 2 || nameBytes > 64) continue;
      const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_directory.constData() + at),
                                               nameBytes / 2 - 1);
      if (entry != name) continue;
      const quint32 size = u32At(m_directory, at + 0x78), start = u32At(m_directory, at + 0x74);
      if (size >= m_miniCutoff) return chain(start, m_fat, size, data) ? Followed::Ok : Followed::Damaged;
      if (!openMiniStream()) return Followed::Damaged;
      return chain(start, m_miniFat, size, data, true) ? Followed::Ok : Followed::Damaged;
    }
    return Followed::NotCompound;
  }

 private:
  qsizetype offsetOf(quint32 s) const { return (qsizetype(s) + 1) * m_sector; }
  bool inFile(quint32 s) const { return qsizetype(s) < m_sectorCount; }

  // The root entry holds the small streams in its own stream, and the mini
  // sector table says how they run through it. Read only for a small
  // workbook stream, so that damage there spoils no other.
  bool openMiniStream() {
    if (m_miniOpened) return m_miniOk;
    m_miniOpened = true;
    QByteArray miniFat;
    m_miniOk =
        chain(u32At(m_directory, 0x74), m_fat, -1, &m_miniStream) && chain(u32At(m_file, 0x3C), m_fat, -1, &miniFat);
    for (qsizetype i = 0; m_miniOk && i + 4 <= miniFat.size(); i += 4) m_miniFat << u32At(miniFat, i);
    return m_miniOk;
  }

  // The sectors of a chain joined into *out, cut to `size` (all of them for
  // -1). False when the chain leaves the file or the table, comes back to a
  // sector it passed, or ends before `size`.
  bool chain(quint32 start, const QList<quint32>& table, qint64 size, QByteArray* out, bool mini = false) const {
    out->clear();
    const qsizetype unit = mini ? m_miniSector : m_sector;
    std::vector<bool> passed(size_t(table.size()), false);
    for (quint32 s = start; s != kEndOfChain; s = table[s]) {
      if (s >= quint32(table.size()) || passed[s]) return false;
      passed[s] = true;
      if (mini) {
        const qsizetype at = qsizetype(s) * unit;
        if (at + unit > m_miniStream.size()) return false;
        out->append(m_miniStream.constData() + at, unit);
      } else {
        if (!inFile(s)) return false;
        out->append(m_file.constData() + offsetOf(s), unit);
      }
      if (size >= 0 && out->size() >= size) {
        out->truncate(qsizetype(size));
        return true;
      }
    }
    return size <= 0;
  }

  const QByteArray& m_file;
  qsizetype m_sector = 512, m_miniSector = 64, m_sectorCount = 0;
  quint32 m_miniCutoff = 4096;
  QList<quint32> m_fat, m_miniFat;
  QByteArray m_directory, m_miniStream;
  bool m_miniOpened = false, m_miniOk = false;
};

}  // namespace

qint64 ClaimedWorkbookCells(const QByteArray& file) {
  CompoundFile cf(file);
  const Followed opened = cf.Open();
  if (opened != Followed::Ok) return opened == Followed::Damaged ? kDamagedCompoundFile : kNoWorkbookStream;
  QByteArray book;
  Followed found = cf.Stream(QStringLiteral("Workbook"), &book);  // BIFF8
  if (found == Followed::NotCompound) found = cf.Stream(QStringLiteral("Book"), &book);  // BIFF5
  if (found == Followed::Damaged) return kDamagedCompoundFile;
  if (found == Followed::NotCompound || book.isEmpty()) return kNoWorkbookStream;
  constexpr quint16 kDimensions = 0x0200;
  constexpr qint64 kMost = std::numeric_limits<qint64>::max();
  qint64 cells = 0;
  for (qsizetype at = 0; at + 4 <= book.size();) {
    const quint16 type = u16At(book, at), length = u16At(book, at + 2);
    const qsizetype body = at + 4;
    if (body + length > book.size()) break;
    if (type == kDimensions) {
      // BIFF8: first row, row after the last (32 bits each), then the
      // columns (16 bits); BIFF5 has 16-bit rows. Both unsigned, so a claim
      // is never negative; the sum stops at the largest count there is.
      qint64 rows = 0, columns = 0;
      if (length >= 14) {
        rows = u32At(book, body + 4);
        columns = u16At(book, body + 10);
      } else if (length >= 10) {
        rows = u16At(book, body + 2);
        columns = u16At(book, body + 6);
      }
      const qint64 claim = rows * columns;  // below 2^48
      cells = claim > kMost - cells ? kMost : cells + claim;
    }
    at = body + length;
  }
  return cells;
}

}  // namespace xls
