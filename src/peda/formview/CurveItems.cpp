/*
 * Turns drawn curves into the values and texts of the grading, compaction and shear forms. For
 * grading, gradingReader pairs a curve with the measured points it still keeps; gradingValues then
 * takes fractions and diameters from the curve itself, but the soil name through the reader, which
 * prefers stored percents. No function keeps state between calls, and a CurveReader only points at
 * its curve, so the curve must outlive it.
 */
#include "peda/formview/CurveItems.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "peda/formview/SplineCalc.h"

namespace curves {

double roundDecimals(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return std::strtod(buf, nullptr);
}

QString formatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return QString();
  QString s = QString::number(v, 'f', decimals);
  // At two decimals -0.004 prints as "-0.00" and loses its sign, while -0.006 rounds to -0.01 and
  // keeps it.
  if (s.startsWith(QLatin1Char('-')) && roundDecimals(v, decimals) == 0.0) s.remove(0, 1);
  return s;
}

QString formatOrBlank(double v, int decimals) {
  // Negative values are blank too, but a small positive one such as 0.004 still shows as "0.00".
  if (!std::isfinite(v) || v < 1e-6) return QString();
  return formatFixed(v, decimals);
}

// ------------------------------------------------------------ grading

namespace {

std::optional<double> yAt(const SplineCalc& curve, double sizeMm) {
  double y = 0.0;
  if (!curve.FirstYAtX(-std::log10(sizeMm), &y, true)) return std::nullopt;
  return y;
}

// Returns 0 when the curve never reaches the fraction; gradingValues relies on that to leave Cu
// and Cc at 0. A fraction of 0.6 is looked up at y = 1.5.
double diameterAt(const SplineCalc& curve, double fraction) {
  double x = 0.0;
  if (!curve.FirstXAtY(fraction * kGradingHeight, &x)) return 0.0;
  return std::pow(10.0, -x);
}

}  // namespace

bool CurveReader::HasCurve() const { return m_curve && m_curve->HasSamples(); }

namespace {
// Sizes are compared by ratio, so the tolerance is equally tight for 200 mm and 0.005 mm; the sign
// tests keep log10 away from zero.
bool sameGradingSize(double a, double b) { return a > 0.0 && b > 0.0 && std::fabs(std::log10(a / b)) < 1e-5; }
}  // namespace

QVector<QPointF> MeasuredPointsOnCurve(const QVector<QPointF>& measured, const QVector<QPointF>& controlPoints) {
  QVector<QPointF> kept;
  for (const QPointF& m : measured)
    for (const QPointF& c : controlPoints)
      if (std::fabs(std::log10(m.x() / c.x())) < 1e-4 && std::fabs(m.y() - c.y()) < 0.005) {
        // One matching control point is enough; stopping here keeps a measured point from being
        // added twice.
        kept.append(m);
        break;
      }
  return kept;
}

CurveReader gradingReader(const SplineCalc& curve, const QVector<QPointF>& measured) {
  QVector<QPointF> controlPoints;
  for (const CFPoint& p : curve.ControlPoints())
    controlPoints.append(QPointF(std::pow(10.0, -double(p.x)), double(p.y) * 100.0 / kGradingHeight));
  CurveReader reader(&curve);
  reader.SetMeasured(MeasuredPointsOnCurve(measured, controlPoints));
  return reader;
}

// A measured size answers with its stored percent before the curve is asked. The negated
// comparison also turns away NaN.
std::optional<double> CurveReader::PercentAt(double sizeMm) const {
  if (!HasCurve() || !(sizeMm > 0.0)) return std::nullopt;
  for (const QPointF& m : m_measured)
    if (sameGradingSize(m.x(), sizeMm)) return m.y();
  const auto y = yAt(*m_curve, sizeMm);
  if (!y) return std::nullopt;
  return *y * 100.0 / kGradingHeight;
}

bool CurveReader::FinerThanCurve(double sizeMm) const {
  if (!HasCurve() || !(sizeMm > 0.0)) return false;
  // Finer sizes have larger x, so the fine end is the largest x of all samples, whatever their
  // order.
  double finest = m_curve->SampleX(0);
  for (int i = 1; i < SplineCalc::kSamples; ++i) finest = std::max(finest, m_curve->SampleX(i));
  return -std::log10(sizeMm) > finest;
}

