#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include <sqlite3.h>

#include "common/SpecimenFlags.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/interface/CInvestigationExport.h"
#include "peda/interface/InstrumentConvert.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "support/CutMedium.h"
#include "support/FullDiskVfs.h"
#include "support/peda/PedaTestApp.h"

// Readable failures: texts as UTF-8 with tabs shown as "→" and line ends as "¶".
void PrintTo(const QString& s, std::ostream* os) {
  QString v = s;
  v.replace('\t', QStringLiteral("→")).replace('\n', QStringLiteral("¶"));
  *os << v.toStdString();
}

namespace invexptest {

QString tabs(int n) { return QString(n, QLatin1Char('\t')); }
QString K(const QString& zk, const QString& sy) { return CInvestigationExport::Key(zk, sy); }

class InvestigationExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gcsy = t.createProject(QStringLiteral("K12"));
    SetOpenConfigSet(0);
    // Decimals are set per test; without a row a column has two.
    cfg(QStringLiteral("DELETE FROM g_BiaoLie"));
  }
  void sql(const QString& s, const QVariantList& p = {}) {
    ASSERT_TRUE(t.app().m_dbProject.Execute(s, p)) << t.app().m_dbProject.GetLastError().toStdString();
  }
  void cfg(const QString& s, const QVariantList& p = {}) {
    ASSERT_TRUE(t.app().m_dbConfig.Execute(s, p)) << t.app().m_dbConfig.GetLastError().toStdString();
  }
  void decimals(const QString& column, int n, int set = -1) {
    cfg(QStringLiteral("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLXS) VALUES (?, ?, ?)"), {set, column, n});
  }
  // A summary row, of a specimen of the project (made when missing); `cols`
  // "A=1,B=x" style pairs set further columns (text as bound).
  void summary(const QString& zk, const QString& sy, const QVariantMap& cols = {}, const QString& table = "ShiYangHZ") {
    sql(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) SELECT ?1, ?2, ?3, ?2 || '-' || ?3 "
                       "WHERE NOT EXISTS (SELECT 1 FROM ShiYang WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3)"),
        {gcsy, zk, sy});
    QStringList names = {"GCSY", "ZKBH", "SYBH"};
    QVariantList values = {gcsy, zk, sy};
    for (auto it = cols.begin(); it != cols.end(); ++it) {
      names << it.key();
      values << it.value();
    }
    sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
        values);
  }
  std::unique_ptr<CInvestigationExport> exporter(int kind, int kfNull = 0) {
    auto e = std::make_unique<CInvestigationExport>(&t.app().m_dbProject, &t.app().m_dbConfig, gcsy, 0);
    e->m_nKanchaType = kind;
    e->m_nKFNullTo0 = kfNull;
    return e;
  }

  // ZK1-1 and ZK1-2 at `depth`, each with its summary row and one direct-shear determination.
  void twoShearSpecimens(double depth) {
    for (const char* sy : {"1", "2"}) {
      t.addSpecimen("ZK1", sy, depth);
      summary("ZK1", sy, {{"SYDSD", depth}, {"ZJKJMCJ", 16.7}, {"ZJKJNJL", 30}});
      sql("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_CZYL, ZJ_JYL) VALUES (?, 'ZK1', ?, '快剪', 30, 100, 50)",
          {gcsy, sy});
    }
  }
  // The class-5 file's text; `onSection` runs where the export lets events in between two sections.
  QString exportedText(const std::function<void(const QString&)>& onSection = nullptr) {
    auto e = exporter(5);
    e->m_onSection = onSection;
    e->CollectData();
    EXPECT_EQ(e->m_strReadFailure, QString());
    return e->BuildText();
  }

  PedaTestApp t;
  int gcsy = 0;
};

// ------------------------------------------------------------------ sampling, routine, collapse, swelling

TEST_F(InvestigationExportTest, SamplingLineTypeCodesAndDecimals) {
  decimals("SYDSD", 3);
  struct Case {
    QString type;
    QString code;
  } cases[] = {{"原状土", "0"}, {"扰动样", "1"}, {"岩石", "2"}, {"水样", "3"}, {"原状扰动", "0"}, {"砂", "砂"}, {"", ""}};
  int i = 0;
  for (const Case& c : cases)
    summary("ZK1", QString::number(++i), {{"SYDSD", 2.5}, {"SYLX", c.type.isEmpty() ? QVariant() : QVariant(c.type)}});
  auto e = exporter(0);
  e->WriteSamplingSection();
  i = 0;
  for (const Case& c : cases) {
    ++i;
    EXPECT_EQ(e->m_mapQY.value(K("ZK1", QString::number(i))),
              QStringLiteral("#QY#%1\t2.500\t\t%2\t").arg(i).arg(c.code))
        << c.type.toStdString();
  }
}

TEST_F(InvestigationExportTest, RoutineFieldsPerVersionClass) {
  decimals("SYHSL", 1);
  decimals("HTML", 0);
  summary("ZK1", "1", {{"SYZLMD", 1.956}, {"SYHSL", 23.45}, {"HTML", 7.6}, {"SYHZ_USER2", "a\tb"}, {"XSL2", 0.5}});
  for (int kind : {0, 1, 5}) {
    auto e = exporter(kind);
    e->WriteRoutineSection();
    const QStringList f = e->m_mapRoutine.value(K("ZK1", "1")).split('\t');
    ASSERT_EQ(f.size(), kind == 0 ? 28 : 40) << kind;
    EXPECT_EQ(f[0], "1.96");
    EXPECT_EQ(f[2], "23.4");  // C rounding of the stored double 23.45
    EXPECT_EQ(f[27], "8");
    if (kind) {
      EXPECT_EQ(f[34], "0.50");
      EXPECT_EQ(f[36], "a b");  // a tab inside a text would split the field
      EXPECT_EQ(f[39], "");
    }
  }
}

TEST_F(InvestigationExportTest, CollapseAndSwellingLines) {
  summary("ZK1", "1");
  summary("ZK1", "2", {{"QSYL", 120}, {"ZZSXXS", 0.0123}, {"ZYPZL", 40}, {"PZYL", 100}, {"PZYL2", 50}, {"PZYL3", 200},
                       {"HZPZL", 1}, {"HZPZL2", 2}, {"HZPZL3", 3}});
  summary("ZK1", "3", {{"PZYL", 100}, {"PZYL2", 200}, {"PZYL3", 300}, {"HZPZL", 1}, {"HZPZL2", 2}});
  summary("ZK1", "4", {{"PZYL3", 50}, {"HZPZL", 1}, {"HZPZL3", 3}, {"XPZL", 9}});
  decimals("HZPZL2", 1);
  auto e = exporter(1);
  e->WriteCollapseSection();
  e->WriteSwellingSection();
  EXPECT_EQ(e->m_mapSX.value(K("ZK1", "1")), "#SX#" + tabs(5));
  EXPECT_EQ(e->m_mapSX.value(K("ZK1", "2")), "#SX#120.00\t\t\t\t0.01\t");
  EXPECT_EQ(e->m_mapPZ.value(K("ZK1", "1")), "#PZ#" + tabs(4));
  EXPECT_EQ(e->m_mapPZ.value(K("ZK1", "2")), "#PZ#40.00\t2.0\t\t\t");  // the ratio paired with 50 kPa
  EXPECT_EQ(e->m_mapPZ.value(K("ZK1", "3")), "#PZ#\t\t\t\t");          // no 50 kPa load: empty, not another load's ratio
  EXPECT_EQ(e->m_mapPZ.value(K("ZK1", "4")), "#PZ#\t3.00\t\t\t9.00");
}

