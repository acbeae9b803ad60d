// The expansive-soil forms on a real project database, driven as a
// technician drives them: free swell determinations with their averages,
// differences and warning colours; swelling pressure into the summary; the
// swelling ratio under load corrected by the chosen consolidometer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/CPEDAApp.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/collapse/CDlgPzl.h"
#include "peda/forms/collapse/CDlgSSSY.h"
#include "peda/forms/collapse/CDlgYHZPZL.h"
#include "peda/forms/collapse/CDlgZYPZL.h"
#include "peda/forms/collapse/CollapseTestSupport.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/StoredResults.h"
#include "peda/project/CDlgGrid.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/draw/EzdxfCheck.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {
class ExpansiveFormsTest : public FormTest {
 protected:
  ExpansiveFormsTest() : FormTest(QStringLiteral("P-2"), QStringLiteral("膨胀土工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    for (const char* s : {"1", "2"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_PZT")});
      exec(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1',?)"), {project, QString::fromLatin1(s)});
    }
  }

  template <class Form>
  std::unique_ptr<Form> open(const QString& title, unsigned command) {
    return FormTest::open<Form>(title, command, QSize(1200, 760));
  }
};
}  // namespace

TEST_F(ExpansiveFormsTest, FreeSwellAveragesDifferencesAndWarnings) {
  auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);  // one first determination per specimen
  boxes.expect(QStringLiteral("确认是否要为每个试样中插入一行?"), IDYES);
  ASSERT_TRUE(form->OnInsertRowAll());
  ASSERT_EQ(g->RecordCount(), 4);
  // Specimen 1: 30.0 and 36.0 (difference 6 below an average of 60: warned); specimen 2: 62.0 and 68.0 (not).
  const struct {
    const char* specimen;
    int number;
    const char* initial;
    const char* swollen;
    double ratio;
  } rows[] = {{"1", 1, "10", "13", 30.0}, {"1", 2, "10", "13.6", 36.0}, {"2", 1, "10", "16.2", 62.0}, {"2", 2, "10", "16.8", 68.0}};
  for (const auto& r : rows) {
    const int row = rowOf(g, r.specimen, r.number);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(type(g, row, QStringLiteral("CSTJ"), QString::fromLatin1(r.initial)));
    ASSERT_TRUE(type(g, row, QStringLiteral("PZTJ"), QString::fromLatin1(r.swollen)));
    EXPECT_NEAR(cell(g, row, "ZYPZL").toDouble(), r.ratio, 1e-9) << r.specimen << r.number;
  }
  // Reversed volumes are refused and leave the ratio.
  ASSERT_TRUE(type(g, rowOf(g, "1", 1), QStringLiteral("CSTJ"), QStringLiteral("20")));
  EXPECT_TRUE(paneHas(QStringLiteral("初始体积大于膨胀体积")));
  EXPECT_NEAR(cell(g, rowOf(g, "1", 1), "ZYPZL").toDouble(), 30.0, 1e-9);
  ASSERT_TRUE(type(g, rowOf(g, "1", 1), QStringLiteral("CSTJ"), QStringLiteral("10")));
  ASSERT_TRUE(form->OnCalculate());
  for (const char* s : {"1", "2"}) {
    const double avg = QLatin1String(s) == QLatin1String("1") ? 33.0 : 65.0;
    for (int n : {1, 2}) {
      EXPECT_NEAR(cell(g, rowOf(g, s, n), "PJZ").toDouble(), avg, 1e-9);
      EXPECT_NEAR(cell(g, rowOf(g, s, n), "PXC").toDouble(), 6.0, 1e-9);
    }
  }
  // The difference cell as the grid asks for its style: coloured for specimen 1 only.
  const int pxc = g->ColumnIndex(QStringLiteral("PXC"));
  CGridStyle warned, plain;
  emit g->fetchCellStyle(g->RowBookmark(rowOf(g, "1", 1)), pxc, &warned);
  emit g->fetchCellStyle(g->RowBookmark(rowOf(g, "2", 1)), pxc, &plain);
  EXPECT_EQ(warned.background, g_clrPxcBack);
  EXPECT_EQ(warned.foreground, g_clrPxcFore);
  EXPECT_FALSE(plain.background.isValid());
  shot(form.get(), QStringLiteral("expansive_free_swell_warned.png"));
  // A determination taken out: the average is the other one's, the difference 0.
  exec(QStringLiteral("update PengZhangTuZYPZL set SFCY = 0 where SYBH = '1' and SYXH = 2"));
  ASSERT_TRUE(form->OnCalculate());
  EXPECT_NEAR(cell(g, rowOf(g, "1", 2), "PJZ").toDouble(), 30.0, 1e-9);
  EXPECT_NEAR(cell(g, rowOf(g, "1", 2), "PXC").toDouble(), 0.0, 1e-9);
  // A row inserted after the first determination becomes number 2; the old second becomes 3.
  ASSERT_TRUE(g->SetCurrentCell(rowOf(g, "1", 1), 0));
  ASSERT_TRUE(form->OnInsertRowCurrent());
  EXPECT_EQ(value(QStringLiteral("select count(*) from PengZhangTuZYPZL where SYBH = '1' and SYXH = 3 and CSTJ = 10")).toInt(), 1);
  EXPECT_EQ(value(QStringLiteral("select count(*) from PengZhangTuZYPZL where SYBH = '1' and SYXH = 2 and CSTJ is null")).toInt(), 1);
  shot(form.get(), QStringLiteral("expansive_free_swell.png"));
  // Closing writes every specimen's average into the summary.
  form.reset();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZYPZL from PengZhangTu where SYBH = '1'")).toDouble(), 30.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select ZYPZL from PengZhangTu where SYBH = '2'")).toDouble(), 65.0);
}

