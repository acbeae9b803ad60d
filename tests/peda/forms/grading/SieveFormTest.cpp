#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <tuple>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/grading/CDlgKFSXQX.h"
#include "peda/forms/grading/CDlgKFSizeSave.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CurveElements.h"
#include "platform/draw/EzdxfCheck.h"
#include "platform/draw/GraphWnd.h"
#include "platform/profile/Profile.h"
#include "support/EventWait.h"

namespace {
const QString kTitle = QStringLiteral("颗分【筛分法】");
const QString kKeys = QStringLiteral("ZKBH = ? and SYBH = ?");

// The sieve record worked by hand: 500 g, 100 g of the soil finer than 2 mm fine-sieved.
const QList<QPair<double, double>> kRetained = {{60, 0},  {40, 0},  {20, 50},  {10, 40},   {5, 60},
                                                {2, 100}, {1, 10}, {0.5, 20}, {0.25, 30}, {0.075, 25}};

class SieveFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    for (const char* s : {"1", "2"}) {
      t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), 1.0 + QString::fromLatin1(s).toDouble(), {QStringLiteral("SY_KFSX")});
      summaryRow(QStringLiteral("KeFen"), QStringLiteral("ZK1"), QString::fromLatin1(s));
    }
  }
  std::unique_ptr<CDlgKFSX> openForm() { return open<CDlgKFSX>(kTitle, 32797); }
  QLineEdit* edit(CDlgKFSX* f, const char* name) { return f->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  void setMass(CDlgKFSX* f, const char* name, const QString& text) {
    QLineEdit* e = edit(f, name);
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  int rows(const QString& specimen) { return count(QStringLiteral("KeFenSXRec"), kKeys, {QStringLiteral("ZK1"), specimen}); }
  QVariant rowValue(const QString& specimen, double aperture, const char* field) {
    return value(QStringLiteral("select %1 from KeFenSXRec where GCSY = ? and ZKBH = 'ZK1' and SYBH = ? and abs(KFXS_KJ - ?) < 1e-9")
                     .arg(QLatin1String(field)),
                 {project, specimen, aperture});
  }
  // Types the hand-worked record into the form's grid (largest aperture first) and the masses.
  void enterRecord(CDlgKFSX* f) {
    setMass(f, "edit1097", QStringLiteral("500"));
    setMass(f, "edit1098", QStringLiteral("100"));
    CDataGrid* g = f->m_pGrid;
    ASSERT_TRUE(g);
    ASSERT_EQ(g->RecordCount(), kRetained.size());
    for (int r = 0; r < kRetained.size(); ++r) {
      ASSERT_DOUBLE_EQ(cell(g, r, QStringLiteral("KFXS_KJ")).toDouble(), kRetained[r].first) << "largest aperture first";
      ASSERT_TRUE(type(g, r, QStringLiteral("KFXS_SUMTZL"), QString::number(kRetained[r].second)));
    }
    ASSERT_TRUE(g->Update());
  }
};
}  // namespace

// The sieve set's rows are laid out for typing, shown and not stored: looking
// at a specimen, moving on and closing store nothing and delete nothing;
// the first mass typed stores the set, each row as laid out.
TEST_F(SieveFormTest, RowsComeFromTheSieveSetAndAreStoredWithTheFirstMass) {
  auto form = openForm();
  ASSERT_TRUE(form->Sheet());
  EXPECT_EQ(form->Sheet()->GetActiveIndex(), 0);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 10);
  EXPECT_EQ(rows(QStringLiteral("1")), 0) << "shown, not stored";
  int last = -1;
  for (int r = 0; r < g->RecordCount(); ++r)
    if (qAbs(cell(g, r, "KFXS_KJ").toDouble() - 0.075) < 1e-9) last = r;
  ASSERT_GE(last, 0);
  EXPECT_EQ(cell(g, last, "KFXS_SH").toInt(), 10);
  EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("button1144"))->isVisibleTo(form.get()));
  form->MoveNextSpecimen();
  EXPECT_EQ(g->RecordCount(), 10);
  EXPECT_EQ(rows(QStringLiteral("1")) + rows(QStringLiteral("2")), 0) << "looking stores nothing";
  EXPECT_EQ(value(QStringLiteral("select count(*) from KeFenSX")).toInt(), 0) << "nothing was written";
  form->MoveNextSpecimen();  // already on the last: nothing happens
  EXPECT_EQ(form->CurrentIndex(), 1);
  form->MovePrevSpecimen();
  EXPECT_EQ(rows(QStringLiteral("1")) + rows(QStringLiteral("2")), 0);
  // A mass typed stores the specimen's set with it, each row as laid out.
  ASSERT_TRUE(type(form->m_pGrid, 3, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("12")));
  if (form->m_pGrid->DataChanged()) ASSERT_TRUE(form->m_pGrid->Update());
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from KeFenSXRec where GCSY = ? and SYBH = '1' and KFXS_SYCY = -1"),
                              {project})
                .toInt(),
            10);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select KFXS_SH from KeFenSXRec where GCSY = ? and SYBH = '1' and abs(KFXS_KJ - 0.075) < 1e-9"),
                              {project})
                .toInt(),
            10);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from KeFenSXRec where GCSY = ? and SYBH = '1' and KFXS_SUMTZL = 12"),
                              {project})
                .toInt(),
            1);
  form->MoveNextSpecimen();
  EXPECT_EQ(rows(QStringLiteral("1")), 10);
  form.reset();
  EXPECT_EQ(rows(QStringLiteral("1")), 10);
  EXPECT_EQ(rows(QStringLiteral("2")), 0) << "closing stores nothing";
}

