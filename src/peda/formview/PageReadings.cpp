/*
 * Detects changes in stored rows by comparing two maps from rowid to version, one as read earlier
 * and one read now. Take() keeps the earlier maps with the database's data version; differences()
 * reads again, decides which changes count and names them. Check() turns the outcome into a
 * refusal text, letting the program's own changes pass, while DiffersFromTake() counts every
 * change. A failed read at the take sticks until the next Take() or Clear() and makes both answer
 * as if something had changed.
 */
#include "peda/formview/PageReadings.h"

#include <QCryptographicHash>
#include <algorithm>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace physforms {

namespace {
namespace readingsmsg {
// Specimen, the changed readings, what was not written.
const QString kChanged = QStringLiteral("试样%1-%2:%3在本页读取之后已被改变,%4没有写入数据库,本页将重新读取数据!");
const QString kUnreadable =
    QStringLiteral("试样%1-%2:%3读不出来,无法确认其在本页读取之后未被改变,%4没有写入数据库,本页将重新读取数据!");
const QString kResult = QStringLiteral("成果");
const QString kJoin = QStringLiteral("、");
}  // namespace readingsmsg

// A row's values folded into one stamp, for a table that keeps no version:
// kind and length first, so that no two different rows fold alike.
QByteArray readingsRowStamp(const CADORecordset& rs) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (int i = 0; i < rs.GetFieldCount(); ++i) {
    const QVariant v = rs.GetFieldValue(i);
    // The type number keeps an integer 1 apart from a text 1, and a null folds as a bare N, which
    // differs from an empty text with its type number and colon.
    const QByteArray field =
        v.isNull() ? QByteArray("N") : QByteArray::number(v.typeId()) + ':' + v.toString().toUtf8();
    hash.addData(QByteArray::number(field.size()) + '|' + field);
  }
  return hash.result();
}

bool readingsOwnMark(const QByteArray& version, qint64 mark) {
  bool number = false;
  const qint64 v = version.toLongLong(&number);
  // The mark sits in the low bits of the version, and the mask relies on kRowVersionMarks being a
  // power of two. With 16 marks, version 83 = 5*16 + 3 would carry mark 3. A stamp that does not
  // parse as a number is never taken as own.
  return number && (v & (CADODataBase::kRowVersionMarks - 1)) == mark;
}
}  // namespace

CPageReadings::Rows CPageReadings::read(CADODataBase& db, const Source& source, bool stored) {
  Rows rows;
  // Without a grid the rows come from the database even when stored is false.
  if (!stored && source.shown) {
    const CADORecordset& rs = *source.shown;
    const int labelColumn = source.label.isEmpty() ? -1 : rs.GetFieldIndex(source.label);
    for (int row = 0; row < rs.GetRecordCount(); ++row) {
      rows.versions.insert(rs.GetRowIdAt(row), QByteArray::number(rs.GetRowVersionAt(row)));
      if (labelColumn >= 0) rows.labels.insert(rs.GetRowIdAt(row), rs.GetValueAt(row, labelColumn));
    }
    return rows;
  }
  // A missing table is a failure and not an empty set, which would make every row read earlier
  // look deleted.
  if (!db.TableExists(source.table)) {
    rows.failed = true;
    db.SetLastError(QStringLiteral("no such table: %1").arg(source.table));
    return rows;
  }
  QStringList columns;
  for (const QString& c : source.columns) columns << sqlIdentifier(c);
  // A restricted select has to name the label column itself, or the index lookup below would not
  // find it.
  if (!source.label.isEmpty() && !source.columns.isEmpty()) columns << sqlIdentifier(source.label);
  CADORecordset rs(&db);
  // The condition goes in as text with its values bound from params, so it must never be empty.
  // The three-argument arg() substitutes in a single pass, so a %1 inside the condition is left
  // alone.
  if (!rs.Open(QStringLiteral("select rowid as PAGEROWID, %1 from %2 where %3 order by rowid")
                   .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(',')),
                        sqlIdentifier(source.table), source.where),
               source.params)) {
    rows.failed = true;
    db.SetLastError(rs.GetLastError());
    return rows;
  }
  // When the source names its own columns, the version column is normally not among them, so the
  // digest is used and a change elsewhere in the row goes unnoticed, as intended.
  const int versionColumn = rs.GetFieldIndex(QLatin1String(kRowVersionColumn));
  const int labelColumn = source.label.isEmpty() ? -1 : rs.GetFieldIndex(source.label);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    rows.versions.insert(rowid, versionColumn >= 0 ? QByteArray::number(rs.GetFieldValue(versionColumn).toLongLong())
                                                   : readingsRowStamp(rs));
    if (labelColumn >= 0) rows.labels.insert(rowid, rs.GetFieldValue(labelColumn));
  }
  return rows;
}

