// The main program's curve sheets (DXF) on small projects, byte for byte
// against the golden files of tests/data/golden/peda: a page of each sheet
// (direct shear, compaction, consolidation e~p, e~lgp and its two time
// curves, grading, unconfined
// compression, the three triaxial methods, collapse by the single-line and
// double-line methods, shrinkage), drawn by the sheet generator and written
// by the drawing's own DXF writer, as the viewer does.
//
// Regenerate the golden files only for a deliberate change of an output:
//   GOLDEN_UPDATE=$PWD/tests/data/golden build/tests/test_peda_golden
// (from the source folder); then review the change with git diff.
//
// Nothing is masked: a sheet holds no time and no path; the title block's
// date is the one set below, as the viewer takes it from the settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <QVector>

#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/formview/PointListCodec.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CurveSheetFixture.h"
#include "peda/results/SheetKinds.h"
#include "platform/ado/ADODataBase.h"
#include "platform/draw/Dxf.h"
#include "support/Golden.h"

namespace {

// Fills a project with fixed rows, draws curve sheets from it and compares the files' bytes with
// the golden ones. Each test inserts its specimens, readings and stored results, sets print
// settings where it needs them, and only then calls checkSheet, which draws, writes to a temporary
// file and compares. Tests that draw several sheets keep the same rows and change only the command
// or the settings, so a setting made for one sheet still holds for the next.
class GoldenOutputs : public CurveSheetFixture {
 protected:
  // Page `page` of the sheet of `command`, written to a file and compared.
  void checkSheet(unsigned command, const QString& name, int page = 1) {
    // A new sheet for each call, so no page number or title text carries over from the sheet drawn
    // before.
    CCurveSheetDxf sheet;
    // The title block as the viewer fills it from the settings.
    sheet.m_strDate = QStringLiteral("2026-12-14");
    sheet.m_strTestingUnit = QStringLiteral("华东岩土工程检测中心");
    sheet.m_strChecker = QStringLiteral("李四");
    sheet.m_strTester = QStringLiteral("张三");
    sheet.m_strDrawingNo = QStringLiteral("T-01");
    // The page count is checked only after this first drawing, so page 1 is drawn even when a
    // later page is wanted.
    sheet.DrawPage(command, true, true);
    ASSERT_GE(sheet.m_nPageCount, page) << name.toStdString();
    // Later pages are drawn in order on the same sheet object. For page 3 this draws 2 and then 3,
    // and the drawing held after the last call is the one written; for the default page 1 the loop
    // does not run.
    for (int p = 2; p <= page; ++p) {
      sheet.m_nCurPage = p;
      sheet.DrawPage(command, false, false);
    }
    ASSERT_TRUE(sheet.m_pPageDxf) << name.toStdString();
    const QString path = m_dir.filePath(name);
    ASSERT_TRUE(sheet.m_pPageDxf->Write_MemDxf_To_File(path)) << name.toStdString();
    QFile f(path);
    // Opened without the text flag, so line ends reach the comparison exactly as the writer put
    // them.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    golden::Check(QStringLiteral("peda/") + name, f.readAll());
  }
  // A failed assertion returns from this helper only, and the calling test goes on; the message
  // therefore carries the statement and the database's error, to tell the first cause from what
  // follows it.
  void exec(const QString& sql, const QVariantList& params) {
    ASSERT_TRUE(db().Execute(sql, params)) << sql.toStdString() << ": " << db().GetLastError().toStdString();
  }
  // Removed with the fixture after each test, together with the sheets written into it.
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(GoldenOutputs, DirectShearSheet) {
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 2.5, 0.2);
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 4.0, 0.2);
  // The four points lie on one line: 60 at 100 and 165 at 400 give a slope of 0.35 and an
  // intercept of 25.
  addShear(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("快剪"), {100, 200, 300, 400},
           {60, 95, 130, 165});
  // These points lie on a line too, with slope 0.3 and intercept 10, but the test sets no result
  // for this specimen.
  addShear(QStringLiteral("ZK1"), QStringLiteral("2"), QStringLiteral("快剪"), {100, 200, 300}, {40, 70, 100});
  // The stored line of the first specimen runs from (0, 25) to (400, 165), since 25 + 0.35 * 400 =
  // 165. The angle is the arc tangent of 0.35, which is 19.29 degrees. Change the readings above
  // and these values have to follow.
  setQuickResult(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("0,400"), QStringLiteral("25,165"), 19.29,
                 25.0);
  setPrint(QStringLiteral("ZJ_Row"), QStringLiteral("2"));
  checkSheet(sheets::DirectShear, QStringLiteral("direct_shear.dxf"));
}

