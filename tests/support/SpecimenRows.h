#pragma once
// One row of a specimen in every table of a project database keyed by a
// specimen (columns GCSY, ZKBH and SYBH), the tables read from the schema
// as the program reads them, every other required column filled by its
// type. Tests of what renames and deletes leave behind fill them all, so a
// table the program forgets shows up by name.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "common/SpecimenFlags.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

// The tables filled; `error` names the table that refused its row (the
// list stops there).
inline QStringList FillEveryKeyedTable(CADODataBase& db, int project, const specimen::Key& key, QString* error) {
  QStringList filled;
  for (const QString& table : specimen::SpecimenKeyedTables(db)) {
    CADORecordset info(&db);
    if (!info.Open(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value FROM pragma_table_info(?)"),
                   {table})) {
      *error = table + QStringLiteral(": ") + info.GetLastError();
      return filled;
    }
    QStringList names, marks;
    QVariantList values;
    for (; !info.IsEOF(); info.MoveNext()) {
      const QString name = info.GetFieldValue(0).toString();
      QVariant v;
      if (name.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0) v = project;
      else if (name.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) v = key.borehole;
      else if (name.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) v = key.specimen;
      else if (info.GetFieldValue(2).toInt() == 1 && info.GetFieldValue(3).isNull())
        v = info.GetFieldValue(1).toString().contains(QLatin1String("TEXT")) ? QVariant(QStringLiteral("x"))
                                                                             : QVariant(1);
      else continue;
      names << sqlIdentifier(name);
      marks << QStringLiteral("?");
      values << v;
    }
    if (!db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(sqlIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values)) {
      *error = table + QStringLiteral(": ") + db.GetLastError();
      return filled;
    }
    filled << table;
  }
  return filled;
}

// The specimen's rows in each of `tables`, as "table=count" for those that
// hold any, read through a connection of its own to the file.
inline QStringList RowsLeftOf(const QString& dbFile, int project, const specimen::Key& key, const QStringList& tables) {
  CADODataBase fresh;
  if (!fresh.Open(dbFile)) return {QStringLiteral("cannot open ") + dbFile};
  QStringList left;
  for (const QString& table : tables) {
    CADORecordset rs(&fresh);
    if (!rs.Open(QStringLiteral("SELECT count(*) FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                     .arg(sqlIdentifier(table)),
                 {project, key.borehole, key.specimen})) {
      left << table + QStringLiteral(": ") + rs.GetLastError();
      continue;
    }
    if (const qint64 n = rs.GetFieldValue(0).toLongLong(); n != 0) left << QStringLiteral("%1=%2").arg(table).arg(n);
  }
  return left;
}

// Another program renames `from` of the project to <borehole>-<to>, its test
// rows with it, through a connection of its own to the file.
inline void RenameSpecimenElsewhere(const QString& dbFile, int project, const specimen::Key& from, const QString& to) {
  CADODataBase other;
  ASSERT_TRUE(other.Open(dbFile)) << other.GetLastError().toStdString();
  ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE ShiYang SET SYBH = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                            {to, project, from.borehole, from.specimen}))
      << other.GetLastError().toStdString();
  QString error;
  ASSERT_TRUE(specimen::MoveTestRows(other, project, from, {from.borehole, to}, &error)) << error.toStdString();
}
