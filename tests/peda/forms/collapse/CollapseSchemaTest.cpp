/*
 * Checks the collapse tables in two ways. The fixture opens a project and a config database side
 * by side and compares the grids' columns with the ZIDUAN rows that describe them. The upgrade
 * test needs no fixture: it fills an older project file, runs the scripts over it and reads the
 * row back under the new column names.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
using schematest::one;

// The dictionary check loops over this list, so a grid missing here is not covered by it.
const char* const kGrids[] = {"ShiXianSXQSYL", "ShiXianSXYL", "ShiXianSXXS", "ShiXianZZXS", "ShiXianRLXS", "ShiXian"};

class CollapseSchemaTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running against a database that did not open.
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  // The column name is pasted in because SQL cannot bind an identifier; table and field are bound
  // as parameters. A value that does not convert comes back as 0.
  int ziduan(const char* table, const char* field, const char* column) {
    return one(config, QStringLiteral("select %1 from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0").arg(QLatin1String(column)),
               {QString::fromLatin1(table), QString::fromLatin1(field)})
        .toInt();
  }
  // Declared before the connections, so it is destroyed after them.
  TempHome home;
  CADODataBase project, config;
};
}  // namespace

TEST_F(CollapseSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  for (const char* t : kGrids) {
    // A fatal assertion inside a helper only leaves the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(schematest::expectGridColumnsInDictionary(project, config, t, true));
  }
  // Coefficients show three decimals, pressures none; the flags are check boxes.
  for (const char* t : {"ShiXianSXQSYL", "ShiXianSXXS", "ShiXianZZXS"}) {
    EXPECT_EQ(ziduan(t, "SXXS", "ZD_POINT"), 3) << t;
    EXPECT_EQ(ziduan(t, "SXYL", "ZD_POINT"), 0) << t;
    EXPECT_EQ(ziduan(t, "SX_SFCY", "ZD_DISPXS"), 4) << t;
  }
  EXPECT_EQ(ziduan("ShiXianRLXS", "RLXS", "ZD_POINT"), 3);
  EXPECT_EQ(ziduan("ShiXianSXYL", "SX_SFCY", "ZD_DISPXS"), 4);
  for (const char* f : {"SX_SXXS200", "SX_SXXS300", "SX_SXXS", "SX_ZZXS", "SX_RLXS"}) EXPECT_EQ(ziduan("ShiXian", f, "ZD_POINT"), 3) << f;
  EXPECT_EQ(ziduan("ShiXian", "SX_QSYL", "ZD_POINT"), 0);
  // The load steps come in pressure order.
  EXPECT_EQ(one(config, QStringLiteral("select FIELDS_CF from DATATABLE where NAME = 'ShiXianSXQSYL'")).toString(), QStringLiteral("SXYL"));
  // The placeholders are gone from the summary and its dictionary.
  for (const char* f : {"SX_SYYL", "SX_ZZSXXS", "SX_BHZZYL", "SX_SYFF"}) {
    EXPECT_FALSE(project.FieldExists(QStringLiteral("ShiXian"), QString::fromLatin1(f))) << f;
    EXPECT_EQ(one(config, QStringLiteral("select count(*) from ZIDUAN where ZD_INTABLE = 'ShiXian' and ZD_FIELD = ?"),
                  {QString::fromLatin1(f)}).toInt(), 0) << f;
  }
  // One coefficient row per specimen and table.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("1")));
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH) values (1,'ZK1','1')")));
  // Differs from the row above only in the case of ZK1, so the refusal shows that uniqueness
  // ignores case.
  EXPECT_FALSE(project.Execute(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH) values (1,'zk1','1')")));
}

TEST(CollapseSchemaUpgrade, OldSummaryRowsMoveToTheirNewColumns) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(schematest::applyProjectScriptsBefore(dir, db, 230));
  {
    // The block destroys this connection before the scripts open the same file.
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    // The numbers all differ, so a value landing in the wrong column shows: 250 goes from SX_SYYL
    // to SX_SXYL, 0.012 from SX_ZZSXXS to SX_ZZXS, and 120 from SX_BHZZYL to SX_ZZYL.
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH,SX_SYYL,SX_SXXS,SX_ZZSXXS,SX_QSYL,SX_BHZZYL,SX_SYFZR) "
                                         "values (1,'ZK1','1',250,0.029,0.012,130,120,'李明')")));
  }
  ASSERT_NO_FATAL_FAILURE(schematest::applyAllProjectScripts(db));
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  CADORecordset rs(&p);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ShiXian")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SX_SXYL")), 250.0);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SX_SXXS")), 0.029);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SX_ZZXS")), 0.012);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SX_ZZYL")), 120.0);
  // Keeps its name, and its 130 must not be mixed up with the 120 that moved.
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SX_QSYL")), 130.0);
  EXPECT_EQ(rs.GetString(QStringLiteral("SX_SYFZR")), QStringLiteral("李明"));
  // The old row has no value for this column, so it must stay null, not become 0 or a copy of
  // SX_SXXS.
  EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("SX_SXXS200")).isNull());
}
