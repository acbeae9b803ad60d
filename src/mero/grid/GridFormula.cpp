/*
 * Compiles formula text into a postfix list of operations and later runs that list against cell
 * numbers. CompileFormula strips the text and replaces "?", then CompileExpression loops over the
 * tokens of Lexer: action() picks a shift or a reduction, reduce() appends operations and
 * gotoState() gives the state to go on from. Evaluate needs no parser; it walks the finished list
 * with a stack of doubles and reads cells through IFormulaCellSource. ShiftFormulaRefs edits names
 * in the text itself, without compiling. State numbers, rule numbers and function indexes tie the
 * tables to the code, so they have to change together.
 */
#include "mero/grid/GridFormula.h"

#include <QByteArray>
#include <cmath>

#include "platform/text/Numbers.h"

namespace {

// The degree functions (SIN, COS, TAN and their hyperbolic kin) turn degrees
// into radians with the cut π of the laboratory's sheets, so templates give
// the values they always gave.
constexpr double kPiAsCutForDegrees = text::kPiCutAfterSevenDecimals;

// ---------------------------------------------------------------- lexer ----

enum Tok { T_PLUS, T_MINUS, T_MUL, T_DIV, T_POW, T_COLON, T_LP, T_RP, T_NUM, T_REF, T_FUNC, T_END, T_BAD };

// Function names in the order they are tried: a longer name before the name
// it begins with.
const char* const kFunctions[] = {"ABS",  "ACOS",  "ASIN", "ATAN", "COSH", "COS",  "EXP",  "LOG10", "LOG",
                                  "POW10", "ROUND", "SINH", "SIN",  "SQRT", "SQR",  "TANH", "TAN",   "TRUNC"};
// Must keep the order of kFunctions: the lexer stores the index of the matched name and
// applyFunction() switches on it, so "COSH" at index 4 has to be F_COSH.
enum Func { F_ABS, F_ACOS, F_ASIN, F_ATAN, F_COSH, F_COS, F_EXP, F_LOG10, F_LOG, F_POW10, F_ROUND, F_SINH, F_SIN,
            F_SQRT, F_SQR, F_TANH, F_TAN, F_TRUNC };
constexpr int kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
// ASCII digits only, which lets callers subtract u'0' or cast the character to char without loss.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The characters that end a name for SubstituteCurrentCell and ShiftFormulaRefs. Lexer::next() has
// its own switch over the same set, so a new operator has to go into both.
bool isSeparator(char16_t c) {
  return c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/' || c == u':' || c == u'^';
}

// Digits needed for the largest row number a reference may carry.
int DigitCount(int n) { return n == 0 ? 1 : static_cast<int>(std::log10(static_cast<double>(n) + 1.0)) + 1; }

// The kind decides which other fields count: number for T_NUM, row and col (both from 1) for
// T_REF, func for T_FUNC.
struct Token {
  Tok kind = T_END;
  double number = 0;
  int row = 0;
  int col = 0;
  int func = 0;
};

// Cuts the text into tokens from left to right without stepping back. The text must be upper-cased
// beforehand, because a lower-case letter comes out as T_BAD.
class Lexer {
 public:
  explicit Lexer(const QString& upper) : m_s(upper) {}
  bool sawReference() const { return m_sawRef; }

  Token next() {
    Token t;
    const int n = m_s.size();
    while (m_pos < n && m_s.at(m_pos) == u' ') ++m_pos;
    if (m_pos >= n) {
      t.kind = T_END;
      return t;
    }
    const char16_t c = m_s.at(m_pos).unicode();
    if (isDigit(c) || c == u'.') return number();
    if (isUpper(c)) {
      for (int f = 0; f < kFunctionCount; ++f) {
        const QLatin1StringView name(kFunctions[f]);
        // Only the name is consumed; the parser asks for the "(" itself in state 11. Names have
        // three letters or more and a reference takes at most two, so trying functions first hides
        // no cell.
        if (QStringView(m_s).mid(m_pos).startsWith(name)) {
          m_pos += static_cast<int>(name.size());
          t.kind = T_FUNC;
          t.func = f;
          return t;
        }
      }
      if (reference(&t.row, &t.col)) {
        t.kind = T_REF;
        // Stays set even if the parse fails later, so the compiled program can report a reference
        // along with an error.
        m_sawRef = true;
      } else {
        t.kind = T_BAD;
      }
      return t;
    }
    // An unknown character is consumed too and becomes T_BAD, which no state shifts, so the parse
    // ends in a syntax error after any pending reductions.
    ++m_pos;
    switch (c) {
      case u'+': t.kind = T_PLUS; break;
      case u'-': t.kind = T_MINUS; break;
      case u'*': t.kind = T_MUL; break;
      case u'/': t.kind = T_DIV; break;
      case u'^': t.kind = T_POW; break;
      case u':': t.kind = T_COLON; break;
      case u'(': t.kind = T_LP; break;
      case u')': t.kind = T_RP; break;
      default: t.kind = T_BAD; break;
    }
    return t;
  }

