/*
 * Builds the fixed lists that describe how ShiYangHZ and ShiYangHZ2 are filled and writes each
 * entry out as SQL text; nothing here touches a database. The order of use is DeleteStatement,
 * InsertKeysStatement, then CopyStatement for each entry of CopySteps with the values of
 * CopyParameters. The copies are UPDATEs, so without the key rows they change nothing. The index
 * statements come last, since they compute from columns the copies fill. The lists are
 * function-local statics, built at first use and shared by later callers.
 */
#include "common/SummarySteps.h"

#include "platform/ado/ADODataBase.h"

namespace summary {
namespace {
// Decodes as UTF-8 because the progress texts and row values are Chinese; the table and column
// names are plain ASCII and go through fromLatin1.
QString S(const char* text) { return QString::fromUtf8(text); }

using Columns = QList<QPair<QString, QString>>;

// Pairs each name with itself, for a result table whose columns are named as in the summary.
Columns same(const QStringList& names) {
  Columns out;
  for (const QString& n : names) out << qMakePair(n, n);
  return out;
}

// In each pair the summary column comes first and the result column second, the order
// CopyStatement relies on; swapped names would still compile.
Columns pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
  Columns out;
  for (const auto& p : list) out << qMakePair(QString::fromLatin1(p.first), QString::fromLatin1(p.second));
  return out;
}

// The consolidation columns of ShiYangHZ2, generated from the pressure lists.
Columns consolidationFirst() {
  // Each token is appended to a column prefix: 05_1 gives JAV05_1 from GJ_AV05_1 and JES05_1 from
  // GJ_ES05_1. The spelling must therefore match the columns of both tables.
  const QStringList ranges = QStringLiteral("0_05 05_1 1_2 2_3 2_4 3_4 4_5 4_6 4_8 5_6 5_8 6_8 8_10 8_12 8_16 10_12 12_16 16_32 32_64").split(QLatin1Char(' '));
  // Only ranges that adjoin without overlapping have P0 columns: 2_4, 4_6, 4_8, 5_8, 8_12 and 8_16
  // are left out here.
  const QStringList p0Ranges = QStringLiteral("0_05 05_1 1_2 2_3 3_4 4_5 5_6 6_8 8_10 10_12 12_16 16_32 32_64").split(QLatin1Char(' '));
  // This list spells 050 where voidLoads has 05, and only voidLoads goes up to 64, so the two
  // cannot be merged.
  const QStringList loads = QStringLiteral("0125 025 050 1 2 3 4 5 6 8 10 12 16 32").split(QLatin1Char(' '));
  const QStringList voidLoads = QStringLiteral("05 1 2 3 4 5 6 8 10 12 16 32 64").split(QLatin1Char(' '));
  Columns c = pairs({{"JSYFF", "GJ_SYFF"}, {"JSYGD", "GJ_SYGD"}, {"JZZP0", "GJ_CSYL"}});
  for (const QString& r : ranges) c << qMakePair(QStringLiteral("JAV") + r, QStringLiteral("GJ_AV") + r)
                                     << qMakePair(QStringLiteral("JES") + r, QStringLiteral("GJ_ES") + r);
  // The token stands inside the name here: 05_1 gives JAV05_1P0 from GJ_AV05_1P0.
  for (const QString& r : p0Ranges) c << qMakePair(QStringLiteral("JAV%1P0").arg(r), QStringLiteral("GJ_AV%1P0").arg(r))
                                       << qMakePair(QStringLiteral("JES%1P0").arg(r), QStringLiteral("GJ_ES%1P0").arg(r));
  for (const QString& p : loads) c << qMakePair(QStringLiteral("JT90CV") + p, QStringLiteral("GJ_T90CV") + p);
  for (const QString& p : loads) c << qMakePair(QStringLiteral("JT50CV") + p, QStringLiteral("GJ_T50CV") + p);
  // Added on its own because the loop below would form GJ_E0P0 for a token 0, not GJ_EP0.
  c << qMakePair(QStringLiteral("E0"), QStringLiteral("GJ_EP0"));
  for (const QString& p : voidLoads) c << qMakePair(QStringLiteral("E") + p, QStringLiteral("GJ_E%1P0").arg(p));
  c << pairs({{"JYSZS", "GJ_YSZS"}, {"JHTZS", "GJ_HTZS"}, {"JQQGJYL", "GJ_QQGJYL"}});
  return c;
}

// Two families of 13 loads, 26 columns, copied to the same rows by a second statement. No target
// column is in both lists, so neither statement overwrites the other's values.
Columns consolidationSecond() {
  const QStringList loads = QStringLiteral("05 1 2 3 4 5 6 8 10 12 16 32 64").split(QLatin1Char(' '));
  Columns c;
  for (const QString& p : loads) c << qMakePair(QStringLiteral("JAVP0_%1P0").arg(p), QStringLiteral("GJ_AVP0_%1P0").arg(p));
  for (const QString& p : loads) c << qMakePair(QStringLiteral("JESP0_%1P0").arg(p), QStringLiteral("GJ_ESP0_%1P0").arg(p));
  return c;
}

// A test's specimens: one of its flags set in ShiYang, and with several
// rows per specimen the row of the step's value.
QString flagFilter(const labtest::Test& t) {
  // The test must name at least one flag: an empty list would leave "()" as the condition, which
  // SQL does not accept.
  QStringList flags;
  for (const QString& f : t.flags) flags << QStringLiteral("ShiYang.%1 = -1").arg(f);
  // The brackets hold the OR together. AND binds tighter, so without them the key and project
  // conditions that CopyStatement puts before the filter would apply to the first flag only.
  QString filter = flags.size() == 1 ? flags.first() : QStringLiteral("(%1)").arg(flags.join(QStringLiteral(" OR ")));
  // Adds one ? to the filter, so a step of such a test must pass exactly one value, as steps 17
  // and 18 do. Without this condition several source rows could match one summary row, and SQLite
  // would use an arbitrary one.
  if (!t.rowColumn.isEmpty()) filter += QStringLiteral(" AND %1.%2 = ?").arg(t.summaryTable, t.rowColumn);
  return filter;
}

// Fills the list in step order through two helpers: add stores an entry as given, while step first
// looks up the source table and filter in the test catalogue.
QList<CopyStep> buildSteps() {
  using labtest::LabTest;
  QList<CopyStep> s;
  auto add = [&s](int n, const char* progress, std::optional<LabTest> test, const QString& source, const char* target,
                  const QString& filter, Columns cols, QVariantList values, double scale) {
    CopyStep c;
    c.number = n;
    c.progress = S(progress);
    c.test = test;
    c.source = source;
    c.target = QString::fromLatin1(target);
    c.filter = filter;
    c.columns = std::move(cols);
    c.filterValues = std::move(values);
    c.scale = scale;
    s << c;
  };
  // The results of a test, from its summary table, for the specimens flagged for it.
  auto step = [&add](int n, const char* progress, LabTest test, const char* target, Columns cols,
                     QVariantList values = {}, double scale = 1.0) {
    // A table or flag changed in the catalogue changes the statement by itself; the column names
    // below have to be kept in line by hand.
    const labtest::Test& t = labtest::Get(test);
    add(n, progress, test, t.summaryTable, target, flagFilter(t), std::move(cols), std::move(values), scale);
  };
  const char* hz = "ShiYangHZ";
  // The source is ShiYang itself, so there is no test flag to check. The filter stays empty, and
  // CopyStatement uses its short form for this source.
  add(1, "正在生成土样基本数据...", std::nullopt, QStringLiteral("ShiYang"), hz, QString(),
      pairs({{"SNBH", "SNBH"},
             {"SYDSD", "SYSD"},
             {"SYHD", "SY_SYHD"},
             {"ZKLC", "SY_ZKLC"},
             {"SYLX", "SY_SYLX"},
             {"SYHZ_USER1", "SY_USER1"},
             {"SYHZ_USER2", "SY_USER2"},
             {"SYHZ_USER3", "SY_USER3"},
             {"SYHZ_USER4", "SY_USER4"},
             {"SYHZ_USER5", "SY_USER5"},
             {"SYHZ_GDMC", "SY_GDMC"},
             {"SYHZ_QYSJ", "SY_QYSJ"},
             {"SYHZ_SYSJ", "SY_SYSJ"},
             {"SYHZ_SYFZR", "SY_SYFZR"},
             {"SYHZ_JYFZR", "SY_JYFZR"}}),
      {}, 1.0);
  step(2, "正在生成含水率试验成果数据...", LabTest::Moisture, hz, pairs({{"SYHSL", "HSL_HSLV"}}));
  step(3, "正在生成残积土含水率试验成果数据...", LabTest::FineMoisture, hz, pairs({{"SYCJTHSL", "CJTHSL"}}));
  step(4, "正在生成密度试验成果数据...", LabTest::Density, hz, pairs({{"SYZLMD", "MD_MDV"}}));
  step(5, "正在生成比重试验成果数据...", LabTest::SpecificGravity, hz, pairs({{"SYBZ", "BZ_BZV"}}));
  step(6, "正在生成颗粒分析试验成果数据...", LabTest::ParticleSize, hz,
       same(QStringList{QStringLiteral("KLSYFF")} + GradingColumns() +
            QStringLiteral("KLD10 KLD15 KLD30 KLD50 KLD60 KLD70 KLD85 KLD90 KLD95 KLHL KLBJXS KLQLXS").split(QLatin1Char(' '))));
  // The index formula for SYSXZS replaces the value copied here where SYYX and SYSX are both above
  // zero; elsewhere the copied value stays.
  step(7, "正在生成界限含水率试验成果数据...", LabTest::Limits, hz,
       pairs({{"SYYX", "JXHS_YXZ"}, {"SYSX", "JXHS_SXZ"}, {"SYSXZS", "JXHS_SXZS"}}));
  step(8, "正在生成砂土相对密度试验成果数据...", LabTest::RelativeDensity, hz,
       pairs({{"MAXKXB", "XDMD_MAXKXB"}, {"MINKXB", "XDMD_MINKXB"}, {"SYZXGMD", "XDMD_MINGMD"}, {"SYZDGMD", "XDMD_MAXGMD"},
              {"SYXDMD", "XDMD_XDMDZ"}}));
  step(9, "正在生成固结试验成果数据...", LabTest::Consolidation, "ShiYangHZ2", consolidationFirst());
  step(9, "正在生成固结试验成果数据...", LabTest::Consolidation, "ShiYangHZ2", consolidationSecond());
  step(10, "正在生成直剪试验成果数据...", LabTest::DirectShear, hz,
       pairs({{"ZJMJMCJ", "ZJ_MJMCJ"}, {"ZJMJNJL", "ZJ_MJNJL"}, {"ZJKJMCJ", "ZJ_KJMCJ"}, {"ZJKJNJL", "ZJ_KJNJL"},
              {"ZJGKMCJ", "ZJ_GKMCJ"}, {"ZJGKNJL", "ZJ_GKNJL"}}));
  step(11, "正在生成三轴压缩试验成果数据...", LabTest::Triaxial, hz,
       pairs({{"SZNGJNPSL", "SZ_NGJNPSL"}, {"SZNGJNPSJ", "SZ_NGJNPSJ"}, {"SZGJBPSL", "SZ_GJBPSL"}, {"SZGJBPSJ", "SZ_GJBPSJ"},
              {"SZGJBPSYXL", "SZ_GJBPSYXL"}, {"SZGJBPSYXJ", "SZ_GJBPSYXJ"}, {"SZGJPSL", "SZ_GJPSL"}, {"SZGJPSJ", "SZ_GJPSJ"}}));
  step(12, "正在生成击实试验成果数据...", LabTest::Compaction, hz,
       pairs({{"JSZYHSL", "JSSY_ZYHSL"}, {"JSMAXGMD", "JSSY_MAXGMD"}}));
  step(13, "正在生成无侧抗压强度试验成果数据...", LabTest::Unconfined, hz,
       pairs({{"YZWCKYQD", "WC_YZWCKYQD"}, {"CSWCKYQD", "WC_CSWCKYQD"}, {"LMD", "WC_LMD"}}));
  step(14, "正在生成黄土湿陷试验成果数据...", LabTest::Collapse, hz,
       pairs({{"YLSXXS2", "SX_SXXS200"}, {"YLSXXS3", "SX_SXXS300"}, {"QSYL", "SX_SXYL"}, {"SXXS", "SX_SXXS"},
              {"ZZSXYL", "SX_ZZYL"}, {"ZZSXXS", "SX_ZZXS"}, {"CSQSYL", "SX_QSYL"}}));
  step(15, "正在生成有机质试验成果数据...", LabTest::Organic, hz, pairs({{"YJZHL", "YJZ_YJZHL"}}));
  step(16, "正在生成膨胀土试验成果数据...", LabTest::Expansive, hz,
       pairs({{"ZYPZL", "ZYPZL"}, {"PZL", "PZ_PZL"}, {"PZYL", "PZ_YL1"}, {"HZPZL", "PZ_YLPZL1"}, {"PZYL2", "PZ_YL2"},
              {"HZPZL2", "PZ_YLPZL2"}, {"PZYL3", "PZ_YL3"}, {"HZPZL3", "PZ_YLPZL3"}, {"SSXS", "SS_SSXS"}}));
  // The bound row value selects the direction: the 水平 row fills SPSTXS, and the 垂直 row below fills
  // both SXSTXS and STXS. The scale turns a stored 0.0000025 into 2.5.
  step(17, "正在生成渗透试验成果数据...", LabTest::Permeability, hz, pairs({{"SPSTXS", "STXS"}}),
       {S("水平")}, 1000000.0);
  step(17, "正在生成渗透试验成果数据...", LabTest::Permeability, hz,
       pairs({{"SXSTXS", "STXS"}, {"STXS", "STXS"}}), {S("垂直")}, 1000000.0);
  step(18, "正在生成岩石单轴抗压试验成果数据...", LabTest::RockStrength, hz,
       pairs({{"DZKYQD", "GZKYQD"}, {"ZRKYQD", "ZRKYQD"}, {"BHKYQD", "BHKYQD"}, {"DRKYQD", "DRKYQD"}, {"RHXS", "RHXS"}}),
       {S("垂直或无层理")});
  return s;
}

// The three columns together identify a specimen; with one left out, rows of different specimens
// would join.
QString keysEqual(const QString& a, const QString& b) {
  return QStringLiteral("%1.GCSY = %2.GCSY AND %1.ZKBH = %2.ZKBH AND %1.SYBH = %2.SYBH").arg(a, b);
}
}  // namespace

