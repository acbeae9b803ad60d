#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridMessages.h"
#include "mero/grid/GridTestUtil.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"

namespace {

QString str(const CCellID& c) { return QStringLiteral("(%1,%2)").arg(c.row).arg(c.col); }
QString str(const CCellRange& r) {
  return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.GetMinRow()).arg(r.GetMinCol()).arg(r.GetMaxRow()).arg(r.GetMaxCol());
}

// A grid of 20 rows and 8 columns (one fixed row and column) of 80 x 25
// cells, "r.c" in every body cell, the range (3,2)-(4,3) merged; the window
// shows the fixed part and 7 x 11 body cells and a bit.
class GridCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGridModel& g = model();
    {
      const QSignalBlocker quiet(&g);
      g.SetRowCount(20);
      g.SetColumnCount(8);
      g.SetFixedRowCount(1);
      g.SetFixedColumnCount(1);
      fillPositions(g);
      g.MergeCells(3, 2, 4, 3);
      g.SetModified(false);
    }
    grid.resize(600 + 20, 300 + 20);
    grid.show();
    grid.Refresh();
  }
  CGridModel& model() { return *grid.GetModel(); }
  QPoint centre(int row, int col) {
    QRect r;
    EXPECT_TRUE(grid.GetCellRect(row, col, &r)) << str(CCellID(row, col)).toStdString();
    return r.center();
  }
  void focus(int row, int col) {
    grid.EnsureVisible(row, col);
    grid.SetFocusCell(row, col);
    model().SetSelectionStart(CCellID(row, col));
    grid.SetSelectedRange(row, col, row, col);
  }
  void click(int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, centre(row, col));
  }
  CGridCellEdit* edit() { return grid.GetEditControl(); }
  // Types as a user does: the first key opens the editor, which takes the rest.
  void type(const QString& text) {
    for (QChar ch : text) QTest::keyClicks(edit() ? static_cast<QWidget*>(edit()) : &grid, QString(ch));
  }
  // The same with Enter for each line break.
  void typeLines(const QString& text) {
    for (const QChar ch : text) {
      if (ch == u'\n' && edit())
        QTest::keyClick(edit(), Qt::Key_Return);
      else
        type(QString(ch));
    }
  }

  CGridCtrl grid;
};

}  // namespace

TEST_F(GridCtrlTest, GeometryAndScrollRanges) {
  // A covered cell answers with its master; fixed columns can be left out.
  EXPECT_EQ(str(grid.GetCellFromPt(centre(4, 3))), QStringLiteral("(3,2)"));
  EXPECT_EQ(str(grid.GetCellFromPt(QPoint(10, 60))), QStringLiteral("(2,0)"));
  EXPECT_EQ(grid.GetCellFromPt(QPoint(10, 60), false).col, -1);
  QRect r;
  ASSERT_TRUE(grid.GetCellRect(4, 3, &r));
  EXPECT_EQ(r, QRect(80 + 80, 25 + 2 * 25, 160, 50)) << "the merged range's rectangle";

  // Body rows of 25 pixels, 40 of them, a visible body height of 300.
  CGridModel& g = model();
  g.SetRowCount(41);
  grid.resize(grid.width(), 25 + 300 + grid.horizontalScrollBar()->sizeHint().height());
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid.Refresh();
  ASSERT_EQ(grid.viewport()->height(), 325);
  EXPECT_EQ(g.m_nVScrollMax, 999);
  EXPECT_EQ(grid.verticalScrollBar()->pageStep(), 300);
  EXPECT_EQ(grid.verticalScrollBar()->maximum(), 700);
  // A line down scrolls by the first visible row; the view starts there.
  grid.OnVScroll(CGridCtrl::SB_LINEDOWN);
  EXPECT_EQ(str(grid.GetTopleftNonFixedCell()), QStringLiteral("(2,1)"));
  EXPECT_FALSE(grid.GetCellOrigin(1, 1, nullptr)) << "row 1 is scrolled away";
  EXPECT_FALSE(grid.IsCellVisible(1, 3));
  EXPECT_TRUE(grid.IsCellVisible(0, 3)) << "fixed rows stay";
}

