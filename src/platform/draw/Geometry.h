#pragma once
// The small linear algebra and line geometry that the curve elements and
// pages call: a Gauss-Jordan solver and straight-line helpers.

// Solves a*x = b for m right-hand sides in place (Gauss-Jordan with full
// pivoting). `a` is n x n row-major and is destroyed; `b` is n x m row-major
// and holds the solution afterwards. Returns false, leaving b unspecified,
// when the matrix is singular or n < 1.
bool gaussj(double* a, int n, double* b, int m);

// Direction from (x1, y1) to (x2, y2) in radians, in [0, 2*pi). A zero-length
// segment gives 0.
double get_line_angle(double x1, double y1, double x2, double y2);

// Coefficients of the line through two points written as a*y = b*x + c, so
// that b/a is the slope and c/a the intercept on the y axis; a is 0 for a
// vertical line.
void line_func(double x1, double y1, double x2, double y2, double* a, double* b, double* c);

// Crossing of the line through (x1, y1)-(x2, y2) with the line through
// (x3, y3)-(x4, y4) (infinite lines). Returns false, x and y unchanged, when
// the lines are parallel or a line is a single point.
bool line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double* x, double* y);
bool line_point_inter(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      float* x, float* y);