// ------------------------------------------------------------------ consolidation

// A specimen renamed in the main program keeps its consolidation line in
// the export, under its new number: the rename carries the consolidation part
// of its results summary with the rest.
TEST_F(InvestigationExportTest, ARenamedSpecimenKeepsItsConsolidationLine) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0);
  summary("ZK1", "2", {{"SYDSD", 2.0}});
  summary("ZK1", "2", {{"JSYFF", "快速法"}, {"JSYGD", 20}}, "ShiYangHZ2");
  auto before = exporter(1);
  before->WriteConsolidationSection();
  const QString line = before->m_mapGJ.value(K("ZK1", "2"));
  ASSERT_FALSE(line.isEmpty());
  QString error;
  ASSERT_TRUE(specimen::MoveTestRows(t.app().m_dbProject, gcsy, {QStringLiteral("ZK1"), QStringLiteral("2")},
                                     {QStringLiteral("ZK1"), QStringLiteral("2A")}, &error))
      << error.toStdString();
  sql(QStringLiteral("UPDATE ShiYang SET SYBH = '2A' WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2'"), {gcsy});
  auto after = exporter(1);
  after->WriteConsolidationSection();
  EXPECT_EQ(after->m_mapGJ.value(K("ZK1", "2A")), line);
  EXPECT_FALSE(after->m_mapGJ.contains(K("ZK1", "2")));
}

TEST_F(InvestigationExportTest, FixedColumnConsolidationLayoutsPerClass) {
  summary("ZK1", "1", {{"JSYFF", "快速法"}}, "ShiYangHZ2");
  summary("ZK1", "2", {{"JSYGD", 20}, {"JBSB", 1.5}, {"JT90CV8", 3}, {"JAV4_6", 0.2}, {"JESP0_32P0", 7}, {"E32", 0.6},
                       {"JES32_64", 4}},
          "ShiYangHZ2");
  summary("ZK1", "3", {}, "ShiYangHZ2");
  struct Case {
    int kind;
    int fields;
    int upper;
  } cases[] = {{0, 27, 0}, {1, 41, 0}, {2, 45, 23}, {3, 63, 27}, {4, 63, 27}};
  for (const Case& c : cases) {
    auto e = exporter(c.kind);
    e->WriteConsolidationSection();
    EXPECT_EQ(e->m_mapGJ.value(K("ZK1", "1")), "#GJ#快速法" + tabs(c.fields)) << c.kind;
    EXPECT_FALSE(e->m_mapGJ.contains(K("ZK1", "3"))) << "no method and no value: no line";
    const QStringList f = e->m_mapGJ.value(K("ZK1", "2")).split('\t');
    ASSERT_EQ(f.size(), c.fields + 1);
    EXPECT_EQ(f[0], "#GJ#");
    EXPECT_EQ(f[1], "20.00");
    EXPECT_EQ(f[27], "1.50");
    if (c.kind >= 1) EXPECT_EQ(f[41], "3.00");
    if (c.kind >= 2) EXPECT_EQ(f[44], "0.20");
    if (c.kind >= 3) EXPECT_EQ(f[63], "7.00");
    if (c.upper) {
      const QStringList u = e->m_mapGY.value(K("ZK1", "3")).split('\t');
      EXPECT_EQ(u.size(), c.upper);
      const QStringList u2 = e->m_mapGY.value(K("ZK1", "2")).split('\t');
      EXPECT_EQ(u2[22], "0.60");
      if (c.kind >= 3) EXPECT_EQ(u2[26], "4.00");
    } else {
      EXPECT_TRUE(e->m_mapGY.isEmpty());
    }
  }
}

TEST_F(InvestigationExportTest, LoadSeriesWriterPacksValuesAndTurnsToP0FormInKeyOrder) {
  // Inserted out of key order: the P0 form starts at ZK1-2 in key order whatever the storage order.
  summary("ZK1", "3", {{"JSYGD", 20}, {"E0", 0.9}, {"E05", 0.8}, {"JAVP0_05P0", 0.3}}, "ShiYangHZ2");
  summary("ZK1", "2", {{"JSYGD", 20}, {"JZZP0", 25}, {"E0", 0.9}, {"E1", 0.7}, {"JESP0_1P0", 5}}, "ShiYangHZ2");
  summary("ZK1", "1", {{"JSYFF", "标准固结"}, {"JZZP0", 0}, {"E05", 0.8}, {"E1", 0.7}, {"E2", 0.6}, {"E4", 0.5},
                       {"JAV0_05", 0.1}, {"JAV05_1", 0.2}, {"JES1_2", 3}, {"JES2_4", 4}, {"JT90CV2", 1.25}},
          "ShiYangHZ2");
  decimals("JZZP0", 1);
  auto e = exporter(5);
  e->WriteConsolidationSectionByLoads();
  // Plain form: values packed to the front, then empty fields to 50; void ratios to 25.
  EXPECT_EQ(e->m_mapGJ.value(K("ZK1", "1")),
            "#GJ#标准固结\t\t0.10\t0.20\t3.00\t4.00" + tabs(46) + "\t0.80\t0.70\t0.60\t0.50" + tabs(21) + tabs(10) +
                "\t1.25");
  EXPECT_EQ(e->m_mapSGJYL.value(K("ZK1", "1")), "%SGJYL%50\t100\t200\t400");
  EXPECT_EQ(e->m_mapP0.value(K("ZK1", "1")), "0.0");
  EXPECT_EQ(e->m_mapGJ.value(K("ZK1", "2")),
            "#GJBJ#\t20.00\t25.0\t5.00" + tabs(49) + "\t0.90\t0.70" + tabs(24) + tabs(10));
  EXPECT_EQ(e->m_mapSGJYL.value(K("ZK1", "2")), "%SGJYLBJ%100");
  // Later specimens stay in the P0 form even without their own P0.
  EXPECT_EQ(e->m_mapGJ.value(K("ZK1", "3")),
            "#GJBJ#\t20.00\t\t0.30" + tabs(49) + "\t0.90\t0.80" + tabs(24) + tabs(10));
  EXPECT_EQ(e->m_mapP0.value(K("ZK1", "3")), "");
  EXPECT_EQ(e->m_nP0Flag, 1);
  // A second run gives the same texts.
  auto again = exporter(5);
  again->WriteConsolidationSectionByLoads();
  EXPECT_EQ(again->m_mapGJ, e->m_mapGJ);
}

