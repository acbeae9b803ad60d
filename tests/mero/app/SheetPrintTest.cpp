#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "mero/app/CSheetPrint.h"
#include "support/ScriptedBoxes.h"

namespace {

PrintSheetValues defaults() {
  PrintSheetValues v;
  v.options.strCGTitle = QStringLiteral("土工试验成果汇总表");
  v.options.strTJTitle = QStringLiteral("物理力学指标统计表");
  v.options.strSFBTitle = QStringLiteral("土工试验工作量统计及概算表");
  v.options.strDCTitle = QStringLiteral("地层统计表");
  v.options.strSJTitle = QStringLiteral("物理力学指标设计参数一览表");
  return v;
}

}  // namespace

// A first run shows the defaults; what the controls hold is what OK gives.
TEST(SheetPrint, ShowsAndReturnsTheOptions) {
  CSheetPrint sheet(defaults());
  QStringList pages;
  for (int i = 0; i < sheet.tabs()->count(); ++i) pages << sheet.tabs()->tabText(i);
  EXPECT_EQ(pages, (QStringList{QStringLiteral("页眉/页脚"), QStringLiteral("页边距"), QStringLiteral("页标题")}));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(sheet.itemCheck(i)->isChecked()) << i;
  EXPECT_EQ(sheet.itemCheck(6)->text(), QStringLiteral("年   月   日"));
  EXPECT_TRUE(sheet.customMargins()->isChecked());
  EXPECT_EQ(sheet.leftMargin()->value(), 15);
  EXPECT_EQ(sheet.gutter()->value(), 5);
  EXPECT_TRUE(sheet.leftGutter()->isChecked());

  // Automatic margins: the margin controls are off but keep their values.
  sheet.leftMargin()->setValue(22);
  sheet.autoMargins()->setChecked(true);
  EXPECT_FALSE(sheet.leftMargin()->isEnabled());
  EXPECT_FALSE(sheet.gutter()->isEnabled());
  sheet.itemCheck(2)->setChecked(false);
  sheet.setTitleFont(QStringLiteral("宋体"), 10.5);
  const PrintSheetValues v = sheet.values();
  EXPECT_EQ(v.print.nPrintOutType, 0);
  EXPECT_EQ(v.print.nPrintLeftUint, 22);
  EXPECT_FALSE(v.print.bPrintTH);
  EXPECT_TRUE(v.print.bPrintGCBH);
  EXPECT_EQ(v.print.strTitleFaceName, QStringLiteral("宋体"));
  EXPECT_EQ(static_cast<int>(v.print.fTitlePointSize * 10.0f), 105);
  sheet.customMargins()->setChecked(true);
  EXPECT_TRUE(sheet.leftMargin()->isEnabled());
}

TEST(SheetPrint, ItemDefaultsAndRenaming) {
  CSheetPrint sheet(defaults());
  sheet.titleCheck()->setChecked(false);
  sheet.itemCheck(0)->setChecked(false);
  sheet.itemCheck(0)->setText(QStringLiteral("项目名称:"));
  sheet.restoreItemDefaults();
  EXPECT_TRUE(sheet.itemCheck(0)->isChecked());
  EXPECT_EQ(sheet.itemCheck(0)->text(), QStringLiteral("工程名称:"));
  EXPECT_FALSE(sheet.titleCheck()->isChecked());  // the title is no item

  // An empty name is refused; the dialog stays.
  CRenameHFDlg rename(sheet.values().print.items);
  rename.setName(6, QString());
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("页眉页脚的名称不能为空!"));
    rename.accept();
    EXPECT_NE(rename.result(), QDialog::Accepted);
  }
  rename.setName(6, QStringLiteral("日期:"));
  rename.accept();
  EXPECT_EQ(rename.result(), QDialog::Accepted);
  EXPECT_EQ(rename.names().value(6), QStringLiteral("日期:"));
}

TEST(SheetPrint, TitlesAreCheckedBeforeOk) {
  ScriptedBoxes boxes;
  CSheetPrint sheet(defaults());
  sheet.summaryTitle()->clear();
  boxes.expect(QStringLiteral("请输入成果表格标题名称!"));
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.tabs()->currentIndex(), 2);
  sheet.summaryTitle()->setText(QStringLiteral("成果汇总"));
  sheet.feeTitle()->clear();
  boxes.expect(QStringLiteral("请输入概算表标题名称!"));
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  // An empty statistics title (it has no edit on the page) is asked for
  // before the fee title, and only "恢复默认(&D)" gives it back.
  sheet.statTitle()->clear();
  boxes.expect(QStringLiteral("请输入统计表格标题名称!"));
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.tabs()->currentIndex(), 2);
  sheet.restoreTitleDefaults();
  sheet.summaryTitle()->setText(QStringLiteral("成果汇总"));
  sheet.feeTitle()->setText(QStringLiteral("概算"));
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.values().options.strTJTitle, QStringLiteral("物理力学指标统计表"));
  EXPECT_EQ(sheet.values().options.strCGTitle, QStringLiteral("成果汇总"));
  EXPECT_EQ(sheet.values().options.strSFBTitle, QStringLiteral("概算"));

  // Leaving the title page with an empty summary title brings it back.
  CSheetPrint other(defaults());
  other.tabs()->setCurrentIndex(2);
  other.summaryTitle()->clear();
  boxes.expect(QStringLiteral("请输入成果表格标题名称!"));
  other.tabs()->setCurrentIndex(0);
  EXPECT_EQ(other.tabs()->currentIndex(), 2);

  // An empty statistics title from the settings: moving between the other
  // pages asks nothing, leaving the title page does.
  PrintSheetValues noStatTitle = defaults();
  noStatTitle.options.strTJTitle.clear();
  CSheetPrint third(noStatTitle);
  third.tabs()->setCurrentIndex(1);
  third.tabs()->setCurrentIndex(0);
  EXPECT_EQ(third.tabs()->currentIndex(), 0);
  third.tabs()->setCurrentIndex(2);
  boxes.expect(QStringLiteral("请输入统计表格标题名称!"));
  third.tabs()->setCurrentIndex(1);
  EXPECT_EQ(third.tabs()->currentIndex(), 2);
  third.restoreTitleDefaults();
  third.tabs()->setCurrentIndex(1);
  EXPECT_EQ(third.tabs()->currentIndex(), 1);

  sheet.restoreTitleDefaults();
  EXPECT_EQ(sheet.summaryTitle()->text(), QStringLiteral("土工试验成果汇总表"));
}