TEST_F(SieveFormTest, TypedRecordIsComputedAndStoredWithItsHeader) {
  auto form = openForm();
  enterRecord(form.get());
  CDataGrid* g = form->m_pGrid;
  // Each row is computed as its retained mass is typed, the fine ones from the 2 mm row as stored.
  EXPECT_DOUBLE_EQ(cell(g, 3, QStringLiteral("KFXS_LTKJTZL")).toDouble(), 410.0);
  EXPECT_DOUBLE_EQ(cell(g, 9, QStringLiteral("KFXS_LTKJTZLBFSSUM")).toDouble(), 7.5);
  form->findChild<QComboBox*>(QStringLiteral("combo1140"))->setEditText(QStringLiteral("张三"));
  form->MoveNextSpecimen();
  EXPECT_STORED(value(QStringLiteral("select KLTYZL from KeFen where SYBH = '1'")), 500.0);
  EXPECT_STORED(value(QStringLiteral("select KFXS_XSFTZL from KeFen where SYBH = '1'")), 100.0);
  EXPECT_EQ(value(QStringLiteral("select KFXS_SYFZR from KeFenSX where SYBH = '1'")).toString(), QStringLiteral("张三"));
  const struct {
    double aperture, finer, sieved, total;
  } expected[] = {{20, 450, 90, 90}, {2, 250, 50, 50}, {1, 90, 90, 45}, {0.25, 40, 40, 20}, {0.075, 15, 15, 7.5}};
  for (const auto& e : expected) {
    {
    SCOPED_TRACE(e.aperture);
    EXPECT_STORED(rowValue(QStringLiteral("1"), e.aperture, "KFXS_LTKJTZL"), e.finer);
  }
    {
    SCOPED_TRACE(e.aperture);
    EXPECT_STORED(rowValue(QStringLiteral("1"), e.aperture, "KFXS_LTKJTZLBFS"), e.sieved);
  }
    {
    SCOPED_TRACE(e.aperture);
    EXPECT_STORED(rowValue(QStringLiteral("1"), e.aperture, "KFXS_LTKJTZLBFSSUM"), e.total);
  }
  }
  // The second specimen has no masses of its own; staff and date may carry over.
  EXPECT_TRUE(edit(form.get(), "edit1097")->text().isEmpty());
  EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("combo1140"))->currentText(), QStringLiteral("张三"));

  // The whole option is stored at once and takes the 2 mm sieve's 250 g.
  form->MovePrevSpecimen();
  EXPECT_EQ(edit(form.get(), "edit1097")->text(), QStringLiteral("500"));
  form->findChild<QRadioButton*>(QStringLiteral("radio1313"))->click();
  EXPECT_EQ(value(QStringLiteral("select KFXS_XSFTZLISPART from KeFen where SYBH = '1'")).toInt(), 0);
  EXPECT_FALSE(edit(form.get(), "edit1098")->isEnabled());
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_STORED(rowValue(QStringLiteral("1"), 1, "KFXS_LTKJTZLBFSSUM"), 48.0);
  EXPECT_STORED(rowValue(QStringLiteral("1"), 0.075, "KFXS_LTKJTZL"), 165.0);
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select KFXS_LTKJTZLBFS from KeFenSXRec where abs(KFXS_KJ - 0.5) < 1e-9 and SYBH = '1'")),
                88.0);

  // A mass out of range keeps the specimen until it is corrected.
  setMass(form.get(), "edit1097", QStringLiteral("10000.5"));
  boxes.expect(QStringLiteral("请输入一个介于 0 和 10000 之间的数字。"));
  form->MoveNextSpecimen();
  EXPECT_EQ(form->CurrentIndex(), 0);
  setMass(form.get(), "edit1097", QStringLiteral("500"));
}

TEST_F(SieveFormTest, AFineSieveChoiceShownIsStoredOnlyWhenTheTechnicianActs) {
  const auto stored = [this](const char* specimen) {
    return value(QStringLiteral("select KFXS_XSFTZLISPART from KeFen where SYBH = ?"), {QString::fromLatin1(specimen)});
  };
  auto radio = [](CDlgKFSX* f, const char* name) { return f->findChild<QRadioButton*>(QString::fromLatin1(name)); };
  auto form = openForm();
  EXPECT_TRUE(radio(form.get(), "radio1314")->isChecked()) << "part after opening";
  EXPECT_TRUE(stored("1").isNull()) << "a choice only shown is not stored";
  radio(form.get(), "radio1313")->click();
  EXPECT_EQ(stored("1").toInt(), 0) << "chosen: stored at once";
  // The next specimen shows the choice just made, and browsing stores none.
  form->MoveNextSpecimen();
  EXPECT_TRUE(radio(form.get(), "radio1313")->isChecked());
  form->MovePrevSpecimen();
  form->MoveNextSpecimen();
  EXPECT_TRUE(stored("2").isNull());
  // Computing applies the choice shown.
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_EQ(stored("2").toInt(), 0);

  // A mass typed for a specimen without a choice stores the one shown with it.
  form.reset();
  exec(QStringLiteral("update KeFen set KFXS_XSFTZLISPART = null where SYBH = '2'"));
  form = openForm();
  form->MoveNextSpecimen();
  EXPECT_TRUE(radio(form.get(), "radio1313")->isChecked());
  setMass(form.get(), "edit1097", QStringLiteral("500"));
  form->MovePrevSpecimen();
  EXPECT_STORED(value(QStringLiteral("select KLTYZL from KeFen where SYBH = '2'")), 500.0);
  EXPECT_EQ(stored("2").toInt(), 0);
}

