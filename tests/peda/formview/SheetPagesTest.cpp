// The shared pieces of the one-specimen forms with sheets: the specimen
// selector, the record-page base and the curve-page base, driven as a user
// drives them on a small form over the oven-drying moisture table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "peda/core/PedaGlobals.h"
#include "peda/forms/FormTestSupport.h"
#include "support/EventWait.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CCurvePage.h"
#include "peda/formview/CLineElement.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CRecordPage.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "peda/core/FormHost.h"

namespace {
const QString kList = QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and SY_HSL = -1 order by ZKH,ZKV,SYSD");
const QString kTable = QStringLiteral("HanShuiLvHGRec");

// A record page on the moisture table that counts its hooks.
class CountingPage : public CRecordPage {
 public:
  CountingPage() : CRecordPage(QStringLiteral("记录")) {}
  QStringList changed;
  int addNew = 0;
  void OnCellChanged(const QString& field) override { changed << field; }
  void OnPageAddNew() override {
    ++addNew;
    m_pGrid->Column(QStringLiteral("HSL_SFCY")).SetValue(0);  // the form's defaults come after
  }
};

// A curve page that counts what the base asks of it.
class CountingCurve : public CCurvePage {
 public:
  CountingCurve() : CCurvePage(QStringLiteral("曲线")) {}
  int redraws = 0, refreshes = 0, saves = 0, shown = 0, drops = 0;
  bool curve = false;
  // A page that drops its chart when left behind (off: the chart is kept).
  bool dropsChart = false, chart = false;
  void Redraw() override {
    ++redraws;
    chart = true;
  }
  bool ChartDrawn() const override { return !dropsChart || chart; }
  void DropChart() override {
    ++drops;
    if (dropsChart) chart = false;
  }
  bool HasCurve() const override { return curve; }
  void RefreshCurve() override { ++refreshes; }
  void SaveResults() override { ++saves; }
  void ShowResults() override { ++shown; }
};

// The host: a selector, a calculate button and a sheet with two record pages and a curve page.
class HostForm : public CPEDAFormView {
 public:
  HostForm() {
    auto* layout = new QVBoxLayout(this);
    selector = new CSpecimenSelector(this);
    layout->addWidget(selector);
    calc = new QPushButton(QStringLiteral("计 算"), this);
    layout->addWidget(calc);
    sheet = new CResizePropertySheet(QStringLiteral("S"));
    layout->addWidget(sheet, 1);
    for (CRecordPage* p : {&first, &second}) p->SetOwnerView(this);
    curvePage.SetOwnerView(this);
    curvePage.SetCalculateButton(calc);
    selector->beforeMove = [this] {
      ++saves;
      return allowMove;
    };
  }
  ~HostForm() override {
    while (sheet->count() > 0) {
      QWidget* w = sheet->widget(0);
      sheet->removeTab(0);
      w->setParent(nullptr);
    }
  }
  void OnInitialUpdate() override {
    CPEDAFormView::OnInitialUpdate();
    selector->Fill(kList, {formHost().Project().id});
    for (CRecordPage* p : {&first, &second}) {
      p->CreatePageGrid(p == &first ? 132 : 133);
      InitGrid(kTable, true, true, true, true, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {},
               {selector->Borehole(), selector->Specimen()});
    }
    first.m_lockedFields = {QStringLiteral("HSL_HG_PJZ")};
    sheet->AddPage(&first, QStringLiteral("一"));
    sheet->AddPage(&second, QStringLiteral("二"));
    sheet->AddPage(&curvePage, QStringLiteral("曲线"));
    sheet->Create(this);
  }
  void OnGridAddNew(CTestGridCtrl* grid) override {
    ++formAddNew;
    sawPageDefault = m_pGrid->Column(QStringLiteral("HSL_SFCY")).Value().toInt() == 0;
    m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(selector->Borehole());
    m_pGrid->Column(QStringLiteral("SYBH")).SetValue(selector->Specimen());
    CPEDAFormView::OnGridAddNew(grid);
  }
  void OnGridColUpdated(CTestGridCtrl*, int) override { ++formColUpdated; }
  bool GetCurrentSpecimen(QString* b, QString* s) const override {
    if (noSpecimen || !selector->HasCurrent()) return false;
    *b = selector->Borehole();
    *s = selector->Specimen();
    return true;
  }

