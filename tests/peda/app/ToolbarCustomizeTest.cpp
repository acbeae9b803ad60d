// Toolbar customisation of the main program: buttons hidden, moved and
// restored apply at once and come back at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <memory>

#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CDlgToolbarCustomize.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"

namespace {

QList<unsigned> shownIds(QToolBar* bar) {
  QList<unsigned> out;
  for (QAction* a : bar->actions()) out << (a->isSeparator() ? 0u : a->data().toUInt());
  return out;
}

// The entries of a menu, "-" for a separator.
QStringList entries(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

// The "查看(&V)" / "工具栏(&T)" submenu.
QMenu* viewToolbarsMenu(CMainFrame& frame) {
  for (QAction* top : frame.menuBar()->actions())
    if (top->text() == QStringLiteral("查看(&V)") && top->menu())
      for (QAction* a : top->menu()->actions())
        if (a->text() == QStringLiteral("工具栏(&T)")) return a->menu();
  return nullptr;
}

QToolBar* standardBar(CMainFrame& frame) { return frame.findChild<QToolBar*>(QStringLiteral("m_wndToolBar")); }

const toolbarlayout::Toolbar& standard() {
  static const toolbarlayout::Toolbar t = CMainFrame::CustomizableToolbars().front();
  return t;
}

struct Customize : ::testing::Test {
  void SetUp() override {
    registry::removeSection(QStringLiteral("Toolbars"));
    registry::removeSection(QStringLiteral("UserToolbars"));
  }
  void TearDown() override { SetUp(); }
  PedaTestApp t;
};

}  // namespace

TEST_F(Customize, ChangesApplyAtOnceAndComeBackAtTheNextStart) {
  ASSERT_EQ(cmd::ProjectNew, 32779u);
  {
    CMainFrame frame;
    ASSERT_TRUE(frame.OnCommand(cmd::ViewCustomize));
    QApplication::processEvents();
    auto* dlg = frame.findChild<CDlgToolbarCustomize*>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("自定义"));
    QListWidget* list = dlg->buttonList();
    ASSERT_EQ(dlg->toolbarCombo()->currentText(), standard().title);
    // Hide "新建工程" and move "打开工程" below "关闭工程".
    list->item(0)->setCheckState(Qt::Unchecked);
    list->setCurrentRow(1);
    dlg->MoveCurrent(1);
    EXPECT_EQ(shownIds(standardBar(frame)).mid(0, 2), (QList<unsigned>{cmd::ProjectClose, cmd::ProjectOpen}));
    EXPECT_FALSE(shownIds(standardBar(frame)).contains(cmd::ProjectNew));
    if (const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS"); !shots.isEmpty())
      dlg->grab().save(QDir(shots).filePath(QStringLiteral("toolbar_customize.png")));
    dlg->close();
  }
  {
    CMainFrame frame;  // the next start
    EXPECT_EQ(shownIds(standardBar(frame)).mid(0, 2), (QList<unsigned>{cmd::ProjectClose, cmd::ProjectOpen}));
    frame.OnCommand(cmd::ViewCustomize);
    auto* dlg = frame.findChild<CDlgToolbarCustomize*>();
    ASSERT_NE(dlg, nullptr);
    dlg->ResetCurrentToolbar();
    EXPECT_EQ(shownIds(standardBar(frame)), standard().buttons);
  }
}

// A right click on a toolbar or the dock area shows the toolbar menu, the
// same entries as 查看 / 工具栏; a user toolbar made in 自定义 keeps its
// buttons across a restart and stands in both menus after the shipped ones.
TEST_F(Customize, TheToolbarMenuAndAUserToolbarKeptAcrossARestart) {
  const QStringList shipped{"工程向导窗口(&W)", "消息提示窗口(&O)", "即时帮助窗口(&H)", "-", "标准工具栏",
                            "表格编辑工具拦",   "显示控制工具栏",   "-",                "自定义(&C)..."};
  {
    CMainFrame frame;
    std::unique_ptr<QMenu> popup(frame.createPopupMenu());
    EXPECT_EQ(entries(popup.get()), shipped);
    ASSERT_NE(viewToolbarsMenu(frame), nullptr);
    EXPECT_EQ(entries(viewToolbarsMenu(frame)), shipped);

    ASSERT_TRUE(frame.OnCommand(cmd::ViewCustomize));
    auto* dlg = frame.findChild<CDlgToolbarCustomize*>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->NewToolbar(QStringLiteral("常用")));
    QToolBar* mine = frame.userToolBar(cmd::kFirstUserToolbar);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->actions().isEmpty()) << "a new toolbar starts empty";
    EXPECT_EQ(dlg->toolbarCombo()->currentText(), QStringLiteral("常用"));
    // It offers every shipped button; pick "打开工程" and "刷新".
    QListWidget* list = dlg->buttonList();
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->item(i)->text();
      if (text == QStringLiteral("打开工程...") || text == QStringLiteral("刷新"))
        list->item(i)->setCheckState(Qt::Checked);
    }
    EXPECT_EQ(shownIds(mine), (QList<unsigned>{cmd::ProjectOpen, cmd::Refresh}));
    // A second toolbar may not take a title in use.
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("已有名为“表格编辑”的工具栏,请换一个名称!"));
      EXPECT_FALSE(dlg->NewToolbar(QStringLiteral("表格编辑")));
    }
    dlg->close();
  }
  {
    CMainFrame frame;  // the next start
    QToolBar* mine = frame.userToolBar(cmd::kFirstUserToolbar);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->windowTitle(), QStringLiteral("常用"));
    EXPECT_EQ(shownIds(mine), (QList<unsigned>{cmd::ProjectOpen, cmd::Refresh}));
    QStringList withMine = shipped;
    withMine.insert(7, QStringLiteral("常用"));
    std::unique_ptr<QMenu> popup(frame.createPopupMenu());
    EXPECT_EQ(entries(popup.get()), withMine);
    EXPECT_EQ(entries(viewToolbarsMenu(frame)), withMine);
    // Its entry shows and hides it.
    frame.show();
    QAction* entry = popup->actions().at(7);
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(mine->isHidden());
    // Removed in the dialog, it is gone from the window and the menus.
    frame.OnCommand(cmd::ViewCustomize);
    auto* dlg = frame.findChild<CDlgToolbarCustomize*>();
    ASSERT_NE(dlg, nullptr);
    dlg->toolbarCombo()->setCurrentIndex(dlg->toolbarCombo()->count() - 1);
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("确实要删除工具栏“常用”吗?"), IDYES);
    EXPECT_TRUE(dlg->DeleteCurrentToolbar());
    QApplication::processEvents();
    EXPECT_EQ(frame.userToolBar(cmd::kFirstUserToolbar), nullptr);
    EXPECT_EQ(entries(viewToolbarsMenu(frame)), shipped);
    dlg->close();
  }
  CMainFrame again;
  EXPECT_EQ(again.userToolBar(cmd::kFirstUserToolbar), nullptr);
}
