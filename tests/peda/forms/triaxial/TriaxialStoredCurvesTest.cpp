#include <gtest/gtest.h>

#include <QString>

#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "peda/formview/PointListCodec.h"

using namespace triaxcurves;

TEST(TriaxialStoredCurves, CurveListsRoundTrip) {
  struct Case {
    const char* name;
    std::vector<std::optional<Curve>> curves;
    double scale;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {"two pressures, three and two points",
       {Curve{{0, 0}, {0.5, 85.2}, {1.2, 120}}, Curve{{0, 0}, {0.8, 150.3}}},
       1.0,
       "0.00000,0.50000,1.20000,-1000,0.00000,0.80000,-1000",
       "0.00000,85.20000,120.00000,-1000,0.00000,150.30000,-1000"},
      // Drawing units times the chart's scale: the stored values are data units.
      {"scaled chart", {Curve{{0, 0}, {2, 0.75}}}, 2.0, "0.00000,2.00000,-1000", "0.00000,1.50000,-1000"},
      {"first curve gone: the lists begin with its separator", {std::nullopt, Curve{{0, 0}, {1, 2}}}, 1.0,
       "-1000,0.00000,1.00000,-1000", "-1000,0.00000,2.00000,-1000"},
      {"nothing shown", {}, 1.0, "", ""},
  };
  for (const Case& c : cases) {
    const StoredLists lists = encodeCurves(c.curves, c.scale);
    EXPECT_EQ(lists.x, QLatin1String(c.x)) << c.name;
    EXPECT_EQ(lists.y, QLatin1String(c.y)) << c.name;
    // Read back at another chart scale, the curves come back in that chart's units.
    const double rescale = 4.0;
    const std::vector<Curve> back = splitCurves(pointlist::ParsePointsLenient(lists.x, lists.y), rescale);
    ASSERT_EQ(back.size(), c.curves.size()) << c.name;
    for (size_t i = 0; i < back.size(); ++i) {
      const size_t n = c.curves[i] ? c.curves[i]->size() : 0;
      ASSERT_EQ(back[i].size(), n) << c.name << " curve " << i;
      for (size_t j = 0; j < n; ++j) {
        EXPECT_NEAR(back[i][j].x, (*c.curves[i])[j].x, 1e-5) << c.name;
        EXPECT_NEAR(back[i][j].y, (*c.curves[i])[j].y * c.scale / rescale, 1e-5) << c.name;
      }
    }
  }
}

TEST(TriaxialStoredCurves, ReadingListsAndLines) {
  // Items read as the number they start with; blanks and junk tolerated.
  QVector<QPointF> p = pointlist::ParsePointsLenient(QStringLiteral(" 1.5 ,2x,,-1000"), QStringLiteral("3,4,5,-1000"));
  ASSERT_EQ(p.size(), 4);
  EXPECT_DOUBLE_EQ(p[0].x(), 1.5);
  EXPECT_DOUBLE_EQ(p[1].x(), 2.0);
  EXPECT_DOUBLE_EQ(p[2].x(), 0.0);
  EXPECT_TRUE(isSeparator(p[3]));
  // Unequal lists pair up to the shorter one; an empty list gives nothing.
  EXPECT_EQ(pointlist::ParsePointsLenient(QStringLiteral("1,2,3"), QStringLiteral("4,5")).size(), 2);
  EXPECT_TRUE(pointlist::ParsePointsLenient(QString(), QStringLiteral("4,5")).isEmpty());
  // Points after the last separator belong to no curve.
  EXPECT_EQ(splitCurves(pointlist::ParsePointsLenient(QStringLiteral("1,-1000,2"), QStringLiteral("1,-1000,2"))).size(), 1u);

  // The CU envelope: total line then effective line; an absent line adds nothing.
  const Line total{{0, 20}, {400, 250}}, effective{{0, 10}, {400, 300}};
  StoredLists lists = encodeLines({total, effective});
  EXPECT_EQ(lists.x, QStringLiteral("0.00000,400.00000,0.00000,400.00000"));
  EXPECT_EQ(lists.y, QStringLiteral("20.00000,250.00000,10.00000,300.00000"));
  lists = encodeLines({std::nullopt, effective});
  EXPECT_EQ(lists.x, QStringLiteral("0.00000,400.00000"));
  const std::vector<Line> lines = pairLines(pointlist::ParsePointsLenient(lists.x, lists.y));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].second.y, 300.0);
  EXPECT_TRUE(encodeLines({std::nullopt}).x.isEmpty());
  // A single point is no line.
  EXPECT_TRUE(pairLines(pointlist::ParsePointsLenient(QStringLiteral("5"), QStringLiteral("6"))).empty());
}

TEST(TriaxialStoredCurves, PressureTexts) {
  EXPECT_EQ(pressureText(100), QStringLiteral("100."));
  EXPECT_EQ(pressureText(50.5), QStringLiteral("50.5"));
  EXPECT_EQ(pressureText(0), QStringLiteral("0."));
  EXPECT_EQ(pressureList({100, 200, 300}), QStringLiteral("100.,200.,300."));
  EXPECT_EQ(pressureList({}), QString());
  // Read back as texts every item keeps its place; as numbers only the numbers count.
  EXPECT_EQ(pressureTexts(QStringLiteral("100., 50.5,,x")),
            (QStringList{QStringLiteral("100."), QStringLiteral("50.5"), QString(), QStringLiteral("x")}));
  const std::vector<double> back = parsePressureList(QStringLiteral("100.,50.5, 300.,x"));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_DOUBLE_EQ(back[1], 50.5);
  EXPECT_EQ(legendText(50.5), QStringLiteral("50.5kPa"));
  EXPECT_EQ(legendText(100), QStringLiteral("100kPa"));
}
