#pragma once
// CDlgSSSY: the shrinkage test of expansive soil ("收缩", cmd::Shrinkage).
// One specimen at a time: its readings (dial reading and mass) give the
// linear shrinkage and the moisture; the chart shows linear shrinkage against
// moisture with a smooth curve, the straight line fitted to the first
// shrinkage stage and the line at the largest shrinkage, whose crossing is
// the shrinkage limit and whose slope gives the shrinkage coefficient; the
// oven-dried specimen gives the volumetric shrinkage. The inputs are stored
// when left, and the results resting on them are worked out where they are
// stored (SwellResults.h); lines or a curve shaped by hand and a volumetric
// shrinkage typed go to the summary row when the specimen is left.

#include <QPointF>
#include <QStringList>
#include <QVector>

#include "peda/forms/collapse/CExpansiveCurveForm.h"
#include "peda/forms/collapse/ShrinkageCalc.h"
#include "peda/forms/collapse/ShrinkageElements.h"

namespace Ui {
class CDlgSSSY;
}
class QLineEdit;

class CDlgSSSY : public CExpansiveCurveForm, public ShrinkageHost {
  Q_OBJECT
 public:
  explicit CDlgSSSY(QWidget* parent = nullptr);
  ~CDlgSSSY() override;

  void OnInitialUpdate() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  void LoadSpecimen() override;
  // The inputs shown stored (for a test, as leaving the edits stores them),
  // the rows read again with what was worked out from them.
  void RecalcAllRows();
  // Stored curve and restored lines (else fitted) on a fresh chart.
  void RedrawCurve() override;
  // Curve through the readings and a new fit on a fresh chart.
  void RebuildFromReadings();
  void RowsDeleted() override { RebuildFromReadings(); }
  // Button 1296: asks before a chart with elements is rebuilt; the lines
  // fitted again and the curve through the readings are stored.
  void OnRedrawCurve();
  // 计算: the inputs shown stored, the volumetric shrinkage worked out from
  // them, the results shown.
  void CalcVolumeShrinkage();
  // An input edit left: the inputs stored, and what rests on them (worked
  // out where they are stored) shown.
  void FollowInputs();
  // The inputs shown that differ from those stored, into the summary row
  // (the rules of the test work out what rests on them). False when refused.
  bool StoreInputs();
  bool SaveSummary() override;
  QList<physforms::CPageReadings::Source> ReadingSources() const override;
  void LoadSummary();
  // The results as stored into their edits and the held values.
  void ShowStoredResults();
  // After a store: the result boxes as stored (the header boxes are the
  // technician's to type: they are stored when left), unless the chart was
  // shaped here; a volumetric shrinkage typed stays.
  void ShowStoredValues() override;

  QLineEdit* Edit(int id) const;
  CShrinkageCurve* Curve() const;
  double HeldCoefficient() const { return m_dCoefficient; }
  double HeldLimit() const { return m_dLimit; }
  double HeldIntercept() const { return m_dIntercept; }

  // ShrinkageHost.
  CGraphWnd* shrinkageGraph() override { return &m_wndGraph; }
  CLineElement* shrinkageElement(Role role) const override;
  double fitThreshold() const override;
  void showCoefficient(const QString& text) override;
  void showLimit(const QString& text) override;

 private:
  void BindGrid(bool rebuild);
  QVector<shrinkcalc::Reading> readings() const;
  void RemoveElements();
  void BuildBackground();
  void CreateCurve(const QVector<QPointF>& points);
  void FitLines();
  bool RestoreLines();
  void addLines(const shrinkcalc::Lines& lines, bool restored);
  void RemoveLines();
  // The input edits: initial reading, dry mass, oven-dried height and diameter, fit threshold.
  QStringList Inputs() const;

  Ui::CDlgSSSY* ui;
  shrinkcalc::Points m_points;
  double m_dCoefficient = 0.0, m_dLimit = 0.0, m_dIntercept = 0.0;
  int m_ids[4] = {-1, -1, -1, -1};  // by ShrinkageHost::Role
  // The inputs as the summary row holds them.
  QStringList m_storedInputs;
  // A volumetric shrinkage typed, the chart shaped by hand, since shown.
  bool m_bVolumeTyped = false, m_bChartShaped = false;
};
