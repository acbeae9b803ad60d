#pragma once
// CDataGrid: the data grid of every form. It shows the rows of a
// CADORecordset (one model column per field), lets the user edit one row at
// a time and writes it when the cursor leaves the row, and tells its owner
// what happens through signals. It knows nothing of laboratory tables: the
// form view says which columns show, how, and what a new row holds.
//
// Terms used below:
//  - column: a field of the bound recordset, addressed by its index (the
//    field's position in the recordset, stable while bound) or by field name;
//  - display position: a column's place in the left-to-right order, 0 first,
//    hidden columns included (they keep a place but take no room);
//  - pane: the grid shows one pane, or two when columns are fixed: pane 0 at
//    the left holds the fixed columns, pane 1 the others, both scroll
//    vertically together. Visibility is per pane;
//  - row: 0 .. RecordCount()-1 are stored records; with adding allowed one
//    more line at the bottom (NewRowLine()) is where a new record is typed,
//    and while one is typed there a "*" line below it stays in view: going
//    there (or typing there) writes the record and starts the next;
//  - bookmark: a row's identity that survives deletes of other rows (0 = none).
//
// Editing: a cell edit goes into the row's buffer (DataChanged() becomes
// true); moving to another row, Update() or Enter at the end of the row
// writes it; CancelUpdate() or Esc drops it. A value that does not fit its
// field raises error() with kErrTypeMismatch / kErrNotIntegral and is not
// stored; a refused write raises error() with kErrUpdate and keeps the row
// and the cursor where they are. A write or delete of a row that another
// program changed or deleted since it was read raises kErrRowChanged: the
// row's edit is dropped first (it has no row to go to), nothing is written,
// and ErrorRow() names the row the failure concerns.
//
// Keys, in the order the grid handles them: keyDown(&key, shift) first (set
// key to 0 to consume it, or change it), then keyPress(&ch) for characters,
// Esc (27) and Enter (13), then the grid's own handling: Enter moves by
// EnterDirection(), Tab and Enter to the right stop only at cells that take
// typing (not at check boxes or locked cells; arrows reach every cell),
// Esc ends a cell edit or else drops the row's changes,
// F2 (or Insert) and typing start editing, Space ticks a check box, arrows,
// Tab, Home/End and Ctrl+Home/End move. Modifier masks: 1 Shift, 2 Ctrl, 4 Alt.
// Mouse: clicks on the record selectors select rows (Ctrl toggles, Shift
// extends), clicks on column headers select a column range (Shift extends),
// a click on a cell clears both selections; mouseUp(button, shift, x, y)
// with button 1 left, 2 right, 4 middle.

#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ado/ADORecordset.h"

class CRecordsetModel;
class QPrinter;
class QTableView;
class QHBoxLayout;
class QTimer;
class QLineEdit;
class QKeyEvent;
class QMouseEvent;
namespace gridparts {
class PaneView;
class Delegate;
class SelectionModel;
class Presenter;
}  // namespace gridparts

// Error codes of the error() signal.
enum GridErrorCode {
  kErrTypeMismatch = 6156,  // the text is not a value of the field's type
  kErrNotIntegral = 6157,   // a fraction typed into an integer field
  kErrUpdate = 6160,        // the database refused the row (text: its reason)
  kErrDelete = 6161,        // the database refused to delete the row
  kErrRowChanged = 6162,    // the row read is gone or holds another row now: nothing written
};

// Colours and font of one cell or row, as the style signals hand them over.
struct CGridStyle {
  QColor background;  // invalid = keep
  QColor foreground;  // invalid = keep
  bool bold = false;
};

// One entry of a column's value list: the stored value and the text shown for it.
struct CValueItem {
  QVariant value;
  QString text;
};

// What the grid prints: a title above the rows and a page line below them,
// in which \p stands for the page number and \P for the page count.
struct CGridPrintInfo {
  QString title = QStringLiteral("数据一览表");
  QString pageFooter = QStringLiteral("第\\p页 共\\P页");
};

class CDataGrid;

// A handle on one column of a grid; cheap to copy. An invalid handle (unknown
// field) reads empty values and ignores writes.
class CDataGridColumn {
 public:
  enum Presentation { Normal = 0, ComboBox = 2, SortedComboBox = 3, CheckBox = 4 };

