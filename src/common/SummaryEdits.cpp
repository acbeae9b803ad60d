/*
 * Keeps in ShiYangHZXG which summary values of a project the technician wrote, and reads them back
 * as a set of keys. StartSummaryEdits clears the project's rows and writes the one row that says
 * marks are kept; SummaryEditMarker then adds a row for each specimen and table written, and
 * UnmarkSummaryRow takes such rows away. ReadSummaryEditMarks turns the rows into
 * SummaryEditMarks, whose Edited builds its key with the same SummaryEditKey. Nothing here opens a
 * transaction, so steps that must stand or fall together need the caller's.
 */
#include "common/SummaryEdits.h"

#include <QVariant>

#include "platform/ado/ADODataBase.h"

namespace {
// The row that says the project's marks are kept (its summary was made or
// replaced whole since): no specimen, no table.
const QString kMarksKeptTable = QStringLiteral("");
// The columns of one row of marks, as XG_ZD holds them.
constexpr QChar kMarkSeparator = QLatin1Char(',');
// XG_ZD of the project's row when its summary was imported whole.
const QString kWholeSummaryImported = QStringLiteral("*");
}  // namespace

QString NoCaseFolded(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return out;
}

QString NoCaseSpecimenKey(const QString& zkbh, const QString& sybh) {
  // The zero character keeps the two parts apart: A1 with 2 and A with 12 would otherwise both
  // give a12.
  return NoCaseFolded(zkbh) + QChar(0) + NoCaseFolded(sybh);
}

QString SummaryEditKey(const QString& table, const QString& column, const QString& zkbh, const QString& sybh) {
  return NoCaseFolded(table) + QChar(0) + NoCaseFolded(column) + QChar(0) + NoCaseSpecimenKey(zkbh, sybh);
}

SummaryEditMarker::SummaryEditMarker(CADODataBase& db, int projectId)
    : m_insert(&db, QStringLiteral("INSERT INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD) VALUES (?, ?, ?, ?, ?)")),
      m_nProjectId(projectId) {}

bool SummaryEditMarker::Mark(const QString& table, const QString& zkbh, const QString& sybh, const QStringList& columns,
                             QString* error) {
  QStringList marked;
  for (const QString& column : columns) {
    if (column.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0)
      continue;
    marked << column;
  }
  // When only key columns were given there is nothing to mark, which counts as success with no row
  // written.
  if (marked.isEmpty()) return true;
  m_insert.SetParameters({m_nProjectId, zkbh, sybh, table, marked.join(kMarkSeparator)});
  if (m_insert.Execute()) return true;
  if (error) *error = m_insert.GetLastError();
  return false;
}

bool UnmarkSummaryRow(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      QString* error) {
  if (db.Execute(QStringLiteral("DELETE FROM ShiYangHZXG WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND XG_BM = ?"),
                 {projectId, zkbh, sybh, table}))
    return true;
  if (error) *error = db.GetLastError();
  return false;
}

bool StartSummaryEdits(CADODataBase& db, int projectId, bool imported, QString* error) {
  // The delete has to run first: it takes every row of the project and would take the new one too.
  if (db.Execute(QStringLiteral("DELETE FROM ShiYangHZXG WHERE GCSY = ?"), {projectId}) &&
      db.Execute(QStringLiteral("INSERT INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD) VALUES (?, '', '', ?, ?)"),
                 {projectId, kMarksKeptTable, imported ? kWholeSummaryImported : QString(QLatin1String(""))}))
    return true;
  if (error) *error = db.GetLastError();
  return false;
}

bool ReadSummaryEditMarks(CADODataBase& db, int projectId, SummaryEditMarks* marks, QString* error) {
  *marks = {};
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT XG_BM, XG_ZD, ZKBH, SYBH FROM ShiYangHZXG WHERE GCSY = ?"), {projectId})) {
    if (error) *error = rs.GetLastError();
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString table = rs.GetFieldValue(0).toString();
    if (table == kMarksKeptTable) {
      marks->known = true;
      marks->imported = marks->imported || rs.GetFieldValue(1).toString() == kWholeSummaryImported;
      continue;
    }
    const QString zkbh = rs.GetFieldValue(2).toString(), sybh = rs.GetFieldValue(3).toString();
    // One row may name several columns, as in "A,B", and each becomes a key of its own; a value
    // marked by several writes is still one key, since the keys are a set.
    for (const QString& column : rs.GetFieldValue(1).toString().split(kMarkSeparator, Qt::SkipEmptyParts))
      marks->keys.insert(SummaryEditKey(table, column, zkbh, sybh));
  }
  return true;
}
