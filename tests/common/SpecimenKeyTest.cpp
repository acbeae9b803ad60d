#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QVariant>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
#include "support/QueryRows.h"
#include "support/TempHome.h"

// Whoever writes the specimen table (a form, an import, another program), a
// project holds one specimen of a key, spelt in any case; another project,
// and rows kept apart, are no clash.
TEST(OneSpecimenPerKey, AProjectRefusesASecondSpecimenOfAKey) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")));
  ASSERT_TRUE(
      db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (1, 'ZK1', '2')")));
  const struct {
    const char* what;
    const char* sql;
    bool taken;
  } cases[] = {
      {"the same key again", "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')", false},
      {"the key in other case", "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'zk1', '1')", false},
      {"a rename onto a key in use", "UPDATE ShiYang SET SYBH = '1' WHERE GCSY = 1 AND SYBH = '2'", false},
      {"the key in another project", "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (2, 'ZK1', '1')", true},
      {"two rows kept apart", "INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (-1, 'ZK1', '1'), (-1, 'ZK1', '1')", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_EQ(db.Execute(QString::fromUtf8(c.sql)), c.taken) << db.GetLastError().toStdString();
    ASSERT_TRUE(db.RollbackTransaction());
  }
}

// An older database whose project holds two specimen rows of one key is
// upgraded without losing either: the row entered first stays with the
// key's test rows, the later one is kept apart under the negative project
// id and named once; afterwards deleting or re-keying either row leaves the
// test rows with the specimen that stayed.
TEST(OneSpecimenPerKey, AnUpgradeKeepsApartAndNamesTheLaterRowsOfAKey) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.projectDb();
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(path, common::DbKind::Project, 410));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1'), (2, 'P-2')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (1, 'ZK1', '1', 'A1'), (1, 'ZK1', '1', 'A2'), "
        "(1, 'ZK2', '1', 'B1'), (1, 'zk2', '1', 'B2'), (1, 'ZK3', '1', 'C1'), (2, 'ZK1', '1', 'D1')")));
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 21.5)")));
  }
  QString message;
  QStringList keptApart;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2)), &message, &keptApart))
      << message.toStdString();
  const QString twin = QStringLiteral("与先录入的试样编号重复的试样(试验数据仍属先录入的试样)");
  // The upgrade's last line is its word to older programs, whatever it kept apart.
  ASSERT_FALSE(keptApart.isEmpty());
  EXPECT_TRUE(keptApart.last().contains(QStringLiteral("必须先更新到本版本"))) << keptApart.last().toStdString();
  keptApart.removeLast();
  EXPECT_EQ(keptApart,
            QStringList(
                {QStringLiteral("升级数据库【%1】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会"
                                "继承它们：")
                     .arg(QDir::toNativeSeparators(path)),
                 QStringLiteral("工程【P-1】试样【ZK1-1】：%1，表【试样基本数据】中1行").arg(twin),
                 QStringLiteral("工程【P-1】试样【zk2-1】：%1，表【试样基本数据】中1行").arg(twin)}));

  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH, SNBH FROM ShiYang ORDER BY SNBH")),
            QStringList({QStringLiteral("1|ZK1|1|A1"), QStringLiteral("-1|ZK1|1|A2"), QStringLiteral("1|ZK2|1|B1"),
                         QStringLiteral("-1|zk2|1|B2"), QStringLiteral("1|ZK3|1|C1"), QStringLiteral("2|ZK1|1|D1")}));
  EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH, HSL_HSLV FROM HanShuiLv")),
            QStringList({QStringLiteral("1|ZK1|1|21.5")}));
  EXPECT_FALSE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')")));

  // The twin kept apart goes or changes its number: the test rows stay.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SYBH = '9' WHERE SNBH = 'B2'")));
  ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang WHERE SNBH = 'A2'")));
  EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH FROM HanShuiLv")),
            QStringList({QStringLiteral("1|ZK1|1")}));
  // The specimen that stayed takes them along when its number changes.
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SYBH = '5' WHERE SNBH = 'A1'")));
  EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT GCSY, ZKBH, SYBH FROM HanShuiLv")),
            QStringList({QStringLiteral("1|ZK1|5")}));

  // A second upgrade has nothing more to keep apart.
  QStringList again;
  ASSERT_TRUE(common::upgradeExistingDatabase(path, common::builtInSchemaDir(), common::DbKind::Project,
                                              QDateTime(QDate(2024, 3, 6), QTime(9, 7, 2)), &message, &again));
  EXPECT_TRUE(again.isEmpty());
}

