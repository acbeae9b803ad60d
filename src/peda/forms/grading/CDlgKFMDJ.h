#pragma once
// CDlgKFMDJ: the hydrometer analysis ("颗分【密度计法】"), one specimen at a
// time. The header (KeFenMDJ) holds the fractions finer than 0.075 mm and
// 2 mm with the masses taken, the hydrometer, Gs and its correction, the
// dispersant correction, staff and date; the readings page shows the
// specimen's readings (KeFenMDJRec), made at the configured reading times,
// each computed to its diameter and percentages finer; the grading-curve page
// appends them to the sieve points of the same specimen.

#include "peda/forms/grading/CFineFractionForm.h"
#include "peda/forms/grading/HydrometerCalc.h"

namespace Ui {
class CDlgKFMDJ;
}

class CDlgKFMDJ : public CFineFractionForm {
  Q_OBJECT
 public:
  explicit CDlgKFMDJ(QWidget* parent = nullptr);
  ~CDlgKFMDJ() override;

  bool NewRows(LaidOutRows* rows) override;
  bool ShowHeader() override;
  bool ExchangeHeader(bool validate) override;
  QList<HeaderRow> HeaderWrites() const override;
  // The fractions, the dispersant and Gs corrections, Gs and the hydrometer
  // as stored.
  QVariantList StoredRowInputs() const override;
  // A reading whose temperature, reading and meniscus are stored but whose
  // percentages the stored header cannot give refuses the save, naming why.
  StoredRowsOutcome StoredRowsFromHeader() override;
  // 计算: the header stored, every reading of the specimen computed from it
  // and from the apparatus tables as they are now.
  void OnCalculate() override;
  QString RecordName(const std::function<QVariant(const QString&)>& value) const override;
  QList<CheckedColumn> CheckedColumns() const override;

  void OnGridAddNew(CTestGridCtrl* grid) override;

  // Computes the grid's current reading, whichever cell was edited; a
  // reading cleared empties what rests on it.
  bool RecalcRow(int column) override;
  // The grain specific-gravity correction of the header's hydrometer at its Gs.
  bool LookupGsCorrection();
  void OnGetSpecificGravity();
  const hydrometercalc::Header& Header() const { return m_header; }

 private:
  Ui::CDlgKFMDJ* ui;
  hydrometercalc::Header m_header;
};