TEST_F(InvestigationExportTest, ConsolidationRecordsCorrectedByCalibration) {
  cfg("DELETE FROM GJYQ_JZBX");
  // Consolidometer G1: 0.010 mm at 50 kPa, 0.020 at 100, 0.030 at 200.
  for (auto [p, d] : {std::pair{50.0, 0.010}, {100.0, 0.020}, {200.0, 0.030}})
    cfg("INSERT INTO GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) VALUES ('G1', ?, ?, 0)", {p, d});
  for (const char* sy : {"1", "2", "3-1"}) t.addSpecimen("ZK1", sy, 2.0);
  sql("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH) VALUES (?, 'ZK1', '1', 'G1'), (?, 'ZK1', '2', 'G9'), "
      "(?, 'ZK1', '3-1', 'G1')",
      {gcsy, gcsy, gcsy});
  const auto step = [&](const QString& sy, int n, QVariant p, QVariant s) {
    sql("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL) VALUES (?, 'ZK1', ?, ?, ?, ?)",
        {gcsy, sy, n, p, s});
  };
  step("1", 2, 150.0, 0.5);  // stored out of pressure order: the step number orders
  step("1", 1, 75.0, 0.3);
  step("1", 3, 400.0, 0.9);  // beyond the calibration: as measured, told once
  step("1", 4, 500.0, 1.0);
  step("1", 5, QVariant(), 1.1);  // no pressure: as measured
  step("2", 1, 100.0, 0.5);       // consolidometer without calibration rows
  step("2", 2, 200.0, 0.6);
  step("3-1", 1, 50.0, QVariant());
  decimals("GJ_JYYL", 0);
  auto e = exporter(0);
  e->WriteConsolidationRecords();
  EXPECT_EQ(e->m_mapGJRecords.value(K("ZK1", "1")),
            "%GJ%1\t75\t0.285\n%GJ%2\t150\t0.475\n%GJ%3\t400\t0.900\n%GJ%4\t500\t1.000\n%GJ%5\t\t1.100");
  EXPECT_EQ(e->m_mapGJRecords.value(K("ZK1", "2")), "%GJ%1\t100\t0.500\n%GJ%2\t200\t0.600");
  EXPECT_EQ(e->m_mapGJRecords.value(K("ZK1", "3-1")), "%GJ%1\t50\t");
  ASSERT_EQ(e->m_messages.size(), 2) << e->m_messages.join('|').toStdString();
  EXPECT_TRUE(e->m_messages[0].contains("压力400.000超出固结仪器变形校正值表50.000-200.000的范围"));
  EXPECT_TRUE(e->m_messages[1].contains("G9") && e->m_messages[1].contains("固结仪校正变形表中没有这个型号的固结仪!"));
}

TEST_F(InvestigationExportTest, ConsolidationRecordsInP0Form) {
  cfg("DELETE FROM GJYQ_JZBX");
  for (const char* sy : {"1", "2"}) t.addSpecimen("ZK1", sy, 2.0);
  summary("ZK1", "1", {{"JZZP0", 25}, {"E1", 0.7}}, "ShiYangHZ2");
  summary("ZK1", "2", {{"E1", 0.7}}, "ShiYangHZ2");
  for (auto [sy, n, p] : {std::tuple{"1", 1, 25.0}, {"1", 2, 75.0}, {"1", 3, 125.0}, {"2", 1, 50.0}, {"2", 2, 100.0}})
    sql("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL) VALUES (?, 'ZK1', ?, ?, ?, ?)",
        {gcsy, sy, n, p, 0.1 * n});
  auto e = exporter(5);
  e->WriteConsolidationSectionByLoads();
  e->WriteConsolidationRecords();
  EXPECT_EQ(e->m_mapGJRecords.value(K("ZK1", "1")), "%GJBJ%1\t25.00\t0.100\n%GJBJ%3\t50.00\t0.200\n%GJBJ%4\t100.00\t0.300");
  // No P0 of its own: P0 0, the first step keeps its number 2.
  EXPECT_EQ(e->m_mapGJRecords.value(K("ZK1", "2")), "%GJBJ%1\t\n%GJBJ%2\t50.00\t0.100\n%GJBJ%3\t100.00\t0.200");
}

// ------------------------------------------------------------------ grain size and direct shear

TEST_F(InvestigationExportTest, GrainLineClassesOptionAndKL1) {
  summary("ZK1", "1", {{"KLSYFF", "筛析法"}});
  summary("ZK1", "2", {{"KL2", 10}, {"KL_075", 30}, {"KLD60", 0.2}});
  summary("ZK1", "3", {{"KLD10", 0.01}});
  struct Case {
    int kind, option;
    QString two;
    QString three;
  } cases[] = {
      {3, 0, "#KF#" + tabs(8) + "\t10.00" + tabs(3) + "\t30.00" + tabs(6) + tabs(4) + "\t0.20" + tabs(6),
       "#KF#" + tabs(19) + "\t0.01" + tabs(10)},
      {3, 1, "#KF#\t0\t0\t0\t0\t0\t0\t0\t0\t10.00\t0\t0\t0\t30.00\t\t0\t0\t0\t0\t0" + tabs(4) + "\t0.20" + tabs(6),
       "#KF#" + tabs(19) + "\t0.01" + tabs(10)},  // no class value: the option fills nothing
      {4, 1, "#KF#\t0\t0\t0\t0\t0\t0\t0\t0\t10.00\t0\t0\t0\t0\t30.00\t\t0\t0\t0\t0\t0" + tabs(4) + "\t0.20" + tabs(6),
       "#KF#" + tabs(20) + "\t0.01" + tabs(10)},
  };
  for (const Case& c : cases) {
    auto e = exporter(c.kind, c.option);
    e->WriteGrainSection();
    EXPECT_EQ(e->m_mapKF.value(K("ZK1", "1")), "#KF#筛析法" + tabs(c.kind >= 4 ? 31 : 30));
    EXPECT_EQ(e->m_mapKF.value(K("ZK1", "2")), c.two) << c.kind << c.option;
    EXPECT_EQ(e->m_mapKF.value(K("ZK1", "3")), c.three);
  }
}

TEST_F(InvestigationExportTest, SieveRecordsNumberedFromTheLargestAperture) {
  decimals("KFXS_KJ", 3);
  t.addSpecimen("ZK1", "3-1", 3.0);
  t.addSpecimen("ZK1", "4", 4.0);
  for (auto [sy, kj, m] : {std::tuple<const char*, double, QVariant>{"3-1", 0.075, 12.5}, {"3-1", 2.0, 1.0}, {"3-1", 0.5, QVariant()}, {"4", 1.0, 2.0}})
    sql("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL) VALUES (?, 'ZK1', ?, ?, ?)", {gcsy, sy, kj, m});
  auto e = exporter(0);
  e->WriteSieveRecords();
  EXPECT_EQ(e->m_mapKFRecords.value(K("ZK1", "3-1")), "%KF%1\t2.000\t1.00\n%KF%2\t0.500\t\n%KF%3\t0.075\t12.50");
  EXPECT_EQ(e->m_mapKFRecords.value(K("ZK1", "4")), "%KF%1\t1.000\t2.00");
}

