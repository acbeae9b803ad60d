#pragma once
// The stored control points of the triaxial curves and lines in the results
// row (SanZhou), as the curve sheets of the result drawings read them: two
// comma lists per curve type or line set, item i of the X list pairing with
// item i of the Y list, every coordinate written as all stored point lists
// are (pointlist, "%.5f") in data units, and read back leniently
// (pointlist::ParsePointsLenient), so that lists written by hand or by older
// versions still show. Curve lists
// close the curve of each confining pressure with the item "-1000" (also the
// last one); line lists give each line's start and end point. The confining
// pressures of the stored strain curves are kept as a comma list of their
// texts ("100.,200.,300."). No widgets here.

#include <QPointF>
#include <QString>
#include <QVector>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace triaxcurves {

struct Point {
  double x = 0, y = 0;
};
using Curve = std::vector<Point>;
using Line = std::pair<Point, Point>;

// The item closing each curve, and the test of a read point being it.
constexpr double kSeparator = -1000.0;
bool isSeparator(const QPointF& p);

struct StoredLists {
  QString x, y;
};

// The lists of curves in curve order; an absent curve (its element gone)
// contributes its "-1000" alone. Each y is multiplied by yScale (the chart's
// data value per drawing unit) before it is written.
StoredLists encodeCurves(const std::vector<std::optional<Curve>>& curves, double yScale = 1.0);
// The lists of lines in order; an absent line contributes nothing.
StoredLists encodeLines(const std::vector<std::optional<Line>>& lines);

// The curves of read points: each group closed by a separator; points
// after the last separator are dropped. y is divided by yScale.
std::vector<Curve> splitCurves(const QVector<QPointF>& points, double yScale = 1.0);
// The lines of read points: consecutive pairs; a single point left over is dropped.
std::vector<Line> pairLines(const QVector<QPointF>& points);

// A confining pressure as the stored pressure list writes it: its shortest
// text, a whole number keeping its decimal point ("100.", "50.5").
QString pressureText(double kPa);
QString pressureList(const std::vector<double>& pressures);
// The items of a stored list as texts, in their places (the k-th belongs to
// the k-th curve), each without its surrounding blanks.
QStringList pressureTexts(const QString& list);
// The pressures of a stored list (items that are no number are dropped).
std::vector<double> parsePressureList(const QString& list);
// A pressure as the legend shows it: "50.5kPa", "100kPa".
QString legendText(double kPa);

}  // namespace triaxcurves
