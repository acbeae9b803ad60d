/*
 * Works out direct shear results from cells that may be empty; an empty input mostly gives an
 * empty result instead of an error. The row calculations (stress, moisture, density) round their
 * results, and most then blank what is not positive. For the strength line, chartAxes sets the
 * extent, envelopeEnds cuts the line to it, the nudge functions move the two end points, and
 * lineResults turns such points back into angle and cohesion. The functions keep no state between
 * calls.
 */
#include "peda/forms/strength/DirectShearCalc.h"

#include <algorithm>
#include <cmath>

#include "peda/formview/CurveItems.h"
#include "platform/text/Numbers.h"

namespace shearcalc {
namespace {
using physcalc::roundHalfEven;

// methodByIndex uses the index as the array position, so the rows must stay in index order.
const Method kMethods[3] = {
    {0, "慢剪", "ZJ_MJMCJ", "ZJ_MJNJL", "ZJ_MJ_X", "ZJ_MJ_Y"},
    {1, "快剪", "ZJ_KJMCJ", "ZJ_KJNJL", "ZJ_KJ_X", "ZJ_KJ_Y"},
    {2, "固结快剪", "ZJ_GKMCJ", "ZJ_GKNJL", "ZJ_GK_X", "ZJ_GK_Y"},
};

// The grids' blank-if-zero rule: a value whose single-precision image is
// below 1e-6 (zero and negatives included) leaves the cell empty.
Cell blankIfZero(const Cell& c) {
  // The finite test is needed for NaN, which would pass the comparison with 1e-6 as not smaller.
  if (!c || !std::isfinite(*c) || static_cast<float>(*c) < 1e-6f) return std::nullopt;
  return c;
}

// A typed value counts as given when its single-precision image is above 1e-6.
bool given(const Cell& c) { return c && static_cast<float>(*c) > 1e-6f; }

Cell difference(const Cell& a, const Cell& b, int decimals) {
  if (!a || !b) return std::nullopt;
  // Rounding comes before blanking: a difference of 0.004 at 2 places becomes 0.00 and leaves the
  // cell empty.
  return blankIfZero(roundHalfEven(*a - *b, decimals));
}
Cell sum(const Cell& a, const Cell& b, int decimals) {
  if (!a || !b) return std::nullopt;
  return blankIfZero(roundHalfEven(*a + *b, decimals));
}

constexpr float kStartAbove = 0.1f;  // kPa: where the drawn line begins
constexpr float kSearchStep = 5.0f;  // kPa
constexpr float kLargestOnChart = 1.0e5f;  // kPa
}  // namespace

const Method* methodByIndex(int index) { return index >= 0 && index < 3 ? &kMethods[index] : nullptr; }

const Method* methodByText(const QString& text) {
  for (const Method& m : kMethods)
    if (text == QString::fromUtf8(m.text)) return &m;
  return nullptr;
}

Cell shearStress(double coefficient, int unitFlag, const Cell& area, const Cell& reading) {
  if (!reading) return std::nullopt;
  const double c = static_cast<double>(static_cast<float>(coefficient));
  double tau = 0.0;
  if (isForceCoefficient(unitFlag)) {
    // Written as a negation so that a NaN area is refused along with zero and negative ones.
    if (!area || !(*area > 0.0)) return std::nullopt;
    // The 10 turns N/cm² into kPa: C = 2, R = 30 and A = 30 cm² give 2 · 30 · 10 / 30 = 20 kPa.
    tau = c * *reading * 10.0 / *area;
  } else {
    tau = c * *reading;
  }
  if (!std::isfinite(tau)) return std::nullopt;
  return roundHalfEven(tau, 2);
}

StressWrite stressAction(double coefficient, int unitFlag, const Cell& area, const Cell& reading, Cell* stress) {
  // On Keep, *stress is left untouched. An area that is present but zero gets past this test,
  // yields no stress and so clears the cell.
  if (!reading || (isForceCoefficient(unitFlag) && !area)) return StressWrite::Keep;
  *stress = blankIfZero(shearStress(coefficient, unitFlag, area, reading));
  return *stress ? StressWrite::Write : StressWrite::Clear;
}

Cell moistureContent(const Cell& wet, const Cell& dry) {
  if (!wet || !dry || *dry == 0.0) return std::nullopt;
  const double w = (*wet - *dry) / *dry * 100.0;
  if (!std::isfinite(w)) return std::nullopt;
  return blankIfZero(roundHalfEven(w, 1));
}

MoistureRow recalcMoisture(const MoistureRow& in, MoistureEdit edit) {
  MoistureRow out = in;
  if (edit == MoistureEdit::Other) return out;
  // The thresholds look at the cells as they were before this edit's writes.
  const bool tareGiven = given(in.tare);
  // A tin change runs this block and then the next, which works on the net masses just formed
  // here. Tare 20, wet gross 50 and dry gross 45 give net masses 30 and 25 and a moisture of 20.0.
  if (edit == MoistureEdit::GrossMass || edit == MoistureEdit::Tin) {
    Cell dry, wet;
    const bool haveDry = given(in.dryGross);
    const bool haveWet = given(in.wetGross);
    // A gross mass that is not given leaves its net mass alone; one that is given without a tare
    // empties it.
    if (haveDry) out.dry = dry = difference(in.dryGross, in.tare, 2);
    if (haveWet) out.wet = wet = difference(in.wetGross, in.tare, 2);
    out.moisture = haveDry && haveWet ? moistureContent(wet, dry) : std::nullopt;
  }
  if (edit == MoistureEdit::NetMass || edit == MoistureEdit::Tin) {
    // Reads out, not in, so that after a tin change the gross mass follows the new net mass, or a
    // typed net mass where no gross was given.
    if (given(out.dry) && tareGiven) out.dryGross = sum(in.tare, out.dry, 2);
    if (given(out.wet) && tareGiven) out.wetGross = sum(in.tare, out.wet, 2);
    out.moisture = moistureContent(out.wet, out.dry);
  }
  return out;
}

DensityResult consolidatedDensity(double mass, double volume, double settlement, std::optional<double> ringArea) {
  DensityResult r;
  double lost = 0.0;
  // A settlement this close to zero counts as none, and the ring area is then not needed.
  if (std::fabs(settlement) > 1e-9) {
    if (!ringArea) {
      r.message = QStringLiteral("没有环刀面积,无法按固结沉降量修正体积,密度未计算");
      return r;
    }
    // Settlement in mm becomes cm: 0.5 mm on 30 cm² takes off 1.5 cm³, so 117 g in 60 cm³ gives
    // 117 / 58.5 = 2.00.
    lost = settlement / 10.0 * *ringArea;
  }
  const double v = volume - lost;
  if (!(v > 0.0) || !(mass > 0.0)) return r;
  const double rho = mass / v;
  if (!std::isfinite(rho)) return r;
  r.density = physcalc::asWritten(rho, 2);
  return r;
}

bool chartAxes(const QVector<float>& pressures, const QVector<float>& strengths, ChartAxes* axes) {
  const int n = static_cast<int>(std::min(pressures.size(), strengths.size()));
  if (n < 2) return false;
  float maxP = 0.0f, maxS = 0.0f;
  for (int i = 0; i < n; ++i) {
    // A value that is not finite is passed over here but still counts towards the two points
    // required above.
    if (std::isfinite(pressures[i])) maxP = std::max(maxP, pressures[i]);
    if (std::isfinite(strengths[i])) maxS = std::max(maxS, strengths[i]);
  }
  // No sample sheared in the laboratory reaches a megapascal: a larger value
  // (a label pasted into a reading) draws no chart, so the steps, and the
  // line's search along them, stay a few thousand at most.
  if (maxP > kLargestOnChart || maxS > kLargestOnChart) return false;
  auto steps = [](float maxValue) {
    // The loops below correct a quotient that single-precision division put on the wrong side of a
    // whole step. A maximum of 260 gives 6 steps (300 kPa), 80 gives the least, 2.
    int k = std::max(2, static_cast<int>(std::ceil(maxValue / 50.0f)));
    while (k > 2 && 50.0f * float(k - 1) >= maxValue) --k;
    while (50.0f * float(k) < maxValue) ++k;
    return k;
  };
  axes->nx = steps(maxP);
  axes->ny = steps(maxS);
  axes->xLength = 50.0f * axes->nx;
  axes->yLength = 50.0f * axes->ny;
  axes->textHeight = axes->xLength / 25.0f;
  return true;
}

bool envelopeEnds(float slope, float intercept, const ChartAxes& axes, QPointF* start, QPointF* end) {
  if (!std::isfinite(slope) || !std::isfinite(intercept) || axes.xLength <= 0.0f) return false;
  float x1 = 0.0f;
  // For y = 0.5x - 10 the search passes x = 20, where y is 0, and starts the line at (25, 2.5).
  while (!(slope * x1 + intercept > kStartAbove)) {
    x1 += kSearchStep;
    if (x1 > axes.xLength) return false;
  }
  float x2 = axes.xLength;
  // Steps back from the right edge while the line is at or above the top: y = x + 50 on a 200 by
  // 200 chart ends at x = 145, since 150 gives exactly 200. The outputs are set only once both
  // ends are found.
  while (!(slope * x2 + intercept < axes.yLength)) {
    x2 -= kSearchStep;
    if (x2 <= x1) return false;
  }
  *start = QPointF(x1, slope * x1 + intercept);
  *end = QPointF(x2, slope * x2 + intercept);
  return true;
}

void nudgeAngle(double angleDegrees, int direction, QPointF* start, QPointF* end) {
  const double angle = angleDegrees + direction * spinStep();
  const float x1 = static_cast<float>(start->x()), y1 = static_cast<float>(start->y());
  const float x2 = static_cast<float>(end->x());
  const float t = static_cast<float>(std::tan(angle / 180.0 * text::kPiCutAfterSevenDecimals));
  // The line turns about its start and the end keeps its x: from (0, 10) to x = 100, going from
  // 44.9° to 45.0° puts the end at about y = 110.
  const float y2 = y1 + t * (x2 - x1);
  *end = QPointF(x2, y2);
}

void nudgeCohesion(int direction, QPointF* start, QPointF* end) {
  // The same shift at both ends keeps the slope, so only the cohesion changes.
  const float d = direction * 0.1f;
  start->setY(static_cast<float>(start->y()) + d);
  end->setY(static_cast<float>(end->y()) + d);
}

// Cohesion is the line carried back to zero pressure: (25, 2.5) and (100, 40) have slope 0.5 and
// give 2.5 - 12.5 = -10. A vertical line leaves both outputs untouched.
bool lineResults(const QPointF& start, const QPointF& end, double* angle, double* cohesion) {
  const double dx = end.x() - start.x(), dy = end.y() - start.y();
  if (dx == 0.0) return false;
  *angle = curves::envelopeAngle(std::atan2(dy, dx) * 57.295776);
  *cohesion = start.y() - dy / dx * start.x();
  return std::isfinite(*angle) && std::isfinite(*cohesion);
}

int codePageLength(const QString& text) {
  int n = 0;
  // Counts UTF-16 units, so a character held as a surrogate pair adds 4.
  for (const QChar ch : text) n += ch.unicode() < 0x80 ? 1 : 2;
  return n;
}

}  // namespace shearcalc
