/*
 * Checks the strength-test tables by running SQL against real project and config databases and
 * comparing the answers with fixed values. The fixture opens both databases from one temporary
 * home, and its tests look at the field dictionary, the numbering rule for repeated rows and the
 * shipped apparatus data. The upgrade test uses no fixture: it builds an older project file in its
 * own directory, fills it, applies the project scripts and reads the moved values back. Chinese
 * method names in the data are significant, since they form part of a row's identity and decide
 * which column a result moves to.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
using schematest::one;

const char* const kProjectTables[] = {"ZhiJianRec", "ZhiJianHslRec", "ZhiJianGujieRec", "ZhiJian", "JsGmdRec",
                                      "JsHslRec",   "JSShiYan",      "WuCeKangYaRec",   "WuCeKangYa", "WuCeKangYaShiYangRec"};
const char* const kConfigTables[] = {"HUANDAO", "ZJYQ_XS", "JST"};

class StrengthSchemaTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test queries a database that
  // failed to open.
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  // Declared before the databases so that it is destroyed after them, as members are destroyed in
  // reverse order.
  TempHome home;
  CADODataBase project, config;
};
}  // namespace

TEST_F(StrengthSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  struct Grid {
    const char* table;
    CADODataBase* db;
  };
  // Pairs each table with the database that holds it; the dictionary is read from config in both
  // cases.
  std::vector<Grid> grids;
  for (const char* t : kProjectTables) grids.push_back({t, &project});
  for (const char* t : kConfigTables) grids.push_back({t, &config});
  // A fatal assertion inside a helper only returns from that helper, so the wrapper is needed to
  // stop the test here.
  for (const Grid& grid : grids) ASSERT_NO_FATAL_FAILURE(schematest::expectGridColumnsInDictionary(*grid.db, config, grid.table, false));
  // Results show the decimals they are rounded to.
  EXPECT_EQ(one(config, QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = 'ZhiJianRec' and ZD_FIELD = 'ZJ_JYL'")).toInt(), 2);
  EXPECT_EQ(one(config, QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = 'ZhiJianHslRec' and ZD_FIELD = 'ZJ_HSL'")).toInt(), 1);
  EXPECT_EQ(one(config, QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = 'ZhiJian' and ZD_FIELD = 'ZJ_GKMCJ'")).toInt(), 1);
  EXPECT_EQ(one(config, QStringLiteral("select ZD_DISPXS from ZIDUAN where ZD_INTABLE = 'ZhiJianRec' and ZD_FIELD = 'ZJ_SYCY'")).toInt(), 4);
  // A second row with the number of the first of its specimen and method is refused.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("A"), QStringLiteral("1")));
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH) values (1,'A','1','慢剪',1)")));
  // Differs from the row above only in the case of the borehole letter, so 'a' and 'A' must count
  // as the same key.
  EXPECT_FALSE(project.Execute(QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH) values (1,'a','1','慢剪',1)")));
  // The same number 1 is accepted because the method differs: numbering restarts for each method.
  EXPECT_TRUE(project.Execute(QStringLiteral("insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH) values (1,'A','1','快剪',1)")));
}

TEST_F(StrengthSchemaTest, ApparatusUnitsAndRingAreasAreShipped) {
  // Every direct-shear apparatus has a unit flag, 0 (N/0.01mm) or -1 (kPa/0.01mm).
  EXPECT_EQ(one(config, QStringLiteral("select count(*) from ZJYQ_XS where ZJY_LDXSDW not in (0, -1) or ZJY_LDXSDW is null")).toInt(), 0);
  // toInt() would also convert a text "-1", so the storage type is checked separately from the
  // value.
  EXPECT_EQ(one(config, QStringLiteral("select typeof(ZJY_LDXSDW) from ZJYQ_XS where ZJY_BH = 'ZJ01'")).toString(), QStringLiteral("integer"));
  EXPECT_EQ(one(config, QStringLiteral("select ZJY_LDXSDW from ZJYQ_XS where ZJY_BH = 'ZJ01'")).toInt(), -1);
  EXPECT_EQ(one(config, QStringLiteral("select ZJY_LDXSDW from ZJYQ_XS where ZJY_BH = '1' and ZJY_YL = 100")).toInt(), 0);
  // Every 60 cm³ ring (61.8 mm by 20 mm) has its 30 cm² area.
  EXPECT_EQ(one(config, QStringLiteral("select count(*) from HUANDAO where HD_HMJ is null")).toInt(), 0);
  // The nominal area is expected, not a computed one: a 6.18 cm diameter gives about 29.996 cm²,
  // which this comparison would reject.
  EXPECT_DOUBLE_EQ(one(config, QStringLiteral("select HD_HMJ from HUANDAO where HD_HHAO = '1'")).toDouble(), 30.0);
  // Mould masses in kg, as the compaction record reads them (2086.4 g moulds).
  EXPECT_DOUBLE_EQ(one(config, QStringLiteral("select JST_TZ from JST where JST_TBH = 'T1'")).toDouble(), 2.0864);
  // The pressure series in use is 100 to 400 kPa.
  EXPECT_EQ(one(config, QStringLiteral("select group_concat(ZJY_SJYL) from (select ZJY_SJYL from ZJYLXL where ZJY_SFCY = -1 and PZBZ = 0 "
                                       "order by ZJY_SJYL)")).toString(),
            QStringLiteral("100.0,200.0,300.0,400.0"));
}

TEST(StrengthSchemaUpgrade, OldSummaryRowsMoveToTheirNewColumns) {
  // A project database of the layout before the direct shear form.
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(schematest::applyProjectScriptsBefore(dir, db, 140));
  {
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    // The two rows use different methods, so one old pair of columns must split by ZJ_SYFF: 12.5
    // and 25.3 go to the ZJ_KJ columns, 30.1 to ZJ_GKMCJ.
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into ZhiJian (GCSY,ZKBH,SYBH,ZJ_NJL,ZJ_NMCJ,ZJ_SYFF,ZJ_SYFZR) values "
                                         "(1,'ZK1','1',12.5,25.3,'快剪','李明'), (1,'ZK1','2',8.0,30.1,'固结快剪',NULL)")));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into JSShiYan (GCSY,ZKBH,SYBH,JS_ZDGMD,JS_ZYHSL,JS_SYFF) values (1,'ZK1','1',1.85,14.2,'轻型')")));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into WuCeKangYa (GCSY,ZKBH,SYBH,WCKY_YZQD,WCKY_LMD) values (1,'ZK1','1',85.5,3.1)")));
  }
  ASSERT_NO_FATAL_FAILURE(schematest::applyAllProjectScripts(db));
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  // Holds a pointer to p, so it must be declared after p and be destroyed first.
  CADORecordset rs(&p);
  // The order matters: specimen '1' is read first and '2' after MoveNext().
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from ZhiJian order by SYBH")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZJ_KJNJL")), 12.5);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZJ_KJMCJ")), 25.3);
  // Tests for null because a numeric read could not tell an unfilled column from a stored zero.
  EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("ZJ_MJNJL")).isNull());
  EXPECT_EQ(rs.GetString(QStringLiteral("ZJ_SYFZR")), QStringLiteral("李明"));
  rs.MoveNext();
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZJ_GKMCJ")), 30.1);
  // The old column must be gone after the upgrade, not left beside the new ones.
  EXPECT_FALSE(p.FieldExists(QStringLiteral("ZhiJian"), QStringLiteral("ZJ_NJL")));
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("select JSSY_MAXGMD, JSSY_ZYHSL, JSSY_SYFF from JSShiYan")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("JSSY_MAXGMD")), 1.85);
  // Here the value changes as well as the column: the short '轻型' becomes the full method name.
  EXPECT_EQ(rs.GetString(QStringLiteral("JSSY_SYFF")), QStringLiteral("轻型击实法"));
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("select WC_YZWCKYQD, WC_LMD from WuCeKangYa")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("WC_YZWCKYQD")), 85.5);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("WC_LMD")), 3.1);
}
