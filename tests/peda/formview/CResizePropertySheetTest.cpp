#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>

#include "peda/formview/CResizePropertySheet.h"

// The sheet carries a form's record and curve pages: pages in order, the first
// page chosen at construction, pages following the sheet's size.
TEST(CResizePropertySheet, PagesComeInOrderFollowTheSheetAndStartOnTheChosenPage) {
  QWidget form;
  form.resize(600, 400);
  auto* sheet = new CResizePropertySheet(QStringLiteral("A"), nullptr, 1);
  EXPECT_FALSE(sheet->Create(&form));  // nothing to show yet
  auto* record = new QLabel(QStringLiteral("记录"));
  auto* curve = new QLabel(QStringLiteral("曲线"));
  sheet->AddPage(record, QStringLiteral("试验记录"));
  sheet->AddPage(curve, QStringLiteral("颗分曲线"));
  ASSERT_TRUE(sheet->Create(&form));
  form.show();
  EXPECT_EQ(sheet->parentWidget(), &form);
  EXPECT_EQ(sheet->GetPageCount(), 2);
  EXPECT_EQ(sheet->GetPage(0), record);
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  EXPECT_EQ(sheet->GetActivePage(), curve);
  EXPECT_EQ(sheet->GetTabControl()->tabText(0), QStringLiteral("试验记录"));
  EXPECT_FALSE(sheet->SetActivePage(2));
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  ASSERT_TRUE(sheet->SetActivePage(0));

  sheet->setGeometry(10, 10, 500, 300);
  const QSize small = record->size();
  sheet->resize(560, 380);
  EXPECT_GT(record->width(), small.width());
  EXPECT_GT(record->height(), small.height());
}

TEST(CResizePropertySheet, AFirstPageOutsideThePagesStartsOnTheFirst) {
  QWidget form;
  auto* sheet = new CResizePropertySheet(QStringLiteral("A"), nullptr, 5);
  sheet->AddPage(new QLabel, QStringLiteral("一"));
  sheet->AddPage(new QLabel, QStringLiteral("二"));
  ASSERT_TRUE(sheet->Create(&form));
  EXPECT_EQ(sheet->GetActiveIndex(), 0);
}
