#pragma once
// CDlgBSTST: the falling-head permeability test ("变水头渗透", cmd::PermeabilityFallingHead).
// Per determination: start and end time, heads h1 and h2, water temperature;
// computed: elapsed time, log10(h1/h2), k_T = 2.3 a L lg(h1/h2) / (A t) with
// the standpipe area a of the apparatus, ηT/η20 and k20. Coefficient texts
// keep 8 places.

#include <QString>
#include <QStringList>
#include <optional>

#include "peda/forms/strength/CPermeabilityForm.h"

namespace Ui {
class CDlgBSTST;
}

class CDlgBSTST : public CPermeabilityForm {
  Q_OBJECT
 public:
  explicit CDlgBSTST(QWidget* parent = nullptr);
  ~CDlgBSTST() override;

  void CalcRecord(int column) override;
  // The current row computed again with the apparatus, height and area shown
  // (the height or area box left, "计算平均值").
  void RecalcCurrentRow() override;
  void OnCalculate() override;
  void OnSelchangeApparatus() override;
  // The standpipe area of an apparatus of the configuration set; none when it is not listed.
  static std::optional<double> GetStandpipeArea(const QString& apparatus);

 protected:
  QString Table() const override { return QStringLiteral("ShenTouBST"); }
  int Places() const override { return permrow::kFallingHeadPlaces; }
  const QStringList& RowFields() const override { return permrow::fallingHeadFields(); }
  QStringList LockedFields() const override;
  void FillApparatusList() override;
  bool KeepBoxesOnEmptySummary() const override { return false; }
  // The standpipe area, kept with the summary when the apparatus is chosen.
  storedresults::Values TakenWithApparatus(const QString& apparatus) const override;

 private:
  permrow::FallingHeadSetup setup(bool* listed);
  // The standpipe area the determinations are worked out with: the one the
  // pair took with the apparatus shown, or, for an apparatus being chosen,
  // the table's.
  std::optional<double> standpipeArea(const QString& apparatus) const;

  Ui::CDlgBSTST* ui;
};
