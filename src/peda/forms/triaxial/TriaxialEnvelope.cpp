#include "peda/forms/triaxial/TriaxialEnvelope.h"

#include <cmath>

#include "peda/formview/CurveItems.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/MohrFit.h"
#include "platform/text/Numbers.h"

namespace triaxenv {

namespace {

// The angle a nudge gives a fitted line is worked with the cut π of the sheets.
constexpr double kPiAsCutForNudgedAngle = text::kPiCutAfterSevenDecimals;
// A friction angle below this (degrees) is a failed fit, not a flat envelope.
constexpr double kNegativePhi = -0.05;

const QString kNoPore = QStringLiteral("围压%1kPa的破坏点没有孔隙水压力读数,不参与有效应力包线");
const QString kNoEffective = QStringLiteral("有孔隙水压力读数的破坏点不足两个或读数全为0,没有有效应力包线");


struct Circle {
  double centre, radius;
};

Envelope fit(const std::vector<Circle>& circles, double x1) {
  Envelope e;
  if (circles.size() < 2) return e;
  CMohrFit f;
  for (const Circle& c : circles) f.AddCircle(c.centre, c.radius);
  double c = 0, phi = 0;
  if (!f.Fit(&c, &phi) || !std::isfinite(c) || !std::isfinite(phi)) return e;
  const double degrees = phi * 180.0 / text::kPi;
  if (degrees < kNegativePhi) return e;
  e.ok = true;
  e.c = c;
  e.phiDegrees = degrees;
  e.line = {{0.0, c}, {x1, c + x1 * std::tan(phi)}};
  return e;
}

}  // namespace

EnvelopeResult fitEnvelopes(triaxcalc::Method method, const std::vector<FailureRow>& rows) {
  EnvelopeResult out;
  std::vector<Circle> total;
  for (const FailureRow& r : rows) total.push_back({(r.sigma1 + r.sigma3) / 2.0, (r.sigma1 - r.sigma3) / 2.0});
  if (total.empty()) return out;
  const double x1 = total.back().centre + total.back().radius;
  out.total = fit(total, x1);
  if (method != triaxcalc::Method::CU || !out.total.ok) return out;

  std::vector<Circle> effective;
  bool anyReading = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].pore) {
      out.messages << kNoPore.arg(triaxcalc::messagePressure(rows[i].sigma3));
      continue;
    }
    if (std::fabs(*rows[i].pore) > 1e-6) anyReading = true;
    effective.push_back({total[i].centre - *rows[i].pore, total[i].radius});
  }
  if (effective.size() < 2 || !anyReading) {
    out.messages << kNoEffective;
    return out;
  }
  out.effective = fit(effective, x1);
  return out;
}

std::optional<triaxcurves::Line> stressPathLine(const std::vector<FailureRow>& rows, double chartWidth, double chartHeight) {
  QVector<QPointF> pts;
  bool anyReading = false;
  for (const FailureRow& r : rows) {
    if (!r.pore) continue;
    if (std::fabs(*r.pore) > 1e-6) anyReading = true;
    pts.append(QPointF((r.sigma1 + r.sigma3) / 2.0 - *r.pore, (r.sigma1 - r.sigma3) / 2.0));
  }
  // As for the effective envelope: without pore-pressure readings there are no effective stresses to fit.
  if (!anyReading) return std::nullopt;
  const std::optional<lsq::LineD> line = lsq::FitLineDouble(pts);
  if (!line) return std::nullopt;
  const double b = line->slope, a = line->intercept;
  // A chart wider than any drawn (a million kPa) has no line: the walk
  // below stays within a few hundred thousand steps.
  if (!(std::fabs(chartWidth) <= 1.0e6)) return std::nullopt;
  double x1 = chartWidth, y1 = b * x1 + a;
  // Back from the right edge in steps of 5 kPa until below the top, never past the start.
  while (!(y1 < 1e-6 || y1 < chartHeight) && x1 - 5.0 > 0.0) {
    x1 -= 5.0;
    y1 = b * x1 + a;
  }
  if (!(x1 > 0.0)) return std::nullopt;
  return triaxcurves::Line{{0.0, a}, {x1, y1}};
}

triaxcurves::Line pullBackInto(const triaxcurves::Line& line, double chartHeight) {
  triaxcurves::Line out = line;
  const double dx = line.second.x - line.first.x;
  if (std::fabs(dx) < 1e-12) return out;
  const double s = (line.second.y - line.first.y) / dx;
  if (!(s > 0.0)) return out;  // a flat or falling line never gets lower by sliding back
  // Steps of 50 kPa along a line no longer than a million kPa: a longer one,
  // or one so far out that a step moves nothing, stays as it is.
  if (!(std::fabs(dx) <= 1.0e6) || !(std::fabs(line.first.x) <= 1.0e6)) return out;
  while (out.second.y > chartHeight && out.second.x - 50.0 > line.first.x) {
    out.second.x -= 50.0;
    out.second.y = (out.second.x - line.first.x) * s + line.first.y;
  }
  return out;
}

double labelAngle(double directionDegrees) {
  const double a = curves::envelopeAngle(directionDegrees);
  // + 0.0: never a negative zero ("-0.0" in an edit).
  return a < 0.0 && a > -1.0 ? 0.0 : a + 0.0;
}

std::optional<LineStrength> lineStrength(const triaxcurves::Line& line) {
  const double dx = line.second.x - line.first.x, dy = line.second.y - line.first.y;
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) < 1e-9) return std::nullopt;
  LineStrength s;
  s.phiDegrees = labelAngle(std::atan2(dy, dx) * 180.0 / text::kPi);
  s.c = line.first.y - line.first.x * dy / dx + 0.0;
  if (!std::isfinite(s.c)) return std::nullopt;
  return s;
}

double nudgeLine(triaxcurves::Line* line, Nudge kind, int direction, double value) {
  if (!line || (direction != -1 && direction != 1)) return value;
  // The step is the single-precision 0.1, as the scroll bars always had it.
  const double step = double(0.1f) * direction;
  if (kind == Nudge::Angle) {
    value += step;
    line->second.y =
        line->first.y + std::tan(value * kPiAsCutForNudgedAngle / 180.0) * (line->second.x - line->first.x);
  } else {
    value += step;
    line->first.y += step;
    line->second.y += step;
  }
  return value;
}

}  // namespace triaxenv