TEST_F(ExpansiveFormsTest, FreeSwellMeansReachTheOpenSummaryAtOnce) {
  CMainFrame frame;
  t.app().setMainFrame(&frame);
  struct Detach {
    PedaTestApp& t;
    ~Detach() { t.app().setMainFrame(nullptr); }
  } detach{t};
  frame.resize(1400, 900);
  frame.show();
  RegisterAllForms();
  ASSERT_TRUE(frame.OnCommand(32956));  // the expansive-soil summary, open before the test
  CChildFrame* summaryFrame = frame.ActiveChildFrame();
  auto* summary = qobject_cast<CDlgGrid*>(summaryFrame->formWidget());
  ASSERT_NE(summary, nullptr);
  CDataGrid* sg = summary->m_pGrid;
  ASSERT_EQ(sg->RecordCount(), 2);
  const int mean = sg->ColumnIndex(QStringLiteral("ZYPZL"));
  ASSERT_GE(mean, 0);
  ASSERT_TRUE(sg->SetCurrentCell(1, mean));  // the technician stands on specimen 2

  ASSERT_TRUE(frame.OnCommand(32951));
  CChildFrame* swellFrame = frame.ActiveChildFrame();
  auto* swell = qobject_cast<CDlgZYPZL*>(swellFrame->formWidget());
  ASSERT_NE(swell, nullptr);
  CDataGrid* g = swell->m_pGrid;
  const struct {
    const char* specimen;
    const char* swollen;
  } volumes[] = {{"1", "13"}, {"2", "16.2"}};
  for (const auto& v : volumes) {
    ASSERT_TRUE(type(g, rowOf(g, v.specimen, 1), QStringLiteral("CSTJ"), QStringLiteral("10")));
    ASSERT_TRUE(type(g, rowOf(g, v.specimen, 1), QStringLiteral("PZTJ"), QString::fromLatin1(v.swollen)));
  }
  ASSERT_TRUE(swell->OnCalculate());
  QApplication::processEvents();
  // The means are in the summary grid while the free swell form is still open.
  EXPECT_EQ(sg->Column(mean).CellText(0), QStringLiteral("30"));
  EXPECT_EQ(sg->Column(mean).CellText(1), QStringLiteral("62"));
  EXPECT_EQ(sg->CurrentRow(), 1) << "the summary stays on its row";
  EXPECT_EQ(sg->CurrentColumn(), mean);
  shot(swell, QStringLiteral("expansive_free_swell_with_summary_open.png"));

  // Results stored while a number is being typed in the summary do not
  // take it away; they show once the row is written.
  frame.mdiArea()->setActiveSubWindow(summaryFrame);
  const int instrument = sg->ColumnIndex(QStringLiteral("PZ_YQBH"));
  ASSERT_GE(instrument, 0);
  ASSERT_TRUE(sg->SetCurrentCell(0, instrument));
  sg->SetEditActive(true);
  ASSERT_TRUE(sg->IsEditActive());
  sg->SetEditText(QStringLiteral("YQ-7"));
  exec(QStringLiteral("update PengZhangTu set ZYPZL = 40 where GCSY = ? and SYBH = '1'"), {project});
  QApplication::processEvents();
  EXPECT_EQ(sg->EditText(), QStringLiteral("YQ-7"));
  EXPECT_EQ(sg->Column(mean).CellText(0), QStringLiteral("30")) << "not read again under the edit";
  ASSERT_TRUE(sg->Update());
  QApplication::processEvents();
  EXPECT_EQ(sg->Column(mean).CellText(0), QStringLiteral("40"));
  EXPECT_EQ(sg->Column(instrument).CellText(0), QStringLiteral("YQ-7"));
  EXPECT_EQ(value(QStringLiteral("select PZ_YQBH from PengZhangTu where SYBH = '1'")).toString(), QStringLiteral("YQ-7"));

  // Closing the free swell form with nothing typed writes nothing: the
  // summary, now the active form, keeps what was typed there.
  ASSERT_TRUE(swellFrame->close());
  QApplication::processEvents();
  EXPECT_EQ(frame.ActiveChildFrame(), summaryFrame);
  EXPECT_EQ(sg->Column(mean).CellText(0), QStringLiteral("40"));
  EXPECT_EQ(sg->Column(mean).CellText(1), QStringLiteral("62"));
  shot(summary, QStringLiteral("expansive_summary_after_free_swell.png"));
  for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
  QApplication::processEvents();
}

TEST_F(ExpansiveFormsTest, SwellingPressureGoesToTheSummaryOfEachSpecimenThatHasOne) {
  t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 3.0, {QStringLiteral("SY_PZT")});  // no summary row
  auto form = open<CDlgPzl>(QStringLiteral("膨胀力"), 32954);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 3);
  const char* loads[3][2] = {{"12", "30"}, {"45", "50"}, {"40", "30"}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(type(g, i, QStringLiteral("PHHZ"), QString::fromLatin1(loads[i][0])));
    ASSERT_TRUE(type(g, i, QStringLiteral("SYMJ"), QString::fromLatin1(loads[i][1])));
  }
  EXPECT_NEAR(cell(g, 0, "PZL").toDouble(), 4.0, 1e-9);
  EXPECT_NEAR(cell(g, 1, "PZL").toDouble(), 9.0, 1e-9);
  // A zero area leaves the pressure empty and says why.
  ASSERT_TRUE(type(g, 1, QStringLiteral("SYMJ"), QStringLiteral("0")));
  EXPECT_TRUE(cell(g, 1, "PZL").isNull());
  EXPECT_TRUE(paneHas(QStringLiteral("试样面积为0")));
  ASSERT_TRUE(type(g, 1, QStringLiteral("SYMJ"), QStringLiteral("50")));
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select PZ_PZL from PengZhangTu where SYBH = '1'")).toDouble(), 4.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select PZ_PZL from PengZhangTu where SYBH = '2'")).toDouble(), 9.0);
  EXPECT_TRUE(paneHas(QStringLiteral("ZK2-1")));
  // Not included: the summary's pressure is cleared.
  exec(QStringLiteral("update PengZhangTuPZL set SFCY = 0 where SYBH = '2' and ZKBH = 'ZK1'"));
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_TRUE(value(QStringLiteral("select PZ_PZL from PengZhangTu where SYBH = '2'")).isNull());
  shot(form.get(), QStringLiteral("expansive_pressure.png"));
}

