// The viewer on the collapsibility and grain-size sheets: pages turn over
// charts of different sizes and every page keeps its own grid.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QStandardPaths>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/results/CDlgResultCurves.h"
#include "platform/registry/Registry.h"

namespace {

// Fills the fixture's project with specimens, opens the viewer with a sheet command and reads the
// current page back from its drawing. PRINT keys and registry values must be set before
// CDlgResultCurves is constructed, because the constructor already draws page 1. SetUp empties the
// margins since the Viewer tests write to the same registry key.
class ViewerSheets : public CurveSheetFixture {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    registry::setRegistryKey(QStringLiteral("PEDA-tests\\sheets"));
    registry::setValue("OvPrint", "PageMargins", QString());
    CurveSheetFixture::SetUp();
  }
  QStringList labels(const CDlgResultCurves& v) {
    QStringList out;
    // The prefix ends in an ASCII colon and is five characters long, so mid(5) leaves ZK1-3; a
    // full-width colon would match nothing.
    for (const QString& t : v.m_sheet.m_pPageDxf->Texts())
      if (t.startsWith(QStringLiteral("试样编号:"))) out << t.mid(5);
    return out;
  }
  void shot(CDlgResultCurves& v, const QString& name) {
    if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
      v.resize(1400, 950);
      v.show();
      v.m_wndGraph.DispAll();
      v.grab().save(QDir(shots).filePath(name));
    }
  }
};

}  // namespace

TEST_F(ViewerSheets, CollapsePagesTurnAndEachPageTakesItsLargestCell) {
  // Five specimens with 2 … 6 load steps: the larger the number, the narrower the chart.
  for (int i = 1; i <= 5; ++i) {
    const QString sy = QString::number(i);
    app.addSpecimen("ZK1", sy, double(i), {"SY_SXXS"});
    // The bound is inclusive: specimen 1 gets the pressures 50 and 100, specimen 5 gets 50 to 300.
    for (int k = 0; k <= i; ++k)
      ASSERT_TRUE(db().Execute("INSERT INTO ShiXianSXQSYL (GCSY, ZKBH, SYBH, SYLX, SX_SFCY, SXYL, SXXS) VALUES (?, 'ZK1', ?, 1, -1, ?, ?)",
                               {m_project, sy, 50.0 * (k + 1), 0.011 * (k + 1)}));
  }
  setPrint("SX_Row", "2");
  CDlgResultCurves v(32944);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 3);
  EXPECT_EQ(labels(v), (QStringList{"ZK1-1", "ZK1-2"}));
  // 2 steps: PW = 16 × 3 = 48; 3 steps: 12 × 4 = 48.
  EXPECT_NEAR(v.m_sheet.m_fCellWidth, 48 * (1 + 30.0 / 28), 1e-4);
  // The cell width must be worked out again for each page: 48 × 58 / 28 = 99.43 before this click,
  // 50 × 58 / 28 = 103.57 after it.
  v.m_btnNext->click();
  EXPECT_EQ(labels(v), (QStringList{"ZK1-3", "ZK1-4"}));
  // 4 steps: PW 50 is the larger cell of this page.
  EXPECT_NEAR(v.m_sheet.m_fCellWidth, 50 * (1 + 30.0 / 28), 1e-4);
  v.m_btnNext->click();
  EXPECT_EQ(labels(v), QStringList{"ZK1-5"});
  EXPECT_FALSE(v.m_btnNext->isEnabled());
  // The last page holds one chart and the page before it two, so the way back cannot be found from
  // the current page's chart count.
  v.m_btnPrev->click();
  EXPECT_EQ(labels(v), (QStringList{"ZK1-3", "ZK1-4"}));
  EXPECT_TRUE(sheettest::allFinite(*v.m_sheet.m_pPageDxf));
  shot(v, "collapse_viewer.png");
}

TEST_F(ViewerSheets, GrainSizeSheetOpensInTheViewer) {
  app.addSpecimen("ZK2", "1", 1.0, {"SY_KFSX"});
  // The shares add up to 100 and, taken off in turn, give the percentages stored below: 100 - 12 =
  // 88, 88 - 18 = 70, then 50, 35, 25 and 20.
  ASSERT_TRUE(db().Execute("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KL2, KL1, KL_5, KL_25, KL_1, KL_075, KL0, KLFL) "
                           "VALUES (?, 'ZK2', '1', 12, 18, 20, 15, 10, 5, 20, '中砂')",
                           {m_project}));
  ASSERT_TRUE(db().Execute("INSERT INTO KeFenSX (GCSY, ZKBH, SYBH, KF_CtrlX, KF_CtrlY) VALUES (?, 'ZK2', '1', ?, ?)",
                           {m_project, "5,2,1,0.5,0.25,0.075", "100,88,70,50,35,20"}));
  for (const auto& [d, p] : std::vector<std::pair<double, double>>{{5, 100}, {2, 88}, {1, 70}, {0.5, 50}, {0.25, 35}, {0.075, 20}})
    ASSERT_TRUE(db().Execute("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_LTKJTZLBFSSUM, KFXS_SYCY) VALUES (?, 'ZK2', '1', ?, ?, -1)",
                             {m_project, d, p}));
  CDlgResultCurves v(32797);
  EXPECT_EQ(v.m_sheet.m_nPageCount, 1);
  EXPECT_EQ(labels(v), QStringList{"ZK2-1"});
  EXPECT_EQ(sheettest::countType(*v.m_sheet.m_pPageDxf, draw::EntityType::Circle), 6);
  shot(v, "grain_viewer.png");
}
