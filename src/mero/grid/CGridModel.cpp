/*
 * Stores a grid as rows of separately owned cells and keeps what hangs on them in step: heights,
 * widths, labels, selection, focus, merged ranges and page breaks. The item getters and setters
 * reach a cell through GetCell, which gives null outside the grid. A merged range lives in its
 * top-left cell, the master, as a row span and a column span, while its other cells link back to
 * that master. Inserting or deleting a row or column resets the selection, changes storage and
 * counts, mends merges and labels, remaps formula references and ends in afterUserEdit, which
 * reports the change and may recalculate.
 */
#include "mero/grid/CGridModel.h"

#include <QSet>
#include <QSignalBlocker>
#include <algorithm>
#include <numeric>

#include "mero/grid/GridMessages.h"
#include "platform/text/Encoding.h"

CGridModel::CGridModel(int nRows, int nCols, int nFixedRows, int nFixedCols, QObject* parent) : QObject(parent) {
  // Rows come first and hold no cells as long as the column count is 0; SetColumnCount then fills
  // them and writes the labels.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  // Building a grid is no edit: set the fixed counts without reporting.
  const QSignalBlocker quiet(this);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  // The fixed-count setters go through afterUserEdit and raise this flag even while signals are
  // blocked, so it has to be lowered again by hand.
  m_bModified = false;
}

CGridModel::~CGridModel() = default;

// ------------------------------------------------------------------ cells ---

CGridCell* CGridModel::GetCell(int nRow, int nCol) const {
  // The counts and the storage are tested separately because they differ for a while during
  // structural changes: SetRowCount raises m_nRows before the new rows exist, and InsertColumn
  // widens the rows one at a time before it raises m_nCols. A slot whose cell is not built yet
  // also yields null.
  if (nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= m_nCols) return nullptr;
  if (nRow >= static_cast<int>(m_RowData.size())) return nullptr;
  const CGridRow& row = m_RowData[static_cast<size_t>(nRow)];
  if (nCol >= static_cast<int>(row.size())) return nullptr;
  return row[static_cast<size_t>(nCol)].get();
}

bool CGridModel::SetItemText(int nRow, int nCol, const QString& text) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_strText = text;
  return true;
}

QString CGridModel::GetItemText(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_strText : QString();
}

bool CGridModel::SetItemFormula(int nRow, int nCol, const QString& formula) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_strFormula = formula;
  // Without a formula there is nothing left that could have failed, so the failure flag goes with
  // it. The cell's text stays as it is.
  if (formula.isEmpty()) cell->m_bFormulaFailed = false;
  return true;
}

QString CGridModel::GetItemFormula(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_strFormula : QString();
}

bool CGridModel::SetItemFormat(int nRow, int nCol, quint32 nFormat) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_nFormat = nFormat;
  return true;
}

quint32 CGridModel::GetItemFormat(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_nFormat : 0;
}

// Replaces the whole state word, so a caller that wants to change one bit reads the old state
// first and passes the rest back. Selection bits must be changed here and not on the cell
// directly: this is where m_SelectedCells follows GIS_SELECTED, and GetSelectedCellRange reads
// only that map.
bool CGridModel::SetItemState(int nRow, int nCol, quint32 nState) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  const quint64 key = cellKey(nRow, nCol);
  const bool wasSelected = (cell->m_nState & GIS_SELECTED) != 0;
  const bool isSelected = (nState & GIS_SELECTED) != 0;
  // The map changes only when the bit flips; setting a selected cell to selected again leaves its
  // entry alone.
  if (wasSelected && !isSelected) m_SelectedCells.remove(key);
  if (!wasSelected && isSelected) m_SelectedCells.insert(key, CCellID(nRow, nCol));
  cell->m_nState = nState;
  return true;
}

quint32 CGridModel::GetItemState(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_nState : 0;
}

bool CGridModel::SetItemImage(int nRow, int nCol, int nImage) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_nImage = nImage;
  return true;
}

int CGridModel::GetItemImage(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  // -1 stands for no image, since 0 is a real index that InsertPageBreak uses.
  return cell ? cell->m_nImage : -1;
}

bool CGridModel::SetItemData(int nRow, int nCol, quint32 lParam) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_lParam = lParam;
  return true;
}

quint32 CGridModel::GetItemData(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_lParam : 0;
}

bool CGridModel::SetItemBkColour(int nRow, int nCol, quint32 cr) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_crBk = cr;
  return true;
}

quint32 CGridModel::GetItemBkColour(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_crBk : 0;
}

bool CGridModel::SetItemFgColour(int nRow, int nCol, quint32 cr) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_crFg = cr;
  return true;
}

quint32 CGridModel::GetItemFgColour(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? cell->m_crFg : 0;
}

bool CGridModel::SetItemFont(int nRow, int nCol, const GridLogFont& font) {
  CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->m_lfFont = font;
  return true;
}

// The pointer leads into the cell itself. Cells are held by unique_ptr, so it survives inserting,
// sorting or moving columns, but it dangles once the cell's row or column is deleted.
const GridLogFont* CGridModel::GetItemFont(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  return cell ? &cell->m_lfFont : nullptr;
}

// The caller fills in row, col and mask; only the fields named by the mask are written, and the
// others keep what they held. GIM_TEXT brings the formula along with the text.
bool CGridModel::GetItem(GridItemInfo* pItem) const {
  if (!pItem) return false;
  const CGridCell* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return false;
  if (pItem->mask & GIM_TEXT) {
    pItem->text = GetItemText(pItem->row, pItem->col);
    pItem->formula = cell->m_strFormula;
  }
  if (pItem->mask & GIM_PARAM) pItem->lParam = cell->m_lParam;
  if (pItem->mask & GIM_IMAGE) pItem->image = cell->m_nImage;
  if (pItem->mask & GIM_STATE) pItem->state = cell->m_nState;
  if (pItem->mask & GIM_FORMAT) pItem->format = cell->m_nFormat;
  if (pItem->mask & GIM_BKCLR) pItem->crBkClr = cell->m_crBk;
  if (pItem->mask & GIM_FGCLR) pItem->crFgClr = cell->m_crFg;
  if (pItem->mask & GIM_FONT) pItem->lfFont = cell->m_lfFont;
  return true;
}

bool CGridModel::IsCellEditable(int nRow, int nCol) const {
  if (!m_bEditable) return false;
  return (GetItemState(nRow, nCol) & GIS_READONLY) == 0;
}

