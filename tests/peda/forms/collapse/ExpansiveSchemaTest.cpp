#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/Schema.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/TempHome.h"

namespace {
const char* const kGrids[] = {"PengZhangTuZYPZL", "PengZhangTuPZL", "PengZhangTuYHZPZL", "ShouSuoRec", "PengZhangTu"};

QVariant one(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
  CADORecordset rs(&db);
  EXPECT_TRUE(rs.Open(sql, params)) << sql.toStdString();
  return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
}
}  // namespace

TEST(ExpansiveSchemaTest, EveryGridFieldIsAColumnWithItsDictionaryRow) {
  TempHome home;
  CADODataBase project, config;
  ASSERT_TRUE(project.Open(home.projectDb()));
  ASSERT_TRUE(config.Open(home.configDb()));
  for (const char* t : kGrids) {
    const QString table = QString::fromLatin1(t);
    CADORecordset dt(&config);
    ASSERT_TRUE(dt.Open(QStringLiteral("select FIELDS_ALL, FIELDS_XS, HFSJYXJ from DATATABLE where NAME = ? and PZBZ = 0"), {table}));
    ASSERT_FALSE(dt.IsEOF()) << t;
    EXPECT_GT(dt.GetInt(QStringLiteral("HFSJYXJ"), 0), 0) << t;
    const QStringList all = dt.GetString(QStringLiteral("FIELDS_ALL")).split(QLatin1Char(','));
    for (const QString& f : dt.GetString(QStringLiteral("FIELDS_XS")).split(QLatin1Char(',')))
      EXPECT_TRUE(all.contains(f)) << t << " shows " << f.toStdString() << " that it does not list";
    for (const QString& field : all) {
      const bool fromSpecimens = field == QLatin1String("SNBH") && !project.FieldExists(table, field);
      EXPECT_TRUE(fromSpecimens || project.FieldExists(table, field)) << t << "." << field.toStdString();
      EXPECT_NE(one(config, QStringLiteral("select ZD_CAPTION from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? and PZBZ = 0"), {table, field})
                    .toString(),
                QStringLiteral("<no row>"))
          << t << "." << field.toStdString();
    }
  }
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
  ASSERT_TRUE(project.Execute(QStringLiteral("insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,ZYPZL) values (1,'A','1',1,'30.0'),(1,'A','1',2,'36.0')")));
  EXPECT_DOUBLE_EQ(one(project, QStringLiteral("select avg(ZYPZL) from PengZhangTuZYPZL")).toDouble(), 33.0);
  EXPECT_EQ(one(project, QStringLiteral("select typeof(ZYPZL) from PengZhangTuZYPZL")).toString(), QStringLiteral("real"));
  EXPECT_FALSE(project.FieldExists(QStringLiteral("PengZhangTu"), QStringLiteral("PZT_ZYPZL")));
}

TEST(ExpansiveSchemaUpgrade, OldSummaryRowsMoveToTheirNewColumns) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("old")), full = TempHome::sourceDir() + QStringLiteral("/schema");
  ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/peda")));
  for (const QFileInfo& fi : QDir(full + QStringLiteral("/peda")).entryInfoList({QStringLiteral("*.sql")}, QDir::Files))
    if (fi.fileName().left(3).toInt() < 260) ASSERT_TRUE(QFile::copy(fi.filePath(), old + QStringLiteral("/peda/") + fi.fileName()));
  const QString db = dir.filePath(QStringLiteral("PEDA.db"));
  QString error;
  ASSERT_TRUE(common::applySchema(db, old, common::DbKind::Project, &error)) << error.toStdString();
  {
    CADODataBase p;
    ASSERT_TRUE(p.Open(db));
    ASSERT_TRUE(p.Execute(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH,ZYPZL,PZ_YLPZL2,PZ_PZL,SS_SSXS,PZT_SXHSL) "
                                         "values (1,'ZK1','1',45.5,3.2,60,0.35,11.5)")));
  }
  ASSERT_TRUE(common::applySchema(db, full, common::DbKind::Project, &error)) << error.toStdString();
  CADODataBase p;
  ASSERT_TRUE(p.Open(db));
  CADORecordset rs(&p);
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from PengZhangTu")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZYPZL")), 45.5);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("PZ_YLPZL2")), 3.2);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("PZ_PZL")), 60.0);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SS_SSXS")), 0.35);
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("SS_SX")), 11.5);
  EXPECT_FALSE(p.FieldExists(QStringLiteral("PengZhangTu"), QStringLiteral("PZT_SXHSL")));
}