  CSpecimenSelector* selector = nullptr;
  QPushButton* calc = nullptr;
  CResizePropertySheet* sheet = nullptr;
  CountingPage first, second;
  CountingCurve curvePage;
  int saves = 0, formAddNew = 0, formColUpdated = 0;
  bool allowMove = true, sawPageDefault = false, noSpecimen = false;
};

// A record page that notes, as it goes, the form it would still reach.
class WitnessPage : public CRecordPage {
 public:
  WitnessPage(const CPEDAFormView** seen, QWidget* parent)
      : CRecordPage(QStringLiteral("记录"), parent), m_seen(seen) {}
  ~WitnessPage() override { *m_seen = OwnerView(); }

 private:
  const CPEDAFormView** m_seen;
};

class SheetPagesTest : public FormTest {
 protected:
  SheetPagesTest() : FormTest(QStringLiteral("P-1"), QStringLiteral("样例工程")) {}
  void SetUp() override {
    FormTest::SetUp();
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 3.0, {QStringLiteral("SY_HSL")});
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("3"), 4.0);  // no flag: not listed
    t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 2.0, {QStringLiteral("SY_HSL")});
    theApp().m_strFormTitle = QStringLiteral("样例");
  }
  std::unique_ptr<HostForm> open() {
    return FormTest::open<HostForm>(theApp().m_strFormTitle, theApp().m_nFormCommandId, QSize(900, 600));
  }
};
}  // namespace

TEST(SpecimenSelectorSteps, TargetsOfTheFourSteps) {
  using S = CSpecimenSelector;
  struct Case {
    int current, count;
    S::Step step;
    int expected;
  };
  const Case cases[] = {
      {1, 3, S::First, 0}, {0, 3, S::First, -1}, {2, 3, S::Prev, 1},  {0, 3, S::Prev, -1}, {0, 3, S::Next, 1},
      {2, 3, S::Next, -1}, {0, 3, S::Last, 2},   {2, 3, S::Last, -1}, {0, 0, S::Next, -1}, {-1, 3, S::Next, 0},
      {-1, 3, S::Prev, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(S::StepTarget(c.current, c.count, c.step), c.expected) << c.current << "/" << c.count << " step " << c.step;
}

TEST_F(SheetPagesTest, SelectorListsFlaggedSpecimensAndSavesBeforeMoving) {
  auto form = open();
  CSpecimenSelector* s = form->selector;
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->Combo()->itemText(0), QStringLiteral("ZK1-1  ZK1-1"));
  EXPECT_EQ(s->CurrentIndex(), 0);
  EXPECT_EQ(s->StepButton(CSpecimenSelector::Last)->text(), QStringLiteral(">| 最后"));
  EXPECT_EQ(s->StepButton(CSpecimenSelector::First)->toolTip(), QStringLiteral("第一个试样"));

  QSignalSpy changed(s, &CSpecimenSelector::specimenChanged);
  QTest::mouseClick(s->StepButton(CSpecimenSelector::Next), Qt::LeftButton);
  EXPECT_EQ(form->saves, 1);
  EXPECT_EQ(s->Specimen(), QStringLiteral("2"));
  ASSERT_EQ(changed.count(), 1);
  // The form keeps its specimen (a row it cannot write): nothing moves, the list shows it again.
  form->allowMove = false;
  s->Combo()->setCurrentIndex(2);
  emit s->Combo()->activated(2);
  EXPECT_EQ(s->CurrentIndex(), 1);
  EXPECT_EQ(s->Combo()->currentIndex(), 1);
  EXPECT_EQ(changed.count(), 1);
  form->allowMove = true;
  form->MoveLastSpecimen();  // the base's Ctrl+Down does nothing by itself
  EXPECT_EQ(s->CurrentIndex(), 1);
  EXPECT_TRUE(s->StepTo(CSpecimenSelector::Last));
  EXPECT_FALSE(s->StepTo(CSpecimenSelector::Last));  // already there: no save, no signal
  EXPECT_EQ(form->saves, 3);

  // A refresh keeps the specimen shown when it is still listed, by its text.
  t.addSpecimen(QStringLiteral("ZK0"), QStringLiteral("1"), 0.5, {QStringLiteral("SY_HSL")});
  ASSERT_TRUE(s->Refill(kList, {formHost().Project().id}));
  EXPECT_EQ(s->Count(), 4);
  EXPECT_EQ(s->Borehole(), QStringLiteral("ZK2"));
  EXPECT_EQ(s->Combo()->currentText(), QStringLiteral("ZK2-1  ZK2-1"));
  // A specimen is found by its key, case aside.
  EXPECT_EQ(s->IndexOf(QStringLiteral("zk2"), QStringLiteral("1")), s->CurrentIndex());
  EXPECT_EQ(s->IndexOf(QStringLiteral("ZK2"), QStringLiteral("9")), -1);
  // ... and has none current when the specimen lost its flag.
  ASSERT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("UPDATE ShiYang SET SY_HSL = 0 WHERE ZKBH = 'ZK2'")));
  ASSERT_TRUE(s->Refill(kList, {formHost().Project().id}));
  EXPECT_FALSE(s->HasCurrent());
  EXPECT_EQ(s->Borehole(), QString());
  EXPECT_EQ(form->saves, 3);
}