TEST_F(SieveFormTest, ApertureLookupAndReadOnlySieveNumber) {
  auto form = openForm();
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(type(g, 0, QStringLiteral("KFXS_KJ"), QStringLiteral("0.0755")));
  EXPECT_EQ(cell(g, 0, QStringLiteral("KFXS_SH")).toInt(), 10) << "within 0.001 of the 0.075 mm sieve";
  boxes.expect(QStringLiteral("没有这个孔径"));
  ASSERT_TRUE(type(g, 1, QStringLiteral("KFXS_KJ"), QStringLiteral("0.077")));
  EXPECT_FALSE(type(g, 2, QStringLiteral("KFXS_SH"), QStringLiteral("3"))) << "the sieve number is read-only";
  // A row typed into the new-row line belongs to the specimen and takes part.
  const int line = newRow(g);
  ASSERT_TRUE(type(g, line, QStringLiteral("KFXS_KJ"), QStringLiteral("0.5")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(count(QStringLiteral("KeFenSXRec"), QStringLiteral("SYBH = '1' and KFXS_SYCY = -1")), 11);
}

TEST_F(SieveFormTest, RecordPageCommitsOrStays) {
  auto form = openForm();
  CResizePropertySheet* sheet = form->Sheet();
  CDataGrid* g = form->m_pGrid;
  // A changed cell is written before the curve page shows.
  ASSERT_TRUE(type(g, 2, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("50")));
  ASSERT_TRUE(sheet->SetActivePage(1));
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_SUMTZL"), 50.0);
  EXPECT_EQ(form->GetCurrentGrid(), nullptr);
  EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("button1144"))->isVisibleTo(form.get()));
  ASSERT_TRUE(sheet->SetActivePage(0));
  ASSERT_TRUE(form->GetCurrentGrid());
  // After a type mismatch the first leave is refused, the second goes.
  QApplication::setActiveWindow(form.get());
  waitForWindowActive(form.get());
  g->setFocus();
  ASSERT_TRUE(QApplication::focusWidget());
  g->SetCurrentCell(3, g->ColumnIndex(QStringLiteral("KFXS_SUMTZL")));
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(g->DataChanged());
  EXPECT_FALSE(sheet->SetActivePage(1));
  EXPECT_TRUE(sheet->SetActivePage(1));
}