TEST(InvestigationExportSchema, ApertureHasThreeDecimalsInEverySet) {
  PedaTestApp t;
  t.createProject("P");
  for (int set : {0, 1, 2, 3, 4}) {
    CInvestigationExport e(&t.app().m_dbProject, &t.app().m_dbConfig, formHost().Project().id, set);
    EXPECT_EQ(e.GetDecimals("KFXS_KJ"), 3) << set;
  }
}

TEST_F(InvestigationExportTest, DecimalsLookup) {
  decimals("A1", 0);
  decimals("A2", -1);
  decimals("A3", 1);
  decimals("A3", 4, 0);  // the set's own row wins
  decimals("A4", 4, 1);  // another set's row does not count
  auto e = exporter(0);
  EXPECT_EQ(e->GetDecimals("A1"), 0);
  EXPECT_EQ(e->GetDecimals("A2"), 2);
  EXPECT_EQ(e->GetDecimals("A3"), 4);
  EXPECT_EQ(e->GetDecimals("A4"), 2);
  EXPECT_EQ(e->GetDecimals("NOPE"), 2);
}

TEST_F(InvestigationExportTest, DirectShearLineAndRecords) {
  decimals("ZJ_CZYL", 0);
  cfg("DELETE FROM ZJYQ_XS");
  for (auto [bh, yl, xs, h] : {std::tuple{"Z1", 100.0, 1.5, 1}, {"Z1", 200.0, 1.6, 1}, {"Z1", 200.4, 1.7, 2}})
    cfg("INSERT INTO ZJYQ_XS (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_H, ZJY_V, PZBZ) VALUES (?, ?, ?, ?, 0, 0)", {bh, yl, xs, h});
  for (const char* sy : {"1", "2", "3"}) t.addSpecimen("ZK1", sy, 2.0);
  summary("ZK1", "1", {{"ZJGKMCJ", 20.5}, {"ZJGKNJL", 12}});
  summary("ZK1", "2", {{"ZJKJMCJ", 18}});
  summary("ZK1", "3");
  // The records as an earlier program left them (the last without its stress): nothing is worked out from them here.
  CADOSettleSuspended asStored(t.app().m_dbProject);
  for (auto [p, r, j] : {std::tuple<double, double, QVariant>{200.6, 30.0, 100.0}, {100.0, 20.0, 50.0}, {300.0, 40.0, QVariant()}})
    sql("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_YQBH, ZJ_CZYL, ZJ_LLHDS, ZJ_JYL) "
        "VALUES (?, 'ZK1', '1', '固结快剪', 30, 'Z1', ?, ?, ?)",
        {gcsy, p, r, j});
  auto e = exporter(0);
  e->LoadDirectShearSpecimens();
  e->LoadShearRingCoefficients();
  e->WriteDirectShearSection();
  e->WriteDirectShearRecords();
  EXPECT_EQ(e->m_mapZJ.value(K("ZK1", "1")), "#ZJ#固结快剪\t30.00\t\t\t20.50\t12.00\t\t");
  EXPECT_EQ(e->m_mapZJ.value(K("ZK1", "2")), "#ZJ#\t\t18.00" + tabs(5));
  EXPECT_FALSE(e->m_mapZJ.contains(K("ZK1", "3")));
  // 200.6 kPa written whole (201) still finds the 200 kPa coefficient, the last of two by sort order.
  EXPECT_EQ(e->m_mapZJRecords.value(K("ZK1", "1")),
            "%ZJ%1\t100\t1.500\t20.00\t50.00\n%ZJ%2\t201\t1.700\t30.00\t100.00\n%ZJ%3\t300\t\t40.00\t");
}

// Another program's commit while the export runs (a specimen deleted at
// the moment the export lets events in between two sections) is not half in
// the file: the file shows the specimen whole, as the database was when the
// export began, or not at all.
TEST_F(InvestigationExportTest, ASpecimenDeletedDuringTheExportIsWholeOrAbsent) {
  twoShearSpecimens(2.5);
  const QString whole = exportedText();
  ASSERT_TRUE(whole.contains("#QY#2\t") && whole.contains("%ZJ%1\t100")) << whole.toStdString();

  CADODataBase other;
  other.SetBusyTimeout(0);
  ASSERT_TRUE(other.Open(t.app().m_dbProject.GetPath()));
  const auto deleteSpecimen2 = [&] {
    CADOTransaction guard(other);
    return guard.IsOpen() && other.Execute("DELETE FROM ShiYangHZ WHERE GCSY = ? AND SYBH = '2'", {gcsy}) &&
           other.Execute("DELETE FROM ZhiJianRec WHERE GCSY = ? AND SYBH = '2'", {gcsy}) && guard.Commit();
  };
  bool deletedDuring = false;
  const QString during = exportedText([&](const QString& waitText) {
    if (waitText == QStringLiteral("正在生成直剪试验数据...")) deletedDuring = deleteSpecimen2();
  });
  // Once the export is over nothing holds the deletion back.
  if (!deletedDuring) ASSERT_TRUE(deleteSpecimen2()) << other.GetLastError().toStdString();
  const QString without = exportedText();
  ASSERT_FALSE(without.contains("#QY#2\t")) << without.toStdString();
  EXPECT_TRUE(during == whole || during == without) << during.toStdString();
}

// A summary row whose specimen the project no longer has (deleted since the
// summary was made, or kept apart by an upgrade with its test rows under the
// negative project id) is left out whole, not written as its summary lines
// without its records and method, and the export names it; a specimen
// number stored in another case is the project's specimen still.
TEST_F(InvestigationExportTest, ASummaryRowWithoutItsSpecimenIsLeftOutWholeAndNamed) {
  twoShearSpecimens(2.5);
  sql("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, ZJKJMCJ, ZJKJNJL) VALUES (?, 'ZK1', '3', 3.5, 16.7, 30)", {gcsy});
  sql("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYMJ, ZJ_CZYL, ZJ_JYL) "
      "VALUES (?, 'ZK1', '3', '快剪', 30, 100, 50)",
      {-gcsy});
  sql("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD) VALUES (?, 'zk1', 'A4', 4.5)", {gcsy});
  sql("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, 'ZK1', 'a4', 'ZK1-a4')", {gcsy});
  auto e = exporter(5);
  e->CollectData();
  ASSERT_EQ(e->m_strReadFailure, QString());
  const QString text = e->BuildText();
  EXPECT_TRUE(text.contains("#QY#1\t") && text.contains("#QY#2\t") && text.contains("#QY#A4\t")) << text.toStdString();
  EXPECT_FALSE(text.contains("#QY#3\t")) << text.toStdString();
  for (const QString& line : text.split(QStringLiteral("\r\n")))
    if (line.startsWith("#ZJ#")) EXPECT_TRUE(line.startsWith(QStringLiteral("#ZJ#快剪\t"))) << line.toStdString();
  EXPECT_EQ(e->m_messages.filter(QStringLiteral("试样基本数据中没有下列试样")),
            QStringList(QStringLiteral("试样基本数据中没有下列试样(已删除,或升级数据库时试验数据已另存),"
                                       "它们的汇总数据没有写入接口文件:ZK1-3")));
}

