#include <gtest/gtest.h>

#include "peda/forms/strength/PermeabilityCalc.h"

using namespace permcalc;

TEST(PermeabilityCalc, CoefficientTexts) {
  struct Case {
    double k;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.000023456, 8, "2.346E-05"}, {0.00001, 8, "1.000E-05"},    {0.00000032, 8, "3.2E-07"},
      {0.00000005, 8, "5.E-08"},     {0.5, 8, "5.0000000E-01"},     {1.5, 8, "1.50000000"},
      {0.0123456, 6, "1.2346E-02"},  {0.000023456, 6, "2.3E-05"},   {0.5, 6, "5.00000E-01"},
      {1.5, 6, "1.500000"},          {3e-11, 8, "3.000E-11"},       // below the places: still a text
      {4e-7 / 10, 6, "4.000E-08"},   {1e-20, 8, "1.000E-20"},       {0.0, 8, ""},
      {-2e-5, 8, ""},                {9e-21, 8, ""},
  };
  for (const Case& c : cases) {
    const QString t = formatCoefficient(c.k, c.decimals);
    EXPECT_EQ(t, QString::fromUtf8(c.text)) << c.k << " with " << c.decimals;
    // Every text reads back as a number near the coefficient.
    if (!t.isEmpty()) {
      const auto v = coefficientValue(t);
      ASSERT_TRUE(v) << t.toStdString();
      EXPECT_NEAR(*v, c.k, c.k * 0.03) << t.toStdString();  // the places the text keeps
    }
  }
  EXPECT_FALSE(coefficientValue(QString()));
  EXPECT_FALSE(coefficientValue(QStringLiteral("abc")));
}

TEST(PermeabilityCalc, ElapsedTimeAndHeads) {
  struct Case {
    ClockTexts start, end;
    std::optional<int> seconds;
    bool message;
  };
  const Case cases[] = {
      {{"10", "0", "0"}, {"10", "10", "0"}, 600, false},
      {{"10", "", ""}, {"10", "5", ""}, 300, false},          // empty texts count as 0
      {{"23", "55", "0"}, {"0", "5", "0"}, 600, false},        // past midnight: the next day
      {{"10", "0", "0"}, {"10", "0", "0"}, std::nullopt, true},  // no time has passed
      {{"10", "0", "0"}, {"", "", ""}, std::nullopt, false},     // the end is not typed yet
      {{"", "", "9"}, {"10", "0", "9"}, std::nullopt, true},      // start ?:?:9: hours and minutes missing
      {{"10", "", "9"}, {"10", "5", "9"}, std::nullopt, true},    // a minute missing between hour and second
      {{"10", "0", "0"}, {"", "5", "0"}, std::nullopt, true},     // an end without its hour
      {{"", "", ""}, {"10", "5", "0"}, std::nullopt, true},       // no start
  };
  for (const Case& c : cases) {
    const Elapsed e = elapsedSeconds(c.start, c.end);
    EXPECT_EQ(e.seconds, c.seconds) << c.end.hours.toStdString();
    EXPECT_EQ(!e.message.isEmpty(), c.message) << c.end.hours.toStdString();
  }
  // log10(150 / 120) = 0.096910; equal or rising heads clear it, one head alone keeps it.
  const HeadRatio r = headRatio(QStringLiteral("150"), QStringLiteral("120"));
  ASSERT_EQ(r.action, Write::Set);
  EXPECT_EQ(r.text, QStringLiteral("0.096910"));
  EXPECT_EQ(headRatio(QStringLiteral("100"), QStringLiteral("100")).action, Write::Clear);
  EXPECT_EQ(headRatio(QString(), QString()).action, Write::Clear);
  EXPECT_EQ(headRatio(QStringLiteral("100"), QStringLiteral("120")).action, Write::Clear);
  EXPECT_EQ(headRatio(QStringLiteral("100"), QString()).action, Write::Keep);
}

