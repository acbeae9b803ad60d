// The collapsibility sheet: the chart layout rule by hand-worked values and
// a page of charts of different sizes on one grid, audited by ezdxf.
#include <gtest/gtest.h>

#include <QVariant>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetRules.h"

using namespace sheettest;

TEST(CollapseRules, ChartLayoutByLoadSteps) {
  struct Case {
    std::vector<double> p, k;
    int nx, ny;
    double dx, dy, pw, ph, kP, kC, xmax, ymax;
  } cases[] = {
      {{50, 100, 200, 400}, {0.008, 0.016, 0.032, 0.051}, 5, 5, 10, 5, 50, 25, 90, 0.02, 450, 0.1},
      {{100, 200, 800}, {0.01, 0.02, 0.03}, 4, 4, 12, 6, 48, 24, 300, 0.01, 1200, 0.04},  // q 200: hundreds
      {{25, 50, 75, 100, 150, 200}, {0.01, 0.02, 0.03, 0.04, 0.05, 0.06}, 7, 7, 7, 3, 49, 21, 30, 0.01, 210, 0.07},
      {std::vector<double>(9, 90.0), std::vector<double>(9, 0.0725), 10, 10, 5, 2, 50, 20, 10, 0.01, 100, 0.1},
      {{50, 100, 150, 200, 250}, {0.01, 0.02, 0.03, 0.05, 0.0725}, 6, 6, 8, 4, 48, 24, 50, 0.02, 300, 0.12},
      {{}, {}, 1, 1, 50, 25, 50, 25, 10, 0.01, 10, 0.01},  // no steps: one division per axis
  };
  for (const Case& c : cases) {
    const sheets::CollapseLayout l = sheets::CollapseChartLayout(c.p, c.k);
    const std::string at = std::to_string(c.p.size());
    EXPECT_EQ(l.nx, c.nx) << at;
    EXPECT_EQ(l.ny, c.ny) << at;
    EXPECT_DOUBLE_EQ(l.dx, c.dx) << at;
    EXPECT_DOUBLE_EQ(l.dy, c.dy) << at;
    EXPECT_DOUBLE_EQ(l.pw, c.pw) << at;
    EXPECT_DOUBLE_EQ(l.ph, c.ph) << at;
    EXPECT_DOUBLE_EQ(l.kP, c.kP) << at;
    EXPECT_NEAR(l.kC, c.kC, 1e-12) << at;
    EXPECT_NEAR(l.xmax(), c.xmax, 1e-9) << at;
    EXPECT_NEAR(l.ymax(), c.ymax, 1e-12) << at;
    EXPECT_NEAR(l.W, l.pw * (1 + 30.0 / 28), 1e-9);
    EXPECT_NEAR(l.H, 25 * l.pw / 28, 1e-9);
  }
  // Sixty steps still leave whole, non-zero divisions.
  const sheets::CollapseLayout many = sheets::CollapseChartLayout(std::vector<double>(60, 10.0), std::vector<double>(60, 0.01));
  EXPECT_GE(many.dx, 1.0);
  EXPECT_GE(many.dy, 1.0);
}

namespace {

class CollapseSheet : public CurveSheetFixture {
 protected:
  void steps(const QString& zk, const QString& sy, int method, const QList<double>& p, const QList<double>& k, int used = -1) {
    for (int i = 0; i < p.size(); ++i)
      ASSERT_TRUE(db().Execute("INSERT INTO ShiXianSXQSYL (GCSY, ZKBH, SYBH, SYLX, SX_SFCY, SXYL, SXXS) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               {m_project, zk, sy, method, used, p[i], k[i]}));
  }
};

}  // namespace

TEST_F(CollapseSheet, PageOfChartsOnOneGridWithCurvePressureLinesAndTable) {
  app.addSpecimen("ZK1", "1", 3.0, {"SY_SXXS"});
  app.addSpecimen("ZK1", "2", 5.0, {"SY_SXXS"});
  app.addSpecimen("ZK1", "3", 7.0, {"SY_SXXS"});
  ASSERT_TRUE(db().Execute("UPDATE ShiYang SET SY_SYHD = 0.2"));
  steps("ZK1", "1", 1, {50, 100, 200, 400}, {0.008, 0.016, 0.032, 0.051});
  steps("ZK1", "1", 1, {300}, {0.04}, 0);  // not used
  // Six steps, the first with a coefficient that shows as 0.000.
  steps("ZK1", "2", 1, {25, 50, 75, 100, 150, 200}, {0.000004, 0.02, 0.03, 0.04, 0.05, 0.06});
  steps("ZK1", "3", 2, {100, 200}, {0.02, 0.03});  // double-line only
  ASSERT_TRUE(db().Execute("INSERT INTO ShiXian (GCSY, ZKBH, SYBH, SX_QSYL, SX_DXFCtrlX, SX_DXFCtrlY) VALUES (?, 'ZK1', '1', 150, ?, ?)",
                           {m_project, "0,50,100,200,400", "0.000,80.000,160.000,320.000,500.000"}));
  CCurveSheetDxf sheet;
  sheet.DrawPage(32944, true, true);
  ASSERT_EQ(sheet.m_saSYBH, (QStringList{"1", "2"}));
  EXPECT_EQ(sheet.m_nCollapseMethod, 1);
  EXPECT_EQ(sheet.m_nPageCount, 1);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  ASSERT_TRUE(allFinite(page));
  // The grid is the larger cell (ZK1-1: PW 50) and the second chart starts one such cell lower.
  const double W = 50 * (1 + 30.0 / 28), H = 25 * 50 / 28.0;
  EXPECT_NEAR(sheet.m_fCellWidth, W, 1e-4);
  EXPECT_NEAR(sheet.m_fCellHeight, H, 1e-4);
  double lowest = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line))
    if (e->color == 8) lowest = std::min({lowest, e->p[1], e->p[4]});
  EXPECT_NEAR(lowest, -H, 1e-4);