TEST_F(GoldenOutputs, CompactionSheet) {
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, 0.2);
  // The records, curves and results as an earlier program stored them: the sheet draws what is stored.
  CADOSettleSuspended asStored(db());
  // Paired by index. The highest point is 1.86 at 16.0, while the stored maximum is 1.863 at
  // 16.24, so the peak lies on the curve between the points and not on one of them.
  const double w[] = {12.3, 14.1, 16.0, 18.2, 20.1}, rho[] = {1.62, 1.74, 1.86, 1.80, 1.70};
  for (int i = 0; i < 5; ++i) {
    // Both tables number their rows from 1 with the same index, so a water content and its density
    // share a SYXH.
    exec(QStringLiteral(
             "INSERT INTO JsHslRec (GCSY, ZKBH, SYBH, SYXH, JSHSL_PJHSL, JSHSL_SYCY) VALUES (?, 'ZK1', '1', ?, ?, -1)"),
         {m_project, i + 1, w[i]});
    exec(QStringLiteral(
             "INSERT INTO JsGmdRec (GCSY, ZKBH, SYBH, SYXH, JSGMD_GMD, JSGMD_SYCY) VALUES (?, 'ZK1', '1', ?, ?, -1)"),
         {m_project, i + 1, rho[i]});
  }
  // The curve lists are in chart units, not in those of the readings: x is the water content less
  // 12 and y is (density - 1.40) * 15, so 16.0 and 1.86 become 4.0 and 6.9. The peak becomes about
  // 4.2 and 6.95, and JSSY_LX with JSSY_LY lead from the y axis across to it and then down to the
  // x axis.
  exec(
      QStringLiteral(
          "INSERT OR REPLACE INTO JSShiYan (GCSY, ZKBH, SYBH, JSSY_SYFF, JSSY_MAXGMD, JSSY_ZYHSL, JSSY_X, JSSY_Y, "
          "JSSY_LX, JSSY_LY, JSSY_BHQX, JSSY_BHQY) VALUES (?, 'ZK1', '1', '轻型击实法', 1.863, 16.24, ?, ?, ?, ?, ?, ?)"),
      {m_project, "0.30000,2.10000,4.00000,6.20000,8.10000", "3.30000,5.10000,6.90000,6.00000,4.50000", "0,4.2,4.2,4.2",
       "6.95,6.95,6.95,0", "2.0,6.0,9.0", "8.5,6.5,5.0"});
  checkSheet(sheets::Compaction, QStringLiteral("compaction.dxf"));
}

