// The grading results follow the rows they rest on in the transaction that
// stores them, whoever stores them: the rows' percentages finer follow the
// retained masses and the header, the summary and the stored curve follow
// the percentages. Each case looks at the database through a connection of
// its own right after the form closed, before any form is opened again.
// Opening and closing a particle-size form with nothing typed changes
// nothing stored.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <functional>
#include <vector>

#include "common/LabTests.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FixedPointBench.h"

namespace {

using Step = std::function<void(FixedPointBench&)>;

// A value due after the change: the first column of `sql`; a number is
// compared to the digits written ("12.50": to half a hundredth), "NULL"
// wants none.
struct GradingDue {
  const char* sql;
  const char* value;
};

QVariant gradingStored(const FixedPointBench& b, const QString& sql) {
  CADODataBase db;
  EXPECT_TRUE(db.Open(b.projectDbPath())) << db.GetLastError().toStdString();
  CADORecordset rs(&db);
  EXPECT_TRUE(rs.Open(sql)) << sql.toStdString() << ": " << rs.GetLastError().toStdString();
  const QVariant v = rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  rs.Close();
  db.Close();
  return v;
}

void expectGradingDue(const FixedPointBench& b, const GradingDue& due) {
  const QVariant v = gradingStored(b, QString::fromLatin1(due.sql));
  const QString wanted = QString::fromLatin1(due.value);
  if (wanted == QLatin1String("NULL")) {
    EXPECT_TRUE(v.isNull()) << due.sql << " holds " << v.toString().toStdString() << "\n" << b.log().toStdString();
    return;
  }
  const int decimals = wanted.contains(QLatin1Char('.')) ? int(wanted.size() - wanted.indexOf(QLatin1Char('.')) - 1) : 0;
  EXPECT_FALSE(v.isNull()) << due.sql << " holds nothing\n" << b.log().toStdString();
  EXPECT_NEAR(v.toDouble(), wanted.toDouble(), 0.5 * std::pow(10.0, -decimals) + 1e-9)
      << due.sql << "\n" << b.log().toStdString();
}

const QString kZK11 = QStringLiteral("ZK1-1");

// The sieve record worked by hand: 500 g, 100 g of the soil finer than
// 2 mm fine-sieved, retained 0/0/50/40/60/100/10/20/30/25 g on the sieves
// of 60 … 0.075 mm typed on the open form; 计算, the curve drawn through the points and stored
// with its results (KL_25 15.00, KL_075 12.50, KL0 7.50).
void typeSieveRecord(FixedPointBench& b) {
  b.edit("edit1097", "500");
  b.edit("edit1098", "100");
  const char* const retained[] = {"0", "0", "50", "40", "60", "100", "10", "20", "30", "25"};
  for (int i = 0; i < 10; ++i) b.type("KeFenSXRec", FpAt::place(i + 1), "KFXS_SUMTZL", retained[i]);
  b.writeRow("KeFenSXRec");
  b.click("button1144");
  b.click("button1200");
  b.click("button1178");
}

// The hydrometer record worked by hand: hydrometer M01 (甲, L = 17.82 −
// 0.1612 R, C 0.989 at Gs 2.70), 50 g of the soil finer than 2 mm taken, which
// is 50 % of the whole; three readings at 20 °C (m_T 0.0, η 1.01, G_w
// 0.9982) with a meniscus correction of 1.0, typed on the open form; 计算,
// the curve drawn through the points and stored with its results.
//   0.5 min R 25: L 13.79, d 0.0708, X0 = 0.989 × 26 = 25.714: 51.43 / 25.71
//   1 min   R 22: L 14.27, d 0.0509, X0 = 22.747:              45.49 / 22.75
//   2 min   R 18: L 14.92, d 0.0368, X0 = 18.791:              37.58 / 18.79
void typeHydrometerRecord(FixedPointBench& b) {
  b.choose("combo1147", "M01");
  b.edit("edit1107", "50");
  b.edit("edit1164", "2.70");
  b.edit("edit1169", "50");
  const char* const readings[] = {"25", "22", "18"};
  for (int i = 0; i < 3; ++i)
    b.typeRow("KeFenMDJRec", FpAt::place(i + 1),
              {"KFMDJ_XYWD=20", QStringLiteral("KFMDJ_MDJDS=") + readings[i], "KFMDJ_WYMJZZ=1.0"});
  b.writeRow("KeFenMDJRec");
  b.click("button1144");
  b.click("button1178");
}

// The pipette record worked by hand: 40 g of the soil finer than 2 mm taken,
// which is 80 % of the whole (M = 50 g); 25 mL pipetted at 0.05, 0.01 and
// 0.005 mm into beakers B01 (28.412 g), B02 (29.037 g) and B03 (27.886 g);
// 计算, the curve stored with its results.
//   0.05 mm  28.824 g: residue 0.412, 16.48 g in 1000 mL: 41.20 / 32.96
//   0.01 mm  29.237 g: residue 0.200,  8.00 g:            20.00 / 16.00
//   0.005 mm 27.986 g: residue 0.100,  4.00 g:            10.00 /  8.00
void typePipetteRecord(FixedPointBench& b) {
  b.edit("edit1169", "40");
  b.edit("edit1108", "80");
  const char* const beakers[][2] = {{"B01", "28.824"}, {"B02", "29.237"}, {"B03", "27.986"}};
  for (int i = 0; i < 3; ++i)
    b.typeRow("KeFenYYGRec", FpAt::place(i + 1),
              {QStringLiteral("KFYYG_BBH=") + beakers[i][0], QStringLiteral("KFYYG_BTZL=") + beakers[i][1]});
  b.writeRow("KeFenYYGRec");
  b.click("button1144");
  b.click("button1178");
}

// Another copy of the program on the project: a connection of its own, which
// settles what it stores as every copy's does.
void anotherCopyExecutes(const FixedPointBench& b, const QString& sql) {
  CADODataBase other;
  ASSERT_TRUE(other.Open(b.projectDbPath())) << other.GetLastError().toStdString();
  other.SetAnotherProgram(true);
  storedresults::Install(other);
  ASSERT_TRUE(other.Execute(sql)) << sql.toStdString() << ": " << other.GetLastError().toStdString();
  other.Close();
}

// The ordinate of the first point (the largest diameter) of the stored curve,
// and how many points it has.
const char* const kFirstHydrometerOrdinate =
    "select substr(KF_CtrlY, 1, instr(KF_CtrlY, ',') - 1) from KeFenMDJ where SYBH = '1'";
const char* const kHydrometerCurvePoints =
    "select length(KF_CtrlY) - length(replace(KF_CtrlY, ',', '')) + 1 from KeFenMDJ where SYBH = '1'";
const char* const kFirstPipetteOrdinate =
    "select substr(KF_CtrlY, 1, instr(KF_CtrlY, ',') - 1) from KeFenYYG where SYBH = '1'";
const char* const kPipetteCurvePoints =
    "select length(KF_CtrlY) - length(replace(KF_CtrlY, ',', '')) + 1 from KeFenYYG where SYBH = '1'";

const FixedPointForm kHydrometerForm{cmd::GradingHydrometer, -1};
const FixedPointForm kPipetteForm{cmd::GradingPipette, -1};

}  // namespace

