// Toolbar customisation: buttons hidden, moved and restored apply at once
// and come back at the next start; a layout that is not ours is ignored.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QToolBar>

#include "peda/app/CDlgToolbarCustomize.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "platform/registry/Registry.h"
#include "support/peda/PedaTestApp.h"

namespace {

QList<unsigned> shownIds(QToolBar* bar) {
  QList<unsigned> out;
  for (QAction* a : bar->actions()) out << (a->isSeparator() ? 0u : a->data().toUInt());
  return out;
}

QToolBar* standardBar(CMainFrame& frame) { return frame.findChild<QToolBar*>(QStringLiteral("m_wndToolBar")); }

const cmd::Toolbar& standard() {
  static const cmd::Toolbar t = cmd::toolbars().front();
  return t;
}

struct Customize : ::testing::Test {
  void SetUp() override { registry::removeSection(QStringLiteral("Toolbars")); }
  void TearDown() override { registry::removeSection(QStringLiteral("Toolbars")); }
  PedaTestApp t;
};

}  // namespace

TEST_F(Customize, StoredLayoutsAreReadSafely) {
  using cmd::ProjectClose;
  using cmd::ProjectNew;
  using cmd::ProjectOpen;
  struct Case {
    const char* name;
    const char* stored;
    QList<unsigned> expected;
  };
  const QList<unsigned> shipped(standard().buttons.begin(), standard().buttons.end());
  const Case cases[] = {
      {"nothing stored: as shipped", "", shipped},
      {"reordered with a separator", "32780,0,32779", {ProjectOpen, 0, ProjectNew}},
      {"another toolbar's command and a repeat are dropped", "32779,32921,32779,32781", {ProjectNew, ProjectClose}},
      {"separators never lead, trail or double", "0,32779,0,0,32780,0", {ProjectNew, 0, ProjectOpen}},
      {"an emptied toolbar stays empty", "0", {}},
      {"not a layout of ours", "32779,abc", shipped},
  };
  for (const Case& c : cases) {
    registry::setValue(QStringLiteral("Toolbars"), standard().title, QString::fromLatin1(c.stored));
    EXPECT_EQ(toolbarlayout::Buttons(standard()), c.expected) << c.name;
  }
}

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
    EXPECT_EQ(shownIds(standardBar(frame)), QList<unsigned>(standard().buttons.begin(), standard().buttons.end()));
  }
}
