#pragma once
// The two time-settlement charts of a consolidation load step (the
// square-root-of-time chart for t90 and the logarithm-of-time chart for
// t50): elapsed-time texts as minutes, the charts' time and deformation axes
// and the chart coordinates in which the coefficient form draws a step and
// stores its curve and lines, which the curve sheet maps back. Both programs
// know them, since an upgrade of the project database, made by whichever
// starts first, brings constructions stored in an earlier frame into this one.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace timecurve {

enum class Method { SquareRoot = 0, Logarithm = 1 };

// ---- Elapsed times.

// Minutes of a reading's time text: the number it starts with, times 60 when
// the text holds "h" or "H" (hours), so "24h" and "24h(1440)" both give 1440.
// A text that does not start with a number gives 0.
double minutesOf(const QString& timeText);

// ---- Chart axes.

// The time axis of a chart: its length L in chart units, the x of its
// vertical grid lines and the label under each (empty for none).
struct TimeAxis {
  double length = 0.0;
  QVector<double> gridX;
  QStringList labels;
};
// The longest time a chart shows: ten million minutes (about 19 years),
// longer than any test runs.
inline constexpr double kLongestMinutes = 1.0e7;
// Square-root chart: r = sqrt(last minutes); for k = 1, 2, 3 … the first
// with n = [(k/2 + r)/k] <= 10; L = k (n + 1), lines at 0, k, … (n + 1) k,
// each labelled "%.0f" (1440 min: k 4, n 9, L 40).
TimeAxis squareRootAxis(double lastMinutes);
// Logarithmic chart: ticks 0.1..0.9, 1..9, 10..90, 100, then every reading
// time later than 100 minutes in point order, then 100 minutes after the last
// when that is above 100; L = log10(last tick). Labels "0.1", "1", "10", "100".
TimeAxis logarithmAxis(const QVector<double>& minutes);

// The deformation axis: d_top at its top, the grid step, n (lines 0..n+1) and
// s, the deformation per chart unit, for the chart height H. The line of
// d_top + m step carries "%.3f" of it for odd m.
struct DeformationAxis {
  double top = 0.0;
  double bottom = 0.0;  // the deformation at the last line, top + (n + 1) step
  double step = 0.0;
  int n = 0;
  double perUnit = 0.0;  // s
};
// From the first and the largest deformation (mm), each rounded to three
// decimals: d_top = first - first/6 and dmax = largest + d_top/6 (square
// root), or d_top = first - (largest - first)/6 and dmax = largest +
// (largest - d_top)/6 (logarithm); step = (dmax - d_top)/10 to three
// decimals, n = [(dmax + step/2 - d_top)/step], the step raised by 0.01 while
// n > 10 (first 0.120, largest 1.850: square root d_top 0.100, step 0.177,
// n 10). Empty when no frame can be placed: a step that rounds to 0 (all
// readings equal, or a few thousandths apart) or a non-finite value.
std::optional<DeformationAxis> deformationAxis(Method method, double first, double largest, double chartHeight);

// The coordinates of one chart as drawn: x is sqrt(t) or log10(t) (t in
// minutes), y = H - (d - d_top)/s with H = 1.3 L (square root) or L + 1
// (logarithm); y = 0 is the bottom, deformations grow downwards.
struct ChartFrame {
  Method method = Method::SquareRoot;
  double length = 0.0;   // L
  double height = 0.0;   // H
  double top = 0.0;      // d_top
  double perUnit = 0.0;  // s
  double xLeft() const { return method == Method::SquareRoot ? 0.0 : -1.0; }
  double x(double minutes) const;
  double minutes(double x) const;
  double y(double deformation) const { return height - (deformation - top) / perUnit; }
  double deformation(double y) const { return (height - y) * perUnit + top; }
};
double chartHeight(Method method, double length);

// A reading of the step: its point number, minutes and deformation (mm).
struct Reading {
  int number = 0;
  double minutes = 0.0;
  double deformation = 0.0;
};
// A reading placed on the chart.
struct ChartPoint {
  int number = 0;
  QPointF at;
};
// The frame of a chart for its readings (readings at 0 minutes or with a
// deformation not above 0 are not plotted; the logarithmic chart also needs
// t > 0). Empty with fewer than two plotted readings or no deformation axis.
struct Chart {
  ChartFrame frame;
  TimeAxis time;
  DeformationAxis deformation;
  QVector<ChartPoint> points;
};
// None with fewer than two plotted readings or a time beyond kLongestMinutes.
std::optional<Chart> buildChart(Method method, const QVector<Reading>& readings);
// The readings a chart plots, in point order: those at a time after 0 with a
// positive deformation, on both charts.
QVector<Reading> plottedReadings(Method method, const QVector<Reading>& readings);

// ---- The earlier frame.

// Until the charts took the scales above, a step's chart stood in another
// frame, and the curve and lines stored with it are in that frame's
// coordinates: the square-root chart plotted the readings only up to the
// first that reached 95 % of the step's deformation (from the first reading
// to the largest) and one more; its time axis ran to a fifth of a round
// 1-2-5 step past the last of them; both deformation axes ran on a round
// 1-2-5 step with d_top on a multiple of it. The frame of that chart for the
// same readings; empty where it placed none.
std::optional<ChartFrame> earlierChartFrame(Method method, const QVector<Reading>& readings);

}  // namespace timecurve
