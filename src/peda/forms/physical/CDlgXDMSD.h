#pragma once
// CDlgXDMSD: relative density of sand, one specimen at a time. A tab chooses
// the minimum or the maximum dry density determinations shown in the grid;
// with the specimen's specific gravity, density and moisture content (from
// their summaries) the form shows and stores the two limit densities with
// their parallel differences, the void ratios and the relative density.
// These are worked out wherever a determination or one of those results is
// stored (the test's stored-result rule), so showing a specimen writes
// nothing. The date and staff go onto the summary row (made when missing)
// by the buttons, and when a changed specimen is left or the form closes.

#include <QList>

#include "peda/forms/physical/RelativeDensityCalc.h"
#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"

namespace Ui {
class CDlgXDMSD;
}

class CDlgXDMSD : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgXDMSD(QWidget* parent = nullptr);
  ~CDlgXDMSD() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  void SelectSpecimen(int index);
  // 0 the minimum, 1 the maximum dry density determinations.
  void SelectPage(int page);
  void RecalcRow(int column);
  // Gs (kind 0) or the natural dry density (other kinds) of the shown specimen.
  // `tell`: what the specimen lacks is said in the pane.
  void LoadNaturalState(int kind, bool tell = true);
  void ShowAverages(bool loadStaff);
  // After a store: Gs, the natural dry density and the averages as stored
  // now, and the date and staff unless the technician has changed them here.
  void ShowStoredValues() override;
  bool SaveSummary();
  void OnCalculate();
  void OnSummaryTable();

  int CurrentIndex() const;
  int CurrentPage() const { return m_nPage; }
  const physcalc::RelativeDensityResult& Result() const { return m_result; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;

 private:
  // The specimen is about to change: a pending row is written (one the
  // database refuses keeps the specimen) and a changed summary is saved.
  bool LeaveSpecimen();
  bool HasSpecimen() const;
  QString Table() const;
  QString Field(const char* suffix) const;  // MINXDMD_… or MAXXDMD_… of the page shown
  void FilterGridToSpecimen(bool rebuild);
  void Compute();
  void FinishOnce();

  Ui::CDlgXDMSD* ui;
  int m_nPage = 0;
  physcalc::Cell m_gs;
  physcalc::Cell m_naturalDry;
  physcalc::RelativeDensityResult m_result;
  bool m_bChanged = false;
  // The specimen's XDMiDu row as read when shown.
  CHeaderRow m_summaryRow{this};
  // The date and staff as XDMiDu stores them, (column, value).
  QList<QPair<QString, QVariant>> StaffPairs() const;
  // The specimen's summary row read again, its date and staff shown.
  void showStaff();
  // The averages, void ratios and relative density as the rule stored them.
  void showStoredAverages();
  bool m_bLoading = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;  // the project the form was opened for
};
