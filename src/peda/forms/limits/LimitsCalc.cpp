/*
 * Works out liquid limit, plastic limit and plasticity index from test readings, and recomputes
 * and checks the rows they come from. Cone readings become points on a logarithmic chart, a line
 * is built through them graphically or by least squares, and coneLimits reads the moistures off
 * that line. Cup readings first need an axis from cupAxis, and that same axis must serve for the
 * points and for reading the limit back. overallLimits then merges the methods' values into what
 * is to be stored. The functions keep no state between calls; a missing result comes back as an
 * empty optional, a zero or an unset field.
 */
#include "peda/forms/limits/LimitsCalc.h"

#include <algorithm>
#include <cmath>

#include "peda/formview/FormCalc.h"
#include "peda/formview/LeastSquaresLine.h"
#include "platform/text/Numbers.h"

namespace limitscalc {

namespace {

// Limits at or below this count as not determined, so a stored zero is treated like a missing
// value.
constexpr double kPresent = 1e-5;

bool present(double v) { return std::isfinite(v) && v > kPresent; }
bool finite(ChartPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Segment& s) { return finite(s.a) && finite(s.b); }

// Callers that do not want a reason may pass null.
void say(QString* why, const QString& text) {
  if (why) *why = text;
}

QString msgNeedThreePoints() { return QStringLiteral("请选取三组数据!"); }
QString msgNoConstruction() { return QStringLiteral("所选数据点不能构成直线(入土深度或含水率相同、直线平行),无法求界限含水率!"); }

// Crossing of the unbounded lines through two segments; none when parallel.
std::optional<ChartPoint> crossing(const Segment& s, const Segment& t) {
  const double dx1 = double(s.b.x) - s.a.x, dy1 = double(s.b.y) - s.a.y;
  const double dx2 = double(t.b.x) - t.a.x, dy2 = double(t.b.y) - t.a.y;
  // The determinant equals the product of both lengths and the sine of the angle between the
  // segments; dividing the lengths out makes the parallel test independent of how long the
  // segments are drawn.
  const double det = dx1 * dy2 - dy1 * dx2;
  // Parallel within single precision: the sine of the angle between them.
  const double lengths = std::hypot(dx1, dy1) * std::hypot(dx2, dy2);
  // A segment of zero length has no direction and is refused along with parallel ones.
  if (lengths <= 0.0 || std::fabs(det) < 1e-6 * lengths) return std::nullopt;
  // u is the position along s, 0 at s.a and 1 at s.b. It is not clamped, so the crossing may lie
  // beyond either segment.
  const double u = ((double(t.a.x) - s.a.x) * dy2 - (double(t.a.y) - s.a.y) * dx2) / det;
  ChartPoint p{float(s.a.x + u * dx1), float(s.a.y + u * dy1)};
  if (!finite(p)) return std::nullopt;
  return p;
}

// The 2 mm point whose moisture is the mean of the trial lines' moistures there.
ChartPoint meanPoint(const TrialCheck& c) {
  // The mean is taken in percent, before the logarithm: 20 and 24 give 22, so x is log10(22) - 1 =
  // 0.342. Averaging the x values would give the geometric mean instead.
  return ChartPoint{std::log10((c.w1 + c.w2) / 2.0f) - 1.0f, coneY(2.0)};
}

// Trial lines that are level have no single moisture at 2 mm; xAtY would just return a.x for them.
bool level(const Segment& s) { return s.a.y == s.b.y; }

// The least-squares line through chart points (each mean the sum of its terms over n).
std::optional<lsq::Line> fitChartLine(const std::vector<ChartPoint>& points) {
  QVector<float> xs, ys;
  for (const ChartPoint& p : points) {
    xs.append(p.x);
    ys.append(p.y);
  }
  return lsq::FitLine(xs, ys);
}

// The fitted line from height yStart to height yEnd, an end beyond the
// chart's moisture range [left, 1] pulled back onto its edge.
std::optional<Segment> fittedSegment(const lsq::Line& fit, float left, float yStart, float yEnd) {
  // Only the start is held to the left edge and only the end to the right one, so yStart must be
  // the height at the low-x end. A rising cone line starts low, a falling flow line starts high.
  Segment s{{fit.x(yStart), yStart}, {fit.x(yEnd), yEnd}};
  if (s.a.x < left) s.a = {left, fit.y(left)};
  if (s.b.x > 1.0f) s.b = {1.0f, fit.y(1.0f)};
  if (!finite(s)) return std::nullopt;
  return s;
}

}  // namespace

QString msgChooseSoilClass() { return QStringLiteral("界限含水率: 请选择土分类,现在默认按照细粒土计算塑限"); }
QString msgRepeatTest() { return QStringLiteral("含水率差值大于2%,请重做试验!"); }

// The cone's mass matters under the highway rule alone; an unknown rule falls back to 17 mm.
double liquidLimitDepth(int rule, bool cone100g) {
  switch (rule) {
    case kRule10mm: return 10.0;
    case kRule22mm: return 22.0;
    case kRuleHighway: return cone100g ? 20.0 : 17.0;
    default: return 17.0;
  }
}

double CalcPlasticLimitDepth(double wL, int soilClass, bool* defaulted) {
  if (defaulted) *defaulted = false;
  if (soilClass == kSoilSandy) return 29.6 - 1.22 * wL + 0.017 * wL * wL - 0.0000744 * std::pow(wL, 3.0);
  // A class that is neither sandy nor fine is computed with the fine formula, and the flag lets
  // the caller tell the user so.
  if (soilClass != kSoilFine && defaulted) *defaulted = true;
  // For wL = 40 the divisor is 20.96 - 7.606 = 13.354 and the depth 40 / 13.354 = 3.0 mm. At about
  // wL = 14.5 the divisor reaches zero, and from there down 2 mm is used.
  const double d = 0.524 * wL - 7.606;
  if (d < 0.000001) return 2.0;
  return wL / d;
}

// The depth depends on the liquid limit only for the 100 g cone under the highway rule, so wL must
// be known first there. In the other cases the flag stays false whatever the soil class.
double plasticLimitDepth(int rule, bool cone100g, double wL, int soilClass, bool* defaulted) {
  if (defaulted) *defaulted = false;
  if (rule == kRuleHighway && cone100g) return CalcPlasticLimitDepth(wL, soilClass, defaulted);
  return 2.0;
}

namespace {
// Bit 6, above the four bits of the rule and the two of the soil class. A choice without it reads
// as the 100 g cone.
constexpr int kCone76gMark = 64;
}
// Example: soil class 2 gives 32 plus the rule, and 64 more for the 76 g cone under the highway
// rule. Under other rules the cone is not recorded, as the depths there do not depend on it. The
// soil class must fit in two bits.
int EncodeLimitChoice(int rule, int soilClass, bool cone100g) {
  return soilClass * 16 + rule + (rule == kRuleHighway && !cone100g ? kCone76gMark : 0);
}
bool decodeCone100g(int choice) { return (choice & kCone76gMark) == 0; }
// Values beyond the known rules come back as the 10 mm rule, so callers receive no rule number
// above kRuleHighway.
int decodeRule(int choice) {
  const int r = choice & 15;
  return r <= kRuleHighway ? r : kRule10mm;
}
int decodeSoilClass(int choice) {
  const int c = (choice >> 4) & 3;
  return c <= kSoilSandy ? c : kSoilNone;
}

// Extends the line beyond its ends. A level segment has no single answer and returns a.x, which
// also avoids dividing by zero; callers that care must test for it beforehand.
float Segment::xAtY(float y) const {
  if (a.y == b.y) return a.x;
  return (y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
}

// The counterpart for a vertical segment returns a.y.
float Segment::yAtX(float x) const {
  if (a.x == b.x) return a.y;
  return (x - a.x) * (b.y - a.y) / (b.x - a.x) + a.y;
}

// ---------------------------------------------------------------- cone chart

float coneScale() { return 2.0f / std::log10(30.0f); }
// Moisture 10 % lies at x = 0 and 100 % at x = 1; coneMoisture is the inverse.
float coneX(double moisture) { return std::log10(static_cast<float>(moisture)) - 1.0f; }
// Depth 1 mm lies at height 0 and 30 mm at height 2, which puts 2 mm at about 0.408.
float coneY(double depth) { return coneScale() * std::log10(static_cast<float>(depth)); }
double coneMoisture(float x) { return std::pow(10.0f, x + 1.0f); }

double coneFirstMoistureTick(double lowestMoisture) {
  // Written as a negation so that NaN also yields 10. Below that the tick is the whole percent
  // underneath, at least 1: 7.6 gives 7 and 0.3 gives 1.
  if (!(lowestMoisture < 10.0)) return 10.0;
  return std::max(1.0, std::floor(lowestMoisture));
}

// Readings that are zero, negative or NaN have no logarithm and are dropped, as is the surplus of
// the longer list. The result can thus be shorter than the input, and the line builders refuse
// anything but three points.
std::vector<ChartPoint> conePoints(const std::vector<float>& depths, const std::vector<float>& moistures) {
  std::vector<ChartPoint> out;
  const size_t n = std::min(depths.size(), moistures.size());
  for (size_t i = 0; i < n; ++i)
    if (depths[i] > 0.0f && moistures[i] > 0.0f) out.push_back({coneX(moistures[i]), coneY(depths[i])});
  return out;
}

// Runs the line through a and b down to the 2 mm height and keeps b as its upper end. Level and
// vertical lines are refused, since both slopes are divided by below.
std::optional<Segment> segmentAt2mm(ChartPoint a, ChartPoint b) {
  if (!finite(a) || !finite(b) || a.y == b.y || a.x == b.x) return std::nullopt;
  float y1 = coneY(2.0);
  float x1 = b.x - (b.y - y1) * (b.x - a.x) / (b.y - a.y);
  // Left of x = 0 the chart ends, so the start moves to that edge and takes the line's height
  // there. With a = (0.1, 0.8) and b = (0.6, 1.6) the 2 mm height falls at x = -0.145, so the
  // start becomes (0, 0.64).
  if (x1 < 0.0f) {
    x1 = 0.0f;
    y1 = b.y - (b.x - 0.0f) * (b.y - a.y) / (b.x - a.x);
  }
  Segment s{{x1, y1}, b};
  if (!finite(s)) return std::nullopt;
  return s;
}

std::optional<TrialCheck> trialCheck(const Segment& trial1, const Segment& trial2) {
  if (level(trial1) || level(trial2)) return std::nullopt;
  const float y2 = coneY(2.0);
  TrialCheck c;
  c.w1 = static_cast<float>(coneMoisture(trial1.xAtY(y2)));
  c.w2 = static_cast<float>(coneMoisture(trial2.xAtY(y2)));
  if (!std::isfinite(c.w1) || !std::isfinite(c.w2) || c.w1 <= 0.0f || c.w2 <= 0.0f) return std::nullopt;
  // More than two percentage points apart raises the warning, exactly two does not. The flag does
  // not stop the construction; it is up to the caller to act on it.
  c.warning = std::fabs(c.w1 - c.w2) > 2.0f;
  return c;
}

// The order of the points matters: the third is the common upper end of both trial lines and of
// the final one. With no points at all the reason is left empty, as nothing has been entered yet.
std::optional<ConeConstruction> buildGraphical(const std::vector<ChartPoint>& points, QString* why) {
  if (points.size() != 3) {
    say(why, points.empty() ? QString() : msgNeedThreePoints());
    return std::nullopt;
  }
  const auto t1 = segmentAt2mm(points[0], points[2]);
  const auto t2 = segmentAt2mm(points[1], points[2]);
  if (!t1 || !t2) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  const auto check = trialCheck(*t1, *t2);
  if (!check) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  // The final line replaces the two trial lines by one through their mean moisture at 2 mm, still
  // ending at the third point.
  const auto final = segmentAt2mm(meanPoint(*check), points[2]);
  if (!final) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  return ConeConstruction{*t1, *t2, *final, *check};
}

std::optional<Segment> buildLeastSquares(const std::vector<ChartPoint>& points, QString* why) {
  if (points.size() != 3) {
    say(why, points.empty() ? QString() : msgNeedThreePoints());
    return std::nullopt;
  }
  const auto fit = fitChartLine(points);
  if (!fit) {
    say(why, QString());  // no spread or no covariance: no line, no message
    return std::nullopt;
  }
  // The line is drawn from 2 mm to 25 mm, cut at 10 % and 100 % moisture. No trial lines exist
  // here, so there is no difference to warn about.
  return fittedSegment(*fit, 0.0f, coneY(2.0), coneY(25.0));
}

// Used with a trial line that has been moved: the final line passes through the crossing of both
// trial lines and their mean point at 2 mm. The check is filled in as soon as it succeeds, even if
// no final line follows.
std::optional<Segment> relayFinalLine(const Segment& moved, const Segment& partner, TrialCheck* check, QString* why) {
  const auto c = trialCheck(moved, partner);
  if (check && c) *check = *c;
  const auto a = c ? crossing(moved, partner) : std::nullopt;
  if (!c || !a) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  const ChartPoint m = meanPoint(*c);
  // The line must get deeper with moisture to be a cone line.
  if (a->x == m.x || (a->y - m.y) / (a->x - m.x) <= 0.0f) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  auto yAt = [&](float x) { return (x - m.x) * (a->y - m.y) / (a->x - m.x) + m.y; };
  std::optional<ChartPoint> start, end;
  const float yStart = coneY(1.1), yEnd = coneY(25.0);
  // The line rises, so the first moisture tried that lies above 1.1 mm is the lowest such step.
  // With m = (0.3, 0.408) and the crossing at (0.6, 1.6), 12 and 15 are still too low and the line
  // starts at 18 %.
  for (int w = 12; w <= 100 && !start; w += 3) {
    const float x = std::log10(static_cast<float>(w)) - 1.0f;
    if (yAt(x) > yStart) start = ChartPoint{x, yAt(x)};
  }
  // The same search from the wet end, for the highest step below 25 mm. In that example 49 lies
  // above it and 44 is taken.
  for (int w = 89; w > 0 && !end; w -= 5) {
    const float x = std::log10(static_cast<float>(w)) - 1.0f;
    if (yAt(x) < yEnd) end = ChartPoint{x, yAt(x)};
  }
  // A steep line can miss every step between the two heights, or find its start beyond its end;
  // neither can be drawn.
  if (!start || !end || !(start->x < end->x)) {
    say(why, msgNoConstruction());
    return std::nullopt;
  }
  return Segment{*start, *end};
}

std::optional<Segment> rebuildFinalLine(const Segment& trial1, const Segment& trial2, TrialCheck* check,
                                        QString* why) {
  const auto c = trialCheck(trial1, trial2);
  if (check && c) *check = *c;
  // Each step runs only if the one before gave a value, so c and a may be dereferenced where they
  // are used.
  const auto a = c ? crossing(trial1, trial2) : std::nullopt;
  // Unlike relayFinalLine, the line ends at the crossing itself and starts at 2 mm or at the 10 %
  // edge.
  const auto s = a ? segmentAt2mm(meanPoint(*c), *a) : std::nullopt;
  if (!s) say(why, msgNoConstruction());
  return s;
}

ConeLimits coneLimits(const Segment& line, int rule, bool cone100g, int soilClass) {
  ConeLimits out;
  if (!finite(line)) return out;
  // The liquid limit is read first because the plastic limit depth may be computed from it. A
  // moisture that is not finite leaves its limit at the initial value.
  const float xL = line.xAtY(coneY(liquidLimitDepth(rule, cone100g)));
  const auto wL = static_cast<float>(coneMoisture(xL));
  const double hp = plasticLimitDepth(rule, cone100g, wL, soilClass, &out.defaultedSoilClass);
  const auto wP = static_cast<float>(coneMoisture(line.xAtY(coneY(hp))));
  if (std::isfinite(wL)) out.liquid = wL;
  if (std::isfinite(wP)) out.plastic = wP;
  return out;
}

std::optional<Segment> coneDefaultLine(const std::vector<ChartPoint>& points, int drawMode, QString* why) {
  // Mode 1 is the least-squares line; any other value gives the graphical construction.
  if (drawMode == 1) return buildLeastSquares(points, why);
  const auto c = buildGraphical(points, why);
  if (!c) return std::nullopt;
  return c->final;
}

// ---------------------------------------------------------------- cup chart

float cupX(double blows) { return std::log10(static_cast<float>(blows)) - 1.0f; }

// Moisture is linear on this chart, unlike the cone's: ymin lies at height 0 and ymax at
// kCupHeight. CupAxis::moisture undoes it.
float CupAxis::y(double moisture) const {
  return (static_cast<float>(moisture) - ymin) * kCupHeight / (ymax - ymin);
}

double CupAxis::moisture(float chartY) const { return chartY / kCupHeight * (ymax - ymin) + ymin; }

std::optional<CupAxis> cupAxis(const std::vector<float>& moistures) {
  if (moistures.size() < 2) return std::nullopt;
  float lowest = 100.0f, highest = 0.0f;
  for (float w : moistures) {
    // A single moisture that is not finite refuses the whole axis, so cupPoints need not test for
    // it.
    if (!std::isfinite(w)) return std::nullopt;
    lowest = std::min(lowest, w);
    highest = std::max(highest, w);
  }
  const float spread = highest - lowest;
  CupAxis axis;
  // The lines of 2 % each grow two at a time until they hold the spread. Cup
  // points lie within a few tens of percent of each other: a spread of
  // thousands (a mass typed in the wrong cell) gives no chart, and the count
  // is worked out, not walked to.
  if (!(spread * 1.15f <= 2.0f * static_cast<float>(kCupMostLines))) return std::nullopt;
  // Lines needed for the spread plus 15 % of margin, at 2 % each. A spread of 30 needs 17.25;
  // starting from 7, the next line adds 12 and gives 19. The two loops after it settle the count
  // where rounding left it a step off.
  const float wanted = spread * 1.15f / 2.0f;
  if (wanted > static_cast<float>(axis.n)) axis.n += 2 * static_cast<int>(std::ceil((wanted - float(axis.n)) / 2.0f));
  while (axis.n > 7 && !(spread * 1.15f > 2.0f * static_cast<float>(axis.n - 2))) axis.n -= 2;
  while (spread * 1.15f > 2.0f * static_cast<float>(axis.n)) axis.n += 2;
  const float width = 2.0f * static_cast<float>(axis.n);
  // The spare width is shared between both sides and the lower end cut to a whole percent. With 7
  // lines and moistures from 30 to 40 the width is 14, so the axis runs from 28 to 42.
  axis.ymin = std::trunc(lowest - (width - spread) / 2.0f);
  axis.ymax = axis.ymin + width;
  return axis;
}

// The axis must be the one built from these moistures. A blow count of zero or less has no
// logarithm, so its point is left out, though its moisture has still shaped the axis.
std::vector<ChartPoint> cupPoints(const std::vector<float>& moistures, const std::vector<float>& blows,
                                  const CupAxis& axis) {
  std::vector<ChartPoint> out;
  const size_t n = std::min(moistures.size(), blows.size());
  for (size_t i = 0; i < n; ++i)
    if (blows[i] > 0.0f) out.push_back({cupX(blows[i]), axis.y(moistures[i])});
  return out;
}

std::optional<Segment> fitFlowLine(const std::vector<ChartPoint>& points) {
  const auto fit = fitChartLine(points);
  if (!fit) return std::nullopt;
  // The line spans the chart from 14/15 of its height down to 1/15 and is cut at 5 and at 100
  // blows.
  return fittedSegment(*fit, std::log10(5.0f) - 1.0f, 14.0f / 15.0f * kCupHeight, 1.0f / 15.0f * kCupHeight);
}

// The liquid limit is the moisture at 25 blows; 0.0 means that none could be read.
double cupLiquidLimit(const Segment& line, const CupAxis& axis) {
  const float y25 = line.yAtX(cupX(25.0));
  const double w = axis.moisture(y25);
  return std::isfinite(w) ? w : 0.0;
}

std::vector<ChartPoint> cupStoredPoints(const Segment& line) {
  const float y25 = line.yAtX(cupX(25.0));
  // After the line's two ends come the ends of the level reading line, from 5 blows to 25 at the
  // height of the limit.
  return {line.a, line.b, {cupX(5.0), y25}, {cupX(25.0), y25}};
}

double cupLimitFromPoints(const std::vector<float>& moistures, const std::vector<float>& blows) {
  const auto axis = cupAxis(moistures);
  if (!axis) return 0.0;
  const auto line = fitFlowLine(cupPoints(moistures, blows, *axis));
  return line ? cupLiquidLimit(*line, *axis) : 0.0;
}

// ---------------------------------------------------------------- stored lines

pointlist::Texts storedLineTexts(const std::vector<ChartPoint>& points) {
  QVector<QPointF> list;
  for (const ChartPoint& p : points) list.append(QPointF(p.x, p.y));
  return pointlist::FormatPoints(list);
}

std::optional<std::vector<ChartPoint>> storedLine(const QString& x, const QString& y, int count) {
  // Both texts must hold exactly the expected number of values before they are parsed, so a
  // damaged or differently shaped list gives no line rather than a partial one.
  if (pointlist::CountValues(x) != count || pointlist::CountValues(y) != count) return std::nullopt;
  const QVector<QPointF> list = pointlist::ParsePoints(x, y);
  if (list.size() != count) return std::nullopt;
  std::vector<ChartPoint> out;
  for (const QPointF& p : list) {
    const ChartPoint c{static_cast<float>(p.x()), static_cast<float>(p.y())};
    if (!finite(c)) return std::nullopt;
    out.push_back(c);
  }
  return out;
}

// Equal keys mean the readings agree to four decimals. The semicolon keeps the lists apart, so
// moving a value from one to the other changes the key.
QString pointsKey(const std::vector<float>& first, const std::vector<float>& second) {
  if (first.empty() && second.empty()) return {};
  QStringList a, b;
  for (float v : first) a << text::formatFixed(v, 4);
  for (float v : second) b << text::formatFixed(v, 4);
  return a.join(QLatin1Char(',')) + QLatin1Char(';') + b.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- record rows

namespace {
physcalc::Cell recordMoisture(double wet, double dry, QString*) {
  // The moisture is a percentage of the dry mass, so without one there is nothing to divide by.
  // Wet 25.30 and dry 20.00 give 26.50.
  if (dry <= physcalc::kBlank) return std::nullopt;
  return physcalc::blankUnlessPositive(physcalc::roundHalfEven((wet - dry) / dry * 100.0, 2));
}
}  // namespace

QString recordTable(RecordKind kind) {
  switch (kind) {
    case RecordKind::Cone: return QStringLiteral("JieXianLHCDRec");
    case RecordKind::Cup: return QStringLiteral("JieXianDSYRec");
    case RecordKind::Thread: return QStringLiteral("JieXianCTRec");
    case RecordKind::Direct: return QStringLiteral("JieXianZJRec");
  }
  return {};
}

QString fieldPrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::Cone: return QStringLiteral("LHCD_");
    case RecordKind::Cup: return QStringLiteral("DSY_");
    case RecordKind::Thread: return QStringLiteral("CT_");
    case RecordKind::Direct: return QStringLiteral("ZJ_");
  }
  return {};
}

QStringList tinFields(RecordKind kind) {
  const QString p = fieldPrefix(kind);
  // The order is a contract: number, tare, gross wet, gross dry, net wet, net dry, moisture.
  // recordColumn and the grid code address these by index.
  return {p + QStringLiteral("HBH"), p + QStringLiteral("HZL"),  p + QStringLiteral("HZST"), p + QStringLiteral("HZGT"),
          p + QStringLiteral("STZL"), p + QStringLiteral("GTZL"), p + QStringLiteral("HSL")};
}

physcalc::ContainerColumn recordColumn(RecordKind kind, const QString& field) {
  using C = physcalc::ContainerColumn;
  static const C order[] = {C::Number, C::Tare, C::ContainerBefore, C::ContainerAfter, C::Before, C::After};
  const QStringList f = tinFields(kind);
  for (int i = 0; i < 6; ++i)
    if (field.compare(f[i], Qt::CaseInsensitive) == 0) return order[i];
  // The moisture, field 6, also ends up here, so a caller that needs to recognise it must compare
  // the name itself.
  return C::Other;
}

QString msgTinTableFailed() { return QStringLiteral("打不开铝盒的数据库表"); }
QString msgTinMissing() { return QStringLiteral("铝盒表中没有盒号为 %1 的铝盒"); }

physcalc::RowOutcome<physcalc::ContainerRow> recalcRecordRow(RecordKind kind, const physcalc::ContainerRow& in,
                                                              physcalc::ContainerColumn edited, const QString& tin,
                                                              const physcalc::ContainerLookup& lookup) {
  physcalc::ContainerRules rules;
  const bool fine = kind == RecordKind::Thread || kind == RecordKind::Direct;
  rules.massDecimals = fine ? 3 : 2;
  // The tin's mass as the tin table gives it (to the milligram), in every method.
  rules.tareDecimals = 3;
  rules.result = &recordMoisture;
  // A weighing cleared takes the moisture with it: the determination leaves
  // the line and the average, as the moisture forms take it out.
  rules.clearWithReading = true;
  // A determination keeps the tin's mass it was weighed with: a tin weighed
  // again for later work reaches it only when its number is typed again.
  rules.tareAsWeighed = true;
  rules.tableFailed = msgTinTableFailed();
  rules.numberMissing = msgTinMissing();
  // A tin the table lacks is told in the pane, as the moisture form tells it:
  // a box would take the next reading typed into the sheet.
  return physcalc::recalcContainerRow(in, edited, tin, lookup, rules);
}

// ---------------------------------------------------------------- row checks

namespace {
// Must agree with massDecimals in recalcRecordRow, or the checks would round masses differently
// from the row they judge.
int rowMassDecimals(RecordKind kind) { return kind == RecordKind::Thread || kind == RecordKind::Direct ? 3 : 2; }
bool negative(const physcalc::Cell& c) { return c && *c < -physcalc::kBlank; }
// A soil mass as the row gives it: typed or computed, else its gross mass less the tin.
physcalc::Cell rowSoilMass(const physcalc::Cell& net, const physcalc::Cell& gross, const physcalc::Cell& tare, int decimals) {
  if (net) return net;
  // Without a tin mass the gross mass says nothing about the soil, so no value is given. Gross
  // 45.30 less tare 20.12 gives 25.18.
  if (gross && tare && *tare > physcalc::kBlank) return physcalc::roundHalfEven(*gross - *tare, decimals);
  return std::nullopt;
}
}  // namespace

QString methodName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Cone: return QStringLiteral("联合测定法");
    case RecordKind::Cup: return QStringLiteral("碟式仪法");
    case RecordKind::Thread: return QStringLiteral("搓条法");
    case RecordKind::Direct: return QStringLiteral("液限直接测定");
  }
  return {};
}

