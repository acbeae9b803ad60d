// The shrinkage sheet: its axes and construction rules by hand-worked
// values and one page audited by ezdxf.
#include <gtest/gtest.h>

#include <QVariant>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetRules.h"

using namespace sheettest;

// The expected steps follow from adding 5 to the largest water content and 1 to the largest
// shrinkage before a step is chosen. For 46 and 5 that gives 51, past 50, so x goes in tens, and
// 6, which stays on the minimum y axis of 10.
TEST(ShrinkageRules, AxesAndStraightPart) {
  struct Case { double w, s, xStep; int nX; double yStep; int nY; } cases[] = {
      {33, 6.2, 5, 8, 1, 10},    // raised to 40 and 10
      {46, 5, 10, 5, 1, 10},     // 51: steps of 10, top 50
      {30, 12.4, 5, 8, 2, 7},    // 13.4: steps of 2; six would end at 12 < 12.4
      {49, 19.5, 10, 5, 3, 7},   // 20.5: steps of 3; six would end at 18 < 19.5
      {45.5, 9.5, 10, 5, 2, 5},  // 50.5: steps of 10; 10.5: steps of 2
      {0, 0, 5, 8, 1, 10},
  };
  for (const Case& c : cases) {
    const sheets::ShrinkageAxes a = sheets::ShrinkageAxesFor(c.w, c.s);
    EXPECT_EQ(a.xStep, c.xStep) << c.w;
    EXPECT_EQ(a.nX, c.nX) << c.w;
    EXPECT_EQ(a.yStep, c.yStep) << c.s;
    EXPECT_EQ(a.nY, c.nY) << c.s;
  }
  // Extreme input must still give a bounded axis: 1e30 may not ask for an endless number of ticks,
  // and a NaN shrinkage ends on the same 10 steps as 0.
  const sheets::ShrinkageAxes wild = sheets::ShrinkageAxesFor(1e30, std::nan(""));
  EXPECT_LE(wild.nX, 110);
  EXPECT_EQ(wild.nY, 10);

  double x = 0, y = 0;
  // The line rises from (30, 0) through (20, 10) and runs on until it is 1 above that height. The
  // slope is 1 here, so it ends at (19, 11).
  ASSERT_TRUE(sheets::ShrinkageStraightEnd(20, 30, 10, x, y));
  EXPECT_DOUBLE_EQ(x, 19.0);
  EXPECT_DOUBLE_EQ(y, 11.0);
  // Height 3 would be reached at 30 - 3 * 25 / 2 = -7.5, so the line is cut at x = 0, where its
  // height is 30 * 2 / 25 = 2.4.
  ASSERT_TRUE(sheets::ShrinkageStraightEnd(5, 30, 2, x, y));  // would end left of 0: ends on x = 0
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 2.4);
  // No line can be built from a height of 0 or, below, from a limit equal to the zero-shrinkage
  // point.
  EXPECT_FALSE(sheets::ShrinkageStraightEnd(20, 30, 0, x, y));
  EXPECT_FALSE(sheets::ShrinkageStraightEnd(30, 30, 10, x, y));
}