TEST_F(ExpansiveFormsTest, SwellingRatioUnderLoadWithTheChosenConsolidometer) {
  CADODataBase& cfg = theApp().m_dbConfig;
  ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into GJYQ (GJYQ_YQBH,PZBZ) values ('U1',0)")));
  ASSERT_TRUE(cfg.Execute(QStringLiteral("insert into GJYQ_JZBX (GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,PZBZ) values "
                                         "('U1',200,0.12,0),('U1',0,0,0),('U1',100,0.08,0),('U1',50,9,1)")));
  exec(QStringLiteral("update PengZhangTu set PZ_YQBH = 'U1', PZ_YQJZYL = '0.00000,100.00000,200.00000', PZ_YQJZBX = '0.00000,0.08000,0.12000' where SYBH = '1'"));
  auto form = open<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955);
  // The specimen's own instrument and its calibration of set 0, in pressure order.
  EXPECT_EQ(form->InstrumentCombo()->currentText(), QStringLiteral("U1"));
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 4);  // the series 25, 50, 100, 200 kPa
  const double deformation[4] = {2.0, 4.0, 8.0, 12.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(cell(g, i, "YQDS").toDouble(), deformation[i], 1e-9) << i;
  EXPECT_EQ(cell(g, 1, "SFBC").toInt(), -1);
  EXPECT_EQ(cell(g, 0, "SFBC").toInt(), 0);
  // Readings: (412 + 18 - 150)/20 = 14.0 at 100 kPa with its 8.0 → (412 + 8 - 150)/20 = 13.5.
  const char* readings[4][2] = {{"100", "420"}, {"120", "400"}, {"150", "412"}, {"160", "300"}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(type(g, i, QStringLiteral("SYDS"), QString::fromLatin1(readings[i][0])));
    ASSERT_TRUE(type(g, i, QStringLiteral("PZDS"), QString::fromLatin1(readings[i][1])));
  }
  EXPECT_NEAR(cell(g, 2, "YLPZL").toDouble(), 13.5, 1e-9);
  EXPECT_NEAR(cell(g, 3, "YLPZL").toDouble(), 7.6, 1e-9);
  // A ratio typed over stands until a reading of its row is edited again.
  ASSERT_TRUE(type(g, 2, QStringLiteral("YLPZL"), QStringLiteral("14.0")));
  EXPECT_NEAR(cell(g, 2, "YLPZL").toDouble(), 14.0, 1e-9);
  ASSERT_TRUE(type(g, 2, QStringLiteral("PZDS"), QStringLiteral("402")));
  EXPECT_NEAR(cell(g, 2, "YLPZL").toDouble(), 13.0, 1e-9);
  ASSERT_TRUE(type(g, 2, QStringLiteral("PZDS"), QStringLiteral("412")));
  EXPECT_NEAR(cell(g, 2, "YLPZL").toDouble(), 13.5, 1e-9);
  ASSERT_NE(form->Curve(), nullptr);
  // A fourth marked row is refused.
  bool cancel = false;
  ASSERT_TRUE(g->SetCurrentCell(0, g->ColumnIndex(QStringLiteral("SFBC"))));
  form->OnGridBeforeColEdit(form->m_pGrid, 0, g->ColumnIndex(QStringLiteral("SFBC")), 0, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(paneHas(swellcalc::msg::kTooManyMarked));
  // Another instrument rewrites every row's deformation at its own pressure, a row at 12.5 kPa too.
  exec(QStringLiteral("insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SJYL,SFCY,SFBC,CSGD) values (?,'ZK1','1',12.5,-1,0,20)"), {project});
  form->InstrumentCombo()->setCurrentText(QStringLiteral("GJ01"));
  form->OnSelectInstrument();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select YQDS from PengZhangTuYHZPZL where SJYL = 12.5")).toDouble(), 0.4);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select YQDS from PengZhangTuYHZPZL where SJYL = 100")).toDouble(), 1.8);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select YLPZL from PengZhangTuYHZPZL where SJYL = 100")).toDouble(), 13.2);
  // The summary takes the three marked pairs, the instrument and the curve.
  form->OnCompute();
  EXPECT_TRUE(form->SaveSummary());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select PZ_YL1 from PengZhangTu where SYBH = '1'")).toDouble(), 50.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select PZ_YL3 from PengZhangTu where SYBH = '1'")).toDouble(), 200.0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select PZ_YLPZL2 from PengZhangTu where SYBH = '1'")).toDouble(), 13.2);
  EXPECT_EQ(value(QStringLiteral("select PZ_YQBH from PengZhangTu where SYBH = '1'")).toString(), QStringLiteral("GJ01"));
  EXPECT_FALSE(value(QStringLiteral("select PZ_YHZCtrlX from PengZhangTu where SYBH = '1'")).toString().isEmpty());
  // The chart reads clean in ezdxf.
  CDXF_3D picture;
  picture.InsertDxf(form->Drawing(), 0.0f, 0.0f);
  ASSERT_TRUE(form->Curve()->DrawDxf(&picture));
  QJsonObject r;
  ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, QStringLiteral("swell.dxf"), &r));
  EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral("膨胀率与压力关系曲线")));
  // Ratios up to 14 %: gridlines every 10 % from -10 to 30, each with its value.
  for (const char* label : {"-10", "0", "10", "20", "30"})
    EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QString::fromLatin1(label))) << label;
  shot(form.get(), QStringLiteral("expansive_under_load.png"));
  // The next specimen names no instrument: the list keeps the choice.
  form->MoveNextSpecimen();
  EXPECT_EQ(form->InstrumentCombo()->currentText(), QStringLiteral("GJ01"));
}

// Readings typed into an empty shrinkage grid are numbered 1, 2, … as in
// every other grid.
TEST_F(ExpansiveFormsTest, ShrinkageReadingsAreNumberedFromOne) {
  auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 0);
  for (const char* reading : {"110", "140"}) {
    const int r = newRow(g);
    ASSERT_TRUE(type(g, r, QStringLiteral("LBDS"), QString::fromLatin1(reading)));
  }
  ASSERT_TRUE(g->Update());
  form.reset();
  EXPECT_EQ(
      valueAfterRestart(
          QStringLiteral(
              "select group_concat(SYXH || ':' || cast(LBDS as integer), ' ') from (select SYXH, LBDS from ShouSuoRec "
              "where SYBH = '1' order by SYXH)"))
          .toString(),
      QStringLiteral("1:110 2:140"));
}

// A moisture content no soil has (the mass of a reading typed with a digit
// too many) is named with the specimen and the reading, and kept as the
// readings give it; the line goes once the mass is put right.
TEST_F(ExpansiveFormsTest, ShrinkageNamesAnImpossibleMoistureUntilItIsPutRight) {
  auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
  CDataGrid* g = form->m_pGrid;
  form->Edit(1276)->setText(QStringLiteral("100"));
  const QString line = QStringLiteral("收缩试验:试样ZK1-1第1条记录的含水率1057.9%超出合理范围(0~500%),请检查");
  const int r = newRow(g);
  ASSERT_TRUE(type(g, r, QStringLiteral("SYZL"), QStringLiteral("1157.9")));
  ASSERT_TRUE(g->Update());
  EXPECT_DOUBLE_EQ(cell(g, 0, "HSL").toDouble(), 1057.9);
  EXPECT_EQ(pane.count(line), 1) << pane.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(type(g, 0, QStringLiteral("SYZL"), QStringLiteral("115.79")));
  ASSERT_TRUE(g->Update());
  EXPECT_DOUBLE_EQ(cell(g, 0, "HSL").toDouble(), 15.8);
  EXPECT_FALSE(paneHas(QStringLiteral("超出合理范围"))) << pane.join(QLatin1Char('\n')).toStdString();
}

// A result typed over its computed value (a ratio or a shrinkage worked out
// on the paper sheet) is kept and stored; an edit of a reading of its row
// computes it again.
TEST_F(ExpansiveFormsTest, ATypedSwellOrShrinkageStandsUntilAReadingOfItsRowIsEdited) {
  struct Case {
    const char* reading;
    const char* first;  // the reading as first typed
    const char* result;
    double computed;  // from the first reading
    const char* typed;
    const char* second;  // the reading edited
    double recomputed;
  };
  {
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    CDataGrid* g = form->m_pGrid;
    const int row = rowOf(g, "1", 1);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(type(g, row, QStringLiteral("CSTJ"), QStringLiteral("10")));
    const Case c{"PZTJ", "13", "ZYPZL", 30.0, "31.5", "13.6", 36.0};
    ASSERT_TRUE(type(g, row, QLatin1String(c.reading), QLatin1String(c.first)));
    EXPECT_NEAR(cell(g, row, c.result).toDouble(), c.computed, 1e-9);
    ASSERT_TRUE(type(g, row, QLatin1String(c.result), QLatin1String(c.typed)));
    ASSERT_TRUE(!g->DataChanged() || g->Update());
    EXPECT_NEAR(cell(g, row, c.result).toDouble(), 31.5, 1e-9);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select ZYPZL from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1")).toDouble(), 31.5);
    ASSERT_TRUE(type(g, row, QLatin1String(c.reading), QLatin1String(c.second)));
    EXPECT_NEAR(cell(g, row, c.result).toDouble(), c.recomputed, 1e-9);
  }
  auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
  CDataGrid* g = form->m_pGrid;
  form->Edit(1274)->setText(QStringLiteral("1.5"));
  form->Edit(1276)->setText(QStringLiteral("100"));
  const int row = newRow(g);
  for (const Case& c :
       {Case{"LBDS", "250", "XSL", 5.0, "5.25", "270", 6.0}, Case{"SYZL", "120", "HSL", 20.0, "19.5", "125", 25.0}}) {
    SCOPED_TRACE(c.result);
    ASSERT_TRUE(type(g, row, QLatin1String(c.reading), QLatin1String(c.first)));
    ASSERT_TRUE(!g->DataChanged() || g->Update());
    EXPECT_DOUBLE_EQ(cell(g, row, c.result).toDouble(), c.computed);
    ASSERT_TRUE(type(g, row, QLatin1String(c.result), QLatin1String(c.typed)));
    ASSERT_TRUE(!g->DataChanged() || g->Update());
    EXPECT_DOUBLE_EQ(cell(g, row, c.result).toDouble(), QString::fromLatin1(c.typed).toDouble());
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select %1 from ShouSuoRec where SYBH = '1' and SYXH = 1").arg(QLatin1String(c.result)))
            .toDouble(),
        QString::fromLatin1(c.typed).toDouble());
    ASSERT_TRUE(type(g, row, QLatin1String(c.reading), QLatin1String(c.second)));
    ASSERT_TRUE(!g->DataChanged() || g->Update());
    EXPECT_DOUBLE_EQ(cell(g, row, c.result).toDouble(), c.recomputed);
  }
}

