/*
 * Checks the grid model alone, with no view: the tests build small CGridModel objects, drive them
 * through their public calls and read back texts, formats, sizes, states and merges. The
 * table-driven model tests make a fresh grid for each case, so no case sees what an earlier one
 * did. After structural edits the merges are compared as a list from masters(), and mergeFaults()
 * must return an empty string. Where reports or messages are counted, a GridSignals object is
 * attached after the setup, so that it sees only the operation under test. The font tests need no
 * grid and check the byte form of GridLogFont in both directions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "mero/grid/CGridCell.h"
#include "mero/grid/CGridModel.h"
#include "mero/grid/GridMessages.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// Joining turns the comparison of two lists into one of two strings. An empty list gives an empty
// string, which is how a case expects that no merge is left.
QString str(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

}  // namespace

TEST(GridModelStorage, MissingCellsAnswerQuietly) {
  CGridModel empty;
  EXPECT_EQ(empty.GetCell(0, 0), nullptr);
  EXPECT_EQ(empty.GetItemText(0, 0), QString());
  EXPECT_EQ(empty.GetItemImage(0, 0), -1);
  EXPECT_EQ(empty.GetItemFont(0, 0), nullptr);
  EXPECT_FALSE(empty.SetItemText(0, 0, QStringLiteral("x")));

  CGridModel g(3, 3, 1, 1);
  // Three rows have the indices 0 to 2, so row 3 is the first one outside. A write there is
  // refused, and a read gives an empty text or format 0.
  EXPECT_FALSE(g.SetItemText(3, 0, QStringLiteral("x")));
  EXPECT_EQ(g.GetItemText(-1, 1), QString());
  EXPECT_EQ(g.GetItemFormat(0, 3), 0u);
  // A negative height is refused and the row keeps its 25, while zero is a valid height and is
  // stored.
  EXPECT_FALSE(g.SetRowHeight(1, -1));
  EXPECT_EQ(g.GetRowHeight(1), 25);
  EXPECT_TRUE(g.SetRowHeight(1, 0));
  EXPECT_EQ(g.GetRowHeight(1), 0);
  EXPECT_EQ(g.GetColumnWidth(3), -1);
}

TEST(GridModelStorage, NewCellsTakeTheFormatAboveAndLabels) {
  CGridModel g(3, 3, 1, 1);
  // Labels: letters in row 0, numbers in column 0, both centred.
  EXPECT_EQ(g.GetItemText(0, 1), QStringLiteral("A"));
  EXPECT_EQ(g.GetItemText(2, 0), QStringLiteral("2"));
  EXPECT_EQ(g.GetItemFormat(2, 0), GRID_FMT_LABEL);
  // Row 2 is the last row, so these two formats are the ones the appended row has to inherit,
  // column by column.
  g.SetItemFormat(2, 1, 0x22);
  g.SetItemFormat(2, 2, 0x10);
  // Without a position the row is appended and its index returned: rows 0 to 2 exist, so the new
  // one is 3.
  EXPECT_EQ(g.InsertRow(QString()), 3);
  EXPECT_EQ(g.GetItemText(3, 0), QStringLiteral("3"));
  EXPECT_EQ(g.GetItemFormat(3, 0), GRID_FMT_LABEL);
  EXPECT_EQ(g.GetItemFormat(3, 1), 0x22u);
  EXPECT_EQ(g.GetItemFormat(3, 2), 0x10u);

  // A column inserted into an empty grid first makes one row.
  CGridModel e;
  // The result is the index of the new column. Position -1 appends, and in an empty grid that is
  // column 0.
  EXPECT_EQ(e.InsertColumn(QString(), GRID_FMT_DEFAULT, -1), 0);
  EXPECT_EQ(e.GetRowCount(), 1);
  EXPECT_EQ(e.GetItemText(0, 0), QString());
}

TEST(GridModelStorage, SelectedCellsFollowTheStateBits) {
  CGridModel g(4, 4, 1, 1);
  g.SetItemState(2, 2, GIS_SELECTED);
  // Setting the selected bit on a cell that already has it must not list the cell a second time,
  // hence the count of 1 below.
  g.SetItemState(2, 2, GIS_SELECTED | GIS_READONLY);
  EXPECT_EQ(g.GetSelectedCells().size(), 1);
  EXPECT_FALSE(g.IsCellEditable(2, 2));
  // State 0 clears both bits at once. The cell leaves the selection, and the minimum row falls
  // back to -1, the value for no selection.
  g.SetItemState(2, 2, 0);
  EXPECT_TRUE(g.GetSelectedCells().isEmpty());
  EXPECT_EQ(g.GetSelectionMinRow(), -1);
}

TEST(GridModelStorage, FontRecordHoldsSixtyBytes) {
  GridLogFont f;
  f.lfHeight = -16;
  f.lfWeight = 700;
  f.lfItalic = 1;
  // 40 GBK bytes: the 31-byte field keeps 15 whole characters.
  f.lfFaceName = QStringLiteral("宋体").repeated(10);
  const QByteArray bytes = f.toBytes();
  ASSERT_EQ(bytes.size(), GridLogFont::kBytes);
  // The height comes first as four bytes, lowest byte first: -16 is FFFFFFF0 in hexadecimal and is
  // stored as F0 FF FF FF.
  EXPECT_EQ(bytes.left(4), QByteArray("\xF0\xFF\xFF\xFF", 4));
  GridLogFont back;
  ASSERT_TRUE(back.fromBytes(bytes));
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(back.lfItalic, 1);
  // Twenty characters of two bytes make 40. Fifteen of them fill 30 bytes, and a sixteenth would
  // need byte 32, so seven pairs and one single character come back.
  EXPECT_EQ(back.lfFaceName, QStringLiteral("宋体").repeated(7) + QStringLiteral("宋"));
  // A record one byte short is refused.
  EXPECT_FALSE(back.fromBytes(bytes.left(59)));
}

TEST(GridModelStorage, SizesAndMergedDrawRectangles) {
  CGridModel g(6, 5, 2, 1);
  g.SetRowHeight(1, 30);
  g.SetColumnWidth(0, 40);
  // The fixed rows are 0 and 1, with the default 25 and the 30 set above. The single fixed column
  // has the width 40.
  EXPECT_EQ(g.GetFixedRowHeight(), 55);
  EXPECT_EQ(g.GetFixedColumnWidth(), 40);
  EXPECT_EQ(g.GetVirtualHeight(), 5 * 25 + 30);
  EXPECT_EQ(g.GetVirtualWidth(), 40 + 4 * 80);
  g.SetRowHeight(3, 10);
  g.MergeCells(2, 1, 4, 2);
  // This is the rectangle of the master cell (2,1) alone. It starts right after the fixed part, at
  // x 40 and y 55, and has the default size of 80 by 25.
  const QRect cell(40, 55, 80, 25);
  const QRect clip(0, 0, 1000, 1000);
  // The range is asked for from (3,2), a covered cell, and must still come back whole.
  const CCellRange range = g.GetMergedRange(3, 2);
  EXPECT_EQ(range, CCellRange(2, 1, 4, 2));
  EXPECT_EQ(g.GetMergeMaster(4, 2), CCellID(2, 1));
  // Rows 2 to 4 are 25, 10 and 25 high, together 60, and columns 1 and 2 are 80 wide each,
  // together 160. The last visible row 5 and column 4 lie beyond the range, so nothing is cut off.
  EXPECT_EQ(g.GetMergedDrawRect(range, 5, 4, clip, cell), QRect(40, 55, 160, 60));
  // Only the rows and columns up to the last visible ones count.
  EXPECT_EQ(g.GetMergedDrawRect(range, 3, 1, clip, cell), QRect(40, 55, 80, 35));
}

// Inserts and deletes repair the merged ranges; every case ends with a
// consistent merge model and the masters listed.
TEST(GridModelStructure, InsertAndDeleteRepairMerges) {
  // The merge is given as first row, first column, last row, last column. The expected strings
  // read "row,column rows x columns" of each master, so {1, 1, 3, 2} would be listed as "1,1 3x2".
  struct Case {
    const char* name;
    CCellRange merge;
    std::function<void(CGridModel&)> op;
    QStringList expected;
  };
  // An insert strictly inside a range makes it grow: rows 1 to 3 with a row inserted at 2 become
  // four rows. An insert at the master's own row or column pushes the whole range along instead,
  // so rows 2 to 3 become 3 to 4. When the master's row or column is deleted, the next one takes
  // over the role, and a range reduced to a single cell stops being a merge. Shrinking the grid
  // cuts a range at the new edge: with four rows left, rows 2 to 4 keep only 2 and 3.
  const Case cases[] = {
      {"row inserted inside a range", {1, 1, 3, 2}, [](CGridModel& g) { g.InsertRow(QString(), 2); }, {"1,1 4x2"}},
      {"row inserted at the master's row", {2, 1, 3, 2}, [](CGridModel& g) { g.InsertRow(QString(), 2); }, {"3,1 2x2"}},
      {"row inserted above", {2, 1, 3, 2}, [](CGridModel& g) { g.InsertRow(QString(), 1); }, {"3,1 2x2"}},
      {"row inserted below", {1, 1, 2, 2}, [](CGridModel& g) { g.InsertRow(QString(), 3); }, {"1,1 2x2"}},
      {"column inserted inside a range", {1, 1, 2, 3}, [](CGridModel& g) { g.InsertColumn(QString(), 37, 2); },
       {"1,1 2x4"}},
      {"column inserted at the master's column", {1, 1, 2, 3},
       [](CGridModel& g) { g.InsertColumn(QString(), 37, 1); }, {"1,2 2x3"}},
      {"master row deleted", {1, 1, 3, 3}, [](CGridModel& g) { g.DeleteRow(1); }, {"1,1 2x3"}},
      {"row of a one-row range deleted", {1, 1, 1, 3}, [](CGridModel& g) { g.DeleteRow(1); }, {}},
      {"vertical pair loses a row", {1, 1, 2, 1}, [](CGridModel& g) { g.DeleteRow(2); }, {}},
      {"master row of a pair deleted", {1, 1, 2, 1}, [](CGridModel& g) { g.DeleteRow(1); }, {}},
      {"row above a range deleted", {2, 1, 3, 2}, [](CGridModel& g) { g.DeleteRow(1); }, {"1,1 2x2"}},
      {"master column deleted", {1, 1, 2, 3}, [](CGridModel& g) { g.DeleteColumn(1); }, {"1,1 2x2"}},
      {"covered column of a pair deleted", {1, 1, 1, 2}, [](CGridModel& g) { g.DeleteColumn(2); }, {}},
      {"master column of a pair deleted", {1, 1, 1, 2}, [](CGridModel& g) { g.DeleteColumn(1); }, {}},
      {"column left of a range deleted", {1, 2, 2, 3}, [](CGridModel& g) { g.DeleteColumn(1); }, {"1,1 2x2"}},
      {"grid shrunk through a range", {2, 1, 4, 3}, [](CGridModel& g) { g.SetRowCount(4); }, {"2,1 2x3"}},
      {"grid narrowed through a range", {2, 2, 3, 4}, [](CGridModel& g) { g.SetColumnCount(3); }, {"2,2 2x1"}},
      {"shrinking leaves one cell", {4, 4, 5, 5}, [](CGridModel& g) { g.SetRowCount(5); g.SetColumnCount(5); }, {}},
  };
  for (const Case& c : cases) {
    CGridModel g(6, 6, 1, 1);
    g.MergeCells(c.merge.GetMinRow(), c.merge.GetMinCol(), c.merge.GetMaxRow(), c.merge.GetMaxCol());
    c.op(g);
    EXPECT_EQ(str(masters(g)), str(c.expected)) << c.name;
    EXPECT_EQ(mergeFaults(g), QString()) << c.name;
  }
}

TEST(GridModelStructure, InsertAndDeleteRelabelAndMoveCells) {
  CGridModel g(5, 5, 1, 1);
  fillPositions(g);
  // The new column takes the heading it was given, and the columns behind it are lettered again by
  // position: the old B column is now C. Body texts are not renumbered but travel with their
  // cells, so "1.2" is found in column 3.
  g.InsertColumn(QStringLiteral("新"), GRID_FMT_DEFAULT, 2);
  EXPECT_EQ(g.GetItemText(0, 2), QStringLiteral("新"));
  EXPECT_EQ(g.GetItemText(0, 3), QStringLiteral("C"));
  EXPECT_EQ(g.GetItemText(1, 3), QStringLiteral("1.2"));
  // The old row 2 moves up, takes the number 1 and brings its text "2.2" along.
  g.DeleteRow(1);
  EXPECT_EQ(g.GetItemText(1, 0), QStringLiteral("1"));
  EXPECT_EQ(g.GetItemText(1, 3), QStringLiteral("2.2"));
  EXPECT_EQ(g.GetRowCount(), 4);
  // With four rows left, index 4 is outside. DeleteRow refuses it, and so does InsertRow, which
  // returns -1 for an explicit position equal to the row count.
  EXPECT_FALSE(g.DeleteRow(4));
  EXPECT_EQ(g.InsertRow(QString(), 4), -1);
  g.DeleteColumn(1);
  EXPECT_EQ(g.GetItemText(0, 1), QStringLiteral("A"));
  EXPECT_EQ(g.GetItemText(1, 2), QStringLiteral("2.2"));
}

TEST(GridModelStructure, MergingOverRangesLeavesNoOverlap) {
  struct Case {
    const char* name;
    QVector<CCellRange> merges;  // applied in order
    QStringList expected;
  };
  // A new merge dissolves an older range it overlaps: both ranges of the first case share (2,2),
  // and only the second survives. The exception is a top-left cell that is already a master, where
  // the new merge is refused and the old range stays as it was. A merge of one cell creates no
  // master, so it does not block the later merge starting at the same cell. Row and column 6 lie
  // outside a 6 by 6 grid, so the last merge has no effect.
  const Case cases[] = {
      {"overlapping range dissolved", {{1, 1, 2, 2}, {2, 2, 3, 3}}, {"2,2 2x2"}},
      {"inner master taken over", {{2, 2, 2, 3}, {1, 1, 3, 4}}, {"1,1 3x4"}},
      {"top-left already a master: refused", {{1, 1, 2, 2}, {1, 1, 3, 3}}, {"1,1 2x2"}},
      {"one cell is no merge", {{3, 3, 3, 3}, {3, 3, 4, 4}}, {"3,3 2x2"}},
      {"range outside the grid dropped", {{4, 4, 6, 6}}, {}},
  };
  for (const Case& c : cases) {
    CGridModel g(6, 6, 1, 1);
    for (const CCellRange& m : c.merges) g.MergeCells(m.GetMinRow(), m.GetMinCol(), m.GetMaxRow(), m.GetMaxCol());
    EXPECT_EQ(str(masters(g)), str(c.expected)) << c.name;
    EXPECT_EQ(mergeFaults(g), QString()) << c.name;
  }
}

TEST(GridModelStructure, SplittingPartOfARangeDissolvesItWhole) {
  CGridModel g(6, 6, 1, 1);
  g.MergeCells(1, 1, 3, 3);
  g.MergeCells(1, 4, 1, 5);
  // The corners (2,2) and (1,4) span rows 1 to 2 and columns 2 to 4. That touches part of the
  // first range and one cell of the second, and both must go completely.
  g.SplitCells(2, 2, 1, 4);  // any two corners
  EXPECT_TRUE(masters(g).isEmpty()) << str(masters(g)).toStdString();
  EXPECT_EQ(mergeFaults(g), QString());
}

TEST(GridModelStructure, RepairMergesMendsDamagedLinks) {
  CGridModel g(6, 6, 1, 1);
  g.MergeCells(1, 1, 2, 2);
  // The damage is written straight into the cells, past MergeCells, so the links contradict each
  // other until RepairMerges runs.
  g.GetCell(1, 1)->m_nRowSpan = 9;  // past the end
  g.GetCell(2, 4)->SetCovered(CCellID(5, 5));  // links to a free cell
  g.GetCell(3, 3)->m_nRowSpan = 1;  // in no merge class
  g.GetCell(1, 2)->SetMergeRange(CCellRange(1, 2, 1, 3));  // master inside a range
  g.RepairMerges();
  // A span of 9 from row 1 would end in row 9. It is cut at row 5, the last one, which leaves five
  // rows, and the column span of 2 is kept. The false master at (1,2) lies inside this range and
  // gives way to it, and the stray link and the lone span leave no master behind.
  EXPECT_EQ(str(masters(g)), QStringLiteral("1,1 5x2"));
  EXPECT_EQ(mergeFaults(g), QString());
}

// Column moves carry the body and its merge links while the headings stay; a
// heading merge reaching the block's last column refuses the move and nothing
// changes. Body merges never refuse: one the move would tear is dissolved.
TEST(GridModelStructure, MoveColumnsMovesTheBodyUnderFixedHeadings) {
  struct Case {
    const char* name;
    QVector<CCellRange> merges;
    // The block is the count columns starting at from, and to is the column where its first one
    // stands afterwards.
    int from, count, to;
    bool done;
    QStringList expected;
    // text expected at (row, col) afterwards, as "row,col=text"
    QStringList texts;
  };
  // Rows 0 to 2 are headings here and the body starts at row 3. In the block of four, columns 3 to
  // 6 go to 2 to 5 and the old column 2 lands in 6, which gives "3,6=3.2". The heading merge there
  // ends at column 5, before the block's last column, so the move is allowed. In the torn case
  // column 3 goes to 2 while column 4 stays, so the two merged cells are no longer neighbours. The
  // last block would occupy columns 7 and 8, but the grid ends at 7.
  const Case cases[] = {
      {"headings stay, the body moves", {}, 3, 1, 4, true, {}, {"1,3=1.3", "2,4=2.4", "3,4=3.3", "3,3=3.4", "6,4=6.3"}},
      {"heading merge reaching the block's last column", {{1, 3, 1, 4}}, 3, 2, 2, false, {"1,3 1x2"}, {"3,3=3.3"}},
      {"heading merge of three, block of three", {{1, 3, 1, 5}}, 3, 3, 2, false, {"1,3 1x3"}, {"3,3=3.3"}},
      {"heading merge inside a block of four", {{1, 3, 1, 5}}, 3, 4, 2, true, {"1,3 1x3"},
       {"1,3=1.3", "3,2=3.3", "3,5=3.6", "3,6=3.2"}},
      {"heading merge from the left reaching the block's end", {{1, 2, 1, 3}}, 3, 1, 2, false, {"1,2 1x2"}, {"3,3=3.3"}},
      {"letter-row merge never refuses", {{0, 3, 0, 4}}, 3, 1, 4, true, {"0,3 1x2"}, {"3,4=3.3"}},
      {"vertical body merge in the neighbour column", {{3, 2, 5, 2}}, 3, 1, 2, true, {"3,3 3x1"},
       {"3,3=3.2", "3,2=3.3"}},
      {"vertical body merge in a block moved right", {{3, 3, 5, 3}}, 3, 1, 4, true, {"3,4 3x1"}, {"4,3=4.4"}},
      {"body merge moving whole with its block", {{4, 3, 6, 4}}, 3, 2, 4, true, {"4,4 3x2"}, {"4,3=4.5", "4,4=4.3"}},
      {"body merge torn by the move is dissolved", {{4, 3, 4, 4}}, 3, 1, 2, true, {}, {"4,2=4.3", "4,4=4.4"}},
      {"block past the last column", {}, 6, 2, 7, false, {}, {"3,6=3.6"}},
  };
  for (const Case& c : cases) {
    CGridModel g(7, 8, 3, 1);
    fillPositions(g);
    for (const CCellRange& m : c.merges) g.MergeCells(m.GetMinRow(), m.GetMinCol(), m.GetMaxRow(), m.GetMaxCol());
    GridSignals sig(g);
    EXPECT_EQ(g.MoveColumns(c.from, c.count, c.to), c.done) << c.name;
    // A refused move must send exactly this one message, and a move that is carried out must send
    // none.
    EXPECT_EQ(sig.messages, c.done ? QStringList() : QStringList{GridMsg::kCannotMoveColumns}) << c.name;
    EXPECT_EQ(str(masters(g)), str(c.expected)) << c.name;
    EXPECT_EQ(mergeFaults(g), QString()) << c.name;
    for (const QString& t : c.texts) {
      // "3,4=3.3" is taken apart into row 3, column 4 and the text "3.3". The column is what
      // stands between the first comma and the first equals sign.
      const int r = t.section(u',', 0, 0).toInt();
      const int col = t.section(u',', 1).section(u'=', 0, 0).toInt();
      EXPECT_EQ(g.GetItemText(r, col), t.section(u'=', 1)) << c.name << " at " << t.toStdString();
    }
  }
}

TEST(GridModelStructure, MoveColumnsMovesWidthsAndSelection) {
  CGridModel g(6, 5, 1, 1);
  g.SetColumnWidth(1, 40);
  g.SetColumnWidth(2, 90);
  // The selection lies in the column about to move, so it must follow that column from 2 to 1. The
  // displaced column 1 shifts to 2 and takes its width of 40 along.
  g.SetSelectedRange(2, 2, 3, 2);
  ASSERT_TRUE(g.MoveColumns(2, 1, 1));
  EXPECT_EQ(g.GetColumnWidth(1), 90);
  EXPECT_EQ(g.GetColumnWidth(2), 40);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(2, 1, 3, 1));
  // The letter row keeps its labels.
  EXPECT_EQ(g.GetItemText(0, 1), QStringLiteral("A"));
}

TEST(GridModelStructure, PageBreaksMoveWithTheirRows) {
  CGridModel g(20, 3, 1, 1);
  g.SetImageCount(1);
  g.InsertPageBreak(10);
  // A second break at the same row must not be listed twice.
  g.InsertPageBreak(10);
  g.InsertPageBreak(15);
  EXPECT_EQ(g.GetPageBreaks(), (QVector<int>{10, 15}));
  EXPECT_EQ(g.GetItemImage(10, 0), 0);
  // The insert at row 5 lies above both breaks and pushes each down by one, together with the
  // image 0 that marks the break row in column 0.
  g.InsertRow(QString(), 5);
  EXPECT_EQ(g.GetPageBreaks(), (QVector<int>{11, 16}));
  EXPECT_EQ(g.GetItemImage(11, 0), 0);
  EXPECT_TRUE(g.IsPageBreak(11));
  g.DeleteRow(11);  // the break row itself
  // The two deletes leave one break. Row 11 takes its own break with it and moves the other from
  // 16 to 15, and deleting row 2 moves that one to 14.
  g.DeleteRow(2);
  EXPECT_EQ(g.GetPageBreaks(), (QVector<int>{14}));
  EXPECT_EQ(g.GetItemImage(14, 0), 0);
  g.DeleteAllPageBreaks();
  EXPECT_TRUE(g.GetPageBreaks().isEmpty());
  EXPECT_EQ(g.GetItemImage(14, 0), -1);
}

TEST(GridModelStructure, SortOrdersBodyRowsByGbkText) {
  CGridModel g(5, 2, 1, 1);
  // GBK puts 啊 (B0A1) before 一 (D2BB), unlike Unicode.
  const QStringList texts = {QStringLiteral("一"), QStringLiteral("b"), QStringLiteral("啊"), QStringLiteral("a")};
  for (int i = 0; i < texts.size(); ++i) g.SetItemText(i + 1, 1, texts[i]);
  ASSERT_TRUE(g.SortTextItems(1, true));
  QStringList sorted;
  for (int r = 1; r < 5; ++r) sorted << g.GetItemText(r, 1);
  // The Latin letters are single bytes below 0x80 and so come before the two-byte characters.
  EXPECT_EQ(sorted, (QStringList{"a", "b", QStringLiteral("啊"), QStringLiteral("一")}));
  // The merge lies in column 0, not in the sorted column, and the sort is still refused.
  g.MergeCells(2, 0, 3, 0);
  EXPECT_FALSE(g.SortTextItems(1, false));
}

// Every edit a user makes reports itself; building a grid does not.
TEST(GridModelModified, EditsReportThemselves) {
  struct Case {
    const char* name;
    std::function<void(CGridModel&)> op;
    bool reports;
  };
  // Each operation marked true must really change something in the grid prepared in the loop
  // below. Setting one fixed column is no change there, because the grid already has one, and
  // (1,1) is emptied in advance so that clearing it does nothing.
  const Case cases[] = {
      {"plain entry", [](CGridModel& g) { g.OnEndEditCell(1, 1, QStringLiteral("5")); }, true},
      {"formula entry", [](CGridModel& g) { g.OnEndEditCell(1, 1, QStringLiteral("=1+2")); }, true},
      {"paste", [](CGridModel& g) { g.PasteTextAt(1, 1, QStringLiteral("1\t2")); }, true},
      {"cut of a selection",
       [](CGridModel& g) {
         g.SetSelectedRange(2, 2, 2, 3);
         g.ClearSelectedCells();
       },
       true},
      {"Delete key", [](CGridModel& g) { g.ClearCell(2, 2); }, true},
      {"page break inserted", [](CGridModel& g) { g.InsertPageBreak(2); }, true},
      {"page break deleted", [](CGridModel& g) { g.DeletePageBreak(3); }, true},
      {"all page breaks deleted", [](CGridModel& g) { g.DeleteAllPageBreaks(); }, true},
      {"fixed columns changed", [](CGridModel& g) { g.SetFixedColumnCount(2); }, true},
      {"fixed rows changed", [](CGridModel& g) { g.SetFixedRowCount(2); }, true},
      {"merge", [](CGridModel& g) { g.MergeCells(1, 1, 2, 2); }, true},
      {"split", [](CGridModel& g) { g.SplitCells(3, 1, 3, 1); }, true},
      {"row inserted", [](CGridModel& g) { g.InsertRow(QString(), 2); }, true},
      {"column deleted", [](CGridModel& g) { g.DeleteColumn(2); }, true},
      {"columns moved", [](CGridModel& g) { g.MoveColumns(4, 1, 3); }, true},
      {"text set while building", [](CGridModel& g) { g.SetItemText(1, 1, QStringLiteral("x")); }, false},
      {"size set while building", [](CGridModel& g) { g.SetRowCount(9); g.SetColumnWidth(1, 50); }, false},
      {"fixed columns unchanged", [](CGridModel& g) { g.SetFixedColumnCount(1); }, false},
      {"Delete on an empty cell", [](CGridModel& g) { g.ClearCell(1, 1); }, false},
  };
  for (const Case& c : cases) {
    CGridModel g(5, 5, 1, 1);
    fillPositions(g);
    // The merge, the page break in row 3 and the emptied cell are what the split, the page break
    // deletions and the last case need to work on.
    g.MergeCells(3, 1, 3, 2);
    g.InsertPageBreak(3);
    g.SetItemText(1, 1, QString());
    // Merging and inserting a page break count as edits themselves, so the flag is reset before
    // the operation under test.
    g.SetModified(false);
    GridSignals sig(g);
    c.op(g);
    // The number of reports is left open and only their presence is checked. The signal and the
    // stored flag must agree.
    EXPECT_EQ(sig.modified > 0, c.reports) << c.name;
    EXPECT_EQ(g.IsModified(), c.reports) << c.name;
  }
}

TEST(GridModelSelection, SelectionWidensOverMergedRanges) {
  CGridModel g(8, 6, 1, 1);
  g.MergeCells(4, 1, 5, 2);
  // Only the covered cell (5,1) is asked for. Its range reaches from (4,1) to (5,2), so all four
  // cells become selected.
  g.SetSelectedRange(5, 1, 5, 1);
  EXPECT_EQ(g.GetSelectedCellRange(), CCellRange(4, 1, 5, 2));
  EXPECT_EQ(g.GetSelectedCells().size(), 4);
  g.SelectBodyCells();
  EXPECT_FALSE(g.IsCellSelected(0, 1));
  EXPECT_TRUE(g.IsCellSelected(7, 5));
  g.SetFocusCell(2, 2);
  // The reset also drops the focus and clears the state bits of the cell that had it.
  g.ResetSelectedRange();
  EXPECT_EQ(g.GetSelectionMaxColumn(), -1);
  EXPECT_FALSE(g.GetFocusCell().IsValid());
  EXPECT_EQ(g.GetItemState(2, 2), 0u);
}

TEST(GridModelSelection, NextCellSkipsMergedRanges) {
  struct Case {
    const char* name;
    CCellID from;
    bool down;
    CCellID expected;
  };
  // The merges span (2,2) to (3,4) and (5,2) to (6,3). A step leaves the whole range the cell
  // belongs to but keeps the starting row or column: from (3,3) to the right it is (3,5), not
  // (2,5). Arriving on a covered cell is redirected to its master, so (6,1) leads over (6,2) to
  // (5,2).
  const Case cases[] = {
      {"master leaves its range", {2, 2}, false, {2, 5}},
      {"covered cell leaves its range", {3, 3}, false, {3, 5}},
      {"into a range lands on its master", {2, 1}, false, {2, 2}},
      {"last column stays", {2, 6}, false, {2, 6}},
      {"down from a master", {2, 2}, true, {4, 2}},
      {"down into a range", {1, 3}, true, {2, 2}},
      {"into a range below its master row", {6, 1}, false, {5, 2}},
  };
  for (const Case& c : cases) {
    CGridModel g(8, 7, 1, 1);
    g.MergeCells(2, 2, 3, 4);
    g.MergeCells(5, 2, 6, 3);
    const CCellID got = c.down ? g.NextCellDown(c.from.row, c.from.col) : g.NextCellRight(c.from.row, c.from.col);
    EXPECT_EQ(got, c.expected) << c.name << " got " << got.row << "," << got.col;
  }
}

TEST(GridModelClipboard, CopyTextOfTheSelection) {
  CGridModel g(4, 5, 1, 1);
  g.SetItemText(1, 1, QStringLiteral("a"));
  g.SetItemText(1, 3, QStringLiteral("c"));
  g.SetItemText(2, 1, QStringLiteral("d"));
  g.SetItemText(2, 2, QStringLiteral("e"));
  g.SetItemText(2, 3, QStringLiteral("f"));
  EXPECT_TRUE(g.BuildClipboardText().isNull());
  g.SetSelectedRange(1, 1, 2, 3);
  // A selected empty cell is written as one space here. Lines are joined by a single LF, with none
  // after the last.
  EXPECT_EQ(g.BuildClipboardText(), QStringLiteral("a\t \tc\nd\te\tf"));
  g.SetSelectedRange(1, 1, 1, 1);
  // Adding the bit by hand selects (1,1) and (1,3) but not the cell between them. That one gives
  // an empty value without the space.
  g.SetItemState(1, 3, g.GetItemState(1, 3) | GIS_SELECTED);
  EXPECT_EQ(g.BuildClipboardText(), QStringLiteral("a\t\tc"));
}

TEST(GridModelClipboard, PasteKeepsTheLayoutOfTheText) {
  struct Case {
    const char* name;
    QString text;
    QStringList expected;  // rows 1..2, columns 1..4 afterwards, "|" between cells
  };
  // The text is pasted at (1,1) of a body of two rows and four columns, so of six values in a line
  // the last two are dropped. Cells the text does not reach keep their position text such as
  // "1.3". An empty value does overwrite, which is why "1\t\t3" clears (1,2).
  const Case cases[] = {
      {"tabs and lines", QStringLiteral("1\t2\n3\t4"), {"1|2|1.3|1.4", "3|4|2.3|2.4"}},
      {"CR LF from another program", QStringLiteral("1\t2\r\n3\t4\r\n"), {"1|2|1.3|1.4", "3|4|2.3|2.4"}},
      {"comma stays in the value", QStringLiteral("1,5\t2"), {"1,5|2|1.3|1.4", "2.1|2.2|2.3|2.4"}},
      {"empty value empties its cell", QStringLiteral("1\t\t3"), {"1||3|1.4", "2.1|2.2|2.3|2.4"}},
      {"empty line empties the first cell", QStringLiteral("\n7"), {"|1.2|1.3|1.4", "7|2.2|2.3|2.4"}},
      {"block larger than the grid", QStringLiteral("a\tb\tc\td\te\tf"), {"a|b|c|d", "2.1|2.2|2.3|2.4"}},
      {"read-only cell skipped", QStringLiteral("x\ty\tz"), {"x|1.2|z|1.4", "2.1|2.2|2.3|2.4"}},
  };
  for (const Case& c : cases) {
    CGridModel g(3, 5, 1, 1);
    fillPositions(g);
    // The case is recognised by its name, so renaming it would lose the read-only cell it depends
    // on.
    if (QByteArray(c.name).contains("read-only")) g.SetItemState(1, 2, GIS_READONLY);
    // The paste counts as done even if some values were skipped or fell outside the grid.
    EXPECT_TRUE(g.PasteTextAt(1, 1, c.text)) << c.name;
    QStringList rows;
    for (int r = 1; r <= 2; ++r) {
      QStringList cells;
      for (int col = 1; col <= 4; ++col) cells << g.GetItemText(r, col);
      rows << cells.join(u'|');
    }
    EXPECT_EQ(rows, c.expected) << c.name;
  }
  CGridModel g(3, 3, 1, 1);
  // Here the target cell itself is read-only, which refuses the paste instead of skipping one
  // value. A target outside the grid is refused as well.
  g.SetItemState(1, 1, GIS_READONLY);
  EXPECT_FALSE(g.PasteTextAt(1, 1, QStringLiteral("x")));
  EXPECT_FALSE(g.PasteTextAt(5, 1, QStringLiteral("x")));
}

// A cell's font as the table file holds it: the face name in GBK, cut at 31
// bytes between characters. Cells one after another with the same face, a
// new one, none and the first again each get their own bytes and come back
// as they were.
TEST(GridLogFontBytes, EveryCellKeepsItsOwnFace) {
  const struct {
    QString face;
    QByteArray bytes;  // the face field up to its first zero
  } cases[] = {
      {QStringLiteral("宋体"), QByteArray("\xCB\xCE\xCC\xE5")},
      {QStringLiteral("宋体"), QByteArray("\xCB\xCE\xCC\xE5")},
      {QStringLiteral("黑体"), QByteArray("\xBA\xDA\xCC\xE5")},
      {QString(), QByteArray()},
      {QStringLiteral("Noto Sans CJK SC"), QByteArray("Noto Sans CJK SC")},
      {QStringLiteral("宋体宋体宋体宋体宋体宋体宋体宋体"), QByteArray("\xCB\xCE\xCC\xE5").repeated(7) + "\xCB\xCE"},
      {QStringLiteral("宋体"), QByteArray("\xCB\xCE\xCC\xE5")},
  };
  // All records are kept and read back only after the last one has been written, so a record
  // changed by a later one would show up.
  std::vector<QByteArray> written;
  for (const auto& c : cases) {
    GridLogFont f;
    f.lfFaceName = c.face;
    const QByteArray bytes = f.toBytes();
    ASSERT_EQ(bytes.size(), GridLogFont::kBytes);
    // The face name starts at byte 28 and fills the remaining 32 bytes of the record: at most 31
    // for the name and one for the closing zero. An empty name has its zero at once and is cut to
    // nothing.
    QByteArray face = bytes.mid(28);
    face.truncate(face.indexOf('\0'));
    EXPECT_EQ(face.toHex(), c.bytes.toHex()) << c.face.toStdString();
    written.push_back(bytes);
  }
  for (size_t i = 0; i < written.size(); ++i) {
    GridLogFont back;
    ASSERT_TRUE(back.fromBytes(written[i]));
    // Case 5 is the only name that does not fit: sixteen characters need 32 bytes, one more than
    // the field holds, so the last one is lost. The index is tied to the order of the table above.
    const QString expected = i == 5 ? QStringLiteral("宋体宋体宋体宋体宋体宋体宋体宋") : cases[i].face;
    EXPECT_EQ(back.lfFaceName, expected) << i;
  }
}
