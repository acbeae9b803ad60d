#pragma once
// What the two permeability tests compute, free of widgets and databases:
// the elapsed time of a determination, the head ratio of the falling-head
// test and the head differences and gradient of the constant-head test, the
// coefficient of permeability at the test temperature of each method, the
// viscosity ratio η_T/η_20 from the water table, the coefficient texts the
// forms show and store (readable as numbers), and the average of a
// specimen's k20. Lengths in cm, areas in cm², volumes in cm³, times in s.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace permcalc {

// A clock reading of the grid: hours, minutes, seconds as typed. Parts left
// empty after the last typed one count as 0 ("10" is 10:00:00, "10:5" is
// 10:05:00); an empty part before a typed one is missing ("?:?:9").
struct ClockTexts {
  QString hours, minutes, seconds;
  bool empty() const { return hours.trimmed().isEmpty() && minutes.trimmed().isEmpty() && seconds.trimmed().isEmpty(); }
  // The missing parts ("时", "分", "时、分"), empty when the reading is whole.
  QString missingParts() const;
  int toSeconds() const;
};
// The elapsed time of a determination. Nothing while the end is not typed
// (no message); a start not typed or a time with a missing part gives no
// time and a message naming it; an end before the start counts on the next
// day; an end equal to the start gives no time and a message.
struct Elapsed {
  std::optional<int> seconds;
  QString message;
  bool incomplete = false;  // a clock reading lacks a part: no time stands
};
Elapsed elapsedSeconds(const ClockTexts& start, const ClockTexts& end);

// The falling-head log10(h1/h2) of the two head texts.
enum class Write { Keep, Clear, Set };
struct HeadRatio {
  Write action = Write::Keep;
  double log = 0.0;  // unrounded, for k_T
  QString text;      // "%f"
};
// Equal texts (both empty too) or h1 - h2 below 0.00001: cleared; one text
// empty: kept; else written.
HeadRatio headRatio(const QString& h1, const QString& h2);

// k_T of the falling-head test: 2.3 a L S / (t A); none for a zero time or
// area (the message says which).
struct Coefficient {
  std::optional<double> k;
  QString message;
};
Coefficient fallingHeadK(double standpipeArea, double height, double logRatio, int seconds, double area);
// k_T of the constant-head test: Q L / (H A t).
Coefficient constantHeadK(double volume, double tapDistance, double headDifference, double area, int seconds);

// The constant-head head differences: level 1 - level 2 and level 2 - level 3
// ("%.1f"), each only when both levels are given and it exceeds 0.00001.
std::optional<double> headDifference(const QString& upper, const QString& lower);
// The mean head difference ("%.1f") of the two difference texts, and the
// hydraulic gradient H / L ("%.4f", H unrounded) when L exceeds 0.00001.
struct Gradient {
  std::optional<double> meanHead;
  std::optional<double> gradient;
};
Gradient gradient(const QString& d1, const QString& d2, double tapDistance);

// One row of the water table: temperature (°C) and η_T/η_20.
struct ViscosityRow {
  double temperature = 0.0;
  double ratio = 0.0;
};
// The ratio at T: the row of that temperature, or the straight line between
// the nearest rows below and above; none outside the table (no extrapolation).
std::optional<double> viscosityRatio(const QVector<ViscosityRow>& table, double temperature);

// The text of a coefficient as the forms show and store it, with `decimals`
// places (8 for the falling-head, 6 for the constant-head form): values of 1
// and above plainly ("1.50000000"); smaller ones as the remaining digits of
// that text with a decimal point after the first and "E-0n" (0.000023456 →
// "2.346E-05", 0.00000005 → "5.E-08"); values too small for those places but
// at least 1e-20 in the same mantissa-and-exponent form ("3.000E-11"); empty
// below 1e-20, for negative values, NaN and infinity.
QString formatCoefficient(double k, int decimals);
// The number a coefficient text stands for (empty or unreadable: none).
std::optional<double> coefficientValue(const QString& text);
// The average of the k20 texts of a specimen and direction (single-precision
// sum over the texts that hold a number, divided by their count), as text.
QString averageCoefficient(const QStringList& texts, int decimals);

}  // namespace permcalc