 private:
  // Digits with at most one ".", then an optional exponent: "E", an optional
  // sign and at most three digits ("2E" alone reads as 2).
  Token number() {
    Token t;
    const int n = m_s.size();
    QByteArray text;
    bool dot = false;
    int digits = 0;
    while (m_pos < n) {
      const char16_t c = m_s.at(m_pos).unicode();
      if (isDigit(c)) {
        ++digits;
      } else if (c == u'.' && !dot) {
        dot = true;
      } else {
        break;
      }
      text += static_cast<char>(c);
      ++m_pos;
    }
    if (digits == 0) {
      t.kind = T_BAD;
      return t;
    }
    if (m_pos < n && m_s.at(m_pos) == u'E') {
      ++m_pos;
      QByteArray exponent("E");
      if (m_pos < n && (m_s.at(m_pos) == u'+' || m_s.at(m_pos) == u'-')) exponent += static_cast<char>(m_s.at(m_pos++).unicode());
      int expDigits = 0;
      // A fourth digit is left for the next token: "1E1234" reads as 1E123 followed by 4, and two
      // numbers in a row are a syntax error.
      while (m_pos < n && expDigits < 3 && isDigit(m_s.at(m_pos).unicode())) {
        exponent += static_cast<char>(m_s.at(m_pos++).unicode());
        ++expDigits;
      }
      if (expDigits > 0) text += exponent;
    }
    if (text.startsWith('.')) text.prepend('0');
    if (text.endsWith('.')) text.append('0');
    bool ok = false;
    const double v = text.toDouble(&ok);
    // A literal outside the range of a double, such as 1E999, ends here and so shows up as a
    // syntax error, not as a domain error.
    if (!ok || !std::isfinite(v)) {
      t.kind = T_BAD;
      return t;
    }
    t.kind = T_NUM;
    t.number = v;
    return t;
  }

  // One or two column letters, then the row digits.
  bool reference(int* pRow, int* pCol) {
    const int n = m_s.size();
    // Counts columns from 0 while reading: "A" is 0, "AA" is (0 + 1) * 26 + 0 = 26, "CV" is (2 +
    // 1) * 26 + 21 = 99, the last one allowed.
    int col = m_s.at(m_pos).unicode() - u'A';
    ++m_pos;
    if (m_pos < n && isUpper(m_s.at(m_pos).unicode())) {
      col = (col + 1) * 26 + (m_s.at(m_pos).unicode() - u'A');
      ++m_pos;
    }
    // The letters stay consumed on failure. That does no harm, since the resulting T_BAD stops the
    // parse.
    if (col >= kFormulaMaxColumn) return false;
    // Five digits for 65535, so the row cannot overflow an int. A sixth digit would start a number
    // token of its own.
    const int maxDigits = DigitCount(kFormulaMaxRow);
    int row = 0;
    int digits = 0;
    while (m_pos < n && digits < maxDigits && isDigit(m_s.at(m_pos).unicode())) {
      row = row * 10 + (m_s.at(m_pos).unicode() - u'0');
      ++m_pos;
      ++digits;
    }
    if (digits == 0) return false;
    // Counting from 0 makes the range test cover both ends: "A0" gives -1 and row 65536 gives
    // 65535, and both are refused.
    row -= 1;
    if (row < 0 || row >= kFormulaMaxRow) return false;
    *pRow = row + 1;
    *pCol = col + 1;
    return true;
  }

