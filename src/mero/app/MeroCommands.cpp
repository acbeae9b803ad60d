/*
 * Holds the program's commands and their layout as data and hands them out on request. One table
 * gives a command's menu text, keys and enabling rule, and a second, shorter one gives its status
 * prompt and tooltip. The menu bar and toolbars refer to commands by id alone, so their text has
 * one source, while the context menus carry wording of their own. Throughout the layouts id 0
 * stands for a separator or a submenu, never for a command. The table and the two toolbars are
 * built once on first use; menus are built anew at each call.
 */
#include "mero/app/MeroCommands.h"

#include <algorithm>

namespace merocmd {

namespace {

// Makes one table row. The key label after the tab in the text is only shown; what reaches the
// command is the separate keys list, so a shortcut change needs both edited. They may differ on
// purpose: EditCell shows Alt+Enter but lists Alt+Return, Qt's name for the main Enter key.
// Without keys the list stays empty.
Command c(unsigned id, const char* text, Rule rule, QStringList keys = {}) {
  return Command{id, QString::fromUtf8(text), std::move(keys), rule};
}

// Short names for the rules, so that a row of the table below fits on a line with others.
constexpr Rule A = Rule::Always;
constexpr Rule D = Rule::Document;
constexpr Rule T = Rule::TableView;
constexpr Rule R = Rule::RtfView;
constexpr Rule G = Rule::Grid;
constexpr Rule N = Rule::NoHandler;
constexpr Rule E = Rule::Edit;

// Builds the whole table by value; commands() calls it once and keeps the result. Ids should stay
// unique, since findCommand returns the first row that matches and a second one would never be
// found.
std::vector<Command> build() {
  // Joined with a letter this gives the full key sequence: ctrl + "N" becomes "Ctrl+N".
  const QString ctrl = QStringLiteral("Ctrl+");
  return {
      c(FileNew, "新建(&N)\tCtrl+N", A, {ctrl + "N"}),
      c(FileOpen, "打开(&O)...\tCtrl+O", A, {ctrl + "O"}),
      c(OpenTemplate, "打开模板(&T)...\tCtrl+T", A, {ctrl + "T"}),
      c(FileSave, "保存(&S)\tCtrl+S", D, {ctrl + "S"}),
      c(FileSaveAs, "另存(&A)...", D),
      c(SaveAsExcel, "保存为EXCEL文件...\tCtrl+B", T, {ctrl + "B"}),
      c(FileClose, "关闭(&C)", D),
      c(PageSetup, "页面设置(&G)...", T),
      c(FilePrintPreview, "打印预览(&V)", D),
      c(FilePrintSetup, "打印设置(&R)...", A),
      c(FilePrint, "打印(&P)...\tCtrl+P", D, {ctrl + "P"}),
      c(EditInWord, "在Word中编辑打印\tCtrl+W", R, {ctrl + "W"}),
      c(FileMru, "最近文件", A),
      c(AppExit, "退出(&X)", A),
      // Test records and tables.
      c(RecMoisture, "含水率(&H)", A), c(RecDensity, "密度(&M)", A), c(RecGravity, "比重(&B)", A),
      c(RecCone, "联合测定(&L)", A), c(RecCup, "碟式仪(&D)", A), c(RecThread, "搓条法(&T)", A),
      c(RecDirectLiquid, "直接法测液限(&T)", A), c(RecParticle, "颗分(&K)", A), c(RecShear, "直剪(&Z)", A),
      c(RecConsolidation, "固结记录表(&G)", A), c(RecUnconfined, "无侧限抗压(&W)", A),
      c(SummaryGenerate, "生成土工试验汇总表...", A), c(SummaryOpen, "打开土工试验汇总表...", A),
      c(ResultsToDb, "成果数据入库(&S)", T), c(FeeGenerate, "生成工作量及概算表...", A),
      c(FeeOpen, "打开工作量及概算表...", A), c(ImportSummary, "导入其它土工试验汇总表数据...", A),
      c(TplMoisture, "含水率", A), c(TplDensity, "密度", A), c(TplGravity, "比重", A), c(TplCone, "联合测定", A),
      c(TplCup, "碟式仪", A), c(TplThread, "搓条", A), c(TplDirectLiquid, "液限直接测定", A),
      c(TplSieve, "颗分筛析", A), c(TplHydrometer, "颗分密度计", A), c(TplPipette, "颗分移液管", A),
      c(TplShear, "直剪", A), c(TplConsolidation, "固结", A), c(TplConsolDensity, "固结密度表", A),
      c(TplConsolMoisture, "固结含水率", A), c(TplUnconfined, "无侧限抗压", A), c(TplTriaxial, "三轴", N),
      c(TplSummary, "土工试验汇总表", A), c(TplFee, "工作量及概算表", A), c(TplStateToDb, "模板状态入库(&S)", T),
      c(TplUpdate, "更新模板数据(&U)", T),
      // Editing: the grid's clipboard, then the table view's commands.
      c(EditCut, "剪切(&N)\tCtrl+X", G, {ctrl + "X", QStringLiteral("Shift+Del")}),
      c(EditCopy, "复制(&C)\tCtrl+C", G, {ctrl + "C", ctrl + "Ins"}),
      c(EditPaste, "粘贴(&V)\tCtrl+V", G, {ctrl + "V", QStringLiteral("Shift+Ins")}),
      c(EditUndo, "撤消(&U)\tCtrl+Z", N, {ctrl + "Z", QStringLiteral("Alt+Backspace")}),
      c(EditCell, "修改(&E)...\tAlt+Enter", E, {QStringLiteral("Alt+Return")}),
      c(MergeCells, "合并(&M)\tCtrl+M", E, {ctrl + "M"}), c(SplitCells, "拆分(&S)\tCtrl+L", E, {ctrl + "L"}),
      c(InsertRow, "新增行(&A)", E), c(DeleteRow, "删除行(&D)", E), c(InsertColumn, "新增列(&Z)", E),
      c(DeleteColumn, "删除列(&X)\tCtrl+D", E, {ctrl + "D"}), c(ColumnLeft, "列左移(&L)", E),
      c(ColumnRight, "列右移(&R)", E), c(InsertPageBreak, "插入换页符(&B)", E), c(DeletePageBreak, "删除换页符(&D)", E),
      c(DeleteAllPageBreaks, "删除所有换页符(&A)", E), c(ColumnWidth, "设置表列宽度(&W)", E),
      c(HeaderHeight, "设置表头高度(&M)", E), c(HeaderFont, "设置表头字体(&H)", E),
      c(BodyRowHeight, "设置表体行高(&R)", E), c(BodyFont, "设置表体字体(&T)", E),
      c(Participation, "设置参不参与(&J)", T), c(CalcItems, "选择保留的计算项目(&F)\tCtrl+F", E, {ctrl + "F"}),
      c(ColumnDecimals, "设置表列小数位数(&P)", E), c(SaveAllModified, "保存所有修改\tCtrl+A", A, {ctrl + "A"}),
      c(ShowRawData, "显示统计原始数据(&S)", E), c(Regenerate, "重新生成", E), c(FixedColumns, "设置固定列数(&L)", E),
      c(SaveAsText, "保存为文本文件", E),
      c(ViewToolbars, "工具栏(&T)", A), c(ViewStandardToolbar, "标准工具栏", A), c(ViewRecordToolbar, "试验记录工具栏", A),
      c(ViewStatusBar, "状态栏(&S)", A), c(ViewCustomize, "自定义(&C)...", A),
      c(WindowCascade, "层叠(&C)", D), c(WindowTile, "平铺(&T)", D), c(WindowArrange, "排列图标(&A)", D),
      c(CloseAll, "关闭所有文档(&D)", D),
      c(HelpTopics, "帮助主题(&H)\tF1", A, {QStringLiteral("F1")}),
      c(AppAbout, "版本说明(&A)...", A),
      c(Options, "设置参数", A),
      c(ReturnToMain, "返回数据管理", A),
      c(GenStatistics, "生成物理力学指标统计表...", A),
      c(NewRtfDocument, "新建试验记录", A),
      c(HideActiveTable, "隐藏表格", D),
      c(OpenProject, "打开工程", A),
      c(EditTplExploration, "编辑勘探点一览表模板", A), c(EditTplComprehensive, "编辑土工试验综合成果表模板", A),
      c(EditTplStatistics, "编辑物理力学指标统计表模板", A), c(EditTplDesign, "编辑物理力学指标设计参数一览表模板", A),
      c(EditTplStrata, "编辑地层统计表模板", A), c(EditTplDocuments, "编辑工程资料目录表模板", A),
      c(EditTplStandardPenetration, "编辑标准贯入试验成果表模板", A),
      c(EditTplDynamicPenetration, "编辑动力触探试验成果表模板", A), c(EditTplLiquefaction, "编辑液化判别计算表模板", A),
      c(GenComprehensive, "生成土工试验综合成果表", A), c(GenDesign, "生成物理力学指标设计参数一览表", A),
      c(GenExploration, "生成勘探点一览表", A), c(GenStrata, "生成地层统计表", A), c(GenDocuments, "生成工程资料目录表", A),
      c(GenStandardPenetration, "生成标准贯入试验成果表", A), c(GenDynamicPenetration, "生成动力触探试验成果表", A),
      c(GenLightDynamic, "生成轻型动力触探试验成果表", A), c(GenHeavyDynamic, "生成重型动力触探试验成果表", A),
      c(GenSuperHeavyDynamic, "生成超重型动力触探试验成果表", A), c(GenLiquefaction, "生成液化判别计算表", A),
  };
}

// A plain struct with a raw pointer, so that the prompt table can be constexpr; the text becomes a
// QString only when it is asked for.
struct Prompt {
  unsigned id;
  // UTF-8 text with the prompt before the line break and the tooltip after it. Some rows, such as
  // SaveAsExcel, have no line break and so no separate tooltip, which a reader that splits the
  // text must allow for.
  const char* text;
};

// Covers part of the commands only. A new command works without a row here; commandPrompt then
// returns an empty string for it.
constexpr Prompt kPrompts[] = {
    {SaveAsExcel, "保存为EXCEL文件"},
    {EditInWord, "用Word进行编辑打印\n用Word进行编辑打印"},
    {RecMoisture, "生成含水率试验数据试验记录表\n生成含水率试验记录表"},
    {RecDensity, "生成密度试验记录表\n生成密度试验记录表"},
    {RecGravity, "生成比重试验记录表\n生成比重试验记录表"},
    {RecCone, "生成联合测定试验记录表\n生成联合测定试验记录表"},
    {RecCup, "生成碟式仪试验记录表\n生成碟式仪试验记录表"},
    {RecThread, "生成搓条法试验记录表\n生成搓条法试验记录表"},
    {RecParticle, "生成颗分试验记录表\n生成颗分试验记录表"},
    {RecConsolidation, "生成固结试验记录表\n生成固结试验记录表"},
    {RecShear, "生成直剪试验数据记录\n生成直剪记录"},
    {TplMoisture, "生成含水率试验数据记录模板\n生成含水率模板"},
    {TplConsolMoisture, "固结含水率"},
    {EditCell, "修改当前单元内容\n修改"},
    {HeaderHeight, "统一设置当前表头高\n设置表头高"},
    {ColumnLeft, "列左移\n列左移"},
    {ColumnRight, "列右移\n列右移"},
    {MergeCells, "合并\n合并"},
    {SplitCells, "拆分当前单元\n拆分当前单元"},
    {InsertColumn, "新增列\n新增列"},
    {DeleteColumn, "删除当前列\n删除当前列"},
    {ColumnWidth, "设置列宽\n设置列宽"},
    {Participation, "设置参不参与\n设置参不参与"},
    {CalcItems, "设置当前表格的列项目\n设置当前表格的列项目"},
    {ShowRawData, "设置是否显示原始数据\n设置是否显示原始数据"},
    {Regenerate, "重新生成当前表格数据\n重新生成当前表格数据"},
    {ResultsToDb, "统计数据入库\n统计数据入库"},
    {GenStatistics, "按地层统计物理力学指标,生成统计表\n生成物理力学指标统计表"},
    {TplStateToDb, "模板状态入库\n模板状态入库"},
    {InsertPageBreak, "插入分页符\n插入分页符"},
    {DeletePageBreak, "删除分页符\n删除分页符"},
    {FixedColumns, "设置固定列数\n设置固定列数"},
    {BodyRowHeight, "设置表体行高\n表体行高"},
    {ColumnDecimals, "设置小数位数\n设置小数位数"},
};

// Leaves title and items empty. The non-zero id alone marks the entry as a command, because both
// isSeparator() and isSubmenu() require id 0.
MenuEntry cmd(unsigned id) { return MenuEntry{id, {}, {}}; }
// The default entry has id 0 and no title, which is exactly what isSeparator() tests.
MenuEntry sep() { return MenuEntry{}; }
// The title must not be empty: with id 0 and no title the entry would count as a separator and its
// items would be lost to a reader that goes by isSeparator().
MenuEntry sub(const char* title, std::vector<MenuEntry> items) {
  return MenuEntry{0, QString::fromUtf8(title), std::move(items)};
}

}  // namespace

// The local static is built at the first call and stays unchanged until the program ends, so
// references to the table and pointers into it remain valid.
const std::vector<Command>& commands() {
  static const std::vector<Command> table = build();
  return table;
}

// Searches the table from the start and returns a pointer to the row itself, not a copy. An
// unknown id gives nullptr, so the result has to be tested before use.
const Command* findCommand(unsigned id) {
  const auto& t = commands();
  const auto it = std::find_if(t.begin(), t.end(), [id](const Command& c) { return c.id == id; });
  return it == t.end() ? nullptr : &*it;
}

// A linear search is enough for so short a table. An id without a row gives an empty string, the
// same as "no prompt".
QString commandPrompt(unsigned id) {
  for (const Prompt& p : kPrompts)
    if (p.id == id) return QString::fromUtf8(p.text);
  return QString();
}

// The texts are given here rather than taken from commands(), because they differ: EditCell shows
// Alt+Enter in the table and in the template's menu, but Enter in a result table's menu. A renamed
// command therefore has to be changed here as well.
std::vector<ContextEntry> contextMenu(bool isTemplate) {
  const auto e = [](unsigned id, const char* text) { return ContextEntry{id, QString::fromUtf8(text)}; };
  // A ContextEntry value that hides the function sep() inside this method; that one makes a
  // MenuEntry and would not fit these lists.
  const ContextEntry sep{0, QString()};
  if (isTemplate)
    return {e(EditCut, "剪切(&N)\tCtrl+U"), e(EditCopy, "复制(&C)\tCtrl+C"), e(EditPaste, "粘贴(&V)\tCtrl+V"), sep,
            e(EditCell, "修改(&E)\tAlt+Enter"), sep, e(MergeCells, "合并(&M)\tCtrl+M"), e(SplitCells, "拆分(&S)\tCtrl+L"),
            sep, e(HeaderHeight, "设置表头高度(&M)"), e(HeaderFont, "设置表头字体(&H)"), sep,
            e(ColumnWidth, "设置表列宽度(&W)"), e(ColumnDecimals, "设置表列小数位数(&P)"), sep,
            e(InsertColumn, "新增列(&Z)\tInsert"), e(DeleteColumn, "删除当前列(&U)\tCtrl+D"), sep,
            e(CalcItems, "选择保留的计算项目(&F)\tCtrl+F")};
  // A result table offers what concerns its values, such as Participation, FixedColumns and
  // ShowRawData, and leaves out inserting and deleting columns, which the template's menu has.
  return {e(EditCut, "剪切(&N)\tCtrl+U"), e(EditCopy, "复制(&C)\tCtrl+C"), e(EditPaste, "粘贴(&V)\tCtrl+V"), sep,
          e(MergeCells, "合并(&M)\tCtrl+M"), e(SplitCells, "拆分(&S)\tCtrl+L"), sep,
          e(EditCell, "修改单元名称(&E)\tEnter"), e(Participation, "设置参不参与(&J)\tSpace"),
          e(FixedColumns, "设置固定列数(&L)\tF2"), sep, e(HeaderFont, "设置表头字体(&H)"), e(BodyFont, "设置表体字体(&T)"), sep,
          e(HeaderHeight, "设置表头高度(&M)"), e(BodyRowHeight, "设置表体行高(&R)"), sep, e(ColumnWidth, "设置表列宽度(&W)"),
          sep, e(ShowRawData, "显示统计原始数据(&S)\tF8")};
}

// The file and edit menus are put together first because they depend on the kind; the other menus
// are the same for all three kinds. Frame gets neither of the two optional commands.
std::vector<MenuEntry> menuBar(MenuKind kind) {
  // Stops at FilePrint so that the record's extra command can follow it directly; the recent files
  // and exit are added afterwards.
  std::vector<MenuEntry> file = {cmd(FileOpen), cmd(OpenTemplate), sep(), cmd(FileSave), cmd(FileSaveAs),
                                 cmd(SaveAsExcel), sep(), cmd(FileClose), sep(), cmd(PageSetup),
                                 cmd(FilePrintPreview), cmd(FilePrintSetup), cmd(FilePrint)};
  // Has to come before the common tail is added, or the command would land below AppExit.
  if (kind == MenuKind::Record) file.push_back(cmd(EditInWord));
  for (const MenuEntry& e : {sep(), cmd(FileMru), sep(), cmd(AppExit)}) file.push_back(e);
  std::vector<MenuEntry> edit = {
      cmd(EditCut), cmd(EditCopy), cmd(EditPaste), sep(), cmd(EditCell), cmd(MergeCells), cmd(SplitCells), sep(),
      sub("行编辑(&R)", {cmd(InsertRow), cmd(DeleteRow)}),
      sub("列编辑(&L)", {cmd(InsertColumn), cmd(DeleteColumn), sep(), cmd(ColumnLeft), cmd(ColumnRight)}),
      sub("分页设置(&P)", {cmd(InsertPageBreak), cmd(DeletePageBreak), sep(), cmd(DeleteAllPageBreaks)}), sep(),
      cmd(ColumnWidth), sep(), cmd(HeaderHeight), cmd(HeaderFont), sep(), cmd(BodyRowHeight), cmd(BodyFont), sep(),
      cmd(Participation), cmd(CalcItems)};
  // Only tables have columns with decimals to set here; the command becomes the last entry, after
  // CalcItems.
  if (kind == MenuKind::Table) edit.push_back(cmd(ColumnDecimals));
  // Of the investigation commands only GenStatistics has a place in these menus. The others, such
  // as GenDesign or EditTplStrata, are in the command table but must be reached by id some other
  // way.
  return {
      sub("文件(&F)", file),
      sub("生成试验记录(&G)", {cmd(RecMoisture), cmd(RecDensity), cmd(RecGravity), sep(), cmd(RecCone), cmd(RecCup),
                               cmd(RecThread), cmd(RecDirectLiquid), sep(), cmd(RecParticle), sep(), cmd(RecShear),
                               cmd(RecConsolidation), cmd(RecUnconfined)}),
      sub("成果表(&G)", {cmd(SummaryGenerate), cmd(SummaryOpen), cmd(ResultsToDb), sep(), cmd(FeeGenerate),
                         cmd(FeeOpen), cmd(GenStatistics), sep(), cmd(ImportSummary)}),
      sub("生成模板(&M)", {cmd(TplMoisture), cmd(TplDensity), cmd(TplGravity), sep(), cmd(TplCone), cmd(TplCup),
                           cmd(TplThread), cmd(TplDirectLiquid), sep(), cmd(TplSieve), cmd(TplHydrometer),
                           cmd(TplPipette), sep(), cmd(TplShear), sep(), cmd(TplConsolidation),
                           cmd(TplConsolDensity), cmd(TplConsolMoisture), sep(), cmd(TplUnconfined),
                           cmd(TplTriaxial), sep(), cmd(TplSummary), cmd(TplFee), sep(), cmd(TplStateToDb),
                           cmd(TplUpdate)}),
      sub("编辑(&E)", edit),
      sub("查看(&V)", {sub("工具栏(&T)", toolbarMenu()), cmd(ViewStatusBar)}),
      sub("窗口(&W)", {cmd(WindowCascade), cmd(WindowTile), cmd(WindowArrange), cmd(CloseAll)}),
      sub("帮助(&H)", {cmd(HelpTopics), sep(), cmd(AppAbout)}),
  };
}

// Kept as its own function because the list is used twice: as a popup by itself and as the toolbar
// submenu that menuBar puts under the view menu.
std::vector<MenuEntry> toolbarMenu() {
  return {cmd(ViewStandardToolbar), cmd(ViewRecordToolbar), sep(), cmd(ViewCustomize)};
}

// Plain ids in display order, with 0 between the button groups. A button has no text here, so an
// id added to the list should also have a row in the command table.
const std::vector<unsigned>& toolbar() {
  static const std::vector<unsigned> bar = {
      FileOpen,      OpenTemplate, FileSave,      SaveAsExcel,   0,             PageSetup,  FilePrintSetup,
      FilePrintPreview, FilePrint, EditInWord,    0,             EditCopy,      EditPaste,  0,
      CalcItems,     ShowRawData,  Regenerate,    FixedColumns,  0,             Participation, MergeCells,
      SplitCells,    0,            EditCell,      HeaderHeight,  ColumnWidth,   InsertColumn, DeleteColumn,
      InsertPageBreak, DeletePageBreak, 0,        AppAbout,      0,             ReturnToMain};
  return bar;
}

// Follows the same convention as toolbar(): ids in order, 0 for a gap. The groups match the
// separators of the record menu in menuBar.
const std::vector<unsigned>& recordToolbar() {
  static const std::vector<unsigned> bar = {RecMoisture, RecDensity,  RecGravity, 0,        RecCone,          RecCup,
                                            RecThread,   0,           RecParticle, 0,       RecShear,         RecConsolidation,
                                            RecUnconfined};
  return bar;
}

}  // namespace merocmd
