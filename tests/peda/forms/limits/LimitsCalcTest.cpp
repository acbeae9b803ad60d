/*
 * Checks the calculations behind liquid and plastic limits against worked numbers, with no form or
 * database involved. Determinations become chart points, a line is laid through them (the cone's
 * construction or least squares, or the cup's flow line), and the limits are read off that line.
 * Further tests combine the limits of several methods into overall values, take lines through
 * their stored texts, and work out and check the tin rows that yield the moistures. The tests
 * share only constant inputs and helpers, so they can run in any order. Limits read off a line are
 * compared within 0.005 because the expected values carry two decimals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "peda/forms/limits/LimitsCalc.h"

using namespace limitscalc;

namespace {

// Depth (mm) of a chart level.
double depthAt(float y) { return std::pow(10.0, y / coneScale()); }

// The standard's worked cone determinations: 20 % at 3 mm, 28 % at 8 mm, 38 % at 18 mm.
std::vector<ChartPoint> conePointsA() { return conePoints({3.0f, 8.0f, 18.0f}, {20.0f, 28.0f, 38.0f}); }

}  // namespace

TEST(LimitsCalc, RuleDepthsAndPlasticDepthPerClass) {
  struct Case {
    int rule;
    bool cone100;
    double liquid;
  };
  // The cone mass matters under the highway rule alone: there the 100 g cone reads the liquid
  // limit at 20 mm and the 76 g cone at 17 mm, while the 10 mm rule stays at 10 mm even when the
  // 100 g cone is passed.
  const Case cases[] = {{kRule10mm, false, 10}, {kRule17mm, false, 17}, {kRule22mm, false, 22},
                        {kRuleHighway, true, 20}, {kRuleHighway, false, 17}, {kRule10mm, true, 10}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(liquidLimitDepth(c.rule, c.cone100), c.liquid) << c.rule << c.cone100;

  struct Depth {
    double wL;
    int soil;
    double expected;
    bool defaulted;
  };
  // The fine-soil formula has a negative denominator at wL = 14 (7.336 − 7.606 = −0.27), so the
  // depth falls back to 2 mm. At wL = 40 it gives 40 / 13.354, about 3.00 mm. The sandy cubic
  // gives about 3.35 mm at wL = 39.5. An unknown class such as 7 is handled like no class at all.
  const Depth depths[] = {
      {14.0, kSoilFine, 2.0, false},             // 0.524 × 14 − 7.606 < 0
      {40.0, kSoilFine, 40.0 / 13.354, false},   // wL / (0.524 wL − 7.606)
      {40.0, kSoilNone, 40.0 / 13.354, true},    // no class: as fine soil, with the hint
      {40.0, 7, 40.0 / 13.354, true},
      {39.5, kSoilSandy, 29.6 - 1.22 * 39.5 + 0.017 * 39.5 * 39.5 - 0.0000744 * 39.5 * 39.5 * 39.5, false},
  };
  for (const Depth& d : depths) {
    // Starts as the opposite of the expected flag, so the check passes only if the call writes the
    // flag in both directions, false as well as true.
    bool defaulted = !d.defaulted;
    EXPECT_NEAR(CalcPlasticLimitDepth(d.wL, d.soil, &defaulted), d.expected, 1e-9) << d.wL << " class " << d.soil;
    EXPECT_EQ(defaulted, d.defaulted) << d.wL << " class " << d.soil;
  }
  // Only the highway rule with the 100 g cone leaves 2 mm.
  EXPECT_DOUBLE_EQ(plasticLimitDepth(kRuleHighway, false, 40.0, kSoilFine), 2.0);
  // The rule and the cone mass must both fit: the 17 mm rule with the 100 g cone still reads the
  // plastic limit at 2 mm.
  EXPECT_DOUBLE_EQ(plasticLimitDepth(kRule17mm, true, 40.0, kSoilFine), 2.0);
  EXPECT_NEAR(plasticLimitDepth(kRuleHighway, true, 40.0, kSoilFine), 40.0 / 13.354, 1e-9);
}

TEST(LimitsCalc, StoredLimitChoiceBothWays) {
  struct Case {
    int rule, soil;
    bool cone100g;
    int stored;
    bool readCone100g;  // the cone mass read back: the 76 g mark only under the highway rule
  };
  // The stored number is rule + 16 × class, plus 64 for the 76 g cone under rule 3. So rule 3,
  // class 2 with the 76 g cone is 3 + 32 + 64 = 99, and with the 100 g cone it is 35. Rule 1,
  // class 2 with the 76 g cone is 33 without the mark, so it reads back as 100 g.
  const Case cases[] = {{0, 0, true, 0, true},     {3, 2, true, 35, true},  {3, 1, true, 19, true},
                        {1, 0, true, 1, true},     {2, 1, true, 18, true},  {3, 2, false, 99, false},
                        {3, 0, false, 67, false},  {1, 2, false, 33, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeLimitChoice(c.rule, c.soil, c.cone100g), c.stored);
    EXPECT_EQ(decodeRule(c.stored), c.rule) << c.stored;
    EXPECT_EQ(decodeSoilClass(c.stored), c.soil) << c.stored;
    EXPECT_EQ(decodeCone100g(c.stored), c.readCone100g) << c.stored;
  }
  // Garbage in a stored value never gives a rule or class the form lacks.
  EXPECT_EQ(decodeRule(15), kRule10mm);
  // 48 is 3 × 16, a class beyond the two soils, and reads as no class. Likewise the 15 above fills
  // the rule's part of the number with a value that is no rule.
  EXPECT_EQ(decodeSoilClass(48), kSoilNone);
}

TEST(LimitsCalc, GraphicalConeConstructionUnderEachRule) {
  const auto c = buildGraphical(conePointsA());
  ASSERT_TRUE(c);
  // Both trial lines start from the wettest point, 38 % at 18 mm, and are straight in the
  // logarithms of depth and moisture. The one through 20 % at 3 mm reads 17.30 % at 2 mm, the one
  // through 28 % at 8 mm reads 16.61 %. They differ by 0.69, within the allowed 2, so there is no
  // warning.
  EXPECT_NEAR(c->check.w1, 17.30, 0.005);
  EXPECT_NEAR(c->check.w2, 16.61, 0.005);
  EXPECT_FALSE(c->check.warning);
  // The final line ends in the point of highest moisture and starts at 2 mm.
  EXPECT_NEAR(depthAt(c->final.a.y), 2.0, 1e-4);
  // The final line runs from the mean of the two 2 mm readings, (17.30 + 16.61) / 2 or about 16.95
  // %, to the wettest point.
  EXPECT_NEAR(coneMoisture(c->final.b.x), 38.0, 1e-3);

  struct Case {
    const char* name;
    int rule;
    bool cone100;
    int soil;
    double wL, wP, ip;
  };
  // The line ends at 18 mm, so the limits at 20 and 22 mm are read on its extension. Under the
  // highway rule with the 100 g cone the liquid limit comes first, because the plastic depth
  // depends on it: 39.50 gives 39.50 / 13.092, about 3.02 mm and 19.72 % for fine soil, and about
  // 3.35 mm and 20.49 % for sandy soil.
  const Case cases[] = {
      {"10 mm", kRule10mm, false, kSoilNone, 30.62, 16.95, 13.67},
      {"17 mm", kRule17mm, false, kSoilNone, 37.21, 16.95, 20.26},
      {"22 mm", kRule22mm, false, kSoilNone, 40.91, 16.95, 23.96},  // 40.91 - 16.95, the limits as stored
      {"highway 100 g fine", kRuleHighway, true, kSoilFine, 39.50, 19.72, 19.78},
      {"highway 100 g sand", kRuleHighway, true, kSoilSandy, 39.50, 20.49, 19.01},
      {"highway 76 g", kRuleHighway, false, kSoilFine, 37.21, 16.95, 20.26},
  };
  for (const Case& k : cases) {
    const ConeLimits l = coneLimits(c->final, k.rule, k.cone100, k.soil);
    EXPECT_NEAR(l.liquid, k.wL, 0.005) << k.name;
    EXPECT_NEAR(l.plastic, k.wP, 0.005) << k.name;
    EXPECT_NEAR(l.index(), k.ip, 0.01) << k.name;
    // No class is given in the first three cases either, but their rules read the plastic limit at
    // 2 mm whatever the soil, so no class had to be assumed.
    EXPECT_FALSE(l.defaultedSoilClass) << k.name;
  }
  // Highway rule with no class: fine soil and the hint.
  const ConeLimits none = coneLimits(c->final, kRuleHighway, true, kSoilNone);
  EXPECT_NEAR(none.plastic, 19.72, 0.005);
  EXPECT_TRUE(none.defaultedSoilClass);
  // The same line again after an undo: the final line rebuilt from the trial lines.
  const auto rebuilt = rebuildFinalLine(c->trial1, c->trial2, nullptr);
  ASSERT_TRUE(rebuilt);
  // Only the trial lines go into the rebuild, yet the limit matches the first construction, so the
  // final line holds nothing that the trial lines do not determine.
  EXPECT_NEAR(coneLimits(*rebuilt, kRule17mm, false, 0).liquid, 37.21, 0.005);
}

TEST(LimitsCalc, WarningBeyondTwoPercentStillBuildsTheLine) {
  const auto c = buildGraphical(conePoints({2.5f, 6.0f, 16.0f}, {18.0f, 30.0f, 40.0f}));
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->check.w1, 16.35, 0.005);
  EXPECT_NEAR(c->check.w2, 21.74, 0.005);
  // The readings at 2 mm are 5.39 apart. The warning does not stop the construction: the plastic
  // limit is still their mean, about 19.04 %, and the caller decides what to do with the flag.
  EXPECT_TRUE(c->check.warning);
  const ConeLimits l = coneLimits(c->final, kRule17mm, false, 0);
  EXPECT_NEAR(l.liquid, 40.87, 0.005);
  EXPECT_NEAR(l.plastic, 19.04, 0.005);
  EXPECT_EQ(msgRepeatTest(), QStringLiteral("含水率差值大于2%,请重做试验!"));
}

TEST(LimitsCalc, LeastSquaresConeLineAndItsClips) {
  const auto line = buildLeastSquares(conePointsA());
  ASSERT_TRUE(line);
  const ConeLimits l = coneLimits(*line, kRule17mm, false, 0);
  // The fit takes the logarithm of depth as a function of the logarithm of moisture, over all
  // three points. It therefore misses the wettest point slightly and gives 37.04 where the
  // graphical construction gives 37.21.
  EXPECT_NEAR(l.liquid, 37.04, 0.005);
  EXPECT_NEAR(l.plastic, 17.22, 0.005);
  EXPECT_NEAR(depthAt(line->a.y), 2.0, 1e-4);
  EXPECT_NEAR(depthAt(line->b.y), 25.0, 1e-3);

  // Very wet soil: the 25 mm end lies beyond 100 % and is cut there.
  const auto wet = buildLeastSquares(conePoints({3.0f, 6.0f, 9.0f}, {60.0f, 80.0f, 95.0f}));
  ASSERT_TRUE(wet);
  // x is the logarithm of the moisture with 0 at 10 % and 1 at 100 %. This fit reaches 100 % at
  // about 10 mm, so the end has to move down along the line as well; cutting x alone would bend
  // the line away from the fit.
  EXPECT_FLOAT_EQ(wet->b.x, 1.0f);
  EXPECT_LT(depthAt(wet->b.y), 25.0);
  // A dry silt whose 2 mm point lies below 10 %: the start is cut at x = 0.
  const auto dry = buildLeastSquares(conePoints({5.0f, 10.0f, 20.0f}, {11.0f, 13.0f, 15.5f}));
  ASSERT_TRUE(dry);
  // The fit would be at about 8.7 % at 2 mm. Cut at 10 %, it starts at about 3.4 mm instead.
  EXPECT_FLOAT_EQ(dry->a.x, 0.0f);
  EXPECT_GT(depthAt(dry->a.y), 2.0);

  // Equal moisture (no spread) gives no line and no message.
  QString why = QStringLiteral("x");
  // The text is filled beforehand, so finding it empty proves that the call clears it rather than
  // leaving an old message in place.
  EXPECT_FALSE(buildLeastSquares(conePoints({3.0f, 8.0f, 18.0f}, {30.0f, 30.0f, 30.0f}), &why));
  EXPECT_TRUE(why.isEmpty());
}

TEST(LimitsCalc, ConeConstructionsThatCannotBeBuilt) {
  struct Case {
    const char* name;
    std::vector<float> depths, moistures;
    QString why;
  };
  // Three points are required, no fewer and no more. A point at the wettest point's depth makes a
  // flat trial line that never reaches 2 mm, and one at its moisture makes a vertical line without
  // a slope. A depth of 0 has no logarithm, so that point is dropped and the remaining two are
  // refused as too few.
  const Case cases[] = {
      {"no point", {}, {}, QString()},
      {"two points", {3, 8}, {20, 28}, QStringLiteral("请选取三组数据!")},
      {"four points", {3, 8, 12, 18}, {20, 28, 33, 38}, QStringLiteral("请选取三组数据!")},
      {"equal depth with the wettest", {18, 8, 18}, {20, 28, 38}, QString()},
      {"equal moisture with the wettest", {3, 8, 18}, {20, 38, 38}, QString()},
      {"zero values never reach the chart", {0, 8, 18}, {20, 28, 38}, QStringLiteral("请选取三组数据!")},
  };
  for (const Case& c : cases) {
    QString why = QStringLiteral("unset");
    const auto built = buildGraphical(conePoints(c.depths, c.moistures), &why);
    EXPECT_FALSE(built) << c.name;
    // An empty expected text means two things. With no points at all the message must really be
    // empty, while the degenerate cases only ask for some text and leave its wording open.
    if (!c.why.isEmpty() || c.depths.empty()) {
      EXPECT_EQ(why, c.why) << c.name;
    } else {
      EXPECT_FALSE(why.isEmpty()) << c.name;  // degenerate: a message, no division by zero
    }
  }
}

TEST(LimitsCalc, FinalLineReLaidWhileATrialLineMoves) {
  const auto c = buildGraphical(conePointsA());
  ASSERT_TRUE(c);
  TrialCheck check;
  const auto relaid = relayFinalLine(c->trial1, c->trial2, &check);
  ASSERT_TRUE(relaid);
  // The line laid during a drag is the same line drawn a little past both ends: 15 % instead of
  // 16.95 % at the shallow end, 39 % instead of 38 % at the deep one. The depths follow the line,
  // about 1.43 and 19.3 mm.
  EXPECT_NEAR(coneMoisture(relaid->a.x), 15.0, 1e-3);
  EXPECT_NEAR(depthAt(relaid->a.y), 1.43, 0.005);
  EXPECT_NEAR(coneMoisture(relaid->b.x), 39.0, 1e-3);
  EXPECT_NEAR(depthAt(relaid->b.y), 19.3, 0.05);
  EXPECT_FALSE(check.warning);

  // A trial line dragged until it is 3 % wetter at 2 mm: warning, line still laid.
  Segment moved = c->trial1;
  moved.a.x = coneX(21.0);
  const auto warned = relayFinalLine(moved, c->trial2, &check);
  ASSERT_TRUE(warned);
  EXPECT_TRUE(check.warning);

  // Parallel trial lines, or a construction that gets shallower with moisture: no line.
  Segment parallel = c->trial2;
  // Shifting both ends by the same amount keeps the slope, so the two lines never meet and there
  // is no common point to lay the final line through.
  parallel.a.x += 0.1f;
  parallel.b.x += 0.1f;
  QString why;
  EXPECT_FALSE(relayFinalLine(c->trial2, parallel, &check, &why));
  // The text was empty before the call, so whatever it holds now comes from the refusal.
  EXPECT_FALSE(why.isEmpty());
  Segment falling{{0.1f, 1.5f}, {0.5f, 0.2f}};
  EXPECT_FALSE(relayFinalLine(falling, c->trial2, &check, &why));
  // A flat dragged line reads no 2 mm moisture.
  Segment flat{{0.1f, 1.0f}, {0.5f, 1.0f}};
  EXPECT_FALSE(relayFinalLine(flat, c->trial2, &check, &why));
}

TEST(LimitsCalc, ConeAxisNeverTakesTheLogarithmOfZero) {
  // The tick goes down to the ten below (12.3 to 10) or, under 10, to the unit below (7.8 to 7).
  // 0.6 would go down to 0, which has no place on a logarithmic axis, so 1 is the lowest tick.
  EXPECT_DOUBLE_EQ(coneFirstMoistureTick(12.3), 10.0);
  EXPECT_DOUBLE_EQ(coneFirstMoistureTick(7.8), 7.0);
  EXPECT_DOUBLE_EQ(coneFirstMoistureTick(0.6), 1.0);
}

TEST(LimitsCalc, CupAxisRangesAndFlowLines) {
  struct Case {
    const char* name;
    std::vector<float> moistures, blows;
    float ymin, ymax;
    double wL;
    double firstBlows, lastBlows;  // ends of the flow line
  };
  // The axis has at least seven steps of 2 %, and the spare height is shared around the points: 38
  // to 45 leaves 14 − 7 = 7, half of it below, and 34.5 is rounded down to 34. The limit is the
  // moisture at 25 blows on a line over the logarithm of the blows: 45 − 19.02 × log10(25 / 15) =
  // 40.78. Line ends outside 5 to 100 blows are cut there.
  const Case cases[] = {
      {"two points, no clip", {45.0f, 38.0f}, {15, 35}, 34, 48, 40.78, 11.7, 50.7},
      {"both ends clipped", {44.0f, 40.0f}, {6, 50}, 35, 49, 41.31, 5.0, 100.0},
      {"three points", {48.2f, 45.1f, 42.9f}, {12, 22, 34}, 38, 52, 44.46, 0, 0},
  };
  for (const Case& c : cases) {
    const auto axis = cupAxis(c.moistures);
    ASSERT_TRUE(axis) << c.name;
    EXPECT_FLOAT_EQ(axis->ymin, c.ymin) << c.name;
    EXPECT_FLOAT_EQ(axis->ymax, c.ymax) << c.name;
    const auto line = fitFlowLine(cupPoints(c.moistures, c.blows, *axis));
    ASSERT_TRUE(line) << c.name;
    EXPECT_NEAR(cupLiquidLimit(*line, *axis), c.wL, 0.005) << c.name;
    // The shortcut from raw moistures and blows has to agree with the limit read off the drawn
    // line.
    EXPECT_NEAR(cupLimitFromPoints(c.moistures, c.blows), c.wL, 0.005) << c.name;
    // Zero blows in the table mean that the ends of the line are not checked for that case.
    // Elsewhere x turns back into blows as 10^(x + 1), since x = 0 stands for 10 blows.
    if (c.firstBlows > 0) {
      EXPECT_NEAR(std::pow(10.0, line->a.x + 1.0), c.firstBlows, 0.05) << c.name;
      EXPECT_NEAR(std::pow(10.0, line->b.x + 1.0), c.lastBlows, 0.05) << c.name;
    }
  }
  // Very wet clay: the lowest moisture counts as 100, the axis widens to 38 %.
  const auto wide = cupAxis({120.0f, 130.0f});
  ASSERT_TRUE(wide);
  // Counted from 100, the spread is 30, and with 15 % to spare 34.5. Seventeen steps cover only
  // 34, so nineteen are needed. The spare 38 − 30 = 8 is split evenly, giving 96 to 134.
  EXPECT_EQ(wide->n, 19);
  EXPECT_FLOAT_EQ(wide->ymin, 96.0f);
  EXPECT_FLOAT_EQ(wide->ymax, 134.0f);

  // One point, equal blow counts, equal moistures: no line, limit 0.
  EXPECT_FALSE(cupAxis({40.0f}));
  EXPECT_DOUBLE_EQ(cupLimitFromPoints({40.0f}, {25}), 0.0);
  EXPECT_DOUBLE_EQ(cupLimitFromPoints({45.0f, 38.0f}, {20, 20}), 0.0);
  EXPECT_DOUBLE_EQ(cupLimitFromPoints({40.0f, 40.0f}, {15, 35}), 0.0);

  // The stored points: the ends, then the guide from 5 to 25 blows at the limit's height.
  const auto axis = cupAxis({45.0f, 38.0f});
  const auto line = fitFlowLine(cupPoints({45.0f, 38.0f}, {15, 35}, *axis));
  const auto stored = cupStoredPoints(*line);
  // The order is fixed: the two line ends first, then the guide's start and its end. The last
  // point's height is the liquid limit itself, which is why it can be turned back into 40.78 %
  // below.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_FLOAT_EQ(stored[2].x, std::log10(5.0f) - 1.0f);
  EXPECT_FLOAT_EQ(stored[3].x, std::log10(25.0f) - 1.0f);
  EXPECT_NEAR(axis->moisture(stored[3].y), 40.78, 0.005);
}

TEST(LimitsCalc, PointListsRoundTripAndRefuseWrongCounts) {
  const std::vector<ChartPoint> pts{{0.1f, 0.40762f}, {0.5798f, 1.69961f}};
  const pointlist::Texts t = storedLineTexts(pts);
  // Coordinates are written with five decimals, so a line read back may differ from the drawn one
  // in the sixth; hence the tolerance below.
  EXPECT_EQ(t.x, QStringLiteral("0.10000,0.57980"));
  EXPECT_EQ(t.y, QStringLiteral("0.40762,1.69961"));
  const auto back = storedLine(t.x, t.y, 2);
  ASSERT_TRUE(back);
  EXPECT_NEAR((*back)[1].y, 1.69961f, 1e-6);

  struct Case {
    const char* name;
    QString x, y;
    int count;
  };
  // The caller states how many points its line has, and any other number is refused. A leading
  // comma gives an empty first entry and so three entries instead of two; skipping it silently
  // would make a partly missing line look whole.
  const Case refused[] = {
      {"empty", QString(), QString(), 2},
      {"y missing", QStringLiteral("0.1,0.2"), QString(), 2},
      {"unequal", QStringLiteral("0.1,0.2"), QStringLiteral("0.1"), 2},
      {"short graphical list", QStringLiteral("0,1,2,3"), QStringLiteral("0,1,2,3"), 6},
      {"cup list of two", QStringLiteral("0,1"), QStringLiteral("0,1"), 4},
      {"leading comma of a missing line", QStringLiteral(",0.1,0.2"), QStringLiteral(",0.1,0.2"), 2},
      {"not a number", QStringLiteral("0.1,x"), QStringLiteral("0.1,0.2"), 2},
  };
  for (const Case& c : refused) EXPECT_FALSE(storedLine(c.x, c.y, c.count)) << c.name;

  // The key must change when a single moisture changes by half a percent, and must be the same for
  // equal points, so that comparing keys tells whether a line still belongs to its points.
  EXPECT_NE(pointsKey({3.0f, 8.0f}, {20.0f, 28.0f}), pointsKey({3.0f, 8.0f}, {20.0f, 28.5f}));
  EXPECT_EQ(pointsKey({3.0f, 8.0f}, {20.0f, 28.0f}), pointsKey({3.0f, 8.0f}, {20.0f, 28.0f}));
  EXPECT_TRUE(pointsKey({}, {}).isEmpty());
}

TEST(LimitsCalc, OverallLimitsFromEveryMethod) {
  using W = Write;
  struct Case {
    const char* name;
    MethodValues now, before;
    W liquid;
    double wL;
    W plastic;
    double wP;
    W index;
    double ip;
  };
  const MethodValues none{};
  // Values run: three liquid limits (cone, cup, a third method), then the plastic limits of cone
  // and thread, then the mark that the thread result counts alone. Those present are averaged:
  // (35.20 + 36.00) / 2 = 35.60. Set writes a value. Clear removes one whose sources existed
  // before and are gone, or an index without a positive difference. Keep leaves alone what no
  // method ever fed, which protects values entered directly. Means round half to even, so 35.605
  // becomes 35.60.
  const Case cases[] = {
      {"cone, cup and thread", {35.20, 36.00, 0, 18.40, 19.00}, none, W::Set, 35.60, W::Set, 18.70, W::Set, 16.90},
      {"cup alone keeps plastic and index", {0, 40.00, 0, 0, 0}, none, W::Set, 40.00, W::Keep, 0, W::Keep, 0},
      {"thread alone", {0, 0, 0, 0, 20.00}, none, W::Keep, 0, W::Set, 20.00, W::Keep, 0},
      {"three liquid limits", {35.20, 36.00, 37.10, 0, 0}, none, W::Set, 36.10, W::Keep, 0, W::Keep, 0},
      {"plastic equal to liquid clears the index", {30.00, 0, 0, 30.00, 0}, none, W::Set, 30.00, W::Set, 30.00,
       W::Clear, 0},
      {"plastic above liquid clears the index", {25.00, 0, 0, 28.00, 0}, none, W::Set, 25.00, W::Set, 28.00,
       W::Clear, 0},
      {"1e-5 is absent", {0.00001, 0, 0, 0.00001, 0}, none, W::Keep, 0, W::Keep, 0, W::Keep, 0},
      {"cone cleared, nothing left: cleared", none, {35.20, 0, 0, 18.40, 0}, W::Clear, 0, W::Clear, 0, W::Clear, 0},
      {"cone cleared, cup remains", {0, 36.00, 0, 0, 0}, {35.20, 36.00, 0, 18.40, 0}, W::Set, 36.00, W::Clear, 0,
       W::Clear, 0},
      {"cup cleared, thread remains", {0, 0, 0, 0, 19.00}, {0, 40.00, 0, 0, 19.00}, W::Clear, 0, W::Set, 19.00,
       W::Clear, 0},
      {"quick-entry values without methods stay", none, none, W::Keep, 0, W::Keep, 0, W::Keep, 0},
      {"thread alone where the specimen states it so", {35.20, 0, 0, 18.40, 19.00, true}, none, W::Set, 35.20, W::Set,
       19.00, W::Set, 16.20},
      {"thread stating it alone but without a result: the cone's", {35.20, 0, 0, 18.40, 0, true}, none, W::Set, 35.20,
       W::Set, 18.40, W::Set, 16.80},
      {"mean rounded half to even", {35.21, 36.00, 0, 18.41, 19.00}, none, W::Set, 35.60, W::Set, 18.70, W::Set,
       16.90},
  };
  for (const Case& c : cases) {
    const OverallLimits o = overallLimits(c.now, c.before);
    EXPECT_EQ(o.liquid.action, c.liquid) << c.name;
    EXPECT_EQ(o.plastic.action, c.plastic) << c.name;
    EXPECT_EQ(o.index.action, c.index) << c.name;
    // For Keep and Clear the number in the table has no meaning, so the value is compared only
    // where one is to be written.
    if (c.liquid == W::Set) {
      EXPECT_DOUBLE_EQ(o.liquid.value, c.wL) << c.name;
    }
    if (c.plastic == W::Set) {
      EXPECT_DOUBLE_EQ(o.plastic.value, c.wP) << c.name;
    }
    if (c.index == W::Set) {
      EXPECT_DOUBLE_EQ(o.index.value, c.ip) << c.name;
    }
  }
}

TEST(LimitsCalc, PlasticityIndexOfTwoLimits) {
  ASSERT_TRUE(plasticityIndex(35.60, 18.70).has_value());
  EXPECT_DOUBLE_EQ(*plasticityIndex(35.60, 18.70), 16.90);
  EXPECT_DOUBLE_EQ(*plasticityIndex(36.10, 18.70), 17.40);  // the difference's binary tail is rounded away
  // Without a positive difference there is no value at all, not a zero, so a caller cannot mistake
  // it for a real index of 0.
  EXPECT_FALSE(plasticityIndex(30.00, 30.00).has_value()) << "plastic equal to liquid";
  EXPECT_FALSE(plasticityIndex(25.00, 28.00).has_value()) << "plastic above liquid";
  EXPECT_FALSE(plasticityIndex(30.00, 0.00001).has_value()) << "1e-5 is no plastic limit";
  EXPECT_FALSE(plasticityIndex(0.0, 18.70).has_value()) << "no liquid limit";
}

// The cone's index is the difference of its limits as they are stored and
// shown, never one from their unrounded values (42.196 and 34.404 are stored
// 42.20 and 34.40, and their index is 7.80, not 7.79).
TEST(LimitsCalc, ConeIndexIsTheDifferenceOfTheStoredLimits) {
  struct Case {
    double liquid, plastic, index;
  };
  // 30.004 is stored as 30.00, so its index against 30.0 is 0 and not 0.004. A plastic limit above
  // the liquid one also gives 0 here, never a negative index.
  for (const Case c : {Case{42.196, 34.404, 7.80}, Case{37.214, 16.954, 20.26}, Case{30.004, 30.0, 0.0},
                       Case{25.0, 28.0, 0.0}, Case{0.0, 0.0, 0.0}}) {
    const ConeLimits l{c.liquid, c.plastic};
    EXPECT_DOUBLE_EQ(l.index(), c.index) << c.liquid << " - " << c.plastic;
  }
}

TEST(LimitsCalc, TinRowsOfConeAndCup) {
  using physcalc::ContainerColumn;
  using physcalc::ContainerLookup;
  using physcalc::ContainerRow;
  using physcalc::Lookup;
  struct Case {
    const char* name;
    RecordKind kind;
    ContainerRow in;
    ContainerColumn edited;
    ContainerLookup lookup;
    ContainerRow expected;
  };
  const ContainerLookup cone15{Lookup::Found, 15.2304};
  // The edited column sets the direction. After a gross mass or its tin the soil masses are
  // derived: 45.50 − 15.23 = 30.27 and 38.20 − 15.23 = 22.97, so the moisture is 7.30 / 22.97 =
  // 31.78 %. After a soil mass the gross masses are derived by adding the tin. Derived masses are
  // rounded, to 0.001 g for thread rolling, while typed ones such as 25.1234 stay as they are. A
  // zero dry mass or a negative result leaves the moisture blank.
  const Case cases[] = {
      {"cone gross to net", RecordKind::Cone, {std::nullopt, 45.50, 38.20, {}, {}, {}}, ContainerColumn::ContainerAfter,
       cone15, {15.230, 45.50, 38.20, 30.27, 22.97, 31.78}},
      {"cone net to gross", RecordKind::Cone, {{}, {}, {}, 25.50, 18.20, {}}, ContainerColumn::After,
       {Lookup::Found, 20.0}, {20.000, 45.50, 38.20, 25.50, 18.20, 40.11}},
      {"cup gross to net", RecordKind::Cup, {{}, 25.00, 21.00, {}, {}, {}}, ContainerColumn::ContainerAfter,
       {Lookup::Found, 15.0}, {15.00, 25.00, 21.00, 10.00, 6.00, 66.67}},
      {"cup net to gross", RecordKind::Cup, {{}, {}, {}, 10.0, 6.0, {}}, ContainerColumn::Before,
       {Lookup::Found, 15.0}, {15.00, 25.00, 21.00, 10.0, 6.0, 66.67}},
      {"zero dry mass: moisture blank", RecordKind::Cup, {{}, {}, {}, 10.0, 0.0, {}}, ContainerColumn::After,
       {Lookup::Found, 15.0}, {15.00, 25.00, 15.00, 10.0, 0.0, {}}},
      {"thread masses to 0.001 g", RecordKind::Thread, {{}, 25.1234, 21.0011, {}, {}, {}}, ContainerColumn::ContainerAfter,
       {Lookup::Found, 15.00042}, {15.000, 25.1234, 21.0011, 10.123, 6.001, 68.69}},
      {"direct net to gross", RecordKind::Direct, {{}, {}, {}, 10.0, 6.0, {}}, ContainerColumn::After,
       {Lookup::Found, 15.0004}, {15.000, 25.000, 21.000, 10.0, 6.0, 66.67}},
      {"wet below dry: negative moisture blank", RecordKind::Cup, {{}, {}, {}, 5.0, 6.0, {}}, ContainerColumn::Before,
       {Lookup::Found, 15.0}, {15.00, 20.00, 21.00, 5.0, 6.0, {}}},
  };
  for (const Case& c : cases) {
    const auto out = recalcRecordRow(c.kind, c.in, c.edited, QStringLiteral("7"), c.lookup);
    EXPECT_FALSE(out.stopped) << c.name;
    auto same = [&](const physcalc::Cell& a, const physcalc::Cell& b, const char* what) {
      // Whether a cell is blank is compared first, since reading a blank one would be undefined. A
      // failure here leaves only the lambda, so the row's other cells are still checked.
      ASSERT_EQ(a.has_value(), b.has_value()) << c.name << " " << what;
      if (a) {
        EXPECT_NEAR(*a, *b, 1e-9) << c.name << " " << what;
      }
    };
    same(out.row.tare, c.expected.tare, "tare");
    same(out.row.containerBefore, c.expected.containerBefore, "tin+wet");
    same(out.row.containerAfter, c.expected.containerAfter, "tin+dry");
    same(out.row.before, c.expected.before, "wet");
    same(out.row.after, c.expected.after, "dry");
    same(out.row.result, c.expected.result, "moisture");
  }

  // A tin only in another configuration set is missing: a pane line, the row stays.
  const auto missing = recalcRecordRow(RecordKind::Cone, {12.0, 45.5, 38.2, {}, {}, {}}, ContainerColumn::Number,
                                       QStringLiteral("K9"), {Lookup::Missing, 0.0});
  EXPECT_TRUE(missing.stopped);
  EXPECT_EQ(missing.messages, QStringList{QStringLiteral("铝盒表中没有盒号为 K9 的铝盒")});
  EXPECT_TRUE(missing.boxes.isEmpty());
  // The failed lookup carries a mass of 0.0, which must not replace the mass already in the row.
  EXPECT_DOUBLE_EQ(*missing.row.tare, 12.0);
  const auto failed = recalcRecordRow(RecordKind::Cup, {}, ContainerColumn::Other, QStringLiteral("1"), {Lookup::Failed, 0});
  EXPECT_EQ(failed.messages, QStringList{QStringLiteral("打不开铝盒的数据库表")});
  EXPECT_TRUE(failed.boxes.isEmpty());
  // A depth typed alone recomputes nothing, and the row keeps the tin's mass
  // it was weighed with (the tin weighed again since is 15.230 g).
  const auto depth = recalcRecordRow(RecordKind::Cone, {14.0, 45.5, 38.2, 1.0, 2.0, 3.0}, ContainerColumn::Other,
                                     QStringLiteral("1"), cone15);
  EXPECT_DOUBLE_EQ(*depth.row.tare, 14.0);
  EXPECT_DOUBLE_EQ(*depth.row.before, 1.0);
  EXPECT_DOUBLE_EQ(*depth.row.result, 3.0);
  // The column name is matched without regard to case. The cone's depth column belongs to no mass,
  // so editing it maps to Other and starts no calculation.
  EXPECT_EQ(recordColumn(RecordKind::Cup, QStringLiteral("dsy_hzgt")), ContainerColumn::ContainerAfter);
  EXPECT_EQ(recordColumn(RecordKind::Cone, QStringLiteral("LHCD_XCSD")), ContainerColumn::Other);
}

// The checks of a tin row: the faults no weighing can give, the results they
// take away, and a moisture typed over what the masses give.
TEST(LimitsCalc, TinRowFaultsAndTypedMoisture) {
  using physcalc::ContainerRow;
  using physcalc::Cell;
  const Cell none;
  struct Case {
    const char* name;
    ContainerRow typed, computed;  // tare, tin+wet, tin+dry, wet, dry, moisture
    QStringList faults;
    Cell wet, moisture;  // after the impossible results are taken away
  };
  // A fault takes away what was derived from the bad value, not what was typed. Wet soil of 10.00
  // − 15.00 = −5.00 was computed and goes blank, whereas a typed wet mass of 20.0 below the dry
  // 25.0 stays and only the moisture is withheld. A negative moisture is dropped even when typed.
  const Case cases[] = {
      {"sound", {15.0, 45.5, 38.2, none, none, none}, {15.0, 45.5, 38.2, 30.5, 23.2, 31.47}, {}, 30.5, 31.47},
      {"a negative tin", {-15.0, 45.5, 38.2, none, none, none}, {-15.0, 45.5, 38.2, none, none, none},
       {QStringLiteral("盒质量-15.00不能为负,不由盒加土质量计算土质量")}, none, none},
      {"a gross mass below the tin", {15.0, 10.0, none, none, none, none}, {15.0, 10.0, none, -5.0, none, none},
       {QStringLiteral("盒加湿土质量10.00小于盒质量15.00,不计算含水率")}, none, none},
      {"wet below dry", {none, none, none, 20.0, 25.0, none}, {none, none, none, 20.0, 25.0, none},
       {QStringLiteral("湿土质量20.00小于干土质量25.00,不计算含水率")}, 20.0, none},
      {"a negative moisture typed", {none, none, none, none, none, -5.0}, {none, none, none, none, none, -5.0},
       {QStringLiteral("含水率-5.00不能为负,不保存")}, none, none},
  };
  for (const Case& c : cases) {
    const RowFaults f = rowFaults(RecordKind::Cone, c.computed);
    EXPECT_EQ(f.texts, c.faults) << c.name;
    const ContainerRow r = physcalc::withoutImpossibleResults(c.typed, c.computed, f);
    EXPECT_EQ(r.before, c.wet) << c.name;
    EXPECT_EQ(r.result, c.moisture) << c.name;
    EXPECT_EQ(r.tare, c.computed.tare) << c.name << ": a typed tin stays";
  }
  // Thread rolling weighs to 0.001 g.
  EXPECT_EQ(rowFaults(RecordKind::Thread, {none, none, none, 2.0, 2.5, none}).texts,
            QStringList{QStringLiteral("湿土质量2.000小于干土质量2.500,不计算含水率")});
  // 36.0 where wet 12 and dry 9 give 33.33; 33.33 itself and a row without masses are no typed moisture.
  const auto typed = typedMoisture(RecordKind::Cone, {none, none, none, 12.0, 9.0, 36.0});
  ASSERT_TRUE(typed);
  // (12 − 9) / 9 is 33.33 %. The typed 36.0 stays in force; the computed value is only returned
  // beside it so that the message can name both.
  EXPECT_DOUBLE_EQ(typed->computed, 33.33);
  EXPECT_EQ(msgTypedMoisture(*typed), QStringLiteral("含水率36.00为输入值,由质量算得33.33,以输入值为准"));
  EXPECT_FALSE(typedMoisture(RecordKind::Cone, {none, none, none, 12.0, 9.0, 33.33}));
  EXPECT_FALSE(typedMoisture(RecordKind::Cone, {none, none, none, none, none, 36.0}));
  // Gross masses and the tin stand in for missing soil masses.
  ASSERT_TRUE(massMoisture(RecordKind::Cup, {15.0, 25.0, 21.0, none, none, none}));
  // The soil masses come from the gross ones: 25 − 15 = 10 wet and 21 − 15 = 6 dry, so 4 / 6 =
  // 66.67 %.
  EXPECT_DOUBLE_EQ(*massMoisture(RecordKind::Cup, {15.0, 25.0, 21.0, none, none, none}), 66.67);
}

// The cup chart's count of 2 % lines is worked out, not walked to: it is the
// count walking finds for every spread a chart holds, and a spread no cup
// test gives (a moisture of billions of percent) draws no chart at once.
TEST(LimitsCalc, CupAxisEndsOnAnyMoisture) {
  for (float spread = 0.0f; spread < 1740.0f; spread += 0.37f) {
    // The slow reference: start at seven lines and add two until they cover the spread plus 15 %.
    // The count therefore stays odd, for example 19 for a spread of 30.
    int walked = 7;
    while (spread * 1.15f > 2.0f * static_cast<float>(walked)) walked += 2;
    // The lower moisture is kept at 10, well under the 100 at which the lowest value is capped, so
    // the axis works with exactly this spread.
    const auto axis = cupAxis({10.0f, 10.0f + spread});
    if (walked > kCupMostLines) {
      EXPECT_FALSE(axis) << spread;
      continue;
    }
    ASSERT_TRUE(axis) << spread;
    ASSERT_EQ(axis->n, walked) << spread;
  }
  // Walking in steps of two would overflow an int before reaching this spread, and the difference
  // in the next check is beyond the range of a float. Both must be refused without a loop, and the
  // limit is then 0.
  EXPECT_FALSE(cupAxis({45.0f, 5.0e9f}));
  EXPECT_FALSE(cupAxis({-3.0e38f, 3.0e38f}));
  EXPECT_DOUBLE_EQ(cupLimitFromPoints({45.0f, 5.0e9f}, {15, 35}), 0.0);
}
