#include "peda/forms/strength/CDlgWCKYQX.h"

#include <algorithm>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/UnconfinedChart.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kWcqxRecordTable = QStringLiteral("无法打开无侧限抗压强度试验记录表!");
const QString kWcqxStale = QStringLiteral("无侧限抗压强度试验:试样%1-%2的读数已改变,保存的应力应变曲线作废,曲线和结果按试验记录重新得出");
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
  for (int type : {0, 1}) {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("Select WC_ZXYB,WC_ZXYL from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ? and WC_SYCY = -1 "
                                "and WC_TYLX = ? and WC_ZXYB > 0 and WC_ZXYL > 0 order by WC_ZXYB ASC"),
                 {formHost().Project().id, b, s, type})) {
      ui::messageBox(kWcqxRecordTable);
      return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
      (type == 0 ? undisturbed : remoulded)
          ->append(QPointF(static_cast<float>(rs.GetDouble(QStringLiteral("WC_ZXYB"), 0.0)),
                           static_cast<float>(rs.GetDouble(QStringLiteral("WC_ZXYL"), 0.0))));
  }
  return true;
}

QString CDlgWCKYQX::currentKey() const {
  QVector<QPointF> u, r;
  LoadMeasuredPoints(&u, &r);
  return unconfinedcalc::readingsKey(u, r);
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
  m_strPointsKey = unconfinedcalc::readingsKey(u, r);
  float maxStrain = 0.0f, maxStress = 0.0f;
  for (const QVector<QPointF>* list : {&u, &r}) {
    if (!list->isEmpty()) maxStrain = std::max(maxStrain, static_cast<float>(list->last().x()));
    for (const QPointF& p : *list) maxStress = std::max(maxStress, static_cast<float>(p.y()));
  }
  m_scale = unconfinedcalc::chartScale(maxStrain, maxStress, !u.isEmpty() || !r.isEmpty());
  if (m_scale) {
    unconfinedchart::DrawFrame(m_pDrawing.get(), *m_scale);
    auto chart = [this](QVector<QPointF>& list) {
      for (QPointF& p : list) p.setY(p.y() / m_scale->k);
    };
    chart(u);
    chart(r);
    unconfinedchart::DrawMarkers(m_pDrawing.get(), u, r, *m_scale);
    // Every curve starts at the origin.
    m_undisturbed = ToArray(QVector<QPointF>{QPointF(0, 0)} + u);
    m_remoulded = ToArray(QVector<QPointF>{QPointF(0, 0)} + r);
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
  if (!key.isEmpty() && key != m_strPointsKey) {
    clearStaleCurves(b, s);
    return false;
  }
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

void CDlgWCKYQX::clearStaleCurves(const QString& borehole, const QString& specimen) {
  // Decided again inside the transaction that clears, so that a curve
  // another program stored for the present points meanwhile stays.
  if (physforms::ClearStaleCurve(QStringLiteral("WuCeKangYa"), QStringLiteral("WC_PTS"),
                                 {QStringLiteral("WC_YZX"), QStringLiteral("WC_YZY"), QStringLiteral("WC_CSX"),
                                  QStringLiteral("WC_CSY"), QStringLiteral("WC_LX"), QStringLiteral("WC_LY")},
                                 borehole, specimen, currentKey()))
    OutputMessage(kWcqxStale.arg(borehole, specimen));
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

bool CDlgWCKYQX::RebuildIfStale() {
  QString b, s;
  CurrentSpecimen(&b, &s);
  if (b.isEmpty() && s.isEmpty()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select WC_YZX,WC_CSX,WC_PTS from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, b, s}) ||
      rs.IsEOF())
    return false;
  const bool stored = !rs.GetString(QStringLiteral("WC_YZX")).isEmpty() || !rs.GetString(QStringLiteral("WC_CSX")).isEmpty();
  const QString key = rs.GetString(QStringLiteral("WC_PTS"));
  rs.Close();
  if (!stored || key.isEmpty() || key == currentKey()) return false;
  Redraw();
  CurrentSpecimen(&m_strDrawnBorehole, &m_strDrawnSpecimen);
  return true;
}

void CDlgWCKYQX::SaveResults() { StoreCurves(); }

bool CDlgWCKYQX::StoreCurves() {
  if (!m_pOwner || m_pOwner->Borehole().isEmpty()) return true;
  QString ux, uy, rx, ry;
  QStringList lx, ly;
  auto store = [&](const CSplineElement* c, bool remoulded, QString* x, QString* y) {
    if (!c) return;
    const pointlist::Texts t = pointlist::FormatPoints(ControlPoints(c));
    *x = t.x;
    *y = t.y;
    // The guide runs to where the strength was read.
    const std::optional<CFPoint> at = strengthPoint(remoulded);
    if (!at) return;
    lx << QString::asprintf("0,%.5f", double(at->x));
    ly << QString::asprintf("%.5f,%.5f", double(at->y), double(at->y));
  };
  store(UndisturbedCurve(), false, &ux, &uy);
  store(RemouldedCurve(), true, &rx, &ry);
  const QString key = ux.isEmpty() && rx.isEmpty() ? QString() : m_strPointsKey;
  return m_pOwner->SaveSummary({{QStringLiteral("WC_YZX"), ux},
                         {QStringLiteral("WC_YZY"), uy},
                         {QStringLiteral("WC_CSX"), rx},
                         {QStringLiteral("WC_CSY"), ry},
                         {QStringLiteral("WC_LX"), lx.join(QLatin1Char(','))},
                         {QStringLiteral("WC_LY"), ly.join(QLatin1Char(','))},
                         {QStringLiteral("WC_PTS"), key}});
}
