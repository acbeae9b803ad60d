#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <QTabBar>
#include <QTest>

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

namespace {
// A page that notes what the sheet tells it and refuses to be left while asked to.
class NotedPage : public QLabel, public CSheetPage {
 public:
  explicit NotedPage(QStringList* log, const QString& name) : m_log(log), m_name(name) {}
  void OnSetActive() override { *m_log << m_name + QStringLiteral(" shown"); }
  bool OnKillActive() override {
    *m_log << m_name + (m_refuse ? QStringLiteral(" refuses") : QStringLiteral(" left"));
    return !m_refuse;
  }
  bool m_refuse = false;

 private:
  QStringList* m_log;
  QString m_name;
};
}  // namespace

// Pages are told when they are shown and asked before they are left, by a
// click on a tab, by the keyboard and by the program; a refusal keeps them.
TEST(CResizePropertySheet, PagesAreToldWhenShownAndMayRefuseToBeLeft) {
  QStringList log;
  QWidget form;
  form.resize(600, 400);
  auto* sheet = new CResizePropertySheet(QStringLiteral("A"));
  auto* record = new NotedPage(&log, QStringLiteral("record"));
  auto* curve = new NotedPage(&log, QStringLiteral("curve"));
  sheet->AddPage(record, QStringLiteral("记录"));
  sheet->AddPage(curve, QStringLiteral("曲线"));
  sheet->AddPage(new QLabel, QStringLiteral("plain"));
  EXPECT_TRUE(log.isEmpty()) << "no page is shown before the sheet is created";
  ASSERT_TRUE(sheet->Create(&form));
  form.show();
  sheet->setGeometry(0, 0, 600, 400);
  EXPECT_EQ(log, QStringList{QStringLiteral("record shown")});

  auto click = [&](int index) {
    QTest::mouseClick(sheet->GetTabControl(), Qt::LeftButton, {}, sheet->GetTabControl()->tabRect(index).center());
  };
  log.clear();
  click(1);
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  EXPECT_EQ(log, (QStringList{QStringLiteral("record left"), QStringLiteral("curve shown")}));

  log.clear();
  curve->m_refuse = true;
  click(0);
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  EXPECT_FALSE(sheet->SetActivePage(0));
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  // A change of page that does not come through the sheet is turned back.
  sheet->setCurrentIndex(0);
  EXPECT_EQ(sheet->GetActiveIndex(), 1);
  EXPECT_EQ(log, QStringList(3, QStringLiteral("curve refuses")));
  EXPECT_TRUE(sheet->SetActivePage(1)) << "the shown page is shown";

  log.clear();
  curve->m_refuse = false;
  sheet->setFocus();
  QTest::keyClick(sheet, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(sheet->GetActiveIndex(), 2);
  EXPECT_EQ(log, QStringList{QStringLiteral("curve left")}) << "a plain page is shown without a word";
  log.clear();
  ASSERT_TRUE(sheet->SetActivePage(0));
  EXPECT_EQ(log, QStringList{QStringLiteral("record shown")});
}