// A page that goes before its form takes its grid out of the form's use; a
// page that goes with the form's children, after the form's own destructor,
// reaches no form (what is left of it is a QWidget; the page used to clear
// the form's grid through it).
TEST_F(SheetPagesTest, APageNeverReachesAFormThatIsGone) {
  const CPEDAFormView* seen = nullptr;
  auto form = std::make_unique<CPEDAFormView>();
  auto* early = new WitnessPage(&seen, form.get());
  early->SetOwnerView(form.get());
  early->CreatePageGrid(1);
  EXPECT_EQ(form->GetCurrentGrid(), early->Grid());
  delete early;
  EXPECT_EQ(seen, form.get());
  EXPECT_EQ(form->GetCurrentGrid(), nullptr);

  auto* late = new WitnessPage(&seen, form.get());
  late->SetOwnerView(form.get());
  late->CreatePageGrid(2);
  form.reset();
  EXPECT_EQ(seen, nullptr);
}

TEST_F(SheetPagesTest, RecordPageForwardsEventsAndComputesItsOwnRows) {
  auto form = open();
  CTestGridCtrl* g = form->first.Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(form->GetCurrentGrid(), g);
  EXPECT_EQ(g->objectName(), QStringLiteral("grid132"));
  // A new row: the page's default first, then the form's, then the base's (project id).
  ASSERT_TRUE(type(g, g->NewRowLine(), QStringLiteral("HSL_HG_HZST"), QStringLiteral("57.158")));
  EXPECT_EQ(form->first.addNew, 1);
  EXPECT_EQ(form->formAddNew, 1);
  EXPECT_TRUE(form->sawPageDefault);
  ASSERT_TRUE(type(g, g->CurrentRow(), QStringLiteral("HSL_HG_HZ"), QStringLiteral("15.2")));
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(form->first.changed, (QStringList{QStringLiteral("HSL_HG_HZST"), QStringLiteral("HSL_HG_HZ")}));
  EXPECT_EQ(form->formColUpdated, 0);  // the page computes its rows, not the form
  CADORecordset rs(&theApp().m_dbProject);
  ASSERT_TRUE(rs.Open(QStringLiteral("select GCSY, HSL_SFCY from HanShuiLvHGRec where ZKBH = 'ZK1' and SYBH = '1'")));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.GetInt(QStringLiteral("GCSY"), -1), formHost().Project().id);
  EXPECT_EQ(rs.GetInt(QStringLiteral("HSL_SFCY"), -1), 0);
  // The page's locked column cannot be typed into.
  EXPECT_FALSE(type(g, 0, QStringLiteral("HSL_HG_PJZ"), QStringLiteral("3")));
  // Enter moves on through the form's key handling.
  const int column = g->ColumnIndex(QStringLiteral("HSL_HG_HZST"));
  ASSERT_TRUE(g->SetCurrentCell(0, column));
  g->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_NE(g->CurrentColumn(), column);
}

