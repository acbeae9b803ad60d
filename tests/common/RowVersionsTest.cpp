#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
#include "support/TempHome.h"
#include "support/TestTableWalk.h"

namespace {

QVariant one(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return {};
  return rs.GetFieldValue(0);
}

// Project 1 with its specimen ZK1-1; `check` meets every table the programs
// write (the project's and the specimen's, then each test table of the
// catalogue) holding a row of theirs, and adds what is wrong with it.
void walkTablesWithARow(CADODataBase& db, const char* heading,
                        const std::function<void(const QString& table, QStringList* faults)>& check) {
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')")));
  const QStringList first{QStringLiteral("GongCheng"), QStringLiteral("ShiYang"), QStringLiteral("ShiYangHZ"),
                          QStringLiteral("ShiYangHZ2")};
  WalkTestTables(db, first, heading, [&](const QString& table, QStringList* faults) {
    if (table != QLatin1String("GongCheng") && table != QLatin1String("ShiYang"))
      ASSERT_TRUE(InsertTestRow(db, table, 1, QStringLiteral("ZK1"), QStringLiteral("1")))
          << table.toStdString() << ": " << db.GetLastError().toStdString();
    check(table, faults);
  });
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
  walkTablesWithARow(db, "tables whose row version fails: ", [&db](const QString& table, QStringList* without) {
    if (one(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
            {table, QLatin1String(kRowVersionColumn)})
            .toInt() != 1) {
      *without << table + QStringLiteral(" (no version)");
      return;
    }
    EXPECT_FALSE(db.GetFieldNames(table).contains(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive))
        << table.toStdString();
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

// A statement run marked (the computed-result door's) carries the
// connection's mark into the version of every row it changed, as a
// recordset's write does; a row it did not change, a version the statement
// marked itself and a table without versions stay as they are, and the
// count of rows changed is the statement's.
TEST(RowVersions, AStatementRunMarkedPutsTheConnectionsMarkIntoTheRowsItChanged) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
  for (const char* specimen : {"1", "2"}) {
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', ?)"),
                           {QString::fromLatin1(specimen)}));
    ASSERT_TRUE(InsertTestRow(db, QStringLiteral("HanShuiLv"), 1, QStringLiteral("ZK1"), QString::fromLatin1(specimen)));
  }
  const auto version = [&](const char* specimen) {
    return one(db, QStringLiteral("SELECT ROWVER FROM HanShuiLv WHERE SYBH = ?"), {QString::fromLatin1(specimen)})
        .toLongLong();
  };
  const qint64 mask = CADODataBase::kRowVersionMarks - 1;
  const qint64 before1 = version("1"), before2 = version("2");
  ASSERT_TRUE(db.BeginTransaction());
  ASSERT_TRUE(db.ExecuteMarked(QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 20 WHERE GCSY = 1 AND SYBH = '1'")));
  EXPECT_EQ(db.GetRecordsAffected(), 1);
  ASSERT_TRUE(db.CommitTransaction());
  EXPECT_EQ(version("1") & mask, db.RowVersionMark());
  EXPECT_EQ(version("1") >> 20, (before1 >> 20) + 1) << "raised once";
  EXPECT_EQ(version("2"), before2) << "a row the statement did not change";

  // A plain statement's change carries no mark: the database raised the count alone.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 21 WHERE SYBH = '2'")));
  EXPECT_EQ(version("2") & mask, 0);

  // A statement that writes the version itself, mark and all (as the recordset
  // does), keeps what it wrote.
  const qint64 marked = version("1");
  ASSERT_TRUE(db.ExecuteMarked(QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 22, ROWVER = ? WHERE SYBH = '1'"),
                               {(((marked >> 20) + 1) << 20) | db.RowVersionMark()}));
  EXPECT_EQ(version("1") >> 20, (marked >> 20) + 1);
  EXPECT_EQ(version("1") & mask, db.RowVersionMark());

  // A table without versions is written as any statement writes it.
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE Plain (A INTEGER)")));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Plain VALUES (1), (2)")));
  ASSERT_TRUE(db.ExecuteMarked(QStringLiteral("UPDATE Plain SET A = A + 1")));
  EXPECT_EQ(db.GetRecordsAffected(), 2);
  EXPECT_EQ(one(db, QStringLiteral("SELECT sum(A) FROM Plain")).toInt(), 5);
}

// A version holds what the database writes, an integer: another program's
// real or text version (which no write of the programs could ever match
// again) is refused on insert and on update, naming the table by its
// caption; one that the column takes as an integer ('7', 7.0) goes in.
TEST(RowVersions, EveryTableRefusesAVersionThatIsNoInteger) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  walkTablesWithARow(
      db, "tables that take a version that is no integer: ", [&db](const QString& table, QStringList* faults) {
        for (const char* odd : {"2.5", "'v2'", "x'01'"}) {
          if (db.Execute(QStringLiteral("UPDATE %1 SET ROWVER = %2 WHERE GCSY = 1").arg(table, QLatin1String(odd))))
            *faults << table + QStringLiteral(" (update to ") + QLatin1String(odd) + QLatin1Char(')');
          else if (!db.GetLastError().contains(QStringLiteral("行版本（ROWVER）只能是整数")) ||
                   !db.GetLastError().contains(QStringLiteral("【")))
            *faults << table + QStringLiteral(" (refused as: ") + db.GetLastError() + QLatin1Char(')');
        }
        for (const char* integral : {"'7'", "8.0"})
          if (!db.Execute(
                  QStringLiteral("UPDATE %1 SET ROWVER = %2 WHERE GCSY = 1").arg(table, QLatin1String(integral))))
            *faults << table + QStringLiteral(" (refuses ") + QLatin1String(integral) + QLatin1Char(')');
        const QString kind =
            one(db, QStringLiteral("SELECT typeof(ROWVER) FROM %1 WHERE GCSY = 1").arg(table)).toString();
        if (kind != QLatin1String("integer")) *faults << table + QStringLiteral(" (holds no integer)");
      });
  // A new row with an odd version, as another program would insert it.
  EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, ROWVER) VALUES ('P-2', 'x')")));
  EXPECT_TRUE(db.GetLastError().contains(QStringLiteral("不能写入【工程】"))) << db.GetLastError().toStdString();
}

// An older database whose versions another program left as reals or texts
// is upgraded to integers, each one change count up, so that a program
// that read the row before sees it changed.
TEST(RowVersions, AnUpgradeTurnsOddVersionsIntoIntegers) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.file(QStringLiteral("database/PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(path, common::DbKind::Project, 400));
  QString error;
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH, ROWVER) VALUES (1, 'P-1', 3145728.5), "
                                          "(2, 'P-2', 'v'), (3, 'P-3', 1048583)")));
  }
  ASSERT_TRUE(common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(one(db, QStringLiteral("SELECT group_concat(GCSY || ':' || typeof(ROWVER) || ':' || ROWVER, ' ') "
                                   "FROM (SELECT * FROM GongCheng ORDER BY GCSY)"))
                .toString(),
            QStringLiteral("1:integer:4194304 2:integer:1048576 3:integer:1048583"));
}
