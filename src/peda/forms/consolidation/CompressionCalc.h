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

// A load step as the curve sees it: pressure (kPa), void ratio, and whether
// it unloads the specimen (a rebound step).
struct StepPoint {
  double p = 0.0;
  double e = 0.0;
  bool rebound = false;
};

// The participating steps in load order; when there are more than two and
// the last two share a pressure (within 1e-6), the later one wins.
std::vector<StepPoint> plotSteps(std::vector<StepPoint> steps);
// The fit pressure offered before the user chose one: the pressure of the
// third-last loading step when there are more than three loading steps, else
// empty. Rebound steps never take part in the compression line.
QString defaultFitPressureText(const std::vector<StepPoint>& steps);
// The highest pressure of the steps (0 without steps): the end of the loaded
// range, also when unloading steps follow it.
double highestPressure(const std::vector<StepPoint>& steps);
// What the stored curves were drawn through: the steps, e0 and H0 as text.
// Curves whose basis differs from the present one are stale.
QString curveBasis(const std::vector<StepPoint>& steps, double e0, double h0);

// ---- Axes.

// e~p: one unit is 100 kPa; grid lines every `step` units, n + 2 of them
// (pmax: the highest step pressure, so unloading steps stay on the chart).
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

// Everything a chart of one kind needs from the steps: the width, the
// void-ratio axis and the plotted points. Empty without steps.
struct ChartGeometry {
  bool logScale = false;
  double extent = 1.0;
  EpAxis ep;
  LogAxis log;
  YAxis y;
  CFPointArray plot;     // initial state in front
  CFPointArray loading;  // the initial state and the loading steps of `plot`
};
std::optional<ChartGeometry> chartGeometry(const std::vector<StepPoint>& steps, double e0, bool logScale);
// The plot points (initial state in front, then one per step) less those of
// rebound steps: what the compression line is fitted to.
CFPointArray loadingPoints(const CFPointArray& plot, const std::vector<StepPoint>& steps);
// log10(p) - 1 of every rebound pressure (ascending).
std::vector<double> reboundX(std::vector<double> reboundPressures);

// ---- The compression-line fit.

// Items of a typed pressure list; full-width commas count as commas, empty items are dropped.
QStringList splitPressures(const QString& text);
enum class FitChoice { Ok, TooFewChosen, TooFewLeft };
// The points at or above the fit pressure (x within 0.001 below counts) less
// those at an excluded pressure; callers pass the loading points.
FitChoice chooseFitPoints(const CFPointArray& plot, double fitPressure, const QString& excluded, CFPointArray* fit);
QString fitChoiceMessage(FitChoice c);
// The fit points after the points were plotted anew: with none chosen, the
// last three of the points when there are more than three; otherwise each
// keeps its x and takes the y of the (last) point within 0.001. Callers pass
// the loading points, so a rebound step at the same pressure is no match.
void refreshFitPoints(const CFPointArray& plot, CFPointArray* fit);  // 请至少选取两组有效数据! / 至少得有两组有效数据参与拟合!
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
// Where the end walk starts: the highest pressure plotted (the last loading
// step, also when unloading steps follow it).
double lineEndX(const CFPointArray& plot);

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
// pc of the construction at a Casagrande start: the bisector of the
// horizontal and the curve's tangent there, met with the compression line.
std::optional<double> preconsolidationAt(const SplineCalc& curve, const CFPoint& start, double extent,
                                         const CFPoint& lineStart, const CFPoint& lineEnd);
// Cc = |slope x y scale|; empty for a vertical line.
std::optional<double> compressionIndex(const CFPoint& lineStart, const CFPoint& lineEnd, double yScale);

// The ten stored points of the e~logp lines: the Casagrande line (2), its
// construction from O = its start (horizontal, tangent, bisector: 6), the
// compression line (2). A missing line adds none of its points; the
// construction needs the Casagrande line and the curve.
struct LineSegment {
  CFPoint start, end;
};
CFPointArray logLinesList(const std::optional<LineSegment>& casagrande, const SplineCalc* curve, double extent,
                          const std::optional<LineSegment>& compression);

// The e~logp results of a curve through the plot points with the line
// fitted to the stored fit choice, as a stale store rebuilds them.
struct LogResults {
  std::optional<LineSegment> compression, casagrande;
  CFPointArray lines;  // as logLinesList
  std::optional<double> cc, cs, pc;
  FitChoice choice = FitChoice::Ok;
  FitStatus fit = FitStatus::Degenerate;
};
LogResults logResults(const ChartGeometry& g, const std::vector<double>& reboundX, const QString& fitPressure,
                      const QString& excluded);

// ---- Results of the e~p curve.

// The void ratio at pressure p on the e~p curve (x = p / 100), three decimals; empty when the curve does not reach p.
std::optional<double> voidRatioAt(const SplineCalc& epCurve, double p, double yScale, double eBottom);
// The void ratio the e~p results take at pressure p: at a measured pressure
// (0 kPa for e0, or a loading step's within 0.001 kPa) the measured one;
// between them the curve's, read on its loading branch only (its samples
// from the start to the one furthest right), so that a curve swinging past
// the last loading step before it turns back through the rebound steps is
// never read on that swing. Three decimals; empty where the branch does not
// reach p.
std::optional<double> resultVoidRatio(const SplineCalc& epCurve, const std::vector<StepPoint>& steps, double e0,
                                      double p, double yScale, double eBottom);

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
