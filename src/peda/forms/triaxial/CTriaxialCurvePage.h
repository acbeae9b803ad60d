#pragma once
// CTriaxialCurvePage: the curve page of a triaxial form ("试验曲线"). One
// chart of the form's current specimen at a time, chosen with the radio
// buttons of "曲线类型": the Mohr half circles of the failure readings with
// the fitted strength envelope (CU: the total one and the dashed effective
// one), or a family of curves, one per confining pressure (stress-strain,
// stress ratio, pore pressure, volumetric strain, the CU stress path with its
// failure line). The chart's frame and marks lie in a drawing under the
// editable elements; the technician drags the curves and lines, nudges an
// envelope with the form's scroll bars, undoes and redoes. The envelope lines
// write c and phi into the form whenever they are drawn.
//
// A chart is rebuilt from the stored control points of its type when they
// are usable (switching the type, showing another specimen; a write of a
// reading brings them in line with the readings as it stores it), else from
// the readings; "刷新曲线" always rebuilds from the readings. "成果入库" writes
// the shown type's lists to SanZhou with the form's summary, in one
// transaction. The three forms' pages are this class driven by the method:
// CDlgSZNGJNPSQX (UU), CDlgSZGJNPSQX (CU), CDlgSZGJPSQX (CD).

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"
#include "peda/forms/triaxial/TriaxialChart.h"
#include "peda/forms/triaxial/TriaxialCurveTypes.h"
#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "peda/forms/triaxial/TriaxialEnvelopeLines.h"
#include "peda/forms/triaxial/TriaxialRebuild.h"
#include "peda/formview/CCurvePage.h"

class CLineElement;
class CSplineElement;
class CTriaxialForm;
class DXF;
class QRadioButton;

class CTriaxialCurvePage : public CCurvePage, public TriaxialEnvelopeHost {
  Q_OBJECT
 public:
  explicit CTriaxialCurvePage(triaxcalc::Method method, QWidget* parent = nullptr);
  ~CTriaxialCurvePage() override;

  void SetOwner(CTriaxialForm* form);
  triaxcalc::Method TestMethod() const { return m_method; }
  const triaxcurves::CurveType& CurrentType() const;

  // Chart and elements of the form's current specimen anew (stored points first).
  void Redraw() override;
  // Shows curve type `index` (0 the envelope) as a click on its radio button does.
  void OnCurveType(int index);
  int CurveType() const { return m_nCurveType; }
  QRadioButton* TypeButton(int index) const;

  // The elements shown (null when absent).
  CTriaxialEnvelopeLine* EnvelopeLine(int slot) const;
  // The line a pair of strength edits belongs to: the total pair (1211, 1212)
  // or the effective pair (1213, 1214); null when the method has none or it is not drawn.
  CTriaxialEnvelopeLine* LineOfPair(bool effective) const;
  CLineElement* PathLine() const;
  CSplineElement* Curve(int index) const;
  int CurveCount() const { return int(m_curveIds.size()); }
  // Regenerates a line after the form moved it (scroll bars).
  void LineMoved(CLineElement* line);

  // What the chart was drawn from.
  const DXF* Drawing() const { return m_pDrawing.get(); }
  const triaxchart::Chart& Chart() const { return m_chart; }
  const QStringList& Pressures() const { return m_arrPressures; }
  double YScale() const { return m_fYScale; }

  // Reads c and phi of the envelope lines into the form (-1 where a line is absent).
  void ReadStrengthFromLines();

  // TriaxialEnvelopeHost
  double envelopeChartWidth() const override { return m_fChartWidth; }
  double envelopeChartHeight() const override { return m_fChartHeight; }
  bool showsEnvelopeChart() const override { return m_nCurveType == 0; }
  void setEnvelopeStrength(bool effective, double frictionDegrees, double cohesion) override;
  // What the shown chart lacks (the text on the empty page), or empty.
  const QString& MissingText() const { return m_strMissing; }
  // The failure points of the shown specimen were ticked or cleared: the page
  // draws again when next shown, the envelope from them, not from a line
  // stored before.
  void FailurePointsChanged();
  // A reading of the shown specimen was stored: when it changed what the
  // shown chart was built from, the page draws again when next shown.
  void ReadingsChanged();

 protected:
  bool HasCurve() const override;
  void RefreshCurve() override;
  void SaveResults() override;
  void ShowResults() override;

 private:
  void NewChartDxf();
  void ClearElements();
  // Elements from stored control points; false when nothing usable is stored.
  bool BuildCurves();
  // Elements from the readings (the chart's points).
  void BuildEnvelope();
  void DrawChart(DXF* dxf);
  // A page that cannot draw its chart says why: on the page and in the pane.
  void noteMissing(DXF* dxf, const QString& why);
  // The readings of a type for the specimen shown; false (told) when unreadable.
  bool LoadReadings(const triaxcurves::CurveType& type, triaxrebuild::Readings* readings);
  bool ReadStored(const QString& xColumn, const QString& yColumn, QVector<QPointF>* points);
  CTriaxialEnvelopeLine* NewEnvelopeLine(int slot) const;
  void addLine(CLineElement* line, int* id);
  void addCurve(const triaxcurves::Curve& points);
  bool specimen(QString* borehole, QString* specimenNo) const;

  triaxcalc::Method m_method;
  CTriaxialForm* m_pForm = nullptr;
  QVector<QRadioButton*> m_radios;
  int m_nCurveType = 0;
  std::unique_ptr<DXF> m_pDrawing;
  triaxchart::Chart m_chart;
  double m_fChartWidth = 0, m_fChartHeight = 0, m_fYScale = 1.0;
  std::vector<triaxenv::FailureRow> m_failureRows;
  std::vector<triaxcurves::Curve> m_rawCurves;  // drawing units, one per pressure
  QStringList m_arrPressures;                   // as stored: "100.,200."
  std::vector<int> m_curveIds;
  int m_nEnvelopeLineId[2] = {-1, -1};
  int m_nPathLineId = -1;
  triaxrebuild::Built m_built;  // the chart's elements as the readings give them
  QString m_strReadingsBasis;   // what storing those would write
  QString m_strBuiltBasis;      // the readings the elements shown were drawn on
  QString m_strMissing;  // what the shown chart lacks, as the page says it; empty when drawn
};

class CDlgSZNGJNPSQX : public CTriaxialCurvePage {
  Q_OBJECT
 public:
  CDlgSZNGJNPSQX() : CTriaxialCurvePage(triaxcalc::Method::UU) {}
};
class CDlgSZGJNPSQX : public CTriaxialCurvePage {
  Q_OBJECT
 public:
  CDlgSZGJNPSQX() : CTriaxialCurvePage(triaxcalc::Method::CU) {}
};
class CDlgSZGJPSQX : public CTriaxialCurvePage {
  Q_OBJECT
 public:
  CDlgSZGJPSQX() : CTriaxialCurvePage(triaxcalc::Method::CD) {}
};
