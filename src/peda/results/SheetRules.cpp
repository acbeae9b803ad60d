#include "peda/results/SheetRules.h"

#include <cmath>

#include "platform/text/Encoding.h"

namespace sheets {

double EstimatedTextWidth(const QString& text, double height, double factor) {
  return double(text::toGbk(text).size()) * height * factor;
}

double GrainX(double diameter) { return -std::log10(diameter); }

std::vector<double> GrainGridDiameters() {
  std::vector<double> d{200.0};
  for (double start : {100.0, 10.0, 1.0, 0.1, 0.01})
    for (int m = 10; m >= 1; --m) d.push_back(double(m) * start / 10.0);
  return d;
}

QString GrainMethodText(bool sieve, bool hydrometer, bool pipette) {
  const QString sx = QStringLiteral("筛析法"), mdj = QStringLiteral("密度计法"), yyg = QStringLiteral("移液管法");
  if (sieve && hydrometer) return QStringLiteral("试验方法: %1 + %2").arg(sx, mdj);
  if (sieve && pipette) return QStringLiteral("试验方法: %1 + %2").arg(sx, yyg);
  if (sieve) return QStringLiteral("试验方法: %1").arg(sx);
  if (hydrometer) return QStringLiteral("试验方法: %1").arg(mdj);
  if (pipette) return QStringLiteral("试验方法: %1").arg(yyg);
  return {};
}

double GrainClayFromCurve(const GrainCurveFractions& f) {
  if (f.has005 && f.has001) return (f.f005 - f.f001) * 100.0;
  if (f.has005) return f.f005 * 100.0;
  if (f.has001) return (1.0 - f.f001) * 100.0;
  return 0.0;
}

bool GrainCoarseCorrected(double coarse, double kl60, const GrainCurveFractions& f) {
  return kl60 < 0.01 && f.has60 && std::abs(coarse - (1.0 - f.f60) * 100.0) > 0.1;
}

bool CorrectGrainSummary(GrainSummary& s, double coarse, const GrainCurveFractions& f) {
  if (!GrainCoarseCorrected(coarse, s.kl60, f)) return false;
  s.kl60 = (1.0 - f.f60) * 100.0;
  s.kl40 = s.kl40 + coarse - s.kl60;
  return true;
}

bool GrainFineSoilTable(const GrainSummary& s) {
  return s.kl0 > 0.0 && s.kl_05 + s.kl_01 + s.kl_005 + s.kl_002 < 0.0001;
}

QString GrainValueText(double v) {
  if (!std::isfinite(v) || v < 0.000001) return {};
  return QStringLiteral("!") + QString::number(v, 'f', 2);
}

GrainTable GrainTableTexts(const GrainSummary& s, double clay) {
  static const char* const sizes[] = {"60", "20", "5", "2", "0.5", "0.25", "0.075", "0.05", "0.005", "0.001"};
  const bool fine = GrainFineSoilTable(s);
  GrainTable t;
  const int pairs = fine ? 6 : 9;
  for (int k = 0; k < pairs; ++k) {
    t.fractions << QStringLiteral("!%1\n!～\n!%2\n!(mm)").arg(QString::fromLatin1(sizes[k]), QString::fromLatin1(sizes[k + 1]));
    t.fractionWidths.push_back(10.0f);
  }
  const double values[9] = {s.kl40 + s.kl20, s.kl10 + s.kl5, s.kl2,     s.kl1 + s.kl_5, s.kl_25,
                            s.kl_1 + s.kl_075, s.kl_05,   s.kl_01 + s.kl_005, clay};
  for (int k = 0; k < pairs; ++k) t.values << GrainValueText(values[k]);
  if (fine) {
    t.groups = {QStringLiteral("!砾 粒"), QStringLiteral("!砂 粒"), QStringLiteral("!细粒土")};
    t.groupWidths = {30.0f, 30.0f, 20.0f};
    t.fractions << QStringLiteral("!<0.075(mm)");
    t.fractionWidths.push_back(20.0f);
    t.values << GrainValueText(s.kl0);
  } else {
    t.groups = {QStringLiteral("!砾 粒"), QStringLiteral("!砂 粒"), QStringLiteral("!粉 粒"), QStringLiteral("!粘 粒")};
    t.groupWidths = {30.0f, 30.0f, 20.0f, 10.0f};
  }
  return t;
}

}  // namespace sheets
