#pragma once
// What the coefficient-of-consolidation form ("沉降速率") computes without a
// window, beyond the two time-settlement charts themselves (elapsed-time
// texts as minutes, the square-root-of-time chart for t90 and the
// logarithm-of-time chart for t50: their axes and the chart coordinates every
// element and panel shares, in common/TimeChartFrame.h, which the upgrade of
// stored constructions shares): the choice of points for the least-squares lines and the
// bounded walks that place their ends, the theoretical zero point from four
// times, the t90 construction (1.15 line, last intersection with the curve),
// the t50 construction (d100, d50, first crossing), both coefficients of
// consolidation, the GuJie column of a pressure, and the texts in which the
// form stores a step's chart and fit settings. The form, its two method
// panels and the chart elements gather the data and call these.

#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "common/TimeChartFrame.h"

class SplineCalc;

namespace timecurve {

// ---- Messages (the boxes and pane lines of the form and its panels).
namespace msg {
extern const QString kTooFewSelected;   // 请至少选取两组有效数据!
extern const QString kTooFewLeft;       // 至少得有两组有效数据参与拟合!
extern const QString kNotFourTimes;     // 数据点数目不等于4!
extern const QString kTimeTooLarge;     // 时间%1过大
extern const QString kQuarterTooSmall;  // 时间%1的四分之一小于%2,无法计算理论零点。
extern const QString kBeyondReadings;   // a zero-point time after the last reading
extern const QString kNoCurve;          // the zero point needs the curve
extern const QString kUnknownNumbers;   // 时间序列号中没有%1!
extern const QString kNoLineEnd;        // a fitted line without a place on the chart
extern const QString kTailStartMissing; // the tail tangent's first number is no plotted reading
extern const QString kNoD100;           // the middle line and the tail tangent do not cross
extern const QString kNoD50;            // the curve never reaches d50 (%1)
}  // namespace msg

// ---- Choosing the points of a fitted line.

// Point numbers typed into a panel: full-width commas read as ",", parts
// trimmed, empty parts dropped.
QStringList splitNumbers(const QString& text);
// The typed numbers that are no point number of the step, or empty.
QStringList unknownNumbers(const QString& text, const QStringList& pointNumbers);
// "时间序列号中没有12,15!" for those numbers.
QString unknownNumbersMessage(const QStringList& unknown);

// The step's point numbers (as texts) and the time text of each.
using NumberTimes = QHash<QString, QString>;

enum class FitStatus { Ok, TooFewSelected, TooFewLeft, Degenerate, NoPlace, TailStartMissing };
// The message of a refused fit (empty for Ok and Degenerate, which say nothing).
QString fitMessage(FitStatus status);

// The points of the square-root line: every chart point whose x is below
// sqrt(minutes of the limit number) + 0.001, less those within 0.001 of an
// excluded number's x. An unknown limit gives no point.
FitStatus selectSquareRootPoints(const QVector<ChartPoint>& points, const QString& limitNumber, const QString& excluded,
                                 const NumberTimes& times, QVector<QPointF>* selected);
// The points of a logarithmic line: chart points with x1 - 0.001 < x < x2 +
// 0.001 for the logarithms of the two numbers' minutes (either order; an
// unknown number counts as minus infinity), less the excluded ones.
FitStatus selectLogarithmPoints(const QVector<ChartPoint>& points, const QString& fromNumber, const QString& toNumber,
                                const QString& excluded, const NumberTimes& times, QVector<QPointF>* selected);

// A line's two end points in chart coordinates.
struct Segment {
  QPointF start;
  QPointF end;
};
// The t90 line through the chosen points: start (0, a); end at x_last - k for
// the first k = 0, 1, ... where the line is above ordinate 0, x kept >= 0.
FitStatus fitSquareRootLine(const QVector<QPointF>& selected, double xLast, Segment* line);
// The middle line of the logarithmic chart: start at the first x = -1, -0.9,
// ... where the line is below y_first + L/25; end at the first x = x_last,
// x_last - 0.1, ... where it is above y_last. Both walks stay on the chart.
FitStatus fitMiddleLine(const QVector<QPointF>& selected, const QVector<ChartPoint>& points, double length, Segment* line);
// The tail tangent: start on the line at the ordinate of the plotted reading
// numbered `firstNumber`; end as for the middle line.
FitStatus fitTailLine(const QVector<QPointF>& selected, const QVector<ChartPoint>& points, const QString& firstNumber,
                      Segment* line);

// ---- Theoretical zero point.

// The four times typed for the zero point: the parts of the text, or the
// refusal's message. Each time t must be at most 100 minutes, t/4 not below
// the first reading and t not after the last one.
struct ZeroTimes {
  QVector<double> minutes;
  QString refusal;
};
ZeroTimes parseZeroTimes(const QString& text, double firstMinutes, double lastMinutes);
// d0 = mean of 2 y(t/4) - y(t) on the curve (chart ordinates); empty when the
// curve does not reach a time.
std::optional<double> zeroOrdinate(const SplineCalc& curve, const QVector<double>& minutes);
// The zero line from x = -1 to x = 0.7 at the ordinate.
Segment zeroLine(double ordinate);

// ---- Coefficients of consolidation.

// The drainage path of a step drained at both faces: half the mean height,
// (h1 + h2)/4, in cm (heights in mm).
double drainagePathCm(double h1, double h2);
// Cv = 0.848 h^2 / t90 and Cv = 0.197 h^2 / t50, cm2/s, t in minutes (the
// formulas take seconds). Empty for a time or a path not above 0.
std::optional<double> cvByT90(double t90Minutes, double h1, double h2);
std::optional<double> cvByT50(double t50Minutes, double h1, double h2);

// The deformation of a time reading: the dial reading less the
// consolidometer's own deformation, to three decimals as the form keeps it.
double deformationOf(double dialReading, double correction);

// A loading step's coefficients as stored, with what they rest on: H0, the
// smallest and the largest positive deformation of the step's time readings
// (the heights at the step's start and end, as the form takes them), t90 and
// t50 as the charts stored them, both coefficients of the step and their
// copies in the summary's columns at the step's pressure (empty: not stored).
struct StoredCoefficients {
  double h0 = 0.0;
  std::optional<double> smallest, largest;
  std::optional<double> t90, t50;
  std::optional<double> cv90, cv50;
  std::optional<double> summary90, summary50;
};
// The values to store where a coefficient no longer follows its stored
// inputs: computed again from the stored t90 or t50 and the heights, with the
// decimals its column keeps (step t90 5, step t50 6, summary 5). A stored
// coefficient follows when some time that rounds to the stored one gives it
// to its decimals; one without a stored time, a coefficient not stored, or
// heights that give no drainage path stay as they are.
struct CoefficientChanges {
  std::optional<double> cv90, cv50, summary90, summary50;
  bool any() const { return cv90 || cv50 || summary90 || summary50; }
};
CoefficientChanges coefficientsFollowingInputs(const StoredCoefficients& stored);

// The square-root construction of a fitted line (start, end): y0 its ordinate
// at x = 0, x0 its abscissa at y = 0, and the 1.15 line from (0, y0) through
// (1.15 x0, 0), drawn to (x', y_end). Empty for a line that is horizontal or
// vertical or meets x = 0 at ordinate 0.
struct T90Line {
  double y0 = 0.0;
  double x0 = 0.0;
  QPointF slantStart;  // (0, y0)
  QPointF slantEnd;    // (x', y_end)
};
std::optional<T90Line> t90Line(const Segment& line);
// The result of the construction with the curve: the last crossing of the
// unbounded 1.15 line (x90, y90), t90 = x90^2 minutes.
struct T90Result {
  QPointF at;
  double t90 = 0.0;
};
std::optional<T90Result> t90OnCurve(const SplineCalc& curve, const T90Line& slant);

// The logarithmic construction: d100 at the crossing of the middle line and
// the tail tangent, d0 the zero line's ordinate, d50 their mean, x50 the
// first abscissa where the curve reaches d50, t50 = 10^x50 minutes.
struct T50Result {
  double d100 = 0.0;
  double d50 = 0.0;
  double x50 = 0.0;
  double t50 = 0.0;
};
// Without a result *why says what is missing: no crossing of the two lines
// (parallel, as flat readings give), or a curve that never reaches d50.
std::optional<T50Result> t50OnCurve(const SplineCalc& curve, const Segment& middle, const Segment& tail,
                                    double zeroOrdinate, QString* why = nullptr);

// ---- Storing.

// The GuJie column of a coefficient at a pressure ("GJ_T90CV1"); empty for a
// pressure without a column. method 90 or 50.
QString cvColumnFor(int method, double pressure);

// The t90 construction as stored: the line's start and end, (x', y_end), the
// 1.15 line's start and, with a crossing, (x90, y90) and (x90, 0).
QVector<QPointF> t90ConstructionPoints(const Segment& line, const std::optional<T90Line>& slant,
                                       const std::optional<QPointF>& crossing);
// The fit settings of the logarithmic chart as stored.
struct T50Settings {
  QString middleFrom, middleTo, tailFrom, tailTo;
  QString middleExcluded, tailExcluded;
  QString zeroTimes;
};
QString t50RangeText(const T50Settings& s);     // "m1,m2,t1,t2"
QString t50ExcludedText(const T50Settings& s);  // "middle-tail"
// Reads the two texts back into the settings (the zero times are left alone):
// the excluded text is cut at its first "-" (without one it is all the tail
// tangent's); the range text is taken only with exactly four parts.
void readT50Settings(const QString& range, const QString& excluded, T50Settings* s);

}  // namespace timecurve
