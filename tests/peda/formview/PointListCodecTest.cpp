/*
 * Exercises the pointlist functions that turn lists of numbers and points into comma-separated
 * text and back. Most checks run a table of cases through one or more functions and compare whole
 * results, adding the case name to a failure message. Numbers are read strictly, where one bad
 * entry refuses the list, while points can also be read leniently, where a bad entry still holds
 * its place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "peda/formview/PointListCodec.h"

namespace {
// NaN is unequal even to itself, so it serves only as input here and never as an expected value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(PointListCodec, FormatsEachValueWithFiveDecimalsJoinedByCommas) {
  struct Case {
    const char* name;
    QVector<double> values;
    bool ok;
    QString text;
  };
  // 0.123456 rounds up to 0.12346 at the sixth decimal. -0.000001 rounds to zero, where ordinary
  // formatting would leave a minus sign: "-0.00000".
  const Case cases[] = {
      {"empty", {}, true, QString()},
      {"one", {2.0}, true, QStringLiteral("2.00000")},
      {"rounded at the fifth", {0.123456, 60.0, -1.301029995}, true, QStringLiteral("0.12346,60.00000,-1.30103")},
      {"tiny negative has no sign", {-0.000001}, true, QStringLiteral("0.00000")},
      {"NaN writes nothing", {1.0, kNaN}, false, QString()},
      {"infinity writes nothing", {kInf, 1.0}, false, QString()},
  };
  for (const Case& c : cases) {
    // Starts with old text, so the empty and refused cases prove that the output is cleared and
    // not just left alone.
    QString text = QStringLiteral("old");
    EXPECT_EQ(pointlist::FormatValues(c.values, &text), c.ok) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST(PointListCodec, ParsesStoredTextsAndRefusesWhatIsNoFiniteNumber) {
  struct Case {
    const char* name;
    QString text;
    bool ok;
    QVector<double> values;
  };
  // Blank text as a whole is a valid empty list, but a blank entry between or after commas is an
  // error. 1e999 is refused because it lies beyond the largest double, about 1.8e308.
  const Case cases[] = {
      {"empty", QString(), true, {}},
      {"blank", QStringLiteral("   "), true, {}},
      {"as written", QStringLiteral("60.00000,2.00000,0.07500"), true, {60.0, 2.0, 0.075}},
      {"blanks around entries", QStringLiteral(" 1.5 , 2 ,3 "), true, {1.5, 2.0, 3.0}},
      {"empty entry", QStringLiteral("1,,2"), false, {}},
      {"trailing comma", QStringLiteral("1,2,"), false, {}},
      {"word", QStringLiteral("1,abc"), false, {}},
      {"nan", QStringLiteral("nan,1"), false, {}},
      {"inf", QStringLiteral("1,inf"), false, {}},
      {"overflow", QStringLiteral("1e999"), false, {}},
  };
  for (const Case& c : cases) {
    // The 9.0 has to disappear on failure too: "1,abc" must leave neither it nor the 1 already
    // read.
    QVector<double> values{9.0};
    EXPECT_EQ(pointlist::ParseValues(c.text, &values), c.ok) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
  }
}

TEST(PointListCodec, PointsPairUpToTheShorterListAndSkipNonFinitePoints) {
  // Written: the NaN point is dropped from both texts, so they stay paired.
  const pointlist::Texts t =
      pointlist::FormatPoints({QPointF(60.0, 100.0), QPointF(kNaN, 50.0), QPointF(0.075, kInf), QPointF(2.0, 45.5)});
  // One bad coordinate removes the whole point: 0.075 is finite, but its y is infinite, so it is
  // missing here.
  EXPECT_EQ(t.x, QStringLiteral("60.00000,2.00000"));
  EXPECT_EQ(t.y, QStringLiteral("100.00000,45.50000"));
  EXPECT_EQ(pointlist::ParsePoints(t.x, t.y), (QVector<QPointF>{QPointF(60.0, 100.0), QPointF(2.0, 45.5)}));
  // Each axis to its own decimals, the non-finite points dropped alike.
  const pointlist::Texts coarse =
      pointlist::FormatPoints({QPointF(50.4, 123.45678), QPointF(kNaN, 1.0), QPointF(200.0, 12.3456)}, 0, 3);
  EXPECT_EQ(coarse.x, QStringLiteral("50,200"));
  EXPECT_EQ(coarse.y, QStringLiteral("123.457,12.346"));

  // The lenient reading keeps every position: an entry reads as the number it
  // starts with, 0 when none (nor "nan", "inf" or hex, which are no decimals).
  struct Case {
    const char* name;
    QString x, y;
    QVector<QPointF> points;
    QVector<QPointF> lenient;
    // Counts take in every entry, readable or not, so the junk text counts 6; empty text counts 0.
    int xCount, yCount;
  };
  const Case cases[] = {
      {"x longer", QStringLiteral("1,2,3"), QStringLiteral("10,20"), {QPointF(1, 10), QPointF(2, 20)},
       {QPointF(1, 10), QPointF(2, 20)}, 3, 2},
      {"y longer", QStringLiteral("1"), QStringLiteral("10,20,30"), {QPointF(1, 10)}, {QPointF(1, 10)}, 1, 3},
      {"one empty", QStringLiteral("1,2"), QString(), {}, {}, 2, 0},
      {"a bad entry spoils the list", QStringLiteral("1,x"), QStringLiteral("10,20"), {}, {QPointF(1, 10), QPointF(0, 20)}, 2, 2},
      {"junk, empty and non-decimal entries", QStringLiteral(" 2.5kg,,nan,inf,0x10,-1000"), QStringLiteral("1,2,3,4,5,-1000"),
       {},
       {QPointF(2.5, 1), QPointF(0, 2), QPointF(0, 3), QPointF(0, 4), QPointF(0, 5), QPointF(-1000, -1000)},
       6, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointlist::ParsePoints(c.x, c.y), c.points) << c.name;
    EXPECT_EQ(pointlist::ParsePointsLenient(c.x, c.y), c.lenient) << c.name;
    EXPECT_EQ(pointlist::CountValues(c.x), c.xCount) << c.name;
    EXPECT_EQ(pointlist::CountValues(c.y), c.yCount) << c.name;
  }
}
