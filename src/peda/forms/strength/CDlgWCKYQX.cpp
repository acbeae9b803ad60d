#include "peda/forms/strength/CDlgWCKYQX.h"

#include <algorithm>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/UnconfinedChart.h"
#include "peda/forms/strength/UnconfinedResults.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kWcqxRecordTable = QStringLiteral("无法打开无侧限抗压强度试验记录表!");
}  // namespace

CDlgWCKYQX::CDlgWCKYQX() : CStrengthCurvePage(QStringLiteral("无侧限抗压曲线")) {
  setObjectName(QStringLiteral("pageCDlgWCKYQX"));
  SetShortTips();
}

void CDlgWCKYQX::SetOwner(CDlgWCKY* owner) {
  m_pOwner = owner;
  SetOwnerView(owner);
}

CUndisturbedCurve* CDlgWCKYQX::UndisturbedCurve() const {
  return dynamic_cast<CUndisturbedCurve*>(m_wndGraph.FindGouJian(m_nUndisturbedId));
}
CRemouldedCurve* CDlgWCKYQX::RemouldedCurve() const { return dynamic_cast<CRemouldedCurve*>(m_wndGraph.FindGouJian(m_nRemouldedId)); }

std::optional<CFPoint> CDlgWCKYQX::strengthPoint(bool remoulded) const {
  if (!m_pOwner || !m_scale || !(m_scale->k > 0.0f)) return std::nullopt;
  const auto& s = m_pOwner->StrengthOf(remoulded ? CDlgWCKYJL::Remoulded : CDlgWCKYJL::Undisturbed);
  if (!s) return std::nullopt;
  return CFPoint(static_cast<float>(s->strain), static_cast<float>(s->stress / m_scale->k), 0.0f);
}

void CDlgWCKYQX::ShowStrengthGuides() {
  if (CUndisturbedCurve* c = UndisturbedCurve()) m_wndGraph.InvalObj(c);
  if (CRemouldedCurve* c = RemouldedCurve()) m_wndGraph.InvalObj(c);
}

bool CDlgWCKYQX::LoadMeasuredPoints(QVector<QPointF>* undisturbed, QVector<QPointF>* remoulded) const {
  undisturbed->clear();
  remoulded->clear();
  QString b, s;
  CurrentSpecimen(&b, &s);
  if (b.isEmpty() && s.isEmpty()) return false;
  if (!unconfinedresults::ReadMeasured(formHost().ProjectDb(), {formHost().Project().id, b, s}, undisturbed,
                                       remoulded)) {
    ui::messageBox(kWcqxRecordTable);
    return false;
  }
  return true;
}

QString CDlgWCKYQX::currentKey() const {
  QVector<QPointF> u, r;
  LoadMeasuredPoints(&u, &r);
  return unconfinedresults::LayCurves(u, r).key;
}

void CDlgWCKYQX::OnSetActive() {
  // Readings changed on the record page redraw the chart, even for the same specimen.
  if (currentKey() != m_strPointsKey) ClearDrawnMark();
  CCurvePage::OnSetActive();
}

void CDlgWCKYQX::BuildChart() {
  NewDrawing();
  m_undisturbed.clear();
  m_remoulded.clear();
  QVector<QPointF> u, r;
  LoadMeasuredPoints(&u, &r);
  // The chart and the curves through the readings as they are stored with the results.
  const unconfinedresults::LaidCurves laid = unconfinedresults::LayCurves(u, r);
  m_strPointsKey = laid.key;
  m_scale = laid.scale;
  if (m_scale) {
    unconfinedchart::DrawFrame(m_pDrawing.get(), *m_scale);
    unconfinedchart::DrawMarkers(m_pDrawing.get(), laid.chartPoints[0], laid.chartPoints[1], *m_scale);
    // Every curve starts at the origin.
    m_undisturbed = ToArray(QVector<QPointF>{QPointF(0, 0)} + laid.chartPoints[0]);
    m_remoulded = ToArray(QVector<QPointF>{QPointF(0, 0)} + laid.chartPoints[1]);
  }
  ShowDrawing();
}

