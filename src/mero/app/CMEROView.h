#pragma once
// The view of every table document: the table model and a grid window that
// fills the view. It reads an opened file once its grid exists, or builds
// the content of a new document; hands the print title and fonts to the
// grid; writes the file body.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QWidget>

#include "mero/app/TableEditing.h"
#include "mero/core/CTableModel.h"
#include "mero/core/TableFile.h"
#include "mero/summary/StatisticsTable.h"
#include "mero/summary/SummaryWriteBack.h"

class CGridCtrl;
class CMERODoc;
class QContextMenuEvent;
class QMenu;
struct ExcelNumberColumns;

class CMEROView : public QWidget {
  Q_OBJECT
 public:
  explicit CMEROView(CMERODoc* doc, QWidget* parent = nullptr);
  ~CMEROView() override;

  CMERODoc* GetDocument() const { return m_pDocument; }
  CGridCtrl* grid() const { return m_pGrid; }

  // Creates the grid, then reads the document's file or builds its content.
  // False when the opened file is not a complete table file (reported by the caller).
  bool OnInitialUpdate();
  // Builds the content of a new document of the given type: a template
  // (10000) from the report definitions, a table (10100) from its template
  // and the rows its reader reads.
  void FillTable(int docType);
  void BuildTemplateColumns(const QString& typeName);
  // Rebuilds a template's header after the calculation items were chosen
  // (m_arCalcItemColumns, m_arCalcItemKept).
  void ReadColumnData();
  // Loads the document's template into this table; false (with its message,
  // the view as it was) when it cannot be read or is of another table type.
  bool LoadTemplate(const QString& path);
  void FillFromDatabase(const QString& typeName);
  // True once the last fill from the database stopped after its message
  // (template or reader): the table shows no rows of the project then.
  bool FillFailed() const { return m_bFillFailed; }
  // A table made from the project against the project's specimens now:
  // `now` the list it is to be read with (made for every specimen: the
  // project's specimens of its kind, a renamed one under its new number;
  // made for chosen ones: those of them the project still has), `gone` the
  // specimens of its list the project no longer has (renamed or deleted in
  // the main program), `lacking` those it would list now and does not.
  struct SpecimenListCheck {
    SpecimenList now, gone, lacking;
  };
  SpecimenListCheck CheckProjectSpecimens() const;
  // Shown again by its command: a table whose list the project's specimens
  // left behind is read again when it holds no edit of the user's, else it
  // says which specimens it lacks and keeps the edits.
  void FollowProjectSpecimens();
  // A window holding edits whose project's specimens changed: says so once
  // in the pane (nothing when its list still holds), keeping the edits.
  void SaySpecimensChangedUnderEdits();
  // After a command changed the stored rows the table shows (a generation,
  // an import, another window's write-back): the table is read again,
  // unless it holds edits not stored or saved yet; then it keeps them and
  // the message pane says once that the stored data changed (【重新生成】
  // reads it, dropping the edits). True when read again.
  bool RefillUnlessEdited(const SpecimenList* specimens = nullptr);
  // The body rows of a summary table (as the grid labels them, "第3行 ZK2-2")
  // whose specimen the project no longer has; empty for another project's
  // table or a table without key columns.
  QStringList RowsOfGoneSpecimens() const;
  // The rows of a statistics table made here whose values the project's
  // summary no longer gives (a specimen renamed or deleted since, or the
  // summary rebuilt or edited): the table filled again with the template and
  // options it was made with and compared, row by row ("第5行 ZK1-2【含水率w(%)】
  // 27.4 → 28.0"); empty when it still reads the same or cannot be read again.
  QStringList StatisticsChangedRows() const;
  // Before a table leaves the program (`action` "导出", "打印"): false,
  // saying so, when its rows could not be read; for a summary or statistics
  // table true to go on when it is not out of date or the user answers 是
  // to the question naming why (否 is the default).
  bool ConfirmGoneSpecimens(const QString& action) const;
  // What a statistics table was filled with, to fill it again for the
  // comparison (empty for other tables and for tables read from a file).
  QByteArray m_statTemplate;
  StatisticsFill m_statFill;
  // Water level and drilling dates of the borehole of an investigation sheet.
  // The borehole sheet's water level and drilling dates, of the table's own project.
  void ReadBoreholeInfo(int projectId);
  void SetupPrintHeader();
  QString PrintTitle() const;

  // The file body of the document and this view.
  // *unkept names what the file cannot keep (WriteTableFile).
  QByteArray Serialize(QString* unkept = nullptr);
  // Reads a file body into a new document (loadingTemplate false) or a
  // template into this table (true). False, nothing changed, when damaged.
  bool Deserialize(const QByteArray& data, bool loadingTemplate = false);

  // Printing through the grid. A table wider than the paper is printed
  // smaller to the paper's width, and the status bar says so.
  bool PrintWithDialog();
  void PrintPreview();
  bool PrintToPdf(const QString& fileName);

