// A window shows what is stored, after every store: its own (the rows the
// settling wrote beside the one typed), another window's, another copy's.
// Checked on what the window shows, as a technician types into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include "peda/app/CChildFrame.h"
#include "common/SpecimenFlags.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"

namespace {

struct ShownFrame : MainFrameWithPane {
  CADODataBase& db() { return t.app().m_dbProject; }
  int project() const { return formHost().Project().id; }
  void exec(const QString& sql) {
    for (const QString& s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(db().Execute(s, QVariantList(s.count(QLatin1Char('?')), project()))) << db().GetLastError().toStdString();
  }
  QVariant stored(const QString& sql) {
    CADORecordset rs(&db());
    EXPECT_TRUE(rs.Open(sql, {project()})) << rs.GetLastError().toStdString();
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
  }
  // Everything the event loop has to do now and the idle timer's look at the database.
  void settle() {
    for (int i = 0; i < 3; ++i) runQueuedEvents();
    idleMoment();
    for (int i = 0; i < 3; ++i) runQueuedEvents();
  }
};

// The grid row of ZK1-<specimen>'s determination `number`, or -1.
int rowOf(CTestGridCtrl* g, const char* specimen, int number) {
  for (int r = 0; r < g->RecordCount(); ++r)
    if (g->Column(QStringLiteral("SYBH")).CellValue(r).toString() == QLatin1String(specimen) &&
        g->Column(QStringLiteral("SYXH")).CellValue(r).toInt() == number)
      return r;
  return -1;
}

// Types `text` into a cell, key by key, and leaves the cell with Return.
void typeCell(QWidget* form, CTestGridCtrl* g, int row, const char* field, const QString& text) {
  QApplication::setActiveWindow(form->window());
  ASSERT_TRUE(g->SetCurrentCell(row, g->ColumnIndex(QLatin1String(field)))) << field;
  g->PaneView(g->SplitCount() - 1)->setFocus();
  // The first key opens the cell's editor, which takes the others.
  for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  ASSERT_TRUE(g->IsEditActive()) << field;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_FALSE(g->IsEditActive()) << field;
}

// The row the cursor is on is left: written, as moving to another row writes it.
void leaveRow(CTestGridCtrl* g) {
  if (g->DataChanged()) ASSERT_TRUE(g->Update());
}

double shownNumber(CTestGridCtrl* g, int row, const char* field) {
  return g->Column(QLatin1String(field)).CellValue(row).toDouble();
}

// The moisture determinations of ZK1-1 as a preceding session stored them: 20.62 and 20.00, average 20.31.
const char* kTwoDeterminations =
    "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT,HSL_HG_ST,"
    "HSL_HG_GT,HSL_HG_HSLREC) values (?,'ZK1','1','ZK1-1',1,-1,10,41,35.7,31,25.7,20.62);"
    "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT,HSL_HG_ST,"
    "HSL_HG_GT,HSL_HG_HSLREC) values (?,'ZK1','1','ZK1-1',2,-1,10,40,35,30,25,20.0)";

class OtherRowOfTheSpecimen : public ::testing::TestWithParam<int> {};

// One determination of a specimen corrected: the specimen's other row shows
// the new average and parallel difference the moment the row is written, and
// the classic form's result box with it, without 刷新.
TEST_P(OtherRowOfTheSpecimen, ShowsTheNewAverageAtOnce) {
  const int mode = GetParam();
  ShownFrame f;
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
  f.exec(QString::fromLatin1(kTwoDeterminations));
  const auto storedAverage = [&] {
    return f.stored(QStringLiteral("select HSL_HG_PJZ from HanShuiLvHGRec where GCSY = ? and SYBH = '1' and SYXH = 2"))
        .toDouble();
  };
  ASSERT_DOUBLE_EQ(storedAverage(), 20.31);
  CPEDAFormView* form = OpenFormOfCase(f.frame, {cmd::MoistureOven, mode});
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  const int first = rowOf(g, "1", 1);
  ASSERT_GE(first, 0);
  ScriptedBoxes boxes;
  typeCell(form, g, first, "HSL_HG_HZGT", QStringLiteral("35.5"));
  leaveRow(g);
  f.settle();
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  const double average = storedAverage();
  // 21.57 and 20.00 now.
  ASSERT_NEAR(average, 20.785, 0.006) << "the correction moved the stored average";
  const int second = rowOf(g, "1", 2);
  ASSERT_GE(second, 0);
  EXPECT_DOUBLE_EQ(shownNumber(g, second, "HSL_HG_PJZ"), average);
  EXPECT_DOUBLE_EQ(shownNumber(g, second, "HSL_HG_PXC"),
                   f.stored(QStringLiteral("select HSL_HG_PXC from HanShuiLvHGRec where GCSY = ? and SYBH = '1' and "
                                           "SYXH = 2"))
                       .toDouble());
  if (mode == 0) {
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("edit1097"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), text::formatFixed(average, 2));
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, OtherRowOfTheSpecimen, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "standard" : "classic");
                         });

