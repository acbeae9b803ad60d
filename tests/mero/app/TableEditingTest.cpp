#include <gtest/gtest.h>

#include <QStringList>

#include "mero/app/MeroCommands.h"
#include "mero/app/TableEditing.h"
#include "mero/core/CTableModel.h"
#include "mero/summary/TableModelStatistics.h"

using namespace tableedit;

TEST(TableEditing, LengthsBecomePixelsAsTheCommandsTruncateThem) {
  const struct {
    int ppi;
    double mm;
    int columnPixels;  // trunc(ppi × mm / 25.4)
    int bodyPixels;    // trunc(trunc(ppi × mm) / 25.4)
  } cases[] = {
      {96, 20.0, 75, 75},
      {96, 12.7, 47, 47},      // 47.999…: the binary product lies just below 48
      {96, 2.3823, 9, 8},      // the body row truncates the product first
      {96, 0.5, 1, 1},
      {120, 20.0, 94, 94},
      {120, 12.7, 60, 60},
      {120, 2.3823, 11, 11},
      {120, 7.0, 33, 33},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColumnWidthPixels(c.mm, c.ppi), c.columnPixels) << c.ppi << " ppi, " << c.mm << " mm";
    EXPECT_EQ(BodyRowPixels(c.mm, c.ppi), c.bodyPixels) << c.ppi << " ppi, " << c.mm << " mm";
  }
  // The descriptor keeps whole millimetres.
  EXPECT_EQ(ColumnWidthMm(12.7), 12);
  EXPECT_EQ(ColumnWidthMm(20.0), 20);
  EXPECT_EQ(ColumnWidthMm(0.9), 0);
}

TEST(TableEditing, TheHeaderHeightIsSharedOverTheHeaderRows) {
  const struct {
    int ppi;
    QVector<int> heights;
    const char* shown;  // the dialog's value for the old header
    double mm;
    QVector<int> expected;
  } cases[] = {
      // T = 188 at 96 ppi, r = 188 / 140: 26 and 134, the last row 28.
      {96, {20, 100, 20}, "37.0", 50.0, {26, 134, 28}},
      // T = 236 at 120 ppi, r = 236 / 140: 33 and 168, the last row 35.
      {120, {20, 100, 20}, "29.6", 50.0, {33, 168, 35}},
      {96, {30}, "7.9", 10.0, {37}},              // one row takes the whole height
      {120, {25, 25}, "10.6", 10.0, {23, 24}},    // T = 47, r = 0.94
      {96, {0, 0}, "0.0", 10.0, {0, 37}},         // nothing to share: the last row takes it
  };
  for (const auto& c : cases) {
    int total = 0;
    for (int h : c.heights) total += h;
    EXPECT_EQ(HeaderHeightText(total, c.ppi), QString::fromLatin1(c.shown)) << c.ppi;
    const QVector<int> scaled = ScaleHeaderRows(c.heights, c.mm, c.ppi);
    EXPECT_EQ(scaled, c.expected) << c.ppi << " ppi, " << c.heights.size() << " rows";
    int sum = 0;
    for (int h : scaled) sum += h;
    EXPECT_EQ(sum, ColumnWidthPixels(c.mm, c.ppi)) << "the header is exactly T high";
  }
}

TEST(TableEditing, OnlyAPositiveBoundedLengthIsAccepted) {
  const struct {
    const char* text;
    bool ok;
    double mm;
  } cases[] = {
      {"12.5", true, 12.5}, {"  7", true, 7.0},   {"12mm", true, 12.0}, {".5", true, 0.5},
      {"1000", true, 1000.0}, {"1e1", true, 10.0},
      {"0", false, 0},        {"-3", false, 0},   {"abc", false, 0},    {"", false, 0},
      {"1000.1", false, 0},   {"1e400", false, 0},
  };
  for (const auto& c : cases) {
    double mm = -1.0;
    EXPECT_EQ(ReadLengthMm(QString::fromLatin1(c.text), &mm), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(mm, c.mm) << c.text;
    else EXPECT_EQ(mm, -1.0) << c.text;
  }
}

TEST(TableEditing, EnableRulesFollowTheDocumentTheFocusAndTheProject) {
  using namespace merocmd;
  // S = 5 shown columns; the focus in a shown column, right of them, or none.
  const EditState tplShown{true, true, 3, 5, 0}, tplRight{true, true, 6, 5, 0}, tplNoFocus{true, false, -1, 5, 0};
  const EditState table{false, true, 3, 5, 0}, tableNoProject{false, false, 3, 5, 0};
  const EditState statTable{false, true, 3, 5, 1}, statNoProject{false, false, 3, 5, 1};
  const struct {
    unsigned id;
    bool tplShown, tplRight, tplNoFocus, table, tableNoProject, statTable, statNoProject;
  } cases[] = {
      {EditCell, 1, 1, 1, 1, 1, 1, 1},
      {MergeCells, 1, 1, 1, 1, 1, 1, 1},
      {SplitCells, 1, 1, 1, 1, 1, 1, 1},
      {InsertRow, 1, 1, 1, 1, 1, 1, 1},
      {DeleteRow, 1, 1, 1, 1, 1, 1, 1},
      {InsertColumn, 0, 1, 0, 0, 0, 0, 0},
      {DeleteColumn, 0, 1, 0, 0, 0, 0, 0},
      {ColumnLeft, 0, 0, 0, 1, 0, 1, 0},
      {ColumnRight, 0, 0, 0, 1, 0, 1, 0},
      {InsertPageBreak, 1, 1, 1, 1, 1, 1, 1},
      {DeletePageBreak, 1, 1, 1, 1, 1, 1, 1},
      {DeleteAllPageBreaks, 1, 1, 1, 1, 1, 1, 1},
      {ColumnWidth, 1, 1, 1, 1, 1, 1, 1},
      {ColumnDecimals, 1, 1, 1, 0, 0, 0, 0},
      {HeaderHeight, 1, 1, 1, 1, 1, 1, 1},
      {HeaderFont, 1, 1, 1, 1, 1, 1, 1},
      {BodyRowHeight, 0, 0, 0, 1, 0, 1, 0},
      {BodyFont, 0, 0, 0, 1, 0, 1, 0},
      {CalcItems, 1, 1, 1, 0, 0, 0, 0},
      {FixedColumns, 0, 0, 0, 1, 0, 1, 0},
      {ShowRawData, 0, 0, 0, 0, 0, 1, 0},
      {Regenerate, 0, 0, 0, 1, 0, 1, 0},
      {SaveAsText, 1, 1, 1, 1, 1, 1, 1},
      // Not an editing command of the view.
      {Participation, 0, 0, 0, 0, 0, 0, 0},
      {FileOpen, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditCommandEnabled(c.id, tplShown), c.tplShown) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, tplRight), c.tplRight) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, tplNoFocus), c.tplNoFocus) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, table), c.table) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, tableNoProject), c.tableNoProject) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, statTable), c.statTable) << c.id;
    EXPECT_EQ(EditCommandEnabled(c.id, statNoProject), c.statNoProject) << c.id;
  }
}