std::optional<double> CurveReader::DiameterAt(double percent) const {
  if (!HasCurve()) return std::nullopt;
  double x = 0.0;
  if (!m_curve->FirstXAtY(percent * kGradingHeight / 100.0, &x)) return std::nullopt;
  const double d = std::pow(10.0, -x);
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

QString SoilName(const CurveReader& curve) {
  auto p = [&](double size) { return curve.PercentAt(size).value_or(0.0); };
  return SoilName(p(200), p(20), p(2), p(0.5), p(0.25), p(0.075));
}

QString SoilName(double p200, double p20, double p2, double p05, double p025, double p0075) {
  // Rules run from coarse to fine and the first that holds wins, so their order matters. With 40 %
  // finer than 2 mm the third rule holds, with 70 % the fourth. A percent of 0 means the curve
  // gave none, and its rule is passed over.
  constexpr double kReached = 0.0001;
  if (100.0 - p200 > 50.0 && p200 > kReached) return QStringLiteral("漂石,块石");
  if (100.0 - p20 > 50.0 && p20 > kReached) return QStringLiteral("卵石,碎石");
  if (100.0 - p2 > 50.0 && p2 > kReached) return QStringLiteral("圆砾,角砾");
  if (100.0 - p2 > 24.999 && 100.0 - p2 < 50.001 && p2 > kReached) return QStringLiteral("砾砂");
  if (100.0 - p05 > 50.0 && p05 > kReached) return QStringLiteral("粗砂");
  if (100.0 - p025 > 50.0 && p025 > kReached) return QStringLiteral("中砂");
  if (100.0 - p0075 > 85.0 && p0075 > kReached) return QStringLiteral("细砂");
  if (100.0 - p0075 > 50.0 && p0075 > kReached) return QStringLiteral("粉砂");
  return QString();
}

GradingValues gradingValues(const CurveReader& reader, double panPercent) {
  constexpr double H = kGradingHeight;
  GradingValues v;
  if (!reader.HasCurve()) return v;
  const SplineCalc& curve = *reader.Curve();
  const auto y60 = yAt(curve, 60), y2 = yAt(curve, 2), y0075 = yAt(curve, 0.075), y0005 = yAt(curve, 0.005);

  v.above60 = y60 ? 100.0 - *y60 * 100.0 / H : 0.0;

  // Heights are subtracted in chart units and scaled to percent afterwards: y60 = 2.5 and y2 = 1.5
  // give 40 % gravel. If only 2 mm is reached, the curve is taken to start from 100 %.
  double gravel = 0.0;
  if (y60 && y2) gravel = *y60 - *y2;
  else if (y2) gravel = H - *y2;
  else if (y60) gravel = *y60;
  v.gravel = gravel * 100.0 / H;

  double sand = 0.0;
  // A curve ending above 0.075 mm uses the pan share as the lower end of the sand.
  if (y2 && y0075) sand = *y2 - *y0075;
  else if (y2) sand = *y2 - H * panPercent / 100.0;
  else if (y0075) sand = H - *y0075;
  v.sand = sand * 100.0 / H;

  v.d60 = diameterAt(curve, 0.6);
  v.d30 = diameterAt(curve, 0.3);
  v.d10 = diameterAt(curve, 0.1);
  // Both ratios use unrounded diameters: d60 = 0.5, d30 = 0.2 and d10 = 0.05 give Cu 10 and Cc
  // 1.6. The guards avoid dividing by a diameter that was not reached.
  v.cu = std::fabs(v.d10) > 1e-7 ? roundDecimals(v.d60 / v.d10, 3) : 0.0;
  v.cc = std::fabs(v.d60 * v.d10) > 1e-6 ? roundDecimals(v.d30 * v.d30 / (v.d60 * v.d10), 3) : 0.0;

  double silt = 0.0, clay = 0.0;
  if (y0075 && y0005) {
    silt = *y0075 - *y0005;
    clay = *y0005;
  } else if (y0075) {
    // Without a reading at 0.005 mm silt and clay cannot be told apart, so all of it counts as
    // silt and reaches0005 stays false.
    silt = *y0075;
  } else if (y0005) {
    silt = H - *y0005;
    clay = *y0005;
  }
  v.silt = silt * 100.0 / H;
  v.clay = clay * 100.0 / H;
  v.reaches0005 = y0005.has_value();
  v.fines = y0075 ? v.silt : v.silt + panPercent;
  v.soilName = SoilName(reader);
  return v;
}

// ------------------------------------------------------------ compaction

CompactionValues compactionValues(double peakX, double peakY, const CompactionAxis& axis,
                                  const CompactionCorrection& k) {
  CompactionValues v;
  // A zero axis height would divide by zero, so 1 takes its place.
  const double h = std::fabs(axis.height) > 1e-12 ? axis.height : 1.0;
  // With an axis from 1.5 to 2.0 over height 10, a peak at y = 6 reads 1.8. Rounding comes before
  // the correction; corrected values leave unrounded.
  double rho = roundDecimals((axis.yMax - axis.yMin) * (peakY / h) + axis.yMin, 2);
  double w = roundDecimals(axis.x0 + peakX, 2);
  if (k.lightCompaction && k.coarsePercent > 1e-6 && k.coarsePercent <= 30.0) {
    const double p = k.coarsePercent / 100.0;
    if (k.specificGravity > 1e-6 && rho > 1e-6) {
      // Volumes add up, not densities: P = 20 %, G = 2.7 and 1.8 give about 1.93. Density and
      // moisture are corrected independently, each only when its own input is present.
      rho = 1.0 / ((1.0 - p) / rho + p / (k.specificGravity * 1.0));
      v.corrected = true;
    }
    if (k.absorbedMoisture > 1e-6) {
      w = p * k.absorbedMoisture + (1.0 - p) * w;
      v.corrected = true;
    }
  }
  v.maxDryDensity = rho;
  v.optimumMoisture = w;
  return v;
}

// ------------------------------------------------------------ shear envelope

double envelopeAngle(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, 360.0);
  // From here the angle lies in [0, 360). 355 becomes -5, 200 becomes 20, and exactly 270 becomes
  // 90, so -90 is never returned.
  if (a < 0.0) a += 360.0;
  if (a > 270.0) return a - 360.0;  // dropping to the right
  if (a > 90.0) return a - 180.0;   // drawn from right to left
  return a;
}

}  // namespace curves
