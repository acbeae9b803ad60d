#include "mero/summary/CCriticalValueTable.h"

#include <QFile>
#include <QIODevice>

namespace {

constexpr double kNoCritical = CCriticalValueTable::kNoValue;

// A cell of the table, or -1 where the file holds none.
double cell(const QVector<QVector<double>>& rows, int row, int column) {
  if (row < 0 || row >= rows.size()) return kNoCritical;
  const QVector<double>& r = rows[row];
  if (column < 0 || column >= r.size()) return kNoCritical;
  return r[column];
}

double valueAt(const QVector<double>& values, int i) {
  return i >= 0 && i < values.size() ? values[i] : kNoCritical;
}

// The first position whose key is not below x, or -1 when none is.
int firstNotBelow(const QVector<double>& keys, double x) {
  for (int i = 0; i < keys.size(); ++i)
    if (keys[i] >= x) return i;
  return -1;
}

bool outsideAscending(const QVector<double>& keys, double x) {
  return keys.isEmpty() || !(x >= keys.first() && x <= keys.last());
}

double lerp(double x0, double x1, double y0, double y1, double x) {
  if (x1 == x0) return y0;
  return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

}  // namespace

QStringList CCriticalValueTable::ParseNumberList(const QByteArray& line) {
  QStringList numbers;
  QString current;
  for (const char c : line) {
    if (c == ',' || c == '~') {
      numbers.append(current);
      current.clear();
    } else if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
      current.append(QLatin1Char(c));
    }
    // Spaces and every other character are dropped.
  }
  // The end of the line ends the last number; a line without one (empty,
  // or ending in a separator) adds none.
  if (!current.isEmpty()) numbers.append(current);
  return numbers;
}

double CCriticalValueTable::NumberValue(const QString& text) {
  // An optional minus, digits, an optional point and digits: the longest
  // prefix of that shape is the number (so "0.100.05" reads as 0.1).
  int i = 0;
  const int size = text.size();
  if (i < size && text[i] == QLatin1Char('-')) ++i;
  int digits = 0;
  while (i < size && text[i].isDigit()) ++i, ++digits;
  if (i < size && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < size && text[i].isDigit()) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  bool ok = false;
  const double v = text.left(i).toDouble(&ok);
  return ok ? v : 0.0;
}

QVector<double> CCriticalValueTable::ParseNumbers(const QByteArray& line) {
  QVector<double> numbers;
  for (const QString& text : ParseNumberList(line)) numbers.append(NumberValue(text));
  return numbers;
}

bool CCriticalValueTable::ReadRetainedLines(const QString& path, QVector<QByteArray>& lines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.contains(';')) continue;
    lines.append(line.trimmed());
  }
  return true;
}

bool CCriticalValueTable::ReadTable(const QString& path, QVector<double>& columnKeys, QVector<double>& rowKeys,
                                    QVector<QVector<double>>& rows) {
  QVector<QByteArray> lines;
  if (!ReadRetainedLines(path, lines)) return false;
  columnKeys.clear();
  rowKeys.clear();
  rows.clear();
  if (lines.size() > 0) columnKeys = ParseNumbers(lines[0]);
  if (lines.size() > 1) rowKeys = ParseNumbers(lines[1]);
  for (int i = 2; i < lines.size() && rows.size() < rowKeys.size(); ++i) rows.append(ParseNumbers(lines[i]));
  return true;
}

bool CCriticalValueTable::ReadTable1D(const QString& path, QVector<double>& keys, QVector<double>& values) {
  QVector<QByteArray> lines;
  if (!ReadRetainedLines(path, lines)) return false;
  keys.clear();
  values.clear();
  if (lines.size() > 0) keys = ParseNumbers(lines[0]);
  if (lines.size() > 1) values = ParseNumbers(lines[1]);
  return true;
}