// A column resized or moved in a page's grid while another grid is the one
// in use: what is stored is the resized grid's width and the moved grid's order.
TEST_F(SheetPagesTest, GridNotInUseStoresItsOwnWidthAndOrder) {
  auto form = open();
  CTestGridCtrl* inUse = form->first.Grid();
  CTestGridCtrl* other = form->second.Grid();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(form->GetCurrentGrid(), inUse);
  const int hz = other->ColumnIndex(QStringLiteral("HSL_HG_HZ"));
  ASSERT_GE(hz, 0);
  QHeaderView* header = other->PaneView(other->SplitCount() - 1)->horizontalHeader();
  header->resizeSection(hz, 143);
  ASSERT_NE(inUse->Column(hz).Width(), 143.0);
  CADORecordset rs(&theApp().m_dbConfig);
  ASSERT_TRUE(
      rs.Open(QStringLiteral("select ZD_WIDTH from ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = 'HSL_HG_HZ'"), {kTable}));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_DOUBLE_EQ(rs.GetDouble(QStringLiteral("ZD_WIDTH")), 143.0);

  header->moveSection(header->visualIndex(hz), 0);
  QCoreApplication::sendPostedEvents();
  QStringList shown;
  for (int p = 0; p < other->ColumnCount(); ++p)
    if (other->Column(other->ColumnAtPosition(p)).IsVisible())
      shown << other->Column(other->ColumnAtPosition(p)).DataField();
  ASSERT_EQ(shown.value(0), QStringLiteral("HSL_HG_HZ"));
  EXPECT_EQ(profile::getString(QStringLiteral("ZIDUANPEIZHI"), kTable, QString(), t.iniFile()),
            shown.join(QLatin1Char(',')));
  EXPECT_EQ(form->GetCurrentGrid(), inUse);
}

TEST_F(SheetPagesTest, RecordPageRefusesToBeLeftAfterMismatchAndOnRefusedRows) {
  auto form = open();
  CTestGridCtrl* g = form->first.Grid();
  ASSERT_TRUE(type(g, g->NewRowLine(), QStringLiteral("HSL_HG_HZST"), QStringLiteral("57.158")));
  ASSERT_TRUE(g->Update());
  // A value of the wrong type: the form's message, then one refusal to leave.
  boxes.expect(QStringLiteral("数据类型不匹配!"));
  type(g, 0, QStringLiteral("HSL_HG_HZ"), QStringLiteral("abc"));
  g->CancelUpdate();  // Esc: the text that does not fit goes
  EXPECT_FALSE(form->sheet->SetActivePage(1));
  EXPECT_EQ(form->sheet->GetActiveIndex(), 0);
  EXPECT_TRUE(form->sheet->SetActivePage(1));
  EXPECT_EQ(form->GetCurrentGrid(), form->second.Grid());
  // A second row with the same number cannot be written: the duplicate-key
  // message, and the page stays. The record number is the program's (no
  // one types it), so both rows are numbered as a form numbering its rows would.
  CTestGridCtrl* g2 = form->second.Grid();
  ASSERT_TRUE(g->SetCurrentCell(0, g->ColumnIndex(QStringLiteral("HSL_HG_HZST"))));
  ASSERT_TRUE(g->Column(g->ColumnIndex(QStringLiteral("SYXH"))).SetValue(1));
  ASSERT_TRUE(g->Update());
  ASSERT_TRUE(type(g2, g2->NewRowLine(), QStringLiteral("HSL_HG_HZST"), QStringLiteral("57.2")));
  ASSERT_TRUE(g2->Column(g2->ColumnIndex(QStringLiteral("SYXH"))).SetValue(1));
  boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值"));
  EXPECT_FALSE(form->sheet->SetActivePage(0));
  EXPECT_EQ(form->sheet->GetActiveIndex(), 1);
  EXPECT_TRUE(g2->DataChanged());  // the row stays on the screen to be mended
  ASSERT_TRUE(g2->Column(g2->ColumnIndex(QStringLiteral("SYXH"))).SetValue(2));
  EXPECT_TRUE(form->sheet->SetActivePage(0));
}