// Builds a cell but does not store it; the caller puts it in its slot. The format is copied from
// the cell above, so rows have to be filled from the top down. The test against m_nCols matters
// when InsertColumn appends: the new column is not counted yet, and the cell keeps its default
// format.
std::unique_ptr<CGridCell> CGridModel::CreateCell(int nRow, int nCol) {
  auto cell = std::make_unique<CGridCell>();
  if (nRow > 0 && nCol > 0 && nCol < m_nCols) cell->m_nFormat = GetItemFormat(nRow - 1, nCol);
  cell->m_lfFont = m_lfDefault;
  return cell;
}

// Has to run while the counts and the storage still cover the position, because SetItemState finds
// the cell by row and column. Zeroing the state is what takes the cell out of m_SelectedCells;
// skipped before a deletion, the map would keep an entry for a cell that is gone. Format, colours
// and formula are not touched.
void CGridModel::EmptyCell(CGridCell* pCell, int nRow, int nCol) {
  SetItemState(nRow, nCol, 0);
  if (pCell) pCell->m_strText.clear();
}

int CGridModel::GetRowHeight(int nRow) const {
  // -1 marks a row outside the grid; 0 is a legal height, as SetRowHeight refuses only negative
  // values.
  return nRow >= 0 && nRow < m_arRowHeights.size() ? m_arRowHeights[nRow] : -1;
}

int CGridModel::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < m_arColWidths.size() ? m_arColWidths[nCol] : -1;
}

bool CGridModel::SetRowHeight(int nRow, int nHeight) {
  if (nRow < 0 || nRow >= m_nRows || nHeight < 0) return false;
  m_arRowHeights[nRow] = nHeight;
  return true;
}

bool CGridModel::SetColumnWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol >= m_nCols || nWidth < 0) return false;
  m_arColWidths[nCol] = nWidth;
  return true;
}

// -------------------------------------------------------------- structure ---

void CGridModel::setRowLabel(int nRow, bool bFormat) {
  SetItemText(nRow, 0, QString::number(nRow));
  if (bFormat) SetItemFormat(nRow, 0, GRID_FMT_LABEL);
}

// Row 0 carries the column letters. With bFormat false only the text is renewed, which lets a
// column that has merely shifted keep the format of its heading.
void CGridModel::setColumnLabel(int nCol, bool bFormat) {
  SetItemText(0, nCol, ColumnLetters(nCol));
  if (bFormat) SetItemFormat(0, nCol, GRID_FMT_LABEL);
}

// Grows or shrinks at the bottom; a negative count is taken as 0. Neither this nor SetColumnCount
// calls afterUserEdit, so a bare change of size does not mark the model modified.
bool CGridModel::SetRowCount(int nRows) {
  nRows = std::max(nRows, 0);
  if (nRows == m_nRows) return true;
  const int oldRows = m_nRows;
  // Fixed rows may never outnumber the rows: GetFixedRowHeight adds up that many heights without
  // checking.
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  // The focus goes while its cell still exists, so that SetFocusCell can clear the focus bit.
  if (m_idFocus.row >= nRows) SetFocusCell(-1, -1);
  if (nRows < oldRows) {
    for (int r = nRows; r < oldRows; ++r)
      for (int c = 0; c < m_nCols; ++c) EmptyCell(GetCell(r, c), r, c);
    m_RowData.resize(static_cast<size_t>(nRows));
  }
  // The count is raised before the new rows are filled, because CreateCell and setRowLabel look
  // cells up by position and would find nothing beyond the old count.
  m_nRows = nRows;
  m_arRowHeights.resize(nRows);
  for (int r = oldRows; r < nRows; ++r) {
    m_arRowHeights[r] = m_nDefRowHeight;
    m_RowData.emplace_back(static_cast<size_t>(m_nCols));
    for (int c = 0; c < m_nCols; ++c) m_RowData.back()[static_cast<size_t>(c)] = CreateCell(r, c);
    if (m_nCols > 0) setRowLabel(r, true);
  }
  if (nRows < oldRows) clipMergesToGrid();
  return true;
}

bool CGridModel::SetColumnCount(int nCols) {
  nCols = std::max(nCols, 0);
  if (nCols == m_nCols) return true;
  const int oldCols = m_nCols;
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_idFocus.col >= nCols) SetFocusCell(-1, -1);
  if (nCols < oldCols) {
    for (int r = 0; r < m_nRows; ++r) {
      for (int c = nCols; c < oldCols; ++c) EmptyCell(GetCell(r, c), r, c);
      m_RowData[static_cast<size_t>(r)].resize(static_cast<size_t>(nCols));
    }
  }
  // Set between the two halves on purpose: EmptyCell above needs the old count to find the doomed
  // cells, and the labels below need the new one.
  m_nCols = nCols;
  m_arColWidths.resize(nCols);
  for (int c = oldCols; c < nCols; ++c) m_arColWidths[c] = m_nDefColWidth;
  if (nCols > oldCols) {
    for (CGridRow& row : m_RowData) row.resize(static_cast<size_t>(nCols));
    // Row by row from the top, so that each new cell takes the format of the
    // one above it (the letter label of row 0 runs down the column).
    for (int r = 0; r < m_nRows; ++r) {
      for (int c = oldCols; c < nCols; ++c) {
        m_RowData[static_cast<size_t>(r)][static_cast<size_t>(c)] = CreateCell(r, c);
        // Letters start at column 1 and numbers at row 1 here, which leaves the corner cell
        // without a label.
        if (r == 0 && c >= 1) setColumnLabel(c, true);
        if (c == 0 && r >= 1) setRowLabel(r, true);
      }
    }
  } else {
    clipMergesToGrid();
  }
  return true;
}

bool CGridModel::SetFixedRowCount(int nFixedRows) {
  nFixedRows = std::max(nFixedRows, 0);
  // Asking for more fixed rows than there are makes the grid grow. For instance, 3 fixed rows on a
  // grid of 1 row gives a grid of 3 rows.
  if (m_nRows < nFixedRows) SetRowCount(nFixedRows);
  // The focus may not rest in a fixed row. If there is no focus the call returns at once, since
  // -1, -1 is already stored.
  if (m_idFocus.row < nFixedRows) SetFocusCell(-1, -1);
  const bool changed = nFixedRows != m_nFixedRows;
  m_nFixedRows = nFixedRows;
  if (changed) afterUserEdit(false);
  return true;
}

