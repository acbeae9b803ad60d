/*
 * Checks the permeability tables twice: as a new home has them, and after an older project
 * database has been brought forward. The first test opens two databases side by side, because the
 * ZIDUAN rows describing the project's columns are kept in the config one, and then inserts rows
 * to see how coefficients are stored. The second builds a database from the scripts before 270,
 * fills it, applies all the scripts and compares what is left. Helper calls are wrapped in
 * ASSERT_NO_FATAL_FAILURE, since a fatal failure inside a called function does not end the test by
 * itself.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
using schematest::one;
}  // namespace

TEST(PermeabilitySchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  TempHome home;
  CADODataBase project, config;
  ASSERT_TRUE(project.Open(home.projectDb()));
  ASSERT_TRUE(config.Open(home.configDb()));
  for (const char* t : {"ShenTouBST", "ShenTouCST", "ShenTou"}) {
    ASSERT_NO_FATAL_FAILURE(schematest::expectGridColumnsInDictionary(project, config, t, true));  // part of project backups
  }
  // Computed values show the places they are rounded to; coefficient texts are shown as stored.
  struct Point {
    const char* table;
    const char* field;
    // Compared with ZD_POINT: -1 goes with the coefficients shown as stored, while 0, as for JGSJ,
    // means rounded to a whole number.
    int decimals;
  } points[] = {{"ShenTouBST", "STSX", 6}, {"ShenTouBST", "JZXS", 4}, {"ShenTouBST", "JGSJ", 0}, {"ShenTouCST", "JZXS", 3},
                {"ShenTouCST", "SWCH", 1}, {"ShenTouCST", "SLPJ", 4},  {"ShenTouCST", "STXS20", -1}, {"ShenTou", "STXS", -1}};
  for (const Point& p : points)
    EXPECT_EQ(one(config, QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ?"),
                  {QString::fromLatin1(p.table), QString::fromLatin1(p.field)}).toInt(),
              p.decimals)
        << p.table << "." << p.field;
  // The summary's old columns are gone, with their dictionary rows.
  for (const char* gone : {"ST_SYFF", "ST_SYDATE", "ST_SYFZR", "ST_JSFZR", "ST_XHFZR"}) {
    EXPECT_FALSE(project.FieldExists(QStringLiteral("ShenTou"), QString::fromLatin1(gone))) << gone;
    EXPECT_EQ(one(config, QStringLiteral("select count(*) from ZIDUAN where ZD_INTABLE = 'ShenTou' and ZD_FIELD = ?"), {QString::fromLatin1(gone)})
                  .toInt(),
              0)
        << gone;
  }
  // Coefficient texts stay texts in the determinations; the average is a number.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("A"), QStringLiteral("1")));
  // With numeric affinity SQLite would turn 5.E-08 into a real and give it back spelled
  // differently, so the exact text coming back proves a text column.
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into ShenTouBST (GCSY,ZKBH,SYBH,SYXM,SYXH,STXS20) values (1,'A','1','垂直',1,'5.E-08')")));
  EXPECT_EQ(one(project, QStringLiteral("select STXS20 from ShenTouBST")).toString(), QStringLiteral("5.E-08"));
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into ShenTou (GCSY,ZKBH,SYBH,SYXM,STXS) values (1,'A','1','垂直','2.770E-05')")));
  // The value went in as quoted text; typeof says real only because the column's affinity converts
  // it.
  EXPECT_EQ(one(project, QStringLiteral("select typeof(STXS) from ShenTou")).toString(), QStringLiteral("real"));
}

TEST(PermeabilitySchemaUpgrade, SummaryRowsAndEarlierDeterminationsStay) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(schematest::applyProjectScriptsBefore(dir, db, 270));
  {
    // The block ends this connection's life before the scripts run on the same file.
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    // One specimen in both directions, with and without a coefficient. The later insert for 'zk1'
    // must collide with the first row, so the key has to ignore letter case.
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into ShenTou (GCSY,ZKBH,SYBH,SYXM,STXS,ST_SYFF) values (1,'ZK1','1','垂直',3.2e-6,'变水头'),"
                                         "(1,'ZK1','1','水平',NULL,NULL)")));
    // SYXM is left out here; after the upgrade the row must read 垂直.
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into ShenTouBST (GCSY,ZKBH,SYBH,SYXH,STXS) values (1,'ZK1','1',1,2.5e-5)")));
  }
  ASSERT_NO_FATAL_FAILURE(schematest::applyAllProjectScripts(db));
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  EXPECT_EQ(one(p, QStringLiteral("select count(*) from ShenTou")).toInt(), 2);
  EXPECT_DOUBLE_EQ(one(p, QStringLiteral("select STXS from ShenTou where SYXM = '垂直'")).toDouble(), 3.2e-6);
  EXPECT_TRUE(one(p, QStringLiteral("select YQBH from ShenTou where SYXM = '垂直'")).isNull());
  // The one key per specimen and direction still holds.
  EXPECT_FALSE(p.Execute(QStringLiteral("insert into ShenTou (GCSY,ZKBH,SYBH,SYXM) values (1,'zk1','1','垂直')")));
  // An earlier determination keeps its coefficient, as a text that reads as the number.
  EXPECT_EQ(one(p, QStringLiteral("select STXS from ShenTouBST")).toString(), QStringLiteral("2.500E-05"));
  EXPECT_EQ(one(p, QStringLiteral("select SYXM from ShenTouBST")).toString(), QStringLiteral("垂直"));
  EXPECT_FALSE(p.FieldExists(QStringLiteral("ShenTou"), QStringLiteral("ST_SYFF")));
}
