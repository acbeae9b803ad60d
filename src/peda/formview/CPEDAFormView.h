#pragma once
// CPEDAFormView: the base of every form that shows database rows in a grid
// (test forms, the generic table form, the configuration tables, project
// maintenance, quick entry). It owns one CTestGridCtrl, builds it from the
// table and field dictionaries (InitGrid), answers the grid's events with the
// behaviour every form shares, runs the grid commands of the menu, the
// toolbar and the keyboard, and tells the child frame about a pending row.
//
// A form derives from it, builds its widgets in the constructor, and in its
// OnInitialUpdate override (run once, when the form is first shown) calls the
// base, then CreateGrid(placeholder) and InitGrid(table, …). It customises
// the shared behaviour by overriding the virtual operations below, calling
// the base where the base's part is wanted.
//
// Every grid command acts on m_pGrid, the grid in use: CreateGrid points it
// at m_wndGrid; a form with record pages points it at the grid of the page
// shown (SetCurrentGrid) after routing that grid's events here (ConnectGrid).
// The grid hooks are told the grid (and the row and column) they are about.

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/SpecimenFlags.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/FormInterface.h"
#include "peda/core/OpenProject.h"
#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CHeaderRow.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/CTestGridCtrl.h"

class CFieldInfo;
class QDateEdit;
class QMenu;

// Set while clipboard rows are pasted: new rows then get no numbered or copied values.
extern bool g_bPastingRows;

class CPEDAFormView : public QWidget, public IFormView, public CBalanceTarget {
  Q_OBJECT
 public:
  explicit CPEDAFormView(QWidget* parent = nullptr);
  ~CPEDAFormView() override;

  // A balance reading goes into the current cell of the grid in use.
  bool FillBalanceReading(const QString& reading) override { return FillGridCellWithReading(m_pGrid, reading); }

  // The grid kind of the generic table forms (0-21) and of the configuration
  // form (0-2) for the command that opens them; -1 for every other command.
  static int GridKindForCommand(unsigned commandId);

  // ---- Creation.
  // Runs once, when the form is first shown: the title the opening command
  // gave the form, the minimum size. Forms call the base first, then build their grid.
  virtual void OnInitialUpdate();
  void EnsureInitialUpdate();
  QString GetTitle() const { return m_strTitle; }
  unsigned GetCommandId() const { return m_nCommandId; }

  // Makes m_wndGrid the form's grid with the standard look and the form's
  // event handling. With a placeholder, the grid takes its place (in its
  // layout, or at its geometry) and the placeholder is hidden.
  CTestGridCtrl* CreateGrid(QWidget* placeholder = nullptr);
  // The options' look (odd/even colours, current-row colour, cell tips) for any grid.
  static void ApplyStandardLook(CDataGrid* grid);
  // Events ConnectGrid can leave to the grid's owner (a record page answers
  // them itself and forwards the rest).
  enum GridEventRoute : unsigned {
    RouteClick = 1u << 0,
    RouteDblClick = 1u << 1,
    RouteColUpdated = 1u << 2,
    RouteBeforeColEdit = 1u << 3,
    RouteAddNew = 1u << 4,
  };
  // Routes a grid's events (a record page's grid) to this form's handlers,
  // all but those named in `skip`.
  void ConnectGrid(CTestGridCtrl* grid, unsigned skip = 0);
  void SetCurrentGrid(CTestGridCtrl* grid) { m_pGrid = grid; }
  // The form's test-date picker: it shows no date until a specimen's own is
  // shown (testdate), and a row written in any grid of the form dates the
  // specimen today when it has no date yet. With `header`, the date so
  // filled is taken into the header's values as shown under `column`: the
  // program's, not the user's typing (CHeaderRow::TakeShown).
  void UseTestDate(QDateEdit* edit, CHeaderRow* header = nullptr, const QString& column = {});
  CTestGridCtrl* GetCurrentGrid() const { return m_pGrid; }
  // Each box, list or date of `boxes` above the grids (or on a page of the
  // form) is stored by `store`, the form's save of the header it shows, the
  // moment it is left changed (HeaderBoxes.h): nothing typed there waits
  // for the specimen or the form to be left. `store` returns false when the
  // save was refused or failed, having said why.
  void StoreWhenLeft(const QList<QWidget*>& boxes, const std::function<bool()>& store);
  // Stores the header box being typed, if it was changed (false: refused).
  bool StoreHeaderBoxBeingTyped();