TEST_F(ExpansiveFormsTest, ShrinkageFitGivesCoefficientLimitAndVolumetricShrinkage) {
  // Readings of a specimen with the initial dial reading 1.00 mm and 100 g of dry soil:
  // linear shrinkage 0.3 % per % of moisture down to 20 %, then flattening at 5.6 %.
  const int lbds[] = {110, 140, 170, 200, 210, 212}, mass[] = {135, 130, 125, 120, 115, 110};
  for (int i = 0; i < 6; ++i)
    exec(QStringLiteral("insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,SFCY,SFNH) values (?,'ZK1','1',?,?,?,-1,-1)"),
         {project, i + 1, lbds[i], mass[i]});
  auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 6);
  form->Edit(1274)->setText(QStringLiteral("1.00"));
  form->Edit(1276)->setText(QStringLiteral("100"));
  form->Edit(1180)->setText(QStringLiteral("20"));
  form->RecalcAllRows();
  form->RebuildFromReadings();
  EXPECT_NEAR(cell(g, 0, "XSL").toDouble(), 0.5, 1e-9);
  EXPECT_NEAR(cell(g, 5, "HSL").toDouble(), 10.0, 1e-9);
  EXPECT_EQ(form->Edit(1287)->text(), QStringLiteral("0.30"));
  EXPECT_EQ(form->Edit(1122)->text(), QStringLiteral("18.0"));
  EXPECT_NEAR(form->HeldIntercept(), 36.667, 1e-3);
  // An edited reading moves the chart at once: the new value is a point of the curve.
  ASSERT_TRUE(type(g, 5, QStringLiteral("LBDS"), QStringLiteral("214")));
  EXPECT_NEAR(cell(g, 5, "XSL").toDouble(), 5.7, 1e-9);
  ASSERT_NE(form->Curve(), nullptr);
  bool found = false;
  for (const CFPoint& p : form->Curve()->ControlPoints()) found = found || std::fabs(p.y - 11.4f) < 1e-4f;
  EXPECT_TRUE(found);
  EXPECT_EQ(form->Edit(1122)->text(), QStringLiteral("17.7"));  // the limit line rose with it
  // Dragging the fitted line's upper end changes the coefficient at once.
  CLineElement* fit = form->shrinkageElement(ShrinkageHost::FitLine);
  ASSERT_NE(fit, nullptr);
  CGraphWnd& w = form->GraphWnd();
  w.Select(fit);
  ASSERT_TRUE(w.BeginGripDrag(fit->m_ptEnd));
  ASSERT_TRUE(w.MoveGripDrag(CFPoint(fit->m_ptEnd.x + 2.0f, fit->m_ptEnd.y, 0.0f)));
  w.EndGripDrag();
  EXPECT_NE(form->Edit(1287)->text(), QStringLiteral("0.30"));
  const QString dragged = form->Edit(1287)->text();
  // The oven-dried specimen: 1.8 cm high, 5.6 cm across.
  form->Edit(1278)->setText(QStringLiteral("1.8"));
  form->Edit(1280)->setText(QStringLiteral("5.6"));
  QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  EXPECT_EQ(form->Edit(1283)->text(), QStringLiteral("26.1"));
  EXPECT_EQ(form->Edit(1287)->text(), QStringLiteral("0.30"));  // the held result of the fit
  form->showCoefficient(dragged);
  // The chart reads clean in ezdxf.
  CDXF_3D picture;
  picture.InsertDxf(form->Drawing(), 0.0f, 0.0f);
  ASSERT_TRUE(form->Curve()->DrawDxf(&picture));
  ASSERT_TRUE(fit->DrawDxf(&picture));
  QJsonObject r;
  ASSERT_NO_FATAL_FAILURE(readBackDxf(picture, QStringLiteral("shrink.dxf"), &r));
  EXPECT_TRUE(r.value(QStringLiteral("texts")).toArray().contains(QStringLiteral("线缩率与含水率关系曲线")));
  shot(form.get(), QStringLiteral("expansive_shrinkage.png"));
  // Leaving stores results, inputs and the curve (y as the real linear shrinkage).
  form->MoveNextSpecimen();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SS_SSXS from PengZhangTu where SYBH = '1'")).toDouble(), dragged.toDouble());
  EXPECT_DOUBLE_EQ(value(QStringLiteral("select SS_TSL from PengZhangTu where SYBH = '1'")).toDouble(), 26.1);
  EXPECT_EQ(value(QStringLiteral("select SS_GTZL from PengZhangTu where SYBH = '1'")).toString(), QStringLiteral("100"));
  EXPECT_TRUE(value(QStringLiteral("select SS_CtrlY from PengZhangTu where SYBH = '1'")).toString().startsWith(QStringLiteral("0.50,")));
  // A restart restores the lines from the stored results instead of fitting.
  form.reset();
  exec(QStringLiteral("update PengZhangTu set SS_SSXS = 0.3, SS_SX = 17.7 where SYBH = '1'"));
  auto again = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
  EXPECT_EQ(again->Edit(1287)->text(), QStringLiteral("0.30"));
  EXPECT_EQ(again->Edit(1283)->text(), QStringLiteral("26.1"));
  ASSERT_NE(again->shrinkageElement(ShrinkageHost::FitLine), nullptr);
  EXPECT_NEAR(again->shrinkageElement(ShrinkageHost::FitLine)->m_ptStart.x, 36.667f, 1e-2);
  // A fit that cannot be formed clears the results, and the summary with them.
  exec(QStringLiteral("update ShouSuoRec set SFNH = 0 where SYXH > 1"));
  CPEDAFormView* view = again.get();
  view->RefreshGrid();
  again->RebuildFromReadings();
  EXPECT_EQ(again->Edit(1287)->text(), QString());
  EXPECT_EQ(again->shrinkageElement(ShrinkageHost::FitLine), nullptr);
  EXPECT_TRUE(again->SaveSummary());
  EXPECT_TRUE(value(QStringLiteral("select SS_SSXS from PengZhangTu where SYBH = '1'")).isNull());
  EXPECT_TRUE(value(QStringLiteral("select SS_JQ from PengZhangTu where SYBH = '1'")).isNull());
}

