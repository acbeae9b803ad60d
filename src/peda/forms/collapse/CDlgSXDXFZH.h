#pragma once
// CDlgSXDXFZH: the loess collapsibility test by the single-line method
// ("单线法黄土湿陷", cmd::CollapseSingleLine). Each load step is one specimen read
// under its pressure and after soaking; its coefficient follows every edit
// of a reading or the height, and the curve is rebuilt through the steps.

#include "peda/forms/collapse/CCollapseLineForm.h"

class CDlgSXDXFZH : public CCollapseLineForm {
  Q_OBJECT
 public:
  explicit CDlgSXDXFZH(QWidget* parent = nullptr);
  ~CDlgSXDXFZH() override { finishOnce(); }

  // The grid's after-update event: the coefficient of the current row, then the curve.
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void CalcCoefficients(int column);

 protected:
  QString CurveColumnX() const override { return QStringLiteral("SX_DXFCtrlX"); }
  QString CurveColumnY() const override { return QStringLiteral("SX_DXFCtrlY"); }
  bool ExtentsWithTolerance() const override { return true; }
  bool IsMeasuredPoint(double p, double c) const override;
  void OnCompute() override;
  QString StepsTableMessage() const override { return QStringLiteral("打不开数据库湿陷系数表"); }
  QString SelfWeightTableMessage() const override { return QStringLiteral("打开数据库饱和自重湿陷系数表失败!"); }
};