TEST_F(GoldenOutputs, ConsolidationSheets) {
  // Two specimens loaded to 800 and 1600 kPa, the second with a rebound step,
  // with the curves the consolidation form stores.
  const std::vector<std::pair<double, double>> a = {
      {50, 0.812}, {100, 0.785}, {200, 0.748}, {400, 0.705}, {800, 0.662}};
  // Seven steps against the five of the first specimen, and up to 1600 instead of 800, so the two
  // charts differ in both range and number of points.
  const std::vector<std::pair<double, double>> b = {{50, 0.90},  {100, 0.87}, {200, 0.83}, {300, 0.80},
                                                    {400, 0.78}, {800, 0.73}, {1600, 0.68}};
  const struct {
    const char* sy;
    double depth, e0;
    const std::vector<std::pair<double, double>>* steps;
  } specimens[] = {{"1", 2.0, 0.850, &a}, {"2", 4.0, 0.950, &b}};
  for (const auto& s : specimens) {
    const QString sy = QString::fromLatin1(s.sy);
    app.addSpecimen(QStringLiteral("ZK1"), sy, s.depth, {QStringLiteral("SY_GJSY")});
    exec(
        QStringLiteral(
            "INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_SYQKXB, GJ_SYFF, GJ_CSYL) VALUES (?, 'ZK1', ?, ?, '标准固结', 0)"),
        {m_project, sy, s.e0});
    int n = 0;
    // Collects the same pairs as the rows inserted below, so the stored curves and the table of
    // steps agree.
    std::vector<gjcompress::StepPoint> points;
    for (const auto& [p, e] : *s.steps) {
      // The step number is raised inside the parameter list, so it starts at 1 and starts again
      // for each specimen.
      exec(
          QStringLiteral(
              "INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SYKXB, GJ_SFCY, GJ_SFHT, GJ_JZXH) VALUES (?, 'ZK1', ?, ?, ?, -1, 0, ?)"),
          {m_project, sy, p, e, ++n});
      points.push_back({p, e});
    }
    // Both forms of the curve are stored for each specimen before any sheet is drawn: the plain
    // one in GJ_PX and GJ_PY, the logarithmic one in GJ_LPQX and GJ_LPQY. The two sheets below
    // then differ by print settings alone.
    for (bool log : {false, true}) {
      const auto g = gjcompress::chartGeometry(points, s.e0, log);
      QVector<QPointF> pts;
      for (const CFPoint& p : g->plot) pts << QPointF(p.x, p.y);
      const pointlist::Texts t = pointlist::FormatPoints(pts);
      // The column names are put into the text because an SQL parameter can stand for a value but
      // not for a name.
      exec(QStringLiteral("UPDATE GuJie SET %1 = ?, %2 = ? WHERE SYBH = ?")
               .arg(log ? "GJ_LPQX" : "GJ_PX", log ? "GJ_LPQY" : "GJ_PY"),
           {t.x, t.y, sy});
    }
  }
  // Only the second specimen gets results, so each sheet shows one chart with them and one
  // without. GJ_EP0 is copied from the specimen's own GJ_SYQKXB, here 0.95.
  exec(QStringLiteral(
           "UPDATE GuJie SET GJ_EP0 = GJ_SYQKXB, GJ_ES0_05 = 4.87, GJ_AV0_05 = 0.38, GJ_YSZS = 0.14, GJ_QQGJYL = 120, "
           "GJ_HTZS = 0.021 WHERE SYBH = ?"),
       {QStringLiteral("2")});
  setPrint(QStringLiteral("GJ_Row"), QStringLiteral("2"));
  setPrint(QStringLiteral("GJ_Col"), QStringLiteral("1"));
  setPrint(QStringLiteral("GJ_QXLX"), QStringLiteral("0"));
  checkSheet(sheets::Consolidation, QStringLiteral("consolidation_ep.dxf"));
  // The same rows drawn again: 0 in GJ_QXLX gave the e~p sheet, and 1 gives e~lgp.
  setPrint(QStringLiteral("GJ_QXLX"), QStringLiteral("1"));
  setPrint(QStringLiteral("GJ_QXYLLX"), QStringLiteral("1"));
  checkSheet(sheets::Consolidation, QStringLiteral("consolidation_elgp.dxf"));
}

