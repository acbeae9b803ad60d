#pragma once
// What the compression-curve page of the consolidation form computes without
// a window: the axes of the e~p and e~logp charts and the transforms between
// pressures, void ratios and drawing coordinates; the plotted points; the
// default and the chosen points of the compression-line fit (pressures typed
// with ASCII or full-width commas); the fit with its bounded walks to the
// line's ends; the swelling index from the rebound branch, the window of the
// point of maximum curvature, the Casagrande construction and the
// preconsolidation pressure; the compression index; the void ratio at a
// pressure; and the compression coefficients and moduli of the fixed
// intervals with their range rules. The curves are read through SplineCalc,
// so nothing here needs a graph window.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/draw/DrawTypes.h"

class SplineCalc;

namespace gjcompress {

// A load step as the curve sees it: pressure (kPa) and void ratio.
struct StepPoint {
  double p = 0.0;
  double e = 0.0;
};

// The participating steps in load order; when there are more than two and
// the last two share a pressure (within 1e-6), the later one wins.
std::vector<StepPoint> plotSteps(std::vector<StepPoint> steps);
// A number written with `decimals` and its trailing zeros (and point) dropped: 800.00 → "800", 12.50 → "12.5".
QString trimmedNumber(double v, int decimals = 2);
// The fit pressure offered before the user chose one: the third-last step's
// pressure when there are more than three steps, else empty.
QString defaultFitPressureText(const std::vector<StepPoint>& steps);

// ---- Axes.

// e~p: one unit is 100 kPa; grid lines every `step` units, n + 2 of them.
struct EpAxis {
  int step = 1;
  int n = 0;
  double extent = 1.0;  // step x (n + 1)
};
EpAxis epAxis(double pmax);
// e~logp: x = log10(p) - 1; the grid pressures 10 … 100, 200 … 1000, the
// steps above 1000 kPa and, after them, their last + 1000.
struct LogAxis {
  std::vector<double> gridPressures;
  double extent = 2.0;  // log10(last grid pressure) - 1
};
LogAxis logAxis(const std::vector<StepPoint>& steps);
// The void-ratio axis shared by both charts (1.3 x extent high).
struct YAxis {
  double eTop = 0.0;
  double eBottom = 0.0;
  double step = 0.0;
  int m = 0;
  double yScale = 1.0;  // void ratio per drawing unit
};
// Empty without steps.
std::optional<YAxis> yAxis(const std::vector<StepPoint>& steps, double e0, double extent);

double epX(double p);
double logX(double p);
double pressureAtLogX(double x);
double drawingY(double e, const YAxis& y);
// A drawing y as void ratio, written with three decimals.
double voidRatioAtY(double y, double yScale, double eBottom);

// The plotted points in drawing coordinates, the initial state (p 0, e0) in
// front at x = 0.
CFPointArray plotPoints(const std::vector<StepPoint>& steps, double e0, const YAxis& y, bool logScale);

// ---- The compression-line fit.

// Items of a typed pressure list; full-width commas count as commas, empty items are dropped.
QStringList splitPressures(const QString& text);
enum class FitChoice { Ok, TooFewChosen, TooFewLeft };
// The plot points at or above the fit pressure (x within 0.001 below counts)
// less those at an excluded pressure.
FitChoice chooseFitPoints(const CFPointArray& plot, double fitPressure, const QString& excluded, CFPointArray* fit);
QString fitChoiceMessage(FitChoice c);  // 请至少选取两组有效数据! / 至少得有两组有效数据参与拟合!
// True when some plot point lies at the pressure (checked when the fit pressure is typed).
bool isPlotPressure(const CFPointArray& plot, double p);
// The message for typed excluded pressures that are no plot point, or empty.
QString excludedNotPlotted(const CFPointArray& plot, const QString& excluded);

enum class FitStatus { Ok, Degenerate, NoStart, NoEnd };
struct CompressionFit {
  FitStatus status = FitStatus::Degenerate;
  double k = 0.0, b = 0.0;
  CFPoint start, end;
};
// Least squares in single precision; the start walks from 10 kPa up (13, 16 …)
// until the line is below the first measured point, the end back from the
// last point until it lies within the chart. Both walks are bounded.
CompressionFit fitCompressionLine(const CFPointArray& fit, double firstMeasuredY, double lastX, double extent);

// ---- Indexes.

// Cs = (e1 - e2) / (x2 - x1) over the rebound branch sampled between the
// first and the last rebound x; empty with fewer than two rebound entries or samples.
std::optional<double> swellingIndex(const SplineCalc& curve, const std::vector<double>& reboundX, double yScale,
                                    double eBottom);
// Where the point of maximum curvature is searched: from c0.x + log 2 to the
// end of the first loading run - log 2 with rebound steps, else from
// c0.x + log 3 to the last control point - log 3.
std::pair<double, double> curvatureWindow(const CFPointArray& controls, int reboundCount);
// The Casagrande line's place after the curve changed: the point of maximum
// curvature M and the point a quarter chart back along the normal.
std::pair<CFPoint, CFPoint> casagrandePlacement(const SplineCalc& curve, const CFPointArray& controls, int reboundCount,
                                                double extent);
// The construction at a start point: the start put onto the curve, the
// normal line's end, the horizontal, the tangent and the bisector ends.
struct Construction {
  CFPoint start, end, horizontal, tangent, bisector;
};
Construction casagrandeConstruction(const SplineCalc& curve, CFPoint start, double extent);
// pc where the bisector meets the compression line; empty when they are parallel.
std::optional<double> preconsolidationPressure(const CFPoint& bisectorStart, const CFPoint& bisectorEnd,
                                               const CFPoint& lineStart, const CFPoint& lineEnd);
// Cc = |slope x y scale|; empty for a vertical line.
std::optional<double> compressionIndex(const CFPoint& lineStart, const CFPoint& lineEnd, double yScale);

// ---- Results of the e~p curve.

// The void ratio at pressure p on the e~p curve (x = p / 100), three decimals; empty when the curve does not reach p.
std::optional<double> voidRatioAt(const SplineCalc& epCurve, double p, double yScale, double eBottom);

using VoidRatioLookup = std::function<std::optional<double>(double p)>;
struct ResultInput {
  double p0 = 0.0;
  double e0 = 0.0;
  double pmax = 0.0;    // the highest loading pressure, kPa
  int choice = 0;       // 0 e0, 1 ej, 2 ei of the interval
  double ejPressure = 0.0;
};
// Every e~p result column of the store in its order, with its value or empty
// (not computed, not reached by the curve, or zero).
std::vector<std::pair<QString, std::optional<double>>> compressionResults(const ResultInput& in, const VoidRatioLookup& e);

}  // namespace gjcompress
