#include "mero/summary/CTuCeng.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "common/InstallFolder.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/CCriticalValueTable.h"
#include "platform/ui/MessageBox.h"

// The statistics of one layer run on a working copy, in this order: a layer
// with fewer than six samples may get CalcMinMaxMean alone; otherwise
// StatCorrelated may come first, and when it finds the layer correlated and
// rejection along the regression is chosen, RejectCorrelated follows;
// otherwise exactly one of CalcDeviation, RejectGrubbs, RejectDixon,
// RejectChauvenet and RejectNSigma runs. CalcStandardValue (or
// CalcStandardValueByName) comes last and reads what they left.

namespace {

constexpr double kNoLayerValue = CTuCeng::kNoValue;
constexpr double kMinStart = 3.4e37;
constexpr double kMaxStart = -3.4e36;
// The floors are single-precision constants; as doubles they are a little
// off the round numbers, and the comparisons use exactly those values.
const double kVarianceFloor = static_cast<double>(1e-5f);
const double kRegressionFloor = static_cast<double>(1e-7f);
constexpr double kResidualFloor = 1e-5;
constexpr double kSigmaMargin = 1e-9;
const double kCorr1 = static_cast<double>(1.704f);
const double kCorr2 = static_cast<double>(4.678f);
constexpr double kPenetration = 1.645;

const char* const kCorrelationFile = "xgxs.txt";
const char* const kGrubbsFile = "glbs.txt";
const char* const kDixonFile = "dks.txt";
const char* const kChauvenetFile = "xwl.txt";

// a / b, or no value when the quotient is not a finite number (a zero mean).
double quotient(double a, double b) {
  if (a == kNoLayerValue || b == kNoLayerValue || b == 0.0) return kNoLayerValue;
  const double q = a / b;
  return std::isfinite(q) ? q : kNoLayerValue;
}

// The lookups of one run of a test. A table that cannot be read is reported
// once per run and gives no value; no value never rejects anything.
class Lookups {
 public:
  double TwoWay(const char* file, double alpha, double n) {
    double value = CCriticalValueTable::kNoValue;
    const QString path = CriticalTablePath(QString::fromLatin1(file));
    if (!CCriticalValueTable().LookupCriticalValue(path, alpha, n, value)) Report(path);
    return value;
  }
  double OneWay(const char* file, double n) {
    double value = CCriticalValueTable::kNoValue;
    const QString path = CriticalTablePath(QString::fromLatin1(file));
    if (!CCriticalValueTable().LookupCriticalValue1D(path, n, value)) Report(path);
    return value;
  }

 private:
  void Report(const QString& path) {
    if (m_reported) return;
    m_reported = true;
    AfxMessageBox(path + QStringLiteral("\n              不存在或打开数据文件出错!"), MB_OK);
  }
  bool m_reported = false;
};

bool hasCritical(double critical) { return critical != CCriticalValueTable::kNoValue; }

struct Regression {
  double xMean = 0, yMean = 0, sxx = 0, syy = 0, sxy = 0;
  int n = 0;
  bool Degenerate() const { return sxx <= kRegressionFloor || syy <= kRegressionFloor; }
  double R() const { return sxy / std::sqrt(sxx * syy); }
};

Regression regressionSums(const QVector<CQuYang>& samples, bool participatingOnly) {
  Regression g;
  for (const CQuYang& s : samples) {
    if (participatingOnly && s.m_nJoin != 1) continue;
    g.xMean += s.m_dDepth;
    g.yMean += s.m_dValue;
    ++g.n;
  }
  if (g.n == 0) return g;
  g.xMean /= g.n;
  g.yMean /= g.n;
  for (const CQuYang& s : samples) {
    if (participatingOnly && s.m_nJoin != 1) continue;
    const double dx = s.m_dDepth - g.xMean, dy = s.m_dValue - g.yMean;
    g.sxx += dx * dx;
    g.syy += dy * dy;
    g.sxy += dx * dy;
  }
  return g;
}

bool runVersionFlag() { return g_nSuiteRunVer == 4; }

}  // namespace

