/*
 * Checks that the configuration database and the project database agree with each other and with
 * the calculation code. The fixture opens a fresh pair of databases. Its tests then walk from each
 * grid's row in DATATABLE to the real columns and on to their captions and decimals in ZIDUAN, and
 * compare the shipped reference weights with the water table in physcalc. The last test stands
 * apart: it builds two older databases, fills the project one with moistures, applies the schema
 * to both by path and reads back what the upgrade wrote.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/physical/SpecificGravityCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/LastReleaseDatabase.h"
#include "support/TempHome.h"

namespace {
// The tables of the physical-property tests, and the configuration they read.
const char* const kProjectTables[] = {"HanShuiLvHGRec", "HanShuiLv", "HanShuiLvCJTRec", "MiDuHDRec", "MiDu", "BiZhongBZPRec", "BiZhong",
                                      "YouJiZhiHXRec", "YouJiZhiZSRec", "YouJiZhi", "XDMinMiDu", "XDMaxMiDu", "XDMiDu"};
const char* const kConfigTables[] = {"LVHE", "HUANDAO", "BZP", "BZPYT", "SHUIBZ", "GANGUO"};

class PhysicalSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
  }
  // Declared before the connections, so it is destroyed after them: members go in reverse order,
  // and the databases are released before the home that holds their files.
  TempHome home;
  CADODataBase project, config;
};

// The description of a grid is always read from the configuration database, even when the table
// itself lives in the project; grid.db only says where the columns must exist. Missing columns and
// captions are EXPECTs, so one run lists them all, while a table without a DATATABLE row ends the
// test.
TEST_F(PhysicalSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  struct Grid {
    const char* table;
    CADODataBase* db;
  };
  std::vector<Grid> grids;
  for (const char* t : kProjectTables) grids.push_back({t, &project});
  for (const char* t : kConfigTables) grids.push_back({t, &config});
  for (const Grid& grid : grids) {
    const QString table = QString::fromLatin1(grid.table);
    CADORecordset dt(&config);
    ASSERT_TRUE(dt.Open(QStringLiteral("select FIELDS_ALL, FIELDS_XS, INDB from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
    ASSERT_FALSE(dt.IsEOF()) << grid.table;
    // INDB must be 1 for a table of the configuration database and 0 for one of the project.
    EXPECT_EQ(dt.GetInt(QStringLiteral("INDB")), grid.db == &config ? 1 : 0) << grid.table;
    const QStringList all = dt.GetString(QStringLiteral("FIELDS_ALL")).split(QLatin1Char(','));
    for (const QString& f : dt.GetString(QStringLiteral("FIELDS_XS")).split(QLatin1Char(',')))
      EXPECT_TRUE(all.contains(f)) << grid.table << " shows " << f.toStdString() << " that it does not list";
    for (const QString& field : all) {
      // The lab number of a summary or of the fine-fraction grid comes from the specimen table.
      const bool fromSpecimens = field == QLatin1String("SNBH") && !grid.db->FieldExists(table, field);
      EXPECT_TRUE(fromSpecimens || grid.db->FieldExists(table, field)) << grid.table << "." << field.toStdString();
      CADORecordset zd(&config);
      ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_CAPTION from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"), {table, field}));
      EXPECT_FALSE(zd.IsEOF() || zd.GetString(QStringLiteral("ZD_CAPTION")).isEmpty()) << grid.table << "." << field.toStdString();
    }
  }
}

// ZD_POINT must match the decimals each result is expected to show: with 2 a dry density reads
// 1.62, and a different value here would show more or fewer digits than the result carries.
TEST_F(PhysicalSchemaTest, ResultColumnsShowTheDecimalsTheyAreRoundedTo) {
  struct Case {
    const char* table;
    const char* field;
    int decimals;
  };
  const Case cases[] = {{"HanShuiLvHGRec", "HSL_HG_HSLREC", 2}, {"HanShuiLvHGRec", "HSL_HG_GT", 3}, {"HanShuiLv", "HSL_HSLV", 2},
                        {"MiDuHDRec", "MD_HD_STZ", 3},       {"MiDuHDRec", "MD_HD_GMD", 2},   {"MiDu", "MD_MDV", 2},
                        {"BiZhongBZPRec", "BZ_BZP_BZREC", 2}, {"BiZhongBZPRec", "BZ_BZP_YTBZ", 4}, {"BiZhong", "BZ_BZV", 2},
                        {"YouJiZhiZSRec", "YJZ_ZS_ST", 3},   {"YouJiZhiHXRec", "YJZ_HX_YJZHL", 2}, {"XDMiDu", "XDMD_XDMDZ", 2},
                        {"HanShuiLvCJTRec", "CJTHSL", 2},    {"LVHE", "LV_HEZHONG", 3}};
  for (const Case& c : cases) {
    CADORecordset zd(&config);
    ASSERT_TRUE(zd.Open(QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ?"),
                        {QString::fromLatin1(c.table), QString::fromLatin1(c.field)}));
    ASSERT_FALSE(zd.IsEOF()) << c.table << "." << c.field;
    EXPECT_EQ(zd.GetInt(QStringLiteral("ZD_POINT")), c.decimals) << c.table << "." << c.field;
  }
}

TEST_F(PhysicalSchemaTest, ShippedConfigurationIsTheStandardsAndPlausible) {
  // The water table is the one the calculations know.
  CADORecordset w(&config);
  ASSERT_TRUE(w.Open(QStringLiteral("select SBZ_SHUIWD, SBZ_SHUIBZ from SHUIBZ where PZBZ = 0 order by SBZ_SHUIWD")));
  const auto& table = physcalc::standardWaterTable();
  // The sizes must match before the loop, which steps the recordset and the table together by
  // position. That pairing also relies on the query's order by temperature.
  ASSERT_EQ(w.GetRecordCount(), static_cast<int>(table.size()));
  for (size_t i = 0; i < table.size(); ++i, w.MoveNext()) {
    EXPECT_DOUBLE_EQ(w.GetDouble(QStringLiteral("SBZ_SHUIWD")), table[i].first);
    EXPECT_DOUBLE_EQ(w.GetDouble(QStringLiteral("SBZ_SHUIBZ")), table[i].second) << table[i].first;
  }
  // Every 100 mL pycnometer is calibrated in half degrees from 5 to 35 degrees; the
  // water it holds is its volume times the water's density.
  CADORecordset b(&config);
  ASSERT_TRUE(b.Open(QStringLiteral("select BZP_BH, BZP_ZL from BZP where PZBZ = 0")));
  ASSERT_GE(b.GetRecordCount(), 10);
  for (; !b.IsEOF(); b.MoveNext()) {
    const QString bottle = b.GetString(QStringLiteral("BZP_BH"));
    CADORecordset c(&config);
    ASSERT_TRUE(c.Open(QStringLiteral("select BZPYT_WD, BZPYT_ZL from BZPYT where BZPYT_PH = ? and PZBZ = 0 order by BZPYT_WD"), {bottle}));
    // Half-degree steps from 5 to 35 give (35 - 5) / 0.5 + 1 = 61 rows.
    EXPECT_EQ(c.GetRecordCount(), 61) << bottle.toStdString();
    // Starts above any real weight, so the first row passes the comparison with its predecessor.
    double last = 1e9;
    for (; !c.IsEOF(); c.MoveNext()) {
      // BZPYT_ZL is the weight of the bottle filled with water, so taking off the empty bottle
      // leaves the water alone. At a specific gravity of 0.998 that should be 99.8, and the check
      // allows 0.5 either way.
      const double water = c.GetDouble(QStringLiteral("BZPYT_ZL")) - b.GetDouble(QStringLiteral("BZP_ZL"));
      EXPECT_NEAR(water, 100.0 * *physcalc::standardWaterSpecificGravity(c.GetDouble(QStringLiteral("BZPYT_WD"))), 0.5) << bottle.toStdString();
      EXPECT_LE(c.GetDouble(QStringLiteral("BZPYT_ZL")), last) << bottle.toStdString();  // warmer water never weighs more
      last = c.GetDouble(QStringLiteral("BZPYT_ZL"));
    }
  }
  struct Count {
    const char* sql;
    int atLeast;
  };
  // Each count is a lower limit, so containers can be added to the shipped set without touching
  // the test. The conditions keep out implausible weights: a row outside them is not counted, but
  // does not fail by itself.
  const Count counts[] = {{"select count(*) from LVHE where PZBZ = 0 and LV_HEZHONG between 10 and 40", 30},
                          {"select count(*) from HUANDAO where PZBZ = 0 and abs(HD_HTIJI - 60) < 0.1 and HD_HZHONG > 30", 20},
                          {"select count(*) from GANGUO where PZBZ = 0 and GANGUO_ZHONG > 10", 10}};
  for (const Count& c : counts) {
    CADORecordset rs(&config);
    ASSERT_TRUE(rs.Open(QString::fromLatin1(c.sql)));
    EXPECT_GE(rs.GetFieldValue(0).toInt(), c.atLeast) << c.sql;
  }
  // A container number is unique within a configuration set.
  EXPECT_FALSE(config.Execute(QStringLiteral("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('1', 15, 0)")));
}
}  // namespace

// A database made before the two typed results and the marks of a moisture
// taken from the moisture result gets them with the upgrade: the results
// take typing, and a stored moisture equal to the specimen's result counts
// as taken from it (it follows the result), any other as typed (it stands).
TEST(PhysicalSchemaUpgrade, TypedResultsAndTakenMoisturesReachAnOlderDatabase) {
  TempHome home;
  const QString config = home.file(QStringLiteral("upgraded_config.db"));
  const QString project = home.file(QStringLiteral("upgraded_project.db"));
  // A fatal failure inside a helper only leaves the helper, so the macro is needed to stop this
  // test before it works on a half-made database.
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(config, common::DbKind::Config, 410));
  ASSERT_NO_FATAL_FAILURE(lastrelease::makeDatabaseBefore(project, common::DbKind::Project, 411));
  {
    // The block ends this connection before applySchema opens the same file by its path.
    CADODataBase db;
    ASSERT_TRUE(db.Open(project));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (1, 'P-1')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH) VALUES (1, 'ZK1', '1'), (1, 'ZK1', '2')")));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (1, 'ZK1', '1', 20.5)")));
    // Only row 1/1 equals its specimen's result of 20.5. Row 1/2 differs with 22, row 1/3 has no
    // moisture, and row 2/1 holds 20.5 but specimen 2 has no result, so a match on the value alone
    // would mark it wrongly.
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_SYHSL) VALUES (1, 'ZK1', '1', 1, 20.5), "
        "(1, 'ZK1', '1', 2, 22), (1, 'ZK1', '1', 3, NULL), (1, 'ZK1', '2', 1, 20.5)")));
    ASSERT_TRUE(db.Execute(QStringLiteral(
        "INSERT INTO HanShuiLvCJTRec (GCSY, ZKBH, SYBH, TRHSL) VALUES (1, 'ZK1', '1', 20.5), (1, 'ZK1', '2', 18)")));
  }
  QString error;
  ASSERT_TRUE(common::applySchema(config, common::builtInSchemaDir(), common::DbKind::Config, &error)) << error.toStdString();
  ASSERT_TRUE(common::applySchema(project, common::builtInSchemaDir(), common::DbKind::Project, &error))
      << error.toStdString();
  CADODataBase c, p;
  ASSERT_TRUE(c.Open(config));
  ASSERT_TRUE(p.Open(project));
  // Returns the first field of the first row, or a null string when there is no row. It uses
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  auto one = [](CADODataBase& db, const QString& sql) {
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(sql)) << sql.toStdString();
    return rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString();
  };
  // The ordered subselect fixes the sequence in which group_concat joins the rows, so the whole
  // result can be compared as one string.
  EXPECT_EQ(one(c, QStringLiteral("select group_concat(ZD_INTABLE || '.' || ZD_FIELD || '=' || ZD_TYPING, ' ') from "
                                  "(select * from ZIDUANROLE where ZD_FIELD in ('YJZ_HX_YJZHL', 'CJTHSL') order by ZD_FIELD)")),
            QStringLiteral("HanShuiLvCJTRec.CJTHSL=typed YouJiZhiHXRec.YJZ_HX_YJZHL=typed"));
  // A mark of -1 means taken from the result, and an empty mark means typed. Without ifnull an
  // unmarked row would make its whole text null, and group_concat would drop it silently.
  EXPECT_EQ(one(p, QStringLiteral("select group_concat(SYBH || '/' || SYXH || '=' || ifnull(MD_HD_SYHSLQZ, '-'), ' ') from "
                                  "(select * from MiDuHDRec order by SYBH, SYXH)")),
            QStringLiteral("1/1=-1 1/2=- 1/3=- 2/1=-"));
  EXPECT_EQ(one(p, QStringLiteral("select group_concat(SYBH || '=' || ifnull(TRHSLQZ, '-'), ' ') from "
                                  "(select * from HanShuiLvCJTRec order by SYBH)")),
            QStringLiteral("1=-1 2=-"));
}
