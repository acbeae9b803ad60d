#include <gtest/gtest.h>

#include <QFile>

#include "common/TableCodes.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/SpecimenChoice.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridModel.h"
#include "support/TempHome.h"

TEST(SpecimenChoice, SpecimensOfTheRecordTableAndTheirBoreholes) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(home.projectDb()));
  genfix::fillMoistureProject(db);
  QVector<SpecimenRow> rows;
  ASSERT_TRUE(ReadSpecimenRows(&db, common::kRecordMoisture, 1, &rows));
  ASSERT_EQ(rows.size(), 4);  // every specimen with moisture rows, its flag aside
  EXPECT_EQ(rows.at(0).key, (SpecimenKey{QStringLiteral("ZK1"), QStringLiteral("1")}));
  EXPECT_EQ(rows.at(0).snbh, QStringLiteral("L-1"));
  EXPECT_EQ(rows.at(2).key.zkbh, QStringLiteral("ZK3"));  // ZKH "ZK" before "ZK'"
  EXPECT_EQ(rows.at(3).key.zkbh, QStringLiteral("ZK'2"));
  EXPECT_FALSE(ReadSpecimenRows(&db, common::kFeeEstimate, 1, &rows));
  EXPECT_TRUE(rows.isEmpty());
  ASSERT_TRUE(ReadSpecimenRows(&db, common::kRecordDensity, 1, &rows));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_EQ(SpecimenListText({{QStringLiteral("ZK1"), QStringLiteral("1")}, {QStringLiteral("ZK'2"), QStringLiteral("1")}}),
            QStringLiteral("'ZK1 - 1','ZK'2 - 1'"));

  // Boreholes of the checked specimens, in the project's borehole order; faults and
  // boreholes that do not take part are left out.
  const char* holes[][4] = {{"ZK3", "1", "3", ""}, {"ZK1", "1", "1", ""}, {"ZK'2", "1", "2", ""},
                            {"F1", "1", "0", "断层"}, {"ZK9", "0", "9", ""}};
  for (auto& h : holes)
    genfix::exec(db, QStringLiteral("INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKSFCY, ZKV, ZKLX) VALUES (1, ?, ?, ?, ?)"),
                 {QString::fromUtf8(h[0]), QString::fromLatin1(h[1]).toInt(), QString::fromLatin1(h[2]).toInt(),
                  QString::fromUtf8(h[3])});
  QStringList boreholes;
  ASSERT_TRUE(SortedBoreholesOf(&db, 1,
                                {{QStringLiteral("ZK3"), QStringLiteral("1")}, {QStringLiteral("zk1"), QStringLiteral("2")},
                                 {QStringLiteral("F1"), QStringLiteral("1")}, {QStringLiteral("ZK9"), QStringLiteral("1")}},
                                &boreholes));
  EXPECT_EQ(boreholes, (QStringList{QStringLiteral("ZK1"), QStringLiteral("ZK3")}));
  EXPECT_FALSE(SortedBoreholesOf(&db, 1, {{QStringLiteral("ZK9"), QStringLiteral("1")}}, &boreholes));
}

TEST(TemplateFiles, EveryDefinedRecordTypeWritesALoadableTemplate) {
  TempHome home;
  CADODataBase config;
  ASSERT_TRUE(config.Open(home.configDb()));
  const ReportDefinitions defs(&config, 0);
  int written = 0;
  for (const TemplateKind& k : TemplateKinds()) {
    const QString type = QString::fromLatin1(k.typeName);
    const QString path = home.file(QStringLiteral("t/") + QString::fromUtf16(k.title) + QStringLiteral(".gtm"));
    HeaderDef h;
    const bool defined = defs.ReadHeader(type, &h);
    ASSERT_EQ(WriteTemplateFile(path, type, defs), defined) << k.typeName;
    if (!defined) continue;
    ++written;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TableViewRecord v;
    CTableModel model;
    CGridModel grid;
    QString stored;
    ASSERT_TRUE(ReadTableFile(f.readAll(), &v, &model, &grid, false, &stored)) << k.typeName;
    EXPECT_EQ(v.docType, kDocTemplate);
    EXPECT_EQ(v.typeName, type);
    EXPECT_EQ(v.headerRows, 3);
    const QStringList keys = h.strKeys.split(QLatin1Char(','));
    EXPECT_EQ(model.m_nColumns, keys.size());
    for (int c = 1; c <= keys.size(); ++c) EXPECT_EQ(grid.GetItemText(3, c), keys.at(c - 1)) << k.typeName;
  }
  EXPECT_EQ(written, 17);  // the summary and the fee table among them
  EXPECT_EQ(FindTemplateKind(QStringLiteral("HanShuiLiang"))->command, 32863u);
  EXPECT_EQ(FindTemplateKind(QStringLiteral("hanshuiliang")), nullptr);
}

// A template is written into the folder of its kind's table code, and one
// saved from a table of that type goes to the folder of the code its type
// name gives: both must be the same folder of its own, or the output options
// do not offer the template the technician just saved.
TEST(TemplateFiles, EachKindsTypeNameAndTableCodeNameOneFolder) {
  TempHome home(TempHome::WithoutDatabases);
  const QString root = GetTemplateFolder(common::kTableNone);
  for (const TemplateKind& k : TemplateKinds()) {
    const QString type = QString::fromLatin1(k.typeName);
    EXPECT_EQ(TemplateTypeCode(type), k.tableCode) << k.typeName;
    EXPECT_NE(GetTemplateFolder(k.tableCode), root) << k.typeName << " has no template folder";
  }
}
