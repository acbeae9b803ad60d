#pragma once
// CLhqxPage: the curve page of the combined cone test. Cone depth against
// moisture on logarithmic axes for the form's specimen; the line laid by the
// graphical construction (two dashed trial lines from the wettest point, the
// final line through the 2 mm point of their mean moisture) or by least
// squares; the liquid and plastic limits read off it at the depths of the
// form's rule. Lines restored from the summary row while the measured points
// are those they were laid through; "成果入库" stores results and geometry.

#include <vector>

#include "peda/forms/limits/CLimitsCurvePage.h"
#include "peda/forms/limits/LimitsCalc.h"

class CDlgJXHSL;
class CConeFinalLine;
class CConeLine;

class CLhqxPage : public CLimitsCurvePage {
  Q_OBJECT
 public:
  explicit CLhqxPage(CDlgJXHSL* form, QWidget* parent = nullptr);

  // 0 graphical, 1 least squares (the radio buttons).
  int DrawMode() const;
  void SetDrawMode(int mode);

  void Redraw() override;
  // Reads the limits off the current line and shows them in the form.
  void UpdateResults();
  // Called by a line each time the window regenerates it.
  void OnLineRegenerated(CConeLine* line);
  // The key of the points the chart was drawn from.
  const QString& PointsKey() const { return m_strPointsKey; }

  int TrialLine1Id() const { return m_nTrial1Id; }
  int TrialLine2Id() const { return m_nTrial2Id; }
  int FinalLineId() const { return m_nFinalId; }
  int FitLineId() const { return m_nFitId; }
  // The line the limits are read off in the current mode, or null.
  CConeLine* ResultLine() const;

  // Chart drawing into a drawing (also used for the DXF export of tests).
  void BuildBackground();
  bool BuildCurve();
  bool LoadStoredCurve();

  void OnDrawMode();

 protected:
  bool HasCurve() const override { return ResultLine() != nullptr; }
  void RefreshCurve() override;
  void SaveResults() override;
  // After undo and redo: the final line follows the trial lines again.
  void ShowResults() override;

 private:
  // The chart of the current specimen with its stored lines, or new ones from the points.
  void DrawChart();
  void DrawAxes(DXF* dxf);
  void DrawPoints(DXF* dxf);
  void ClearLines();
  void ShowWarning(const limitscalc::TrialCheck& check);
  void ShowLimits(const limitscalc::ConeLimits& limits);
  void RebuildFinalLine();
  // The two trial lines and the final line of the graphical construction.
  void AddConstructionLines(const limitscalc::Segment& trial1, const limitscalc::Segment& trial2, const limitscalc::Segment& finalLine);
  // Shows the trial lines' check, then moves the final line onto `s`, or tells the pane why there is none.
  void PlaceFinalLine(CConeFinalLine* fin, const std::optional<limitscalc::Segment>& s, const limitscalc::TrialCheck& check,
                      const QString& why);
  void ReadPoints();

  CDlgJXHSL* m_pForm;
  int m_nFitId = -1, m_nTrial1Id = -1, m_nTrial2Id = -1, m_nFinalId = -1;
  std::vector<float> m_depths, m_moistures;  // as read (mm, %)
  std::vector<limitscalc::ChartPoint> m_points;  // chart coordinates
  QString m_strPointsKey;
  bool m_bRelaying = false;
};
