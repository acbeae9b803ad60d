#pragma once
// CDlgCSTST: the constant-head permeability test ("常水头渗透",
// cmd::PermeabilityConstantHead). Per determination: start and end time, the levels of the three
// piezometers, the seepage volume Q and the mean water temperature; computed:
// the head differences (which may be corrected by hand), the mean head
// difference H, the gradient i = H / L, the elapsed time, k_T = Q L / (A H t)
// with the specimen area A and tap distance L of the apparatus, ηT/η20 and
// k20. Coefficient texts keep 6 places.

#include <QString>
#include <QStringList>

#include "peda/forms/strength/CPermeabilityForm.h"

namespace Ui {
class CDlgCSTST;
}

class CDlgCSTST : public CPermeabilityForm {
  Q_OBJECT
 public:
  explicit CDlgCSTST(QWidget* parent = nullptr);
  ~CDlgCSTST() override;

  void CalcRecord(int column) override;
  // Stores the header, works every determination out again and averages them.
  void OnCalculate() override;
  // The chosen apparatus's area and distance, then the current row again.
  void OnSelchangeApparatus() override;
  void RecalcCurrentRow() override;
  // Area and tap distance of an apparatus into their boxes; nothing changes
  // when it is not listed.
  void ShowApparatus(const QString& apparatus);

 protected:
  QString Table() const override { return QStringLiteral("ShenTouCST"); }
  int Places() const override { return permrow::kConstantHeadPlaces; }
  const QStringList& RowFields() const override { return permrow::constantHeadFields(); }
  QStringList LockedFields() const override;
  void FillApparatusList() override;
  bool KeepBoxesOnEmptySummary() const override { return true; }

 private:
  permrow::ConstantHeadSetup setup() const;

  Ui::CDlgCSTST* ui;
};
