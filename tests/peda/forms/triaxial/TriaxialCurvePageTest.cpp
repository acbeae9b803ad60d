#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <cmath>

#include "peda/forms/FormTestSupport.h"
#include "support/EventWait.h"
#include "peda/forms/triaxial/CTriaxialCurvePage.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/forms/triaxial/TriaxialTestTitles.h"
#include "peda/formview/CLineElement.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSplineElement.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"

namespace {

// Specimen ZK1-1, flagged for all three methods, with shear readings at 100,
// 200 and 300 kPa: four readings per stage at 1, 2, 4 and 6 % axial strain,
// the last one the failure reading. Failure deviators 200, 320 and 440 kPa
// (CU and CD), pore pressures 40, 80, 120 kPa (CU): worked by hand, the CU
// envelope is phi_cu 22.0 and c_cu 27.0 kPa, the effective one phi' 30.0 and
// c' 23.1 kPa, the CD one phi_d 22.0 and c_d 27.0 kPa. UU fails at 160 kPa at
// every pressure: phi_u 0.0 and c_u 80.0 kPa.
class TriaxialCurvePageTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5,
                  {QStringLiteral("SY_BGBP"), QStringLiteral("SY_GJBP"), QStringLiteral("SY_GJPS")});
    const double pressures[] = {100, 200, 300};
    const double failure[] = {200, 320, 440};
    const double pore[] = {40, 80, 120};
    const double strains[] = {1, 2, 4, 6};
    const double share[] = {0.4, 0.7, 0.9, 1.0};
    int n = 0;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k) {
        ++n;
        const double p = pressures[i], q = failure[i] * share[k], u = pore[i] * share[k];
        const int flag = k == 3 ? -1 : 0;
        exec(QStringLiteral("insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_KXSYL,"
                            "SZ_JQ_YLB,SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,?,?,?,?,-1)"),
             {project, n, p, strains[k], q, p + q, u, 1.0 + q / (p - u), p - u + q / 2.0, q / 2.0, flag});
        exec(QStringLiteral("insert into SanZouGjPsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_YLB,"
                            "SZ_JQ_TYB,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,?,?,-1)"),
             {project, n, p, strains[k], q, p + q, (p + q) / p, 0.5 * (k + 1), flag});
        exec(QStringLiteral("insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_SFFZ,"
                            "SZ_JQ_SYCY) values (?,'ZK1','1',?,?,?,?,?,?,-1)"),
             {project, n, p, strains[k], 160 * share[k], p + 160 * share[k], flag});
      }
  }
  template <typename Form>
  std::unique_ptr<Form> openCurves(const QString& title, unsigned command) {
    auto form = open<Form>(title, command);
    EXPECT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
    return form;
  }
  static QString editText(CTriaxialForm* f, int id) { return f->StrengthEdit(id)->text(); }
  // The drawing and every element's picture in one DXF file, audited by ezdxf.
  QJsonObject audit(CTriaxialCurvePage* page, const QString& name) {
    CDXF_3D picture;
    picture.InsertDxf(page->Drawing(), 0.0f, 0.0f);
    for (int i = 0; i < page->GraphWnd().GetCount(); ++i)
      if (const CDXF_3D* p = page->GraphWnd().GetAt(i)->Picture()) picture.InsertDxf(p, 0.0f, 0.0f);
    const QString path = QDir(t.home().path()).filePath(name);
    EXPECT_TRUE(picture.Write_MemDxf_To_File(path));
    QString err;
    const QJsonObject r = ezdxfRead(path, &err);
    EXPECT_FALSE(r.isEmpty()) << err.toStdString();
    EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty()) << name.toStdString();
    return r;
  }
  void shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
    runQueuedEvents();
    const QImage img = w->grab().toImage();
    ASSERT_FALSE(img.isNull());
    if (!dir.isEmpty()) img.save(QDir(dir).filePath(name + QStringLiteral(".png")));
  }
};

using triaxtest::kCD;
using triaxtest::kCU;
using triaxtest::kUU;

}  // namespace

