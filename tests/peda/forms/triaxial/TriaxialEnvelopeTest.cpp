#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/triaxial/TriaxialEnvelope.h"

using namespace triaxenv;
using triaxcalc::Method;

namespace {
const double kDeg = 180.0 / 3.14159265358979323846;
}

TEST(TriaxialEnvelope, TotalEnvelopes) {
  struct Case {
    const char* name;
    Method method;
    std::vector<FailureRow> rows;
    bool ok;
    double c, phi;  // kPa, degrees
    double endY;    // of the line at the last circle's major stress
  };
  const double phi2 = std::asin(1.0 / 3.0) * kDeg;  // 19.47
  const Case cases[] = {
      // p 200 q 100 and p 350 q 150: sin phi = 50 / 150, c = (100 - 200/3) / cos phi
      {"two circles: their common tangent", Method::CD, {{100, 300, {}}, {200, 500, {}}}, true, 35.3553, phi2,
       35.3553 + 500 * std::tan(phi2 / kDeg)},
      // Three circles on one tangent: every pair agrees.
      {"three circles on one line", Method::CD, {{100, 300, {}}, {200, 500, {}}, {300, 700, {}}}, true, 35.3553, phi2,
       35.3553 + 700 * std::tan(phi2 / kDeg)},
      {"equal circles: phi 0, c the radius", Method::UU, {{100, 300, {}}, {200, 400, {}}, {300, 500, {}}}, true, 100.0, 0.0,
       100.0},
      // Every tangent cuts below zero: through the origin touching the circle before the last.
      {"all intercepts negative", Method::UU, {{100, 200, {}}, {200, 500, {}}}, true, 0.0, std::asin(50.0 / 150.0) * kDeg,
       500 * std::tan(std::asin(50.0 / 150.0))},
      {"nested circles: no tangent", Method::UU, {{100, 300, {}}, {150, 250, {}}}, false, 0, 0, 0},
      {"one circle", Method::UU, {{100, 300, {}}}, false, 0, 0, 0},
      {"no circle", Method::UU, {}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const EnvelopeResult r = fitEnvelopes(c.method, c.rows);
    EXPECT_EQ(r.total.ok, c.ok) << c.name;
    EXPECT_FALSE(r.effective.ok) << c.name;
    if (!c.ok || !r.total.ok) continue;
    EXPECT_NEAR(r.total.c, c.c, 1e-3) << c.name;
    EXPECT_NEAR(r.total.phiDegrees, c.phi, 1e-3) << c.name;
    EXPECT_NEAR(r.total.line.first.x, 0.0, 1e-9) << c.name;
    EXPECT_NEAR(r.total.line.first.y, c.c, 1e-3) << c.name;
    EXPECT_NEAR(r.total.line.second.x, c.rows.back().sigma1, 1e-9) << c.name;
    EXPECT_NEAR(r.total.line.second.y, c.endY, 1e-3) << c.name;
  }
}

TEST(TriaxialEnvelope, EffectiveEnvelopeUsesTheCirclesWithAPoreReading) {
  // 200 kPa has no reading: left out with a message, not fitted at its total place.
  // Effective circles: p' 180 q 100 and p' 510 q 200 (a negative reading shifts right).
  EnvelopeResult r = fitEnvelopes(Method::CU, {{100, 300, 20.0}, {200, 500, std::nullopt}, {300, 700, -10.0}});
  ASSERT_TRUE(r.total.ok);
  ASSERT_TRUE(r.effective.ok);
  const double s = 100.0 / 330.0;
  EXPECT_NEAR(r.effective.phiDegrees, std::asin(s) * kDeg, 1e-3);
  EXPECT_NEAR(r.effective.c, (100.0 - 180.0 * s) / std::sqrt(1 - s * s), 1e-3);
  EXPECT_NEAR(r.effective.line.second.x, 700.0, 1e-9);  // ends at the total major stress
  ASSERT_EQ(r.messages.size(), 1);
  EXPECT_TRUE(r.messages[0].contains(QStringLiteral("围压200kPa")));

  // No usable readings: total only, and the pane says why.
  for (const std::vector<FailureRow>& rows : {std::vector<FailureRow>{{100, 300, 0.0}, {200, 500, 0.0}},
                                              std::vector<FailureRow>{{100, 300, 20.0}, {200, 500, std::nullopt}}}) {
    r = fitEnvelopes(Method::CU, rows);
    EXPECT_TRUE(r.total.ok);
    EXPECT_FALSE(r.effective.ok);
    EXPECT_FALSE(r.messages.isEmpty());
  }
  // CD and UU never fit an effective envelope.
  EXPECT_FALSE(fitEnvelopes(Method::CD, {{100, 300, 20.0}, {200, 500, 30.0}}).effective.ok);
}

TEST(TriaxialEnvelope, StressPathLineAndPullBack) {
  // (p', q) = (180, 100), (310, 150), (440, 200): b = 50/130, a = 100 - 180 b.
  const std::vector<FailureRow> rows{{100, 300, 20.0}, {200, 500, 40.0}, {300, 700, 60.0}};
  const double b = 50.0 / 130.0, a = 100.0 - 180.0 * b;
  auto line = stressPathLine(rows, 600, 230);
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->first.y, a, 1e-9);
  EXPECT_NEAR(line->second.x, 515.0, 1e-9);  // first step back from 600 below 230
  EXPECT_NEAR(line->second.y, a + 515 * b, 1e-9);
  line = stressPathLine(rows, 300, 1000);  // inside the chart at its edge
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->second.x, 300.0, 1e-9);
  // A falling line above the chart everywhere: the search stops before the start.
  line = stressPathLine({{0, 500, 0.0}, {100, 300, -100.0}}, 600, 10);
  ASSERT_TRUE(line);
  EXPECT_GT(line->second.x, 0.0);
  EXPECT_FALSE(stressPathLine({{100, 300, 20.0}}, 600, 230));                           // one point
  EXPECT_FALSE(stressPathLine({{100, 300, 20.0}, {100, 300, 20.0}}, 600, 230));         // no spread
  EXPECT_FALSE(stressPathLine({{100, 300, std::nullopt}, {200, 500, std::nullopt}}, 600, 230));  // no readings
  EXPECT_FALSE(stressPathLine({{100, 300, 0.0}, {200, 500, 0.0}}, 600, 230));                    // all readings 0

  const triaxcurves::Line rising{{0, 20}, {1000, 520}};
  triaxcurves::Line back = pullBackInto(rising, 300);
  EXPECT_NEAR(back.second.x, 550.0, 1e-9);
  EXPECT_NEAR(back.second.y, 295.0, 1e-9);
  EXPECT_NEAR(pullBackInto(rising, 600).second.x, 1000.0, 1e-9);
  const triaxcurves::Line flat{{0, 400}, {500, 400}};
  EXPECT_NEAR(pullBackInto(flat, 300).second.x, 500.0, 1e-9);  // ends, unchanged
}

