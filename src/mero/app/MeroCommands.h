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

namespace merocmd {

enum : unsigned {
  // File
  FileNew = 57600, FileOpen = 57601, FileClose = 57602, FileSave = 57603, FileSaveAs = 57604,
  FilePrintSetup = 57606, FilePrint = 57607, FilePrintPreview = 57609, FileMru = 57616, AppExit = 57665,
  OpenTemplate = 32804, SaveAsExcel = 32843, PageSetup = 32818, EditInWord = 32856,
  // Test records
  RecMoisture = 32854, RecDensity = 32855, RecGravity = 32876, RecCone = 32877, RecCup = 32878,
  RecThread = 32879, RecDirectLiquid = 32899, RecParticle = 32883, RecShear = 32769,
  RecConsolidation = 32888, RecUnconfined = 32821,
  // Result tables
  SummaryGenerate = 32892, SummaryOpen = 32895, ResultsToDb = 32802, FeeGenerate = 32893, FeeOpen = 32896,
  ImportSummary = 32897,
  // Templates
  TplMoisture = 32863, TplDensity = 32864, TplGravity = 32865, TplCone = 32866, TplCup = 32867,
  TplThread = 32868, TplDirectLiquid = 32898, TplSieve = 32880, TplHydrometer = 32881, TplPipette = 32882,
  TplShear = 32871, TplConsolidation = 32872, TplConsolDensity = 32887, TplConsolMoisture = 32886,
  TplUnconfined = 32875, TplTriaxial = 32873, TplSummary = 32869, TplFee = 32894, TplStateToDb = 32803,
  TplUpdate = 32828,
  // Edit
  EditCut = 57635, EditCopy = 57634, EditPaste = 57637, EditUndo = 57643, EditCell = 32771,
  MergeCells = 32782, SplitCells = 32783, InsertRow = 32784, DeleteRow = 32785, InsertColumn = 32786,
  DeleteColumn = 32787, ColumnLeft = 32778, ColumnRight = 32779, InsertPageBreak = 32823,
  DeletePageBreak = 32824, DeleteAllPageBreaks = 32825, ColumnWidth = 32792, HeaderHeight = 32775,
  HeaderFont = 32780, BodyRowHeight = 32840, BodyFont = 32781, Participation = 32794, CalcItems = 32796,
  ColumnDecimals = 32842, SaveAllModified = 32837, ShowRawData = 32797, Regenerate = 32798, FixedColumns = 32839,
  // View, window, help
  ViewToolbars = 32889, ViewStandardToolbar = 59392, ViewStatusBar = 59393, ViewCustomize = 32770,
  ViewRecordToolbar = 139,  // shows or hides the record toolbar (its resource id)
  WindowCascade = 57650, WindowTile = 57651, WindowArrange = 57649, CloseAll = 32812,
  HelpTopics = 57667, AppAbout = 57664,
  // Statistics table: on the result-table menu.
  GenStatistics = 32838,
  // No menu entry
  Options = 32808, ReturnToMain = 32805, NewRtfDocument = 32848, HideActiveTable = 32853,
  OpenProject = 32809, SaveAsText = 32810,
  // Investigation tables (no menu): template editing and generation.
  EditTplExploration = 32788, EditTplComprehensive = 32789, EditTplStatistics = 32790, EditTplDesign = 32793,
  EditTplStrata = 32800, EditTplDocuments = 32829, EditTplStandardPenetration = 32830,
  EditTplDynamicPenetration = 32831, EditTplLiquefaction = 32845,
  GenComprehensive = 32774, GenDesign = 32791, GenExploration = 32801, GenStrata = 32799, GenDocuments = 32832,
  GenStandardPenetration = 32836, GenDynamicPenetration = 32841, GenLightDynamic = 32833, GenHeavyDynamic = 32834,
  GenSuperHeavyDynamic = 32835, GenLiquefaction = 32846,
};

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