TEST_F(TriaxialCurvePageTest, CuEnvelopesFollowDragsScrollBarsUndoAndAreStored) {
  {
    auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
    CTriaxialCurvePage* page = form->CurvePage();
    EXPECT_EQ(page->objectName(), QStringLiteral("CDlgSZGJNPSQX"));
    // Undo, redo and store carry the short tips, two blanks between the characters.
    for (const auto& [button, tip] :
         {std::pair{"button1174", "撤  消"}, {"button1175", "恢  复"}, {"button1206", "保  存"}})
      EXPECT_EQ((*page).findChild<QPushButton*>(QString::fromLatin1(button))->toolTip(), QString::fromUtf8(tip))
          << button;
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("button1094"))->isHidden());
    ASSERT_NE(page->EnvelopeLine(0), nullptr);
    ASSERT_NE(page->EnvelopeLine(1), nullptr);
    EXPECT_EQ(page->EnvelopeLine(1)->m_nDashed, 1);
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
    EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("27.0"));
    EXPECT_EQ(editText(form.get(), 1213), QStringLiteral("30.0"));
    EXPECT_EQ(editText(form.get(), 1214), QStringLiteral("23.1"));
    // Both lines end at the total major stress of the last circle.
    EXPECT_NEAR(page->EnvelopeLine(1)->m_ptEnd.x, 740.0f, 1e-3);
    const QJsonObject r = audit(page, QStringLiteral("cu_envelope.dxf"));
    EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("ARC")).toInt(), 6);  // 3 total, 3 effective
    EXPECT_GE(r.value(QStringLiteral("dashed")).toInt(), 4);  // the effective circles and their envelope
    const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
    EXPECT_TRUE(texts.contains(QStringLiteral("固结不排水剪强度包线")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" = 27.0kPa")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" = 30.0°")));
    shot(form.get(), QStringLiteral("cu_envelope"));

    // The scroll bars work while the curve page shows: the upper arrow of 1244 turns the line down by 0.1 degree.
    waitForRefreshTimers(form.get());
    QScrollBar* bar = form->ScrollBar(1244);
    ASSERT_TRUE(bar->isEnabled());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("21.9"));
    EXPECT_NEAR(page->EnvelopeLine(0)->m_ptStart.y, 26.97f, 0.01);
    form->ScrollBar(1247)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(editText(form.get(), 1214), QStringLiteral("23.2"));
    EXPECT_EQ(editText(form.get(), 1213), QStringLiteral("30.0"));

    // A drag of the total line's end changes the edits; undo restores them.
    CGraphWnd& w = page->GraphWnd();
    page->OnCurveType(0);  // rebuilt: the nudges are gone
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
    CTriaxialEnvelopeLine* total = page->EnvelopeLine(0);
    w.Select(total);
    ASSERT_TRUE(w.BeginGripDrag(total->m_ptEnd));
    ASSERT_TRUE(w.MoveGripDrag(CFPoint(total->m_ptEnd.x, total->m_ptEnd.y + 60.0f, 0.0f)));
    w.EndGripDrag();
    EXPECT_NE(editText(form.get(), 1211), QStringLiteral("22.0"));
    EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("27.0"));  // the start stayed
    waitForRefreshTimers(form.get());
    ASSERT_TRUE(page->UndoButton()->isEnabled());
    QTest::mouseClick(page->UndoButton(), Qt::LeftButton);
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
    waitForRefreshTimers(form.get());
    EXPECT_FALSE(page->UndoButton()->isEnabled());
    EXPECT_TRUE(page->RedoButton()->isEnabled());
    // Dragged below the horizontal the angle turns negative, not 355.
    ASSERT_TRUE(w.BeginGripDrag(total->m_ptEnd));
    ASSERT_TRUE(w.MoveGripDrag(CFPoint(total->m_ptEnd.x, 27.0f - 740.0f * float(std::tan(5.0 * M_PI / 180.0)), 0.0f)));
    w.EndGripDrag();
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("-5.0"));
    QTest::mouseClick(page->UndoButton(), Qt::LeftButton);

    // Stored with the summary.
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select SZ_GJNPS_QDBXX from SanZhou")).toString(),
              QStringLiteral("0.00000,740.00000,0.00000,740.00000"));
    EXPECT_STORED(value(QStringLiteral("select SZ_GJBPSJ from SanZhou")), 22.0);

    // The deviator curves: one per pressure from the origin through the readings, stored with their pressures.
    page->TypeButton(4)->click();
    EXPECT_EQ(page->CurveCount(), 3);
    ASSERT_NE(page->Curve(0), nullptr);
    EXPECT_EQ(page->Curve(0)->ControlPoints().size(), 5u);
    audit(page, QStringLiteral("cu_4.dxf"));
    shot(form.get(), QStringLiteral("cu_type4"));
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select SZ_GJNPS_WY from SanZhou")).toString(), QStringLiteral("100.,200.,300."));
    const QStringList ylc = value(QStringLiteral("select SZ_GJNPS_YLCY from SanZhou")).toString().split(QLatin1Char(','));
    ASSERT_EQ(ylc.size(), 18);
    const double expected[] = {0, 80, 140, 180, 200, -1000};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ylc[i].toDouble(), expected[i], 1e-4) << i;
    EXPECT_EQ(ylc[5], QStringLiteral("-1000"));
    // The stress path: curves from the confining pressures and the failure line.
    page->TypeButton(3)->click();
    EXPECT_EQ(page->CurveCount(), 3);
    EXPECT_NEAR(page->Curve(1)->ControlPoints().front().x, 200.0f, 1e-4);
    ASSERT_NE(page->PathLine(), nullptr);
    audit(page, QStringLiteral("cu_path.dxf"));
    shot(form.get(), QStringLiteral("cu_path"));
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select SZ_GJNPS_YLLJX from SanZhou")).toString().count(QLatin1Char(',')), 1);
    // The ratio chart stores ratio - 1; the pore pressures their own values.
    for (int type : {1, 2}) {
      page->TypeButton(type)->click();
      EXPECT_EQ(page->CurveCount(), 3) << type;
      audit(page, QStringLiteral("cu_%1.dxf").arg(type));
      shot(form.get(), QStringLiteral("cu_type%1").arg(type));
    }
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select SZ_GJNPS_SYLY from SanZhou")).toString().section(QLatin1Char(','), 0, 1),
              QStringLiteral("0.00000,16.00000"));
    page->TypeButton(1)->click();
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    // 1 + 80 / 84: stored as 0.95238
    EXPECT_EQ(value(QStringLiteral("select SZ_GJNPS_YLBY from SanZhou")).toString().section(QLatin1Char(','), 1, 1),
              QStringLiteral("0.95238"));
    page->TypeButton(0)->click();
    form->close();
  }
  // After a restart: the summary, and the curve page shows the stored lines with the same values.
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select SZ_GJBPSL from SanZhou")), 27.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select SZ_GJBPSYXJ from SanZhou")), 30.0);
  {
    auto reopened = openCurves<CDlgSZGJNPS>(kCU, 32819);
    CTriaxialCurvePage* page = reopened->CurvePage();
    ASSERT_NE(page->EnvelopeLine(1), nullptr);
    EXPECT_EQ(page->EnvelopeLine(1)->m_nDashed, 1);
    EXPECT_EQ(editText(reopened.get(), 1211), QStringLiteral("22.0"));
    EXPECT_EQ(editText(reopened.get(), 1212), QStringLiteral("27.0"));
    EXPECT_EQ(editText(reopened.get(), 1213), QStringLiteral("30.0"));
    EXPECT_EQ(editText(reopened.get(), 1214), QStringLiteral("23.1"));
    reopened->close();
  }
  // Stored lines win over the readings: a stored envelope moved by hand comes back as stored.
  exec(QStringLiteral("update SanZhou set SZ_GJNPS_QDBXY = '30.00000,330.00000,20.00000,460.00000'"));
  exec(QStringLiteral("update SanZhou set SZ_GJNPS_YLCY = '0.00000,100.00000,-1000,0.00000,50.00000,-1000,0.00000,10.00000,-1000',"
                      "SZ_GJNPS_YLCX = '0.00000,3.00000,-1000,0.00000,3.00000,-1000,0.00000,3.00000,-1000'"));
  auto again = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = again->CurvePage();
  ASSERT_NE(page->EnvelopeLine(0), nullptr);
  EXPECT_EQ(editText(again.get(), 1212), QStringLiteral("30.0"));
  EXPECT_EQ(editText(again.get(), 1214), QStringLiteral("20.0"));
  EXPECT_NEAR(page->EnvelopeLine(1)->m_ptEnd.y, 460.0f, 1e-3);
  page->TypeButton(4)->click();
  ASSERT_EQ(page->CurveCount(), 3);
  ASSERT_EQ(page->Curve(0)->ControlPoints().size(), 2u);
  EXPECT_NEAR(page->Curve(0)->ControlPoints()[1].y * page->YScale(), 100.0, 1e-3);
  // Refresh asks first; No keeps the stored curves, Yes rebuilds from the readings.
  boxes.expect(CCurvePage::kRefreshQuestion, IDNO);
  QTest::mouseClick(page->RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(page->Curve(0)->ControlPoints().size(), 2u);
  boxes.expect(CCurvePage::kRefreshQuestion, IDYES);
  QTest::mouseClick(page->RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(page->Curve(0)->ControlPoints().size(), 5u);
}

TEST_F(TriaxialCurvePageTest, CuEffectiveEnvelopeLeavesOutCirclesWithoutAReading) {
  // 200 kPa has no pore pressure: left out with a line in the pane; 300 kPa dilates.
  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_KXSYL = NULL where SZ_JQ_WY = 200 and SZ_JQ_SFFZ = -1"));
  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_KXSYL = -10 where SZ_JQ_WY = 300 and SZ_JQ_SFFZ = -1"));
  auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = form->CurvePage();
  ASSERT_NE(page->EnvelopeLine(1), nullptr);
  // Effective circles (160, 100) and (530, 220): sin phi' = 120 / 370.
  const double s = 120.0 / 370.0;
  EXPECT_EQ(editText(form.get(), 1213), QString::number(std::asin(s) * 180.0 / M_PI, 'f', 1));
  EXPECT_EQ(editText(form.get(), 1214), QString::number((100.0 - 160.0 * s) / std::sqrt(1 - s * s), 'f', 1));
  EXPECT_TRUE(paneHas(QStringLiteral("围压200kPa")));
  // Without any reading there is no effective envelope, and its edits are empty.
  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_KXSYL = 0"));
  page->TypeButton(1)->click();
  page->TypeButton(0)->click();
  EXPECT_NE(page->EnvelopeLine(0), nullptr);
  EXPECT_EQ(page->EnvelopeLine(1), nullptr);
  EXPECT_EQ(editText(form.get(), 1213), QString());
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
}

TEST_F(TriaxialCurvePageTest, UuEqualCirclesGivePhiZeroAndTheRadius) {
  {
    auto form = openCurves<CDlgSZNGJNPS>(kUU, 32818);
    CTriaxialCurvePage* page = form->CurvePage();
    ASSERT_NE(page->EnvelopeLine(0), nullptr);
    EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("0.0"));
    EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("80.0"));
    const QJsonObject r = audit(page, QStringLiteral("uu_envelope.dxf"));
    EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral(" = 0.0°")));
    shot(form.get(), QStringLiteral("uu_envelope"));
    page->TypeButton(1)->click();
    EXPECT_EQ(page->CurveCount(), 3);
    audit(page, QStringLiteral("uu_deviator.dxf"));
    shot(form.get(), QStringLiteral("uu_deviator"));
    page->TypeButton(0)->click();
    QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
    form->close();
  }
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select SZ_NGJNPSJ from SanZhou")), 0.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select SZ_NGJNPSL from SanZhou")), 80.0);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select SZ_NGJNPS_QDBXY from SanZhou")).toString(),
            QStringLiteral("80.00000,80.00000"));
}

