#pragma once
// Shared set-up of the project tests: a few test tables of the kind later
// features bring (so that backups, restores and the merge are seen to
// follow DATATABLE rather than a list of their own), row dumps to compare
// databases, and a catcher of message-pane lines.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/PedaTestApp.h"

namespace projecttest {

inline void exec(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  EXPECT_TRUE(db.Execute(sql, params)) << sql.toStdString() << ": " << db.GetLastError().toStdString();
}

// FixShenTou and FixShenTouRec follow SY_ST ("ShenTou" in the name),
// FixYouJiZhi follows SY_YJZ,
// FixBeiZhu follows no flag; FixNotBackedUp is not marked for backups;
// FixHeZhong is a configuration table.
inline void addTestTables(PedaTestApp& t) {
  CADODataBase& p = t.app().m_dbProject;
  CADODataBase& c = t.app().m_dbConfig;
  exec(p, QStringLiteral("CREATE TABLE FixShenTou (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
                         "ST_V REAL, ST_NOTE TEXT)"));
  exec(p, QStringLiteral("CREATE TABLE FixShenTouRec (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, "
                         "SYXH INTEGER, ST_HH TEXT, ST_SZ REAL)"));
  exec(p, QStringLiteral("CREATE TABLE FixYouJiZhi (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, YJZ_V REAL)"));
  exec(p, QStringLiteral("CREATE TABLE FixBeiZhu (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, BZ_TEXT TEXT)"));
  exec(p, QStringLiteral("CREATE TABLE FixNotBackedUp (GCSY INTEGER, ZKBH TEXT, SYBH TEXT)"));
  exec(c, QStringLiteral("CREATE TABLE FixHeZhong (PZBZ INTEGER NOT NULL, HH TEXT NOT NULL, ZL REAL)"));
  exec(c, QStringLiteral("INSERT INTO DATATABLE (NAME, PZBZ, INDB, HFSJYXJ) VALUES ('FixShenTou', 0, 0, 3), "
                         "('FixShenTouRec', 0, 0, 4), ('FixYouJiZhi', 0, 0, 5), ('FixBeiZhu', 0, 0, 6), ('FixHeZhong', 0, 1, 7), "
                         "('FixNotBackedUp', 0, 0, 0)"));
}

// Every row of `table` matching `where`, one text per row (columns joined
// by '|', the columns in `skip` and the row version left out), in stored order.
inline QStringList dump(CADODataBase& db, const QString& table, const QString& where = {}, const QVariantList& params = {},
                        const QStringList& skip = {QStringLiteral("GCSY")}) {
  QStringList out;
  CADORecordset rs(&db);
  const QString sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY rowid").arg(sqlIdentifier(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
  if (!rs.Open(sql, params)) {
    ADD_FAILURE() << sql.toStdString() << ": " << rs.GetLastError().toStdString();
    return out;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    QStringList cells;
    for (int i = 0; i < rs.GetFieldCount(); ++i)
      // A row's version and a specimen row's identity are the database's, not the row's values.
      if (!skip.contains(rs.GetFieldName(i), Qt::CaseInsensitive) &&
          rs.GetFieldName(i).compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) != 0 &&
          rs.GetFieldName(i).compare(QLatin1String("SY_ID"), Qt::CaseInsensitive) != 0)
        cells << rs.GetFieldValue(i).toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

inline QStringList projectRows(PedaTestApp& t, const QString& table, int id) {
  return dump(t.app().m_dbProject, table, QStringLiteral("GCSY = ?"), {id});
}

inline int count(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) {
    ADD_FAILURE() << sql.toStdString() << ": " << rs.GetLastError().toStdString();
    return -1;
  }
  return rs.GetFieldValue(0).toInt();
}

// One row of a test table for a specimen: FixShenTou (value, note),
// FixYouJiZhi (value) or FixBeiZhu (note).
inline void addRow(PedaTestApp& t, const QString& table, int id, const QString& zk, const QString& sy, const QVariant& value,
                   const QString& note = {}) {
  CADODataBase& db = t.app().m_dbProject;
  if (table == QLatin1String("FixYouJiZhi"))
    exec(db, QStringLiteral("INSERT INTO FixYouJiZhi (GCSY, ZKBH, SYBH, YJZ_V) VALUES (?, ?, ?, ?)"), {id, zk, sy, value});
  else if (table == QLatin1String("FixBeiZhu"))
    exec(db, QStringLiteral("INSERT INTO FixBeiZhu (GCSY, ZKBH, SYBH, BZ_TEXT) VALUES (?, ?, ?, ?)"), {id, zk, sy, note});
  else
    exec(db, QStringLiteral("INSERT INTO FixShenTou (GCSY, ZKBH, SYBH, ST_V, ST_NOTE) VALUES (?, ?, ?, ?, ?)"), {id, zk, sy, value, note});
}

// Collects the message-pane lines while it lives.
class PaneLines {
 public:
  PaneLines() {
    // Every line is new: the pane drops a repeat only within a second.
    SetMessageClock([] {
      static qint64 tick = 0;
      return tick += 10;
    });
    SetMessageSink([this](const QString& line) { m_lines << line; });
  }
  ~PaneLines() {
    SetMessageSink(nullptr);
    SetMessageClock(nullptr);
  }
  const QStringList& lines() const { return m_lines; }
  QString text() const { return m_lines.join(QLatin1Char('\n')); }
  bool contains(const QString& part) const { return text().contains(part); }

 private:
  QStringList m_lines;
};

inline QDateTime fixedTime() { return QDateTime(QDate(2024, 3, 5), QTime(9, 41)); }

}  // namespace projecttest
