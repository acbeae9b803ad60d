/*
 * Keeps one strength line on the chart of shear strength against pressure and turns its two end
 * points into the form's angle and cohesion. BuildChart has to run before a fit, since it fills
 * the axes and point lists that FitStrengthLine reads. The line itself is held by the graph window
 * and known here by m_nLineId, so Line() looks it up anew at each use. BuildCurves prefers the
 * stored end points to a fit, and storeLine hands them back under the same two columns, which the
 * test method selects.
 */
#include "peda/forms/strength/CDlgZJQX.h"

#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/strength/DirectShearChart.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"

namespace {
const QString kZjqxNoFit = QStringLiteral("直剪强度线:拟合的强度线在图中没有合适的起点或终点,未画强度线");
}  // namespace

CDlgZJQX::CDlgZJQX() : CStrengthCurvePage(QStringLiteral("直剪曲线")) { setObjectName(QStringLiteral("pageCDlgZJQX")); }

void CDlgZJQX::SetOwner(CDlgZJ* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

// Null also when the element found is of another class, so callers test the result before using
// it.
CShearEnvelopeLine* CDlgZJQX::Line() const {
  return dynamic_cast<CShearEnvelopeLine*>(m_wndGraph.FindGouJian(m_nLineId));
}

void CDlgZJQX::BuildChart() {
  NewDrawing();
  m_pressures.clear();
  m_strengths.clear();
  if (m_pOwner) m_pOwner->GetStrengthPoints(&m_pressures, &m_strengths);
  shearchart::DrawChart(m_pDrawing.get(), m_pressures, m_strengths, &m_axes);
  ShowDrawing();
}

void CDlgZJQX::addLine(const QPointF& start, const QPointF& end, float factor) {
  auto* line = new CShearEnvelopeLine(CFPoint(static_cast<float>(start.x()), static_cast<float>(start.y()), 0.0f),
                                      CFPoint(static_cast<float>(end.x()), static_cast<float>(end.y()), 0.0f), 1, 0, factor);
  line->m_fWidth = 0.2f;
  line->set_Gjlx(1);
  line->set_m_dwGouJianNO(1);
  line->set_m_dwGouJianID(m_wndGraph.GetNextID(1));
  // Page and id are set before AddGouJian, because adding draws the line and its results are
  // reported during that drawing.
  line->m_pPage = this;
  m_nLineId = line->get_m_dwGouJianID();
  m_wndGraph.AddGouJian(line);  // draws it, which shows its results
}

// False, with `points` empty, when there is no borehole, the method text is unknown, the query
// fails or finds no row, or the lists do not give exactly two points.
bool CDlgZJQX::LoadControlPoints(QVector<QPointF>* points) const {
  points->clear();
  if (!m_pOwner || m_pOwner->Borehole().isEmpty()) return false;
  const shearcalc::Method* m = shearcalc::methodByText(m_pOwner->GetMethod());
  if (!m) return false;
  CADORecordset rs(&formHost().ProjectDb());
  // Column names cannot be bound as parameters, so they come from the method's entry; the keys are
  // bound.
  if (!rs.Open(QStringLiteral("select %1,%2 from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(QLatin1String(m->xColumn), QLatin1String(m->yColumn)),
               {formHost().Project().id, m_pOwner->Borehole(), m_pOwner->Specimen()}) ||
      rs.IsEOF())
    return false;
  *points = pointlist::ParsePoints(rs.GetString(QString::fromLatin1(m->xColumn)), rs.GetString(QString::fromLatin1(m->yColumn)));
  // A line is two points; lists of another length were not written by this page.
  if (points->size() != 2) points->clear();
  return !points->isEmpty();
}

void CDlgZJQX::ClearCurves() {
  m_wndGraph.ClearContian();
  m_nLineId = -1;
}

void CDlgZJQX::BuildCurves() {
  ClearCurves();
  QVector<QPointF> stored;
  // Both indexes exist, as success means exactly two points.
  if (LoadControlPoints(&stored)) addLine(stored[0], stored[1], 0.1f);
  else FitStrengthLine();
  // Runs even when no line could be made, so that the form does not keep results of a line no
  // longer shown.
  ShowResults();
}

bool CDlgZJQX::FitStrengthLine() {
  const std::optional<lsq::Line> fit = lsq::FitLine(m_pressures, m_strengths);
  if (!fit) return false;
  QPointF start, end;
  if (!shearcalc::envelopeEnds(fit->slope, fit->intercept, m_axes, &start, &end)) {
    OutputMessage(kZjqxNoFit);
    return false;
  }
  addLine(start, end, 1.0f);
  return true;
}

void CDlgZJQX::ShowResults() {
  if (!m_pOwner) return;
  const CShearEnvelopeLine* line = Line();
  double angle = 0.0, cohesion = 0.0;
  if (!line || !shearcalc::lineResults(QPointF(line->m_ptStart.x, line->m_ptStart.y), QPointF(line->m_ptEnd.x, line->m_ptEnd.y),
                                       &angle, &cohesion)) {
    m_pOwner->SetResults(std::nullopt, std::nullopt);
    return;
  }
  m_pOwner->SetResults(angle, cohesion);
}

// An empty angle text means no result: both values are then emptied together and the numbers
// passed are ignored.
void CDlgZJQX::setShearResults(const QString& angleText, double angle, const QString& cohesionText, double cohesion) {
  if (!m_pOwner) return;
  if (angleText.isEmpty()) m_pOwner->SetResults(std::nullopt, std::nullopt);
  else m_pOwner->SetResults(angle, cohesion);
}

void CDlgZJQX::LineMoved() {
  if (CShearEnvelopeLine* line = Line()) m_wndGraph.InvalObj(line);
}

void CDlgZJQX::SaveResults() { storeLine(); }

// Having nothing to store counts as success; false comes only from SaveSummary.
bool CDlgZJQX::storeLine() {
  if (!m_pOwner) return true;
  const shearcalc::Method* m = shearcalc::methodByText(m_pOwner->GetMethod());
  if (!m || m_pOwner->Borehole().isEmpty()) return true;
  QString xs, ys;
  // Without a line both columns are still passed on, as empty texts.
  if (const CShearEnvelopeLine* line = Line()) {
    const pointlist::Texts t = pointlist::FormatPoints(
        {QPointF(line->m_ptStart.x, line->m_ptStart.y), QPointF(line->m_ptEnd.x, line->m_ptEnd.y)});
    xs = t.x;
    ys = t.y;
  }
  // The line goes onto the summary row with the rest of the summary's save.
  return m_pOwner->SaveSummary(QString(), {{QLatin1String(m->xColumn), xs}, {QLatin1String(m->yColumn), ys}});
}
