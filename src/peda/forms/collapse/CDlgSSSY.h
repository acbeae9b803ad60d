#pragma once
// CDlgSSSY: the shrinkage test of expansive soil ("收缩", cmd::Shrinkage).
// One specimen at a time: its readings (dial reading and mass) give the
// linear shrinkage and the moisture; the chart shows linear shrinkage against
// moisture with a smooth curve, the straight line fitted to the first
// shrinkage stage and the line at the largest shrinkage, whose crossing is
// the shrinkage limit and whose slope gives the shrinkage coefficient; the
// oven-dried specimen gives the volumetric shrinkage. Results, inputs and the
// curve go to the specimen's summary row when it is left, on "成果汇总表"
// and when the form closes.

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
  // Linear shrinkage and moisture of every reading from the initial reading and dry mass.
  void RecalcAllRows();
  // Stored curve and restored lines (else fitted) on a fresh chart.
  void RedrawCurve() override;
  // Curve through the readings and a new fit on a fresh chart.
  void RebuildFromReadings();
  void RowsDeleted() override { RebuildFromReadings(); }
  // Button 1296: asks before a chart with elements is rebuilt.
  void OnRedrawCurve();
  void CalcVolumeShrinkage();
  // The results follow inputs changed since they were formed: the readings'
  // initial reading and dry mass (every reading and a new chart), the fit
  // threshold (the lines fitted again) and the oven-dried height and
  // diameter (the volumetric shrinkage), as the form's own commands give them.
  void FollowInputs();
  bool SaveSummary() override;
  QList<physforms::CPageReadings::Source> ReadingSources() const override;
  void LoadSummary();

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
  bool CalcRowValues(int row);
  QVector<shrinkcalc::Reading> readings() const;
  void RemoveElements();
  void BuildBackground();
  void CreateCurve(const QVector<QPointF>& points);
  void FitLines();
  bool RestoreLines();
  void addLines(const shrinkcalc::Lines& lines, bool restored);
  void RemoveLines();
  // The inputs as the results now shown were formed from.
  QStringList VolumeInputs() const;
  QStringList ReadingInputs() const;

  Ui::CDlgSSSY* ui;
  shrinkcalc::Points m_points;
  double m_dCoefficient = 0.0, m_dLimit = 0.0, m_dIntercept = 0.0;
  int m_ids[4] = {-1, -1, -1, -1};  // by ShrinkageHost::Role
  // What the volumetric shrinkage, the lines and the readings' values were formed from.
  QStringList m_volumeFormedFrom, m_readingsFormedFrom;
  QString m_linesFormedAt;
};
