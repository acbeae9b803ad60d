/*
 * Checks that the grading tables agree across two databases: the project database holds the
 * columns, and the configuration database describes them in DATATABLE and ZIDUAN. The first test
 * takes the field lists from DATATABLE, follows the names into both databases and then compares
 * some captions and decimals exactly. The second checks which summary columns remain, inserts a
 * sieve row to read back a value the insert did not give, and reads the sieve set from KFSX.
 */
#include <gtest/gtest.h>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
class GradingSchemaTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no query runs on a database that
  // did not open.
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  // Declared before the databases so that it is destroyed after them: members go in reverse order.
  TempHome home;
  CADODataBase project, config;
};
}  // namespace

TEST_F(GradingSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRowAndDecimals) {
  for (const char* name : {"KeFenSXRec", "KeFenSX", "KeFen"}) {
    const QString table = QString::fromLatin1(name);
    CADORecordset dt(&config);
    ASSERT_TRUE(dt.Open(QStringLiteral("select FIELDS_ALL, FIELDS_XS, HFSJYXJ from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
    ASSERT_FALSE(dt.IsEOF()) << name;
    EXPECT_GT(dt.GetInt(QStringLiteral("HFSJYXJ")), 0) << name << " travels with project backups";
    const QStringList all = dt.GetString(QStringLiteral("FIELDS_ALL")).split(QLatin1Char(','));
    // The comparison is of whole names and minds case, so a blank after a comma in either list
    // would already fail.
    for (const QString& f : dt.GetString(QStringLiteral("FIELDS_XS")).split(QLatin1Char(',')))
      EXPECT_TRUE(all.contains(f)) << name << " shows " << f.toStdString();
    for (const QString& field : all) {
      // SNBH is excused from the column check only; for KeFenSXRec and KeFen it would still need
      // its ZIDUAN row.
      const bool fromSpecimens = field == QLatin1String("SNBH");
      EXPECT_TRUE(fromSpecimens || project.FieldExists(table, field)) << name << "." << field.toStdString();
      if (table == QLatin1String("KeFenSX")) continue;  // no grid of its own
      CADORecordset zd(&config);
      ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_CAPTION from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"),
                          {table, field}));
      // IsEOF comes first, so the caption is read only when a row was found.
      EXPECT_FALSE(zd.IsEOF() || zd.GetString(QStringLiteral("ZD_CAPTION")).isEmpty()) << name << "." << field.toStdString();
    }
  }
  struct Case {
    const char* table;
    const char* field;
    const char* caption;
    int decimals;
  };
  const Case cases[] = {{"KeFenSXRec", "KFXS_KJ", "孔径(mm)", 3},
                        {"KeFenSXRec", "KFXS_SUMTZL", "留筛土质量(g)", 3},
                        {"KeFenSXRec", "KFXS_LTKJTZL", "小于该孔径土质量(g)", 3},
                        {"KeFenSXRec", "KFXS_LTKJTZLBFS", "小于该孔径土质量百分数(%)", 2},
                        {"KeFenSXRec", "KFXS_LTKJTZLBFSSUM", "小于该孔径总土质量百分数(%)", 2},
                        {"KeFen", "KL_075", "0.1~0.075mm(%)", 2},
                        {"KeFen", "KLD60", "d60(mm)", 3},
                        {"KeFen", "KLBJXS", "不均匀系数Cu", 2}};
  for (const Case& c : cases) {
    CADORecordset zd(&config);
    ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_CAPTION, ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ?"),
                        {QString::fromLatin1(c.table), QString::fromLatin1(c.field)}));
    ASSERT_FALSE(zd.IsEOF()) << c.field;
    EXPECT_EQ(zd.GetString(QStringLiteral("ZD_CAPTION")), QString::fromUtf8(c.caption)) << c.field;
    EXPECT_EQ(zd.GetInt(QStringLiteral("ZD_POINT")), c.decimals) << c.field;
  }
}

TEST_F(GradingSchemaTest, TheSummaryKeepsItsRowsAndRetiresThePlaceholders) {
  // KL_0 and KL0 differ by the underscore alone: the first must be gone, the second must stay.
  for (const char* retired : {"KL_0", "KF_D60", "KF_CU", "KF_TMC", "KF_SYDATE", "KF_SYFZR"})
    EXPECT_FALSE(project.FieldExists(QStringLiteral("KeFen"), QString::fromLatin1(retired))) << retired;
  for (const char* kept : {"KL800", "KL400", "KL200", "KL0", "KLHL", "KF_MLT2", "KFXS_XSFTZLISPART"})
    EXPECT_TRUE(project.FieldExists(QStringLiteral("KeFen"), QString::fromLatin1(kept))) << kept;
  // New sieve rows take part unless cleared.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("A")));
  // The keys are in lower case on purpose, and KFXS_SYCY is left out, so the -1 read below does
  // not come from this statement.
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ) values (1, 'zk1', 'a', 2)")));
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("select KFXS_SYCY from KeFenSXRec where ZKBH = 'ZK1' and SYBH = 'A'")));
  ASSERT_FALSE(rs.IsEOF()) << "keys compare without case";
  EXPECT_EQ(rs.GetInt(QStringLiteral("KFXS_SYCY")), -1);
  // The sieve set is the series of the standard: 60 ... 2 mm coarse, 1 ... 0.075 mm fine.
  CADORecordset set(&config);
  // The list comparison below depends on position, so the descending order is needed.
  ASSERT_TRUE(set.Open(QStringLiteral("select KF_SHKJ from KFSX where PZBZ = 0 and KF_SFCY = -1 order by KF_SHKJ desc")));
  QList<double> apertures;
  for (; !set.IsEOF(); set.MoveNext()) apertures << set.GetDouble(QStringLiteral("KF_SHKJ"));
  EXPECT_EQ(apertures, (QList<double>{60, 40, 20, 10, 5, 2, 1, 0.5, 0.25, 0.075}));
}
