#pragma once
// CLimitsTestForm: what the cone and cup limit forms share. One specimen at a
// time from the selector (specimens flagged for the limits); a sheet with the
// record page (the specimen's determinations) and the curve page (the chart
// the limits are read off); the results, the staff and the test date; the
// summary-table button. Leaving a specimen or closing the form saves it
// through the form's SaveResults, but only a specimen changed in the form is
// written: browsing writes nothing. Every save runs the overall limits step.
// A moisture typed over what its row's masses give is kept, tinted, with a
// tip and a pane line that say so.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

#include "peda/forms/limits/LimitsCalc.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/forms/physical/PhysicalForms.h"
#include "peda/formview/CPEDAFormView.h"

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
  void OnGridAddNew() override;
  void OnGridBeforeColEdit(int, int, bool&) override {}
  void MoveFirstSpecimen() override;
  void MovePrevSpecimen() override;
  void MoveNextSpecimen() override;
  void MoveLastSpecimen() override;
  bool GetCurrentSpecimen(QString* borehole, QString* specimen) const override;

  bool HasSpecimen() const { return m_nCurrent >= 0 && m_nCurrent < m_specimens.size(); }
  limitsdb::SpecimenKey CurrentKey() const;
  int CurrentIndex() const { return m_nCurrent; }
  const QList<physforms::Specimen>& Specimens() const { return m_specimens; }
  // Shows the specimen at index, saving the one left; stays when that fails.
  void SelectSpecimen(int index);
  // Points the record grid at the shown specimen.
  void ReloadRecordGrid(bool rebuild);

  // Writes the shown specimen's results, staff and date and runs the overall
  // limits step: only when the specimen changed in the form, or always with
  // force (the store button). False when a write failed (reported).
  virtual bool SaveResults(bool force) = 0;
  // Shows the stored results of the shown specimen.
  virtual void LoadSummary() = 0;
  void OnSummaryTable();

  void MarkChanged() {
    if (!m_bLoading) m_bChanged = true;
  }
  bool IsChanged() const { return m_bChanged; }
  CResizePropertySheet* Sheet() const { return m_pSheet; }
  // 0 the record page, 1 the curve page, -1 without a sheet.
  int ActivePage() const;
  CLimitsRecordPage* RecordPage() const { return m_pRecordPage; }
  CLimitsCurvePage* CurvePage() const { return m_pCurvePage; }
  Ui::CLimitsTestForm* ui;

 protected:
  // The form's two pages; called once by the initial update.
  virtual void CreatePages() = 0;
  void BuildSheet(CLimitsRecordPage* record, const QString& recordTitle, CLimitsCurvePage* curve, const QString& curveTitle);
  void OnColUpdatedGrid(int column) override;
  void OnNotifyGrid() override;
  void OnErrorGrid(int code, const QString& text, int& response) override;
  void OnFormatTextGrid(int column, QVariant& value, qint64 bookmark) override;
  void OnFetchCellStyleGrid(qint64 bookmark, int column, CGridStyle& style) override;
  void OnFetchCellTipsGrid(int pane, int column, int row, QString& tip) override;
  void closeEvent(QCloseEvent* event) override;
  void FinishOnce();
  // Date and staff as the summary row keeps them.
  QList<QPair<QString, QVariant>> StaffColumns() const;
  // Shows the specimen's own date: the stored text, none when none is stored.
  void ShowDate(const QString& stored);
  // Shows the staff of the row (the recordset's current row).
  void ShowStaff(const CADORecordset& rs);
  // Reports a failed save in a message box.
  static void ReportFailure(const QString& error);

  limitscalc::RecordKind m_kind;
  QList<physforms::Specimen> m_specimens;
  int m_nCurrent = -1;
  bool m_bChanged = false;
  bool m_bLoading = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;
  int m_nShownPage = 0;
  bool m_bSwitchingPage = false;
  CResizePropertySheet* m_pSheet = nullptr;
  CLimitsRecordPage* m_pRecordPage = nullptr;
  CLimitsCurvePage* m_pCurvePage = nullptr;

 private:
  void OnPageChanged(int index);
  void FillSelector();
  // The moisture typed over its masses in grid row `row` (the one being typed included), if any.
  std::optional<limitscalc::TypedMoisture> typedMoistureAt(int row) const;
  bool isMoistureColumn(int column) const;
  void stepSpecimen(physforms::SpecimenStep step);
};
