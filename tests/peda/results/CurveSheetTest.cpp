// The curve-sheet generator on a SQLite project: specimen queries, the page
// model, the title block and the direct-shear page, each written DXF read
// back and audited by ezdxf.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/results/CCurveSheetDxf.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/draw/PixelCompare.h"
#include "support/ScriptedBoxes.h"

using namespace sheettest;

using CurveSheet = CurveSheetFixture;

TEST_F(CurveSheet, QueryListsEachSpecimenOncePerRunOfRecords) {
  CCurveSheetDxf sheet;
  sheet.QuerySpecimens(QStringLiteral("SELECT column1, column2, column3 FROM (VALUES ('A', '1', 'x'), ('A', '1', 'x'), "
                                      "('A', '2', 'y'), ('B - 1', '1', 'z'), ('A', '1', 'x'))"),
                       {});
  EXPECT_EQ(sheet.m_saZKBH, (QStringList{"A", "A", "B - 1", "A"}));
  EXPECT_EQ(sheet.m_saSYBH, (QStringList{"1", "2", "1", "1"}));
  EXPECT_EQ(sheet.m_saSNBH, (QStringList{"x", "y", "z", "x"}));
  EXPECT_EQ(sheet.m_saZKBHAll, sheet.m_saZKBH);
  EXPECT_EQ(sheet.m_saSNBHAll, sheet.m_saSNBH);
  // A query that fails leaves every list empty, without a message.
  sheet.QuerySpecimens(QStringLiteral("SELECT nothing FROM NoSuchTable"), {});
  EXPECT_TRUE(sheet.m_saZKBH.isEmpty());
  EXPECT_TRUE(sheet.m_saSYBHAll.isEmpty());
}

TEST_F(CurveSheet, DirectShearQueryKeepsMethodOrderAndOddBoreholes) {
  addSpecimen("ZK2", "1", 3.0);
  addSpecimen("ZK - 1", "2", 1.0);
  addSpecimen("ZK1", "1", 2.0);
  addShear("ZK2", "1", "快剪", {100, 200}, {50, 80});
  addShear("ZK - 1", "2", "快剪", {100, 200}, {50, 80});
  addShear("ZK1", "1", "慢剪", {100, 200}, {50, 80});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  // Borehole "ZK" sorts before "ZK - ".
  EXPECT_EQ(sheet.m_saZKBH, (QStringList{"ZK2", "ZK - 1"}));
  EXPECT_EQ(sheet.m_saSYBH, (QStringList{"1", "2"}));
  setPrint("ZJ_SYFF", "1");
  sheet.DrawPage(32769, true, true);
  EXPECT_EQ(sheet.m_saZKBH, QStringList{"ZK1"});
  EXPECT_EQ(sheet.m_nShearMethod, 1);
}

TEST_F(CurveSheet, PagesCountAndTurnByTheStoredLayout) {
  addQuickSpecimens(9);
  setPrint("ZJ_Row", "4");
  setPrint("ZJ_Col", "1");
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  EXPECT_EQ(sheet.m_nPageCount, 3);
  EXPECT_EQ(sheet.m_nCurPage, 1);
  EXPECT_EQ(sheet.m_nChartIndex, 4);
  sheet.m_nCurPage = 2;
  sheet.DrawPage(32769, false, false);
  sheet.m_nCurPage = 3;
  sheet.DrawPage(32769, false, false);
  // The third page holds one chart: one specimen row of texts.
  EXPECT_EQ(sheet.m_nChartIndex, 12);
  EXPECT_NE(findText(*sheet.m_pPageDxf, "ZK1-9"), nullptr);
  EXPECT_EQ(findText(*sheet.m_pPageDxf, "ZK1-8"), nullptr);
  const draw::Entity* info = findText(*sheet.m_pPageDxf, "ZK1-9");
  EXPECT_GT(info->p[1], 0.0);  // in the top cell

  // 8 specimens give exactly two pages; a stored 3.7 rows gives 3, a 0 gives 1.
  CCurveSheetDxf eight;
  eight.m_saZKBH = QStringList(8, "ZK1");
  eight.m_nRows = 4;
  eight.CountPages();
  EXPECT_EQ(eight.m_nPageCount, 2);
  setPrint("ZJ_Row", "3.7");
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(32769, false, true);
  EXPECT_EQ(sheet.m_nRows, 3);
  EXPECT_EQ(sheet.m_nPageCount, 3);
  setPrint("ZJ_Row", "0");
  setPrint("ZJ_Col", "-3");
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(32769, false, true);
  EXPECT_EQ(sheet.m_nRows, 1);
  EXPECT_EQ(sheet.m_nCols, 1);
  EXPECT_EQ(sheet.m_nPageCount, 9);
}