bool CGridModel::SetFixedColumnCount(int nFixedCols) {
  nFixedCols = std::max(nFixedCols, 0);
  if (m_nCols < nFixedCols) SetColumnCount(nFixedCols);
  if (m_idFocus.col < nFixedCols) SetFocusCell(-1, -1);
  const bool changed = nFixedCols != m_nFixedCols;
  m_nFixedCols = nFixedCols;
  if (changed) afterUserEdit(false);
  return true;
}

// Inserts before nRow, or at the end when nRow is negative; an index equal to the row count is
// refused with -1. Returns the index of the new row.
int CGridModel::InsertRow(const QString& strHeading, int nRow) {
  if (nRow >= 0 && nRow >= m_nRows) return -1;
  ResetSelectedRange();
  // The new row needs column 0 for its label, so an empty grid first gets one column.
  if (m_nCols < 1) SetColumnCount(1);
  if (nRow < 0) nRow = m_nRows;
  // The slots hold null until the loop below fills them. Count and heights move along at once so
  // that GetCell can see the new row and the one under it.
  m_RowData.insert(m_RowData.begin() + nRow, CGridRow(static_cast<size_t>(m_nCols)));
  m_arRowHeights.insert(nRow, m_nDefRowHeight);
  ++m_nRows;

  // Masters whose range the new row lies in grow by one row.
  QSet<quint64> masters;
  CGridRow& row = m_RowData[static_cast<size_t>(nRow)];
  for (int c = 0; c < m_nCols; ++c) {
    std::unique_ptr<CGridCell> cell = CreateCell(nRow, c);
    // The row now below is the one that stood at nRow. If its cell is linked to a master further
    // up, the insertion cuts through that range. With a master at row 2 and span 3 (rows 2 to 4),
    // inserting at 4 makes the new cell covered and the span 4 (rows 2 to 5). Inserting at 2
    // leaves the range whole, and it simply moves down.
    if (const CGridCell* below = GetCell(nRow + 1, c); below && below->IsCovered() && below->m_idMaster.row < nRow) {
      cell->SetCovered(below->m_idMaster);
      // A set, because a range three columns wide is met three times here but must grow by one row
      // only.
      masters.insert(cellKey(below->m_idMaster.row, below->m_idMaster.col));
    }
    row[static_cast<size_t>(c)] = std::move(cell);
    if (c == 0) setRowLabel(nRow, true);
  }
  if (!strHeading.isEmpty()) SetItemText(nRow, 0, strHeading);
  for (quint64 key : std::as_const(masters)) {
    // The key holds the row in its low 32 bits and the column in its high 32. These masters lie
    // above the new row, so their positions are still right.
    if (CGridCell* m = GetCell(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32))) ++m->m_nRowSpan;
  }
  for (int r = nRow + 1; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      // Only links to masters that moved down are shifted. Links to a master above nRow still
      // point at the right place, and cells above nRow need no look, since a master is never below
      // the cells it covers.
      if (cell->IsCovered() && cell->m_idMaster.row >= nRow) ++cell->m_idMaster.row;
    }
    setRowLabel(r, true);
  }
  // A page break belongs to its row and moves down with it.
  for (int& b : m_arPageBreaks)
    if (b >= nRow) ++b;
  // A positive argument stands for an insertion and a negative one for a deletion; 0 could not
  // carry that sign, so it is not passed. The remap comes before afterUserEdit, which recalculates
  // the formulas.
  if (nRow > 0) RemapFormulaRefs(nRow, 0);
  afterUserEdit(true);
  return nRow;
}

// The counterpart of InsertRow with the same rules for the index: negative appends, a value at or
// past the column count is refused with -1. nFormat goes to the whole new column, row 0 included,
// and so replaces the format given by setColumnLabel.
int CGridModel::InsertColumn(const QString& strHeading, quint32 nFormat, int nColumn) {
  if (nColumn >= 0 && nColumn >= m_nCols) return -1;
  ResetSelectedRange();
  if (m_nRows < 1) SetRowCount(1);
  const bool append = nColumn < 0;
  if (append) nColumn = m_nCols;
  m_arColWidths.insert(nColumn, m_nDefColWidth);

  QSet<quint64> masters;
  for (int r = 0; r < m_nRows; ++r) {
    CGridRow& row = m_RowData[static_cast<size_t>(r)];
    std::unique_ptr<CGridCell> cell = CreateCell(r, nColumn);
    if (!append) {
      // The new cell is not in the row yet, so nColumn still names the old cell that will end up
      // to its right. If that cell belongs to a range starting further left, the range is being
      // cut and the new cell joins it. An appended column has no such neighbour.
      const CGridCell* right = row[static_cast<size_t>(nColumn)].get();
      if (right && right->IsCovered() && right->m_idMaster.col < nColumn) {
        cell->SetCovered(right->m_idMaster);
        masters.insert(cellKey(right->m_idMaster.row, right->m_idMaster.col));
      }
    }
    row.insert(row.begin() + nColumn, std::move(cell));
  }
  // Counted only now that every row has its extra cell; the label and format calls below need the
  // new count.
  ++m_nCols;
  setColumnLabel(nColumn, true);
  if (!strHeading.isEmpty()) SetItemText(0, nColumn, strHeading);
  for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, nColumn, nFormat);
  for (quint64 key : std::as_const(masters)) {
    if (CGridCell* m = GetCell(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32))) ++m->m_nColSpan;
  }
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = nColumn + 1; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      // Same shift as in InsertRow, by columns: a link moves only if its master stood at nColumn
      // or to the right of it.
      if (cell->IsCovered() && cell->m_idMaster.col >= nColumn) ++cell->m_idMaster.col;
      if (r == 0) setColumnLabel(c, false);
    }
  }
  if (nColumn > 0) RemapFormulaRefs(0, nColumn);
  afterUserEdit(true);
  return nColumn;
}