  CDataGridColumn() = default;
  CDataGridColumn(CDataGrid* grid, int index) : m_pGrid(grid), m_nIndex(index) {}
  bool IsValid() const;
  int Index() const { return m_nIndex; }
  QString DataField() const;

  QString Caption() const;
  void SetCaption(const QString& caption);  // "\n" breaks the header line
  double Width() const;                     // pixels
  void SetWidth(double width);
  QColor HeaderColor() const;               // invalid = the grid's own
  void SetHeaderColor(const QColor& color);
  // Visible in `pane`; pane -1 means: in any pane (read), in every pane (write).
  bool IsVisible(int pane = -1) const;
  void SetVisible(bool visible, int pane = -1);
  int DisplayPosition() const;
  void SetDisplayPosition(int position);
  bool Locked() const;  // a locked column is never edited by the user
  void SetLocked(bool locked);
  // Equal values in consecutive rows are shown once, in the first row of the run.
  bool Merge() const;
  void SetMerge(bool merge);
  // Enter or Tab at the end of a row goes to the next row's first input
  // column: the first shown column that takes typing there and is an entry
  // stop (a number the form gives every row is not).
  bool EntryStop() const;
  void SetEntryStop(bool stop);
  // A value typed again as it stands is an edit all the same (the update
  // events run): the form works its row out anew from it, as from a change.
  bool RetypeIsEdit() const;
  void SetRetypeIsEdit(bool on);
  // The grid asks fetchCellStyle() for every cell of the column.
  bool FetchStyle() const;
  void SetFetchStyle(bool on);
  // The grid asks formatText() for the text of every value of the column.
  bool FormatText() const;
  void SetFormatText(bool on);
  Presentation GetPresentation() const;
  void SetPresentation(int presentation);  // unknown values mean Normal
  QList<CValueItem> ValueItems() const;
  void SetValueItems(const QList<CValueItem>& items);
  // Show an item's text in place of its stored value.
  bool Translate() const;
  void SetTranslate(bool on);
  int DropDownRows() const;  // entries a drop-down shows at once
  void SetDropDownRows(int rows);

  // The cell of the current row: the value, and the text as shown. Writing
  // goes into the row's edit buffer (on the new-row line it starts a new
  // record, with beforeInsert() and onAddNew()); false when the value does
  // not fit the field or the cell cannot be written.
  QVariant Value() const;
  bool SetValue(const QVariant& value);
  QString Text() const;
  bool SetText(const QString& text);
  // Any row's cell without moving the cursor.
  QVariant CellValue(int row) const;
  QString CellText(int row) const;

 private:
  CDataGrid* m_pGrid = nullptr;
  int m_nIndex = -1;
};

class CDataGrid : public QWidget {
  Q_OBJECT
 public:
  enum EnterDirection { EnterNone = -1, EnterRight = 0, EnterDown = 1 };
  enum AddNewMode { NoAddNew, AddNewCurrent, AddNewPending };

  explicit CDataGrid(QWidget* parent = nullptr);
  ~CDataGrid() override;

  // ---- Binding. The recordset is not owned and must outlive the binding.
  // holdLayout keeps the settings of the columns whose fields the recordset
  // still has (matched by name); otherwise every column starts afresh:
  // caption = field name, width 75, shown in pane 0 in field order, one pane.
  void SetDataSource(CADORecordset* rs, bool holdLayout = false);
  CADORecordset* DataSource() const { return m_pRs; }
  // The recordset was requeried or reopened: show its rows, keep the layout.
  void Rebind();
  // Lets go of the rows without writing a pending edit (before the rows
  // under the grid are deleted by other means); Rebind() shows them again.
  void ReleaseRows();
  CRecordsetModel* Model() const { return m_pModel; }
  // While error() tells of a failed write or delete: the stored row it
  // concerns (its values read are the recordset's); -1 otherwise.
  int ErrorRow() const { return m_nErrorRow; }

