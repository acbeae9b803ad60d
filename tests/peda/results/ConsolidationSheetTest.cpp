// The consolidation sheet on a SQLite project: the pressure labels and the
// interval columns of its results table, the readers of the consolidation
// tables, and the e~p and e~lgp pages with the curves the consolidation
// form stored redrawn on their points, each written DXF audited by ezdxf.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "CurveSheetFixture.h"
#include "SheetTestUtil.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/PointListCodec.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "platform/ado/ADODataBase.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "support/ScriptedBoxes.h"

using namespace sheettest;

namespace {

constexpr unsigned kConsolidation = 32811;

// The text entity that reads exactly `text`.
const draw::Entity* exactText(const CBase_SGT& d, const QString& text) {
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Text && e.text == text) return &e;
  return nullptr;
}
bool hasTextPart(const CBase_SGT& d, const QString& part) {
  for (const draw::Entity& e : d.Entities())
    if (e.type == draw::EntityType::Text && e.text.contains(part)) return true;
  return false;
}
int countLines(const CBase_SGT& d) {
  int n = 0;
  for (const draw::Entity& e : d.Entities()) n += e.type == draw::EntityType::Line ? 1 : 0;
  return n;
}

TEST(ConsolidationSheet, PressureLabelsOfBothSeries) {
  struct Case {
    const char* name;
    std::vector<double> steps;  // above P0, 100 kPa
    bool usual;
    QStringList labels;
  };
  const Case cases[] = {
      {"to 400, usual", {0.5, 1, 2, 4}, true, {"50", "100", "200", "300", "400"}},
      {"to 400, actual", {0.5, 1, 2, 4}, false, {"50", "100", "200", "400"}},
      {"300 applied", {0.5, 1, 2, 3, 4}, false, {"50", "100", "200", "300", "400"}},
      {"to 1600, usual", {0.5, 1, 2, 4, 8, 16}, true,
       {"50", "100", "200", "300", "400", "500", "600", "800", "1000", "1200", "1600"}},
      {"to 1600 with 1200 applied", {0.5, 1, 2, 4, 8, 12, 16}, false, {"50", "100", "200", "400", "800", "1200", "1600"}},
      {"beyond 6400", {3, 5, 80}, true, {}},
      {"beyond 6400, actual", {3, 5, 80}, false, {"300", "500"}},
      {"below 50", {0.3}, false, {}},
      {"between two values: the lower", {0.5, 1, 2.5}, false, {"50", "100", "200"}},
      {"no steps", {}, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sheets::PressureLabels(c.steps, c.usual), c.labels) << c.name;
}

TEST(ConsolidationSheet, IntervalColumnsOfTheResultsTable) {
  auto names = [](const QStringList& labels, double p0, bool byPosition) {
    QStringList out;
    for (const auto& c : sheets::CompressionColumnNames(labels, p0, byPosition)) out << c.es + "/" + c.av + "/" + c.e;
    return out;
  };
  EXPECT_EQ(names({"50", "100", "200", "300", "400", "800"}, 0, false),
            (QStringList{"GJ_ES0_05/GJ_AV0_05/GJ_E05P0", "GJ_ES05_1/GJ_AV05_1/GJ_E1P0", "GJ_ES1_2/GJ_AV1_2/GJ_E2P0",
                         "GJ_ES2_3/GJ_AV2_3/GJ_E3P0", "GJ_ES3_4/GJ_AV3_4/GJ_E4P0", "GJ_ES4_8/GJ_AV4_8/GJ_E8P0"}));
  EXPECT_EQ(names({"50", "100", "300"}, 25, false),
            (QStringList{"GJ_ESP0_05P0/GJ_AVP0_05P0/GJ_E05P0", "GJ_ESP0_1P0/GJ_AVP0_1P0/GJ_E1P0", "GJ_ESP0_3P0/GJ_AVP0_3P0/GJ_E3P0"}));
  // A first label other than 50 or 100 names nothing; by position the first two are 50 and 100.
  EXPECT_EQ(names({"300", "400"}, 0, false), (QStringList{"//", "GJ_ES3_4/GJ_AV3_4/GJ_E4P0"}));
  EXPECT_EQ(names({"300", "400", "500"}, 0, true),
            (QStringList{"GJ_ES0_05/GJ_AV0_05/GJ_E05P0", "GJ_ES05_1/GJ_AV05_1/GJ_E1P0", "GJ_ES4_5/GJ_AV4_5/GJ_E5P0"}));
}

TEST(ConsolidationSheet, ElapsedTimeTexts) {
  struct Case {
    const char* text;
    double minutes;
  };
  const Case cases[] = {{"15", 15},         {"0.25", 0.25}, {"6'", 6},   {"24h", 1440}, {"24h(1440)", 1440},
                        {"24(h)", 1440},    {"2H", 120},    {"", 0},     {"h", 0},      {" 1.5h ", 90}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(sheets::ElapsedMinutes(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

// Specimens with load steps, results and stored curves as the consolidation form leaves them.
class ConsolidationSheetTest : public CurveSheetFixture {
 protected:
  struct Step {
    double p, e;
    int included = -1, rebound = 0;
  };
  void addGjSpecimen(const QString& sy, double depth, double e0, const std::vector<Step>& steps, double p0 = 0) {
    app.addSpecimen("ZK1", sy, depth, {QStringLiteral("SY_GJSY")});
    ASSERT_TRUE(db().Execute("INSERT INTO GuJie (GCSY,ZKBH,SYBH,GJ_SYQKXB,GJ_SYFF,GJ_CSYL) VALUES (?,'ZK1',?,?,'标准固结',?)",
                             {m_project, sy, e0, p0}));
    int n = 0;
    for (const Step& s : steps)
      ASSERT_TRUE(db().Execute("INSERT INTO GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYKXB,GJ_SFCY,GJ_SFHT,GJ_JZXH) VALUES (?,'ZK1',?,?,?,?,?,?)",
                               {m_project, sy, s.p, s.e, s.included, s.rebound, ++n}));
  }
  // The curve the page stores: its plot points in its own drawing coordinates.
  void storeCurves(const QString& sy, const std::vector<gjcompress::StepPoint>& steps, double e0) {
    for (bool log : {false, true}) {
      const auto g = gjcompress::chartGeometry(steps, e0, log);
      QVector<QPointF> pts;
      for (const CFPoint& p : g->plot) pts << QPointF(p.x, p.y);
      const pointlist::Texts t = pointlist::FormatPoints(pts);
      ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE GuJie SET %1 = ?, %2 = ? WHERE SYBH = ?")
                                   .arg(log ? "GJ_LPQX" : "GJ_PX", log ? "GJ_LPQY" : "GJ_PY"),
                               {t.x, t.y, sy}));
    }
  }
};

TEST_F(ConsolidationSheetTest, ReadersOfTheConsolidationTables) {
  addGjSpecimen("1", 2.0, 0.85, {{50, 0.81}, {100, 0.78}, {150, 0.77, 0}, {200, 0.75}, {400, 0.71}, {400, 0.70}}, 0);
  CCurveSheetDxf sheet;
  CFPointArray pts;
  sheet.ReadEPPoints("ZK1", "1", pts);
  ASSERT_EQ(pts.size(), 4) << "the excluded step and the earlier of the repeated last pressure go";
  EXPECT_FLOAT_EQ(pts[3].y, 0.70f);
  float e0 = 0;
  sheet.ReadInitialVoidRatio("ZK1", "1", &e0);
  EXPECT_FLOAT_EQ(e0, 0.85f);
  float p0 = -1;
  QString method;
  sheet.ReadTestMethod("ZK1", "1", &p0, method);
  EXPECT_EQ(method, "标准固结");
  EXPECT_FLOAT_EQ(p0, 0.0f);

  // The results table: values as stored, NULL (never computed) blank, a label between the intervals "--".
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_EP0 = 0.85, GJ_ES0_05 = 4.87, GJ_AV0_05 = 0.38, GJ_E05P0 = 0.81, GJ_ES1_2 = 6.2, "
                           "GJ_AV1_2 = 0.3, GJ_E2P0 = 0.75, GJ_YSZS = 0.2345, GJ_QQGJYL = 123.45, GJ_HTZS = 0"));
  QStringList es, av, e;
  sheet.ReadCompressionTable("ZK1", "1", {"50", "100", "200", "250"}, es, av, e, 0);
  EXPECT_EQ(es, (QStringList{"4.87", "", "6.20", "--"}));
  EXPECT_EQ(av, (QStringList{"0.380", "", "0.300", "--"}));
  EXPECT_EQ(e, (QStringList{"0.850", "0.810", "", "0.750", "--"}));
  sheet.ReadCompressionTableUsual("ZK1", "1", {"50", "100", "200", "250"}, es, av, e, 0);
  EXPECT_EQ(es.last(), "--") << "no column: \"--\" in the usual table too";
  QString pc, cc, cs = "kept";
  sheet.ReadCompressionIndices("ZK1", "1", pc, cc, cs);
  EXPECT_EQ(pc, "123.5");
  EXPECT_EQ(cc, "0.23");
  EXPECT_EQ(cs, "") << "Cs 0 shows nothing";
  sheet.m_nPressureSeries = 0;
  QStringList usual, actual;
  sheet.ReadLoadPressures("ZK1", "1", usual, actual, 0);
  EXPECT_EQ(actual, (QStringList{"50", "100", "200", "400"}));
  EXPECT_TRUE(usual.isEmpty());

  // Stored lists pair up to the shorter one; an unknown kind reads nothing.
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_PX = '0,1,2', GJ_PY = '5,4'"));
  sheet.ReadCurveControlPoints("ZK1", "1", pts, 0);
  EXPECT_EQ(pts.size(), 2);
  sheet.ReadCurveControlPoints("ZK1", "1", pts, 7);
  EXPECT_TRUE(pts.isEmpty());

  // Time readings: by deformation, hours as minutes, the zero time and zero deformation left out,
  // the pressure compared as a number; the settlement pressures in numeric order.
  for (const auto& [p, t, d] : std::vector<std::tuple<double, QString, double>>{
           {800, "0.1", 0.5}, {100, "0", 0.0}, {100, "1", 0.21}, {100, "24h(1440)", 0.40}, {100, "0.25", 0.10}, {100, "4", 0.0}, {50, "1", 0.1}})
    ASSERT_TRUE(db().Execute("INSERT INTO GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_JGSJ,GJ_TYBX) VALUES (?,'ZK1','1',?,?,?)",
                             {m_project, p, t, d}));
  sheet.ReadTimeDeformationPoints("ZK1", "1", 100.00001, pts);
  ASSERT_EQ(pts.size(), 3);
  EXPECT_FLOAT_EQ(pts[0].x, 0.25f);
  EXPECT_FLOAT_EQ(pts[2].x, 1440.0f);
  QStringList pressures;
  sheet.GetSettlementPressures("ZK1", "1", pressures);
  EXPECT_EQ(pressures, (QStringList{"50", "100", "800"}));

  // The step's stored time curve, lines and results.
  ASSERT_TRUE(db().Execute("UPDATE GuJieRec1 SET GJ_T90QX = '0,1', GJ_T90QY = '2,3', GJ_T50ZX = '1,2,3', GJ_T50ZY = '1,2,3', "
                           "GJ_GJXS90 = 0.001234, GJ_T90 = 12.345, GJ_T90DS = 0.2 WHERE GJ_JYYL = 100"));
  sheet.ReadRateCurvePoints("ZK1", "1", 100, pts, 0);
  EXPECT_EQ(pts.size(), 2);
  sheet.ReadRateLinePoints("ZK1", "1", 100, pts, 1);
  EXPECT_EQ(pts.size(), 3);
  QStringList rate;
  sheet.ReadRateResults("ZK1", "1", 100, rate, 0);
  EXPECT_EQ(rate, (QStringList{"0.00123", "12.35", "0.20"}));
  sheet.ReadRateResults("ZK1", "1", 999, rate, 0);
  EXPECT_TRUE(rate.isEmpty());
}

TEST_F(ConsolidationSheetTest, CompressionPagesDrawTheStoredCurvesOnTheirPoints) {
  // Two specimens loaded to 800 and 1600 kPa (with rebound on the second).
  const std::vector<Step> a = {{50, 0.812}, {100, 0.785}, {200, 0.748}, {400, 0.705}, {800, 0.662}};
  const std::vector<Step> b = {{50, 0.90}, {100, 0.87}, {200, 0.83}, {300, 0.80}, {400, 0.78}, {800, 0.73}, {1600, 0.68}, {400, 0.70, -1, -1}};
  addGjSpecimen("1", 2.0, 0.850, a);
  addGjSpecimen("2", 4.0, 0.950, b);
  std::vector<gjcompress::StepPoint> sa, sb;
  for (const Step& s : a) sa.push_back({s.p, s.e});
  for (const Step& s : b) sb.push_back({s.p, s.e});
  storeCurves("1", sa, 0.85);
  storeCurves("2", sb, 0.95);
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_EP0 = GJ_SYQKXB, GJ_ES0_05 = 4.87, GJ_AV0_05 = 0.38, GJ_YSZS = 0.14, GJ_QQGJYL = 120, "
                           "GJ_HTZS = 0.021 WHERE SYBH = '2'"));
  setPrint("GJ_QXLX", "0");
  setPrint("GJ_Row", "2");
  setPrint("GJ_Col", "1");
  ScriptedBoxes boxes;

  CCurveSheetDxf sheet;
  sheet.DrawPage(kConsolidation, true, true);
  EXPECT_EQ(sheet.m_nPageCount, 1);
  // 800 kPa: 8 intervals of 100 kPa; 1600 kPa: 8 of 200 kPa. The first sets the width.
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 9.0f);
  EXPECT_EQ(sheet.m_nTicksX, 8);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  EXPECT_EQ(countType(page, draw::EntityType::Circle), 5 + 8);
  EXPECT_NE(exactText(page, "18"), nullptr) << "the second chart counts in 200 kPa";
  EXPECT_TRUE(hasTextPart(page, "试样编号：ZK1-2"));
  EXPECT_TRUE(hasTextPart(page, "试验方法：标准固结"));
  EXPECT_NE(exactText(page, "4.87"), nullptr);
  EXPECT_NE(exactText(page, "0.380"), nullptr);

  // Each stored curve passes through its chart's circles.
  std::vector<const draw::Entity*> circles, curves;
  for (const draw::Entity& e : page.Entities()) {
    if (e.type == draw::EntityType::Circle) circles.push_back(&e);
    if (e.type == draw::EntityType::Polyline && e.verts.size() > 100) curves.push_back(&e);
  }
  ASSERT_EQ(curves.size(), 2u);
  for (const draw::Entity* c : circles) {
    double best = 1e9;
    for (const draw::Entity* k : curves)
      for (const auto& v : k->verts) best = std::min(best, std::hypot(v.x - c->p[0], v.y - c->p[1]));
    // The polyline of 150 samples cuts the bends a little: within one and a
    // half circle radii (a wrong scale would miss by whole grid cells).
    EXPECT_LT(best, 1.5 * c->p[2]) << "near the circle at " << c->p[0] << "," << c->p[1];
  }
  const QJsonObject r = auditClean(page, "ep.dxf");
  EXPECT_EQ(r["counts"].toObject()["CIRCLE"].toInt(), 13);

  // e~lgp: log marks to the longest axis, the construction lines with ten stored points only, the indexes.
  const auto g = gjcompress::chartGeometry(sb, 0.95, true);
  const auto lr = gjcompress::logResults(*g, gjcompress::reboundX({400}), "800", "");
  QVector<QPointF> lines;
  for (const CFPoint& p : lr.lines) lines << QPointF(p.x, p.y);
  const pointlist::Texts lt = pointlist::FormatPoints(lines);
  ASSERT_EQ(lines.size(), 10);
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_LPLX = ?, GJ_LPLY = ? WHERE SYBH = '2'", {lt.x, lt.y}));
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_LPLX = '0,1,2,3,4,5,6,7', GJ_LPLY = '0,1,2,3,4,5,6,7' WHERE SYBH = '1'"));
  setPrint("GJ_QXLX", "1");
  setPrint("GJ_QXYLLX", "1");
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(kConsolidation, true, true);
  EXPECT_NEAR(sheet.m_fAxisX, std::log10(2600.0) - 1.0, 1e-5);
  const CBase_SGT& logPage = *sheet.m_pPageDxf;
  EXPECT_NE(exactText(logPage, "1000"), nullptr);
  EXPECT_TRUE(hasTextPart(logPage, "120.0 kPa")) << "pc in the index line";
  EXPECT_TRUE(hasTextPart(logPage, "0.0210")) << "Cs in the 15-column index line";
  auditClean(logPage, "elgp.dxf");
  // The ten stored points give five lines; the eight of the first specimen none.
  const int withLines = countLines(logPage);
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_LPLX = NULL WHERE SYBH = '2'"));
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(kConsolidation, false, false);
  EXPECT_EQ(withLines - countLines(*sheet.m_pPageDxf), 5);
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_LPLX = ? WHERE SYBH = '2'", {lt.x}));
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(kConsolidation, false, false);
  const CBase_SGT& logPageAgain = *sheet.m_pPageDxf;
  // Usual pressures: 800 kPa gives 50 … 800 (8 rows) under the first specimen's chart.
  EXPECT_NE(exactText(logPageAgain, "500"), nullptr);
}

