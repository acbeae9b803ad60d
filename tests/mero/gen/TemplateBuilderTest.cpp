/*
 * Checks how a template's grid and column model are built from definition rows in the
 * configuration database, and rebuilt when columns are reordered, dropped or shown again. A test
 * adds a header row with column keys and widths, builds from it, then compares grid cells, merges
 * and widths with the model's descriptors. The two count differently: a dropped column keeps its
 * descriptor but has no grid column, and the grid has a fixed column in front and a blank one
 * behind.
 */
#include <gtest/gtest.h>

#include <QSignalBlocker>

#include "mero/core/CTableModel.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridModel.h"
#include "platform/ado/ADODataBase.h"
#include "support/TempHome.h"

namespace {

// Each test gets a new fixture, so database, grid and model start afresh; within one test they
// carry over from build to build. Members are destroyed in reverse order, so config goes before
// the home that gave its path.
class TemplateBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config.Open(home.configDb()));
    // B and C share group 2, D and E share a title but no group, F and G have groups whose cells
    // stay empty, and H has a number that counts as no group.
    const char* rows[][4] = {
        // key, title, group, stat flag
        {"A", "甲(g)", "0", "1"}, {"B", "乙(g)", "2", "0"}, {"C", "丙(%)", "2", "1"},
        {"D", "同名", "0", "0"},  {"E", "同名", "0", "0"},  {"F", "己", "12", "0"},
        {"G", "庚", "13", "0"},   {"H", "辛", "18", "0"},
    };
    for (auto& r : rows)
      genfix::exec(config,
                   QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLHB, BLCY, BLXS, BLHHB) "
                                  "VALUES (-1, ?, ?, 'x', ?, ?, 2, 1)"),
                   {QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), QString::fromLatin1(r[2]).toInt(),
                    QString::fromLatin1(r[3]).toInt()});
  }
  void header(const QString& type, const QString& keys, const QVariant& widths, int height = 0) {
    // A type the shipped definitions describe too takes the test's row.
    genfix::exec(config, QStringLiteral("INSERT OR REPLACE INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES (-1,?,?,?,?)"),
                 {type, keys, widths, height});
  }
  // Cuts the grid back to one fixed cell so that nothing of an earlier build remains. The model
  // and titleHeight are not reset here.
  bool build(const QString& type) {
    grid.SetRowCount(1);
    grid.SetColumnCount(1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    return BuildTemplateColumns(type, ReportDefinitions(&config, 0), 96, &grid, &model, &titleHeight);
  }
  QString text(int r, int c) const { return grid.GetItemText(r, c); }
  CCellRange merged(int r, int c) const { return grid.GetMergedRange(r, c); }

  TempHome home;
  CADODataBase config;
  CGridModel grid;
  CTableModel model;
  int titleHeight = 0;
};

}  // namespace

TEST_F(TemplateBuilder, WidthsAndMissingKeys) {
  // An empty width list gives each column 50 pixels; a list that runs out gives 40 to the rest.
  // Widths go in turn to the columns that are found: with NOPE missing, C takes 70, not the 80 at
  // its own place. A width that is no number becomes 0. Millimetres are cut, not rounded: 70
  // pixels at 96 per inch are 18.5 mm and give 18.
  struct Case {
    const char* keys;
    const char* widths;
    QVector<int> px;   // grid widths of columns 1..
    QVector<int> mm;   // descriptors' millimetres
    int columns;       // m_nColumns
    int gridColumns;
  } cases[] = {
      {"A,B,C", "", {50, 50, 50}, {13, 13, 13}, 3, 5},
      {"A,B,C", "60,70", {60, 70, 40}, {15, 18, 10}, 3, 5},
      {"A,NOPE,C", "60,70,80", {60, 70}, {15, 18, 0}, 3, 5},
      {"A,B", "x,55", {0, 55}, {0, 14}, 2, 4},
      {"", "", {}, {}, 0, 2},
  };
  int i = 0;
  for (const Case& c : cases) {
    const QString type = QStringLiteral("T%1").arg(i++);
    header(type, QString::fromLatin1(c.keys), QString::fromLatin1(c.widths));
    ASSERT_TRUE(build(type)) << c.keys;
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetColumnCount(), c.gridColumns) << c.keys;
    EXPECT_EQ(model.m_nColumns, c.columns) << c.keys;
    for (int k = 0; k < c.px.size(); ++k) EXPECT_EQ(grid.GetColumnWidth(k + 1), c.px.at(k)) << c.keys << " " << k;
    for (int k = 0; k < c.mm.size(); ++k) EXPECT_EQ(model.Column(k + 1)->m_nWidthMm, c.mm.at(k)) << c.keys << " " << k;
    // The trailing blank column after the built ones has rows 1 and 2 merged.
    const int built = static_cast<int>(c.px.size());
    EXPECT_EQ(merged(1, built + 1).GetMaxRow(), 2) << c.keys;
    // A missing key counts in m_nColumns, which is 3 for A,NOPE,C, but not here, where the result
    // is 2.
    EXPECT_EQ(model.CountBoundColumns(), built);
  }
  // A missing key leaves a new, unkept descriptor at the end and a blank grid column.
  header(QStringLiteral("M"), QStringLiteral("A,NOPE,C"), QString());
  ASSERT_TRUE(build(QStringLiteral("M")));
  EXPECT_EQ(model.Column(2)->m_strKey, QStringLiteral("C"));
  EXPECT_EQ(model.Column(3)->m_nKept, 0);
  EXPECT_EQ(text(3, 4), QString());
  EXPECT_EQ(merged(1, 4).GetMaxRow(), 1);
  EXPECT_EQ(titleHeight, 100);
}