TEST_F(SieveFormTest, CurveIsAdjustedStoredAndShownAgain) {
  auto form = openForm();
  enterRecord(form.get());
  CResizePropertySheet* sheet = form->Sheet();
  ASSERT_TRUE(sheet->SetActivePage(1));
  CDlgKFSXQX* page = form->CurvePage();
  CGradingCurve* curve = page->Curve();
  ASSERT_TRUE(curve) << "a curve through the measured points";
  EXPECT_EQ(curve->GetControlPointCount(), 10) << "every sieve with a percentage";
  EXPECT_EQ(page->SizeList()->rowCount(), 10);
  EXPECT_EQ(page->SizeList()->item(0, 0)->text(), QStringLiteral("> 60"));
  EXPECT_EQ(page->SizeList()->horizontalHeaderItem(0)->text(), QStringLiteral("保存粒径组(mm)"));

  // Drag the 0.5 mm point up a little (within its neighbours), then undo and redo.
  CGraphWnd* w = &page->GraphWnd();
  w->Select(curve);
  const CFPoint p = curve->ControlPoints()[7];
  ASSERT_TRUE(w->BeginGripDrag(p));
  ASSERT_TRUE(w->MoveGripDrag(CFPoint(p.x, p.y + 0.05f)));
  w->EndGripDrag();
  EXPECT_TRUE(w->CanUndo());
  ASSERT_TRUE(w->Undo());
  ASSERT_TRUE(w->Redo());
  curve = page->Curve();
  ASSERT_TRUE(curve);
  EXPECT_NEAR(curve->ControlPoints()[7].y, p.y + 0.05f, 1e-5);

  page->OnSaveClicked();
  auto stored = [&](const char* column) {
    return valueAfterRestart(QStringLiteral("select %1 from KeFen where ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(column)));
  };
  EXPECT_EQ(stored("KLSYFF").toString(), QStringLiteral("筛分法"));
  EXPECT_STORED(stored("KL200"), QVariant());
  {
    SCOPED_TRACE(std::string("100 % finer than 60 mm"));
    EXPECT_STORED(stored("KL60"), 0.0);
  }
  EXPECT_STORED(stored("KL20"), 10.0);
  EXPECT_STORED(stored("KL2"), 20.0);
  {
    SCOPED_TRACE(std::string("finer than the last sieve"));
    EXPECT_STORED(stored("KL0"), 7.5);
  }
  EXPECT_STORED(stored("KL_05"), QVariant());
  {
    SCOPED_TRACE(std::string("a sieve test stores no clay content"));
    EXPECT_STORED(stored("KLHL"), QVariant());
  }
  EXPECT_FALSE(stored("KLD60").isNull());
  EXPECT_FALSE(stored("KLD10").isNull());
  EXPECT_FALSE(stored("KLBJXS").isNull());
  const QStringList xs = valueAfterRestart(QStringLiteral("select KF_CtrlX from KeFenSX where SYBH = '1'")).toString().split(QLatin1Char(','));
  ASSERT_EQ(xs.size(), 10);
  EXPECT_NEAR(xs.first().toDouble(), 60.0, 2e-5);

  // Reopened, the page shows the adjusted curve.
  form.reset();
  form = openForm();
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  curve = form->CurvePage()->Curve();
  ASSERT_TRUE(curve);
  EXPECT_NEAR(curve->ControlPoints()[7].y, p.y + 0.05f, 1e-4);

  // Refresh asks first; No keeps the adjusted curve.
  boxes.expect(QStringLiteral("刷新曲线将丢失曲线的调整结果,继续吗?"), IDNO);
  form->CurvePage()->OnRefreshClicked();
  EXPECT_NEAR(form->CurvePage()->Curve()->ControlPoints()[7].y, p.y + 0.05f, 1e-4);
  boxes.expect(QStringLiteral("刷新曲线将丢失曲线的调整结果,继续吗?"), IDYES);
  form->CurvePage()->OnRefreshClicked();
  EXPECT_NEAR(form->CurvePage()->Curve()->ControlPoints()[7].y, p.y, 1e-4);
}

TEST_F(SieveFormTest, RowsChangedAfterTheResultsRecomputeThemOnLeaving) {
  auto form = openForm();
  enterRecord(form.get());
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  form->CurvePage()->OnSaveClicked();
  EXPECT_STORED(value(QStringLiteral("select KL2 from KeFen where SYBH = '1'")), 20.0);
  ASSERT_TRUE(form->Sheet()->SetActivePage(0));
  const QString storedCurve = value(QStringLiteral("select KF_CtrlY from KeFenSX where SYBH = '1'")).toString();
  ASSERT_TRUE(type(form->m_pGrid, 5, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("150")));  // 2 mm retains 150 g
  form->MoveNextSpecimen();
  EXPECT_TRUE(paneHas(QStringLiteral("重新计算了颗分成果")));
  // The adjusted curve gives way to the one through the present points, stored in its place.
  EXPECT_EQ(value(QStringLiteral("select KF_CtrlX from KeFenSX where SYBH = '1'")).toString().split(QLatin1Char(',')).size(), 10);
  const QString curveNow = value(QStringLiteral("select KF_CtrlY from KeFenSX where SYBH = '1'")).toString();
  EXPECT_FALSE(curveNow.isEmpty());
  EXPECT_NE(curveNow, storedCurve);
  EXPECT_STORED(value(QStringLiteral("select KL2 from KeFen where SYBH = '1'")), 30.0);
  EXPECT_EQ(value(QStringLiteral("select KLSYFF from KeFen where SYBH = '1'")).toString(), QStringLiteral("筛分法"));
}

// A sieve row changed while another program holds the database for
// writing: the change and the results worked out from it go in together or
// not at all, and nothing is said to have been recomputed until they went in.
TEST_F(SieveFormTest, AChangeThatCannotBeWrittenKeepsNeitherItNorItsRecompute) {
  auto form = openForm();
  enterRecord(form.get());
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  form->CurvePage()->OnSaveClicked();
  form.reset();
  const QString stored = QStringLiteral(
      "select KLSYFF || ':' || KL2 || ':' || ifnull((select KF_CtrlY from KeFenSX where SYBH = '1'), '') from KeFen "
      "where SYBH = '1'");
  const QString before = value(stored).toString();
  ASSERT_TRUE(before.startsWith(QStringLiteral("筛分法:20.0:"))) << before.toStdString();
  const QString change = QStringLiteral("update KeFenSXRec set KFXS_LTKJTZLBFSSUM = 60 where SYBH = '1' and KFXS_KJ = 2");

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  ASSERT_TRUE(other.BeginTransaction());
  theApp().m_dbProject.SetBusyTimeout(0);
  OutputMessage(QString());
  pane.clear();
  EXPECT_FALSE(theApp().m_dbProject.Execute(change));
  theApp().m_dbProject.SetBusyTimeout(5000);
  other.RollbackTransaction();
  EXPECT_FALSE(paneHas(QStringLiteral("重新计算了颗分成果"))) << pane.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(value(stored).toString(), before);
  EXPECT_STORED(rowValue(QStringLiteral("1"), 2, "KFXS_LTKJTZLBFSSUM"), 50.0);

  // With the database free again the change goes in with its recompute, as one.
  EXPECT_TRUE(exec(change));
  EXPECT_TRUE(paneHas(QStringLiteral("重新计算了颗分成果")));
  // 2-5 mm from the readings as stored, beside the curve through them.
  const QString after = valueAfterRestart(stored).toString();
  EXPECT_TRUE(after.startsWith(QStringLiteral("筛分法:10.0:"))) << after.toStdString();
  EXPECT_NE(after.mid(after.lastIndexOf(QLatin1Char(':'))), before.mid(before.lastIndexOf(QLatin1Char(':'))));
}

// The whole calculation reads the rows and stores what it computes from them
// in one write transaction: another program that would change a retained
// mass meanwhile (here while the calculation tells the pane of a negative
// mass) has to wait, and every computed mass agrees with the retained
// masses stored beside it.
TEST_F(SieveFormTest, TheCalculationStoresWhatItComputedFromTheRowsAsStored) {
  auto form = openForm();
  enterRecord(form.get());
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(type(g, 2, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("-10")));  // 20 mm
  ASSERT_TRUE(g->Update());
  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  other.SetBusyTimeout(0);
  bool tried = false;
  SetMessageSink([&](const QString& line) {
    pane << line;
    if (!tried && line.contains(QStringLiteral("是负值"))) {
      tried = true;
      other.Execute(
          QStringLiteral("update KeFenSXRec set KFXS_SUMTZL = 60 where GCSY = ? and SYBH = '1' and KFXS_KJ = 10"),
          {project});
    }
  });
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  SetMessageSink([this](const QString& line) { pane << line; });
  ASSERT_TRUE(tried);
  // Finer than 10 mm: 500 − (0 + 0 − 10 + the 10 mm sieve's retained mass as stored).
  const double retained = rowValue(QStringLiteral("1"), 10, "KFXS_SUMTZL").toDouble();
  EXPECT_STORED(rowValue(QStringLiteral("1"), 10, "KFXS_LTKJTZL"), 500.0 - (-10.0 + retained));
}

// A retained mass no weighing gives: the pane names specimen, sieve and
// value, and a percentage finer above 100 is not stored.
TEST_F(SieveFormTest, ANegativeRetainedMassIsToldAndItsPercentageNotStored) {
  auto form = openForm();
  enterRecord(form.get());
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(type(g, 2, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("-10")));  // 20 mm
  ASSERT_TRUE(g->Update());
  // 500 − (0 + 0 − 10) = 510 g finer than 20 mm: 102 %.
  EXPECT_TRUE(paneHas(QStringLiteral("颗分筛分法: 试样ZK1-1孔径20mm的筛上土质量为-10g,是负值,请检查!")));
  EXPECT_TRUE(paneHas(QStringLiteral("试样ZK1-1孔径20mm的小于该孔径土质量百分数算得102.00%,超出0~100%,该筛的计算结果未保存")));
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_SUMTZL"), -10.0);  // what was typed stays
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_LTKJTZLBFSSUM"), QVariant());
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_LTKJTZL"), QVariant());
  // The whole calculation refuses it the same way; the rows below go on.
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_LTKJTZLBFSSUM"), QVariant());
  EXPECT_STORED(rowValue(QStringLiteral("1"), 10, "KFXS_LTKJTZLBFSSUM"), 94.0);  // 500 − (−10 + 40) = 470 g
}

// A retained mass the grid cannot take ("－10" typed with the full-width
// minus of a Chinese keyboard): the message names the cell, and the text
// stays in the cell, tinted, with the cursor, also while the message has the
// focus and when the focus goes elsewhere; nothing is stored. Corrected, it
// goes in and the tint goes with the editor.
TEST_F(SieveFormTest, ARefusedMassStaysInItsCellTintedUntilCorrected) {
  auto form = openForm();
  enterRecord(form.get());
  CDataGrid* g = form->m_pGrid;
  QWidget elsewhere;  // what takes the focus from the form: the message box, another window
  elsewhere.resize(120, 40);
  auto takeFocus = [&] {
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
  };
  auto backToForm = [&] {
    elsewhere.hide();
    QApplication::setActiveWindow(form.get());
  };
  auto refusedShown = [&](const QString& typed) {
    ASSERT_TRUE(g->IsEditActive()) << "the refused text stays in its cell";
    EXPECT_EQ(g->EditText(), typed);
    EXPECT_EQ(g->CurrentRow(), 2);
    EXPECT_EQ(g->Column(g->CurrentColumn()).DataField(), QStringLiteral("KFXS_SUMTZL"));
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr) << "the cursor is in the cell";
    EXPECT_TRUE(g->isAncestorOf(line));
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 199, 206)) << "tinted";
    EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_SUMTZL"), 50.0);  // nothing of it is stored
  };
  const QString typed = QStringLiteral("－10");
  const QString told = QStringLiteral("数据类型不匹配!\n第3行“留筛土质量(g)”列:“－10”不是“留筛土质量(g)”需要的数值");

  focusCell(form.get(), g, 2, QStringLiteral("KFXS_SUMTZL"));
  for (QChar ch : typed)
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
  boxes.expect(told, IDOK, takeFocus);
  press(Qt::Key_Return);
  backToForm();
  refusedShown(typed);
  shot(form.get(), QStringLiteral("sieve_refused_mass.png"));

  // The focus going to another window leaves it as it is, without a second message.
  takeFocus();
  backToForm();
  refusedShown(typed);

  // Corrected: it is taken, the tint goes, the row computes.
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  keys(QStringLiteral("45"));
  EXPECT_NE(line->palette().color(QPalette::Base), QColor(255, 199, 206)) << "the tint goes as the text is corrected";
  press(Qt::Key_Return);  // the correction's Enter takes it and moves on
  EXPECT_FALSE(g->IsEditActive());
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(rowValue(QStringLiteral("1"), 20, "KFXS_SUMTZL"), 45.0);
  EXPECT_EQ(boxes.shown().size(), 1) << "one message for one refused text";
}

