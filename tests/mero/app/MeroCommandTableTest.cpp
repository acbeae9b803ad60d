// The results program's command table is the one place its command ids are
// written down: the frame finds a command's text, keys and rule by its id.
// Two entries under one id leave the second one unreachable (a name given a
// neighbour's value by mistake does just that), and an id a menu or toolbar
// uses without an entry gives an action with no text and no rule.

#include <QList>
#include <QSet>
#include <gtest/gtest.h>

#include "mero/app/MeroCommands.h"

namespace {
void collect(const std::vector<merocmd::MenuEntry>& entries, QList<unsigned>* ids) {
  for (const merocmd::MenuEntry& e : entries) {
    if (e.isSubmenu()) collect(e.items, ids);
    else if (!e.isSeparator()) *ids << e.id;
  }
}
}  // namespace

TEST(MeroCommandTable, EachIdHasOneEntryAndEveryMenuAndToolbarIdHasOne) {
  using namespace merocmd;
  QSet<unsigned> entries;
  for (const Command& c : commands()) {
    EXPECT_FALSE(entries.contains(c.id)) << "two entries under " << c.id << ", one " << c.text.toStdString();
    entries << c.id;
    EXPECT_EQ(findCommand(c.id)->text, c.text) << c.id;
  }

  QList<unsigned> used;
  for (MenuKind kind : {MenuKind::Frame, MenuKind::Table, MenuKind::Record}) collect(menuBar(kind), &used);
  collect(toolbarMenu(), &used);
  for (bool isTemplate : {true, false})
    for (const ContextEntry& e : contextMenu(isTemplate))
      if (e.id != 0) used << e.id;
  for (const std::vector<unsigned>* bar : {&toolbar(), &recordToolbar()})
    for (unsigned id : *bar)
      if (id != 0) used << id;
  ASSERT_GT(used.size(), 60);
  for (unsigned id : used) EXPECT_TRUE(entries.contains(id)) << id << " is used without an entry in the table";
}
