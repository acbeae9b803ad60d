// The grading results follow the rows they rest on in the transaction that
// stores them, whoever stores them: the rows' percentages finer follow the
// retained masses and the header, the summary and the stored curve follow
// the percentages. Each case looks at the database through a connection of
// its own right after the form closed, before any form is opened again.
// Opening and closing a particle-size form with nothing typed changes
// nothing stored.
#include <gtest/gtest.h>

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