// A density form open on ZK1-1's ring, which took w 24 (ρd 1.59). The
// moisture is corrected to 30 in the moisture form beside it, or by another
// copy: the density window shows 30 and the dry density worked out from it
// at once; a mass then corrected there (soil 118 → 119 g in 60 cm³) stores ρd
// from w 30 (1.53, not 1.60), and is not refused as a stale row.
struct BesideCase {
  const char* name;
  bool otherCopy;
};

class DensityWindowBehindTheMoisture : public ::testing::TestWithParam<BesideCase> {};

TEST_P(DensityWindowBehindTheMoisture, ShowsTheNewMoistureAndStoresFromIt) {
  const BesideCase& k = GetParam();
  ShownFrame f;
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL"), QStringLiteral("SY_MIDU")});
  // One moisture determination: 31 g wet, 25 g dry soil, w 24.
  f.exec(QStringLiteral(
      "insert into HanShuiLv (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
      "insert into MiDu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
      "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SNBH,SYXH,HSL_SFCY,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT,HSL_HG_ST,"
      "HSL_HG_GT,HSL_HG_HSLREC) values (?,'ZK1','1','ZK1-1',1,-1,10,41,35,31,25,24);"
      "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SNBH,SYXH,MD_HD_SYCY,MD_HD_SYTJ,MD_HD_HDZL,MD_HD_HSTZ,MD_HD_STZ,"
      "MD_HD_SMD) values (?,'ZK1','1','ZK1-1',1,-1,60,45,163,118,1.97)"));
  const auto ring = [&](const char* column) {
    return f.stored(QStringLiteral("select %1 from MiDuHDRec where GCSY = ? and SYBH = '1' and SYXH = 1")
                        .arg(QLatin1String(column)))
        .toDouble();
  };
  ASSERT_DOUBLE_EQ(ring("MD_HD_SYHSL"), 24.0);
  ASSERT_NEAR(ring("MD_HD_GMD"), 1.59, 0.005);
  g_nShowNewMode_MD = 0;
  CPEDAFormView* density = OpenFormOfCase(f.frame, {cmd::DensityRing, 0});
  ASSERT_NE(density, nullptr);
  CTestGridCtrl* rings = density->GetCurrentGrid();
  ASSERT_EQ(rowOf(rings, "1", 1), 0);
  ScriptedBoxes boxes;
  if (k.otherCopy) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("update HanShuiLvHGRec set HSL_HG_HZST = 42.5, HSL_HG_ST = 32.5, "
                                             "HSL_HG_HSLREC = 30 where GCSY = ? and SYBH = '1'"),
                              {f.project()}))
        << other.GetLastError().toStdString();
    other.Close();
  } else {
    g_nShowNewMode_HSL = 0;
    CPEDAFormView* moisture = OpenFormOfCase(f.frame, {cmd::MoistureOven, 0});
    ASSERT_NE(moisture, nullptr);
    CTestGridCtrl* g = moisture->GetCurrentGrid();
    typeCell(moisture, g, 0, "HSL_HG_HZST", QStringLiteral("42.5"));
    leaveRow(g);
  }
  f.settle();
  ASSERT_DOUBLE_EQ(ring("MD_HD_SYHSL"), 30.0) << "the rings follow the moisture in the database";
  EXPECT_DOUBLE_EQ(shownNumber(rings, 0, "MD_HD_SYHSL"), 30.0) << "the density window shows the ring's moisture";
  EXPECT_DOUBLE_EQ(shownNumber(rings, 0, "MD_HD_GMD"), ring("MD_HD_GMD"));
  EXPECT_NEAR(shownNumber(rings, 0, "MD_HD_GMD"), 1.515, 0.01);

  // The density window in front again, a mass corrected there.
  for (CChildFrame* c : f.frame.ChildFrames())
    if (c->formWidget() == density) f.frame.findChild<QMdiArea*>()->setActiveSubWindow(c);
  f.settle();
  typeCell(density, rings, 0, "MD_HD_HSTZ", QStringLiteral("164"));
  leaveRow(rings);
  f.settle();
  EXPECT_TRUE(boxes.shown().isEmpty()) << "the correction is refused: " << boxes.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_DOUBLE_EQ(ring("MD_HD_STZ"), 119.0);
  EXPECT_NEAR(ring("MD_HD_GMD"), 1.525, 0.01) << "ρd is worked out from the moisture stored, not the 24 once shown";
  EXPECT_DOUBLE_EQ(shownNumber(rings, 0, "MD_HD_GMD"), ring("MD_HD_GMD"));
}