// A specimen's free swell average is never left from before its
// determinations changed: closing stores it as 计算平均值和平行差 gives it,
// and that command then finds nothing to change.
TEST_F(ExpansiveFormsTest, TheFreeSwellAverageFollowsAVolumeCorrectedAfterItWasComputed) {
  exec(QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SFCY,SNBH,CSTJ,PZTJ,ZYPZL) values "
                      "(1,?,'ZK1','1',-1,'1',10,13,30),(2,?,'ZK1','1',-1,'1',10,13.6,36)"),
       {project, project});
  const QString stored = QStringLiteral(
      "select (select group_concat(SYXH || ':' || ZYPZL || ':' || PJZ || ':' || PXC, ' ') from PengZhangTuZYPZL where SYBH = '1') "
      "|| ' | ' || (select ZYPZL from PengZhangTu where SYBH = '1')");
  {
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    ASSERT_TRUE(form->OnCalculate());
  }
  ASSERT_EQ(valueAfterRestart(stored).toString().toStdString(), "1:30.0:33.0:6.0 2:36.0:33.0:6.0 | 33.0");
  {
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    ASSERT_TRUE(type(form->m_pGrid, rowOf(form->m_pGrid, "1", 2), QStringLiteral("PZTJ"), QStringLiteral("14.6")));
  }
  EXPECT_EQ(valueAfterRestart(stored).toString().toStdString(), "1:30.0:38.0:16.0 2:46.0:38.0:16.0 | 38.0");
  {
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    ASSERT_TRUE(form->OnCalculate());
  }
  EXPECT_EQ(valueAfterRestart(stored).toString().toStdString(), "1:30.0:38.0:16.0 2:46.0:38.0:16.0 | 38.0");
}

// The shrinkage results follow an input changed alone (the oven-dried
// height, the fit threshold), whether it is left with the cursor or the form
// is closed on it; 计算 then finds nothing to change.
TEST_F(ExpansiveFormsTest, ShrinkageResultsFollowTheHeightAndTheFitThreshold) {
  const int lbds[] = {110, 140, 170, 200, 210, 212}, mass[] = {135, 130, 125, 120, 115, 110};
  for (int i = 0; i < 6; ++i)
    exec(QStringLiteral("insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH) values (?,'ZK1','1',?,?,?,?,?,-1,-1)"),
         {project, i + 1, lbds[i], mass[i], (lbds[i] - 100) / 20.0, mass[i] - 100.0});
  exec(QStringLiteral("update PengZhangTu set SS_LBDS = '1.00', SS_GTZL = '100', SS_HGGD = '1.8', SS_HGZJ = '5.6', SS_JXHSL = '20' "
                      "where SYBH = '1'"));
  const QString stored = QStringLiteral(
      "select printf('%.1f %.2f %.1f', SS_TSL, SS_SSXS, SS_SX) from PengZhangTu where ZKBH = 'ZK1' and SYBH = '1'");
  {
    auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  }
  ASSERT_EQ(valueAfterRestart(stored).toString().toStdString(), "26.1 0.30 18.0");
  struct Case {
    int edit;
    const char* text;
    bool leftWithTheCursor;
    const char* due;
  } cases[] = {
      {1278, "1.9", false, "22.0 0.30 18.0"},
      {1278, "1.8", true, "26.1 0.30 18.0"},
      {1180, "15", false, "26.1 0.26 16.2"},
      {1180, "20", true, "26.1 0.30 18.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.edit).arg(QLatin1String(c.text)).toStdString());
    {
      auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
      form->Edit(c.edit)->setText(QLatin1String(c.text));
      if (c.leftWithTheCursor) {
        emit form->Edit(c.edit)->editingFinished();
        EXPECT_EQ((form->Edit(1283)->text() + QLatin1Char(' ') + form->Edit(1287)->text() + QLatin1Char(' ') +
                   form->Edit(1122)->text())
                      .toStdString(),
                  c.due);
      }
    }
    EXPECT_EQ(valueAfterRestart(stored).toString().toStdString(), c.due);
    {
      auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
      QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    }
    EXPECT_EQ(valueAfterRestart(stored).toString().toStdString(), c.due);
  }
}

namespace {
// One way an input of a worked case is changed, on the open form.
template <class Form>
struct ExpansivePath {
  const char* name;
  std::function<void(Form&)> change;
  const char* due = nullptr;  // a part of what is stored after the change
};
}  // namespace

class ExpansiveResultsFollowTest : public ExpansiveFormsTest {
 protected:
  // For every path: the worked case entered and computed, the one input
  // changed and the form closed; what is stored then differs from the worked
  // case and is what the form's own computation gives on the next opening.
  template <class Form>
  void sweep(const QString& title, unsigned command, const QString& storedSql, const std::function<void()>& worked,
             const std::function<void(Form&)>& compute, const std::vector<ExpansivePath<Form>>& paths) {
    for (const ExpansivePath<Form>& path : paths) {
      SCOPED_TRACE(path.name);
      for (const char* table : {"PengZhangTuYHZPZL", "PengZhangTuZYPZL", "PengZhangTuPZL", "ShouSuoRec"})
        exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
      exec(QStringLiteral("delete from PengZhangTu"));
      for (const char* s : {"1", "2"})
        exec(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1',?)"), {project, QString::fromLatin1(s)});
      worked();
      const std::string before = valueAfterRestart(storedSql).toString().toStdString();
      {
        auto form = open<Form>(title, command);
        path.change(*form);
      }
      const std::string changed = valueAfterRestart(storedSql).toString().toStdString();
      EXPECT_NE(changed, before) << "the change reached nothing stored";
      if (path.due) EXPECT_NE(changed.find(path.due), std::string::npos) << path.due;
      {
        auto form = open<Form>(title, command);
        compute(*form);
      }
      EXPECT_EQ(valueAfterRestart(storedSql).toString().toStdString(), changed);
    }
  }
  template <class Form>
  std::function<void(Form&)> typeIn(int row, const char* field, const char* text) {
    return [=](Form& f) { ASSERT_TRUE(type(f.m_pGrid, row, QLatin1String(field), QLatin1String(text))); };
  }
  template <class Form>
  std::function<void(Form&)> untick(int row, const char* field) {
    return [=](Form& f) { ASSERT_TRUE(tick(f.m_pGrid, row, QLatin1String(field))); };
  }
  template <class Form>
  std::function<void(Form&)> deleteRow(int row) {
    return [=, this](Form& f) {
      ASSERT_TRUE(f.m_pGrid->SetCurrentCell(row, 0));
      f.m_pGrid->SelectRow(f.m_pGrid->RowBookmark(row));
      boxes.expect(QStringLiteral("你确认要删除这些记录吗?"), IDOK);
      f.DeleteRows();
    };
  }
};

TEST_F(ExpansiveResultsFollowTest, SwellingRatioUnderLoad) {
  using F = CDlgYHZPZL;
  const QString title = QStringLiteral("有荷载膨胀率");
  const QString stored = QStringLiteral(
      "select (select group_concat(SJYL || ':' || ifnull(YQDS,'-') || ':' || ifnull(YLPZL,'-') || ':' || SFBC, ' ') from "
      "(select * from PengZhangTuYHZPZL where SYBH = '1' order by SJYL)) || ' | ' || (select ifnull(PZ_YL1,'-') || ' ' || "
      "ifnull(PZ_YLPZL1,'-') || ' ' || ifnull(PZ_YL2,'-') || ' ' || ifnull(PZ_YLPZL2,'-') || ' ' || ifnull(PZ_YL3,'-') || ' ' || "
      "ifnull(PZ_YLPZL3,'-') || ' ' || ifnull(PZ_YQBH,'-') || ' ' || ifnull(PZ_YHZCtrlY,'-') from PengZhangTu where SYBH = '1')");
  auto worked = [&] {
    auto form = open<F>(title, 32955);
    const char* readings[4][2] = {{"100", "420"}, {"120", "400"}, {"150", "412"}, {"160", "300"}};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("SYDS"), QLatin1String(readings[i][0])));
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("PZDS"), QLatin1String(readings[i][1])));
    }
    form->OnCompute();
  };
  sweep<F>(title, 32955, stored, worked, [](F& f) { f.OnCompute(); },
           {{"a reading after swelling corrected", typeIn<F>(2, "PZDS", "402")},
            {"a reading after swelling cleared", typeIn<F>(2, "PZDS", "")},
            {"a height cleared", typeIn<F>(2, "CSGD", "")},
            // GJ01 deforms 0.0078 mm at 30 kPa, between its 25 and 50 kPa.
            {"a step's pressure corrected", typeIn<F>(0, "SJYL", "30"), "30.0:0.78:"},
            // GJ02 deforms 0.019 mm at 100 kPa: (412 + 1.9 - 150) / 20.
            {"the instrument chosen alone", [](F& f) { f.InstrumentCombo()->setCurrentText(QStringLiteral("GJ02")); },
             "100.0:1.9:13.2:-1"},
            {"every mark taken off",
             [](F& f) {
               for (int row : {1, 2, 3}) ASSERT_TRUE(tick(f.m_pGrid, row, QStringLiteral("SFBC")));
             },
             "| - - - - - -"},
            {"a marked step deleted", deleteRow<F>(3)}});
}

