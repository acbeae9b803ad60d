// The grain-size sheet: its layout rules by hand-worked values, the readers
// on a small project and one page of two specimens, audited by ezdxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDlgResultCurves.h"
#include "peda/results/SheetRules.h"
#include "platform/registry/Registry.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedBoxes.h"

using namespace sheettest;

TEST(GrainSizeRules, GridMethodTextAndWidthEstimate) {
  const std::vector<double> d = sheets::GrainGridDiameters();
  ASSERT_EQ(d.size(), 51u);
  EXPECT_DOUBLE_EQ(d[0], 200.0);
  EXPECT_DOUBLE_EQ(d[1], 100.0);
  EXPECT_DOUBLE_EQ(d[10], 10.0);  // end of the first decade ...
  EXPECT_DOUBLE_EQ(d[11], 10.0);  // ... and start of the next
  EXPECT_NEAR(d[50], 0.001, 1e-12);
  EXPECT_NEAR(sheets::GrainX(0.001) - sheets::GrainX(200.0), 5.30103, 1e-5);
  EXPECT_NEAR(112 * sheets::kGrainUnit, 5.30096, 1e-4);

  struct M { bool s, h, p; const char* text; } methods[] = {
      {true, true, true, "试验方法: 筛析法 + 密度计法"}, {true, false, true, "试验方法: 筛析法 + 移液管法"},
      {true, false, false, "试验方法: 筛析法"},          {false, true, true, "试验方法: 密度计法"},
      {false, false, true, "试验方法: 移液管法"},          {false, false, false, ""}};
  for (const M& m : methods) EXPECT_EQ(sheets::GrainMethodText(m.s, m.h, m.p), QString::fromUtf8(m.text));

  // GBK bytes: ε and σ count 2, ASCII 1.
  EXPECT_DOUBLE_EQ(sheets::EstimatedTextWidth(QStringLiteral("ε(%)"), 2.0), 5 * 2.0 * 0.5);
  EXPECT_DOUBLE_EQ(sheets::EstimatedTextWidth(QStringLiteral("■─原状试样"), 1.0, 0.56), 12 * 0.56);
}

TEST(GrainSizeRules, ClayCoarseCorrectionAndTableChoice) {
  struct Clay { bool h001, h005; double f001, f005, clay; } clays[] = {
      {true, true, 0.04, 0.16, 12.0}, {false, true, 0, 0.16, 16.0}, {true, false, 0.96, 0, 4.0}, {false, false, 0, 0, 0.0}};
  for (const Clay& c : clays) {
    sheets::GrainCurveFractions f;
    f.has001 = c.h001;
    f.has005 = c.h005;
    f.f001 = c.f001;
    f.f005 = c.f005;
    EXPECT_NEAR(sheets::GrainClayFromCurve(f), c.clay, 1e-9);
  }

  // KL60 practically 0, the curve 12 % coarser than 60 mm, stored total 10:
  // the coarse column shows 12 and the 60~20 column loses 2.
  sheets::GrainCurveFractions f;
  f.has60 = true;
  f.f60 = 0.88;
  sheets::GrainSummary s;
  s.kl60 = 0.005;
  s.kl40 = 5;
  s.kl20 = 3;
  EXPECT_TRUE(sheets::GrainCoarseCorrected(10.0, s.kl60, f));
  ASSERT_TRUE(sheets::CorrectGrainSummary(s, 10.0, f));
  EXPECT_NEAR(s.kl60, 12.0, 1e-9);
  EXPECT_NEAR(s.kl40 + s.kl20, 6.0, 1e-9);
  // No correction: a stored KL60, a curve short of 60 mm, or a difference of at most 0.1.
  EXPECT_FALSE(sheets::GrainCoarseCorrected(10.0, 0.02, f));
  EXPECT_FALSE(sheets::GrainCoarseCorrected(12.05, 0.0, f));
  f.has60 = false;
  EXPECT_FALSE(sheets::GrainCoarseCorrected(10.0, 0.0, f));

  sheets::GrainSummary fine;
  fine.kl0 = 35;
  fine.kl2 = 10;
  EXPECT_TRUE(sheets::GrainFineSoilTable(fine));
  sheets::GrainTable t = sheets::GrainTableTexts(fine, 7.5);
  EXPECT_EQ(t.groups, (QStringList{"!砾 粒", "!砂 粒", "!细粒土"}));
  ASSERT_EQ(t.fractions.size(), 7);
  EXPECT_EQ(t.fractions[0], "!60\n!～\n!20\n!(mm)");
  EXPECT_EQ(t.fractions[6], "!<0.075(mm)");
  EXPECT_EQ(t.fractionWidths.back(), 20.0f);
  EXPECT_EQ(t.values, (QStringList{"", "", "!10.00", "", "", "", "!35.00"}));

  sheets::GrainSummary normal = fine;
  normal.kl_002 = 0.01;  // any finer fraction: the normal table
  EXPECT_FALSE(sheets::GrainFineSoilTable(normal));
  t = sheets::GrainTableTexts(normal, 7.5);
  ASSERT_EQ(t.fractions.size(), 9);
  EXPECT_EQ(t.fractions[8], "!0.005\n!～\n!0.001\n!(mm)");
  EXPECT_EQ(t.values[8], "!7.50");
  EXPECT_EQ(t.groups.size(), 4);
  EXPECT_EQ(sheets::GrainValueText(0.0000005), "");
  EXPECT_EQ(sheets::GrainValueText(std::nan("")), "");
}