TEST_F(CurveSheet, WithoutSettingsFileTheLayoutStays) {
  addQuickSpecimens(3);
  QFile::remove(ini());
  CCurveSheetDxf sheet;
  EXPECT_EQ(sheet.m_nPageNumbering, 1);
  EXPECT_TRUE(sheet.m_strTester.isEmpty());
  sheet.m_nRows = 2;
  sheet.m_nCols = 2;
  sheet.DrawPage(32769, true, true);
  EXPECT_EQ(sheet.m_nRows, 2);
  EXPECT_EQ(sheet.m_nPageCount, 1);
}

TEST_F(CurveSheet, DirectShearAxesFollowAllSpecimens) {
  addSpecimen("ZK1", "1", 1.0);
  addSpecimen("ZK1", "2", 2.0);
  addSpecimen("ZK1", "3", 3.0);
  addShear("ZK1", "1", "快剪", {100, 300}, {60, 120});
  addShear("ZK1", "2", "快剪", {100, 200}, {80, 180});
  addShear("ZK1", "3", "快剪", {400}, {500}, 0);  // not included: does not widen the axes
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  EXPECT_EQ(sheet.m_nTicksX, 7);
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 350.0f);
  EXPECT_EQ(sheet.m_nTicksY, 4);
  EXPECT_FLOAT_EQ(sheet.m_fAxisY, 200.0f);
  EXPECT_NEAR(sheet.m_fUnit, 11.6667, 1e-3);
  EXPECT_NEAR(sheet.m_fCellWidth, 700.0, 1e-3);
  EXPECT_NEAR(sheet.m_fCellHeight, 316.667, 1e-2);

  CCurveSheetDxf empty;
  empty.CalcDirectShearAxes();
  EXPECT_EQ(empty.m_nTicksX, 1);
  EXPECT_FLOAT_EQ(empty.m_fAxisX, 50.0f);
  EXPECT_FLOAT_EQ(empty.m_fAxisY, 0.0f);
}

