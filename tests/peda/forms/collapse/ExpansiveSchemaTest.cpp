/*
 * Checks the tables behind five grids in two stages of their life. The first test opens the
 * project and configuration databases of a TempHome, matches grid columns with dictionary rows and
 * then reads back ratios stored from text. The second builds a database file part of the way,
 * writes a summary row, runs the project scripts on it and expects the same figures afterwards,
 * one of them under a new column name.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "peda/forms/SchemaTestSupport.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
const char* const kExpansiveGrids[] = {"PengZhangTuZYPZL", "PengZhangTuPZL", "PengZhangTuYHZPZL", "ShouSuoRec", "PengZhangTu"};
using schematest::one;
}  // namespace

TEST(ExpansiveSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  TempHome home;
  CADODataBase project, config;
  ASSERT_TRUE(project.Open(home.projectDb()));
  ASSERT_TRUE(config.Open(home.configDb()));
  for (const char* t : kExpansiveGrids) {
    // A fatal failure inside a helper only returns from that helper, so the macro is needed to end
    // the test here.
    ASSERT_NO_FATAL_FAILURE(schematest::expectGridColumnsInDictionary(project, config, t, true));
  }
  // The lookup needs table and field together: ZYPZL has 1 decimal in PengZhangTuZYPZL but 2 in
  // PengZhangTu.
  struct Point {
    const char* table;
    const char* field;
    int decimals;
  } points[] = {{"PengZhangTuZYPZL", "ZYPZL", 1}, {"PengZhangTuZYPZL", "PXC", 1}, {"PengZhangTuPZL", "PZL", 0},
                {"PengZhangTuYHZPZL", "YLPZL", 1}, {"ShouSuoRec", "XSL", 2},       {"ShouSuoRec", "HSL", 1},
                {"PengZhangTu", "ZYPZL", 2},       {"PengZhangTu", "SS_SSXS", 2},  {"PengZhangTu", "SS_SX", 1}};
  for (const Point& p : points)
    EXPECT_EQ(one(config, QStringLiteral("select ZD_POINT from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ?"),
                  {QString::fromLatin1(p.table), QString::fromLatin1(p.field)}).toInt(),
              p.decimals)
        << p.table << "." << p.field;
  // The ratios are numbers, so that averages are numeric.
  ASSERT_NO_FATAL_FAILURE(schematest::addSpecimen(project, 1, QStringLiteral("A"), QStringLiteral("1")));
  // The ratios go in as quoted text on purpose; the column type has to turn them into numbers,
  // (30.0 + 36.0) / 2 = 33.0.
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,ZYPZL) values (1,'A','1',1,'30.0'),(1,'A','1',2,'36.0')")));
  EXPECT_DOUBLE_EQ(one(project, QStringLiteral("select avg(ZYPZL) from PengZhangTuZYPZL")).toDouble(), 33.0);
  // SQLite's avg also accepts numeric text, so only typeof shows how the value is really stored.
  EXPECT_EQ(one(project, QStringLiteral("select typeof(ZYPZL) from PengZhangTuZYPZL")).toString(), QStringLiteral("real"));
  EXPECT_FALSE(project.FieldExists(QStringLiteral("PengZhangTu"), QStringLiteral("PZT_ZYPZL")));
}

TEST(ExpansiveSchemaUpgrade, OldSummaryRowsMoveToTheirNewColumns) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  ASSERT_NO_FATAL_FAILURE(schematest::applyProjectScriptsBefore(dir, db, 260));
  {
    // The block ends this connection's life before the scripts below work on the same file.
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH,ZYPZL,PZ_YLPZL2,PZ_PZL,SS_SSXS,PZT_SXHSL) "
                                         "values (1,'ZK1','1',45.5,3.2,60,0.35,11.5)")));
  }
  ASSERT_NO_FATAL_FAILURE(schematest::applyAllProjectScripts(db));
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  CADORecordset rs(&p);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from PengZhangTu")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZYPZL")), 45.5);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("PZ_YLPZL2")), 3.2);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("PZ_PZL")), 60.0);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SS_SSXS")), 0.35);
  // 11.5 was written to PZT_SXHSL; the other four values keep their column names.
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SS_SX")), 11.5);
  EXPECT_FALSE(p.FieldExists(QStringLiteral("PengZhangTu"), QStringLiteral("PZT_SXHSL")));
}
