/*
 * Converts lists of numbers and points to comma-separated text and back. Reading and counting both
 * split the text through entries(), so they agree on what one entry is. The strict readers give up
 * the whole list for one bad entry, while the lenient one keeps each entry in its position.
 */
#include "peda/formview/PointListCodec.h"

#include <QStringList>
#include <cmath>

#include "platform/text/Numbers.h"

namespace pointlist {

namespace {
QStringList entries(const QString& text) {
  const QString trimmed = text.trimmed();
  // Splitting an empty text would yield one empty entry, so it is handled first. Empty entries
  // inside a list stay: "1,,2" gives three, which keeps positions and counts true.
  if (trimmed.isEmpty()) return {};
  QStringList parts = trimmed.split(QLatin1Char(','));
  for (QString& p : parts) p = p.trimmed();
  return parts;
}
}  // namespace

bool FormatValues(const QVector<double>& values, QString* text) {
  QStringList parts;
  parts.reserve(values.size());
  for (double v : values) {
    if (!std::isfinite(v)) {
      text->clear();
      return false;
    }
    parts.append(text::formatFixed(v, 5));
  }
  *text = parts.join(QLatin1Char(','));
  return true;
}

bool ParseValues(const QString& text, QVector<double>* values) {
  values->clear();
  const QStringList parts = entries(text);
  // Collected apart from the output, so a bad entry halfway, as in "1,x,3", leaves the caller's
  // list empty and not partly filled.
  QVector<double> out;
  out.reserve(parts.size());
  for (const QString& p : parts) {
    double v = 0.0;
    if (!text::parseNumber(p, &v) || !std::isfinite(v)) return false;
    out.append(v);
  }
  *values = out;
  return true;
}

Texts FormatPoints(const QVector<QPointF>& points) { return FormatPoints(points, 5, 5); }

Texts FormatPoints(const QVector<QPointF>& points, int xDecimals, int yDecimals) {
  QStringList xs, ys;
  for (const QPointF& p : points) {
    // Skipping the whole point keeps the texts paired: (1,2), (NaN,3), (4,5) gives abscissas 1 and
    // 4 and ordinates 2 and 5.
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
    xs.append(text::formatFixed(p.x(), xDecimals));
    ys.append(text::formatFixed(p.y(), yDecimals));
  }
  return {xs.join(QLatin1Char(',')), ys.join(QLatin1Char(','))};
}

QVector<QPointF> ParsePoints(const QString& x, const QString& y) {
  QVector<double> xs, ys;
  // The caller gets the same empty list for a bad entry as for an empty text.
  if (!ParseValues(x, &xs) || !ParseValues(y, &ys)) return {};
  const qsizetype n = std::min(xs.size(), ys.size());
  QVector<QPointF> points;
  points.reserve(n);
  for (qsizetype i = 0; i < n; ++i) points.append(QPointF(xs[i], ys[i]));
  return points;
}

QVector<QPointF> ParsePointsLenient(const QString& x, const QString& y) {
  const QStringList xs = entries(x), ys = entries(y);
  const qsizetype n = std::min(xs.size(), ys.size());
  QVector<QPointF> points;
  points.reserve(n);
  // Abscissas "1,,3" with ordinates "4,5,6" give (1,4), (0,5), (3,6), where ParsePoints() would
  // return nothing.
  for (qsizetype i = 0; i < n; ++i) points.append(QPointF(text::parseLeadingNumber(xs[i]), text::parseLeadingNumber(ys[i])));
  return points;
}

int CountValues(const QString& text) { return static_cast<int>(entries(text).size()); }

}  // namespace pointlist
