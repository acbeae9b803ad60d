#pragma once
// The table grid window of every MERO table document: a scroll area that
// shows a CGridModel and forwards the user's input to it. It paints the
// cells (merged ranges, fixed heading rows and columns, page-break marks,
// colours and fonts, rich cell text), moves the focus and the selection with
// the keyboard and the mouse, resizes rows and columns by their borders,
// edits a cell in place, exchanges tab-separated text with the clipboard,
// prints page by page (print dialog, preview, PDF) and writes page pictures
// for the RTF records.
//
// Table builders, the table file and the table view work on the model
// (GetModel()); after changing it without the widget, call Refresh().
// Messages of the model (formula errors and the like) are shown in message
// boxes; its modified() signal is the document's modified flag.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPageLayout>
#include <QPixmap>
#include <QPointer>
#include <QVector>
#include <memory>

#include "mero/grid/CGridCellEdit.h"
#include "mero/grid/CGridModel.h"
#include "mero/grid/GridPrint.h"
#include "mero/grid/GridRender.h"

class QPrinter;

class CGridCtrl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Keys that start or continue an edit (OnEditCell): the mouse, Enter,
  // Backspace and the navigation keys that ended the previous edit.
  enum EditStartKey {
    kEditByMouse = 1,
    kEditByBackspace = 8,
    kEditByEnter = 13,
    kEditByPageUp = 33,
    kEditByPageDown = 34,
    kEditByEnd = 35,
    kEditByHome = 36,
    kEditByLeft = 37,
    kEditByUp = 38,
    kEditByRight = 39,
    kEditByDown = 40,
  };
  // States of the mouse handling.
  enum MouseMode {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
    MOUSE_DRAGGING = 12,
  };

  // A grid on a new empty model of its own.
  explicit CGridCtrl(QWidget* parent = nullptr);
  // A grid on the given model (not owned; it must outlive the grid unless
  // it is the grid's child).
  explicit CGridCtrl(CGridModel* model, QWidget* parent = nullptr);
  ~CGridCtrl() override;

  CGridModel* GetModel() const { return m_pModel; }
  void SetModel(CGridModel* model);
  const CGridCellRenderer& Renderer() const { return *m_pRenderer; }

  // ---------------------------------------------------------- appearance ---
  // Cell images; image 0 also marks page-break rows in column 0.
  void SetImageList(const QVector<QPixmap>& images);
  // The grid font: replaces the font of every cell and the default for new
  // cells; the text margin becomes the width of a blank in it.
  void SetDefaultFont(const GridLogFont& font);
  // Point sizes and faces of the header rows and the body rows for rich
  // text and the printed header line, and the printed title.
  void SetPrintHeader(float fBodyPointSize, float fHeaderPointSize, const QString& strBodyFace,
                      const QString& strHeaderFace, const QString& strTitle);
  const GridTextSettings& TextSettings() const { return m_pRenderer->TextSettings(); }
  QString GetPrintTitle() const { return m_strPrintTitle; }
  // Painting and scroll-bar updates off and on again (bulk changes).
  void SetRedraw(bool bAllowDraw, bool bResetScrollBars = false);
  // After the model changed behind the grid's back: scroll ranges and repaint.
  void Refresh();

  // ------------------------------------------------------------ geometry ---
  // Client (viewport) pixels; rectangles hold their last pixel in
  // right()/bottom(). The fixed rows and columns never scroll; the body
  // scrolls from the top-left body cell on.
  CCellID GetTopleftNonFixedCell() const;
  CCellRange GetVisibleNonFixedCellRange(QRect* pRect = nullptr) const;
  CCellRange GetUnobstructedNonFixedCellRange() const;
  // FALSE for a cell outside the grid or in the scrolled-away part.
  bool GetCellOrigin(int nRow, int nCol, QPoint* p) const;
  // The cell's rectangle, a merged range's whole (visible) rectangle.
  bool GetCellRect(int nRow, int nCol, QRect* pRect) const;
  bool GetCellRangeRect(const CCellRange& range, QRect* pRect) const;
  // The cell at a client point (a covered cell's master); (-1, …) parts
  // outside. Without bAllowFixedCellCheck a point over fixed columns or rows
  // gives no column or row.
  CCellID GetCellFromPt(const QPoint& point, bool bAllowFixedCellCheck = true) const;
  // A cell counts as visible once its top-left corner is in the client area.
  bool IsCellVisible(int nRow, int nCol) const;
  void ResetScrollBars();
  void EnsureVisible(int nRow, int nCol);
  bool AutoSizeColumn(int nCol);
  bool AutoSizeRow(int nRow);
  QSize MeasureCellText(int nRow, int nCol) const;
  void SetColumnWidthAndRefresh(int nWidth, int nCol);
  bool RedrawCell(int nRow, int nCol);
  bool InvalidateCellRect(const CCellID& cell);

  // Scroll commands by line, page or end, as the scroll bars, keys and wheel
  // give them: a line is the first visible body row or column.
  enum ScrollCode { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_TOP = 6, SB_BOTTOM = 7 };
  void OnVScroll(int nCode);
  void OnHScroll(int nCode);
  int GetScrollPos32(Qt::Orientation o) const;
  int GetMouseScrollLines() const { return m_nWheelLines; }
  void SetMouseScrollLines(int n) { m_nWheelLines = n; }

  // --------------------------------------------------- focus, selection ---
  // Returns the previous focus cell; emits focusCellChanging/-Changed.
  CCellID SetFocusCell(int nRow, int nCol);
  CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
  CCellID GetFocusCell() const { return m_pModel->GetFocusCell(); }
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol);
  void ResetSelectedRange();
  void SelectAllCells();
  int GetMouseMode() const { return m_nMouseMode; }

  // ------------------------------------------------------------- editing ---
  // Opens the in-place editor over the cell. nKey is one of EditStartKey;
  // typed is the character that started the edit (it replaces the text;
  // a blank selects it all instead).
  void OnEditCell(int nRow, int nCol, int nKey, const QString& typed = QString());
  bool IsEditing() const { return m_pEdit != nullptr; }
  CGridCellEdit* GetEditControl() const { return m_pEdit; }
  // Ends an open edit as losing the focus would (the text is taken in).
  void EndEditing();

  // ----------------------------------------------------------- clipboard ---
  bool CanCopy() const;
  bool CanCut() const;
  bool CanPaste() const;
  bool CanSelectAll() const { return m_pModel->m_bSelectionEnabled; }
  void CopyToClipboard();
  // Drags the selected cells (only with drag and drop on): their text as
  // plain text, moved, or copied with Ctrl; a move empties them.
  void StartCellDrag();
  // The cell under a drag, or (-1, -1).
  CCellID DropCell() const { return m_idDropCell; }
  void CutToClipboard();
  // Pastes at the focus cell (or the top-left body cell on screen).
  void PasteFromClipboard();

  // ------------------------------------------------------------ printing ---
  void SetPrintOptions(const GridPrintOptions& options) { m_printOptions = options; }
  const GridPrintOptions& GetPrintOptions() const { return m_printOptions; }
  // Lays out a print job for the printer; the page count (0: nothing to
  // print).
  int OnBeginPrinting(QPrinter* printer);
  // Draws page nPage (1-based) with a painter open on the printer of the job.
  void OnPrint(QPainter* p, int nPage);
  void OnEndPrinting();
  int GetPrintPageCount() const { return m_pPrintJob ? m_pPrintJob->PageCount() : 0; }
  const CGridPrintJob* GetPrintJob() const { return m_pPrintJob.get(); }
  // Prints every page (or the printer's chosen range) as one job. FALSE
  // when there is nothing to print or the printer cannot be opened or
  // finished; PrintFailure() then says why in the technician's words.
  bool Print(QPrinter* printer);
  // Why the last Print, PrintToPdf or PrintWithDialog failed; empty after
  // one that printed or whose dialog was cancelled.
  QString PrintFailure() const { return m_strPrintFailure; }
  // To a PDF file, on the page given (A4 portrait without printer margins
  // by default).
  bool PrintToPdf(const QString& fileName, const QPageLayout& layout = QPageLayout());
  // The print dialog, then Print; the preview dialog.
  // `setup`, when given, chooses the printer, paper and orientation (the
  // application's print setup); the grid keeps its own margins.
  // pdfPath: the file the dialog's "print to file" proposes (empty: Qt's
  // choice in the home folder).
  bool PrintWithDialog(const QPrinter* setup = nullptr, const QString& pdfPath = QString());
  void PrintPreview(const QPrinter* setup = nullptr);

  // ---------------------------------------------------------- page export ---
  // Page pictures for the RTF records (Windows metafiles "<prefix><p>.wmf"), and the
  // grouped form; see CGridPageExport. Titles: align -1 left, 0 centred,
  // other right.
  int WritePagePictures(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames,
                        QVector<QSize>* pSizes, const QString& title = QString(), int nTitleAlign = 0);
  int WritePagePictures(const QString& prefix, const QVector<int>& groups, QStringList* pNames, QVector<QSize>* pSizes,
                        QVector<int>* pPageGroups, QVector<int>* pPageRows, const QString& title, int nTitleAlign,
                        int nMaxRows);
  int WriteManyBMPs(const QString& prefix, const QVector<int>& rowsPerPage, QStringList* pNames, QVector<QSize>* pSizes,
                    const QString& title = QString(), int nTitleAlign = 0);

  // Paints the grid's visible part (the widget's paint event does this).
  void OnDraw(QPainter* p, const QRect& clip);

 signals:
  // The focus is about to leave (row, col) / has come to (row, col).
  void focusCellChanging(int row, int col);
  void focusCellChanged(int row, int col);
  // An in-place edit opens / has been taken into the cell.
  void beginLabelEdit(int row, int col);
  void endLabelEdit(int row, int col);
  // A left-button release after a press on a cell.
  void clicked();
  // A drag of the selected cells begins; (row, col) is the selection's top-left cell.
  void beginDrag(int row, int col);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Text dropped on an editable body cell is pasted there (drag and drop on).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void init();
  void connectModel();
  void OnSelecting(const CCellID& cell);
  void OnHeaderRowClick(const CCellID& cell);
  void OnHeaderColumnClick(const CCellID& cell);
  // Moves the focus for a navigation key; FALSE for a key that is none.
  bool OnKeyDown(int key, Qt::KeyboardModifiers mods);
  void OnChar(const QString& text, int nKey, Qt::KeyboardModifiers mods);
  void OnInPlaceEditEnd(int nRow, int nCol, const QString& text, int nLastKey);
  void scrollAction(Qt::Orientation o, int action);
  int lineStep(Qt::Orientation o, bool bForward) const;
  void scrollBy(Qt::Orientation o, int nCode);
  void paintBlock(QPainter* p, int r0, int r1, int c0, int c1, int x0, int y0, const QRect& area, bool bFixed);
  void updateScreenColours();
  QRect clientRect() const;
  // The body rows and columns from the top-left one shown to the first that
  // reaches the window's edge (the count when none does), and how far, in
  // pixels, they reach.
  void walkToEdge(CCellID* topLeft, CCellID* edge, QPoint* reach) const;
  int hoverModeAt(const QPoint& pt) const;
  int sizedColumnAt(const QPoint& pt, const CCellID& cell, int* pLeft) const;
  int sizedRowAt(const QPoint& pt, const CCellID& cell, int* pTop) const;

  CGridModel* m_pModel = nullptr;
  std::unique_ptr<CGridCellRenderer> m_pRenderer;
  QPointer<CGridCellEdit> m_pEdit;
  QString m_strPrintTitle;
  GridPrintOptions m_printOptions;
  std::unique_ptr<CGridPrintJob> m_pPrintJob;
  QString m_strPrintFailure;

  int m_nMouseMode = MOUSE_NOTHING;
  CCellID m_idDropCell{-1, -1};
  // The drop cell, its highlight moved along; an invalid cell clears it.
  void setDropCell(const CCellID& cell);
  // The editable body cell under a drop point, or an invalid one.
  CCellID dropTargetAt(const QPoint& point) const;
  QPoint m_ptButtonDown;
  CCellID m_idButtonDownCell;
  QPoint m_ptLastMouse;
  QBasicTimer m_autoScrollTimer;
  int m_nAutoScrollInterval = 25;
  int m_nResizeMargin = 3;
  bool m_bRowResize = true;
  bool m_bColumnResize = true;
  int m_nSizingIndex = -1;  // the row or column being sized
  int m_nSizingStart = 0;   // its top or left edge
  int m_nWheelLines = 3;
  int m_nWheelRemainder = 0;
};