TEST_F(SheetPagesTest, CurvePageRedrawsForANewSpecimenAndAsksBeforeRefresh) {
  auto form = open();
  CountingCurve& c = form->curvePage;
  EXPECT_EQ(c.redraws, 0);  // nothing is drawn before the page is first shown
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 1);
  EXPECT_EQ(c.DrawnBorehole(), QStringLiteral("ZK1"));
  EXPECT_TRUE(form->calc->isHidden());
  ASSERT_TRUE(form->sheet->SetActivePage(0));
  EXPECT_FALSE(form->calc->isHidden());
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 1);  // the same specimen keeps its chart
  // A change of specimen while another page is in front: drawn again when next shown.
  ASSERT_TRUE(form->sheet->SetActivePage(0));
  ASSERT_TRUE(form->selector->StepTo(CSpecimenSelector::Next));
  c.ResetDrawnSpecimen(false);
  EXPECT_EQ(c.DrawnSpecimen(), QString());
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 2);
  EXPECT_EQ(c.DrawnSpecimen(), QStringLiteral("2"));
  // In front, the form redraws it itself and the mark follows.
  ASSERT_TRUE(form->selector->StepTo(CSpecimenSelector::Next));
  c.ResetDrawnSpecimen(true);
  EXPECT_EQ(c.DrawnBorehole(), QStringLiteral("ZK2"));

  // Refresh: no question without a curve; with one, No changes nothing.
  QTest::mouseClick(c.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(c.refreshes, 1);
  c.curve = true;
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDNO);
  QTest::mouseClick(c.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(c.refreshes, 1);
  boxes.expect(QStringLiteral("重画曲线将丢失当前结果,继续吗?"), IDYES);
  QTest::mouseClick(c.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(c.refreshes, 2);
  QTest::mouseClick(c.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(c.saves, 1);
  EXPECT_EQ(c.SaveButton()->text(), QStringLiteral("成果入库"));
}

TEST_F(SheetPagesTest, CurvePageThatDropsItsChartBehindDrawsWhenShownWithoutOne) {
  auto form = open();
  CountingCurve& c = form->curvePage;
  c.dropsChart = true;
  // No specimen leaves nothing to mark: the missing chart alone makes it draw.
  form->noSpecimen = true;
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 1);
  ASSERT_TRUE(form->sheet->SetActivePage(0));
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 1);  // the chart it holds is kept
  // Behind when the form changes specimen: the chart goes at once.
  ASSERT_TRUE(form->sheet->SetActivePage(0));
  c.ResetDrawnSpecimen(false);
  EXPECT_EQ(c.drops, 1);
  EXPECT_FALSE(c.chart);
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  EXPECT_EQ(c.redraws, 2);
  // In front, the form has just redrawn it: nothing is dropped.
  c.ResetDrawnSpecimen(true);
  EXPECT_EQ(c.drops, 1);
  EXPECT_TRUE(c.chart);
}