TEST_F(ExpansiveResultsFollowTest, FreeSwellAndSwellingPressure) {
  const QString freeSwell = QStringLiteral(
      "select (select group_concat(SYBH || '/' || SYXH || ':' || ifnull(ZYPZL,'-') || ':' || ifnull(PJZ,'-') || ':' || ifnull(PXC,'-'), ' ') "
      "from (select * from PengZhangTuZYPZL where ZYPZL is not null or PJZ is not null order by SYBH, SYXH)) || ' | ' || (select group_concat(ifnull(ZYPZL,'-'), ' ') from "
      "(select * from PengZhangTu order by SYBH))");
  auto workedFreeSwell = [&] {
    exec(QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SFCY,SNBH,CSTJ,PZTJ,ZYPZL) values "
                        "(1,?,'ZK1','1',-1,'1',10,13,30),(2,?,'ZK1','1',-1,'1',10,13.6,36),(1,?,'ZK1','2',-1,'2',10,16.2,62)"),
         {project, project, project});
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    ASSERT_TRUE(form->OnCalculate());
  };
  using Z = CDlgZYPZL;
  sweep<Z>(QStringLiteral("自由膨胀率"), 32951, freeSwell, workedFreeSwell, [](Z& f) { ASSERT_TRUE(f.OnCalculate()); },
           {{"a volume corrected", typeIn<Z>(1, "PZTJ", "14.6")},
            {"a volume cleared", typeIn<Z>(1, "PZTJ", "")},
            {"a determination left out", untick<Z>(1, "SFCY")},
            {"a determination added after the current one",
             [](Z& f) {
               ASSERT_TRUE(f.m_pGrid->SetCurrentCell(0, 0));
               ASSERT_TRUE(f.OnInsertRowCurrent());
             }},
            {"a determination deleted", deleteRow<Z>(1)},
            {"a specimen's only determination deleted", deleteRow<Z>(2)}});

  const QString pressure = QStringLiteral(
      "select (select group_concat(SYBH || ':' || PZL, ' ') from (select * from PengZhangTuPZL where PZL is not null order by SYBH)) "
      "|| ' | ' || "
      "(select group_concat(ifnull(PZ_PZL,'-'), ' ') from (select * from PengZhangTu order by SYBH))");
  auto workedPressure = [&] {
    auto form = open<CDlgPzl>(QStringLiteral("膨胀力"), 32954);
    const char* loads[2][2] = {{"12", "30"}, {"45", "50"}};
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("PHHZ"), QLatin1String(loads[i][0])));
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("SYMJ"), QLatin1String(loads[i][1])));
    }
  };
  using P = CDlgPzl;
  sweep<P>(QStringLiteral("膨胀力"), 32954, pressure, workedPressure, [](P& f) { ASSERT_TRUE(f.SaveSummary()); },
           {{"a load corrected", typeIn<P>(0, "PHHZ", "15")},
            {"an area cleared", typeIn<P>(1, "SYMJ", "")},
            {"a row left out", untick<P>(1, "SFCY")},
            {"a row deleted", deleteRow<P>(1)}});
}

TEST_F(ExpansiveResultsFollowTest, Shrinkage) {
  using S = CDlgSSSY;
  const QString stored = QStringLiteral(
      "select (select group_concat(SYXH || ':' || ifnull(XSL,'-') || ':' || ifnull(HSL,'-'), ' ') from (select * from ShouSuoRec "
      "where SYBH = '1' order by SYXH)) || ' | ' || (select printf('%s %s %s %s ', ifnull(SS_TSL,'-'), ifnull(SS_SSXS,'-'), "
      "ifnull(SS_SX,'-'), ifnull(printf('%.3f', SS_JQ),'-')) || ifnull(SS_CtrlY,'-') from PengZhangTu where SYBH = '1')");
  auto worked = [&] {
    const int lbds[] = {110, 140, 170, 200, 210, 212}, mass[] = {135, 130, 125, 120, 115, 110};
    for (int i = 0; i < 6; ++i)
      exec(QStringLiteral("insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH) values (?,'ZK1','1',?,?,?,?,?,-1,-1)"),
           {project, i + 1, lbds[i], mass[i], (lbds[i] - 100) / 20.0, mass[i] - 100.0});
    exec(QStringLiteral("update PengZhangTu set SS_LBDS = '1.00', SS_GTZL = '100', SS_HGGD = '1.8', SS_HGZJ = '5.6', SS_JXHSL = '20' "
                        "where SYBH = '1'"));
    auto form = open<S>(QStringLiteral("收缩"), 32957);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  };
  auto edit = [](int id, const char* text) { return std::function<void(S&)>([=](S& f) { f.Edit(id)->setText(QLatin1String(text)); }); };
  // 刷新曲线 after 计算: the lines refitted and the curve drawn through the readings again.
  auto compute = [this](S& f) {
    QTest::mouseClick(f.Button(1094), Qt::LeftButton);
    boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDYES);
    f.OnRedrawCurve();
    QTest::mouseClick(f.Button(1094), Qt::LeftButton);
  };
  sweep<S>(QStringLiteral("收缩"), 32957, stored, worked, compute,
           {{"a dial reading corrected", typeIn<S>(1, "LBDS", "150")},
            {"a mass cleared", typeIn<S>(5, "SYZL", "")},
            {"a reading taken out of the chart", untick<S>(5, "SFCY")},
            {"the initial dial reading", edit(1274, "1.10")},
            {"the dry mass", edit(1276, "101")},
            {"the oven-dried height", edit(1278, "1.9")},
            {"the oven-dried diameter", edit(1280, "5.5")},
            {"the fit threshold", edit(1180, "15")},
            {"a reading deleted", deleteRow<S>(1)}});
}

