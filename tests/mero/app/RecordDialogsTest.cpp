/*
 * Drives the modal dialogs that choose what a test record contains, against a temporary home
 * holding a filled project, a PEDA.CFG and a few template files. Each dialog runs in a real
 * exec(), so the steps are queued on a zero timer beforehand and run inside the dialog's own event
 * loop. Checks made in the timer cover the controls while the dialog is open. Those after exec()
 * cover what it leaves behind in its members, in the GRID section of PEDA.CFG and in the global
 * specimen selection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "common/TableCodes.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/GenFixture.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Project, configuration and registry are all in place before InitInstance runs. The template
// files follow it, which is early enough because each test constructs its dialogs later.
class RecordDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create"}) registry::removeSection(QString::fromLatin1(s));
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    // ZK1 - 10 beside ZK1 - 1: keys compare whole.
    genfix::addSpecimen(project, 1, QStringLiteral("ZK1"), QStringLiteral("10"), QStringLiteral("ZK"), 1, 9.0);
    genfix::addMoisture(project, 1, QStringLiteral("ZK1"), QStringLiteral("10"), 1, QStringLiteral("T1"), 20, 60, 50);
    // ZK11 does for borehole names what specimen 10 does for specimen numbers: a prefix match on
    // ZK1 would take it in too.
    genfix::addSpecimen(project, 1, QStringLiteral("ZK11"), QStringLiteral("1"), QStringLiteral("ZK"), 11, 1.0);
    genfix::addMoisture(project, 1, QStringLiteral("ZK11"), QStringLiteral("1"), 1, QStringLiteral("T2"), 20, 60, 50);
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    QFile(cfg).open(QIODevice::WriteOnly);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    QDir().mkpath(home.file(QStringLiteral("Template/含水率")));
    // Only b.gtm and a.gtm may be offered: A.GTM fails on the case of its ending and a.gtm.bak on
    // the ending itself. The folder x.gtm made below has the right ending but is no file.
    for (const char* name : {"b.gtm", "a.gtm", "A.GTM", "a.gtm.bak"}) {
      QFile f(home.file(QStringLiteral("Template/含水率/") + QString::fromLatin1(name)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(home.file(QStringLiteral("Template/含水率/x.gtm")));
  }
  void TearDown() override {
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create"}) registry::removeSection(QString::fromLatin1(s));
  }
  QString grid(const QString& key) const {
    return profile::getString(QStringLiteral("GRID"), key, QStringLiteral("<none>"), home.file(QStringLiteral("PEDA.CFG")));
  }
  TempHome home;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

// A size close to a named one takes its name, as 10.505 gives 五号, while a size without a name is
// written as a number with one decimal, as 11 gives "11.0".
TEST(RecordDialogsText, FontSizeNames) {
  const struct {
    float points;
    const char* name;
  } cases[] = {{9.0f, "小五"}, {10.5f, "五号"}, {10.505f, "五号"}, {11.0f, "11.0"}, {42.0f, "初号"}, {5.0f, "八号"}};
  for (const auto& c : cases) EXPECT_EQ(FontSizeName(c.points), QString::fromUtf8(c.name)) << c.points;
}

TEST_F(RecordDialogs, OutputOptionsStartFromTheirDefaultsAndKeepTheChoice) {
  COutputOptionsDlg dlg;
  dlg.m_nTableCode = common::kRecordMoisture;
  QTimer::singleShot(0, [&] {
    // Only names ending in "gtm", no folders.
    QStringList names;
    for (int i = 0; i < dlg.templateCombo(0)->count(); ++i) names << dlg.templateCombo(0)->itemText(i);
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.gtm", "b.gtm"}));
    EXPECT_FALSE(dlg.templateCombo(1)->isEnabled());
    EXPECT_EQ(dlg.rowHeightEdit()->text(), QStringLiteral("6"));
    EXPECT_EQ(dlg.rowsPerPageEdit()->text(), QStringLiteral("30"));
    EXPECT_FALSE(dlg.showGridCheck()->isChecked());
    EXPECT_TRUE(dlg.allRadio()->isChecked());
    EXPECT_FALSE(dlg.chooseButton()->isEnabled());
    EXPECT_EQ(dlg.headFontLabel()->text(), QStringLiteral("宋体 小五"));
    EXPECT_EQ(dlg.m_arSpecimens.size(), 6);
    // Rows per page below 2 are refused.
    dlg.rowsPerPageEdit()->setText(QStringLiteral("1"));
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("请输入一个介于 2 和 10000 之间的整数。"));
      dlg.accept();
    }
    EXPECT_TRUE(dlg.isVisible());
    dlg.rowsPerPageEdit()->setText(QStringLiteral("26"));
    dlg.rowHeightEdit()->setText(QStringLiteral("7.5"));
    dlg.templateCombo(0)->setCurrentText(QStringLiteral("b.gtm"));
    dlg.accept();
  });
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  // The height is stored with two decimals, so the typed 7.5 comes back as "7.50".
  EXPECT_EQ(grid(QStringLiteral("ROWHEIGHT1")), QStringLiteral("7.50"));
  EXPECT_EQ(grid(QStringLiteral("ROWSPERPAGE1")), QStringLiteral("26"));
  EXPECT_EQ(grid(QStringLiteral("TEMPLATE11")), QStringLiteral("b.gtm"));
  // The radio for all specimens was left checked, and that choice is stored as 0, not 1.
  EXPECT_EQ(grid(QStringLiteral("SELECTALL")), QStringLiteral("0"));
  // PEDA.CFG holds the bare file name, the member the full path below the template folder.
  EXPECT_EQ(dlg.m_strTemplate1, home.file(QStringLiteral("Template/含水率/b.gtm")));
  EXPECT_FLOAT_EQ(dlg.m_fRowHeight, 7.5f);

  // Next time it starts from that choice.
  COutputOptionsDlg again;
  again.m_nTableCode = common::kRecordMoisture;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(again.templateCombo(0)->currentText(), QStringLiteral("b.gtm"));
    EXPECT_EQ(again.rowsPerPageEdit()->text(), QStringLiteral("26"));
    again.reject();
  });
  EXPECT_EQ(again.exec(), QDialog::Rejected);
  // A test no specimen of the project has: said so, and the dialog closes.
  COutputOptionsDlg none;
  none.m_nTableCode = common::kRecordDensity;
  QTimer::singleShot(0, [&] {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本工程没有做过密度试验的试样,没有可以输出的记录!"));
    none.accept();
  });
  // accept() was called, yet the result is Rejected: with no specimens there is no choice to hand
  // back.
  EXPECT_EQ(none.exec(), QDialog::Rejected);
}

TEST_F(RecordDialogs, SpecimenChooserChecksWholeKeysAndBoreholesWhole) {
  CSelectSpecimenDlg dlg;
  dlg.m_nTableCode = common::kRecordMoisture;
  dlg.m_arSpecimens = {{QStringLiteral("ZK1"), QStringLiteral("10")}};
  QTimer::singleShot(0, [&] {
    QListWidget* list = dlg.list();
    ASSERT_EQ(list->count(), 6);
    int checked = 0;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked) {
        ++checked;
        EXPECT_TRUE(list->item(i)->text().endsWith(QStringLiteral("ZK1 - 10")));
      }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("L-1  ZK1 - 1")));
    // Borehole ZK1 only: ZK11 stays unchecked.
    QTimer::singleShot(0, [] {
      auto* b = qobject_cast<CSelectBoreholeDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(b, nullptr);
      for (int i = 0; i < b->list()->count(); ++i)
        b->list()->item(i)->setCheckState(b->list()->item(i)->text() == QLatin1String("ZK1") ? Qt::Checked : Qt::Unchecked);
      b->accept();
    });
    dlg.OnChooseBoreholes();
    QStringList on;
    // A row reads "L-1  ZK1 - 1"; the part after the double space is the specimen key.
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked) on << list->item(i)->text().section(QStringLiteral("  "), 1);
    // ZK1 - 10 follows ZK1 - 2, where plain text order would put it before. Rows 0 and 2 checked
    // below are therefore ZK1 - 1 and ZK1 - 10.
    EXPECT_EQ(on, (QStringList{"ZK1 - 1", "ZK1 - 2", "ZK1 - 10"}));
    // Nothing checked: the message, the dialog stays.
    dlg.checkAll(false);
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("请至少选择一个或一个以上土样！"));
      dlg.accept();
    }
    EXPECT_TRUE(dlg.isVisible());
    list->item(0)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Checked);
    dlg.accept();
  });
  ASSERT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_strSpecimenList, QStringLiteral("'ZK1 - 1','ZK1 - 10'"));
  EXPECT_EQ(g_saChosenKeys, (QStringList{"ZK1 - 1", "ZK1 - 10"}));
  // One byte per list row, 1 for checked. The length is given because the bytes include zeros, at
  // the first of which the array would otherwise end.
  EXPECT_EQ(g_baCheckStates, QByteArray("\1\0\1\0\0\0", 6));
}
