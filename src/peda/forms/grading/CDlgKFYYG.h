#pragma once
// CDlgKFYYG: the pipette analysis ("颗分【移液管法】"), one specimen at a time.
// The header (KeFenYYG) holds the fractions finer than 0.075 mm and 2 mm with
// the masses taken, the pipette volume, flask, beaker and cylinder, staff and
// date; the record page shows one row per configured grain size
// (KeFenYYGRec), each computed from its beaker weighings to the percentages
// finer; the grading-curve page appends them to the sieve points.

#include "peda/forms/grading/CFineFractionForm.h"
#include "peda/forms/grading/PipetteCalc.h"

namespace Ui {
class CDlgKFYYG;
}

class CDlgKFYYG : public CFineFractionForm {
  Q_OBJECT
 public:
  explicit CDlgKFYYG(QWidget* parent = nullptr);
  ~CDlgKFYYG() override;

  bool NewRows(LaidOutRows* rows) override;
  bool ShowHeader() override;
  // Also false when the volume lies outside 0 to 1000.
  bool ExchangeHeader(bool validate) override;
  QList<HeaderRow> HeaderWrites() const override;
  // 计算: the header stored, every row of the specimen computed from it.
  void OnCalculate() override;
  // The check and the fractions as stored (md and P of every row).
  QVariantList StoredRowInputs() const override;
  StoredRowsOutcome StoredRowsFromHeader() override;
  QString RecordName(const std::function<QVariant(const QString&)>& value) const override;
  QList<CheckedColumn> CheckedColumns() const override;

  void OnGridAddNew(CTestGridCtrl* grid) override;

  // The beaker mass is looked up first when the beaker number was typed; a
  // weighing cleared empties what rests on it.
  bool RecalcRow(int column) override;
  const pipettecalc::Header& Header() const { return m_header; }

 private:
  Ui::CDlgKFYYG* ui;
  pipettecalc::Header m_header;
  float m_fVolume = 0.0f;  // KFYYG_XGTJ
};