// Step 6 uses these names for both source and target, so a name added here must exist in the
// particle-size table and in ShiYangHZ.
const QStringList& GradingColumns() {
  static const QStringList c = QStringLiteral("KL800 KL400 KL200 KL60 KL40 KL20 KL10 KL5 KL2 KL1 KL_5 KL_25 KL_1 KL_075 KL_05 KL_01 KL_005 KL_002 KL0")
                                   .split(QLatin1Char(' '));
  return c;
}

const QList<CopyStep>& CopySteps() {
  static const QList<CopyStep> steps = buildSteps();
  return steps;
}

QString CopyStatement(const CopyStep& step) {
  QStringList sets;
  for (const auto& c : step.columns) {
    // The table name is needed because both tables can have a column of the same name, as STXS in
    // step 17, and a bare name would be ambiguous.
    QString value = QStringLiteral("%1.%2").arg(step.source, c.second);
    // The scale is written as a whole number, so it must be one: 1000000.0 becomes " * 1000000",
    // but 0.5 would become " * 0".
    if (step.scale != 1.0) value += QStringLiteral(" * %1").arg(static_cast<qint64>(step.scale));
    // The left side stays unqualified, as SQLite's SET takes a bare column name of the updated
    // table.
    sets << QStringLiteral("%1 = %2").arg(c.first, value);
  }
  const QString& t = step.target;
  const QString& s = step.source;
  // ShiYang joins the summary directly here; the general form below would name it twice, as source
  // and as flag table.
  if (s == QLatin1String("ShiYang"))
    return QStringLiteral("UPDATE %1 SET %2 FROM ShiYang WHERE %3 AND %1.GCSY = ?").arg(t, sets.join(QStringLiteral(", ")), keysEqual(t, s));
  // ShiYang is joined only so that the filter can read its flags. A summary row whose specimen is
  // not flagged matches nothing and keeps its columns as they were. The project's ? stands before
  // the filter's, the order CopyParameters follows.
  return QStringLiteral("UPDATE %1 SET %2 FROM %3 JOIN ShiYang ON %4 WHERE %5 AND %1.GCSY = ? AND %6")
      .arg(t, sets.join(QStringLiteral(", ")), s, keysEqual(QStringLiteral("ShiYang"), s), keysEqual(t, s), step.filter);
}