namespace {
QString oneValue(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return QStringLiteral("<none>");
  return rs.GetFieldValue(0).toString();
}
}  // namespace

// Every specimen row gets an identity of its own when it is made, whoever
// makes it: a row copied with another row's identity gets a new one, the
// version its writer gave stays as given, and the identity stays with the
// row through updates and renames; nobody changes or clears it.
TEST(SpecimenIdentity, EachRowGetsItsOwnWhenMadeAndKeepsIt) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1')")));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, ROWVER) VALUES (1, 'ZK1', '2', 5242883)")));
  // A copy of ZK1-1 that brings its identity along.
  ASSERT_TRUE(db.Execute(QStringLiteral(
      "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SY_ID) SELECT 1, 'ZK1', '3', SY_ID FROM ShiYang WHERE SYBH = '1'")));
  EXPECT_EQ(oneValue(db, QStringLiteral("SELECT count(DISTINCT SY_ID) || ' of ' || count(*) FROM ShiYang WHERE SY_ID IS NOT NULL")).toStdString(),
            "3 of 3");
  EXPECT_EQ(oneValue(db, QStringLiteral("SELECT group_concat(SYBH || ':' || ROWVER, ' ') FROM ShiYang ORDER BY rowid")).toStdString(),
            "1:0 2:5242883 3:0")
      << "making the identity changed the row's version";

  const QString identityOf1 = QStringLiteral("SELECT SY_ID FROM ShiYang WHERE rowid = 1");
  const QString first = oneValue(db, identityOf1);
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SYSD = 2.5 WHERE rowid = 1")));
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SYBH = '1X' WHERE rowid = 1")));
  EXPECT_EQ(oneValue(db, identityOf1), first);
  for (const char* sql : {"UPDATE ShiYang SET SY_ID = SY_ID + 1 WHERE rowid = 1", "UPDATE ShiYang SET SY_ID = NULL WHERE rowid = 1",
                          "UPDATE ShiYang SET SY_ID = (SELECT SY_ID FROM ShiYang WHERE rowid = 2) WHERE rowid = 1"}) {
    SCOPED_TRACE(sql);
    EXPECT_FALSE(db.Execute(QLatin1String(sql)));
    EXPECT_EQ(oneValue(db, identityOf1), first);
  }
}

// An upgrade gives every specimen row an older database holds an identity
// of its own, and leaves the rows' versions as they were.
TEST(SpecimenIdentity, AnUpgradeGivesEveryOlderRowOne) {
  TempHome home(TempHome::WithoutDatabases);
  const QString path = home.projectDb();
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(path, common::DbKind::Project, 480));
  {
    CADODataBase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, ROWVER) VALUES (1, 'ZK1', '1', 0), (1, 'ZK1', '2', 3145730)")));
  }
  QString error;
  ASSERT_TRUE(common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase db;
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(oneValue(db, QStringLiteral("SELECT count(DISTINCT SY_ID) FROM ShiYang WHERE SY_ID IS NOT NULL")).toStdString(), "2");
  EXPECT_EQ(oneValue(db, QStringLiteral("SELECT group_concat(SYBH || ':' || ROWVER, ' ') FROM ShiYang ORDER BY rowid")).toStdString(),
            "1:0 2:3145730");
}