  QString m_s;
  int m_pos = 0;
  bool m_sawRef = false;
};

// --------------------------------------------------------------- parser ----

// Grammar symbols (left sides of the rules).
enum Sym { S_EXPR, S_TERM, S_POWER, S_SIGNED, S_OPERAND, S_PRIMARY };

// The length is how many stack entries a reduction pops; lhs then selects the next state in
// gotoState().
struct Rule {
  Sym lhs;
  int length;
};
// Rules 1 .. 16; index 0 unused.
const Rule kRules[17] = {{S_EXPR, 0},    {S_EXPR, 3},    {S_EXPR, 3},    {S_EXPR, 1},    {S_TERM, 3},
                         {S_TERM, 3},    {S_TERM, 1},    {S_POWER, 3},   {S_POWER, 1},   {S_SIGNED, 2},
                         {S_SIGNED, 1},  {S_OPERAND, 3}, {S_OPERAND, 1}, {S_PRIMARY, 1}, {S_PRIMARY, 3},
                         {S_PRIMARY, 1}, {S_PRIMARY, 4}};

// Counts the start entry as well. A number in 17 nested parentheses still fits: 1 + 17 + 1
// entries, and the first ")" makes 20. With 18 pairs that ")" overflows.
constexpr int kStackSize = 20;

enum ActKind { A_ERROR, A_SHIFT, A_REDUCE, A_ACCEPT };
struct Action {
  ActKind kind;
  int n;  // target state or rule
};

// States that wait for an operand: the start, after an operator and after "(". A minus sign is
// accepted in these, so "2*-3" parses. State 5, which follows a unary minus, is left out, so "--3"
// is a syntax error.
bool isOperandStart(int state) {
  switch (state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: return true;
    default: return false;
  }
}

// Looks up the parser's next step. States holding a complete right side reduce whatever the token
// is; a wrong token is then caught in a later state, before anything more is shifted.
Action action(int state, Tok t) {
  if (isOperandStart(state)) {
    switch (t) {
      case T_MINUS: return {A_SHIFT, 5};
      case T_LP: return {A_SHIFT, 9};
      case T_NUM: return {A_SHIFT, 10};
      case T_REF: return {A_SHIFT, 7};
      case T_FUNC: return {A_SHIFT, 11};
      default: return {A_ERROR, 0};
    }
  }
  switch (state) {
    case 1:
      if (t == T_PLUS) return {A_SHIFT, 12};
      if (t == T_MINUS) return {A_SHIFT, 13};
      if (t == T_END) return {A_ACCEPT, 0};
      return {A_ERROR, 0};
    case 2:
    case 21:
    case 22:
      // A pending "*" or "/" goes before the sum: in "1+2*3" state 21 shifts the "*" instead of
      // adding 1 and 2. On other tokens it reduces, so "8-3-2" subtracts from the left.
      if (t == T_MUL) return {A_SHIFT, 14};
      if (t == T_DIV) return {A_SHIFT, 15};
      return {A_REDUCE, state == 2 ? 3 : state == 21 ? 1 : 2};
    case 3: return {A_REDUCE, 6};
    case 4:
      // Shifting here makes "^" group from the right: "2^3^2" is 2^9 = 512. The sign is already
      // applied in this state, so "-2^2" is (-2)^2 = 4.
      if (t == T_POW) return {A_SHIFT, 16};
      return {A_REDUCE, 8};
    case 5:
      switch (t) {
        case T_LP: return {A_SHIFT, 9};
        case T_NUM: return {A_SHIFT, 10};
        case T_REF: return {A_SHIFT, 7};
        case T_FUNC: return {A_SHIFT, 11};
        default: return {A_ERROR, 0};
      }
    case 6: return {A_REDUCE, 10};
    case 7:
      // The choice between a range and a single cell falls here, so the first corner of a range
      // emits no Cell operation of its own.
      if (t == T_COLON) return {A_SHIFT, 18};
      return {A_REDUCE, 13};
    case 8: return {A_REDUCE, 12};
    case 10: return {A_REDUCE, 15};
    case 11:
      if (t == T_LP) return {A_SHIFT, 20};
      return {A_ERROR, 0};
    case 17: return {A_REDUCE, 9};
    case 18:
      if (t == T_REF) return {A_SHIFT, 26};
      return {A_ERROR, 0};
    // State 19 is inside plain parentheses, 28 inside a function's argument. The end of the text
    // is an error in both, which is how an unclosed "(" is found.
    case 19:
    case 28:
      if (t == T_PLUS) return {A_SHIFT, 12};
      if (t == T_MINUS) return {A_SHIFT, 13};
      if (t == T_RP) return {A_SHIFT, state == 19 ? 27 : 29};
      return {A_ERROR, 0};
    case 23: return {A_REDUCE, 4};
    case 24: return {A_REDUCE, 5};
    case 25: return {A_REDUCE, 7};
    case 26: return {A_REDUCE, 11};
    case 27: return {A_REDUCE, 14};
    case 29: return {A_REDUCE, 16};
    default: return {A_ERROR, 0};
  }
}

// Gives the state after a reduction from the symbol produced and the state left on top once the
// right side is popped. In "(1)" the expression lies over state 9, which leads to 19, where ")" is
// accepted.
int gotoState(Sym lhs, int uncovered) {
  switch (lhs) {
    case S_EXPR:
      if (uncovered == 0) return 1;
      if (uncovered == 9) return 19;
      if (uncovered == 20) return 28;
      break;
    case S_TERM:
      if (uncovered == 0 || uncovered == 9 || uncovered == 20) return 2;
      if (uncovered == 12) return 21;
      if (uncovered == 13) return 22;
      break;
    case S_POWER:
      if (uncovered == 0 || uncovered == 9 || uncovered == 12 || uncovered == 13 || uncovered == 20) return 3;
      if (uncovered == 14) return 23;
      if (uncovered == 15) return 24;
      if (uncovered == 16) return 25;
      break;
    case S_SIGNED:
      if (isOperandStart(uncovered)) return 4;
      break;
    case S_OPERAND:
      if (uncovered == 5) return 17;
      if (isOperandStart(uncovered)) return 6;
      break;
    case S_PRIMARY:
      if (uncovered == 5 || isOperandStart(uncovered)) return 8;
      break;
  }
  // action() has no case for 30, so this state would end in a syntax error.
  return 30;
}

// The token is filled in for shifted entries only; a reduced entry carries an empty one. reduce()
// therefore reads tokens just at positions where the rule has a number, reference or function
// name.
struct Entry {
  int state;
  Token tok;
};

using Op = CFormulaProgram::Op;
using OpCode = CFormulaProgram::OpCode;

Op makeOp(OpCode code, int a = 0, int b = 0, int c = 0, double number = 0, int func = 0) {
  Op op;
  op.code = code;
  op.func = static_cast<unsigned char>(func);
  op.a = a;
  op.b = b;
  op.c = c;
  op.number = number;
  return op;
}

// Emits the postfix operation of a reduction; FALSE on a bad range.
bool reduce(int rule, const Entry* rhs, CFormulaProgram& prog) {
  // Operands are reduced before their operator, which yields postfix order: "1+2*3" emits 1, 2, 3,
  // Mul, Add.
  switch (rule) {
    case 1: prog.ops.push_back(makeOp(OpCode::Add)); break;
    case 2: prog.ops.push_back(makeOp(OpCode::Sub)); break;
    case 4: prog.ops.push_back(makeOp(OpCode::Mul)); break;
    case 5: prog.ops.push_back(makeOp(OpCode::Div)); break;
    case 7: prog.ops.push_back(makeOp(OpCode::Pow)); break;
    case 9: prog.ops.push_back(makeOp(OpCode::Neg)); break;
    case 11: {
      // A range must run left to right or top to bottom: A1:A3 passes, A3:A1 and A1:B2 are
      // refused. A1:A1 counts as a row of one cell.
      const int r1 = rhs[0].tok.row, c1 = rhs[0].tok.col, r2 = rhs[2].tok.row, c2 = rhs[2].tok.col;
      if (r1 == r2) {
        if (c2 < c1) return false;
        prog.ops.push_back(makeOp(OpCode::SumRow, r1, c1, c2));
      } else if (c1 == c2) {
        if (r2 < r1) return false;
        // The column comes first here, unlike in SumRow; Evaluate swaps the operands back
        // accordingly.
        prog.ops.push_back(makeOp(OpCode::SumColumn, c1, r1, r2));
      } else {
        return false;
      }
      prog.refs.push_back({r1, c1, r2, c2});
      break;
    }
    case 13:
      prog.ops.push_back(makeOp(OpCode::Cell, rhs[0].tok.row, rhs[0].tok.col));
      prog.refs.push_back({rhs[0].tok.row, rhs[0].tok.col, rhs[0].tok.row, rhs[0].tok.col});
      break;
    case 15: prog.ops.push_back(makeOp(OpCode::Number, 0, 0, 0, rhs[0].tok.number)); break;
    case 16: prog.ops.push_back(makeOp(OpCode::Function, 0, 0, 0, 0, rhs[0].tok.func)); break;
    // Their value is already where the next operation expects it, so nothing is emitted.
    default: break;  // rules that pass a value on
  }
  return true;
}

// Arguments outside a function's domain are not checked here; the NaN or infinity that comes back
// is turned into a domain error by Evaluate.
double applyFunction(int f, double x) {
  switch (f) {
    case F_ABS: return std::fabs(x);
    case F_ACOS: return std::acos(x);
    case F_ASIN: return std::asin(x);
    case F_ATAN: return std::atan(x);
    case F_COSH: return std::cosh(x * kPiAsCutForDegrees / 180.0);
    case F_COS: return std::cos(x * kPiAsCutForDegrees / 180.0);
    case F_EXP: return std::exp(x);
    case F_LOG10: return std::log10(x);
    case F_LOG: return std::log(x);
    case F_POW10: return std::pow(x, 10.0);
    // Halves go away from zero: 2.5 becomes trunc(3.0) = 3 and -2.5 becomes trunc(-3.0) = -3.
    case F_ROUND: return x > 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    case F_SINH: return std::sinh(x * kPiAsCutForDegrees / 180.0);
    case F_SIN: return std::sin(x * kPiAsCutForDegrees / 180.0);
    case F_SQRT: return std::sqrt(x);
    case F_SQR: return x * x;
    case F_TANH: return std::tanh(x * kPiAsCutForDegrees / 180.0);
    case F_TAN: return std::tan(x * kPiAsCutForDegrees / 180.0);
    case F_TRUNC: return std::trunc(x);
    default: return std::nan("");
  }
}

}  // namespace