TEST_F(GridCtrlTest, KeysMoveTheFocusAroundMergedRanges) {
  struct Key {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
  };
  struct Case {
    const char* name;
    CCellID start;
    QVector<Key> keys;
    const char* focus;
  };
  const Case cases[] = {
      {"right into a range lands on its master", {3, 1}, {{Qt::Key_Right}}, "(3,2)"},
      {"right leaves a range in one step", {3, 2}, {{Qt::Key_Right}}, "(3,4)"},
      {"down leaves a range in one step", {3, 2}, {{Qt::Key_Down}}, "(5,2)"},
      {"up into a range lands on its master", {5, 3}, {{Qt::Key_Up}}, "(3,2)"},
      {"left into a range lands on its master", {4, 4}, {{Qt::Key_Left}}, "(3,2)"},
      {"never into the fixed row", {1, 1}, {{Qt::Key_Up}}, "(1,1)"},
      {"never into the fixed column", {1, 1}, {{Qt::Key_Left}}, "(1,1)"},
      {"tab wraps to the next line", {2, 7}, {{Qt::Key_Tab}}, "(3,1)"},
      {"shift+tab wraps to the previous line", {3, 1}, {{Qt::Key_Backtab, Qt::ShiftModifier}}, "(2,7)"},
      {"tab on the last cell stays", {19, 7}, {{Qt::Key_Tab}}, "(19,7)"},
      {"end and home", {2, 3}, {{Qt::Key_End}}, "(2,7)"},
      {"home", {2, 6}, {{Qt::Key_Home}}, "(2,1)"},
      {"page down to the end puts the focus in the last row",
       {2, 5},
       {{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}},
       "(19,5)"},
      {"down on the last row stays", {19, 5}, {{Qt::Key_Down}}, "(19,5)"},
  };
  for (const Case& c : cases) {
    grid.OnVScroll(CGridCtrl::SB_TOP);
    grid.OnHScroll(CGridCtrl::SB_TOP);
    focus(c.start.row, c.start.col);
    for (const Key& k : c.keys) QTest::keyClick(&grid, static_cast<Qt::Key>(k.key), k.mods);
    EXPECT_EQ(str(grid.GetFocusCell()), QString::fromLatin1(c.focus)) << c.name;
    EXPECT_TRUE(grid.IsCellVisible(grid.GetFocusCell().row, grid.GetFocusCell().col)) << c.name << ": scrolled to";
  }
  // Page up from the bottom comes back to the first body row.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&grid, Qt::Key_PageUp);
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(1,5)"));
  EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
}

TEST_F(GridCtrlTest, ShiftExtendsTheSelectionAndDeleteEmptiesOnlyTheFocusCell) {
  focus(2, 1);
  QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(2,1)-(4,3)")) << "widened over the merged range";
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(3,2)"));
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(3,4)-(3,4)"))
      << "a plain key selects the target alone";

  GridSignals sig(model());
  focus(2, 2);
  grid.SetSelectedRange(2, 1, 2, 5);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(model().GetItemText(2, 2), QString());
  EXPECT_EQ(model().GetItemText(2, 1), QStringLiteral("2.1"));
  EXPECT_EQ(model().GetItemText(2, 3), QStringLiteral("2.3"));
  EXPECT_EQ(sig.modified, 1);
  model().SetItemState(2, 4, GIS_READONLY);
  focus(2, 4);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(model().GetItemText(2, 4), QStringLiteral("2.4")) << "read-only";
}