TEST(PermeabilityCalc, FallingHeadWorkedExample) {
  // a 0.5 cm², L 4 cm, A 30 cm², 150 → 120 cm in 600 s at 15.5 °C (ratio 1.1185).
  const QVector<ViscosityRow> table{{15.0, 1.133}, {16.0, 1.104}, {20.0, 1.000}};
  const auto ratio = viscosityRatio(table, 15.5);
  ASSERT_TRUE(ratio);
  EXPECT_NEAR(*ratio, 1.1185, 1e-12);
  const Coefficient k = fallingHeadK(0.5, 4.0, headRatio(QStringLiteral("150"), QStringLiteral("120")).log, 600, 30.0);
  ASSERT_TRUE(k.k);
  EXPECT_EQ(formatCoefficient(*k.k, 8), QStringLiteral("2.477E-05"));
  EXPECT_EQ(formatCoefficient(*k.k * 1.1185, 8), QStringLiteral("2.770E-05"));
  // No time or no area: no coefficient, and a word why.
  EXPECT_FALSE(fallingHeadK(0.5, 4.0, 0.1, 600, 0.0).k);
  EXPECT_FALSE(fallingHeadK(0.5, 4.0, 0.1, 600, 0.0).message.isEmpty());
  EXPECT_FALSE(fallingHeadK(0.5, 4.0, 0.1, 0, 30.0).k);
}

TEST(PermeabilityCalc, ViscosityRatioAtBetweenAndBeyondTheRows) {
  const QVector<ViscosityRow> table{{16.0, 1.104}, {15.0, 1.133}, {20.0, 1.000}};  // any order
  struct Case {
    double t;
    std::optional<double> ratio;
  };
  const Case cases[] = {{15.0, 1.133}, {20.0, 1.000}, {18.0, 1.104 + (1.000 - 1.104) * 0.5}, {14.9, std::nullopt}, {20.1, std::nullopt}};
  for (const Case& c : cases) {
    const auto r = viscosityRatio(table, c.t);
    ASSERT_EQ(r.has_value(), c.ratio.has_value()) << c.t;
    if (r) EXPECT_NEAR(*r, *c.ratio, 1e-12) << c.t;
  }
  EXPECT_FALSE(viscosityRatio({}, 15.0));
}

TEST(PermeabilityCalc, ConstantHeadWorkedExample) {
  // Levels 80.0, 70.0, 60.4: 10.0 and 9.6, mean 9.8, gradient 0.9800 over 10 cm.
  const auto d1 = headDifference(QStringLiteral("80.0"), QStringLiteral("70.0"));
  const auto d2 = headDifference(QStringLiteral("70.0"), QStringLiteral("60.4"));
  ASSERT_TRUE(d1 && d2);
  EXPECT_EQ(QString::asprintf("%.1f", *d1), QStringLiteral("10.0"));
  EXPECT_EQ(QString::asprintf("%.1f", *d2), QStringLiteral("9.6"));
  EXPECT_FALSE(headDifference(QStringLiteral("70.0"), QStringLiteral("70.0")));
  EXPECT_FALSE(headDifference(QStringLiteral("70.0"), QString()));
  const Gradient g = gradient(QStringLiteral("10.0"), QStringLiteral("9.6"), 10.0);
  ASSERT_TRUE(g.meanHead && g.gradient);
  EXPECT_EQ(QString::asprintf("%.1f", *g.meanHead), QStringLiteral("9.8"));
  EXPECT_EQ(QString::asprintf("%.4f", *g.gradient), QStringLiteral("0.9800"));
  EXPECT_FALSE(gradient(QStringLiteral("10.0"), QString(), 10.0).meanHead);
  // 150 cm³ in 300 s through 78.5 cm²: 6.499E-03; at 15 °C (1.133) 7.364E-03.
  const Coefficient k = constantHeadK(150.0, 10.0, *g.meanHead, 78.5, 300);
  ASSERT_TRUE(k.k);
  EXPECT_EQ(formatCoefficient(*k.k, 6), QStringLiteral("6.499E-03"));
  EXPECT_EQ(formatCoefficient(*k.k * 1.133, 6), QStringLiteral("7.364E-03"));
  EXPECT_FALSE(constantHeadK(150.0, 10.0, 0.0, 78.5, 300).k);
  EXPECT_FALSE(constantHeadK(150.0, 10.0, 9.8, 78.5, 300).message.size() > 0);
}

TEST(PermeabilityCalc, AverageOfTheTexts) {
  // Three determinations, one without k20: the two that have one.
  EXPECT_EQ(averageCoefficient({QStringLiteral("2.000E-05"), QString(), QStringLiteral("4.000E-05")}, 8), QStringLiteral("3.000E-05"));
  EXPECT_EQ(averageCoefficient({QString(), QString()}, 8), QString());
}
