// The simple table of the RTF records.
#include <gtest/gtest.h>

#include "platform/draw/EasyTable.h"

// Checks how a table for the records gets its columns and its cells. A width list, ended by -1, is
// first turned in place into column edges: the first entry stays as the start and each later one
// becomes the running sum, so {16, 8, 8, -1} gives {16, 24, 32, -1}. Those edges then set up the
// table, whose cells are filled and read by row and column counted from 1. Input that encloses no
// cell is refused, and edges that run backward are mended.
TEST(EasyTable, WidthListsBecomeColumnPositionsInPlace) {
  struct Case {
    const char* what;
    std::vector<int> list;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // The consolidation header: entry 7 (left edge of column 8) is 512.
      {"consolidation header",
       {0, 98, 80, 30, 120, 90, 30, 64, 64, -1},
       {0, 98, 178, 208, 328, 418, 448, 512, 576, -1}},
      {"particle-size header", {0, 80, 160, 70, 70, 80, -1}, {0, 80, 240, 310, 380, 460, -1}},
      {"start other than 0", {16, 8, 8, -1}, {16, 24, 32, -1}},
      {"stops at the end mark", {0, 10, -1, 99}, {0, 10, -1, 99}},
      {"empty list", {-1}, {-1}},
  };
  for (const Case& c : cases) {
    std::vector<int> v = c.list;
    CEasyTableWnd::LieWid2LiePos(v);
    EXPECT_EQ(v, c.expected) << c.what;
    std::vector<int> raw = c.list;  // the array form the writers use
    CEasyTableWnd::LieWid2LiePos(raw.data());
    EXPECT_EQ(raw, c.expected) << c.what << " (array)";
  }
}

TEST(EasyTable, CellsAreFilledByRowAndColumnFromOne) {
  int pos[] = {0, 80, 80, 70, 70, 80, -1};
  CEasyTableWnd::LieWid2LiePos(pos);
  CEasyTableWnd t;
  // Six edges enclose five columns; the closing -1 does not appear in Positions().
  ASSERT_TRUE(t.IniEasyTable(3, 0, pos, nullptr));
  EXPECT_EQ(t.GetRowCount(), 3);
  EXPECT_EQ(t.GetColCount(), 5);
  EXPECT_EQ(t.Positions(), (std::vector<int>{0, 80, 160, 230, 300, 380}));

  t.AddText(1, 1, QStringLiteral("工程名称 "));
  t.AddText(1, 2, QStringLiteral("%s"), QStringLiteral("某某大厦"))->m_nValueFlag = 1;
  // The percent sign goes in as an argument, so the format does not read it as the start of a
  // conversion.
  t.AddText(3, 5, QStringLiteral("%.2f%s"), 12.5, "%")->m_nValueFlag = 1;
  EXPECT_EQ(t.GetText(1, 1), QStringLiteral("工程名称 "));
  EXPECT_EQ(t.GetCell(1, 1)->m_nValueFlag, 0);
  EXPECT_EQ(t.GetText(1, 2), QStringLiteral("某某大厦"));
  EXPECT_EQ(t.GetCell(1, 2)->m_nValueFlag, 1);
  EXPECT_EQ(t.GetText(3, 5), QStringLiteral("12.50%"));
  EXPECT_EQ(t.GetText(2, 3), QString());

  // Outside the table: nothing stored, and the returned cell can still be flagged.
  for (auto [r, c] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 6}}) {
    CEasyCell* cell = t.AddText(r, c, QStringLiteral("x"));
    ASSERT_NE(cell, nullptr);
    cell->m_nValueFlag = 1;
    EXPECT_EQ(t.GetCell(r, c), nullptr) << r << "," << c;
  }
  // The flags set through the four outside cells must not have reached this real one.
  EXPECT_EQ(t.GetCell(1, 1)->m_nValueFlag, 0);
}

TEST(EasyTable, RefusesTablesWithoutRowsOrColumnsAndMendsBackwardPositions) {
  CEasyTableWnd t;
  // A single edge encloses no column, so at least two are needed before the mark.
  const int one[] = {0, -1};
  EXPECT_FALSE(t.IniEasyTable(3, 0, one));
  const int two[] = {0, 80, -1};
  EXPECT_FALSE(t.IniEasyTable(0, 0, two));
  EXPECT_EQ(t.GetColCount(), 0);
  EXPECT_FALSE(t.IniEasyTable(1, 0, nullptr));

  // The edge 40 lies left of 80 and is raised to 80, which leaves the second column with no width;
  // 120 stays.
  const int backward[] = {0, 80, 40, 120, -1};
  ASSERT_TRUE(t.IniEasyTable(1, CEasyTableWnd::kRuled, backward));
  EXPECT_EQ(t.Positions(), (std::vector<int>{0, 80, 80, 120}));
  EXPECT_EQ(t.GetFlags(), CEasyTableWnd::kRuled);
}
