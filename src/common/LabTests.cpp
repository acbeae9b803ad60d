/*
 * Builds two in-memory catalogues, one of tests and one of table kinds, and answers lookups in
 * them by flag, grid kind, table name, window title, command, table code or type name. Small
 * helpers turn literals into rows, and makeTests and makeTableKinds put the rows together. Tests()
 * and TableKinds() build their list once, on first use, and hand out a const reference. The
 * finders scan a list in row order and return a pointer into it, or null when nothing fits. Get
 * indexes by the LabTest value instead, so the rows of makeTests must stay in enum order.
 */
#include "common/LabTests.h"

namespace labtest {
namespace {

using common::TableCode;

// Decodes UTF-8, so the Chinese literals below are right only while the compiler stores narrow
// strings as UTF-8.
QString S(const char* text) { return QString::fromUtf8(text); }

// A form: examined and refreshed (the usual case), refreshed only, or neither.
enum Watch { Examined, RefreshedOnly, Unwatched };
// One Watch value sets both flags, so a form made here cannot be examined without also being
// refreshed. A form given no record or sheet keeps kTableNone and 0, which mean it has none.
Form form(unsigned command, const char* title, Watch watch, TableCode record = common::kTableNone, unsigned sheet = 0) {
  Form f;
  f.command = command;
  f.title = S(title);
  f.record = record;
  f.sheet = sheet;
  f.examined = watch == Examined;
  f.refreshed = watch != Unwatched;
  return f;
}

// What a summary window asks for, grouped so that a row can name only the parts it has. Designated
// initializers must follow the order of these fields: {.sheet = …, .form = …} compiles, the
// reverse does not.
struct Summary {
  TableCode record = common::kTableNone;
  unsigned sheet = 0;
  unsigned form = 0;
};

// Fills a Test from positional arguments. Several neighbours have the same type (table and
// summaryTitle, flags and records), so a swapped pair can still compile and would only show up as
// a failed lookup. Without fromSummary the summary window has no record, sheet or form to ask for.
Test test(LabTest id, int kind, QStringList flags, const char* table, QStringList records, unsigned summaryCommand,
          const char* summaryTitle, std::vector<Form> forms, Summary fromSummary = {}) {
  Test t;
  t.id = id;
  t.kind = kind;
  t.flags = std::move(flags);
  t.summaryTable = S(table);
  t.recordTables = std::move(records);
  t.summaryCommand = summaryCommand;
  t.summaryTitle = S(summaryTitle);
  t.forms = std::move(forms);
  t.summaryRecord = fromSummary.record;
  t.summarySheet = fromSummary.sheet;
  t.summaryForm = fromSummary.form;
  return t;
}

// Works on a copy of a finished test and returns it with the row column set, so only tests with
// one summary row per value need the extra call. Permeability, for example, gets SYXM with 垂直 and
// 水平.
Test withRows(Test t, const char* column, QStringList values) {
  t.rowColumn = S(column);
  t.rowValues = std::move(values);
  return t;
}

// Each row gives id, grid kind, flags, summary table, determination tables, summary command and
// title, forms, and the summary window's own requests. A form's sheet may be another form's
// command: the hydrometer and pipette forms both name GradingSieve, so all three grading forms
// share one curve sheet.
std::vector<Test> makeTests() {
  using L = LabTest;
  namespace k = gridkind;
  return {
      test(L::Moisture, k::Moisture, {S("SY_HSL")}, "HanShuiLv", {S("HanShuiLvHGRec")}, cmd::MoistureSummary,
           "含水率 - 汇总表", {form(cmd::MoistureOven, "含水率【烘干法】", Examined, common::kRecordMoisture)},
           {.form = cmd::MoistureOven}),
      // Fine-soil moisture keeps its readings in one table of its own and has no summary form.
      test(L::FineMoisture, -1, {S("SY_HSLCJT")}, "HanShuiLvCJTRec", {}, 0, "",
           {form(cmd::FineMoisture, "细粒土含水率", Unwatched)}),
      test(L::Density, k::Density, {S("SY_MIDU")}, "MiDu", {S("MiDuHDRec")}, cmd::DensitySummary, "密度 - 汇总表",
           {form(cmd::DensityRing, "密度【环刀法】", Examined, common::kRecordDensity)}, {.form = cmd::DensityRing}),
      test(L::SpecificGravity, k::SpecificGravity, {S("SY_BZ")}, "BiZhong", {S("BiZhongBZPRec")}, cmd::GravitySummary,
           "比重 - 汇总表", {form(cmd::GravityBottle, "比重【比重瓶法】", Examined, common::kRecordGravity)},
           {.form = cmd::GravityBottle}),
      test(L::ParticleSize, k::ParticleSize, {S("SY_KFSX"), S("SY_MDJ"), S("SY_YYG")}, "KeFen",
           {S("KeFenSX"), S("KeFenSXRec"), S("KeFenMDJ"), S("KeFenMDJRec"), S("KeFenYYG"), S("KeFenYYGRec")},
           cmd::GradingSummary, "颗分汇总表",
           {form(cmd::GradingSieve, "颗分【筛分法】", Examined, common::kRecordGrading, cmd::GradingSieve),
            form(cmd::GradingHydrometer, "颗分【密度计法】", Examined, common::kRecordGrading, cmd::GradingSieve),
            form(cmd::GradingPipette, "颗分【移液管法】", Examined, common::kRecordGrading, cmd::GradingSieve)},
           {common::kRecordGrading, cmd::GradingSieve, cmd::GradingSieve}),
      test(L::Limits, k::Limits, {S("SY_JXHSL")}, "JieXianHanShuiLv",
           {S("JieXianCTRec"), S("JieXianDSYRec"), S("JieXianLHCDRec"), S("JieXianZJRec")}, cmd::LimitsSummary,
           "界限含水率 - 汇总表",
           {form(cmd::LimitsCone, "界限含水率【联合测定法】", Examined, common::kRecordCone),
            form(cmd::LimitsCup, "界限含水率【碟式仪法】", Examined, common::kRecordCup),
            form(cmd::LimitsThread, "界限含水率【搓条法】", Examined, common::kRecordThread),
            form(cmd::LimitsDirect, "界限含水率【液限直接测定】", RefreshedOnly)},
           {.form = cmd::LimitsThread}),
      test(L::RelativeDensity, k::RelativeDensity, {S("SY_XDMSD")}, "XDMiDu", {S("XDMinMiDu"), S("XDMaxMiDu")},
           cmd::RelativeDensitySummary, "相对密度 - 汇总表", {form(cmd::RelativeDensity, "相对密度", Examined)},
           {.form = cmd::RelativeDensity}),
      test(L::Consolidation, k::Consolidation, {S("SY_GJSY")}, "GuJie",
           {S("GuJieHSLRec"), S("GuJieMDRec"), S("GuJieRec1"), S("GuJieXSRec")}, cmd::ConsolidationSummary,
           "固结试验 - 汇总表",
           {form(cmd::Consolidation, "固结", Examined, common::kRecordConsolidation, cmd::Consolidation),
            form(cmd::ConsolidationRate, "沉降速率", Examined)},
           {common::kRecordConsolidation, cmd::Consolidation, cmd::Consolidation}),
      test(L::DirectShear, k::DirectShear, {S("SY_ZJ")}, "ZhiJian",
           {S("ZhiJianRec"), S("ZhiJianHslRec"), S("ZhiJianGujieRec")}, cmd::DirectShearSummary, "直剪试验汇总表",
           {form(cmd::DirectShear, "直剪", Examined, common::kRecordDirectShear, cmd::DirectShear)},
           {common::kRecordDirectShear, cmd::DirectShear, cmd::DirectShear}),
      test(L::Triaxial, k::Triaxial, {S("SY_BGBP"), S("SY_GJBP"), S("SY_GJPS")}, "SanZhou",
           {S("SanZouNgjNpsJq"), S("SanZouGjNpsJq"), S("SanZouGjPsJq"), S("SanZouRec"), S("SanZouMiDu"),
            S("SanZouMiDu1"), S("SanZouHsl"), S("SanZouFyl"), S("SanZouGjps")},
           cmd::TriaxialSummary, "三轴试验汇总表",
           {form(cmd::TriaxialUU, "三轴不固结不排水", Examined, common::kTableNone, cmd::TriaxialUU),
            form(cmd::TriaxialCU, "三轴固结不排水", Examined, common::kTableNone, cmd::TriaxialCU),
            form(cmd::TriaxialCD, "三轴固结排水", Examined, common::kTableNone, cmd::TriaxialCD)},
           {.form = cmd::TriaxialUU}),
      test(L::Compaction, k::Compaction, {S("SY_JSSY")}, "JSShiYan", {S("JsGmdRec"), S("JsHslRec")},
           cmd::CompactionSummary, "击实试验 - 汇总表",
           {form(cmd::Compaction, "击实", Examined, common::kTableNone, cmd::Compaction)},
           {.sheet = cmd::Compaction, .form = cmd::Compaction}),
      test(L::Unconfined, k::Unconfined, {S("SY_WCKY")}, "WuCeKangYa", {S("WuCeKangYaRec"), S("WuCeKangYaShiYangRec")},
           cmd::UnconfinedSummary, "无侧限抗压强度试验汇总表",
           {form(cmd::Unconfined, "无侧限抗压强度", Examined, common::kTableNone, cmd::Unconfined)},
           {.sheet = cmd::Unconfined, .form = cmd::Unconfined}),
      test(L::Collapse, k::Collapse, {S("SY_SXXS")}, "ShiXian",
           {S("ShiXianRLXS"), S("ShiXianSXQSYL"), S("ShiXianSXXS"), S("ShiXianSXYL"), S("ShiXianZZXS")},
           cmd::CollapseSummary, "湿陷试验汇总表",
           {form(cmd::CollapsePressure, "压力湿陷系数", RefreshedOnly),
            form(cmd::CollapseSelfWeight, "自重湿陷系数", RefreshedOnly),
            form(cmd::CollapseLeaching, "溶滤变形系数", RefreshedOnly),
            form(cmd::SaturatedSelfWeightPressure, "饱和自重压力", Examined),
            form(cmd::CollapseSingleLine, "单线法黄土湿陷", Examined, common::kTableNone, cmd::CollapseSingleLine),
            form(cmd::CollapseDoubleLine, "双线法黄土湿陷", Examined, common::kTableNone, cmd::CollapseDoubleLine)},
           // The summary's test window is the summary command itself: the collapse forms are several.
           {.form = cmd::CollapseSummary}),
      test(L::Organic, k::Organic, {S("SY_YJZ")}, "YouJiZhi", {S("YouJiZhiHXRec"), S("YouJiZhiZSRec")},
           cmd::OrganicSummary, "有机质含量 - 汇总表",
           {form(cmd::OrganicIgnition, "有机质含量【灼烧法】", Examined),
            form(cmd::OrganicDichromate, "有机质含量【重铬酸钾容量法】", RefreshedOnly)}),
      test(L::Expansive, k::Expansive, {S("SY_PZT")}, "PengZhangTu",
           {S("PengZhangTuPZL"), S("PengZhangTuYHZPZL"), S("PengZhangTuZYPZL"), S("ShouSuoRec")}, cmd::SwellSummary,
           "膨胀土试验汇总表",
           {form(cmd::FreeSwell, "自由膨胀率", RefreshedOnly), form(cmd::LoadedSwell, "有荷载膨胀率", Examined),
            form(cmd::SwellPressure, "膨胀力", RefreshedOnly),
            form(cmd::Shrinkage, "收缩", RefreshedOnly, common::kTableNone, cmd::Shrinkage)}),
      withRows(test(L::Permeability, k::Permeability, {S("SY_ST")}, "ShenTou", {S("ShenTouBST"), S("ShenTouCST")},
                    cmd::PermeabilitySummary, "渗透试验汇总",
                    {form(cmd::PermeabilityConstantHead, "常水头渗透", RefreshedOnly),
                     form(cmd::PermeabilityFallingHead, "变水头渗透", RefreshedOnly)}),
               "SYXM", {S("垂直"), S("水平")}),
      withRows(test(L::RockStrength, k::RockStrength, {S("SY_DZKY")}, "YSDZKY", {S("YSDZKYRec")},
                    cmd::RockCompressionSummary, "单轴抗压强度试验汇总",
                    {form(cmd::RockCompression, "单轴抗压强度", RefreshedOnly)}),
               "CLZT", {S("垂直或无层理"), S("水平")}),
  };
}

// Makes a kind that belongs to no test. The type name is read as Latin-1 and so must stay plain
// ASCII, while the folder and titles are UTF-8 and may be Chinese.
TableKind kind(TableCode code, TableShape shape, const char* type, const char* folder, const char* title,
               const char* templateTitle, int slot) {
  // Filled by position, so this list must follow the field order of TableKind. LabTest::Moisture
  // is only a filler while hasTest is false; read test after checking hasTest.
  return {code, shape, QString::fromLatin1(type), S(folder), S(title), S(templateTitle),
          slot, false, LabTest::Moisture,         {}};
}
// Ties a kind to its test, and is the one place that sets hasTest. Members are given for
// composites alone; a Member row does not name its composite, which has to be found through the
// composite's list.
TableKind of(TableKind k, LabTest test, std::vector<TableCode> members = {}) {
  k.hasTest = true;
  k.test = test;
  k.members = std::move(members);
  return k;
}

// The consolidation, direct shear and unconfined composites list their own code among their
// members, so code that expands members recursively would never end; go one level deep. The
// grading composite has no type name, template or slot of its own, as its three members carry
// them.
std::vector<TableKind> makeTableKinds() {
  using L = LabTest;
  using T = TableShape;
  return {
      of(kind(common::kRecordMoisture, T::Single, "HanShuiLiang", "含水率", "含水率试验记录", "含水率试验记录表模板",
              12),
         L::Moisture),
      of(kind(common::kRecordDensity, T::Single, "MiDu", "密度", "密度试验记录", "密度试验记录表模板", 13), L::Density),
      of(kind(common::kRecordGravity, T::Single, "BiZhong", "比重", "比重试验记录", "比重试验记录表模板", 14),
         L::SpecificGravity),
      of(kind(common::kRecordCone, T::Single, "LianHe", "联合测定", "界限含水率(联合测定)试验记录",
              "界限含水率(联合测定)试验记录表模板", 15),
         L::Limits),
      of(kind(common::kRecordCup, T::Single, "DieShiYi", "碟式仪", "界限含水率(碟式仪)试验记录",
              "界限含水率(碟式仪)试验记录表模板", 16),
         L::Limits),
      of(kind(common::kRecordThread, T::Single, "CuoTiao", "搓条", "界限含水率(搓条法)试验记录",
              "界限含水率(搓条法)试验记录表模板", 17),
         L::Limits),
      kind(common::kSummaryTable, T::Table, "HuiZongBiao", "汇总表", "", "土工试验成果汇总表模板", 18),
      kind(common::kStatisticsTable, T::Table, "TongJiBiao", "统计表", "", "", -1),
      of(kind(common::kRecordGrading, T::Composite, "", "", "颗分试验记录", "", -1), L::ParticleSize,
         {common::kRecordSieve, common::kRecordHydrometer, common::kRecordPipette}),
      of(kind(common::kRecordSieve, T::Member, "KeFenSX", "颗分筛分", "颗分筛分法试验记录", "颗分筛分法试验记录表模板",
              20),
         L::ParticleSize),
      of(kind(common::kRecordHydrometer, T::Member, "KeFenMDJ", "颗分密度计", "颗分密度计法试验记录",
              "颗分密度计法试验记录表模板", 21),
         L::ParticleSize),
      of(kind(common::kRecordPipette, T::Member, "KeFenYYG", "颗分移液管", "颗分移液管法试验记录",
              "颗分移液管法试验记录表模板", 22),
         L::ParticleSize),
      // The consolidation record is a composite whose last table is the consolidation table itself.
      of(kind(common::kRecordConsolidation, T::Composite, "GuJie", "固结", "固结试验记录", "固结试验记录表模板", 23),
         L::Consolidation,
         {common::kRecordConsolidationMoisture, common::kRecordConsolidationDensity, common::kRecordConsolidation}),
      of(kind(common::kRecordConsolidationMoisture, T::Member, "GJHSL", "固结含水量", "固结含水量试验记录",
              "固结含水量试验表模板", 24),
         L::Consolidation),
      of(kind(common::kRecordConsolidationDensity, T::Member, "GJMiDu", "固结密度", "固结密度试验记录",
              "固结密度试验记录表模板", 25),
         L::Consolidation),
      of(kind(common::kRecordDirectShear, T::Composite, "ZhiJian", "直剪", "直剪试验记录", "直剪试验记录表模板", 26),
         L::DirectShear, {common::kRecordDirectShear}),
      of(kind(common::kRecordUnconfined, T::Composite, "WCKY", "无侧限抗压", "无侧限抗压试验记录",
              "无侧限抗压试验记录表模板", 27),
         L::Unconfined, {common::kRecordUnconfined}),
      kind(common::kFeeEstimate, T::Table, "ShouFeiBiao", "概算表", "", "工程计费表模板", 28),
      of(kind(common::kRecordDirectLiquid, T::Single, "zhijie", "直接液限", "界限含水率(直接法测液限)试验记录",
              "界限含水率(直接法测液限)试验记录表模板", 29),
         L::Limits),
      // A request for a new summary template: the results program makes it from the summary's kind.
      kind(common::kSummaryTemplate, T::Table, "", "", "", "", -1),
  };
}

}  // namespace

// The list is never changed after it is built, so pointers from the finders stay valid until the
// program's statics are destroyed. The language makes the first call safe from several threads.
const std::vector<Test>& Tests() {
  static const std::vector<Test> tests = makeTests();
  return tests;
}

// Density has the value 2 and so takes the third row. A value past the last row makes at() throw,
// but a row in the wrong place goes unnoticed and returns another test.
const Test& Get(LabTest id) { return Tests().at(static_cast<size_t>(id)); }

// Blanks around the name are dropped and case is ignored, so " sy_mdj " finds ParticleSize, which
// also owns SY_KFSX and SY_YYG. An empty name matches no flag and gives null.
const Test* FindByFlag(const QString& column) {
  const QString name = column.trimmed();
  for (const Test& t : Tests())
    if (t.flags.contains(name, Qt::CaseInsensitive)) return &t;
  return nullptr;
}

const Test* FindByKind(int kind) {
  // Fine-soil moisture has kind -1 for want of a summary form; without this check, asking for -1
  // would return it as if it were a real grid kind.
  if (kind < 0) return nullptr;
  for (const Test& t : Tests())
    if (t.kind == kind) return &t;
  return nullptr;
}

// Ignores case but, unlike FindByFlag, does not trim. HanShuiLvCJTRec is found too, since
// fine-soil moisture uses its readings table as its summary table; tables listed only in
// recordTables are not.
const Test* FindBySummaryTable(const QString& table) {
  for (const Test& t : Tests())
    if (t.summaryTable.compare(table, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

const Test* FindByTitle(const QString& title) {
  // Fine-soil moisture has an empty summary title, which an empty title would otherwise match.
  if (title.isEmpty()) return nullptr;
  for (const Test& t : Tests()) {
    // Titles are compared exactly, case and brackets included, so a window title with anything
    // added to it finds nothing.
    if (t.summaryTitle == title) return &t;
    for (const Form& f : t.forms)
      if (f.title == title) return &t;
  }
  return nullptr;
}

// Summary commands are not forms and give null. That includes the collapse test's summaryForm,
// which is CollapseSummary (32942), and the 0 of tests that name no summaryForm, so check the
// result before using it.
const Form* FindForm(unsigned command) {
  for (const Test& t : Tests())
    for (const Form& f : t.forms)
      if (f.command == command) return &f;
  return nullptr;
}

// Flags are joined test by test, so a position here is not a LabTest value: SY_JXHSL is at index 7
// while Limits is 5, because ParticleSize adds three flags. The list is built anew at each call.
QStringList AllFlags() {
  QStringList out;
  for (const Test& t : Tests()) out << t.flags;
  return out;
}

// Built once and kept like Tests(), but rows are found by code or type name here, not by position.
const std::vector<TableKind>& TableKinds() {
  static const std::vector<TableKind> kinds = makeTableKinds();
  return kinds;
}

// Takes a plain int, so a number that is no known code can be looked up and simply gives null.
const TableKind* FindTableKind(int code) {
  for (const TableKind& k : TableKinds())
    if (k.code == code) return &k;
  return nullptr;
}

const TableKind* FindTableKindByType(const QString& typeName) {
  // The grading composite and the summary template request have empty type names; without this
  // check an empty name would return the grading composite.
  if (typeName.isEmpty()) return nullptr;
  for (const TableKind& k : TableKinds())
    if (k.typeName == typeName) return &k;
  return nullptr;
}

}  // namespace labtest
