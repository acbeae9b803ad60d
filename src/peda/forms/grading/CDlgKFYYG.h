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

  QString RecordCaption() const override { return QStringLiteral("移液管法数据记录"); }
  CGradingRecordPage* CreateRecordPage() override;
  QString RowTable() const override { return QStringLiteral("KeFenYYGRec"); }
  bool NewRows(Statements* inserts) override;
  void LoadHeader() override;
  bool SaveHeader(bool leaving = true) override;
  void OnCalculate() override;

  void OnGridColUpdated(int column) override;
  void OnGridAddNew() override;

  // Computes the grid's current row after an edit of `column` (the beaker
  // mass is looked up when the beaker number was typed).
  bool RecalcRow(int column);
  // The header as the controls show it; false (with the message and the
  // focus on the field) when a number does not parse or the volume lies
  // outside 0 to 1000.
  bool ExchangeHeader(bool validate);
  const pipettecalc::Header& Header() const { return m_header; }

 private:
  Ui::CDlgKFYYG* ui;
  pipettecalc::Header m_header;
  float m_fVolume = 0.0f;  // KFYYG_XGTJ
};
