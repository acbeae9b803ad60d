// The command table is the one place a command id is written down: menus,
// toolbars and forms name their commands, and the frame finds a command's
// text and rule by its id. Two entries under one id leave the second one
// unreachable (a name given a neighbour's value by mistake does just that),
// and an id a menu or toolbar uses without an entry gives an action with no
// text and no rule.

#include <QList>
#include <QSet>
#include <gtest/gtest.h>

#include "peda/core/Commands.h"

namespace {
void collect(const std::vector<cmd::MenuEntry>& entries, QList<unsigned>* ids) {
  for (const cmd::MenuEntry& e : entries) {
    if (e.kind == cmd::MenuEntry::CommandEntry) *ids << e.id;
    if (e.kind == cmd::MenuEntry::Submenu) collect(e.children, ids);
  }
}
}  // namespace

TEST(CommandTable, EachIdHasOneEntryAndEveryMenuAndToolbarIdHasOne) {
  QSet<unsigned> entries;
  for (const cmd::Command& c : cmd::commands()) {
    EXPECT_FALSE(entries.contains(c.id)) << "two entries under " << c.id << ", one " << c.text.toStdString();
    entries << c.id;
    EXPECT_EQ(cmd::findCommand(c.id)->text, c.text) << c.id;
  }

  QList<unsigned> used;
  collect(cmd::menuBar(true), &used);
  collect(cmd::menuBar(false), &used);
  collect(cmd::toolbarMenu(), &used);
  for (const cmd::Toolbar& t : cmd::toolbars())
    for (unsigned id : t.buttons)
      if (id != 0) used << id;
  ASSERT_GT(used.size(), 60);
  for (unsigned id : used) EXPECT_TRUE(entries.contains(id)) << id << " is used without an entry in the table";
}