TEST_F(TriaxialCurvePageTest, CdCurvesAndTheEffectiveEnvelope) {
  auto form = openCurves<CDlgSZGJPS>(kCD, 32820);
  CTriaxialCurvePage* page = form->CurvePage();
  ASSERT_NE(page->EnvelopeLine(0), nullptr);
  EXPECT_EQ(editText(form.get(), 1213), QStringLiteral("22.0"));
  EXPECT_EQ(editText(form.get(), 1214), QStringLiteral("27.0"));
  // The CD scroll bars are 1246 and 1247; the lower arrow of the cohesion raises the line.
  waitForRefreshTimers(form.get());
  form->ScrollBar(1247)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(editText(form.get(), 1214), QStringLiteral("27.1"));
  audit(page, QStringLiteral("cd_envelope.dxf"));
  shot(form.get(), QStringLiteral("cd_envelope"));
  for (int type = 1; type <= 3; ++type) {
    page->TypeButton(type)->click();
    EXPECT_EQ(page->CurveCount(), 3) << type;
    const QJsonObject r = audit(page, QStringLiteral("cd_%1.dxf").arg(type));
    // The legend names every pressure as its number.
    EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral("▲ ─  300kPa"))) << type;
    shot(form.get(), QStringLiteral("cd_type%1").arg(type));
  }
  // The ratio chart stores ratio - 1: (100 + 80) / 100 - 1.
  page->TypeButton(1)->click();
  QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(value(QStringLiteral("select SZ_GJPS_YLBY from SanZhou")).toString().section(QLatin1Char(','), 0, 1),
            QStringLiteral("0.00000,0.80000"));
  // Back on the record page the scroll bars rest and the calculate button shows.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
  waitForRefreshTimers(form.get());
  EXPECT_FALSE(form->ScrollBar(1246)->isEnabled());
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1094"))->isHidden());
}

