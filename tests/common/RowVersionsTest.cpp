#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "common/SpecimenTestTables.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {

QVariant one(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return {};
  return rs.GetFieldValue(0);
}

// One row of `table` for specimen ZK1-1 of project 1, every column the
// table requires given a value of its type.
bool insertRow(CADODataBase& db, const QString& table) {
  QStringList names{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")}, marks(3, QStringLiteral("?"));
  QVariantList values{1, QStringLiteral("ZK1"), QStringLiteral("1")};
  CADORecordset info(&db);
  if (!info.Open(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value FROM pragma_table_info(?)"), {table})) return false;
  for (; !info.IsEOF(); info.MoveNext()) {
    const QString name = info.GetFieldValue(0).toString();
    if (names.contains(name, Qt::CaseInsensitive) || info.GetFieldValue(2).toInt() == 0 || !info.GetFieldValue(3).isNull()) continue;
    names << name;
    marks << QStringLiteral("?");
    const QString type = info.GetFieldValue(1).toString();
    values << (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ? QVariant(1) : QVariant(QStringLiteral("t")));
  }
  return db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values);
}

}  // namespace

// Every table whose rows the programs write keeps a row version that the
// database raises on any change, whoever makes it (here a plain statement,
// as the sqlite3 shell or an older program writes); the column is no field
// the programs list. A table of a new test that forgets it is named.
TEST(RowVersions, EveryTableTheProgramsWriteRaisesItsRowVersionOnAnyChange) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')")));
  QStringList tables{QStringLiteral("GongCheng"), QStringLiteral("ShiYang"), QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")};
  tables << labtest::SpecimenTestTables();
  ASSERT_GT(tables.size(), 40);
  QStringList without;
  for (const QString& table : tables) {
    ASSERT_TRUE(db.TableExists(table)) << table.toStdString();
    if (one(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"), {table, QLatin1String(kRowVersionColumn)}).toInt() != 1) {
      without << table + QStringLiteral(" (no version)");
      continue;
    }
    EXPECT_FALSE(db.GetFieldNames(table).contains(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive)) << table.toStdString();
    if (table != QLatin1String("GongCheng") && table != QLatin1String("ShiYang"))
      ASSERT_TRUE(insertRow(db, table)) << table.toStdString() << ": " << db.GetLastError().toStdString();
    const QString sql = QStringLiteral("SELECT ROWVER FROM %1 WHERE GCSY = 1").arg(table);
    const qint64 before = one(db, sql).toLongLong();
    // A change that leaves every value as it was is a change too.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET GCSY = GCSY").arg(table)));
    const qint64 once = one(db, sql).toLongLong();
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET GCSY = 1 WHERE GCSY = 1").arg(table)));
    const qint64 twice = one(db, sql).toLongLong();
    if (!(once > before && twice > once)) without << table + QStringLiteral(" (not raised)");
  }
  EXPECT_TRUE(without.isEmpty()) << without.join(QStringLiteral(", ")).toStdString();
}
