#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "SummaryFixture.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/StatisticsTable.h"
#include "mero/summary/TableModelStatistics.h"
#include "support/ScriptedBoxes.h"

namespace {

// The statistics table of the shipped definitions filled from a project of
// specimens in strata 2 and 10 (10 after 2, not before it as text would
// sort), with standard penetration and shear-wave tests in the strata of
// borehole ZK1 and a stratum 12 that only the in-situ tests reach.
class StatisticsTableFill : public SummaryDb {
 protected:
  void SetUp() override {
    SummaryDb::SetUp();
    savedItems = g_StatItemsNew;
    // Specimen, stratum, top depth, w, ρ, c, Es1-2.
    struct Row {
      const char* zk;
      const char* sy;
      const char* layer;
      double depth, w, rho, c, es;
    };
    const Row rows[] = {{"ZK1", "1", "2", 1.0, 24.5, 1.95, 18, 5.2},  {"ZK1", "2", "2", 2.0, 26.1, 1.92, 20, 4.8},
                        {"ZK1", "3", "10", 4.0, 30.2, 1.88, 12, 3.1}, {"ZK2", "1", "2", 1.5, 25.3, 1.93, 22, 5.0},
                        {"ZK2", "2", "10", 4.5, 31.0, 1.86, 14, 3.3}, {"ZK2", "3", "", 6.0, 99.0, 1.50, 99, 9.9}};
    for (const Row& r : rows) addStatSpecimen(project, r.zk, r.sy, r.layer, r.depth, r.w, r.rho, r.c, r.es);
    addStatSpecimen(other, "ZK1", "1", "2", 1.0, 88.0, 1.10, 88, 8.8);  // another project's

    const char* strata[][5] = {{"ZK1", "2", "0", "3.0", "3.0"}, {"ZK1", "10", "0", "6.0", "3.0"}, {"ZK1", "12", "0", "9.0", "3.0"}};
    for (const auto& s : strata)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_g_TuCeng (GCSY, ZKBH, TCZCBH, TCYCBH, TCMC, TCCDSD, TCHD) "
                                            "VALUES (?, ?, ?, ?, '粉质黏土', ?, ?)"),
                             {project, s[0], s[1], s[2], s[3], s[4]}));
    const double spt[][3] = {{1.3, 0.3, 5}, {2.3, 0.3, 7}, {7.3, 0.3, 20}, {8.3, 0.3, 24}};
    for (const auto& t : spt)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_y_BiaoGuan (GCSY, ZKBH, BGDSD, BGYZCD, BGJS, CY) VALUES (?, 'ZK1', ?, ?, ?, 1)"),
                             {project, t[0], t[1], t[2]}));
    const double waves[][2] = {{1.0, 150}, {2.0, 170}, {4.0, 250}};
    for (const auto& w : waves)
      ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO z_y_BoSu (GCSY, ZKBH, BSSD, BSSHB, BSHBS) VALUES (?, 'ZK1', ?, 1, ?)"),
                             {project, w[0], w[1]}));

    // Mean, count and standard value, in that order.
    const QStringList names = DefaultStatItemNewNames();
    g_StatItemsNew.clear();
    for (int t : {7, 0, 13}) g_StatItemsNew.append(CStatItem{t, 0, QString(), names[t], 1});
    for (int t = 0; t < 16; ++t)
      if (t != 7 && t != 0 && t != 13) g_StatItemsNew.append(CStatItem{t, 0, QString(), names[t], 0});
    fill.projectId = project;
    fill.options.nCorrelation = 1;  // no correlation with depth
    fill.options.nRejectMethod = 0;  // nothing taken out
    fill.options.bFewSamples = 0;
    ASSERT_TRUE(rows_.Open(home.projectDb()));
  }
  void TearDown() override { g_StatItemsNew = savedItems; }

  void addStatSpecimen(int gcsy, const char* zk, const char* sy, const char* layer, double depth, double w, double rho,
                       double c, double es) {
    const QString z = QString::fromLatin1(zk), s = QString::fromLatin1(sy);
    ASSERT_TRUE(
        db.Execute(QStringLiteral("INSERT OR IGNORE INTO GongCheng (GCSY, GCBH) VALUES (?, 'P-' || ?)"), {gcsy, gcsy}));
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH) "
                                          "VALUES (?, ?, ?, ?, 0.2, ?, 1, ?)"),
                           {gcsy, z, s, depth, z, *layer ? QVariant(QString::fromLatin1(layer)) : QVariant()}));
    addRow(QStringLiteral("ShiYangHZ"), gcsy, z, s, {QStringLiteral("SYHSL"), QStringLiteral("SYZLMD"), QStringLiteral("ZJKJNJL")},
           {w, rho, c});
    addRow(QStringLiteral("ShiYangHZ2"), gcsy, z, s, {QStringLiteral("JES1_2")}, {es});
  }

  CTableModel statisticsTemplate() {
    CTableModel model;
    CGridModel grid;
    int titleHeight = 0;
    EXPECT_TRUE(BuildTemplateColumns(QStringLiteral("TongJi"), ReportDefinitions(&config, 0), 96, &grid, &model, &titleHeight));
    return model;
  }

  static int col(const CTableModel& m, const char* key) {
    for (int c = 1; c <= m.m_nColumns; ++c)
      if (m.Column(c)->m_strKey == QLatin1String(key)) return c;
    return -1;
  }
  static QStringList values(const CTableModel& m, const char* key) {
    const int c = col(m, key);
    return c < 0 ? QStringList{QStringLiteral("<no column>")} : m.Column(c)->m_values;
  }

  ReadOnlyDatabase rows_;
  StatisticsFill fill;
  QVector<CStatItem> savedItems;
};

}  // namespace

