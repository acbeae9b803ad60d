#include <gtest/gtest.h>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridMessages.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// A 10 x 10 grid with its letter row and number column fixed.
struct Sheet {
  CGridModel g{10, 10, 1, 1};
  GridSignals sig{g};

  // Enters text into the cell named like "B5".
  void enter(const char* name, const QString& text) {
    int row = 0, col = 0;
    ASSERT_TRUE(ParseCellName(QString::fromLatin1(name), &row, &col)) << name;
    g.OnEndEditCell(row, col, text);
  }
  QString text(const char* name) const {
    int row = 0, col = 0;
    ParseCellName(QString::fromLatin1(name), &row, &col);
    return g.GetItemText(row, col);
  }
  QString formula(const char* name) const {
    int row = 0, col = 0;
    ParseCellName(QString::fromLatin1(name), &row, &col);
    return g.GetItemFormula(row, col);
  }
};

}  // namespace

TEST(GridFormulaCells, EntryStoresTheFormulaAndShowsItsResult) {
  Sheet s;
  s.enter("A1", QStringLiteral("  =1+2"));
  EXPECT_EQ(s.formula("A1"), QStringLiteral("=1+2"));
  EXPECT_EQ(s.text("A1"), QStringLiteral("3.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());
  EXPECT_TRUE(s.g.IsModified());

  // A plain entry over a formula cell gives way to the formula's result.
  s.enter("A1", QStringLiteral("7"));
  EXPECT_EQ(s.text("A1"), QStringLiteral("3.000"));

  // A lone "=" is stored; it fails with the evaluator's message and shows
  // nothing rather than an old value.
  s.enter("B1", QStringLiteral("old"));
  s.enter("B1", QStringLiteral("="));
  EXPECT_EQ(s.formula("B1"), QStringLiteral("="));
  EXPECT_EQ(s.text("B1"), QString());
  EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kFormulaError});
}