TEST_F(GoldenOutputs, GradingSheet) {
  // ZK1-1: sieve and hydrometer (the normal table); ZK1-2: sieve and pipette
  // with a coarse part the curve corrects.
  const auto specimen = [&](const char* sy, double depth, const QStringList& flags) {
    app.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(sy), depth, flags);
    // The KeFen row is made here because the results below are written with UPDATE, which would
    // change nothing, and report no error, if the row were absent.
    exec(QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', ?)"),
         {m_project, QString::fromLatin1(sy)});
  };
  // xs and ys are comma-separated lists matched by position, so both need the same number of
  // entries.
  const auto header = [&](const char* table, const char* sy, const char* xs, const char* ys) {
    exec(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH, KF_CtrlX, KF_CtrlY) VALUES (?, 'ZK1', ?, ?, ?)")
             .arg(QLatin1String(table)),
         {m_project, QString::fromLatin1(sy), QString::fromLatin1(xs), QString::fromLatin1(ys)});
  };
  const auto rows = [&](const QString& table, const char* sy, const QList<QVariantList>& rs) {
    // The column prefix follows from the table: KFXS for KeFenSXRec, KFMDJ for KeFenMDJRec, and
    // KFYYG for any other name.
    const QString pre = table == "KeFenSXRec" ? "KFXS" : table == "KeFenMDJRec" ? "KFMDJ" : "KFYYG";
    // The size column breaks the pattern for the sieve table, KFXS_KJ; the others use the prefix,
    // as in KFMDJ_TLZJ.
    const QString d = table == "KeFenSXRec" ? "KFXS_KJ" : pre + "_TLZJ";
    // Each entry must hold exactly three values in this order: size, summed share, and the value
    // for the _SYCY column. They are appended to the project and specimen to make the five
    // parameters.
    for (const QVariantList& r : rs)
      exec(QStringLiteral(
               "INSERT INTO %1 (GCSY, ZKBH, SYBH, %2, %3_LTKJTZLBFSSUM, %3_SYCY) VALUES (?, 'ZK1', ?, ?, ?, ?)")
               .arg(table, d, pre),
           QVariantList{m_project, QString::fromLatin1(sy)} + r);
  };
  specimen("1", 2.0, {QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ")});
  header("KeFenSX", "1", "2.00000,0.50000,0.07500", "95.00000,80.00000,62.00000");
  // This list begins with the three sieve points and goes on to 0.002, so the two curves share
  // their points down to 0.075.
  header("KeFenMDJ", "1", "2,0.5,0.075,0.05,0.01,0.005,0.002", "95,80,62,50,30,20,12");
  rows(QStringLiteral("KeFenSXRec"), "1", {{2.0, 95.0, -1}, {0.5, 80.0, -1}, {0.075, 62.0, -1}});
  rows(QStringLiteral("KeFenMDJRec"), "1", {{0.05, 50.0, -1}, {0.01, 30.0, -1}, {0.005, 20.0, -1}, {0.002, 12.0, -1}});
  // The fractions are the differences of the shares above and add up to 100: KL2 is 100 - 95 = 5,
  // KL1 and KL_5 together are 95 - 80 = 15, and KL0 is the last 12. The coefficients follow from
  // the diameters: 0.07 / 0.0015 = 46.67, and 0.011 squared over 0.07 * 0.0015 = 1.15.
  exec(
      QStringLiteral(
          "UPDATE KeFen SET KL2 = 5, KL1 = 7, KL_5 = 8, KL_25 = 10, KL_1 = 5, KL_075 = 3, KL_05 = 12, KL_01 = 20, KL_005 = 10, "
          "KL_002 = 8, KL0 = 12, KLD60 = 0.07, KLD30 = 0.011, KLD10 = 0.0015, KLBJXS = 46.67, KLQLXS = 1.15, KLFL = '粉质黏土' "
          "WHERE GCSY = ? AND SYBH = '1'"),
      {m_project});
  specimen("2", 4.0, {QStringLiteral("SY_KFSX"), QStringLiteral("SY_YYG")});
  header("KeFenSX", "2", "200,60,20,5,2,0.5,0.25,0.075", "100,88,80,70,60,50,40,30");
  header("KeFenYYG", "2", "", "");
  // Two rows are out of the ordinary: size 2 has 0 in its _SYCY column, and size 0.5 has a null
  // share although the curve list above gives 50 there.
  rows(QStringLiteral("KeFenSXRec"), "2", {{20.0, 80.0, -1}, {5.0, 70.0, -1}, {2.0, 60.0, 0}, {0.5, QVariant(), -1}});
  rows(QStringLiteral("KeFenYYGRec"), "2", {{0.05, 25.0, -1}, {0.01, 15.0, -1}});
  exec(
      QStringLiteral(
          "UPDATE KeFen SET KL200 = 10, KL60 = 0, KL40 = 5, KL20 = 3, KL10 = 10, KL0 = 30, KLFL = '砾砂' WHERE GCSY = ? AND SYBH = '2'"),
      {m_project});
  setPrint(QStringLiteral("KF_Row"), QStringLiteral("2"));
  setPrint(QStringLiteral("KF_Col"), QStringLiteral("1"));
  checkSheet(sheets::Grading, QStringLiteral("grading.dxf"));
}

TEST_F(GoldenOutputs, UnconfinedSheet) {
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 2.0, 0.1);
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 4.0, 0.1);
  // The numbering starts at 1 for each call, so the two kinds of the first specimen both have rows
  // 1 and 2; only WC_TYLX tells them apart. The loop runs over e, and q must be at least as long.
  const auto readings = [&](const char* sy, int kind, const QList<double>& e, const QList<double>& q) {
    for (int i = 0; i < e.size(); ++i)
      exec(QStringLiteral("INSERT INTO WuCeKangYaRec (GCSY, ZKBH, SYBH, SYXH, WC_SYCY, WC_TYLX, WC_ZXYB, WC_ZXYL) "
                          "VALUES (?, 'ZK1', ?, ?, -1, ?, ?, ?)"),
           {m_project, QString::fromLatin1(sy), i + 1, kind, e[i], q[i]});
  };
  readings("1", 0, {1.0, 2.5, 4.0, 5.5, 7.3}, {60, 120, 170, 180, 175});
  readings("1", 1, {2.0, 6.0}, {30, 55});
  // The stress is still rising at the last reading, 60 at 15.2, so there is no fall after a peak
  // as in the first specimen. The test stores no results for this one.
  readings("2", 0, {3.0, 6.0, 10.0, 15.2}, {20, 40, 55, 60});
  // The y lists are the stresses divided by 21.6: 180 becomes 8.33333 and 55 becomes 2.54630.
  // WC_LX and WC_LY hold two level lines from the axis to the peaks, at strain 5.5 and 6. The
  // second strength is the first over the ratio, 180 / 3.2 = 56.25.
  exec(
      QStringLiteral(
          "INSERT OR REPLACE INTO WuCeKangYa (GCSY, ZKBH, SYBH, WC_LMD, WC_YZWCKYQD, WC_CSWCKYQD, WC_YZX, WC_YZY, "
          "WC_CSX, WC_CSY, WC_LX, WC_LY) VALUES (?, 'ZK1', '1', 3.2, 180, 56.25, ?, ?, ?, ?, ?, ?)"),
      {m_project, "0.00000,1.00000,2.50000,4.00000,5.50000,7.30000", "0.00000,2.77778,5.55556,7.87037,8.33333,8.10185",
       "0.00000,2.00000,6.00000", "0.00000,1.38889,2.54630", "0,5.50000,0,6.00000", "8.33333,8.33333,2.54630,2.54630"});
  setPrint(QStringLiteral("WCKY_Row"), QStringLiteral("2"));
  checkSheet(sheets::Unconfined, QStringLiteral("unconfined.dxf"));
}

