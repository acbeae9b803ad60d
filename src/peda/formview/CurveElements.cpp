/*
 * Draws the curves of the test pages and marks or reads off their results while drawing. Each
 * DrawDxf here lets the base element draw first and then adds its own part. The compaction curve
 * and the shear line hand their values to the page, so drawing also renews the page's results,
 * while the grading curve keeps its own in m_values and writes them under the chart. The strength
 * curves go the other way: they ask the page for the strength point and only mark it.
 */
#include "peda/formview/CurveElements.h"

#include <cmath>

using namespace curves;

// ------------------------------------------------------------ compaction

bool CCompactionCurve::DrawDxf(CDXF_3D* target) {
  const bool result = CSplineElement::DrawDxf(target);
  if (!target || !HasSamples()) return result;
  double peakY = 0.0;
  CFPoint peak;
  GetMaxPoint(&peakY, &peak);
  target->SetCurLType(QStringLiteral("DASHED"));
  target->SetCurColor(3);
  target->Draw_Line(0.0f, peak.y, 0.0f, peak.x, peak.y, peak.z, 1.0f);
  target->Draw_Line(peak.x, 0.0f, 0.0f, peak.x, peak.y, peak.z, 1.0f);
  // Put back so that what is drawn next is not dashed; the colour stays at 3.
  target->SetCurLType(QStringLiteral("BYLAYER"));
  if (m_pPage) {
    const CompactionValues v =
        compactionValues(peak.x, peak.y, m_pPage->compactionAxis(), m_pPage->compactionCorrection());
    m_pPage->setCompactionResults(v, formatOrBlank(v.maxDryDensity, 2), formatOrBlank(v.optimumMoisture, 2));
  }
  return result;
}

// ------------------------------------------------------------ grading

void CGradingCurve::makeMonotone() {
  // Each step compares sample i + 1 with sample i as already corrected, so a correction carries
  // forward: heights 5, 6, 5.5, 4 become 5, 5, 5, 4. Likewise x may not fall. The last write goes
  // to sample 148, so indices 0 to 148 must exist. Samples already in order are left as they are.
  for (int i = 0; i <= 147; ++i) {
    double x1 = SampleX(i + 1), y1 = SampleY(i + 1);
    if (x1 < SampleX(i)) x1 = SampleX(i);
    if (SampleY(i) < y1) y1 = SampleY(i);
    SetSample(i + 1, x1, y1);
  }
}

bool CGradingCurve::DrawPolyline3D(CDXF_3D* target) {
  if (!HasSamples()) return false;
  makeMonotone();
  return CSplineElement::DrawPolyline3D(target);
}

bool CGradingCurve::DrawPolyline(CBase_SGT* target) {
  if (!HasSamples()) return false;
  makeMonotone();
  return CSplineElement::DrawPolyline(target);
}

bool CGradingCurve::MoveGripPoint(int index, const CFPoint& offset, QString& text) {
  text.clear();
  const auto& cp = ControlPoints();
  const int n = int(cp.size());
  if (index < 0 || index >= n) return true;
  const double xi = cp[size_t(index)].x + offset.x, yi = cp[size_t(index)].y + offset.y;
  // A point may go neither past the next one in x nor below it in y; the last point has no next
  // one. With the next at x 1.0, y 4.0, a move to x 1.2 or to y 3.5 is refused. A refused move
  // also returns true and shows only in the empty text.
  const bool nextOk = index == n - 1 || (xi <= cp[size_t(index + 1)].x && cp[size_t(index + 1)].y <= yi);
  const bool prevOk = index < 2 || (cp[size_t(index - 1)].x <= xi && yi <= cp[size_t(index - 1)].y);
  if (nextOk && prevOk) {
    MoveControlPoint(index, offset);
    // Read again after the move, so the text gives the place the point really took. x is minus the
    // logarithm of the size: x = 1 reads 0.100, and a y of half kGradingHeight reads 50.000.
    const CFPoint& p = ControlPoints()[size_t(index)];
    text = QStringLiteral("粒径:%1,百分含量%2)\n")
               .arg(std::pow(10.0, -double(p.x)), 0, 'f', 3)
               .arg(double(p.y) * 100.0 / kGradingHeight, 0, 'f', 3);
    m_bMoved = 1;
  }
  return true;
}