// Stratum 2, w 24.5, 26.1, 25.3: mean 25.3, s 0.8, δ 0.03162,
// γs = 1 + (1.704/√3 + 4.678/9)·δ = 1.04754, standard value 26.5.
// c 18, 20, 22 (corrected downwards): mean 20.0, δ 0.1, γs 0.84964, 17.0.
// Stratum 10, w 30.2, 31.0: γs = 1 + (1.704/√2 + 4.678/4)·0.018486 =
// 1.04389, 31.9. N of stratum 2: 5, 7 (mean 6.0, δ 0.2357, γs 0.44034,
// 2.6); of stratum 12: 20, 24 (22.0, δ 0.12856, γs 0.69475, 15.3). vs of
// stratum 2: 150, 170 (160, δ 0.08839, γs 0.79013, 126); of 10: 250 alone.
TEST_F(StatisticsTableFill, BlocksAboveEachStratumWithTheInSituColumns) {
  CTableModel m = statisticsTemplate();
  QString error;
  ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error)) << error.toStdString();
  ASSERT_EQ(m.m_nRows, 14);
  EXPECT_EQ(m.m_rowKinds, (QVector<qint32>{7, 0, 13, -1, -1, -1, 7, 0, 13, -1, -1, 7, 0, 13}));
  EXPECT_EQ(values(m, "TJ_TCBH"), (QStringList{"2", "2", "2", "2", "2", "2", "10", "10", "10", "10", "10", "12", "12", "12"}));
  EXPECT_EQ(values(m, "TJ_XMMC").mid(0, 4), (QStringList{"平均值", "统计个数", "标准值", ""}));
  EXPECT_EQ(values(m, "TJ_TYBH"),
            (QStringList{"", "", "", "ZK1-1", "ZK1-2", "ZK2-1", "", "", "", "ZK1-3", "ZK2-2", "", "", ""}));
  EXPECT_EQ(values(m, "TJ_QYSD").mid(3, 3), (QStringList{"1.00-1.20", "2.00-2.20", "1.50-1.70"}));
  EXPECT_EQ(values(m, "TJ_HSL"),
            (QStringList{"25.3", "3", "26.5", "24.5", "26.1", "25.3", "30.6", "2", "31.9", "30.2", "31.0", "", "", ""}));
  EXPECT_EQ(values(m, "TJ_NJL").mid(0, 3), (QStringList{"20.0", "3", "17.0"}));
  EXPECT_EQ(values(m, "TJ_YSML").mid(0, 6), (QStringList{"5.00", "3", "4.70", "5.20", "4.80", "5.00"}));
  EXPECT_EQ(values(m, "TJ_BZ").mid(0, 3), (QStringList{"", "", ""}));  // nothing measured
  EXPECT_EQ(values(m, "TJ_BGJS"),
            (QStringList{"6.0", "2", "2.6", "", "", "", "", "", "", "", "", "22.0", "2", "15.3"}));
  EXPECT_EQ(values(m, "TJ_BSHBS"),
            (QStringList{"160", "2", "126", "", "", "", "250", "1", "", "", "", "", "", ""}));  // one value: no standard value
  // Each stratum's layer has the stratum's mean mid-depth (ZK1: 0-3 m, 3-6 m).
  const QVector<CTuCeng>& layers = StatisticsOf(*m.Column(col(m, "TJ_HSL"))).m_layers;
  ASSERT_EQ(layers.size(), 2);
  EXPECT_DOUBLE_EQ(layers[0].m_dDepth, 1.5);
  EXPECT_DOUBLE_EQ(layers[1].m_dDepth, 4.5);
  EXPECT_EQ(m.m_nLayerColumn, col(m, "TJ_TCBH"));
  EXPECT_EQ(m.m_nKeyColumn, col(m, "TJ_TYBH"));

  // Only borehole ZK2 chosen; the raw values hidden.
  fill.boreholes = QStringList{QStringLiteral("ZK2")};
  fill.hideRawData = true;
  CTableModel chosen = statisticsTemplate();
  ASSERT_TRUE(FillStatisticsTable(&chosen, rows_, &db, fill, &error)) << error.toStdString();
  EXPECT_EQ(chosen.m_rowKinds, (QVector<qint32>{7, 0, 13, 7, 0, 13}));
  EXPECT_EQ(values(chosen, "TJ_HSL"), (QStringList{"25.3", "1", "", "31.0", "1", ""}));
  EXPECT_EQ(values(chosen, "TJ_BGJS"), (QStringList{"", "", "", "", "", ""}));  // no test in ZK2
  // No stratum of ZK2: the layer takes its specimen's depth (1.50-1.70).
  EXPECT_DOUBLE_EQ(StatisticsOf(*chosen.Column(col(chosen, "TJ_HSL"))).m_layers.value(0).m_dDepth, 1.7);
  EXPECT_EQ(StatisticsOf(*chosen.Column(col(chosen, "TJ_HSL"))).m_layers.value(0).m_nDepthFrom,
            CTuCeng::DepthOfSamples);
}

