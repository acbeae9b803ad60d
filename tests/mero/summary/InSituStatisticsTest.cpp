/*
 * Checks the statistics of in-situ test values by stratum against a small project database with
 * hand-calculated results. SetUp stores strata and penetration segments; a test then chooses the
 * statistic items in a global list, maps test kinds to table columns in kinds, and hands a model
 * and source to InSituStatistics or InSituLayerStatistics. These write one row per stratum and
 * chosen item into the model, which the test reads back by column. Since the item lists are
 * globals, the fixture puts the earlier ones back afterwards.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/InSituStatistics.h"
#include "mero/summary/TableModelStatistics.h"
#include "platform/ado/ADODataBase.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// gtest builds a new fixture for each test, so what one test changes in source or kinds does not
// reach the next.
class InSituFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(CADODataBase::ConnectionString(home.projectDb())));
    // Two boreholes with strata 3-0 and 3-1; a third project's stratum.
    const char* strata[][6] = {{"ZK1", "3", "0", "粉质黏土", "5.0", "3.0"}, {"ZK1", "3", "1", "粉土", "8.0", "3.0"},
                               {"ZK2", "3", "0", "粉质黏土", "4.0", "2.0"}, {"ZK2", "3", "1", "粉土", "9.0", "5.0"}};
    // A stratum is stored by its bottom and thickness: ZK1 has 3-0 from 2.0 to 5.0 and 3-1 from
    // 5.0 to 8.0, ZK2 has them from 2.0 to 4.0 and from 4.0 to 9.0.
    for (const auto& s : strata)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCZCBH, TCYCBH, TCMC, TCCDSD, TCHD) "
                                            "VALUES (1, ?, ?, ?, ?, ?, ?)"),
                             {QString::fromUtf8(s[0]), s[1], s[2], QString::fromUtf8(s[3]), s[4], s[5]}));
    // Same borehole name, layer and depths as in project 1, so the counts below hold only if the
    // statistics keep to source.projectId.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_g_TuCeng VALUES (2, 'ZK1', 3, 0, 'x', 5.0, 3.0)")));
    // Standard penetration segments (bottom, length, N, corrected N, CY).
    // With a tolerance of 200 mm: 3.0-3.3 lies in 3-0; 4.85-5.15 passes the
    // boundary at 5.0 by 0.15 and counts for both; 5.0-5.3 and 5.2-5.5 lie
    // in 3-1 (5.3 passes 3-0's bottom by 0.3); 4.6-5.6 crosses too far for
    // either; a row not taking part, one without length and another
    // project's row count nowhere.
    const double tests[][6] = {{1, 3.3, 0.3, 10, 9, 1},  {1, 5.15, 0.3, 13, 12, 1}, {1, 5.3, 0.3, 15, 14, 1},
                               {1, 5.5, 0.3, 16, 15, 1}, {1, 5.6, 1.0, 99, 99, 1},  {1, 3.3, 0.3, 98, 98, 0},
                               {1, 3.3, 0.0, 97, 97, 1}, {2, 3.3, 0.3, 96, 96, 1}};
    // The array holds doubles, so the project number and the CY flag are cast back to integers for
    // binding.
    for (const auto& t : tests)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_y_BiaoGuan (GCSY, ZKBH, BGDSD, BGYZCD, BGJS, BGXJS, CY) "
                                            "VALUES (?, 'ZK1', ?, ?, ?, ?, ?)"),
                             {int(t[0]), t[1], t[2], t[3], t[4], int(t[5])}));
    // Both segments lie well inside a stratum of ZK2, so the tolerance does not matter to them: 12
    // counts for 3-0 and 17 for 3-1.
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_y_BiaoGuan (GCSY, ZKBH, BGDSD, BGYZCD, BGJS, BGXJS, CY) VALUES "
                                          "(1, 'ZK2', 3.3, 0.3, 12, 11, 1), (1, 'ZK2', 6.3, 0.3, 17, 16, 1)")));
    source.db = &db;
    source.projectId = 1;
    source.toleranceMm = 200;
    source.valueColumns[4] = QStringLiteral("BGJS");
    source.valueColumns[5] = QStringLiteral("BGXJS");
    // Indexed by test kind, the value being the table column to fill; -1 leaves a kind out. A test
    // sets just the kinds it wants.
    kinds.fill(-1);
  }

  // Layer number, item name, stratum name and two value columns.
  CTableModel model() {
    CTableModel m;
    m.m_strTableKind = QStringLiteral("TongJi");
    m.SetColumnCount(5);
    for (int c = 1; c <= 5; ++c) {
      m.Column(c)->m_nKept = 1;
      // The expected means, such as 11.67, depend on these two decimals; counts are written
      // without any.
      m.Column(c)->m_nDecimals = 2;
    }
    m.Column(4)->m_strKey = QStringLiteral("BGJS");
    m.Column(4)->m_strSql = QStringLiteral("BGJS");
    m.Column(5)->m_strKey = QStringLiteral("BGXJS");
    m.m_nLayerColumn = 1;
    return m;
  }

  // Members are destroyed in reverse order, so db goes before home, whose project database it has
  // open.
  TempHome home;
  ScriptedBoxes boxes;
  CADODataBase db;
  InSituSource source;
  std::array<int, kInSituKinds> kinds{};
  // Copied when the fixture is built, before a test can call choose; TearDown runs even after a
  // failed assertion.
  QVector<CStatItem> savedItems = g_StatItems, savedItemsNew = g_StatItemsNew;
  void TearDown() override {
    g_StatItems = savedItems;
    g_StatItemsNew = savedItemsNew;
  }
};

QStringList column(const CTableModel& m, int c) { return m.Column(c)->m_values; }

void choose(QVector<CStatItem>& list, const QStringList& names, std::initializer_list<int> types) {
  list.clear();
  // The type is also the index into names, so it must lie within that list.
  for (int t : types) list.append(CStatItem{t, 0, QString(), names[t], 1});
}

}  // namespace

// 3-0: 10, 13, 12 (mean 11.67); 3-1: 15, 13, 16, 17 (mean 15.25). The
// corrected counts: 9, 12, 11 (10.67) and 14, 12, 15, 16 (14.25).
TEST_F(InSituFixture, PlainStatisticsByStratum) {
  choose(g_StatItems, DefaultStatItemNames(), {0, 3});
  kinds[4] = 4;
  kinds[5] = 5;
  CTableModel m = model();
  EXPECT_EQ(InSituStatistics(m, 1, 2, 3, kinds, source), 1);
  EXPECT_EQ(m.m_nRows, 4);
  EXPECT_EQ(column(m, 1), (QStringList{"3", "3", "3-1", "3-1"}));
  EXPECT_EQ(column(m, 2), (QStringList{"统计个数", "平均值", "统计个数", "平均值"}));
  EXPECT_EQ(column(m, 3), (QStringList{"粉质黏土", "粉质黏土", "粉土", "粉土"}));
  EXPECT_EQ(column(m, 4), (QStringList{"3", "11.67", "4", "15.25"}));
  EXPECT_EQ(column(m, 5), (QStringList{"3", "10.67", "4", "14.25"}));  // the second kind fills the same rows
  // Each row keeps the type of its item: 0 for the count, 3 for the mean.
  EXPECT_EQ(m.m_rowKinds, (QVector<qint32>{0, 3, 0, 3}));

  // Only ZK2 chosen: one value per stratum.
  source.boreholes = QStringList{QStringLiteral("ZK2")};
  CTableModel chosen = model();
  EXPECT_EQ(InSituStatistics(chosen, 1, 2, 3, kinds, source), 1);
  EXPECT_EQ(column(chosen, 4), (QStringList{"1", "12.00", "1", "17.00"}));

  // Without a layer column every block goes to row 0: reverse order.
  CTableModel noLayer = model();
  noLayer.m_nLayerColumn = -1;
  kinds[5] = -1;
  // An empty list takes in every borehole, so the counts are 4 and 3 again.
  source.boreholes.clear();
  EXPECT_EQ(InSituStatistics(noLayer, -1, 2, 3, kinds, source), 1);
  EXPECT_EQ(column(noLayer, 4), (QStringList{"4", "15.25", "3", "11.67"}));
}

TEST_F(InSituFixture, TheToleranceDecidesTheStrata) {
  choose(g_StatItems, DefaultStatItemNames(), {0});
  kinds[4] = 4;
  source.toleranceMm = 0;  // 4.85-5.15 belongs to neither now, 5.0-5.3 to 3-1 only
  CTableModel m = model();
  InSituStatistics(m, 1, 2, 3, kinds, source);
  // 3-0 keeps 10 and 12, 3-1 keeps 15, 16 and 17; the 13 at the boundary is lost to both.
  EXPECT_EQ(column(m, 4), (QStringList{"2", "3"}));
}

TEST_F(InSituFixture, LayerStatisticsWithDepthsOfTheStrata) {
  choose(g_StatItemsNew, DefaultStatItemNewNames(), {0, 7, 13});
  kinds[4] = 4;
  CStatOptions o;
  o.nCorrelation = 1;  // by hand, no correlation
  CTableModel m = model();
  // The standard value fk is the mean times γs: for 3-0, 11.67 × 1.1969 = 13.96.
  EXPECT_EQ(InSituLayerStatistics(m, 1, 2, 3, kinds, o, -1, -1, source), 1);
  // 3-0: s = 1.5275, γs = 1.1969, fk = 13.96; 3-1: fk = 17.20.
  EXPECT_EQ(column(m, 4), (QStringList{"3", "11.67", "13.96", "4", "15.25", "17.20"}));
  EXPECT_EQ(column(m, 2), (QStringList{"统计个数", "平均值", "标准值", "统计个数", "平均值", "标准值"}));
  // The kind for column 5 stayed at -1, so the new rows are empty there.
  EXPECT_EQ(column(m, 5), (QStringList{"", "", "", "", "", ""}));
  const CTableColumn* c = m.Column(4);
  ASSERT_EQ(StatisticsOf(*c).m_layers.size(), 2);
  EXPECT_EQ(StatisticsOf(*c).m_layers[0].m_strName, QStringLiteral("3"));
  EXPECT_EQ(StatisticsOf(*c).m_layers[0].m_nFlag, 0);
  EXPECT_FLOAT_EQ(StatisticsOf(*c).m_layers[0].m_dDepth, 3.25);  // (5 - 1.5 + 4 - 1) / 2
  // The middle of the stratum in each borehole, averaged: (8 - 1.5 + 9 - 2.5) / 2.
  EXPECT_FLOAT_EQ(StatisticsOf(*c).m_layers[1].m_dDepth, 6.5);
  EXPECT_EQ(StatisticsOf(*c).m_layers[1].m_arrSamples.size(), 4);
  EXPECT_EQ(StatisticsOf(*c).m_layers[1].m_arrSamples[0].m_strName, QStringLiteral("BGJS"));
  // A sample carries the bottom depth of its segment, not the middle. This is the segment
  // 4.85-5.15, which 3-0 counts too.
  EXPECT_FLOAT_EQ(StatisticsOf(*c).m_layers[1].m_arrSamples[0].m_dDepth, 5.15);
}

TEST_F(InSituFixture, AnUnknownValueColumnIsRefused) {
  choose(g_StatItems, DefaultStatItemNames(), {0});
  kinds[4] = 4;
  kinds[5] = 5;
  // A column name becomes part of the statement's text and cannot be bound like a value, so it has
  // to be a real column of the kind's table.
  source.valueColumns[5] = QStringLiteral("BGJS; DROP TABLE z_g_TuCeng");
  CTableModel m = model();
  boxes.expect(QStringLiteral("打开[静探、动探、标贯、原位波速]数据出错!"));
  EXPECT_EQ(InSituStatistics(m, 1, 2, 3, kinds, source), 0);
  EXPECT_EQ(column(m, 4), (QStringList{"3", "4"}));  // the earlier kind's rows stay
  EXPECT_TRUE(InSituStatement(&db, 4, QStringLiteral("TCMC"), 0).isEmpty());  // not a column of z_y_BiaoGuan
  EXPECT_TRUE(InSituStatement(&db, 13, QStringLiteral("BGJS"), 0).isEmpty());
  // Column names match in any case.
  EXPECT_FALSE(InSituStatement(&db, 4, QStringLiteral("bgjs"), 2).isEmpty());
}