TEST_F(TriaxialCurvePageTest, ThePageFollowsTheSpecimenAndReportsAFailedStore) {
  // A second specimen failing at 1.5 times the deviators: phi_cu 28.3, c_cu 35.9 kPa.
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 3.0, {QStringLiteral("SY_GJBP")});
  exec(QStringLiteral("insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_KXSYL,SZ_JQ_YLB,"
                      "SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY) select GCSY,'ZK2',SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,1.5 * SZ_JQ_YLC,"
                      "SZ_JQ_WY + 1.5 * SZ_JQ_YLC,SZ_JQ_KXSYL,SZ_JQ_YLB,SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY from SanZouGjNpsJq"));
  auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = form->CurvePage();
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
  // The page in front follows a step at once.
  form->MoveNextSpecimen();
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("28.3"));
  EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("35.9"));
  EXPECT_EQ(page->DrawnBorehole(), QStringLiteral("ZK2"));
  // Behind the record page it forgets, and draws once when shown again.
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
  form->MovePrevSpecimen();
  EXPECT_TRUE(page->DrawnBorehole().isEmpty());
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("22.0"));
  // Coming back for the same specimen keeps an unsaved adjustment.
  form->ScrollBar(1245)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("27.1"));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
  EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("27.1"));

  // A store the database refuses writes nothing of it and says so in the pane.
  exec(QStringLiteral("create trigger refuse before update of SZ_GJNPS_QDBXX on SanZhou begin select raise(abort, 'locked'); end"));
  pane.clear();
  QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
  EXPECT_TRUE(paneHas(QStringLiteral("SanZhou")));
  EXPECT_TRUE(paneHas(QStringLiteral("locked")));
  EXPECT_EQ(value(QStringLiteral("select count(*) from SanZhou where SZ_GJNPS_QDBXX is not null")).toInt(), 0);
  // The summary went in the same transaction: ZK1 keeps the 27.0 stored when it was left.
  EXPECT_STORED(value(QStringLiteral("select SZ_GJBPSL from SanZhou where ZKBH = 'ZK1'")), 27.0);
  exec(QStringLiteral("drop trigger refuse"));
}

