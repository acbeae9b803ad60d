// The Mohr-circle envelope on hand-checked series.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "peda/formview/MohrFit.h"

namespace {

// A circle centred at p on the normal-stress axis with radius r. A line with intercept c and slope
// angle phi touches it when r = c·cos(phi) + p·sin(phi), the relation from which the expected
// values and the generated radii below come.
struct Circle {
  double p, r;
};

TEST(MohrFit, EnvelopesOfHandCheckedSeries) {
  const double deg30 = std::numbers::pi / 6;
  struct Case {
    const char* name;
    std::vector<Circle> circles;
    // When false, c and phi below are placeholders that no check reads.
    bool ok;
    double c, phi;
  };
  // For two circles sin(phi) is the radius difference over the centre distance: (100, 50) and
  // (200, 80) give 30/100 = 0.3, and c = (50 - 100·0.3)/cos(phi). For (100, 10) and (110, 50) the
  // ratio is 40/10 = 4, which no angle has.
  const Case cases[] = {
      {"two circles: their common tangent", {{100, 50}, {200, 80}}, true, 20.0 / std::cos(std::asin(0.3)), std::asin(0.3)},
      {"three on one envelope merge into it",
       {{100, 10 * std::cos(deg30) + 50}, {200, 10 * std::cos(deg30) + 100}, {300, 10 * std::cos(deg30) + 150}},
       true, 10.0, deg30},
      // No two tangents agree: (0,1) and (1,2) score 1.0, (0,2) 2.0; the later of the best wins.
      {"most central pair wins, the later of equals", {{100, 60}, {200, 100}, {300, 130}}, true,
       40.0 / std::cos(std::asin(0.3)), std::asin(0.3)},
      {"all intercepts negative: through the origin, second-to-last circle", {{100, 20}, {200, 70}, {300, 120}},
       true, 0.0, std::asin(70.0 / 200.0)},
      {"equal radii: the undrained envelope", {{100, 50}, {200, 50}}, true, 50.0, 0.0},
      {"equal centres are skipped, not NaN", {{100, 50}, {100, 60}, {200, 80}}, true, 40.0 / std::cos(std::asin(0.2)),
       std::asin(0.2)},
      {"no real tangent: no envelope", {{100, 10}, {110, 50}}, false, 0, 0},
      {"one circle: no envelope", {{100, 10}}, false, 0, 0},
      {"no circles", {}, false, 0, 0},
  };
  for (const Case& k : cases) {
    CMohrFit fit;
    for (const Circle& c : k.circles) fit.AddCircle(c.p, c.r);
    // Sentinels no case expects, so a failed fit that writes either output is caught.
    double c = -99, phi = -99;
    ASSERT_EQ(fit.Fit(&c, &phi), k.ok) << k.name;
    if (k.ok) {
      EXPECT_NEAR(c, k.c, 1e-6) << k.name;
      EXPECT_NEAR(phi, k.phi, 1e-9) << k.name;
      EXPECT_TRUE(std::isfinite(c) && std::isfinite(phi)) << k.name;
    } else {
      EXPECT_EQ(c, -99) << k.name;
      EXPECT_EQ(phi, -99) << k.name;
    }
  }
}

TEST(MohrFit, ThreeCirclesOnALineGiveOneTangentWithThreePairs) {
  CMohrFit fit;
  const double s = std::sin(0.4), co = std::cos(0.4);
  // Radii built from c = 12 and phi = 0.4 rad, so each pair of circles yields the same tangent.
  for (double p : {50.0, 150.0, 400.0}) fit.AddCircle(p, 12 * co + p * s);
  const auto t = fit.Tangents();
  ASSERT_EQ(t.size(), 1u);
  // The two lists run in parallel: entry i of both names one pair, here (0,1), (0,2), (1,2).
  EXPECT_EQ(t[0].firstCircles, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(t[0].secondCircles, (std::vector<int>{1, 2, 2}));
  // Fitting again gives the same; the circles are not changed.
  double c1, f1, c2, f2;
  ASSERT_TRUE(fit.Fit(&c1, &f1));
  ASSERT_TRUE(fit.Fit(&c2, &f2));
  // Compared exactly, since a repeated fit on unchanged circles must not drift even in the last
  // bit.
  EXPECT_EQ(c1, c2);
  EXPECT_NEAR(c1, 12, 1e-9);
  EXPECT_EQ(fit.Circles().size(), 3u);
}

TEST(MohrFit, AnInterceptJustBelowZeroIsNoCandidateAndNoSuccess) {
  // A tangent at c = -0.0000005 prevents the origin rule but is no candidate:
  // there is no envelope, and the fit says so.
  const double c0 = -5e-7, phi = std::numbers::pi / 6;
  CMohrFit fit;
  // Both radii fall about 4.3e-7 short of p/2, which puts the common tangent's intercept at c0.
  for (double p : {100.0, 200.0}) fit.AddCircle(p, c0 * std::cos(phi) + p * std::sin(phi));
  double c = 7, f = 7;
  EXPECT_FALSE(fit.Fit(&c, &f));
  EXPECT_EQ(c, 7);
  EXPECT_EQ(f, 7);
}

}  // namespace