  // ZK1-1: xmax 450, ymax 0.1; control point (200, 0.032) at (22.22, 8);
  // the initial pressure 150 kPa at x 16.67, the coefficient 0.015 at y 3.75.
  const auto circles = entities(page, draw::EntityType::Circle);
  ASSERT_EQ(circles.size(), 5u);
  EXPECT_NEAR(circles[3]->p[0], 200 * 50 / 450.0, 1e-4);
  EXPECT_NEAR(circles[3]->p[1], 8.0, 1e-4);
  EXPECT_NEAR(circles[3]->p[2], 50 / 160.0, 1e-6);
  const auto curves = entities(page, draw::EntityType::Polyline);
  ASSERT_EQ(curves.size(), 1u);
  for (const draw::Entity* c : circles) EXPECT_LT(distanceToPolyline(*curves[0], c->p[0], c->p[1]), 1e-3);
  std::vector<const draw::Entity*> dashed;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line))
    if (page.LineTypes()[e->ltype].name == "DASHED") dashed.push_back(e);
  ASSERT_EQ(dashed.size(), 4u);  // two per chart, also without an initial pressure
  EXPECT_NEAR(dashed[0]->p[1], 3.75, 1e-4);
  EXPECT_NEAR(dashed[0]->p[3], 150 * 50 / 450.0, 1e-4);

  EXPECT_NE(findText(page, "湿陷起始压力 = 150 kPa"), nullptr);
  EXPECT_NE(findText(page, "试验方法:单线法"), nullptr);
  EXPECT_NE(findText(page, "试样深度:3.00-3.20m"), nullptr);
  EXPECT_NE(findText(page, "0.032"), nullptr);
  EXPECT_NE(findText(page, "450"), nullptr);   // the last pressure label of ZK1-1
  EXPECT_EQ(findText(page, "300"), nullptr);   // the unused step is not listed
  EXPECT_EQ(findText(page, "0.000\n"), nullptr);
  int zeros = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Text)) zeros += e->text == "0.000";
  EXPECT_EQ(zeros, 2);  // only the axis origins: the tiny coefficient's cell stays empty
  EXPECT_NE(findText(page, "湿陷系数与压力关系曲线"), nullptr);

  const QJsonObject r = auditClean(page, "collapse.dxf");
  EXPECT_EQ(r["dashed"].toInt(), 4);

  // The double-line sheet lists only its own specimen.
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(32945, true, true);
  EXPECT_EQ(sheet.m_saSYBH, QStringList{"3"});
  EXPECT_NE(findText(*sheet.m_pPageDxf, "试验方法:双线法"), nullptr);
  EXPECT_EQ(findText(*sheet.m_pPageDxf, "湿陷起始压力"), nullptr);
}

TEST_F(CollapseSheet, NoSpecimenLeavesThePageEmpty) {
  app.addSpecimen("ZK1", "1", 3.0, {});  // steps, but no collapse flag
  steps("ZK1", "1", 1, {50, 100}, {0.01, 0.02});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32944, true, true);
  EXPECT_TRUE(sheet.m_saZKBH.isEmpty());
  ASSERT_NE(sheet.m_pPageDxf, nullptr);
  EXPECT_TRUE(sheet.m_pPageDxf->IsEmpty());
}