// Another program that commits all the time while a large project is
// exported (its own connection on its own thread, with the programs' busy
// timeout): none of its writes fails because the export reads, the export
// ends and names no failure, and the file is of one moment: the first and
// the last specimen, which the writer changes together in every commit and
// which lie in different slices of the copy, show the same commit.
TEST_F(InvestigationExportTest, AnExportBesideAWriterThatCommitsAllTheTimeFailsNoWrite) {
  constexpr int kSpecimens = 25000;  // more than one slice of the copy
  {
    CADODataBase& db = t.app().m_dbProject;
    CADOTransaction guard(db);
    ASSERT_TRUE(guard.IsOpen());
    CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, 'ZK1', ?, ?)"));
    CADOCommand row(&db, QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD) VALUES (?, 'ZK1', ?, 0)"));
    for (int i = 1; i <= kSpecimens; ++i) {
      const QString sy = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
      specimen.SetParameters({gcsy, sy, QStringLiteral("ZK1-") + sy});
      ASSERT_TRUE(specimen.Execute()) << specimen.GetLastError().toStdString();
      row.SetParameters({gcsy, sy});
      ASSERT_TRUE(row.Execute()) << row.GetLastError().toStdString();
    }
    ASSERT_TRUE(guard.Commit());
  }
  const QByteArray path = t.app().m_dbProject.GetPath().toUtf8();
  std::atomic<bool> stop{false};
  std::atomic<int> commits{0};
  QStringList failures;
  double longestWait = 0;
  std::thread writer([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
      failures << QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_close(db);
      return;
    }
    sqlite3_busy_timeout(db, 5000);
    const QByteArray sql = QStringLiteral(
        "BEGIN IMMEDIATE; UPDATE ShiYangHZ SET SYDSD = SYDSD + 1 WHERE GCSY = %1 AND SYBH IN ('00001', '%2'); COMMIT;")
                               .arg(gcsy).arg(kSpecimens).toUtf8();
    while (!stop) {
      const auto began = std::chrono::steady_clock::now();
      char* error = nullptr;
      if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        failures << QString::fromUtf8(error ? error : "?");
        sqlite3_free(error);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      } else {
        ++commits;
      }
      longestWait = std::max(longestWait, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    sqlite3_close(db);
  });
  while (commits < 3) std::this_thread::yield();
  auto e = exporter(5);
  const int commitsBefore = commits;
  e->CollectData();
  const int commitsAfter = commits;
  stop = true;
  writer.join();
  EXPECT_EQ(e->m_strReadFailure, QString());
  EXPECT_EQ(failures, QStringList()) << "longest commit " << longestWait << " s";
  EXPECT_GT(commitsAfter, commitsBefore);  // the writer went on while the export read
  const QString text = e->BuildText();
  const auto depthOf = [&](const QString& sy) {
    const int at = text.indexOf(QStringLiteral("#QY#") + sy + QLatin1Char('\t'));
    return at < 0 ? QString() : text.mid(at).section(QLatin1Char('\t'), 1, 1);
  };
  EXPECT_FALSE(depthOf(QStringLiteral("00001")).isEmpty());
  EXPECT_EQ(depthOf(QStringLiteral("00001")), depthOf(QString::number(kSpecimens)));
}

// A row the user saves in an open form while the export lets events through
// is stored at once on the program's connection, and stays stored although
// another program reads the database as the export ends; the file is the
// project as it was when the export began, whole.
TEST_F(InvestigationExportTest, ARowSavedDuringTheExportStaysStored) {
  twoShearSpecimens(4.0);
  const QString whole = exportedText();
  ASSERT_TRUE(whole.contains("#QY#1\t4.00\t") && whole.contains("%ZJ%1\t100")) << whole.toStdString();

  CADODataBase& program = t.app().m_dbProject;
  const int timeout = program.GetBusyTimeout();
  program.SetBusyTimeout(100);
  CADODataBase reader;
  ASSERT_TRUE(reader.Open(program.GetPath()));
  bool saved = false;
  const QString during = exportedText([&](const QString& waitText) {
    if (waitText == QStringLiteral("正在生成直剪试验数据...")) {
      // The user leaves a changed row of an open form.
      CADORecordset rs(&program);
      ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM ShiYangHZ WHERE GCSY = ? AND SYBH = '1'"), {gcsy}));
      ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("SYDSD"), 7.77));
      saved = rs.Update();
      EXPECT_TRUE(saved) << rs.GetLastError().toStdString();
    }
    if (waitText == QStringLiteral("正在生成膨胀试验数据...")) {
      // Another program starts reading and holds its read lock past the export's end.
      ASSERT_TRUE(reader.Execute(QStringLiteral("BEGIN; SELECT count(*) FROM ShiYangHZ;")));
    }
  });
  program.SetBusyTimeout(timeout);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(program.InTransaction());
  EXPECT_EQ(during, whole);
  ASSERT_TRUE(reader.Execute(QStringLiteral("ROLLBACK")));
  CADODataBase later;
  ASSERT_TRUE(later.Open(program.GetPath()));
  CADORecordset rs(&later);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SYDSD FROM ShiYangHZ WHERE GCSY = ? AND SYBH = '1'"), {gcsy}));
  EXPECT_EQ(rs.GetFieldValue(0).toDouble(), 7.77);
  EXPECT_TRUE(exportedText().contains("#QY#1\t7.77\t"));
}