// A specimen whose combined sieve and hydrometer grading is stored (without
// a curve of its own: typed in the summary): a sieve analysis typed again
// whose fine sieves cannot be computed (no fine-sieved mass) does not replace
// it, neither when its rows are stored, nor by "成果入库" (the pane says
// why), nor on leaving the specimen.
TEST_F(SieveFormTest, AnIncompleteSieveNeverReplacesAStoredGrading) {
  const char* stored =
      "KLSYFF = '筛分+密度计', KL60 = 0, KL40 = 5, KL20 = 5, KL10 = 8, KL5 = 12, KL2 = 20, KL1 = 5, KL_5 = 10, KL_25 = 15, "
      "KL_075 = 16, KL_05 = 1, KL_01 = 1, KL_005 = 0.5, KL_002 = 0.5, KL0 = 1";
  ASSERT_TRUE(exec(QStringLiteral("update KeFen set %1 where ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(stored))));
  auto form = openForm();
  setMass(form.get(), "edit1097", QStringLiteral("500"));  // the fine-sieved mass not yet typed
  CDataGrid* g = form->m_pGrid;
  for (int r = 0; r < kRetained.size(); ++r)
    ASSERT_TRUE(type(g, r, QStringLiteral("KFXS_SUMTZL"), QString::number(kRetained[r].second)));
  ASSERT_TRUE(g->Update());
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_STORED(rowValue(QStringLiteral("1"), 2, "KFXS_LTKJTZLBFSSUM"), 50.0);
  auto classes = [&] {
    return value(QStringLiteral("select KLSYFF || ':' || KL1 || ':' || KL_5 || ':' || KL_25 || ':' || KL_075 || ':' || KL_05 || ':' || "
                                "KL0 from KeFen where SYBH = '1'"))
        .toString();
  };
  const QString before = classes();
  ASSERT_FALSE(before.isEmpty());
  const QString why = QStringLiteral("颗分: 试样ZK1-1的筛分数据不完整(孔径1,0.5,0.25,0.075mm的筛没有小于该孔径总土质量百分数),已入库的颗分成果没有被替换");
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select KL1 from KeFen where SYBH = '1'")), QVariant(5.0))
      << "the stored grading stands";

  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  boxes.expect(why);
  form->CurvePage()->OnSaveClicked();
  EXPECT_EQ(classes(), before) << "成果入库 stores nothing";
  EXPECT_EQ(value(QStringLiteral("select KF_CtrlX from KeFenSX where SYBH = '1'")).toString(), QString());
  ASSERT_TRUE(form->Sheet()->SetActivePage(0));

  form->MoveNextSpecimen();
  EXPECT_EQ(classes(), before) << "leaving recomputes nothing";
  EXPECT_STORED(value(QStringLiteral("select KLTYZL from KeFen where SYBH = '1'")), 500.0);  // the header is saved

  // Sieves left out of the curve do not count: with the fine sieves unticked the part is complete.
  form->MovePrevSpecimen();
  exec(QStringLiteral("update KeFenSXRec set KFXS_SYCY = 0 where SYBH = '1' and KFXS_KJ < 1.99"));
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  form->CurvePage()->OnSaveClicked();
  EXPECT_NE(classes(), before);
  EXPECT_EQ(value(QStringLiteral("select KL_25 from KeFen where SYBH = '1'")), QVariant()) << "no 0.25 mm sieve took part";
}

TEST_F(SieveFormTest, ChartDrawingIsAValidDxf) {
  auto form = openForm();
  enterRecord(form.get());
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  const std::unique_ptr<CDXF_3D> drawing = form->CurvePage()->Drawing();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grading.dxf"));
  ASSERT_TRUE(drawing->Write_MemDxf_To_File(path));
  QString error;
  const QJsonObject r = ezdxfRead(path, &error);
  ASSERT_FALSE(r.isEmpty()) << error.toStdString();
  EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty());
  const QJsonArray texts = r.value(QStringLiteral("texts")).toArray();
  for (const char* wanted : {"土粒直径(mm)", "卵石或碎石", "粗粒土(>0.075mm)", "ZK1-1", "<0.075"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted))) << wanted;
  EXPECT_EQ(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("CIRCLE")).toInt(), 10) << "one circle per point";
  EXPECT_GE(r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("LWPOLYLINE")).toInt() +
                r.value(QStringLiteral("counts")).toObject().value(QStringLiteral("LINE")).toInt(),
            100);

  // Pictures of both pages for a look by eye, when asked for.
  const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!shots.isEmpty()) {
    form->grab().save(QDir(shots).filePath(QStringLiteral("sieve_curve.png")));
    ASSERT_TRUE(form->Sheet()->SetActivePage(0));
    form->grab().save(QDir(shots).filePath(QStringLiteral("sieve_record.png")));
  }
}