QString pointReadingField(RecordKind kind) {
  switch (kind) {
    case RecordKind::Cone: return QStringLiteral("LHCD_XCSD");
    case RecordKind::Cup: return QStringLiteral("DSY_JS");
    // Thread rolling and the direct method have no chart, and the empty name tells callers to skip
    // the check of the reading.
    default: return {};
  }
}

QString msgNegativeReading(RecordKind kind, double value) {
  return kind == RecordKind::Cone
             ? QStringLiteral("入土深度%1不能为负,该点不参与曲线和液限、塑限计算").arg(text::shortestText(value))
             : QStringLiteral("击数%1不能为负,该点不参与曲线和液限计算").arg(text::shortestText(value));
}

// Computes the moisture from the masses alone, ignoring the one in the row, so that typedMoisture
// can compare the two. A negative soil mass gives no value.
physcalc::Cell massMoisture(RecordKind kind, const physcalc::ContainerRow& row) {
  const int md = rowMassDecimals(kind);
  const physcalc::Cell wet = rowSoilMass(row.before, row.containerBefore, row.tare, md);
  const physcalc::Cell dry = rowSoilMass(row.after, row.containerAfter, row.tare, md);
  if (!wet || !dry || negative(wet) || negative(dry)) return std::nullopt;
  return recordMoisture(*wet, *dry, nullptr);
}

