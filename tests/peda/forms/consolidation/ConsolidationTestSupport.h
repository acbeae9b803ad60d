#pragma once
// What the consolidation tests share: the forms' titles and commands, the
// reading schedule of a load step and the degree of consolidation that
// readings following the theory reach.

#include <QString>
#include <QStringList>
#include <cmath>

namespace gjtest {

inline const QString kConsolidationTitle = QStringLiteral("固结");
inline constexpr unsigned kConsolidationCommand = 32811;
inline constexpr unsigned kSettlementRateCommand = 32931;

// The reading times of a load step (minutes), 23 h and 24 h last.
inline const QStringList kReadingSchedule = {"0.1",   "0.25", "1",     "2.25", "4",  "6.25", "9",   "12.25", "16",        "20.25",    "25",
                                             "30.25", "36",   "42.25", "49",   "64", "100",  "200", "400",   "23h(1380)", "24h(1440)"};

// Terzaghi's average degree of consolidation at time factor Tv.
inline double TerzaghiDegree(double tv) {
  double sum = 0.0;
  for (int m = 0; m < 200; ++m) {
    const double M = M_PI * (2 * m + 1) / 2.0;
    sum += 2.0 / (M * M) * std::exp(-M * M * tv);
  }
  return 1.0 - sum;
}

}  // namespace gjtest