// The export's copy reads the exported project's own rows, however much else
// the file holds (here a large project of another client, which a copy of
// the whole file would read while another program's write waits): counted
// in reads of the file, so that the outcome does not hang on the machine's
// speed. Another program's write during the export is stored, and the file
// is the project as it was when the export began.
TEST_F(InvestigationExportTest, TheExportsCopyReadsOnlyTheProjectsRows) {
  for (int i = 1; i <= 200; ++i) {
    const QString sy = QString::number(i);
    t.addSpecimen("ZK1", sy, 0.5 * i);
    summary("ZK1", sy, {{"SYDSD", 0.5 * i}, {"SYHSL", 20.5}});
  }
  const int other = t.createProject(QStringLiteral("K99"));
  {
    CADODataBase& db = t.app().m_dbProject;
    CADOTransaction guard(db);
    ASSERT_TRUE(guard.IsOpen());
    CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH) VALUES (?, 'ZK9', ?, ?)"));
    CADOCommand reading(
        &db, QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_CZYL) VALUES (?, 'ZK9', ?, ?, ?)"));
    const QString method = QString(300, QChar(0x5FEB));  // a long text: many pages
    for (int i = 0; i < 600; ++i) {
      specimen.SetParameters({other, QString::number(i), QStringLiteral("ZK9-%1").arg(i)});
      ASSERT_TRUE(specimen.Execute()) << specimen.GetLastError().toStdString();
      for (int k = 0; k < 25; ++k) {
        reading.SetParameters({other, QString::number(i), method, 100 * k});
        ASSERT_TRUE(reading.Execute()) << reading.GetLastError().toStdString();
      }
    }
    ASSERT_TRUE(guard.Commit());
  }
  const QString path = t.app().m_dbProject.GetPath();
  ASSERT_GT(QFileInfo(path).size(), 12'000'000);

  FullDisk disk;
  disk.CountReads(QFileInfo(path).fileName());
  ASSERT_TRUE(t.app().m_dbProject.Open(path));  // the program's connection reads through the counted disk
  qint64 pages = 0;
  {
    CADORecordset rs(&t.app().m_dbProject);
    ASSERT_TRUE(rs.Open(QStringLiteral("PRAGMA page_count")));
    pages = rs.GetFieldValue(0).toLongLong();
  }
  CADODataBase anotherProgram;
  anotherProgram.SetBusyTimeout(60'000);
  ASSERT_TRUE(anotherProgram.Open(path));
  disk.CountReads(QFileInfo(path).fileName());
  qint64 readByTheCopy = -1;
  bool stored = false;
  const QString text = exportedText([&](const QString& waitText) {
    if (readByTheCopy >= 0 || waitText != QStringLiteral("正在生成直剪试验数据...")) return;
    readByTheCopy = disk.Reads();
    CADOTransaction guard(anotherProgram);
    stored = guard.IsOpen() &&
             anotherProgram.Execute(QStringLiteral("UPDATE ShiYangHZ SET SYHSL = 30.5 WHERE GCSY = ? AND SYBH = '1'"),
                                    {gcsy}) &&
             guard.Commit();
  });
  disk.CountReads({});
  EXPECT_TRUE(stored);
  ASSERT_GE(readByTheCopy, 0) << "the export never came to its direct shear data";
  EXPECT_LT(readByTheCopy, pages / 4) << "the copy read " << readByTheCopy << " pages of " << pages;
  EXPECT_TRUE(text.contains(QStringLiteral("#QY#200\t100.00\t"))) << text.left(300).toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("ZK9")));
  CADORecordset rs(&t.app().m_dbProject);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SYHSL FROM ShiYangHZ WHERE GCSY = ? AND SYBH = '1'"), {gcsy}));
  EXPECT_EQ(rs.GetDouble(QStringLiteral("SYHSL")), 30.5);
}

// A large project is copied in slices, between which the wait dialog lets
// events through and nothing of the file is held: another program's write
// there goes in without waiting at all (its busy timeout is zero here), is
// stored, and the file holds it, the copy having begun anew after it.
TEST_F(InvestigationExportTest, AWriteWhileALargeProjectIsCopiedGoesInAtOnce) {
  constexpr int kSpecimens = 250, kDeterminations = 180;  // 45,000 rows: several slices
  {
    CADODataBase& db = t.app().m_dbProject;
    CADOTransaction guard(db);
    ASSERT_TRUE(guard.IsOpen());
    CADOCommand determination(&db, QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ) "
                                                  "VALUES (?, 'ZK1', ?, ?, 20.0)"));
    for (int i = 1; i <= kSpecimens; ++i) {
      const QString sy = QString::number(i);
      t.addSpecimen("ZK1", sy, 0.5 * i);
      summary("ZK1", sy, {{"SYDSD", 0.5 * i}, {"SYHSL", 20.5}});
      for (int k = 1; k <= kDeterminations; ++k) {
        determination.SetParameters({gcsy, sy, k});
        ASSERT_TRUE(determination.Execute()) << determination.GetLastError().toStdString();
      }
    }
    ASSERT_TRUE(guard.Commit());
  }
  CADODataBase anotherProgram;
  ASSERT_TRUE(anotherProgram.Open(t.app().m_dbProject.GetPath()));
  anotherProgram.SetBusyTimeout(0);
  int pauses = 0;
  bool stored = false;
  const QString text = exportedText([&](const QString& waitText) {
    if (waitText != QStringLiteral("正在读取工程数据...")) return;
    // Half-way through the copy's pauses of a first export (counted below).
    if (++pauses != 40 || stored) return;
    CADOTransaction guard(anotherProgram);
    stored = guard.IsOpen() &&
             anotherProgram.Execute(QStringLiteral("UPDATE ShiYangHZ SET SYHSL = 30.5 WHERE GCSY = ? AND SYBH = '1'"),
                                    {gcsy}) &&
             guard.Commit();
    EXPECT_TRUE(stored) << anotherProgram.GetLastError().toStdString();
  });
  ASSERT_GT(pauses, 80) << "the copy pauses between its slices";
  EXPECT_TRUE(stored);
  // The file is the project after the write, whole: as an export made now writes it.
  const QString line = text.section(QStringLiteral("#QY#1\t"), 1, 1).section(QLatin1Char('\n'), 0, 0);
  EXPECT_TRUE(line.contains(QStringLiteral("\t30.50"))) << line.toStdString();
  EXPECT_EQ(text, exportedText());
  CADORecordset rs(&t.app().m_dbProject);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SYHSL FROM ShiYangHZ WHERE GCSY = ? AND SYBH = '1'"), {gcsy}));
  EXPECT_EQ(rs.GetDouble(QStringLiteral("SYHSL")), 30.5);
}

// ------------------------------------------------------------------ triaxial

TEST_F(InvestigationExportTest, TriaxialLineMethodAndOrder) {
  summary("ZK1", "1", {{"SZNGJNPSJ", 5}, {"SZNGJNPSL", 20}, {"SZGJPSJ", 30}, {"SZGJPSL", 10}});
  summary("ZK1", "2", {{"SZGJBPSYXJ", 25}, {"SZGJBPSYXL", 8}});  // effective pair only: no line
  summary("ZK1", "3", {{"SZGJPSJ", 30}, {"SZGJPSL", 10}});
  for (int kind : {1, 2, 7}) {
    auto e = exporter(kind);
    e->WriteTriaxialSection();
    EXPECT_FALSE(e->m_mapSZ.contains(K("ZK1", "2")));
    const QString uu = e->m_mapSZ.value(K("ZK1", "1"));
    if (kind == 1) EXPECT_EQ(uu, "#SZ#不固结不排水剪\t\t20.00\t5.00\t\t\t\t\t10.00\t30.00");
    if (kind == 2) EXPECT_EQ(uu, "#SZ#不固结不排水剪\t\t5.00\t20.00\t\t\t\t\t10.00\t30.00");
    if (kind == 7) EXPECT_EQ(uu, "#SZ#不固结不排水剪\t\t10.00\t30.00");
    EXPECT_TRUE(e->m_mapSZ.value(K("ZK1", "3")).startsWith("#SZ#固结排水剪\t"));
  }
}