// Ranges touching the row are handled in two ways: one that starts here passes to the cell below,
// one that starts higher loses a row. Returns false for an index outside the grid.
bool CGridModel::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return false;
  ResetSelectedRange();
  QSet<quint64> masters;
  for (int c = 0; c < m_nCols; ++c) {
    CGridCell* x = GetCell(nRow, c);
    if (x->IsMergeMaster() && x->m_nRowSpan > 1) {
      // The cell below takes over the rest of the range.
      CGridCell* below = GetCell(nRow + 1, c);
      if (below) {
        // An empty link turns the cell from covered into master. With a range over rows 3 to 5 and
        // row 3 deleted, the cell of row 4 gets span 2 and then moves up to row 3, so the links to
        // row 3 held by the other cells stay correct. The new master shows its own text, not that
        // of the old one.
        below->m_idMaster = CCellID();
        below->m_nRowSpan = static_cast<quint16>(x->m_nRowSpan - 1);
        below->m_nColSpan = x->m_nColSpan;
      }
    } else if (x->IsCovered() && x->m_idMaster.row != nRow) {
      // Covered cells whose master is in this same row are left out, as their range either passes
      // to the row below or disappears with this one.
      masters.insert(cellKey(x->m_idMaster.row, x->m_idMaster.col));
    }
    EmptyCell(x, nRow, c);
  }
  m_RowData.erase(m_RowData.begin() + nRow);
  m_arRowHeights.remove(nRow);
  --m_nRows;
  if (nRow < m_nFixedRows) --m_nFixedRows;
  for (quint64 key : std::as_const(masters)) {
    if (CGridCell* m = GetCell(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32))) --m->m_nRowSpan;
  }
  for (int r = nRow; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      // Strictly greater: a link to nRow itself belongs to a range just handed down, whose new
      // master now stands at nRow.
      if (cell->IsCovered() && cell->m_idMaster.row > nRow) --cell->m_idMaster.row;
    }
    setRowLabel(r, true);
  }
  // A master left with one cell is no merge any more (a promoted one too).
  for (quint64 key : std::as_const(masters)) {
    CGridCell* m = GetCell(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32));
    if (m && m->m_nRowSpan == 1 && m->m_nColSpan == 1) m->SetFree();
  }
  for (int c = 0; c < m_nCols; ++c) {
    // After the last row is deleted nothing stands at nRow, and GetCell gives null.
    CGridCell* cell = GetCell(nRow, c);
    if (cell && cell->IsMergeMaster() && cell->m_nRowSpan == 1 && cell->m_nColSpan == 1) cell->SetFree();
  }
  QVector<int> breaks;
  for (int b : std::as_const(m_arPageBreaks)) {
    if (b == nRow) continue;
    // With breaks at 3, 5 and 8, deleting row 5 leaves 3 and 7: its own break goes and the later
    // one follows its row up.
    breaks.append(b > nRow ? b - 1 : b);
  }
  m_arPageBreaks = breaks;
  if (nRow > 0) RemapFormulaRefs(-nRow, 0);
  afterUserEdit(true);
  return true;
}

// Works like DeleteRow turned on its side, but an index outside the grid is ignored without a
// result.
void CGridModel::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= m_nCols) return;
  ResetSelectedRange();
  QSet<quint64> masters;
  for (int r = 0; r < m_nRows; ++r) {
    CGridRow& row = m_RowData[static_cast<size_t>(r)];
    CGridCell* x = row[static_cast<size_t>(nColumn)].get();
    if (x->IsMergeMaster() && x->m_nColSpan > 1) {
      // The cell to the right takes over the rest of the range.
      if (nColumn + 1 < m_nCols) {
        CGridCell* right = row[static_cast<size_t>(nColumn + 1)].get();
        right->m_idMaster = CCellID();
        right->m_nColSpan = static_cast<quint16>(x->m_nColSpan - 1);
        right->m_nRowSpan = x->m_nRowSpan;
      }
    } else if (x->IsCovered() && x->m_idMaster.col != nColumn) {
      masters.insert(cellKey(x->m_idMaster.row, x->m_idMaster.col));
    }
    // Both calls stand in this order because EmptyCell looks the cell up by position; after the
    // erase it would clear the neighbour instead.
    EmptyCell(x, r, nColumn);
    row.erase(row.begin() + nColumn);
  }
  m_arColWidths.remove(nColumn);
  --m_nCols;
  if (nColumn < m_nFixedCols) --m_nFixedCols;
  for (quint64 key : std::as_const(masters)) {
    CGridCell* m = GetCell(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32));
    if (!m) continue;
    // These masters lie to the left of the deleted column, so their keys are valid after the
    // erase. A range cut down to a single cell stops being a merge.
    --m->m_nColSpan;
    if (m->m_nColSpan == 1 && m->m_nRowSpan == 1) m->SetFree();
  }
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = nColumn; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (cell->IsCovered() && cell->m_idMaster.col > nColumn) --cell->m_idMaster.col;
      if (r == 0) setColumnLabel(c, false);
    }
    // The cell now at nColumn may have just been made master. If only one cell was left for it, as
    // with a range two columns wide and one row high, it becomes free.
    CGridCell* promoted = GetCell(r, nColumn);
    if (promoted && promoted->IsMergeMaster() && promoted->m_nColSpan == 1 && promoted->m_nRowSpan == 1)
      promoted->SetFree();
  }
  if (nColumn > 0) RemapFormulaRefs(0, -nColumn);
  afterUserEdit(true);
}

// Leaves a grid of 0 by 0 with no fixed rows or columns, and does not mark the model modified.
bool CGridModel::DeleteAllItems() {
  ResetSelectedRange();
  m_arRowHeights.clear();
  m_arColWidths.clear();
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) EmptyCell(GetCell(r, c), r, c);
  m_RowData.clear();
  // Set directly, since the cells are gone and no focus bit is left to clear.
  m_idFocus = CCellID();
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  return true;
}

// Takes ownership of ready-made rows in place of the present content. Each row must hold nCols
// built cells, because the merge code uses the result of GetCell unchecked inside the grid. Fixed
// counts end at 0, and sizes at their defaults. Merge links and spans are taken as they come;
// RepairMerges is the pass that makes them agree.
void CGridModel::AdoptCells(CellRows rows, int nCols) {
  DeleteAllItems();
  m_nRows = static_cast<int>(rows.size());
  m_nCols = nCols;
  m_RowData = std::move(rows);
  m_arRowHeights = QVector<int>(m_nRows, m_nDefRowHeight);
  m_arColWidths = QVector<int>(m_nCols, m_nDefColWidth);
}

// ----------------------------------------------------------------- merges ---

void CGridModel::MergeCells(int nRow1, int nCol1, int nRow2, int nCol2) {
  const CCellRange range(std::min(nRow1, nRow2), std::min(nCol1, nCol2), std::max(nRow1, nRow2),
                         std::max(nCol1, nCol2));
  if (range.IsValid() && IsValidRange(range)) MergeRange(range);
}