QString CriticalTablePath(const QString& fileName) {
  return common::installPath(QStringLiteral("Config/粗差剔除/") + fileName);
}

void CTuCeng::CopyFields(const CTuCeng& o) {
  if (this == &o) return;
  QVector<CQuYang> samples = std::move(m_arrSamples);
  *this = o;  // copies the samples too; they are put back below
  m_arrSamples = std::move(samples);
}

void CTuCeng::SortByValue() {
  std::stable_sort(m_arrSamples.begin(), m_arrSamples.end(),
                   [](const CQuYang& a, const CQuYang& b) { return a.m_dValue < b.m_dValue; });
}

int CTuCeng::Participating() const {
  int n = 0;
  for (const CQuYang& s : m_arrSamples)
    if (s.m_nJoin == 1) ++n;
  return n;
}

void CTuCeng::CalcMinMaxMean() {
  m_nCount = m_arrSamples.size();
  if (m_nCount == 0) {
    // Nothing to describe: no figure, and the layer is not valid.
    m_dMin = m_dMax = m_dMean = m_dUpperMean = m_dLowerMean = kNoLayerValue;
    m_nValid = 0;
    return;
  }
  m_dMin = kMinStart;
  m_dMax = kMaxStart;
  double sum = 0.0;
  for (const CQuYang& s : m_arrSamples) {
    if (s.m_nJoin == 1) {
      if (s.m_dValue < m_dMin) m_dMin = s.m_dValue;
      if (s.m_dValue > m_dMax) m_dMax = s.m_dValue;
    }
    sum += s.m_dValue;  // every sample counts in the mean
  }
  m_dMean = sum / m_nCount;
  m_dUpperMean = (m_dMean + m_dMax) * 0.5;
  m_dLowerMean = (m_dMean + m_dMin) * 0.5;
  m_nValid = 1;
}

int CTuCeng::CalcDeviation() {
  const int n = m_arrSamples.size();
  m_nCount = n;
  m_dPlainMean = m_dPlainStdDev = m_dPlainVariation = 0.0;
  if (n == 0) {
    m_nValid = 0;
    return 1;
  }
  double sum = 0.0, squares = 0.0;
  for (const CQuYang& s : m_arrSamples) {
    sum += s.m_dValue;
    squares += s.m_dValue * s.m_dValue;
  }
  const double m = sum / n;
  const double q = squares - n * m * m;
  if (std::fabs(q) >= kVarianceFloor) {
    if (n == 1) {
      m_dPlainStdDev = kNoLayerValue;
    } else {
      m_dPlainStdDev = std::sqrt(q / (n - 1));
      m_dPlainVariation = quotient(m_dPlainStdDev, m);
    }
  }
  m_dPlainMean = m;
  m_nValid = 1;
  return 1;
}

void CTuCeng::PlainStatistics() {
  int n = 0;
  double sum = 0.0, squares = 0.0;
  for (const CQuYang& s : m_arrSamples) {
    if (s.m_nJoin != 1) continue;
    ++n;
    sum += s.m_dValue;
    squares += s.m_dValue * s.m_dValue;
  }
  m_dPlainMean = m_dPlainStdDev = m_dPlainVariation = 0.0;
  if (n == 0) return;  // the steps stop before this
  const double m = sum / n;
  const double q = squares - n * m * m;
  double s = 0.0, d = 0.0;
  if (std::fabs(q) >= kVarianceFloor && n > 1) {
    s = std::sqrt(q / (n - 1));
    d = quotient(s, m);
  }
  m_nCount = n;
  m_dPlainMean = m;
  m_dPlainStdDev = s;
  m_dPlainVariation = d;
}

