#pragma once
// The stored form of a curve page's points: two texts, one for the
// abscissas and one for the ordinates, each the values written "%.5f" and
// joined by ",". Every curve page stores and restores its lines and curves
// through this one codec, so the texts read the same everywhere. A value that
// is not a finite number is never written, and a stored text never yields
// one; lists of unequal length (a row edited by hand) pair up to the shorter.

#include <QPointF>
#include <QString>
#include <QVector>

namespace pointlist {

// "%.5f" of each value joined by ","; empty for no values. False (and an
// empty text) when a value is NaN or infinite: nothing is half written.
bool FormatValues(const QVector<double>& values, QString* text);
// The values of a stored text in order. Blanks around an entry are ignored;
// an empty text gives no values. False (and no values) when an entry is not
// a finite number.
bool ParseValues(const QString& text, QVector<double>* values);

// Two stored texts of one point list.
struct Texts {
  QString x;
  QString y;
};
// The texts of the points; a point with a NaN or infinite coordinate is
// left out, so the two texts always hold the same number of values.
Texts FormatPoints(const QVector<QPointF>& points);
// The same with the abscissas and ordinates written to their own number of
// decimals, for curves whose stored lists keep the precision of their axes.
Texts FormatPoints(const QVector<QPointF>& points, int xDecimals, int yDecimals);
// The points of two stored texts, paired by position up to the shorter list.
// Empty when either text is empty or holds an entry that is not a finite number.
QVector<QPointF> ParsePoints(const QString& x, const QString& y);
// The same for lists that keep their meaning in the position of each entry
// (the triaxial curves close each curve with an entry of their own) and may
// have been written by hand or by older versions: an entry is read as the
// number it starts with, 0 when it starts with none (an empty entry too), so
// a stray entry costs one point and not the whole list. Empty when either
// text is empty.
QVector<QPointF> ParsePointsLenient(const QString& x, const QString& y);
// How many values each stored text holds (entries that parse or not), for
// pages that accept a stored list only with a given count.
int CountValues(const QString& text);

}  // namespace pointlist