// A quick-mode specimen stores no void ratio, modulus or compression
// coefficient per pressure, nor Cc and pc: its sheet leaves those cells blank
// instead of writing 0.00 or 0.000 for what was never computed (an axis may
// still be labelled 0.0).
TEST_F(ConsolidationSheetTest, QuickModeSheetLeavesUncomputedResultsBlank) {
  const std::vector<Step> steps = {{50, 0.812}, {100, 0.785}, {200, 0.748}, {400, 0.705}};
  addGjSpecimen("1", 2.0, 0.850, steps);
  ASSERT_TRUE(db().Execute("UPDATE GuJie SET GJ_SYFF = '快速固结'"));
  std::vector<gjcompress::StepPoint> points;
  for (const Step& s : steps) points.push_back({s.p, s.e});
  storeCurves("1", points, 0.85);
  setPrint("GJ_Row", "1");
  setPrint("GJ_Col", "1");
  ScriptedBoxes boxes;
  CCurveSheetDxf sheet;
  for (const char* kind : {"0", "1"}) {
    SCOPED_TRACE(kind);
    setPrint("GJ_QXLX", kind);
    sheet.m_nChartIndex = 0;
    sheet.DrawPage(kConsolidation, true, true);
    const CBase_SGT& page = *sheet.m_pPageDxf;
    EXPECT_TRUE(hasTextPart(page, "试验方法：快速固结"));
    for (const draw::Entity* t : entities(page, draw::EntityType::Text)) {
      EXPECT_FALSE(t->text.contains(QRegularExpression(QStringLiteral("(^|[^0-9.])0\\.000?($|[^0-9])")))) << t->text.toStdString();
      EXPECT_FALSE(t->text.contains(QStringLiteral("=kPa")) || t->text.contains(QStringLiteral("= kPa"))) << t->text.toStdString();
    }
    auditClean(page, QStringLiteral("quick-%1.dxf").arg(QLatin1String(kind)));
  }
}

