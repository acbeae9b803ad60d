#pragma once
// CDlgKFSX: the sieve analysis ("颗分【筛分法】"), one specimen at a time.
// The header holds the total mass, the fine-sieved mass with the whole-or-part
// option, staff and date (KeFen, KeFenSX); the record page shows the sieve
// rows (KeFenSXRec), made from the configured sieve set for a specimen that
// has none; each row gets its mass and percentages finer, the fine sieves
// scaled by the share finer than 2 mm; the grading-curve page draws the curve
// and stores the results.

#include "peda/forms/grading/CGradingForm.h"
#include "peda/forms/grading/GradingCalc.h"

namespace Ui {
class CDlgKFSX;
}

class CDlgKFSX : public CGradingForm {
  Q_OBJECT
 public:
  explicit CDlgKFSX(QWidget* parent = nullptr);
  ~CDlgKFSX() override;

  bool NewRows(LaidOutRows* rows) override;
  bool ShowHeader() override;
  // The fine-sieve option as the header holds it.
  void HeaderShown() override;
  bool ExchangeHeader(bool validate) override;
  QList<HeaderRow> HeaderWrites() const override;
  // Stores the header typed, then brings every row in line with it as stored.
  void OnCalculate() override;

  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // The row's mass and percentages finer after its retained mass was typed.
  void CalcSieve();
  void OnFineSieve(int option);

  const gradingcalc::SieveHeader& Header() const { return m_header; }
  bool HeaderChanged() const { return m_bHeaderChanged; }
  bool RowsEdited() const { return m_bRowsEdited; }
  bool RowsCalculated() const { return m_bRowsCalculated; }

 protected:
  // The rows follow the stored header in every store of it (ParticleSizeResults.h).
  bool RowsNeedCalculating() const override { return false; }

 private:
  Ui::CDlgKFSX* ui;
  gradingcalc::SieveHeader m_header;
  // The specimen's row holds no fine-sieve choice: the one shown is the form's.
  bool m_bFinePartUnstored = false;
};