int CCriticalValueTable::FindKey(const QVector<double>& keys, double x, int& index) {
  if (keys.isEmpty()) {
    index = -1;
    return 0;
  }
  const double first = keys.first(), last = keys.last();
  const bool inRange = (first <= x && x <= last) || (first >= x && x >= last);
  if (!inRange) {
    index = -1;
    return 0;
  }
  for (int i = 0; i < keys.size(); ++i)
    if (keys[i] == x) {
      index = i;
      return 1;
    }
  index = keys.size();
  return 0;
}

double CCriticalValueTable::Interpolate1D(const QVector<double>& keys, const QVector<double>& values, double x) {
  if (outsideAscending(keys, x)) return kNoCritical;
  const int i = firstNotBelow(keys, x);
  if (i < 0) return kNoCritical;
  if (i == 0 || keys[i] == x) return valueAt(values, i);
  const double v0 = valueAt(values, i - 1), v1 = valueAt(values, i);
  if (v0 == kNoCritical || v1 == kNoCritical) return kNoCritical;
  return lerp(keys[i - 1], keys[i], v0, v1, x);
}

double CCriticalValueTable::Interpolate2D(const QVector<double>& columnKeys, const QVector<double>& rowKeys,
                                          const QVector<QVector<double>>& rows, double alpha, double n) {
  if (outsideAscending(columnKeys, alpha) || outsideAscending(rowKeys, n)) return kNoCritical;
  const int a1 = firstNotBelow(columnKeys, alpha), r1 = firstNotBelow(rowKeys, n);
  if (a1 < 0 || r1 < 0) return kNoCritical;
  const int a0 = a1 > 0 ? a1 - 1 : a1, r0 = r1 > 0 ? r1 - 1 : r1;
  const double A = cell(rows, r0, a0), B = cell(rows, r0, a1), C = cell(rows, r1, a0), D = cell(rows, r1, a1);
  if (A == kNoCritical || B == kNoCritical || C == kNoCritical || D == kNoCritical) return kNoCritical;
  const double low = lerp(columnKeys[a0], columnKeys[a1], A, B, alpha);
  const double high = lerp(columnKeys[a0], columnKeys[a1], C, D, alpha);
  return lerp(rowKeys[r0], rowKeys[r1], low, high, n);
}

bool CCriticalValueTable::LookupCriticalValue(const QString& path, double alpha, double n, double& value) const {
  QVector<double> columnKeys, rowKeys;
  QVector<QVector<double>> rows;
  if (!ReadTable(path, columnKeys, rowKeys, rows)) return false;
  int ia = -1, in = -1;
  const bool alphaExact = FindKey(columnKeys, alpha, ia) == 1;
  const bool nExact = FindKey(rowKeys, n, in) == 1;
  if (alphaExact && nExact) {
    value = cell(rows, in, ia);
  } else if (alphaExact) {
    if (in == -1) {
      value = kNoCritical;
    } else {
      QVector<double> column;
      for (int r = 0; r < rowKeys.size(); ++r) column.append(cell(rows, r, ia));
      value = Interpolate1D(rowKeys, column, n);
    }
  } else if (nExact) {
    value = ia == -1 || in >= rows.size() ? kNoCritical : Interpolate1D(columnKeys, rows[in], alpha);
  } else if (ia == -1 && in == -1) {
    value = kNoCritical;
  } else {
    value = Interpolate2D(columnKeys, rowKeys, rows, alpha, n);
  }
  return true;
}

bool CCriticalValueTable::LookupCriticalValue1D(const QString& path, double n, double& value) const {
  QVector<double> keys, values;
  if (!ReadTable1D(path, keys, values)) return false;
  int index = -1;
  if (values.isEmpty())
    value = kNoCritical;  // a malformed file has no value, like a gap
  else if (FindKey(keys, n, index) == 1)
    value = valueAt(values, index);
  else if (index == -1)
    value = kNoCritical;
  else
    value = Interpolate1D(keys, values, n);
  return true;
}