// A sand whose share coarser than 2 mm is exactly 25 %: 500 g, all 375 g
// finer than 2 mm fine-sieved. The smooth curve passes 2 mm a hair above the
// measured 75.00 %, so a chart that read the curve there would name it 中砂;
// the chart names it as the stored results do, from the stored percentages.
TEST_F(SieveFormTest, TheChartNamesTheSoilAsTheStoredResults) {
  const QList<QPair<double, double>> retained = {{60, 0},  {40, 0},    {20, 0},  {10, 12.5},  {5, 40},
                                                 {2, 72.5}, {1, 45}, {0.5, 55}, {0.25, 80}, {0.075, 95}};
  auto form = openForm();
  setMass(form.get(), "edit1097", QStringLiteral("500"));
  form->findChild<QRadioButton*>(QStringLiteral("radio1313"))->click();
  CDataGrid* g = form->m_pGrid;
  ASSERT_TRUE(g);
  ASSERT_EQ(g->RecordCount(), retained.size());
  for (int r = 0; r < retained.size(); ++r) {
    ASSERT_DOUBLE_EQ(cell(g, r, QStringLiteral("KFXS_KJ")).toDouble(), retained[r].first);
    ASSERT_TRUE(type(g, r, QStringLiteral("KFXS_SUMTZL"), QString::number(retained[r].second)));
  }
  ASSERT_TRUE(g->Update());
  form->findChild<QPushButton*>(QStringLiteral("button1144"))->click();
  EXPECT_STORED(rowValue(QStringLiteral("1"), 2, "KFXS_LTKJTZLBFSSUM"), 75.0);
  EXPECT_STORED(rowValue(QStringLiteral("1"), 0.25, "KFXS_LTKJTZLBFSSUM"), 39.0);

  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  CGradingCurve* curve = form->CurvePage()->Curve();
  ASSERT_TRUE(curve);
  const QStringList shown = form->CurvePage()->Drawing()->Texts();
  EXPECT_TRUE(shown.contains(QStringLiteral("砾砂"))) << shown.join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("中砂"))) << shown.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(curve->Values().soilName, QStringLiteral("砾砂"));

  form->CurvePage()->OnSaveClicked();
  EXPECT_EQ(value(QStringLiteral("select KLFL from KeFen where ZKBH = 'ZK1' and SYBH = '1'")).toString(),
            curve->Values().soilName);
}