TEST_F(GoldenOutputs, TriaxialSheets) {
  // ZK1-1 tested by all three methods at 100, 200 and 300 kPa, with the lists
  // its curve pages store and its index properties.
  addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 2.0);
  // Each step reaches a fixed share of the final stress, and the last share is 1.0, so the fourth
  // row of each pressure is the failure row.
  const double share[] = {0.4, 0.7, 0.9, 1.0}, strains[] = {1, 2, 4, 6};
  int n = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) {
      // Runs from 1 to 12 through all three pressures without starting again; the first row at 200
      // has number 5.
      ++n;
      // For the second pressure and second step: p = 200, q = 320 * 0.7 = 224 and u = 80 * 0.7 =
      // 56.
      const double p = 100.0 * (i + 1), q = (200 + 120 * i) * share[k], u = 40.0 * (i + 1) * share[k];
      const int peak = k == 3 ? -1 : 0;
      // The derived columns follow from p, q and u: p + q is the major stress, p - u + q / 2 the
      // centre of the effective stress circle and q / 2 its radius. The same step gives 424, 256
      // and 112.
      exec(
          QStringLiteral(
              "INSERT INTO SanZouGjNpsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXYB, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_KXSYL, "
              "SZ_JQ_YXYLH, SZ_JQ_YXYLC, SZ_JQ_SFFZ, SZ_JQ_SYCY) VALUES (?, 'ZK1', '1', ?, ?, ?, ?, ?, ?, ?, ?, ?, -1)"),
          {m_project, n, p, strains[k], q, p + q, u, p - u + q / 2, q / 2, peak});
      exec(
          QStringLiteral(
              "INSERT INTO SanZouGjPsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXYB, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_SFFZ, "
              "SZ_JQ_SYCY) VALUES (?, 'ZK1', '1', ?, ?, ?, ?, ?, ?, -1)"),
          {m_project, n, p, strains[k], q, p + q, peak});
      // Here the stress difference does not grow with the pressure: it ends at 160 each time, a
      // circle of radius 80, which is why the strength line stored below is level at 80.
      exec(
          QStringLiteral(
              "INSERT INTO SanZouNgjNpsJq (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXYB, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_SFFZ, "
              "SZ_JQ_SYCY) VALUES (?, 'ZK1', '1', ?, ?, ?, ?, ?, ?, -1)"),
          {m_project, n, p, strains[k], 160 * share[k], p + 160 * share[k], peak});
    }
  // One list holds the curves of all three pressures, with -1000 between them and none after the
  // last. The marks must stand at the same positions in both lists, as x and y are paired by
  // index.
  const QString curveX = QStringLiteral(
      "0.00000,1.00000,2.00000,4.00000,6.00000,-1000,0.00000,1.00000,2.00000,4.00000,6.00000,-1000,"
      "0.00000,1.00000,2.00000,4.00000,6.00000,-1000");
  // The values are the q of the rows above with a zero put in front: 200 * 0.4 = 80 up to 200,
  // then 128 up to 320, then 176 up to 440.
  const QString curveY = QStringLiteral(
      "0.00000,80.00000,140.00000,180.00000,200.00000,-1000,0.00000,128.00000,224.00000,288.00000,"
      "320.00000,-1000,0.00000,176.00000,308.00000,396.00000,440.00000,-1000");
  // The strength lines end at the largest major stress: 300 + 160 = 460 for the first method and
  // 300 + 440 = 740 for the others. SZ_GJNPS_QDBXX and its y list hold two lines one after the
  // other, the total one and then the effective one. The effective values agree with the rows:
  // failure circles from 60 to 260 and from 120 to 440 give about 23.1 and 30 degrees.
  exec(
      QStringLiteral(
          "INSERT INTO SanZhou (GCSY, ZKBH, SYBH, SZ_NGJNPSL, SZ_NGJNPSJ, SZ_GJPSL, SZ_GJPSJ, SZ_GJBPSL, SZ_GJBPSJ, "
          "SZ_GJBPSYXL, SZ_GJBPSYXJ, SZ_NGJNPS_QDBXX, SZ_NGJNPS_QDBXY, SZ_GJPS_QDBXX, SZ_GJPS_QDBXY, SZ_GJNPS_QDBXX, "
          "SZ_GJNPS_QDBXY, SZ_GJPS_YLCX, SZ_GJPS_YLCY, SZ_GJNPS_YLLJX, SZ_GJNPS_YLLJY, SZ_GJNPS_YLLJQX, SZ_GJNPS_YLLJQY) "
          "VALUES (?, 'ZK1', '1', 80.0, 0.0, 27.0, 22.0, 27.0, 22.0, 23.1, 30.0, '0.00000,460.00000', '80.00000,80.00000', "
          "'0.00000,740.00000', '26.96799,325.84451', '0.00000,740.00000,0.00000,740.00000', "
          "'26.96799,325.84451,23.09401,450.33801', ?, ?, '0.00000,555.00000', '20.00000,297.50000', "
          "'100.00000,168.00000,200.00000,-1000,200.00000,344.00000,360.00000,-1000,300.00000,350.00000,400.00000,-1000', "
          "'0.00000,40.00000,100.00000,-1000,0.00000,64.00000,160.00000,-1000,0.00000,88.00000,220.00000,-1000')"),
      {m_project, curveX, curveY});
  exec(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 28.4)"), {m_project});
  exec(QStringLiteral(
           "INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_SXZ, JXHS_SXZS) VALUES (?, 'ZK1', '1', 19.0, 14.2)"),
       {m_project});
  checkSheet(sheets::TriaxialUU, QStringLiteral("triaxial_uu.dxf"));
  checkSheet(sheets::TriaxialCU, QStringLiteral("triaxial_cu.dxf"));
  checkSheet(sheets::TriaxialCD, QStringLiteral("triaxial_cd.dxf"));
}