namespace {

class ShrinkageSheet : public CurveSheetFixture {
 protected:
  // Each column is looked up by the first word of its definition and added only when absent,
  // because adding an existing column would fail.
  void SetUp() override {
    CurveSheetFixture::SetUp();
    // The shrinkage form's columns, for a database that does not have them yet.
    for (const char* col : {"HSL REAL", "SFCY INTEGER DEFAULT -1"})
      if (!db().FieldExists("ShouSuoRec", QString::fromLatin1(col).section(' ', 0, 0))) {
        ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE ShouSuoRec ADD COLUMN %1").arg(col)));
      }
    for (const char* col : {"SS_CtrlX TEXT", "SS_CtrlY TEXT", "SS_SX REAL", "SS_JQ REAL", "SS_TSL REAL"})
      if (!db().FieldExists("PengZhangTu", QString::fromLatin1(col).section(' ', 0, 0))) {
        ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE PengZhangTu ADD COLUMN %1").arg(col)));
      }
  }
  // Pairs w[i] with s[i], so s needs at least as many values as w. The default -1 marks the
  // readings as used, 0 as excluded.
  void readings(const QString& zk, const QString& sy, const QList<double>& w, const QList<double>& s, int used = -1) {
    for (int i = 0; i < w.size(); ++i)
      ASSERT_TRUE(db().Execute("INSERT INTO ShouSuoRec (GCSY, ZKBH, SYBH, SYXH, HSL, XSL, SFCY) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               {m_project, zk, sy, i + 1, w[i], s[i], used}));
  }
  // xs and ys are comma-separated lists whose entries pair up by position.
  void curve(const QString& zk, const QString& sy, const QString& xs, const QString& ys, double limit, double lambda, double zero,
             double volumetric) {
    ASSERT_TRUE(db().Execute("INSERT INTO PengZhangTu (GCSY, ZKBH, SYBH, SS_CtrlX, SS_CtrlY, SS_SX, SS_SSXS, SS_JQ, SS_TSL) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {m_project, zk, sy, xs, ys, limit, lambda, zero, volumetric}));
  }
};

}  // namespace

TEST_F(ShrinkageSheet, PageDrawsCurveConstructionAndResults) {
  for (const char* sy : {"1", "2", "3"}) app.addSpecimen("ZK1", sy, 2.0, {"SY_PZT"});
  readings("ZK1", "1", {12, 18, 24, 30, 33}, {6.2, 5.0, 3.1, 1.2, 0.2});
  curve("ZK1", "1", "12.0,18.0,24.0,30.0,33.0", "6.20,5.00,3.10,1.20,0.20", 14.5, 0.31, 34.0, 18.6);
  readings("ZK1", "2", {20, 26}, {2.0, 0.5});
  curve("ZK1", "2", "20.0,26.0", "2.00,0.50", 0.0, 0.2, 28.0, 0.0);  // two points: no curve; no limit
  readings("ZK1", "3", {15, 25}, {40.0, 30.0}, 0);  // excluded: an empty cell, no share in the axes
  CCurveSheetDxf sheet;
  sheet.DrawPage(32957, true, true);
  // The excluded specimen is still listed, since it keeps its cell on the page.
  ASSERT_EQ(sheet.m_saSYBH, (QStringList{"1", "2", "3"}));
  EXPECT_EQ(sheet.m_nPageCount, 1);  // 4 rows by default
  EXPECT_EQ(sheet.m_nTicksX, 8);
  EXPECT_EQ(sheet.m_nTicksY, 10);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  ASSERT_TRUE(allFinite(page));

  // kx = 40 / 60, ky = 10 / 40: (24, 3.1) at (36, 12.4); top 24.8; the
  // limit 14.5 at x 21.75, zero shrinkage 34 at x 51.
  const auto circles = entities(page, draw::EntityType::Circle);
  // All five belong to the first specimen; the two readings of the second are not drawn.
  ASSERT_EQ(circles.size(), 5u);
  EXPECT_NEAR(circles[2]->p[0], 36.0, 1e-4);
  EXPECT_NEAR(circles[2]->p[1], 12.4, 1e-4);
  EXPECT_NEAR(circles[2]->p[2], 60 / 160.0, 1e-6);
  const auto curves = entities(page, draw::EntityType::Polyline);
  ASSERT_EQ(curves.size(), 1u);
  for (const draw::Entity* c : circles) EXPECT_LT(distanceToPolyline(*curves[0], c->p[0], c->p[1]), 1e-3);
  bool straight = false, level = false;
  int dashed = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line)) {
    // Colour 8 is skipped so that grid lines are not taken for construction lines.
    if (e->color == 8) continue;
    const bool d = page.LineTypes()[e->ltype].name == "DASHED";
    dashed += d;
    if (d) {
      EXPECT_NEAR(e->p[0], 21.75, 1e-4);
      EXPECT_NEAR(e->p[1], 24.8, 1e-4);
      EXPECT_NEAR(e->p[4], 0.0, 1e-6);
    }
    // The sloping line starts at (51, 0) and ends 1 above the level 24.8. Its run of 51 - 21.75 =
    // 29.25 grows by 25.8 / 24.8, which puts the end near x = 20.57.
    straight |= std::abs(e->p[0] - 51) < 1e-4 && std::abs(e->p[1]) < 1e-6 && std::abs(e->p[3] - (51 - 29.25 * 25.8 / 24.8)) < 1e-3 &&
                std::abs(e->p[4] - 25.8) < 1e-4;
    // The level line runs from the y axis to 2 past the limit, 21.75 + 2 = 23.75.
    level |= std::abs(e->p[1] - 24.8) < 1e-4 && std::abs(e->p[3] - 23.75) < 1e-4 && std::abs(e->p[0]) < 1e-6;
  }
  EXPECT_EQ(dashed, 1);  // the second specimen's limit of 0 draws no guide
  EXPECT_TRUE(straight);
  EXPECT_TRUE(level);

  EXPECT_NE(findText(page, "收缩系数: 0.31"), nullptr);
  // The second specimen gets its coefficient although it has no curve.
  EXPECT_NE(findText(page, "收缩系数: 0.20"), nullptr);
  EXPECT_NE(findText(page, "缩限(%): 14.5"), nullptr);
  EXPECT_NE(findText(page, "体缩率(%): 18.6"), nullptr);
  int limits = 0, headers = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Text)) {
    limits += e->text.startsWith("缩限");
    headers += e->text.startsWith("试样编号:");
  }
  EXPECT_EQ(limits, 1);
  // The excluded third specimen has no header.
  EXPECT_EQ(headers, 2);
  EXPECT_NE(findText(page, "线缩率δs (%)"), nullptr);
  EXPECT_NE(findText(page, "线缩率与含水率关系曲线"), nullptr);

  const QJsonObject r = auditClean(page, "shrinkage.dxf");
  // The dashed line type must survive writing the file and reading it back.
  EXPECT_EQ(r["dashed"].toInt(), 1);
  EXPECT_TRUE(hasText(r, "含水率 (%)"));
}

TEST_F(ShrinkageSheet, NoSpecimenLeavesThePageEmpty) {
  // Selection goes by the flag, so stored readings alone do not bring a specimen onto the sheet.
  app.addSpecimen("ZK1", "1", 2.0, {});  // readings but no shrinkage flag
  readings("ZK1", "1", {12, 18}, {3.0, 1.0});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32957, true, true);
  EXPECT_TRUE(sheet.m_saZKBH.isEmpty());
  EXPECT_TRUE(sheet.m_pPageDxf->IsEmpty());
}