// Worked by hand as the standard's envelope construction does it: three CU
// specimens at 100, 200 and 300 kPa failing at deviator stresses 200, 320 and
// 440 kPa, with pore pressures 40, 80 and 120 kPa at failure.
//   total circles (p, q): (200, 100), (360, 160), (520, 220); every pair gives
//   sin phi = 60 / 160 = 0.375: phi_cu = 22.02 deg, c_cu = (100 - 200 x 0.375) / cos phi = 26.97 kPa;
//   effective circles: (160, 100), (280, 160), (400, 220); sin phi' = 60 / 120:
//   phi' = 30.00 deg, c' = (100 - 160 x 0.5) / cos 30 = 23.09 kPa.
// A UU series with deviator 160 kPa at every pressure: phi_u = 0, c_u = 80 kPa.
TEST(TriaxialEnvelope, HandWorkedSeries) {
  EnvelopeResult r = fitEnvelopes(Method::CU, {{100, 300, 40.0}, {200, 520, 80.0}, {300, 740, 120.0}});
  ASSERT_TRUE(r.total.ok);
  ASSERT_TRUE(r.effective.ok);
  EXPECT_NEAR(r.total.phiDegrees, 22.02, 0.005);
  EXPECT_NEAR(r.total.c, 26.97, 0.005);
  EXPECT_NEAR(r.effective.phiDegrees, 30.0, 1e-6);
  EXPECT_NEAR(r.effective.c, 23.09, 0.005);
  EXPECT_NEAR(r.total.line.second.x, 740.0, 1e-9);
  EXPECT_NEAR(r.effective.line.second.y, 23.094 + 740.0 * std::tan(30.0 / kDeg), 1e-3);
  EXPECT_TRUE(r.messages.isEmpty());

  r = fitEnvelopes(Method::UU, {{100, 260, {}}, {200, 360, {}}, {300, 460, {}}});
  ASSERT_TRUE(r.total.ok);
  EXPECT_DOUBLE_EQ(r.total.phiDegrees, 0.0);
  EXPECT_NEAR(r.total.c, 80.0, 1e-9);
  // The line as drawn gives the same values back.
  const std::optional<LineStrength> s = lineStrength(r.total.line);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->phiDegrees, 0.0);
  EXPECT_NEAR(s->c, 80.0, 1e-9);
}