namespace {

class GrainSheet : public CurveSheetFixture {
 protected:
  void grainSpecimen(const QString& zk, const QString& sy, double depth, const QStringList& flags) {
    app.addSpecimen(zk, sy, depth, flags);
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH) VALUES (?, ?, ?)"), {m_project, zk, sy}));
  }
  void setKeFen(const QString& zk, const QString& sy, const QString& assignments, const QVariantList& values) {
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE KeFen SET %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(assignments),
                             values + QVariantList{m_project, zk, sy}));
  }
  void header(const QString& table, const QString& zk, const QString& sy, const QString& xs, const QString& ys) {
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH, KF_CtrlX, KF_CtrlY) VALUES (?, ?, ?, ?, ?)").arg(table),
                             {m_project, zk, sy, xs, ys}));
  }
  // Rows (diameter, percent finer or null, used) of KeFenSXRec, KeFenMDJRec or KeFenYYGRec.
  void rows(const QString& table, const QString& zk, const QString& sy, const QList<QVariantList>& rs) {
    const QString pre = table == "KeFenSXRec" ? "KFXS" : table == "KeFenMDJRec" ? "KFMDJ" : "KFYYG";
    const QString d = table == "KeFenSXRec" ? "KFXS_KJ" : pre + "_TLZJ";
    for (const QVariantList& r : rs)
      ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH, %2, %3_LTKJTZLBFSSUM, %3_SYCY) VALUES (?, ?, ?, ?, ?, ?)")
                                   .arg(table, d, pre),
                               QVariantList{m_project, zk, sy} + r));
  }

  // ZK1-1: sieve and hydrometer, a normal table; ZK1-2: sieve and pipette
  // without pipette rows in its header, only KL0 finer than 0.075 mm and a
  // coarse part the curve corrects.
  void twoSpecimens() {
    grainSpecimen("ZK1", "1", 2.0, {"SY_KFSX", "SY_MDJ"});
    header("KeFenSX", "ZK1", "1", "2.00000,0.50000,0.07500", "95.00000,80.00000,62.00000");
    header("KeFenMDJ", "ZK1", "1", "2,0.5,0.075,0.05,0.01,0.005,0.002", "95,80,62,50,30,20,12");
    rows("KeFenSXRec", "ZK1", "1", {{2.0, 95.0, -1}, {0.5, 80.0, -1}, {0.075, 62.0, -1}});
    rows("KeFenMDJRec", "ZK1", "1", {{0.05, 50.0, -1}, {0.01, 30.0, -1}, {0.005, 20.0, -1}, {0.002, 12.0, -1}});
    setKeFen("ZK1", "1", "KL2 = ?, KL1 = ?, KL_5 = ?, KL_25 = ?, KL_1 = ?, KL_075 = ?, KL_05 = ?, KL_01 = ?, KL_005 = ?, "
             "KL_002 = ?, KL0 = ?, KLD60 = ?, KLD30 = ?, KLD10 = ?, KLBJXS = ?, KLQLXS = ?, KLFL = ?",
             {5, 7, 8, 10, 5, 3, 12, 20, 10, 8, 12, 0.07, 0.011, 0.0015, 46.67, 1.15, "粉质黏土"});

    grainSpecimen("ZK1", "2", 4.0, {"SY_KFSX", "SY_YYG"});
    header("KeFenSX", "ZK1", "2", "200,60,20,5,2,0.5,0.25,0.075", "100,88,80,70,60,50,40,30");
    header("KeFenYYG", "ZK1", "2", "", "");
    rows("KeFenSXRec", "ZK1", "2", {{20.0, 80.0, -1}, {5.0, 70.0, -1}, {2.0, 60.0, 0}, {0.5, QVariant(), -1}});
    rows("KeFenYYGRec", "ZK1", "2", {{0.05, 25.0, -1}, {0.01, 15.0, -1}});
    setKeFen("ZK1", "2", "KL200 = ?, KL60 = ?, KL40 = ?, KL20 = ?, KL10 = ?, KL0 = ?, KLFL = ?",
             {10, 0, 5, 3, 10, 30, "砾砂"});
  }
};

}  // namespace

