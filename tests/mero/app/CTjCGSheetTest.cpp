/*
 * Drives the three-page statistics sheet through its controls, found by id name, and checks what
 * OK or Cancel leaves in the pages and in the program-wide values. Every test first runs a sheet
 * through open(), which shows it modally once so that its pages initialise and then closes it; the
 * test then works the controls of the closed sheet and mostly ends by calling accept() or reject()
 * itself. The fixture supplies a temporary home with two template files, puts the globals back
 * afterwards and scripts the expected message boxes. Some tests hand the globals one sheet wrote
 * to the next sheet, so the order of their blocks matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "mero/app/CTjCGSheet.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/CStatOptions.h"
#include "platform/registry/Registry.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// A control of a page by its id name.
template <class T>
T* ctl(QWidget& page, const char* name) {
  // Both the object name and the class must match; otherwise the failure is recorded with the name
  // and null is returned, while callers use the result at once.
  T* w = page.findChild<T*>(QString::fromLatin1(name));
  EXPECT_TRUE(w) << name;
  return w;
}

// Program-wide values the sheet writes, restored after a test.
class SheetGlobals {
 public:
  SheetGlobals()
      : m_filter(g_strPointFilter), m_chosen(g_arChosenBoreholes), m_items(g_StatItemsNew), m_sel(g_Options.nSelKTD),
        m_show(g_Options.nShowTJ) {
    // The initialisers above have already copied the old list, so it can be replaced here. Each
    // test thus starts from the same items, whatever an earlier one renamed, moved or unchecked.
    g_StatItemsNew = ReadStatItemsNew(QString());
  }
  ~SheetGlobals() {
    g_strPointFilter = m_filter;
    g_arChosenBoreholes = m_chosen;
    g_StatItemsNew = m_items;
    g_Options.nSelKTD = m_sel;
    g_Options.nShowTJ = m_show;
    // The saved members do not cover the registry, so this section is dropped to keep it from
    // reaching the next test.
    registry::removeSection(QStringLiteral("Create"));
  }

 private:
  QString m_filter;
  QStringList m_chosen;
  QVector<CStatItem> m_items;
  int m_sel, m_show;
};

class StatisticsSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    // The files stay empty: the tests need only their names, which fill the template combo with
    // its two entries.
    for (const char* name : {"统计表.gtm", "统计表2.gtm"}) {
      QFile f(home.file(QStringLiteral("Template/") + QString::fromUtf8(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    templatePath = QDir::toNativeSeparators(home.file(QStringLiteral("Template/统计表.gtm")));
  }
  // A sheet as the command prepares it, initialised as on opening.
  void open(CTjCGSheet& sheet) {
    // The values must be in the pages before exec(), which initialises the controls from them.
    sheet.m_page1.m_strTemplateName = templatePath;
    sheet.m_page2.m_strCorrelatedLimit = QStringLiteral("2");
    sheet.m_page2.m_strSigmaLimit = QStringLiteral("3");
    // Registered before exec(), which blocks until the dialog closes. Closing counts as a
    // rejection, so an Accepted result seen later can only come from the test's own accept().
    onNextModal([](QWidget* w) { w->close(); });
    sheet.exec();  // initialises the pages, then closes (Cancel)
  }
  // Declared before globals and so destroyed after it: the home still exists when the globals are
  // restored and the registry section is removed.
  TempHome home{TempHome::WithoutDatabases};
  SheetGlobals globals;
  ScriptedBoxes boxes;
  QString templatePath;
};

}  // namespace

TEST_F(StatisticsSheet, TemplatePathSplitsAndComesBackWhole) {
  CTjCGSheet sheet;
  open(sheet);
  EXPECT_EQ(sheet.tabs()->count(), 3);
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("生成物理力学指标统计表"));
  EXPECT_EQ(ctl<QComboBox>(sheet.m_page1, "combo1026")->currentText(), QStringLiteral("统计表.gtm"));
  EXPECT_EQ(ctl<QComboBox>(sheet.m_page1, "combo1026")->count(), 2);
  // Pictures are saved only when the variable names a folder. The loop runs from the last page to
  // the first, so the sheet is back on page 1 for the checks below.
  if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty()) {
    sheet.show();
    for (int i = 2; i >= 0; --i) {
      sheet.tabs()->setCurrentIndex(i);
      QApplication::processEvents();
      sheet.grab().save(QDir(shots).filePath(QStringLiteral("statistics_sheet_%1.png").arg(i + 1)));
    }
    sheet.hide();
  }
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  // The combo shows the bare file name; accepting joins it to its folder again.
  EXPECT_EQ(sheet.m_page1.m_strTemplatePath, templatePath);

  // A name that is no file: the message, the sheet stays on page 1.
  CTjCGSheet missing;
  open(missing);
  // Leaves page 1 first, so that index 0 after the refusal shows the sheet went back by itself.
  missing.tabs()->setCurrentIndex(2);
  ctl<QComboBox>(missing.m_page1, "combo1026")->setEditText(QStringLiteral("无此模板.gtm"));
  boxes.expect(QStringLiteral("无此模板.gtm\n统计模板不存在或不是一个有效的模板！"));
  missing.accept();
  EXPECT_NE(missing.result(), QDialog::Accepted);
  EXPECT_EQ(missing.tabs()->currentIndex(), 0);
  // Choosing an entry takes it from the template folder.
  ctl<QComboBox>(missing.m_page1, "combo1026")->setCurrentIndex(1);
  // Setting an index in code does not emit the combo's activated(), so the handler is called
  // directly.
  missing.m_page1.OnSelchangeTemplate();
  missing.accept();
  EXPECT_EQ(missing.result(), QDialog::Accepted);
  EXPECT_EQ(QDir::fromNativeSeparators(missing.m_page1.m_strTemplatePath), home.file(QStringLiteral("Template/统计表2.gtm")));
}

TEST_F(StatisticsSheet, RawDataChoiceDrivesTheMarks) {
  CTjCGSheet sheet;
  sheet.m_page1.m_bMarkRejected = sheet.m_page1.m_bMarkInvalid = 1;
  // 0 shows the raw values and 1 hides them; the marks can be ticked only while they are shown.
  g_Options.nShowTJ = 0;
  open(sheet);
  QWidget& p1 = sheet.m_page1;
  EXPECT_TRUE(ctl<QCheckBox>(p1, "check1035")->isEnabled());
  EXPECT_TRUE(ctl<QCheckBox>(p1, "check1035")->isChecked());
  ctl<QRadioButton>(p1, "radio1034")->click();  // hide the raw values: marks cleared and disabled
  EXPECT_FALSE(ctl<QCheckBox>(p1, "check1035")->isChecked());
  EXPECT_FALSE(ctl<QCheckBox>(p1, "check1037")->isChecked());
  EXPECT_FALSE(ctl<QCheckBox>(p1, "check1035")->isEnabled());
  EXPECT_FALSE(ctl<QCheckBox>(p1, "check1037")->isEnabled());
  ctl<QRadioButton>(p1, "radio1033")->click();  // shown again: enabled, still cleared
  EXPECT_TRUE(ctl<QCheckBox>(p1, "check1035")->isEnabled());
  EXPECT_FALSE(ctl<QCheckBox>(p1, "check1035")->isChecked());
  ctl<QRadioButton>(p1, "radio1034")->click();
  sheet.accept();
  EXPECT_EQ(g_Options.nShowTJ, 1);
  // The mark went in as 1. Hiding the raw values cleared its box, showing them again did not bring
  // it back, and OK stores the cleared state.
  EXPECT_EQ(sheet.m_page1.m_bMarkRejected, 0);
}

TEST_F(StatisticsSheet, MethodsAndOptionsEnableTheirControls) {
  // Each row gives a rejection method and which controls it enables: the limit edit1036, the level
  // combo1027, and the side radios 1022 and 1023. Method 4, for example, enables the limit alone.
  const struct {
    int method;
    bool limit, confidence, sides;
  } rows[] = {{0, false, false, false}, {1, false, true, true}, {2, false, true, true},
              {3, false, false, false}, {4, true, false, false}};
  CTjCGSheet sheet;
  open(sheet);
  QWidget& p2 = sheet.m_page2;
  // Indexed by method number, which does not follow the ids: radio1024 is method 3 and radio1021
  // is method 4.
  QRadioButton* radios[] = {ctl<QRadioButton>(p2, "radio1018"), ctl<QRadioButton>(p2, "radio1019"), ctl<QRadioButton>(p2, "radio1020"), ctl<QRadioButton>(p2, "radio1024"), ctl<QRadioButton>(p2, "radio1021")};
  ctl<QLineEdit>(p2, "edit1036")->setText(QStringLiteral("4"));  // typed before the click: kept
  sheet.tabs()->setCurrentIndex(1);
  for (const auto& r : rows) {
    radios[r.method]->click();
    EXPECT_EQ(sheet.m_page2.m_nRejectMethod, r.method);
    EXPECT_EQ(ctl<QLineEdit>(p2, "edit1036")->isEnabled(), r.limit) << r.method;
    EXPECT_EQ(ctl<QComboBox>(p2, "combo1027")->isEnabled(), r.confidence) << r.method;
    EXPECT_EQ(ctl<QRadioButton>(p2, "radio1022")->isEnabled(), r.sides) << r.method;
    EXPECT_EQ(ctl<QRadioButton>(p2, "radio1023")->isEnabled(), r.sides) << r.method;
    EXPECT_EQ(ctl<QLineEdit>(p2, "edit1036")->text(), QStringLiteral("4")) << r.method;
  }
  // Correlated data: the group follows page 1's choice, the limit the rejection.
  ctl<QRadioButton>(p2, "radio1034")->click();
  EXPECT_FALSE(ctl<QLineEdit>(p2, "edit1035")->isEnabled());
  ctl<QRadioButton>(p2, "radio1033")->click();
  EXPECT_TRUE(ctl<QLineEdit>(p2, "edit1035")->isEnabled());
  // Page 1's choice is checked on page 2 only after switching there, as a user would meet it.
  sheet.tabs()->setCurrentIndex(0);
  ctl<QRadioButton>(sheet.m_page1, "radio1032")->click();  // "不考虑数据相关"
  sheet.tabs()->setCurrentIndex(1);
  EXPECT_FALSE(ctl<QComboBox>(p2, "combo1028")->isEnabled());
  EXPECT_FALSE(ctl<QRadioButton>(p2, "radio1033")->isEnabled());
  EXPECT_FALSE(ctl<QLineEdit>(p2, "edit1035")->isEnabled());
  sheet.tabs()->setCurrentIndex(0);
  ctl<QRadioButton>(sheet.m_page1, "radio1031")->click();
  sheet.tabs()->setCurrentIndex(1);
  EXPECT_TRUE(ctl<QComboBox>(p2, "combo1028")->isEnabled());
  // The limit comes back too, because radio1033 was still the choice inside the group when page 1
  // disabled it.
  EXPECT_TRUE(ctl<QLineEdit>(p2, "edit1035")->isEnabled());
}

TEST_F(StatisticsSheet, LevelOf001ForcesOneSided) {
  CTjCGSheet sheet;
  open(sheet);
  QWidget& p2 = sheet.m_page2;
  ctl<QRadioButton>(p2, "radio1019")->click();  // Grubbs
  ctl<QRadioButton>(p2, "radio1023")->click();  // two-sided
  ctl<QComboBox>(p2, "combo1027")->setCurrentIndex(3);
  // A user's pick would emit activated(), setCurrentIndex() does not, so the test emits it to run
  // the page's reaction.
  emit ctl<QComboBox>(p2, "combo1027")->activated(3);
  EXPECT_FALSE(ctl<QRadioButton>(p2, "radio1023")->isEnabled());
  EXPECT_TRUE(ctl<QRadioButton>(p2, "radio1022")->isChecked());
  EXPECT_FALSE(ctl<QRadioButton>(p2, "radio1023")->isChecked());
  ctl<QComboBox>(p2, "combo1027")->setCurrentIndex(1);
  emit ctl<QComboBox>(p2, "combo1027")->activated(1);
  EXPECT_TRUE(ctl<QRadioButton>(p2, "radio1023")->isEnabled());
  // Leaving the level at index 3 only frees the two-sided choice; the forced one-sided choice
  // stays selected.
  EXPECT_TRUE(ctl<QRadioButton>(p2, "radio1022")->isChecked());
  ctl<QComboBox>(p2, "combo1027")->setCurrentIndex(3);
  emit ctl<QComboBox>(p2, "combo1027")->activated(3);
  ctl<QRadioButton>(p2, "radio1020")->click();  // Dixon: both sides selectable again
  // The level is still index 3 here, so the restriction belongs to the Grubbs method and not to
  // the level alone.
  EXPECT_TRUE(ctl<QRadioButton>(p2, "radio1023")->isEnabled());
  sheet.accept();
  // Side 0 is one-sided, left from the forced choice since Dixon did not change it; the confidence
  // is stored as the combo index.
  EXPECT_EQ(sheet.m_page2.m_nTestSides, 0);
  EXPECT_EQ(sheet.m_page2.m_nTestConfidence, 3);
  EXPECT_EQ(sheet.m_page2.m_nRejectMethod, 2);
}

TEST_F(StatisticsSheet, LimitsMustBeWholeMultiples) {
  // Both limits must be whole numbers of at least 1. A fraction, zero, a negative number or an
  // empty field in either one refuses the sheet with the same message.
  const struct {
    const char* correlated;
    const char* sigma;
    bool accepted;
  } cases[] = {{"2", "3", true}, {"2.5", "3", false}, {"2", "0", false}, {"", "3", false}, {"2", "-1", false}, {"1", "10", true}};
  for (const auto& c : cases) {
    CTjCGSheet sheet;
    open(sheet);
    ctl<QLineEdit>(sheet.m_page2, "edit1035")->setText(QString::fromLatin1(c.correlated));
    ctl<QLineEdit>(sheet.m_page2, "edit1036")->setText(QString::fromLatin1(c.sigma));
    if (!c.accepted) boxes.expect(QStringLiteral("粗差剔除界限必须是不小于1的整数!"));
    sheet.accept();
    EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted) << c.correlated << " " << c.sigma;
    // The refusal brings up page 2, where both limits are typed.
    if (!c.accepted) EXPECT_EQ(sheet.tabs()->currentIndex(), 1);
  }
}

TEST_F(StatisticsSheet, PointFilterOnlyOnOk) {
  // A borehole the chooser never returns, so a filter left alone can be told from a rewritten one.
  g_strPointFilter = QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK9') ");
  g_Options.nSelKTD = 1;
  // Stands in for the selection dialog: it fills the list and returns true for a confirmed choice.
  // The quote in ZK'2 tests the escaping, which must give 'ZK''2' in the filter.
  const auto chooser = [](QWidget*, QStringList* b) {
    *b = QStringList{QStringLiteral("ZK1"), QStringLiteral("ZK'2")};
    return true;
  };
  // Chosen, then Cancel: the filter in force stays.
  {
    CTjCGSheet sheet;
    sheet.m_page1.SetPointChooser(chooser);
    open(sheet);
    EXPECT_TRUE(ctl<QPushButton>(sheet.m_page1, "button1016")->isEnabled());
    ctl<QPushButton>(sheet.m_page1, "button1016")->click();
    sheet.reject();
    EXPECT_EQ(g_strPointFilter, QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK9') "));
  }
  // Chosen, then OK: the chooser's boreholes, quotes doubled.
  {
    CTjCGSheet sheet;
    sheet.m_page1.SetPointChooser(chooser);
    open(sheet);
    ctl<QPushButton>(sheet.m_page1, "button1016")->click();
    sheet.accept();
    EXPECT_EQ(g_strPointFilter, QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK1','ZK''2') "));
    EXPECT_EQ(g_Options.nSelKTD, 1);
  }
  // Chosen points without using the chooser: the boreholes chosen before.
  {
    // Depends on the block before: its OK left the chosen boreholes in the globals, and only the
    // filter text is cleared here. OK builds the same filter again without a chooser.
    g_strPointFilter.clear();
    CTjCGSheet sheet;
    open(sheet);
    sheet.accept();
    EXPECT_EQ(g_strPointFilter, QStringLiteral(" AND [z_g_TuCeng].[ZKBH] IN ('ZK1','ZK''2') "));
  }
  // All points: no filter, and the button is disabled.
  {
    CTjCGSheet sheet;
    open(sheet);
    ctl<QRadioButton>(sheet.m_page1, "radio1014")->click();
    EXPECT_FALSE(ctl<QPushButton>(sheet.m_page1, "button1016")->isEnabled());
    sheet.accept();
    EXPECT_TRUE(g_strPointFilter.isEmpty());
    EXPECT_EQ(g_Options.nSelKTD, 0);
  }
}

TEST_F(StatisticsSheet, ItemsMoveRenameAndComeBackInListOrder) {
  CTjCGSheet sheet;
  open(sheet);
  CTjCGPage3& page = sheet.m_page3;
  QTreeWidget* list = ctl<QTreeWidget>(page, "list1010");
  ASSERT_EQ(list->topLevelItemCount(), 16);
  EXPECT_TRUE(list->isColumnHidden(2));
  // Works without selecting anything because the first row is already selected after opening.
  page.OnMoveUp();  // first row: nothing
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("统计个数"));
  // The selection moves along with the item, so the rename below meets 统计个数 in row 1.
  page.OnMoveDown();
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("是否相关"));
  EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("统计个数"));
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  // Must be set up before OnRename(), which opens the input dialog modally. The dialog starts with
  // the present name.
  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<CInputValueDlg*>(w);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->edit()->text(), QStringLiteral("统计个数"));
    dlg->edit()->setText(QStringLiteral("样本数"));
    dlg->accept();
  });
  page.OnRename();
  list->clearSelection();
  list->setCurrentItem(list->topLevelItem(15));
  list->topLevelItem(15)->setSelected(true);
  page.OnMoveDown();  // last row: nothing
  EXPECT_EQ(list->topLevelItem(15)->text(0), QStringLiteral("最小平均值"));
  // With no row selected a move changes nothing and asks for a selection, unlike a move past
  // either end, which is silent.
  list->clearSelection();
  boxes.expect(QStringLiteral("请首先选中移动的项目!"));
  page.OnMoveUp();
  sheet.accept();
  // The array takes the order of the rows while nType stays with its item: after the swap the
  // types run 1, 0, 2, and the new name and the cleared check sit at index 1.
  EXPECT_EQ(g_StatItemsNew[0].nType, 1);
  EXPECT_EQ(g_StatItemsNew[1].nType, 0);
  EXPECT_EQ(g_StatItemsNew[1].strName, QStringLiteral("样本数"));
  EXPECT_EQ(g_StatItemsNew[1].bChecked, 0);
  EXPECT_EQ(g_StatItemsNew[2].nType, 2);

  // Default names come back; order and checks stay.
  CTjCGSheet again;
  open(again);
  // Names are restored by item and not by position: index 1 still holds type 0 and gets 统计个数 back.
  again.m_page3.OnDefaultNames();
  again.accept();
  EXPECT_EQ(g_StatItemsNew[1].strName, QStringLiteral("统计个数"));
  EXPECT_EQ(g_StatItemsNew[1].nType, 0);
  EXPECT_EQ(g_StatItemsNew[1].bChecked, 0);
}
