/*
 * Draws the compaction chart of the current specimen, lays the curves on it and hands the values
 * of the peak to the owner form. BuildChart sets the frame, the chart points and the points key,
 * and BuildCurves relies on them: it tries the stored curves first and lays new ones only when
 * those do not apply. Both curves are held as ids and looked up in the graph at every use.
 * SaveResults writes their control points together with the points key, which decides at the next
 * load whether the stored curves still belong to the measured points.
 */
#include "peda/forms/strength/CDlgJSQX.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CompactionChart.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"

CDlgJSQX::CDlgJSQX() : CStrengthCurvePage(QStringLiteral("击实曲线")) {
  setObjectName(QStringLiteral("pageCDlgJSQX"));
  SetShortTips();
}

void CDlgJSQX::SetOwner(CDlgJS* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

// The cast gives null when the element found is of another type, so callers test the result before
// using it.
CCompactionCurve* CDlgJSQX::Curve() const { return dynamic_cast<CCompactionCurve*>(m_wndGraph.FindGouJian(m_nCurveId)); }
CSplineElement* CDlgJSQX::SaturationCurve() const {
  return dynamic_cast<CSplineElement*>(m_wndGraph.FindGouJian(m_nSaturationId));
}

void CDlgJSQX::markDrawn() { CurrentSpecimen(&m_strDrawnBorehole, &m_strDrawnSpecimen); }

void CDlgJSQX::OnSetActive() {
  // Records changed on the record page redraw the chart, even for the same specimen.
  if (m_pOwner && compactcalc::pointsKey(m_pOwner->GetCurvePoints(false)) != m_strPointsKey) ClearDrawnMark();
  CCurvePage::OnSetActive();
}

// Both point lists are emptied first, so a specimen without a frame, or with fewer than three
// points, leaves nothing for CreateCurvesFromPoints to draw from an earlier one.
void CDlgJSQX::BuildChart() {
  NewDrawing();
  m_chartPoints.clear();
  m_saturation.clear();
  const QVector<compactcalc::Point> points = m_pOwner ? m_pOwner->GetCurvePoints() : QVector<compactcalc::Point>();
  m_strPointsKey = compactcalc::pointsKey(points);
  // Without a frame of its own a specimen shows nothing: no curve is measured in another specimen's frame.
  m_bHasFrame = compactcalc::chartFrame(points, &m_frame);
  if (m_bHasFrame) {
    compactchart::DrawFrame(m_pDrawing.get(), m_frame);
    // With one or two points the frame is drawn but stays empty; unless a stored curve applies,
    // UpdateResults then sets both results to 0. The size test also means m_pOwner is set here,
    // since the list is empty without an owner.
    if (points.size() >= 3) {
      const double gs = text::parseLeadingNumber(m_pOwner->SpecificGravityText());
      m_saturation = compactcalc::saturationPoints(points, gs, m_frame);
      for (const compactcalc::Point& p : points) m_chartPoints.append(m_frame.toChart(p.moisture, p.density));
      compactchart::DrawPoints(m_pDrawing.get(), m_chartPoints, m_frame);
    }
  }
  ShowDrawing();
}

int CDlgJSQX::addSpline(CSplineElement* curve, const QVector<QPointF>& points) { return AddSpline(curve, ToArray(points), 0.01f); }

// The ids go back to -1 along with the cleared graph, so Curve and SaturationCurve do not look up
// an element of the previous drawing.
void CDlgJSQX::ClearCurves() {
  m_wndGraph.ClearContian();
  m_nCurveId = m_nSaturationId = -1;
}

void CDlgJSQX::BuildCurves() {
  ClearCurves();
  // Without a frame the results stored for the specimen stay as loaded.
  if (!m_bHasFrame) return;
  if (CreateCurvesFromSaved()) return;
  CreateCurvesFromPoints();
  UpdateResults();
}

bool CDlgJSQX::CreateCurvesFromSaved() {
  QString b, s;
  CurrentSpecimen(&b, &s);
  // Only a specimen with neither a borehole nor a number is given up; one of the two is enough for
  // the lookup.
  if (b.isEmpty() && s.isEmpty()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select JSSY_X,JSSY_Y,JSSY_BHQX,JSSY_BHQY,JSSY_PTS from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, b, s}) ||
      rs.IsEOF())
    return false;
  const QVector<QPointF> curve = pointlist::ParsePoints(rs.GetString(QStringLiteral("JSSY_X")), rs.GetString(QStringLiteral("JSSY_Y")));
  const QVector<QPointF> saturation =
      pointlist::ParsePoints(rs.GetString(QStringLiteral("JSSY_BHQX")), rs.GetString(QStringLiteral("JSSY_BHQY")));
  // An empty key is not compared, so curves stored without one are restored whatever the measured
  // points are.
  const QString key = rs.GetString(QStringLiteral("JSSY_PTS"));
  rs.Close();
  // A single point makes no curve. Either list with two or more points is enough to restore, and
  // each is added only if it has them.
  if (curve.size() <= 1 && saturation.size() <= 1) return false;
  // A curve stands only while the points it was shaped on are the measured ones.
  if (!key.isEmpty() && key != m_strPointsKey) return false;
  if (curve.size() > 1) m_nCurveId = addSpline(new CCompactionCurve, curve);
  // The page is attached after the spline was added, unlike in CreateCurvesFromPoints, so the
  // element is invalidated once it knows its host.
  if (CCompactionCurve* c = Curve()) {
    c->m_pPage = this;
    m_wndGraph.InvalObj(c);
  }
  if (saturation.size() > 1) m_nSaturationId = addSpline(new CSplineElement, saturation);
  UpdateResults();
  return true;
}

