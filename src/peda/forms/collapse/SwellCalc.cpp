/*
 * Works out the figures of the swelling tests from cells that may be empty. The ratios and the
 * pressure come back as an action for the cell with a value or a message, so the caller decides
 * how to store and report them, and they test their divisor before dividing. The functions keep no
 * state between calls.
 */
#include "peda/forms/collapse/SwellCalc.h"

#include <algorithm>
#include <cmath>

namespace swellcalc {

namespace msg {
const QString kVolumesReversed = QStringLiteral("自由膨胀率提示:初始体积大于膨胀体积,数据非法!");
const QString kZeroVolume = QStringLiteral("自由膨胀率提示:初始体积为0,无法计算自由膨胀率!");
const QString kZeroArea = QStringLiteral("膨胀力提示:试样面积为0,无法计算膨胀力!");
const QString kZeroHeight = QStringLiteral("有荷载膨胀率提示:试样初始高度为0,无法计算膨胀率!");
const QString kTooManyMarked = QStringLiteral("选中保存到汇总表的记录数不能超过3个!");
}  // namespace msg

using collapsecalc::cleared;
using collapsecalc::present;
using collapsecalc::written;

Coefficient freeSwell(const Cell& initialVolume, const Cell& swollenVolume) {
  if (!present(initialVolume) || !present(swollenVolume)) return cleared();
  if (*initialVolume > *swollenVolume) {
    Coefficient c;
    c.action = CellAction::Refuse;
    c.message = msg::kVolumesReversed;
    return c;
  }
  if (std::fabs(*initialVolume) < collapsecalc::kTol) return cleared(msg::kZeroVolume);
  return written((*swollenVolume - *initialVolume) * 100.0 / *initialVolume, 1);
}

Average specimenAverage(const QVector<Determination>& determinations) {
  bool anyExcluded = false;
  double sum = 0.0, lo = 0.0, hi = 0.0;
  int n = 0;
  for (const Determination& d : determinations) {
    // -1 marks an included determination; an empty flag or another number leaves it out.
    if (!d.included || *d.included != -1) {
      anyExcluded = true;
      continue;
    }
    // An included determination without a ratio is not counted and does not set anyExcluded
    // either.
    if (!present(d.ratio)) continue;
    sum += *d.ratio;
    lo = n == 0 ? *d.ratio : std::min(lo, *d.ratio);
    hi = n == 0 ? *d.ratio : std::max(hi, *d.ratio);
    ++n;
  }
  Average out;
  const double avg = n > 0 ? sum / n : 0.0;
  // Ratios of 40, 44 and 45 give an average of 43.0 and a difference of 5.0.
  if (n > 0 && avg > collapsecalc::kTol) {
    out.action = AverageAction::Set;
    out.average = physcalc::asWritten(avg, 1);
    out.difference = physcalc::asWritten(hi - lo, 1);
  } else if (anyExcluded) {
    out.action = AverageAction::Clear;
  }
  return out;
}

bool differenceOutOfTolerance(double average, double difference) {
  const float m = static_cast<float>(average), p = static_cast<float>(difference);
  // At an average of 59.9 a difference of 5.1 is out of tolerance, at 60 it is not; the small
  // margins keep differences of exactly 5 and 8 within it.
  return (m < 60.0f - 0.00001f && p > 5.0f + 0.00001f) || (m > 60.0f - 0.00001f && p > 8.0f + 0.00001f);
}

Coefficient swellingPressure(const Cell& load, const Cell& area) {
  if (!present(load) || !present(area)) return cleared();
  if (std::fabs(*area) < collapsecalc::kTol) return cleared(msg::kZeroArea);
  return written(*load * 10.0 / *area, 0);
}

float apparatusDeformation(const collapsecalc::Calibration& calibration, double p) {
  return static_cast<float>(collapsecalc::instrumentDeformation(calibration, p) * 100.0);
}

Coefficient ratioUnderLoad(const Cell& height, double initialReading, double swollenReading, double deformation) {
  if (!present(height) || swollenReading <= collapsecalc::kTol) return {};
  if (std::fabs(*height) < collapsecalc::kTol) return cleared(msg::kZeroHeight);
  // Hundredths of a millimetre over millimetres are percent without a factor: (250 + 10 − 100) /
  // 20 = 8.0.
  return written((swollenReading + deformation - initialReading) / *height, 1);
}

QVector<Assignment> markedPairs(const QVector<QPair<double, double>>& marked) {
  QVector<Assignment> out;
  const char* const pressure[] = {"PZ_YL1", "PZ_YL2", "PZ_YL3"};
  const char* const ratio[] = {"PZ_YLPZL1", "PZ_YLPZL2", "PZ_YLPZL3"};
  QVariant values[3][2];
  for (int k = 0; k < marked.size(); ++k) {
    const double r = marked[k].second;
    if (!(r > collapsecalc::kTol || r < -collapsecalc::kTol)) continue;
    // Ratios 1.2, 0, 3.4 and 4.1 fill pair 1 with 1.2, leave pair 2 empty and end with 4.1 in pair
    // 3.
    const int slot = std::min(k, 2);
    values[slot][0] = marked[k].first;
    values[slot][1] = r;
  }
  for (int i = 0; i < 3; ++i) {
    out.append({QString::fromLatin1(pressure[i]), values[i][0]});
    out.append({QString::fromLatin1(ratio[i]), values[i][1]});
  }
  return out;
}

// initialCount and unit must be above zero, as both are divisors. For 230 with 10 steps and unit
// 10 the step is 30; the count drops to 9, since 30 × 9 × 0.85 = 229.5 is not above 230, and the
// closing increment gives 10 steps and an axis end of 300.
Division divide(double largest, int initialCount, int unit) {
  const double v = std::isfinite(largest) ? std::clamp(largest, 0.0, 1.0e7) : 0.0;
  int n = initialCount;
  const int t = static_cast<int>(v / n);
  const int step = (t / unit + 1) * unit;
  while (n > 0 && step * n * 0.85 > v) --n;
  if (n < 3) n = 3;
  if (step * n < v) ++n;
  ++n;
  return {n, step, static_cast<float>(step * n)};
}

}  // namespace swellcalc