TEST_F(SieveFormTest, SizeSettingsArePerTestKind) {
  {
    CDlgKFSizeSave dlg(0);
    EXPECT_TRUE(dlg.SameAsSieve()->isChecked());
    EXPECT_FALSE(dlg.CoarseList()->isEnabled());
    EXPECT_FALSE(dlg.FineList()->isEnabled()) << "a sieve test has no fine sizes";
    EXPECT_EQ(dlg.CoarseList()->rowCount(), 12);
    EXPECT_EQ(dlg.CoarseList()->item(11, 0)->text(), QStringLiteral("> 0.075"));
    for (QTableWidget* list : {dlg.CoarseList(), dlg.FineList()}) {
      ASSERT_EQ(list->columnCount(), 1);
      EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("粒径组(mm)"));
      EXPECT_FALSE(list->horizontalHeader()->isHidden());
    }
    EXPECT_EQ(dlg.FineList()->rowCount(), 4);
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定(&0)"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消(&C)"));
    dlg.Custom()->click();
    EXPECT_TRUE(dlg.CoarseList()->isEnabled());
    dlg.CoarseList()->item(0, 0)->setCheckState(Qt::Unchecked);
    dlg.accept();
  }
  const QString ini = t.iniFile();
  EXPECT_EQ(profile::getString(QStringLiteral("PEDA_KF0"), QStringLiteral("LJSAVETYPE"), {}, ini), QStringLiteral("1"));
  EXPECT_EQ(profile::getString(QStringLiteral("PEDA_KF0"), QStringLiteral("CheckNew00"), {}, ini), QStringLiteral("0"));
  EXPECT_EQ(profile::getString(QStringLiteral("PEDA_KF0"), QStringLiteral("CheckNew15"), {}, ini), QStringLiteral("1"));
  EXPECT_TRUE(profile::getString(QStringLiteral("PEDA_KF2"), QStringLiteral("LJSAVETYPE"), {}, ini).isEmpty());
  CDlgKFSizeSave pipette(2);
  EXPECT_TRUE(pipette.SameAsSieve()->isChecked()) << "each kind keeps its own choice";
  EXPECT_TRUE(pipette.FineList()->isEnabled());
}

// A specimen whose grading summary row is missing gets one from "成果入库"
// with its results in it: the store never passes for done with nothing stored.
TEST_F(SieveFormTest, ResultsOfASpecimenWithoutASummaryRowMakeItsRow) {
  exec(QStringLiteral("delete from KeFen where ZKBH = 'ZK1' and SYBH = '1'"));
  for (auto [a, p] : {std::pair{20.0, 100.0}, {5.0, 70.0}, {2.0, 50.0}, {0.5, 35.0}, {0.075, 7.5}})
    exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_LTKJTZLBFSSUM,KFXS_SYCY) "
                        "values (?,'ZK1','1',?,?,-1)"),
         {project, a, p});
  auto form = openForm();
  ASSERT_TRUE(form->Sheet()->SetActivePage(1));
  ASSERT_TRUE(form->CurvePage()->Curve());
  form->CurvePage()->OnSaveClicked();
  form.reset();
  EXPECT_EQ(count(QStringLiteral("KeFen"), kKeys, {QStringLiteral("ZK1"), QStringLiteral("1")}), 1);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select KLSYFF from KeFen where ZKBH = 'ZK1' and SYBH = '1'")).toString(),
            QStringLiteral("筛分法"));
  EXPECT_STORED(valueAfterRestart(QStringLiteral("select KL2 from KeFen where ZKBH = 'ZK1' and SYBH = '1'")), 20.0);
}

