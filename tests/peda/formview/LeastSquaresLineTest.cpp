#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "peda/formview/LeastSquaresLine.h"

TEST(LeastSquaresLine, FitsTheRegressionLine) {
  struct Case {
    const char* name;
    QVector<float> xs, ys;
    float slope, intercept;
  };
  const Case cases[] = {
      {"exact line", {0, 1, 2}, {1, 3, 5}, 2.0f, 1.0f},
      {"scatter", {1, 2, 3, 4}, {2, 3, 5, 4}, 0.8f, 1.5f},
      {"falling", {0, 2}, {4, 0}, -2.0f, 4.0f},
      {"lists pair up to the shorter", {0, 1, 2, 99}, {1, 3, 5}, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    for (lsq::Mean mean : {lsq::Mean::TermsDivided, lsq::Mean::SumDivided}) {
      const auto line = lsq::FitLine(c.xs, c.ys, mean);
      ASSERT_TRUE(line.has_value()) << c.name;
      EXPECT_NEAR(line->slope, c.slope, 1e-5) << c.name;
      EXPECT_NEAR(line->intercept, c.intercept, 1e-5) << c.name;
    }
  }
}

// Cone depths against moisture on log-log scales: (20 %, 3 mm), (28 %, 8 mm),
// (38 %, 18 mm) give by least squares a moisture of 37.04 % at 17 mm and
// 17.22 % at 2 mm (worked by hand from the three points).
TEST(LeastSquaresLine, ReadsTheConeLimitsOffTheLogLogLine) {
  QVector<QPointF> points;
  for (auto [w, h] : {std::pair{20.0, 3.0}, {28.0, 8.0}, {38.0, 18.0}})
    points.append(QPointF(std::log10(w) - 1.0, std::log10(h)));
  const auto line = lsq::FitLine(points);
  ASSERT_TRUE(line.has_value());
  auto moistureAt = [&](double depth) { return std::pow(10.0, line->x(float(std::log10(depth))) + 1.0); };
  EXPECT_NEAR(moistureAt(17.0), 37.04, 0.005);
  EXPECT_NEAR(moistureAt(2.0), 17.22, 0.005);
}

TEST(LeastSquaresLine, GivesNoLineForTooFewNonFiniteOrDegeneratePoints) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    QVector<float> xs, ys;
  };
  const Case cases[] = {
      {"no point", {}, {}},
      {"one point", {1}, {2}},
      {"one x (Sxx 0)", {2, 2, 2}, {1, 2, 3}},
      {"flat (Sxy 0)", {0, 1, 2}, {1, 1, 1}},
      {"spread just below 1e-6", {0.0f, 0.0005f}, {0.0f, 1.0f}},
      {"co-spread just below 1e-6", {0.0f, 1.0f}, {0.0f, 0.0000009f}},
      {"NaN", {0, 1, nan}, {0, 1, 2}},
      {"infinity", {0, 1, 2}, {0, std::numeric_limits<float>::infinity(), 2}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(lsq::FitLine(c.xs, c.ys).has_value()) << c.name;
    EXPECT_FALSE(lsq::FitLine(c.xs, c.ys, lsq::Mean::SumDivided).has_value()) << c.name;
  }
  // Just above the threshold a line is found.
  EXPECT_TRUE(lsq::FitLine({0.0f, 0.0015f}, {0.0f, 1.0f}).has_value());
}

// The two ways of taking the mean differ only in the last bits of single precision.
TEST(LeastSquaresLine, MeansTakenEitherWayAgreeClosely) {
  const QVector<float> xs{0.30103f, 0.447158f, 0.579784f}, ys{0.477121f, 0.90309f, 1.255273f};
  const auto a = lsq::FitLine(xs, ys, lsq::Mean::TermsDivided);
  const auto b = lsq::FitLine(xs, ys, lsq::Mean::SumDivided);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->slope, b->slope, 1e-4);
  EXPECT_NEAR(a->intercept, b->intercept, 1e-4);
}

// The double fit keeps what single precision loses (x steps of 1 near 1e7,
// where floats are 1 apart) and refuses the same degenerate sets.
TEST(LeastSquaresLine, TheDoubleFitKeepsDoublePrecisionAndTheSameRefusals) {
  const QVector<QPointF> far{{1e7 + 0.5, 0.0}, {1e7 + 1.5, 0.5}, {1e7 + 2.5, 1.0}};
  const auto line = lsq::FitLineDouble(far);
  ASSERT_TRUE(line.has_value());
  EXPECT_NEAR(line->slope, 0.5, 1e-9);
  EXPECT_NEAR(line->y(1e7 + 4.5), 2.0, 1e-6);
  const auto single = lsq::FitLine(far);
  EXPECT_TRUE(!single || std::fabs(single->slope - 0.5f) > 1e-3f);  // what the double fit is for

  const QVector<QPointF> refused[] = {
      {{1, 2}},                                    // one point
      {{2, 1}, {2, 2}, {2, 3}},                    // one x
      {{0, 1}, {1, 1}, {2, 1}},                    // flat
      {{0, 0}, {1, std::numeric_limits<double>::quiet_NaN()}},
  };
  for (const QVector<QPointF>& points : refused) EXPECT_FALSE(lsq::FitLineDouble(points).has_value());
}