TEST_F(InvestigationExportTest, TriaxialRecordsFromTheNamedMethodWithStages) {
  for (const char* sy : {"1", "2"}) t.addSpecimen("ZK1", sy, 2.0);
  summary("ZK1", "1", {{"SZGJBPSJ", 20}, {"SZGJBPSL", 10}});  // CU
  summary("ZK1", "2", {{"SZNGJNPSJ", 5}, {"SZNGJNPSL", 20}});  // UU
  sql("INSERT INTO SanZouRec (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_GHXS) VALUES (?, 'ZK1', '1', '固结不排水剪', 1.234)", {gcsy});
  sql("INSERT INTO SanZouMiDu (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_MD_WY, SZ_MD_SYZJS, SZ_MD_SYZJZ, SZ_MD_SYZJX, SZ_MD_SYGD) "
      "VALUES (?, 'ZK1', '1', 'x', 100.0, 3.9, 3.91, 3.92, 8), (?, 'ZK1', '1', 'x', 200, 3.9, 0, 3.9, 8)",
      {gcsy, gcsy});
  sql("INSERT INTO SanZougjps (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_GJPS_WY, SZ_GJPS_PSL) VALUES (?, 'ZK1', '1', '固结不排水', 100.004, 2.5)",
      {gcsy});
  const auto reading = [&](const QString& table, const QString& sy, int n, double wy, QVariant flag) {
    sql(QStringLiteral("INSERT INTO %1 (GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_GHDS, SZ_JQ_SFFZ) "
                       "VALUES (?, 'ZK1', ?, ?, ?, ?, ?, ?)")
            .arg(table),
        {gcsy, sy, n, wy, 0.1 * n, 10.0 * n, flag});
  };
  // Specimen 1 has UU readings too, but its line names CU: the CU readings are written.
  reading("SanZouNgjNpsJq", "1", 1, 100, QVariant());
  reading("SanZouGjNpsJq", "1", 1, 100, 0);
  reading("SanZouGjNpsJq", "1", 2, 200, 1);
  reading("SanZouGjNpsJq", "1", 3, 100, QVariant());
  reading("SanZouNgjNpsJq", "2", 1, 50, -1);
  reading("SanZouNgjNpsJq", "2", 2, 50, 0);
  auto e = exporter(2);
  e->LoadTriaxialRingCoefficients();
  e->LoadTriaxialDimensions();
  e->WriteTriaxialSection();
  e->WriteTriaxialRecords();
  // Readings are numbered within their confining pressure: the stages follow
  // the pressures, whatever order the numbers interleave them in.
  EXPECT_EQ(e->m_mapSZRecords.value(K("ZK1", "1")),
            "%SZ%1\t1\t100\t80.00\t39.10\t1.23\t\t10.00\t0.10\t\t\t2.50\t0\n"
            "%SZ%1\t2\t100\t80.00\t39.10\t1.23\t\t30.00\t0.30\t\t\t2.50\t0\n"
            "%SZ%2\t1\t200\t80.00\t\t1.23\t\t20.00\t0.20\t\t\t\t2");
  EXPECT_EQ(e->m_mapSZRecords.value(K("ZK1", "2")),
            "%SZ%1\t1\t50\t\t\t\t\t10.00\t0.10\t\t\t\t2\n%SZ%1\t2\t50\t\t\t\t\t20.00\t0.20\t\t\t\t0");
}

// ------------------------------------------------------------------ the file

TEST_F(InvestigationExportTest, FileFrameBytesWalkOrderAndKeys) {
  // ZK10 sorts before ZK2; a hyphenated specimen number and a Chinese borehole keep their lines.
  t.addSpecimen("ZK2", "1", 1.0);
  t.addSpecimen("ZK10", "3-1", 2.0);
  t.addSpecimen("ZK10", "2", 3.0);
  t.addSpecimen("钻孔", "1", 4.0);
  summary("ZK2", "1", {{"SYDSD", 1.0}});
  summary("ZK10", "3-1", {{"SYDSD", 2.0}, {"KLSYFF", "筛析法"}});
  summary("ZK10", "2", {{"SYDSD", 3.0}});
  summary("钻孔", "1");
  sql("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL) VALUES (?, 'ZK10', '3-1', 2, 1), "
      "(?, 'ZK10', '2', 2, 1)",
      {gcsy, gcsy});
  summary("ZK10", "2", {{"JSYFF", "快速法"}}, "ShiYangHZ2");
  auto e = exporter(0);
  e->CollectData();
  const QString sx = "#SX#" + tabs(5);
  const QString qy0 = tabs(27);  // class 0: 28 routine fields
  const QString expected = ";VERSION=3.5\r\n;KanChaType=0\r\n"
                           "#ZK#ZK10" + tabs(11) + "\r\n"
                           "#QY#2\t3.00\t\t\t" + qy0 + "\r\n" + sx + "\r\n#GJ#快速法" + tabs(27) + "\r\n"
                           "#QY#3-1\t2.00\t\t\t" + qy0 + "\r\n" + sx + "\r\n#KF#筛析法" + tabs(30) +
                           "\r\n%KF%1\t2.00\t1.00\r\n"
                           "#ZK#ZK2" + tabs(11) + "\r\n#QY#1\t1.00\t\t\t" + qy0 + "\r\n" + sx + "\r\n"
                           "#ZK#钻孔" + tabs(11) + "\r\n#QY#1\t\t\t\t" + qy0 + "\r\n" + sx;
  EXPECT_EQ(e->BuildText().toStdString(), expected.toStdString());

  const QString path = t.home().file("out.txt");
  QString error;
  bool lossy = true;
  ASSERT_TRUE(e->WriteFile(path, &error, &lossy)) << error.toStdString();
  EXPECT_FALSE(lossy);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes, text::toGbk(expected));
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains("#ZK#\xD7\xEA\xBF\xD7"));  // 钻孔 in GBK
  EXPECT_FALSE(bytes.endsWith("\n"));

  // A second export gives the same bytes.
  auto again = exporter(0);
  again->CollectData();
  EXPECT_EQ(again->BuildText().toStdString(), expected.toStdString());
}