  // ---- Permissions.
  void SetAllowAddNew(bool allow);  // shows the new-row line
  bool AllowAddNew() const { return m_bAllowAddNew; }
  void SetAllowDelete(bool allow);
  bool AllowDelete() const { return m_bAllowDelete; }
  void SetAllowUpdate(bool allow);  // editing of stored rows
  bool AllowUpdate() const { return m_bAllowUpdate; }

  // ---- Columns.
  int ColumnCount() const;
  int ColumnIndex(const QString& field) const;  // case-insensitive, -1 when missing
  CDataGridColumn Column(int index) { return CDataGridColumn(this, index); }
  CDataGridColumn Column(const QString& field) { return CDataGridColumn(this, ColumnIndex(field)); }
  int DisplayPosition(int column) const;
  void SetDisplayPosition(int column, int position);
  int ColumnAtPosition(int position) const;  // -1 when none
  // The largest display position of a column visible in the last pane; -1 when none.
  int LastVisiblePosition() const;
  // While held, column changes are kept and shown together when the hold ends.
  void HoldLayout(bool hold);

  // ---- Rows and the cursor.
  int RecordCount() const;  // stored rows
  int RowCount() const;     // stored rows plus a new record being typed
  int NewRowLine() const;   // row index of the new-row line; -1 without adding
  int CurrentRow() const;   // -1 when there is no current row
  int CurrentColumn() const;
  // Moves the cursor; a pending edit of the row left is written first.
  // False (cursor unchanged) when that write fails.
  bool SetCurrentCell(int row, int column);
  bool SetCurrentRow(int row) { return SetCurrentCell(row, CurrentColumn()); }
  void SetCurrentColumn(int column);
  qint64 Bookmark() const;  // the current row's; 0 on the new-row line
  bool SetBookmark(qint64 bookmark);
  qint64 RowBookmark(int row) const;
  int RowOfBookmark(qint64 bookmark) const;
  bool IsBeforeFirst() const;  // no current row
  bool IsAfterLast() const;    // the cursor is on the new-row line
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();      // from the last record onto the new-row line when there is one
  bool MovePrevious();
  AddNewMode AddNewState() const;
  // A copy of the bound recordset to walk the records without moving the grid.
  CADORecordset Clone() const;

  // ---- Editing the current row.
  bool DataChanged() const;    // the row holds changes not written yet (an open cell editor's included)
  bool IsEditActive() const;   // a cell editor is open
  bool IsCellModified() const; // the open editor's text differs from the cell
  // Opens or closes (keeping its text) the editor of the current cell.
  void SetEditActive(bool active);
  // Closes an open editor and drops what it shows, with no update event: the
  // row's other changes stay pending. For a window going where the checks of
  // the typed text can no longer run.
  void DropCellBeingTyped();
  QString EditText() const;  // the open editor's text; the cell's text otherwise
  void SetEditText(const QString& text);
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  // Enters `text` into a cell of the current row as the user's typing does:
  // only where the user could type (the column not locked, the before-edit
  // event not refusing), with the update events (a form computes its row
  // from them). False when the cell takes no typing (*takesTyping false) or
  // the value is refused.
  bool EnterText(int column, const QString& text, bool* takesTyping = nullptr);
  // Writes the pending row (an open editor first). False, after error(), when refused.
  bool Update();
  // Drops the changes of the current row (and of an open editor).
  void CancelUpdate();
  // Deletes a stored row (beforeDelete()/afterDelete()); false after error() when refused.
  bool DeleteRow(qint64 bookmark);
  bool DeleteCurrentRow() { return DeleteRow(Bookmark()); }

  // ---- Enter: moves right (wrapping to the next row, through the new-row
  // line, from the row's last cell that takes typing) or down (to the next
  // record whose cell of the column takes typing; from the last of them, or
  // from the empty new-row line, to the first cell of the next column that
  // takes typing; from a record just begun on the new-row line, to the next
  // new-row line), writing the row as it leaves it. Used when no keyDown()
  // handler consumes Enter; forms call MoveAfterEnter themselves.
  void SetEnterDirection(EnterDirection direction) { m_enterDirection = direction; }
  EnterDirection GetEnterDirection() const { return m_enterDirection; }
  void MoveAfterEnter(int direction);
  // The column Enter or Tab goes to when they leave a row for `row` (see
  // CDataGridColumn::EntryStop); the first shown column when none takes typing.
  int FirstInputColumn(int row) const;
  // Whether Enter and Tab stop on a cell: shown, an entry stop, no check box,
  // editable, and no owner's rule passes over it. A rule is a question about
  // the cell it is given (its row may be any, not the current one): it reads
  // that row's values through the model and changes nothing, writes no
  // message and shows no box. The rule lives as long as its owner.
  using EntryStopRule = std::function<bool(const QModelIndex& cell)>;
  void AddEntryStopRule(QObject* owner, EntryStopRule rule);
  bool IsEntryStop(int row, int column) const;