QString ColumnLetters(int nColumn) {
  if (nColumn <= 0) return QString();
  // There is no zero digit in column letters, hence the minus 1. For 28, q = 1 and r = 1 give "A"
  // + "B"; for 26, q = 0 ends the recursion and r = 25 gives "Z".
  const int q = (nColumn - 1) / 26;
  const int r = (nColumn - 1) % 26;
  return ColumnLetters(q) + QChar(u'A' + r);
}

bool ParseCellName(const QString& token, int* pRow, int* pColumn) {
  const QString t = token.trimmed().toUpper();
  if (t.isEmpty() || isDigit(t.at(0).unicode())) return false;
  int i = 0;
  long long col = 0;
  while (i < t.size() && !isDigit(t.at(i).unicode())) {
    col = col * 26 + (static_cast<long long>(t.at(i).unicode()) - 64);
    if (col > kFormulaMaxColumn) return false;
    ++i;
  }
  if (i >= t.size()) return false;
  long long row = 0;
  while (i < t.size() && isDigit(t.at(i).unicode())) {
    row = row * 10 + (t.at(i).unicode() - u'0');
    // Testing after each digit returns before a long run of digits can overflow.
    if (row > kFormulaMaxRow) return false;
    ++i;
  }
  *pRow = static_cast<int>(row);
  *pColumn = static_cast<int>(col);
  return true;
}