TEST(ConsolidationSheet, DeformationAxesTimeMarksAndChartNumbers) {
  CFPointArray r{CFPoint(0.1f, 0.6f), CFPoint(1, 0.9f), CFPoint(1440, 1.2f)};
  // Rule A: dmin 0.6 - 0.1, dmax 1.2 + 0.5 / 6, step 0.078, ten intervals.
  auto a = sheets::DeformationAxis(r, false);
  ASSERT_TRUE(a.valid);
  EXPECT_DOUBLE_EQ(a.dmin, 0.5);
  EXPECT_DOUBLE_EQ(a.dmax, 1.283);
  EXPECT_DOUBLE_EQ(a.step, 0.078);
  EXPECT_EQ(a.m, 10);
  // Rule B: dmin 0.6 - 0.6 / 6, dmax 1.2 + 0.7 / 6.
  auto b = sheets::DeformationAxis(r, true);
  EXPECT_DOUBLE_EQ(b.dmax, 1.317);
  EXPECT_DOUBLE_EQ(b.step, 0.082);
  // One reading: rule B has no range; the step becomes 0.001, not 0.
  b = sheets::DeformationAxis({CFPoint(1, 0.002f)}, true);
  EXPECT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.step, 0.001);
  // Huge and broken readings end at once.
  EXPECT_LE(sheets::DeformationAxis({CFPoint(1, 1.0f), CFPoint(2, 5e8f)}, false).m, 10);
  EXPECT_FALSE(sheets::DeformationAxis({CFPoint(1, std::nanf(""))}, false).valid);

  const auto marks = sheets::LogTimeMarks(r);
  ASSERT_EQ(marks.size(), 30u);
  EXPECT_DOUBLE_EQ(marks[27], 100.0);
  EXPECT_DOUBLE_EQ(marks[28], 1440.0);
  EXPECT_DOUBLE_EQ(marks[29], 1540.0);
  EXPECT_EQ(sheets::LogTimeMarks({CFPoint(60, 1)}).size(), 28u);
  EXPECT_EQ(sheets::LogTimeLabel(0.1), "0.1");
  EXPECT_EQ(sheets::LogTimeLabel(100), "100");
  EXPECT_EQ(sheets::LogTimeLabel(1000), "1000");
  EXPECT_EQ(sheets::LogTimeLabel(1440), "") << "a mark is labelled by its value, not its place";

  int s = -1, j = -1;
  ASSERT_TRUE(sheets::ChartOfNumber({3, 2}, 4, &s, &j));
  EXPECT_EQ(s, 1);
  EXPECT_EQ(j, 0);
  ASSERT_TRUE(sheets::ChartOfNumber({3, 2}, 3, &s, &j));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(j, 2);
  EXPECT_FALSE(sheets::ChartOfNumber({3, 2}, 6, &s, &j));
}

