#pragma once
// The data side of MERO's table grid: rows of cells with fixed (heading) rows
// and columns, merged ranges, page-break rows, focus and selection, formula
// cells and their recalculation, and the grid text file. The grid widget
// (CGridCtrl) owns one model, paints it and forwards the user's input to it;
// table builders, the table file and the table view work on the model
// directly. QtCore only.
//
// Two kinds of operations:
// - accessors and shape setters used to build a grid (SetItemText,
//   SetItemFormat, SetRowCount, SetColumnCount, SetRowHeight, ...) change the
//   grid quietly;
// - edits a user makes (OnEndEditCell, ClearCell, ClearSelectedCells,
//   PasteTextAt, Insert/Delete Row/Column, MergeCells, SplitCells,
//   MoveColumns, SortTextItems, page breaks, fixed rows and columns) set the
//   modified flag and emit modified(), so that the document asks before it is
//   closed. Builders that use edit operations block the model's signals
//   (QSignalBlocker) while they fill a new table.
//
// Messages for the user (formula errors, refused column moves, file errors)
// are emitted through message(); the widget shows them in message boxes.

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

#include "mero/grid/CGridCell.h"
#include "mero/grid/GridFormula.h"

class CGridModel : public QObject {
  Q_OBJECT

 public:
  explicit CGridModel(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0,
                      QObject* parent = nullptr);
  ~CGridModel() override;