TEST_F(InvestigationExportTest, GoldenFilesOfClassesZeroTwoAndFive) {
  cfg("DELETE FROM GJYQ_JZBX");
  cfg("INSERT INTO GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) VALUES ('G1', 0, 0, 0), ('G1', 200, 0.04, 0)");
  t.addSpecimen("ZK1", "1", 2.0);
  summary("ZK1", "1");
  summary("ZK1", "1", {{"JSYGD", 20}, {"JZZP0", 25}, {"E0", 0.9}, {"E1", 0.7}, {"JAVP0_1P0", 0.25}}, "ShiYangHZ2");
  sql("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH) VALUES (?, 'ZK1', '1', 'G1')", {gcsy});
  sql("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL) VALUES (?, 'ZK1', '1', 1, 25, 0.3), "
      "(?, 'ZK1', '1', 2, 125, 0.5)",
      {gcsy, gcsy});
  // Worked by hand: the consolidometer deforms 0.04 mm over 200 kPa, so 0.005 at 25 and 0.025 at 125 kPa.
  const QString head = "#ZK#ZK1" + tabs(11) + "\r\n#QY#1\t\t\t\t";
  const QString five = ";#VERSION#surva9.0\r\n;VERSION=3.5\r\n;KanChaType=5\r\n" + head + tabs(39) + "\r\n#SX#" + tabs(5) +
                       "\r\n#GJBJ#\t20.00\t25.00\t0.25" + tabs(49) + "\t0.90\t0.70" + tabs(24) + tabs(10) +
                       "\r\n%GJBJ%1\t25.00\t0.295\r\n%GJBJ%3\t100.00\t0.475\r\n%SGJYLBJ%100\r\n#PZ#" + tabs(4);
  const auto fixed = [](int n) {
    QStringList f(n);
    f[0] = "20.00";
    f[1] = "25.00";
    f[16] = "0.90";
    f[18] = "0.70";
    return "#GJ#\t" + f.join('\t');
  };
  const QString records = "\r\n%GJ%1\t25.00\t0.295\r\n%GJ%2\t125.00\t0.475";
  const QString two = ";VERSION=3.5\r\n;KanChaType=2\r\n" + head + tabs(39) + "\r\n#SX#" + tabs(5) + "\r\n" + fixed(45) +
                      "\r\n#GY#" + tabs(22) + records + "\r\n#PZ#" + tabs(4);
  const QString zero = ";VERSION=3.5\r\n;KanChaType=0\r\n" + head + tabs(27) + "\r\n#SX#" + tabs(5) + "\r\n" + fixed(27) + records;
  for (auto [kind, expected] : {std::pair{5, five}, {2, two}, {0, zero}}) {
    auto e = exporter(kind);
    e->CollectData();
    EXPECT_EQ(e->BuildText().toStdString(), expected.toStdString()) << kind;
    EXPECT_TRUE(e->m_messages.isEmpty());
  }
}

TEST_F(InvestigationExportTest, ClassFiveHeaderAndSwellingOnlyFromClassOne) {
  summary("ZK1", "1");
  for (int kind : {0, 1, 5}) {
    auto e = exporter(kind);
    e->CollectData();
    const QString text = e->BuildText();
    EXPECT_EQ(text.startsWith(";#VERSION#surva9.0\r\n;VERSION=3.5\r\n"), kind == 5);
    EXPECT_TRUE(text.contains(QStringLiteral(";KanChaType=%1\r\n#ZK#ZK1").arg(kind)));
    EXPECT_EQ(text.endsWith("\r\n#PZ#" + tabs(4)), kind >= 1);
  }
}

TEST_F(InvestigationExportTest, TabsAndLineBreaksInTextsBecomeBlanks) {
  summary("ZK\t1", "A\n2", {{"SYLX", "砂\r\n土"}});
  auto e = exporter(0);
  e->CollectData();
  const QString text = e->BuildText();
  EXPECT_TRUE(text.contains("#ZK#ZK 1" + tabs(11) + "\r\n#QY#A 2\t\t\t砂  土\t")) << text.toStdString();
  EXPECT_EQ(text.count("\r\n"), 4);
}

TEST_F(InvestigationExportTest, WriteFailureKeepsTheOldFileAndTextOutsideGbkIsTold) {
  summary("ZK1", "😀");
  auto e = exporter(0);
  e->CollectData();
  const QString dir = t.home().file("locked");
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString path = dir + "/old.txt";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  QString error;
  bool lossy = false;
  ASSERT_TRUE(e->WriteFile(dir + "/new.txt", &error, &lossy));
  EXPECT_TRUE(lossy);
  // A target that is a folder cannot be replaced: said with the path.
  const QString folderTarget = dir + "/sub.txt";
  ASSERT_TRUE(QDir().mkpath(folderTarget));
  EXPECT_FALSE(e->WriteFile(folderTarget, &error, &lossy));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folderTarget))) << error.toStdString();
  EXPECT_TRUE(QFileInfo(folderTarget).isDir());
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool ok = e->WriteFile(path, &error, &lossy);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (ok) GTEST_SKIP() << "running with rights that ignore folder permissions";
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// The interface files this folder writes (the investigation export and an
// instrument file converted to the interface's XML) on a medium that cuts
// them short: refused with the reason in words, the earlier file kept.
TEST_F(InvestigationExportTest, AnInterfaceFileTheMediumCutsShortIsNotPutInPlace) {
  for (int i = 1; i <= 60; ++i)
    summary(QStringLiteral("ZK%1").arg(i), QStringLiteral("%1-1").arg(i), {{"SYDSD", 2.5 + i}});
  auto e = exporter(0);
  e->CollectData();
  QDomDocument converted;
  QDomElement root = converted.createElement(QStringLiteral("Data"));
  converted.appendChild(root);
  for (int i = 0; i < 200; ++i) {
    QDomElement row = converted.createElement(QStringLiteral("Row"));
    row.appendChild(converted.createTextNode(QStringLiteral("ZK%1 试样 12.5").arg(i)));
    root.appendChild(row);
  }
  cutmedium::ExpectEveryWriterKeepsTheOldFile({
      {"investigation export",
       [&](const QString& path, QString* told) {
         bool lossy = false;
         return e->WriteFile(path, told, &lossy);
       },
       true},
      {"instrument conversion",
       [&](const QString& path, QString* told) { return instrconv::saveDocument(converted, path, told); }, true},
  });
}

TEST(InvestigationExportNames, DefaultNameAndFolderStayInsideOutput) {
  const QDateTime at(QDate(2024, 5, 7), QTime(14, 3));
  EXPECT_EQ(CInvestigationExport::DefaultFileName("K12", at), "K12-2024-5-7-14.txt");
  EXPECT_EQ(CInvestigationExport::DefaultFileName("", at), "2024-5-7-14.txt");
  EXPECT_EQ(CInvestigationExport::OutputFolder("/app", "K12"), "/app/Output/K12/接口/");
  EXPECT_EQ(CInvestigationExport::OutputFolder("/app", ""), "/app/Output/接口/");
  for (const QString& hostile : {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("a/../../b"), QStringLiteral("/etc")}) {
    const QString folder = QDir::cleanPath(CInvestigationExport::OutputFolder("/app", hostile));
    EXPECT_TRUE(folder.startsWith("/app/Output/")) << folder.toStdString();
    EXPECT_EQ(folder.count('/'), 4) << folder.toStdString();
    const QString name = CInvestigationExport::DefaultFileName(hostile, at);
    EXPECT_FALSE(name.contains('/')) << name.toStdString();
  }
}

}  // namespace invexptest