void CGridModel::SplitCells(int nRow1, int nCol1, int nRow2, int nCol2) {
  const CCellRange range(std::min(nRow1, nRow2), std::min(nCol1, nCol2), std::max(nRow1, nRow2),
                         std::max(nCol1, nCol2));
  if (range.IsValid() && IsValidRange(range)) SplitRange(range);
}

// Frees only cells whose link names this very master, so that a cell inside the span but tied to
// another range keeps its link.
void CGridModel::freeMaster(CGridCell* pMaster, int nRow, int nCol) {
  const CCellRange r = pMaster->GetMergeRange(nRow, nCol);
  const CCellID id(nRow, nCol);
  for (int rr = r.GetMinRow(); rr <= r.GetMaxRow(); ++rr)
    for (int cc = r.GetMinCol(); cc <= r.GetMaxCol(); ++cc)
      if (CGridCell* cell = GetCell(rr, cc); cell && cell->m_idMaster == id) cell->SetFree();
  pMaster->SetFree();
}

void CGridModel::MergeRange(const CCellRange& range) {
  if (!IsValidRange(range)) return;
  if (range.GetRowSpan() == 1 && range.GetColSpan() == 1) return;
  const int r0 = range.GetMinRow(), c0 = range.GetMinCol();
  CGridCell* top = GetCell(r0, c0);
  // A range whose top-left cell already heads a merge is left as it is; to change its size it has
  // to be split first.
  if (top->IsMergeMaster() && (top->m_nRowSpan > 1 || top->m_nColSpan > 1)) return;
  // Ranges that share a cell with the new one are dissolved first, so that
  // no cell ends up in two ranges.
  SplitRange(range);
  // The master is marked before its cells are linked to it. SplitRange has freed all of them by
  // now, so no older link is overwritten.
  top->SetMergeRange(range);
  for (int r = r0; r <= range.GetMaxRow(); ++r)
    for (int c = c0; c <= range.GetMaxCol(); ++c)
      if (r != r0 || c != c0) GetCell(r, c)->SetCovered(CCellID(r0, c0));
  afterUserEdit(false);
}

// One touched cell is enough to dissolve its whole range, including the part outside the given
// one. Cells freed along the way are passed over when the walk reaches them, and the change is
// reported once at the end.
void CGridModel::SplitRange(const CCellRange& range) {
  if (!IsValidRange(range)) return;
  bool changed = false;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
      CGridCell* cell = GetCell(r, c);
      if (cell->IsFree()) continue;
      changed = true;
      if (cell->IsMergeMaster()) {
        freeMaster(cell, r, c);
      } else if (cell->IsCovered()) {
        const CCellID m = cell->m_idMaster;
        // A link may lead to a cell that is no master. Then there is no range to dissolve, and
        // only this cell is freed.
        CGridCell* master = GetCell(m.row, m.col);
        if (master && master->IsMergeMaster())
          freeMaster(master, m.row, m.col);
        else
          cell->SetFree();
      } else {
        cell->SetFree();
      }
    }
  }
  if (changed) afterUserEdit(false);
}

// Run after the grid has lost rows or columns at its end. Looking at masters is enough: a master
// is the top-left cell of its range, so a cut at the end can remove covered cells but never leave
// them without their master. A master at row 8 with span 4 in a grid of 10 rows comes out with
// span 2.
void CGridModel::clipMergesToGrid() {
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (!cell->IsMergeMaster()) continue;
      cell->m_nRowSpan = static_cast<quint16>(std::min<int>(cell->m_nRowSpan, m_nRows - r));
      cell->m_nColSpan = static_cast<quint16>(std::min<int>(cell->m_nColSpan, m_nCols - c));
      if (cell->m_nRowSpan == 1 && cell->m_nColSpan == 1) cell->SetFree();
    }
  }
}

// Makes links and spans agree whatever they held before, and rebuilds the links from the masters.
// It raises no modified signal.
void CGridModel::RepairMerges() {
  // Cells in no merge class become free; spans are clipped at the grid's end.
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (CGridCell* cell = GetCell(r, c); cell->GetMergeState() == 0) cell->SetFree();
  clipMergesToGrid();
  // Masters claim their ranges in row order; a master inside a range claimed
  // earlier, or whose range overlaps one, gives up its own.
  std::vector<char> claimed(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols), 0);
  auto at = [&](int r, int c) -> char& { return claimed[static_cast<size_t>(r) * m_nCols + c]; };
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      CGridCell* cell = GetCell(r, c);
      if (!cell->IsMergeMaster()) continue;
      const CCellRange range = cell->GetMergeRange(r, c);
      bool free = true;
      for (int rr = r; rr <= range.GetMaxRow() && free; ++rr)
        for (int cc = c; cc <= range.GetMaxCol() && free; ++cc) free = !at(rr, cc);
      if (!free) {
        // With a master at 1, 2 spanning 2 by 2 and another at 2, 1 spanning two columns, the
        // first claims 2, 2, so the second is freed. Cells still linked to the loser and claimed
        // by nobody are freed in the last pass.
        cell->SetFree();
        continue;
      }
      for (int rr = r; rr <= range.GetMaxRow(); ++rr)
        for (int cc = c; cc <= range.GetMaxCol(); ++cc) {
          at(rr, cc) = 1;
          if (rr != r || cc != c) GetCell(rr, cc)->SetCovered(CCellID(r, c));
        }
    }
  }
  // Links outside every claimed range point nowhere.
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (CGridCell* cell = GetCell(r, c); cell->IsCovered() && !at(r, c)) cell->SetFree();
}

// Gives a free cell as a range of one, and does the same for a covered cell whose link leads to no
// master. Only a position without a cell yields the default range, which GetMergeMaster turns into
// an empty id.
CCellRange CGridModel::GetMergedRange(int nRow, int nCol) const {
  const CGridCell* cell = GetCell(nRow, nCol);
  if (!cell) return CCellRange();
  if (cell->IsMergeMaster()) return cell->GetMergeRange(nRow, nCol);
  if (cell->IsCovered()) {
    const CCellID m = cell->m_idMaster;
    if (const CGridCell* master = GetCell(m.row, m.col); master && master->IsMergeMaster())
      return master->GetMergeRange(m.row, m.col);
  }
  return CCellRange(nRow, nCol, nRow, nCol);
}