TEST_F(CurveSheet, DirectShearPageDrawsPointsLineTablesAndTitle) {
  addSpecimen("ZK1", "1", 2.5, 0.2);
  addSpecimen("ZK1", "2", 4.0, 0.2);
  addShear("ZK1", "1", "快剪", {100, 200, 300, 400}, {60, 95, 130, 165});
  addShear("ZK1", "2", "快剪", {100, 200, 300}, {40, 70, 100});
  setQuickResult("ZK1", "1", "0,400,500", "25,165", 19.29, 25.0);  // x list longer: pairs up to y
  setPrint("ZJ_Row", "2");
  setPrint("TH", "ZJ-01");
  setPrint("SYDW", "华东岩土工程检测中心");
  setPrint("YeMa", "0");
  CCurveSheetDxf sheet;
  sheet.m_strDate = "2026-12-14";
  sheet.DrawPage(32769, true, true);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  EXPECT_EQ(countType(page, draw::EntityType::Circle), 7);
  ASSERT_NE(findText(page, "试样编号：ZK1-1"), nullptr);
  EXPECT_NE(findText(page, "试样深度：2.50 - 2.70m"), nullptr);
  EXPECT_NE(findText(page, "试验方法：快剪"), nullptr);
  EXPECT_NE(findText(page, "c =25.0 kPa"), nullptr);
  EXPECT_NE(findText(page, "φ=19.3°"), nullptr);
  // The second specimen has no ZhiJian row: only the fixed parts of the strength row.
  int cRows = 0;
  for (const QString& t : page.Texts()) cRows += t == "c = kPa" || t == "c =25.0 kPa" ? 1 : 0;
  EXPECT_EQ(cRows, 2);
  EXPECT_NE(findText(page, "第 1 页, 共 1 页"), nullptr);
  EXPECT_NE(findText(page, "直接剪切试验成果图表"), nullptr);
  EXPECT_NE(findText(page, "华东岩土工程检测中心"), nullptr);
  EXPECT_NE(findText(page, "滨江花园地基勘察"), nullptr);
  // The stored line: from (0, 25) rising 0.35 per kPa to the right end of
  // the plot (9 divisions, 450 kPa) below its top (200).
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 450.0f);
  bool line = false;
  for (const draw::Entity& e : page.Entities())
    if (e.type == draw::EntityType::Line && std::abs(e.p[0]) < 1e-3 && std::abs(e.p[1] - 25.0) < 1e-3)
      line = std::abs(e.p[3] - 450.0) < 1e-2 && std::abs(e.p[4] - 182.5) < 1e-2;
  EXPECT_TRUE(line);
  // Pressures show as plain numbers, strengths with two decimals.
  EXPECT_EQ(findText(page, "400.0"), nullptr);
  EXPECT_NE(findText(page, "165.00"), nullptr);

  const QJsonObject r = auditClean(page, "shear.dxf");
  EXPECT_TRUE(hasText(r, "φ=19.3°"));
  EXPECT_TRUE(hasText(r, "抗剪强度s(kPa)"));
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 7);
}

// What the technician typed reaches the CAD reader whole, characters beyond
// the BMP and outside GBK included.
TEST_F(CurveSheet, EveryCharacterOfProjectNameAndSpecimenNumberReadsBackInEzdxf) {
  const QString name = QStringLiteral("滨江𠮷😀€✓花园");
  const QString zk = QStringLiteral("ZK𠮷😀"), sy = QStringLiteral("1€✓");
  ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE GongCheng SET GC_GCMC = ? WHERE GCSY = ?"), {name, m_project}));
  SetOpenProjectName(name);
  addSpecimen(zk, sy, 2.5, 0.2);
  addShear(zk, sy, QStringLiteral("快剪"), {100, 200, 300}, {40, 70, 100});
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  ASSERT_NE(findText(*sheet.m_pPageDxf, QStringLiteral("试样编号：") + zk + QLatin1Char('-') + sy), nullptr);
  const QJsonObject r = auditClean(*sheet.m_pPageDxf, "chars.dxf", "AC1021");
  EXPECT_TRUE(hasText(r, QStringLiteral("试样编号：") + zk + QLatin1Char('-') + sy));
  EXPECT_TRUE(hasText(r, QStringLiteral("工程名称：") + name));
  EXPECT_TRUE(hasText(r, QStringLiteral("直接剪切试验成果图表")));
}