TEST_F(GridCtrlTest, TypingStartsAnEditThatTheKeysEnd) {
  struct Case {
    const char* name;
    int key;
    QString text;  // the character typed
    QString editor;
    QString selected;
  };
  const Case cases[] = {
      {"a character replaces the text", 0, QStringLiteral("5"), QStringLiteral("5"), QString()},
      {"backspace deletes the last character", Qt::Key_Backspace, QString(), QStringLiteral("2."), QString()},
      {"a blank selects the text", Qt::Key_Space, QStringLiteral(" "), QStringLiteral("2.2"), QStringLiteral("2.2")},
      {"enter puts the caret at the end", Qt::Key_Return, QString(), QStringLiteral("2.2"), QString()},
  };
  for (const Case& c : cases) {
    focus(2, 2);
    if (c.key)
      QTest::keyClick(&grid, static_cast<Qt::Key>(c.key));
    else
      QTest::keyClicks(&grid, c.text);
    ASSERT_TRUE(edit()) << c.name;
    EXPECT_EQ(edit()->toPlainText(), c.editor) << c.name;
    EXPECT_EQ(edit()->textCursor().selectedText(), c.selected) << c.name;
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing()) << c.name;
    EXPECT_EQ(model().GetItemText(2, 2), QStringLiteral("2.2")) << c.name << ": Escape takes nothing in";
  }
  EXPECT_FALSE(model().IsModified());

  // An edit a key opened ends with an arrow and goes on in the next cell.
  QSignalSpy ended(&grid, &CGridCtrl::endLabelEdit);
  focus(5, 5);
  type(QStringLiteral("18.5"));
  QTest::keyClick(edit(), Qt::Key_Down);
  EXPECT_EQ(model().GetItemText(5, 5), QStringLiteral("18.5"));
  EXPECT_TRUE(model().IsModified());
  EXPECT_EQ(ended.count(), 1);
  ASSERT_TRUE(edit());
  EXPECT_EQ(edit()->Row(), 6);
  EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("6.5")) << "the next cell's text selected";
  // Enter breaks the line; Tab ends the edit and moves on.
  QTest::keyClick(edit(), Qt::Key_End);
  QTest::keyClicks(edit(), QStringLiteral("a"));
  QTest::keyClick(edit(), Qt::Key_Return);
  QTest::keyClicks(edit(), QStringLiteral("b"));
  QTest::keyClick(edit(), Qt::Key_Tab);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(model().GetItemText(6, 5), QStringLiteral("6.5a\r\nb"));
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(6,6)"));
}

