// A result a form stores is a fixed point of the form's own compute: after
// any input is changed alone through the windows (a reading corrected or
// cleared, a header, apparatus or dimension value, a setting the formula
// reads, the other test's result the form copies, a chosen pressure or fit
// threshold) and the form closed or its specimen left, opening the form again
// and running its compute commands changes nothing stored.
//
// Each row of the sweep enters a worked case through the form (readings
// typed, never results, then the form's own compute commands), changes one
// input by one path, closes the form and opens it again, pictures every value
// the project database holds, runs the compute commands, closes the form and
// pictures the database again: any value that moved is named with its table,
// specimen, row and column. Rows whose hand computation is known also check
// the stored values against it. Every form of the registry that stores a
// result (a grid of it or its test's summary holds a computed column) has
// rows here, both entry modes, or is one of the exceptions with its reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <iostream>
#include <functional>
#include <vector>

#include "common/LabTests.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FixedPointBench.h"
#include "support/peda/FormWalk.h"
#include "support/peda/StoredSnapshot.h"

namespace {

using Bench = FixedPointBench;
using Step = std::function<void(Bench&)>;

const QString kZK11 = QStringLiteral("ZK1-1");
const QString kZK12 = QStringLiteral("ZK1-2");

// A worked case of a form: what the technician types into the form opened
// from its command, and the form's compute commands.
struct FpWorked {
  const char* id;          // names the rows in the test names
  FixedPointForm form;
  QStringList flags;       // the specimens' test flags beside the form's own
  Step setup;              // the configuration the case works with (may be empty)
  Step enter;              // the readings typed and computed, on the open form
  Step compute;            // the form's compute commands, on the open form
};

// A stored value the hand computation gives after the change: the first
// column of `sql`; a number is compared to the digits written ("22.50": to
// half a hundredth), "NULL" wants none.
struct FpDue {
  const char* sql;
  const char* value;
};

// One input changed alone by one path.
struct FpRow {
  const char* worked;      // the FpWorked it starts from
  const char* path;        // what is changed, how (a name for the test and its failure)
  Step change;             // on the open form; the bench closes every window after it
  std::vector<FpDue> due;  // the values the change must leave stored
  // The change types a result where the form lets it stand: the compute
  // recomputes it from the readings by design, so only the due values are
  // looked at, not the fixed point.
  bool typesResult = false;
};

// ---------------------------------------------------------------------------
// The worked cases.

void fpClick(Bench& b, const char* button) { b.click(QString::fromLatin1(button)); }
Step fpClicks(std::initializer_list<const char*> buttons) {
  const std::vector<const char*> list(buttons);
  return [list](Bench& b) {
    for (const char* button : list) fpClick(b, button);
  };
}

// A moisture result of ZK1-1 worked in the classic oven form: soil masses `wet` and `dry` typed, 计算.
void fpMoistureResult(Bench& b, const char* wet, const char* dry) {
  b.open({cmd::MoistureOven, 0});
  b.typeRow("HanShuiLvHGRec", FpAt::nth(kZK11, 1), {QStringLiteral("HSL_HG_ST=") + wet, QStringLiteral("HSL_HG_GT=") + dry});
  fpClick(b, "button1094");
  b.close();
}

// The triaxial stages of the worked cases: at 100, 200 and 300 kPa a specimen 3.91 cm across, 8.0 cm high,
// 200 g; consolidated by 5.0 cm3 drained and 0.2 cm settled; sheared at 80 (0.01 mm) axial with the ring
// reading 80, 100 and 120 (0.01 mm) and a pore pressure of 20 kPa, each reading ticked as its stage's failure
// point. `apparatus` is chosen first, the shear rate 0.08 mm/min typed.
void fpTriaxialStages(Bench& b, const char* apparatus, const char* shearTable, const QStringList& shearExtra) {
  b.choose("combo1102", QString::fromLatin1(apparatus));
  b.edit("edit1101", "0.08");
  const char* const pressures[] = {"100", "200", "300"};
  const char* const ring[] = {"80", "100", "120"};
  for (const char* p : pressures)
    b.typeRow("SanZouMiDu", FpAt::where("SZ_MD_WY", p),
              {"SZ_MD_SYZJS=3.91", "SZ_MD_SYZJZ=3.91", "SZ_MD_SYZJX=3.91", "SZ_MD_SYGD=8.0", "SZ_MD_STZL=200"});
  if (QLatin1String(shearTable) != QLatin1String("SanZouNgjNpsJq"))
    for (const char* p : pressures)
      b.typeRow("SanZouGjps", FpAt::where("SZ_GJPS_WY", p), {"SZ_GJPS_PSL=5.0", "SZ_GJPS_GJXCL=0.2"});
  for (int i = 0; i < 3; ++i) {
    b.typeRow(QString::fromLatin1(shearTable), FpAt::place(99),
              QStringList{QStringLiteral("SZ_JQ_WY=") + pressures[i], "SZ_JQ_ZXBX=80",
                          QStringLiteral("SZ_JQ_GHDS=") + ring[i]} +
                  shearExtra);
    b.tick(QString::fromLatin1(shearTable), FpAt::where("SZ_JQ_WY", pressures[i]), "SZ_JQ_SFFZ");
  }
  b.writeRow(QString::fromLatin1(shearTable));
}

// The single-line collapse readings of a 20 mm specimen (0.01 mm) at the six steps 25 … 200 kPa, under the
// pressure and after soaking: coefficients 0.010, 0.020, 0.040, 0.060, 0.100, 0.170.
void fpCollapseSteps(Bench& b) {
  const char* const readings[6][2] = {{"20", "40"}, {"40", "80"}, {"60", "140"}, {"80", "200"}, {"100", "300"}, {"120", "460"}};
  for (int i = 0; i < 6; ++i)
    b.typeRow("ShiXianSXQSYL", FpAt::place(i + 1),
              {QStringLiteral("SYDS=") + readings[i][0], QStringLiteral("SXDS=") + readings[i][1]});
}

// Instruments U1 (unsoaked) and S1 (soaked) deform 0.05 and 0.10 mm at every pressure of the double line.
void fpDoubleLineInstruments(Bench& b) {
  // The pressures of the series in use: 50, 100 and 200 kPa.
  b.config("update SXYLXL set SX_SFCY = 0 where SX_SJYL not in (50, 100, 200)");
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('U1', 0), ('S1', 0)");
  for (const char* p : {"50", "100", "200"})
    b.config("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('U1', ?, 0.05, 0), ('S1', ?, 0.10, 0)",
             {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble()});
}

const FpWorked kWorked[] = {
    // The standard oven moisture form: ZK1-1's two seeded rows, soil masses 30 and 25 g: 20.00 % each.
    {"moisture_standard",
     {cmd::MoistureOven, 1},
     {"SY_HSL"},
     {},
     [](Bench& b) {
       for (int n : {1, 2}) b.typeRow("HanShuiLvHGRec", FpAt::nth(kZK11, n), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The classic oven moisture form: tin T12 (15.2 g) weighed 45.2 and 40.2 g, 20.00 %; soil masses 30 and
    // 24 g, 25.00 %: 22.50 on average.
    {"moisture_classic",
     {cmd::MoistureOven, 0},
     {"SY_HSL"},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0)"); },
     [](Bench& b) {
       b.typeRow("HanShuiLvHGRec", FpAt::nth(kZK11, 1), {"HSL_HG_HH=T12", "HSL_HG_HZST=45.2", "HSL_HG_HZGT=40.2"});
       b.typeRow("HanShuiLvHGRec", FpAt::nth(kZK11, 2), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Specific gravity by pycnometer, standard form: bottle and water 150 g, dry soil 15 g, bottle, water
    // and soil 159.4 g, water 1.0: 2.68.
    {"gravity_standard",
     {cmd::GravityBottle, 1},
     {"SY_BZ"},
     {},
     [](Bench& b) {
       b.typeRow("BiZhongBZPRec", FpAt::nth(kZK11, 1),
                 {"BZ_BZP_YTBZ=1", "BZ_BZP_PZYT=150", "BZ_BZP_GT=15", "BZ_BZP_PZYTGT=159.4"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The same in the classic form.
    {"gravity_classic",
     {cmd::GravityBottle, 0},
     {"SY_BZ"},
     {},
     [](Bench& b) {
       b.typeRow("BiZhongBZPRec", FpAt::nth(kZK11, 1),
                 {"BZ_BZP_YTBZ=1", "BZ_BZP_PZYT=150", "BZ_BZP_GT=15", "BZ_BZP_PZYTGT=159.4"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Density by ring, classic form: ring R1 (40 g, 60 cm3) with soil 154 g: 1.90.
    {"density_classic",
     {cmd::DensityRing, 0},
     {"SY_MIDU"},
     [](Bench& b) { b.config("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 60, 0)"); },
     [](Bench& b) {
       b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=154"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Density by ring, standard form, beside a moisture result of 20.5 % (24.1 and 20 g): ring R1 with
    // soil 158.8 g, 1.98; the result proposed for the ring's moisture gives a dry density of 1.64.
    {"density_standard",
     {cmd::DensityRing, 1},
     {"SY_MIDU", "SY_HSL"},
     [](Bench& b) {
       b.config("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 60, 0)");
       fpMoistureResult(b, "24.1", "20");
     },
     [](Bench& b) {
       b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=158.8"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Organic matter by dichromate, K 1: soil 0.5 g, ferrous 0.2 mol/L, blank 0 to 25.5 mL, specimen 0 to
    // 15.5 mL: 1 × 0.2 × 10 × 0.3 × 1.724 / 0.5 = 2.07 %.
    {"dichromate",
     {cmd::OrganicDichromate, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("YouJiZhiHXRec", FpAt::nth(kZK11, 1),
                 {"YJZ_HX_TYZL=0.5", "YJZ_HX_LSYTND=0.2", "YJZ_HX_KBDDQ=0", "YJZ_HX_KBDDH=25.5", "YJZ_HX_SYDDQ=0",
                  "YJZ_HX_SYDDH=15.5"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Fine-fraction moisture: w 20 % (24 and 20 g in the moisture form), coarse groups 12.5 and 17.5 % in the
    // grading summary (P 30), wa 5: (20 - 1.5) / 0.7 = 26.43 %, read and computed.
    {"fine_moisture",
     {cmd::FineMoisture, -1},
     {"SY_HSL", "SY_HSLCJT"},
     [](Bench& b) {
       fpMoistureResult(b, "24", "20");
       b.project("insert into KeFen (GCSY, ZKBH, SYBH) select GCSY, ZKBH, SYBH from ShiYang where SYBH = '1' "
                 "and not exists (select 1 from KeFen k where k.GCSY = ShiYang.GCSY and k.ZKBH = ShiYang.ZKBH "
                 "and k.SYBH = ShiYang.SYBH)");
       b.project("update KeFen set KL_5 = 12.5, KL2 = 17.5 where SYBH = '1'");
     },
     fpClicks({"button1264", "button1263"}),
     fpClicks({"button1264", "button1263"})},
    // Quick entry: ZK1-1's liquid limit 35.2 and plastic limit 20.1: Ip 15.1.
    // Quick entry, the empirical formula table checked: ZK1-1's liquid limit 35.2 and plastic limit 20.1,
    // 计算塑性指数和比重: Ip 15.1.
    {"quick_entry",
     {cmd::QuickInput, -1},
     {"SY_JXHSL"},
     [](Bench&) { g_bFormulaTableChecked = true; },
     [](Bench& b) {
       b.typeRow("QuickInput", FpAt::nth(kZK11, 1), {"JXHS_YXZ=35.2", "JXHS_SXZ=20.1"});
       fpClick(b, "btn1301");
     },
     fpClicks({"btn1301"})},
    // ---- The forms mended on this branch, where the sweep found a fault.
    // Limits by the cone: depths 3, 8 and 18 mm at 20, 28 and 38 % (soil 12/10, 12.8/10, 13.8/10 g); the
    // curve refitted and stored: wL 30.62, wP 16.95 under the 10 mm rule.
    {"limits_cone",
     {cmd::LimitsCone, -1},
     {},
     {},
     [](Bench& b) {
       const char* const rows[3][3] = {{"3", "12", "10"}, {"8", "12.8", "10"}, {"18", "13.8", "10"}};
       for (const auto& r : rows)
         b.typeRow("JieXianLHCDRec", FpAt::place(99),
                   {QStringLiteral("LHCD_XCSD=") + r[0], QStringLiteral("LHCD_STZL=") + r[1],
                    QStringLiteral("LHCD_GTZL=") + r[2]});
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1207", "button1206"})},
    // Limits by the cup: 15 and 35 blows at 45 % and 38 % (tins of 15 g); the flow line refitted and stored.
    {"limits_cup",
     {cmd::LimitsCup, -1},
     {},
     {},
     [](Bench& b) {
       const char* const rows[2][3] = {{"15", "14.5", "10"}, {"35", "13.8", "10"}};
       for (const auto& r : rows)
         b.typeRow("JieXianDSYRec", FpAt::place(99),
                   {QStringLiteral("DSY_JS=") + r[0], "DSY_HZL=15", QStringLiteral("DSY_STZL=") + r[1],
                    QStringLiteral("DSY_GTZL=") + r[2]});
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1207", "button1206"})},
    // The plastic limit by thread rolling, both entry modes: tin T7 (15.0004 g) weighed 27.40 and 25.52 g,
    // and 26.93 and 25.08 g; 计算.
    {"limits_thread_classic",
     {cmd::LimitsThread, 0},
     {},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); },
     [](Bench& b) {
       b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 1), {"CT_HBH=T7", "CT_HZST=27.40", "CT_HZGT=25.52"});
       b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 2), {"CT_HBH=T7", "CT_HZST=26.93", "CT_HZGT=25.08"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    {"limits_thread_standard",
     {cmd::LimitsThread, 1},
     {},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); },
     [](Bench& b) {
       b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 1), {"CT_HBH=T7", "CT_HZST=27.40", "CT_HZGT=25.52"});
       fpClick(b, "button1311");
       b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 2), {"CT_HBH=T7", "CT_HZST=26.93", "CT_HZGT=25.08"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The liquid limit read directly, both entry modes: tin T7 weighed 38.00 and 30.60 g, and 36.41 and 30.12 g.
    {"limits_direct_classic",
     {cmd::LimitsDirect, 0},
     {},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); },
     [](Bench& b) {
       b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 1), {"ZJ_HBH=T7", "ZJ_HZST=38.00", "ZJ_HZGT=30.60"});
       b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 2), {"ZJ_HBH=T7", "ZJ_HZST=36.41", "ZJ_HZGT=30.12"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    {"limits_direct_standard",
     {cmd::LimitsDirect, 1},
     {},
     [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0)"); },
     [](Bench& b) {
       b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 1), {"ZJ_HBH=T7", "ZJ_HZST=38.00", "ZJ_HZGT=30.60"});
       fpClick(b, "button1311");
       b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 2), {"ZJ_HBH=T7", "ZJ_HZST=36.41", "ZJ_HZGT=30.12"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Sieving 500 g, 100 g of the soil finer than 2 mm fine-sieved, the retained masses largest sieve first;
    // 计算, the curve refitted and stored.
    {"grading_sieve",
     {cmd::GradingSieve, -1},
     {},
     {},
     [](Bench& b) {
       b.edit("edit1097", "500");
       b.edit("edit1098", "100");
       const char* const retained[] = {"0", "0", "50", "40", "60", "100", "10", "20", "30", "25"};
       for (int i = 0; i < 10; ++i) b.type("KeFenSXRec", FpAt::place(i + 1), "KFXS_SUMTZL", retained[i]);
       b.writeRow("KeFenSXRec");
       fpClick(b, "button1144");
       fpClick(b, "button1200");
       fpClick(b, "button1178");
     },
     fpClicks({"button1144", "button1200", "button1178"})},
    // The hydrometer: half the soil finer than 2 mm, Gs 2.70 with hydrometer M01, 50 g taken; the first reading
    // at 20 °C: 25, meniscus 1.0: 51.43 % of the soil taken.
    {"grading_hydrometer",
     {cmd::GradingHydrometer, -1},
     {},
     {},
     [](Bench& b) {
       b.choose("combo1147", "M01");
       b.edit("edit1107", "50");
       b.edit("edit1164", "2.70");
       b.edit("edit1169", "50");
       b.typeRow("KeFenMDJRec", FpAt::place(1), {"KFMDJ_XYWD=20", "KFMDJ_MDJDS=25", "KFMDJ_WYMJZZ=1.0"});
       fpClick(b, "button1144");
     },
     fpClicks({"button1144"})},
    // The pipette: 40 g taken, 80 % finer than 2 mm; beaker B01 (28.412 g) with the residue 28.824 g: 32.96 %.
    {"grading_pipette",
     {cmd::GradingPipette, -1},
     {},
     {},
     [](Bench& b) {
       b.edit("edit1169", "40");
       b.edit("edit1108", "80");
       b.typeRow("KeFenYYGRec", FpAt::place(1), {"KFYYG_BBH=B01", "KFYYG_BTZL=28.824"});
       fpClick(b, "button1144");
     },
     fpClicks({"button1144"})},
    // Relative density beside Gs 2.65, a density of 1.80 and a moisture of 20 % in their summaries: loosest
    // 1400 and 1420 g in 1000 cm3, densest 1600, 1610 and 1660 g; 计算: Dr 0.46.
    {"relative_density",
     {cmd::RelativeDensity, -1},
     {"SY_BZ", "SY_MIDU", "SY_HSL"},
     [](Bench& b) {
       b.project("update BiZhong set BZ_BZV = 2.65 where SYBH = '1'");
       b.project("update MiDu set MD_MDV = 1.80 where SYBH = '1'");
       b.project("update HanShuiLv set HSL_HSLV = 20 where SYBH = '1'");
     },
     [](Bench& b) {
       for (const char* m : {"1400", "1420"})
         b.typeRow("XDMinMiDu", FpAt::place(99), {"MINXDMD_SYTJ=1000", QStringLiteral("MINXDMD_SYZL=") + m});
       for (const char* m : {"1600", "1610", "1660"})
         b.typeRow("XDMaxMiDu", FpAt::place(99), {"MAXXDMD_SYTJ=1000", QStringLiteral("MAXXDMD_SYZL=") + m});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Consolidation on consolidometer T1 (0.100 mm at 100 kPa, 0.150 at 200), H0 20 mm, e0 0.8: the dial
    // readings 1.100 and 1.170 mm at 100 and 200 kPa; 计算.
    {"consolidation",
     {cmd::Consolidation, -1},
     {},
     [](Bench& b) {
       b.config("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 0, 0, 0), "
                "('T1', 100, 0.100, 0), ('T1', 200, 0.150, 0), ('T0', 0, 0, 0), ('T0', 3200, 0, 0)");
       b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T1', 0), ('T0', 0)");
     },
     [](Bench& b) {
       TypeConsolidationSteps(b);
       fpClick(b, "button1144");
     },
     fpClicks({"button1144"})},
    // The same with its e～p curve stored (成果入库 on the curve page).
    {"consolidation_curve",
     {cmd::Consolidation, -1},
     {},
     ConsolidometerT1,
     [](Bench& b) {
       TypeConsolidationSteps(b);
       fpClick(b, "button1144");
       fpClick(b, "button1206");
     },
     fpClicks({"button1144", "button1206"})},
    // The same with two moisture determinations on its moisture page, soil masses 30 and 25 g, 30 and 24 g:
    // 20.0 and 25.0 %, w 22.5.
    {"consolidation_moisture",
     {cmd::Consolidation, -1},
     {},
     ConsolidometerT1,
     [](Bench& b) {
       b.choose("combo1183", "T1");
       b.edit("edit1184", "20");
       b.type("GuJieRec1", FpAt::where("GJ_JYYL", "100"), "GJ_SYZBXL", "1.100");
       b.writeRow("GuJieRec1");
       b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
       b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
       b.writeRow("GuJieHSLRec");
       fpClick(b, "button1144");
     },
     fpClicks({"button1144"})},
    // The settlement rate of the 100 kPa step (consolidometer T1, H0 20 mm): six dial readings 0.320 … 0.760 mm;
    // 计算, refitted and stored.
    {"settlement_rate",
     {cmd::ConsolidationRate, -1},
     {},
     [](Bench& b) {
       b.config("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 100, 0.020, 0), "
                "('T1', 200, 0.030, 0)");
       b.project("insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
                 "100, -1, 0, 1 from ShiYang where SYBH = '1'");
       b.project("update GuJie set GJ_YQBH = 'T1', GJ_SYGD = 20 where SYBH = '1'");
     },
     [](Bench& b) {
       const char* const readings[] = {"0.320", "0.410", "0.520", "0.640", "0.720", "0.760"};
       for (int i = 0; i < 6; ++i) b.type("GuJieXSRec", FpAt::place(i + 1), "GJ_BXDS", readings[i]);
       b.writeRow("GuJieXSRec");
       fpClick(b, "button1263");
       fpClick(b, "button1206");
     },
     // 计算 lays the chart again; 成果入库 would store the drawing's construction points once more, whose last
     // digit follows the single-precision drawing rather than the readings.
     fpClicks({"button1263"})},
    // Direct shear: ring 1 (30 cm2) on box 1 (1.874 N/0.01mm) at 100 … 400 kPa, readings 40, 65, 90 and 110;
    // 计算, the line refitted and stored.
    {"direct_shear",
     {cmd::DirectShear, -1},
     {},
     {},
     [](Bench& b) {
       const char* const readings[] = {"40", "65", "90", "110"};
       for (int i = 0; i < 4; ++i)
         b.typeRow("ZhiJianRec", FpAt::place(i + 1), {"ZJ_HDH=1", QStringLiteral("ZJ_LLHDS=") + readings[i]});
       fpClick(b, "button1094");
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1207", "button1206"})},
    // Compaction in mould M9 (2000 g, 1000 cm3): five points of 1.93 … 2.16 g/cm3 wet, two tins each
    // (soil 112.0/100 g and so on); 计算, the curve stored.
    {"compaction",
     {cmd::Compaction, -1},
     {},
     [](Bench& b) { b.config("insert into JST (JST_TBH, JST_TZ, JST_TTJ, PZBZ) values ('M9', 2000, 1000, 0)"); },
     [](Bench& b) {
       const char* const mould[] = {"3930", "4160", "4090", "4110", "4040"};
       const char* const wet[5][2] = {{"112.0", "112.2"}, {"116.0", "116.2"}, {"114.0", "114.2"}, {"118.0", "118.2"},
                                      {"120.0", "120.2"}};
       for (int i = 0; i < 5; ++i) {
         b.typeRow("JsGmdRec", FpAt::place(99), {"JSGMD_TH=M9", QStringLiteral("JSGMD_TTZ=") + mould[i]});
         b.typeRow("JsHslRec", FpAt::place(99),
                   {QStringLiteral("JSHSL_ST1=") + wet[i][0], "JSHSL_GT1=100", QStringLiteral("JSHSL_ST2=") + wet[i][1],
                    "JSHSL_GT2=100"});
       }
       fpClick(b, "button1094");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1206"})},
    // Unconfined compression on apparatus WC02, the undisturbed specimen 8.00 cm high, C 1.50, 3.91/3.90/3.89 cm
    // across: four readings; 计 算, the curve stored.
    {"unconfined",
     {cmd::Unconfined, -1},
     {},
     {},
     [](Bench& b) {
       b.choose("combo1102", "WC02");
       const char* const dims[][2] = {{"edit1182", "8.00"}, {"edit1189", "1.50"}, {"edit1184", "3.91"},
                                      {"edit1186", "3.90"}, {"edit1101", "3.89"}};
       for (const auto& d : dims) b.edit(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]));
       const char* const readings[4][2] = {{"0.80", "20"}, {"1.60", "32"}, {"2.40", "38"}, {"3.20", "36"}};
       for (const auto& r : readings)
         b.typeRow("WuCeKangYaRec@0", FpAt::place(99),
                   {QStringLiteral("WC_ZXBX=") + r[0], QStringLiteral("WC_LLHDS=") + r[1]});
       fpClick(b, "button1094");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1206"})},
    // Falling head on BS01 (0.785 cm2), 4 cm high, 30 cm2: 150 to 120 cm in 600 s and 140 to 110 cm in 900 s at
    // 15.3 °C (k20 4.373E-05 and 3.151E-05); 计算平均值.
    {"permeability_falling",
     {cmd::PermeabilityFallingHead, -1},
     {},
     {},
     [](Bench& b) {
       b.choose("combo1102", "BS01");
       b.edit("edit1307", "4");
       b.edit("edit1306", "30");
       b.typeRow("ShenTouBST", FpAt::place(99),
                 {"SW=15.3", "KSST=150", "ZLST=120", "KSSJS=10", "KSSJF=0", "KSSJM=0", "ZLSJS=10", "ZLSJF=10", "ZLSJM=0"});
       b.typeRow("ShenTouBST", FpAt::place(99),
                 {"SW=15.3", "KSST=140", "ZLST=110", "KSSJS=23", "KSSJF=55", "ZLSJS=0", "ZLSJF=10"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Constant head on CS01 (78.5 cm2, taps 10 cm apart): levels 80.0/70.0/60.4 cm, 150 cm3 in 300 s at 15 °C;
    // 计算平均值: 7.364E-03. The laboratory has CS09 of 80 cm2 too.
    {"permeability_constant",
     {cmd::PermeabilityConstantHead, -1},
     {},
     [](Bench& b) { b.config("insert into CSTSYYQ (CST_YQBH, CST_SYMJ, CST_CYKJQ, PZBZ) values ('CS09', 80, 10.0, 0)"); },
     [](Bench& b) {
       b.typeRow("ShenTouCST", FpAt::place(99),
                 {"CYGSW1=80", "CYGSW2=70", "CYGSW3=60.4", "STSL=150", "KSSJS=10", "ZLSJS=10", "ZLSJF=5", "PJSW=15"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Rock compression of ZK1-1: two saturated determinations, 50 mm across, 80 and 84 kN; 计算.
    {"rock_compression",
     {cmd::RockCompression, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("YSDZKYRec", FpAt::nth(kZK11, 1), {"HSZT=饱和", "JMZJ=50", "PHHZ=80"});
       fpClick(b, "button1311");
       b.typeRow("YSDZKYRec", FpAt::nth(kZK11, 2), {"HSZT=饱和", "JMZJ=50", "PHHZ=84"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Organic matter by ignition: crucible 1 (23.1373 g) with soil 33.1373 g, after burning 32.9521 g; 计算.
    {"organic_ignition",
     {cmd::OrganicIgnition, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("YouJiZhiZSRec", FpAt::nth(kZK11, 1), {"YJZ_ZS_GGH=1", "YJZ_ZS_GGST=33.1373", "YJZ_ZS_GGGT=32.9521"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // ---- The forms of the other branches.
    // Triaxial CU with apparatus T1 (ring 1.5 N/0.01mm): at 100 kPa q = 80 × 1.5 × 10 / 11.7061 = 102.51 kPa
    // (axial strain 1.02 %), σ1 202.51; 计 算. The laboratory's T0 has no ring coefficient (0).
    {"triaxial_cu",
     {cmd::TriaxialCU, -1},
     {},
     [](Bench& b) { b.config("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0), ('T0', 0, 0)"); },
     [](Bench& b) {
       fpTriaxialStages(b, "T1", "SanZouGjNpsJq", {"SZ_JQ_KXSYL=20"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The same stages with apparatus SZ02 (4.018): q 274.59, 343.24 and 411.89 kPa; the curves refitted and
    // stored (成果入库): the total-stress envelope φ 14.8°, c 79.3 kPa.
    {"triaxial_cu_envelope",
     {cmd::TriaxialCU, -1},
     {},
     {},
     [](Bench& b) {
       fpTriaxialStages(b, "SZ02", "SanZouGjNpsJq", {"SZ_JQ_KXSYL=20"});
       fpClick(b, "button1094");
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1207", "button1206"})},
    // Triaxial UU and CD on the same stages with apparatus SZ01, computed and their curves stored. UU is
    // sheared at the specimen's own area, 12.0072 / (1 - 0.01) = 12.1285 cm2 at 100 kPa; CD at the consolidated
    // volume less the water drained in shear, (91.0575 - 0.85) / (7.8587 - 0.08) = 11.5968 cm2.
    {"triaxial_uu",
     {cmd::TriaxialUU, -1},
     {},
     {},
     [](Bench& b) {
       fpTriaxialStages(b, "SZ01", "SanZouNgjNpsJq", {});
       fpClick(b, "button1094");
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1207", "button1206"})},
    {"triaxial_cd",
     {cmd::TriaxialCD, -1},
     {},
     {},
     [](Bench& b) {
       fpTriaxialStages(b, "SZ01", "SanZouGjPsJq", {"SZ_JQ_JQPSL=0.85"});
       fpClick(b, "button1094");
       fpClick(b, "button1207");
       fpClick(b, "button1206");
     },
     fpClicks({"button1094", "button1207", "button1206"})},
    // Collapse by the single line: pressure 150 kPa and self-weight pressure 75 kPa, 计算: 0.100 and 0.040.
    {"collapse_single",
     {cmd::CollapseSingleLine, -1},
     {},
     {},
     [](Bench& b) {
       fpCollapseSteps(b);
       b.edit("edit1275", "150");
       b.edit("edit1278", "75");
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The same at 200 kPa: 0.170.
    {"collapse_single_200",
     {cmd::CollapseSingleLine, -1},
     {},
     {},
     [](Bench& b) {
       fpCollapseSteps(b);
       b.edit("edit1275", "200");
       b.edit("edit1278", "75");
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Collapse by the double line with the instruments U1 and S1, the steps at 50/100/200 kPa of the series
    // read 40/150, 70/260 and 110/380 (0.01 mm, 20 mm high), last soaked reading 360: coefficients 0.052, 0.089,
    // 0.125; pressure 100, 计算.
    {"collapse_double",
     {cmd::CollapseDoubleLine, -1},
     {},
     fpDoubleLineInstruments,
     [](Bench& b) {
       b.choose("combo1309", "U1");
       b.choose("combo1117", "S1");
       b.edit("edit1303", "360");
       const char* const steps[3][3] = {{"50", "40", "150"}, {"100", "70", "260"}, {"200", "110", "380"}};
       for (const auto& st : steps)
         b.typeRow("ShiXianSXQSYL", FpAt::where("SXYL", st[0]),
                   {QStringLiteral("SYDS=") + st[1], QStringLiteral("SXDS=") + st[2]});
       b.edit("edit1275", "100");
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // The collapse coefficient grids: ZK1-1 at 200 kPa read 100 and 136 (0.01 mm, 20 mm high): 0.018; the
    // self-weight coefficient under 150 kPa 95 and 120: 0.0125; leaching at 200 kPa 185 and 210: 0.0125.
    {"collapse_pressure_grid",
     {cmd::CollapsePressure, -1},
     {},
     {},
     [](Bench& b) { b.typeRow("ShiXianSXXS", FpAt::nth(kZK11, 1), {"SXYL=200", "SYDS=100", "SXDS=136"}); },
     [](Bench&) {}},
    {"collapse_self_weight_grid",
     {cmd::CollapseSelfWeight, -1},
     {},
     {},
     [](Bench& b) { b.typeRow("ShiXianZZXS", FpAt::nth(kZK11, 1), {"SXYL=150", "SYDS=95", "SXDS=120"}); },
     [](Bench&) {}},
    {"collapse_leaching_grid",
     {cmd::CollapseLeaching, -1},
     {},
     {},
     [](Bench& b) { b.typeRow("ShiXianRLXS", FpAt::nth(kZK11, 1), {"RLYL=200", "SXDS=185", "RLDS=210"}); },
     [](Bench&) {}},
    // The saturated self-weight pressure of ZK1-1's layer: 1.60 g/cm3, 15 %, 2.70, 5 m; 计算.
    {"saturated_pressure",
     {cmd::SaturatedSelfWeightPressure, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("ShiXianSXYL", FpAt::place(99), {"SYMD=1.60", "SYHSL=15", "SYBZ=2.70", "SYHD=5"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Free swell: ZK1-1 10 mL swelling to 13.0 and 13.6 mL (30 % and 36 %), 计算: 33.0 and 6.0.
    {"free_swell",
     {cmd::FreeSwell, -1},
     {},
     {},
     [](Bench& b) {
       b.typeRow("PengZhangTuZYPZL", FpAt::nth(kZK11, 1), {"CSTJ=10", "PZTJ=13.0"});
       fpClick(b, "button1311");
       b.typeRow("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), {"CSTJ=10", "PZTJ=13.6"});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Swelling under load at 25/50/100/200 kPa, readings 100/420, 120/400, 150/412, 160/300 (0.01 mm); 计算.
    {"loaded_swell",
     {cmd::LoadedSwell, -1},
     {},
     {},
     [](Bench& b) {
       const char* const readings[4][2] = {{"100", "420"}, {"120", "400"}, {"150", "412"}, {"160", "300"}};
       for (int i = 0; i < 4; ++i)
         b.typeRow("PengZhangTuYHZPZL", FpAt::place(i + 1),
                   {QStringLiteral("SYDS=") + readings[i][0], QStringLiteral("PZDS=") + readings[i][1]});
       fpClick(b, "button1094");
     },
     fpClicks({"button1094"})},
    // Swelling pressure: ZK1-1 balanced by 12 N on 30 cm2: 4.0 kPa.
    {"swell_pressure",
     {cmd::SwellPressure, -1},
     {},
     {},
     [](Bench& b) { b.typeRow("PengZhangTuPZL", FpAt::nth(kZK11, 1), {"PHHZ=12", "SYMJ=30"}); },
     [](Bench&) {}},
    // Shrinkage of a specimen with the initial dial reading 1.00 mm and 100 g of dry soil, fitted down to 20 %:
    // coefficient 0.30, limit 18.0; oven-dried 1.8 cm high, 5.6 cm across: volumetric shrinkage 26.1 %.
    {"shrinkage",
     {cmd::Shrinkage, -1},
     {},
     {},
     [](Bench& b) {
       const char* const dial[] = {"110", "140", "170", "200", "210", "212"};
       const char* const mass[] = {"135", "130", "125", "120", "115", "110"};
       for (int i = 0; i < 6; ++i)
         b.typeRow("ShouSuoRec", FpAt::place(99), {QStringLiteral("LBDS=") + dial[i], QStringLiteral("SYZL=") + mass[i]});
       b.edit("edit1274", "1.00");
       b.edit("edit1276", "100");
       b.edit("edit1180", "20");
       b.edit("edit1278", "1.8");
       b.edit("edit1280", "5.6");
       fpClick(b, "button1296");
       fpClick(b, "button1094");
     },
     fpClicks({"button1296", "button1094"})},
};

// ---------------------------------------------------------------------------
// The rows.

const QString kHGRec = QStringLiteral("HanShuiLvHGRec");

const std::vector<FpRow>& fpRows() {
  static const std::vector<FpRow> rows = {
      // Nothing changed: computing again after closing and opening keeps every value.
      {"moisture_standard", "nothing changed", [](Bench&) {}, {}},
      {"moisture_standard", "row 2 dry mass 25 to 24, closed",
       [](Bench& b) { b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24"); },
       {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
        {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "22.50"}}},
      {"moisture_classic", "nothing changed", [](Bench&) {}, {}},
      // The classic form writes the specimen it closes on.
      {"moisture_classic", "row 2 dry mass 24 to 25, closed",
       [](Bench& b) { b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25"); },
       {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"moisture_classic", "tin with dry soil cleared, specimen left",
       [](Bench& b) {
         b.clear(kHGRec, FpAt::nth(kZK11, 1), "HSL_HG_HZGT");
         b.next();
       },
       {{"select HSL_HG_GT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "NULL"},
        {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "NULL"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "25.00"}}},
      {"moisture_classic", "tin re-weighed in the tin table (16.2 g), row 1 unticked and ticked, closed",
       [](Bench& b) {
         b.config("update LVHE set LV_HEZHONG = 16.2 where LV_HEHAO = 'T12'");
         b.close();
         b.open({cmd::MoistureOven, 0});
         b.tick(kHGRec, FpAt::nth(kZK11, 1), "HSL_SFCY");
         b.tick(kHGRec, FpAt::nth(kZK11, 1), "HSL_SFCY");
       },
       {{"select HSL_HG_HZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "15.2"},
        {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"gravity_standard", "nothing changed", [](Bench&) {}, {}},
      {"gravity_standard", "bottle, water and soil 159.4 to 159.6, closed",
       [](Bench& b) { b.type("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PZYTGT", "159.6"); },
       {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.78"},
        {"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
      {"gravity_classic", "nothing changed", [](Bench&) {}, {}},
      {"gravity_classic", "dry soil mass cleared, specimen left",
       [](Bench& b) {
         b.clear("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_GT");
         b.next();
       },
       {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "NULL"},
        {"select BZ_BZV from BiZhong where SYBH = '1'", "NULL"}}},
      {"density_classic", "nothing changed", [](Bench&) {}, {}},
      {"density_classic", "ring with wet soil cleared, specimen left",
       [](Bench& b) {
         b.clear("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HSTZ");
         b.next();
       },
       {{"select MD_HD_SMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "NULL"},
        {"select MD_MDV from MiDu where SYBH = '1'", "NULL"}}},
      {"density_standard", "nothing changed", [](Bench&) {}, {}},
      {"density_standard", "the moisture result corrected to 23.0 % in the moisture form",
       [](Bench& b) {
         b.close();
         fpMoistureResult(b, "24.6", "20");
       },
       {{"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1", "23.0"},
        {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "1.61"}}},
      {"dichromate", "nothing changed", [](Bench&) {}, {}},
      {"dichromate", "oxidation correction K 1 to 1.1, closed", [](Bench& b) { b.edit("edit1278", "1.1"); },
       {{"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.28"},
        {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.28"}}},
      {"fine_moisture", "nothing changed", [](Bench&) {}, {}},
      {"fine_moisture", "the moisture result corrected to 24 % in the moisture form",
       [](Bench& b) {
         b.close();
         fpMoistureResult(b, "24.8", "20");
       },
       {{"select CJTHSL from HanShuiLvCJTRec where SYBH = '1'", "32.14"}}},
      {"quick_entry", "nothing changed", [](Bench&) {}, {}},
      // ---- The forms mended on this branch, where the sweep found a fault.
      {"limits_cone", "nothing changed", [](Bench&) {}, {}},
      {"limits_cone", "the wettest wet soil mass 13.8 to 14.0 g, closed",
       [](Bench& b) { b.type("JieXianLHCDRec", FpAt::nth(kZK11, 3), "LHCD_STZL", "14.0"); }, {}},
      {"limits_cone", "a dry soil mass cleared, closed",
       [](Bench& b) { b.clear("JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_GTZL"); }, {}},
      {"limits_cone", "the 17 mm rule chosen on the record page, closed", [](Bench& b) { b.click("radio1126"); },
       {{"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "37.21"}}},
      {"limits_cone", "a determination left out of the average, closed",
       [](Bench& b) { b.tick("JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_SYCY"); }, {}},
      {"limits_cup", "nothing changed", [](Bench&) {}, {}},
      {"limits_cup", "35 blows corrected to 30, closed",
       [](Bench& b) { b.type("JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_JS", "30"); }, {}},
      {"limits_thread_classic", "nothing changed", [](Bench&) {}, {}},
      {"limits_thread_classic", "a tin with dry soil 25.08 to 25.00 g, closed",
       [](Bench& b) { b.type("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT", "25.00"); }, {}},
      {"limits_thread_standard", "nothing changed", [](Bench&) {}, {}},
      {"limits_thread_standard", "a tin with dry soil 25.08 to 25.00 g, closed",
       [](Bench& b) { b.type("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT", "25.00"); }, {}},
      {"limits_direct_classic", "nothing changed", [](Bench&) {}, {}},
      {"limits_direct_classic", "a tin with dry soil 30.12 to 30.00 g, closed",
       [](Bench& b) { b.type("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT", "30.00"); }, {}},
      {"limits_direct_standard", "nothing changed", [](Bench&) {}, {}},
      {"limits_direct_standard", "a tin with dry soil 30.12 to 30.00 g, closed",
       [](Bench& b) { b.type("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT", "30.00"); }, {}},
      {"grading_sieve", "nothing changed", [](Bench&) {}, {}},
      {"grading_sieve", "the total mass 500 to 520 g, closed", [](Bench& b) { b.edit("edit1097", "520"); }, {}},
      {"grading_sieve", "the fine-sieved mass 100 to 110 g, closed", [](Bench& b) { b.edit("edit1098", "110"); }, {}},
      {"grading_sieve", "the 5 mm sieve's mass 60 to 70 g, closed",
       [](Bench& b) { b.type("KeFenSXRec", FpAt::place(5), "KFXS_SUMTZL", "70"); }, {}},
      {"grading_sieve", "the 0.25 mm sieve's mass cleared, closed",
       [](Bench& b) { b.clear("KeFenSXRec", FpAt::place(9), "KFXS_SUMTZL"); }, {}},
      {"grading_hydrometer", "nothing changed", [](Bench&) {}, {}},
      {"grading_hydrometer", "the mass taken 50 to 40 g, closed", [](Bench& b) { b.edit("edit1169", "40"); }, {}},
      {"grading_hydrometer", "Gs 2.70 to 2.65, closed", [](Bench& b) { b.edit("edit1164", "2.65"); }, {}},
      {"grading_hydrometer", "the first reading 25 to 23, closed",
       [](Bench& b) { b.type("KeFenMDJRec", FpAt::place(1), "KFMDJ_MDJDS", "23"); }, {}},
      {"grading_pipette", "nothing changed", [](Bench&) {}, {}},
      {"grading_pipette", "the share finer than 2 mm 80 to 60 %, closed", [](Bench& b) { b.edit("edit1108", "60"); }, {}},
      {"grading_pipette", "the beaker with residue 28.824 to 28.800 g, closed",
       [](Bench& b) { b.type("KeFenYYGRec", FpAt::place(1), "KFYYG_BTZL", "28.800"); }, {}},
      {"relative_density", "nothing changed", [](Bench&) {}, {}},
      {"relative_density", "a loosest mass 1420 to 1440 g, closed",
       [](Bench& b) { b.type("XDMinMiDu", FpAt::place(2), "MINXDMD_SYZL", "1440"); }, {}},
      {"relative_density", "the natural density corrected to 1.70 in the density summary",
       [](Bench& b) {
         b.close();
         b.open({cmd::DensitySummary, -1});
         b.type("MiDu", FpAt::nth(kZK11, 1), "MD_MDV", "1.70");
       },
       // ρd 1.70 / 1.20 = 1.42: Dr 1.62 × (1.42 - 1.41) / (1.42 × 0.21).
       {{"select XDMD_XDMDZ from XDMiDu where SYBH = '1'", "0.05"}}},
      {"relative_density", "Gs corrected to 2.70 in the gravity summary",
       [](Bench& b) {
         b.close();
         b.open({cmd::GravitySummary, -1});
         b.type("BiZhong", FpAt::nth(kZK11, 1), "BZ_BZV", "2.70");
       },
       // e_min 2.70 / 1.62 - 1, e_max 2.70 / 1.41 - 1.
       {{"select XDMD_MINKXB from XDMiDu where SYBH = '1'", "0.67"},
        {"select XDMD_MAXKXB from XDMiDu where SYBH = '1'", "0.91"}}},
      {"consolidation", "nothing changed", [](Bench&) {}, {}},
      {"consolidation", "H0 20 to 19 mm, closed", [](Bench& b) { b.edit("edit1184", "19"); }, {}},
      {"consolidation", "the 200 kPa reading 1.170 to 1.200 mm, closed",
       [](Bench& b) { b.type("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.200"); }, {}},
      {"consolidation", "consolidometer T1 to T0, closed", [](Bench& b) { b.choose("combo1183", "T0"); }, {}},
      {"settlement_rate", "nothing changed", [](Bench&) {}, {}},
      {"settlement_rate", "the fourth reading 0.640 to 0.600 mm, closed",
       [](Bench& b) { b.type("GuJieXSRec", FpAt::place(4), "GJ_BXDS", "0.600"); },
       // The chart laid again through the readings as 计算 lays it: t90 1.76 min.
       {{"select GJ_T90 from GuJieRec1 where SYBH = '1'", "1.76"},
        {"select GJ_GJXS90 from GuJieRec1 where SYBH = '1'", "0.00763"},
        {"select GJ_T90CV1 from GuJie where SYBH = '1'", "0.00763"}}},
      {"direct_shear", "nothing changed", [](Bench&) {}, {}},
      {"direct_shear", "the 300 kPa reading 90 to 95, closed",
       [](Bench& b) { b.type("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "95"); }, {}},
      {"direct_shear", "the 400 kPa ring 1 to 2, closed",
       [](Bench& b) { b.type("ZhiJianRec", FpAt::place(4), "ZJ_HDH", "2"); }, {}},
      {"direct_shear", "the 200 kPa reading cleared, closed",
       [](Bench& b) { b.clear("ZhiJianRec", FpAt::place(2), "ZJ_LLHDS"); }, {}},
      {"compaction", "nothing changed", [](Bench&) {}, {}},
      {"compaction", "the fourth mould with soil 4110 to 4150 g, closed",
       [](Bench& b) { b.type("JsGmdRec", FpAt::place(4), "JSGMD_TTZ", "4150"); }, {}},
      {"compaction", "the second point's first tin 116.0 to 117.0 g, closed",
       [](Bench& b) { b.type("JsHslRec", FpAt::place(2), "JSHSL_ST1", "117.0"); }, {}},
      {"unconfined", "nothing changed", [](Bench&) {}, {}},
      {"unconfined", "the height 8.00 to 7.50 cm, closed", [](Bench& b) { b.edit("edit1182", "7.50"); }, {}},
      {"unconfined", "the ring coefficient 1.50 to 1.60, closed", [](Bench& b) { b.edit("edit1189", "1.60"); }, {}},
      {"unconfined", "the third ring reading 38 to 40, closed",
       [](Bench& b) { b.type("WuCeKangYaRec@0", FpAt::place(3), "WC_LLHDS", "40"); }, {}},
      {"permeability_falling", "nothing changed", [](Bench&) {}, {}},
      {"permeability_falling", "the height 4 to 5 cm, closed", [](Bench& b) { b.edit("edit1307", "5"); },
       {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "5.466E-05"},
        {"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 2", "3.939E-05"}}},
      {"permeability_falling", "the area 30 to 32 cm2, closed", [](Bench& b) { b.edit("edit1306", "32"); }, {}},
      {"permeability_falling", "the final head 120 to 115 cm, closed",
       [](Bench& b) { b.type("ShenTouBST", FpAt::place(1), "ZLST", "115"); }, {}},
      {"permeability_falling", "apparatus BS01 to BS03 (0.503 cm2), closed",
       [](Bench& b) { b.choose("combo1102", "BS03"); }, {}},
      {"permeability_constant", "nothing changed", [](Bench&) {}, {}},
      {"permeability_constant", "the water passed 150 to 170 cm3, closed",
       [](Bench& b) { b.type("ShenTouCST", FpAt::place(1), "STSL", "170"); }, {}},
      {"permeability_constant", "apparatus CS01 to CS09 (80 cm2), closed", [](Bench& b) { b.choose("combo1102", "CS09"); },
       {{"select STXS20 from ShenTouCST where SYBH = '1' and SYXH = 1", "7.226E-03"}}},
      {"rock_compression", "nothing changed", [](Bench&) {}, {}},
      {"rock_compression", "the second load 84 to 90 kN, closed",
       [](Bench& b) { b.type("YSDZKYRec", FpAt::nth(kZK11, 2), "PHHZ", "90"); }, {}},
      {"organic_ignition", "nothing changed", [](Bench&) {}, {}},
      {"organic_ignition", "after burning 32.9521 to 32.9000 g, closed",
       [](Bench& b) { b.type("YouJiZhiZSRec", FpAt::nth(kZK11, 1), "YJZ_ZS_GGGT", "32.9000"); }, {}},
      // ---- The forms of the other branches.
      {"triaxial_cu", "nothing changed", [](Bench&) {}, {}},
      {"triaxial_cu", "apparatus SZ01 (3.952) chosen, specimen left",
       [](Bench& b) {
         b.choose("combo1102", "SZ01");
         b.next();
       },
       {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "270.08"}}},
      {"triaxial_cu", "specimen height 8.0 to 7.0 cm at 100 kPa, specimen left",
       [](Bench& b) {
         b.type("SanZouMiDu", FpAt::where("SZ_MD_WY", "100"), "SZ_MD_SYGD", "7.0");
         b.next();
       },
       {{"select SZ_JQ_ZXYB from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "1.17"},
        {"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.90"}}},
      {"triaxial_cu", "deviator 150 typed at 100 kPa, specimen left",
       [](Bench& b) {
         b.type("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "100"), "SZ_JQ_YLC", "150");
         b.next();
       },
       {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "150.00"},
        {"select SZ_JQ_DYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "250.00"},
        {"select SZ_JQ_YXDYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "230.00"}},
       true},
      {"triaxial_cu", "apparatus T0 of ring coefficient 0 chosen, 计 算, closed",
       [](Bench& b) {
         b.choose("combo1102", "T0");
         fpClick(b, "button1094");
       },
       {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.51"},
        {"select SZ_JQ_DYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "202.51"}}},
      {"triaxial_cu_envelope", "nothing changed", [](Bench&) {}, {}},
      {"triaxial_cu_envelope", "ring reading at 300 kPa 120 to 100 on the record page, closed",
       [](Bench& b) { b.type("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
       {{"select SZ_GJBPSJ from SanZhou where SYBH = '1'", "0.0"},
        {"select SZ_GJBPSL from SanZhou where SYBH = '1'", "171.6"}}},
      {"triaxial_uu", "nothing changed", [](Bench&) {}, {}},
      {"triaxial_uu", "apparatus SZ02 (4.018) chosen, specimen left",
       [](Bench& b) {
         b.choose("combo1102", "SZ02");
         b.next();
       },
       {{"select SZ_JQ_YLC from SanZouNgjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "265.03"}}},
      {"triaxial_uu", "ring reading at 300 kPa 120 to 100 on the record page, closed",
       [](Bench& b) { b.type("SanZouNgjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
       {{"select SZ_JQ_YLC from SanZouNgjNpsJq where SYBH = '1' and SZ_JQ_WY = 300", "325.84"}}},
      {"triaxial_cd", "nothing changed", [](Bench&) {}, {}},
      {"triaxial_cd", "apparatus SZ02 (4.018) chosen, specimen left",
       [](Bench& b) {
         b.choose("combo1102", "SZ02");
         b.next();
       },
       {{"select SZ_JQ_YLC from SanZouGjPsJq where SYBH = '1' and SZ_JQ_WY = 100", "277.18"}}},
      {"triaxial_cd", "ring reading at 300 kPa 120 to 100 on the record page, closed",
       [](Bench& b) { b.type("SanZouGjPsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
       {{"select SZ_JQ_YLC from SanZouGjPsJq where SYBH = '1' and SZ_JQ_WY = 300", "340.78"}}},
      {"collapse_single", "nothing changed", [](Bench&) {}, {}},
      {"collapse_single", "pressure 150 to 200 and self-weight pressure 75 to 100 typed, closed",
       [](Bench& b) {
         b.edit("edit1275", "200");
         b.edit("edit1278", "100");
       },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.170"},
        {"select SX_ZZXS from ShiXian where SYBH = '1'", "0.060"}}},
      {"collapse_single_200", "the 200 kPa reading after soaking corrected 460 to 360 on a later day",
       [](Bench& b) { b.type("ShiXianSXQSYL", FpAt::place(6), "SXDS", "360"); },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.120"}}},
      {"collapse_double", "nothing changed", [](Bench&) {}, {}},
      {"collapse_double", "pressure 100 to 200 typed, closed", [](Bench& b) { b.edit("edit1275", "200"); },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.125"}}},
      {"collapse_double", "instruments U1 and S1 changed to GJ01 and GJ02, closed",
       [](Bench& b) {
         b.choose("combo1309", "GJ01");
         b.choose("combo1117", "GJ02");
       },
       {{"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 50", "0.055"},
        {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 100", "0.090"},
        {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 200", "0.125"}}},
      {"collapse_pressure_grid", "nothing changed", [](Bench&) {}, {}},
      {"collapse_pressure_grid", "reading after soaking 136 to 140, closed",
       [](Bench& b) { b.type("ShiXianSXXS", FpAt::nth(kZK11, 1), "SXDS", "140"); },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.020"}}},
      {"collapse_self_weight_grid", "nothing changed", [](Bench&) {}, {}},
      {"collapse_leaching_grid", "nothing changed", [](Bench&) {}, {}},
      {"saturated_pressure", "nothing changed", [](Bench&) {}, {}},
      {"saturated_pressure", "layer thickness 5 to 6 m, closed",
       [](Bench& b) { b.type("ShiXianSXYL", FpAt::place(1), "SYHD", "6"); }, {}},
      {"free_swell", "nothing changed", [](Bench&) {}, {}},
      {"free_swell", "second volume 13.6 to 14.6 mL, closed",
       [](Bench& b) { b.type("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "PZTJ", "14.6"); },
       {{"select ZYPZL from PengZhangTu where SYBH = '1'", "38.0"},
        {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", "16.0"}}},
      {"loaded_swell", "nothing changed", [](Bench&) {}, {}},
      {"loaded_swell", "reading after swelling at 100 kPa 412 to 402, closed",
       [](Bench& b) { b.type("PengZhangTuYHZPZL", FpAt::place(3), "PZDS", "402"); }, {}},
      {"swell_pressure", "nothing changed", [](Bench&) {}, {}},
      {"swell_pressure", "balancing load 12 to 15 N, closed",
       [](Bench& b) { b.type("PengZhangTuPZL", FpAt::nth(kZK11, 1), "PHHZ", "15"); },
       {{"select PZ_PZL from PengZhangTu where SYBH = '1'", "5.0"}}},
      {"shrinkage", "nothing changed", [](Bench&) {}, {}},
      {"shrinkage", "oven-dried height 1.8 to 1.9 cm, closed", [](Bench& b) { b.edit("edit1278", "1.9"); },
       {{"select SS_TSL from PengZhangTu where SYBH = '1'", "22.0"}}},
      {"shrinkage", "fit threshold 20 to 15 %, closed", [](Bench& b) { b.edit("edit1180", "15"); },
       {{"select SS_SSXS from PengZhangTu where SYBH = '1'", "0.26"},
        {"select SS_SX from PengZhangTu where SYBH = '1'", "16.2"}}},
      {"quick_entry", "liquid limit 35.2 to 40.1, closed",
       [](Bench& b) { b.type("QuickInput", FpAt::nth(kZK11, 1), "JXHS_YXZ", "40.1"); },
       {{"select JXHS_SXZS from JieXianHanShuiLv where SYBH = '1'", "20.0"}}},
      // ---- The grid's other edit paths: a reading pasted over, rows pasted after the last, rows deleted,
      // a row's edit undone, the fill-down bar answered, a determination left out of the average.
      {"moisture_standard", "row 2 dry mass 24 pasted over 25, closed",
       [](Bench& b) { b.paste(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24"); },
       {{"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "25.00"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
        {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}}},
      {"moisture_standard", "row 2 dry mass 24 typed, the row's edit undone, closed",
       [](Bench& b) {
         b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
         b.undo();
       },
       {{"select HSL_HG_GT from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "25"},
        {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "20.00"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"}}},
      // Row 2 selected, then ZK1-2's row: the cursor ends on ZK1-2.
      {"moisture_standard", "row 2 dry mass 24 typed and written, then row 2 and ZK1-2's row deleted, closed",
       [](Bench& b) {
         b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
         b.writeRow(kHGRec);
         b.close();
         b.open({cmd::MoistureOven, 1});
         b.deleteRows(kHGRec, {FpAt::nth(kZK11, 2), FpAt::nth(kZK12, 1)});
       },
       {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "1"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_PXC from HanShuiLv where SYBH = '1'", "NULL"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"moisture_standard", "row 2 left out of the average, closed",
       [](Bench& b) {
         b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
         b.writeRow(kHGRec);
         b.close();
         b.open({cmd::MoistureOven, 1});
         b.tick(kHGRec, FpAt::nth(kZK11, 2), "HSL_SFCY");
       },
       {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"moisture_classic", "row 2 dry mass 25 pasted over 24, closed",
       [](Bench& b) { b.paste(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25"); },
       {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      // A third determination, soil masses 36 and 30 g: 20.00 %, (20 + 25 + 20) / 3 on average.
      {"moisture_classic", "a determination pasted after the last, closed",
       [](Bench& b) { b.pasteRows(kHGRec, {{"SYXH=3", "HSL_HG_ST=36", "HSL_HG_GT=30"}}); },
       {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "3"},
        {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and HSL_HG_GT = 30", "20.00"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "21.67"}}},
      {"moisture_classic", "row 2 deleted, closed", [](Bench& b) { b.deleteRows(kHGRec, {FpAt::nth(kZK11, 2)}); },
       {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "1"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"moisture_classic", "row 2 left out of the average, specimen left",
       [](Bench& b) {
         b.tick(kHGRec, FpAt::nth(kZK11, 2), "HSL_SFCY");
         b.next();
       },
       {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
        {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
      {"moisture_classic", "row 2 dry mass 25 typed, the row's edit undone, closed",
       [](Bench& b) {
         b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25");
         b.undo();
       },
       {{"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "25.00"},
        {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"}}},
      {"gravity_classic", "bottle, water and soil 159.6 pasted over 159.4, closed",
       [](Bench& b) { b.paste("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PZYTGT", "159.6"); },
       {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.78"},
        {"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
      // (160 - 40) / 60.
      {"density_classic", "ring with wet soil 160 pasted over 154, specimen left",
       [](Bench& b) {
         b.paste("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HSTZ", "160");
         b.next();
       },
       {{"select MD_HD_SMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "2.00"},
        {"select MD_MDV from MiDu where SYBH = '1'", "2.00"}}},
      {"density_standard", "the determination left out of the average, closed",
       [](Bench& b) { b.tick("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_SYCY"); },
       {{"select MD_MDV from MiDu where SYBH = '1'", "NULL"}}},
      // A second determination typed without its ferrous concentration (specimen to 16.5 mL); the first's 0.2
      // retyped as 0.25 and filled down: 0.25 × 10 × 0.3 × 1.724 / 0.5 = 2.59 and 0.25 × 9 × … = 2.33.
      {"dichromate", "a concentration 0.25 typed and filled down into the empty cells below, closed",
       [](Bench& b) {
         b.click("button1311");
         b.typeRow("YouJiZhiHXRec", FpAt::nth(kZK11, 2),
                   {"YJZ_HX_TYZL=0.5", "YJZ_HX_KBDDQ=0", "YJZ_HX_KBDDH=25.5", "YJZ_HX_SYDDQ=0", "YJZ_HX_SYDDH=16.5"});
         b.type("YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_LSYTND", "0.25");
         b.writeRow("YouJiZhiHXRec");
         b.fillDown();
       },
       {{"select YJZ_HX_LSYTND from YouJiZhiHXRec where SYBH = '1' and SYXH = 2", "0.25"},
        {"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.59"},
        {"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 2", "2.33"},
        {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.46"}}},
      {"limits_cone", "a determination deleted, closed",
       [](Bench& b) { b.deleteRows("JieXianLHCDRec", {FpAt::nth(kZK11, 2)}); },
       {{"select count(*) from JieXianLHCDRec where SYBH = '1'", "2"}}},
      {"limits_cone", "a determination pasted after the last, closed",
       [](Bench& b) { b.pasteRows("JieXianLHCDRec", {{"SYXH=4", "LHCD_SYCY=-1", "LHCD_XCSD=12", "LHCD_STZL=13.2", "LHCD_GTZL=10"}}); },
       {{"select count(*) from JieXianLHCDRec where SYBH = '1'", "4"}}},
      {"limits_cup", "the 35 blows' wet soil 13.9 pasted over 13.8, closed",
       [](Bench& b) { b.paste("JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_STZL", "13.9"); },
       {{"select DSY_STZL from JieXianDSYRec where SYBH = '1' and SYXH = 2", "13.9"}}},
      {"limits_thread_classic", "a determination left out of the average, closed",
       [](Bench& b) { b.tick("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_SYCY"); },
       // 1.88 / 10.5196 alone.
       {{"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
      {"limits_thread_standard", "a determination deleted, closed",
       [](Bench& b) { b.deleteRows("JieXianCTRec", {FpAt::nth(kZK11, 2)}); },
       {{"select count(*) from JieXianCTRec where SYBH = '1'", "1"},
        {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
      {"limits_direct_classic", "a determination deleted, closed",
       [](Bench& b) { b.deleteRows("JieXianZJRec", {FpAt::nth(kZK11, 2)}); },
       // 7.40 / 15.5996 alone.
       {{"select count(*) from JieXianZJRec where SYBH = '1'", "1"},
        {"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "47.44"}}},
      {"grading_sieve", "the 5 mm sieve's mass 70 pasted over 60, closed",
       [](Bench& b) { b.paste("KeFenSXRec", FpAt::place(5), "KFXS_SUMTZL", "70"); },
       {{"select count(*) from KeFenSXRec where SYBH = '1' and KFXS_SUMTZL = 70", "1"}}},
      {"consolidation", "the 200 kPa reading 1.200 pasted over 1.170, closed",
       [](Bench& b) { b.paste("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.200"); },
       {{"select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"}}},
      {"direct_shear", "the 400 kPa row deleted, closed",
       [](Bench& b) { b.deleteRows("ZhiJianRec", {FpAt::place(4)}); },
       {{"select count(*) from ZhiJianRec where SYBH = '1' and ZJ_LLHDS is not null", "3"}}},
      {"direct_shear", "the 300 kPa reading 95 pasted over 90, closed",
       [](Bench& b) { b.paste("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "95"); },
       {{"select count(*) from ZhiJianRec where SYBH = '1' and ZJ_LLHDS = 95", "1"}}},
      {"compaction", "the fifth point deleted, closed",
       [](Bench& b) {
         b.deleteRows("JsGmdRec", {FpAt::place(5)});
         b.deleteRows("JsHslRec", {FpAt::place(5)});
       },
       {{"select count(*) from JsGmdRec where SYBH = '1'", "4"}}},
      {"compaction", "the fourth mould with soil 4150 pasted over 4110 g, closed",
       [](Bench& b) { b.paste("JsGmdRec", FpAt::place(4), "JSGMD_TTZ", "4150"); },
       {{"select count(*) from JsGmdRec where SYBH = '1' and JSGMD_TTZ = 4150", "1"}}},
      {"triaxial_cu_envelope", "ring reading at 300 kPa 100 pasted over 120 on the record page, closed",
       [](Bench& b) { b.paste("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
       {{"select SZ_GJBPSJ from SanZhou where SYBH = '1'", "0.0"},
        {"select SZ_GJBPSL from SanZhou where SYBH = '1'", "171.6"}}},
      {"triaxial_uu", "the 300 kPa shear row deleted, closed",
       [](Bench& b) { b.deleteRows("SanZouNgjNpsJq", {FpAt::where("SZ_JQ_WY", "300")}); },
       {{"select count(*) from SanZouNgjNpsJq where SYBH = '1'", "2"}}},
      {"collapse_pressure_grid", "reading after soaking 140 pasted over 136, closed",
       [](Bench& b) { b.paste("ShiXianSXXS", FpAt::nth(kZK11, 1), "SXDS", "140"); },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.020"}}},
      {"collapse_pressure_grid", "the row deleted, closed",
       [](Bench& b) { b.deleteRows("ShiXianSXXS", {FpAt::nth(kZK11, 1)}); },
       {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "NULL"}}},
      {"collapse_self_weight_grid", "the row deleted, closed",
       [](Bench& b) { b.deleteRows("ShiXianZZXS", {FpAt::nth(kZK11, 1)}); },
       {{"select SX_ZZXS from ShiXian where SYBH = '1'", "NULL"}}},
      // (215 - 185) × 0.01 / 20.
      {"collapse_leaching_grid", "reading after leaching 215 pasted over 210, closed",
       [](Bench& b) { b.paste("ShiXianRLXS", FpAt::nth(kZK11, 1), "RLDS", "215"); },
       {{"select RLXS from ShiXianRLXS where SYBH = '1'", "0.015"}}},
      {"free_swell", "second volume 14.6 pasted over 13.6, closed",
       [](Bench& b) { b.paste("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "PZTJ", "14.6"); },
       {{"select ZYPZL from PengZhangTu where SYBH = '1'", "38.0"},
        {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", "16.0"}}},
      {"free_swell", "the second determination deleted, closed",
       [](Bench& b) { b.deleteRows("PengZhangTuZYPZL", {FpAt::nth(kZK11, 2)}); },
       {{"select ZYPZL from PengZhangTu where SYBH = '1'", "30.0"}}},
      {"free_swell", "the second determination left out of the average, closed",
       [](Bench& b) { b.tick("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "SFCY"); },
       {{"select ZYPZL from PengZhangTu where SYBH = '1'", "30.0"}}},
      {"relative_density", "the second loosest determination deleted, closed",
       [](Bench& b) { b.deleteRows("XDMinMiDu", {FpAt::place(2)}); },
       {{"select count(*) from XDMinMiDu where SYBH = '1'", "1"}}},
      {"unconfined", "the fourth reading deleted, closed",
       [](Bench& b) { b.deleteRows("WuCeKangYaRec@0", {FpAt::place(4)}); },
       {{"select count(*) from WuCeKangYaRec where SYBH = '1' and WC_LLHDS is not null", "3"}}},
      {"triaxial_cu_envelope", "the 300 kPa shear row deleted on the record page, closed",
       [](Bench& b) { b.deleteRows("SanZouGjNpsJq", {FpAt::where("SZ_JQ_WY", "300")}); },
       {{"select count(*) from SanZouGjNpsJq where SYBH = '1'", "2"}}},
      {"permeability_falling", "the second determination deleted, closed",
       [](Bench& b) { b.deleteRows("ShenTouBST", {FpAt::place(2)}); },
       {{"select count(*) from ShenTouBST where SYBH = '1'", "1"},
        {"select STXS from ShenTou where SYBH = '1'", "4.373E-05"}}},
      {"loaded_swell", "the 200 kPa row deleted, closed",
       [](Bench& b) { b.deleteRows("PengZhangTuYHZPZL", {FpAt::place(4)}); },
       {{"select count(*) from PengZhangTuYHZPZL where SYBH = '1' and PZDS is not null", "3"}}},
      {"swell_pressure", "the row deleted, closed",
       [](Bench& b) { b.deleteRows("PengZhangTuPZL", {FpAt::nth(kZK11, 1)}); },
       {{"select PZ_PZL from PengZhangTu where SYBH = '1'", "NULL"}}},
      {"settlement_rate", "the sixth reading deleted, closed",
       [](Bench& b) { b.deleteRows("GuJieXSRec", {FpAt::place(6)}); },
       {{"select count(*) from GuJieXSRec where SYBH = '1' and GJ_BXDS is not null", "5"}}},
      {"rock_compression", "the second determination deleted, closed",
       [](Bench& b) { b.deleteRows("YSDZKYRec", {FpAt::nth(kZK11, 2)}); },
       {{"select count(*) from YSDZKYRec where SYBH = '1'", "1"}}},
      {"consolidation", "the 100 kPa step deleted, closed",
       [](Bench& b) { b.deleteRows("GuJieRec1", {FpAt::where("GJ_JYYL", "100")}); },
       {{"select count(*) from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0"}}},
      {"consolidation_moisture", "nothing changed", [](Bench&) {}, {}},
      {"consolidation_moisture", "the second moisture determination deleted, closed",
       [](Bench& b) { b.deleteRows("GuJieHSLRec", {FpAt::place(2)}); },
       {{"select count(*) from GuJieHSLRec where SYBH = '1'", "1"}, {"select GJ_HSL from GuJie where SYBH = '1'", "20.0"}}},
      {"consolidation_curve", "nothing changed", [](Bench&) {}, {}},
      {"consolidation_curve", "the 100 kPa step deleted, closed",
       [](Bench& b) { b.deleteRows("GuJieRec1", {FpAt::where("GJ_JYYL", "100")}); },
       // The curve redrawn from 0 to 200 kPa through e 0.800 and 0.708: a1-2 (0.800 - 0.708) / 0.2, kept with it.
       {{"select count(*) from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0"},
        {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.46"},
        {"select GJ_ES1_2 from GuJie where SYBH = '1'", "3.91"},
        {"select GJ_PX from GuJie where SYBH = '1'", "0.00000,2.00000"}}},
      {"collapse_single", "the 150 kPa step deleted, closed",
       [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "150")}); },
       // Read off the curve through 100 and 200 kPa.
       {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 150", "0"},
        {"select SX_SXXS from ShiXian where SYBH = '1'", "0.114"},
        {"select SX_QSYL from ShiXian where SYBH = '1'", "41"}}},
      {"collapse_single_200", "the 200 kPa step deleted, closed",
       [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "200")}); },
       // No step reaches 200 kPa any more.
       {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 200", "0"},
        {"select SX_SXXS200 from ShiXian where SYBH = '1'", "NULL"}}},
      {"collapse_double", "the 100 kPa step deleted, closed",
       [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "100")}); },
       // Read off the curve through 50 and 200 kPa.
       {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 100", "0"},
        {"select SX_SXXS from ShiXian where SYBH = '1'", "0.079"},
        {"select SX_QSYL from ShiXian where SYBH = '1'", "8"}}},
  };
  return rows;
}

// ---------------------------------------------------------------------------
// The run of a row.

const FpWorked* fpWorked(const char* id) {
  for (const FpWorked& w : kWorked)
    if (QLatin1String(w.id) == QLatin1String(id)) return &w;
  return nullptr;
}

QString fpRowName(const FpRow& r) { return QStringLiteral("%1: %2").arg(QLatin1String(r.worked), QString::fromUtf8(r.path)); }

// Whether a stored value is the due one, to the digits the due value is written with.
bool fpMatches(const QVariant& stored, const QString& due) {
  if (due == QLatin1String("NULL")) return stored.isNull() || stored.toString().trimmed().isEmpty();
  bool number = false;
  const double d = due.toDouble(&number);
  if (!number) return stored.toString() == due;
  bool ok = false;
  const double s = stored.toString().toDouble(&ok);
  if (stored.isNull() || !ok) return false;
  const qsizetype dot = due.indexOf(QLatin1Char('.'));
  const int decimals = dot < 0 ? 0 : int(due.size() - dot - 1);
  return std::abs(s - d) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

class FixedPointSweep : public ::testing::TestWithParam<int> {};

// Forms of the registry that store no result of their own although a grid
// they show holds a computed column, each with its reason.
struct FpException {
  const char* formClass;
  const char* reason;
};
const FpException kExceptions[] = {
    {"CDlgGrid",
     "the generic table form: on a test's summary it shows what the test's forms store and keeps a value typed "
     "over it as typed; it computes nothing from readings"},
};

// Whether the sweep has a row for the form.
bool fpHasRow(const FixedPointForm& f) {
  for (const FpRow& r : fpRows())
    if (const FpWorked* w = fpWorked(r.worked); w && w->form.command == f.command && w->form.mode == f.mode)
      return true;
  return false;
}

}  // namespace

TEST_P(FixedPointSweep, StoredResultsAreAFixedPointOfTheFormsCompute) {
  const FpRow& row = fpRows().at(size_t(GetParam()));
  const QString name = fpRowName(row);
  const FpWorked* w = fpWorked(row.worked);
  ASSERT_NE(w, nullptr) << row.worked;
  QStringList flags = w->flags;
  if (const cmd::Command* c = cmd::findCommand(w->form.command); c && !c->flag.isEmpty()) flags << c->flag;
  Bench b(flags);
  if (w->setup) w->setup(b);
  b.note(QStringLiteral("-- the worked case"));
  const StoredSnapshot empty = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_NE(b.open(w->form), nullptr);
  w->enter(b);
  b.close();
  // FIXED_POINT_DUMP shows what the worked case stored, to write a row's due values by.
  if (qEnvironmentVariableIsSet("FIXED_POINT_DUMP"))
    std::cout << name.toStdString() << ": the worked case stored\n  "
              << StoredRowsMade(empty, TakeStoredSnapshot(b.projectDbPath())).join(QStringLiteral("\n  ")).toStdString()
              << "\n";
  b.note(QStringLiteral("-- the change: ") + QString::fromUtf8(row.path));
  ASSERT_NE(b.open(w->form), nullptr);
  row.change(b);
  b.close();
  // The form opened again and closed, as the technician comes back to it: the
  // database as it then holds, what its record, summary and curve sheet carry.
  ASSERT_NE(b.open(w->form), nullptr);
  b.close();
  const StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_TRUE(before.ok) << before.error.toStdString();
  // FIXED_POINT_DUMP_AFTER shows what the project holds after the change, the form opened again and closed.
  if (qEnvironmentVariableIsSet("FIXED_POINT_DUMP_AFTER"))
    std::cout << name.toStdString() << ": after the change\n  "
              << StoredRowsMade(empty, before).join(QStringLiteral("\n  ")).toStdString() << "\n";
  QStringList wrong;
  for (const FpDue& d : row.due) {
    const QVariant v = b.projectValue(QString::fromUtf8(d.sql));
    if (!fpMatches(v, QString::fromUtf8(d.value)))
      wrong << QStringLiteral("%1 gives %2, due %3").arg(QString::fromUtf8(d.sql), StoredText(v), QString::fromUtf8(d.value));
  }
  b.note(QStringLiteral("-- opened again and computed"));
  ASSERT_NE(b.open(w->form), nullptr);
  w->compute(b);
  // FIXED_POINT_PICTURES names a folder for a picture of each row's window after its compute.
  if (const QString dir = qEnvironmentVariable("FIXED_POINT_PICTURES"); !dir.isEmpty())
    b.frame().frame.grab().save(QDir(dir).filePath(QStringLiteral("%1.png").arg(GetParam())));
  b.close();
  const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
  ASSERT_TRUE(after.ok) << after.error.toStdString();
  // FIXED_POINT_LOG shows every step of the row, what the pane said and the boxes shown.
  if (qEnvironmentVariableIsSet("FIXED_POINT_LOG")) std::cout << b.log().toStdString() << "\n";
  QStringList moved = row.typesResult ? QStringList() : StoredDifferences(before, after);
  // A test date the program fills in where none was typed is no result.
  moved.removeIf([](const QString& line) { return line.contains(QLatin1String("SYDATE: NULL → ")); });
  EXPECT_TRUE(moved.isEmpty()) << name.toStdString() << ": the form's compute moved stored values\n  "
                               << moved.join(QStringLiteral("\n  ")).toStdString() << "\n"
                               << b.log().toStdString();
  EXPECT_TRUE(wrong.isEmpty()) << name.toStdString() << ": stored after the change\n  "
                               << wrong.join(QStringLiteral("\n  ")).toStdString() << "\n"
                               << b.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPath, FixedPointSweep, ::testing::Range(0, int(fpRows().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           QString n = fpRowName(fpRows().at(size_t(info.param)));
                           n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                           return std::to_string(info.param) + "_" + n.toStdString();
                         });

// Every form of the registry that stores a result has rows in the sweep, in
// each of its entry modes, or is an exception with its reason. A form stores
// a result when it is a form of a test of the catalogue, or a grid it shows
// (its test's summary table included) holds a column the dictionary marks
// as computed.
TEST(FixedPointSweepCoverage, EveryFormThatStoresAResultHasItsRows) {
  QStringList flags = labtest::AllFlags();
  Bench b(flags);
  QSet<QString> computed;
  {
    CADORecordset rs(&formHost().ConfigDb());
    ASSERT_TRUE(rs.Open(QStringLiteral("select distinct lower(ZD_INTABLE) from ZIDUANROLE where ZD_ROLE = 'computed'")));
    for (; !rs.IsEOF(); rs.MoveNext()) computed << rs.GetFieldValue(0).toString();
  }
  ASSERT_FALSE(computed.isEmpty());
  int forms = 0;
  QSet<QString> used;  // the exceptions some form needed
  for (const cmd::Command& c : cmd::commands()) {
    if (c.formClass.isEmpty() || c.rule == cmd::Rule::NoHandler) continue;
    QList<int> modes{-1};
    if (!c.modeKey.isEmpty() && EntryModeOf(c.modeKey)) modes = {0, 1};
    for (int mode : modes) {
      const FixedPointForm f{c.id, mode};
      // A command whose window is no form of the program's (project maintenance) has no grid to look at.
      CPEDAFormView* form = OpenFormOfCase(b.frame().frame, {c.id, mode}, WalkEvents::RunQueued);
      if (!form) {
        b.close();
        continue;
      }
      ++forms;
      const QString cls = QString::fromLatin1(form->metaObject()->className());
      QSet<QString> tables;
      ShowEveryTab(form, [&] { ForEachShownGrid(form, [&](CTestGridCtrl* g) { tables << g->m_strTable.toLower(); }); });
      for (const labtest::Test& t : labtest::Tests())
        for (const labtest::Form& tf : t.forms)
          if (tf.command == c.id) tables << t.summaryTable.toLower();
      b.close();
      QStringList storing;
      for (const QString& t : tables)
        if (computed.contains(t)) storing << t;
      // Every form of a test in the catalogue stores the test's results (in
      // its summary, whose columns take typing, when in no grid of its own).
      if (labtest::FindForm(c.id) && storing.isEmpty()) storing << QStringLiteral("its test's summary");
      if (storing.isEmpty()) continue;
      bool excepted = false;
      for (const FpException& e : kExceptions)
        if (cls == QLatin1String(e.formClass)) {
          excepted = true;
          used << cls;
        }
      EXPECT_TRUE(excepted || fpHasRow(f)) << "form " << cls.toStdString() << " (" << c.text.toStdString()
                                           << (mode < 0 ? "" : mode ? ", standard" : ", classic")
                                           << ") stores results in " << storing.join(QStringLiteral(", ")).toStdString()
                                           << " and has no row in the fixed-point sweep";
    }
  }
  EXPECT_GT(forms, 30);
  for (const FpException& e : kExceptions)
    EXPECT_TRUE(used.contains(QLatin1String(e.formClass))) << "the exception of " << e.formClass << " is no longer needed";
}

// Every row runs on a worked case of the sweep.
TEST(FixedPointSweepCoverage, EveryRowHasItsWorkedCase) {
  for (const FpRow& r : fpRows()) EXPECT_NE(fpWorked(r.worked), nullptr) << r.worked;
}
