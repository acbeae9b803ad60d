#pragma once
// Critical values of the gross-error and correlation tests of the stratum
// statistics, looked up in the small text tables of Config/粗差剔除/ of the
// installation folder. Nothing is cached: every lookup reads its file again.
//
// File format: empty lines and lines holding a semicolon are skipped; the
// other lines are trimmed and counted from 1. A two-way file holds the column
// keys (significance levels) in line 1, the row keys (sample sizes or degrees
// of freedom) in line 2 and one row of values per row key from line 3 on. A
// one-way file holds the keys in line 1 and the values in line 2. Numbers are
// ended by a comma or a tilde; spaces are ignored, other characters dropped,
// and a number reads as its longest numeric prefix (an empty one as 0).
// Keys are ascending; -1 is "no value".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class CCriticalValueTable {
 public:
  static constexpr double kNoValue = -1.0;

  virtual ~CCriticalValueTable() = default;

  // The value for level alpha (column key) and row key n, exact or by linear
  // or bilinear interpolation, or -1. False when the file cannot be read;
  // value is then left unchanged.
  bool LookupCriticalValue(const QString& path, double alpha, double n, double& value) const;
  // The same in a one-way file (-1 also when it holds no values).
  bool LookupCriticalValue1D(const QString& path, double n, double& value) const;

  // Reads a two-way file; false (and nothing read) when it cannot be opened.
  // A file with fewer data lines than row keys gives fewer rows; more data
  // lines than row keys are ignored.
  static bool ReadTable(const QString& path, QVector<double>& columnKeys, QVector<double>& rowKeys,
                        QVector<QVector<double>>& rows);
  static bool ReadTable1D(const QString& path, QVector<double>& keys, QVector<double>& values);
  // The numbers of one retained line, as texts (by the rules above).
  static QStringList ParseNumberList(const QByteArray& line);
  // The longest numeric prefix of a number text (0 when there is none).
  static double NumberValue(const QString& text);
  // Locates x among the keys: 1 and its position on an exact match; 0 and
  // the number of keys when x lies between the first and the last key; 0 and
  // -1 when it lies outside (or there are no keys).
  static int FindKey(const QVector<double>& keys, double x, int& index);
  // Linear interpolation along ascending keys; -1 outside the keys, next to
  // a -1 value or where the values run short of the keys.
  static double Interpolate1D(const QVector<double>& keys, const QVector<double>& values, double x);
  // Bilinear interpolation, along alpha first; -1 outside either key line or
  // when a corner is -1 or missing.
  static double Interpolate2D(const QVector<double>& columnKeys, const QVector<double>& rowKeys,
                              const QVector<QVector<double>>& rows, double alpha, double n);

 private:
  static bool ReadRetainedLines(const QString& path, QVector<QByteArray>& lines);
  static QVector<double> ParseNumbers(const QByteArray& line);
};