// A value that the gross-error test takes out keeps its cell and is found
// again by its stratum and specimen, also after the table was filled anew.
TEST_F(StatisticsTableFill, RejectedValuesAreFoundBySpecimen) {
  const double w[] = {10.1, 10.3, 9.8, 10.0, 10.2, 9.9, 14.0, 10.1};
  for (int i = 0; i < 8; ++i)
    addStatSpecimen(project, "ZK3", QByteArray::number(i + 1).constData(), "3", 1.0 + i, w[i], 1.9, 15, 4.0);
  fill.options.nRejectMethod = 1;  // Grubbs, one-sided at 0.05
  fill.options.nTestLevelIndex = 1;
  fill.options.SetLevelsFromIndexes();
  CTableModel m = statisticsTemplate();
  QString error;
  ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error)) << error.toStdString();
  const int hsl = col(m, "TJ_HSL"), md = col(m, "TJ_MD");
  EXPECT_TRUE(IsRejectedValue(m, hsl, QStringLiteral("3"), QStringLiteral("ZK3-7")));
  EXPECT_FALSE(IsRejectedValue(m, hsl, QStringLiteral("3"), QStringLiteral("ZK3-6")));
  EXPECT_FALSE(IsRejectedValue(m, md, QStringLiteral("3"), QStringLiteral("ZK3-7")));
  EXPECT_FALSE(IsRejectedValue(m, hsl, QStringLiteral("2"), QStringLiteral("ZK3-7")));
  // Stratum 3 after stratum 2's block and rows: mean 10.06 of the seven kept.
  const int first = static_cast<int>(m.m_rowKinds.indexOf(7, 6));
  EXPECT_EQ(values(m, "TJ_TCBH").value(first), QStringLiteral("3"));
  EXPECT_EQ(values(m, "TJ_HSL").mid(first, 2), (QStringList{"10.1", "7"}));
  EXPECT_TRUE(values(m, "TJ_HSL").contains(QStringLiteral("14.0")));

  // A second fill starts from empty columns: the same rows, no doubled layers.
  const int rows = m.m_nRows;
  ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error));
  EXPECT_EQ(m.m_nRows, rows);
  EXPECT_EQ(StatisticsOf(*m.Column(hsl)).m_layers.size(), 3);
}

