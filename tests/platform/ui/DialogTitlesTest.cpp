// Dialogs are widened until their whole title fits; wide enough ones and
// untitled ones keep their size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "platform/ui/DialogTitles.h"

TEST(DialogTitles, NarrowDialogsWidenToTheirTitle) {
  ui::installDialogTitleFit(qobject_cast<QApplication*>(QCoreApplication::instance()));
  struct Case {
    const char* name;
    QString title;
    int width;
    bool fixed;
  };
  const QString longTitle = QStringLiteral("选择要导入的备份数据库文件及导入方式");
  const Case cases[] = {
      {"narrow", longTitle, 160, false},
      {"fixed size", longTitle, 160, true},
      {"wide enough", QStringLiteral("自定义"), 600, false},
      {"untitled", QString(), 120, true},
  };
  for (const Case& c : cases) {
    QDialog d;
    d.setWindowTitle(c.title);
    // A fixed size pins minimum and maximum together, so this dialog can grow past 160 only if its
    // maximum is raised too; a plain resize would be clamped.
    if (c.fixed) d.setFixedSize(c.width, 80);
    else d.resize(c.width, 80);
    d.show();
    // Work queued by show() runs here, before the width is read.
    QApplication::processEvents();
    const int need = ui::titleWidth(&d);
    // The empty title is tested first, so the untitled dialog must stay at 120 whatever titleWidth
    // returns for it.
    if (c.title.isEmpty() || c.width >= need) EXPECT_EQ(d.width(), c.width) << c.name;
    else EXPECT_GE(d.width(), need) << c.name;
    EXPECT_EQ(d.height(), 80) << c.name;
  }
}