TEST(TriaxialEnvelope, LabelAngleAndIntercept) {
  struct Case {
    const char* name;
    triaxcurves::Line line;
    bool ok;
    double phi, c;
  };
  const Case cases[] = {
      {"from (0, 10) to (100, 67.7)", {{0, 10}, {100, 67.735}}, true, 30.0, 10.0},
      {"horizontal", {{0, 25}, {400, 25}}, true, 0.0, 25.0},
      {"half a degree below the horizontal: 0", {{0, 25}, {400, 25 - 400 * std::tan(0.5 / kDeg)}}, true, 0.0, 25.0},
      {"dragged further down: negative", {{0, 25}, {400, 25 - 400 * std::tan(5.0 / kDeg)}}, true, -5.0, 25.0},
      {"drawn right to left: the forward angle", {{100, 67.735}, {0, 10}}, true, 30.0, 10.0},
      {"end left of the start, rising to the left", {{100, 10}, {0, 110}}, true, -45.0, 110.0},
      {"steep: still in (-90, 90]", {{0, 0}, {10, 100}}, true, std::atan(10.0) * kDeg, 0.0},
      {"starts right of the axis", {{50, 40}, {150, 140}}, true, 45.0, -10.0},
      {"vertical: no value", {{100, 0}, {100, 50}}, false, 0, 0},
      {"a point: no value", {{100, 50}, {100, 50}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<LineStrength> s = lineStrength(c.line);
    ASSERT_EQ(bool(s), c.ok) << c.name;
    if (!s) continue;
    EXPECT_NEAR(s->phiDegrees, c.phi, 1e-3) << c.name;
    EXPECT_NEAR(s->c, c.c, 1e-3) << c.name;
  }
  EXPECT_DOUBLE_EQ(labelAngle(359.5), 0.0);
  EXPECT_DOUBLE_EQ(labelAngle(355.0), -5.0);
  EXPECT_DOUBLE_EQ(labelAngle(135.0), -45.0);
  EXPECT_DOUBLE_EQ(labelAngle(210.0), 30.0);
  EXPECT_DOUBLE_EQ(labelAngle(90.0), 90.0);
}

TEST(TriaxialEnvelope, ScrollBarSteps) {
  const triaxcurves::Line start{{0, 20}, {600, 20 + 600 * std::tan(30.0 / kDeg)}};
  struct Case {
    const char* name;
    Nudge kind;
    int direction;
    double value, newValue;
    double startY, endY;
  };
  const double step = double(0.1f);
  const Case cases[] = {
      // The upper arrow lowers the angle: the line turns about its start.
      {"angle, upper arrow", Nudge::Angle, -1, 30.0, 29.899999998509884, 20.0,
       20.0 + std::tan((30.0 - step) * 3.1415926 / 180.0) * 600.0},
      {"angle, lower arrow", Nudge::Angle, +1, 30.0, 30.0 + step, 20.0, 20.0 + std::tan((30.0 + step) * 3.1415926 / 180.0) * 600.0},
      // The lower arrow raises the cohesion: both ends move up, the angle stays.
      {"shift, lower arrow", Nudge::Shift, +1, 20.0, 20.0 + step, 20.0 + step, start.second.y + step},
      {"shift, upper arrow", Nudge::Shift, -1, 20.0, 20.0 - step, 20.0 - step, start.second.y - step},
      {"another code: nothing", Nudge::Angle, 0, 30.0, 30.0, 20.0, start.second.y},
  };
  for (const Case& c : cases) {
    triaxcurves::Line l = start;
    EXPECT_DOUBLE_EQ(nudgeLine(&l, c.kind, c.direction, c.value), c.newValue) << c.name;
    EXPECT_NEAR(l.first.y, c.startY, 1e-9) << c.name;
    EXPECT_NEAR(l.second.y, c.endY, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(l.first.x, 0.0) << c.name;
    EXPECT_DOUBLE_EQ(l.second.x, 600.0) << c.name;
  }
  // No bound: the angle may be stepped below 0 and the line follows.
  triaxcurves::Line flat{{0, 20}, {600, 20}};
  const double v = nudgeLine(&flat, Nudge::Angle, -1, 0.0);
  EXPECT_LT(v, 0.0);
  EXPECT_LT(flat.second.y, 20.0);
}

// The walks back along a line end on any chart: a chart wider than any
// drawn has no path line, and a line so far out that a step moves nothing
// stays as it is.
TEST(TriaxialEnvelope, WalksEndOnAnyChart) {
  const std::vector<FailureRow> rows{{100, 300, 20.0}, {200, 500, 40.0}, {300, 700, 50.0}};
  EXPECT_FALSE(stressPathLine(rows, 1e300, 1.0));
  EXPECT_FALSE(stressPathLine(rows, std::nan(""), 1.0));
  const triaxcurves::Line far{{1e20, 0.0}, {1e20 + 1e5, 1e6}};
  EXPECT_DOUBLE_EQ(pullBackInto(far, 10.0).second.x, far.second.x);
  const triaxcurves::Line huge{{0.0, 0.0}, {1e300, 1e300}};
  EXPECT_DOUBLE_EQ(pullBackInto(huge, 10.0).second.x, 1e300);
}