TEST_F(TemplateBuilder, HeaderRowsGroupsAndMerges) {
  header(QStringLiteral("G"), QStringLiteral("A,B,C,D,E,F,G,H"), QString(), 48);
  ASSERT_TRUE(build(QStringLiteral("G")));
  EXPECT_EQ(titleHeight, 48);
  EXPECT_EQ(grid.GetRowHeight(2), 48);
  EXPECT_EQ(grid.GetRowHeight(0), 25);
  EXPECT_EQ(grid.GetColumnWidth(0), 30);
  // Ungrouped: the title over rows 1 and 2.
  EXPECT_EQ(text(1, 1), QStringLiteral("甲(g)"));
  EXPECT_EQ(merged(1, 1).GetMaxRow(), 2);
  // Group 2: one "含水率" cell over B and C, the titles below.
  EXPECT_EQ(text(1, 2), QStringLiteral("含水率"));
  EXPECT_EQ(merged(1, 2).GetMaxCol(), 3);
  EXPECT_EQ(text(2, 2), QStringLiteral("乙(g)"));
  EXPECT_EQ(text(2, 3), QStringLiteral("丙(%)"));
  // Two ungrouped columns of one title keep their own cells.
  EXPECT_EQ(merged(1, 4).GetMaxCol(), 4);
  EXPECT_EQ(merged(1, 5).GetMaxCol(), 5);
  // Groups 12 and 13: empty group cells, merged in row 1.
  EXPECT_EQ(text(1, 6), QString());
  EXPECT_EQ(merged(1, 6).GetMaxCol(), 7);
  EXPECT_EQ(text(2, 6), QStringLiteral("己"));
  // Group 18 is no group.
  EXPECT_EQ(text(1, 8), QStringLiteral("辛"));
  EXPECT_EQ(merged(1, 8).GetMaxRow(), 2);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(text(3, c), model.Column(c)->m_strKey);
  // The statistics flag counts only in statistics templates.
  EXPECT_EQ(model.Column(1)->m_nStatistics, 0);
  // The column definitions are the same as before; the type name alone makes the flags of A and C
  // count.
  header(QStringLiteral("TongJi"), QStringLiteral("A,B,C"), QString());
  ASSERT_TRUE(build(QStringLiteral("TongJi")));
  EXPECT_EQ(model.Column(1)->m_nStatistics, 1);
  EXPECT_EQ(model.Column(2)->m_nStatistics, 0);
  EXPECT_EQ(model.Column(3)->m_nStatistics, 1);
  // No header row: 4 rows, 2 columns, the model untouched.
  EXPECT_FALSE(build(QStringLiteral("nothing")));
  EXPECT_EQ(grid.GetColumnCount(), 2);
  // These 3 columns are left from the TongJi build.
  EXPECT_EQ(model.m_nColumns, 3);
}

