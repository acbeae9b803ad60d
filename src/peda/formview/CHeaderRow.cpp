/*
 * Keeps one specimen's row of a table readable for a form and makes it follow changes of the
 * project. OpenOn reads the row with the key (project, borehole, specimen) as its first three
 * parameters, and the other methods take the key back from those parameters instead of storing it
 * again. Each object enters itself in a list of live rows, through which FollowAll and
 * TablesHeldBy find the rows belonging to a form by walking up the owners' QObject parents.
 */
#include "peda/formview/CHeaderRow.h"

#include <QObject>
#include <vector>

#include "common/SpecimenFlags.h"
#include "peda/core/OpenProject.h"
#include "platform/ado/ADODataBase.h"

namespace {
// Every header row alive, to be found by the form holding it.
std::vector<CHeaderRow*>& liveHeaderRows() {
  // Created on first use, so it exists before the first constructor adds to it.
  static std::vector<CHeaderRow*> rows;
  return rows;
}

// The owner itself counts, so a row held directly by the form is found as well as one held by a
// widget nested inside it.
bool heldBy(const QObject* owner, const QObject* form) {
  for (const QObject* o = owner; o; o = o->parent())
    if (o == form) return true;
  return false;
}

}  // namespace

CHeaderRow::CHeaderRow(const QObject* owner) : m_pOwner(owner) { liveHeaderRows().push_back(this); }

CHeaderRow::~CHeaderRow() {
  auto& rows = liveHeaderRows();
  std::erase(rows, this);
}

namespace {
// The identity (SY_ID) of the specimen row under the key now; 0 for none.
qint64 specimenRowIdentity(CADODataBase* db, const QVariant& project, const QVariant& borehole,
                           const QVariant& specimen) {
  // A failed query also gives 0, which SpecimenMadeAgain takes as nothing to compare with.
  CADORecordset identity(db);
  if (identity.Open(QStringLiteral("SELECT SY_ID FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                    {project, borehole, specimen}) &&
      !identity.IsEOF())
    return identity.GetFieldValue(0).toLongLong();
  return 0;
}
}  // namespace

bool CHeaderRow::OpenOn(CADODataBase* db, const QString& table, int project, const QString& borehole,
                        const QString& specimen, const QString& more, const QVariantList& moreParams) {
  m_strTable = table;
  m_rs.Close();
  // The brackets keep an OR inside the condition from escaping the key: "a = ? OR b = ?" becomes "
  // AND (a = ? OR b = ?)". StoredRows appends the same text to its own query.
  const QString where = more.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(more);
  m_strMore = where;
  m_specimenRow = specimenRowIdentity(db, project, borehole, specimen);
  QStringList columns;
  for (const QString& c : m_shownColumns) columns << sqlIdentifier(c);
  // The key's values must come first and in this order, with those of the extra condition after
  // them: Borehole, Specimen, MakeRow and Follow pick them by position.
  return m_rs.Open(db,
              QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?%3 ORDER BY rowid")
                  .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(',')), sqlIdentifier(table),
                       where),
              QVariantList{project, borehole, specimen} + moreParams);
}

QString CHeaderRow::Table() const { return m_strTable.isEmpty() ? m_rs.GetUpdateTable() : m_strTable; }

QString CHeaderRow::Borehole() const {
  const QVariantList p = m_rs.GetParameters();
  return IsOpen() && p.size() >= 3 ? p[1].toString() : QString();
}

QString CHeaderRow::Specimen() const {
  const QVariantList p = m_rs.GetParameters();
  return IsOpen() && p.size() >= 3 ? p[2].toString() : QString();
}

// Tells whether the key now belongs to a different specimen row than at reading. Read with SY_ID
// 17, a row that now has 42 is counted and gives true; a specimen merely deleted counts 0 and
// gives false. IS NOT also counts a row whose SY_ID is null, which <> would pass over.
bool CHeaderRow::SpecimenMadeAgain() const {
  const QVariantList key = m_rs.GetParameters();
  if (m_specimenRow == 0 || !IsOpen() || key.size() < 3) return false;
  CADORecordset rs(m_rs.GetDatabase());
  if (!rs.Open(QStringLiteral("SELECT count(*) FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND SY_ID IS NOT ?"),
               {key[0], key[1], key[2], m_specimenRow}))
    return false;
  return !rs.IsEOF() && rs.GetFieldValue(0).toLongLong() > 0;
}