CCellID CGridModel::GetMergeMaster(int nRow, int nCol) const {
  const CCellRange r = GetMergedRange(nRow, nCol);
  return r.IsValid() ? r.GetTopLeft() : CCellID();
}

// ------------------------------------------------------------ page breaks ---

void CGridModel::InsertPageBreak(int nRow) {
  if (m_arPageBreaks.contains(nRow)) return;
  m_arPageBreaks.append(nRow);
  if (m_nImageCount > 0) SetItemImage(nRow, 0, 0);
  afterUserEdit(false);
}

void CGridModel::DeletePageBreak(int nRow) {
  if (!m_arPageBreaks.contains(nRow)) return;
  m_arPageBreaks.removeAll(nRow);
  if (m_nImageCount > 0) SetItemImage(nRow, 0, -1);
  afterUserEdit(false);
}

void CGridModel::DeleteAllPageBreaks() {
  if (m_arPageBreaks.isEmpty()) return;
  if (m_nImageCount > 0)
    for (int r : std::as_const(m_arPageBreaks)) SetItemImage(r, 0, -1);
  m_arPageBreaks.clear();
  afterUserEdit(false);
}

// ---------------------------------------------------------- column moves ---

void CGridModel::splitTornBodyMerges(const std::vector<int>& newPos) {
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      const CGridCell* cell = GetCell(r, c);
      if (!cell->IsMergeMaster()) continue;
      const CCellRange range = cell->GetMergeRange(r, c);
      const int lastCol = std::min(m_nCols - 1, range.GetMaxCol());
      const int lastRow = std::min(m_nRows - 1, range.GetMaxRow());
      if (lastRow < m_nFixedRows) continue;  // headings never move
      bool torn = false;
      for (int x = c; x <= lastCol && !torn; ++x) {
        const int to = newPos[static_cast<size_t>(x)];
        // A range reaching from the headings into the body keeps its columns
        // only when none of them moves; a body range only when it moves whole.
        torn = r < m_nFixedRows ? to != x : to != newPos[static_cast<size_t>(c)] + (x - c);
      }
      if (torn) SplitRange(range);
    }
  }
}

// Exchanges the block of nCount columns at nFrom with the one at nTo, for the body rows and the
// widths. Both blocks must fit into the grid. A refusal for bad bounds or a heading merge emits a
// message and changes nothing.
bool CGridModel::MoveColumns(int nFrom, int nCount, int nTo) {
  if (nCount < 1 || nFrom < 0 || nTo < 0 || nFrom + nCount > m_nCols || m_nCols < nCount + nTo) {
    emit message(GridMsg::kCannotMoveColumns);
    return false;
  }
  // A heading merge (below the letter row) that reaches the block's last
  // column or beyond refuses the move.
  for (int r = 1; r < m_nFixedRows; ++r) {
    for (int c = nFrom; c < nFrom + nCount; ++c) {
      const CGridCell* cell = GetCell(r, c);
      // Number of block columns from c to the block's end. For a block over columns 2 to 4 and a
      // master at 3, this is 2; a span of 2 or more therefore reaches the last column, and the
      // move is refused.
      const int left = nCount - (c - nFrom);
      if (cell->IsFree()) continue;
      if (cell->IsMergeMaster()) {
        if (left <= cell->m_nColSpan) {
          emit message(GridMsg::kCannotMoveColumns);
          return false;
        }
      } else if (cell->IsCovered()) {
        const CCellID m = cell->m_idMaster;
        const CGridCell* master = IsValid(m.row, m.col) ? GetCell(m.row, m.col) : nullptr;
        const int span = master ? master->m_nColSpan : 0;
        // The right-hand side is what remains of the range from c onwards. A range over columns 1
        // to 3 has 2 columns left at column 2, and the block 2 to 4 has 3, so this one does not
        // stop the move.
        if (left <= span - (c - m.col)) {
          emit message(GridMsg::kCannotMoveColumns);
          return false;
        }
      } else {
        return false;
      }
    }
  }
  // Tested after the heading check, so even a move onto itself can be refused; when it passes,
  // nothing is marked modified.
  if (nFrom == nTo) return true;
  // The pairwise exchanges of the two blocks as a permutation: pos[k] is
  // the old column that ends up at k.
  std::vector<int> pos(static_cast<size_t>(m_nCols));
  std::iota(pos.begin(), pos.end(), 0);
  for (int i = 0; i < nCount; ++i) {
    // The exchange starts at the end facing the move, which keeps the block whole when both blocks
    // overlap. With 4 columns, moving 1 and 2 to 2 swaps 2 with 3, then 1 with 2, giving 0, 3, 1,
    // 2. From the other end it would give 0, 2, 3, 1 and pull the block apart.
    const int a = nTo < nFrom ? nFrom + i : nFrom + nCount - 1 - i;
    const int b = nTo < nFrom ? nTo + i : nTo + nCount - 1 - i;
    std::swap(pos[static_cast<size_t>(a)], pos[static_cast<size_t>(b)]);
  }
  std::vector<int> newPos(pos.size());
  // The inverse of pos: where pos answers which old column is now at k, newPos answers where an
  // old column went. Merge links hold old columns and need the latter.
  for (size_t k = 0; k < pos.size(); ++k) newPos[static_cast<size_t>(pos[k])] = static_cast<int>(k);
  // A body merge that the move would tear apart is dissolved, so that no
  // link points at a cell of another range afterwards.
  splitTornBodyMerges(newPos);
  // Read before the reset, which empties the map it is computed from.
  const CCellRange selected = GetSelectedCellRange();
  ResetSelectedRange();
  // The body moves; the heading rows keep their cells.
  for (int r = m_nFixedRows; r < m_nRows; ++r) {
    CGridRow& row = m_RowData[static_cast<size_t>(r)];
    CGridRow moved(row.size());
    // Cells go into a fresh row because pos may name a slot that an earlier step in place would
    // already have overwritten.
    for (size_t k = 0; k < row.size(); ++k) moved[k] = std::move(row[static_cast<size_t>(pos[k])]);
    row = std::move(moved);
    for (auto& cell : row)
      if (cell->IsCovered() && cell->m_idMaster.row >= m_nFixedRows && cell->m_idMaster.col >= 0 &&
          cell->m_idMaster.col < m_nCols)
        cell->m_idMaster.col = newPos[static_cast<size_t>(cell->m_idMaster.col)];
  }
  QVector<int> widths(m_nCols);
  for (int k = 0; k < m_nCols; ++k) widths[k] = m_arColWidths[pos[static_cast<size_t>(k)]];
  m_arColWidths = widths;
  if (selected.IsValid()) {
    const int d = nTo - nFrom;
    const CCellRange moved(selected.GetMinRow(), selected.GetMinCol() + d, selected.GetMaxRow(),
                           selected.GetMaxCol() + d);
    // The selection's bounding box shifts as far as the block did; if that takes it outside the
    // grid, it is dropped.
    if (IsValidRange(moved)) SetSelectedRange(moved);
  }
  afterUserEdit(true);
  return true;
}

