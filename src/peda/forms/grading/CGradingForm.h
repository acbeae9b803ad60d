#pragma once
// CGradingForm: what the particle-size forms (sieve, hydrometer, pipette)
// share. One specimen at a time is shown, chosen in a selector or stepped
// through; a sheet holds the test's record page and the grading-curve page.
// Leaving a specimen saves it through the form's SaveHeader (a failed save
// keeps the specimen); the header values and the four marks (header changed,
// rows edited, rows calculated, rows created) decide what is written,
// recalculated or deleted. A test supplies its definition (GradingTest),
// its header's load and columns, its new rows and its calculation.

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

#include "peda/forms/grading/GradingData.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"

class QComboBox;
class QDateEdit;
class QAbstractButton;
class QLineEdit;
class CSpecimenSelector;
class QWidget;
class CADORecordset;
namespace physforms {
class ResultStore;
}
class CResizePropertySheet;
class CDlgKFSXQX;
class CGradingForm;
class CGradingRecordPage;

// The controls of a particle-size form that the shared code drives.
struct GradingFormControls {
  CSpecimenSelector* selector = nullptr;             // the list 1090 and the steps 1096, 1091, 1092, 1095
  QComboBox* tester = nullptr;                       // 1140
  QComboBox* calculator = nullptr;                   // 1141
  QComboBox* checker = nullptr;                      // 1142
  QDateEdit* date = nullptr;                         // 1143
  QAbstractButton* calculate = nullptr;              // 1144
  QAbstractButton* summary = nullptr;                // 1145
  QWidget* sheetFrame = nullptr;                     // 1151, the sheet takes its place

  // The forms' .ui files name these controls alike.
  template <class UiForm>
  static GradingFormControls Of(const UiForm* ui) {
    GradingFormControls c;
    c.selector = ui->selector;
    c.tester = ui->combo1140;
    c.calculator = ui->combo1141;
    c.checker = ui->combo1142;
    c.date = ui->date1143;
    c.calculate = ui->button1144;
    c.summary = ui->button1145;
    c.sheetFrame = ui->frame1151;
    return c;
  }
};

// What sets one particle-size test apart from the others.
struct GradingTest {
  int kind;               // 0 sieve, 1 hydrometer, 2 pipette (the grading-curve page's test kind)
  QString flag;           // the specimens' flag ("SY_KFSX")
  QString title;          // the form's title ("颗分【筛分法】")
  QSize minimumSize;      // the form's least size
  QString recordCaption;  // the record page's tab title ("筛分数据")
  QString rowTable;       // the specimen's rows ("KeFenSXRec")
  QString headerTable;    // the table a failed header write names ("KeFen")
  // The header's other row of the specimen, when it shows one ("KeFenSX").
  QString secondHeaderTable;
  // The test's own record page, captioned recordCaption (NewRecordPage<…>).
  CGradingRecordPage* (*recordPage)(CGradingForm* form, const QString& caption);
};