// On screen a lab number and a project name stored with a combining accent
// show the accent on its letter, as the same texts composed.
TEST_F(CurveSheet, ACombiningAccentOfLabNumberAndProjectNameStandsOnItsLetter) {
  const auto render = [this](const QStringList& t) {
    EXPECT_TRUE(db().Execute(QStringLiteral("UPDATE GongCheng SET GC_GCMC = ? WHERE GCSY = ?"), {t[0], m_project}));
    SetOpenProjectName(t[0]);
    for (const char* table : {"ShiYang", "ZhiJianRec"})
      EXPECT_TRUE(db().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    addSpecimen(t[1], QStringLiteral("9"), 2.5, 0.2);
    addShear(t[1], QStringLiteral("9"), QStringLiteral("快剪"), {100, 200, 300}, {40, 70, 100});
    CCurveSheetDxf sheet;
    sheet.DrawPage(32769, true, true);
    EXPECT_NE(findText(*sheet.m_pPageDxf, QStringLiteral("试样编号：") + t[1] + QStringLiteral("-9")), nullptr);
    return sheet.m_pPageDxf->RenderToImage(4500, 3150);
  };
  EXPECT_LT(accentsApart(render, {QStringLiteral("cafe\u0301"), QStringLiteral("Te\u0301")}), 0.25);
}

TEST_F(CurveSheet, TitleBlockByNumberingMode) {
  addQuickSpecimens(1);
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  const float u = sheet.m_fUnit, R = sheet.m_fHeaderHeight;
  const float top = sheet.m_fAxisY + sheet.m_fTopSpace + R;
  struct Mode { int mode; const char* line1; } modes[] = {{0, "第 2 页, 共 5 页"}, {1, "第   页, 共   页"}, {2, nullptr}};
  for (const Mode& m : modes) {
    sheet.m_nPageNumbering = m.mode;
    sheet.m_strDrawingNo = "T-7";
    sheet.m_nCurPage = 2;
    sheet.m_nPageCount = 5;
    sheet.NewPageDxf();
    sheet.DrawTitleBlock(32769);
    const CBase_SGT& page = *sheet.m_pPageDxf;
    const draw::Entity* no = findText(page, "图   号：T-7");
    ASSERT_NE(no, nullptr) << m.mode;
    // The drawing number stands in the lower half of the header cell in every mode.
    EXPECT_LT(no->p[1], top - R / 2) << m.mode;
    if (m.line1) {
      const draw::Entity* l = findText(page, QString::fromUtf8(m.line1));
      ASSERT_NE(l, nullptr) << m.mode;
      EXPECT_GT(l->p[1], top - R / 2);
    } else {
      EXPECT_EQ(findText(page, "页"), nullptr);
    }
    // Frame (3 horizontal, 2 vertical) and strip (2 horizontal, 9 vertical),
    // with the empty tester's cell blank but ruled.
    int h = 0, v = 0;
    for (const draw::Entity& e : page.Entities()) {
      if (e.type != draw::EntityType::Line) continue;
      (e.p[1] == e.p[4] ? h : v) += 1;
    }
    EXPECT_EQ(h, 5);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(findText(page, "试验者")->text, "试验者");
    const draw::Entity* title = findText(page, "直接剪切试验成果图表");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->p[3], 1.8 * u, 1e-4);
    EXPECT_GT(title->p[1], top);
  }
}

TEST_F(CurveSheet, EmptySheetShowsTheFrameOnlyAndUnbuiltSheetsAnEmptyPage) {
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  EXPECT_EQ(sheet.m_nPageCount, 0);
  ASSERT_NE(sheet.m_pPageDxf, nullptr);
  EXPECT_NE(findText(*sheet.m_pPageDxf, "直接剪切试验成果图表"), nullptr);
  EXPECT_EQ(countType(*sheet.m_pPageDxf, draw::EntityType::Circle), 0);
  auditClean(*sheet.m_pPageDxf, "empty.dxf");

  // A sheet that draws nothing without specimens (shrinkage): an empty page, no pages.
  sheet.DrawPage(32957, true, true);
  ASSERT_NE(sheet.m_pPageDxf, nullptr);
  EXPECT_TRUE(sheet.m_pPageDxf->IsEmpty());
  EXPECT_EQ(sheet.m_nPageCount, 0);
  // A command without a sheet draws nothing and keeps the page.
  DXF* before = sheet.m_pPageDxf;
  sheet.DrawPage(12345, true, true);
  EXPECT_EQ(sheet.m_pPageDxf, before);
  // The triaxial sheets get the eight point symbols.
  sheet.DrawPage(32819, false, false);
  EXPECT_EQ(sheet.m_saMarkers.join(""), "■◆▲○◇●□△");
}