  // ---- Selection.
  QList<qint64> SelectedBookmarks() const { return m_selectedRows; }  // in the order selected
  bool IsRowSelected(qint64 bookmark) const { return m_selectedSet.contains(bookmark); }
  void SelectRow(qint64 bookmark, bool select = true);
  void ToggleRowSelection(qint64 bookmark) { SelectRow(bookmark, !IsRowSelected(bookmark)); }
  void ClearSelectedRows();
  int SelStartCol() const { return m_nSelStartCol; }  // display positions, -1 when none
  int SelEndCol() const { return m_nSelEndCol; }
  void SetColumnSelection(int first, int last);
  void ClearColumnSelection() { SetColumnSelection(-1, -1); }

  // ---- Panes (fixed columns).
  int SplitCount() const { return m_nPanes; }
  // Adds pane 0 at the left showing exactly `columns`; they are hidden in the
  // other pane. Nothing happens when the grid has two panes already.
  void FixColumns(const QList<int>& columns);
  // Adds an empty pane 0 at the left (compose it with SetVisible(…, pane)).
  bool InsertFixedPane();
  // Back to one pane: a column shown in either pane stays shown.
  void RemoveFixedPane();
  QTableView* PaneView(int pane) const;

  // ---- Look.
  void SetOddEvenRows(bool on, const QColor& odd = QColor(255, 255, 255), const QColor& even = QColor(234, 234, 234));
  bool OddEvenRows() const { return m_bOddEven; }
  // Asks fetchRowStyle() for every row painted.
  void SetFetchRowStyle(bool on);
  // 0 = no cell tips; otherwise tips after `delayMs` of rest, text from fetchCellTips().
  void SetCellTips(int style, int delayMs);
  void SetRecordSelectors(bool on);
  void SetRowHeight(int pixels);
  void RefreshDisplay();  // repaint after a style change

  // ---- Printing.
  CGridPrintInfo& PrintInfo() { return m_printInfo; }
  // Prints every row, visible columns in display order (fixed ones first);
  // returns the number of pages, 0 when the print failed (PrintFailure says
  // why). With onlyPage (counted from 1) only that page goes to the
  // printer, still numbered among all of them.
  int Print(QPrinter* printer, int onlyPage = 0);
  // Why the last print failed, in the technician's words (the printer, or
  // the PDF file and the system's reason); empty after one that worked.
  QString PrintFailure() const { return m_strPrintFailure; }
  // Says PrintFailure in a message box over `parent`.
  void ShowPrintFailure(QWidget* parent) const;
  // Qt's print preview of the same, modal, with the File and View menus of
  // the laboratory's preview window; printing asks for all pages or the
  // page in view, then for the printer.
  void PrintPreview(QWidget* parent = nullptr);

  // Raises postEvent(code) once the current event has been handled.
  void PostMsg(int code);

