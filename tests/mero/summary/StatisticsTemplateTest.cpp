#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/InvestigationTables.h"
#include "mero/summary/StratumStatistics.h"
#include "platform/ado/ADODataBase.h"
#include "support/TempHome.h"

// The shipped definitions of the statistics table build its template with
// the index columns marked for statistics, and the statistics fill a table
// of two strata with a block of the chosen items above each.
TEST(StatisticsTemplate, DefinitionsBuildTheTemplateAndTheBlocksFollow) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(home.configDb())));
  ReportDefinitions defs(&db, 0);
  CGridModel grid;
  CTableModel model;
  model.m_strTableKind = QStringLiteral("TongJi");
  int titleHeight = 0;
  ASSERT_TRUE(BuildTemplateColumns(QStringLiteral("TongJi"), defs, 96, &grid, &model, &titleHeight));
  ASSERT_EQ(model.m_nColumns, 20);
  QStringList statistics, downwards;
  for (int c = 1; c <= model.m_nColumns; ++c) {
    if (model.Column(c)->m_nStatistics) statistics << model.Column(c)->m_strKey;
    if (model.Column(c)->m_nKind) downwards << model.Column(c)->m_strKey;
  }
  EXPECT_EQ(statistics.size(), 16);
  EXPECT_FALSE(statistics.contains(QStringLiteral("TJ_TCBH")));
  EXPECT_FALSE(statistics.contains(QStringLiteral("TJ_QYSD")));
  EXPECT_EQ(downwards, (QStringList{"TJ_YSML", "TJ_NJL", "TJ_NMCJ", "TJ_BGJS", "TJ_BSHBS"}));
  EXPECT_EQ(model.Column(5)->m_strKey, QStringLiteral("TJ_HSL"));
  EXPECT_EQ(model.Column(5)->m_nDecimals, 1);

  // Two strata, three specimens each; count, mean and standard value chosen.
  const QVector<CStatItem> saved = g_StatItems;
  g_StatItems.clear();
  for (int t : {0, 3, 8}) g_StatItems.append(CStatItem{t, 0, QString(), DefaultStatItemNames()[t], 1});
  const char* rows[][5] = {{"2", "ZK1-1", "24.5", "1.95", "18"}, {"2", "ZK1-2", "26.1", "1.92", "20"},
                           {"2", "ZK2-1", "25.3", "1.93", "22"}, {"3", "ZK1-3", "30.2", "1.88", "12"},
                           {"3", "ZK2-2", "31.0", "1.86", "14"}, {"3", "ZK2-3", "29.8", "1.89", ""}};
  for (const auto& r : rows) {
    for (int c = 1; c <= model.m_nColumns; ++c) {
      const QString key = model.Column(c)->m_strKey;
      QString text;
      if (key == QLatin1String("TJ_TCBH")) text = QString::fromLatin1(r[0]);
      if (key == QLatin1String("TJ_TYBH")) text = QString::fromLatin1(r[1]);
      if (key == QLatin1String("TJ_HSL")) text = QString::fromLatin1(r[2]);
      if (key == QLatin1String("TJ_MD")) text = QString::fromLatin1(r[3]);
      if (key == QLatin1String("TJ_NJL")) text = QString::fromLatin1(r[4]);
      model.Column(c)->AddValue(text, 0);
    }
  }
  model.m_nRows = 6;
  TableRowStatistics(model, 1, 2, 3, -1);
  g_StatItems = saved;
  ASSERT_EQ(model.m_nRows, 12);
  EXPECT_EQ(model.Column(2)->m_values.mid(0, 3), (QStringList{"统计个数", "平均值", "标准值"}));
  EXPECT_EQ(model.Column(1)->m_values.mid(0, 3), (QStringList{"2", "2", "2"}));
  // w of stratum 2: 24.5, 26.1, 25.3: mean 25.3, s 0.8, δ 0.0316, γs 1.0475.
  EXPECT_EQ(model.Column(5)->m_values.mid(0, 3), (QStringList{"3", "25.3", "26.5"}));
  // c of stratum 3 (two values, corrected downwards): 12, 14 -> mean 13,
  // s 1.414, δ 0.1088, t = 1.704/√2 + 4.678/4 = 2.3744, γs = 0.7417.
  const int c = [&] {
    for (int i = 1; i <= model.m_nColumns; ++i)
      if (model.Column(i)->m_strKey == QLatin1String("TJ_NJL")) return i;
    return -1;
  }();
  EXPECT_EQ(model.Column(c)->m_values.mid(6, 3), (QStringList{"2", "13.0", "9.6"}));
}

// Every investigation table has its definitions: the template-edit and
// generating commands find a layout (the shipped templates are written from
// it), the first column and the count as laid out here.
TEST(StatisticsTemplate, EveryInvestigationTableHasItsLayout) {
  TempHome home;
  CADODataBase db;
  ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(home.configDb())));
  ReportDefinitions defs(&db, 0);
  const struct {
    int slot;
    int columns;
    const char* first;
  } cases[] = {{0, 19, "钻孔编号"},  {1, 20, "层号"},     {2, 12, "层号"},     {3, 10, "序号"},
               {4, 6, "层号"},       {5, 5, "序号"},     {6, 8, "钻孔编号"},  {7, 8, "钻孔编号"},
               {10, 8, "钻孔编号"},  {11, 11, "钻孔编号"}};
  for (const auto& c : cases) {
    const QString type = InvestigationTypeName(c.slot);
    CGridModel grid;
    CTableModel model;
    int titleHeight = 0;
    ASSERT_TRUE(BuildTemplateColumns(type, defs, 96, &grid, &model, &titleHeight)) << type.toStdString();
    EXPECT_EQ(model.m_nColumns, c.columns) << type.toStdString();
    EXPECT_EQ(model.Column(1)->m_strCaption, QString::fromUtf8(c.first)) << type.toStdString();
  }
}
