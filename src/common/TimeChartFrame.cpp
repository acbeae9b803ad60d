/*
 * Turns the readings of a load step into chart geometry. buildChart filters the readings, lays out
 * the time axis, takes the chart height from that axis's length, fits the deformation axis to the
 * height and places the points last, since each stage needs the one before it. earlierChartFrame
 * follows the same path with round 1-2-5 steps and returns just the frame, so that coordinates
 * stored in it can be converted. The functions share no state, and a chart that cannot be placed
 * comes back as an empty optional.
 */
#include "common/TimeChartFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/Numbers.h"

namespace timecurve {

namespace {
double chartRound3(double v) { return text::roundDecimal(v, 3); }
}  // namespace

// ---------------------------------------------------------------- times

double minutesOf(const QString& timeText) {
  const double n = text::parseLeadingNumber(timeText);
  // An "h" anywhere in the text counts, not just one right after the number.
  const bool hours = timeText.contains(QLatin1Char('h'), Qt::CaseInsensitive);
  return hours ? n * 60.0 : n;
}

// ---------------------------------------------------------------- axes

TimeAxis squareRootAxis(double lastMinutes) {
  TimeAxis axis;
  // Held where the steps still stay far inside an int (no chart shows such
  // a time: buildChart draws none beyond kLongestMinutes).
  const double r = std::sqrt(std::isfinite(lastMinutes) && lastMinutes > 0.0 ? std::min(lastMinutes, 1.0e16) : 0.0);
  // The first whole step k whose lines reach r (rounded to the nearest line)
  // with at most ten intervals: n = [(k/2 + r)/k] <= 10 first holds just
  // above k = r/10.5, so the walk starts a little below that.
  int k = std::max(1, static_cast<int>(r / 10.5));
  int n = 0;
  for (int guard = 0; guard < 1000; ++guard, ++k) {
    // For 1440 minutes r is 37.95 and the walk starts at k = 3, which gives n = 13; k = 4 gives
    // 9.99, cut to 9.
    n = static_cast<int>((0.5 * k + r) / k);
    if (n <= 10) break;
  }
  // The extra interval keeps the axis end more than half a step beyond r.
  axis.length = double(k) * (n + 1);
  for (int i = 0; i <= n + 1; ++i) {
    const double x = double(i) * k;
    axis.gridX.append(x);
    axis.labels.append(text::formatFixed(x, 0));
  }
  return axis;
}

TimeAxis logarithmAxis(const QVector<double>& minutes) {
  QVector<double> ticks;
  for (int decade = 0; decade < 3; ++decade) {
    const double unit = std::pow(10.0, decade - 1);
    for (int i = 1; i <= 9; ++i) ticks.append(i * unit);
  }
  ticks.append(100.0);
  for (double t : minutes)
    if (std::isfinite(t) && t > 100.0) ticks.append(t);
  // The last tick sets the length. With 1440 as the last time, 1540 is added and the length is
  // log10(1540), about 3.19; with no time above 100 it is 2.
  if (ticks.last() > 100.0) ticks.append(ticks.last() + 100.0);
  TimeAxis axis;
  axis.length = std::log10(ticks.last());
  for (double t : ticks) {
    axis.gridX.append(std::log10(t));
    QString label;
    for (const char* decade : {"0.1", "1", "10", "100"})
      if (std::fabs(t - std::atof(decade)) < 1e-9) label = QLatin1String(decade);
    // Unlabelled ticks get an empty string, so labels and gridX keep matching indexes.
    axis.labels.append(label);
  }
  return axis;
}

// The logarithmic chart runs from x = -1 (0.1 minutes) to its length, so a height of length + 1
// makes it square.
double chartHeight(Method method, double length) { return method == Method::SquareRoot ? 1.3 * length : length + 1.0; }

std::optional<DeformationAxis> deformationAxis(Method method, double first, double largest, double height) {
  if (!std::isfinite(first) || !std::isfinite(largest) || !std::isfinite(height) || height <= 0.0) return std::nullopt;
  const double ymax = std::max(largest, 0.0);
  DeformationAxis a;
  double bottom = 0.0;  // the deepest deformation the frame must show
  if (method == Method::SquareRoot) {
    a.top = chartRound3(first - first / 6.0);
    bottom = chartRound3(ymax + a.top / 6.0);
  } else {
    // The top can be negative here: first 0.120 and largest 1.850 give top -0.168, bottom 2.186,
    // step 0.235 and n = 10.
    a.top = chartRound3(first - (ymax - first) / 6.0);
    bottom = chartRound3(ymax + (ymax - a.top) / 6.0);
  }
  if (std::fabs(a.top) > 1e9 || std::fabs(bottom) > 1e9) return std::nullopt;
  a.step = chartRound3((bottom - a.top) / 10.0);
  // A step that rounds to nothing (readings of a few thousandths, or all
  // equal) places no frame.
  if (!(a.step >= 0.001)) return std::nullopt;
  a.n = static_cast<int>((bottom + a.step / 2.0 - a.top) / a.step);
  // Steps grow by 0.01 in single precision, as the chart always counted them.
  for (int guard = 0; a.n > 10 && guard < 100000; ++guard) {
    // Reached when rounding cuts a small step down: a span of 0.014 gives step 0.001 and n = 14,
    // then step 0.011 and n = 1. Counting in double could change n for borderline spans.
    a.step = static_cast<double>(static_cast<float>(a.step) + 0.01f);
    a.n = static_cast<int>((bottom + a.step / 2.0 - a.top) / a.step);
  }
  if (a.n > 10 || a.n < 0) return std::nullopt;
  // The bottom moves from the requested depth to the last grid line, so that n + 1 whole steps
  // fill the height and y(bottom) is 0.
  a.bottom = a.top + (a.n + 1) * a.step;
  a.perUnit = (a.n + 1) * a.step / height;
  if (!(a.perUnit > 0.0) || !std::isfinite(a.perUnit)) return std::nullopt;
  return a;
}

double ChartFrame::x(double minutes) const {
  // The logarithm has no clamp, so its callers must pass a time above 0; plottedReadings sees to
  // that for the points.
  return method == Method::SquareRoot ? std::sqrt(std::max(minutes, 0.0)) : std::log10(minutes);
}

double ChartFrame::minutes(double x) const { return method == Method::SquareRoot ? x * x : std::pow(10.0, x); }

QVector<Reading> plottedReadings(Method, const QVector<Reading>& readings) {
  QVector<Reading> out;
  // Order is kept because callers take the first reading as the reference deformation and the last
  // as the end of the time axis.
  for (const Reading& r : readings) {
    if (!std::isfinite(r.minutes) || !std::isfinite(r.deformation)) continue;
    if (r.minutes <= 0.0 || r.deformation <= 0.0) continue;
    out.append(r);
  }
  return out;
}

std::optional<Chart> buildChart(Method method, const QVector<Reading>& readings) {
  const QVector<Reading> plotted = plottedReadings(method, readings);
  if (plotted.size() < 2) return std::nullopt;
  // A reading of more than ten million minutes was taken by no test: no chart.
  for (const Reading& r : plotted)
    if (r.minutes > kLongestMinutes) return std::nullopt;
  Chart c;
  c.frame.method = method;
  if (method == Method::SquareRoot) {
    c.time = squareRootAxis(plotted.last().minutes);
  } else {
    QVector<double> times;
    for (const Reading& r : plotted) times.append(r.minutes);
    c.time = logarithmAxis(times);
  }
  c.frame.length = c.time.length;
  c.frame.height = chartHeight(method, c.frame.length);
  double largest = 0.0;
  // The largest deformation need not be the last one, so all plotted readings are searched.
  for (const Reading& r : plotted) largest = std::max(largest, r.deformation);
  const std::optional<DeformationAxis> d =
      deformationAxis(method, plotted.first().deformation, largest, c.frame.height);
  if (!d) return std::nullopt;
  c.deformation = *d;
  c.frame.top = d->top;
  c.frame.perUnit = d->perUnit;
  // y() divides by perUnit and uses top and height, so the frame must be complete before this.
  for (const Reading& r : plotted) c.points.append({r.number, QPointF(c.frame.x(r.minutes), c.frame.y(r.deformation))});
  return c;
}

// ---------------------------------------------------------------- the earlier frame

namespace {
// The smallest round step (1, 2 or 5 times a power of ten) not below `minimum`.
double roundStep(double minimum) {
  if (!(minimum > 0.0) || !std::isfinite(minimum)) return 1.0;
  // A minimum of 3.8 has power 1 and gives 5; one of 7 passes all three multiples and gives 10.
  // The small tolerance keeps a round value with floating-point error from jumping a step.
  const double power = std::pow(10.0, std::floor(std::log10(minimum)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= minimum * (1.0 - 1e-12)) return m * power;
  return 10.0 * power;
}
// The factor 1.5 lands between neighbours, so the steps go 1, 2, 5, 10 without skipping one.
double nextRoundStep(double s) { return roundStep(s * 1.5); }

double earlierSquareRootLength(double lastMinutes) {
  const double r = std::sqrt(std::isfinite(lastMinutes) && lastMinutes > 0.0 ? lastMinutes : 0.0);
  double step = roundStep(r / 10.0);
  int n = 1;
  for (int guard = 0; guard < 64; ++guard, step = nextRoundStep(step)) {
    // For r = 100, step 10 needs 10.2 intervals, so 11, which is too many; step 20 needs 5.2, so
    // 6, and the length is 120. The 1e-9 stops rounding error from adding an interval.
    n = std::max(1, static_cast<int>(std::ceil((r + 0.2 * step) / step - 1e-9)));
    if (n <= 10) break;
  }
  return step * n;
}

// The frame comes in with method, length and height set; only top and perUnit are filled in here.
std::optional<ChartFrame> earlierDeformationFrame(Method method, double first, double largest, ChartFrame frame) {
  if (!std::isfinite(first) || !std::isfinite(largest) || !std::isfinite(frame.height) || frame.height <= 0.0)
    return std::nullopt;
  const double ymax = std::max(largest, 0.0);
  double top = 0.0, bottom = 0.0;
  if (method == Method::SquareRoot) {
    top = chartRound3(first - first / 6.0);
    bottom = chartRound3(ymax + top / 6.0);
  } else {
    top = chartRound3(first - (ymax - first) / 6.0);
    bottom = chartRound3(ymax + (ymax - top) / 6.0);
  }
  if (!(bottom - top >= 0.001) || std::fabs(top) > 1e9 || std::fabs(bottom) > 1e9) return std::nullopt;
  double step = roundStep((bottom - top) / 10.0);
  int lines = 0;
  for (int guard = 0; guard < 64; ++guard, step = nextRoundStep(step)) {
    // Lowering the top to a multiple of the step widens the span, so the intervals are counted
    // afresh for each step. Square root with first 0.120 and largest 1.850: top 0.100 drops to 0
    // at step 0.2, and 10 intervals reach 2.0.
    frame.top = std::floor(top / step + 1e-9) * step;
    lines = static_cast<int>(std::ceil((bottom - frame.top) / step - 1e-9));
    if (lines <= 10) break;
  }
  // Removes the floating-point residue of multiplying by the step.
  frame.top = text::roundDecimal(frame.top, 9);
  frame.perUnit = std::max(lines, 1) * step / frame.height;
  if (!(frame.perUnit > 0.0) || !std::isfinite(frame.perUnit)) return std::nullopt;
  return frame;
}
}  // namespace

std::optional<ChartFrame> earlierChartFrame(Method method, const QVector<Reading>& readings) {
  QVector<Reading> plotted = plottedReadings(method, readings);
  if (method == Method::SquareRoot && plotted.size() >= 3) {
    double largest = plotted.first().deformation;
    for (const Reading& r : plotted) largest = std::max(largest, r.deformation);
    const double first = plotted.first().deformation;
    // With no rise above the first reading there is no 95 % level to find, and all readings stay.
    if (largest - first > 1e-9) {
      const double level = first + 0.95 * (largest - first);
      for (int i = 0; i < plotted.size(); ++i)
        if (plotted[i].deformation >= level - 1e-12) {
          // Index i is the first reading at the level, so i + 2 keeps it and one more, or just up
          // to it when it is the last. For 0.120 to 1.850 the level is 1.7635.
          plotted.resize(std::min<int>(int(plotted.size()), std::max(i + 2, 2)));
          break;
        }
    }
  }
  if (plotted.size() < 2) return std::nullopt;
  ChartFrame frame;
  frame.method = method;
  if (method == Method::SquareRoot) {
    frame.length = earlierSquareRootLength(plotted.last().minutes);
  } else {
    QVector<double> times;
    for (const Reading& r : plotted) times.append(r.minutes);
    // Same time axis as the current logarithmic chart, so there the two frames differ only in top
    // and perUnit.
    frame.length = logarithmAxis(times).length;
  }
  frame.height = chartHeight(method, frame.length);
  double largest = 0.0;
  // Searched again because the cut may have dropped the largest reading used for the level.
  for (const Reading& r : plotted) largest = std::max(largest, r.deformation);
  return earlierDeformationFrame(method, plotted.first().deformation, largest, frame);
}

}  // namespace timecurve
