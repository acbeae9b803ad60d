#pragma once
// CDsqxPage: the curve page of the Casagrande-cup test. Moisture against the
// logarithm of the blow count for the form's specimen, on an axis range that
// holds the points; the flow line fitted by least squares (cut at 5 and 100
// blows) with a dashed guide at 25 blows, whose moisture is the liquid limit.
// A stored line is used while the measured points are those it was laid
// through (so it is never read on another axis range).

#include <optional>
#include <vector>

#include "peda/forms/limits/CLimitsCurvePage.h"
#include "peda/forms/limits/LimitsCalc.h"

class CDlgJXHSLDS;
class CCupFlowLine;

class CDsqxPage : public CLimitsCurvePage {
  Q_OBJECT
 public:
  explicit CDsqxPage(CDlgJXHSLDS* form, QWidget* parent = nullptr);

  void Redraw() override;
  // The flow line was regenerated: shows its liquid limit and gives the
  // height of the 25-blow guide. False without an axis range.
  bool OnFlowLineRegenerated(CCupFlowLine* line, float* y25);
  int FlowLineId() const { return m_nFlowId; }
  const std::optional<limitscalc::CupAxis>& Axis() const { return m_axis; }
  const QString& PointsKey() const { return m_strPointsKey; }
  void UpdateLiquidLimit();

  void BuildBackground();
  bool FitFlowLine();
  bool LoadStoredLine();

 protected:
  bool HasCurve() const override;
  void RefreshCurve() override;
  void SaveResults() override;
  void ShowResults() override { UpdateLiquidLimit(); }

 private:
  void DrawAxes(DXF* dxf);
  void DrawPoints(DXF* dxf);
  void AddFlowLine(float x1, float y1, float x2, float y2);

  CDlgJXHSLDS* m_pForm;
  int m_nFlowId = -1;
  std::optional<limitscalc::CupAxis> m_axis;
  std::vector<float> m_moistures, m_blows;
  std::vector<limitscalc::ChartPoint> m_points;
  QString m_strPointsKey;
};
