#pragma once
// The results program's commands as data: every command id with its menu
// text, the keys that reach it and when it is enabled; the menus of the main
// frame and of the two document kinds, and the standard toolbar. The main
// frame builds its menus, toolbar and shortcuts from these tables. A command
// whose work is not part of the program yet has no handler and stays
// disabled.

#include <QString>
#include <QStringList>
#include <vector>

#include "mero/core/MeroCommandIds.h"

namespace merocmd {

// When a command is enabled.
enum class Rule {
  Always,     // the application handles it
  Document,   // needs an active table or record document
  TableView,  // needs an active table document
  RtfView,    // needs an active record document
  Grid,       // the active table's grid decides (clipboard)
  Edit,       // an editing command of the active table view (its own rule)
  NoHandler,  // shown, never enabled: its work comes later
};

struct Command {
  unsigned id;
  QString text;         // menu text with its mnemonic, and the key shown
  QStringList keys;     // key sequences that reach the command
  Rule rule;
};

const std::vector<Command>& commands();
const Command* findCommand(unsigned id);
// The status-bar prompt and the tooltip of a command ("prompt\ntooltip");
// empty for commands without one.
QString commandPrompt(unsigned id);

// An entry of a table view's context menu: a command with the text the
// menu shows (key labels after a tab are text only), or a separator (id 0).
struct ContextEntry {
  unsigned id;
  QString text;
};
// The context menu of a template (true) or of a result table (false).
std::vector<ContextEntry> contextMenu(bool isTemplate);

// A menu entry: a command, a separator (id 0, no title) or a submenu.
struct MenuEntry {
  unsigned id = 0;
  QString title;  // submenu title
  std::vector<MenuEntry> items;
  bool isSeparator() const { return id == 0 && title.isEmpty(); }
  bool isSubmenu() const { return id == 0 && !title.isEmpty(); }
};

enum class MenuKind { Frame, Table, Record };
// The menu bar for the frame without documents, a table or a record.
std::vector<MenuEntry> menuBar(MenuKind kind);
// The entries of the toolbar menu (popup 131): the toolbar list and "自定义(&C)...".
std::vector<MenuEntry> toolbarMenu();
// The standard toolbar; 0 = separator.
const std::vector<unsigned>& toolbar();
// The toolbar of the record commands (one button per test record).
const std::vector<unsigned>& recordToolbar();

}  // namespace merocmd
