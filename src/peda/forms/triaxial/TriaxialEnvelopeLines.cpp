/*
 * Draws a strength envelope line cut to the chart frame, reports the strength of the whole line to
 * the page, and writes the label beside the chart. The order matters: the ends are swapped for the
 * cut ones only during the base class's drawing and are put back before the strength is measured.
 * Without a page the line is drawn uncut, with no report and no label.
 */
#include "peda/forms/triaxial/TriaxialEnvelopeLines.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "platform/text/Numbers.h"

namespace {
// The part of segment a-b inside the chart frame [0, w] x [0, h] (Liang-Barsky),
// none when the segment misses the frame.
std::optional<std::pair<CFPoint, CFPoint>> insideEnvelopeFrame(const CFPoint& a, const CFPoint& b, double w, double h) {
  // The line is a + t(b - a), and each frame side narrows the range t0 to t1. From (0, 50) to
  // (200, 150) in a frame 100 wide and 200 high, the right side gives t1 = 100 / 200 = 0.5, so the
  // part kept runs from (0, 50) to (100, 100).
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(a.x), w - a.x, double(a.y), h - a.y};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: it misses the frame when outside, otherwise the side sets no limit
    // and the division by zero is avoided.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return std::nullopt;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return std::nullopt;
  auto at = [&](double t) { return CFPoint(float(a.x + t * dx), float(a.y + t * dy), 0.0f); };
  return std::make_pair(at(t0), at(t1));
}
}  // namespace

bool CTriaxialEnvelopeLine::DrawDxf(CDXF_3D* target) {
  bool result = false;
  const double W = m_pOwnerPage ? m_pOwnerPage->envelopeChartWidth() : 0.0,
               H = m_pOwnerPage ? m_pOwnerPage->envelopeChartHeight() : 0.0;
  if (m_pOwnerPage && m_pOwnerPage->showsEnvelopeChart() && W > 0.0 && H > 0.0) {
    // Drawn inside the chart's frame only; the line itself (its grips, its
    // strength) keeps its ends.
    const CFPoint start = m_ptStart, end = m_ptEnd;
    if (const auto inside = insideEnvelopeFrame(start, end, W, H)) {
      m_ptStart = inside->first;
      m_ptEnd = inside->second;
      result = CLineElement::DrawDxf(target);
      m_ptStart = start;
      m_ptEnd = end;
    } else {
      // A line wholly outside the frame draws nothing but still counts as drawn when there is a
      // target.
      result = target != nullptr;
    }
  } else {
    result = CLineElement::DrawDxf(target);
  }
  if (!m_pOwnerPage) return result;
  const std::optional<triaxenv::LineStrength> s =
      triaxenv::lineStrength({{m_ptStart.x, m_ptStart.y}, {m_ptEnd.x, m_ptEnd.y}});
  // Reported before the target is checked, so a call with a null target still refreshes the page's
  // values.
  m_pOwnerPage->setEnvelopeStrength(Effective(), s ? s->phiDegrees : -1.0, s ? s->c : -1.0);
  if (!target || !s) return result;
  if (BelowTotal() && !m_pOwnerPage->showsEnvelopeChart()) return result;

  const double X = m_pOwnerPage->envelopeChartWidth(), Y = m_pOwnerPage->envelopeChartHeight();
  const float h = float(X / 25.0);
  const float x = float(X + X / 15.0);
  // With height Y, the total label's rows sit at Y - h and Y - 2.5h, the effective one's at Y - 4h
  // and Y - 5.5h, so the two do not overlap.
  float y = float(Y) - (BelowTotal() ? 4.0f : 1.0f) * h;
  const float sub = BelowTotal() ? h : 0.7f * h;
  target->SetCurColor(QStringLiteral("3"));
  target->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  target->SetCurStyle(QStringLiteral("Songti"));
  target->Draw_Text(x, y, 0.0f, h, 0.0f, QStringLiteral("C"));
  target->Draw_Text(x + 0.7f * h, y, 0.0f, sub, 0.0f, Subscript());
  target->Draw_Text(x + 1.5f * h, y, 0.0f, h, 0.0f, QStringLiteral(" = %1kPa").arg(text::formatFixed(s->c, 1)));
  y -= 1.5f * h;
  target->Draw_Text(x - 0.4f * h, y, 0.0f, h, 0.0f, QStringLiteral("φ"));
  target->Draw_Text(x + 0.7f * h, y, 0.0f, sub, 0.0f, Subscript());
  target->Draw_Text(x + 1.5f * h, y, 0.0f, h, 0.0f, QStringLiteral(" = %1°").arg(text::formatFixed(s->phiDegrees, 1)));
  return result;
}
