#pragma once
// CLimitsTestForm: what the cone and cup limit forms share. One specimen at a
// time from the selector (specimens flagged for the limits); a sheet with the
// record page (the specimen's determinations) and the curve page (the chart
// the limits are read off); the results, the staff and the test date; the
// summary-table button. Leaving a specimen or closing the form saves it
// through the form's SaveResults, but only a specimen changed in the form is
// written: browsing writes nothing. A save stores what the technician chose
// (and, from the curve page's "成果入库", the line shown there); the limits
// are worked out from what is stored by the method's rule (LimitsResults.h),
// as every store of the determinations works them out, and the overall
// limits step follows.
// A moisture typed over what its row's masses give is kept, tinted, with a
// tip and a pane line that say so.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

#include "peda/forms/limits/LimitsCalc.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PageReadings.h"

namespace Ui {
class CLimitsTestForm;
}
class CResizePropertySheet;
class CLimitsRecordPage;
class CLimitsCurvePage;
class CADORecordset;

class CLimitsTestForm : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CLimitsTestForm(limitscalc::RecordKind kind, QWidget* parent = nullptr);
  ~CLimitsTestForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  bool HasSpecimen() const;
  limitsdb::SpecimenKey CurrentKey() const;
  int CurrentIndex() const;
  // Shows the specimen at index, saving the one left; stays when that fails.
  void SelectSpecimen(int index);
  // Points the record grid at the shown specimen.
  void ReloadRecordGrid(bool rebuild);

  // Writes the shown specimen's choices, staff and date, works its limits
  // out from what is stored and runs the overall limits step: only when the
  // specimen changed in the form, or always with force (the store button).
  // False when a write failed (reported).
  bool SaveResults(bool force);
  // The shown specimen's determinations: what a curve page's results rest on.
  QList<physforms::CPageReadings::Source> RecordSources() const;
  // The curve page's store: the page's `line` columns (with the key of the
  // points it was laid through) and the limits read off it, in one
  // transaction resting on the determinations the page read (`records`).
  // When they changed since, nothing is written: the box and the pane name
  // the specimen, the grid and the page read them again, and false is
  // returned. False too when a write failed (reported).
  bool StoreFromPage(const physforms::CPageReadings& records, const QList<QPair<QString, QVariant>>& line);
  // Shows the stored results of the shown specimen.
  virtual void LoadSummary() = 0;
  // After a store: the result boxes show the limits as stored now (the
  // choices, staff and date typed in the form stay as they are).
  void ShowStoredValues() override;
  void OnSummaryTable();

  void MarkChanged() {
    if (!m_bLoading) m_bChanged = true;
  }
  bool IsChanged() const { return m_bChanged; }
  // A deleted determination changes the results as an edit of it does.
  void BeforeDeletingRows(CTestGridCtrl*, const QList<int>& rows) override {
    if (!rows.isEmpty()) MarkChanged();
  }
  CResizePropertySheet* Sheet() const { return m_pSheet; }
  // 0 the record page, 1 the curve page, -1 without a sheet.
  int ActivePage() const;
  CLimitsRecordPage* RecordPage() const { return m_pRecordPage; }
  CLimitsCurvePage* CurvePage() const { return m_pCurvePage; }
  Ui::CLimitsTestForm* ui;

 protected:
  // The form's two pages; called once by the initial update.
  virtual void CreatePages() = 0;
  // The choices the method's limits are read by, as the summary row keeps them.
  virtual QList<QPair<QString, QVariant>> ChoiceColumns() const { return {}; }
  // The rule that works the method's limits out from what is stored.
  virtual QString RuleName() const = 0;
  // Shows the results the form holds.
  virtual void ShowResults() = 0;
  // Reads the shown specimen's stored limits into what ShowResults shows.
  virtual void ReadStoredResults() = 0;
  // After a save that wrote the summary row.
  virtual void AfterSave() {}
  void BuildSheet(CLimitsRecordPage* record, const QString& recordTitle, CLimitsCurvePage* curve, const QString& curveTitle);
  void OnNotifyGrid(CTestGridCtrl* grid) override;
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;
  void closeEvent(QCloseEvent* event) override;
  void FinishOnce();
  // Date and staff as the summary row keeps them.
  QList<QPair<QString, QVariant>> StaffColumns() const;
  // Shows the date and the staff of the specimen's summary row (the
  // recordset's current row; null without one). The date is the specimen's
  // own, none when none is stored; the staff shows once it has determinations.
  // The row is read again as the form shows it: what the user changes of the
  // date and staff is written onto it as read (see saveResults).
  void ShowStaff(const CADORecordset* row);
  // Reports a failed save in a message box.
  static void ReportFailure(const QString& error);

  limitscalc::RecordKind m_kind;
  bool m_bChanged = false;
  bool m_bLoading = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;
  CResizePropertySheet* m_pSheet = nullptr;
  CLimitsRecordPage* m_pRecordPage = nullptr;
  CLimitsCurvePage* m_pCurvePage = nullptr;

 private:
  // The summary row as the form showed it (always there, closed without a
  // specimen), and its date and staff as shown.
  CHeaderRow* m_pShownRow = nullptr;
  QList<QPair<QString, QVariant>> m_shownStaff;
  void readShownRow();
  // The date and staff the user changed since they were shown.
  QList<QPair<QString, QVariant>> changedStaff() const;
  // The specimen is about to change: a pending row is written and the
  // results saved; a row the database refuses or a failed save keeps it.
  bool LeaveSpecimen();
  // Shows the specimen now current (after a move or a refresh).
  void ShowSpecimen();
  // The moisture typed over its masses in grid row `row` (the one being typed included), if any.
  std::optional<limitscalc::TypedMoisture> typedMoistureAt(int row) const;
  bool isMoistureColumn(int column) const;
  // SaveResults, with the page's readings and line when the page stores.
  bool saveResults(bool force, const physforms::CPageReadings* records, const QList<QPair<QString, QVariant>>& line);
};
