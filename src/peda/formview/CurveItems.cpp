#include "peda/formview/CurveItems.h"

#include <QByteArray>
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
  if (s.startsWith(QLatin1Char('-')) && roundDecimals(v, decimals) == 0.0) s.remove(0, 1);
  return s;
}

QString formatOrBlank(double v, int decimals) {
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

double diameterAt(const SplineCalc& curve, double fraction) {
  double x = 0.0;
  if (!curve.FirstXAtY(fraction * kGradingHeight, &x)) return 0.0;
  return std::pow(10.0, -x);
}

}  // namespace

std::optional<double> gradingFraction(const SplineCalc& curve, double sizeMm) {
  const auto y = yAt(curve, sizeMm);
  if (!y) return std::nullopt;
  return *y / kGradingHeight;
}

QString gradingSoilName(const SplineCalc& curve) {
  double xMin = 0.0, xMax = 0.0;
  bool any = false;
  if (curve.HasSamples()) {
    for (int i = 0; i < SplineCalc::kSamples; ++i) {
      const double x = curve.SampleX(i);
      if (!any || x < xMin) xMin = x;
      if (!any || x > xMax) xMax = x;
      any = true;
    }
  }
  auto r = [&](double d) {
    if (auto f = gradingFraction(curve, d)) return *f;
    return any && -std::log10(d) < xMin ? 1.0 : 0.0;
  };
  const double r200 = r(200), r20 = r(20), r2 = r(2), r05 = r(0.5), r025 = r(0.25), r0075 = r(0.075);
  if (1 - r200 > 0.5 && r200 > 0.00001) return QStringLiteral("漂石,块石");
  if (1 - r20 > 0.5 && r20 > 0.00001) return QStringLiteral("卵石,碎石");
  if (1 - r2 > 0.5 && r2 > 0.00001) return QStringLiteral("圆砾,角砾");
  if (1 - r2 > 0.24999 && 1 - r2 < 0.50001 && r2 > 0.00001) return QStringLiteral("砾砂");
  if (1 - r05 > 0.5 && r05 > 0.00001) return QStringLiteral("粗砂");
  if (1 - r025 > 0.5 && r025 > 0.00001) return QStringLiteral("中砂");
  if (1 - r0075 > 0.85 && r0075 > 0.00001) return QStringLiteral("细砂");
  if (1 - r0075 > 0.5 && r0075 > 0.00001) return QStringLiteral("粉砂");
  return QString();
}

GradingValues gradingValues(const SplineCalc& curve, double panPercent) {
  constexpr double H = kGradingHeight;
  GradingValues v;
  const auto y60 = yAt(curve, 60), y2 = yAt(curve, 2), y0075 = yAt(curve, 0.075), y0005 = yAt(curve, 0.005);

  v.above60 = y60 ? 100.0 - *y60 * 100.0 / H : 0.0;

  double gravel = 0.0;
  if (y60 && y2) gravel = *y60 - *y2;
  else if (y2) gravel = H - *y2;
  else if (y60) gravel = *y60;
  v.gravel = gravel * 100.0 / H;

  double sand = 0.0;
  if (y2 && y0075) sand = *y2 - *y0075;
  else if (y2) sand = *y2 - H * panPercent / 100.0;
  else if (y0075) sand = H - *y0075;
  v.sand = sand * 100.0 / H;

  v.d60 = diameterAt(curve, 0.6);
  v.d30 = diameterAt(curve, 0.3);
  v.d10 = diameterAt(curve, 0.1);
  v.cu = std::fabs(v.d10) > 1e-7 ? roundDecimals(v.d60 / v.d10, 3) : 0.0;
  v.cc = std::fabs(v.d60 * v.d10) > 1e-6 ? roundDecimals(v.d30 * v.d30 / (v.d60 * v.d10), 3) : 0.0;

  double silt = 0.0, clay = 0.0;
  if (y0075 && y0005) {
    silt = *y0075 - *y0005;
    clay = *y0005;
  } else if (y0075) {
    silt = *y0075;
  } else if (y0005) {
    silt = H - *y0005;
    clay = *y0005;
  }
  v.silt = silt * 100.0 / H;
  v.clay = clay * 100.0 / H;
  v.reaches0005 = y0005.has_value();
  v.fines = y0075 ? v.silt : v.silt + panPercent;
  v.soilName = gradingSoilName(curve);
  return v;
}

// ------------------------------------------------------------ compaction

CompactionValues compactionValues(double peakX, double peakY, const CompactionAxis& axis,
                                  const CompactionCorrection& k) {
  CompactionValues v;
  const double h = std::fabs(axis.height) > 1e-12 ? axis.height : 1.0;
  double rho = roundDecimals((axis.yMax - axis.yMin) * (peakY / h) + axis.yMin, 2);
  double w = roundDecimals(axis.x0 + peakX, 2);
  if (k.lightCompaction && k.coarsePercent > 1e-6 && k.coarsePercent <= 30.0) {
    const double p = k.coarsePercent / 100.0;
    if (k.specificGravity > 1e-6 && rho > 1e-6) {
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
  if (a < 0.0) a += 360.0;
  if (a > 270.0) return a - 360.0;  // dropping to the right
  if (a > 90.0) return a - 180.0;   // drawn from right to left
  return a;
}

}  // namespace curves