 signals:
  // Notifications and questions (a bool* cancel set to true refuses).
  // The user tries to edit a cell of `row` (key: the character typed, 0 otherwise).
  void beforeColEdit(int row, int column, int key, bool* cancel);
  // The user typed (key: the character), pressed F2 or double-clicked (key 0)
  // on a cell that takes no typing (a locked column, a row that cannot be
  // changed, a cell beforeColEdit refused); no editor opened and nothing changed.
  void editRefused(int column, int key);
  void beforeColUpdate(int column, const QVariant& value, bool* cancel);
  void afterColUpdate(int column);  // the user's edit of a cell was accepted
  void afterColEdit(int column);    // a cell editor closed
  void beforeInsert(bool* cancel);  // the user starts a new record
  void onAddNew();                  // a new record was started: set its defaults now
  void beforeUpdate(bool* cancel);
  void afterUpdate();
  // The changes of the current row are dropped (Esc, CancelUpdate()): once
  // while the row still shows them, once when it shows what is stored (or is
  // gone, when it was a new record).
  void rowDiscarding();
  void rowDiscarded();
  void beforeDelete(bool* cancel);
  void afterDelete();
  void rowColChange(qint64 lastBookmark, int lastColumn);
  void colResize(int column, bool* cancel);
  void columnMove(int position, bool* cancel);  // position: where the moved column went
  // Set *response to 0 to show no message of the grid's own. ErrorRow()
  // tells the row of a failed write or delete meanwhile.
  void error(int code, const QString& text, int* response);
  void postEvent(int code);
  void click();
  void dblClick();
  void keyDown(int* key, int shift);
  void keyPress(int* key);
  void keyUp(int* key, int shift);
  void mouseUp(int button, int shift, int x, int y);
  void selectionChanged();

  // Questions asked while painting (connect directly; they must be quick).
  void formatText(int column, QVariant* value, qint64 bookmark);
  void fetchRowStyle(int pane, qint64 bookmark, CGridStyle* style);
  void fetchCellStyle(qint64 bookmark, int column, CGridStyle* style);
  // row -1: a column header; row -5: the new-row line; column -1: the record selectors.
  void fetchCellTips(int pane, int column, int row, QString* tip);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class CDataGridColumn;
  friend class gridparts::PaneView;
  friend class gridparts::Delegate;
  friend class gridparts::SelectionModel;
  friend class gridparts::Presenter;

  struct ColumnState {
    QString field;
    QString caption;
    double width = 75;
    QColor headerColor;
    bool visible[2] = {true, false};
    bool locked = false;
    bool merge = false;
    bool fetchStyle = false;
    bool formatText = false;
    bool entryStop = true;
    bool retypeIsEdit = false;
    int presentation = 0;
    QList<CValueItem> items;
    bool translate = false;
    int dropDownRows = 0;
  };

  // Internal services of the parts.
  bool validColumn(int c) const { return c >= 0 && c < static_cast<int>(m_columns.size()); }
  bool continuesMergedRun(int row, int column) const;
  int curRow() const;
  QString displayText(int row, int column) const;
  QString valueText(int column, const QVariant& value) const;  // value list and number text, no format event
  QVariant textToValue(int column, const QString& text) const;  // a shown item text back to its value
  QString editorText() const;
  void setEditorText(const QString& text);
  QLineEdit* editorLine() const;
  bool applyEditorValue();
  CGridStyle cellStyle(int row, int column, int pane) const;
  Qt::ItemFlags cellFlags(int row, int column) const;
  bool canEditCell(int row, int column, int key);
  // A cell Enter stops at for typing: shown, an entry stop, no check box, editable.
  bool takesTyping(int row, int column) const;
  int lastInputColumn(int row) const;  // the last shown cell of the row that takes typing
  // The user's edit of a cell: conversion, events, the buffer. False when refused.
  bool applyUserEdit(int row, int column, const QVariant& value);
  // Writes a value into the current row's buffer, starting a new record on the new-row line.
  bool writeCell(int row, int column, const QVariant& value, bool userEdit);
  bool startNewRecord();
  bool commitRow();
  bool commitEditor();  // false keeps the editor open
  void closeEditor(bool keepText);
  bool raiseError(int code, const QString& text);
  // raiseError for a write or delete of stored row `row` (ErrorRow() meanwhile).
  bool raiseRowError(int code, const QString& text, int row);
  // The open editor losing the focus: true keeps it open with its text (a
  // message of the grid is shown, or the text was refused and is marked).
  bool keepsEditorOnFocusOut();
  // Marks the open editor's text as refused (a tinted background), or clears the mark.
  void markRefused(bool refused);
  bool allowCurrentChange(const QModelIndex& from, const QModelIndex& to);
  void currentCellChanged(const QModelIndex& current, const QModelIndex& previous);
  void placeRecordset() const;
  void syncFromRecordset();
  bool handleKey(QKeyEvent* event, gridparts::PaneView* view);
  bool handleEditorKey(QKeyEvent* event);
  void handleKeyRelease(QKeyEvent* event);
  void handleMouseRelease(QMouseEvent* event, QWidget* source);
  void handleCellPress(const QModelIndex& index, Qt::KeyboardModifiers modifiers);
  void toggleCheckBox(int row, int column, int key);
  int visibleOrderIndex(int column) const;
  QList<int> visibleOrder() const;  // columns shown, fixed pane first, in display order
  int nextVisibleColumn(int column, int step) const;
  int firstVisibleColumn() const;
  int paneOfColumn(int column) const;
  void applyLayout();
  // Moves the cursor off a hidden column, or (column >= 0) off that column
  // just locked on the empty new-row line, to the row's first input cell.
  void placeCursorForTyping(int column);
  void applyPaneSizes();
  void levelPanes();
  void showTipAt(QWidget* source, const QPoint& pos);
  void recordSelectorPressed(int row, Qt::KeyboardModifiers modifiers);
  void headerPressed(int column, Qt::KeyboardModifiers modifiers);
  void sectionMoved(int logical, int oldVisual, int newVisual);
  void sectionResized(int logical, int oldSize, int newSize);
  bool paintPages(QPrinter* printer, int* pages, int onlyPage = 0);