  // ------------------------------------------------------------- cells ---
  // NULL outside the grid. Every accessor goes through it.
  CGridCell* GetCell(int nRow, int nCol) const;
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }

  // Setters return FALSE and change nothing for a missing cell; getters then
  // return empty text, 0, -1 (image) or NULL (font). None of them marks the
  // grid modified.
  bool SetItemText(int nRow, int nCol, const QString& text);
  virtual QString GetItemText(int nRow, int nCol) const;
  bool SetItemFormula(int nRow, int nCol, const QString& formula);
  QString GetItemFormula(int nRow, int nCol) const;
  bool SetItemFormat(int nRow, int nCol, quint32 nFormat);
  quint32 GetItemFormat(int nRow, int nCol) const;
  // Keeps the selected-cell set in step with GIS_SELECTED.
  bool SetItemState(int nRow, int nCol, quint32 nState);
  quint32 GetItemState(int nRow, int nCol) const;
  bool SetItemImage(int nRow, int nCol, int nImage);
  int GetItemImage(int nRow, int nCol) const;
  bool SetItemData(int nRow, int nCol, quint32 lParam);
  quint32 GetItemData(int nRow, int nCol) const;
  bool SetItemBkColour(int nRow, int nCol, quint32 cr);
  quint32 GetItemBkColour(int nRow, int nCol) const;
  bool SetItemFgColour(int nRow, int nCol, quint32 cr);
  quint32 GetItemFgColour(int nRow, int nCol) const;
  bool SetItemFont(int nRow, int nCol, const GridLogFont& font);
  const GridLogFont* GetItemFont(int nRow, int nCol) const;
  // Fills the fields pItem->mask asks for; FALSE for a missing cell.
  bool GetItem(GridItemInfo* pItem) const;
  // FALSE when the grid is not editable or the cell is read-only.
  bool IsCellEditable(int nRow, int nCol) const;
  bool IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }

  // Every cell is made here (a new cell in a body column takes the format of
  // the cell above), but for those a file reader hands over whole, and
  // emptied here just before it is destroyed.
  virtual std::unique_ptr<CGridCell> CreateCell(int nRow, int nCol);
  virtual void EmptyCell(CGridCell* pCell, int nRow, int nCol);

  // Sizes in pixels; -1 outside the grid. A negative size is refused.
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  bool SetRowHeight(int nRow, int nHeight);
  bool SetColumnWidth(int nCol, int nWidth);

  void SetTextColour(quint32 cr) { m_crText = cr; }
  void SetTextBkColour(quint32 cr) { m_crTextBk = cr; }
  void SetBkColour(quint32 cr) { m_crBk = cr; }
  void SetFixedTextColour(quint32 cr) { m_crFixedText = cr; }
  void SetFixedBkColour(quint32 cr) { m_crFixedBk = cr; }
  void SetEditable(bool b) { m_bEditable = b; }
  void SetDragDrop(bool b) { m_bDragDrop = b; }
  void SetReservedFlag(bool b) { m_bReservedFlag = b; }
  // Number of images in the widget's image list: with at least one, a
  // page-break row shows image 0 in its column-0 cell.
  void SetImageCount(int n) { m_nImageCount = n; }
  int GetImageCount() const { return m_nImageCount; }

  // ---------------------------------------------------------- structure ---
  bool SetRowCount(int nRows);
  bool SetColumnCount(int nCols);
  bool SetFixedRowCount(int nFixedRows);
  bool SetFixedColumnCount(int nFixedCols);
  // The new row's index, or -1 (nRow past the last row). -1 appends.
  int InsertRow(const QString& strHeading, int nRow = -1);
  int InsertColumn(const QString& strHeading, quint32 nFormat = GRID_FMT_DEFAULT, int nColumn = -1);
  bool DeleteRow(int nRow);
  void DeleteColumn(int nColumn);
  // Empties the grid; the page-break list stays.
  bool DeleteAllItems();
  // Rows of cells, each of nCols cells, read whole from a file: the grid is
  // emptied and takes them as its cells, without making its own first. No
  // fixed rows or columns; heights and widths are the defaults.
  using CellRows = std::vector<std::vector<std::unique_ptr<CGridCell>>>;
  void AdoptCells(CellRows rows, int nCols);

  // Any two corners; ranges outside the grid are dropped.
  void MergeCells(int nRow1, int nCol1, int nRow2, int nCol2);
  void SplitCells(int nRow1, int nCol1, int nRow2, int nCol2);
  // Refused when the top-left cell already masters a range or the range is
  // one cell; ranges that overlap the new one are dissolved first.
  void MergeRange(const CCellRange& range);
  // Dissolves every range that has a cell in the given one, whole.
  void SplitRange(const CCellRange& range);
  // Makes the merge links and spans consistent: clips spans at the grid's
  // end, drops masters inside other ranges and links that point nowhere.
  // For grids read from files.
  void RepairMerges();

  // Page-break rows: a listed row is the last row of its page. They move
  // with their rows when rows are inserted or deleted above them.
  void InsertPageBreak(int nRow);
  void DeletePageBreak(int nRow);
  void DeleteAllPageBreaks();
  bool IsPageBreak(int nRow) const { return m_arPageBreaks.contains(nRow); }
  const QVector<int>& GetPageBreaks() const { return m_arPageBreaks; }
  // Replaces the list as a table file stores it (no marker images changed).
  void SetPageBreaks(const QVector<int>& rows) { m_arPageBreaks = rows; }

  // Exchanges the block of nCount columns at nFrom with the block at nTo
  // (the table view moves a block one column left or right). The body rows
  // move with their merge links and the column widths; the heading rows keep
  // their cells. Refused with "不能交换列。" when a block passes the last
  // column or a heading merge reaches the block's last column; a body merge
  // that the move would tear apart is dissolved.
  bool MoveColumns(int nFrom, int nCount, int nTo);
  // Sorts the body rows by the text of column nCol (GBK byte order).
  bool SortTextItems(int nCol, bool bAscending);

  // ------------------------------------------------------ merge lookups ---
  // The range the cell belongs to: a master's range, a covered cell's
  // master's range, or the cell alone.
  CCellRange GetMergedRange(int nRow, int nCol) const;
  // The cell that paints the cell's range: its master, or the cell itself.
  CCellID GetMergeMaster(int nRow, int nCol) const;

  // ---------------------------------------------------------- geometry ---
  bool IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
  bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValidRange(const CCellRange& range) const;
  CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  // The rectangle in which a master is painted: cellRect grown by the rows
  // and columns of range up to nLastRow / nLastCol (rectangles hold their
  // last pixel in right and bottom, as QRect does).
  QRect GetMergedDrawRect(const CCellRange& range, int nLastRow, int nLastCol, const QRect& clip,
                          const QRect& cellRect) const;

  // ------------------------------------------------- focus and selection ---
  // Returns the previous focus cell.
  CCellID SetFocusCell(int nRow, int nCol);
  CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
  CCellID GetFocusCell() const { return m_idFocus; }
  int GetFocusRow() const { return m_idFocus.row; }
  int GetFocusColumn() const { return m_idFocus.col; }
  QString GetFocusCellText() const { return GetItemText(m_idFocus.row, m_idFocus.col); }
  void SetFocusCellText(const QString& text) { SetItemText(m_idFocus.row, m_idFocus.col, text); }

  // Selects the range widened over the merged ranges it touches, plus the
  // kept Ctrl+click selection. (-1, -1, -1, -1) clears.
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol);
  void SetSelectedRange(const CCellRange& range) {
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
  }
  // Clears the selection and the focus.
  void ResetSelectedRange();
  // The bounding range of the selected cells; not valid when none is.
  CCellRange GetSelectedCellRange() const;
  int GetSelectionMinRow() const;
  int GetSelectionMinColumn() const;
  int GetSelectionMaxRow() const;
  int GetSelectionMaxColumn() const;
  bool IsCellSelected(int nRow, int nCol) const { return (GetItemState(nRow, nCol) & GIS_SELECTED) != 0; }
  QVector<CCellID> GetSelectedCells() const;
  // Anchor of a selection made by dragging or Shift.
  void SetSelectionStart(const CCellID& cell) { m_idSelectionStart = cell; }
  CCellID GetSelectionStart() const { return m_idSelectionStart; }
  void SelectBodyCells();
  void SelectColumns(const CCellID& cell);
  void SelectRows(const CCellID& cell);
  void SelectCells(const CCellID& cell);
  // Ctrl+click: keep the current selection while a new one is dragged.
  void KeepSelectionForCtrlClick();
  void ForgetKeptSelection() { m_PrevSelectedCells.clear(); }
  void SetSelectionEnabled(bool b) { m_bSelectionEnabled = b; }

  // Merge-aware neighbours for the keyboard: moving right or down leaves a
  // merged range in one step and lands on the master of a range it enters.
  CCellID NextCellRight(int nRow, int nCol) const;
  CCellID NextCellDown(int nRow, int nCol) const;

  // ------------------------------------------ editing and formula cells ---
  // Takes an edited text into the cell. A text beginning with "=" (after
  // leading blanks) is a formula: refused with "公式循环定义。" when it reads
  // its own cell, directly or through other formulas or ranges; otherwise
  // stored and shown as its "%.3f" result. Any other text replaces the shown
  // text (a formula cell keeps its formula and shows its result again). Every
  // entry marks the grid modified and recalculates all formulas in
  // dependency order.
  void OnEndEditCell(int nRow, int nCol, const QString& text);
  // The Delete key: empties an editable cell.
  void ClearCell(int nRow, int nCol);
  // Empties every selected editable cell (cut, delete of a selection).
  void ClearSelectedCells();
  // The text of the selection for the clipboard: rows separated by LF, cells
  // by TAB, a blank for an empty selected cell, nothing for an unselected one
  // inside the bounding range. Null when nothing is selected.
  QString BuildClipboardText() const;
  // Writes pasted or dropped text from (nRow, nCol) on: lines at LF, values
  // at TAB (one TAB, one cell), each value trimmed. Values that fall outside
  // the grid or on read-only cells are skipped. FALSE when the target is not
  // an editable cell.
  bool PasteTextAt(int nRow, int nCol, const QString& text);
  // The same for a block already cut into lines of values (the clipboard
  // table of a spreadsheet, whose quoted values may hold TABs and line
  // breaks): values[i][k] goes to (nRow + i, nCol + k) as given, empty
  // values included; values outside the grid or on read-only cells are
  // skipped. FALSE when the target is not an editable cell.
  bool PasteValuesAt(int nRow, int nCol, const QVector<QStringList>& values);

  // Evaluates every formula in dependency order, so that each formula reads
  // results that are already current. A failed formula shows an empty text
  // and makes the formulas that read it fail too; each kind of failure is
  // reported once per pass. A range read by several formulas is summed once
  // per pass, so a pass costs in proportion to the formulas and the cells
  // their ranges cover, not to their product.
  void RecalculateFormulas();
  // Evaluates one formula for the cell at (nRow, nCol); *pResultCode is 0 on
  // failure (after the message), 1 on success, 2 on success with a cell
  // reference. An empty formula gives 0 and leaves the code alone.
  double EvaluateFormula(const QString& formula, int* pResultCode, int nRow, int nCol);
  // The number a cell's text stands for in a formula (column first).
  // *pSuccess is FALSE only for a lone sign, which counts 0.
  bool GetCellNumber(int nCol, int nRow, double* pValue, bool* pSuccess) const;
  // TRUE when the formula, entered at (nRow, nCol), does not read its own
  // cell directly or through other formula cells (range cells included).
  bool CheckFormulaCycle(const QString& formula, int nRow, int nCol) const;
  // Rewrites every formula after a row or column insert (position > 0) or
  // delete (minus the position).
  void RemapFormulaRefs(int nRowPos, int nColPos);

  // --------------------------------------------------------- modified ---
  bool IsModified() const { return m_bModified; }
  // TRUE emits modified().
  void SetModified(bool bModified = true);

  // ---------------------------------------------------- grid text file ---
  // Writes every cell's shown text with its merge marker (GBK, CR LF).
  // *pLossy tells that a character GBK cannot hold was written as "?".
  bool Save(const QString& fileName, bool* pLossy = nullptr);
  // Reads a file written by Save back into this grid: texts, merge links and
  // spans (then RepairMerges); row 0 and column 0 become the fixed row and
  // column. FALSE with a message when the file cannot be read or is no grid
  // text file; the grid is then unchanged.
  bool ReadTextFile(const QString& fileName);

  // ------------------------------------------- stored grid settings ---
  // Members the table file stores, in its order; the widget paints with them.
  quint32 m_crText = 0x000000;
  quint32 m_crTextBk = 0xFFFFFF;
  quint32 m_crBk = 0xA0A0A0;
  quint32 m_crFixedText = 0x000000;
  quint32 m_crFixedBk = 0xF0F0F0;
  quint32 m_crGridLines = 0x000000;
  quint32 m_crSysWindowText = 0x000000;
  quint32 m_crSysWindow = 0xFFFFFF;
  quint32 m_crSys3DFace = 0xF0F0F0;
  quint32 m_crSysShadow = 0xA0A0A0;
  int m_nGridLines = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
  bool m_bEditable = true;
  bool m_bDragDrop = false;
  bool m_bListMode = false;
  bool m_bRedraw = true;
  bool m_bSelectionEnabled = true;
  bool m_bSortOnHeaderClick = true;
  bool m_bWantTab = true;
  bool m_bDoubleBuffer = true;
  bool m_bReservedFlag = true;
  int m_nTextMargin = 0;
  int m_nDefColWidth = 80;
  int m_nDefRowHeight = 25;
  int m_nVScrollMax = 0;
  int m_nHScrollMax = 0;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  int m_nPrintHeaderMM = 15;
  int m_nPrintFooterMM = 5;
  int m_nPrintLeftMM = 10;
  int m_nPrintRightMM = 10;
  int m_nPrintTopMM = 0;
  int m_nPrintBottomMM = 0;
  int m_nPrintReserved = 0;
  GridLogFont m_lfDefault;  // copied into every new cell

 signals:
  // An edit changed the grid.
  void modified();
  // A message for the user (plain box, OK button).
  void message(const QString& text);

 private:
  using CGridRow = CellRows::value_type;

  static quint64 cellKey(int nRow, int nCol) {
    return (static_cast<quint64>(static_cast<quint32>(nCol)) << 32) | static_cast<quint32>(nRow);
  }
  void setRowLabel(int nRow, bool bFormat);
  void setColumnLabel(int nCol, bool bFormat);
  void freeMaster(CGridCell* pCell, int nRow, int nCol);
  void clipMergesToGrid();
  // Dissolves the merges below the headings that a column move would tear.
  void splitTornBodyMerges(const std::vector<int>& newPos);
  void reportFailure(FormulaError error, QVector<QString>* pReported);
  void afterUserEdit(bool bRecalculate);

  std::vector<CGridRow> m_RowData;  // one entry per row, each with one cell per column
  QVector<int> m_arRowHeights;
  QVector<int> m_arColWidths;
  QVector<int> m_arPageBreaks;
  int m_nRows = 0;
  int m_nFixedRows = 0;
  int m_nCols = 0;
  int m_nFixedCols = 0;
  bool m_bModified = false;
  int m_nImageCount = 0;

  CCellID m_idFocus;
  CCellID m_idSelectionStart;
  QHash<quint64, CCellID> m_SelectedCells;
  QHash<quint64, CCellID> m_PrevSelectedCells;
};
