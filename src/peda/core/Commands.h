#pragma once
// The main program's command table as data: every command id with its menu
// text, shortcut, enabling rule and, for the commands that open a form or a
// table, the form's title and class. The ids of the tests' forms and summary
// tables are those of the test catalogue (common/LabTests.h), and so are the
// title and flag of a test's form and the title and table of its summary;
// the menu text, the class and the entry modes are the command's own. The
// main frame builds its menus, toolbars and accelerators from it, and the
// navigator sends the same ids.

#include <QList>
#include <QString>
#include <vector>

#include "common/LabTests.h"

namespace cmd {

enum : unsigned {
  // Project
  ProjectNew = 32779, ProjectOpen = 32780, ProjectClose = 32781, ProjectMaintain = 32784, ProjectBackup = 32786,
  ProjectRestore = 32787, ProjectImport = 32933, ConfigBackup = 32934, ConfigRestore = 32905, DbWizard = 32789,
  AppExit = 57665,
  // Grid editing (handled by the active form)
  DeleteRows = 32876, UndoRow = 32912, EditCopy = 57634, EditPaste = 57637, PasteAppend = 32910, EditCut = 57635,
  EditUndo = 57643, EditFind = 57636, Refresh = 32856, SortAscending = 32857, SortDescending = 32858,
  FixColumns = 32877, UnfixColumns = 32874, ChooseFields = 32878, EditHeader = 32965, EnterRight = 32939,
  EnterDown = 32940, FirstSpecimen = 32873, PrevSpecimen = 32888, NextSpecimen = 32889, LastSpecimen = 32887,
  FilePrint = 57607, FilePrintDirect = 57608, FilePrintPreview = 57609, BatchModify = 32985,
  // Tests and tables
  SpecimenData = 32791, QuickInput = 32980,
  FeeSummary = 32900, OpenFeeSummary = 32901, OpenResultsSummary = 32902,
  // The ids the standard entry-mode forms are opened under. They are on no
  // menu; the first three share their values with commands that are.
  MoistureOvenStandard = 32983, DensityRingStandard = 32984, GravityBottleStandard = 32985,
  LimitsThreadStandard = 32986, LimitsDirectStandard = 32987,
  // Results
  ResultsTables = 32891, ResultsCurves = 32892, TestRecordReport = 32840, ResultsSummaryHint = 32899,
  ShowTestFormOfSummary = 32907,
  // Interface
  ImportStdConsolidation = 32971, ImportStdTriaxial = 32973, ImportStdDirectShear = 32974,
  ImportTxtConsolidation = 32972, ImportTxtTriaxial = 32975, ImportZjpDirectShear = 32976,
  ImportXlsConsolidation = 32983, BalanceCapture = 32982, ExportSurveyInterface = 32842,
  // Configuration
  ConfigStaff = 32774, ConfigInstruments = 32775, ConfigCalcParams = 32776, ConfigPriceBase = 32875,
  ConfigFormulas = 32981,
  // View and windows
  ViewNavigator = 32866, ViewMessagePane = 32807, ViewHelpBar = 32961, ViewStandardToolbar = 59392,
  ViewGridToolbar = 32921, ViewDisplayToolbar = 32935, ViewCustomize = 32770, ViewGridColors = 32871,
  ViewSpecimenOrder = 32936, ViewStatusBar = 59393, WindowManager = 32822, WindowCascade = 57650,
  WindowTile = 57651, WindowArrange = 57649, NextPane = 57680, PrevPane = 57681,
  // Help
  HelpManual = 32859, HelpShortcuts = 32932, HelpTipOfDay = 32984, AppAbout = 57664,
  // Swell without load: a menu entry with no handler.
  UnloadedSwell = 32953,
  // Status-bar panes
  PaneProjectName = 112, PaneProjectNo = 113, PaneSpare = 114,
};

// When the frame enables a command (the active form decides for grid commands).
enum class Rule {
  NeedsProject,   // enabled only while a project is open
  ProjectOpen,    // close project: the same, by its own rule
  Always,
  AlwaysChecked,  // always enabled; checked while its bar is visible
  Form,           // the active form handles it; disabled without one
  NoHandler,      // shown, never enabled
};

struct Command {
  unsigned id;
  QString text;      // menu text with its mnemonic
  QString shortcut;  // key sequence bound to the command ("" = none)
  Rule rule;
  // Commands that open a form or a table:
  QString formTitle;
  QString formClass;
  QString standardClass;   // the standard entry-mode form, when the test has one
  unsigned standardId = 0; // command id stored for the standard form
  QString flag;            // specimen flag that must be set on some specimen
  QString checkTitle;      // title named in the no-specimen message, when not the form's
  bool reloadWhenOpen = false;
  QString table;           // table a table form shows
  unsigned storedId = 0;   // command id the form is opened under, when not its own
  QString modeKey;         // XUANXIANG key of the entry mode
  QString waitText;        // shown in the wait dialog while the form opens
  // The status-bar prompt of the command and, after a line feed, its tooltip.
  QString prompt;
  QString formMenuText;    // menu text in the menus shown while a form is open, when it differs
};

const std::vector<Command>& commands();
const Command* findCommand(unsigned id);
// The specimen flag of a test's form (command id): the form's own where its
// test has one flag per form (the particle-size methods, the triaxial
// tests), else its test's one flag; empty for a command that opens no form
// of a test.
QString formFlag(unsigned id);

// Menus: a tree of entries. An entry is a command, a separator or a submenu.
struct MenuEntry {
  enum Kind { CommandEntry, Separator, Submenu } kind;
  unsigned id = 0;
  QString text;                    // submenu title
  std::vector<MenuEntry> children; // submenu entries
};

// Top-level menus of the frame. `withForm`: the menu bar used while a form is
// active (the grid menu "表格编辑(&E)" after the project menu).
std::vector<MenuEntry> menuBar(bool withForm);
// The toolbar menu: a right click on a toolbar or the dock area, and
// "查看(&V)" / "工具栏(&T)"; user toolbars follow "显示控制工具栏".
std::vector<MenuEntry> toolbarMenu();
// The ids of the user toolbars made in the customisation dialog.
constexpr unsigned kFirstUserToolbar = 59432;
constexpr int kUserToolbarCount = 10;

// Toolbar buttons, 0 = separator.
struct Toolbar {
  unsigned id;
  QString title;
  std::vector<unsigned> buttons;
};
std::vector<Toolbar> toolbars();

// Every command id that appears in the menus (in menu order, without duplicates).
QList<unsigned> menuCommandIds(bool withForm);

}  // namespace cmd
