// The compaction sheet: its axis rules by hand-worked values, the pairing
// reader on a small project and one page, audited by ezdxf.
#include <gtest/gtest.h>

#include <QVariant>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"

using namespace sheettest;

TEST(CompactionRules, MoistureDivisionsAndDensityAxis) {
  EXPECT_EQ(sheets::CompactionDivisions({12.3, 18.9, 15.0}), 9);  // ⌊6.6 + 3⌋
  EXPECT_EQ(sheets::CompactionDivisions({14.0, 14.0}), 3);
  EXPECT_EQ(sheets::CompactionDivisions({14.0}), 0);
  EXPECT_EQ(sheets::CompactionDivisions({}), 0);

  struct Axis { std::vector<double> d; double yMin, yMax; } axes[] = {
      {{1.62, 1.86, 1.75}, 1.4, 2.0},  // r 0.24 → 0.2: three ranges high, one below
      {{1.80, 1.84}, 1.8, 2.1},        // r 0.04 → 0.0: widened upwards by 0.3
      {{1.71, 1.77}, 1.6, 1.9},        // r 0.06 → 0.1: no longer below 0.1
      {{1.90, 1.90}, 1.9, 2.2},        // no range at all
  };
  for (const Axis& a : axes) {
    double lo = 0, hi = 0;
    ASSERT_TRUE(sheets::CompactionDensityAxis(a.d, lo, hi));
    EXPECT_NEAR(lo, a.yMin, 1e-12) << a.d[0];
    EXPECT_NEAR(hi, a.yMax, 1e-12) << a.d[0];
  }
  double lo = 0, hi = 0;
  EXPECT_FALSE(sheets::CompactionDensityAxis({}, lo, hi));
  EXPECT_FALSE(sheets::CompactionDensityAxis({std::nan("")}, lo, hi));

  EXPECT_EQ(sheets::CompactionMoistureLabel(12, 0), "12");
  EXPECT_EQ(sheets::CompactionMoistureLabel(12, 1), "");
  EXPECT_EQ(sheets::CompactionMoistureLabel(12, 4), "16");
  const char* density[16] = {"1.40", "", "", "", "", "1.60", "", "", "", "", "1.80", "", "", "", "", "2.00"};
  for (int j = 0; j < 16; ++j) EXPECT_EQ(sheets::CompactionDensityLabel(1.4, 2.0, j), density[j]) << j;
}

namespace {

class CompactionSheet : public CurveSheetFixture {
 protected:
  // Determinations (moisture, used) and (density, used) by position, as an
  // earlier program stored them: the sheet draws what is stored.
  void determinations(const QString& zk, const QString& sy, const QList<QVariantList>& hsl, const QList<QVariantList>& gmd) {
    CADOSettleSuspended asStored(db());
    for (int i = 0; i < hsl.size(); ++i)
      ASSERT_TRUE(db().Execute("INSERT INTO JsHslRec (GCSY, ZKBH, SYBH, SYXH, JSHSL_PJHSL, JSHSL_SYCY) VALUES (?, ?, ?, ?, ?, ?)",
                               QVariantList{m_project, zk, sy, i + 1} + hsl[i]));
    for (int i = 0; i < gmd.size(); ++i)
      ASSERT_TRUE(db().Execute("INSERT INTO JsGmdRec (GCSY, ZKBH, SYBH, SYXH, JSGMD_GMD, JSGMD_SYCY) VALUES (?, ?, ?, ?, ?, ?)",
                               QVariantList{m_project, zk, sy, i + 1} + gmd[i]));
  }
};

}  // namespace

TEST_F(CompactionSheet, ReaderPairsByPositionAndDropsPartners) {
  addSpecimen("ZK1", "1", 1.0);
  // The second moisture is excluded: its density goes too; the fourth
  // density is null; the fifth moisture has no density at all.
  determinations("ZK1", "1", {{12.0, -1}, {14.0, 0}, {16.0, -1}, {18.0, -1}, {20.0, -1}},
                 {{1.70, -1}, {1.80, -1}, {1.85, -1}, {QVariant(), -1}});
  CCurveSheetDxf sheet;
  std::vector<double> m, d;
  sheet.ReadCompactionPoints("ZK1", "1", m, d);
  EXPECT_EQ(m, (std::vector<double>{12.0, 16.0}));
  EXPECT_EQ(d, (std::vector<double>{1.70, 1.85}));
  // Moisture rows without density rows: nothing.
  addSpecimen("ZK1", "2", 2.0);
  determinations("ZK1", "2", {{12.0, -1}, {14.0, -1}}, {});
  sheet.ReadCompactionPoints("ZK1", "2", m, d);
  EXPECT_TRUE(m.empty());
  EXPECT_TRUE(d.empty());
}