  // ---- editing commands (CMEROViewEdit.cpp). Each does nothing without a
  // grid; the dialogs are modal and Cancel changes nothing.
  tableedit::EditState CurrentEditState() const;
  bool IsEditCommandEnabled(unsigned id) const;
  // Runs an editing command by its id; false when it is none or disabled.
  bool OnEditCommand(unsigned id);
  void OnEditCellText();
  void OnMergeCells();
  void OnSplitCells();
  void OnInsertRow();
  void OnDeleteRow();
  void OnInsertColumn();
  void OnDeleteColumn();
  void OnMoveColumnLeft();
  void OnMoveColumnRight();
  void OnInsertPageBreak();
  void OnDeletePageBreak();
  void OnDeleteAllPageBreaks();
  void OnSetColumnWidth();
  void OnSetColumnDecimals();
  void OnSetHeaderHeight();
  void OnSetHeaderFont();
  void OnSetBodyRowHeight();
  void OnSetBodyFont();
  void OnChooseCalcItems();
  void OnSetFixedColumns();
  void OnShowStatisticsData();
  void OnRegenerate();
  void OnSaveAsText();
  // The context menu of a template or a table, its entries enabled as their
  // commands are; choosing one runs the command. The caller owns the menu.
  QMenu* CreateContextMenu();

  // Saves a result table as an Excel workbook (asks for the file; reports
  // the result). True when the workbook was written.
  bool OnSaveAsExcel();
  ExcelNumberColumns ExcelNumberColumnsOfTable() const;
  QString ExcelSpecimenOfRow(int row) const;

  QVector<quint16> m_arCalcItemColumns;
  QByteArray m_arCalcItemKept;
  bool m_bLoadingTemplate = false;
  int m_nHeaderRows = 4;
  // Writing back (SummaryCommands.cpp): the summary table on screen as the
  // project's summary rows (merocmd::ResultsToDb); the template's titles and widths into the
  // definitions (merocmd::TplStateToDb); the template's descriptors from the definitions (merocmd::TplUpdate).
  bool OnStoreSummaryData();
  // Keeps what a summary table shows once filled or opened, the write-back's
  // measure of what the user edited: the body rows' texts, each row tagged
  // (item data of its column-0 cell) with its index so that it is found
  // after rows are inserted, deleted or sorted.
  void KeepShownRows();
  // Whether the window holds edits that are in no file or database yet: a
  // modified document, or a summary whose rows differ from what it showed
  // when it was filled or opened. Such a window is not read again unasked.
  bool HoldsUnstoredEdits() const;
  // After a write-back from a table file: each body row's stored columns show
  // the values now stored (the indices recomputed beside an edited value).
  void ShowStoredSummaryValues();
  QVector<QStringList> m_arShownRows;
  // The summary rows as read when the table was filled (never shown, never
  // saved), and per kept row its specimen's rows: the write-back rests on them.
  SummaryRowsRead m_summaryRead;
  QVector<SummaryRowRead> m_arShownVersions;
  bool OnStoreTemplateState();
  bool UpdateTemplateData();
  // A value of a statistics table in or out of the statistics (merocmd::Participation,
  // ParticipationCommand.cpp): the focus cell of a raw-data row, written to
  // its investigation record first, then cell and model.
  bool CanToggleParticipation() const;
  bool OnToggleParticipation();
  CTableModel m_Table;
  int m_nTitleRowHeight = 100;
  QString m_strHeadTitle;
  QString m_strHeadProjectName;
  QString m_strHeadSpare;
  QString m_strHeadStage;
  QString m_strHeadDate;
  QString m_strHeadProjectNo;
  QString m_strHeadBorehole;
  int m_nSheetKind = 0;
  double m_dWaterLevel = 0.0;
  QString m_strDrillStart;
  QString m_strDrillEnd;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void reportPrintFit() const;
  // After a print job: the fit note when it printed, else why it did not.
  void reportPrintResult(bool printed);
  bool m_bFillFailed = false;
  bool m_bOpened = false;  // the window shows what its first fill or file gave
  // The pane said that the stored data changed under the edits shown.
  bool m_bStoredChangeSaid = false;
  // The change of the project's specimens the pane said last (empty: none).
  QString m_strSpecimenChangeSaid;
  void SaySpecimensChangedUnderEdits(const SpecimenListCheck& check);
  TableViewRecord record() const;
  // Moves the selected columns one column left (-1) or right (+1), the
  // model's descriptors with them.
  void moveSelectedColumns(int step);
  // Marks the document modified and repaints the grid.
  void edited();

  CMERODoc* m_pDocument;
  CGridCtrl* m_pGrid = nullptr;
};

// Set when a template of another table kind was loaded into a table.
extern bool g_bTemplateMismatch;