TEST_F(GoldenOutputs, CollapseSheets) {
  // The depth is worked out from the specimen's number: 3, 5 and 7.
  for (const char* sy : {"1", "2", "3"})
    app.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(sy), 1.0 + 2 * QByteArray(sy).toInt(),
                    {QStringLiteral("SY_SXXS")});
  // Has to come after the loop, since it changes only specimens that are already there.
  exec(QStringLiteral("UPDATE ShiYang SET SY_SYHD = 0.2 WHERE GCSY = ?"), {m_project});
  // The method goes into SYLX: 1 for the first two specimens and 2 for the third. Both sheets are
  // drawn from this one mixed project, so each has rows of the other kind beside its own.
  const auto steps = [&](const char* sy, int method, const QList<double>& p, const QList<double>& k) {
    for (int i = 0; i < p.size(); ++i)
      exec(
          QStringLiteral(
              "INSERT INTO ShiXianSXQSYL (GCSY, ZKBH, SYBH, SYLX, SX_SFCY, SXYL, SXXS) VALUES (?, 'ZK1', ?, ?, -1, ?, ?)"),
          {m_project, QString::fromLatin1(sy), method, p[i], k[i]});
  };
  steps("1", 1, {50, 100, 200, 400}, {0.008, 0.016, 0.032, 0.051});
  // The first value is above zero but comes out as 0.000 when rounded to three decimals.
  steps("2", 1, {25, 50, 75, 100, 150, 200}, {0.000004, 0.02, 0.03, 0.04, 0.05, 0.06});
  steps("3", 2, {100, 200}, {0.02, 0.03});
  // Only the first specimen has a stored curve. Its y values are the coefficients times 10000, as
  // 0.008 becomes 80, except the last, which is 500 where 0.051 would give 510; a curve worked out
  // from the rows would therefore not match this one.
  exec(
      QStringLiteral(
          "INSERT INTO ShiXian (GCSY, ZKBH, SYBH, SX_QSYL, SX_DXFCtrlX, SX_DXFCtrlY) VALUES (?, 'ZK1', '1', 150, ?, ?)"),
      {m_project, "0,50,100,200,400", "0.000,80.000,160.000,320.000,500.000"});
  checkSheet(sheets::CollapseSingle, QStringLiteral("collapse_single.dxf"));
  checkSheet(sheets::CollapseDouble, QStringLiteral("collapse_double.dxf"));
}