TEST_F(SheetPagesTest, CurvePageButtonsSitAtTheFootOrRightUnderThePageControls) {
  for (const bool atTop : {false, true}) {
    SCOPED_TRACE(atTop ? "at top" : "at foot");
    CountingCurve c;
    auto* controls = new QLabel(QStringLiteral("方式"), &c);
    c.SideColumn()->insertWidget(0, controls);
    if (atTop) c.SetButtonsAtTop();
    c.resize(700, 500);
    c.show();
    QApplication::processEvents();
    const QPushButton* buttons[] = {c.RefreshButton(), c.UndoButton(), c.RedoButton(), c.SaveButton()};
    EXPECT_LT(controls->geometry().bottom(), buttons[0]->y());
    for (int i = 1; i < 4; ++i) EXPECT_LT(buttons[i - 1]->geometry().bottom(), buttons[i]->y());
    const int gapAbove = buttons[0]->y() - controls->geometry().bottom();
    const int gapBelow = c.height() - buttons[3]->geometry().bottom();
    EXPECT_GT(atTop ? gapBelow : gapAbove, 200);
    EXPECT_LT(atTop ? gapAbove : gapBelow, 30);
  }
}

TEST_F(SheetPagesTest, CurvePageSidePanelKeepsItsWidthWithTheButtonsAtItsHead) {
  CountingCurve c;
  c.SetSidePanel(170);
  auto* list = new QLabel(QStringLiteral("粒径"), &c);
  c.SideColumn()->addWidget(list, 1);
  c.resize(700, 500);
  c.show();
  QApplication::processEvents();
  QWidget* panel = c.SaveButton()->parentWidget();
  ASSERT_NE(panel, &c);
  EXPECT_EQ(list->parentWidget(), panel);
  EXPECT_EQ(panel->width(), 170);
  EXPECT_GT(c.GraphWnd().width(), 400) << "the chart takes the rest";
  const QPushButton* buttons[] = {c.RefreshButton(), c.UndoButton(), c.RedoButton(), c.SaveButton()};
  EXPECT_LT(buttons[0]->y(), 30);
  for (int i = 1; i < 4; ++i) EXPECT_LT(buttons[i - 1]->geometry().bottom(), buttons[i]->y());
  // The page's controls follow the buttons and take the free space below them.
  EXPECT_LT(list->y() - buttons[3]->geometry().bottom(), 30);
  EXPECT_GT(list->height(), 300);
  QTest::mouseClick(c.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(c.saves, 1);
}

TEST_F(SheetPagesTest, CurvePageEnablesUndoAndRedoAsTheGraphWindowAllows) {
  auto form = open();
  CountingCurve& c = form->curvePage;
  ASSERT_TRUE(form->sheet->SetActivePage(2));
  CGraphWnd& w = c.GraphWnd();
  auto* line = new CLineElement(0.0f, 0.0f, 100.0f, 50.0f);
  const int id = w.GetNextID(1);
  line->set_m_dwGouJianID(id);
  w.AddGouJian(line);
  w.UndoInit();
  c.UpdateUndoButtons();
  EXPECT_FALSE(c.UndoButton()->isEnabled());
  EXPECT_FALSE(c.RedoButton()->isEnabled());
  // A drag of the end grip is one undo step.
  w.Select(line);
  ASSERT_TRUE(w.BeginGripDrag(CFPoint(100.0f, 50.0f, 0.0f)));
  ASSERT_TRUE(w.MoveGripDrag(CFPoint(100.0f, 80.0f, 0.0f)));
  w.EndGripDrag();
  // The page's timer catches up by itself.
  waitForRefreshTimers(&c);
  EXPECT_TRUE(c.UndoButton()->isEnabled());
  EXPECT_FALSE(c.RedoButton()->isEnabled());
  QTest::mouseClick(c.UndoButton(), Qt::LeftButton);
  EXPECT_EQ(c.shown, 1);
  EXPECT_FALSE(c.UndoButton()->isEnabled());
  EXPECT_TRUE(c.RedoButton()->isEnabled());
  // Undo puts the element's earlier state back; it is found again by its id.
  auto* back = dynamic_cast<CLineElement*>(w.FindGouJian(id));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->m_ptEnd.y, 50.0f);
  QTest::mouseClick(c.RedoButton(), Qt::LeftButton);
  EXPECT_EQ(c.shown, 2);
  back = dynamic_cast<CLineElement*>(w.FindGouJian(id));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->m_ptEnd.y, 80.0f);
}