bool CPageReadings::Take(CADODataBase& db, const QList<Source>& sources) {
  Clear();
  m_taken = true;
  // Read before the rows: a commit that lands in between then shows up later as a moved data
  // version. Read afterwards, it would be hidden and the change could pass as this program's own.
  m_dataVersion = db.DataVersion();
  for (const Source& s : sources) {
    // A grid that keeps no versions cannot stand for the rows as read.
    if (s.shown && s.shown->HasRowVersion()) continue;
    Rows rows = read(db, s, true);
    // The failure is remembered across all sources, and the remaining ones are still read.
    m_failed = m_failed || rows.failed;
    m_asRead.insert(s.table, rows);
  }
  return !m_failed;
}

void CPageReadings::Clear() {
  m_asRead.clear();
  m_dataVersion = -1;
  m_taken = false;
  m_failed = false;
}

// Fills named with one entry for each source that changed, and returns false when a source cannot
// be read now. With policy set, changes recognised as this program's own are left out.
bool CPageReadings::differences(CADODataBase& db, const QList<Source>& sources, bool policy, QStringList* named) const {
  named->clear();
  // Another program committed since the take: only a version with this
  // connection's mark still tells a change as this program's own.
  const bool othersCommitted = db.DataVersion() != m_dataVersion;
  const qint64 mark = db.RowVersionMark();
  for (const Source& s : sources) {
    const bool live = s.shown && s.shown->HasRowVersion();
    // Rows without a versioned grid have nothing to be compared with until a take.
    if (!live && !m_taken) continue;
    const Rows asRead = live ? read(db, s, false) : m_asRead.value(s.table);
    const Rows now = read(db, s, true);
    if (now.failed) return false;
    QList<QVariant> changed;
    bool any = false;
    const auto count = [&](bool own, const QVariant& label) {
      if (policy && own) return;
      // Noted apart from the label, so that a changed row without a label still gets its source
      // named, by the caption alone.
      any = true;
      if (label.isValid()) changed.append(label);
    };
    for (auto it = now.versions.cbegin(); it != now.versions.cend(); ++it) {
      const auto before = asRead.versions.constFind(it.key());
      if (before != asRead.versions.cend() && before.value() == it.value()) continue;
      // Added rows arrive here as well as altered ones, since an added row has no earlier version
      // to match.
      count(!othersCommitted || readingsOwnMark(it.value(), mark), now.labels.value(it.key()));
    }
    // A deleted row has no current version that could carry a mark, so it passes as own only while
    // no other program has committed. Its label can come only from the earlier reading.
    for (auto it = asRead.versions.cbegin(); it != asRead.versions.cend(); ++it)
      if (!now.versions.contains(it.key())) count(!othersCommitted, asRead.labels.value(it.key()));
    if (!any) continue;
    if (s.label.isEmpty() || s.rowPhrase.isEmpty() || changed.isEmpty()) {
      named->append(s.caption);
      continue;
    }
    // Sorts by numeric value, so 50 comes before 100; labels that are not numbers count as 0.
    std::sort(changed.begin(), changed.end(),
              [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
    QStringList labels;
    for (const QVariant& v : changed) {
      bool number = false;
      const double d = v.toString().toDouble(&number);
      const QString text = number ? text::formatFixedTrimmed(d, 3) : v.toString();
      // Several changed rows may share a label, which is then named once.
      if (!labels.contains(text)) labels.append(text);
    }
    // Labels 50 and 100 with the phrase "压力%1kPa的" and the caption "湿陷试验记录" give
    // "压力50、100kPa的湿陷试验记录".
    named->append(s.rowPhrase.arg(labels.join(readingsmsg::kJoin)) + s.caption);
  }
  return true;
}

QString CPageReadings::Check(CADODataBase& db, const QList<Source>& sources, const QString& borehole,
                             const QString& specimen, const QString& result) const {
  QStringList captions;
  for (const Source& s : sources) captions << s.caption;
  QStringList named;
  // After a failed read all captions are listed, because the failure is not tied to a particular
  // source here.
  if (m_failed || !differences(db, sources, true, &named)) return Unreadable(borehole, specimen, captions, result);
  return named.isEmpty() ? QString() : Refusal(borehole, specimen, named, result);
}

bool CPageReadings::DiffersFromTake(CADODataBase& db, const QList<Source>& sources) const {
  QStringList named;
  // Doubt counts as a difference, so an unreadable source gives true.
  return m_failed || !differences(db, sources, false, &named) || !named.isEmpty();
}

QString CPageReadings::Refusal(const QString& borehole, const QString& specimen, const QStringList& readings,
                               const QString& result) {
  // All values go in through one arg() call, so a percent sign followed by a digit in a borehole
  // name is not mistaken for a placeholder.
  return readingsmsg::kChanged.arg(borehole, specimen, readings.join(readingsmsg::kJoin),
                                   result.isEmpty() ? readingsmsg::kResult : result);
}

QString CPageReadings::Unreadable(const QString& borehole, const QString& specimen, const QStringList& captions,
                                  const QString& result) {
  return readingsmsg::kUnreadable.arg(borehole, specimen, captions.join(readingsmsg::kJoin),
                                      result.isEmpty() ? readingsmsg::kResult : result);
}

}  // namespace physforms