TEST_F(ConsolidationSheetTest, RatePagesOneChartPerStepWithTheStoredCurves) {
  addGjSpecimen("1", 2.0, 0.85, {{100, 0.78}, {200, 0.75}});
  addGjSpecimen("2", 3.0, 0.85, {{100, 0.78}});
  const QList<QPair<QString, double>> readings = {{"0.1", 0.05}, {"0.25", 0.08}, {"1", 0.15}, {"4", 0.24}, {"9", 0.29},
                                                  {"16", 0.31},  {"36", 0.32},   {"24h", 0.33}};
  {
    // Readings as a project brings them, with no chart stored for them but the one below.
    CADOSettleSuspended suspended(db());
    for (const auto& [sy, p] : std::vector<std::pair<QString, double>>{{"1", 100}, {"1", 200}, {"2", 100}})
      for (const auto& [t, d] : readings)
        ASSERT_TRUE(db().Execute("INSERT INTO GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_JGSJ,GJ_TYBX) VALUES (?,'ZK1',?,?,?,?)",
                                 {m_project, sy, p, t, d + (p > 150 ? 0.2 : 0.0)}));
  }
  // The t90 curve of specimen 1 at 100 kPa as the coefficient form stores it:
  // through its chart points, in the coordinates of the form's square-root chart.
  QVector<timecurve::Reading> formReadings;
  for (const auto& [t, d] : readings) formReadings.append({0, sheets::ElapsedMinutes(t), d});
  const std::optional<timecurve::Chart> formChart = timecurve::buildChart(timecurve::Method::SquareRoot, formReadings);
  ASSERT_TRUE(formChart);
  QVector<QPointF> stored;
  for (const timecurve::ChartPoint& q : formChart->points) stored << q.at;
  const pointlist::Texts st = pointlist::FormatPoints(stored);
  ASSERT_TRUE(db().Execute("UPDATE GuJieRec1 SET GJ_T90QX = ?, GJ_T90QY = ?, GJ_T90ZX = '0,1,2,3,4,5', GJ_T90ZY = '1,1,1,1,1,1', "
                           "GJ_GJXS90 = 0.00215, GJ_T90 = 3.61, GJ_T90DS = 0.27 WHERE SYBH = '1' AND GJ_JYYL = 100",
                           {st.x, st.y}));
  setPrint("GJ_QXLX", "2");
  setPrint("GJ_Row", "2");
  setPrint("GJ_Col", "2");
  ScriptedBoxes boxes;
  CCurveSheetDxf sheet;
  // The wait dialog follows the sheet-wide reading step by step, then the charts.
  QStringList waitTexts;
  SetWaitTextObserver([&](const QString& text) { waitTexts << text; });
  sheet.DrawPage(kConsolidation, true, true);
  SetWaitTextObserver(nullptr);
  EXPECT_EQ(waitTexts, (QStringList{"处理试样ZK1-1在100.0kPa下的数据", "处理试样ZK1-1在200.0kPa下的数据",
                                    "处理试样ZK1-2在100.0kPa下的数据", "正在生成试样 ZK1-1的图表", "正在生成试样 ZK1-1的图表",
                                    "正在生成试样 ZK1-2的图表"}));
  EXPECT_FALSE(IsWaitDialogShown());
  EXPECT_EQ(sheet.ChartCount(), 3);
  EXPECT_EQ(sheet.m_nPageCount, 1);
  // sqrt(1440) = 37.9: 9 intervals of 4 and one more.
  EXPECT_FLOAT_EQ(sheet.m_fAxisX, 40.0f);
  const CBase_SGT& page = *sheet.m_pPageDxf;
  EXPECT_EQ(countType(page, draw::EntityType::Circle), 3 * 8);
  EXPECT_TRUE(hasTextPart(page, "0.00215"));
  EXPECT_TRUE(hasTextPart(page, "3.61"));
  EXPECT_TRUE(hasTextPart(page, "1/2"));
  // The raised 1/2 of each time axis title runs into no text of its row.
  int exponents = 0;
  for (const draw::Entity& power : page.Entities()) {
    if (power.type != draw::EntityType::Text || power.text != QLatin1String("1/2")) continue;
    ++exponents;
    const double pl = power.p[0], pr = pl + page.GetTextWidth(power.text, power.p[3], 0.75, QStringLiteral("Songti"));
    for (const draw::Entity& o : page.Entities()) {
      if (o.type != draw::EntityType::Text || &o == &power) continue;
      if (!(o.p[1] < power.p[1] + power.p[3] && power.p[1] < o.p[1] + o.p[3])) continue;
      const double ol = o.p[0], orr = ol + page.GetTextWidth(o.text, o.p[3], 0.75, QStringLiteral("Songti"));
      EXPECT_TRUE(orr <= pl || pr <= ol) << o.text.toStdString() << " runs into the exponent";
    }
  }
  EXPECT_EQ(exponents, 3);
  EXPECT_TRUE(hasTextPart(page, "200.0")) << "the second chart is specimen 1 at 200 kPa";
  // The stored curve lies on the first chart's points.
  std::vector<const draw::Entity*> circles;
  const draw::Entity* curve = nullptr;
  for (const draw::Entity& e : page.Entities()) {
    if (e.type == draw::EntityType::Circle && circles.size() < 8) circles.push_back(&e);
    if (e.type == draw::EntityType::Polyline && e.verts.size() > 100) curve = &e;
  }
  ASSERT_NE(curve, nullptr);
  for (const draw::Entity* c : circles) {
    double best = 1e9;
    for (const auto& v : curve->verts) best = std::min(best, std::hypot(v.x - c->p[0], v.y - c->p[1]));
    EXPECT_LT(best, 0.3) << c->p[0] << "," << c->p[1];
  }
  auditClean(page, "t90.dxf");

  setPrint("GJ_QXLX", "3");
  sheet.m_nChartIndex = 0;
  sheet.DrawPage(kConsolidation, true, true);
  EXPECT_NEAR(sheet.m_fAxisX, std::log10(1540.0) + 1.0, 1e-5);
  EXPECT_EQ(countType(*sheet.m_pPageDxf, draw::EntityType::Circle), 3 * 8);
  EXPECT_NE(exactText(*sheet.m_pPageDxf, "0.1"), nullptr);
  EXPECT_EQ(exactText(*sheet.m_pPageDxf, "1000"), nullptr) << "no mark lies at 1000 min";
  auditClean(*sheet.m_pPageDxf, "t50.dxf");
}

}  // namespace