namespace {
// A value a case is due: the first column of `sql` as a later start finds
// it, a number to 1e-9 or none (NULL).
struct ExpansiveDue {
  const char* sql;
  std::optional<double> value;
};
const QStringList kExpansiveTables{QStringLiteral("PengZhangTu"), QStringLiteral("PengZhangTuZYPZL"),
                                   QStringLiteral("PengZhangTuPZL"), QStringLiteral("PengZhangTuYHZPZL"),
                                   QStringLiteral("ShouSuoRec")};
}  // namespace

// An input of a worked case stored outside the form (the summary table, a
// test-data window, an import, another copy of the program): the results
// resting on it are stored with it, before any form is opened again.
// Opening the form and closing it then changes nothing stored.
TEST_F(ExpansiveResultsFollowTest, AnInputStoredOutsideTheFormMovesItsResultsAtOnce) {
  const auto expectDue = [this](const ExpansiveDue& d) {
    const QVariant v = valueAfterRestart(QString::fromUtf8(d.sql));
    if (!d.value) {
      EXPECT_TRUE(v.isNull()) << d.sql << ": " << v.toString().toStdString();
      return;
    }
    EXPECT_FALSE(v.isNull()) << d.sql;
    EXPECT_NEAR(v.toDouble(), *d.value, 1e-9) << d.sql;
  };
  // Free swell of ZK1-1: 10 mL to 13.0 and 13.6 mL, 30 % and 36 %: 33.0 and 6.0.
  const auto freeSwell = [this] {
    exec(QStringLiteral("insert into PengZhangTuZYPZL (SYXH,GCSY,ZKBH,SYBH,SFCY,SNBH,CSTJ,PZTJ,ZYPZL) values "
                        "(1,?,'ZK1','1',-1,'1',10,13,30),(2,?,'ZK1','1',-1,'1',10,13.6,36)"),
         {project, project});
    auto form = open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
    ASSERT_TRUE(form->OnCalculate());
  };
  // Swelling pressure of ZK1-1: 12 N on 30 cm2, 4 kPa.
  const auto pressure = [this] {
    auto form = open<CDlgPzl>(QStringLiteral("膨胀力"), 32954);
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("PHHZ"), QStringLiteral("12")));
    ASSERT_TRUE(type(form->m_pGrid, 0, QStringLiteral("SYMJ"), QStringLiteral("30")));
    ASSERT_TRUE(form->SaveSummary());
  };
  // Swelling under load with GJ01 (1.8 at 100 kPa, 0.01 mm): at 100 kPa (412 + 1.8 - 150) / 20 = 13.2.
  const auto underLoad = [this] {
    auto form = open<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955);
    const char* readings[4][2] = {{"100", "420"}, {"120", "400"}, {"150", "412"}, {"160", "300"}};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("SYDS"), QLatin1String(readings[i][0])));
      ASSERT_TRUE(type(form->m_pGrid, i, QStringLiteral("PZDS"), QLatin1String(readings[i][1])));
    }
    form->OnCompute();
    ASSERT_TRUE(form->SaveSummary());
  };
  // Shrinkage from the initial reading 1.00 mm and 100 g of dry soil, fitted from 20 %: coefficient 0.30
  // (half the slope 0.6), limit 18.0 (22 - 11.2 over 0.6); 1.8 cm high, 5.6 cm across: 26.1 %.
  const auto shrinkage = [this] {
    const int lbds[] = {110, 140, 170, 200, 210, 212}, mass[] = {135, 130, 125, 120, 115, 110};
    for (int i = 0; i < 6; ++i)
      exec(QStringLiteral("insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH) values (?,'ZK1','1',?,?,?,?,?,-1,-1)"),
           {project, i + 1, lbds[i], mass[i], (lbds[i] - 100) / 20.0, mass[i] - 100.0});
    exec(QStringLiteral("update PengZhangTu set SS_LBDS = '1.00', SS_GTZL = '100', SS_HGGD = '1.8', SS_HGZJ = '5.6', SS_JXHSL = '20' "
                        "where SYBH = '1'"));
    auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
  };
  using Opener = std::function<void()>;
  const Opener openFreeSwell = [this] { open<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951).reset(); };
  const Opener openPressure = [this] { open<CDlgPzl>(QStringLiteral("膨胀力"), 32954).reset(); };
  const Opener openUnderLoad = [this] { open<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955).reset(); };
  const Opener openShrinkage = [this] { open<CDlgSSSY>(QStringLiteral("收缩"), 32957).reset(); };
  const char* mean = "select ZYPZL from PengZhangTu where SYBH = '1'";
  const char* coefficient = "select SS_SSXS from PengZhangTu where SYBH = '1'";
  const char* limit = "select SS_SX from PengZhangTu where SYBH = '1'";
  struct Case {
    const char* name;
    std::function<void()> worked;
    std::vector<ExpansiveDue> workedDue;
    const char* change;
    bool otherCopy;
    std::vector<ExpansiveDue> due;
    Opener open;
  } cases[] = {
      {"the second volume 13.6 to 14.6 mL", freeSwell, {{mean, 33.0}},
       "update PengZhangTuZYPZL set PZTJ = 14.6 where SYBH = '1' and SYXH = 2", false,
       {{"select ZYPZL from PengZhangTuZYPZL where SYBH = '1' and SYXH = 2", 46.0},
        {"select PJZ from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", 38.0},
        {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 2", 16.0},
        {mean, 38.0}},
       openFreeSwell},
      {"the second volume cleared", freeSwell, {{mean, 33.0}},
       "update PengZhangTuZYPZL set PZTJ = null where SYBH = '1' and SYXH = 2", false,
       {{"select ZYPZL from PengZhangTuZYPZL where SYBH = '1' and SYXH = 2", std::nullopt},
        {"select PJZ from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", 30.0},
        {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", 0.0},
        {mean, 30.0}},
       openFreeSwell},
      {"the balancing load 12 to 15 N", pressure, {{"select PZ_PZL from PengZhangTu where SYBH = '1'", 4.0}},
       "update PengZhangTuPZL set PHHZ = 15 where SYBH = '1'", false,
       {{"select PZL from PengZhangTuPZL where SYBH = '1'", 5.0}, {"select PZ_PZL from PengZhangTu where SYBH = '1'", 5.0}},
       openPressure},
      // (402 + 1.8 - 150) / 20 = 12.7.
      {"the reading after swelling at 100 kPa 412 to 402", underLoad, {{"select PZ_YLPZL2 from PengZhangTu where SYBH = '1'", 13.2}},
       "update PengZhangTuYHZPZL set PZDS = 402 where SYBH = '1' and SJYL = 100", false,
       {{"select YLPZL from PengZhangTuYHZPZL where SYBH = '1' and SJYL = 100", 12.7},
        {"select PZ_YLPZL2 from PengZhangTu where SYBH = '1'", 12.7}},
       openUnderLoad},
      // 100 - 5.6 x 5.6 x 1.9 x 100 / 76.3848 = 22.0.
      {"the oven-dried height 1.8 to 1.9 cm", shrinkage, {{"select SS_TSL from PengZhangTu where SYBH = '1'", 26.1}},
       "update PengZhangTu set SS_HGGD = '1.9' where SYBH = '1'", false,
       {{"select SS_TSL from PengZhangTu where SYBH = '1'", 22.0}, {coefficient, 0.30}}, openShrinkage},
      // From 15 %: slope -0.52 through (15, 11) too, coefficient 0.26, limit (19.6 - 11.2) / 0.52 = 16.2.
      {"the fit threshold 20 to 15 %", shrinkage, {{coefficient, 0.30}, {limit, 18.0}},
       "update PengZhangTu set SS_JXHSL = '15' where SYBH = '1'", false, {{coefficient, 0.26}, {limit, 16.2}}, openShrinkage},
      // The largest shrinkage 5.7 %: the limit line at 11.4 crosses the fitted line at (22 - 11.4) / 0.6 = 17.7.
      {"the last dial reading 212 to 214, by another copy of the program", shrinkage, {{limit, 18.0}},
       "update ShouSuoRec set LBDS = 214 where SYBH = '1' and SYXH = 6", true,
       {{"select XSL from ShouSuoRec where SYBH = '1' and SYXH = 6", 5.7}, {coefficient, 0.30}, {limit, 17.7}},
       openShrinkage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CADOSettleSuspended asBefore(theApp().m_dbProject);
      for (const QString& table : kExpansiveTables) exec(QStringLiteral("delete from %1").arg(table));
      for (const char* s : {"1", "2"})
        exec(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1',?)"), {project, QString::fromLatin1(s)});
    }
    c.worked();
    for (const ExpansiveDue& d : c.workedDue) expectDue(d);
    if (c.otherCopy) {
      CADODataBase other;
      ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
      storedresults::Install(other);
      ASSERT_TRUE(other.Execute(QString::fromUtf8(c.change))) << other.GetLastError().toStdString();
      other.Close();
    } else {
      exec(QString::fromUtf8(c.change));
    }
    for (const ExpansiveDue& d : c.due) expectDue(d);
    const std::string stored = collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), kExpansiveTables);
    c.open();
    EXPECT_EQ(collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), kExpansiveTables), stored)
        << "opening and closing the form changed what was stored";
  }
}