// The value to test: the extreme farther from the mean (the largest on a
// tie), from the first and the last sample taking part.
bool CTuCeng::Extreme(double* value, int* a, int* b) const {
  *a = *b = -1;
  for (int i = 0; i < m_arrSamples.size(); ++i) {
    if (m_arrSamples[i].m_nJoin != 1) continue;
    if (*a < 0) *a = i;
    *b = i;
  }
  if (*a < 0) return false;
  const double m = m_dPlainMean;
  const double va = m_arrSamples[*a].m_dValue, vb = m_arrSamples[*b].m_dValue;
  *value = std::fabs(vb - m) < std::fabs(va - m) ? va : vb;
  return true;
}

void CTuCeng::RejectExtreme(double value, int a, int b) {
  const CQuYang A = m_arrSamples[a], B = m_arrSamples[b];
  for (CQuYang& s : m_arrSamples) {
    if (s.m_nJoin == 1 && s.m_dValue == value && (s == A || s == B)) {
      s.m_nJoin = 0;
      return;
    }
  }
}

int CTuCeng::StatCorrelated(double alpha) {
  m_dCorrCoef = kNoLayerValue;
  const int n = m_arrSamples.size();
  if (n < 3 || n > 102 || alpha > 0.1 || alpha < 0.001) {
    m_nCorrelated = 0;
    return 0;
  }
  SortByValue();
  const Regression g = regressionSums(m_arrSamples, false);
  if (g.Degenerate()) {
    m_nCorrelated = 0;
    return 0;
  }
  const double r = g.R();
  m_dCorrCoef = r;
  Lookups lookups;
  const double rc = lookups.TwoWay(kCorrelationFile, alpha, n - 2);
  // Without a critical value the correlation is not shown to be significant.
  m_nCorrelated = hasCritical(rc) && std::fabs(r) > rc ? 1 : 0;
  return m_nCorrelated;
}

void CTuCeng::RejectCorrelated(double alpha, int k) {
  Lookups lookups;
  for (int step = 0; step <= m_arrSamples.size(); ++step) {
    const int n = Participating();
    m_nCount = n;
    m_dCorrCoef = kNoLayerValue;
    if (n < 3) {
      m_nValid = 0;
      return;
    }
    m_nValid = 1;
    const Regression g = regressionSums(m_arrSamples, true);
    if (g.Degenerate()) {
      m_nValid = 0;
      return;
    }
    const double r = g.R();
    m_dCorrCoef = r;
    const double rc = lookups.TwoWay(kCorrelationFile, alpha, n - 2);
    // A missing critical value cannot overturn the correlation this layer
    // was found to have: the fit of this step stands and nothing is taken out.
    const bool tested = hasCritical(rc);
    m_nRegCorrelated = !tested || std::fabs(r) > rc ? 1 : 0;
    if (!m_nRegCorrelated) {
      m_nCorrelated = 0;
      m_nValid = 0;
      return;
    }
    const double b = g.sxy / g.sxx;
    const double a = g.yMean - b * g.xMean;
    double squares = 0.0;
    for (const CQuYang& s : m_arrSamples) {
      if (s.m_nJoin != 1) continue;
      const double e = s.m_dValue - (a + b * s.m_dDepth);
      squares += e * e;
    }
    m_dRegStdErr = std::sqrt(squares / (n - 2));
    bool rejected = false;
    if (tested && k >= 1) {
      // All residuals beyond the limit go in one pass, with this step's line.
      // The margin keeps rounding noise of an exact line from counting.
      const double limit = k * m_dRegStdErr;
      for (CQuYang& s : m_arrSamples) {
        if (s.m_nJoin != 1) continue;
        const double e = s.m_dValue - (a + b * s.m_dDepth);
        if (std::fabs(e) - limit > kSigmaMargin) {
          s.m_nJoin = 0;
          rejected = true;
        }
      }
    }
    if (rejected) continue;
    m_dResStdDev = 1.0 - r * r < kResidualFloor ? 0.0 : std::sqrt(1.0 - r * r) * m_dRegStdErr;
    double fitted = 0.0;
    for (const CQuYang& s : m_arrSamples)
      if (s.m_nJoin == 1) fitted += a + b * s.m_dDepth;
    m_dRegMean = fitted / n;
    m_dResVariation = quotient(m_dResStdDev, m_dRegMean);
    m_dIntercept = a;
    m_dSlope = b;
    m_nValid = 1;
    return;
  }
}