long CHeaderRow::StoredRows(QString* error) const {
  const QVariantList key = m_rs.GetParameters();
  if (!IsOpen() || key.size() < 3) {
    *error = QStringLiteral("%1未打开").arg(Table());
    return -1;
  }
  CADORecordset rs(m_rs.GetDatabase());
  if (!rs.Open(QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?%2")
                   .arg(sqlIdentifier(Table()), m_strMore),
               key) ||
      rs.IsEOF()) {
    *error = rs.GetLastError();
    return -1;
  }
  return rs.GetFieldValue(0).toLongLong();
}

QPair<QString, QVariantList> CHeaderRow::MakeRow(const QList<QPair<QString, QVariant>>& values) const {
  QStringList columns{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
  // Only the three key values are taken, not those of the extra condition. Two given values thus
  // make five columns, five placeholders and five parameters, in the same order.
  QVariantList params = m_rs.GetParameters().mid(0, 3);
  for (const auto& [column, value] : values) {
    columns << sqlIdentifier(column);
    params << value;
  }
  return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(sqlIdentifier(Table()), columns.join(QLatin1Char(',')),
                   QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
          params};
}

void CHeaderRow::TakeShown(const QString& column, const QVariant& value) {
  // Afterwards Typed finds this value equal to the one in the box. A column that was not in the
  // shown values is not added.
  for (auto& shown : m_shownValues)
    if (shown.first.compare(column, Qt::CaseInsensitive) == 0) shown.second = value;
}

void CHeaderRow::Follow(const ProjectChange& change) {
  if (!IsOpen()) return;
  if (change.kind == ProjectChange::Restored) {
    // A restore brings the project back whole: the window reads it again,
    // and its typing is the restored specimen's from now on.
    const QVariantList key = m_rs.GetParameters();
    // The identity is read again even when the restored tables do not include this one, since the
    // specimen's own row may have been replaced.
    if (key.size() >= 3) m_specimenRow = specimenRowIdentity(m_rs.GetDatabase(), key[0], key[1], key[2]);
    if (change.tables.isEmpty() || change.tables.contains(Table(), Qt::CaseInsensitive)) m_rs.Requery();
    return;
  }
  const specimen::Key key{Borehole(), Specimen()};
  if (change.kind == ProjectChange::SpecimensRenamed) {
    const specimen::Key to = change.Follow(key);
    // A rename of other specimens ends here, so the row as read is kept.
    if (to.borehole == key.borehole && to.specimen == key.specimen) return;
    QVariantList params = m_rs.GetParameters();
    // Only borehole and specimen change; the project and the values of the extra condition keep
    // their places. The new key must be set before Requery, which would otherwise look under the
    // old one.
    params[1] = to.borehole;
    params[2] = to.specimen;
    m_rs.SetParameters(params);
    // The row moved with its specimen (and its version with it): the next
    // save rests on the row as it stands now, not on the key it was read under.
    m_rs.CancelUpdate();
    m_rs.Requery();
    return;
  }
  if (change.Removes(key, specimen::FlagsOfTable(Table()))) {
    m_rs.CancelUpdate();
    m_rs.Requery();
  }
}

void CHeaderRow::FollowAll(const QObject* form, const ProjectChange& change) {
  // Loops over a copy, so a header row created while another follows the change does not upset the
  // iteration.
  const std::vector<CHeaderRow*> rows = liveHeaderRows();
  for (CHeaderRow* row : rows)
    if (heldBy(row->m_pOwner, form)) row->Follow(change);
}

QStringList CHeaderRow::TablesHeldBy(const QObject* form) {
  // Names are in lower case for comparing, and a table held by two rows appears twice.
  QStringList tables;
  for (const CHeaderRow* row : liveHeaderRows())
    if (row->IsOpen() && heldBy(row->m_pOwner, form)) tables << row->Table().toLower();
  return tables;
}