namespace {

// Six descriptors, column 3 not shown: grid columns 1..5 show 1, 2, 4, 5, 6.
void fillSixColumns(CTableModel& m) {
  m.SetColumnCount(6);
  for (int i = 1; i <= 6; ++i) {
    CTableColumn* c = m.Column(i);
    c->m_strKey = QStringLiteral("K%1").arg(i);
    c->m_nKept = i == 3 ? 0 : 1;
    c->m_nWidthMm = 10 + i;
    c->AddValue(QStringLiteral("v%1").arg(i), static_cast<quint8>(i % 2));
    StatisticsOf(*c).m_strLabel = QStringLiteral("label%1").arg(i);
  }
  m.m_nKeyColumn = 2;
  m.m_nLayerColumn = 6;
  m.m_nBaseColumns[1] = 4;
  m.BuildColumnIndex();
  m.BuildColumnNameMap();
}

QStringList shownKeys(const CTableModel& m) {
  QStringList keys;
  for (int k = 1; k <= m.m_nKeptColumns; ++k) keys << m.Column(m.m_pKeptIndex[k])->m_strKey;
  return keys;
}

}  // namespace

TEST(TableEditing, MovedColumnsKeepTheirKeysValuesAndRoles) {
  const struct {
    int from, count, to;
    bool moved;
    const char* keys;  // shown keys in grid order afterwards
  } cases[] = {
      {2, 1, 3, true, "K1 K4 K2 K5 K6"},   // one column right
      {3, 1, 2, true, "K1 K4 K2 K5 K6"},   // the same exchange from the other side
      {2, 2, 1, true, "K2 K4 K1 K5 K6"},   // a block of two left: the passed column goes behind
      {3, 3, 2, true, "K1 K4 K5 K6 K2"},   // a block of three left
      {4, 2, 5, false, "K1 K2 K4 K5 K6"},  // the target leaves the shown columns
      {0, 1, 1, false, "K1 K2 K4 K5 K6"},  // the fixed column is no model column
  };
  for (const auto& c : cases) {
    CTableModel m;
    fillSixColumns(m);
    EXPECT_EQ(m.MoveShownColumns(c.from, c.count, c.to), c.moved) << c.from << "," << c.count << "," << c.to;
    EXPECT_EQ(shownKeys(m).join(QLatin1Char(' ')), QString::fromLatin1(c.keys)) << c.from << "," << c.count << "," << c.to;
    // Every descriptor carries its own values, width, flags and working state.
    for (int i = 1; i <= 6; ++i) {
      const CTableColumn* col = m.Column(i);
      const QString n = col->m_strKey.mid(1);
      EXPECT_EQ(col->m_values.value(0), QStringLiteral("v") + n);
      EXPECT_EQ(col->m_nWidthMm, 10 + n.toInt());
      EXPECT_EQ(StatisticsOf(*col).m_strLabel, QStringLiteral("label") + n);
      EXPECT_EQ(m.m_columnNumbers.value(col->m_strKey), QString::number(i));
    }
    // The hidden descriptor stays where it was; the roles follow their columns.
    EXPECT_EQ(m.Column(3)->m_strKey, QStringLiteral("K3"));
    EXPECT_EQ(m.Column(m.m_nKeyColumn)->m_strKey, QStringLiteral("K2"));
    EXPECT_EQ(m.Column(m.m_nLayerColumn)->m_strKey, QStringLiteral("K6"));
    EXPECT_EQ(m.Column(m.m_nBaseColumns[1])->m_strKey, QStringLiteral("K4"));
    // A rebuilt index (as after reading the file) finds the same order.
    m.BuildColumnIndex();
    EXPECT_EQ(shownKeys(m).join(QLatin1Char(' ')), QString::fromLatin1(c.keys));
  }
}