// A fourth confining pressure (400 kPa) gets its markers like the others:
// its hollow symbol ○ is drawn as a circle at each of its points.
TEST_F(TriaxialCurvePageTest, TheFourthPressuresCurveHasItsMarkers) {
  const double strains[] = {1, 2, 4, 6};
  const double share[] = {0.4, 0.7, 0.9, 1.0};
  for (int k = 0; k < 4; ++k) {
    const double q = 560 * share[k], u = 160 * share[k];
    exec(QStringLiteral("insert into SanZouGjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_KXSYL,"
                        "SZ_JQ_YLB,SZ_JQ_YXYLH,SZ_JQ_YXYLC,SZ_JQ_SFFZ,SZ_JQ_SYCY) values (?,'ZK1','1',?,400,?,?,?,?,?,?,?,?,-1)"),
         {project, 20 + k, strains[k], q, 400 + q, u, 1.0 + q / (400 - u), 400 - u + q / 2.0, q / 2.0, k == 3 ? -1 : 0});
  }
  auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = form->CurvePage();
  page->TypeButton(4)->click();
  EXPECT_EQ(page->CurveCount(), 4);
  const QJsonObject r = audit(page, QStringLiteral("cu_four_pressures.dxf"));
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 4) << "the 400 kPa markers";
  EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral("○ ─  400kPa")));
  shot(form.get(), QStringLiteral("cu_four_pressures"));
}