// For project 7 the first statement of step 17 gets 7 and then 水平, one value per ? from left to
// right.
QVariantList CopyParameters(const CopyStep& step, int project) { return QVariantList{project} + step.filterValues; }

// A table name cannot be a bound parameter, so it goes into the text; pass only fixed table names.
QString DeleteStatement(const QString& table) { return QStringLiteral("DELETE FROM %1 WHERE GCSY = ?").arg(table); }

// Writes the key columns alone, leaving the rest at their defaults for the copies to fill. Run it
// after DeleteStatement, or the project's old rows stay beside the new ones.
QString InsertKeysStatement(const QString& table) {
  return QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH) SELECT GCSY, ZKBH, SYBH FROM ShiYang WHERE GCSY = ?").arg(table);
}

// Order matters. With SYHSL 20, SYBZ 2.7 and SYZLMD 1.8, GMD is 1.8 / 1.2 = 1.5 and KXB is 1.2 *
// 2.7 / 1.8 - 1 = 0.8; from that KXB come BHMD 1.94, KXD 44.44 and BHD 67.5. The second YXZS
// formula overwrites the first where SYCJTHSL is above zero.
const QList<IndexFormula>& IndexFormulas() {
  // The inputs must also name columns that only the condition reads, as GMD for BHD. A condition
  // begins with " AND" because it is appended to a finished WHERE clause.
  auto f = [](const char* target, std::initializer_list<const char*> inputs, const char* set,
              const char* condition = "") {
    IndexFormula out;
    out.target = QString::fromLatin1(target);
    for (const char* i : inputs) out.inputs << QString::fromLatin1(i);
    out.set = QString::fromLatin1(set);
    out.condition = QString::fromLatin1(condition);
    return out;
  };
  // The void-ratio liquidity index reads either moisture: both formulas run together.
  static const QList<IndexFormula> s = {
      f("ZLMD", {"SYZLMD"}, "ZLMD = SYZLMD * 10"),
      f("GMD", {"SYZLMD", "SYHSL"}, "GMD = ROUND(SYZLMD / ( 1 + 0.01 * SYHSL), 2)"),
      f("KXB", {"SYHSL", "SYBZ", "SYZLMD"}, "KXB = ROUND((1 + 0.01 * SYHSL) * SYBZ / SYZLMD - 1, 3)",
        " AND SYZLMD > 0"),
      f("BHMD", {"SYBZ", "KXB"}, "BHMD = ROUND((SYBZ + KXB) / (1 + KXB), 2)", " AND KXB > 0"),
      f("KXD", {"KXB"}, "KXD = ROUND(KXB / (1 + KXB) * 100, 2)", " AND KXB > 0"),
      f("BHD", {"SYHSL", "SYBZ", "KXB", "GMD"}, "BHD = ROUND(SYHSL * SYBZ / KXB, 2)", " AND KXB > 0 AND GMD > 0"),
      f("GZD", {"GMD"}, "GZD = ROUND(GMD * 10, 2)"),
      f("BHZD", {"BHMD"}, "BHZD = ROUND(BHMD * 10, 2)"),
      f("HSB", {"SYHSL", "SYYX"}, "HSB = ROUND(SYHSL / SYYX, 2)", " AND SYYX > 0"),
      f("YSB", {"SYYX", "SYSX"}, "YSB = ROUND(SYYX / SYSX, 2)", " AND SYSX > 0"),
      f("SYSXZS", {"SYYX", "SYSX"}, "SYSXZS = ROUND(SYYX - SYSX, 2)", " AND SYSX > 0 AND SYYX > 0"),
      f("YXZS", {"SYHSL", "SYCJTHSL", "SYSX", "SYSXZS"}, "YXZS = ROUND((SYHSL - SYSX) / SYSXZS, 2)", " AND SYSXZS > 0"),
      f("YXZS", {"SYHSL", "SYCJTHSL", "SYSX", "SYSXZS"}, "YXZS = ROUND((SYCJTHSL - SYSX) / SYSXZS, 2)",
        " AND SYSXZS > 0 AND SYCJTHSL > 0"),
  };
  return s;
}

// A row that fails the condition is not updated, which also keeps zero divisors such as SYYX out
// of the division.
QString IndexStatement(const IndexFormula& f) {
  return QStringLiteral("UPDATE ShiYangHZ SET %1 WHERE ShiYangHZ.GCSY = ?%2").arg(f.set, f.condition);
}

// Takes the same formula for a single row, so several formulas for one row must still run in list
// order.
QString IndexRowStatement(const IndexFormula& f) {
  return QStringLiteral("UPDATE ShiYangHZ SET %1 WHERE ShiYangHZ.rowid = ?%2").arg(f.set, f.condition);
}

const QStringList& IndexStatements() {
  static const QStringList s = [] {
    QStringList out;
    for (const IndexFormula& f : IndexFormulas()) out << IndexStatement(f);
    return out;
  }();
  return s;
}

}  // namespace summary