TEST_F(GoldenOutputs, ShrinkageSheet) {
  for (const char* sy : {"1", "2"})
    app.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(sy), 2.0, {QStringLiteral("SY_PZT")});
  // Water content and shrinkage are paired by index and numbered from 1; s must be at least as
  // long as w.
  const auto readings = [&](const char* sy, const QList<double>& w, const QList<double>& s) {
    for (int i = 0; i < w.size(); ++i)
      exec(QStringLiteral(
               "INSERT INTO ShouSuoRec (GCSY, ZKBH, SYBH, SYXH, HSL, XSL, SFCY) VALUES (?, 'ZK1', ?, ?, ?, ?, -1)"),
           {m_project, QString::fromLatin1(sy), i + 1, w[i], s[i]});
  };
  readings("1", {12, 18, 24, 30, 33}, {6.2, 5.0, 3.1, 1.2, 0.2});
  readings("2", {20, 26}, {2.0, 0.5});
  // The curve lists repeat the five readings above, so points and curve coincide on the chart.
  exec(QStringLiteral(
           "INSERT INTO PengZhangTu (GCSY, ZKBH, SYBH, SS_CtrlX, SS_CtrlY, SS_SX, SS_SSXS, SS_JQ, SS_TSL) "
           "VALUES (?, 'ZK1', '1', '12.0,18.0,24.0,30.0,33.0', '6.20,5.00,3.10,1.20,0.20', 14.5, 0.31, 34.0, 18.6)"),
       {m_project});
  // The second specimen has only two readings, and its SS_SX and SS_TSL are stored as 0 rather
  // than left null.
  exec(QStringLiteral("INSERT INTO PengZhangTu (GCSY, ZKBH, SYBH, SS_CtrlX, SS_CtrlY, SS_SX, SS_SSXS, SS_JQ, SS_TSL) "
                      "VALUES (?, 'ZK1', '2', '20.0,26.0', '2.00,0.50', 0.0, 0.2, 28.0, 0.0)"),
       {m_project});
  checkSheet(sheets::Shrinkage, QStringLiteral("shrinkage.dxf"));
}

