/*
 * Draws the cup test's chart and keeps its flow line, from which the moisture at 25 blows becomes
 * the liquid limit. BuildBackground reads the points, makes their key and derives the axis, which
 * the drawing and the fit both need. Redraw prefers the stored line if its key matches the points
 * and fits a new one otherwise, while RefreshCurve always refits. Each path hands the limit to the
 * form with the key, and SaveResults stores the line under that same key.
 */
#include "peda/forms/limits/CDsqxPage.h"

#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/forms/limits/CDlgJXHSLDS.h"
#include "peda/forms/limits/LimitLines.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

using namespace limitscalc;

CDsqxPage::CDsqxPage(CDlgJXHSLDS* form, QWidget* parent) : CLimitsCurvePage(form, parent), m_pForm(form) {
  setObjectName(QStringLiteral("CDsqxPage"));
  // The cup has one way of laying its line and no warning.
  MethodControls()->hide();
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { m_pForm->MarkChanged(); });
}

void CDsqxPage::Redraw() {
  BuildBackground();
  m_wndGraph.ClearContian();
  // The old line's id must not outlive the cleared graph; with -1 no line is expected until
  // AddFlowLine sets a new id.
  m_nFlowId = -1;
  m_wndGraph.update();
  // LoadStoredLine sets the limit itself when it succeeds. After a fit, UpdateLiquidLimit runs
  // even if no line came out, so that an old limit gives way to zero.
  if (!LoadStoredLine()) {
    FitFlowLine();
    UpdateLiquidLimit();
  }
  // Called once the line is in place, so that undo starts from the chart with its line.
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  UpdateUndoButtons();
}

void CDsqxPage::BuildBackground() {
  DXF* dxf = BeginBackground();
  // Emptied first, because without a specimen nothing refills them and the key and axis below are
  // made from what they hold.
  m_moistures.clear();
  m_blows.clear();
  m_points.clear();
  TakeRecords();
  if (m_pForm->HasSpecimen()) m_pForm->ReadCupPoints(&m_moistures, &m_blows);
  m_strPointsKey = pointsKey(m_moistures, m_blows);
  m_axis = cupAxis(m_moistures);
  DrawAxes(dxf);
  DrawPoints(dxf);
  FinishBackground();
}