// What the statistics leave without values is said, by stratum, column and
// cause. Chauvenet's test judges five specimens and more: stratum 2 has
// three, stratum 10 two, and stratum 3 has five whose w 18.0 is an outlier
// (mean 11.64, s 3.56, 1.79 > 1.65), leaving four. Its ρ (all 1.90) keeps
// its five and its statistics. Grubbs judges three and more: only stratum
// 10 is named then.
TEST_F(StatisticsTableFill, TheNoteNamesTheColumnsTheTestLeftWithoutValues) {
  const double w[] = {10.1, 10.3, 9.8, 10.0, 18.0};
  for (int i = 0; i < 5; ++i)
    addStatSpecimen(project, "ZK3", QByteArray::number(i + 1).constData(), "3", 1.0 + i, w[i], 1.9, 15, 4.0);
  fill.options.nTestLevelIndex = 1;
  fill.options.SetLevelsFromIndexes();
  struct Case {
    int method;
    QStringList said;
    QStringList notSaid;
  };
  const Case cases[] = {
      {3,
       {QStringLiteral("以下各层的指标没有统计值"), QStringLiteral("2层 含水率w(%)、密度ρ"),
        QStringLiteral("(只有3个试样,肖维勒(Chauvenet)法至少要5个)"), QStringLiteral("10层 含水率w(%)"),
        QStringLiteral("(只有2个试样,肖维勒(Chauvenet)法至少要5个)"),
        QStringLiteral("3层 含水率w(%)(肖维勒(Chauvenet)法剔除粗差后参加统计的试样不足5个)"),
        QStringLiteral("勾选\"取样个数小于6")},
       {QStringLiteral("3层 含水率w(%)、")}},
      {1, {QStringLiteral("10层 含水率w(%)"), QStringLiteral("(只有2个试样,戈罗伯斯(Grubbs)法至少要3个)")},
       {QStringLiteral("2层"), QStringLiteral("3层")}},
  };
  for (const Case& c : cases) {
    fill.options.nRejectMethod = c.method;
    CTableModel m = statisticsTemplate();
    QString error, note;
    ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error, &note)) << error.toStdString();
    for (const QString& part : c.said)
      EXPECT_TRUE(note.contains(part)) << part.toStdString() << "\n" << note.toStdString();
    for (const QString& part : c.notSaid)
      EXPECT_FALSE(note.contains(part)) << part.toStdString() << "\n" << note.toStdString();
    // The note below the table: a heading, then a line per stratum and cause.
    if (c.method == 3) {
      const QStringList& lines = m.m_notes;
      ASSERT_GE(lines.size(), 5) << lines.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(lines.at(0), QStringLiteral("以下各层的指标没有统计值:"));
      EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("    2层 含水率w(%)、密度ρ"))) << lines.at(1).toStdString();
      EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("(只有3个试样,肖维勒(Chauvenet)法至少要5个)")))
          << lines.at(1).toStdString();
      EXPECT_EQ(lines.filter(QStringLiteral("10层")).size(), 1);
      EXPECT_EQ(lines.filter(QStringLiteral("3层 含水率w(%)(肖维勒")).size(), 1);
      EXPECT_EQ(lines.filter(QStringLiteral("勾选\"取样个数小于6")).size(), 1);
    }
  }
  // A few specimens counted as asked: nothing is named for the counts.
  fill.options.nRejectMethod = 3;
  fill.options.bFewSamples = 1;
  CTableModel m = statisticsTemplate();
  QString error, note;
  ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error, &note));
  EXPECT_FALSE(note.contains(QStringLiteral("只有"))) << note.toStdString();
}

// The c and φ columns read the quick shear; a stratum tested by
// consolidated quick shear only has none there, and the note says so.
TEST_F(StatisticsTableFill, TheNoteNamesStrataWithConsolidatedQuickShearOnly) {
  for (const char* sy : {"1", "2", "3"}) {
    const QString s = QString::fromLatin1(sy);
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH) "
                                          "VALUES (?, 'ZK4', ?, ?, 0.2, 'ZK4', 1, '4')"),
                           {project, s, s.toDouble() + 6.0}));
    addRow(QStringLiteral("ShiYangHZ"), project, QStringLiteral("ZK4"), s,
           {QStringLiteral("SYHSL"), QStringLiteral("ZJGKNJL"), QStringLiteral("ZJGKMCJ")}, {28.0, 21.0, 14.5});
  }
  CTableModel m = statisticsTemplate();
  QString error, note;
  ASSERT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error, &note)) << error.toStdString();
  const QString caption = m.Column(col(m, "TJ_NJL"))->m_strCaption.simplified();
  EXPECT_TRUE(note.contains(QStringLiteral("4层只有固结快剪成果"))) << note.toStdString();
  EXPECT_TRUE(note.contains(caption + QStringLiteral("、"))) << caption.toStdString() << "\n" << note.toStdString();
  EXPECT_FALSE(note.contains(QStringLiteral("2层只有"))) << "stratum 2 has its quick shear";
}

