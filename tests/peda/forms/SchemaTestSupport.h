#pragma once
// Helpers of the table tests of the forms: one value of a query, a specimen
// for a test's rows, the check that a grid's fields are columns with their
// dictionary rows, and a project database of an older layout to bring up to
// the current one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace schematest {

// One value of a query, or "<no row>".
inline QVariant one(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString();
  return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
}

// A specimen of project `gcsy` in the specimen table, which a test table's
// rows need before they can be written.
inline void addSpecimen(CADODataBase& db, int gcsy, const QString& zkbh, const QString& sybh) {
  // The project first: the database takes a specimen only for a project it has.
  ASSERT_TRUE(
      db.Execute(QStringLiteral("insert or ignore into GongCheng (GCSY, GCBH) values (?, 'P-' || ?)"), {gcsy, gcsy}))
      << db.GetLastError().toStdString();
  ASSERT_TRUE(db.Execute(QStringLiteral("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH) values (?, ?, ?, ?)"),
                         {gcsy, zkbh, sybh, zkbh + QLatin1Char('-') + sybh}))
      << db.GetLastError().toStdString();
}

// The grid of table `t`: every field it shows is one it lists, and every field
// it lists is a column of the table in `db` (the lab number may come from the
// specimens instead) with its caption in the dictionary. With `inBackups` the
// table also goes into project backups.
inline void expectGridColumnsInDictionary(CADODataBase& db, CADODataBase& config, const char* t, bool inBackups) {
  const QString table = QString::fromLatin1(t);
  CADORecordset dt(&config);
  ASSERT_TRUE(dt.Open(QStringLiteral("select FIELDS_ALL, FIELDS_XS, HFSJYXJ from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
  ASSERT_FALSE(dt.IsEOF()) << t;
  if (inBackups) EXPECT_GT(dt.GetInt(QStringLiteral("HFSJYXJ"), 0), 0) << t;
  const QStringList all = dt.GetString(QStringLiteral("FIELDS_ALL")).split(QLatin1Char(','));
  for (const QString& f : dt.GetString(QStringLiteral("FIELDS_XS")).split(QLatin1Char(',')))
    EXPECT_TRUE(all.contains(f)) << t << " shows " << f.toStdString() << " that it does not list";
  for (const QString& field : all) {
    const bool fromSpecimens = field == QLatin1String("SNBH") && !db.FieldExists(table, field);
    EXPECT_TRUE(fromSpecimens || db.FieldExists(table, field)) << t << "." << field.toStdString();
    EXPECT_NE(one(config, QStringLiteral("select ZD_CAPTION from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"), {table, field})
                  .toString(),
              QStringLiteral("<no row>"))
        << t << "." << field.toStdString();
  }
}

// Makes `db` a project database as the program left it before the scripts
// numbered `before` and later: the older scripts alone, copied into `dir`.
inline void applyProjectScriptsBefore(const QTemporaryDir& dir, const QString& db, int before) {
  const QString old = dir.filePath(QStringLiteral("old")), full = TempHome::sourceDir() + QStringLiteral("/schema");
  ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/peda")));
  for (const QFileInfo& fi : QDir(full + QStringLiteral("/peda")).entryInfoList({QStringLiteral("*.sql")}, QDir::Files))
    if (fi.fileName().left(3).toInt() < before) ASSERT_TRUE(QFile::copy(fi.filePath(), old + QStringLiteral("/peda/") + fi.fileName()));
  QString error;
  ASSERT_TRUE(common::applySchema(db, old, common::DbKind::Project, &error)) << error.toStdString();
}

// Brings the project database `db` up to the current layout.
inline void applyAllProjectScripts(const QString& db) {
  QString error;
  ASSERT_TRUE(common::applySchema(db, TempHome::sourceDir() + QStringLiteral("/schema"), common::DbKind::Project, &error))
      << error.toStdString();
}

}  // namespace schematest