TEST_F(GrainSheet, ReadersSkipEmptyAnalysesAndStopAtZeroDiameters) {
  twoSpecimens();
  CCurveSheetDxf sheet;
  sheet.CalcGrainSizeLayout();
  const float PH = sheet.m_fAxisY;
  CFPointArray pts;
  // Sieve and pipette rows without hydrometer rows: both show; the excluded
  // and the null rows do not.
  sheet.ReadGradingPoints("ZK1", "2", 7, pts);
  ASSERT_EQ(pts.size(), 4);
  EXPECT_NEAR(pts[0].x, -std::log10(20.0), 1e-6);
  EXPECT_NEAR(pts[0].y, 0.8 * PH, 1e-6);
  EXPECT_NEAR(pts[3].x, 2.0, 1e-6);
  sheet.ReadGradingPoints("ZK1", "1", 4, pts);  // the sieve alone
  EXPECT_EQ(pts.size(), 3);

  QStringList pane;
  SetMessageSink([&](const QString& line) { pane << line; });
  rows("KeFenSXRec", "ZK1", "2", {{1e-9, 55.0, -1}});
  sheet.ReadGradingPoints("ZK1", "2", 7, pts);
  EXPECT_EQ(pts.size(), 2);  // the readings before the zero diameter stay
  EXPECT_EQ(pane, QStringList{"筛分试验中有粒径为0或空的记录,请检查!"});
  SetMessageSink(nullptr);

  QString xs = "keep", ys = "keep";
  EXPECT_EQ(sheet.ReadGradingControlPoints("KeFenYYG", xs, ys, "ZK1", "9"), 0);
  EXPECT_EQ(xs, "keep");  // no row: untouched
  EXPECT_EQ(sheet.ReadGradingControlPoints("KeFenYYG", xs, ys, "ZK1", "2"), 0);
  EXPECT_EQ(xs, "");  // a row with an empty list: emptied
  EXPECT_EQ(sheet.ReadGradingControlPoints("KeFenMDJ", xs, ys, "ZK1", "1"), 1);
  EXPECT_TRUE(xs.startsWith("2,0.5"));
  EXPECT_EQ(sheet.ReadGradingControlPoints("ShiYang; DROP TABLE KeFen", xs, ys, "ZK1", "1"), 0);

  double kl60 = -1;
  EXPECT_DOUBLE_EQ(sheet.ReadCoarseFraction("ZK1", "2", kl60), 10.0);
  EXPECT_DOUBLE_EQ(kl60, 0.0);
  kl60 = -1;
  EXPECT_DOUBLE_EQ(sheet.ReadCoarseFraction("ZK1", "9", kl60), 0.0);
  EXPECT_DOUBLE_EQ(kl60, -1.0);
}

// A diameter or coefficient the curve did not give is blank on the sheet,
// never 0.00; the diameters show as stored, to 0.001 mm.
TEST_F(GrainSheet, UncomputedDiametersAndCoefficientsAreBlank) {
  twoSpecimens();
  setKeFen("ZK1", "1", "KLD10 = ?, KLBJXS = ?, KLQLXS = ?", {QVariant(), QVariant(), QVariant()});
  setPrint("KF_Row", "2");
  setPrint("KF_Col", "1");
  CCurveSheetDxf sheet;
  sheet.DrawPage(32797, true, true);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  QStringList texts;
  for (const draw::Entity* t : entities(page, draw::EntityType::Text)) texts << t->text;
  const QString all = texts.join(QLatin1Char('|'));
  EXPECT_TRUE(all.contains(QStringLiteral("0.070"))) << all.toStdString();   // d60 of ZK1-1
  EXPECT_TRUE(all.contains(QStringLiteral("0.011"))) << all.toStdString();   // d30 of ZK1-1
  for (const QString& t : texts)
    EXPECT_FALSE(t.contains(QStringLiteral("=0.00")) || t.contains(QStringLiteral("= 0.00")) || t == QStringLiteral("0.00"))
        << t.toStdString();
  auditClean(page, QStringLiteral("grain-blank.dxf"));
}

