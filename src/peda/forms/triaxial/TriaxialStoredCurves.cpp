/*
 * Turns curves and lines into paired comma lists of X and Y text, and turns points read from such
 * lists back into curves and lines. Encoding multiplies y by yScale and splitting divides by it,
 * so a caller passes the same factor both ways. The pressures form a separate list, matched to the
 * curves by position alone.
 */
#include "peda/forms/triaxial/TriaxialStoredCurves.h"

#include <QVector>
#include <cmath>

#include "peda/formview/PointListCodec.h"
#include "platform/text/Numbers.h"

namespace triaxcurves {

namespace {

const QString kSeparatorItem = QStringLiteral("-1000");

// An empty item adds no comma, so a curve without points leaves just its separator in both lists.
void append(QString* list, const QString& item) {
  if (item.isEmpty()) return;
  if (!list->isEmpty()) list->append(QLatin1Char(','));
  list->append(item);
}

// Coordinates as every stored point list writes them; one that is not a
// finite number is written as 0, so that the X and Y lists stay paired.
QString coordinates(const QVector<double>& values) {
  QVector<double> finite;
  finite.reserve(values.size());
  for (double v : values) finite.append(std::isfinite(v) ? v : 0.0);
  QString text;
  pointlist::FormatValues(finite, &text);
  return text;
}

// Fixed notation without trailing zeros; a whole number keeps its point
// ("100."), as the stored lists have it, so not text::formatFixedTrimmed.
QString withPoint(double v) {
  QString t = text::formatFixed(v, 10);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  return t;
}

}  // namespace

// Only x is tested, so no real curve point may lie at x = -1000.
bool isSeparator(const QPointF& p) { return std::fabs(kSeparator - p.x()) < 1e-6; }

StoredLists encodeCurves(const std::vector<std::optional<Curve>>& curves, double yScale) {
  StoredLists out;
  for (const std::optional<Curve>& curve : curves) {
    QVector<double> xs, ys;
    if (curve)
      for (const Point& p : *curve) {
        xs.append(p.x);
        ys.append(p.y * yScale);
      }
    append(&out.x, coordinates(xs));
    append(&out.y, coordinates(ys));
    append(&out.x, kSeparatorItem);
    append(&out.y, kSeparatorItem);
  }
  return out;
}

StoredLists encodeLines(const std::vector<std::optional<Line>>& lines) {
  QVector<double> xs, ys;
  for (const std::optional<Line>& line : lines) {
    if (!line) continue;
    for (const Point& p : {line->first, line->second}) {
      xs.append(p.x);
      ys.append(p.y);
    }
  }
  return {coordinates(xs), coordinates(ys)};
}

std::vector<Curve> splitCurves(const QVector<QPointF>& points, double yScale) {
  std::vector<Curve> out;
  Curve current;
  // A scale of practically zero counts as 1, which keeps the division below finite.
  const double scale = std::fabs(yScale) > 1e-12 ? yScale : 1.0;
  for (const QPointF& p : points) {
    if (isSeparator(p)) {
      // Two separators in a row give an empty curve, so later curves keep their index and still
      // match their pressures.
      out.push_back(current);
      current.clear();
    } else {
      current.push_back({p.x(), p.y() / scale});
    }
  }
  return out;
}

std::vector<Line> pairLines(const QVector<QPointF>& points) {
  std::vector<Line> out;
  for (qsizetype i = 0; i + 1 < points.size(); i += 2)
    out.push_back({{points[i].x(), points[i].y()}, {points[i + 1].x(), points[i + 1].y()}});
  return out;
}

QString pressureText(double kPa) { return withPoint(kPa); }

QString pressureList(const std::vector<double>& pressures) {
  QString out;
  for (double p : pressures) append(&out, pressureText(p));
  return out;
}

QStringList pressureTexts(const QString& list) {
  QStringList out;
  // An empty list yields one empty text, not an empty result.
  for (const QString& item : list.split(QLatin1Char(','))) out << item.trimmed();
  return out;
}

std::vector<double> parsePressureList(const QString& list) {
  std::vector<double> out;
  for (const QString& item : pressureTexts(list)) {
    double v = 0;
    // Dropping an item shifts the later ones, so these indexes need not match the curves;
    // pressureTexts keeps the places.
    if (text::parseNumber(item, &v)) out.push_back(v);
  }
  return out;
}

QString legendText(double kPa) { return text::formatFixedTrimmed(kPa, 10) + QStringLiteral("kPa"); }

}  // namespace triaxcurves
