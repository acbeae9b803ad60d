#pragma once
// CDlgGJQX: the third page "曲线" of the consolidation form. It shows the
// shown specimen's compression curve as the e~p or the e~logp curve (radios
// 1125/1126) over a background of grid, labels and point circles. The e~p
// curve is a plain spline; beside it the Es-choice panel says which void
// ratio the moduli take. The e~logp chart holds the curve, the compression
// line fitted to the chosen points (edits 1219/1220, button 1221) and the
// Casagrande construction line; dragging any of them updates Cs, Cc and pc
// in the form at once. "成果入库" stores the curve shown with its results;
// stored curves are restored when the page is drawn again, unless the load
// steps, H0 or e0 changed since (then the curves come from the points). A
// store after another program changed the load steps under the page writes
// nothing and draws the page from them again.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "peda/forms/consolidation/CDlgEsChoice.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/CompressionElements.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/formview/CCurvePage.h"

class CDlgGJ;
class DXF;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgGJQX : public CCurvePage, public CompressionHost {
  Q_OBJECT
 public:
  static const QString kNoSuchPressure;  // 压力序列中没有该级压力!

  CDlgGJQX();
  ~CDlgGJQX() override;

  void SetOwner(CDlgGJ* form);
  // Once, after the sheet was created.
  void OnInitDialog();

  void OnSetActive() override;
  bool OnKillActive() override;
  void Redraw() override;

  // Background and curves of the form's specimen anew (stored curves restored), fresh undo history.
  void RefreshCurves();
  void ClearFitPoints() { m_aFitPoints.clear(); }
  // The pressures of the Es-choice combo, with the stored pressure text.
  void ReloadPressures();
  // After the form showed another specimen.
  void OnSpecimenChanged(bool pageIsActive);

  // Radios 1125/1126: 0 e~p, 1 e~logp.
  void OnCurveType(int type);
  // Button 1221.
  void FitLine();
  // Cs, Cc and pc from the elements as they stand.
  void CalcIndexes();
  // Leaving edits 1219 and 1220: false (after the box) when a pressure is no plot point.
  bool OnKillFocusFitPressure();
  bool OnKillFocusExcluded();

  int CurveType() const { return m_nCurveType; }
  CSplineElement* EpCurve() const;
  CELogPCurve* LogCurve() const override;
  CCasagrandeLine* CasagrandeLine() const override;
  CCompressionLine* CompressionLine() const override;
  CDlgEsChoice& EsChoice() { return m_dlgEsChoice; }
  QLineEdit* FitPressureEdit() const { return m_pFitPressure; }
  QLineEdit* ExcludedEdit() const { return m_pExcluded; }
  const CFPointArray& PlotPoints() const { return m_aPlotPoints; }
  // The plotted load steps as the page read them.
  const std::vector<gjcompress::StepPoint>& Steps() const { return m_steps; }
  const CFPointArray& FitPoints() const { return m_aFitPoints; }
  const DXF* Background() const { return m_pBackground.get(); }

  // CompressionHost.
  double Extent() const override { return m_fXExtent; }
  double YScale() const override { return m_fYScale; }
  double EBottom() const override { return m_fEBottom; }
  const std::vector<double>& ReboundX() const override { return m_aReboundX; }
  void PlaceCasagrande(const CFPoint& start, const CFPoint& end) override;
  void SetCs(double cs) override;
  void SetCc(double cc) override;
  void SetPc(std::optional<double> pc) override;
  void ShowNoPc() override;

  QString m_strFitPressure;
  QString m_strExcluded;

 protected:
  bool HasCurve() const override;
  void RefreshCurve() override;
  void SaveResults() override;
  void ShowResults() override;

 private:
  bool currentKey(gjstore::Key* key) const;
  QString currentBasis() const;
  void readControls();
  void pushControls();
  void showFitControls(bool show);
  void RebuildBackground();
  void BuildCurves();
  bool RestoreCurveElements();
  bool CreateCurveElements();
  void addLine(CLineElement* line, int* id);
  CCompressionLine* newCompressionLine(const CFPoint& start, const CFPoint& end);
  std::optional<gjcompress::CompressionFit> fitCompression();
  // The e~logp elements moved to what their stored lists will hold, as a
  // restore rebuilds them, so the results stored are those a rebuild gives.
  void snapLogElementsToStored();

  CDlgGJ* m_pForm = nullptr;
  int m_nCurveType = 0;
  int m_nEpCurveId = -1, m_nLogCurveId = -1, m_nCasagrandeId = -1, m_nCompressionId = -1;
  double m_fXExtent = -1.0;
  double m_fYScale = 1.0;
  double m_fETop = 0.0, m_fEBottom = 0.0;
  std::vector<gjcompress::StepPoint> m_steps;
  CFPointArray m_aPlotPoints;
  CFPointArray m_aLoadingPoints;  // the plot points less the rebound steps: what the line is fitted to
  CFPointArray m_aFitPoints;
  std::vector<double> m_aReboundX;
  QStringList m_aPressures;
  QString m_strBasis;  // what the shown curves were drawn through
  // The specimen's load-step rows as the page read them to draw its curves;
  // a store finding them changed elsewhere is refused and the page reads
  // them again.
  physforms::CPageReadings m_stepReadings;
  std::unique_ptr<DXF> m_pBackground;
  CDlgEsChoice m_dlgEsChoice;

  QRadioButton* m_pRadioEp = nullptr;
  QRadioButton* m_pRadioLog = nullptr;
  QGroupBox* m_pFitGroup = nullptr;
  QLineEdit* m_pFitPressure = nullptr;
  QLineEdit* m_pExcluded = nullptr;
  QPushButton* m_pFitButton = nullptr;
  bool m_bChecking = false;
  // While stored elements are rebuilt their drawing leaves the form's results alone.
  bool m_bRestoring = false;
  // While the page draws the specimen's curves by itself (shown, kind
  // switched) the results it shows are looked at, not worked out by the user.
  bool m_bBuilding = false;
  QString m_strRefused;
  bool m_bDragged = false;  // a grip moved since the elements last changed
};
