// CGridModel: editing, formula cells, recalculation and the clipboard text.

#include <QHash>
#include <QSet>
#include <deque>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridMessages.h"

namespace {

// A rectangle of cells a formula reads, as a key.
struct RangeKey {
  int row1, col1, row2, col2;
  bool operator==(const RangeKey& o) const {
    return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2;
  }
};
size_t qHash(const RangeKey& k, size_t seed = 0) { return qHashMulti(seed, k.row1, k.col1, k.row2, k.col2); }

// Formulas read the grid's cells through this: the number of a cell's shown
// text, or failure when the cell holds a formula that failed.
class ModelCells : public IFormulaCellSource {
 public:
  explicit ModelCells(const CGridModel& model) : m_model(model) {}
  bool CellNumber(int nRow, int nCol, double* pValue) const override {
    const CGridCell* cell = m_model.GetCell(nRow, nCol);
    if (cell && cell->m_bFormulaFailed && !cell->m_strFormula.isEmpty()) return false;
    *pValue = CellTextNumber(m_model.GetItemText(nRow, nCol));
    return true;
  }

 private:
  const CGridModel& m_model;
};

// The cells as the recalculation reads them: each range summed once, when
// its first reader asks (all its formulas are current by then), and given
// from memory to the others.
class RecalcCells : public ModelCells {
 public:
  using ModelCells::ModelCells;
  bool RangeSum(int nRow1, int nCol1, int nRow2, int nCol2, double* pSum) const override {
    const RangeKey key{nRow1, nCol1, nRow2, nCol2};
    auto found = m_sums.constFind(key);
    if (found == m_sums.cend()) {
      Sum sum;
      sum.ok = ModelCells::RangeSum(nRow1, nCol1, nRow2, nCol2, &sum.value);
      found = m_sums.insert(key, sum);
    }
    if (found->ok) *pSum = found->value;
    return found->ok;
  }

 private:
  struct Sum {
    bool ok = false;
    double value = 0;
  };
  mutable QHash<RangeKey, Sum> m_sums;
};

QVector<QString> messagesOf(FormulaError error) {
  switch (error) {
    case FormulaError::Syntax:
    case FormulaError::Domain: return {GridMsg::kFormulaError};
    case FormulaError::StackOverflow: return {GridMsg::kStackOverflow, GridMsg::kFormulaError};
    case FormulaError::DivideByZero: return {GridMsg::kDivideByZero};
    case FormulaError::Circular: return {GridMsg::kCircularFormula};
    case FormulaError::None:
    case FormulaError::Dependency: break;  // reported where it began
  }
  return {};
}

}  // namespace

void CGridModel::reportFailure(FormulaError error, QVector<QString>* pReported) {
  for (const QString& text : messagesOf(error)) {
    if (pReported) {
      if (pReported->contains(text)) continue;
      pReported->append(text);
    }
    emit message(text);
  }
}

// ------------------------------------------------------------------ entry ---

void CGridModel::OnEndEditCell(int nRow, int nCol, const QString& text) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return;
  int start = 0;
  while (start < text.size() && text.at(start).isSpace()) ++start;
  const QString entered = text.mid(start);
  if (entered.startsWith(u'=')) {
    // A circular formula is refused whole: the cell keeps what it had.
    if (!CheckFormulaCycle(entered, nRow, nCol)) {
      emit message(GridMsg::kCircularFormula);
      return;
    }
    cell->m_strFormula = entered;
  } else {
    cell->m_strText = entered;
  }
  afterUserEdit(true);
}

void CGridModel::ClearCell(int nRow, int nCol) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell || !IsCellEditable(nRow, nCol) || cell->m_strText.isEmpty()) return;
  cell->m_strText.clear();
  afterUserEdit(true);
}

void CGridModel::ClearSelectedCells() {
  if (!m_bEditable) return;
  bool changed = false;
  for (const CCellID& id : GetSelectedCells()) {
    if (!IsCellEditable(id.row, id.col)) continue;
    CGridCell* cell = GetCell(id.row, id.col);
    changed = changed || !cell->m_strText.isEmpty();
    EmptyCell(cell, id.row, id.col);
  }
  if (changed) afterUserEdit(true);
}

QString CGridModel::BuildClipboardText() const {
  const CCellRange range = GetSelectedCellRange();
  if (!IsValidRange(range)) return QString();
  QString out;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    if (r > range.GetMinRow()) out += u'\n';
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
      if (c > range.GetMinCol()) out += u'\t';
      if (!IsCellSelected(r, c)) continue;
      const QString t = GetCell(r, c)->m_strText;
      out += t.isEmpty() ? QStringLiteral(" ") : t;
    }
  }
  return out;
}

