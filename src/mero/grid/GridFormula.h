#pragma once
// The formula language of the table grid: numbers, cell references (A1 is
// grid row 1, column 1), one-row or one-column ranges summed with ":", the four
// arithmetic operators, "^", unary minus, parentheses and eighteen
// one-argument functions (trigonometry in degrees). "?" stands for the current
// row or column. A formula is compiled once into a small postfix program by a
// table-driven shift-reduce parser and then evaluated against the grid's cell
// numbers; the program also lists every cell it reads, which is what the
// grid's cycle check and dependency-ordered recalculation use. QtCore only.

#include <QString>
#include <vector>

// References reach columns A .. CV (1 .. 100) and rows 1 .. 65535.
inline constexpr int kFormulaMaxColumn = 100;
inline constexpr int kFormulaMaxRow = 65535;

// What went wrong with a formula; each kind has its message (GridMessages.h).
enum class FormulaError {
  None,
  Syntax,         // invalid token, bad range, reference outside the reach
  StackOverflow,  // nested too deeply (20 parser entries)
  DivideByZero,   // a division by exactly 0
  Domain,         // a result that is no finite number (SQRT(-1), LOG(0), overflow)
  Circular,       // the formula reads its own cell, directly or through others
  Dependency      // a cell it reads holds a failed formula (reported there)
};

// Column letters of a grid column: 0 "", 1 "A", 26 "Z", 27 "AA", 100 "CV".
QString ColumnLetters(int nColumn);

// Reads a cell name such as "B12" (column letters, then the row). A name
// whose column is above 100 or whose row is above the reach is no cell name.
// The letters count in base 26 with any character counting its code − 64, so
// "?5" reads as column −1, row 5.
bool ParseCellName(const QString& token, int* pRow, int* pColumn);

// Replaces the "?" placeholders of a formula: a "?" before one of ( ) * + - /
// : ^ or at the end stands for the row, any other for the column letters.
QString SubstituteCurrentCell(const QString& formula, const QString& rowText, const QString& columnLetters);

// Rewrites the cell names of a formula after a row or column was inserted
// (position > 0: the index inserted at) or deleted (position < 0: minus the
// index deleted); 0 leaves that direction alone. Returns "=" + the upper-cased
// rewritten text.
QString ShiftFormulaRefs(const QString& formula, int nRowPos, int nColPos);

// Where a compiled formula reads its numbers from.
class IFormulaCellSource {
 public:
  virtual ~IFormulaCellSource() = default;
  // The number a cell stands for; FALSE when the cell holds a failed formula.
  virtual bool CellNumber(int nRow, int nCol, double* pValue) const = 0;
  // The sum of a one-row or one-column range, its cells added in reading
  // order from 0; FALSE when one of them holds a failed formula. A source
  // that already knows the sum (the grid's recalculation, which sums a range
  // once for all the formulas that read it) gives it without reading again.
  virtual bool RangeSum(int nRow1, int nCol1, int nRow2, int nCol2, double* pSum) const;
};

// A formula compiled for one cell position.
class CFormulaProgram {
 public:
  // A rectangle of cells read by the formula (one cell, one row or one column).
  struct Ref {
    int row1, col1, row2, col2;
  };

  FormulaError error = FormulaError::None;  // compile error, if any
  bool hasReference = false;                // a cell reference token was read
  std::vector<Ref> refs;

  bool IsValid() const { return error == FormulaError::None; }

  // Evaluates the program; on failure *pError says why and the value is 0.
  double Evaluate(const IFormulaCellSource& cells, FormulaError* pError) const;

  enum class OpCode : unsigned char { Number, Cell, SumRow, SumColumn, Add, Sub, Mul, Div, Pow, Neg, Function };
  struct Op {
    OpCode code;
    unsigned char func;  // function index for OpCode::Function
    int a, b, c;         // Cell: row, col; SumRow: row, col1, col2; SumColumn: col, row1, row2
    double number;
  };
  std::vector<Op> ops;
};

// Compiles one expression (no leading "=", placeholders already replaced).
CFormulaProgram CompileExpression(const QString& expression);

// Compiles a cell's formula for the cell at (nRow, nCol): white space at both
// ends and one leading "=" dropped, placeholders replaced. An empty formula
// compiles to a syntax error.
CFormulaProgram CompileFormula(const QString& formula, int nRow, int nCol);

// The number a cell text stands for in a formula: empty 0; a leading decimal
// number ("12.5 kPa" 12.5, "1.5E3" 1500, ".5" 0.5, "-3" −3); any other text 0.
double CellTextNumber(const QString& text);

// "%.3f" of a formula result, as formula cells show it.
QString FormatFormulaResult(double value);
