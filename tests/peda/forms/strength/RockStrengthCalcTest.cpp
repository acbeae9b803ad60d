/*
 * Pins down the rock strength arithmetic without a form or a database. Diameter, load and area go
 * in as texts, and an empty text or a zero divisor gives an empty optional instead of a number.
 * The steps build on each other: area leads to strength, strengths to a group's average and range,
 * and two averages to the softening coefficient.
 */
#include <gtest/gtest.h>

#include "peda/forms/strength/RockStrengthCalc.h"

using namespace rockcalc;

TEST(RockStrengthCalc, AreaAndStrength) {
  // Diameter 50 mm: 1963.494 mm²; 100 kN on it: 50.930 MPa.
  ASSERT_TRUE(sectionArea(QStringLiteral("50")));
  // 50² × 0.7853975 = 1963.49375, rounded to three decimals.
  EXPECT_DOUBLE_EQ(*sectionArea(QStringLiteral("50")), 1963.494);
  ASSERT_TRUE(strength(QStringLiteral("100"), QStringLiteral("1963.494")));
  EXPECT_DOUBLE_EQ(*strength(QStringLiteral("100"), QStringLiteral("1963.494")), 50.930);
  EXPECT_FALSE(sectionArea(QString()));
  EXPECT_FALSE(strength(QString(), QStringLiteral("1963.494")));
  EXPECT_FALSE(strength(QStringLiteral("100"), QStringLiteral("0")));
}

TEST(RockStrengthCalc, GroupsTakeTheirParticipatingRows) {
  struct Case {
    const char* name;
    QVector<Determination> rows;
    // Range is largest minus smallest among the rows taking part, 47 - 40 = 7 in the first case.
    // Empty means no usable strength, unlike the 0 of a single row.
    std::optional<double> average, range;
  };
  const Case cases[] = {
      {"three taking part", {{true, 40.0}, {true, 42.0}, {true, 47.0}}, 43.0, 7.0},
      {"mixed: the others do not count", {{true, 40.0}, {false, 90.0}, {true, 42.0}}, 41.0, 2.0},
      {"one alone: range 0", {{true, 40.0}, {false, 42.0}}, 40.0, 0.0},
      {"none taking part", {{false, 40.0}, {false, 42.0}}, std::nullopt, std::nullopt},
      {"no strength yet", {{true, std::nullopt}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const GroupResult g = groupResult(c.rows);
    EXPECT_EQ(g.average, c.average) << c.name;
    EXPECT_EQ(g.range, c.range) << c.name;
  }
}

TEST(RockStrengthCalc, SummaryColumnsAndSoftening) {
  EXPECT_EQ(summaryColumn(QStringLiteral("天然")), QStringLiteral("ZRKYQD"));
  EXPECT_EQ(summaryColumn(QStringLiteral("饱和")), QStringLiteral("BHKYQD"));
  EXPECT_EQ(summaryColumn(QStringLiteral("烘干")), QStringLiteral("GZKYQD"));
  EXPECT_EQ(summaryColumn(QStringLiteral("冻融")), QStringLiteral("DRKYQD"));
  EXPECT_EQ(summaryColumn(QStringLiteral("天然 ")), QString());  // compared exactly
  // Saturated comes first, dry second: 30 / 60.
  EXPECT_EQ(softeningCoefficient(30.0, 60.0), 0.5);
  EXPECT_EQ(softeningCoefficient(41.0, 62.0), 0.66);  // 0.6613
  EXPECT_FALSE(softeningCoefficient(30.0, std::nullopt));
  EXPECT_FALSE(softeningCoefficient(30.0, 0.0));
}