// A sieve reading cleared takes its row out of the grading, and a sieve row
// deleted goes out with it; no class comes out negative, and the curve
// stored is the one through the points left.
TEST(ParticleSizeResults, TheGradingFollowsASieveRowClearedOrDeleted) {
  struct Case {
    const char* name;
    Step change;  // on the open form; the form is closed after it
    std::vector<GradingDue> due;
  };
  const Case cases[] = {
      // 0.075 mm: 100 − (10 + 20 + 25) = 45 g, 45 % of the fine part, 22.5 % of the whole; nothing
      // between 0.5 and 0.25 mm is known any more: 0.5 to 0.075 mm holds 35 − 22.5.
      {"the 0.25 mm sieve's mass cleared",
       [](FixedPointBench& b) { b.clear("KeFenSXRec", FpAt::place(9), "KFXS_SUMTZL"); },
       {{"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.25", "NULL"},
        {"select KFXS_LTKJTZL from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.25", "NULL"},
        {"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.075", "22.50"},
        {"select KL_25 from KeFen where SYBH = '1'", "NULL"},
        {"select KL_075 from KeFen where SYBH = '1'", "12.50"},
        {"select KL0 from KeFen where SYBH = '1'", "22.50"},
        {"select length(KF_CtrlX) - length(replace(KF_CtrlX, ',', '')) + 1 from KeFenSX where SYBH = '1'", "9"}}},
      // 0.25 mm: 100 − (10 + 30) = 60 g, 30 % of the whole; 0.075 mm: 100 − (10 + 30 + 25) = 35 g, 17.5 %.
      {"the 0.5 mm sieve's row deleted",
       [](FixedPointBench& b) { b.deleteRows("KeFenSXRec", {FpAt::place(8)}); },
       {{"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.25", "30.00"},
        {"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.075", "17.50"},
        {"select KL_5 from KeFen where SYBH = '1'", "NULL"},
        {"select KL_25 from KeFen where SYBH = '1'", "15.00"},
        {"select KL_075 from KeFen where SYBH = '1'", "12.50"},
        {"select KL0 from KeFen where SYBH = '1'", "17.50"},
        {"select length(KF_CtrlX) - length(replace(KF_CtrlX, ',', '')) + 1 from KeFenSX where SYBH = '1'", "9"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPointBench b({QStringLiteral("SY_KFSX")});
    b.open({cmd::GradingSieve, -1});
    typeSieveRecord(b);
    b.close();
    // As worked by hand before the change.
    for (const GradingDue& d : std::vector<GradingDue>{{"select KL_25 from KeFen where SYBH = '1'", "15.00"},
                                                       {"select KL_075 from KeFen where SYBH = '1'", "12.50"},
                                                       {"select KL0 from KeFen where SYBH = '1'", "7.50"}})
      expectGradingDue(b, d);
    b.open({cmd::GradingSieve, -1});
    c.change(b);
    b.close();
    for (const GradingDue& d : c.due) expectGradingDue(b, d);
    const QStringList classes{"KL200", "KL60", "KL40", "KL20", "KL10", "KL5", "KL2", "KL1", "KL_5",
                              "KL_25", "KL_1", "KL_075", "KL_05", "KL_01", "KL_005", "KL_002", "KL0"};
    QStringList negative;
    for (const QString& column : classes) negative << QStringLiteral("ifnull(%1, 0) < 0").arg(column);
    EXPECT_EQ(gradingStored(b, QStringLiteral("select count(*) from KeFen where SYBH = '1' and (%1)")
                                   .arg(negative.join(QStringLiteral(" or "))))
                  .toInt(),
              0)
        << "no content comes out negative";
  }
}

// Each particle-size form opened on a worked specimen and closed with
// nothing typed: nothing stored changes, not a result, not a curve, not a
// row the form makes for a specimen shown.
TEST(ParticleSizeResults, OpeningAndClosingAFormChangesNothingStored) {
  struct Worked {
    const char* name;
    FixedPointForm form;
    Step enter;  // on the open form
  };
  const Worked workeds[] = {
      {"sieve", {cmd::GradingSieve, -1}, typeSieveRecord},
      // Half the soil finer than 2 mm, Gs 2.70 with hydrometer M01, 50 g taken, one reading; 计算.
      {"hydrometer", {cmd::GradingHydrometer, -1}, [](FixedPointBench& b) {
         b.choose("combo1147", "M01");
         b.edit("edit1107", "50");
         b.edit("edit1164", "2.70");
         b.edit("edit1169", "50");
         b.typeRow("KeFenMDJRec", FpAt::place(1), {"KFMDJ_XYWD=20", "KFMDJ_MDJDS=25", "KFMDJ_WYMJZZ=1.0"});
         b.click("button1144");
         b.click("button1178");
       }},
      // 40 g taken, 80 % finer than 2 mm, beaker B01 with its residue; 计算.
      {"pipette", {cmd::GradingPipette, -1}, [](FixedPointBench& b) {
         b.edit("edit1169", "40");
         b.edit("edit1108", "80");
         b.typeRow("KeFenYYGRec", FpAt::place(1), {"KFYYG_BBH=B01", "KFYYG_BTZL=28.824"});
         b.click("button1144");
         b.click("button1178");
       }},
  };
  for (const Worked& w : workeds) {
    SCOPED_TRACE(w.name);
    FixedPointBench b({QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ"), QStringLiteral("SY_YYG")});
    b.open(w.form);
    w.enter(b);
    b.close();
    const StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
    ASSERT_TRUE(before.ok) << before.error.toStdString();
    b.open(w.form);
    b.close();
    const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
    EXPECT_EQ(StoredDifferences(before, after).join(QLatin1Char('\n')).toStdString(), "") << b.log().toStdString();
  }
}

// Another copy of the program (its own connection, which settles what it
// stores as every copy's does) deletes the 0.5 mm sieve's row: the rows and
// the grading of this project follow in the transaction that deletes it.
TEST(ParticleSizeResults, AnotherCopyOfTheProgramDeletingASieveRowWorksTheGradingOut) {
  FixedPointBench b({QStringLiteral("SY_KFSX")});
  b.open({cmd::GradingSieve, -1});
  typeSieveRecord(b);
  b.close();
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(b.projectDbPath())) << other.GetLastError().toStdString();
    other.SetAnotherProgram(true);
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("delete from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.5")))
        << other.GetLastError().toStdString();
    other.Close();
  }
  for (const GradingDue& d : std::vector<GradingDue>{
           {"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.25", "30.00"},
           {"select KL_25 from KeFen where SYBH = '1'", "15.00"},
           {"select KL0 from KeFen where SYBH = '1'", "17.50"}})
    expectGradingDue(b, d);
}

// A hydrometer reading or a pipette weighing corrected, cleared or its row
// deleted, a header value they are computed from changed, in the form or by
// another copy of the program: the rows, and the grading curve stored
// through them, follow in the transaction that stores the change. Looked at
// through a connection of its own before any form is opened again.
TEST(ParticleSizeResults, HydrometerAndPipetteRowsFollowTheirReadingsWhoeverStoresThem) {
  struct Case {
    const char* name;
    bool pipette;
    Step change;
    std::vector<GradingDue> due;
  };
  const auto inForm = [](const FixedPointForm& form, Step step) {
    return [form, step](FixedPointBench& b) {
      b.open(form);
      step(b);
      b.close();
    };
  };
  const Case cases[] = {
      // R 23: L = 17.82 − 3.7076 = 14.11, d 0.0716, X0 = 0.989 × 24 = 23.736.
      {"the first reading 25 to 23 by another copy",
       false,
       [](FixedPointBench& b) {
         anotherCopyExecutes(
             b, QStringLiteral("update KeFenMDJRec set KFMDJ_MDJDS = 23 where SYBH = '1' and KFMDJ_MDJDS = 25"));
       },
       {{"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 23", "14.11"},
        {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 23", "0.0716"},
        {"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 23", "47.47"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 23", "23.74"},
        {kFirstHydrometerOrdinate, "23.74"}}},
      // 22 °C: m_T 0.6, η 0.963, G_w 0.9978; X0 = 0.989 × 26.6 = 26.307, d 0.0691.
      {"the first temperature 20 to 22 °C by another copy",
       false,
       [](FixedPointBench& b) {
         anotherCopyExecutes(
             b, QStringLiteral("update KeFenMDJRec set KFMDJ_XYWD = 22 where SYBH = '1' and KFMDJ_MDJDS = 25"));
       },
       {{"select KFMDJ_WDJZZ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.60"},
        {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0691"},
        {"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "52.61"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "26.31"},
        {kFirstHydrometerOrdinate, "26.31"}}},
      // 40 g taken: 25.714 / 40 = 64.29 %, of the whole 32.14 %.
      {"the mass taken 50 to 40 g in the header by another copy",
       false,
       [](FixedPointBench& b) {
         anotherCopyExecutes(b, QStringLiteral("update KeFenMDJ set KFMDJ_LJ2ZL = 40 where SYBH = '1'"));
       },
       {{"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "64.29"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "32.14"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 22", "28.43"},
        {kFirstHydrometerOrdinate, "32.14"}}},
      // Without its meniscus correction the reading has no percentages and leaves the curve.
      {"the first meniscus correction cleared on the form",
       false,
       inForm(kHydrometerForm, [](FixedPointBench& b) { b.clear("KeFenMDJRec", FpAt::place(1), "KFMDJ_WYMJZZ"); }),
       {{"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0708"},
        {"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {kHydrometerCurvePoints, "2"},
        {kFirstHydrometerOrdinate, "22.75"}}},
      // Without its temperature nothing of the reading is computed.
      {"the first temperature cleared on the form",
       false,
       inForm(kHydrometerForm, [](FixedPointBench& b) { b.clear("KeFenMDJRec", FpAt::place(1), "KFMDJ_XYWD"); }),
       {{"select KFMDJ_WDJZZ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "NULL"},
        {kHydrometerCurvePoints, "2"}}},
      {"the first reading's row deleted on the form",
       false,
       inForm(kHydrometerForm, [](FixedPointBench& b) { b.deleteRows("KeFenMDJRec", {FpAt::place(1)}); }),
       {{"select count(*) from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0"},
        {kHydrometerCurvePoints, "2"},
        {kFirstHydrometerOrdinate, "22.75"}}},
      // 28.800 g: residue 0.388, 15.52 g in 1000 mL, 38.80 % of the 40 g, 31.04 % of the 50 g.
      {"the 0.05 mm beaker with residue 28.824 to 28.800 g by another copy",
       true,
       [](FixedPointBench& b) {
         anotherCopyExecutes(
             b, QStringLiteral("update KeFenYYGRec set KFYYG_BTZL = 28.800 where SYBH = '1' and KFYYG_BBH = 'B01'"));
       },
       {{"select KFYYG_XGNZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "0.388"},
        {"select KFYYG_LTTZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "15.52"},
        {"select KFYYG_LTKJTZLBFS from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "38.80"},
        {"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "31.04"},
        {kFirstPipetteOrdinate, "31.04"}}},
      // 20 mL pipetted: 0.412 × 50 = 20.60 g, 51.50 %, 41.20 %.
      {"the 0.05 mm volume pipetted 25 to 20 mL by another copy",
       true,
       [](FixedPointBench& b) {
         anotherCopyExecutes(
             b, QStringLiteral("update KeFenYYGRec set KFYYG_XQTJ = 20 where SYBH = '1' and KFYYG_BBH = 'B01'"));
       },
       {{"select KFYYG_LTTZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "20.60"},
        {"select KFYYG_LTKJTZLBFS from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "51.50"},
        {"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "41.20"}}},
      // 60 % of the whole: 40 g stand for 66.67 g; 16.48 / 66.67 = 24.72 %.
      {"the share finer than 2 mm 80 to 60 % in the header by another copy",
       true,
       [](FixedPointBench& b) {
         anotherCopyExecutes(b, QStringLiteral("update KeFenYYG set KFYYG_LJ2HL = 60 where SYBH = '1'"));
       },
       {{"select KFYYG_LTKJTZLBFS from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "41.20"},
        {"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "24.72"},
        {"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B02'", "12.00"},
        {kFirstPipetteOrdinate, "24.72"}}},
      // The weighing gone, the residue worked out from it goes, and the sample leaves the curve.
      {"the 0.05 mm beaker with residue cleared on the form",
       true,
       inForm(kPipetteForm, [](FixedPointBench& b) { b.clear("KeFenYYGRec", FpAt::place(1), "KFYYG_BTZL"); }),
       {{"select KFYYG_XGNZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "NULL"},
        {"select KFYYG_LTTZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "NULL"},
        {"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "NULL"},
        {kPipetteCurvePoints, "2"},
        {kFirstPipetteOrdinate, "16.00"}}},
      {"the 0.05 mm row deleted on the form",
       true,
       inForm(kPipetteForm, [](FixedPointBench& b) { b.deleteRows("KeFenYYGRec", {FpAt::place(1)}); }),
       {{"select count(*) from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "0"},
        {kPipetteCurvePoints, "2"},
        {kFirstPipetteOrdinate, "16.00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPointBench b({c.pipette ? QStringLiteral("SY_YYG") : QStringLiteral("SY_MDJ")});
    b.open(c.pipette ? kPipetteForm : kHydrometerForm);
    if (c.pipette) typePipetteRecord(b);
    else typeHydrometerRecord(b);
    b.close();
    // As worked by hand before the change.
    const std::vector<GradingDue> worked =
        c.pipette ? std::vector<GradingDue>{{"select KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where SYBH = '1' and "
                                             "KFYYG_BBH = 'B01'",
                                             "32.96"},
                                            {kPipetteCurvePoints, "3"},
                                            {kFirstPipetteOrdinate, "32.96"}}
                  : std::vector<GradingDue>{
                        {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0708"},
                        {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and "
                         "KFMDJ_MDJDS = 25",
                         "25.71"},
                        {kHydrometerCurvePoints, "3"},
                        {kFirstHydrometerOrdinate, "25.71"}};
    for (const GradingDue& d : worked) expectGradingDue(b, d);
    c.change(b);
    for (const GradingDue& d : c.due) expectGradingDue(b, d);
  }
}

// A hydrometer calibration, the water's viscosity and the grain
// specific-gravity corrections changed in the configuration for later work
// move nothing of a test stored before: not when its form is opened, its Gs
// field passed through, its specimens stepped through and the form closed,
// nor when a header value no reading rests on is typed and stored. 计算
// then works every reading out with the tables as they are, keeping the
// correction C the header stores. M01: L = 18.82 − 0.1612 R; η(20 °C) 1.10:
//   R 25: L 14.79, d 0.0765;  R 22: L 15.27, d 0.0550;  R 18: L 15.92, d 0.0397.
TEST(ParticleSizeResults, ApparatusTablesChangedLaterMoveNothingUntilTheHydrometerTestIsComputed) {
  FixedPointBench b({QStringLiteral("SY_MDJ")});
  b.open(kHydrometerForm);
  typeHydrometerRecord(b);
  b.close();
  b.config(QStringLiteral("update MDJ_JZXS set MDJ_LA = 18.82 where MDJ_BH = 'M01' and PZBZ = 0"));
  b.config(QStringLiteral("update SNZXS set SHUI_DLNZXS = 1.10 where SHUI_WD = 20 and PZBZ = 0"));
  b.config(QStringLiteral("update TLBZJZ set TBZ_JZMDJJZ = 0.990 where TBZ_TLBZ = 2.7 and PZBZ = 0"));
  const auto passThroughGs = [](FixedPointBench& bench) {
    auto* gs = bench.form()->findChild<QLineEdit*>(QStringLiteral("edit1164"));
    ASSERT_NE(gs, nullptr);
    gs->setFocus();
    Q_EMIT gs->editingFinished();
  };

  const StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_TRUE(before.ok) << before.error.toStdString();
  b.open(kHydrometerForm);
  passThroughGs(b);
  b.next();
  b.close();
  const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
  EXPECT_EQ(StoredDifferences(before, after).join(QLatin1Char('\n')).toStdString(), "") << b.log().toStdString();

  b.open(kHydrometerForm);
  passThroughGs(b);
  b.edit("edit1166", "C9");
  b.close();
  for (const GradingDue& d : std::vector<GradingDue>{
           {"select count(*) from KeFenMDJ where SYBH = '1' and KFMDJ_LTBH = 'C9'", "1"},
           {"select KFMDJ_BZJZZ from KeFenMDJ where SYBH = '1'", "0.989"},
           {"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "13.79"},
           {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0708"},
           {"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "51.43"}})
    expectGradingDue(b, d);

  b.open(kHydrometerForm);
  b.click("button1144");
  b.close();
  for (const GradingDue& d : std::vector<GradingDue>{
           {"select KFMDJ_BZJZZ from KeFenMDJ where SYBH = '1'", "0.989"},
           {"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "14.79"},
           {"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 22", "15.27"},
           {"select KFMDJ_TLLJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 18", "15.92"},
           {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0765"},
           {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 22", "0.0550"},
           {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 18", "0.0397"},
           {"select KFMDJ_LTKJTZLBFS from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "51.43"}})
    expectGradingDue(b, d);
}

// The hydrometer taken out of the stored header by another copy: no
// reading can be computed from the header any more, so each keeps the
// results it holds, and the pane says which and why.
TEST(ParticleSizeResults, AReadingTheStoredHeaderCannotComputeKeepsItsResultsSaid) {
  FixedPointBench b({QStringLiteral("SY_MDJ")});
  b.open(kHydrometerForm);
  typeHydrometerRecord(b);
  b.close();
  b.frame().pane.clear();
  anotherCopyExecutes(b, QStringLiteral("update KeFenMDJ set KFMDJ_MDJBH = NULL where SYBH = '1'"));
  for (const GradingDue& d : std::vector<GradingDue>{
           {"select KFMDJ_TLZJ from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "0.0708"},
           {"select KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec where SYBH = '1' and KFMDJ_MDJDS = 25", "25.71"},
           {kHydrometerCurvePoints, "3"}})
    expectGradingDue(b, d);
  const QString kept = QStringLiteral(
      "颗分密度计: 试样ZK1-1沉降时间0.5min的读数无法按已保存的表头数据重新计算(颗分密度计窗口提示:请选择密度计编号!),"
      "该读数的计算结果保持原样,请检查!");
  EXPECT_TRUE(b.frame().pane.contains(kept)) << b.frame().pane.join(QLatin1Char('\n')).toStdString();
}
