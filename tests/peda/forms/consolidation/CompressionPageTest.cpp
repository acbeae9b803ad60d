#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidationTestSupport.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/PointListCodec.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/text/Numbers.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
constexpr int kCurvePage = 2;

// Loaded to 800 kPa in seven steps, then unloaded to 400 and 200 kPa; e0 0.850, H0 20 mm.
struct Step {
  double p, e;
  bool rebound;
};
const Step kPageSteps[] = {{50, 0.812, false},  {100, 0.785, false}, {200, 0.748, false}, {300, 0.723, false}, {400, 0.705, false},
                       {600, 0.680, false}, {800, 0.662, false}, {400, 0.668, true},  {200, 0.676, true}};

class CompressionPageTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    OutputMessage(QString());
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_GJSY")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_GJSY")});
    exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_SYGD,GJ_SYQKXB,GJ_YQBH) values (?,'ZK1','1',20,0.85,'T0')"), {project});
    int n = 0;
    for (const Step& s : kPageSteps)
      exec(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYKXB,GJ_SFCY,GJ_SFHT,GJ_JZXH) values (?,'ZK1','1',?,?,-1,?,?)"),
           {project, s.p, s.e, s.rebound ? -1 : 0, ++n});
  }
  std::unique_ptr<CDlgGJ> openOnCurves() {
    auto form = open<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
    EXPECT_TRUE(form->Sheet()->SetActivePage(kCurvePage));
    QApplication::processEvents();
    return form;
  }
  static QString text(CDlgGJ* f, const char* edit) { return f->findChild<QLineEdit*>(QLatin1String(edit))->text(); }
  static void setLog(CDlgGJQX& page, bool log) {
    page.findChild<QRadioButton*>(QLatin1String(log ? "radio1126" : "radio1125"))->click();
  }
  // Drags a grip of an element by (dx, dy) in drawing units, as the mouse does.
  static void drag(CGraphWnd& w, CGouJian* e, int grip, float dx, float dy) {
    CFPointArray grips;
    e->GetGripPoints(grips);
    ASSERT_LT(grip, grips.size());
    w.Select(e);
    ASSERT_TRUE(w.BeginGripDrag(grips[grip]));
    ASSERT_TRUE(w.MoveGripDrag(CFPoint(grips[grip].x + dx, grips[grip].y + dy)));
    w.EndGripDrag();
  }
  // The specimen's whole summary row as a later start of the program reads it.
  // Each column as "name=value", so a failure names what changed.
  std::vector<std::string> storedRow() {
    CADODataBase db;
    EXPECT_TRUE(db.Open(theApp().m_dbProject.GetPath()));
    const QStringList names = db.GetFieldNames(QStringLiteral("GuJie"));
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select * from GuJie where ZKBH = 'ZK1' and SYBH = '1'")));
    std::vector<std::string> row;
    for (int i = 0; !rs.IsEOF() && i < rs.GetFieldCount(); ++i) {
      const QVariant v = rs.GetFieldValue(i);
      row.push_back((names.value(i) + QLatin1Char('=') + (v.isNull() ? QStringLiteral("NULL") : v.toString())).toStdString());
    }
    return row;
  }
  gjcompress::ChartGeometry geometry(bool log) {
    std::vector<gjcompress::StepPoint> steps;
    for (const Step& s : kPageSteps) steps.push_back({s.p, s.e, s.rebound});
    return *gjcompress::chartGeometry(gjcompress::plotSteps(steps), 0.85, log);
  }
};