TEST_F(GridCtrlTest, MouseOpensEditsWhoseArrowsMoveTheCaret) {
  click(2, 3);
  EXPECT_FALSE(grid.IsEditing()) << "a click on another cell only moves the focus";
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(2,3)"));
  click(2, 3);
  ASSERT_TRUE(edit());
  EXPECT_EQ(edit()->textCursor().position(), 3) << "caret at the end";
  EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("2.3")) << "the text selected";
  // What is typed after the click replaces the text instead of joining it.
  QTest::keyClicks(edit(), QStringLiteral("1.89"));
  QTest::keyClick(edit(), Qt::Key_Tab);
  EXPECT_EQ(model().GetItemText(2, 3), QStringLiteral("1.89"));
  model().SetItemText(2, 3, QStringLiteral("2.3"));
  focus(2, 3);
  click(2, 3);
  ASSERT_TRUE(edit());
  QTest::keyClick(edit(), Qt::Key_End);
  QTest::keyClick(edit(), Qt::Key_Left);
  EXPECT_TRUE(grid.IsEditing()) << "arrows move the caret";
  EXPECT_EQ(edit()->textCursor().position(), 2);
  QTest::keyClicks(edit(), QStringLiteral("9"));
  QTest::keyClick(edit(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(model().GetItemText(2, 3), QStringLiteral("2.93"));
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(3,2)")) << "Ctrl+Down ends and moves on (into the range)";
}

// Enter in the editor breaks the line, as it should for texts; a number
// ended with it (or with blanks around it) is stored as the number alone,
// however the edit ends. Texts keep their line breaks.
TEST_F(GridCtrlTest, ANumberTypedWithALineBreakIsTheNumber) {
  struct Case {
    const char* name;
    QString typed;
    int endKey;  // 0: the focus leaves the edit
    QString stored;
  };
  const Case cases[] = {
      {"Enter then Tab", QStringLiteral("31.0\n"), Qt::Key_Tab, QStringLiteral("31.0")},
      {"Enter then the focus elsewhere", QStringLiteral("31.0\n"), 0, QStringLiteral("31.0")},
      {"two line breaks and blanks", QStringLiteral(" -2.5 \n\n"), Qt::Key_Tab, QStringLiteral("-2.5")},
      {"a text keeps its line break", QStringLiteral("fine\nsand"), Qt::Key_Tab, QStringLiteral("fine\r\nsand")},
      {"a number and a word stay as typed", QStringLiteral("31.0\nA"), Qt::Key_Tab, QStringLiteral("31.0\r\nA")},
  };
  for (const Case& c : cases) {
    focus(6, 4);
    typeLines(c.typed);
    ASSERT_TRUE(edit()) << c.name;
    if (c.endKey)
      QTest::keyClick(edit(), static_cast<Qt::Key>(c.endKey));
    else
      grid.EndEditing();  // what the focus leaving for another cell does
    EXPECT_FALSE(grid.IsEditing()) << c.name;
    EXPECT_EQ(model().GetItemText(6, 4), c.stored) << c.name;
  }
}

// Every line the editor holds stays in sight: after Enter the editor shows
// the number typed above the new line, so nobody types it again.
TEST_F(GridCtrlTest, TheEditorShowsEveryLineItHolds) {
  struct Case {
    const char* name;
    QString cellText;  // the cell's text before the edit
    bool byMouse;      // the edit opened by a click on the focused cell
    QString typed;     // '\n' is Enter
  };
  const Case cases[] = {
      {"a number, then Enter", QString(), false, QStringLiteral("1.90\n")},
      {"a number twice, Enter after each", QString(), false, QStringLiteral("1.90\n1.90\n")},
      {"four lines", QString(), false, QStringLiteral("fine\nsand\nwith\ngravel")},
      {"a cell of three lines opened by the mouse", QStringLiteral("1.90\r\n1.90\r\n"), true, QString()},
      {"a long second line", QString(), false, QStringLiteral("a\nsilty fine sand with some gravel")},
  };
  for (const Case& c : cases) {
    model().SetItemText(6, 4, c.cellText);
    focus(6, 4);
    if (c.byMouse) click(6, 4);
    typeLines(c.typed);
    ASSERT_TRUE(edit()) << c.name;
    QApplication::processEvents();
    const QString held = edit()->toPlainText();
    const QRect seen = edit()->viewport()->rect();
    QTextCursor at(edit()->document());
    for (QTextBlock b = edit()->document()->begin(); b.isValid(); b = b.next()) {
      at.setPosition(b.position());
      const QRect start = edit()->cursorRect(at);
      at.setPosition(b.position() + b.length() - 1);
      const QRect end = edit()->cursorRect(at);
      EXPECT_TRUE(seen.contains(start) && seen.contains(end))
          << c.name << ": line " << b.blockNumber() << " \"" << b.text().toStdString() << "\" at " << start.top() << "-"
          << end.bottom() << ", right " << end.right() << ", editor shows 0-" << seen.bottom() << " wide "
          << seen.width();
    }
    EXPECT_EQ(edit()->verticalScrollBar()->value(), 0) << c.name;
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing()) << c.name << " (" << held.toStdString() << ")";
  }
}

TEST_F(GridCtrlTest, FormulasEnteredInTheEditor) {
  model().SetItemText(2, 2, QStringLiteral("3"));
  focus(2, 4);
  type(QStringLiteral("=B2*2+?1"));
  QTest::keyClick(edit(), Qt::Key_Tab);
  EXPECT_EQ(model().GetItemFormula(2, 4), QStringLiteral("=B2*2+?1"));
  EXPECT_EQ(model().GetItemText(2, 4), QStringLiteral("7.400")) << "3 x 2 + D1 (the column of the cell)";

  ScriptedBoxes boxes;
  boxes.expect(GridMsg::kCircularFormula);
  focus(5, 5);
  type(QStringLiteral("=E5+1"));
  QTest::keyClick(edit(), Qt::Key_Tab);
  EXPECT_EQ(model().GetItemFormula(5, 5), QString());
  EXPECT_EQ(model().GetItemText(5, 5), QStringLiteral("5.5"));
}

