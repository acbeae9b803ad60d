#pragma once
// CClassicTestForm: the one-specimen-at-a-time entry form of the tests whose
// result is the average of parallel determinations (moisture content,
// ring-knife density, pycnometer specific gravity, the limits by tin). A selector
// chooses the specimen; the grid shows its determinations, each recomputed
// by the test's row calculation when a cell of it is edited; the result box
// shows the average and the parallel difference of the participating
// determinations (red beyond the test's tolerance); the staff and the test
// date are kept with the summary row. The summary row is written by the
// calculate and summary buttons, and when the user leaves a specimen (or
// closes the form) after changing it, with the averages in its rows as the
// calculate button writes them; merely looking at specimens writes nothing. The date and staff the user changed go onto the summary row as
// the form read it when the specimen was shown (a row another program
// changed since is refused, naming what changed, and shown again); the
// results are computed from the determinations as stored when they are
// written. A test with a stored-result rule (StoredResults.h, named by the
// form's title) has its results worked out wherever its rows are stored;
// the form's saves then store the date and staff, make the summary row
// where there is none, and run that rule for the specimen. A test supplies a
// ClassicTestDef and its RecalcRow.

#include <QList>
#include <QString>
#include <QStringList>

#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"

namespace Ui {
class CClassicTestForm;
}
namespace physforms {
class ResultStore;
}
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class CColorEdit;

// What one test gives the classic form: the test, then how the form shows it.
struct ClassicTestDef : physforms::ParallelTestDef {
  explicit ClassicTestDef(const physforms::ParallelTestDef& test = {}) : ParallelTestDef(test) {}
  bool anyNonZeroFlag = false;    // list specimens whose flag is not 0 (else = -1)
  bool refuseResultEdit = false;  // the result column cannot be typed over
  // Texts and ids of the form's own controls.
  QString averageLabel, differenceLabel, resultsGroup;
  QString averageEditName = QStringLiteral("edit1097");
  QString calculateTip;
  QString staffFailed;   // "无法打开含水量汇总表!"
  QString newRowFailed;  // "含水量试验:无法打开含水量试验记录表!"
  int minWidth = 565, minHeight = 325;
};

class CClassicTestForm : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CClassicTestForm(const ClassicTestDef& def, QWidget* parent = nullptr);
  ~CClassicTestForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                const QString& where = {}, const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;

  // The row calculation of the test, after an accepted edit of `column`.
  virtual void RecalcRow(int column) = 0;

  // Shows the specimen at `index` (saving the one left when it was changed).
  void SelectSpecimen(int index);
  // The selector's current specimen, if any.
  bool HasSpecimen() const;
  physforms::Specimen ShownSpecimen() const;
  // Fills the result boxes; with loadStaff also the staff and the date.
  void ShowAverages(bool loadStaff);
  // After a store: the result boxes, date and staff as stored now.
  void ShowStoredValues() override;
  // Writes the shown specimen's summary row; false when a write failed or
  // was refused (told; the specimen is then shown again as stored).
  bool SaveSummary();
  void OnCalculate();
  void OnSummaryTable();
  void OnSwitchMode();

  int CurrentIndex() const;
  // The shown specimen was changed since its summary was last written.
  bool IsSpecimenChanged() const { return m_bChanged; }
  const ClassicTestDef& Definition() const { return m_def; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;
  // Hooks of the tests: before the rows of a specimen are shown, before a calculation.
  virtual void BeforeShowSpecimen() {}
  virtual void BeforeCalculate() {}
  void MarkChanged() { m_bChanged = true; }
  // The filter of the shown specimen and its values.
  QVariantList SpecimenParams() const;
  // Saves a changed specimen before the form goes; once.
  void FinishOnce();
  // The date and staff as the summary row stores them, (column, value).
  QList<QPair<QString, QVariant>> StaffPairs() const;

  Ui::CClassicTestForm* ui;
  ClassicTestDef m_def;
  bool m_bChanged = false;
  bool m_bLoadingStaff = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;  // the project the form was opened for

 private:
  // The shown specimen's summary row as read when it was shown: what the
  // date and staff the user changes are written onto.
  CHeaderRow m_summaryRow{this};
  void ReadSummaryRow();
  // The result boxes from the stored determinations; how many there are (-1: unreadable).
  int showResultBoxes();
  // The date and staff of the summary row as read.
  void showStaff(int determinations);
  // The shown specimen's results, written onto the rows of its
  // determinations, computed from them as stored now; in the caller's transaction.
  bool WriteRecordAverages();
  // The summary row and the rows' averages, in one transaction, as the
  // calculate button stores them; false when a write failed or was refused.
  bool StoreResults();
  // The specimen is about to change: a pending row is written (one the
  // database refuses keeps the specimen) and a changed summary is saved.
  bool LeaveSpecimen();
  void FilterGridToSpecimen();
};
