/*
 * These tests drive the project dialogs without a user: they find widgets by object name, fill
 * them, click the buttons and then check the dialog's result, the database and the settings file.
 * PedaTestApp supplies the databases and the ini file, and ScriptedBoxes states which message box
 * is due. Several tests run a table of cases, some on one shared database so that an earlier
 * attempt affects the next, others on a fresh installation per case. Most dialogs are not run
 * modally; a click on IDOK or IDCANCEL sets result(), which is read right after.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "peda/core/PedaGlobals.h"
#include "peda/project/CDlgImportPrompt.h"
#include "peda/project/CDlgNewProject.h"
#include "peda/project/CDlgOpenProject.h"
#include "peda/project/CDlgSortOrder.h"
#include "platform/profile/Profile.h"
#include "ProjectTestData.h"
#include "support/UnwritableProjectDb.h"
#include "support/ScriptedBoxes.h"

using namespace projecttest;

namespace {
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong name or
// widget type is therefore reported, but the caller still gets nullptr.
template <typename T>
T* child(QWidget& dlg, const char* name) {
  T* w = dlg.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void click(QWidget& dlg, const char* button) { child<QPushButton>(dlg, button)->click(); }

QString setting(PedaTestApp& t, const char* section, const char* key) {
  return profile::getString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"), t.iniFile());
}
}  // namespace

TEST(CDlgNewProject, ChecksTheNumberAndInsertsTheProject) {
  PedaTestApp t;
  // This person belongs to another set (PZBZ 1) and has PER_XH 0. The checks at the end expect the
  // entry in the list, and in first place, so the list may not be limited to one set.
  exec(t.app().m_dbConfig, QStringLiteral("INSERT INTO PERSON (PER_XH, PER_XM, PZBZ) VALUES (0, '别的标准的人', 1)"));
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (3, 'P-3'), (7, 'P-7')"));
  struct Case {
    const char* number;
    QString name;
    const char* box;  // nullptr: accepted
    const char* stored;
    int id;
  };
  // The cases build on each other in one database. " p-7 " is refused because it matches P-7 once
  // blanks and case are ignored. P-8 is first refused for its name of 60 characters and then
  // accepted with a shorter one, which also shows that the refused attempt left no row behind. The
  // quotes in that name must reach the table unchanged.
  const Case cases[] = {
      {"   ", QStringLiteral("空编号"), "工程编号不能为空!", nullptr, -1},
      {" p-7 ", QStringLiteral("重复"), "已经存在相同编号的工程!请更改工程编号。", nullptr, -1},
      {"P-8", QString(60, QChar(0x5DE5)), "可能工程编号或工程名称输入的字符太多,超出了规定的值!\n工程编号应<30字节,工程名称应<50字节", nullptr, -1},
      {"  P-8  ", QStringLiteral("O'Brien 的'工程'"), nullptr, "P-8", 8},  // the largest id was 7; 3..6 stay free
      {"P-9", QString(), nullptr, "P-9", 9},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const QString unit = QStringLiteral("试验单位%1").arg(++n);
    CDlgNewProject dlg;
    // A new dialog starts with the unit typed in the previous one, even if that attempt was
    // refused: the second dialog shows 试验单位1.
    if (n > 1) EXPECT_EQ(child<QLineEdit>(dlg, "edit1104")->text(), QStringLiteral("试验单位%1").arg(n - 1));
    child<QLineEdit>(dlg, "edit1107")->setText(QString::fromUtf8(c.number));
    child<QPlainTextEdit>(dlg, "edit1106")->setPlainText(c.name);
    child<QComboBox>(dlg, "combo1112")->setEditText(QStringLiteral("详细勘察"));
    child<QComboBox>(dlg, "combo1110")->setEditText(QStringLiteral("李明"));
    child<QComboBox>(dlg, "combo1111")->setEditText(QStringLiteral("自填的人"));
    child<QDateEdit>(dlg, "date1108")->setDate(QDate(2008, 3, 5));
    child<QDateEdit>(dlg, "date1109")->setDate(QDate(2008, 12, 25));
    child<QLineEdit>(dlg, "edit1104")->setText(unit);
    child<QLineEdit>(dlg, "edit1114")->setText(QStringLiteral("备注"));
    {
      // With no box expected, the accepted cases are meant to pass without a message.
      ScriptedBoxes boxes;
      if (c.box) boxes.expect(QString::fromUtf8(c.box));
      click(dlg, "IDOK");
    }
    // The testing unit is kept even when the dialog stays open.
    EXPECT_EQ(setting(t, "Project", "SYDW"), unit);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.box == nullptr);
    if (c.box) continue;
    EXPECT_EQ(dlg.ProjectNumber(), QString::fromUtf8(c.stored));
    EXPECT_EQ(dlg.ProjectName(), c.name);
    EXPECT_EQ(dlg.ProjectId(), c.id);
    // Dates are stored without leading zeros, so 5 March 2008 reads 2008-3-5. The three texts go
    // into one arg call, which fills %2 to %4 in a single pass, so a percent sign in a name could
    // not be taken for a marker.
    EXPECT_EQ(dump(t.app().m_dbProject, QStringLiteral("GongCheng"), QStringLiteral("GCSY = ?"), {c.id}, {}),
              QStringList{QStringLiteral("%1|%2|%3|详细勘察|李明|自填的人|2008-3-5|2008-12-25|0|%4|备注")
                              .arg(c.id)
                              .arg(QString::fromUtf8(c.stored), c.name, unit)});
  }
  // Two rows inserted at the start plus two accepted cases; the three refused ones wrote nothing.
  EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")), 4);

  // The lists: eight survey stages, the staff of every set; free text still goes.
  CDlgNewProject dlg;
  EXPECT_EQ(child<QComboBox>(dlg, "combo1112")->count(), 8);
  QComboBox* lead = child<QComboBox>(dlg, "combo1110");
  // Counted from the table, so the test does not depend on how many people an installation comes
  // with.
  const int staff = count(t.app().m_dbConfig, QStringLiteral("SELECT count(*) FROM PERSON"));
  EXPECT_EQ(lead->count(), staff);
  EXPECT_EQ(lead->itemText(0), QStringLiteral("别的标准的人"));
  EXPECT_EQ(child<QComboBox>(dlg, "combo1111")->count(), staff);
  // The dialog is not shown, so isVisible would be false for every widget. isVisibleTo tells
  // whether this one would appear along with the dialog.
  EXPECT_FALSE(child<QComboBox>(dlg, "combo1113")->isVisibleTo(&dlg));
  EXPECT_EQ(child<QDateEdit>(dlg, "date1108")->date(), QDate::currentDate());
}

TEST(CDlgNewProject, IdsAreNeverReused) {
  PedaTestApp t;
  // With -3 as the largest id, adding one would give -2; new ids must start at 1 all the same.
  exec(t.app().m_dbProject, QStringLiteral("INSERT INTO GongCheng (GCSY, GCBH) VALUES (-3, 'NEG')"));
  auto create = [&](const char* number) {
    CDlgNewProject dlg;
    child<QLineEdit>(dlg, "edit1107")->setText(QString::fromLatin1(number));
    click(dlg, "IDOK");
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << number;
    return dlg.ProjectId();
  };
  EXPECT_EQ(create("A"), 1);  // only a negative id so far
  EXPECT_EQ(create("B"), 2);
  // Removes the largest id. The table alone would now suggest 2 again, so the expected 3 shows
  // that ids given out earlier are remembered.
  exec(t.app().m_dbProject, QStringLiteral("DELETE FROM GongCheng WHERE GCSY = 2"));
  EXPECT_EQ(create("C"), 3);  // 2 was given once: never again
}

// A row the database refuses because its file cannot be written is not
// blamed on the length of the number or the name: the box says why, naming
// the file, as every writer does, and the dialog stays open with nothing written.
TEST(CDlgNewProject, ADatabaseThatCannotBeWrittenIsNamed) {
  PedaTestApp t;
  for (UnwritableProjectDb::Why why : {UnwritableProjectDb::Locked, UnwritableProjectDb::ReadOnly}) {
    SCOPED_TRACE(why == UnwritableProjectDb::Locked ? "locked" : "read-only");
    UnwritableProjectDb unwritable(t.home(), t.app().m_dbProject, why);
    // Checked before ready(), so that a system where the file's rights cannot be taken away skips
    // the test instead of failing it.
    if (!unwritable.inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
    ASSERT_TRUE(unwritable.ready());
    CDlgNewProject dlg;
    child<QLineEdit>(dlg, "edit1107")->setText(QStringLiteral("P-1"));
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("工程P-1没有建立:\n") + unwritable.refusal());
      click(dlg, "IDOK");
      // The mask 0xF0 keeps just the icon bits of the message box type, leaving out its buttons.
      // If no box was shown, value(0) yields 0 and the check fails.
      EXPECT_EQ(boxes.shownTypes().value(0) & 0xF0, unsigned(MB_ICONWARNING));
    }
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(count(t.app().m_dbProject, QStringLiteral("SELECT count(*) FROM GongCheng")), 0);
  }
}

TEST(CDlgOpenProject, RecentAndAllProjects) {
  PedaTestApp t;
  for (int i = 1; i <= 40; ++i) t.createProject(QStringLiteral("P-%1").arg(i), QStringLiteral("工程%1").arg(i));
  // The settings keep project ids, not numbers: 12 is looked up and shown as P-12. PROJECT1 is
  // empty, so the 5 in PROJECT2 is not reached.
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT0"), QStringLiteral("12"), t.iniFile());
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT1"), QString(), t.iniFile());
  profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT2"), QStringLiteral("5"), t.iniFile());

  CDlgOpenProject dlg;
  dlg.show();
  QTableWidget* list = child<QTableWidget>(dlg, "list1117");
  QTabBar* tabs = child<QTabBar>(dlg, "tab1082");
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("最近工程"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("现存工程"));
  ASSERT_EQ(list->rowCount(), 1);  // the list ends at the empty key
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("P-12"));
  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("工程12"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("没有选中工程"));
    click(dlg, "IDOK");
  }
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  tabs->setCurrentIndex(1);
  ASSERT_EQ(list->rowCount(), 40);
  // The list of all projects runs from the newest to the oldest, from P-40 in row 0 to P-1 in row
  // 39.
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("P-40"));
  EXPECT_EQ(list->item(39, 0)->text(), QStringLiteral("P-1"));
  // The selection must not survive a change of tab, or OK could open a row picked in the other
  // list.
  list->selectRow(2);
  tabs->setCurrentIndex(0);
  EXPECT_EQ(list->rowCount(), 1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  tabs->setCurrentIndex(1);
  // The tab has been opened twice by now, yet the projects were read from the database once.
  EXPECT_EQ(dlg.AllProjectReads(), 1);

  // Row 2 counted down from P-40 is P-38, whose id is 38 because the ids were given out from 1.
  list->selectRow(2);
  click(dlg, "IDOK");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.ProjectNumber(), QStringLiteral("P-38"));
  EXPECT_EQ(dlg.ProjectName(), QStringLiteral("工程38"));
  EXPECT_EQ(dlg.ProjectId(), 38);
}

TEST(CDlgOpenProject, StaleRecentEntriesAndVanishedProjects) {
  PedaTestApp t;
  for (int i = 1; i <= 3; ++i) t.createProject(QStringLiteral("P-%1").arg(i), QStringLiteral("工程%1").arg(i));
  // -1 and 99 match no project and are passed over. Unlike an empty key they do not end the list,
  // so 3 and 2 still appear, in the order stored.
  const char* recent[] = {"-1", "99", "3", "2"};
  for (int i = 0; i < 4; ++i)
    profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), QString::fromLatin1(recent[i]), t.iniFile());
  {
    CDlgOpenProject dlg;
    dlg.show();
    QTableWidget* list = child<QTableWidget>(dlg, "list1117");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("P-3"));
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("P-2"));

    // A double click on empty space is OK without a selection.
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("没有选中工程"));
      // The point lies 3 pixels above the lower edge of the list, below its two rows, so the
      // double click hits no item.
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    }
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // A project deleted while the dialog is open comes back with id -1.
    list->selectRow(1);
    exec(t.app().m_dbProject, QStringLiteral("DELETE FROM GongCheng WHERE GCBH = 'P-2'"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The number still comes from the row on screen, while the id shows that the project is gone.
    // Accepted alone does not mean there is a project to open; the id has to be looked at too.
    EXPECT_EQ(dlg.ProjectNumber(), QStringLiteral("P-2"));
    EXPECT_EQ(dlg.ProjectId(), -1);
  }

  // Without a settings file the recent tab is empty; all projects are still there.
  QFile::remove(t.iniFile());
  CDlgOpenProject dlg;
  QTableWidget* list = child<QTableWidget>(dlg, "list1117");
  EXPECT_EQ(list->rowCount(), 0);
  child<QTabBar>(dlg, "tab1082")->setCurrentIndex(1);
  // Three projects were created and P-2 was deleted above.
  EXPECT_EQ(list->rowCount(), 2);
}

// The dialog shows the order the specimens are keyed by (the specimen
// table's sort field); the settings file's last choice only stands in when
// that field names no order.
TEST(CDlgSortOrder, ShowsTheOrderInForceAndStoresTheChoice) {
  struct Case {
    const char* name;
    const char* field;   // FIELDS_BCF of ShiYang; nullptr: as installed
    const char* stored;  // nullptr: no key
    bool lab, borehole;  // buttons checked at start
    const char* choose;  // button clicked, or nullptr
    bool ok;
    const char* after;
    int result;
  };
  // The field decides first: SNBH checks the laboratory number although the settings say 1, and OK
  // then corrects the setting to 0. With XX the stored choice counts: a missing key stands for 0,
  // while 5 matches neither button, leaves both unchecked and is stored as -1.
  const Case cases[] = {
      {"fresh installation", nullptr, nullptr, false, true, nullptr, true, "1", 1},
      {"a stale choice", "SNBH", "1", true, false, nullptr, true, "0", 0},
      {"no order, no key", "XX", nullptr, true, false, nullptr, true, "0", 0},
      {"no order, a choice of neither", "XX", "5", false, false, nullptr, true, "-1", -1},  // by borehole for the main frame
      {"changed", "SNBH", "0", true, false, "radio1262", true, "1", 1},
      {"cancelled", "ZKBH", "1", false, true, "radio1261", false, "1", 1},  // Cancel stores nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new installation per case, so neither the changed field nor the stored key carries over to
    // the next one.
    PedaTestApp t;
    if (c.field)
      ASSERT_TRUE(t.app().m_dbConfig.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_BCF = ? WHERE NAME = 'ShiYang' AND PZBZ = 0"),
                                             {QString::fromLatin1(c.field)}));
    if (c.stored) profile::writeString(QStringLiteral("TYSORT"), QStringLiteral("TYSORT"), QString::fromLatin1(c.stored), t.iniFile());
    CDlgSortOrder dlg;
    EXPECT_EQ(child<QRadioButton>(dlg, "radio1261")->isChecked(), c.lab);
    EXPECT_EQ(child<QRadioButton>(dlg, "radio1262")->isChecked(), c.borehole);
    if (c.choose) child<QRadioButton>(dlg, c.choose)->click();
    click(dlg, c.ok ? "IDOK" : "IDCANCEL");
    EXPECT_EQ(setting(t, "TYSORT", "TYSORT"), c.stored || c.ok ? QString::fromLatin1(c.ok ? c.after : c.stored) : QStringLiteral("<none>"));
    if (c.ok) EXPECT_EQ(dlg.m_nSort, c.result);
  }
}

TEST(CDlgImportPrompt, YesOverwritesAndEverythingElseKeeps) {
  struct Case {
    const char* how;
    std::function<void(CDlgImportPrompt&)> answer;
    bool accepted;
  };
  // The default button is the one for 否, so pressing Enter without reading keeps the existing
  // data. Overwriting takes a deliberate click on IDOK.
  const Case cases[] = {
      {"是", [](CDlgImportPrompt& d) { child<QPushButton>(d, "IDOK")->click(); }, true},
      {"否", [](CDlgImportPrompt& d) { child<QPushButton>(d, "IDCANCEL")->click(); }, false},
      {"Esc", [](CDlgImportPrompt& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"Enter on the default button", [](CDlgImportPrompt& d) { QTest::keyClick(&d, Qt::Key_Return); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CDlgImportPrompt dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("提示"));
    EXPECT_TRUE(child<QPushButton>(dlg, "IDCANCEL")->isDefault());
    c.answer(dlg);
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
  }
}