QString SubstituteCurrentCell(const QString& formula, const QString& rowText, const QString& columnLetters) {
  QString out;
  out.reserve(formula.size() + 8);
  for (int i = 0; i < formula.size(); ++i) {
    const QChar c = formula.at(i);
    if (c != u'?') {
      out += c;
      continue;
    }
    // For row 7 and column C, "?5+B?" becomes "C5+B7": the first "?" is followed by a digit, the
    // second ends the text.
    const bool rowPlace = i + 1 >= formula.size() || isSeparator(formula.at(i + 1).unicode());
    out += rowPlace ? rowText : columnLetters;
  }
  return out;
}

QString ShiftFormulaRefs(const QString& formula, int nRowPos, int nColPos) {
  QString f = formula.toUpper();
  if (f.startsWith(u'=')) f.remove(0, 1);
  QString out = QStringLiteral("=");
  // Inserting at 3 turns row 3 into 4 and leaves 2 alone; deleting 3 (pos = -3) turns row 5 into
  // 4.
  auto shift = [](int v, int pos) {
    if (pos != 0 && v >= std::abs(pos)) return pos > 0 ? v + 1 : v - 1;
    return v;
  };
  auto flush = [&](const QString& token) {
    int row = 0, col = 0;
    // Only plain names (letters then digits, or "?" then digits) are
    // rewritten; anything else is copied as it stands.
    int i = 0;
    while (i < token.size() && !isDigit(token.at(i).unicode())) ++i;
    bool digitsOnly = i > 0 && i < token.size();
    for (int k = i; k < token.size() && digitsOnly; ++k) digitsOnly = isDigit(token.at(k).unicode());
    const QString letters = token.left(i);
    const bool placeholder = letters == QStringLiteral("?");
    bool lettersOk = true;
    for (QChar ch : letters) lettersOk = lettersOk && isUpper(ch.unicode());
    // The column limit in ParseCellName also keeps function names intact: "LOG10" looks like
    // letters and digits, but "LO" already counts 327, so the token is copied.
    if (digitsOnly && (placeholder || lettersOk) && ParseCellName(token, &row, &col)) {
      // The column of "?" follows the formula's own cell, so only the row is shifted.
      if (placeholder) {
        out += u'?' + QString::number(shift(row, nRowPos));
      } else {
        out += ColumnLetters(shift(col, nColPos)) + QString::number(shift(row, nRowPos));
      }
      return;
    }
    out += token;
  };
  QString token;
  for (QChar c : f) {
    if (isSeparator(c.unicode()) || c == u' ') {
      flush(token);
      token.clear();
      out += c;
    } else {
      token += c;
    }
  }
  // The last name has no separator after it and would be lost without this call.
  flush(token);
  return out;
}