int CTuCeng::RejectOutliers(int fewest, const std::function<bool(double x, int n)>& tooFar) {
  SortByValue();
  const int total = m_arrSamples.size();
  for (int step = 0; step <= total; ++step) {
    const int n = Participating();
    m_nCount = n;
    if (n < fewest) {
      m_nValid = 0;
      return 1;
    }
    PlainStatistics();
    double x = 0;
    int a = -1, b = -1;
    Extreme(&x, &a, &b);
    m_nValid = 1;
    if (!tooFar(x, n)) return 1;
    RejectExtreme(x, a, b);
  }
  return 1;
}

int CTuCeng::RejectGrubbs(double alpha) {
  constexpr SampleLimits limits = GrossErrorLimitsOf(1);
  const int total = m_arrSamples.size();
  if (total < limits.fewest || total > limits.most || alpha > 0.1 || alpha < 0.01) {
    m_nValid = 0;
    return 0;
  }
  Lookups lookups;
  return RejectOutliers(limits.fewest, [&](double x, int n) {
    const double gc = lookups.TwoWay(kGrubbsFile, alpha, n);
    const double s = m_dPlainStdDev, m = m_dPlainMean;
    // With s = 0 any value off the mean is infinitely far; one on it is not.
    return hasCritical(gc) && (s == 0.0 ? x != m : std::fabs(x - m) / s > gc);
  });
}

int CTuCeng::RejectChauvenet() {
  constexpr SampleLimits limits = GrossErrorLimitsOf(3);
  const int total = m_arrSamples.size();
  if (total < limits.fewest || total > limits.most) {
    m_nValid = 0;
    return 0;
  }
  Lookups lookups;
  return RejectOutliers(limits.fewest, [&](double x, int n) {
    const double kc = lookups.OneWay(kChauvenetFile, n);
    const double s = m_dPlainStdDev, m = m_dPlainMean;
    return hasCritical(kc) && (s == 0.0 ? x != m : std::fabs(x - m) / s > kc);
  });
}

int CTuCeng::RejectNSigma(int k) {
  constexpr SampleLimits limits = GrossErrorLimitsOf(4);
  if (m_arrSamples.size() < limits.fewest) {
    m_nValid = 0;
    return 0;
  }
  // A multiple below 1 would take out ever more values: it takes out none.
  return RejectOutliers(limits.fewest, [&](double x, int) {
    return !(k < 1 || std::fabs(x - m_dPlainMean) - k * m_dPlainStdDev < kSigmaMargin);
  });
}

int CTuCeng::RejectDixon(double alpha) {
  constexpr SampleLimits limits = GrossErrorLimitsOf(2);
  const int total = m_arrSamples.size();
  if (total < limits.fewest || total > limits.most || alpha > 0.1 || alpha < 0.01) {
    m_nValid = 0;
    return 0;
  }
  SortByValue();
  Lookups lookups;
  for (int step = 0; step <= total; ++step) {
    QVector<int> at;  // positions of the samples taking part, in array order
    for (int i = 0; i < m_arrSamples.size(); ++i)
      if (m_arrSamples[i].m_nJoin == 1) at.append(i);
    const int n = at.size();
    m_nCount = n;
    if (n < limits.fewest || n > limits.most) {
      m_nValid = 0;
      return 1;
    }
    m_nValid = 1;
    auto x = [&](int i) { return m_arrSamples[at[i]].m_dValue; };
    // A zero denominator leaves the ratio undefined (NaN): it exceeds nothing.
    auto ratio = [](double num, double den) { return den == 0.0 ? std::nan("") : num / den; };
    const int h = n - 1;
    double low, high;
    if (n <= 7) {
      low = ratio(x(1) - x(0), x(h) - x(0));
      high = ratio(x(h) - x(h - 1), x(h) - x(0));
    } else if (n <= 10) {
      low = ratio(x(1) - x(0), x(h - 1) - x(0));
      high = ratio(x(h) - x(h - 1), x(h) - x(1));
    } else if (n <= 13) {
      low = ratio(x(2) - x(0), x(h - 1) - x(0));
      high = ratio(x(h) - x(h - 2), x(h) - x(1));
    } else {
      low = ratio(x(2) - x(0), x(h - 2) - x(0));
      high = ratio(x(h) - x(h - 2), x(h) - x(2));
    }
    const double dc = lookups.TwoWay(kDixonFile, alpha, n);
    int suspect = -1;
    if (hasCritical(dc)) {
      if (low > high) {
        if (low > dc) suspect = at[0];
      } else if (high > dc) {
        suspect = at[h];
      }
    }
    if (suspect < 0) {
      PlainStatistics();
      m_nCount = n;
      return 1;
    }
    // Identical copies of the rejected sample go with it.
    const CQuYang rejected = m_arrSamples[suspect];
    for (CQuYang& s : m_arrSamples)
      if (s.m_nJoin == 1 && s == rejected) s.m_nJoin = 0;
  }
  return 1;
}