  // ---- The virtual operations forms override.
  virtual void DeleteRows();
  // The rows of `grid` at these places are about to be deleted by DeleteRows
  // (the question answered): a form that stores results from them marks what
  // their deletion changes, as an edit of them would.
  virtual void BeforeDeletingRows(CTestGridCtrl* grid, const QList<int>& rows);
  virtual void UnfixColumns();
  virtual void RefreshGrid() override;
  // The hooks below are about the grid, row and column they are given, which
  // need not be the form's current grid or the grid's current row: they read
  // that row's values (grid->Column(c).CellValue(row)).
  virtual void OnGridColUpdated(CTestGridCtrl* grid, int column);  // the user's edit of a cell was accepted
  // Whether the form refuses typing into a cell. A question about that cell
  // only: asked also of rows the cursor is not on (where Enter and Tab stop),
  // so it writes no message, shows no box and changes no cell.
  virtual bool RefusesCell(CTestGridCtrl* grid, int row, int column) const;
  // The user tries to edit a cell: refused where RefusesCell refuses it; an
  // override may say why in the message pane, or ask.
  virtual void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel);
  virtual void OnGridColumnMove(CTestGridCtrl* grid, int position, bool& cancel);
  // Builds m_pGrid from the table dictionary: the DATATABLE row of `table`
  // (current configuration set) gives the query, the field lists and the
  // fixed columns; ZIDUAN gives each column's caption, width, decimals, value
  // list and header colour; the user's saved list (ZIDUANPEIZHI) or FIELDS_XS
  // the shown columns and their order. `rebuild` false keeps the columns and
  // only reloads the rows. `where` is ANDed to the table's restriction, with
  // its values in `whereParams` ("ZKBH = ? AND SYBH = ?", {zkbh, sybh});
  // `from` empty = the table, `select` empty = all its fields, `order` empty =
  // FIELDS_CF, "NOORDER" = none. False (and a line in the message pane) when
  // the table has no DATATABLE row, a name is not in the schema or the query fails.
  virtual bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                        const QString& where = {}, const QString& from = {}, const QString& select = {},
                        const QString& order = {}, const QVariantList& whereParams = {});
  // The same for a grid of the form other than the current one (a page's
  // second grid): the current grid stays as it is.
  bool InitGrid(CTestGridCtrl* grid, const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate,
                bool rebuild, const QString& where = {}, const QString& from = {}, const QString& select = {},
                const QString& order = {}, const QVariantList& whereParams = {});
  virtual void OnGridAddNew(CTestGridCtrl* grid);  // a new record was started on the grid's new-row line
  virtual void OnGridColumnNotify(CTestGridCtrl* grid, int column);  // after a cell editor closed
  virtual void OnGridNotify(CTestGridCtrl* grid);                    // after a row was written
  virtual void BatchModifyRows();
  // The stepping commands step the selector a one-specimen-at-a-time form
  // handed in (UseSpecimenSelector); on other forms they do nothing.
  void MoveFirstSpecimen() { StepSpecimen(CSpecimenSelector::First); }
  void MovePrevSpecimen() { StepSpecimen(CSpecimenSelector::Prev); }
  void MoveNextSpecimen() { StepSpecimen(CSpecimenSelector::Next); }
  void MoveLastSpecimen() { StepSpecimen(CSpecimenSelector::Last); }
  // The specimen a one-specimen-at-a-time form shows (its selector's current
  // one); false for every other form.
  virtual bool GetCurrentSpecimen(QString* borehole, QString* specimen) const;

  // ---- Grid commands.
  enum GridOp { OpFind = 0, OpUnfix = 1, OpSort = 2, OpRefresh = 3, OpCustomizeFields = 4, OpDeleteRows = 5,
                OpFix = 6, OpEditHeader = 7, OpBatchModify = 8 };
  // Settles a pending row ("数据记录已被修改,是否提交?"), runs the operation,
  // gives the grid the focus. A row that cannot be written stops the command.
  void DoGridCommand(int op, int arg = 0);
  void SortGrid(bool descending);
  void FixColumns();
  void ApplyFixedColumns(CTestGridCtrl& grid, const QStringList& fields);
  // Drops the current row's changes (Esc, Ctrl+Z).
  void CancelGridEdit();
  bool IsRowSelected(qint64 bookmark) const;
  void ToggleRowSelection(qint64 bookmark);
  // True, once, after the grid reported a data error (Enter clears it too).
  bool ClearGridError();
  void SetUseCustomSql(bool use) { m_bUseCustomSql = use; }
  bool GetUseCustomSql() const { return m_bUseCustomSql; }
  void SetCustomSql(const QString& sql, const QVariantList& params = {}) {
    m_strCustomSql = sql;
    m_customParams = params;
  }
  QString GetCustomSql() const { return m_strCustomSql; }
  // The column at a display position: its field, and its index in *column (-1 when none).
  QString GetColumnAtPosition(int position, int* column) const;
  void SaveColumnWidth(int column) { SaveColumnWidth(m_pGrid, column); }
  void SaveColumnWidth(CTestGridCtrl* grid, int column);
  void SaveColumnOrder() { SaveColumnOrder(m_pGrid); }
  void SaveColumnOrder(CTestGridCtrl* grid);
  void OnEnterRight();
  void OnEnterDown();
  void OnFilePrint();
  void OnFilePrintPreview();
  // The grid's context menu; forms add their own items to the one returned.
  virtual QMenu* BuildGridContextMenu();

  // ---- Find in the grid (CPEDAFormViewFind.cpp).
  // Opens the form's modeless find dialog (one per form); the main window
  // takes no input until it closes.
  void ShowFindDialog();
  class CDlgFindInGrid* GetFindDialog() const { return m_pFindDlg; }
  // A notification of the find dialog: a press of 查找下一个 searches the
  // grid in use on from the last match; the dialog closing gives the main window back.
  void OnFindReplace();

 private:
  class CDlgFindInGrid* m_pFindDlg = nullptr;

 public:
  // ---- end of find

  // ---- Grid clipboard (CPEDAFormViewClipboard.cpp).
  void OnEditCopy();
  void OnEditPaste();
  void OnPasteAppend();
  bool CanCopy() const;
  bool CanPaste() const;
  bool CanPasteAppend() const;
  // Copies the selected rows, else the selected column range of every
  // record, else the current cell's selected text (its whole text when no
  // editor is open), as tab-separated text.
  void CopyToClipboard();
  // false: the clipboard text goes into the current cell's editor (replacing
  // its selection); true: the clipboard's lines are added as new rows, each
  // written like a typed row.
  void PasteRows(bool append);
  // The shown columns of a grid from left to right: the fixed pane's, then the others', each in display order.
  static QList<int> ShownColumns(CDataGrid& grid);
  // Whether the generic table form of a kind (common/TestKinds.h) refuses
  // pasted rows; a grid of no such kind (*known false) takes them.
  static bool RefusesPastedRows(int gridKind, bool* known = nullptr);

 private:
  // One clipboard line as a new row; false when it could not be written (already reported).
  // One pasted line as a new row, each value entered as if typed; the
  // captions of computed columns whose pasted values were not taken go to *ignored.
  bool appendPastedRow(const QStringList& cells, const QList<int>& columns, QStringList* ignored);

 public:
  // ---- end of clipboard

  // ---- Field lists, column headers, widths (CPEDAFormViewFields.cpp).
  void CustomizeFields();
  void EditColumnHeader();
  bool CanEditHeader() const;
  // ---- end of field lists

  // Whether an open form of the test kind shows this specimen (false then);
  // refresh every open form of the kind.
  static bool CheckSpecimenNotOpen(const QString& borehole, const QString& specimen, int kind);
  static void RefreshOpenTestViews(int kind);

  // ---- Rows stored elsewhere.
  // Whether the grid's query reads any of these tables (lower-case names).
  bool ShowsAnyTable(const QSet<QString>& tables) const;
  // Reads the grid's rows again and stays on the same row (the same stored
  // row when it is still there) and column. A row being edited is never
  // dropped: the grid is read again once that row is written or given up.
  // `grid` null: the grid in use.
  void RequeryKeepingRow(CTestGridCtrl* grid = nullptr);
  // The rows were replaced: the grid in use drops its row's edit and the form reads them again (RefreshGrid).
  void OnRowsReplaced(const QSet<QString>& tables) override;
  // Rows were stored, by this window, another one or another program
  // (CPEDAFormViewStored.cpp): a form that shows any of those tables (in a
  // grid of its own or of a page, in a header row, in boxes that read them:
  // StoredTablesShown) shows what is stored. Every grid is read again keeping
  // its cursor's row and column (the grid in use once the row being typed is
  // written or given up), then ShowStoredValues. Nothing is asked, and a read
  // of unchanged rows changes nothing on screen.
  void OnTablesStored(const QSet<QString>& tables) override;
  // Whether the form shows rows of any of these tables (AnyTable: of any table).
  bool ShowsStoredTables(const QSet<QString>& tables) const;
  // The open project changed (CPEDAFormViewProject.cpp): every grid of the
  // form and its specimen selector follow a rename (a pending edit with
  // them), drop a deleted or unticked specimen's rows with a pane line, and
  // read added specimens; a restore reads everything again (OnRowsReplaced).
  void OnProjectChanged(const ProjectChange& change) override;

  // ---- IFormView: what the child frame and the main frame ask.
  bool HasPendingEdit() const override;
  bool CommitPendingEdit() override;
  void CancelPendingEdit() override;
  QString DescribePendingEdit() const override;
  bool OnCmdMsg(unsigned id) override;
  bool OnUpdateCmdUI(unsigned id, bool* enabled, bool* checked) override;
  QSize MinimumFormSize() const override { return QSize(m_nMinWidth, m_nMinHeight); }

  // ---- Members the forms use.
  CTestGridCtrl m_wndGrid;
  CTestGridCtrl* m_pGrid = nullptr;
  int m_nMinHeight = 100;
  int m_nMinWidth = 100;
  int m_nGridError = -1;
  QString m_strDiscardedRowLines;  // RowLinesPrefix of a row whose changes are being dropped
  QString m_strDiscardedValueLines;  // ImpossibleValueLines of that row
  // MessageSerial() as a cell edit was asked for: a refusal the form
  // explained in its own words (the pane has a new line since) is not told twice.
  qint64 m_nMessagesAtColEdit = -1;
  // While set, a row the database refuses is not reported by the form's own
  // message (a record page that is left reports it in its words).
  bool m_bQuietWriteErrors = false;
  // What every grid says of a row the database refuses because a key is
  // given twice or left empty, and whether a refusal's reason is that.
  static const QString kKeyRefused;
  static bool IsKeyRefusal(const QString& reason);
  // What every grid says of a value that does not fit its column:
  // "数据类型不匹配!" and, below it, the grid's words naming the row and the column.
  static QString TypeMismatchText(const QString& where);
  QStringList m_arrCheckFields;  // fields shown as check boxes
  // Computed columns (by the dictionary's role table) are built locked,
  // except those that take typing. The summary tables, where a result may be
  // typed, build them open.
  bool m_bLockComputedColumns = true;
  // Computed columns this form lets a technician type over besides those the
  // role table says take typing (the standard moisture form takes a typed
  // moisture, the classic one does not).
  QStringList m_arrTypedOverFields;
  // Computed columns whose typing this form decides row by row, besides
  // those the role table says so of (Enter stops on them where the form lets it).
  QStringList m_arrFormDecidesFields;
  // How a computed column of this form's grids takes typing: as its role
  // says, or typed over where this form says so.
  CFieldInfo::Typing ColumnTyping(const QString& table, const QString& field) const;
  // Whether Enter and Tab stop on a cell of a grid the form built (the
  // grid's entry-stop rule): they pass the cells of that row the form filled
  // from its tables or when it made the rows (their roles) and the cells the
  // form refuses (RefusesCell).
  bool IsEntryStop(CTestGridCtrl* grid, int row, int column) const;
  bool m_bUseCustomSql = false;
  QString m_strCustomSql;
  QVariantList m_customParams;

 signals:
  // Text for the main window's status bar (the help of the current field).
  void statusText(const QString& text);

 protected:
  // A form that steps through specimens hands in its selector once it exists.
  void UseSpecimenSelector(CSpecimenSelector* selector) { m_pSpecimenSelector = selector; }
  // Moves to another specimen; forms that must do more around a step override it.
  virtual void StepSpecimen(CSpecimenSelector::Step step);
  // After the base followed a change of the project: a form that keeps
  // specimen keys of its own (lists, the specimens it changed) follows here.
  virtual void FollowProjectChange(const ProjectChange& change) { Q_UNUSED(change); }
  // The specimen the selector showed is gone (deleted, its test unticked);
  // nothing of it is written. The base shows the first specimen left.
  virtual void OnShownSpecimenGone();
  // A write by the specimen's key found it gone (another program renamed or
  // deleted it, and the writer has said so): once the event at hand is done,
  // the form reads its specimens and rows again as after a delete here.
  void RereadAfterSpecimenGone(const QString& borehole, const QString& specimen);
  // Another program took away the specimen the window showed (or the row
  // the cursor was on): keys typed before this are dropped, and a box says
  // `text` before the window takes another key.
  void SayShownSpecimenDropped(const QString& text);
  // The grid in use is about to be read again after its rows were held for
  // a row being typed (RequeryKeepingRow): a form whose rows are made from
  // other tables makes them again here.
  virtual void BeforeHeldRowsRead() {}
  // After a store the grids have been read again: the form's result boxes,
  // its record pages' boxes and its curve pages show the values as stored
  // now, its header rows are read again where no box of theirs holds typing.
  // A form with such boxes overrides it and calls the base, which passes it
  // on to the record pages (CRecordPage::ShowStoredValues) and curve pages
  // (CCurvePage::FollowStored) inside the form. Reads only; it writes nothing.
  virtual void ShowStoredValues();
  // Tables the form's boxes read besides those of its grids and header rows
  // (lower-case names), whose stores it follows too.
  virtual QStringList StoredTablesShown() const { return {}; }

  // Record pages forward their grids' events to the handlers below.
  friend class CRecordPage;
  // The grid's events. Those without a grid argument act on m_pGrid. Forms override them to replace a behaviour.
  virtual void OnClickGrid() {}
  virtual void OnDblClickGrid();
  virtual void OnKeyDownGrid(int& key, int shift);
  virtual void OnKeyPressGrid(int& key);
  virtual void OnKeyUpGrid(int& key, int shift) {}
  virtual void OnMouseUpGrid(int button, int shift, int x, int y);
  virtual void OnColUpdatedGrid(CTestGridCtrl* grid, int column) { OnGridColUpdated(grid, column); }
  virtual void OnNotifyGrid(CTestGridCtrl* grid) { OnGridNotify(grid); }
  virtual void OnBeforeInsertGrid(bool& cancel);
  virtual void OnColResizeGrid(CTestGridCtrl* grid, int column, bool& cancel);
  virtual void OnRowColChangeGrid(CTestGridCtrl* grid, qint64 lastBookmark, int lastColumn);
  virtual void OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response);
  // A row of `grid` was written or deleted after another program changed or
  // deleted it (nothing was written, the row's edit is dropped): the box and
  // the pane name the specimen, and the form reads its rows again. Every
  // form's grid answers so, whatever its own OnErrorGrid does.
  void OnRowChangedGrid(CTestGridCtrl* grid);
  QString RowChangedText(CTestGridCtrl& grid, int row) const;
  // Inside a save's transaction (SaveShownRow's `more`, a computation given
  // to StoreComputedResult): the row shown by `header` is written back as
  // read, `column` unchanged, so that the rest of the save goes only onto
  // the row as the form read it and nobody else's write lands between. A
  // row changed elsewhere meanwhile is refused as SaveShownRow refuses it
  // (false, the specimen to be shown again); true with no row shown.
  bool HoldShownRow(CHeaderRow& header, const QString& column);
  // A form's header save (CHeaderRow), the specimen being the one the row
  // is read for as renamed since; one transaction, whatever became of the row:
  // - the row shown gets `values`, as far as the user changed them; one
  //   changed elsewhere meanwhile is refused as WriteShownRow refuses it;
  // - the row shown and deleted since (the specimen deleted, its test
  //   unticked) is refused, never made again;
  // - a row made elsewhere since the form read none is refused when `values`
  //   carry anything (a name, a date, a result), else left as it is;
  // - no row at all: `newRow` (column, value) makes it; none when empty.
  // Then `statements`, then `more` (told whether the specimen had its row
  // before this save; false when it failed, having told why), and the header
  // is read back as the save left it. False when anything was refused or
  // failed (told): nothing of the save is kept, and the caller shows the
  // specimen again. A new form's header saves so, with no code of its own.
  bool SaveShownRow(CHeaderRow& header, const QList<QPair<QString, QVariant>>& values,
                    const QList<QPair<QString, QVariantList>>& statements = {},
                    const QList<QPair<QString, QVariant>>& newRow = {},
                    const std::function<bool(bool hadRow)>& more = {});
  virtual void OnColumnNotifyGrid(CTestGridCtrl* grid, int column) { OnGridColumnNotify(grid, column); }
  virtual void OnBeforeColEditGrid(CTestGridCtrl* grid, int row, int column, int key, bool& cancel);
  virtual void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark);
  virtual void OnAddNewGrid(CTestGridCtrl* grid) { OnGridAddNew(grid); }
  virtual void OnColumnMoveGrid(CTestGridCtrl* grid, int position, bool& cancel);
  virtual void OnPostEventGrid(CTestGridCtrl* grid, int code);
  // The tip of a cell of `grid` (the grid the pointer rests on, which need not be the grid in use).
  virtual void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip);
  virtual void OnFetchRowStyleGrid(CTestGridCtrl* grid, int pane, qint64 bookmark, CGridStyle& style);
  virtual void OnFetchCellStyleGrid(CTestGridCtrl*, qint64 bookmark, int column, CGridStyle& style) {}
  // A key, F2 or a double click on a cell of `grid` that takes no typing: a
  // computed column says so in the message pane and the status bar.
  virtual void OnEditRefusedGrid(CTestGridCtrl* grid, int column, int key);
  // The message pane's lines about the current row of `grid` begin with
  // RowLinesPrefix (empty: the form says nothing of single rows). When the
  // row's changes are dropped its lines go, and NameRowLines says anew what
  // holds for the stored row that comes back.
  virtual QString RowLinesPrefix(CTestGridCtrl* grid) { return {}; }
  virtual void NameRowLines(CTestGridCtrl* grid) {}

 public:
  // A density, moisture content or specific gravity no soil has, in a column
  // the dictionary marks with its quantity (and the form does not check in
  // its own words), named in the message pane with the specimen, the record
  // and the column; what was said of the row before goes first, so the line
  // stays while the value does. Every grid's cell edits come here after the
  // form has computed the row.
  void NameImpossibleValues(CTestGridCtrl* grid);
  // The start of those lines for the current row of `grid`.
  QString ImpossibleValueLines(CTestGridCtrl* grid) const;

 protected:

 public:
  // "%1表格初始化失败!": the grid of table %1 could not be bound.
  static const QString kGridFailed;

  // The text of a number of `table`.`field` as every grid shows it: rounded
  // to the dictionary's decimals and not padded (15.5 in a column of three
  // decimals reads 15.5, 1.236 in one of two reads 1.24). Only what the cell
  // shows: the stored value stays as typed or computed. Texts, whole numbers,
  // and fields without decimals (-1, -2) or without a dictionary record are
  // left alone.
  static void FormatDecimals(const QString& table, const QString& field, QVariant& value);
  // A number rounded half away from zero to `decimals` places, on the decimal
  // value the technician reads (0.995 at two places reads 1), without
  // trailing zeros.
  static QString DecimalsText(double v, int decimals);
  // The header tints the shipped dictionary gives a column the program
  // computes: a row's result (from the row's readings) and a specimen's
  // result (an average of rows). Appearance only: the header editor changes
  // them, and what a column is comes from its role.
  static const QColor kComputedTint;
  static const QColor kResultTint;
  // Whether the program computes the column, as its role says.
  static bool IsComputedField(const CFieldInfo& info);
  // What the technician is told of a computed column: the line when a key
  // is refused ("轴向应变为计算值(轴向变形/试样初始高度×10),不能输入") and
  // the tip of its cells, both naming what it is computed from (the field's help).
  static QString ComputedRefusalText(const CFieldInfo& info);
  static QString ComputedCellTip(const CFieldInfo& info, bool takesTyping);

 protected:
  // The columns of one list: caption, value list, check box, header colour, width, decimals.
  void SetupColumns(CTestGridCtrl& grid, const QStringList& fields, bool shown);

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void selectWithShift(int step);
  bool settlePendingRow();
  int gridCommandOp(unsigned id, int* arg) const;

  // Read the rows again once the row being edited is settled.
  void catchUpStaleRows();
  // The grid follows the change; the specimen of its current row when the change took that row away.
  std::optional<specimen::Key> followGrid(CTestGridCtrl& grid, const ProjectChange& change);
  // A new row of a specimen's test is never stored for a specimen the
  // project no longer has (another program deleted or renamed it).
  void RefuseRowOfGoneSpecimen(CTestGridCtrl* grid, bool* cancel);
  bool m_bQuietFollow = false;  // the writer has named the specimen already
  // Another program's changes that came while a cell was being typed, and
  // their following once the cell is left.
  QList<ProjectChange> m_heldChanges;
  bool m_bWatchingCell = false;
  void holdUntilCellLeft(const ProjectChange& change);
  void followHeldChanges();
  // After the window dropped the specimen it showed: what it shows now (the
  // specimen selected, or the specimen of the grid's current row).
  QString shownNowText() const;
  // What a change by another program did to the rows of a grid over several
  // specimens (`before` as they were): the specimens taken away, or rows
  // added above the cursor; empty when the rows under the cursor stayed.
  struct RowsSeen;
  static RowsSeen seeRows(CTestGridCtrl& grid);
  QString rowsMovedText(const RowsSeen& before, const ProjectChange& change);
  // The rows added above the cursor, `before` being the rows as they were
  // under their present keys: the rows under the cursor moved down.
  QString addedAboveText(const RowsSeen& before, const RowsSeen& after) const;
  // Reads the grid in use again by `read`, ending the rows it held for a
  // row being typed, and says what another program moved meanwhile.
  void readHeldRows(const std::function<void()>& read);
  // The box of rows moved, once a grid that held them while a row was typed has read them again.
  void sayRowsMoved();
  QString m_strRowsMovedNote;
  // Another program changed the specimens while the rows were held: once
  // they are read again, rows that came in above the cursor are told too.
  bool m_bHeldRowsMayMove = false;
  // What another program took from the window, or moved under its cursor,
  // said in a box before the window takes another key; a window behind
  // another one says it when it is shown, naming its rows as they are then.
  void tellRowsMoved(const QString& what);
  bool isBehindAnotherWindow() const;
  void sayWhenShown();
  QString m_strToldWhenShown;
  bool m_bWatchingFront = false;
  // A header row read for a specimen another program deleted and made again
  // under its numbers takes nothing: the pane and a box say so, and the
  // window follows the specimens again.
  void refuseMadeAgain(CHeaderRow& header, const QString& borehole, const QString& specimen);
  // What a header row's or a grid row's refusal of a specimen made again says and does.
  void tellMadeAgain(const QString& borehole, const QString& specimen);
  // After a refused write of a header row whose values read are all still
  // stored: the changed values go onto the row as it stands (true when written).
  bool writeOntoRowAsRead(CADORecordset& header, const QList<QPair<QString, QVariant>>& values);
  // Writes into the row of `header` (opened on the row when the form showed
  // it; none held when the row was missing) the values (column, value) the
  // user changed since, resting on the row as read. A row that another
  // program, another window or a test unticked meanwhile changed, deleted or
  // made is refused: nothing is written, the pane and a box name the specimen
  // and the changed columns by their captions, and false tells the caller to
  // show the row again. Any other failure is told as a failed write of `table`.
  bool WriteShownRow(CHeaderRow& header, const QString& table, const QList<QPair<QString, QVariant>>& values,
                     const QString& borehole, const QString& specimen);
  // After a write of the row of `header` failed: a row another program,
  // another window or a test unticked changed or deleted is refused as
  // WriteShownRow refuses it (the pane, and a box once no transaction is
  // open, name the specimen and the changed columns); any other failure is
  // told as a failed write of `table`. Always false.
  bool RefuseShownRowWrite(CHeaderRow& header, const QString& table, const QString& borehole,
                           const QString& specimen);
  void requeryGridKeepingRow(CTestGridCtrl& grid);
  // Reads the grid's rows again and puts the cursor back on its row (RequeryKeepingRow's reading).
  void readRowsKeepingRow(CTestGridCtrl& grid);

  // A name chosen from an editable list counts as typed into it, as keys do
  // (its line edit modified), so that showing what is stored keeps it.
  void MarkListChoicesTyped();
  // Follows a store once the event at hand is done, one follow for any number of stores.
  void followStoredLater();
  void followStored();
  bool m_bFollowStoredDue = false;

  QString m_strTitle;
  class CHeaderBoxes* m_pHeaderBoxes = nullptr;
  QDateEdit* m_pTestDate = nullptr;
  CHeaderRow* m_pTestDateRow = nullptr;
  QString m_strTestDateColumn;
  QPointer<CSpecimenSelector> m_pSpecimenSelector;
  unsigned m_nCommandId = 0;
  bool m_bStaleRows = false;
  bool m_bInitialUpdateDone = false;
};
