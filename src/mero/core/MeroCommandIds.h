#pragma once
// The results program's command ids by name. The command table, the menus
// and the handlers (mero/app/MeroCommands.h) and the template kinds of the
// table generator all name a command from here.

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

}  // namespace merocmd