TEST_F(CompressionPageTest, PageBuiltFromTheStepsWithTheFormsResults) {
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  // e~p first: the spline through the initial state and the nine steps, the Es panel in the fit group's place.
  ASSERT_NE(page.EpCurve(), nullptr);
  EXPECT_EQ(page.EpCurve()->GetControlPointCount(), 10);
  EXPECT_FLOAT_EQ(page.PlotPoints()[0].x, 0.0f);
  EXPECT_FLOAT_EQ(page.PlotPoints()[7].x, 8.0f);
  EXPECT_DOUBLE_EQ(page.Extent(), 9.0) << "the chart reaches the highest step, not the last";
  EXPECT_TRUE(page.EsChoice().isVisible());
  EXPECT_FALSE(page.findChild<QGroupBox*>(QStringLiteral("group1191"))->isVisible());
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1144"))->isVisible());
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1318"))->isVisible());
  EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("edit1217"))->isEnabled()) << "Cs only in e~logp mode";
  EXPECT_EQ(page.EsChoice().m_comboPressure->count(), 7) << "the step pressures once each";
  EXPECT_EQ(page.EsChoice().m_comboPressure->itemText(0), QStringLiteral("50"));
  const CBase_SGT* bg = page.Background();
  ASSERT_NE(bg, nullptr);
  EXPECT_GT(bg->GetFRect().Width(), 9.0);

  // e~logp: the curve, the line fitted to the last three points and the construction line; Cc, Cs and pc shown.
  setLog(page, true);
  ASSERT_NE(page.LogCurve(), nullptr);
  ASSERT_NE(page.CompressionLine(), nullptr);
  ASSERT_NE(page.CasagrandeLine(), nullptr);
  EXPECT_TRUE(page.FitPressureEdit()->isVisible());
  EXPECT_FALSE(page.EsChoice().isVisible());
  EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("edit1217"))->isEnabled());
  // By default the line goes through the last three loading steps (400, 600
  // and 800 kPa), never the rebound steps after them.
  EXPECT_EQ(page.FitPressureEdit()->text(), QStringLiteral("400")) << "the third-last loading step";
  const gjcompress::ChartGeometry logChart = geometry(true);
  ASSERT_EQ(page.FitPoints().size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(page.FitPoints()[i].x, logChart.plot[5 + i].x) << i;
    EXPECT_FLOAT_EQ(page.FitPoints()[i].y, logChart.plot[5 + i].y) << i << ": the loading step's void ratio";
  }
  const gjcompress::LogResults byDefault = gjcompress::logResults(logChart, gjcompress::reboundX({200, 400}), QString(), QString());
  ASSERT_TRUE(byDefault.cc && byDefault.cs && byDefault.pc);
  EXPECT_EQ(text(form.get(), "edit1216"), text::formatFixed(*byDefault.cc, 2));
  EXPECT_EQ(text(form.get(), "edit1217"), text::formatFixed(*byDefault.cs, 4));
  EXPECT_EQ(text(form.get(), "edit1213"), text::formatFixed(*byDefault.pc, 2));
  // Hand: the least-squares slope of (log 400, 0.705), (log 600, 0.680), (log 800, 0.662).
  {
    const double x[] = {std::log10(400.0), std::log10(600.0), std::log10(800.0)}, e[] = {0.705, 0.680, 0.662};
    const double xm = (x[0] + x[1] + x[2]) / 3, em = (e[0] + e[1] + e[2]) / 3;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 3; ++i) {
      sxy += (x[i] - xm) * (e[i] - em);
      sxx += (x[i] - xm) * (x[i] - xm);
    }
    EXPECT_NEAR(form->m_fCc, -sxy / sxx, 2e-3);
  }
  EXPECT_GT(form->m_fPc, 50.0f) << "pc lies within the loaded range";
  EXPECT_LT(form->m_fPc, 800.0f);

  // Fitted to 600 kPa and above: the same numbers as the window-free
  // construction of the same curve and line.
  page.FitPressureEdit()->setText(QStringLiteral("600"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  EXPECT_EQ(page.FitPoints().size(), 2);
  const gjcompress::LogResults r =
      gjcompress::logResults(geometry(true), gjcompress::reboundX({200, 400}), QStringLiteral("600"), QString());
  ASSERT_TRUE(r.cc && r.cs && r.pc);
  EXPECT_EQ(text(form.get(), "edit1216"), text::formatFixed(*r.cc, 2));
  EXPECT_EQ(text(form.get(), "edit1217"), text::formatFixed(*r.cs, 4));
  EXPECT_EQ(text(form.get(), "edit1213"), text::formatFixed(*r.pc, 2));
  shot(form.get(), QStringLiteral("consolidation_elogp.png"));
  EXPECT_NEAR(form->m_fCc, *r.cc, 1e-6);
  EXPECT_NEAR(form->m_fPc, *r.pc, 1e-2);
  // Hand: (0.680 - 0.662) / log10(800 / 600).
  EXPECT_NEAR(form->m_fCc, 0.018 / std::log10(800.0 / 600.0), 1e-4);

  // Fit to 50 kPa and above, 100 and 200 left out (full-width comma): the
  // rebound steps at 400 and 200 kPa stay out of the line, Cc changes.
  const QString cc = text(form.get(), "edit1216");
  page.FitPressureEdit()->setText(QStringLiteral("50"));
  page.ExcludedEdit()->setText(QStringLiteral("100，200"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  EXPECT_NE(text(form.get(), "edit1216"), cc);
  EXPECT_EQ(page.FitPoints().size(), 5) << "50, 300, 400, 600 and 800 kPa";
  // A fit pressure above every step: the pane says so, the line stays.
  page.FitPressureEdit()->setText(QStringLiteral("1600"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  EXPECT_TRUE(paneHas(QStringLiteral("请至少选取两组有效数据!")));
  EXPECT_NE(page.CompressionLine(), nullptr);
  boxes.expect(CDlgGJQX::kNoSuchPressure, IDOK);
  EXPECT_FALSE(page.OnKillFocusFitPressure());
  page.ExcludedEdit()->setText(QStringLiteral("150，400,250"));
  boxes.expect(QStringLiteral("压力序列中没有压力150kPa,250kPa!"), IDOK);
  EXPECT_FALSE(page.OnKillFocusExcluded());
  EXPECT_EQ(page.ExcludedEdit()->text(), QStringLiteral("150,400,250"));

  // Leaving the page shows the form's buttons again.
  ASSERT_TRUE(form->Sheet()->SetActivePage(0));
  EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("button1318"))->isVisible());
}

TEST_F(CompressionPageTest, DraggedCurveMovesCsAndPcAndUndoRestoresThem) {
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  setLog(page, true);
  ASSERT_NE(page.LogCurve(), nullptr);
  const QString cs = text(form.get(), "edit1217"), pc = text(form.get(), "edit1213"), cc = text(form.get(), "edit1216");
  const CFPoint casStart = page.CasagrandeLine()->m_ptStart;

  // The 100 kPa point (control point 2) lowered: the bend and so pc move.
  drag(page.GraphWnd(), page.LogCurve(), 2, 0.0f, -0.4f);
  EXPECT_NE(text(form.get(), "edit1213"), pc);
  EXPECT_NE(page.CasagrandeLine()->m_ptStart.x, casStart.x) << "the construction follows the bend";
  EXPECT_EQ(text(form.get(), "edit1216"), cc) << "Cc belongs to the line";
  // The rebound at 200 kPa (control point 9) raised: Cs grows.
  const QString csAfterFirst = text(form.get(), "edit1217");
  drag(page.GraphWnd(), page.LogCurve(), 9, 0.0f, 0.3f);
  EXPECT_GT(text(form.get(), "edit1217").toDouble(), csAfterFirst.toDouble());
  page.UpdateUndoButtons();  // the timer's work
  ASSERT_TRUE(page.UndoButton()->isEnabled());
  EXPECT_FALSE(page.RedoButton()->isEnabled());

  page.UndoButton()->click();
  EXPECT_EQ(text(form.get(), "edit1217"), csAfterFirst);
  page.UndoButton()->click();
  EXPECT_EQ(text(form.get(), "edit1217"), cs);
  EXPECT_EQ(text(form.get(), "edit1213"), pc);
  EXPECT_FLOAT_EQ(page.CasagrandeLine()->m_ptStart.x, casStart.x);
  page.UpdateUndoButtons();
  EXPECT_FALSE(page.UndoButton()->isEnabled());
  EXPECT_TRUE(page.RedoButton()->isEnabled());
  page.RedoButton()->click();
  EXPECT_EQ(text(form.get(), "edit1217"), csAfterFirst);
  EXPECT_NE(text(form.get(), "edit1213"), pc);

  // Dragging the compression line's end moves Cc.
  drag(page.GraphWnd(), page.CompressionLine(), 1, 0.0f, 0.2f);
  EXPECT_NE(text(form.get(), "edit1216"), cc);

  // The redraw question: no keeps everything, yes draws from the points.
  boxes.expect(CCurvePage::kRefreshQuestion, IDNO);
  page.RefreshButton()->click();
  EXPECT_NE(text(form.get(), "edit1216"), cc);
  boxes.expect(CCurvePage::kRefreshQuestion, IDYES);
  page.RefreshButton()->click();
  EXPECT_FALSE(page.GraphWnd().CanUndo());
  EXPECT_NE(page.CompressionLine(), nullptr);
}

TEST_F(CompressionPageTest, StoredCurvesAndResultsComeBackAfterReopening) {
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  // e~p: a point moved by hand, ej at 200 kPa.
  drag(page.GraphWnd(), page.EpCurve(), 3, 0.0f, 0.05f);
  const CFPoint moved = page.EpCurve()->ControlPoints()[3];
  page.EsChoice().findChild<QRadioButton*>(QStringLiteral("radioEs1126"))->click();
  EXPECT_TRUE(page.EsChoice().m_comboPressure->isEnabled());
  page.EsChoice().m_comboPressure->setCurrentText(QStringLiteral("200"));
  page.SaveButton()->click();

  // What the curve on screen gives, read as the store reads it.
  gjcompress::ResultInput in;
  in.e0 = 0.85;
  in.pmax = 800;
  in.choice = 1;
  in.ejPressure = 200;
  std::map<QString, std::optional<double>> expected;
  for (const auto& [k, v] : gjstore::EpResults(*page.EpCurve(), page.YScale(), page.EBottom(), page.Steps(), in))
    expected[k] = v;
  ASSERT_TRUE(expected[QStringLiteral("GJ_AV1_2")]);
  auto stored = [&](const QString& column) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJie where ZKBH = 'ZK1' and SYBH = '1'").arg(column));
  };
  for (const char* c : {"GJ_AV0_05", "GJ_ES0_05", "GJ_AV1_2", "GJ_ES1_2", "GJ_E2P0", "GJ_AV6_8", "GJ_ES6_8", "GJ_AV4_8",
                        "GJ_ESP0_4P0", "GJ_EP0"}) {
    SCOPED_TRACE(c);
    const std::optional<double> e = expected[QLatin1String(c)];
    ASSERT_TRUE(e);
    EXPECT_STORED(stored(QLatin1String(c)), *e);
  }
  // Beyond 800 kPa nothing was computed: NULL, not 0.
  for (const char* c : {"GJ_AV8_10", "GJ_ES8_10", "GJ_AV16_32P0", "GJ_E10P0", "GJ_AVP0_10P0", "GJ_AV8_12"})
    EXPECT_TRUE(stored(QLatin1String(c)).isNull()) << c;
  EXPECT_EQ(stored(QStringLiteral("GJ_ESSEL")).toInt(), 1);
  EXPECT_EQ(stored(QStringLiteral("GJ_ESYL")).toString(), QStringLiteral("200"));
  EXPECT_EQ(pointlist::CountValues(stored(QStringLiteral("GJ_PX")).toString()), 10);

  // e~logp: fitted from 600 kPa, the construction line moved by hand, then stored.
  setLog(page, true);
  page.FitPressureEdit()->setText(QStringLiteral("600"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  ASSERT_NE(page.CasagrandeLine(), nullptr);
  drag(page.GraphWnd(), page.CasagrandeLine(), 0, 0.1f, 0.0f);
  const CFPoint cas = page.CasagrandeLine()->m_ptStart;
  const CFPoint lineEnd = page.CompressionLine()->m_ptEnd;
  const QString pc = text(form.get(), "edit1213"), cc = text(form.get(), "edit1216"), cs = text(form.get(), "edit1217");
  page.SaveButton()->click();
  EXPECT_EQ(pointlist::CountValues(stored(QStringLiteral("GJ_LPLX")).toString()), 10);
  EXPECT_EQ(stored(QStringLiteral("GJ_LPCYYL")).toString(), QStringLiteral("600"));
  EXPECT_NEAR(stored(QStringLiteral("GJ_QQGJYL")).toDouble(), pc.toDouble(), 1e-4);
  EXPECT_GT(pc.toDouble(), 50.0);
  EXPECT_LT(pc.toDouble(), 600.0);
  EXPECT_NEAR(stored(QStringLiteral("GJ_YSZS")).toDouble(), cc.toDouble(), 1e-9);
  EXPECT_NEAR(stored(QStringLiteral("GJ_HTZS")).toDouble(), cs.toDouble(), 1e-9);
  EXPECT_EQ(stored(QStringLiteral("GJ_ESSEL")).toInt(), 1) << "the e~logp run keeps the Es choice";

  form.reset();
  auto again = openOnCurves();
  CDlgGJQX& p2 = again->m_pageQX;
  ASSERT_NE(p2.EpCurve(), nullptr);
  EXPECT_NEAR(p2.EpCurve()->ControlPoints()[3].y, moved.y, 1e-5) << "the hand-moved point";
  EXPECT_EQ(p2.EsChoice().Choice(), 1);
  EXPECT_EQ(p2.EsChoice().PressureText(), QStringLiteral("200"));
  EXPECT_TRUE(p2.EsChoice().m_comboPressure->isEnabled());
  setLog(p2, true);
  ASSERT_NE(p2.CasagrandeLine(), nullptr);
  EXPECT_NEAR(p2.CasagrandeLine()->m_ptStart.x, cas.x, 1e-5);
  EXPECT_NEAR(p2.CompressionLine()->m_ptEnd.x, lineEnd.x, 1e-5);
  EXPECT_EQ(text(again.get(), "edit1213"), pc);
  EXPECT_EQ(text(again.get(), "edit1216"), cc);
  EXPECT_EQ(p2.FitPressureEdit()->text(), QStringLiteral("600"));
  EXPECT_EQ(p2.FitPoints().size(), 2);

  // Both charts, background and elements, written as DXF, read clean in ezdxf.
  for (bool log : {false, true}) {
    setLog(p2, log);
    CDXF_3D picture;
    picture.InsertDxf(p2.Background(), 0.0f, 0.0f);
    for (int i = 0; i < p2.GraphWnd().GetCount(); ++i) ASSERT_TRUE(p2.GraphWnd().GetAt(i)->DrawDxf(&picture));
    QJsonObject r;
    ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, log ? QStringLiteral("elogp.dxf") : QStringLiteral("ep.dxf"), &r));
    const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
    EXPECT_TRUE(texts.contains(log ? QStringLiteral("e～logp 关系曲线") : QStringLiteral("e～p 关系曲线")));
    EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 9);
  }
}

// The pc the e~logp page shows is the one "成果入库" stores: the curve and
// the construction stored with five decimals give the same pc, also where
// the construction starts at the bend's vertex of the drawn curve.
TEST_F(CompressionPageTest, StoringKeepsThePcOnShow) {
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  setLog(page, true);
  ASSERT_NE(page.CasagrandeLine(), nullptr);
  const QString shown = text(form.get(), "edit1213");
  ASSERT_FALSE(shown.isEmpty());
  page.SaveButton()->click();
  EXPECT_EQ(text(form.get(), "edit1213"), shown) << "storing leaves the shown pc as it was";
  EXPECT_EQ(text::formatFixed(
                valueAfterRestart(QStringLiteral("select GJ_QQGJYL from GuJie where SYBH = '1'")).toDouble(), 2),
            shown);
}

// A pc found by dragging the curve is what the specimen keeps: the page
// opened again, after a restart, shows it and the construction it came from,
// and looking at it writes nothing.
TEST_F(CompressionPageTest, DraggedPcSurvivesARestartAndLookingStoresNothing) {
  // e0 from the specimen's other tests, its Gs with three decimals (the row keeps two).
  exec(QStringLiteral("update GuJie set GJ_SYQKXB = null"));
  exec(QStringLiteral("insert into BiZhong (GCSY,ZKBH,SYBH,BZ_BZV) values (?,'ZK1','1',2.715)"), {project});
  exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','1',25.4)"), {project});
  exec(QStringLiteral("insert into MiDu (GCSY,ZKBH,SYBH,MD_MDV) values (?,'ZK1','1',1.97)"), {project});
  auto form = openOnCurves();
  // e0 from Gs as the row keeps it: (1 + 0.254) x 2.71 / 1.97 - 1 = 0.725.
  ASSERT_EQ(text(form.get(), "edit1187"), QStringLiteral("0.725"));
  CDlgGJQX& page = form->m_pageQX;
  setLog(page, true);
  page.FitPressureEdit()->setText(QStringLiteral("400"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  ASSERT_NE(page.LogCurve(), nullptr);
  // The 200 kPa point (control point 3) dragged down.
  drag(page.GraphWnd(), page.LogCurve(), 3, 0.0f, -0.25f);
  const QString dragged = text(form.get(), "edit1213");
  page.SaveButton()->click();
  // What is stored is what the technician saw when the drag ended, and what
  // the stored curve and lines give.
  const QString pc = text(form.get(), "edit1213"), cc = text(form.get(), "edit1216"), cs = text(form.get(), "edit1217");
  ASSERT_FALSE(pc.isEmpty());
  EXPECT_EQ(pc, dragged) << "storing leaves the shown pc as it was";
  const CFPoint cas = page.CasagrandeLine()->m_ptStart;
  EXPECT_EQ(text::formatFixed(valueAfterRestart(QStringLiteral("select GJ_QQGJYL from GuJie where SYBH = '1'")).toDouble(), 2), pc);
  form.reset();
  const std::vector<std::string> stored = storedRow();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(text::formatFixed(valueAfterRestart(QStringLiteral("select GJ_QQGJYL from GuJie where SYBH = '1'")).toDouble(), 2), pc)
      << "closing keeps the stored pc";

  // As after a restart: the form made anew, its e~logp page opened, closed.
  auto again = openOnCurves();
  CDlgGJQX& p2 = again->m_pageQX;
  EXPECT_EQ(text(again.get(), "edit1187"), QStringLiteral("0.725")) << "e0 as stored";
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select GJ_TLBZ from GuJie where SYBH = '1'")), 2.71);
  EXPECT_EQ(text(again.get(), "edit1213"), pc);
  setLog(p2, true);
  QApplication::processEvents();
  shot(again.get(), QStringLiteral("consolidation_elogp_restored.png"));
  EXPECT_EQ(text(again.get(), "edit1213"), pc) << "the page shows the stored pc";
  EXPECT_EQ(text(again.get(), "edit1216"), cc);
  EXPECT_EQ(text(again.get(), "edit1217"), cs);
  ASSERT_NE(p2.CasagrandeLine(), nullptr);
  EXPECT_NEAR(p2.CasagrandeLine()->m_ptStart.x, cas.x, 1e-4) << "the construction where it was stored";
  // The construction rebuilt from the stored curve and lines gives the stored pc.
  p2.CalcIndexes();
  EXPECT_EQ(text(again.get(), "edit1213"), pc);
  // Leaving the page and coming back, then closing: the row is as stored.
  ASSERT_TRUE(again->Sheet()->SetActivePage(0));
  ASSERT_TRUE(again->Sheet()->SetActivePage(kCurvePage));
  EXPECT_EQ(text(again.get(), "edit1213"), pc);
  again.reset();
  EXPECT_EQ(storedRow(), stored) << "looking stores nothing";
}

// Results the page only shows (its curves drawn from the points, the kind
// switched, the page left and shown again) are not written by closing the
// form; what the technician works out on the curves is.
TEST_F(CompressionPageTest, LookingAtTheCurvesStoresNothing) {
  exec(QStringLiteral("update GuJie set GJ_QQGJYL = 123.45, GJ_YSZS = 0.5, GJ_HTZS = 0.0123"));
  const std::vector<std::string> before = storedRow();
  {
    auto form = openOnCurves();
    CDlgGJQX& page = form->m_pageQX;
    EXPECT_EQ(text(form.get(), "edit1213"), QStringLiteral("123.45"));
    setLog(page, true);
    ASSERT_NE(page.CompressionLine(), nullptr);
    EXPECT_NE(text(form.get(), "edit1213"), QStringLiteral("123.45")) << "the construction's pc is shown";
    ASSERT_TRUE(form->Sheet()->SetActivePage(0));
    ASSERT_TRUE(form->Sheet()->SetActivePage(kCurvePage));
    setLog(page, false);
    setLog(page, true);
    ASSERT_TRUE(form->SaveData());
  }
  // The results and the curves stay as stored (the save writes the summary's other fields as usual).
  auto results = [](const std::vector<std::string>& row) {
    std::vector<std::string> out;
    for (const std::string& c : row)
      for (const char* prefix : {"GJ_QQGJYL=", "GJ_YSZS=", "GJ_HTZS=", "GJ_LP", "GJ_PX=", "GJ_PY="})
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  };
  EXPECT_EQ(results(storedRow()), results(before)) << "only looked at";
  EXPECT_EQ(results(before).size(), 13u);  // GJ_LPSG among them: stored from the page

  // A line fitted by the technician: closing stores its Cc and pc with the summary, as the form always did.
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  setLog(page, true);
  page.FitPressureEdit()->setText(QStringLiteral("600"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  const QString cc = text(form.get(), "edit1216");
  form.reset();
  EXPECT_EQ(text::formatFixed(valueAfterRestart(QStringLiteral("select GJ_YSZS from GuJie where SYBH = '1'")).toDouble(), 2), cc);
}

// Rebound steps after the peak: the e~p curve swings past 800 kPa before it
// turns back through the measured point. The results at the steps'
// pressures are the measured void ratios, stored from the e~p page and
// rebuilt when a step changes under the stored e~p curve; the same without
// the rebound steps.
TEST_F(CompressionPageTest, ResultsAtThePeakAreTheMeasuredOnesAlsoWithReboundSteps) {
  for (const bool rebound : {true, false}) {
    SCOPED_TRACE(rebound ? "rebound after the peak" : "loading only");
    if (!rebound) exec(QStringLiteral("delete from GuJieRec1 where GJ_SFHT = -1"));
    const auto stored = [this](const char* column) {
      return valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column)));
    };
    const auto expectMeasured = [&](const char* page) {
      SCOPED_TRACE(page);
      EXPECT_STORED(stored("GJ_E8P0"), 0.662);
      EXPECT_STORED(stored("GJ_E6P0"), 0.680);
      EXPECT_STORED(stored("GJ_AV6_8"), 0.090);
      EXPECT_STORED(stored("GJ_ES6_8"), 20.56);
      EXPECT_STORED(stored("GJ_AV4_6"), 0.125);
      EXPECT_STORED(stored("GJ_AV1_2"), 0.370);
    };
    {
      auto form = openOnCurves();
      form->m_pageQX.SaveButton()->click();
      expectMeasured("e~p");
    }
    // The 50 kPa step read again elsewhere: the stored e~p curve is redrawn
    // through the steps and its results worked out in that store.
    exec(QStringLiteral("update GuJieRec1 set GJ_SYKXB = 0.815 where GJ_JZXH = 1"));
    EXPECT_TRUE(paneHas(QStringLiteral("手工调整")));
    expectMeasured("the step's store");
    {
      auto form = openOnCurves();
      setLog(form->m_pageQX, true);
      form->m_pageQX.SaveButton()->click();
      expectMeasured("e~logp");
    }
    exec(QStringLiteral("update GuJieRec1 set GJ_SYKXB = 0.812 where GJ_JZXH = 1"));
    exec(QStringLiteral("update GuJie set GJ_PX = null, GJ_PPTS = null, GJ_LPQX = null, GJ_LPPTS = null"));
    OutputMessage(QString());
    pane.clear();
  }
}

TEST_F(CompressionPageTest, AStepChangedElsewhereRedrawsTheStoredCurvesWithIt) {
  auto form = openOnCurves();
  CDlgGJQX& page = form->m_pageQX;
  drag(page.GraphWnd(), page.EpCurve(), 3, 0.0f, 0.05f);
  page.EsChoice().findChild<QRadioButton*>(QStringLiteral("radioEs1127"))->click();
  page.SaveButton()->click();
  setLog(page, true);
  page.FitPressureEdit()->setText(QStringLiteral("600"));
  page.findChild<QPushButton*>(QStringLiteral("button1221"))->click();
  drag(page.GraphWnd(), page.CasagrandeLine(), 0, 0.1f, 0.0f);
  page.SaveButton()->click();
  const QString handPc = text(form.get(), "edit1213");
  ASSERT_FALSE(value(QStringLiteral("select GJ_PX from GuJie")).isNull());

  // The 200 kPa step read again in another window: its void ratio changes,
  // and the curves stored through the old one are redrawn in that store.
  exec(QStringLiteral("update GuJieRec1 set GJ_SYKXB = 0.752 where GJ_JZXH = 3"));
  EXPECT_TRUE(paneHas(QStringLiteral("手工调整")));
  // The main window tells the form; its save with nothing typed changes nothing.
  form->OnTablesStored({QStringLiteral("gujierec1"), QStringLiteral("gujie")});
  ASSERT_TRUE(form->SaveData());
  auto stored = [&](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from GuJie where SYBH = '1'").arg(QLatin1String(column)));
  };
  EXPECT_EQ(pointlist::CountValues(stored("GJ_LPLX").toString()), 10);
  EXPECT_EQ(stored("GJ_ESSEL").toInt(), 2) << "the Es choice is kept";

  // The results are those of the curve through the present points.
  std::vector<gjcompress::StepPoint> steps;
  for (const Step& s : kPageSteps) steps.push_back({s.p, s.p == 200 && !s.rebound ? 0.752 : s.e, s.rebound});
  const auto g = gjcompress::chartGeometry(steps, 0.85, false);
  SplineCalc curve;
  ASSERT_TRUE(curve.SetControlPoints(g->plot.size(), g->plot));
  ASSERT_TRUE(curve.Compute());
  gjcompress::ResultInput in;
  in.e0 = 0.85;
  in.pmax = 800;
  in.choice = 2;
  std::map<QString, std::optional<double>> expected;
  for (const auto& [k, v] : gjstore::EpResults(curve, g->y.yScale, g->y.eBottom, gjcompress::plotSteps(steps), in))
    expected[k] = v;
  EXPECT_NEAR(stored("GJ_AV1_2").toDouble(), *expected[QStringLiteral("GJ_AV1_2")], 1e-9);
  EXPECT_NEAR(stored("GJ_ES2_3").toDouble(), *expected[QStringLiteral("GJ_ES2_3")], 1e-9);
  const auto lg = gjcompress::chartGeometry(steps, 0.85, true);
  const auto r = gjcompress::logResults(*lg, gjcompress::reboundX({200, 400}), QStringLiteral("600"), QString());
  ASSERT_TRUE(r.pc && r.cc);
  // The hand-shaped curves go; the curves redrawn through the present
  // points are kept in their place, as storing them from the page keeps them.
  const auto ys = [](const CFPointArray& plot) {
    QVector<QPointF> pts;
    for (const CFPoint& p : plot) pts << QPointF(p.x, p.y);
    return pointlist::FormatPoints(pts).y;
  };
  EXPECT_EQ(stored("GJ_PY").toString(), ys(g->plot));
  EXPECT_EQ(stored("GJ_LPQY").toString(), ys(lg->plot));
  // pc is read off the curve and lines as they are stored (to 0.00001 of the chart): a hundredth at most apart.
  EXPECT_NEAR(stored("GJ_QQGJYL").toDouble(), physcalc::asWritten(*r.pc, 2), 0.0100001);
  EXPECT_NEAR(stored("GJ_YSZS").toDouble(), physcalc::asWritten(*r.cc, 2), 1e-9);
  EXPECT_NE(text(form.get(), "edit1213"), handPc) << "the hand adjustment is gone from the form too";

  // A run whose write the database refuses writes nothing and names the
  // table (the page shown again first: it stores only on the steps it read).
  ASSERT_TRUE(form->Sheet()->SetActivePage(0));
  ASSERT_TRUE(form->Sheet()->SetActivePage(kCurvePage));
  exec(QStringLiteral("CREATE TRIGGER lockLines BEFORE UPDATE OF GJ_LPLX ON GuJie BEGIN SELECT RAISE(ABORT, 'locked'); END"));
  const QVariant before = stored("GJ_LPLX"), curveBefore = stored("GJ_LPQY");
  page.SaveButton()->click();
  EXPECT_TRUE(paneHas(QStringLiteral("写入GuJie失败")));
  EXPECT_EQ(stored("GJ_LPLX"), before);
  EXPECT_EQ(stored("GJ_LPQY"), curveBefore) << "the curve of the same run is not written either";
  exec(QStringLiteral("DROP TRIGGER lockLines"));

  // A second save finds nothing stale.
  pane.clear();
  ASSERT_TRUE(form->SaveData());
  EXPECT_FALSE(paneHas(QStringLiteral("手工调整")));
  // The page, shown again, draws the curves from the present points.
  ASSERT_TRUE(form->Sheet()->SetActivePage(0));
  ASSERT_TRUE(form->Sheet()->SetActivePage(kCurvePage));
  ASSERT_NE(page.LogCurve(), nullptr);
  EXPECT_NEAR(page.LogCurve()->ControlPoints()[3].y, lg->plot[3].y, 1e-5);
}

}  // namespace
