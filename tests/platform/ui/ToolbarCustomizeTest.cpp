// The shared toolbar customisation: stored layouts are read safely, a toolbar
// is laid out from them, and the dialog edits them for any program's toolbars.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QMainWindow>
#include <QToolBar>

#include "platform/registry/Registry.h"
#include "platform/ui/CDlgToolbarCustomize.h"

namespace {

const toolbarlayout::Toolbar kFile{100, QStringLiteral("文件工具条"), {11, 12, 0, 13}};
const toolbarlayout::Toolbar kEdit{200, QStringLiteral("编辑工具条"), {21, 22}};

QList<unsigned> tbtShown(QToolBar* bar) {
  QList<unsigned> out;
  for (QAction* a : bar->actions()) out << (a->isSeparator() ? 0u : a->data().toUInt());
  return out;
}

struct ToolbarLayout : ::testing::Test {
  void SetUp() override { registry::removeSection(QStringLiteral("Toolbars")); }
  void TearDown() override { registry::removeSection(QStringLiteral("Toolbars")); }
};

}  // namespace

TEST_F(ToolbarLayout, StoredLayoutsAreReadSafely) {
  struct Case {
    const char* name;
    const char* stored;
    QList<unsigned> expected;
  };
  const Case cases[] = {
      {"nothing stored: as shipped", "", kFile.buttons},
      {"reordered with a separator", "12,0,11", {12, 0, 11}},
      {"another toolbar's command and a repeat are dropped", "11,21,11,13", {11, 13}},
      {"separators never lead, trail or double", "0,11,0,0,12,0", {11, 0, 12}},
      {"an emptied toolbar stays empty", "0", {}},
      {"not a layout of ours", "11,abc", kFile.buttons},
  };
  for (const Case& c : cases) {
    registry::setValue(QStringLiteral("Toolbars"), kFile.title, QString::fromLatin1(c.stored));
    EXPECT_EQ(toolbarlayout::Buttons(kFile), c.expected) << c.name;
  }
  // Each toolbar keeps its own layout under its title.
  toolbarlayout::Store(kEdit, {22});
  EXPECT_EQ(toolbarlayout::Buttons(kEdit), (QList<unsigned>{22}));
  toolbarlayout::Reset(kEdit);
  EXPECT_EQ(toolbarlayout::Buttons(kEdit), kEdit.buttons);
}

TEST_F(ToolbarLayout, TheDialogEditsTheToolbarsItIsGiven) {
  QMainWindow window;
  QHash<unsigned, QAction*> actions;
  for (unsigned id : {11u, 12u, 13u, 21u, 22u}) {
    auto* a = new QAction(QStringLiteral("命令%1(&X)...").arg(id), &window);
    a->setData(id);
    actions.insert(id, a);
  }
  const auto action = [&](unsigned id) { return actions.value(id); };
  QToolBar* file = window.addToolBar(kFile.title);
  QToolBar* edit = window.addToolBar(kEdit.title);
  QList<unsigned> applied;
  const auto apply = [&](unsigned id) {
    applied << id;
    toolbarlayout::Apply(id == kFile.id ? file : edit, id == kFile.id ? kFile : kEdit, action);
  };
  apply(kFile.id);
  apply(kEdit.id);
  EXPECT_EQ(tbtShown(file), kFile.buttons);

  auto* dlg = new CDlgToolbarCustomize(&window, {{kFile, kEdit}, action, apply});
  ASSERT_EQ(dlg->toolbarCombo()->count(), 2);
  QListWidget* list = dlg->buttonList();
  // Shown buttons (with the separator), then a spare separator; texts without mnemonic.
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("命令11..."));
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
  // Hide 11, move 13 to the top: the toolbar follows at once.
  applied.clear();
  list->item(0)->setCheckState(Qt::Unchecked);
  list->setCurrentRow(3);
  dlg->MoveCurrent(-1);
  dlg->MoveCurrent(-1);
  dlg->MoveCurrent(-1);
  EXPECT_EQ(tbtShown(file), (QList<unsigned>{13, 12}));
  EXPECT_TRUE(applied.size() >= 1 && applied.last() == kFile.id);
  dlg->MoveCurrent(-1);  // already first: nothing moves
  EXPECT_EQ(tbtShown(file), (QList<unsigned>{13, 12}));
  // The second toolbar is listed with its own buttons; the first keeps its layout.
  dlg->toolbarCombo()->setCurrentIndex(1);
  ASSERT_EQ(list->count(), 3);
  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(tbtShown(edit), (QList<unsigned>{21}));
  EXPECT_EQ(tbtShown(file), (QList<unsigned>{13, 12}));
  // Restore gives the shown toolbar its shipped buttons, and only that one.
  dlg->ResetCurrentToolbar();
  EXPECT_EQ(tbtShown(edit), kEdit.buttons);
  EXPECT_EQ(tbtShown(file), (QList<unsigned>{13, 12}));
  dlg->close();
}