class CGradingForm : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CGradingForm(const GradingTest& test, QWidget* parent = nullptr);
  ~CGradingForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;

  int Kind() const { return m_test.kind; }
  QString RecordCaption() const { return m_test.recordCaption; }
  QString RowTable() const { return m_test.rowTable; }
  int CurrentIndex() const;
  CResizePropertySheet* Sheet() const { return m_pSheet; }
  CGradingRecordPage* RecordPage() const { return m_pRecordPage; }
  CDlgKFSXQX* CurvePage() const { return m_pCurvePage; }

  // Change of specimen to `index` (the selector's entry): the shown specimen
  // is saved first, and stays when that fails.
  void SelectSpecimen(int index);
  // Selects the entry whose text equals `text` and shows it, the shown one
  // again too; false when none.
  bool SelectSpecimenByText(const QString& text);

  using Statements = QList<QPair<QString, QVariantList>>;
  // The values a save puts into one header row of the specimen (column, value).
  struct HeaderRow {
    QString table;
    QList<QPair<QString, QVariant>> values;
    void add(const QString& column, const QVariant& value) { values.append({column, value}); }
    void add(const char* column, const QVariant& value) { add(QString::fromLatin1(column), value); }
  };

  // Commits the grid, writes the header when
  // it or the rows changed (in one transaction) and recalculates the rows
  // that no longer fit. False keeps the specimen.
  bool SaveHeader();
  // The header's part of it: commits the grid and writes the header when it
  // or the rows changed, the rows that follow the stored header with it.
  bool StoreHeader();
  // Shows the specimen's header (ShowHeader, HeaderShown) and clears the
  // marks; what the controls report meanwhile marks nothing.
  void LoadHeader();
  // After a store: the header (masses, fractions, staff and date) as stored
  // now, unless the technician has changed it here or a row is being typed
  // (it is written first, and its store shows the header again).
  void ShowStoredValues() override;

  // ---- The test's part.
  // A specimen's first rows, from the configuration, as they are laid out
  // for typing: each row's (column, value) pairs, the specimen's keys first,
  // and the columns that make a row the specimen's row of its place in the
  // list. False (and said) when the configuration cannot be read.
  struct LaidOutRows {
    QStringList identity;
    QList<QList<QPair<QString, QVariant>>> rows;
  };
  virtual bool NewRows(LaidOutRows* rows) = 0;
  // Reads the shown specimen's header into the controls; false (and said)
  // when it cannot be read.
  virtual bool ShowHeader() = 0;
  // After the header was shown: what the form takes from the controls.
  virtual void HeaderShown() {}
  // The header as the controls show it; false at the first number that does
  // not parse or lies outside its range (with validate: the message and the
  // focus on its edit).
  virtual bool ExchangeHeader(bool validate) = 0;
  // The header rows the shown specimen's header is saved into, with their
  // values as the controls show them; each goes onto the row as shown (the
  // values the user changed) or makes it, whole, when there is none.
  virtual QList<HeaderRow> HeaderWrites() const = 0;
  // What else the header's save writes, inside its transaction; false when
  // it failed or was refused (told through `store`).
  virtual bool StoreWithHeader(physforms::ResultStore& store) { return true; }
  virtual void OnCalculate() = 0;

  // ---- Rows computed from the stored header (the hydrometer and pipette
  // readings): they follow whatever stores what they rest on (the rules of
  // ParticleSizeResults.h). A header save that changes what they are
  // computed from works them out inside its own transaction too, so that a
  // row the stored header cannot compute refuses the save with a box and
  // nothing of it is kept.
  using StoredRowsOutcome = gradingdata::StoredReadingRows;
  // The header values that enter the rows' formulas, as the specimen's
  // header row stores them now; empty when the test takes none.
  virtual QVariantList StoredRowInputs() const { return {}; }
  // The specimen's stored rows computed anew from what is stored, read
  // inside the open write transaction (the same work as the rows' rule).
  virtual StoredRowsOutcome StoredRowsFromHeader() { return {}; }
  // After the stored rows were computed: names in the pane what no row can hold.
  virtual void NameStoredRows() {}

  // Makes the specimen's rows when it has none and binds the record grid.
  void InitRows();
  // Writes what the grading-curve page worked out (column, value) onto the
  // specimen's row of `table` as the form read it (SaveShownRow, joining the
  // page's transaction); a row changed, made or deleted elsewhere since is
  // refused (told). With no row read nor stored, `makeMissing` makes it,
  // else nothing is written. False when refused or failed.
  bool WriteCurveResults(const QString& table, const QList<QPair<QString, QVariant>>& values, bool makeMissing);

  void ShowCalculateButton(bool show);
  // Commits the pending row and saves the header, then opens the summary table.
  void OnSummaryTable();
  // Opens (or activates) the form of another particle-size test on the same specimen.
  void OnSwitchTo(unsigned command, const QString& title);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The wheel zooms the grading chart wherever the pointer is on the form.
  void wheelEvent(QWheelEvent* event) override;
  // Builds the shared parts after setupUi of the derived form. Edits of the
  // staff and the date mark the header changed.
  void SetupControls(const GradingFormControls& controls);
  // Saves the shown specimen before the form goes; once.
  void FinishOnce();
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;

  // Binds the record grid to the shown specimen's rows.
  bool BindRows();
  // Before the header is written: commits the pending row. False keeps the
  // specimen.
  bool SettleRows();
  // A specimen without rows shows the configuration's rows laid out for
  // typing: grid rows only, stored together with the first reading
  // (CADORecordset::AppendShownRow), so that merely looking stores nothing.
  void LayOutRows();
  // Whether saving the header recalculates the rows: whenever they are not
  // current, for a test whose rows are not computed as they are typed.
  virtual bool RowsNeedCalculating() const { return !m_bRowsCalculated; }
  // Whether the test's rows are computed from its stored header inside the
  // header's own save (StoredRowsFromHeader).
  virtual bool RowsFollowStoredHeader() const { return false; }
  // A row of the record grid was edited.
  void MarkRowsEdited();
  // Boxes of the header stored as they are left (the staff and the date are
  // bound by SetupControls): the rows computed from a stored header value
  // follow it in the same store.
  void StoreHeaderWhenLeft(const QList<QWidget*>& boxes);
  // A header control was edited.
  void MarkHeaderChanged();
  // A new row: the shown specimen's keys and, in `includeField`, the mark that it takes part in the curve.
  void FillNewRowKeys(const QString& includeField);
  // A calculation of the stored rows (StoreComputedResult): `compute` reads
  // them inside the write transaction and gives the updates of their computed
  // cells, which are stored with it; then the rows are shown again. A failure
  // keeps nothing. False when nothing was stored.
  bool StoreCalculation(const std::function<bool(physforms::ResultStore& store, Statements* updates)>& compute);

  // The staff and date of the header row `rs` ("KFXS" for the columns
  // KFXS_SYFZR, …, KFXS_SYDATE): a specimen without one keeps the staff shown
  // and shows no date.
  void ShowStaffAndDate(const CADORecordset& rs, const QString& prefix);
  // The staff and date as written (a date not shown is null), in the columns
  // `prefix`_SYFZR, _JSFZR, _XHFZR and _SYDATE.
  void AddStaffAndDate(const QString& prefix, HeaderRow* row) const;
  // Writes `values` (column, value) into the shown row of `table` at once
  // (SaveShownRow); refused or failed (told), the header is shown again as
  // stored and false returned.
  bool WriteHeaderNow(const QString& table, const QList<QPair<QString, QVariant>>& values);
  // A specimen's first rows: one per row of the configuration's `query`
  // (bound to the configuration set), the specimen's keys and the values
  // `valuesOf` takes from that row; `identity` names the columns beside the
  // keys that make a row the specimen's row of its place. False when the
  // query fails; the test says so its own way.
  bool AppendConfiguredRows(const QString& query, const QStringList& identity,
                            const std::function<QList<QPair<QString, QVariant>>(const CADORecordset&)>& valuesOf,
                            LaidOutRows* rows);

  // The number typed in `edit` into `out` (an empty edit is 0), rounded to
  // the `decimals` its column stores: the rows are computed from the value
  // the header row holds, not from digits it drops. max > 0: it lies between
  // 0 and max. False when it does not; with validate, also the message and
  // the focus on the edit.
  static bool TakeNumber(QLineEdit* edit, float* out, bool validate, int decimals, double max = 0.0);
  // A stored number as the header shows it; empty for none.
  static QString NumberText(const QVariant& v, int decimals);

  // A computed cell of a row and its value (unset: the cell stays as it is).
  struct CellResult {
    const char* field;
    const std::optional<physcalc::Cell>& value;
  };
  // Writes the set results into the grid's current row.
  void WriteCells(std::initializer_list<CellResult> cells);
  QVariantList SpecimenKeys() const;
  storedresults::SpecimenKey ShownKey() const;
  QString Borehole() const;
  QString Specimen() const;
  // "ZK1-1": the shown specimen as the pane lines name it.
  QString specimenLabel() const { return QStringLiteral("%1-%2").arg(Borehole(), Specimen()); }
  bool HasSpecimen() const;
  // The specimens carrying the form's flag, in the borehole order.
  QString SpecimenQuery() const;
  // Shows the selector's current specimen: its header and its rows or curve.
  void ShowSpecimen();

  GradingFormControls m_c;
  const GradingTest m_test;
  bool m_bLoading = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;

  // Marks.
  bool m_bHeaderChanged = false;
  bool m_bRowsEdited = false;
  bool m_bRowsCalculated = false;

  // The specimen's header rows as read when shown, by table (the test's
  // header, its second row, the results row the grading-curve page writes):
  // what a save of each rests on. They follow renames and deletions.
  std::map<QString, std::unique_ptr<CHeaderRow>> m_headerRows;
  // What other programs had committed when the rows were read.
  qint64 m_nShownDataVersion = -1;
  CHeaderRow& headerRow(const QString& table);
  // Opens the header rows on the shown specimen as they are stored now.
  void openHeaderRows();
  bool hasShownRow(const QString& table) const;
  // Inside a header save: a row made since the header showed none while no
  // other program committed is this program's own (another of its windows,
  // the grading-curve page): the save goes onto it as it now stands.
  void adoptOwnRows();

  CResizePropertySheet* m_pSheet = nullptr;
  CGradingRecordPage* m_pRecordPage = nullptr;
  CDlgKFSXQX* m_pCurvePage = nullptr;
};
