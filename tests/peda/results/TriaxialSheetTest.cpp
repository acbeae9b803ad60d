// The triaxial sheets (UU, CD, CU): the layout rules worked by hand, and one
// sheet per kind drawn from a SQLite project, written as DXF and audited by ezdxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "CurveSheetFixture.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDlgResultCurves.h"
#include "peda/results/TriaxialSheetLayout.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "support/EventWait.h"

using namespace sheets;

TEST(TriaxialSheetLayout, AxisRules) {
  struct Case {
    const char* name;
    double max, unit;
    int start, count;
  };
  const Case cases[] = {
      {"deviator 180: down to 4, headroom 5", 180, 50, 10, 5},
      {"sigma 510: 6 stops the fall (510 is not above 510)", 510, 100, 10, 7},
      {"tau 105 from trunc(105 / 100)", 105, 100, 1, 4},
      {"sigma 280", 280, 100, 10, 4},
      {"path 1000 by 150", 1000, 150, 10, 8},
      {"path 420 by 50", 420, 50, 10, 10},
      {"path 130 by 50", 130, 50, 10, 4},
      {"above the start count", 5000, 100, 10, 51},
      {"nothing: three and headroom", 0, 50, 10, 4},
      {"not a number", NAN, 50, 10, 0},
      {"infinite", INFINITY, 50, 10, 0},
      {"no unit", 100, 0, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundedAxisCount(c.max, c.unit, c.start), c.count) << c.name;

  // Strain steps: UU from 1 %, CD from 2 %.
  EXPECT_EQ(TriaxialStrainStep(3.2, 1), 1);
  EXPECT_EQ(TriaxialStrainStep(3.2, 2), 2);
  EXPECT_EQ(TriaxialStrainStep(8.01, 1), 3);
  EXPECT_EQ(TriaxialStrainStep(15, 2), 4);
  EXPECT_EQ(TriaxialStrainStep(NAN, 1), 0);
  EXPECT_EQ(TriaxialFiftyStep(180), 50);
  EXPECT_EQ(TriaxialFiftyStep(1000), 150);
  const SheetAxis stress = TriaxialStressAxis(180, 40);
  ASSERT_TRUE(stress.ok);
  EXPECT_DOUBLE_EQ(stress.top, 250);
  EXPECT_DOUBLE_EQ(stress.division, 8);
  EXPECT_FALSE(TriaxialStressAxis(INFINITY, 40).ok);

  // Mohr axes: one unit and one division length on both axes.
  MohrSheetAxes m = TriaxialMohrAxes(510, 105);
  ASSERT_TRUE(m.ok);
  EXPECT_DOUBLE_EQ(m.unit, 100);
  EXPECT_EQ(m.nSigma, 7);
  EXPECT_EQ(m.nTau, 4);
  EXPECT_DOUBLE_EQ(m.division, 80.0 / 7.0);
  m = TriaxialMohrAxes(280, 115);
  EXPECT_EQ(m.nSigma, 4);
  EXPECT_EQ(m.nTau, 4);
  EXPECT_DOUBLE_EQ(m.division, 15.0);  // not 20: the tau axis decides
  EXPECT_FALSE(TriaxialMohrAxes(NAN, 100).ok);
}

TEST(TriaxialSheetLayout, LineClippingAndTexts) {
  struct Case {
    const char* name;
    CFPointArray pts;
    int first;
    bool drawn;
    double xe;
  };
  const Case cases[] = {
      {"rising: one step back from the top", {CFPoint(0, 20), CFPoint(400, 250)}, 0, true, 400},
      {"inside at the first try", {CFPoint(0, 20), CFPoint(400, 100)}, 0, true, 500},
      {"the effective pair of four points", {CFPoint(0, 0), CFPoint(1, 1), CFPoint(0, 10), CFPoint(400, 110)}, 2, true, 500},
      {"above the top everywhere: not drawn", {CFPoint(0, 500), CFPoint(100, 600)}, 0, false, 0},
      {"vertical", {CFPoint(100, 0), CFPoint(100, 50)}, 0, false, 0},
      {"one point", {CFPoint(100, 0)}, 0, false, 0},
      {"three points, second pair missing", {CFPoint(0, 0), CFPoint(1, 1), CFPoint(2, 2)}, 2, false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ClippedLine> l = ClipTriaxialLine(c.pts, c.first, 600, 100, 300);
    ASSERT_EQ(bool(l), c.drawn) << c.name;
    if (!l) continue;
    EXPECT_DOUBLE_EQ(l->x0, 0.0) << c.name;
    EXPECT_DOUBLE_EQ(l->x1, c.xe) << c.name;
    EXPECT_LE(l->y1, 300.0) << c.name;
  }
  QString ip, il;
  IndexTexts(30.0, 20.0, 15.0, &ip, &il);
  EXPECT_EQ(ip, QStringLiteral("15.0"));
  EXPECT_EQ(il, QStringLiteral("0.67"));
  IndexTexts(std::nullopt, 20.0, 15.0, &ip, &il);  // no moisture: no liquidity index, never w = 0
  EXPECT_EQ(ip, QStringLiteral("15.0"));
  EXPECT_EQ(il, QString());
  IndexTexts(30.0, 20.0, 0.0, &ip, &il);  // IP 0: both empty
  EXPECT_EQ(ip, QString());
  EXPECT_EQ(il, QString());
  EXPECT_EQ(PressureLegend(QStringLiteral("100.")), QStringLiteral("100kPa"));
  EXPECT_EQ(PressureLegend(QStringLiteral("150.5")), QStringLiteral("150.5kPa"));
  EXPECT_EQ(PressureLegend(QStringLiteral("100")), QStringLiteral("100kPa"));
}

namespace {

// ZK1-1 tested by all three methods at 100, 200 and 300 kPa (failure deviators
// 200, 320, 440 kPa; CU pore pressures 40, 80, 120 kPa; UU 160 kPa at every
// pressure), with the lists its curve pages stored and its index properties.
class TriaxialSheet : public CurveSheetFixture {
 protected:
  void SetUp() override {
    CurveSheetFixture::SetUp();
    addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 2.0);
    const double share[] = {0.4, 0.7, 0.9, 1.0}, strains[] = {1, 2, 4, 6};
    int n = 0;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k) {
        ++n;
        const double p = 100.0 * (i + 1), q = (200 + 120 * i) * share[k], u = 40.0 * (i + 1) * share[k];
        const int flag = k == 3 ? -1 : 0;
        ASSERT_TRUE(db().Execute(
            QStringLiteral("insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_KXSYL,"
                           "SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,?,?,?,-1)"),
            {m_project, n, p, strains[k], q, p + q, u, p - u + q / 2, q / 2, flag}));
        ASSERT_TRUE(db().Execute(QStringLiteral("insert into SanZouGjPsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,"
                                                "SZ_JQ_DYL,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,-1)"),
                                 {m_project, n, p, strains[k], q, p + q, flag}));
        ASSERT_TRUE(db().Execute(QStringLiteral("insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,"
                                                "SZ_JQ_DYL,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,-1)"),
                                 {m_project, n, p, strains[k], 160 * share[k], p + 160 * share[k], flag}));
      }
    // As the curve pages store them: the fitted lines and the curves from the origin.
    const QString curveX = QStringLiteral("0.00000,1.00000,2.00000,4.00000,6.00000,-1000,0.00000,1.00000,2.00000,4.00000,6.00000,-1000,"
                                          "0.00000,1.00000,2.00000,4.00000,6.00000,-1000");
    const QString curveY = QStringLiteral("0.00000,80.00000,140.00000,180.00000,200.00000,-1000,0.00000,128.00000,224.00000,288.00000,"
                                          "320.00000,-1000,0.00000,176.00000,308.00000,396.00000,440.00000,-1000");
    ASSERT_TRUE(db().Execute(
        QStringLiteral("insert into SanZhou (GCSY,ZKBH,SYBH,SZ_NGJNPSL,SZ_NGJNPSJ,SZ_GJPSL,SZ_GJPSJ,SZ_GJBPSL,SZ_GJBPSJ,SZ_GJBPSYXL,"
                       "SZ_GJBPSYXJ,SZ_NGJNPS_QDBXX,SZ_NGJNPS_QDBXY,SZ_GJPS_QDBXX,SZ_GJPS_QDBXY,SZ_GJNPS_QDBXX,SZ_GJNPS_QDBXY,"
                       "SZ_GJPS_YLCX,SZ_GJPS_YLCY,SZ_GJNPS_YLLJX,SZ_GJNPS_YLLJY,SZ_GJNPS_YLLJQX,SZ_GJNPS_YLLJQY) "
                       "values (?,'ZK1','1',80.0,0.0,27.0,22.0,27.0,22.0,23.1,30.0,'0.00000,460.00000','80.00000,80.00000',"
                       "'0.00000,740.00000','26.96799,325.84451','0.00000,740.00000,0.00000,740.00000',"
                       "'26.96799,325.84451,23.09401,450.33801',?,?,'0.00000,555.00000','20.00000,297.50000',"
                       "'100.00000,168.00000,200.00000,-1000,200.00000,344.00000,360.00000,-1000,300.00000,350.00000,400.00000,-1000',"
                       "'0.00000,40.00000,100.00000,-1000,0.00000,64.00000,160.00000,-1000,0.00000,88.00000,220.00000,-1000')"),
        {m_project, curveX, curveY}));
    ASSERT_TRUE(db().Execute(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','1',28.4)"), {m_project}));
    ASSERT_TRUE(db().Execute(
        QStringLiteral("insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH,JXHS_SXZ,JXHS_SXZS) values (?,'ZK1','1',19.0,14.2)"), {m_project}));
  }
  QJsonObject audit(const CBase_SGT& d, const QString& name) {
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(d.Write_MemDxf_To_File(path));
    QString error;
    const QJsonObject r = ezdxfRead(path, &error);
    EXPECT_FALSE(r.isEmpty()) << error.toStdString();
    EXPECT_TRUE(r["errors"].toArray().isEmpty()) << name.toStdString();
    const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
    if (!shots.isEmpty()) d.SaveAsImage(QDir(shots).filePath(name + QStringLiteral(".png")), 1600, 1100);
    return r;
  }
  static bool hasText(const QJsonObject& r, const QString& part) {
    for (const QJsonValue& v : r["texts"].toArray())
      if (v.toString().contains(part)) return true;
    return false;
  }
  static int arcs(const QJsonObject& r) { return r["counts"].toObject()["ARC"].toInt(); }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TriaxialSheet, UuAndCdCellsShowCurvesCirclesEnvelopesAndTables) {
  CCurveSheetDxf sheet;
  for (unsigned cmd : {32818u, 32820u}) {
    sheet.m_nChartIndex = 0;  // a new sheet starts at its first chart, as the viewer starts it
    sheet.DrawPage(cmd, true, true);
    ASSERT_EQ(sheet.m_nPageCount, 1) << cmd;
    ASSERT_NE(sheet.m_pPageDxf, nullptr);
    const QJsonObject r = audit(*sheet.m_pPageDxf, QStringLiteral("triaxial_%1.dxf").arg(cmd));
    EXPECT_EQ(arcs(r), 3) << cmd;
    EXPECT_TRUE(hasText(r, QStringLiteral("三轴试验成果图表"))) << cmd;
    EXPECT_TRUE(hasText(r, cmd == 32818 ? QStringLiteral("不固结不排水剪") : QStringLiteral("固结排水剪"))) << cmd;
    // The legend names each pressure as its number, with the symbol of its curve.
    EXPECT_TRUE(hasText(r, QStringLiteral("▲ 300kPa"))) << cmd;
    // Principal stresses from the circles: sigma1 of the 300 kPa stage.
    EXPECT_TRUE(hasText(r, cmd == 32818 ? QStringLiteral("460") : QStringLiteral("740"))) << cmd;
    // Index properties: w 28.4, IP 14.2, IL (28.4 - 19.0) / 14.2 = 0.66.
    EXPECT_TRUE(hasText(r, QStringLiteral("0.66"))) << cmd;
    EXPECT_TRUE(hasText(r, cmd == 32818 ? QStringLiteral("80.0") : QStringLiteral("27.0"))) << cmd;
  }
  // Strains up to 6 %: CD starts from 2 % (4 x 2 covers 6), UU from 1 % and grows to 2.
  EXPECT_EQ(sheet.m_triax.xStep, 2);
  sheet.CalcTriaxialUUAxes(0);
  EXPECT_EQ(sheet.m_triax.xStep, 2);
  EXPECT_TRUE(sheet.m_triax.mohr);
  EXPECT_DOUBLE_EQ(sheet.m_triax.unit, 100);
}

TEST_F(TriaxialSheet, CuCellShowsPathsAndDashedEffectiveCircles) {
  CCurveSheetDxf sheet;
  sheet.DrawPage(32819, true, true);
  ASSERT_EQ(sheet.m_nPageCount, 1);
  const QJsonObject r = audit(*sheet.m_pPageDxf, QStringLiteral("triaxial_32819.dxf"));
  EXPECT_EQ(arcs(r), 6);  // three total, three effective
  EXPECT_TRUE(r["ltypes"].toArray().contains(QStringLiteral("DASHED")));
  EXPECT_GE(r["dashed"].toInt(), 3 + 2);  // the effective circles, the effective envelope and its segment
  EXPECT_TRUE(hasText(r, QStringLiteral("固结不排水剪")));
  EXPECT_TRUE(hasText(r, QStringLiteral("23.1")));
  // The pore pressure row: u of the 300 kPa stage.
  EXPECT_TRUE(hasText(r, QStringLiteral("120")));
  // Path points carry their small circles: the twelve readings' and three stored runs of three points.
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 12 + 9);
  // A missing pore pressure leaves that circle without its dashed twin and the row's u empty of a shift.
  ASSERT_TRUE(db().Execute(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_KXSYL = NULL where SZ_JQ_WY = 200 and SZ_JQ_SFFZ = -1")));
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(32819, true, true);
  EXPECT_EQ(arcs(audit(*sheet.m_pPageDxf, QStringLiteral("cu_null.dxf"))), 5);
  CFPointArray circles;
  sheet.ReadTriaxialCUCircles(QStringLiteral("ZK1"), QStringLiteral("1"), circles);
  ASSERT_EQ(sheet.m_saPorePressures.size(), 3);
  EXPECT_EQ(sheet.m_saPorePressures[1], QString());
  EXPECT_EQ(sheet.m_saPorePressures[2], QStringLiteral("120"));
}

// A CU specimen whose curve page stored its envelope but never a stress
// path: the path plot shows the point of each reading, (σ1'+σ3')/2 against
// (σ1'-σ3')/2, where the readings put it.
TEST_F(TriaxialSheet, CuPathPlotShowsTheReadingsWithoutAStoredPath) {
  addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 5.0);
  const double sigma3[] = {100, 200, 300}, q[] = {274, 344, 344};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(db().Execute(
        QStringLiteral(
            "insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_KXSYL,"
            "SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK2','1',?,?,8,?,?,20,?,?,-1,-1)"),
        {m_project, i + 1, sigma3[i], q[i], sigma3[i] + q[i], sigma3[i] - 20 + q[i] / 2, q[i] / 2}));
  ASSERT_TRUE(db().Execute(QStringLiteral("insert into SanZhou (GCSY,ZKBH,SYBH,SZ_GJNPS_QDBXX,SZ_GJNPS_QDBXY) "
                                          "values (?,'ZK2','1','0.00000,644.00000','79.30000,249.40000')"),
                           {m_project}));
  CCurveSheetDxf sheet;
  sheet.m_saZKBH = {QStringLiteral("ZK2")};
  sheet.m_saSYBH = {QStringLiteral("1")};
  sheet.m_saSNBH = {QStringLiteral("ZK2-1")};
  sheet.DrawPage(32819, false, true);
  ASSERT_NE(sheet.m_pPageDxf, nullptr);
  const QJsonObject r = audit(*sheet.m_pPageDxf, QStringLiteral("cu_path_readings.dxf"));
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 3);
  ASSERT_TRUE(sheet.m_triax.upper);
  const double points[][2] = {{217, 137}, {352, 172}, {452, 172}};
  for (const auto& p : points) {
    const double x = p[0] * 60.0 / sheet.m_triax.xTop, y = p[1] * 40.0 / sheet.m_triax.yTop;
    bool found = false;
    for (const draw::Entity& e : sheet.m_pPageDxf->Entities())
      found =
          found || (e.type == draw::EntityType::Circle && std::fabs(e.p[0] - x) < 1e-3 && std::fabs(e.p[1] - y) < 1e-3);
    EXPECT_TRUE(found) << p[0] << "/" << p[1];
  }
}

TEST_F(TriaxialSheet, ReadersGroupPressuresAndPairStoredLists) {
  CCurveSheetDxf sheet;
  CFPointArray pts;
  int count = -1;
  // A reading that does not take part counts but gives no point.
  ASSERT_TRUE(db().Execute(QStringLiteral("update SanZouNgjNpsJq set SZ_JQ_SYCY = 0 where SYXH = 1")));
  sheet.ReadTriaxialUUStressStrain(QStringLiteral("ZK1"), QStringLiteral("1"), pts, count);
  EXPECT_EQ(count, 12);
  ASSERT_EQ(pts.size(), 11 + 3);
  EXPECT_EQ(sheet.m_saConfiningPressures.join(QLatin1Char(',')), QStringLiteral("100.,200.,300."));
  EXPECT_FLOAT_EQ(pts[3].x, -1000.0f);  // the first group has three points left
  EXPECT_FLOAT_EQ(pts.back().x, -1000.0f);
  // Stored lists of unequal length pair up to the shorter one.
  ASSERT_TRUE(db().Execute(QStringLiteral("update SanZhou set SZ_GJPS_QDBXY = '26.96799'")));
  sheet.ReadTriaxialCDEnvelope(QStringLiteral("ZK1"), QStringLiteral("1"), pts);
  EXPECT_EQ(pts.size(), 1);
  QStringList values;
  sheet.ReadTriaxialProperties(QStringLiteral("ZK1"), QStringLiteral("1"), values, 135);
  EXPECT_EQ(values.join(QLatin1Char('|')), QStringLiteral("28.4|14.2|0.66|27.0|22.0|23.1|30.0"));
  // Without a moisture content the liquidity index stays empty.
  ASSERT_TRUE(db().Execute(QStringLiteral("delete from HanShuiLv")));
  sheet.ReadTriaxialProperties(QStringLiteral("ZK1"), QStringLiteral("1"), values, 32891);
  EXPECT_EQ(values.join(QLatin1Char('|')), QStringLiteral("|14.2||80.0|0.0"));
}

TEST_F(TriaxialSheet, NinePressuresReuseTheSymbolsAndDrawTheWholeCell) {
  for (int i = 4; i <= 9; ++i)
    ASSERT_TRUE(db().Execute(QStringLiteral("insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,"
                                            "SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,5,150,?,-1,-1)"),
                             {m_project, 100 + i, 50.5 * i, 50.5 * i + 150}));
  CCurveSheetDxf sheet;
  sheet.DrawPage(32818, true, true);
  const QJsonObject r = audit(*sheet.m_pPageDxf, QStringLiteral("uu_nine.dxf"));
  EXPECT_TRUE(hasText(r, QStringLiteral("■ 454.5kPa")));  // the ninth pressure, the first symbol again
  EXPECT_EQ(arcs(r), 9);                                 // and the cell goes on to its Mohr circles
  EXPECT_TRUE(hasText(r, QStringLiteral("不固结不排水剪")));
}

TEST_F(TriaxialSheet, TheViewerShowsEachTriaxialSheet) {
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  for (unsigned cmd : {32818u, 32819u, 32820u}) {
    CDlgResultCurves v(cmd);
    ASSERT_NE(v.m_sheet.m_pPageDxf, nullptr) << cmd;
    EXPECT_EQ(v.m_sheet.m_nPageCount, 1) << cmd;
    EXPECT_TRUE(v.m_sheet.m_pPageDxf->Texts().contains(QStringLiteral("试样编号：ZK1-1"))) << cmd;
    int arcs = 0;
    for (const draw::Entity& e : v.m_sheet.m_pPageDxf->Entities()) arcs += e.type == draw::EntityType::Arc;
    EXPECT_EQ(arcs, cmd == 32819u ? 6 : 3) << cmd;
    if (!shots.isEmpty()) {
      v.show();
      runQueuedEvents();
      v.grab().save(QDir(shots).filePath(QStringLiteral("viewer_%1.png").arg(cmd)));
    }
  }
}