INSTANTIATE_TEST_SUITE_P(AnotherFormOrCopy, DensityWindowBehindTheMoisture,
                         ::testing::Values(BesideCase{"another_form", false}, BesideCase{"another_copy", true}),
                         [](const ::testing::TestParamInfo<BesideCase>& info) { return std::string(info.param.name); });

// Quick entry's rows are a copy of the summaries: a moisture another copy
// stores shows there too, the cursor staying where it was.
TEST(QuickEntryRows, ShowAnotherCopysStoredSummary) {
  ShownFrame f;
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
  f.exec(QStringLiteral("insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','1',20);"
                        "insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','2',21)"));
  CPEDAFormView* form = OpenFormOfCase(f.frame, {cmd::QuickInput, -1});
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  const auto rowOfSpecimen = [&](const char* sybh) {
    for (int r = 0; r < g->RecordCount(); ++r)
      if (g->Column(QStringLiteral("SYBH")).CellValue(r).toString() == QLatin1String(sybh)) return r;
    return -1;
  };
  ASSERT_GE(rowOfSpecimen("2"), 0);
  ASSERT_TRUE(g->SetCurrentCell(rowOfSpecimen("2"), g->ColumnIndex(QStringLiteral("HSL_HSLV"))));
  EXPECT_DOUBLE_EQ(shownNumber(g, rowOfSpecimen("1"), "HSL_HSLV"), 20.0);
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 23.5 where GCSY = ? and SYBH = '1'"),
                              {f.project()}));
  }
  ScriptedBoxes boxes;
  f.settle();
  EXPECT_DOUBLE_EQ(shownNumber(g, rowOfSpecimen("1"), "HSL_HSLV"), 23.5);
  EXPECT_EQ(g->CurrentRow(), rowOfSpecimen("2")) << "the cursor stays on its row";
  EXPECT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("HSL_HSLV"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Another copy deletes the specimen whose determination is half typed: no
// box takes the reading's keys; the reading ends with its Return, then the
// window drops the row of the specimen gone (nothing of it is stored, on
// no other specimen) and a box names the deletion and what the window
// shows now.
TEST(AReadingBeingTyped, HoldsAnotherCopysDeletionUntilItsCellIsLeft) {
  ShownFrame f;
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
  CPEDAFormView* form = OpenFormOfCase(f.frame, {cmd::MoistureOven, 0});
  ASSERT_NE(form, nullptr);
  CTestGridCtrl* g = form->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  QString borehole, specimen;
  ASSERT_TRUE(form->GetCurrentSpecimen(&borehole, &specimen));
  ASSERT_EQ(specimen, QStringLiteral("1"));
  typeCell(form, g, g->NewRowLine(), "HSL_HG_HZ", QStringLiteral("10"));
  ASSERT_TRUE(g->DataChanged());
  // The tin with wet soil begun: 4…
  ASSERT_TRUE(g->SetCurrentCell(g->CurrentRow(), g->ColumnIndex(QStringLiteral("HSL_HG_HZST"))));
  g->PaneView(g->SplitCount() - 1)->setFocus();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
  ASSERT_TRUE(g->IsEditActive());
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(f.db().GetPath()));
    QString error;
    const specimen::Key first{QStringLiteral("ZK1"), QStringLiteral("1")};
    ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, f.project(), {first}, &error)) << error.toStdString();
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                              {f.project()}));
  }
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("试样ZK1-1已被其它程序删除"));
  f.settle();
  EXPECT_TRUE(boxes.shown().isEmpty()) << "a box came in the middle of the reading";
  EXPECT_TRUE(g->IsEditActive()) << "the reading being typed was taken away";
  // …1, Return: the reading is done.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  f.settle();
  ASSERT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.shown().front().contains(QStringLiteral("本窗口现在显示试样ZK1-2")))
      << boxes.shown().front().toStdString();
  EXPECT_FALSE(g->DataChanged()) << "the reading of the specimen gone went onto another specimen's row";
  ASSERT_TRUE(form->GetCurrentSpecimen(&borehole, &specimen));
  EXPECT_EQ(specimen, QStringLiteral("2"));
  EXPECT_EQ(f.stored(QStringLiteral("select count(*) from HanShuiLvHGRec where GCSY = ?")).toInt(), 0);
}

}  // namespace