// A template whose expression is not one value of the summary, or that
// lacks its layer column, is refused and leaves the table as it was.
TEST_F(StatisticsTableFill, FaultyTemplatesAreRefused) {
  ScriptedBoxes boxes;
  genfix::registerFailAt(rows_.handle());
  rows_.SetBudget({2000000, 0});
  const struct {
    const char* key;
    const char* sql;
  } cases[] = {{"TJ_HSL", "ShiYangHZ.SYHSL FROM ShiYangHZ; DELETE FROM ShiYang; --"},
               {"TJ_HSL", "ShiYangHZ.NoSuchColumn"},
               {"TJ_TCBH", "ShiYang.TCBH"},
               // Faults that show only while the rows are read.
               {"TJ_HSL", "fail_at(ShiYangHZ.SYHSL, 26.1)"},
               {"TJ_HSL", genfix::endlessExpression()}};
  for (const auto& c : cases) {
    CTableModel m = statisticsTemplate();
    const int at = col(m, c.key);
    ASSERT_GT(at, 0);
    m.Column(at)->m_strSql = QString::fromLatin1(c.sql);
    if (QLatin1String(c.key) == QLatin1String("TJ_TCBH")) m.Column(at)->m_strKey = QStringLiteral("TCBH");
    m.Column(at)->AddValue(QStringLiteral("kept"), 0);
    m.m_nRows = 1;
    QString error;
    EXPECT_FALSE(FillStatisticsTable(&m, rows_, &db, fill, &error)) << c.sql;
    EXPECT_TRUE(error.startsWith(StatisticsReadMessage())) << error.toStdString();
    EXPECT_EQ(m.Column(at)->m_values, QStringList{QStringLiteral("kept")});
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYang")), 7);

  // An in-situ column naming a column its table does not have: the kind
  // says so and the table keeps the rows of the specimens.
  CTableModel m = statisticsTemplate();
  m.Column(col(m, "TJ_BGJS"))->m_strSql = QStringLiteral("z_y_BiaoGuan.TCMC");
  boxes.expect(QStringLiteral("打开[静探、动探、标贯、原位波速]数据出错!"));
  QString error;
  EXPECT_TRUE(FillStatisticsTable(&m, rows_, &db, fill, &error));
  EXPECT_EQ(values(m, "TJ_HSL").mid(0, 4), (QStringList{"25.3", "3", "26.5", "24.5"}));
}

TEST(StatisticsTableRoles, KindsOfTheInSituKeys) {
  const struct {
    const char* key;
    int kind;
  } cases[] = {{"TJ_JTQC", 0}, {"TJ_JTRF", 3}, {"TJ_BGJS", 4}, {"BGXJS", 5}, {"n10", 6},
               {"TJ_DTCZXXZ", 10}, {"TJ_BSZBS", 12}, {"TJ_HSL", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(InSituKindOfKey(QString::fromLatin1(c.key)), c.kind) << c.key;

  CTableModel m;
  m.SetColumnCount(3);
  m.Column(1)->m_strKey = QStringLiteral("TJ_TCBH");
  m.Column(2)->m_strKey = QStringLiteral("TJ_DTZX");
  m.Column(2)->m_strSql = QStringLiteral("z_y_DongTan.DTXJS");
  m.Column(3)->m_strKey = QStringLiteral("TJ_BGJS");
  m.Column(3)->m_strSql = QStringLiteral("z_y_DongTan.DTJS");  // another kind's table
  const StatisticsTableRoles r = FindStatisticsRoles(m);
  EXPECT_EQ(r.layer, 1);
  EXPECT_EQ(r.item, -1);
  EXPECT_EQ(r.inSitu[7], 2);
  EXPECT_EQ(r.valueColumns[7], QStringLiteral("DTXJS"));
  EXPECT_EQ(r.inSitu[4], 3);
  EXPECT_TRUE(r.valueColumns[4].isEmpty());
}