// Without ticked failure points the envelope page draws nothing but says why;
// with one only, the pane says that two are needed.
TEST_F(TriaxialCurvePageTest, AnEnvelopePageWithoutFailurePointsSaysWhy) {
  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_SFFZ = 0"));
  auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = form->CurvePage();
  const QString why =
      QStringLiteral("三轴试验ZK1-1:没有破坏点,画不出摩尔圆和强度包线;请在试验记录表的试验数据表中,给每级围压勾选一条读数的\"破坏点\"(主应力差须已算出)");
  EXPECT_EQ(page->MissingText(), why);
  EXPECT_TRUE(paneHas(why));
  EXPECT_EQ(page->EnvelopeLine(0), nullptr);
  const QJsonObject r = audit(page, QStringLiteral("cu_no_failure.dxf"));
  EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral("三轴试验ZK1-1:没有破坏点,画不出摩尔圆和强度包线;")))
      << "the page shows it";
  shot(form.get(), QStringLiteral("cu_no_failure"));

  exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_SFFZ = -1 where SYXH = 4"));
  OutputMessage(QString());
  page->Redraw();
  EXPECT_TRUE(paneHas(QStringLiteral("三轴试验ZK1-1:只有围压100kPa一级有破坏点,至少要两级围压的破坏点才能画强度包线")));
  // The deviator curves need computed readings.
  exec(QStringLiteral("delete from SanZouGjNpsJq"));
  page->TypeButton(4)->click();
  EXPECT_TRUE(page->MissingText().contains(QStringLiteral("试验数据表中没有算出轴向应变和主应力差的读数,画不出主应力差与轴向应变关系曲线")))
      << page->MissingText().toStdString();
}

// Ticking a failure point on the record page draws the envelope anew from the
// ticked circles when the curve page is shown again, also over a stored line:
// the 300 kPa stage failing at 200 kPa deviator, once ticked, tilts the UU
// envelope of the two 80 kPa circles.
TEST_F(TriaxialCurvePageTest, UuEnvelopeFollowsTheTickedFailurePoints) {
  exec(QStringLiteral("update SanZouNgjNpsJq set SZ_JQ_YLC = 200, SZ_JQ_DYL = 500, SZ_JQ_SFFZ = 0 where SYXH = 12"));
  auto form = openCurves<CDlgSZNGJNPS>(kUU, 32818);
  CTriaxialCurvePage* page = form->CurvePage();
  ASSERT_NE(page->EnvelopeLine(0), nullptr);
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("0.0"));
  QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::RecordPageIndex));
  ASSERT_TRUE(form->RecordPage()->SelectTab(form->Method().shearTab()));
  CDataGrid* g = form->m_pGrid;
  int row = -1;
  for (int i = 0; i < g->RecordCount(); ++i)
    if (g->Column(QStringLiteral("SYXH")).CellValue(i).toInt() == 12) row = i;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(tick(g, row, QStringLiteral("SZ_JQ_SFFZ")));
  ASSERT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
  ASSERT_NE(page->EnvelopeLine(0), nullptr);
  EXPECT_NE(editText(form.get(), 1211), QStringLiteral("0.0"));
  EXPECT_NE(editText(form.get(), 1212), QStringLiteral("80.0"));
  shot(form.get(), QStringLiteral("uu_envelope_ticked"));
  form->close();
  EXPECT_EQ(
      valueAfterRestart(QStringLiteral("select SZ_JQ_SFFZ || '/' || SZ_JQ_DYL from SanZouNgjNpsJq where SYXH = 12"))
          .toString(),
      QStringLiteral("-1/500.0"));
}

// A steep envelope (failure deviators 400, 700, 1000 kPa: phi_cu 36.9, c_cu
// 25 kPa) reaches far above the chart at the largest circle: it is drawn
// only inside the chart's frame, and its strength stays that of the line.
TEST_F(TriaxialCurvePageTest, EnvelopeLinesAreDrawnInsideTheChartFrame) {
  const double deviators[] = {400, 700, 1000};
  for (int i = 0; i < 3; ++i)
    exec(QStringLiteral("update SanZouGjNpsJq set SZ_JQ_YLC = ?, SZ_JQ_DYL = SZ_JQ_WY + ? where SYXH = ?"),
         {deviators[i], deviators[i], 4 * (i + 1)});
  auto form = openCurves<CDlgSZGJNPS>(kCU, 32819);
  CTriaxialCurvePage* page = form->CurvePage();
  ASSERT_TRUE(page->Chart().drawn);
  for (int slot : {0, 1}) {
    const CTriaxialEnvelopeLine* line = page->EnvelopeLine(slot);
    ASSERT_NE(line, nullptr) << slot;
    ASSERT_NE(line->Picture(), nullptr) << slot;
    const CFRect r = line->Picture()->GetFRect();
    EXPECT_LE(r.top, page->Chart().height * 1.02) << slot;
    EXPECT_GE(r.bottom, -page->Chart().height * 0.02) << slot;
  }
  EXPECT_EQ(editText(form.get(), 1211), QStringLiteral("36.9"));
  EXPECT_EQ(editText(form.get(), 1212), QStringLiteral("25.0"));
  shot(form.get(), QStringLiteral("cu_envelope_steep"));
}