TEST_F(CurveSheet, NonFiniteLayoutLeavesChartsEmpty) {
  addQuickSpecimens(2);
  CCurveSheetDxf sheet;
  sheet.DrawPage(32769, true, true);
  sheet.m_fUnit = std::numeric_limits<float>::quiet_NaN();
  sheet.m_nChartIndex = 0;
  sheet.NewPageDxf();
  sheet.DrawDirectShearChart();
  sheet.DrawTitleBlock(32769);
  EXPECT_TRUE(sheet.m_pPageDxf->IsEmpty());
  EXPECT_EQ(sheet.m_nChartIndex, 4);  // the cells are still used up
}

TEST_F(CurveSheet, SpecimenDepthReadsTheSpecimenRow) {
  addSpecimen("ZK1", "1", 6.5, 0.25);
  CCurveSheetDxf sheet;
  float depth = -1, length = -1;
  sheet.GetSpecimenDepth("ZK1", "1", depth, length);
  EXPECT_FLOAT_EQ(depth, 6.5f);
  EXPECT_FLOAT_EQ(length, 0.25f);
  sheet.GetSpecimenDepth("ZK1", "9", depth, length);
  EXPECT_FLOAT_EQ(depth, 0.0f);
  EXPECT_FLOAT_EQ(length, 0.0f);
}

// The drawing operations the sheets use, on the drawing library: text styles
// on 宋体 at 0.75, dashed and solid lines, arcs, and the symbols of the charts
// in the DXF's GBK text and in the screen font.
TEST(SheetDrawing, StylesLineTypesArcsAndSymbols) {
  std::unique_ptr<DXF> d(NewMemDxf(nullptr));
  for (const char* style : {"Songti", "ZXS", "HZ1", "宋体"}) {
    ASSERT_TRUE(d->Add_TrueType_STyle(QString::fromUtf8(style), "宋体", 0.0f, 0.75f));
    ASSERT_TRUE(d->SetCurStyle(QString::fromUtf8(style)));
    d->Draw_Text(0, 0, 2.5f, 0, QString::fromUtf8(style));
  }
  d->Add_Default_LineType();
  ASSERT_TRUE(d->SetCurLType("DASHED"));
  d->Draw_Line(0, 0, 100, 0, 5.0f);
  d->Draw_Arc(50, 0, 30, 0, 180, 5.0f);
  ASSERT_TRUE(d->SetCurLType("BYLAYER"));
  d->Draw_Arc(50, 0, 20, 0, 180, 1.0f);
  d->SetCurColor(8);
  d->Draw_Line(0, 10, 100, 10, 1.0f);
  d->SetCurColor(QStringLiteral("0"));
  const QString symbols = QStringLiteral("■◆▲○◇●□△σεφτρω°～");
  d->Draw_Text(0, 20, 2.5f, 0, symbols);
  d->Draw_Text(0, 30, 2.5f, 90, QStringLiteral("σ-σ (kPa)"));
  const QJsonObject r = auditClean(*d, "ops.dxf");
  EXPECT_TRUE(hasText(r, symbols));
  EXPECT_EQ(r["counts"].toObject()["ARC"].toInt(), 2);
  EXPECT_EQ(r["dashed"].toInt(), 2);
  QStringList styles;
  for (const QJsonValue& v : r["styles"].toArray()) styles << v.toString();
  for (const char* style : {"Songti", "ZXS", "HZ1", "宋体"}) EXPECT_TRUE(styles.contains(QString::fromUtf8(style))) << style;
  // Every symbol has a glyph in the font the screen uses for 宋体.
  const QFont font(draw::fontFamilyFor("宋体"));
  const QFontMetricsF fm(font);
  for (const QChar c : symbols) EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();
  // The width factor narrows the text.
  EXPECT_NEAR(d->GetTextWidth("σεφ", 10, 0.75, "Songti") / d->GetTextWidth("σεφ", 10, 1.0, "Songti"), 0.75, 1e-6);
}