TEST_F(GoldenOutputs, ConsolidationRateSheets) {
  // Time readings of ZK1-1 at 100 and 200 kPa and of ZK1-2 at 100 kPa, with
  // the coefficient the form stored for ZK1-1 at 100 kPa: one chart a step,
  // by the square root and by the logarithm of time. The rows as a project
  // holds them: no chart is worked out from them here.
  CADOSettleSuspended asStored(app.app().m_dbProject);
  const struct {
    const char* sy;
    double depth;
    std::vector<double> pressures;
  } specimens[] = {{"1", 2.0, {100, 200}}, {"2", 3.0, {100}}};
  // The times are text because the last is written 24h among plain numbers.
  const std::vector<std::pair<const char*, double>> readings = {
      {"0.1", 0.05}, {"0.25", 0.08}, {"1", 0.15}, {"4", 0.24}, {"9", 0.29}, {"16", 0.31}, {"36", 0.32}, {"24h", 0.33}};
  for (const auto& s : specimens) {
    const QString sy = QString::fromLatin1(s.sy);
    app.addSpecimen(QStringLiteral("ZK1"), sy, s.depth, {QStringLiteral("SY_GJSY")});
    exec(
        QStringLiteral(
            "INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_SYQKXB, GJ_SYFF, GJ_CSYL) VALUES (?, 'ZK1', ?, 0.85, '标准固结', 0)"),
        {m_project, sy});
    // Counts from 0 because it also lowers the void ratio: 0.78 with step number 1 at 100, then
    // 0.75 with step number 2 at 200.
    int n = 0;
    for (double p : s.pressures) {
      exec(
          QStringLiteral(
              "INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SYKXB, GJ_SFCY, GJ_SFHT, GJ_JZXH) VALUES (?, 'ZK1', ?, ?, ?, -1, 0, ?)"),
          {m_project, sy, p, 0.78 - 0.03 * n, n + 1});
      ++n;
      // The step at 200 has the same readings raised by 0.2, from 0.25 to 0.53, so its chart
      // cannot be mistaken for the one at 100.
      for (const auto& [t, d] : readings)
        exec(QStringLiteral(
                 "INSERT INTO GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_JGSJ, GJ_TYBX) VALUES (?, 'ZK1', ?, ?, ?, ?)"),
             {m_project, sy, p, QString::fromLatin1(t), d + (p > 150 ? 0.2 : 0.0)});
    }
  }
  // Only this one step gets coefficients, so the sheets also hold charts without them: the step at
  // 200 and the second specimen. The square root of 3.61 is 1.9.
  exec(
      QStringLiteral(
          "UPDATE GuJieRec1 SET GJ_GJXS90 = 0.00215, GJ_T90 = 3.61, GJ_T90DS = 0.27, GJ_GJXS50 = 0.00198, GJ_T50 = 0.82 "
          "WHERE SYBH = '1' AND GJ_JYYL = 100"),
      {});
  setPrint(QStringLiteral("GJ_Row"), QStringLiteral("2"));
  setPrint(QStringLiteral("GJ_Col"), QStringLiteral("2"));
  // With the same rows, 2 selects the curves over the square root of time and 3 those over its
  // logarithm.
  setPrint(QStringLiteral("GJ_QXLX"), QStringLiteral("2"));
  checkSheet(sheets::Consolidation, QStringLiteral("consolidation_rate_sqrt.dxf"));
  setPrint(QStringLiteral("GJ_QXLX"), QStringLiteral("3"));
  checkSheet(sheets::Consolidation, QStringLiteral("consolidation_rate_log.dxf"));
}
