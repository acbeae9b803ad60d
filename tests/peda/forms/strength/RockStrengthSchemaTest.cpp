// The tables of the rock strength test and their grids: every shown field a
// column with its dictionary row, the state lists, the key of a
// determination, and an older database brought up keeping its rows.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
using schematest::one;

class RockStrengthSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  QVariant field(const char* table, const char* field, const char* column) {
    return one(config, QStringLiteral("select %1 from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0").arg(QString::fromLatin1(column)),
               {QString::fromLatin1(table), QString::fromLatin1(field)});
  }
  TempHome home;
  CADODataBase project, config;
};
}  // namespace

TEST_F(RockStrengthSchemaTest, BothGridsShowColumnsWithTheirDictionaryRows) {
  for (const char* t : {"YSDZKYRec", "YSDZKY"}) {
    const QString table = QString::fromLatin1(t);
    ASSERT_NO_FATAL_FAILURE(schematest::expectGridColumnsInDictionary(project, config, t, false));
    // The date and staff columns are gone from the summary, its grid and its dictionary.
    for (const QString& f : project.GetFieldNames(table)) EXPECT_FALSE(f.startsWith(QLatin1String("DZKY_"))) << t << "." << f.toStdString();
    EXPECT_EQ(one(config, QStringLiteral("select count(*) from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD like 'DZKY%'"), {table}).toInt(), 0);
  }
  // The determinations go into backups; a new row numbers on.
  EXPECT_GT(one(config, QStringLiteral("select HFSJYXJ from DATATABLE where NAME = 'YSDZKYRec'")).toInt(), 0);
  EXPECT_EQ(one(config, QStringLiteral("select FIELDS_ZJ from DATATABLE where NAME = 'YSDZKYRec'")).toString(), QStringLiteral("SYXH"));
  // Decimals as the values are rounded; the state columns offer exactly their texts.
  const struct {
    const char* table;
    const char* field;
    int decimals;
  } decimals[] = {{"YSDZKYRec", "JMMJ", 3}, {"YSDZKYRec", "KYQD", 3}, {"YSDZKYRec", "PJZ", 3}, {"YSDZKYRec", "PXC", 3},
                  {"YSDZKY", "BHKYQD", 3},  {"YSDZKY", "GZKYQD", 3},  {"YSDZKY", "ZRKYQD", 3}, {"YSDZKY", "DRKYQD", 3},
                  {"YSDZKY", "RHXS", 2}};
  for (const auto& d : decimals) EXPECT_EQ(field(d.table, d.field, "ZD_POINT").toInt(), d.decimals) << d.table << "." << d.field;
  EXPECT_EQ(field("YSDZKYRec", "CLZT", "ZD_DZRL").toString(), QStringLiteral("垂直或无层理,水平"));
  EXPECT_EQ(field("YSDZKYRec", "HSZT", "ZD_DZRL").toString(), QStringLiteral("天然,饱和,烘干,冻融"));
  for (const char* f : {"CLZT", "HSZT"}) {
    EXPECT_EQ(field("YSDZKYRec", f, "ZD_HAVEDZ").toInt(), 1) << f;
    EXPECT_EQ(field("YSDZKYRec", f, "ZD_DZISSQL").toInt(), 0) << f;
  }
  EXPECT_EQ(field("YSDZKYRec", "SFCY", "ZD_DISPXS").toInt(), 4);
  // A determination's number is unique within its specimen, borehole compared without case.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("2")));
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH) values (1,'ZK1','1',1)")));
  EXPECT_FALSE(project.Execute(QStringLiteral("insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH) values (1,'zk1','1',1)")));
  EXPECT_TRUE(project.Execute(QStringLiteral("insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH) values (1,'ZK1','2',1)")));
  EXPECT_EQ(one(project, QStringLiteral("select CLZT || '/' || HSZT || '/' || SFCY from YSDZKYRec where SYBH = '2'")).toString(),
            QStringLiteral("垂直或无层理/天然/-1"));
}

TEST(RockStrengthSchemaUpgrade, OlderRowsAreKeptAndNumberedUniquely) {
  // A project database of the layout before the rock strength form.
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(schematest::applyProjectScriptsBefore(dir, db, 272));
  {
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into ShiYang (GCSY,ZKBH,SYBH,SNBH) values (1,'ZK1','1','R-1')")));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into YSDZKY (GCSY,ZKBH,SYBH,CLZT,BHKYQD,GZKYQD,RHXS,DZKY_SYFZR) values "
                                         "(1,'ZK1','1','垂直或无层理',30.5,61.0,0.5,'李明')")));
    // Two rows share a number and one has none.
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,HSZT,CLZT,KYQD) values "
                                         "(1,'ZK1','1',1,'饱和','水平',30.0), (1,'ZK1','1',1,'烘干','水平',60.0), "
                                         "(1,'ZK1','1',NULL,'天然','水平',45.0)")));
  }
  ASSERT_NO_FATAL_FAILURE(schematest::applyAllProjectScripts(db));
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  CADORecordset rs(&p);
  ASSERT_TRUE(rs.Open(QStringLiteral("select BHKYQD, GZKYQD, RHXS, CLZT from YSDZKY")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("BHKYQD")), 30.5);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("GZKYQD")), 61.0);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("RHXS")), 0.5);
  rs.Close();
  ASSERT_TRUE(rs.Open(QStringLiteral("select group_concat(SYXH || HSZT || KYQD || SNBH, ';') from "
                                     "(select * from YSDZKYRec order by SYXH)")));
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("1饱和30.0R-1;2烘干60.0R-1;3天然45.0R-1"));
  EXPECT_FALSE(p.FieldExists(QStringLiteral("YSDZKY"), QStringLiteral("DZKY_SYFZR")));
}