bool CGridModel::PasteTextAt(int nRow, int nCol, const QString& text) {
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return false;
  QStringList lines = text.split(u'\n');
  // A line break at the end adds no empty line of its own.
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  QVector<QStringList> values;
  values.reserve(lines.size());
  for (const QString& line : std::as_const(lines)) {
    QStringList row = line.split(u'\t');
    for (QString& v : row) v = v.trimmed();
    values.append(row);
  }
  return PasteValuesAt(nRow, nCol, values);
}

bool CGridModel::PasteValuesAt(int nRow, int nCol, const QVector<QStringList>& values) {
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return false;
  bool written = false;
  for (int i = 0; i < values.size(); ++i) {
    const QStringList& line = values.at(i);
    for (int k = 0; k < line.size(); ++k) {
      const int r = nRow + i, c = nCol + k;
      if (!IsValid(r, c) || !IsCellEditable(r, c)) continue;
      SetItemText(r, c, line.at(k));
      SetItemState(r, c, GetItemState(r, c) & ~GIS_SELECTED);
      written = true;
    }
  }
  if (written) afterUserEdit(true);
  return true;
}

// --------------------------------------------------------------- formulas ---

double CGridModel::EvaluateFormula(const QString& formula, int* pResultCode, int nRow, int nCol) {
  if (formula.trimmed().isEmpty()) return 0.0;
  const CFormulaProgram prog = CompileFormula(formula, nRow, nCol);
  FormulaError error = FormulaError::None;
  const double value = prog.Evaluate(ModelCells(*this), &error);
  if (error != FormulaError::None) {
    reportFailure(error, nullptr);
    if (pResultCode) *pResultCode = 0;
    return 0.0;
  }
  if (pResultCode) *pResultCode = prog.hasReference ? 2 : 1;
  return value;
}

bool CGridModel::GetCellNumber(int nCol, int nRow, double* pValue, bool* pSuccess) const {
  const QString t = GetItemText(nRow, nCol).trimmed();
  *pValue = CellTextNumber(t);
  // A lone sign, or a sign before something other than a number, counts 0
  // but is no number.
  bool ok = true;
  if (!t.isEmpty() && (t.at(0) == u'+' || t.at(0) == u'-')) {
    const QChar next = t.size() > 1 ? t.at(1) : QChar();
    ok = next.isDigit() || (next == u'.' && t.size() > 2 && t.at(2).isDigit());
  }
  if (pSuccess) *pSuccess = ok;
  return true;
}

bool CGridModel::CheckFormulaCycle(const QString& formula, int nRow, int nCol) const {
  const CFormulaProgram prog = CompileFormula(formula, nRow, nCol);
  std::vector<CFormulaProgram::Ref> todo = prog.refs;
  QSet<quint64> visited;
  while (!todo.empty()) {
    const CFormulaProgram::Ref ref = todo.back();
    todo.pop_back();
    const int r1 = std::max(ref.row1, 0), r2 = std::min(ref.row2, m_nRows - 1);
    const int c1 = std::max(ref.col1, 0), c2 = std::min(ref.col2, m_nCols - 1);
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) {
        if (r == nRow && c == nCol) return false;
        const CGridCell* cell = GetCell(r, c);
        if (!cell || cell->m_strFormula.isEmpty()) continue;
        if (visited.contains(cellKey(r, c))) continue;
        visited.insert(cellKey(r, c));
        const CFormulaProgram next = CompileFormula(cell->m_strFormula, r, c);
        todo.insert(todo.end(), next.refs.begin(), next.refs.end());
      }
    }
  }
  return true;
}