// Sorts the body rows by the text of one column; the fixed rows stay. Needs two body rows at
// least, and the selection is reset even when the sort is then refused.
bool CGridModel::SortTextItems(int nCol, bool bAscending) {
  ResetSelectedRange();
  const int low = m_nFixedRows, high = m_nRows - 1;
  if (nCol < 0 || nCol >= m_nCols || high - low < 1) return false;
  // Rows carry their cells but not merge links: a body with merged ranges
  // is not sorted.
  for (int r = low; r <= high; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (!GetCell(r, c)->IsFree()) return false;
  std::vector<int> order(static_cast<size_t>(high - low + 1));
  std::iota(order.begin(), order.end(), low);
  // Indexed by grid row, so the entries of the fixed rows stay empty. Converting once per row
  // spares a conversion in each comparison.
  std::vector<QByteArray> keys(static_cast<size_t>(m_nRows));
  for (int r = low; r <= high; ++r) keys[static_cast<size_t>(r)] = text::toGbk(GetItemText(r, nCol));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const QByteArray& x = keys[static_cast<size_t>(a)];
    const QByteArray& y = keys[static_cast<size_t>(b)];
    // Compares bytes of the GBK text, not numbers, so "10" comes before "9". Descending swaps the
    // operands instead of negating the result: equal keys then still compare as equal, and
    // stable_sort keeps their rows in the old order both ways.
    return bAscending ? x < y : y < x;
  });
  std::vector<CGridRow> rows(order.size());
  QVector<int> heights(static_cast<int>(order.size()));
  for (size_t i = 0; i < order.size(); ++i) {
    // Rows are taken out to a second vector first, since writing them straight back would destroy
    // rows not yet moved. Heights travel with their rows.
    rows[i] = std::move(m_RowData[static_cast<size_t>(order[i])]);
    heights[static_cast<int>(i)] = m_arRowHeights[order[i]];
  }
  for (size_t i = 0; i < order.size(); ++i) {
    m_RowData[static_cast<size_t>(low) + i] = std::move(rows[i]);
    m_arRowHeights[low + static_cast<int>(i)] = heights[static_cast<int>(i)];
  }
  m_bSortAscending = bAscending;
  m_nSortColumn = nCol;
  afterUserEdit(true);
  return true;
}

// --------------------------------------------------------------- geometry ---

bool CGridModel::IsValidRange(const CCellRange& range) const {
  return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 && range.GetMaxCol() >= 0 &&
         range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols && range.GetMinRow() <= range.GetMaxRow() &&
         range.GetMinCol() <= range.GetMaxCol();
}

int CGridModel::GetFixedRowHeight() const {
  return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.begin() + m_nFixedRows, 0);
}

int CGridModel::GetFixedColumnWidth() const {
  return std::accumulate(m_arColWidths.begin(), m_arColWidths.begin() + m_nFixedCols, 0);
}

int CGridModel::GetVirtualHeight() const { return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.end(), 0); }

int CGridModel::GetVirtualWidth() const { return std::accumulate(m_arColWidths.begin(), m_arColWidths.end(), 0); }

// cellRect is the rectangle of the range's top-left cell, which is extended by the rows and
// columns that follow, up to nLastRow and nLastCol. With rows 2 to 4 of height 20 and nLastRow 3,
// the result is 40 high. A rectangle starting beyond the clip is not extended in that direction.
QRect CGridModel::GetMergedDrawRect(const CCellRange& range, int nLastRow, int nLastCol, const QRect& clip,
                                    const QRect& cellRect) const {
  QRect rect = cellRect;
  for (int r = range.GetMinRow() + 1; r <= std::min(nLastRow, range.GetMaxRow()); ++r) {
    if (rect.top() > clip.bottom()) break;
    rect.setBottom(rect.bottom() + GetRowHeight(r));
  }
  for (int c = range.GetMinCol() + 1; c <= std::min(nLastCol, range.GetMaxCol()); ++c) {
    if (rect.left() > clip.right()) break;
    rect.setRight(rect.right() + GetColumnWidth(c));
  }
  return rect;
}

// ---------------------------------------------------- focus and selection ---

CCellID CGridModel::SetFocusCell(int nRow, int nCol) {
  const CCellID cell(nRow, nCol);
  if (cell == m_idFocus) return m_idFocus;
  const CCellID prev = m_idFocus;
  m_idFocus = cell;
  if (IsValid(prev)) SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~GIS_FOCUSED);
  if (IsValid(cell)) SetItemState(nRow, nCol, GetItemState(nRow, nCol) | GIS_FOCUSED);
  return prev;
}

void CGridModel::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
  if (!m_bSelectionEnabled) return;
  // A copy, because SetItemState removes entries from the map while the loop runs.
  const QList<CCellID> old = m_SelectedCells.values();
  for (const CCellID& id : old)
    if (IsValid(id)) SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GIS_SELECTED);
  // Cells kept by KeepSelectionForCtrlClick are selected again, and this happens before the range
  // is checked. An invalid range therefore leaves exactly these cells selected, provided they are
  // still in the grid.
  for (const CCellID& id : std::as_const(m_PrevSelectedCells))
    if (IsValid(id)) SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GIS_SELECTED);
  if (!IsValidRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol))) return;
  // Widen over merged ranges; the bounds may grow while the walk goes on.
  for (int r = nMinRow; r <= nMaxRow; ++r) {
    for (int c = nMinCol; c <= nMaxCol; ++c) {
      const CGridCell* cell = GetCell(r, c);
      if (!cell) continue;
      if (cell->IsMergeMaster()) {
        nMaxRow = std::max(nMaxRow, r + cell->m_nRowSpan - 1);
        nMaxCol = std::max(nMaxCol, c + cell->m_nColSpan - 1);
      } else if (cell->IsCovered()) {
        const CCellID m = cell->m_idMaster;
        // Touching any covered cell draws in its range: selecting only 3, 3 under a master at 2, 2
        // with a span of 2 by 2 selects rows 2 to 3 and columns 2 to 3.
        nMinRow = std::min(nMinRow, m.row);
        nMinCol = std::min(nMinCol, m.col);
        if (const CGridCell* master = GetCell(m.row, m.col); master && master->IsMergeMaster()) {
          nMaxRow = std::max(nMaxRow, m.row + master->m_nRowSpan - 1);
          nMaxCol = std::max(nMaxCol, m.col + master->m_nColSpan - 1);
        }
      }
    }
  }
  if (!IsValidRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol))) return;
  for (int r = nMinRow; r <= nMaxRow; ++r)
    for (int c = nMinCol; c <= nMaxCol; ++c) {
      const quint32 state = GetItemState(r, c);
      if (!(state & GIS_SELECTED)) SetItemState(r, c, state | GIS_SELECTED);
    }
}

