/*
 * Drives the options sheet in two ways. Two tests build a CSheetOpt from sample(), work its list
 * and edits directly and read the outcome from values() or result(). The last goes through
 * appcommands::EditOptions on a running application and checks what reaches the globals, the INI
 * file and the profile. Calls that open a dialog or box block until it is answered, so each answer
 * is queued before the call that needs it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CSheetOpt.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

namespace {

// Each item's type equals its starting position, so after a move nType tells which row an entry
// came from. Templates run from /t/0.gtm to /t/11.gtm, which lets an index be checked by its path.
OptionsSheetValues sample() {
  OptionsSheetValues v;
  for (int k = 0; k < 12; ++k) v.templates << QStringLiteral("/t/%1.gtm").arg(k);
  const QStringList names = DefaultStatItemNames();
  for (int i = 0; i < 11; ++i) v.items << CStatItem{i, 0, QString(), names.at(i), i % 2};
  v.nSdnmStandard = 1;
  v.dL1 = 12.345;
  return v;
}

QStringList names(const CSheetOpt& sheet) {
  QStringList out;
  for (int i = 0; i < sheet.itemList()->topLevelItemCount(); ++i) out << sheet.itemList()->topLevelItem(i)->text(0);
  return out;
}

}  // namespace

TEST(SheetOpt, ItemsMoveRenameAndComeBackInListOrder) {
  CSheetOpt sheet(sample(), 0);
  EXPECT_EQ(sheet.tabs()->count(), 3);
  EXPECT_EQ(sheet.itemList()->currentItem(), sheet.itemList()->topLevelItem(0));
  sheet.moveItem(-1);  // the first row up: nothing
  EXPECT_EQ(names(sheet).value(0), QStringLiteral("统计个数"));
  sheet.moveItem(1);
  EXPECT_EQ(names(sheet).mid(0, 2), (QStringList{QStringLiteral("最大值"), QStringLiteral("统计个数")}));
  // The row is made both current and selected, because moveItem goes by the selection: the end of
  // this test clears it and gets a message instead of a move.
  sheet.itemList()->setCurrentItem(sheet.itemList()->topLevelItem(10));
  sheet.itemList()->topLevelItem(10)->setSelected(true);
  sheet.moveItem(1);  // the last row down: nothing
  EXPECT_EQ(names(sheet).value(10), QStringLiteral("最小平均值"));

  onNextModal([](QWidget* w) {
    auto* dlg = qobject_cast<CInputValueDlg*>(w);
    ASSERT_TRUE(dlg);
    dlg->edit()->setText(QStringLiteral("样本数"));
    dlg->accept();
  });
  sheet.itemList()->setCurrentItem(sheet.itemList()->topLevelItem(1));
  sheet.itemList()->topLevelItem(1)->setSelected(true);
  sheet.renameItem();
  EXPECT_EQ(names(sheet).value(1), QStringLiteral("样本数"));
  OptionsSheetValues v = sheet.values();
  // Type and code travel with the row. After the swap row 0 holds type 1 with CSMAX, and the
  // renamed row 1 is still type 0 with CSNUM.
  EXPECT_EQ(v.items[0].nType, 1);
  EXPECT_EQ(v.items[0].strCode, QStringLiteral("CSMAX"));
  EXPECT_EQ(v.items[1].nType, 0);
  EXPECT_EQ(v.items[1].strName, QStringLiteral("样本数"));
  EXPECT_EQ(v.items[1].strCode, QStringLiteral("CSNUM"));
  EXPECT_EQ(v.items[9].strCode, QString());
  // Default names follow the type, not the position: row 1 holds type 0, so it gets the name that
  // began in row 0.
  sheet.defaultNames();
  EXPECT_EQ(names(sheet).value(1), QStringLiteral("统计个数"));

  // Without a selected row the buttons say so.
  ScriptedBoxes boxes;
  sheet.itemList()->clearSelection();
  boxes.expect(QStringLiteral("请首先选中移动的项目!"));
  sheet.moveItem(1);
}

TEST(SheetOpt, HighwayNamingOnlyUnderTheHighwayStandard) {
  for (int standard : {0, 2}) {
    CSheetOpt sheet(sample(), standard);
    QStringList groups;
    for (const QGroupBox* g : sheet.findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_TRUE(groups.contains(QStringLiteral("推荐值选择"))) << groups.join(QLatin1Char('|')).toStdString();
    // Under standard 0 the choice is disabled, yet the stored 1 must survive OK.
    EXPECT_EQ(sheet.highway(0)->isEnabled(), standard == 2);
    EXPECT_EQ(sheet.values().nSdnmStandard, 1);  // kept either way
    EXPECT_EQ(sheet.templateEdit(3)->text(), QStringLiteral("/t/3.gtm"));
    EXPECT_TRUE(sheet.templateEdit(3)->isReadOnly());
  }
  ScriptedBoxes boxes;
  CSheetOpt sheet(sample(), 0);
  sheet.l1()->setText(QStringLiteral("abc"));
  boxes.expect(QStringLiteral("请输入一个数"));
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
}

TEST(SheetOpt, OkStoresEverySettingCancelNothing) {
  TempHome home;
  InitMeroNames();
  // Settings left in the registry by an earlier run would otherwise be read by InitInstance.
  for (const char* s : {"MERO", "Create"}) registry::removeSection(QString::fromLatin1(s));
  CMEROApp app;
  ASSERT_TRUE(app.InitInstance({}, false));
  // A copy by value, so later changes to g_StatItems do not reach it.
  const QVector<CStatItem> before = g_StatItems;
  onNextModal([](QWidget* w) {
    auto* sheet = qobject_cast<CSheetOpt*>(w);
    ASSERT_TRUE(sheet);
    sheet->moveItem(1);
    sheet->reject();
  });
  EXPECT_FALSE(appcommands::EditOptions(app));
  EXPECT_EQ(g_StatItems[0].strName, before[0].strName);

  const QString chosen = home.file(QStringLiteral("Template/我的勘探点.gtm"));
  ScriptedBoxes boxes;
  boxes.expectFile(chosen);
  onNextModal([](QWidget* w) {
    auto* sheet = qobject_cast<CSheetOpt*>(w);
    ASSERT_TRUE(sheet);
    sheet->browseTemplate(3);
    sheet->moveItem(1);
    // Three decimals go in and two are stored: 12.345 becomes 12.35, which is also what the next
    // start reads.
    sheet->l1()->setText(QStringLiteral("12.345"));
    sheet->accept();
  });
  EXPECT_TRUE(appcommands::EditOptions(app));
  // Kind 3 starts in the folder of table code 3.
  EXPECT_EQ(boxes.fileRequests().last().startPath, home.path() + QStringLiteral("/Template/比重/*.gtm"));
  EXPECT_EQ(app.TemplateSlot(3), chosen);
  EXPECT_EQ(profile::getString(QStringLiteral("TempFile"), QStringLiteral("KT"), {}, app.MeroIniPath()), chosen);
  // This also shows that the cancelled move left no trace: a second move down on a swapped list
  // would have put the original first item back on top.
  EXPECT_EQ(g_StatItems[0].strName, QStringLiteral("最大值"));
  EXPECT_EQ(profile::getString(QStringLiteral("MERO"), QStringLiteral("Name00"), {}, app.MeroIniPath()),
            QStringLiteral("最大值"));
  EXPECT_EQ(profile::getString(QStringLiteral("MERO"), QStringLiteral("Type00"), {}, app.MeroIniPath()),
            QStringLiteral("1"));
  EXPECT_EQ(ProfileString(QStringLiteral("MERO"), QStringLiteral("SNQYJX"), {}), QStringLiteral("12.35"));
  // The next start reads them back.
  ReadStartupOptions();
  EXPECT_DOUBLE_EQ(g_Options.dSnqyjx, 12.35);
  app.ExitInstance();
  for (const char* s : {"MERO", "Create"}) registry::removeSection(QString::fromLatin1(s));
}
