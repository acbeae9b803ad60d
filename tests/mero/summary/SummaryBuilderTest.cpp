/*
 * Runs the summary builder against a test database and compares the summary tables it writes with
 * expected values. A test enters specimens with their flags and the source rows of the trials,
 * rebuilds the project's summary, and then reads single columns of ShiYangHZ or ShiYangHZ2.
 * Entries must be in place before the rebuild, since it replaces the project's summary rows. Where
 * one step is tested alone, the summary is built first, its rows are altered by SQL, and the step
 * is then called directly on the builder.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>

#include "mero/summary/CSummaryBuilder.h"
#include "mero/summary/SummaryFixture.h"
#include "common/SummarySteps.h"

namespace {
// As an input it stores an empty field, as an expected value it demands one.
const QVariant kNull;

// Null is compared first because a null variant converts to 0 and would otherwise pass for a real
// 0.0, which the zero-density case has to tell apart. The type of the expected value decides the
// comparison: a double is met within 1e-9, anything else by its text.
bool same(const QVariant& got, const QVariant& expected) {
  if (expected.isNull()) return got.isNull();
  if (got.isNull()) return false;
  if (expected.typeId() == QMetaType::Double) return std::fabs(got.toDouble() - expected.toDouble()) < 1e-9;
  return got.toString() == expected.toString();
}
}  // namespace

class SummaryBuilderTest : public SummaryDb {
 protected:
  // A new builder for each call, so nothing carries over from one rebuild to the next except what
  // is in the database.
  bool rebuild(int standard = 0, QString* error = nullptr) {
    CSummaryBuilder b(db, project);
    return b.BuildSummary(standard, error);
  }
};

// Each copy step fills its columns only for a specimen whose flag is set and
// that has a source row; the flag cleared or the row missing leaves them empty.
TEST_F(SummaryBuilderTest, EachCopyStepFollowsItsFlag) {
  // Source columns and values run in parallel and must be equally long. Several columns may be
  // filled, but just the one named as the target is checked.
  struct Case {
    const char* source;
    const char* flag;
    QStringList sourceColumns;
    QVariantList values;
    const char* target;
    const char* column;
    QVariant expected;
  };
  // Most values are expected unchanged. The permeability coefficient is the exception: it is
  // stored multiplied by 10^6, so 3e-7 arrives as 0.3.
  const Case cases[] = {
      {"HanShuiLv", "SY_HSL", {"HSL_HSLV"}, {25.4}, "ShiYangHZ", "SYHSL", 25.4},
      {"HanShuiLvCJTRec", "SY_HSLCJT", {"CJTHSL"}, {31.2}, "ShiYangHZ", "SYCJTHSL", 31.2},
      {"MiDu", "SY_MIDU", {"MD_MDV"}, {1.93}, "ShiYangHZ", "SYZLMD", 1.93},
      {"BiZhong", "SY_BZ", {"BZ_BZV"}, {2.71}, "ShiYangHZ", "SYBZ", 2.71},
      {"KeFen", "SY_MDJ", {"KLSYFF", "KL_075", "KLBJXS"}, {S("密度计法"), 12.5, 6.2}, "ShiYangHZ", "KL_075", 12.5},
      {"JieXianHanShuiLv", "SY_JXHSL", {"JXHS_YXZ", "JXHS_SXZ", "JXHS_SXZS"}, {35.0, 20.0, 14.8}, "ShiYangHZ", "SYYX", 35.0},
      {"XDMiDu", "SY_XDMSD", {"XDMD_MINGMD", "XDMD_MAXGMD"}, {1.42, 1.75}, "ShiYangHZ", "SYZXGMD", 1.42},
      {"GuJie", "SY_GJSY", {"GJ_SYFF", "GJ_AV1_2"}, {S("快速法"), 0.32}, "ShiYangHZ2", "JAV1_2", 0.32},
      {"GuJie", "SY_GJSY", {"GJ_AVP0_2P0", "GJ_E4P0"}, {0.25, 0.702}, "ShiYangHZ2", "JAVP0_2P0", 0.25},
      {"GuJie", "SY_GJSY", {"GJ_T90CV0125", "GJ_EP0"}, {0.0031, 0.812}, "ShiYangHZ2", "E0", 0.812},
      {"ZhiJian", "SY_ZJ", {"ZJ_KJNJL", "ZJ_KJMCJ"}, {18.5, 22.3}, "ShiYangHZ", "ZJKJMCJ", 22.3},
      {"SanZhou", "SY_GJPS", {"SZ_GJPSL", "SZ_GJPSJ"}, {12.0, 28.5}, "ShiYangHZ", "SZGJPSJ", 28.5},
      {"JSShiYan", "SY_JSSY", {"JSSY_ZYHSL", "JSSY_MAXGMD"}, {16.8, 1.86}, "ShiYangHZ", "JSMAXGMD", 1.86},
      {"WuCeKangYa", "SY_WCKY", {"WC_YZWCKYQD", "WC_LMD"}, {86.0, 3.2}, "ShiYangHZ", "LMD", 3.2},
      {"ShiXian", "SY_SXXS", {"SX_SXXS", "SX_QSYL"}, {0.024, 95.0}, "ShiYangHZ", "CSQSYL", 95.0},
      {"YouJiZhi", "SY_YJZ", {"YJZ_YJZHL"}, {6.4}, "ShiYangHZ", "YJZHL", 6.4},
      {"PengZhangTu", "SY_PZT", {"ZYPZL", "PZ_YL2", "PZ_YLPZL2"}, {52.0, 100.0, 3.1}, "ShiYangHZ", "HZPZL2", 3.1},
      {"ShenTou", "SY_ST", {"SYXM", "STXS"}, {S("垂直"), 3e-7}, "ShiYangHZ", "SXSTXS", 0.3},
      {"YSDZKY", "SY_DZKY", {"CLZT", "ZRKYQD", "RHXS"}, {S("垂直或无层理"), 42.5, 0.78}, "ShiYangHZ", "ZRKYQD", 42.5},
  };
  int n = 0;
  // The inserts share one transaction. It has to be committed before the rebuild, which runs in a
  // transaction of its own.
  ASSERT_TRUE(db.BeginTransaction());
  for (const Case& c : cases) {
    // Each case gets its own borehole, because the specimen numbers repeat and GuJie occurs three
    // times with different columns.
    const QString hole = QStringLiteral("ZK%1").arg(++n);
    addSpecimen(project, hole, QStringLiteral("set"), {QLatin1String(c.flag)});
    addSpecimen(project, hole, QStringLiteral("cleared"));
    addSpecimen(project, hole, QStringLiteral("no-row"), {QLatin1String(c.flag)});
    // The specimen without a source row is left out on purpose. The cleared one does get its row,
    // so an empty result there can only come from the flag.
    for (const char* sybh : {"set", "cleared"}) addRow(QLatin1String(c.source), project, hole, QLatin1String(sybh), c.sourceColumns, c.values);
  }
  ASSERT_TRUE(db.CommitTransaction());
  QString error;
  ASSERT_TRUE(rebuild(0, &error)) << error.toStdString();
  // The numbering restarts so that the second loop arrives at the same borehole for each case as
  // the first.
  n = 0;
  for (const Case& c : cases) {
    const QString hole = QStringLiteral("ZK%1").arg(++n);
    auto got = [&](const char* sybh) { return value(QLatin1String(c.target), project, hole, QLatin1String(sybh), QLatin1String(c.column)); };
    EXPECT_TRUE(same(got("set"), c.expected)) << c.source << " " << c.column << ": " << got("set").toString().toStdString();
    EXPECT_TRUE(got("cleared").isNull()) << c.source << " flag cleared";
    EXPECT_TRUE(got("no-row").isNull()) << c.source << " no source row";
  }
}

TEST_F(SummaryBuilderTest, PermeabilityAndRockStepsTakeTheirKindsOnly) {
  // Both flags are set and both source rows exist, so what stays empty below is decided by the
  // kind stored in the row.
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_ST"), QStringLiteral("SY_DZKY")});
  addRow(QStringLiteral("ShenTou"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SYXM"), QStringLiteral("STXS")},
         {S("水平"), 2e-6});
  addRow(QStringLiteral("YSDZKY"), project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("CLZT"), QStringLiteral("ZRKYQD")},
         {S("水平"), 30.0});
  ASSERT_TRUE(rebuild());
  // The horizontal coefficient 2e-6 appears as 2.0 in the column for horizontal values, and
  // neither the vertical nor the general column may take it over.
  EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SPSTXS")).toDouble(), 2.0);
  EXPECT_TRUE(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SXSTXS")).isNull());
  EXPECT_TRUE(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("STXS")).isNull());
  EXPECT_TRUE(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("ZRKYQD")).isNull()) << "only 垂直或无层理 rows";
}

TEST_F(SummaryBuilderTest, RebuildKeepsOneRowPerSpecimenAndLeavesOtherProjectsAlone) {
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_HSL")}, 2.5);
  // The other project uses the same borehole and specimen number, so only the project key keeps
  // the rows of the two apart.
  addSpecimen(other, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_HSL")});
  // Keys typed in another case still meet.
  addRow(QStringLiteral("HanShuiLv"), project, QStringLiteral("zk1"), QStringLiteral("1"), {QStringLiteral("HSL_HSLV")}, {22.0});
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYang SET SY_USER2 = 'u2', SY_SYFZR = '张三' WHERE GCSY = ?"), {project}));
  // Each project gets a summary row without a specimen behind it. The rebuild must remove the one
  // of its own project and leave the other.
  for (int p : {project, other})
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, QYSNDM) VALUES (?, 'OLD', '9', 'old')"), {p}));
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, QYSNDM) VALUES (?, 'ZK1', '1', 'other')"), {other}));

  // The first pass starts from the outdated row, the second from a finished summary. Without the
  // removal of old rows the second pass would leave two rows for the specimen.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYangHZ WHERE GCSY = ?"), {project}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYangHZ2 WHERE GCSY = ?"), {project}), 1);
    EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYHSL")).toDouble(), 22.0);
    EXPECT_DOUBLE_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYDSD")).toDouble(), 2.5);
    // The number is put together from borehole and specimen: ZK1 and 1 give ZK1-1.
    EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SNBH")).toString(), QStringLiteral("ZK1-1"));
    EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYHZ_USER2")).toString(), QStringLiteral("u2"));
    EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("SYHZ_SYFZR")).toString(), S("张三"));
  }
  // The two rows inserted by hand are still there, and the marker text read next shows that the
  // row with the shared key was not rewritten either.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYangHZ WHERE GCSY = ?"), {other}), 2);
  EXPECT_EQ(value(QStringLiteral("ShiYangHZ"), other, QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("QYSNDM")).toString(),
            QStringLiteral("other"));
}

// Physical indices against values worked by hand (GB/T 50123-2019):
// e = Gs·ρw·(1 + 0.01w)/ρ − 1, ρd = ρ/(1 + 0.01w), Sr = w·Gs/e, n = e/(1+e),
// Ip = wL − wP, IL = (w − wP)/Ip.
TEST_F(SummaryBuilderTest, IndicesMatchHandWorkedValues) {
  // The first group goes into the source tables, the second is expected in the summary. The
  // plasticity index occurs in both: ip is the copied value, ipOut the one left after the
  // calculation.
  struct Case {
    const char* sybh;
    QVariant w, rho, gs, wL, wP, ip, wFine;
    // expected
    QVariant zlmd, gmd, e, rhoSat, n, sr, gzd, bhzd, hsb, ysb, ipOut, il;
  };
  // Later formulas use the rounded results of earlier ones: 0.776/1.776 gives n = 43.69, while the
  // unrounded 0.7763 would give 43.70. The unit weights are ten times the densities: 19.0, 15.2
  // and 19.6. The two ratios are w/wL = 25/35 = 0.71 and wL/wP = 35/20 = 1.75.
  const Case cases[] = {
      // w 25, ρ 1.90, Gs 2.70: ρd 1.90/1.25 = 1.52; e = 1.25·2.70/1.90 − 1 = 0.7763 → 0.776;
      // ρsat = (2.70+0.776)/1.776 = 1.957 → 1.96; n = 0.776/1.776 = 43.69 %;
      // Sr = 25·2.70/0.776 = 86.98 %; Ip = 35 − 20 = 15 (not the copied 14.8); IL = 5/15 = 0.33.
      {"full", 25.0, 1.90, 2.70, 35.0, 20.0, 14.8, kNull,
       19.0, 1.52, 0.776, 1.96, 43.69, 86.98, 15.2, 19.6, 0.71, 1.75, 15.0, 0.33},
      // The fine-fraction moisture 28 gives IL = (28 − 20)/15 = 0.53; w/wL still uses w.
      {"fine", 25.0, 1.90, 2.70, 35.0, 20.0, 14.8, 28.0,
       19.0, 1.52, 0.776, 1.96, 43.69, 86.98, 15.2, 19.6, 0.71, 1.75, 15.0, 0.53},
      // Density without moisture: only the unit weight.
      {"no-w", kNull, 1.90, 2.70, kNull, kNull, kNull, kNull,
       19.0, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull},
      // Density 0: ρd 0, no void ratio and nothing that needs it.
      {"rho-0", 25.0, 0.0, 2.70, kNull, kNull, kNull, kNull,
       0.0, 0.0, kNull, kNull, kNull, kNull, 0.0, kNull, kNull, kNull, kNull, kNull},
      // Plastic limit missing: the copied plasticity index stays, IL from it.
      {"no-wP", 25.0, kNull, kNull, 35.0, kNull, 14.8, kNull,
       kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull, 0.71, kNull, 14.8, kNull},
  };
  // All specimens carry the same flags, including the one for the fine fraction. The cases
  // therefore differ only in the values and rows entered.
  const QStringList flags{QStringLiteral("SY_HSL"), QStringLiteral("SY_HSLCJT"), QStringLiteral("SY_MIDU"), QStringLiteral("SY_BZ"),
                          QStringLiteral("SY_JXHSL")};
  for (const Case& c : cases) {
    const QString s = QLatin1String(c.sybh);
    addSpecimen(project, QStringLiteral("ZK1"), s, flags);
    addRow(QStringLiteral("HanShuiLv"), project, QStringLiteral("ZK1"), s, {QStringLiteral("HSL_HSLV")}, {c.w});
    // A missing value is still entered, as a row with an empty field, so the formulas meet NULL
    // here and not an absent row.
    addRow(QStringLiteral("MiDu"), project, QStringLiteral("ZK1"), s, {QStringLiteral("MD_MDV")}, {c.rho});
    addRow(QStringLiteral("BiZhong"), project, QStringLiteral("ZK1"), s, {QStringLiteral("BZ_BZV")}, {c.gs});
    addRow(QStringLiteral("JieXianHanShuiLv"), project, QStringLiteral("ZK1"), s,
           {QStringLiteral("JXHS_YXZ"), QStringLiteral("JXHS_SXZ"), QStringLiteral("JXHS_SXZS")}, {c.wL, c.wP, c.ip});
    // Only a case with a fine-fraction moisture gets this row; for the others the liquidity index
    // has to fall back to w.
    if (!c.wFine.isNull()) addRow(QStringLiteral("HanShuiLvCJTRec"), project, QStringLiteral("ZK1"), s, {QStringLiteral("CJTHSL")}, {c.wFine});
  }
  QString error;
  ASSERT_TRUE(rebuild(0, &error)) << error.toStdString();
  for (const Case& c : cases) {
    const QString s = QLatin1String(c.sybh);
    const std::pair<const char*, QVariant> expected[] = {
        {"ZLMD", c.zlmd}, {"GMD", c.gmd},   {"KXB", c.e},   {"BHMD", c.rhoSat}, {"KXD", c.n},       {"BHD", c.sr},
        {"GZD", c.gzd},   {"BHZD", c.bhzd}, {"HSB", c.hsb}, {"YSB", c.ysb},     {"SYSXZS", c.ipOut}, {"YXZS", c.il}};
    for (const auto& [column, want] : expected) {
      // Columns expected empty are compared too, so a result calculated from missing inputs is
      // caught as well as a wrong number.
      const QVariant got = hz(QStringLiteral("ZK1"), s, QLatin1String(column));
      EXPECT_TRUE(same(got, want)) << c.sybh << " " << column << ": got " << (got.isNull() ? "NULL" : got.toString().toStdString());
    }
  }
}

TEST_F(SummaryBuilderTest, ARefusedStatementRollsBackAndNamesTheStep) {
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_YJZ")});
  // The rebuild would normally delete this row, so finding it afterwards shows that the deletion
  // was undone.
  ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, QYSNDM) VALUES (?, 'OLD', '9', 'old')"), {project}));
  // With its source column gone, the database refuses the statement of this one step after the
  // rebuild has started.
  ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE YouJiZhi DROP COLUMN YJZ_YJZHL")));
  QString error;
  EXPECT_FALSE(rebuild(0, &error));
  // The message begins with the progress text of the failing step, which tells the user where the
  // rebuild stopped.
  EXPECT_TRUE(error.startsWith(S("正在生成有机质试验成果数据..."))) << error.toStdString();
  EXPECT_FALSE(db.InTransaction());
  // One row means that both halves were undone: the new row for ZK1 is gone and the old one is
  // back. The next check confirms that it is the old one.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ShiYangHZ WHERE GCSY = ?"), {project}), 1);
  EXPECT_EQ(value(QStringLiteral("ShiYangHZ"), project, QStringLiteral("OLD"), QStringLiteral("9"), QStringLiteral("QYSNDM")).toString(),
            QStringLiteral("old"));
}

TEST_F(SummaryBuilderTest, NamingUsesTheChosenStandardAndOverwritesEveryRow) {
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"), {QStringLiteral("SY_JXHSL")});
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("2"));
  // The plasticity index itself is not entered. Naming depends on the index step, which sets it to
  // 35 − 20 = 15, and so has to run after it.
  addRow(QStringLiteral("JieXianHanShuiLv"), project, QStringLiteral("ZK1"), QStringLiteral("1"),
         {QStringLiteral("JXHS_YXZ"), QStringLiteral("JXHS_SXZ")}, {35.0, 20.0});
  struct Case {
    int standard;
    const char* clay;
    const char* empty;
  };
  // Ip 15 after the index statements: wL 35 puts the chart line at 10.95.
  // A specimen without grading and plasticity gets no name under any standard.
  const Case cases[] = {
      {0, "粉质黏土", ""}, {5, "重粉质粘土", ""}, {2, "低液限粘土", ""}, {6, "低液限黏土", ""}, {1, "粉质黏土", ""}};
  // The standards run one after another on the same data. Neighbouring cases expect different
  // names for the clay, so a name left over from the previous standard would fail.
  for (const Case& c : cases) {
    ASSERT_TRUE(rebuild(c.standard));
    EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("QYSNDM")).toString(), S(c.clay)) << c.standard;
    // An empty field and an empty text both convert to "", so either one satisfies this check.
    EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("2"), QStringLiteral("QYSNDM")).toString(), S(c.empty)) << c.standard;
  }
}

TEST_F(SummaryBuilderTest, NamingWritesNothingWhenItsInputsCannotBeRead) {
  addSpecimen(project, QStringLiteral("ZK1"), QStringLiteral("1"));
  // This creates the summary row that the next statement marks; naming works on rows that already
  // exist.
  ASSERT_TRUE(rebuild(0));
  ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYangHZ SET QYSNDM = 'kept' WHERE GCSY = ?"), {project}));
  // Renaming one of the columns that naming reads makes its query fail before a name has been
  // worked out.
  ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE ShiYangHZ RENAME COLUMN KLQLXS TO KLQLXS_OLD")));
  CSummaryBuilder b(db, project);
  // The step is called without BuildSummary, which would otherwise receive the standard as an
  // argument, so the member is set directly.
  b.m_nNamingStandard = 6;  // would write 细粒土 for empty inputs
  QString error;
  EXPECT_FALSE(b.NameSoils(&error));
  EXPECT_TRUE(error.startsWith(S("打不开成果汇总表")));
  // The marker text has to survive: a failed read must not be treated like a row of empty inputs.
  EXPECT_EQ(hz(QStringLiteral("ZK1"), QStringLiteral("1"), QStringLiteral("QYSNDM")).toString(), QStringLiteral("kept"));
  EXPECT_FALSE(db.InTransaction());
}

TEST_F(SummaryBuilderTest, GradingIsEvenedOnlyWithinTwoHundredths) {
  struct Case {
    const char* sybh;
    QList<QVariant> fractions;  // KL800 … KL0, coarsest first
    int changed;                // index of the fraction expected to change, -1 none
    double expected;
  };
  // Builds the 19 fractions from pairs of index and percentage; positions not named stay null.
  auto row = [](std::initializer_list<std::pair<int, QVariant>> set) {
    QList<QVariant> f;
    for (int i = 0; i < 19; ++i) f << QVariant();
    for (const auto& s : set) f[s.first] = s.second;
    return f;
  };
  // The largest fraction takes up the difference to 100: 20 + 40 + 39.99 = 99.99 turns the 40 into
  // 40.01. Of two equal ones the coarser is changed. A total off by 0.03 is left alone, and so is
  // one off by only 0.000005.
  const Case cases[] = {
      {"99.99", row({{4, 20.0}, {9, 40.0}, {13, 39.99}}), 9, 40.01},
      {"100.01", row({{4, 20.0}, {9, 40.0}, {13, 40.01}}), 13, 40.0},
      {"99.97", row({{4, 20.0}, {9, 40.0}, {13, 39.97}}), -1, 0},
      {"100.03", row({{4, 20.0}, {9, 40.0}, {13, 40.03}}), -1, 0},
      {"100.000005", row({{4, 20.0}, {9, 40.0}, {13, 40.000005}}), -1, 0},
      {"tie", row({{2, 40.0}, {9, 40.0}, {13, 19.99}}), 2, 40.01},
      {"empty skipped", row({{0, QString()}, {9, 60.0}, {18, 39.99}}), 9, 60.01},
  };
  for (const Case& c : cases) addSpecimen(project, QStringLiteral("ZK1"), QLatin1String(c.sybh));
  // The rows have to exist before the fractions can be written into them, and a later rebuild
  // would replace them again.
  ASSERT_TRUE(rebuild());
  const QStringList& columns = summary::GradingColumns();
  for (const Case& c : cases) {
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < 19; ++i) {
      // The column list must be in the order of the fractions, coarsest first. Values are added in
      // step with the placeholders, and the two keys for the WHERE clause follow at the end.
      sets << columns.at(i) + QStringLiteral(" = ?");
      values << c.fractions.at(i);
    }
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE ShiYangHZ SET %1 WHERE GCSY = ? AND SYBH = ?").arg(sets.join(QLatin1Char(','))),
                           values + QVariantList{project, QLatin1String(c.sybh)}));
  }
  CSummaryBuilder b(db, project);
  ASSERT_TRUE(b.NormalizeGrading());
  for (const Case& c : cases) {
    // All 19 columns are read back, so a correction spread over several fractions or put into an
    // empty one would be noticed.
    for (int i = 0; i < 19; ++i) {
      const QVariant got = hz(QStringLiteral("ZK1"), QLatin1String(c.sybh), columns.at(i));
      const QVariant before = c.fractions.at(i);
      if (i == c.changed) {
        EXPECT_NEAR(got.toDouble(), c.expected, 1e-9) << c.sybh << " " << columns.at(i).toStdString();
      } else if (before.isNull() || before.toString().isEmpty()) {
        // An empty field may come back as null or as an empty text; what matters is that no number
        // has appeared.
        EXPECT_TRUE(got.isNull() || got.toString().isEmpty()) << c.sybh << " " << columns.at(i).toStdString();
      } else {
        EXPECT_NEAR(got.toDouble(), before.toDouble(), 1e-12) << c.sybh << " " << columns.at(i).toStdString();
      }
    }
  }
}