CFormulaProgram CompileExpression(const QString& expression) {
  CFormulaProgram prog;
  Lexer lex(expression.toUpper());
  std::vector<Entry> stack;
  stack.reserve(kStackSize);
  // The start entry with state 0 lies below all right sides and is not popped, so back() stays
  // valid throughout.
  stack.push_back({0, Token()});
  Token look = lex.next();
  for (;;) {
    const Action a = action(stack.back().state, look.kind);
    if (a.kind == A_ACCEPT) break;
    if (a.kind == A_ERROR) {
      prog.error = FormulaError::Syntax;
      break;
    }
    if (a.kind == A_SHIFT) {
      if (static_cast<int>(stack.size()) >= kStackSize) {
        prog.error = FormulaError::StackOverflow;
        break;
      }
      stack.push_back({a.n, look});
      // The lookahead moves on only after a shift; after a reduction the same token is judged
      // again in the new state.
      look = lex.next();
      continue;
    }
    const Rule& rule = kRules[a.n];
    // Points into the stack, so reduce() has to use it before the resize below drops these
    // entries.
    const Entry* rhs = stack.data() + stack.size() - rule.length;
    if (!reduce(a.n, rhs, prog)) {
      prog.error = FormulaError::Syntax;
      break;
    }
    stack.resize(stack.size() - rule.length);
    // back() must be read after the resize, since gotoState() needs the state that the popped
    // entries covered.
    stack.push_back({gotoState(rule.lhs, stack.back().state), Token()});
  }
  // Drops what was emitted before the error, so a failed formula lists no cells as read.
  if (!prog.IsValid()) {
    prog.ops.clear();
    prog.refs.clear();
  }
  prog.hasReference = lex.sawReference();
  return prog;
}

CFormulaProgram CompileFormula(const QString& formula, int nRow, int nCol) {
  QString f = formula.trimmed();
  if (f.startsWith(u'=')) f.remove(0, 1);
  // Placeholders have to go before lexing, where "?" is a bad token. The program is thereby bound
  // to one cell position.
  return CompileExpression(SubstituteCurrentCell(f, QString::number(nRow), ColumnLetters(nCol)));
}

bool IFormulaCellSource::RangeSum(int nRow1, int nCol1, int nRow2, int nCol2, double* pSum) const {
  // Summed locally, so *pSum stays untouched when a cell fails.
  double sum = 0;
  for (int r = nRow1; r <= nRow2; ++r)
    for (int c = nCol1; c <= nCol2; ++c) {
      double x = 0;
      if (!CellNumber(r, c, &x)) return false;
      sum += x;
    }
  *pSum = sum;
  return true;
}

