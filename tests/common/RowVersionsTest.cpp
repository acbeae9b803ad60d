#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"
#include "support/TestTableWalk.h"

namespace {

QVariant one(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return {};
  return rs.GetFieldValue(0);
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
  const QStringList first{QStringLiteral("GongCheng"), QStringLiteral("ShiYang"), QStringLiteral("ShiYangHZ"),
                          QStringLiteral("ShiYangHZ2")};
  WalkTestTables(db, first, "tables whose row version fails: ", [&db](const QString& table, QStringList* without) {
    if (one(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
            {table, QLatin1String(kRowVersionColumn)})
            .toInt() != 1) {
      *without << table + QStringLiteral(" (no version)");
      return;
    }
    EXPECT_FALSE(db.GetFieldNames(table).contains(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive))
        << table.toStdString();
    if (table != QLatin1String("GongCheng") && table != QLatin1String("ShiYang"))
      ASSERT_TRUE(InsertTestRow(db, table, 1, QStringLiteral("ZK1"), QStringLiteral("1")))
          << table.toStdString() << ": " << db.GetLastError().toStdString();
    const QString sql = QStringLiteral("SELECT ROWVER FROM %1 WHERE GCSY = 1").arg(table);
    const qint64 before = one(db, sql).toLongLong();
    // A change that leaves every value as it was is a change too.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET GCSY = GCSY").arg(table)));
    const qint64 once = one(db, sql).toLongLong();
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE %1 SET GCSY = 1 WHERE GCSY = 1").arg(table)));
    const qint64 twice = one(db, sql).toLongLong();
    if (!(once > before && twice > once)) *without << table + QStringLiteral(" (not raised)");
  });
}
