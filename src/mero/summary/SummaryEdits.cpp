/*
 * Stores each mark as a row of ShiYangHZXG and reads a project's marks back as a set of folded
 * text keys. Writers pass the names as given, while SummaryEditKeys builds its entries with
 * SummaryEditKey, so a lookup must use that function too. No function here opens a transaction;
 * grouping marks with other writes is up to the caller.
 */
#include "mero/summary/SummaryEdits.h"

#include <QVariant>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

QString NoCaseFolded(const QString& s) {
  QString out = s;
  // Only A-Z shift: "B" (66) becomes "b" (98), but a full-width letter stays, which toLower would
  // change.
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return out;
}

// The NUL keeps "ZK1" with "12" apart from "ZK11" with "2"; both would otherwise join to "zk112".
QString NoCaseSpecimenKey(const QString& zkbh, const QString& sybh) { return NoCaseFolded(zkbh) + QChar(0) + NoCaseFolded(sybh); }

QString SummaryEditKey(const QString& table, const QString& column, const QString& zkbh, const QString& sybh) {
  return NoCaseFolded(table) + QChar(0) + NoCaseFolded(column) + QChar(0) + NoCaseSpecimenKey(zkbh, sybh);
}

bool MarkSummaryEdits(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      const QStringList& columns, QString* error) {
  for (const QString& column : columns) {
    if (column.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0)
      continue;
    // OR IGNORE lets a mark that would break a uniqueness constraint pass as success.
    if (!db.Execute(QStringLiteral("INSERT OR IGNORE INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD) VALUES (?, ?, ?, ?, ?)"),
                    {projectId, zkbh, sybh, table, column})) {
      if (error) *error = db.GetLastError();
      // Columns before the refused one stay marked unless the caller rolls back.
      return false;
    }
  }
  return true;
}

bool UnmarkSummaryRow(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      QString* error) {
  if (db.Execute(QStringLiteral("DELETE FROM ShiYangHZXG WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND XG_BM = ?"),
                 {projectId, zkbh, sybh, table}))
    return true;
  if (error) *error = db.GetLastError();
  return false;
}

bool ClearSummaryEdits(CADODataBase& db, int projectId, QString* error) {
  if (db.Execute(QStringLiteral("DELETE FROM ShiYangHZXG WHERE GCSY = ?"), {projectId})) return true;
  if (error) *error = db.GetLastError();
  return false;
}

bool SummaryEditKeys(CADODataBase& db, int projectId, QSet<QString>* keys, QString* error) {
  // Emptied first, so a failed open leaves no old keys; only the result tells failure from no
  // marks.
  keys->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT XG_BM, XG_ZD, ZKBH, SYBH FROM ShiYangHZXG WHERE GCSY = ?"), {projectId})) {
    if (error) *error = rs.GetLastError();
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext())
    keys->insert(SummaryEditKey(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString(),
                                rs.GetFieldValue(3).toString()));
  return true;
}