double CFormulaProgram::Evaluate(const IFormulaCellSource& cells, FormulaError* pError) const {
  // pError may be null; the caller then gets only the 0.
  auto fail = [pError](FormulaError e) {
    if (pError) *pError = e;
    return 0.0;
  };
  if (!IsValid()) return fail(error);
  std::vector<double> st;
  st.reserve(16);
  for (const Op& op : ops) {
    double v = 0;
    switch (op.code) {
      case OpCode::Number: v = op.number; break;
      case OpCode::Cell:
        if (!cells.CellNumber(op.a, op.b, &v)) return fail(FormulaError::Dependency);
        break;
      case OpCode::SumRow:
        if (!cells.RangeSum(op.a, op.b, op.a, op.c, &v)) return fail(FormulaError::Dependency);
        break;
      case OpCode::SumColumn:
        // Op holds column, first row, last row, while RangeSum takes row and column of both
        // corners.
        if (!cells.RangeSum(op.b, op.a, op.c, op.a, &v)) return fail(FormulaError::Dependency);
        break;
      // Negates in place and skips the check below, as the negative of a finite number is finite.
      case OpCode::Neg: st.back() = -st.back(); continue;
      case OpCode::Function: v = applyFunction(op.func, st.back()); st.pop_back(); break;
      default: {
        // The right operand was pushed last and comes off first: for "8-3", y is 3 and x is 8.
        const double y = st.back();
        st.pop_back();
        const double x = st.back();
        st.pop_back();
        switch (op.code) {
          case OpCode::Add: v = x + y; break;
          case OpCode::Sub: v = x - y; break;
          case OpCode::Mul: v = x * y; break;
          case OpCode::Div:
            // Tested before dividing, so that this case is not reported as Domain by the check
            // below.
            if (y == 0.0) return fail(FormulaError::DivideByZero);
            v = x / y;
            break;
          case OpCode::Pow: v = std::pow(x, y); break;
          default: break;
        }
      }
    }
    // Checks intermediate values too; otherwise an infinity could vanish again, as in 1 divided by
    // it, and pass as a normal result.
    if (!std::isfinite(v)) return fail(FormulaError::Domain);
    st.push_back(v);
  }
  // Also catches a program that was never compiled: it has no error set but leaves the stack
  // empty.
  if (st.size() != 1) return fail(FormulaError::Syntax);
  if (pError) *pError = FormulaError::None;
  // Negative zero compares equal to 0.0, so a result such as that of "-0" is returned as plain
  // zero.
  return st.back() == 0.0 ? 0.0 : st.back();
}

double CellTextNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  int i = 0;
  const int n = t.size();
  // Reading past the end gives a null character, which matches none of the tests below, so looking
  // ahead needs no bounds check.
  auto at = [&](int k) -> char16_t { return k < n ? t.at(k).unicode() : u'\0'; };
  QByteArray num;
  if (at(0) == u'+' || at(0) == u'-') {
    num += static_cast<char>(at(0));
    ++i;
  }
  // A number starts with a digit, or with "." followed by a digit.
  if (!(isDigit(at(i)) || (at(i) == u'.' && isDigit(at(i + 1))))) return 0;
  while (isDigit(at(i))) num += static_cast<char>(at(i++));
  if (at(i) == u'.') {
    num += '.';
    ++i;
    while (isDigit(at(i))) num += static_cast<char>(at(i++));
  }
  if ((at(i) == u'E' || at(i) == u'e')) {
    // Scans ahead with k and takes the exponent only if a digit follows: "3E+2" gives 300, while
    // "2em" gives 2.
    int k = i + 1;
    QByteArray exponent("e");
    if (at(k) == u'+' || at(k) == u'-') exponent += static_cast<char>(at(k++));
    if (isDigit(at(k))) {
      while (isDigit(at(k))) exponent += static_cast<char>(at(k++));
      num += exponent;
    }
  }
  if (num.endsWith('.')) num += '0';
  if (num.startsWith('.') || num.startsWith("-.") || num.startsWith("+.")) num.insert(num.indexOf('.'), '0');
  bool ok = false;
  const double v = num.toDouble(&ok);
  if (ok) return v;
  // Out of the range of a double: a tiny number is 0, a huge one infinite,
  // which no formula accepts.
  if (num.contains("e-")) return 0.0;
  // Evaluate's finite check turns such a cell into a domain error for the formula reading it.
  return num.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
}

// QString::number ignores the user's locale, so the decimal separator is a point, which
// CellTextNumber can read back.
QString FormatFormulaResult(double value) { return QString::number(value, 'f', 3); }
