// Toolbar customisation of the main program: buttons hidden, moved and
// restored apply at once and come back at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QToolBar>

#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CDlgToolbarCustomize.h"
#include "support/peda/PedaTestApp.h"

namespace {

QList<unsigned> shownIds(QToolBar* bar) {
  QList<unsigned> out;
  for (QAction* a : bar->actions()) out << (a->isSeparator() ? 0u : a->data().toUInt());
  return out;
}

QToolBar* standardBar(CMainFrame& frame) { return frame.findChild<QToolBar*>(QStringLiteral("m_wndToolBar")); }

const toolbarlayout::Toolbar& standard() {
  static const toolbarlayout::Toolbar t = CMainFrame::CustomizableToolbars().front();
  return t;
}

struct Customize : ::testing::Test {
  void SetUp() override { registry::removeSection(QStringLiteral("Toolbars")); }
  void TearDown() override { registry::removeSection(QStringLiteral("Toolbars")); }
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