TEST_F(GrainSheet, PageShowsGridCurvesReadingsAndTables) {
  twoSpecimens();
  setPrint("KF_Row", "2");
  setPrint("KF_Col", "1");
  CCurveSheetDxf sheet;
  sheet.DrawPage(32797, true, true);
  ASSERT_EQ(sheet.m_saZKBH, (QStringList{"ZK1", "ZK1"}));
  EXPECT_EQ(sheet.m_nPageCount, 1);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  const float u = sheets::kGrainUnit, s = sheet.m_fUnit, PH = sheet.m_fAxisY, H = sheet.m_fCellHeight;
  EXPECT_NEAR(H, 115 * u, 1e-6);
  ASSERT_TRUE(allFinite(page));

  // Grid in colour 8: 51 vertical and 21 horizontal lines per chart.
  int vertical = 0, horizontal = 0;
  for (const draw::Entity* e : entities(page, draw::EntityType::Line))
    if (e->color == 8) (e->p[0] == e->p[3] ? vertical : horizontal) += 1;
  EXPECT_EQ(vertical, 2 * 51);
  EXPECT_EQ(horizontal, 2 * 21);

  // 7 readings in the first chart, 4 in the second; every reading of the
  // first lies on its stored curve (the hydrometer's, not the sieve's).
  const auto circles = entities(page, draw::EntityType::Circle);
  ASSERT_EQ(circles.size(), 11u);
  const auto curves = entities(page, draw::EntityType::Polyline);
  ASSERT_EQ(curves.size(), 2u);
  const draw::Entity* first = curves[0]->verts.front().y > -H / 2 ? curves[0] : curves[1];
  EXPECT_NEAR(first->verts.back().x, -std::log10(0.002), 1e-3);
  for (const draw::Entity* c : circles)
    if (c->p[1] > -H / 2) {
      EXPECT_NEAR(c->p[2], PH / 120.0, 1e-6);
      EXPECT_LT(distanceToPolyline(*first, c->p[0], c->p[1]), PH / 120.0);
    }

  // Diameter labels centred on their lines by the measured width.
  const draw::Entity* l005 = findText(page, "0.005");
  ASSERT_NE(l005, nullptr);
  EXPECT_NEAR(l005->p[0] + page.GetTextWidth("0.005", s, 1.0, "Songti") / 2, -std::log10(0.005), 1e-4);
  EXPECT_NEAR(l005->p[1], -1.2 * s, 1e-5);

  EXPECT_NE(findText(page, "试样编号:ZK1-1"), nullptr);
  EXPECT_NE(findText(page, "试验室编号:ZK1-2"), nullptr);
  EXPECT_NE(findText(page, "试验方法: 筛析法 + 密度计法"), nullptr);
  EXPECT_NE(findText(page, "试验方法: 筛析法 + 移液管法"), nullptr);
  EXPECT_NE(findText(page, "土试样分类: 粉质黏土"), nullptr);
  EXPECT_NE(findText(page, "颗粒组成(%)及颗粒组成指标"), nullptr);
  EXPECT_NE(findText(page, "颗分级配曲线"), nullptr);

  // Table values by chart: clay of the first chart from its curve (20 %
  // finer at 0.005 mm, the curve stops above 0.001 mm); the second chart
  // has the fine-soil table, the coarse column corrected to 12 and the
  // 60~20 column lowered by 2.
  auto valueNear = [&](double v, bool upper) {
    for (const draw::Entity& e : page.Entities())
      if (e.type == draw::EntityType::Text && (e.p[1] > -H / 2) == upper && e.text.contains('.') &&
          !e.text.contains('(') && std::abs(e.text.toDouble() - v) < 0.05 && e.p[1] < -17 * u - (upper ? 0 : H))
        return true;
    return false;
  };
  EXPECT_TRUE(valueNear(20.0, true));
  EXPECT_TRUE(valueNear(12.0, false));
  EXPECT_TRUE(valueNear(6.0, false));
  EXPECT_TRUE(valueNear(30.0, false));
  EXPECT_NE(findText(page, "<0.075(mm)"), nullptr);
  EXPECT_NE(findText(page, "粘 粒"), nullptr);
  EXPECT_NE(findText(page, "细粒土"), nullptr);

  const QJsonObject r = auditClean(page, "grain.dxf");
  EXPECT_TRUE(hasText(r, "颗分级配曲线"));
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 11);
}

