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

  const triaxcurves::Line rising{{0, 20}, {1000, 520}};
  triaxcurves::Line back = pullBackInto(rising, 300);
  EXPECT_NEAR(back.second.x, 550.0, 1e-9);
  EXPECT_NEAR(back.second.y, 295.0, 1e-9);
  EXPECT_NEAR(pullBackInto(rising, 600).second.x, 1000.0, 1e-9);
  const triaxcurves::Line flat{{0, 400}, {500, 400}};
  EXPECT_NEAR(pullBackInto(flat, 300).second.x, 500.0, 1e-9);  // ends, unchanged
}
