#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QRadioButton>
#include <QTimer>

#include "mero/summary/CNamingStandardDlg.h"
#include "platform/ui/ButtonImages.h"

// The buttons stand in the order laboratories look for them; each gives its code.
TEST(NamingStandardDlg, ListsTheSevenStandardsAndGivesTheChosenCode) {
  CNamingStandardDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("请选择室内定名依据"));
  const QList<QAbstractButton*> buttons = dlg.group()->buttons();
  ASSERT_EQ(buttons.size(), 7);
  const int order[] = {0, 5, 1, 4, 2, 6, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(dlg.group()->id(buttons[i]), order[i]) << i;
  EXPECT_EQ(buttons[5]->text(), QStringLiteral("《公路土工试验规程》(JTG E40-2007)"));
  // OK and Cancel carry the pictures the other dialogs' buttons carry.
  auto* ok = dlg.findChild<QAbstractButton*>(QStringLiteral("IDOK"));
  auto* cancel = dlg.findChild<QAbstractButton*>(QStringLiteral("IDCANCEL"));
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->text(), QStringLiteral("确定"));
  EXPECT_EQ(buttonimages::ButtonImageOf(ok), 143);
  EXPECT_EQ(buttonimages::ButtonImageOf(cancel), 146);

  // The first standard is chosen when the dialog opens.
  QTimer::singleShot(0, &dlg, [&dlg] {
    EXPECT_TRUE(dlg.group()->button(0)->isChecked());
    if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS")) dlg.grab().save(QDir::tempPath() + QStringLiteral("/naming_standard.png"));
    dlg.group()->button(6)->click();
    dlg.accept();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nStandard, 6);

  CNamingStandardDlg cancelled;
  QTimer::singleShot(0, &cancelled, [&cancelled] {
    cancelled.group()->button(3)->click();
    cancelled.reject();
  });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
  EXPECT_EQ(cancelled.m_nStandard, 0);
}