// A sieve row holding results that its stored header can no longer give
// (the other program or the header alone changed) would stand beside
// results that contradict it: "成果入库" stores nothing, says which specimen,
// which sieve and why, and the row keeps what it holds; put right, the same
// store goes through.
TEST_F(SieveFormTest, ResultsAreRefusedWhileASieveRowCannotFollowItsHeader) {
  const QString refusal = QStringLiteral(
      "颗分筛分法: 试样ZK1-1孔径%1mm的筛分数据无法按表头数据重新计算(%2),本次操作没有写入数据库,请检查!");
  const struct {
    const char* name;
    const char* change;  // what makes a row uncomputable
    const char* undo;
    QString box;
  } cases[] = {
      {"total mass 0", "update KeFen set KLTYZL = 0 where SYBH = '1'",
       "update KeFen set KLTYZL = 500 where SYBH = '1'", refusal.arg(QStringLiteral("20"), QStringLiteral("试样总质量为0"))},
      {"no total mass", "update KeFen set KLTYZL = null where SYBH = '1'",
       "update KeFen set KLTYZL = 500 where SYBH = '1'", refusal.arg(QStringLiteral("20"), QStringLiteral("没有试样总质量"))},
      {"fine-sieved mass 0", "update KeFen set KFXS_XSFTZL = 0 where SYBH = '1'",
       "update KeFen set KFXS_XSFTZL = 100 where SYBH = '1'",
       refusal.arg(QStringLiteral("1"), QStringLiteral("细筛分析土重为0"))},
      {"no 2 mm sieve", "update KeFenSXRec set KFXS_KJ = 2.5 where SYBH = '1' and KFXS_KJ = 2",
       "update KeFenSXRec set KFXS_KJ = 2 where SYBH = '1' and KFXS_KJ = 2.5",
       refusal.arg(QStringLiteral("1"), QStringLiteral("没有找到2mm细筛对应的筛下土重"))},
  };
  const auto storedTotal = [&](double aperture) {
    return valueAfterRestart(QStringLiteral("select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and "
                                            "abs(KFXS_KJ - ?) < 1e-9"),
                             {aperture});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The hand-worked record as the form computed it: 500 g, 100 g fine-sieved.
    exec(QStringLiteral("delete from KeFenSXRec"));
    exec(QStringLiteral("update KeFen set KLTYZL = 500,KFXS_XSFTZL = 100,KFXS_XSFTZLISPART = 1,KLSYFF = null"));
    for (auto [a, m, finer, sieved, total] :
         {std::tuple{20.0, 50.0, 450.0, 90.0, 90.0}, {10.0, 40.0, 410.0, 82.0, 82.0}, {5.0, 60.0, 350.0, 70.0, 70.0},
          {2.0, 100.0, 250.0, 50.0, 50.0}, {1.0, 10.0, 90.0, 90.0, 45.0}, {0.5, 20.0, 70.0, 70.0, 35.0},
          {0.25, 30.0, 40.0, 40.0, 20.0}, {0.075, 25.0, 15.0, 15.0, 7.5}})
      exec(QStringLiteral("insert into KeFenSXRec (GCSY,ZKBH,SYBH,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,"
                          "KFXS_LTKJTZLBFSSUM,KFXS_SYCY) values (?,'ZK1','1',?,?,?,?,?,-1)"),
           {project, a, m, finer, sieved, total});
    exec(QString::fromUtf8(c.change));
    auto form = openForm();
    ASSERT_TRUE(form->Sheet()->SetActivePage(1));
    {
      ScriptedBoxes boxes;
      boxes.expect(c.box);
      QTest::mouseClick(form->CurvePage()->SaveButton(), Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{c.box});
    }
    EXPECT_TRUE(paneHas(c.box));
    EXPECT_TRUE(valueAfterRestart(QStringLiteral("select KLSYFF from KeFen where SYBH = '1'")).isNull());
    EXPECT_STORED(storedTotal(20.0), 90.0);
    EXPECT_STORED(storedTotal(1.0), 45.0);
    exec(QString::fromUtf8(c.undo));
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(form->CurvePage()->SaveButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(valueAfterRestart(QStringLiteral("select KLSYFF from KeFen where SYBH = '1'")).toString(),
              QStringLiteral("筛分法"));
    form.reset();
  }
}

// The masses above the grid are stored the moment their boxes are left (read
// as a program started after a kill reads them), and a retained mass
// corrected moves the rows below it at once: row 9's 30 g → 35 g leaves
// 10 g (5.0 %) finer than 0.075 mm stored, the specimen not left.
TEST_F(SieveFormTest, MassesAreStoredWhenLeftAndTheRowsBelowACorrectionFollowAtOnce) {
  auto form = openForm();
  const auto storedNow = [this](const QString& sql) { return valueAfterRestart(sql); };
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1097"), QStringLiteral("500")));
  leaveBox();
  EXPECT_STORED(storedNow(QStringLiteral("select KLTYZL from KeFen where SYBH = '1'")), 500.0);
  ASSERT_TRUE(edit(form.get(), "edit1098")->isEnabled());
  ASSERT_NO_FATAL_FAILURE(typeIntoBox(form.get(), edit(form.get(), "edit1098"), QStringLiteral("100")));
  leaveBox(Qt::Key_Return);
  EXPECT_STORED(storedNow(QStringLiteral("select KFXS_XSFTZL from KeFen where SYBH = '1'")), 100.0);

  CDataGrid* g = form->m_pGrid;
  for (int r = 0; r < kRetained.size(); ++r)
    ASSERT_TRUE(type(g, r, QStringLiteral("KFXS_SUMTZL"), QString::number(kRetained[r].second)));
  ASSERT_TRUE(g->Update());
  const auto finest = [&](const char* column) {
    return storedNow(QStringLiteral("select %1 from KeFenSXRec where SYBH = '1' and abs(KFXS_KJ - 0.075) < 1e-9")
                         .arg(QLatin1String(column)));
  };
  EXPECT_STORED(finest("KFXS_LTKJTZL"), 15.0);
  EXPECT_STORED(finest("KFXS_LTKJTZLBFSSUM"), 7.5);
  ASSERT_TRUE(type(g, 8, QStringLiteral("KFXS_SUMTZL"), QStringLiteral("35")));
  ASSERT_TRUE(g->Update());
  EXPECT_STORED(finest("KFXS_LTKJTZL"), 10.0);
  EXPECT_STORED(finest("KFXS_LTKJTZLBFSSUM"), 5.0);
}