std::optional<TypedMoisture> typedMoisture(RecordKind kind, const physcalc::ContainerRow& row) {
  const physcalc::Cell computed = massMoisture(kind, row);
  // Half a unit of the second decimal is the tolerance, so a typed value that merely repeats the
  // computed one is not reported.
  if (!row.result || !computed || std::fabs(*row.result - *computed) < 0.005) return std::nullopt;
  return TypedMoisture{*row.result, *computed};
}

QString msgTypedMoisture(const TypedMoisture& t) {
  return QStringLiteral("含水率%1为输入值,由质量算得%2,以输入值为准").arg(text::formatFixed(t.typed, 2), text::formatFixed(t.computed, 2));
}

RowFaults rowFaults(RecordKind kind, const physcalc::ContainerRow& row) { return physcalc::tinFaults(row, rowMassDecimals(kind)); }

// ---------------------------------------------------------------- overall limits

bool MethodValues::anyLiquid() const { return present(coneLiquid) || present(cupLiquid) || present(directLiquid); }
bool MethodValues::anyPlastic() const { return present(conePlastic) || present(threadPlastic); }

// A limit is cleared only if some method had a value before and none has now. If there was none
// before either, the action stays at its default, so a limit that did not come from these methods
// is not cleared.
OverallLimits overallLimits(const MethodValues& now, const MethodValues& before) {
  OverallLimits out;
  double sum = 0.0;
  int count = 0;
  // Averages just the methods that have a result: 30.0 and 32.0 with the third missing give 31.00.
  for (double v : {now.coneLiquid, now.cupLiquid, now.directLiquid})
    if (present(v)) {
      sum += v;
      ++count;
    }
  if (count > 0)
    out.liquid = {Write::Set, physcalc::roundHalfEven(sum / count, 2)};
  else if (before.anyLiquid())
    out.liquid.action = Write::Clear;

  // With cone 18 and thread 20 the plastic limit is 19.00, or 20.00 if the thread result stands
  // alone. Without a thread result the cone's value is used whatever threadAlone says.
  const bool cone = present(now.conePlastic), thread = present(now.threadPlastic);
  if (thread && now.threadAlone)
    out.plastic = {Write::Set, physcalc::roundHalfEven(now.threadPlastic, 2)};
  else if (cone && thread)
    out.plastic = {Write::Set, physcalc::roundHalfEven((now.conePlastic + now.threadPlastic) / 2.0, 2)};
  else if (cone || thread)
    out.plastic = {Write::Set, physcalc::roundHalfEven(cone ? now.conePlastic : now.threadPlastic, 2)};
  else if (before.anyPlastic())
    out.plastic.action = Write::Clear;

  // The index needs both limits set in this pass. A wet limit that does not exceed the plastic one
  // clears it.
  if (out.liquid.action == Write::Set && out.plastic.action == Write::Set) {
    if (const physcalc::Cell ip = plasticityIndex(out.liquid.value, out.plastic.value))
      out.index = {Write::Set, *ip};
    else
      out.index.action = Write::Clear;
  } else if (out.liquid.action == Write::Clear || out.plastic.action == Write::Clear) {
    // With one limit gone, an index stored earlier no longer has a basis.
    out.index.action = Write::Clear;
  }
  return out;
}

double ConeLimits::index() const {
  // Both limits are rounded before subtracting, so the index matches the figures shown: 35.126 and
  // 18.134 give 35.13 - 18.13 = 17.00, not 16.99.
  return plasticityIndex(physcalc::asWritten(liquid, 2), physcalc::asWritten(plastic, 2)).value_or(0.0);
}

physcalc::Cell plasticityIndex(double wl, double wp) {
  // The negated comparisons also turn NaN away. The result is either a positive index or none,
  // never zero.
  if (!(wl > kPresent && wp > kPresent)) return std::nullopt;
  const double ip = physcalc::roundHalfEven(wl - wp, 2);
  if (!(ip > kPresent)) return std::nullopt;
  return ip;
}

}  // namespace limitscalc