TEST_F(GridCtrlTest, MouseSelectsCellsRowsColumnsAndEverything) {
  click(2, 1);
  click(5, 2, Qt::ShiftModifier);
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(2,1)-(5,3)")) << "shift+click from the focus";
  click(8, 6, Qt::ControlModifier);
  EXPECT_TRUE(model().IsCellSelected(8, 6));
  EXPECT_TRUE(model().IsCellSelected(2, 1)) << "ctrl+click adds";

  // Dragging from (6,1) to (7,4); typing meanwhile opens no edit.
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(6, 1));
  QTest::mouseMove(grid.viewport(), centre(7, 4));
  QTest::keyClicks(&grid, QStringLiteral("7"));
  EXPECT_FALSE(grid.IsEditing());
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(7, 4));
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(6,1)-(7,4)"));
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(7,4)"));

  // The heading of column 3 selects the column, focus in its first body row.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(80 + 2 * 80 + 40, 12));
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(1,2)-(19,3)"))
      << "column 3 and the merged range it cuts";
  EXPECT_EQ(str(grid.GetFocusCell()), QStringLiteral("(1,3)"));
  // The row heading selects the row, the corner everything.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 25 + 9 * 25 + 12));
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(10,1)-(10,7)"));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
  EXPECT_EQ(str(model().GetSelectedCellRange()), QStringLiteral("(1,1)-(19,7)"));
  EXPECT_FALSE(model().IsCellSelected(0, 3)) << "headings stay unselected";
}

TEST_F(GridCtrlTest, ListModeSortsOnHeadingClicksAndTheGridFontReachesEveryCell) {
  CGridModel& g = model();
  g.SplitCells(3, 2, 4, 3);
  const QStringList values = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
  g.SetRowCount(4);
  for (int i = 0; i < 3; ++i) g.SetItemText(1 + i, 2, values[i]);
  g.m_bListMode = true;
  grid.Refresh();
  const QPoint heading(80 + 80 + 40, 12);
  const auto column = [&] {
    return QStringList{g.GetItemText(1, 2), g.GetItemText(2, 2), g.GetItemText(3, 2)}.join(QString());
  };
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, heading);
  EXPECT_EQ(column(), QStringLiteral("abc"));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, heading);
  EXPECT_EQ(column(), QStringLiteral("cba"));
  // A body press selects the whole row in list mode.
  click(2, 3);
  EXPECT_EQ(str(g.GetSelectedCellRange()), QStringLiteral("(2,1)-(2,7)"));

  GridLogFont f;
  f.lfHeight = -16;
  f.lfFaceName = QStringLiteral("黑体");
  grid.SetDefaultFont(f);
  EXPECT_EQ(*g.GetItemFont(3, 5), f);
  EXPECT_EQ(*g.GetItemFont(0, 0), f);
  EXPECT_EQ(g.m_lfDefault, f);
  EXPECT_GT(g.m_nTextMargin, 0) << "the width of a blank";
}

TEST_F(GridCtrlTest, BordersInTheHeadingsResizeColumnsAndRows) {
  GridSignals sig(model());
  const auto drag = [&](QPoint from, QPoint to) {
    QTest::mouseMove(grid.viewport(), from);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(grid.viewport(), to);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, to);
  };
  // Column 2 spans x = 160 .. 239; its border is taken just left of 240.
  QTest::mouseMove(grid.viewport(), QPoint(239, 10));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
  drag(QPoint(239, 10), QPoint(270, 10));
  EXPECT_EQ(model().GetColumnWidth(2), 110) << "the pointer's x less the column's left edge";
  EXPECT_EQ(sig.modified, 1);
  // Just right of a border the column to the left is meant; the drag stops
  // at that column's left edge (width 0).
  drag(QPoint(80 + 80 + 110 + 1, 10), QPoint(100, 10));
  EXPECT_EQ(model().GetColumnWidth(2), 0);
  EXPECT_EQ(model().GetColumnWidth(3), 80);
  model().SetColumnWidth(2, 80);
  grid.Refresh();
  // A row border in the fixed column: row 2 spans y = 50 .. 74.
  QTest::mouseMove(grid.viewport(), QPoint(40, 74));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_OVER_ROW_DIVIDE);
  drag(QPoint(40, 74), QPoint(40, 95));
  EXPECT_EQ(model().GetRowHeight(2), 45);
  QTest::mouseMove(grid.viewport(), QPoint(40, 60));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
  // A double-click on a border fits the column to its texts.
  model().SetItemText(5, 4, QStringLiteral("一段很长的备注文字"));
  const QPoint border(80 * 5 - 1, 10);
  QTest::mouseMove(grid.viewport(), border);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, border);
  EXPECT_EQ(model().GetColumnWidth(4), grid.MeasureCellText(5, 4).width());
  EXPECT_GT(model().GetColumnWidth(4), 100);
}