bool CGradingCurve::DrawDxf(CDXF_3D* target) {
  const bool result = CSplineElement::DrawDxf(target);  // draws through the monotone polyline
  if (!target || !HasSamples()) return result;
  target->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  target->SetCurStyle(QStringLiteral("Songti"));

  m_values = gradingValues(gradingReader(*this, m_measured), m_fPanPercent);
  const GradingValues& v = m_values;
  constexpr double H = kGradingHeight;
  const float row = float(-0.5 * H), h = float(H / 26.25);
  // Places a text by particle size on the curve's own axis: size 10 lies at -1 and size 0.1 at 1,
  // so x grows as the size falls.
  auto at = [](double size) { return float(-std::log10(size)); };
  auto put = [&](double size, double value) { target->Draw_Text(at(size), row, 0.0f, h, 0.0f, formatFixed(value, 2)); };
  put(82, v.above60);
  put(35, v.gravel);
  put(14, v.sand);
  put(5.8, v.cu);
  put(2, v.cc);
  const float captionRow = float(-0.5 * H + 0.125);
  if (v.reaches0005) {
    put(0.14, v.silt);
    put(0.04, v.clay);
    target->SetCurColor(QStringLiteral("3"));
    target->Draw_Text(at(0.18), captionRow, 0.0f, 0.7f * h, 0.0f, QStringLiteral("0.075～0.005"));
    target->Draw_Text(at(0.04), captionRow, 0.0f, 0.7f * h, 0.0f, QStringLiteral("<0.005"));
    target->SetCurColor(QStringLiteral("4"));
  } else {
    put(0.14, v.fines);
    target->SetCurColor(QStringLiteral("3"));
    target->Draw_Text(at(0.16), captionRow, 0.0f, h, 0.0f, QStringLiteral("<0.075"));
    target->SetCurColor(QStringLiteral("4"));
  }
  target->Draw_Text(at(0.7), row, 0.0f, h, 0.0f, v.soilName);
  return result;
}

// ------------------------------------------------------------ unconfined compression

namespace {

// The dashed guide at the strength, from the stress axis to where it was read.
void drawStrengthGuide(CDXF_3D* target, const std::optional<CFPoint>& at, double chartHeight) {
  // Without a strength point from the page no guide is drawn. The last argument of Draw_Line
  // follows the chart's height: 100 gives 5.
  if (!target || !at) return;
  target->SetCurLType(QStringLiteral("DASHED"));
  target->SetCurColor(1);
  target->Draw_Line(0.0f, at->y, 0.0f, at->x, at->y, 0.0f, float(chartHeight / 20.0));
  target->SetCurLType(QStringLiteral("BYLAYER"));
}

}  // namespace

bool CUndisturbedCurve::DrawDxf(CDXF_3D* target) {
  const bool result = CSplineElement::DrawDxf(target);
  if (m_pPage) drawStrengthGuide(target, m_pPage->strengthPoint(false), m_pPage->chartHeight());
  return result;
}

bool CRemouldedCurve::DrawDxf(CDXF_3D* target) {
  const bool result = CSplineElement::DrawDxf(target);
  if (m_pPage) drawStrengthGuide(target, m_pPage->strengthPoint(true), m_pPage->chartHeight());
  return result;
}

// ------------------------------------------------------------ swelling

bool CSwellCurve::MoveGripPoint(int index, const CFPoint& offset, QString& /*text*/) {
  // Unlike the grading curve, this one checks no order with the neighbouring points and leaves the
  // text untouched.
  MoveControlPoint(index, offset);
  return true;
}

// ------------------------------------------------------------ shear envelope

bool CShearEnvelopeLine::DrawDxf(CDXF_3D* target) {
  const bool result = CLineElement::DrawDxf(target);
  if (!m_pPage) return result;
  // Such a line gives no result, so the page gets empty texts and zeros, and nothing from an
  // earlier line stays behind. The empty text tells this case from a real 0.
  if (IsVertical() || m_ptStart == m_ptEnd) {
    m_pPage->setShearResults(QString(), 0.0, QString(), 0.0);
    return result;
  }
  const double a = FrictionAngle();
  const double c = GetIntercept();
  // The texts are rounded to one decimal, the numbers are not: an angle of 27.46 shows as 27.5
  // while the page still receives 27.46.
  m_pPage->setShearResults(formatFixed(a, 1), a, formatFixed(c, 1), c);
  return result;
}
