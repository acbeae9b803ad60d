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

  QString RecordCaption() const override { return QStringLiteral("密度计法试验记录数据"); }
  CGradingRecordPage* CreateRecordPage() override;
  QString RowTable() const override { return QStringLiteral("KeFenMDJRec"); }
  bool NewRows(Statements* inserts) override;
  void LoadHeader() override;
  bool SaveHeader(bool leaving = true) override;
  void OnCalculate() override;

  void OnGridColUpdated(int column) override;
  void OnGridAddNew() override;

  // Computes the grid's current reading.
  bool RecalcRow();
  // The grain specific-gravity correction of the header's hydrometer at its Gs.
  bool LookupGsCorrection();
  void OnGetSpecificGravity();
  // The header as the controls show it; false (with the message and the
  // focus on the field) when a number does not parse.
  bool ExchangeHeader(bool validate);
  const hydrometercalc::Header& Header() const { return m_header; }

 private:
  void markHeader(bool rowsNotCurrent);

  Ui::CDlgKFMDJ* ui;
  hydrometercalc::Header m_header;
};
