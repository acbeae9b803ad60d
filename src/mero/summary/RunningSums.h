#pragma once
// Running count, extremes and sums of the plain statistics of a column or
// a table. Kept in double precision, so large values (wave velocities) keep
// their digits in the sum of squares.

struct RunningSums {
  double n = 0;
  double max = -3.4e36;
  double min = 3.4e37;
  double sum = 0;
  double sumSq = 0;

  void Reset() { *this = RunningSums(); }
  void Add(double x) {
    n += 1;
    if (x > max) max = x;
    if (x < min) min = x;
    sum += x;
    sumSq += x * x;
  }
};