void CDlgWCKYQX::ClearCurves() {
  m_wndGraph.ClearContian();
  m_nUndisturbedId = m_nRemouldedId = -1;
}

void CDlgWCKYQX::BuildCurves() {
  ClearCurves();
  // Without a scale of its own nothing of the specimen is measured; its stored results stay.
  if (!m_scale) return;
  if (CreateCurvesFromSaved()) return;
  CreateCurvesFromPoints();
  m_wndGraph.update();
  UpdateResults();
}

bool CDlgWCKYQX::CreateCurvesFromSaved() {
  QString b, s;
  CurrentSpecimen(&b, &s);
  if (b.isEmpty() && s.isEmpty()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select WC_YZX,WC_YZY,WC_CSX,WC_CSY,WC_PTS from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, b, s}) ||
      rs.IsEOF())
    return false;
  const QVector<QPointF> u = pointlist::ParsePoints(rs.GetString(QStringLiteral("WC_YZX")), rs.GetString(QStringLiteral("WC_YZY")));
  const QVector<QPointF> r = pointlist::ParsePoints(rs.GetString(QStringLiteral("WC_CSX")), rs.GetString(QStringLiteral("WC_CSY")));
  const QString key = rs.GetString(QStringLiteral("WC_PTS"));
  rs.Close();
  if (u.isEmpty() && r.isEmpty()) return false;
  // Stored for other readings (by a program that did not keep them in line):
  // the curves through the readings are shown; what is stored stays until
  // the results are computed or stored again.
  if (!key.isEmpty() && key != m_strPointsKey) return false;
  if (!u.isEmpty()) {
    auto* c = new CUndisturbedCurve;
    c->m_pPage = this;
    m_nUndisturbedId = addCurve(c, ToArray(u));
  }
  if (!r.isEmpty()) {
    auto* c = new CRemouldedCurve;
    c->m_pPage = this;
    m_nRemouldedId = addCurve(c, ToArray(r));
  }
  UpdateResults();
  return true;
}

void CDlgWCKYQX::CreateCurvesFromPoints() {
  // A curve needs the origin and at least two readings.
  if (m_undisturbed.size() > 2) {
    auto* c = new CUndisturbedCurve;
    c->m_pPage = this;
    m_nUndisturbedId = addCurve(c, m_undisturbed);
  }
  if (m_remoulded.size() > 2) {
    auto* c = new CRemouldedCurve;
    c->m_pPage = this;
    m_nRemouldedId = addCurve(c, m_remoulded);
  }
}

void CDlgWCKYQX::UpdateResults() {
  // RefreshStrengths draws the guides again; without readings the curves still show the stored results' guides.
  if (m_pOwner && !m_pOwner->RefreshStrengths()) ShowStrengthGuides();
}

void CDlgWCKYQX::SaveResults() { StoreCurves(); }

bool CDlgWCKYQX::StoreCurves() {
  if (!m_pOwner || m_pOwner->Borehole().isEmpty()) return true;
  QString texts[4];
  auto store = [&](const CSplineElement* c, QString* x, QString* y) {
    if (!c) return;
    const pointlist::Texts t = pointlist::FormatPoints(ControlPoints(c));
    *x = t.x;
    *y = t.y;
  };
  store(UndisturbedCurve(), &texts[0], &texts[1]);
  store(RemouldedCurve(), &texts[2], &texts[3]);
  auto stored = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
  // The curves with the readings they were laid on; the guides and the
  // results are worked out with them where they are stored.
  const bool any = !texts[0].isEmpty() || !texts[2].isEmpty();
  if (!m_pOwner->SaveSummary({{QStringLiteral("WC_YZX"), stored(texts[0])},
                              {QStringLiteral("WC_YZY"), stored(texts[1])},
                              {QStringLiteral("WC_CSX"), stored(texts[2])},
                              {QStringLiteral("WC_CSY"), stored(texts[3])},
                              {QStringLiteral("WC_PTS"), any ? QVariant(m_strPointsKey) : QVariant()}}))
    return false;
  m_pOwner->ShowStoredResults();
  return true;
}
