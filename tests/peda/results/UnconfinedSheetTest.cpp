// The unconfined compression sheet: the rounded axis rule by hand-worked
// values, the common axes over all specimens, and one page audited by ezdxf.
#include <gtest/gtest.h>

#include <QPointF>
#include <QVariant>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"

using namespace sheettest;

TEST(UnconfinedRules, RoundedAxisRuleAndCurveRatio) {
  struct Case { double max, k0, step; int count; } cases[] = {
      {7.3, 2, 2, 4},    // ⌊8.3 / 2⌋
      {15.2, 2, 2, 8},
      {0.8, 2, 2, 0},    // below 1 %: no division
      {180, 1, 18, 10},  // k 17 gives ⌊11.09⌋ = 11
      {10.4, 1, 1, 10},
      {10.6, 1, 2, 5},
      {0, 1, 1, 0},
      {-5, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const sheets::RoundedAxis a = sheets::RoundedAxisRule(c.max, c.k0);
    EXPECT_EQ(a.step, c.step) << c.max;
    EXPECT_EQ(a.count, c.count) << c.max;
  }
  // A wild value: the smallest step that gives at most 10 divisions, quickly.
  const sheets::RoundedAxis wild = sheets::RoundedAxisRule(1e9, 1);
  EXPECT_LE(wild.count, 10);
  EXPECT_GT(std::floor((1e9 + (wild.step - 1) / 2) / (wild.step - 1)), 10.0);
  EXPECT_EQ(sheets::RoundedAxisRule(std::nan(""), 2).count, 0);

  EXPECT_DOUBLE_EQ(sheets::UnconfinedCurveRatio({2, 4}, {18, 10}), 18.0 * 12 / (2.0 * 5));
}

namespace {

class UnconfinedSheet : public CurveSheetFixture {
 protected:
  // Readings (strain %, stress kPa) of one kind (0 undisturbed, 1 remoulded).
  void readings(const QString& zk, const QString& sy, int kind, const QList<double>& e, const QList<double>& q, int used = -1) {
    for (int i = 0; i < e.size(); ++i)
      ASSERT_TRUE(db().Execute("INSERT INTO WuCeKangYaRec (GCSY, ZKBH, SYBH, SYXH, WC_SYCY, WC_TYLX, WC_ZXYB, WC_ZXYL) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               {m_project, zk, sy, i + 1, used, kind, e[i], q[i]}));
  }
};

}  // namespace

TEST_F(UnconfinedSheet, CommonAxesAndPageWithSymbolsCurvesGuidesAndResults) {
  addSpecimen("ZK1", "1", 2.0, 0.1);
  addSpecimen("ZK1", "2", 4.0, 0.1);
  addSpecimen("ZK1", "3", 6.0, 0.1);
  // The readings, curves and results as an earlier program stored them: the sheet draws what is stored.
  CADOSettleSuspended asStored(db());
  readings("ZK1", "1", 0, {1.0, 2.5, 4.0, 5.5, 7.3}, {60, 120, 170, 180, 175});
  readings("ZK1", "1", 1, {2.0, 6.0}, {30, 55});  // two remoulded readings: curve, no symbols
  readings("ZK1", "2", 0, {3.0, 6.0, 10.0, 15.2}, {20, 40, 55, 60});
  readings("ZK1", "3", 0, {1.0, 2.0}, {10, 20}, 0);  // excluded only: an empty cell
  // The curve page stores its control points with the stress divided by its
  // ratio q = 21.6 (the readings of ZK1-1 as this sheet scales them).
  ASSERT_TRUE(db().Execute("INSERT OR REPLACE INTO WuCeKangYa (GCSY, ZKBH, SYBH, WC_LMD, WC_YZWCKYQD, WC_CSWCKYQD, WC_YZX, WC_YZY, "
                           "WC_CSX, WC_CSY, WC_LX, WC_LY) VALUES (?, 'ZK1', '1', 3.2, 180, 56.25, ?, ?, ?, ?, ?, ?)",
                           {m_project, "0.00000,1.00000,2.50000,4.00000,5.50000,7.30000", "0.00000,2.77778,5.55556,7.87037,8.33333,8.10185", "0.00000,2.00000,6.00000", "0.00000,1.38889,2.54630",
                            "0,5.50000,0,6.00000", "8.33333,8.33333,2.54630,2.54630"}));
  setPrint("WCKY_Row", "3");
  CCurveSheetDxf sheet;
  sheet.DrawPage(32821, true, true);
  ASSERT_EQ(sheet.m_saSYBH, (QStringList{"1", "2", "3"}));
  // Strain: ZK1-2 gives ⌊16.2 / 2⌋ = 8, PW = 9 × 2; stress: ZK1-1 180 kPa → 10 divisions.
  EXPECT_EQ(sheet.m_nTicksX, 8);
  EXPECT_EQ(sheet.m_nTicksY, 10);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 18.0f);
  EXPECT_FLOAT_EQ(sheet.m_fAxisY, 18.0f);
  EXPECT_NEAR(sheet.m_fUnit, 0.6, 1e-6);
  EXPECT_NEAR(sheet.m_fCellWidth, 36.0, 1e-4);
  EXPECT_NEAR(sheet.m_fCellHeight, 25.8, 1e-4);
  EXPECT_EQ(sheet.m_nChartIndex, 3);

  const CBase_SGT& page = *sheet.m_pPageDxf;
  ASSERT_TRUE(allFinite(page));
  int squares = 0, diamonds = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Text)) {
    squares += e->text == "■";
    diamonds += e->text == "◆";
  }
  EXPECT_EQ(squares, 5 + 4);
  EXPECT_EQ(diamonds, 0);
  // ZK1-1: strain step 2 (fx = 18 / (2 × 9) = 1), stress step 18 (fy = 18 / (18 × 11));
  // both stored curves pass through the readings they were shaped on.
  const double fy = 18.0 / (18.0 * 11);
  const auto curves = entities(page, draw::EntityType::Polyline);
  ASSERT_EQ(curves.size(), 2u);
  const QList<QPointF> undisturbed{{1, 60}, {2.5, 120}, {4, 170}, {5.5, 180}, {7.3, 175}}, remoulded{{2, 30}, {6, 55}};
  for (const QPointF& p : undisturbed) EXPECT_LT(distanceToPolyline(*curves[0], p.x(), p.y() * fy), 1e-3) << p.x();
  for (const QPointF& p : remoulded) EXPECT_LT(distanceToPolyline(*curves[1], p.x(), p.y() * fy), 1e-3) << p.x();
  // The symbols are centred on the readings.
  const double s = sheet.m_fUnit;
  bool centred = false;
  for (const draw::Entity* e : entities(page, draw::EntityType::Text))
    centred |= e->text == "■" && std::abs(e->p[0] + 0.35 * s - 4.0) < 1e-4 && std::abs(e->p[1] + 0.35 * s - 170 * fy) < 1e-4;
  EXPECT_TRUE(centred);
  int dashed = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line))
    if (page.LineTypes()[e->ltype].name == "DASHED") {
      ++dashed;
      EXPECT_NEAR(e->p[1], e->p[4], 1e-5);  // both peak lines are horizontal, at the peak stresses
      EXPECT_TRUE(std::abs(e->p[1] - 180 * fy) < 1e-3 || std::abs(e->p[1] - 55 * fy) < 1e-3) << e->p[1];
    }
  EXPECT_EQ(dashed, 2);
  // The strain labels of ZK1-1 run 0, 2 … 18 under the nine divisions; the
  // stress labels 0, 18 … 198.
  EXPECT_NE(findText(page, "198"), nullptr);
  EXPECT_NE(findText(page, "3.20"), nullptr);
  EXPECT_NE(findText(page, "180.00"), nullptr);
  EXPECT_NE(findText(page, "56.25"), nullptr);
  EXPECT_NE(findText(page, "试样深度：2.00 - 2.10m"), nullptr);
  EXPECT_NE(findText(page, "■─原状试样; ◆─重塑试样"), nullptr);
  EXPECT_NE(findText(page, "无侧抗压试验成果图表"), nullptr);
  EXPECT_EQ(findText(page, "试样编号：ZK1-3"), nullptr);

  const QJsonObject r = auditClean(page, "unconfined.dxf");
  EXPECT_TRUE(hasText(r, "强度(原状)"));
  EXPECT_EQ(r["dashed"].toInt(), 2);
}

TEST_F(UnconfinedSheet, SmallStrainsGiveASmallChartAndNoReadingsAMessage) {
  addSpecimen("ZK1", "1", 2.0);
  readings("ZK1", "1", 0, {0.2, 0.5, 0.8}, {10, 25, 30});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32821, true, true);
  EXPECT_EQ(sheet.m_nTicksX, 0);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 2.0f);  // one division of 2 %
  EXPECT_EQ(countType(*sheet.m_pPageDxf, draw::EntityType::Polyline), 0);
  int squares = 0;
  for (const draw::Entity* e : entities(*sheet.m_pPageDxf, draw::EntityType::Text)) squares += e->text == "■";
  EXPECT_EQ(squares, 3);

  QStringList pane;
  SetMessageSink([&](const QString& line) { pane << line; });
  ASSERT_TRUE(db().Execute("UPDATE WuCeKangYaRec SET WC_SYCY = 0"));
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(32821, true, true);
  SetMessageSink(nullptr);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 0.0f);
  EXPECT_EQ(pane.size(), 1);
  EXPECT_EQ(findText(*sheet.m_pPageDxf, "试样编号"), nullptr);
}
