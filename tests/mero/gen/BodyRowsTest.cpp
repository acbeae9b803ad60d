#include <gtest/gtest.h>

#include "mero/core/CTableModel.h"
#include "mero/gen/BodyRows.h"
#include "mero/grid/CGridModel.h"

namespace {

constexpr int H = 3;  // header rows of a template (its key row becomes body row 1)

// A model of the given keys and rows (one text per key per row) with the
// merge kinds, and a template grid of 4 rows.
struct Table {
  CGridModel grid;
  CTableModel model;
  Table(const QStringList& keys, const QVector<QStringList>& rows, const QVector<int>& kinds = {}) {
    model.SetColumnCount(static_cast<int>(keys.size()));
    for (int c = 1; c <= keys.size(); ++c) {
      CTableColumn* col = model.Column(c);
      col->m_strKey = keys.at(c - 1);
      col->m_nKept = 1;
      col->m_nMergeMode = kinds.value(c - 1);
      for (const QStringList& r : rows) col->AddValue(r.value(c - 1), 0);
    }
    model.m_nRows = static_cast<int>(rows.size());
    grid.SetRowCount(4);
    grid.SetColumnCount(static_cast<int>(keys.size()) + 2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetItemText(3, 1, QStringLiteral("KEYROW"));
  }
  void fill(const BodyRowOptions& o = {}) {
    FillBodyRows(&grid, &model, H, o, PointLogFont(QStringLiteral("宋体"), 9.0f));
    MergeBodyColumns(&grid, &model, H, o.strTypeName, BodyRowHeight(96));
  }
  // Row span of the merge that starts at (r, c); 1 for a free cell.
  int span(int r, int c) const { return grid.GetMergedRange(r, c).GetMaxRow() - r + 1; }
};

}  // namespace

TEST(BodyRows, MergeKindsMergeRunsOfEqualKeys) {
  struct Case {
    const char* what;
    QVector<QStringList> rows;  // ZKBH, SYBH, V
    int kind;                   // of column V
    QVector<int> spans;         // of V's cells from the first body row (0 = covered)
  } cases[] = {
      {"kind 1: boreholes 1 1 2", {{"1", "a", "x"}, {"1", "b", "y"}, {"2", "c", "z"}}, 1, {2, 0, 1}},
      {"kind 2: same borehole, other specimens", {{"1", "a", "x"}, {"1", "b", "x"}, {"2", "c", "z"}}, 2, {1, 1, 1}},
      {"kind 2: one specimen's rows", {{"1", "a", "x"}, {"1", "a", "y"}, {"1", "b", "z"}}, 2, {2, 0, 1}},
      {"a run ending at the last row", {{"1", "a", "x"}, {"2", "a", "y"}, {"2", "a", "z"}}, 1, {1, 2, 0}},
      {"a single row", {{"1", "a", "x"}}, 1, {1}},
      {"kind 4: own values", {{"1", "a", "x"}, {"2", "b", "x"}, {"3", "c", "y"}}, 4, {2, 0, 1}},
      {"no merging", {{"1", "a", "x"}, {"1", "a", "x"}}, 0, {1, 1}},
      {"empty keys at the top form a run", {{"", "", "x"}, {"", "", "y"}, {"1", "a", "z"}}, 1, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    Table t({"ZKBH", "SYBH", "V"}, c.rows, {0, 0, c.kind});
    t.fill();
    ASSERT_EQ(t.grid.GetRowCount(), H + c.rows.size()) << c.what;
    for (int i = 0; i < c.spans.size(); ++i) {
      if (c.spans.at(i) == 0) EXPECT_FALSE(t.grid.GetMergeMaster(H + i, 3) == CCellID(H + i, 3)) << c.what << " " << i;
      else EXPECT_EQ(t.span(H + i, 3), c.spans.at(i)) << c.what << " " << i;
    }
    // Texts as the model holds them; every body row 7 mm (26 pixels at 96 dpi).
    for (int i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(t.grid.GetItemText(H + i, 1), c.rows.at(i).at(0));
      EXPECT_EQ(t.grid.GetRowHeight(H + i), 26);
    }
  }
  EXPECT_EQ(BodyRowHeight(120), 33);
}

TEST(BodyRows, NoRowsDropTheKeyRowAndKeepTheHeader) {
  Table t({"ZKBH", "V"}, {}, {1, 1});
  t.fill();
  EXPECT_EQ(t.grid.GetRowCount(), H);
  EXPECT_EQ(t.grid.GetFixedRowCount(), H);
}

TEST(BodyRows, FlagsMarkersAndBooleanWords) {
  Table t({"ZKBH", "TCBH", "V", "HSL_SYQH"}, {{"1", "3-1", "10", "TRUE"}, {"1", "4", "11", "false"}, {"2", "5", "12", "x"}});
  t.model.Column(3)->SetValueFlag(0, 1);
  t.model.Column(3)->SetValueFlag(1, 2);
  t.model.Column(3)->SetValueFlag(2, 3);
  BodyRowOptions o;
  o.nTcDispSel = 0;
  o.strTypeName = QStringLiteral("GJHSL");
  t.fill(o);
  EXPECT_EQ(t.grid.GetItemText(H, 2), QStringLiteral("|3-1"));
  EXPECT_EQ(t.grid.GetItemBkColour(H, 3), 0x00FF0000u);
  EXPECT_EQ(t.grid.GetItemFgColour(H, 3), 0x00FFFFFFu);
  EXPECT_EQ(t.grid.GetItemFgColour(H + 1, 3), 0x000000FFu);
  EXPECT_EQ(t.grid.GetItemBkColour(H + 2, 3), 0x00FF0000u);
  EXPECT_EQ(t.grid.GetItemFgColour(H + 2, 3), 0x000000FFu);
  EXPECT_EQ(t.grid.GetItemText(H, 4), QStringLiteral("试验前"));
  EXPECT_EQ(t.grid.GetItemText(H + 1, 4), QStringLiteral("试验后"));
  EXPECT_EQ(t.grid.GetItemText(H + 2, 4), QStringLiteral("x"));
  // The model keeps its texts.
  EXPECT_EQ(t.model.Column(2)->m_values.at(0), QStringLiteral("3-1"));

  // Plain stratum numbers with TcDispSel 1; "*" on excluded values of the statistics table.
  Table s({"TCBH", "V"}, {{"3-1", "10"}, {"4", "11"}});
  s.model.Column(2)->SetValueFlag(0, 1);
  BodyRowOptions st;
  st.strTypeName = QStringLiteral("TongJi");
  st.strTitle = QStringLiteral("物理力学指标统计表");
  st.bMarkInvalid = 1;
  s.fill(st);
  EXPECT_EQ(s.grid.GetItemText(H, 1), QStringLiteral("3-1"));
  EXPECT_EQ(s.grid.GetItemText(H, 2), QStringLiteral("*10"));
  EXPECT_EQ(s.grid.GetItemText(H + 1, 2), QStringLiteral("11"));

  // "回弹"/"不回弹" in consolidation tables; other tables keep true and false.
  Table g({"B"}, {{"True"}, {"FALSE"}});
  BodyRowOptions gj;
  gj.strTypeName = QStringLiteral("GuJie");
  g.fill(gj);
  EXPECT_EQ(g.grid.GetItemText(H, 1), QStringLiteral("回弹"));
  EXPECT_EQ(g.grid.GetItemText(H + 1, 1), QStringLiteral("不回弹"));
  Table p({"B"}, {{"true"}});
  p.fill();
  EXPECT_EQ(p.grid.GetItemText(H, 1), QStringLiteral("true"));
}

TEST(BodyRows, RecordFontsAndRowHeight) {
  Table t({"ZKBH", "V"}, {{"1", "2"}, {"1", "3"}});
  t.fill();
  const GridLogFont head = PointLogFont(QStringLiteral("黑体"), 10.5f);
  const GridLogFont body = PointLogFont(QStringLiteral("宋体"), 9.0f);
  EXPECT_EQ(head.lfHeight, -14);
  EXPECT_EQ(body.lfHeight, -12);
  // 6 mm at 96 dpi: 22.67 -> 22 pixels.
  ApplyRecordFonts(&t.grid, static_cast<int>(96 * 6.0f / 25.4), head, body);
  EXPECT_EQ(t.grid.GetRowHeight(H), 22);
  EXPECT_EQ(t.grid.GetItemFont(1, 1)->lfFaceName, QStringLiteral("黑体"));
  EXPECT_EQ(t.grid.GetItemFont(H + 1, 2)->lfFaceName, QStringLiteral("宋体"));
  const GridLogFont* corner = t.grid.GetItemFont(0, 1);
  EXPECT_TRUE(corner == nullptr || corner->lfFaceName != QStringLiteral("黑体"));
}