void CTuCeng::CalcStandardValue(int sign) { CalcStandardValueImpl(sign, false); }

void CTuCeng::CalcStandardValueByName(int sign, const QString& name) {
  const bool penetration = (name == QStringLiteral("BGXJS") || name == QStringLiteral("N10")) && runVersionFlag();
  CalcStandardValueImpl(sign, penetration);
}

void CTuCeng::CalcStandardValueImpl(int sign, bool penetrationFactor) {
  if (m_nValid != 1) return;
  m_dMin = kMinStart;
  m_dMax = kMaxStart;
  for (const CQuYang& s : m_arrSamples) {
    if (s.m_nJoin != 1) continue;
    if (s.m_dValue < m_dMin) m_dMin = s.m_dValue;
    if (s.m_dValue > m_dMax) m_dMax = s.m_dValue;
  }
  const bool correlated = m_nCorrelated == 1 && m_nRegCorrelated == 1;
  if (correlated) {
    m_dMean = m_dRegMean;
    m_dStdDev = m_dRegStdErr;
    m_dVariation = m_dResVariation;
  } else {
    m_dMean = m_dPlainMean;
    m_dStdDev = m_dPlainStdDev;
    m_dVariation = m_dPlainVariation;
  }
  m_dUpperMean = (m_dMax + m_dMean) / 2;
  m_dLowerMean = (m_dMin + m_dMean) / 2;

  const double sigma = sign == 0 ? 1.0 : -1.0;
  const int n = m_nCount;
  const double t = n > 0 ? kCorr1 / std::sqrt(double(n)) + kCorr2 / (double(n) * n) : 0.0;
  if (n <= 1)
    m_dCorrFactor = 1.0;
  else if (m_dVariation == kNoLayerValue)
    m_dCorrFactor = kNoLayerValue;  // no variation (a zero mean): no factor
  else if (penetrationFactor)
    m_dCorrFactor = 1.0 + sigma * kPenetration * m_dVariation / std::sqrt(double(n));
  else
    m_dCorrFactor = 1.0 + sigma * t * m_dVariation;

  double base = m_dMean;
  if (correlated) {
    const double a = m_dIntercept + sigma * t * m_dResStdDev;
    // The slope brings its own minus sign; "-0.0000" counts as negative.
    const QString slope = QString::asprintf("%0.4f", m_dSlope);
    m_strFormula = QString::asprintf("%0.4f", a) + (slope.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+")) +
                   slope + QStringLiteral("*Z");
    base = m_dDepth == kNoLayerValue ? kNoLayerValue : m_dSlope * m_dDepth + m_dIntercept;
  }
  m_dStdValue = base == kNoLayerValue || m_dCorrFactor == kNoLayerValue ? kNoLayerValue : base * m_dCorrFactor;
  m_dRecValue = g_Options.nTjTjz ? m_dStdValue : m_dMean;
}
