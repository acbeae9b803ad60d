/*
 * Runs the formula functions on plain strings, with no grid behind them. Most checks are tables of
 * cases: an expression is compiled to a program, the program is evaluated against a small map of
 * cell texts, and the value and error kind are compared with the expected ones. The later tests
 * cover the text side: filling in the "?" placeholders, converting between column numbers and
 * letters, moving references when rows or columns change, and reading numbers out of cell text.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>
#include <utility>

#include "mero/grid/GridFormula.h"
#include "mero/grid/GridTestUtil.h"

namespace {

// Cell texts by name; every other cell is empty.
class Cells : public IFormulaCellSource {
 public:
  // Keys must be spelled as CellNumber builds them, capital letters then the row, like "B1". A
  // name not found yields an empty text, which counts as 0.
  QHash<QString, QString> texts;
  QStringList failed;  // cells holding a failed formula
  bool CellNumber(int nRow, int nCol, double* pValue) const override {
    const QString name = ColumnLetters(nCol) + QString::number(nRow);
    // Tested before the text is looked up, so a failed cell gives no number even if it also has a
    // text. Evaluation turns this false into FormulaError::Dependency, for a single cell (E9) as
    // for a range over it (E8:E10).
    if (failed.contains(name)) return false;
    *pValue = CellTextNumber(texts.value(name));
    return true;
  }
};

// Lets a mismatch print as words instead of enumerator numbers. A new FormulaError value needs a
// case here, or it shows as "?".
const char* errorName(FormulaError e) {
  switch (e) {
    case FormulaError::None: return "none";
    case FormulaError::Syntax: return "syntax";
    case FormulaError::StackOverflow: return "stack overflow";
    case FormulaError::DivideByZero: return "divide by zero";
    case FormulaError::Domain: return "domain";
    case FormulaError::Circular: return "circular";
    case FormulaError::Dependency: return "dependency";
  }
  return "?";
}

// Wraps inner in n pairs: open "ABS(", inner "1", close ")" and n = 2 give "ABS(ABS(1))".
QString nested(const QString& open, const QString& inner, const QString& close, int n) {
  return open.repeated(n) + inner + close.repeated(n);
}

}  // namespace

TEST(GridFormula, EvaluatesTheLanguage) {
  struct Case {
    QString expr;
    double value;
    FormulaError error;
  };
  const FormulaError ok = FormulaError::None;
  // Some expected values are easy to misread. "-2^2" is 4 because the sign binds before the power,
  // and POW10(2) is 2 to the tenth, 1024. The trigonometric values repeat the short pi 3.1415926,
  // since a full pi would miss the 1e-9 tolerance. B1:D1 is 2 + 3 + 0, as the "x" in D1 counts 0.
  // The nesting limits fit one held entry for each open parenthesis and two for each "ABS(" or
  // pending "^", while "+" is worked off as it goes, so 200 of them pass.
  const Case cases[] = {
      // precedence and associativity
      {"1+2*3", 7, ok},
      {"(1+2)*3", 9, ok},
      {"2^3^2", 512, ok},
      {"-2^2", 4, ok},
      {"2^-2", 0.25, ok},
      {"2--3", 5, ok},
      {"2*-3", -6, ok},
      {"10-4-3", 3, ok},
      {"8/4/2", 1, ok},
      {" 1 + 2 ", 3, ok},
      // numbers
      {"5.", 5, ok},
      {".5", 0.5, ok},
      {"1E3", 1000, ok},
      {"1.5e-2", 0.015, ok},
      {"2E", 2, ok},
      {"1E1234", 0, FormulaError::Syntax},
      {".", 0, FormulaError::Syntax},
      // functions, trigonometry in degrees
      {"COS(60)", std::cos(60 * 3.1415926 / 180.0), ok},
      {"sin(30)", std::sin(30 * 3.1415926 / 180.0), ok},
      {"TAN(45)", std::tan(45 * 3.1415926 / 180.0), ok},
      {"COSH(180)", std::cosh(3.1415926), ok},
      {"SINH(90)", std::sinh(90 * 3.1415926 / 180.0), ok},
      {"TANH(45)", std::tanh(45 * 3.1415926 / 180.0), ok},
      {"ACOS(0.5)", std::acos(0.5), ok},
      {"ASIN(1)", std::asin(1.0), ok},
      {"ATAN(1)", std::atan(1.0), ok},
      {"POW10(2)", 1024, ok},
      {"ROUND(2.5)", 3, ok},
      {"ROUND(-2.5)", -3, ok},
      {"ROUND(0)", 0, ok},
      {"TRUNC(-2.7)", -2, ok},
      {"ABS(-3)", 3, ok},
      {"SQR(3)", 9, ok},
      {"SQRT(16)", 4, ok},
      {"EXP(0)", 1, ok},
      {"LOG(1)", 0, ok},
      {"LOG10(1000)", 3, ok},
      {"SQRT(SQRT(16))+1", 3, ok},
      // syntax errors
      {"--2", 0, FormulaError::Syntax},
      {"+2", 0, FormulaError::Syntax},
      {"SQRT 16", 0, FormulaError::Syntax},
      {"SINX(30)", 0, FormulaError::Syntax},
      {"2,5", 0, FormulaError::Syntax},
      {"(1+2", 0, FormulaError::Syntax},
      {"1+", 0, FormulaError::Syntax},
      {"", 0, FormulaError::Syntax},
      {QStringLiteral("1+二"), 0, FormulaError::Syntax},
      // results that are no numbers are errors now, not huge values or NaN
      {"1/0", 0, FormulaError::DivideByZero},
      {"1/(2-2)", 0, FormulaError::DivideByZero},
      {"SQRT(-1)", 0, FormulaError::Domain},
      {"LOG(0)", 0, FormulaError::Domain},
      {"LOG10(-1)", 0, FormulaError::Domain},
      {"ACOS(2)", 0, FormulaError::Domain},
      {"EXP(1000)", 0, FormulaError::Domain},
      {"0^-1", 0, FormulaError::Domain},
      {"1E300*1E300", 0, FormulaError::Domain},
      // references, ranges and cell numbers
      {"B1*C1", 6, ok},
      {"B1:D1", 5, ok},
      {"B1:B3", 2.5, ok},
      {"D1:B1", 0, FormulaError::Syntax},
      {"B1:C2", 0, FormulaError::Syntax},
      {"B3:B1", 0, FormulaError::Syntax},
      {"B2*2", 1, ok},           // ".5" in the cell is 0.5
      {"A3", 12.5, ok},          // "12.5 kPa"
      {"A4", 1500, ok},          // "1.5E3"
      {"A5+A6+A7", 0, ok},       // "-", "=A1" and a word count 0
      {"A8", -0.25, ok},         // "-.25"
      {"A9", 0, FormulaError::Domain},  // "1e999"
      {"A0", 0, FormulaError::Syntax},
      {"CW1", 0, FormulaError::Syntax},
      {"ABC1", 0, FormulaError::Syntax},
      {"A65536", 0, FormulaError::Syntax},
      {"CV1+A100+A1000+A65535", 0, ok},
      {"E9", 0, FormulaError::Dependency},
      {"E8:E10", 0, FormulaError::Dependency},
      // nesting: the parser holds 20 entries
      {nested("(", "1", ")", 17), 1, ok},
      {nested("(", "1", ")", 18), 0, FormulaError::StackOverflow},
      {QStringLiteral("1") + QStringLiteral("^1").repeated(9), 1, ok},
      {QStringLiteral("1") + QStringLiteral("^1").repeated(10), 0, FormulaError::StackOverflow},
      {nested("ABS(", "1", ")", 8), 1, ok},
      {nested("ABS(", "1", ")", 9), 0, FormulaError::StackOverflow},
      {QStringLiteral("1") + QStringLiteral("+1").repeated(200), 201, ok},
  };
  Cells cells;
  cells.texts = {{"B1", "2"},   {"C1", "3"},        {"D1", "x"}, {"B2", ".5"}, {"A3", "12.5 kPa"}, {"A4", "1.5E3"},
                 {"A5", "-"},   {"A6", "=A1"},      {"A7", "abc"}, {"A8", "-.25"}, {"A9", "1e999"}};
  cells.failed = {"E9"};
  for (const Case& c : cases) {
    // Validity is not checked here, so a text that does not compile has to report its Syntax or
    // StackOverflow error through Evaluate.
    const CFormulaProgram prog = CompileExpression(c.expr);
    FormulaError error = FormulaError::None;
    const double v = prog.Evaluate(cells, &error);
    EXPECT_STREQ(errorName(error), errorName(c.error)) << c.expr.toStdString();
    // The value column means nothing for failing cases; their 0 is only a filler.
    if (c.error == ok) {
      EXPECT_NEAR(v, c.value, 1e-9) << c.expr.toStdString();
    }
  }
}

// The references are expected in the order they stand in the text: A1, B2:B9, C3:F3. The function
// name and the constant 7 add none.
TEST(GridFormula, ProgramListsTheCellsItReads) {
  const CFormulaProgram p = CompileExpression(QStringLiteral("A1+SQRT(B2:B9)*C3:F3-7"));
  ASSERT_TRUE(p.IsValid());
  EXPECT_TRUE(p.hasReference);
  // Stops the test here on a wrong count, because the lines below index into refs.
  ASSERT_EQ(p.refs.size(), 3u);
  EXPECT_EQ(p.refs[0].row1, 1);
  EXPECT_EQ(p.refs[1].row2, 9);
  EXPECT_EQ(p.refs[2].col2, 6);
  EXPECT_FALSE(CompileExpression(QStringLiteral("1+2")).hasReference);
}

TEST(GridFormula, CurrentCellPlaceholders) {
  struct Case {
    QString formula;
    int row, col;
    QString expected;
  };
  // A "?" right after a column letter stands for the row, otherwise for the column letters. At row
  // 12, column 2, "=A?+?3" therefore becomes "=A12+B3".
  const Case cases[] = {
      {"=A?+?3", 12, 2, "=A12+B3"},
      {"?1+B?", 7, 3, "C1+B7"},
      {"?1+A?", 4, 0, "1+A4"},  // column 0 has no letters
      {"? +1", 5, 28, "AB +1"},
      {"A?", 9, 1, "A9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubstituteCurrentCell(c.formula, QString::number(c.row), ColumnLetters(c.col)), c.expected)
        << c.formula.toStdString();
  // Compiled for its cell, "?" names the current row and column.
  Cells cells;
  cells.texts = {{"C1", "4"}, {"B7", "5"}};
  FormulaError error;
  // At row 7, column 3 the formula reads C1 + B7, 4 + 5 = 9. CompileFormula takes the text with
  // its blank and "=", unlike the bare expressions given to CompileExpression.
  EXPECT_EQ(CompileFormula(QStringLiteral(" =?1+B?"), 7, 3).Evaluate(cells, &error), 9);
}

TEST(GridFormula, ColumnLettersAndCellNames) {
  // The letters have no zero digit, so Z (26) is followed by AA (27). 100 is 3 * 26 + 22, giving C
  // and V, the last column a name may use.
  const QPair<int, const char*> letters[] = {{0, ""},    {1, "A"},   {26, "Z"},   {27, "AA"},
                                             {28, "AB"}, {52, "AZ"}, {53, "BA"}, {100, "CV"}};
  for (const auto& [n, text] : letters) EXPECT_EQ(ColumnLetters(n), QString(text)) << n;

  struct Case {
    QString token;
    bool ok;
    int row, col;
  };
  // Blanks around a name and small letters are accepted. A "?" column comes back as -1, so callers
  // must handle it before using col as an index.
  const Case cases[] = {
      {"A1", true, 1, 1},    {" b12 ", true, 12, 2}, {"AA3", true, 3, 27}, {"CV100", true, 100, 100},
      {"?5", true, 5, -1},   {"CW1", false, 0, 0},   {"A", false, 0, 0},   {"1A", false, 0, 0},
      {"", false, 0, 0},     {"A70000", false, 0, 0}, {"LOG10", false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0, col = 0;
    EXPECT_EQ(ParseCellName(c.token, &row, &col), c.ok) << c.token.toStdString();
    if (c.ok) {
      EXPECT_EQ(std::pair(row, col), std::pair(c.row, c.col)) << c.token.toStdString();
    }
  }
}

TEST(GridFormula, ReferencesFollowInsertedAndDeletedRowsAndColumns) {
  struct Case {
    QString formula;
    int rowPos, colPos;
    QString expected;
  };
  // A positive position inserts a row or column there, a negative one deletes it, and 0 leaves
  // that direction alone. References at or past the position move by one: deleting row 3 turns A5
  // into A4, and A3 itself into A2. Deleting row 1 turns A1 into A0, which no longer compiles.
  // Function names such as LOG10 and exponents such as 1E3 must not be taken for cells.
  const Case cases[] = {
      {"=A3+A5", -3, 0, "=A2+A4"},
      {"=A2+A3", 3, 0, "=A2+A4"},
      {"=B1*(C1+2)", 0, 2, "=C1*(D1+2)"},
      {"=A1*2", -1, 0, "=A0*2"},
      {"=b4:b9", 5, 0, "=B4:B10"},
      {"=?5+A?", 2, 0, "=?6+A?"},
      {"=SQRT(A3)+LOG10(B4)", 3, 0, "=SQRT(A4)+LOG10(B5)"},
      {"=C2-1E3", 0, -2, "=B2-1E3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftFormulaRefs(c.formula, c.rowPos, c.colPos), c.expected) << c.formula.toStdString();
}

TEST(GridFormula, CellTextNumbers) {
  // The longest number at the start counts and the rest is ignored, so "1e" is 1 and "0x10" is 0.
  // "1e999" becomes infinity, which a formula reading such a cell reports as a Domain error.
  const QPair<const char*, double> cases[] = {
      {"", 0},      {"  7 ", 7},    {"12.5 kPa", 12.5}, {"1.5E3", 1500}, {".5", 0.5}, {"-.5", -0.5},
      {"+3", 3},    {"-", 0},       {"-x", 0},          {"abc", 0},      {"=A1", 0},  {"0x10", 0},
      {"1e", 1},    {"3.", 3},      {"2e-1m", 0.2},      {"1e-999", 0},   {"1e999", HUGE_VAL},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(CellTextNumber(QString::fromUtf8(text)), value) << text;
  // Results carry exactly three decimals, with trailing zeros kept.
  EXPECT_EQ(FormatFormulaResult(1.0 / 3.0), QStringLiteral("0.333"));
  EXPECT_EQ(FormatFormulaResult(-2.0), QStringLiteral("-2.000"));
}