TEST_F(TemplateBuilder, DefinitionRowsOfTheSetWinAndKeysIgnoreCase) {
  header(QStringLiteral("S"), QStringLiteral("A"), QString());
  genfix::exec(config, QStringLiteral("INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE) VALUES (3, 'S', 'A,C')"));
  genfix::exec(config, QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX) VALUES (3, 'A', '甲三', 'y')"));
  genfix::exec(config, QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX) VALUES (-1, 'O''K', '撇号', 'z')"));
  // Set 3 has its own rows for S and A, which go before those stored under -1. The test adds none
  // for set 0, which answers from -1 and does not see the rows of set 3.
  ReportDefinitions set3(&config, 3), set0(&config, 0);
  HeaderDef h;
  ASSERT_TRUE(set3.ReadHeader(QStringLiteral("S"), &h));
  EXPECT_EQ(h.strKeys, QStringLiteral("A,C"));
  ASSERT_TRUE(set0.ReadHeader(QStringLiteral("s"), &h));
  EXPECT_EQ(h.strKeys, QStringLiteral("A"));
  EXPECT_EQ(set3.ColumnTitle(QStringLiteral("a")), QStringLiteral("甲三"));
  EXPECT_EQ(set0.ColumnTitle(QStringLiteral("A")), QStringLiteral("甲(g)"));
  EXPECT_EQ(set0.ColumnTitle(QStringLiteral("o'k")), QStringLiteral("撇号"));
  // The key is compared as plain text, quotes and all; no column bears it, so the title is empty.
  EXPECT_EQ(set0.ColumnTitle(QStringLiteral("A' OR '1'='1")), QString());
}

TEST_F(TemplateBuilder, RebuildTakesTheChosenOrderTitlesAndMillimetres) {
  header(QStringLiteral("R"), QStringLiteral("A,B,C"), QString());
  ASSERT_TRUE(build(QStringLiteral("R")));
  grid.SetItemText(2, 3, QStringLiteral("丙改(%)"));  // a title edited in the header
  // C first, then A; B not kept.
  RebuildTemplateColumns(&grid, &model, {2, 0, 1}, QByteArray("\1\1\0", 3), true, 96, &titleHeight);
  EXPECT_EQ(model.Column(1)->m_strKey, QStringLiteral("C"));
  EXPECT_EQ(model.Column(1)->m_strCaption, QStringLiteral("丙改(%)"));
  EXPECT_EQ(model.Column(2)->m_strKey, QStringLiteral("A"));
  EXPECT_EQ(model.Column(3)->m_nKept, 0);
  EXPECT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(text(3, 1), QStringLiteral("C"));
  EXPECT_EQ(text(2, 1), QStringLiteral("丙改(%)"));
  EXPECT_EQ(text(1, 2), QStringLiteral("甲(g)"));
  // The columns kept keep their pixels (50 pixels are 13 mm, which would be 49).
  EXPECT_EQ(grid.GetColumnWidth(1), 50);
  EXPECT_EQ(grid.GetColumnWidth(2), 50);
  EXPECT_EQ(model.m_nKeptColumns, 2);
  EXPECT_EQ(model.m_pKeptIndex.value(1), 1);
}

TEST_F(TemplateBuilder, KeepingColumnsLeavesTheWidthsOfTheOthersAlone) {
  // 55 pixels are cut to 14 mm, which makes just under 53 pixels again, so a kept column sent
  // through millimetres would be noticed.
  header(QStringLiteral("W"), QStringLiteral("A,B,C,D,E"), QStringLiteral("60,55,55,70,48"));
  ASSERT_TRUE(build(QStringLiteral("W")));
  // B and D unticked, the order kept.
  RebuildTemplateColumns(&grid, &model, {0, 1, 2, 3, 4}, QByteArray("\1\0\1\0\1", 5), false, 96, &titleHeight);
  ASSERT_EQ(grid.GetColumnCount(), 5);
  EXPECT_EQ((QVector<int>{grid.GetColumnWidth(1), grid.GetColumnWidth(2), grid.GetColumnWidth(3)}), (QVector<int>{60, 55, 48}));
  // Shown again, B comes back at the width its millimetres give; the others stay.
  RebuildTemplateColumns(&grid, &model, {0, 1, 2, 3, 4}, QByteArray("\1\1\1\0\1", 5), false, 96, &titleHeight);
  ASSERT_EQ(grid.GetColumnCount(), 6);
  EXPECT_EQ((QVector<int>{grid.GetColumnWidth(1), grid.GetColumnWidth(2), grid.GetColumnWidth(3), grid.GetColumnWidth(4)}),
            (QVector<int>{60, MmToPixels(PixelsToMm(55, 96), 96), 55, 48}));
}