// Lines the technician shaped stand on the readings they were shaped over:
// a reading stored anew outside the form fits them again, as the form fits
// them after an edit, and the pane says so; the oven-dried height stored
// anew leaves them as they are.
TEST_F(ExpansiveResultsFollowTest, ShapedShrinkageLinesGiveWayToAReadingStoredOutsideTheFormAndThePaneSaysSo) {
  const int lbds[] = {110, 140, 170, 200, 210, 212}, mass[] = {135, 130, 125, 120, 115, 110};
  for (int i = 0; i < 6; ++i)
    exec(QStringLiteral("insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH) values (?,'ZK1','1',?,?,?,?,?,-1,-1)"),
         {project, i + 1, lbds[i], mass[i], (lbds[i] - 100) / 20.0, mass[i] - 100.0});
  exec(QStringLiteral("update PengZhangTu set SS_LBDS = '1.00', SS_GTZL = '100', SS_HGGD = '1.8', SS_HGZJ = '5.6', SS_JXHSL = '20' "
                      "where SYBH = '1'"));
  {
    auto form = open<CDlgSSSY>(QStringLiteral("收缩"), 32957);
    QTest::mouseClick(form->Button(1094), Qt::LeftButton);
    // The fitted line's upper end dragged: its coefficient and limit are the technician's.
    CLineElement* fit = form->shrinkageElement(ShrinkageHost::FitLine);
    ASSERT_NE(fit, nullptr);
    CGraphWnd& w = form->GraphWnd();
    w.Select(fit);
    ASSERT_TRUE(w.BeginGripDrag(fit->m_ptEnd));
    ASSERT_TRUE(w.MoveGripDrag(CFPoint(fit->m_ptEnd.x + 2.0f, fit->m_ptEnd.y, 0.0f)));
    w.EndGripDrag();
  }
  const QString results = QStringLiteral("select printf('%.2f %.1f', SS_SSXS, SS_SX) from PengZhangTu where SYBH = '1'");
  const std::string shaped = valueAfterRestart(results).toString().toStdString();
  ASSERT_NE(shaped, "0.30 18.0");
  pane.clear();
  exec(QStringLiteral("update PengZhangTu set SS_HGGD = '1.9' where SYBH = '1'"));
  EXPECT_EQ(valueAfterRestart(results).toString().toStdString(), shaped);
  EXPECT_FALSE(paneHas(QStringLiteral("重新拟合")));
  // The second dial reading 140 corrected to 130 (1.5 %): through (35, 1), (30, 3), (25, 7), (20, 10) the
  // slope is -77.5 / 125 = -0.62, half of it 0.31, and the line 22.3 - 0.62 w meets 11.2 at 17.9 %.
  exec(QStringLiteral("update ShouSuoRec set LBDS = 130 where SYBH = '1' and SYXH = 2"));
  EXPECT_EQ(valueAfterRestart(results).toString().toStdString(), "0.31 17.9");
  EXPECT_TRUE(paneHas(QStringLiteral("收缩试验:试样ZK1-1的直线(含手工调整)已按试验记录重新拟合,收缩系数和缩限随之改变")))
      << pane.join(QLatin1Char('\n')).toStdString();
}

// Opening a form and closing it with nothing typed changes no stored result,
// also where the summary holds results typed there that the form's rows do
// not give. The forms that make a specimen's first rows on opening still
// make them; the summary stays as it is.
TEST_F(ExpansiveFormsTest, OpeningAndClosingAFormWithNothingTypedChangesNoStoredResult) {
  exec(QStringLiteral("update PengZhangTu set ZYPZL = 40, PZ_PZL = 7, PZ_YL1 = 50, PZ_YLPZL1 = 9.5, SS_TSL = 25.0 where SYBH = '1'"));
  const QStringList summary{QStringLiteral("PengZhangTu")};
  const std::string stored = collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), summary);
  struct Form {
    const char* title;
    unsigned command;
  } forms[] = {{"自由膨胀率", 32951}, {"膨胀力", 32954}, {"有荷载膨胀率", 32955}, {"收缩", 32957}};
  for (const Form& f : forms) {
    SCOPED_TRACE(f.title);
    const QString title = QString::fromUtf8(f.title);
    switch (f.command) {
      case 32951: open<CDlgZYPZL>(title, f.command).reset(); break;
      case 32954: open<CDlgPzl>(title, f.command).reset(); break;
      case 32955: open<CDlgYHZPZL>(title, f.command).reset(); break;
      default: open<CDlgSSSY>(title, f.command).reset(); break;
    }
    EXPECT_EQ(collapsetest::tablesAsStored(theApp().m_dbProject.GetPath(), summary), stored);
  }
}