TEST_F(GridCtrlTest, WheelAndAutoScroll) {
  QWheelEvent down(QPointF(300, 150), grid.viewport()->mapToGlobal(QPointF(300, 150)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  grid.SetMouseScrollLines(3);
  QApplication::sendEvent(grid.viewport(), &down);
  EXPECT_EQ(str(grid.GetTopleftNonFixedCell()), QStringLiteral("(4,1)")) << "a notch scrolls three rows";

  // Holding the button below the window scrolls and extends the selection.
  grid.OnVScroll(CGridCtrl::SB_TOP);
  const QPoint start = centre(2, 1), below(start.x(), grid.viewport()->height() + 20);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(grid.viewport(), below);
  // The auto-scroll timer runs while the button is held: its ticks, not a
  // time, decide when the selection has come far enough.
  waitFor([&] { return grid.verticalScrollBar()->value() > 0 && model().GetSelectedCellRange().GetMaxRow() > 12; });
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_GT(grid.verticalScrollBar()->value(), 0);
  EXPECT_GT(model().GetSelectedCellRange().GetMaxRow(), 12);
  EXPECT_EQ(model().GetSelectedCellRange().GetMinRow(), 2);
}

TEST_F(GridCtrlTest, ClipboardRoundTripsAndSpreadsheetText) {
  QClipboard* cb = QGuiApplication::clipboard();
  model().SetItemText(6, 2, QStringLiteral("含水率\r\n(%)"));
  model().SetItemText(6, 3, QString());
  focus(6, 1);
  grid.SetSelectedRange(6, 1, 7, 3);
  EXPECT_TRUE(grid.CanCopy());
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(cb->text(), QStringLiteral("6.1\t\"含水率\n(%)\"\t\n7.1\t7.2\t7.3"));

  // Pasting it elsewhere gives back the same cells.
  focus(10, 4);
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(model().GetItemText(10 + r, 4 + c), model().GetItemText(6 + r, 1 + c)) << r << "," << c;

  // Text from a spreadsheet: commas stay, empty cells stay, CR LF, a
  // read-only cell inside the block keeps its value.
  model().SetItemState(13, 2, GIS_READONLY);
  cb->setText(QStringLiteral("1,5\t\t3\r\nx\ty\tz\r\n"));
  focus(12, 1);
  grid.PasteFromClipboard();
  EXPECT_EQ(model().GetItemText(12, 1), QStringLiteral("1,5"));
  EXPECT_EQ(model().GetItemText(12, 2), QString());
  EXPECT_EQ(model().GetItemText(12, 3), QStringLiteral("3"));
  EXPECT_EQ(model().GetItemText(13, 1), QStringLiteral("x"));
  EXPECT_EQ(model().GetItemText(13, 2), QStringLiteral("13.2"));
  EXPECT_EQ(model().GetItemText(13, 3), QStringLiteral("z"));
  EXPECT_FALSE(model().GetItemText(13, 3).contains(u'\r'));

  // Cut empties the selected editable cells; read-only focus cannot paste.
  grid.SetSelectedRange(15, 1, 15, 2);
  QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(cb->text(), QStringLiteral("15.1\t15.2"));
  EXPECT_EQ(model().GetItemText(15, 1), QString());
  focus(13, 2);
  EXPECT_FALSE(grid.CanPaste());
  model().SetEditable(false);
  EXPECT_FALSE(grid.CanCut());
}

TEST_F(GridCtrlTest, FocusSelectionAndPageBreakMarksOnScreen) {
  QPixmap marker(8, 8);
  marker.fill(Qt::red);
  grid.SetImageList({marker});
  model().InsertPageBreak(6);
  focus(2, 2);
  grid.SetSelectedRange(5, 4, 5, 5);
  const QImage img = grid.viewport()->grab().toImage();
  QRect r;
  ASSERT_TRUE(grid.GetCellRect(2, 2, &r));
  EXPECT_EQ(QColor(img.pixel(r.left(), r.center().y())), QColor(Qt::black)) << "focus frame";
  EXPECT_EQ(QColor(img.pixel(r.right() - 1, r.top())), QColor(Qt::black));
  ASSERT_TRUE(grid.GetCellRect(5, 4, &r));
  const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(QColor(img.pixel(r.left() + 3, r.top() + 3)), highlight) << "selected cell";
  ASSERT_TRUE(grid.GetCellRect(7, 4, &r));
  EXPECT_EQ(QColor(img.pixel(r.left() + 3, r.top() + 3)), QColor(Qt::white)) << "plain cell";
  ASSERT_TRUE(grid.GetCellRect(6, 0, &r));
  EXPECT_EQ(QColor(img.pixel(r.left() + 4, r.top() + 4)), QColor(Qt::red)) << "page-break mark";
}

// Drag and drop follows the table view's switch: off, a press on the
// selection selects and dropped text is refused; on, a press on the selection
// of a focused grid waits for a drag (a release without one clears the
// selection), the cell under a drop is highlighted and takes the text.
TEST_F(GridCtrlTest, DragAndDropOnlyWhereSwitchedOn) {
  auto drop = [this](QEvent::Type type, int row, int col, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at = centre(row, col);
    if (type == QEvent::DragEnter) {
      QDragEnterEvent e(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(grid.viewport(), &e);
      return e.isAccepted();
    }
    if (type == QEvent::DragMove) {
      QDragMoveEvent e(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(grid.viewport(), &e);
      return e.isAccepted();
    }
    QDropEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &e);
    return e.isAccepted();
  };
  grid.setFocus();
  QApplication::processEvents();

  // Off (the table view's setting): dragging selects, drops are refused.
  model().SetDragDrop(false);
  grid.SetSelectedRange(2, 4, 2, 5);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 4));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 4));
  EXPECT_FALSE(drop(QEvent::DragEnter, 6, 5, QStringLiteral("x")));
  EXPECT_FALSE(drop(QEvent::Drop, 6, 5, QStringLiteral("x")));
  EXPECT_EQ(model().GetItemText(6, 5), QStringLiteral("6.5"));

  // On: a press on the selection waits for a drag; a release clears the selection.
  model().SetDragDrop(true);
  grid.setFocus();
  grid.SetSelectedRange(2, 4, 2, 5);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 5));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_PREPARE_DRAG);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 5));
  EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
  EXPECT_FALSE(model().IsCellSelected(2, 4));

  // The cell under the drag is highlighted; a fixed cell is no target; the drop pastes.
  EXPECT_TRUE(drop(QEvent::DragEnter, 6, 5, QStringLiteral("a\tb")));
  EXPECT_EQ(str(grid.DropCell()), QStringLiteral("(6,5)"));
  EXPECT_TRUE(model().GetItemState(6, 5) & GIS_DROPHILITED);
  EXPECT_FALSE(drop(QEvent::DragMove, 0, 5, QStringLiteral("a\tb")));
  EXPECT_FALSE(model().GetItemState(6, 5) & GIS_DROPHILITED);
  EXPECT_TRUE(drop(QEvent::DragMove, 7, 5, QStringLiteral("a\tb")));
  EXPECT_TRUE(drop(QEvent::Drop, 7, 5, QStringLiteral("a\tb")));
  EXPECT_EQ(model().GetItemText(7, 5), QStringLiteral("a"));
  EXPECT_EQ(model().GetItemText(7, 6), QStringLiteral("b"));
  EXPECT_FALSE(model().GetItemState(7, 5) & GIS_DROPHILITED);
  EXPECT_EQ(str(grid.DropCell()), QStringLiteral("(-1,-1)"));
  // A read-only cell takes nothing.
  model().SetItemState(9, 2, model().GetItemState(9, 2) | GIS_READONLY);
  EXPECT_FALSE(drop(QEvent::DragMove, 9, 2, QStringLiteral("z")));
  EXPECT_FALSE(drop(QEvent::Drop, 9, 2, QStringLiteral("z")));
  EXPECT_EQ(model().GetItemText(9, 2), QStringLiteral("9.2"));
}