TEST_F(CompactionSheet, PageDrawsReadingsCurvesGuidesAndResults) {
  addSpecimen("ZK1", "1", 1.5, 0.2);
  addSpecimen("ZK1", "2", 3.0, 0.2);
  determinations("ZK1", "1", {{12.3, -1}, {14.1, -1}, {16.0, -1}, {18.2, -1}, {20.1, -1}},
                 {{1.62, -1}, {1.74, -1}, {1.86, -1}, {1.80, -1}, {1.70, -1}});
  determinations("ZK1", "2", {{13.0, -1}, {15.0, 0}}, {{1.7, -1}, {1.8, -1}});  // one pair only: an empty cell
  CADOSettleSuspended asStored(db());
  ASSERT_TRUE(db().Execute("INSERT OR REPLACE INTO JSShiYan (GCSY, ZKBH, SYBH, JSSY_SYFF, JSSY_MAXGMD, JSSY_ZYHSL, JSSY_X, JSSY_Y, "
                           "JSSY_LX, JSSY_LY, JSSY_BHQX, JSSY_BHQY) VALUES (?, 'ZK1', '1', '轻型击实法', 1.863, 16.24, ?, ?, ?, ?, ?, ?)",
                           {m_project, "0.30000,2.10000,4.00000,6.20000,8.10000", "3.30000,5.10000,6.90000,6.00000,4.50000",
                            "0,4.2,4.2,4.2", "6.95,6.95,6.95,0", "2.0,6.0,9.0", "8.5,6.5,5.0"}));
  CCurveSheetDxf sheet;
  sheet.DrawPage(32808, true, true);
  ASSERT_EQ(sheet.m_saSYBH, (QStringList{"1", "2"}));
  // Moisture 12.3 … 20.1: ⌊7.8 + 3⌋ = 10 divisions; the second specimen does not count.
  EXPECT_EQ(sheet.m_nTicksX, 10);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 10.0f);
  EXPECT_FLOAT_EQ(sheet.m_fAxisY, 9.0f);
  EXPECT_NEAR(sheet.m_fUnit, 1.0 / 3.0, 1e-6);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  ASSERT_TRUE(allFinite(page));

  // Five circles, at moisture − 12 and (density − 1.4) × 9 / 0.6.
  const auto circles = entities(page, draw::EntityType::Circle);
  ASSERT_EQ(circles.size(), 5u);
  EXPECT_NEAR(circles[2]->p[0], 4.0, 1e-5);
  EXPECT_NEAR(circles[2]->p[1], (1.86 - 1.4) * 9.0 / 0.6, 1e-4);
  // Both stored curves pass through their control points.
  const auto curves = entities(page, draw::EntityType::Polyline);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_LT(distanceToPolyline(*curves[0], 4.0, 6.9), 1e-3);
  EXPECT_LT(distanceToPolyline(*curves[1], 6.0, 6.5), 1e-3);
  // Two dashed guides; the labels 12, 14 … and the density labels 1.40 … 2.00.
  int dashed = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line)) dashed += e->ltype != 0 && page.LineTypes()[e->ltype].name == "DASHED";
  EXPECT_EQ(dashed, 2);
  EXPECT_NE(findText(page, "2.00"), nullptr);
  EXPECT_NE(findText(page, "1.60"), nullptr);
  EXPECT_EQ(findText(page, "13"), nullptr);  // odd moisture ticks carry no label
  EXPECT_NE(findText(page, "20"), nullptr);
  EXPECT_NE(findText(page, "试验方法：轻型击实法"), nullptr);
  EXPECT_NE(findText(page, "1.86"), nullptr);
  EXPECT_NE(findText(page, "16.24"), nullptr);
  EXPECT_NE(findText(page, "最大干密度(g/cm3)"), nullptr);
  EXPECT_NE(findText(page, "试样深度：1.50 - 1.70m"), nullptr);
  // The second cell stays empty: one header row only.
  EXPECT_EQ(findText(page, "试样编号：ZK1-2"), nullptr);
  EXPECT_NE(findText(page, "击实试验成果图表"), nullptr);

  const QJsonObject r = auditClean(page, "compaction.dxf");
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 5);
  EXPECT_EQ(r["dashed"].toInt(), 2);
}

TEST_F(CompactionSheet, NoSpecimenWithTwoPairsCollapsesTheSheet) {
  addSpecimen("ZK1", "1", 1.0);
  determinations("ZK1", "1", {{13.0, -1}}, {{1.7, -1}});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32808, true, true);
  EXPECT_EQ(sheet.m_nPageCount, 1);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 0.0f);
  EXPECT_EQ(countType(*sheet.m_pPageDxf, draw::EntityType::Circle), 0);
  EXPECT_TRUE(allFinite(*sheet.m_pPageDxf));
}
