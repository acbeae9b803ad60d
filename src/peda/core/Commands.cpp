/*
 * Holds the program's commands as one table and lays out the menus and toolbars over it. build()
 * makes the rows with small helpers, one per sort of command, which take titles, flags and summary
 * tables from the test catalogue, and then adds the wait and prompt texts by id. commands() builds
 * that table once and findCommand() indexes it. Menus and toolbars carry ids only, so a command's
 * text, rule and form are changed in its row, while its place on screen is changed in menuBar(),
 * toolbarMenu() or toolbars().
 */
#include "peda/core/Commands.h"

#include <QHash>

namespace cmd {
namespace {

// The base row that the other helpers extend. The key named after the tab in `text` and `shortcut`
// are independent: EditCopy shows Ctrl+C and has an empty shortcut, so a change to one has to be
// considered for the other as well.
Command c(unsigned id, const char* text, Rule rule, const char* shortcut = "") {
  Command x;
  x.id = id;
  x.text = QString::fromUtf8(text);
  x.shortcut = QString::fromUtf8(shortcut);
  x.rule = rule;
  return x;
}

// The catalogue's row of a test's form or summary. A command of the table
// below that the catalogue does not hold is a fault of the program itself.
const labtest::Form& catalogueForm(unsigned id) {
  // The lookup runs while the table is built, so a missing catalogue row ends the program at the
  // first use of commands() and not when a user picks the command.
  const labtest::Form* f = labtest::FindForm(id);
  if (!f) qFatal("command %u opens a test form the test catalogue does not hold", id);
  return *f;
}
// The first test with this summary id wins. No return follows the loop because qFatal does not
// come back.
const labtest::Test& catalogueSummary(unsigned id) {
  for (const labtest::Test& t : labtest::Tests())
    if (t.summaryCommand == id) return t;
  qFatal("command %u opens a test summary the test catalogue does not hold", id);
}

// A test form: opened after the check that some specimen carries its flag.
Command test(unsigned id, const char* text, const char* cls) {
  // `text` is only the label of the command; the window title comes from the catalogue. Several
  // commands may therefore share a label, as "试验数据表" does for relative density, direct shear,
  // compaction and unconfined strength.
  Command x = c(id, text, Rule::NeedsProject);
  x.formTitle = catalogueForm(id).title;
  x.formClass = QString::fromLatin1(cls);
  x.flag = formFlag(id);
  return x;
}

// A table form (no specimen check).
Command table(unsigned id, const char* text, const char* title, const char* cls, const char* tableName, Rule rule,
              bool reload) {
  // The flag stays unset, which is what leaves out the specimen check. The rows that open CDlgYQSB
  // pass an empty table name, and that one class serves three commands.
  Command x = c(id, text, rule);
  x.formTitle = QString::fromUtf8(title);
  x.formClass = QString::fromLatin1(cls);
  x.table = QString::fromLatin1(tableName);
  x.reloadWhenOpen = reload;
  return x;
}

// A test's summary table: the generic table form on its table, under its
// title, reloaded when opened again.
Command summary(unsigned id, const char* text) {
  // Every summary opens the same form class, so title and table are what tells one from another.
  // Both come from the catalogue: a new summary needs its row there before its command is added
  // here.
  Command x = c(id, text, Rule::NeedsProject);
  const labtest::Test& t = catalogueSummary(id);
  x.formTitle = t.summaryTitle;
  x.formClass = QStringLiteral("CDlgGrid");
  x.table = t.summaryTable;
  x.reloadWhenOpen = true;
  return x;
}

// Adds a second form class with an id of its own and a key text to a finished test command. Title,
// flag and rule stay those of the first form, and no row is added to the table for `standardId`.
Command withMode(Command x, const char* standardClass, unsigned standardId, const char* modeKey) {
  x.standardClass = QString::fromLatin1(standardClass);
  x.standardId = standardId;
  x.modeKey = QString::fromLatin1(modeKey);
  return x;
}

// What the user reads while a form builds its grid, in the wait dialog: for
// these test forms "正在打开<window title>数据表......", for the other
// commands that open a form the text below.
constexpr unsigned kTitledWaits[] = {
    MoistureOven,     DensityRing,        GravityBottle,    LimitsDirect,
    CollapsePressure, CollapseSelfWeight, CollapseLeaching, SaturatedSelfWeightPressure,
};
// The whole text is kept because the pattern with the title does not fit these commands: for
// ProjectMaintain, titled "工程信息表", it would give "正在打开工程信息表数据表......" instead of
// "正在打开工程信息表......".
struct WaitText {
  unsigned id;
  const char* text;
};
constexpr WaitText kWaitTexts[] = {
    {ProjectMaintain, "正在打开工程信息表......"},
    {SpecimenData, "正在打开试样数据表......"},
    {QuickInput, "正在打开常规物理指标快速录入表......"},
    {FineMoisture, "正在打开【细粒土含水率】数据表......"},
    {MoistureSummary, "正在打开含水率汇总数据表......"},
    {DensitySummary, "正在打开密度试验汇总表......"},
    {GravitySummary, "正在打开比重试验汇总表......"},
    {ConsolidationRate, "正在打开固结系数试验数据表......"},
    {CollapseSingleLine, "正在打开单线法黄土湿陷试验数据表......"},
    {OrganicDichromate, "正在打开有机质【重铬酸钾容量法】数据表......"},
    {OrganicSummary, "正在打开有机质汇总数据表......"},
    {FreeSwell, "正在打开自由膨胀率试验数据表......"},
    {SwellPressure, "正在打开膨胀力试验数据表......"},
    {Shrinkage, "正在打开收缩试验数据表......"},
    {PermeabilityConstantHead, "正在打开常水头渗透试验数据表......"},
    {PermeabilityFallingHead, "正在打开变水头渗透试验数据表......"},
    {PermeabilitySummary, "正在打开渗透试验汇总数据表......"},
    {ConfigInstruments, "正在打开试验仪器数据表......"},
    {ConfigCalcParams, "正在打开计算参数表......"},
    {ConfigFormulas, "正在打开经验公式表......"},
};

// Texts that few commands have, kept beside the table so that its rows stay short. An empty
// formMenuText means that the command has no such text.
struct PromptText {
  unsigned id;
  const char* prompt;
  const char* formMenuText;
};
constexpr PromptText kPrompts[] = {
    {ExportSurveyInterface, "生成Orvane勘察接口文件\n生成Orvane勘察接口文件", "生成Orvane勘察接口..."},
    {EditCopy, "复制被选对象并将其置于剪贴板上", ""},
    {EditPaste, "插入剪贴板内容", ""},
    {PasteAppend, "将剪贴板上的记录添加到当前表中", ""},
    {BatchModify, "成批修改所选择的行的各字段值", ""},
};

std::vector<Command> build() {
  // Short names for the rules that many rows use; Rule::ProjectOpen and Rule::NoHandler are
  // written out in the one row that has each.
  const Rule N = Rule::NeedsProject, A = Rule::Always, F = Rule::Form, K = Rule::AlwaysChecked;
  // The order of the rows does not set the order of the menus, which menuBar() gives. It matters
  // only for a repeated id, where findCommand() takes the first row.
  std::vector<Command> v = {
      // 工程管理
      c(ProjectNew, "新建工程(&N)...\tCtrl+N", A, "Ctrl+N"),
      c(ProjectOpen, "打开工程(&O)...\tCtrl+O", A, "Ctrl+O"),
      c(ProjectClose, "关闭工程(&C)", Rule::ProjectOpen),
      table(ProjectMaintain, "工程维护(&D)...\tCtrl+D", "工程信息表", "CDlgGCweiHu", "GongCheng", A, false),
      c(ProjectBackup, "备份当前工程(&B)...\tCtrl+B", N),
      c(ProjectRestore, "恢复工程(&R)...\tCtrl+R", A),
      c(ProjectImport, "导入备份数据库数据", N),
      c(ConfigBackup, "备份试验配置数据...", A),
      c(ConfigRestore, "恢复试验配置数据...", A),
      c(DbWizard, "数据库连接向导(&W)...", A),
      c(AppExit, "退出(&X)", A),
      // 表格编辑
      c(DeleteRows, "删除行(&D)\tCtrl+D", F, "Ctrl+D"),
      c(UndoRow, "撤销(&Esc)\tCtrl+Z", F, "Ctrl+Z"),
      c(EditCut, "剪切(&T)\tShift+Del", F, "Shift+Del"),
      c(EditUndo, "撤消(&U)\tAlt+Backspace", F, "Alt+Backspace"),
      c(EditCopy, "复制(&C)\tCtrl+C", F),
      c(EditPaste, "粘贴(&P)\tCtrl+V", F),
      c(PasteAppend, "粘贴追加行(&P)\tCtrl+I", F, "Ctrl+B"),
      c(EditFind, "查找(&F)\tCtrl+F", F, "Ctrl+F"),
      c(Refresh, "刷新(&R)\tF5", F, "F5"),
      c(SortAscending, "升序排序(&S)\tF2", F, "F2"),
      c(SortDescending, "降序排序(&J)\tF3", F, "F3"),
      c(FixColumns, "固定列(&G)\tF7", F, "F7"),
      c(UnfixColumns, "取消固定列\tF8", F, "F8"),
      c(ChooseFields, "定制显示字段(B)\tF4", F, "F4"),
      c(EditHeader, "编辑表头(&T)", F),
      c(EnterRight, "回车右移", F),
      c(EnterDown, "回车下移", F),
      c(FirstSpecimen, "第一个试样\tCtrl+Up", F, "Ctrl+Up"),
      c(PrevSpecimen, "前一个试样\tCtrl+Left", F, "Ctrl+Left"),
      c(NextSpecimen, "后一个试样\tCtrl+Right", F, "Ctrl+Right"),
      c(LastSpecimen, "最后一个试样\tCtrl+Down", F, "Ctrl+Down"),
      c(FilePrint, "打印(&P)...\tCtrl+P", F, "Ctrl+P"),
      c(BatchModify, "批量修改", F),
      // 试验项目
      table(SpecimenData, "试样基本数据", "试样基本数据", "CDlgGrid", "ShiYang", N, false),
      table(QuickInput, "常规物理指标快速录入", "常规物理指标快速录入", "CDlgQuickInputGrid", "QuickInput", A, true),
      withMode(test(MoistureOven, "烘干法", "CDlgHSL"), "CDlgHSLNew", MoistureOvenStandard, "ShowNewMode_HSL"),
      [] {
        // Fine-soil moisture is taken on the specimens of oven moisture: it
        // checks their flag, and names that form in its message.
        Command x = test(FineMoisture, "细粒土含水率", "CDlgHSLCJT");
        // These lines have to follow test(), which has already set NeedsProject and the form's own
        // flag; they replace both. The window title remains that of fine-soil moisture.
        x.rule = Rule::Always;
        x.flag = formFlag(MoistureOven);
        x.checkTitle = catalogueForm(MoistureOven).title;
        return x;
      }(),
      summary(MoistureSummary, "含水率汇总表"),
      withMode(test(DensityRing, "环刀法", "CDlgMD"), "CDlgMDNew", DensityRingStandard, "ShowNewMode_MD"),
      summary(DensitySummary, "密度汇总表"),
      withMode(test(GravityBottle, "比重瓶法", "CDlgBZ"), "CDlgBZNew", GravityBottleStandard, "ShowNewMode_BZ"),
      summary(GravitySummary, "比重汇总表"),
      test(GradingSieve, "筛分法", "CDlgKFSX"),
      test(GradingHydrometer, "密度计法", "CDlgKFMDJ"),
      test(GradingPipette, "移液管法", "CDlgKFYYG"),
      summary(GradingSummary, "颗分汇总表"),
      test(LimitsCone, "液塑限联合测定法", "CDlgJXHSL"),
      test(LimitsCup, "碟式仪法", "CDlgJXHSLDS"),
      withMode(test(LimitsThread, "搓条法", "CDlgJXHSLCT"), "CDlgJXHSLCTNew", LimitsThreadStandard,
               "ShowNewMode_JXHSL_CT"),
      withMode(test(LimitsDirect, "液限直接测定", "CDlgJXHSLZJ"), "CDlgJXHSLZJNew", LimitsDirectStandard,
               "ShowNewMode_JXHSL_ZJ"),
      summary(LimitsSummary, "界限含水率汇总表"),
      test(RelativeDensity, "试验数据表", "CDlgXDMSD"),
      summary(RelativeDensitySummary, "相对密度汇总表"),
      test(Consolidation, "常规固结试验", "CDlgGJ"),
      test(ConsolidationRate, "沉降速率", "CDlgGJXS"),
      summary(ConsolidationSummary, "固结试验汇总表"),
      test(DirectShear, "试验数据表", "CDlgZJ"),
      summary(DirectShearSummary, "直剪试验汇总表"),
      test(TriaxialUU, "不固结不排水试验", "CDlgSZNGJNPS"),
      test(TriaxialCU, "固结不排水试验", "CDlgSZGJNPS"),
      test(TriaxialCD, "固结排水试验", "CDlgSZGJPS"),
      summary(TriaxialSummary, "三轴试验汇总表"),
      test(Compaction, "试验数据表", "CDlgJS"),
      summary(CompactionSummary, "击实试验汇总表"),
      test(Unconfined, "试验数据表", "CDlgWCKY"),
      summary(UnconfinedSummary, "无侧限抗压汇总表"),
      test(CollapsePressure, "压力湿陷系数计算", "CDlgSXXS"),
      test(CollapseSelfWeight, "自重湿陷系数计算", "CDlgSXXS"),
      test(CollapseLeaching, "溶滤变形系数计算", "CDlgSXXS"),
      test(SaturatedSelfWeightPressure, "饱和自重压力计算", "CDlgZZYL"),
      test(CollapseSingleLine, "单线法黄土湿陷试验", "CDlgSXDXFZH"),
      test(CollapseDoubleLine, "双线法黄土湿陷试验", "CDlgSXSXFZH"),
      summary(CollapseSummary, "湿陷试验汇总表"),
      test(OrganicIgnition, "灼烧法", "CDlgYJZ"),
      test(OrganicDichromate, "重铬酸钾容量法", "CDlgFxfYjz"),
      summary(OrganicSummary, "有机质含量汇总表"),
      test(FreeSwell, "自由膨胀率试验", "CDlgZYPZL"),
      test(LoadedSwell, "有荷载膨胀率试验", "CDlgYHZPZL"),
      c(UnloadedSwell, "无荷载膨胀率试验", Rule::NoHandler),
      test(SwellPressure, "膨胀力试验", "CDlgPzl"),
      test(Shrinkage, "收缩试验", "CDlgSSSY"),
      summary(SwellSummary, "膨胀土试验汇总表"),
      test(PermeabilityConstantHead, "常水头渗透试验", "CDlgCSTST"),
      test(PermeabilityFallingHead, "变水头渗透试验", "CDlgBSTST"),
      summary(PermeabilitySummary, "渗透试验汇总"),
      [] {
        Command x = test(RockCompression, "单轴抗压强度试验", "CDlgDZKY");
        // test() leaves this field alone, unlike summary(); this is the one test form for which
        // the table switches reloading on.
        x.reloadWhenOpen = true;
        return x;
      }(),
      summary(RockCompressionSummary, "单轴抗压强度试验汇总"),
      table(FeeSummary, "收费汇总表", "收费汇总表", "CDlgGrid", "ShouFei", N, false),
      table(OpenFeeSummary, "收费汇总表", "收费汇总表", "CDlgGrid", "ShouFei", N, false),
      [&] {
        // Opened under the id of the results summary, which chooses its grid.
        Command x = table(OpenResultsSummary, "土工试验成果汇总表", "土工试验成果汇总表", "CDlgGrid", "ShiYangHZ", N, false);
        // The row keeps its own id for lookup and carries the other one beside it.
        // ResultsSummaryHint also has a row of its own further down, which names no form class, so
        // the two rows are not interchangeable.
        x.storedId = ResultsSummaryHint;
        return x;
      }(),
      // 成果
      c(ResultsCurves, "生成成果曲线...", N),
      c(ResultsTables, "生成成果表...", N),
      c(TestRecordReport, "试验记录表", N),
      c(ResultsSummaryHint, "土工试验成果汇总表", N),
      c(ShowTestFormOfSummary, "汇总表对应的试验窗口", N),
      // 接口
      c(ImportStdConsolidation, "固结试验接口", A),
      c(ImportStdTriaxial, "三轴试验接口", A),
      c(ImportStdDirectShear, "直剪试验接口", A),
      c(ImportTxtConsolidation, "固结试验接口", A),
      c(ImportTxtTriaxial, "三轴试验接口", A),
      c(ImportZjpDirectShear, "直剪试验接口", A),
      c(ImportXlsConsolidation, "固结试验接口", A),
      c(BalanceCapture, "电子天平数据采集...", A),
      c(ExportSurveyInterface, "生成Orvane勘察标准接口文件...", N),
      // 试验基本配置
      table(ConfigStaff, "试验人员", "试验人员", "CDlgGrid", "PERSON", A, false),
      table(ConfigInstruments, "试验仪器", "试验仪器", "CDlgYQSB", "", A, false),
      table(ConfigCalcParams, "计算参数", "计算参数表", "CDlgYQSB", "", A, false),
      table(ConfigPriceBase, "概算基价", "概算基价", "CDlgGrid", "JIJIA", A, false),
      table(ConfigFormulas, "经验公式", "经验公式", "CDlgYQSB", "", A, false),
      // 查看
      c(ViewNavigator, "工程向导窗口(&W)", K),
      c(ViewMessagePane, "消息提示窗口(&O)", K),
      c(ViewHelpBar, "即时帮助窗口(&H)", K),
      c(ViewStandardToolbar, "标准工具栏", K),
      c(ViewGridToolbar, "表格编辑工具拦", K),
      c(ViewDisplayToolbar, "显示控制工具栏", K),
      c(ViewStatusBar, "状态栏(&S)", K),
      c(ViewCustomize, "自定义(&C)...", A),
      c(ViewGridColors, "设置表格颜色...", A),
      c(ViewSpecimenOrder, "试样排序方式...", A),
      // 窗口
      c(WindowManager, "窗口管理(&W)...", A),
      c(WindowCascade, "层叠(&C)", A),
      c(WindowTile, "平铺(&T)", A),
      c(WindowArrange, "排列图标(&A)", A),
      c(NextPane, "下一窗格", A, "F6"),
      c(PrevPane, "上一窗格", A, "Shift+F6"),
      // 帮助
      c(HelpManual, "帮助(&H)...\tF1", A, "F1"),
      c(HelpShortcuts, "快捷键说明....", A),
      c(HelpTipOfDay, "每日一帖", A),
      c(AppAbout, "关于PEDA(&A)...", A),
  };
  // A second pass over the finished rows, because the titled wait text needs formTitle, which the
  // helpers fill. A command in neither list, such as GradingSieve, keeps its wait text unset. No
  // id stands in both lists; if one did, the fixed text would win, being set last.
  for (Command& x : v) {
    for (unsigned id : kTitledWaits)
      if (id == x.id) x.waitText = QStringLiteral("正在打开%1数据表......").arg(x.formTitle);
    for (const WaitText& w : kWaitTexts)
      if (w.id == x.id) x.waitText = QString::fromUtf8(w.text);
    for (const PromptText& p : kPrompts) {
      if (p.id != x.id) continue;
      x.prompt = QString::fromUtf8(p.prompt);
      x.formMenuText = QString::fromUtf8(p.formMenuText);
    }
  }
  return v;
}

// An entry holds the id and no text, so a label changed in the command's row does not have to be
// repeated here.
MenuEntry cmdE(unsigned id) { return {MenuEntry::CommandEntry, id, {}, {}}; }
MenuEntry sep() { return {MenuEntry::Separator, 0, {}, {}}; }
MenuEntry sub(const char* text, std::vector<MenuEntry> children) {
  return {MenuEntry::Submenu, 0, QString::fromUtf8(text), std::move(children)};
}

}  // namespace

// Kept apart from menuBar(), which hangs it under the view menu, so that the same list can be had
// alone. The commands for the panes and the bars have Rule::AlwaysChecked; the last entry,
// ViewCustomize, has Rule::Always.
std::vector<MenuEntry> toolbarMenu() {
  return {cmdE(ViewNavigator),       cmdE(ViewMessagePane),  cmdE(ViewHelpBar),        sep(),
          cmdE(ViewStandardToolbar), cmdE(ViewGridToolbar),  cmdE(ViewDisplayToolbar), sep(),
          cmdE(ViewCustomize)};
}

// Finds the test that owns the form and picks the flag by position when the test has as many flags
// as forms; otherwise all its forms share the first flag. With three forms and three flags the
// second form gets flags[1]; with two forms and one flag both get flags[0]. The result is empty
// when the test has no flags or no test holds the id.
QString formFlag(unsigned id) {
  for (const labtest::Test& t : labtest::Tests()) {
    const bool flagPerForm = size_t(t.flags.size()) == t.forms.size();
    for (size_t i = 0; i < t.forms.size(); ++i)
      if (t.forms[i].command == id) return flagPerForm ? t.flags.at(qsizetype(i)) : t.flags.value(0);
  }
  return {};
}

// Built at the first call and never changed afterwards, so references and pointers to its rows
// stay valid until the program ends.
const std::vector<Command>& commands() {
  static const std::vector<Command> table = build();
  return table;
}

// The index points into the table of commands(), which is sound only because that vector never
// grows or moves. The first row of a repeated id is kept, and an unknown id gives null, which
// callers have to expect.
const Command* findCommand(unsigned id) {
  static const QHash<unsigned, const Command*> index = [] {
    QHash<unsigned, const Command*> h;
    for (const Command& x : commands())
      if (!h.contains(x.id)) h.insert(x.id, &x);
    return h;
  }();
  return index.value(id, nullptr);
}

// Puts the bar together anew at each call. A row in the command table does not bring a command
// into a menu: EditCut, EnterRight and BatchModify, for example, have rows but no entry here.
std::vector<MenuEntry> menuBar(bool withForm) {
  std::vector<MenuEntry> bar;
  bar.push_back(sub("工程管理(&P)", {cmdE(ProjectNew), cmdE(ProjectOpen), cmdE(ProjectClose), sep(), cmdE(ProjectMaintain),
                                   cmdE(ProjectBackup), cmdE(ProjectRestore), cmdE(ProjectImport), sep(), cmdE(ConfigBackup),
                                   cmdE(ConfigRestore), sep(), cmdE(DbWizard), sep(), cmdE(AppExit)}));
  // Every command in this menu has Rule::Form, so the menu is left out when there is no form. It
  // takes the second place in the bar, which moves the later menus by one: code that finds a menu
  // by its position must allow for that.
  if (withForm)
    bar.push_back(sub("表格编辑(&E)", {cmdE(DeleteRows), cmdE(UndoRow), sep(), cmdE(EditCopy), cmdE(EditPaste),
                                     cmdE(PasteAppend), sep(), cmdE(EditFind), cmdE(Refresh), sep(), cmdE(SortAscending),
                                     cmdE(SortDescending), sep(), cmdE(FixColumns), cmdE(UnfixColumns), cmdE(ChooseFields),
                                     cmdE(EditHeader), sep(), cmdE(FirstSpecimen), cmdE(PrevSpecimen), cmdE(NextSpecimen),
                                     cmdE(LastSpecimen), sep(), cmdE(FilePrint)}));
  // Each test's submenu ends with a separator and its summary table. A new test needs its
  // catalogue row, its commands in build() and its entries here; the second forms given by
  // withMode() have no entry of their own.
  bar.push_back(sub(
      "试验项目(&S)",
      {cmdE(SpecimenData), cmdE(QuickInput), sep(),
       sub("含水率试验", {cmdE(MoistureOven), cmdE(FineMoisture), sep(), cmdE(MoistureSummary)}),
       sub("密度试验", {cmdE(DensityRing), sep(), cmdE(DensitySummary)}),
       sub("比重试验", {cmdE(GravityBottle), sep(), cmdE(GravitySummary)}),
       sub("颗分试验",
           {cmdE(GradingSieve), cmdE(GradingHydrometer), cmdE(GradingPipette), sep(), cmdE(GradingSummary)}),
       sub("界限含水率试验",
           {cmdE(LimitsCone), cmdE(LimitsCup), cmdE(LimitsThread), cmdE(LimitsDirect), sep(), cmdE(LimitsSummary)}),
       sub("砂的相对密度试验", {cmdE(RelativeDensity), sep(), cmdE(RelativeDensitySummary)}),
       sub("固结试验", {cmdE(Consolidation), cmdE(ConsolidationRate), sep(), cmdE(ConsolidationSummary)}),
       sub("直剪试验", {cmdE(DirectShear), sep(), cmdE(DirectShearSummary)}),
       sub("三轴压缩试验", {cmdE(TriaxialUU), cmdE(TriaxialCU), cmdE(TriaxialCD), sep(), cmdE(TriaxialSummary)}),
       sub("击实试验", {cmdE(Compaction), sep(), cmdE(CompactionSummary)}),
       sub("无侧限抗压强度试验", {cmdE(Unconfined), sep(), cmdE(UnconfinedSummary)}),
       sub("黄土湿陷性试验",
           {cmdE(CollapsePressure), cmdE(CollapseSelfWeight), cmdE(CollapseLeaching), cmdE(SaturatedSelfWeightPressure),
            sep(), cmdE(CollapseSingleLine), cmdE(CollapseDoubleLine), sep(), cmdE(CollapseSummary)}),
       sub("有机质含量试验", {cmdE(OrganicIgnition), cmdE(OrganicDichromate), sep(), cmdE(OrganicSummary)}),
       sub("膨胀土试验", {cmdE(FreeSwell), cmdE(LoadedSwell), cmdE(UnloadedSwell), cmdE(SwellPressure), cmdE(Shrinkage),
                          sep(), cmdE(SwellSummary)}),
       sub("渗透试验",
           {cmdE(PermeabilityConstantHead), cmdE(PermeabilityFallingHead), sep(), cmdE(PermeabilitySummary)}),
       sub("岩石力学性质试验", {cmdE(RockCompression), sep(), cmdE(RockCompressionSummary)})}));
  bar.push_back(sub("成果(&R)", {cmdE(ResultsCurves), cmdE(ResultsTables)}));
  // The submenus differ by the kind of file read, and their entries repeat labels: "固结试验接口" stands
  // in all three. Only the id tells these commands apart, so they must not be looked up by text.
  bar.push_back(sub("接口(&C)", {sub("读入Orvane土工试验标准接口文件",
                                     {cmdE(ImportStdConsolidation), cmdE(ImportStdTriaxial), cmdE(ImportStdDirectShear)}),
                                 sub("读入南京智龙标准接口文件",
                                     {cmdE(ImportTxtConsolidation), cmdE(ImportTxtTriaxial), cmdE(ImportZjpDirectShear)}),
                                 sub("读入Dusora标准接口文件", {cmdE(ImportXlsConsolidation)}), sep(), cmdE(BalanceCapture),
                                 sep(), cmdE(ExportSurveyInterface)}));
  bar.push_back(sub("试验基本配置(&Z)", {cmdE(ConfigStaff), cmdE(ConfigInstruments), cmdE(ConfigCalcParams),
                                       cmdE(ConfigPriceBase), cmdE(ConfigFormulas)}));
  // The toolbar submenu is the list of toolbarMenu(), so an entry added there appears here too.
  bar.push_back(sub("查看(&V)", {sub("工具栏(&T)", toolbarMenu()),
                                 cmdE(ViewStatusBar), sep(), cmdE(ViewGridColors), cmdE(ViewSpecimenOrder)}));
  bar.push_back(sub("窗口(&W)", {cmdE(WindowManager), sep(), cmdE(WindowCascade), cmdE(WindowTile), cmdE(WindowArrange)}));
  bar.push_back(sub("帮助(&H)", {cmdE(HelpManual), cmdE(HelpShortcuts), cmdE(HelpTipOfDay), sep(), cmdE(AppAbout)}));
  return bar;
}

// Each bar names the view command that belongs to it, its title and its buttons in order. A 0
// among the buttons is a break between groups, the same id that sep() carries, so no real command
// may use 0. EnterRight and EnterDown are offered here although the menu bar does not have them.
std::vector<Toolbar> toolbars() {
  return {
      {ViewStandardToolbar, QStringLiteral("工程管理"),
       {ProjectNew, ProjectOpen, ProjectClose, 0, ProjectMaintain, ProjectBackup, ProjectRestore}},
      {ViewGridToolbar, QStringLiteral("表格编辑"),
       {DeleteRows, 0, EditCopy, EditPaste, 0, UndoRow, 0, Refresh, 0, EditFind, 0, FixColumns, UnfixColumns, ChooseFields,
        SortAscending, SortDescending, 0, EnterRight, EnterDown}},
      {ViewDisplayToolbar, QStringLiteral("显示控制"),
       {ResultsCurves, ResultsTables, BalanceCapture, 0, ViewNavigator, ViewMessagePane, AppAbout, HelpManual}},
  };
}

// Walks the menu tree depth first and lists each command id once, in the order of its first
// appearance; separators and submenu titles give none. With `withForm` false the ids of the table
// editing menu are missing.
QList<unsigned> menuCommandIds(bool withForm) {
  QList<unsigned> out;
  // A std::function, because a lambda held in an auto variable could not call itself by name for
  // the submenus.
  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
      if (e.kind == MenuEntry::CommandEntry && !out.contains(e.id)) out << e.id;
      if (e.kind == MenuEntry::Submenu) walk(e.children);
    }
  };
  walk(menuBar(withForm));
  return out;
}

}  // namespace cmd