void CDsqxPage::DrawAxes(DXF* dxf) {
  if (!m_axis) return;
  const float h = kTextHeight, H = kCupHeight;
  auto width = [h](const QString& t) { return float(gbkLength(t)) * h * 0.5f; };
  const int blows[] = {5, 6, 7, 8, 9, 10, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
  for (int n : blows) {
    const float x = cupX(n);
    dxf->Draw_Line(x, 0.0f, x, H, 1.0f);
    // The grid lines from 60 to 90 are drawn without labels, as they stand close together on the
    // logarithmic scale.
    if (n >= 60 && n <= 90) continue;
    const QString label = QString::number(n);
    dxf->Draw_Text(x - width(label) / 2.0f, -1.5f * h, h, 0.0f, label);
  }
  const int n = m_axis->n;
  for (int i = 0; i <= n; ++i) {
    const float y = float(i) * H / float(n);
    dxf->Draw_Line(cupX(5), y, cupX(100), y, 1.0f);
    if (i >= 2 && i % 2 == 0) {
      const QString label = text::formatFixed(m_axis->ymin + 2.0f * float(i), 0);
      dxf->Draw_Text(cupX(5) - 2.0f * h - width(label) + h, y - h / 2.0f, h, 0.0f, label);
    }
  }
  const QString xTitle = QStringLiteral("击数 N(次)");
  // log10(5) and 2, the logarithm of 100, are the ends of the blow scale. Their middle is about
  // 1.349, less 1 gives 0.349, and half the title's width is taken off to centre it.
  dxf->Draw_Text((std::log10(5.0f) + 2.0f) / 2.0f - 1.0f - width(xTitle) * 1.2f / 2.0f, -4.0f * h, 1.2f * h, 0.0f, xTitle);
  const QString yTitle = QStringLiteral("含水率ω(%)");
  dxf->Draw_Text(cupX(5) - 3.0f * h, H / 2.0f - width(yTitle) * 1.2f / 2.0f, 1.2f * h, 90.0f, yTitle);
}

void CDsqxPage::DrawPoints(DXF* dxf) {
  if (!m_axis) return;
  m_points = cupPoints(m_moistures, m_blows, *m_axis);
  dxf->SetCurColor(QStringLiteral("3"));
  for (const ChartPoint& p : m_points) dxf->Draw_Circle(p.x, p.y, 1.0f / 120.0f, 1.0f);
  dxf->SetCurColor(QStringLiteral("0"));
}

void CDsqxPage::AddFlowLine(float x1, float y1, float x2, float y2) {
  auto* line = new CCupFlowLine(x1, y1, x2, y2);
  line->m_nColor = 3;
  line->m_pPage = this;
  // The page keeps the id rather than a pointer and looks the line up by FindLine, which gives
  // null once it is gone.
  AddLine(line, &m_nFlowId);
}

bool CDsqxPage::FitFlowLine() {
  if (!m_axis) return false;
  const auto s = limitscalc::fitFlowLine(m_points);
  if (!s) return false;
  AddFlowLine(s->a.x, s->a.y, s->b.x, s->b.y);
  return true;
}

bool CDsqxPage::LoadStoredLine() {
  if (!m_pForm->HasSpecimen() || !m_axis || !hasFormHost()) return false;
  CADODataBase& db = formHost().ProjectDb();
  const limitsdb::SpecimenKey key = m_pForm->CurrentKey();
  bool ok = false;
  // A stored line counts only for the points it was laid through. If a reading changed, or the key
  // cannot be read, false sends Redraw on to a new fit.
  if (limitsdb::ReadText(db, key, QStringLiteral("JXHSL_DSY_PTS"), &ok) != m_strPointsKey || !ok) return false;
  const auto pts = storedLine(limitsdb::ReadText(db, key, QStringLiteral("JXHSL_DSY_X")),
                               limitsdb::ReadText(db, key, QStringLiteral("JXHSL_DSY_Y")), 4);
  if (!pts) return false;
  AddFlowLine((*pts)[0].x, (*pts)[0].y, (*pts)[1].x, (*pts)[1].y);
  UpdateLiquidLimit();
  return true;
}

// Takes the line as it now lies, gives back its height at 25 blows and passes the matching limit
// to the form. On false, y25 is left unset.
bool CDsqxPage::OnFlowLineRegenerated(CCupFlowLine* line, float* y25) {
  if (!m_axis || !line) return false;
  const Segment s{{line->m_ptStart.x, line->m_ptStart.y}, {line->m_ptEnd.x, line->m_ptEnd.y}};
  *y25 = s.yAtX(cupX(25.0));
  m_pForm->SetLiquidLimit(cupLiquidLimit(s, *m_axis), m_strPointsKey);
  return true;
}

void CDsqxPage::UpdateLiquidLimit() {
  auto* line = FindLine<CCupFlowLine>(m_nFlowId);
  if (!line || !m_axis) {
    // Zero clears the limit shown; the present key still goes along, so the form knows which
    // points gave no line.
    m_pForm->SetLiquidLimit(0.0, m_strPointsKey);
    return;
  }
  const Segment s{{line->m_ptStart.x, line->m_ptStart.y}, {line->m_ptEnd.x, line->m_ptEnd.y}};
  m_pForm->SetLiquidLimit(cupLiquidLimit(s, *m_axis), m_strPointsKey);
}

bool CDsqxPage::HasCurve() const { return FindLine<CCupFlowLine>(m_nFlowId) != nullptr; }

void CDsqxPage::RefreshCurve() {
  BuildBackground();
  m_wndGraph.ClearContian();
  m_nFlowId = -1;
  FitFlowLine();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  UpdateLiquidLimit();
  // Marked outright, since SetLiquidLimit stays silent if limit and key are equal, although the
  // refit may have replaced a line laid by hand.
  m_pForm->MarkChanged();
}

void CDsqxPage::SaveResults() {
  if (!m_pForm->HasSpecimen()) return;
  // Without a line both stay null, so the stored coordinates are emptied rather than left from an
  // earlier line.
  QVariant x, y;
  if (auto* line = FindLine<CCupFlowLine>(m_nFlowId)) {
    const pointlist::Texts t =
        storedLineTexts(cupStoredPoints({{line->m_ptStart.x, line->m_ptStart.y}, {line->m_ptEnd.x, line->m_ptEnd.y}}));
    x = t.x;
    y = t.y;
  }
  // The line goes with the key of the points the page read (the store refuses
  // points changed since); the limit is read off it as stored.
  StoreWithLine({{QStringLiteral("JXHSL_DSY_X"), x},
                 {QStringLiteral("JXHSL_DSY_Y"), y},
                 {QStringLiteral("JXHSL_DSY_PTS"), m_strPointsKey.isEmpty() ? QVariant() : QVariant(m_strPointsKey)}});
}