void CDlgJSQX::CreateCurvesFromPoints() {
  if (!m_chartPoints.isEmpty()) {
    auto* c = new CCompactionCurve;
    c->m_pPage = this;
    m_nCurveId = addSpline(c, m_chartPoints);
  }
  if (!m_saturation.isEmpty()) m_nSaturationId = addSpline(new CSplineElement, m_saturation);
}

void CDlgJSQX::UpdateResults() {
  if (!m_pOwner) return;
  const CCompactionCurve* c = Curve();
  // Zeros replace the owner's results here, so values of an earlier curve do not stay on show.
  if (!c || !c->HasSamples()) {
    m_pOwner->SetResults(0.0, 0.0);
    return;
  }
  double peakY = 0.0;
  CFPoint peak;
  c->GetMaxPoint(&peakY, &peak);
  // The peak is in chart coordinates; the axis taken from the frame turns it back into density and
  // moisture before the correction is applied.
  const curves::CompactionValues v = curves::compactionValues(peak.x, peak.y, compactionAxis(), compactionCorrection());
  m_pOwner->SetResults(v.maxDryDensity, v.optimumMoisture);
}

curves::CompactionAxis CDlgJSQX::compactionAxis() const {
  // Filled by position, so the order must stay that of the fields of CompactionAxis.
  return {m_frame.y0, m_frame.y1, m_frame.height, m_frame.x0};
}

// The texts are parsed anew at each call, so the correction follows what the owner holds at that
// moment. Without an owner the default correction is returned.
curves::CompactionCorrection CDlgJSQX::compactionCorrection() {
  curves::CompactionCorrection k;
  if (!m_pOwner) return k;
  k.lightCompaction = m_pOwner->GetMethod() == CDlgJS::Light;
  k.coarsePercent = text::parseLeadingNumber(m_pOwner->CoarsePercentText());
  k.absorbedMoisture = text::parseLeadingNumber(m_pOwner->AbsorbedMoistureText());
  k.specificGravity = text::parseLeadingNumber(m_pOwner->CoarseGravityText());
  return k;
}

// The owner takes the numbers; the two texts that come with them are not used.
void CDlgJSQX::setCompactionResults(const curves::CompactionValues& values, const QString&, const QString&) {
  if (m_pOwner) m_pOwner->SetResults(values.maxDryDensity, values.optimumMoisture);
}

// A curve that is not there goes out as empty text, so the row does not keep its old points. The
// owner shows the stored results only after the save succeeded.
void CDlgJSQX::SaveResults() {
  if (!m_pOwner || !m_pOwner->Selector() || m_pOwner->Borehole().isEmpty()) return;
  QString x, y, sx, sy;
  if (const CCompactionCurve* c = Curve()) {
    const pointlist::Texts t = pointlist::FormatPoints(ControlPoints(c));
    x = t.x;
    y = t.y;
  }
  if (const CSplineElement* s = SaturationCurve()) {
    const pointlist::Texts t = pointlist::FormatPoints(ControlPoints(s));
    sx = t.x;
    sy = t.y;
  }
  // The points the curve belongs to; no curve, no points to keep. The peak
  // guide and the results are read off the curve as stored.
  const QString key = x.isEmpty() && sx.isEmpty() ? QString() : m_strPointsKey;
  if (m_pOwner->SaveSummary({{QStringLiteral("JSSY_X"), x},
                             {QStringLiteral("JSSY_Y"), y},
                             {QStringLiteral("JSSY_BHQX"), sx},
                             {QStringLiteral("JSSY_BHQY"), sy},
                             {QStringLiteral("JSSY_PTS"), key}}))
    m_pOwner->ShowStoredResults();
}