void CGridModel::ResetSelectedRange() {
  // The -1 bounds are never a valid range, so the call only takes the old selection away. While
  // selection is disabled, it does nothing.
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

CCellRange CGridModel::GetSelectedCellRange() const {
  // Starts with the minimum past the grid and the maximum at -1, so the first cell sets all four
  // bounds. With nothing selected they stay crossed, which is why the callers test IsValid. The
  // result is a bounding box: cells 2, 1 and 4, 3 give rows 2 to 4 and columns 1 to 3, selected or
  // not in between.
  CCellRange range(m_nRows, m_nCols, -1, -1);
  for (const CCellID& id : m_SelectedCells) {
    range.SetMinRow(std::min(range.GetMinRow(), id.row));
    range.SetMinCol(std::min(range.GetMinCol(), id.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), id.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), id.col));
  }
  return range;
}

int CGridModel::GetSelectionMinRow() const {
  const CCellRange r = GetSelectedCellRange();
  return r.IsValid() ? r.GetMinRow() : -1;
}
int CGridModel::GetSelectionMinColumn() const {
  const CCellRange r = GetSelectedCellRange();
  return r.IsValid() ? r.GetMinCol() : -1;
}
int CGridModel::GetSelectionMaxRow() const {
  const CCellRange r = GetSelectedCellRange();
  return r.IsValid() ? r.GetMaxRow() : -1;
}
int CGridModel::GetSelectionMaxColumn() const {
  const CCellRange r = GetSelectedCellRange();
  return r.IsValid() ? r.GetMaxCol() : -1;
}

QVector<CCellID> CGridModel::GetSelectedCells() const {
  QVector<CCellID> cells(m_SelectedCells.begin(), m_SelectedCells.end());
  // The map's key has the column in its upper half, so its own order is not by rows; callers get
  // the cells row by row, left to right.
  std::sort(cells.begin(), cells.end(),
            [](const CCellID& a, const CCellID& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  return cells;
}

// Without any body row or column the range is inverted, hence invalid, and the old selection is
// merely cleared.
void CGridModel::SelectBodyCells() { SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1); }

void CGridModel::SelectColumns(const CCellID& cell) {
  if (cell.col < m_nFixedCols || !IsValid(cell)) return;
  // The selection start is one end and the given cell the other, in either direction: start at
  // column 5 and cell at column 2 select columns 2 to 5.
  SetSelectedRange(m_nFixedRows, std::min(m_idSelectionStart.col, cell.col), m_nRows - 1,
                   std::max(m_idSelectionStart.col, cell.col));
}

void CGridModel::SelectRows(const CCellID& cell) {
  if (cell.row < m_nFixedRows || !IsValid(cell)) return;
  SetSelectedRange(std::min(m_idSelectionStart.row, cell.row), m_nFixedCols,
                   std::max(m_idSelectionStart.row, cell.row), m_nCols - 1);
}

void CGridModel::SelectCells(const CCellID& cell) {
  if (cell.row < m_nFixedRows || cell.col < m_nFixedCols || !IsValid(cell)) return;
  SetSelectedRange(std::min(m_idSelectionStart.row, cell.row), std::min(m_idSelectionStart.col, cell.col),
                   std::max(m_idSelectionStart.row, cell.row), std::max(m_idSelectionStart.col, cell.col));
}

void CGridModel::KeepSelectionForCtrlClick() { m_PrevSelectedCells = m_SelectedCells; }

// Gives the position one step to the right, counting a merged range as one cell. The position
// passed in comes back unchanged if it has no cell or if there is nothing further right.
CCellID CGridModel::NextCellRight(int nRow, int nCol) const {
  if (!GetCell(nRow, nCol)) return CCellID(nRow, nCol);
  if (nCol + 1 >= m_nCols) return CCellID(nRow, nCol);
  const CCellID here = GetMergeMaster(nRow, nCol);
  const CCellID next = GetMergeMaster(nRow, nCol + 1);
  if (next != here) return next;  // entering another range lands on its master
  // Inside one range: step past its last column.
  const int after = GetMergedRange(nRow, nCol).GetMaxCol() + 1;
  if (after >= m_nCols) return CCellID(nRow, nCol);
  return GetMergeMaster(nRow, after);
}

CCellID CGridModel::NextCellDown(int nRow, int nCol) const {
  if (!GetCell(nRow, nCol)) return CCellID(nRow, nCol);
  if (nRow + 1 >= m_nRows) return CCellID(nRow, nCol);
  const CCellID here = GetMergeMaster(nRow, nCol);
  const CCellID next = GetMergeMaster(nRow + 1, nCol);
  if (next != here) return next;
  const int after = GetMergedRange(nRow, nCol).GetMaxRow() + 1;
  if (after >= m_nRows) return CCellID(nRow, nCol);
  return GetMergeMaster(after, nCol);
}

// --------------------------------------------------------------- modified ---

void CGridModel::SetModified(bool bModified) {
  m_bModified = bModified;
  if (bModified) emit modified();
}

// The common end of changes to structure, merges, page breaks and fixed counts; the plain item
// setters do not come through here. Recalculation is asked for when cells have changed place, not
// when only merges or breaks have.
void CGridModel::afterUserEdit(bool bRecalculate) {
  SetModified(true);
  if (bRecalculate) RecalculateFormulas();
}