TEST(GridFormulaCells, CircularFormulasAreRefused) {
  struct Case {
    const char* name;
    QVector<QPair<const char*, const char*>> before;  // cell, entry
    const char* cell;
    const char* entry;
  };
  const Case cases[] = {
      {"reads its own cell", {}, "B5", "=B5+1"},
      {"through another formula", {{"A1", "=B1"}}, "B1", "=A1*2"},
      {"through a chain", {{"A1", "=B1"}, {"B1", "=C1+1"}}, "C1", "=A1"},
      {"inside a range", {}, "A5", "=A1:A9"},
      {"through a range of another formula", {{"C2", "=B1:B9"}}, "B4", "=C2"},
      {"through the current-row placeholder", {}, "B5", "=?5+1"},
      {"through a placeholder in another cell", {{"D3", "=C?*2"}}, "C3", "=D3"},
  };
  for (const Case& c : cases) {
    Sheet s;
    for (const auto& [cell, entry] : c.before) s.enter(cell, QString::fromLatin1(entry));
    s.enter(c.cell, QStringLiteral("kept"));
    s.g.SetModified(false);
    s.sig.messages.clear();
    s.enter(c.cell, QString::fromLatin1(c.entry));
    EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kCircularFormula}) << c.name;
    EXPECT_EQ(s.formula(c.cell), QString()) << c.name;
    EXPECT_EQ(s.text(c.cell), QStringLiteral("kept")) << c.name;
    EXPECT_FALSE(s.g.IsModified()) << c.name;
  }
  // Naming a cell twice, or reaching it along two paths, is no circle.
  Sheet s;
  s.enter("C5", QStringLiteral("4"));
  s.enter("B5", QStringLiteral("=C5+C5"));
  s.enter("D5", QStringLiteral("=B5+C5"));
  EXPECT_EQ(s.text("D5"), QStringLiteral("12.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());
}

TEST(GridFormulaCells, RecalculationFollowsDependencies) {
  Sheet s;
  // Each formula reads cells further down or right, so a single row-major
  // pass would leave stale results.
  s.enter("A1", QStringLiteral("=B1*2"));
  s.enter("B1", QStringLiteral("=C1+1"));
  s.enter("C1", QStringLiteral("4"));
  EXPECT_EQ(s.text("B1"), QStringLiteral("5.000"));
  EXPECT_EQ(s.text("A1"), QStringLiteral("10.000"));
  // Entering a formula updates the formulas that read its cell.
  s.enter("B1", QStringLiteral("=C1*10"));
  EXPECT_EQ(s.text("A1"), QStringLiteral("80.000"));

  // A column chain from the bottom up, and a range over formula cells.
  for (int r = 1; r < 9; ++r) s.g.OnEndEditCell(r, 5, QStringLiteral("=E%1+1").arg(r + 1));
  s.enter("F1", QStringLiteral("=E1:E9"));
  s.enter("E9", QStringLiteral("1"));
  EXPECT_EQ(s.text("E1"), QStringLiteral("9.000"));
  EXPECT_EQ(s.text("F1"), QStringLiteral("45.000"));
  s.enter("E9", QStringLiteral("2"));
  EXPECT_EQ(s.text("E1"), QStringLiteral("10.000"));
  EXPECT_EQ(s.text("F1"), QStringLiteral("54.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());
}

// Many formulas reading one range of formulas (a total on every row) are
// recalculated from that range's sum, each after every formula in it: a
// change, a failure and a cycle inside the range reach all of them alike.
TEST(GridFormulaCells, FormulasSharingARangeOfFormulasFollowIt) {
  Sheet s;
  for (int r = 1; r <= 9; ++r) {
    s.g.SetItemText(r, 1, QString::number(r));
    s.g.SetItemFormula(r, 2, QStringLiteral("=A?*2"));
    s.g.SetItemFormula(r, 3, QStringLiteral("=B1:B9+A?"));  // the column's total and the row's number
    s.g.SetItemFormula(r, 4, QStringLiteral("=B?:C?"));     // a row range over both
  }
  s.g.RecalculateFormulas();
  EXPECT_EQ(s.text("C1"), QStringLiteral("91.000"));
  EXPECT_EQ(s.text("C9"), QStringLiteral("99.000"));
  EXPECT_EQ(s.text("D9"), QStringLiteral("117.000"));
  s.enter("A5", QStringLiteral("10"));
  EXPECT_EQ(s.text("C1"), QStringLiteral("101.000"));
  EXPECT_EQ(s.text("C5"), QStringLiteral("110.000"));
  EXPECT_EQ(s.text("D5"), QStringLiteral("130.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());

  // A failure inside the range empties every reader, told once.
  s.enter("B3", QStringLiteral("=1/0"));
  EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kDivideByZero});
  for (const char* cell : {"B3", "C1", "C9", "D1", "D9"}) EXPECT_EQ(s.text(cell), QString()) << cell;
  EXPECT_EQ(s.text("B4"), QStringLiteral("8.000"));
  s.sig.messages.clear();
  s.enter("B3", QStringLiteral("=A3*2"));
  EXPECT_EQ(s.text("C1"), QStringLiteral("101.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());

  // A cycle through the shared range (as a file may bring one): the range's
  // readers and the formula that closes it fail, the rest stands.
  s.g.SetItemFormula(2, 2, QStringLiteral("=C1"));
  s.g.RecalculateFormulas();
  EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kCircularFormula});
  for (const char* cell : {"B2", "C1", "C9", "D2"}) EXPECT_EQ(s.text(cell), QString()) << cell;
  EXPECT_EQ(s.text("B1"), QStringLiteral("2.000"));
  EXPECT_EQ(s.text("D1"), QString());  // reads C1
}

TEST(GridFormulaCells, FailuresShowNoStaleValueAndAreReportedOnce) {
  Sheet s;
  s.enter("B1", QStringLiteral("6"));
  s.enter("C1", QStringLiteral("3"));
  s.enter("A1", QStringLiteral("=B1/C1"));
  s.enter("D1", QStringLiteral("=A1+1"));
  s.enter("E1", QStringLiteral("=D1*2"));
  EXPECT_EQ(s.text("E1"), QStringLiteral("6.000"));
  s.sig.messages.clear();
  s.enter("C1", QStringLiteral("0"));
  // The division fails; the cells that read it fail with it, silently.
  EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kDivideByZero});
  EXPECT_EQ(s.text("A1"), QString());
  EXPECT_EQ(s.text("D1"), QString());
  EXPECT_EQ(s.text("E1"), QString());
  s.sig.messages.clear();
  s.enter("C1", QStringLiteral("2"));
  EXPECT_EQ(s.text("E1"), QStringLiteral("8.000"));
  EXPECT_TRUE(s.sig.messages.isEmpty());

  struct Case {
    QString entry;
    QStringList messages;
  };
  const Case cases[] = {
      {"=SQRT(-1)", {GridMsg::kFormulaError}},
      {"=LOG(0)", {GridMsg::kFormulaError}},
      {"=1/0", {GridMsg::kDivideByZero}},
      {"=1+", {GridMsg::kFormulaError}},
      {"=" + QStringLiteral("(").repeated(18) + "1" + QStringLiteral(")").repeated(18),
       {GridMsg::kStackOverflow, GridMsg::kFormulaError}},
  };
  for (const Case& c : cases) {
    Sheet t;
    t.enter("A2", QStringLiteral("5"));
    t.enter("A2", c.entry);
    EXPECT_EQ(t.sig.messages, c.messages) << c.entry.toStdString();
    EXPECT_EQ(t.text("A2"), QString()) << c.entry.toStdString();
  }

  // Several broken formulas in one pass give each message once.
  Sheet m;
  m.g.SetItemFormula(1, 1, QStringLiteral("=1+"));
  m.g.SetItemFormula(2, 1, QStringLiteral("=*2"));
  m.g.SetItemFormula(3, 1, QStringLiteral("=1/0"));
  m.g.RecalculateFormulas();
  EXPECT_EQ(m.sig.messages, (QStringList{GridMsg::kFormulaError, GridMsg::kDivideByZero}));
}

TEST(GridFormulaCells, StructureEditsRewriteAndRecalculate) {
  Sheet s;
  for (int r = 1; r <= 4; ++r) s.g.SetItemText(r, 1, QString::number(r));
  s.enter("A5", QStringLiteral("=A1:A4"));
  EXPECT_EQ(s.text("A5"), QStringLiteral("10.000"));
  s.g.DeleteRow(2);
  EXPECT_EQ(s.formula("A4"), QStringLiteral("=A1:A3"));
  EXPECT_EQ(s.text("A4"), QStringLiteral("8.000"));
  s.g.InsertRow(QString(), 1);
  EXPECT_EQ(s.formula("A5"), QStringLiteral("=A2:A4"));
  EXPECT_EQ(s.text("A5"), QStringLiteral("8.000"));
  s.g.InsertColumn(QString(), GRID_FMT_DEFAULT, 1);
  EXPECT_EQ(s.formula("B5"), QStringLiteral("=B2:B4"));
  EXPECT_TRUE(s.sig.messages.isEmpty());

  // A deletion that turns a reference onto its own cell: the cycle is
  // reported and shows no value.
  Sheet t;
  t.enter("B3", QStringLiteral("2"));
  t.enter("B2", QStringLiteral("=B3"));
  t.g.DeleteRow(3);
  EXPECT_EQ(t.formula("B2"), QStringLiteral("=B2"));
  EXPECT_EQ(t.text("B2"), QString());
  EXPECT_EQ(t.sig.messages, QStringList{GridMsg::kCircularFormula});
}

TEST(GridFormulaCells, EditsOfCellsRecalculate) {
  Sheet s;
  s.enter("A1", QStringLiteral("2"));
  s.enter("B1", QStringLiteral("=A1*3"));
  s.g.SetFocusCell(1, 1);
  s.g.ClearCell(1, 1);
  EXPECT_EQ(s.text("B1"), QStringLiteral("0.000"));
  s.g.PasteTextAt(1, 1, QStringLiteral("5"));
  EXPECT_EQ(s.text("B1"), QStringLiteral("15.000"));
  s.g.SetSelectedRange(1, 1, 1, 2);
  s.g.ClearSelectedCells();
  // The formula cell was emptied too and shows its result again.
  EXPECT_EQ(s.text("B1"), QStringLiteral("0.000"));
  EXPECT_EQ(s.formula("B1"), QStringLiteral("=A1*3"));
}

TEST(GridFormulaCells, EvaluateFormulaAndCellNumbers) {
  Sheet s;
  s.g.SetItemText(1, 2, QStringLiteral("2.5"));
  int code = 7;
  EXPECT_EQ(s.g.EvaluateFormula(QStringLiteral("  "), &code, 1, 1), 0.0);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(s.g.EvaluateFormula(QStringLiteral("=1+1"), &code, 1, 1), 2.0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(s.g.EvaluateFormula(QStringLiteral("=B?*2"), &code, 1, 1), 5.0);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(s.g.EvaluateFormula(QStringLiteral("=B1:C2"), &code, 1, 1), 0.0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s.sig.messages, QStringList{GridMsg::kFormulaError});

  struct Case {
    const char* text;
    double value;
    bool success;
  };
  const Case cases[] = {{"", 0, true},  {" .5 ", 0.5, true}, {"12.5 kPa", 12.5, true},
                        {"-3", -3, true}, {"-", 0, false},     {"+x", 0, false},
                        {"word", 0, true}};
  for (const Case& c : cases) {
    s.g.SetItemText(2, 2, QString::fromUtf8(c.text));
    double v = 99;
    bool ok = !c.success;
    EXPECT_TRUE(s.g.GetCellNumber(2, 2, &v, &ok));
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(ok, c.success) << c.text;
  }
}
