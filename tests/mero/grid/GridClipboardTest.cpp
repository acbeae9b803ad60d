/*
 * Checks the way between clipboard text and grid cells in both directions. ParseGridClipboardText
 * splits text into rows of values, BuildGridClipboardText writes the selection of a CGridModel,
 * and PasteValuesAt puts parsed rows into the grid. The parsed rows are compared through show(),
 * which flattens them into one readable string.
 */
#include <gtest/gtest.h>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridClipboard.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// Two rows become "[a][b]/[c][d]". The brackets make empty values visible, and no rows at all give
// an empty string.
QString show(const QVector<QStringList>& rows) {
  QStringList out;
  for (const QStringList& r : rows) {
    QStringList cells;
    // The value is copied because replace() changes it in place. A line break inside a cell is
    // spelled out as \r\n.
    for (QString v : r) cells << u'[' + v.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")) + u']';
    out << cells.join(QString());
  }
  return out.join(u'/');
}

}  // namespace

TEST(GridClipboardText, ReadsWhatSpreadsheetsPutOnTheClipboard) {
  struct Case {
    const char* name;
    QString text;
    QString expected;
  };
  // A quote opens a quoted value only at its start, so 5" stays as it is. Inside quotes, tabs and
  // line ends belong to the value, a doubled quote stands for one, and LF becomes CR LF. Empty
  // lines count only if a value follows: "a\n\nb" has three rows, "a\n\n\n" just one.
  const Case cases[] = {
      {"Excel block, CR LF and a final line end", QStringLiteral("a\tb\r\nc\td\r\n"), QStringLiteral("[a][b]/[c][d]")},
      {"LibreOffice block, LF", QStringLiteral("a\tb\nc\td\n"), QStringLiteral("[a][b]/[c][d]")},
      {"a comma stays in its value", QStringLiteral("1,5\t2\n"), QStringLiteral("[1,5][2]")},
      {"repeated tabs keep the empty cells", QStringLiteral("1\t\t3\n\t\t\n"), QStringLiteral("[1][][3]/[][][]")},
      {"a tab at the end is an empty last value", QStringLiteral("x\t"), QStringLiteral("[x][]")},
      {"quoted multi-line cell", QStringLiteral("\"含水率\n(%)\"\t2\r\n"), QStringLiteral("[含水率\\r\\n(%)][2]")},
      {"quoted tab and doubled quotes", QStringLiteral("\"a\tb\"\t\"say \"\"hi\"\"\""),
       QStringLiteral("[a\tb][say \"hi\"]")},
      {"a quote inside a plain value is text", QStringLiteral("5\"\t6"), QStringLiteral("[5\"][6]")},
      {"an unclosed quote is taken literally", QStringLiteral("\"abc\tdef"), QStringLiteral("[\"abc][def]")},
      {"values are trimmed", QStringLiteral("  12.5 \t ZK1-1\r\n"), QStringLiteral("[12.5][ZK1-1]")},
      {"an empty line inside the block is one empty value", QStringLiteral("a\n\nb"), QStringLiteral("[a]/[]/[b]")},
      {"blank lines at the end paste nothing", QStringLiteral("a\n\n\n"), QStringLiteral("[a]")},
      {"nothing", QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(show(ParseGridClipboardText(c.text)), c.expected) << c.name;
}

TEST(GridClipboardText, BuildsTheSelectionForSpreadsheets) {
  CGridModel g(5, 5, 1, 1);
  g.SetItemText(1, 1, QStringLiteral("a"));
  g.SetItemText(1, 3, QStringLiteral("c"));
  g.SetItemText(2, 1, QStringLiteral("含水率\r\n(%)"));
  g.SetItemText(2, 2, QStringLiteral("say \"hi\""));
  g.SetItemText(2, 3, QStringLiteral("\"q"));
  g.SetItemText(3, 2, QStringLiteral("unselected"));
  EXPECT_TRUE(BuildGridClipboardText(g).isNull()) << "nothing selected";

  g.SetSelectedRange(1, 1, 2, 3);  // (1,2) is selected and empty
  // The line break puts its cell in quotes and is written as LF. A text starting with a quote is
  // quoted too, with the quote doubled, while quotes further inside stay plain.
  EXPECT_EQ(BuildGridClipboardText(g), QStringLiteral("a\t\tc\n\"含水率\n(%)\"\tsay \"hi\"\t\"\"\"q\""));

  // Cells of the bounding range that are not selected give empty values.
  g.SetSelectedRange(-1, -1, -1, -1);
  // The range of -1 values above clears the old selection, so only these two cells are selected.
  g.SetItemState(1, 1, GIS_SELECTED);
  g.SetItemState(1, 3, GIS_SELECTED);
  EXPECT_EQ(BuildGridClipboardText(g), QStringLiteral("a\t\tc"));

  // What is built reads back cell for cell.
  g.SetSelectedRange(1, 1, 2, 3);
  EXPECT_EQ(show(ParseGridClipboardText(BuildGridClipboardText(g))),
            QStringLiteral("[a][][c]/[含水率\\r\\n(%)][say \"hi\"][\"q]"));
}

TEST(GridModelPaste, ValuesLandCellForCellAndSkipReadOnlyCells) {
  CGridModel g(5, 5, 1, 1);
  GridSignals sig(g);
  g.SetItemText(2, 2, QStringLiteral("locked"));
  g.SetItemState(2, 2, GIS_READONLY);
  g.SetItemText(1, 2, QStringLiteral("old"));
  // A1 is the cell (1,1), which the paste sets to 1.
  g.SetItemFormula(3, 1, QStringLiteral("=A1*2"));

  const QVector<QStringList> block = {
      {QStringLiteral("1"), QString(), QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("beyond")},
      {QStringLiteral("4"), QStringLiteral("5")},
      {QStringLiteral("7")}};
  // "beyond" would fall into column 5 and is dropped. The 7 lands on the formula cell, which keeps
  // its formula and shows 1 * 2.
  EXPECT_TRUE(g.PasteValuesAt(1, 1, block));
  EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("1"));
  EXPECT_EQ(g.GetItemText(1, 2), QString()) << "an empty value empties its cell";
  EXPECT_EQ(g.GetItemText(1, 4), QStringLiteral("x"));
  EXPECT_EQ(g.GetItemText(2, 2), QStringLiteral("locked")) << "read-only cells keep their text";
  EXPECT_EQ(g.GetItemText(2, 1), QStringLiteral("4"));
  EXPECT_EQ(g.GetItemText(3, 1), QStringLiteral("2.000")) << "formula cells show their result again";
  // The setup calls report nothing, although the signals were already attached, and the whole
  // block counts as one edit.
  EXPECT_EQ(sig.modified, 1);

  // The target itself must be editable.
  EXPECT_FALSE(g.PasteValuesAt(2, 2, block));
  EXPECT_FALSE(g.PasteValuesAt(9, 9, block));
  // With editing switched off for the grid, even a target that took values before is refused. None
  // of the refused pastes adds a report.
  g.SetEditable(false);
  EXPECT_FALSE(g.PasteValuesAt(1, 1, block));
  EXPECT_EQ(sig.modified, 1);
}