  CADORecordset* m_pRs = nullptr;
  CRecordsetModel* m_pModel = nullptr;
  gridparts::Presenter* m_pPresenter = nullptr;
  gridparts::SelectionModel* m_pSelection = nullptr;
  gridparts::Delegate* m_pDelegates[2] = {nullptr, nullptr};
  gridparts::PaneView* m_views[2] = {nullptr, nullptr};  // [0] fixed pane, [1] main pane
  QHBoxLayout* m_pLayout = nullptr;
  QWidget* m_pFixedBox = nullptr;     // the fixed pane's view with a blank strip under it
  QWidget* m_pFixedSpacer = nullptr;  // as tall as the main pane's horizontal scroll bar
  QTimer* m_pTipTimer = nullptr;
  QWidget* m_pTipSource = nullptr;
  QPoint m_tipPos;

  std::vector<ColumnState> m_columns;
  std::vector<int> m_order;  // display position -> column
  int m_nPanes = 1;
  bool m_bAllowAddNew = false;
  bool m_bAllowDelete = false;
  bool m_bAllowUpdate = true;
  bool m_bOddEven = false;
  QColor m_clrOdd{255, 255, 255};
  QColor m_clrEven{234, 234, 234};
  bool m_bFetchRowStyle = false;
  int m_nTipsStyle = 0;
  int m_nTipsDelay = 300;
  EnterDirection m_enterDirection = EnterRight;
  struct OwnedRule {
    QPointer<QObject> owner;
    EntryStopRule rule;
  };
  std::vector<OwnedRule> m_entryStopRules;
  CGridPrintInfo m_printInfo;
  QString m_strPrintFailure;

  QList<qint64> m_selectedRows;
  QSet<qint64> m_selectedSet;
  qint64 m_nAnchorBookmark = 0;
  int m_nSelStartCol = -1;
  int m_nSelEndCol = -1;
  int m_nAnchorPos = -1;

  mutable int m_nRsPos = -1;  // where the grid last put the recordset
  bool m_bInAddNew = false;
  bool m_bInternalMove = false;
  // The record last written from the new-row line while the cursor stayed
  // on it, until the cursor is taken to another row: Enter down there goes
  // on to the next new-row line. 0 = none.
  qint64 m_nMadeOnNewRowLine = 0;
  bool m_bSyncingSections = false;
  bool m_bRecordSelectors = true;
  int m_nLayoutHolds = 0;
  bool m_bLayoutPending = false;

  // The open cell editor (at most one).
  QWidget* m_pEditor = nullptr;
  QPersistentModelIndex m_editIndex;
  QString m_strEditOriginal;
  bool m_bEditorApplied = false;
  bool m_bEditorFilled = false;  // the editor got its cell's text; repaints leave the typed text alone
  bool m_bReporting = false;     // an error of the grid is being told
  int m_nErrorRow = -1;
};