void CGridModel::RecalculateFormulas() {
  // The formula cells, and the ranges they read that hold formula cells:
  // one node per range however many formulas read it, so that the readers
  // of a range are listed once and not once per cell of it (a column of
  // formulas each summing another column of formulas costs as many steps as
  // there are formulas, not their square).
  struct Node {
    int row = 0, col = 0;  // the cell of a formula node
    CGridCell* cell = nullptr;  // null for a range node
    CFormulaProgram prog;
    std::vector<int> readers;  // nodes that read this one
    int pending = 0;           // nodes this one reads, not yet evaluated
  };
  std::vector<Node> nodes;
  std::vector<int> index;  // grid position -> formula node, -1 for a cell without formula
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (!cell->m_strFormula.isEmpty()) nodes.push_back({r, c, cell, CFormulaProgram(), {}, 0});
    }
  if (nodes.empty()) return;
  const size_t formulaCount = nodes.size();
  index.assign(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols), -1);
  for (size_t i = 0; i < formulaCount; ++i)
    index[static_cast<size_t>(nodes[i].row) * m_nCols + nodes[i].col] = static_cast<int>(i);

  // A range's node, made on its first reader; -1 for a range without formula cells.
  QHash<RangeKey, int> rangeNodes;
  auto rangeNode = [&](const CFormulaProgram::Ref& ref) {
    const RangeKey key{ref.row1, ref.col1, ref.row2, ref.col2};
    const auto found = rangeNodes.constFind(key);
    if (found != rangeNodes.cend()) return found.value();
    int node = -1;
    const int r1 = std::max(ref.row1, 0), r2 = std::min(ref.row2, m_nRows - 1);
    const int c1 = std::max(ref.col1, 0), c2 = std::min(ref.col2, m_nCols - 1);
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) {
        const int j = index[static_cast<size_t>(r) * m_nCols + c];
        if (j < 0) continue;
        if (node < 0) {
          node = static_cast<int>(nodes.size());
          nodes.emplace_back();
        }
        nodes[static_cast<size_t>(j)].readers.push_back(node);
        ++nodes[static_cast<size_t>(node)].pending;
      }
    rangeNodes.insert(key, node);
    return node;
  };
  for (size_t i = 0; i < formulaCount; ++i) {
    nodes[i].prog = CompileFormula(nodes[i].cell->m_strFormula, nodes[i].row, nodes[i].col);
    // A copy: a new range node may move the nodes.
    const std::vector<CFormulaProgram::Ref> refs = nodes[i].prog.refs;
    for (const CFormulaProgram::Ref& ref : refs) {
      int read = -1;
      if (ref.row1 == ref.row2 && ref.col1 == ref.col2) {
        if (ref.row1 >= 0 && ref.row1 < m_nRows && ref.col1 >= 0 && ref.col1 < m_nCols)
          read = index[static_cast<size_t>(ref.row1) * m_nCols + ref.col1];
      } else {
        read = rangeNode(ref);
      }
      if (read < 0) continue;
      nodes[static_cast<size_t>(read)].readers.push_back(static_cast<int>(i));
      ++nodes[i].pending;
    }
  }

  // Evaluate each formula after every formula it reads (Kahn's order); a
  // range is complete when its last formula is, and each range is summed
  // once, for its first reader.
  QVector<QString> reported;
  const RecalcCells cells(*this);
  std::deque<int> ready;
  for (size_t i = 0; i < formulaCount; ++i)
    if (nodes[i].pending == 0) ready.push_back(static_cast<int>(i));
  auto release = [&nodes, &ready](int reader) {
    if (--nodes[static_cast<size_t>(reader)].pending == 0) ready.push_back(reader);
  };
  size_t done = 0;
  while (!ready.empty()) {
    Node& n = nodes[static_cast<size_t>(ready.front())];
    ready.pop_front();
    ++done;
    FormulaError error = FormulaError::None;
    const double value = n.prog.Evaluate(cells, &error);
    if (error == FormulaError::None) {
      n.cell->m_strText = FormatFormulaResult(value);
      n.cell->m_bFormulaFailed = false;
    } else {
      n.cell->m_strText.clear();
      n.cell->m_bFormulaFailed = true;
      reportFailure(error, &reported);
    }
    for (int reader : n.readers) {
      Node& next = nodes[static_cast<size_t>(reader)];
      if (next.cell) {
        release(reader);
      } else if (--next.pending == 0) {
        for (int rangeReader : next.readers) release(rangeReader);
      }
    }
  }
  // What is left lies on a cycle or reads one (a grid from a file, or
  // references that a row or column deletion turned onto their own cell).
  if (done < formulaCount) {
    for (size_t i = 0; i < formulaCount; ++i) {
      Node& n = nodes[i];
      if (n.pending == 0) continue;
      n.cell->m_strText.clear();
      n.cell->m_bFormulaFailed = true;
    }
    reportFailure(FormulaError::Circular, &reported);
  }
}

void CGridModel::RemapFormulaRefs(int nRowPos, int nColPos) {
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (!cell->m_strFormula.isEmpty()) cell->m_strFormula = ShiftFormulaRefs(cell->m_strFormula, nRowPos, nColPos);
    }
}