TEST_F(GrainSheet, ChartStopsWithoutSpecimenRowOrSummary) {
  twoSpecimens();
  CCurveSheetDxf sheet;
  sheet.CalcGrainSizeLayout();
  // A specimen without a row: grid and scales only.
  std::unique_ptr<DXF> chart(NewMemDxf(nullptr));
  sheet.DrawGrainSizeChartBody(chart.get(), "ZK9", "1", "x");
  EXPECT_EQ(countType(*chart, draw::EntityType::Circle), 0);
  EXPECT_EQ(findText(*chart, "试样编号"), nullptr);
  EXPECT_EQ(countType(*chart, draw::EntityType::Line), 51 + 21);
  // Without its summary the chart ends after the coarse column; a control
  // point with a diameter of 0 is left out of the curve.
  ASSERT_TRUE(db().Execute("DELETE FROM KeFen WHERE ZKBH = 'ZK1' AND SYBH = '1'"));
  ASSERT_TRUE(db().Execute("UPDATE KeFenMDJ SET KF_CtrlX = '2,0.5,0.075,0.05,0.01,0.005,0' WHERE SYBH = '1'"));
  chart.reset(NewMemDxf(nullptr));
  sheet.DrawGrainSizeChartBody(chart.get(), "ZK1", "1", "ZK1-1");
  EXPECT_EQ(countType(*chart, draw::EntityType::Circle), 7);
  EXPECT_EQ(countType(*chart, draw::EntityType::Polyline), 1);
  EXPECT_EQ(findText(*chart, "粘 粒"), nullptr);
  EXPECT_TRUE(allFinite(*chart));
}

namespace {
// The text pdftotext finds on one page of a PDF, without blanks.
QString grainPdfPageText(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), pdf, QStringLiteral("-")});
  p.waitForFinished(-1);
  return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}
}  // namespace

// A sheet of two pages printed to a PDF file keeps both pages, and the text
// layer of each holds every text drawn on it, digits and Latin letters
// included ("GC-2026-01", "ZK1-2", "d60"); the preview shows both pages. A
// file the medium cannot take whole is named with the reason.
TEST_F(GrainSheet, PrintedToAFileEveryPageKeepsItsTexts) {
  QStandardPaths::setTestModeEnabled(true);
  registry::setRegistryKey(QStringLiteral("PEDA-tests\\sheets"));
  registry::setValue("OvPrint", "PageMargins", QString());
  twoSpecimens();
  setPrint("KF_Row", "1");
  setPrint("KF_Col", "1");
  CDlgResultCurves v(32797);
  ASSERT_EQ(v.m_sheet.m_nPageCount, 2);
  QList<QStringList> drawn;
  drawn << v.m_sheet.m_pPageDxf->Texts();
  v.OnNextPage();
  drawn << v.m_sheet.m_pPageDxf->Texts();
  v.OnPrevPage();

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("颗分曲线.pdf"));
  v.m_printDialog = [&](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    return true;
  };
  v.OnPrint();
  EXPECT_EQ(v.m_sheet.m_nCurPage, 1);
  ASSERT_FALSE(grainPdfPageText(pdf, 2).isEmpty()) << "the second page is in the file";
  EXPECT_TRUE(grainPdfPageText(pdf, 3).isEmpty());
  int latin = 0;
  for (int page = 1; page <= 2; ++page) {
    const QString text = grainPdfPageText(pdf, page);
    for (QString t : drawn[page - 1]) {
      t.remove(QRegularExpression(QStringLiteral("\\s")));
      if (t.isEmpty()) continue;
      latin += t.contains(QRegularExpression(QStringLiteral("[A-Za-z][0-9.-]")));
      EXPECT_TRUE(text.contains(t)) << "page " << page << ": " << t.toStdString() << " not in " << text.toStdString();
    }
  }
  EXPECT_GE(latin, 4) << "texts with digits after letters are drawn";

  int previewPages = 0;
  v.m_runPreview = [&](QPrintPreviewDialog& d) {
    auto* preview = d.findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(preview);
    preview->updatePreview();
    previewPages = preview->pageCount();
  };
  v.OnPrintPreview();
  EXPECT_EQ(previewPages, 2);

  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("打印成果曲线 颗分试验 失败:\n无法写入文件 %1：文件超出了系统允许的大小")
                   .arg(QDir::toNativeSeparators(pdf)));
  {
    FileSizeLimit limit(3000);
    ASSERT_TRUE(limit.inEffect());
    v.OnPrint();
  }
  EXPECT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(v.m_sheet.m_nCurPage, 1);
}
