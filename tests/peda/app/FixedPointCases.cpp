// The fixed-point proof's table (FixedPointCases.h): the forms, their worked
// cases and rows; the rows awaiting their area's rule; the inputs without a
// row and the forms without a case, each with its reason.
#include "peda/app/FixedPointCases.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/StoredResults.h"
#include "peda/interface/InterfaceImporter.h"
#include "peda/project/CTabRow.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/EventWait.h"

namespace {

using Bench = FixedPointBench;

// The specimen most cases work on, addressed by its caption: borehole ZK1 and specimen number 1,
// which fpSpecimenFile writes as two separate elements into an import file. The checking queries
// find the same specimen by SYBH = '1' alone, so they count on the project holding no second
// borehole with a specimen numbered 1; otherwise a query would meet the rows of both.
const QString kZK11 = QStringLiteral("ZK1-1");
// A neighbour of ZK1-1, needed where a step has to touch two specimens at once: the standard
// moisture case deletes a row of each, so that the cursor ends on this one while the result to be
// corrected belongs to ZK1-1.
const QString kZK12 = QStringLiteral("ZK1-2");
// The table behind the rows of both oven moisture forms, held as a QString for the calls that
// drive the grid. The lists of varied inputs, the input names of the rows and the SQL texts spell
// the same name out as a literal, so a renamed table has to be changed in those places too.
const QString kHGRec = QStringLiteral("HanShuiLvHGRec");

// Widgets are addressed by identifiers such as button1094, which are plain ASCII, so the Latin-1
// conversion loses nothing. A Chinese caption would be garbled by it: text of that kind has to go
// through fromUtf8, as the tab captions in fpConfigWindow do.
void fpClick(Bench& b, const char* button) { b.click(QString::fromLatin1(button)); }
// Packs a row of button presses into a step that can be stored in the table and run later, in the
// order given. The order matters where one button builds on another: button1094, button1207,
// button1206 computes, refits and then stores. An empty list would give a step that presses
// nothing.
FpStep fpClicks(std::initializer_list<const char*> buttons) {
  // The list is copied because the array behind an initializer_list ends with the call that made
  // it, while the returned step runs long afterwards. Only the pointers are copied, so the names
  // themselves must outlive the table; string literals do.
  const std::vector<const char*> list(buttons);
  // The vector is captured by value, so each copy of the step carries its own list of buttons and
  // no step depends on a local of this function once it has returned.
  return [list](Bench& b) {
    for (const char* button : list) fpClick(b, button);
  };
}

// A moisture result of ZK1-1 worked in the classic oven form: soil masses `wet` and `dry` typed, 计算.
void fpMoistureResult(Bench& b, const char* wet, const char* dry) {
  // Opens the moisture form itself and closes it again, so it must be called while no other form
  // is in use: from a case's set-up step, or from a row marked Outside. The moisture is (wet -
  // dry) / dry, so 24 and 20 give 20 %, 24.1 gives 20.5 %, 24.8 gives 24 %. With one row typed,
  // the specimen's average is that row's own value.
  b.open({cmd::MoistureOven, 0});
  // Row 1 is typed in both uses, so a second call for the same specimen overwrites the first
  // masses instead of adding a determination. That is how the Outside rows correct a moisture
  // result: 24.8 over 24 turns 20 % into 24 %, not into the average of both.
  b.typeRow(kHGRec, FpAt::nth(kZK11, 1), {QStringLiteral("HSL_HG_ST=") + wet, QStringLiteral("HSL_HG_GT=") + dry});
  fpClick(b, "button1094");
  b.close();
}

}  // namespace

// ---------------------------------------------------------------------------
// The rows awaiting their area's rule: each fails until the results of its
// area are worked out where their inputs are stored (and nothing else moves
// them). When an area's rules are in, its entry goes: a row listed here that
// passes fails the proof, so the list never says more than is still true.

const std::vector<FpAwaiting>& FpAwaitingRules() {
  // The lists of all the areas named here are empty, so at present no row is excused and each row
  // of FpForms has to pass. The areas "collapse" and "swell", which FpForms also uses, have no
  // entry at all. The vector is built at the first call and shared by later ones.
  static const std::vector<FpAwaiting> list = {
      {"physical",
       {
       }},
      {"consolidation",
       {
       }},
      {"limits",
       {
       }},
      {"grading",
       {
       }},
      {"strength",
       {
       }},
      {"triaxial",
       {
       }},
  };
  // The reference is to the function's own static, so it stays valid until the program ends and
  // callers may keep it, or pointers into it, without copying.
  return list;
}

// ---------------------------------------------------------------------------
// Inputs without a row, forms without a case.

const std::vector<FpUncovered>& FpUncoveredInputs() {
  // An entry names the form's class, the table and column, the kind of change it excuses, and the
  // reason. The refused boxes are excused for clearing alone: their corrections do have rows, such
  // as edit1097 (KLTYZL) and edit1098 (KFXS_XSFTZL) in the sieve case. Values that take no typing
  // need two entries, one for Corrected and one for Cleared, since neither change can be made to
  // them.
  static const std::vector<FpUncovered> list = {
      // Values of a test the form keeps: an empty box is refused with a box and the value stays.
      {"CDlgKFSX", "KeFen", "KLTYZL", FpPath::Cleared,
       "the total mass sieved: an empty box is refused, the mass stays"},
      {"CDlgKFSX", "KeFen", "KFXS_XSFTZL", FpPath::Cleared,
       "the mass fine-sieved: an empty box is refused, the mass stays"},
      {"CDlgKFMDJ", "KeFenMDJ", "KFMDJ_LJ2HL", FpPath::Cleared, "the share finer than 2 mm: an empty box is refused"},
      {"CDlgKFMDJ", "KeFenMDJ", "KFMDJ_LJ2ZL", FpPath::Cleared, "the mass taken: an empty box is refused"},
      {"CDlgKFMDJ", "KeFenMDJ", "KFMDJ_TLBZ", FpPath::Cleared,
       "the specific gravity of the grains: an empty box is refused"},
      {"CDlgKFMDJ", "KeFenMDJ", "KFMDJ_FSJJZZ", FpPath::Cleared,
       "the dispersant's correction: an empty box is refused"},
      {"CDlgKFYYG", "KeFenYYG", "KFYYG_LJ2HL", FpPath::Cleared, "the share finer than 2 mm: an empty box is refused"},
      {"CDlgKFYYG", "KeFenYYG", "KFYYG_LJ2ZL", FpPath::Cleared, "the mass taken: an empty box is refused"},
      {"CDlgKFYYG", "KeFenYYG", "KFYYG_XGTJ", FpPath::Cleared, "the pipette's volume: an empty box is refused"},
      // The consolidation moisture page takes a tin's mass from the tin table only.
      {"CDlgGJ", "GuJieHSLRec", "HSL_HG_HZ", FpPath::Corrected,
       "the tin's mass comes from the tin table only: it takes no typing"},
      {"CDlgGJ", "GuJieHSLRec", "HSL_HG_HZ", FpPath::Cleared,
       "the tin's mass comes from the tin table only: it takes no typing"},
      {"CDlgGJ", "GuJieRec1", "GJ_GJXS", FpPath::Corrected,
       "the step's coefficient of consolidation is the settlement-rate form's result shown here: it takes no typing"},
      {"CDlgGJ", "GuJieRec1", "GJ_GJXS", FpPath::Cleared,
       "the step's coefficient of consolidation is the settlement-rate form's result shown here: it takes no typing"},
      // Numbers the form gives every row.
      {"CDlgKFSX", "KeFenSXRec", "KFXS_SH", FpPath::Corrected,
       "the sieve's number comes with the set of sieves chosen; it takes no typing"},
      {"CDlgKFSX", "KeFenSXRec", "KFXS_SH", FpPath::Cleared,
       "the sieve's number comes with the set of sieves chosen; it takes no typing"},
  };
  // Shared static storage, as in FpAwaitingRules: callers get a reference that stays good for the
  // whole run. When an input listed here gains a row in FpForms, its entry for that kind of change
  // has to be taken out by hand, because the two tables are not linked in this code.
  return list;
}

// Names the forms that are left out of FpForms altogether, by class, with the reason. The
// exemption is for a form that works out nothing from readings; a form that computes needs a case
// in FpForms instead of a line here.
const std::vector<FpFormException>& FpFormsWithoutCases() {
  // The class name is given as text, spelled like the class names in FpUncoveredInputs. The
  // summaries this form shows are still exercised from the other side: the relative density case
  // opens the density and gravity summaries and types a corrected value there.
  static const std::vector<FpFormException> list = {
      {"CDlgGrid",
       "the generic table form: on a test's summary it shows what the test's forms store and keeps a value typed "
       "over it as typed; it computes nothing from readings"},
  };
  return list;
}

// ---------------------------------------------------------------------------
// The table.

namespace {

// The configuration the physical cases work with: tins T12 (15.2 g) and T13,
// rings R1 (40 g, 60 cm3) and R2, bottle S1 with its water at 20 °C.
void fpPhysicalTables(Bench& b) {
  // Each table gets two rows: the one a case works with and a second of another mass, so that a
  // number corrected in a reading still finds a table entry. Changing tin T12 to T13 moves the
  // tare from 15.2 to 16.0 g and the moisture from 5.0 / 25.0 = 20.00 % to 5.0 / 24.2 = 20.66 %.
  b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T13', 16.0, 0)");
  // A ring brings two values, mass and volume, and both enter the density: R1 with 154 g gives
  // (154 - 40) / 60 = 1.90. R2 differs in mass alone, so a change of R1 to R2 gives (154 - 42) /
  // 60 = 1.87. Ring R9 of the typed rows must stay out of this table, or its typed mass would no
  // longer be the one that counts.
  b.config("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 60, 0), ('R2', 42, 60, 0)");
  // The empty bottle's mass and the mass of the bottle filled with water are kept in two tables:
  // BZP has a row for each bottle, BZPYT below a row for each bottle and temperature. A bottle
  // added for a new case needs both, at the temperature the case types.
  b.config("insert into BZP (BZP_BH, BZP_ZL, PZBZ) values ('S1', 35.127, 0), ('S2', 34.978, 0)");
  b.config(
      "insert into BZPYT (BZPYT_PH, BZPYT_WD, BZPYT_ZL, PZBZ) values ('S1', 20, 134.892, 0), ('S2', 20, 135.101, 0)");
  // This is an update and not an insert, so it relies on the configuration already holding a water
  // row for 20 °C; without one it would change nothing and report no error. The value enters the
  // result as a factor: for bottle S1, 15 / 5.642 = 2.659, times 0.9982 gives 2.654, stored as
  // 2.65.
  b.config("update SHUIBZ set SBZ_SHUIBZ = 0.9982 where SBZ_SHUIWD = 20 and PZBZ = 0");
}

// The tin rows of the oven moisture cases: tin T12 weighed 45.2 and 40.2 g
// (20.00 %); tin S9, not in the tin table, 15.0 g typed, weighed 45.0 and
// 39.0 g (25.00 %): 22.50 on average.
void fpMoistureTins(Bench& b) {
  // T12 is typed by its number alone, so its tare has to come from the tin table; fpPhysicalTables
  // must therefore have run before. With the two weighings this gives (45.2 - 40.2) / (40.2 -
  // 15.2). Both entry modes use this function, and neither needs a row added first.
  b.typeRow(kHGRec, FpAt::nth(kZK11, 1), {"HSL_HG_HH=T12", "HSL_HG_HZST=45.2", "HSL_HG_HZGT=40.2"});
  // S9 is the other way a tare arrives: the number is unknown to the table and the mass 15.0 g is
  // typed beside it, giving (45.0 - 39.0) / (39.0 - 15.0). Having one row of each kind lets the
  // varied inputs change a tin's number in row 1 and a typed tare in row 2.
  b.typeRow(kHGRec, FpAt::nth(kZK11, 2), {"HSL_HG_HH=S9", "HSL_HG_HZ=15.0", "HSL_HG_HZST=45.0", "HSL_HG_HZGT=39.0"});
  // One press after both rows are typed, so the average 22.50 and the difference 5.00 are made
  // from the complete pair.
  fpClick(b, "button1094");
}

// What both tin cases must find stored: the average (20.00 + 25.00) / 2 and the difference 25.00 -
// 20.00. Like the QStrings above it is an object of this file, copied when FpForms builds its
// table, so the first call of FpForms has to come after this file's statics are constructed, not
// from another file's static initialiser.
const std::vector<FpDue> kFpMoistureTinsStore = {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                                                 {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}};

// Every reading of the tin rows varied: the tin of row 1 (in the table), the
// mass of row 2's tin (not in it).
std::vector<FpVary> fpMoistureTinVary() {
  // The new values are chosen so that the result visibly moves. Starting from 20.00 and 25.00:
  // ticking row 1 leaves 25.00 alone; T13 makes row 1 20.66; a tare of 14.0 makes row 2 6 / 25 =
  // 24.00; 46.2 makes row 1 6 / 25 = 24.00; 40.0 makes row 2 5 / 25 = 20.00. A tick has no text,
  // hence the nullptr.
  return {{"HanShuiLvHGRec", FpAt::nth(kZK11, 1), "HSL_SFCY", nullptr, FpVary::Tick},
          {"HanShuiLvHGRec", FpAt::nth(kZK11, 1), "HSL_HG_HH", "T13", FpVary::CorrectClear},
          {"HanShuiLvHGRec", FpAt::nth(kZK11, 2), "HSL_HG_HZ", "14.0", FpVary::CorrectClear},
          {"HanShuiLvHGRec", FpAt::nth(kZK11, 1), "HSL_HG_HZST", "46.2", FpVary::CorrectClear},
          {"HanShuiLvHGRec", FpAt::nth(kZK11, 2), "HSL_HG_HZGT", "40.0", FpVary::All}};
}

// Two ring rows of ZK1-1: ring R1 with soil 154 g (1.90); ring R9, not in the
// ring table, 41 g and 60 cm3 typed, with soil 155 g (1.90).
void fpDensityRings(Bench& b) {
  // Ring R1 is typed by number, its 40 g and 60 cm3 coming from the ring table: 114 / 60 = 1.90.
  // The ring table must have been filled by fpPhysicalTables or the row has neither mass nor
  // volume to work with.
  b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=154"});
  // The numbers are picked so that this row also gives 114 / 60 = 1.90, from (155 - 41). With two
  // equal densities the average stays 1.90 when the first reading is cleared, so a row can tell
  // that row 1's own result went while the average still stands on row 2.
  b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 2), {"MD_HD_HDH=R9", "MD_HD_HDZL=41", "MD_HD_SYTJ=60", "MD_HD_HSTZ=155"});
  fpClick(b, "button1094");
}

std::vector<FpVary> fpDensityRingVary() {
  // Values that move the 1.90 of one row at a time: R2 gives 112 / 60 = 1.87, a ring mass of 42 g
  // gives 113 / 60 = 1.88, a volume of 50 cm3 gives 114 / 50 = 2.28, and 160 g of ring and soil
  // gives 120 / 60 = 2.00. The ring's number is varied in the row found in the table, its mass and
  // volume in the row where they were typed.
  return {{"MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_SYCY", nullptr, FpVary::Tick},
          {"MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HDH", "R2", FpVary::CorrectClear},
          {"MiDuHDRec", FpAt::nth(kZK11, 2), "MD_HD_HDZL", "42", FpVary::CorrectClear},
          {"MiDuHDRec", FpAt::nth(kZK11, 2), "MD_HD_SYTJ", "50", FpVary::CorrectClear},
          {"MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HSTZ", "160", FpVary::All}};
}

// Two bottle rows of ZK1-1: bottle S1 at 20 °C (35.127 g, with water 134.892
// g, water 0.9982) with 15 g of dry soil, 144.25 g with water and soil
// (2.65); bottle P9, not in the table, 35.0 g, with water 135.0 g, water 1.0
// typed, 15 g, 144.4 g (2.68).
void fpGravityBottles(Bench& b, bool standard) {
  // The result is the dry soil over the water it displaces, times the water's value at that
  // temperature: 15 / (134.892 + 15 - 144.25) = 15 / 5.642 = 2.659, times 0.9982 gives 2.65. The
  // bottle's own 35.127 g does not enter this sum, as the dry soil is typed directly.
  b.typeRow("BiZhongBZPRec", FpAt::nth(kZK11, 1),
            {"BZ_BZP_PH=S1", "BZ_BZP_WD=20", "BZ_BZP_GT=15", "BZ_BZP_PZYTGT=144.25"});
  // The standard form makes one row for a specimen, so the second determination needs a row added
  // with button1311 before nth(kZK11, 2) can be reached. The classic form takes a further row
  // without it, which is why the two cases share this function and differ in the flag.
  if (standard) fpClick(b, "button1311");
  // The second bottle is in neither bottle table, so its mass, its mass with water and the water
  // value are all typed: 15 / (135.0 + 15 - 144.4) = 15 / 5.6 = 2.68. These typed cells are what
  // the varied inputs change in row 2.
  b.typeRow("BiZhongBZPRec", FpAt::nth(kZK11, 2),
            {"BZ_BZP_PH=P9", "BZ_BZP_WD=20", "BZ_BZP_ZL=35.0", "BZ_BZP_PZYT=135.0", "BZ_BZP_YTBZ=1.0", "BZ_BZP_GT=15",
             "BZ_BZP_PZYTGT=144.4"});
  // Pressed after both rows are in, so the specimen's average is made from the two determinations
  // together.
  fpClick(b, "button1094");
}

std::vector<FpVary> fpGravityBottleVary() {
  // Most of these move a result: bottle S2 gives 15 / 5.851 × 0.9982 = 2.56 in row 1, 16 g of soil
  // 16 / 6.642 × 0.9982 = 2.40, and 144.4 g 15 / 5.492 × 0.9982 = 2.73; in row 2 a water value of
  // 0.998 gives 2.67 and 135.2 g 15 / 5.8 = 2.59. The empty bottle's mass is varied as well,
  // although the quotient of these rows does not contain it.
  return {{"BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_SFCY", nullptr, FpVary::Tick},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PH", "S2", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 2), "BZ_BZP_WD", "25", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 2), "BZ_BZP_YTBZ", "0.998", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 2), "BZ_BZP_ZL", "34.5", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_GT", "16", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 2), "BZ_BZP_PZYT", "135.2", FpVary::CorrectClear},
          {"BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PZYTGT", "144.4", FpVary::All}};
}

// The pycnometer case of both entry modes: bottle and water 150 g, dry soil
// 15 g, bottle, water and soil 159.4 g, water 1.0: 2.68.
void fpGravitySheet(Bench& b) {
  // All four values are typed and no bottle number is given, so the case needs no configuration
  // rows. 15 / (150 + 15 - 159.4) = 15 / 5.6 = 2.68; the correction to 159.6 used by the rows
  // leaves 15 / 5.4 = 2.78, a change large enough to show after rounding.
  b.typeRow("BiZhongBZPRec", FpAt::nth(kZK11, 1),
            {"BZ_BZP_YTBZ=1", "BZ_BZP_PZYT=150", "BZ_BZP_GT=15", "BZ_BZP_PZYTGT=159.4"});
  fpClick(b, "button1094");
}

// A rows' moisture corrected, written and the program ended before the form closed.
FpStep fpKilledCorrection(const char* table, int row, const char* column, const char* text) {
  // Returns the correction as a step for a row marked Killed. The pointers and the row number are
  // captured by value, and the texts must be literals or otherwise outlive the table, since the
  // step runs long after this call. There is no close in it: the case is about what is stored when
  // the form does not get to close.
  return [=](Bench& b) {
    b.type(QString::fromLatin1(table), FpAt::nth(kZK11, row), QString::fromLatin1(column), QString::fromLatin1(text));
    // Writing the row is what puts the corrected reading into the database; the results expected
    // afterwards, such as the average 22.50 for dry masses 25 and 24, must follow from that one
    // write. Without this line the correction would exist in the open grid alone and the row would
    // test nothing.
    b.writeRow(QString::fromLatin1(table));
  };
}

// A row of a configuration window (试验仪器, 计算参数) changed as the
// technician changes it: the window opened from `command`, the tab `outer`
// and its inner tab `inner` brought forward, the value of `field` in the row
// whose `key` column shows `value` typed over, the row written, the window closed.
void fpConfigWindow(Bench& b, const char* outer, const char* inner, const char* table, const char* key,
                    const char* value, const char* field, const char* text, unsigned command = cmd::ConfigInstruments) {
  // The note goes into the bench's log, which the failure messages of these helpers print, so a
  // failure deeper in a case can be placed at the window and tabs it was working on.
  b.note(
      QStringLiteral("-- the configuration window, %1 / %2").arg(QString::fromUtf8(outer), QString::fromUtf8(inner)));
  // Opens the window through the same open call as a test form, so the caller must not need
  // another form open at the same time. The command defaults to the instruments window; the
  // viscosity table lives in the calculation parameters window and is the one use that passes its
  // own command.
  CPEDAFormView* form = b.open({command, -1});
  if (!form) return;
  // Brings a tab forward by its caption rather than by its position, so tabs may be reordered
  // without touching the cases. The captions here are UTF-8 Chinese literals, unlike the widget's
  // name, which is Latin-1.
  auto pick = [&](const char* name, const char* caption) {
    // A window that has no tab row of this name is passed over without a failure, while a tab row
    // lacking the wanted caption does fail below. The typing that follows still has to find its
    // table.
    CTabRow* tabs = form->findChild<CTabRow*>(QString::fromLatin1(name));
    if (!tabs) return;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).remove(QLatin1Char('&')).trimmed() == QString::fromUtf8(caption)) {
        // The tab is activated and the queued events are run before going on, so that work posted
        // by the change of page is done before the next pick or the typing looks for its widgets.
        // Returning here is also what keeps the failure message below for the case where no
        // caption matched.
        tabs->activate(i);
        runQueuedEvents();
        return;
      }
    // Reached when the loop has compared the captions, each without its & mark and outer blanks,
    // and found none equal. It records a failure but does not stop the step, so the typing below
    // may add a second message; the first one names the real cause.
    ADD_FAILURE() << "no tab " << caption << "\n" << b.log().toStdString();
  };
  // The outer tab has to come forward before the inner one: the inner tab row is looked for on the
  // window as it stands after this change.
  pick("tab1078", outer);
  // Windows with a single level of tabs, such as those of tins, rings, beakers and crucibles, pass
  // "" for the inner tab. The test reads the first character, so the argument must be an empty
  // text and not a null pointer.
  if (*inner) pick("tab1048", inner);
  // The row is found by the value of its key column, for example LV_HEHAO = T12, so the key must
  // pick out one row among those the page shows. The new value is taken as UTF-8 while the table
  // and column names are Latin-1.
  b.type(QString::fromLatin1(table), FpAt::where(QString::fromLatin1(key), QString::fromLatin1(value)),
         QString::fromLatin1(field), QString::fromUtf8(text));
  // Written before the window is closed, so the changed table value is in the configuration
  // database by the time the caller looks at the tests, whose stored tares and coefficients are
  // expected to stay as they were until the compute button is pressed.
  b.writeRow(QString::fromLatin1(table));
  b.close();
}

// A mass read from the electronic balance into `field` of the grid row `at`
// of the form opened from `form`, as the balance window fills the cell the
// cursor is on; the form closed after it.
void fpBalance(Bench& b, const FixedPointForm& form, const char* table, const FpAt& at, const char* field,
               const char* mass) {
  b.note(QStringLiteral("-- the balance reads %1 into %2").arg(QString::fromLatin1(mass), QString::fromLatin1(field)));
  // If the form does not open there is no grid to aim at and the step ends here. The function
  // opens and closes the form itself, so it suits rows marked Outside, not a step run with the
  // form already open.
  if (!b.open(form)) return;
  CTestGridCtrl* g = b.grid(QString::fromLatin1(table));
  const int row = b.rowOf(QString::fromLatin1(table), at);
  // The column is asked for only when the grid exists; -1 stands for both a missing grid and an
  // unknown column, and the test below turns either into one failure. The row is looked up
  // separately because the bench finds it by specimen and not by a fixed index.
  const int column = g ? g->ColumnIndex(QString::fromLatin1(field)) : -1;
  // The balance fills the cell the cursor is on, so placing the cursor is the essential step: were
  // it left elsewhere, the mass would land in another reading. The conditions are tested left to
  // right, so the grid pointer is known to be good before SetCurrentCell is called.
  if (!g || row < 0 || column < 0 || !g->SetCurrentCell(row, column)) {
    ADD_FAILURE() << "cannot reach " << field << "\n" << b.log().toStdString();
    // Leaves the form open after the failure, since nothing was entered; the log printed with the
    // message shows how far the step had come.
    return;
  }
  // The reading goes in by the same function the balance window uses and not by typing, so what
  // follows an entry from outside the keyboard is tested too. For 41.2 g in tin row 1 the expected
  // moisture is (45.2 - 41.2) / (41.2 - 15.2) = 4.0 / 26.0 = 15.38 %.
  EXPECT_TRUE(FillGridCellWithReading(g, QString::fromLatin1(mass))) << b.log().toStdString();
  // Lets events queued by the entry run before the form is closed, so the close meets the grid in
  // its settled state and not halfway through taking the reading.
  runQueuedEvents();
  b.close();
}

}  // namespace

namespace {

// Tins T7 (15.0004 g) and T8 of the limits cases.
void fpLimitTins(Bench& b) {
  // T7 is given with four decimals to show that the tare is used unrounded: 1.88 / (25.52 -
  // 15.0004) is 17.87 %. T8 is there for the varied inputs alone; with its 15.2 g the same
  // weighings give 1.88 / 10.32 = 18.22 %.
  b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0), ('T8', 15.2, 0)");
}

// Thread rolling: tin T7 weighed 27.40 and 25.52 g, tin S9 (not in the table, 15.0004 g typed) 26.93 and 25.08 g.
void fpThreadRows(Bench& b, bool standard) {
  // Row 1 takes its tare from the tin table, so fpLimitTins must have run: (27.40 - 25.52) /
  // (25.52 - 15.0004) = 1.88 / 10.5196 = 17.87 %.
  b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 1), {"CT_HBH=T7", "CT_HZST=27.40", "CT_HZGT=25.52"});
  // In the standard form the second determination's row is added with button1311 before it is
  // typed; the classic form needs no such press. The cases pass the flag to match the mode they
  // open the form in.
  if (standard) fpClick(b, "button1311");
  // The tare is typed because S9 is not in the table; being equal to T7's it still shows which
  // path was taken, since clearing or correcting it changes this row alone. 1.85 / 10.0796 = 18.35
  // %, and with row 1 the average is 18.11.
  b.typeRow("JieXianCTRec", FpAt::nth(kZK11, 2), {"CT_HBH=S9", "CT_HZL=15.0004", "CT_HZST=26.93", "CT_HZGT=25.08"});
  fpClick(b, "button1094");
}

// The liquid limit read directly: tin T7 weighed 38.00 and 30.60 g, tin S9 (15.0004 g typed) 36.41 and 30.12 g.
void fpDirectRows(Bench& b, bool standard) {
  // The same arrangement as for thread rolling, on the table of the direct liquid limit: tin T7
  // gives 7.40 / (30.60 - 15.0004) = 7.40 / 15.5996 = 47.44 %.
  b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 1), {"ZJ_HBH=T7", "ZJ_HZST=38.00", "ZJ_HZGT=30.60"});
  // Adds the second row in the standard form, which has to exist before the typing below can
  // address it.
  if (standard) fpClick(b, "button1311");
  // The second determination, with its tare typed: 6.29 / (30.12 - 15.0004) = 6.29 / 15.1196 =
  // 41.60 %. The average of the two is 44.52, and a row that deletes or clears this one expects
  // 47.44, row 1 alone.
  b.typeRow("JieXianZJRec", FpAt::nth(kZK11, 2), {"ZJ_HBH=S9", "ZJ_HZL=15.0004", "ZJ_HZST=36.41", "ZJ_HZGT=30.12"});
  fpClick(b, "button1094");
}

// Every reading of the two tin rows of thread rolling and of the direct liquid limit.
std::vector<FpVary> fpThreadVary() {
  // One change for each kind of reading. T8 makes row 1 1.88 / 10.32 = 18.22 %, and 27.50 g makes
  // it 1.98 / 10.5196 = 18.82 %; a tare of 15.2000 makes row 2 1.85 / 9.88 = 18.72 %, and 25.00 g
  // makes it 1.93 / 9.9996 = 19.30 %. The tin number is varied where it is found in the table, the
  // tare where it was typed.
  return {{"JieXianCTRec", FpAt::nth(kZK11, 1), "CT_SYCY", nullptr, FpVary::Tick},
          {"JieXianCTRec", FpAt::nth(kZK11, 1), "CT_HBH", "T8", FpVary::CorrectClear},
          {"JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZL", "15.2000", FpVary::CorrectClear},
          {"JieXianCTRec", FpAt::nth(kZK11, 1), "CT_HZST", "27.50", FpVary::CorrectClear},
          {"JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT", "25.00", FpVary::All}};
}
std::vector<FpVary> fpDirectVary() {
  // The counterpart for the direct limit. T8 makes row 1 7.40 / 15.40 = 48.05 %, and 38.20 g makes
  // it 7.60 / 15.5996 = 48.72 %; a tare of 15.2000 makes row 2 6.29 / 14.92 = 42.16 %, and 30.00 g
  // makes it 6.41 / 14.9996 = 42.73 %. Classic and standard cases share the list, because the
  // stored rows are the same in both.
  return {{"JieXianZJRec", FpAt::nth(kZK11, 1), "ZJ_SYCY", nullptr, FpVary::Tick},
          {"JieXianZJRec", FpAt::nth(kZK11, 1), "ZJ_HBH", "T8", FpVary::CorrectClear},
          {"JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZL", "15.2000", FpVary::CorrectClear},
          {"JieXianZJRec", FpAt::nth(kZK11, 1), "ZJ_HZST", "38.20", FpVary::CorrectClear},
          {"JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT", "30.00", FpVary::All}};
}

}  // namespace

namespace {

// The standard interface file `body` (the test's branch) read into the open
// project as the instrument-data import reads it, replacing the readings held.
void fpImport(Bench& b, interfaceimport::Test test, const QString& body) {
  b.note(QStringLiteral("-- the instrument-data import"));
  // The directory and the file in it are removed when this function returns, so the importer has
  // to be finished with the path by then. Each import therefore writes its own file, and two
  // imports in one case cannot mix.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("import.xml"));
  QFile file(path);
  // If the file cannot be written the step fails and returns before the importer is touched, so
  // the project keeps the readings it had and the checks that follow report the old values.
  if (!file.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
    return;
  }
  // Wraps the test's branch in the root element and the version header. The text is encoded as
  // UTF-8 to match the XML declaration; the element names are Chinese, so any other encoding would
  // leave names the reader does not know.
  file.write(QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvane土工试验标准接口><文件系统信息><版本>1.0</版本>"
                 "</文件系统信息>%1</Orvane土工试验标准接口>")
                 .arg(body)
                 .toUtf8());
  // Closed before the importer is given the path, so that the buffered text is on disk when it is
  // opened a second time for reading.
  file.close();
  // The importer works on the project and configuration databases the program itself has open, not
  // on copies. What it writes is therefore what the bench's queries and the next opened form see.
  CInterfaceImporter importer(&formHost().ProjectDb(), &formHost().ConfigDb());
  importer.SetXmlPath(path);
  // The mode used for all imports here is the one the rows call replace mode: a reading in the
  // file takes the place of the one held for the same step, as 1.200 mm takes the place of 1.170
  // at 200 kPa.
  importer.SetUpdateMode(1);
  importer.SetLocateMode(2, QStringLiteral("-"));
  // The importer is told the project number and configuration set of the open project.
  // fpSpecimenFile writes the same two values into the file, so both sides name the same project.
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  // Picks the reader by the kind of test. Any kind other than consolidation and triaxial falls
  // through to direct shear, so a further kind of test needs its own branch here before a case can
  // import it.
  const int read = test == interfaceimport::Consolidation ? importer.ImportConsolidation()
                   : test == interfaceimport::Triaxial    ? importer.ImportTriaxial()
                                                          : importer.ImportDirectShear();
  // The files made here hold one specimen, so exactly 1 is expected back. On another count the
  // messages the importer raised are printed ahead of the log, since they tell why the specimen
  // was not taken.
  EXPECT_EQ(read, 1) << importer.Boxes().join(QLatin1Char('\n')).toStdString() << "\n" << b.log().toStdString();
}

// ZK1-1 of the open project in a file of the test's branch.
QString fpSpecimenFile(const char* branch, const QString& methods) {
  // Builds the part of the file common to all three tests: project, specimen ZK1 / 1, and the
  // test's own `methods` inside. The branch name is used for the opening and the closing tag
  // through the same marker. The methods are put in by the last arg, so a percent sign in them
  // cannot be taken for a marker still to be filled.
  return QStringLiteral(
             "<%1><单个工程信息><基本信息><工程编号>%2</工程编号><执行标准编号>%3</执行标准编号></基本信息>"
             "<单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息>%4"
             "</单个试样信息></单个工程信息></%1>")
      .arg(QString::fromUtf8(branch), formHost().Project().number)
      .arg(formHost().Project().configSet)
      .arg(methods);
}

// ZK1-1's load steps in a consolidation file: consolidometer T1, H0 20 mm, e0 0.8, the dial readings at 100
// and 200 kPa. Without the header, as an instrument's workbook brings the steps: no consolidometer, H0 or e0.
void fpConsolidationImport(Bench& b, const char* at200, bool header = true) {
  // Writes both load steps each time and varies the 200 kPa reading, so an import replaces a
  // complete pair. With 1.170 mm the step's void ratio is 0.8 - 1.8 × (1.170 - 0.150) / 20 =
  // 0.708, with 1.200 mm 0.7055, stored as 0.706. Without the header the parameter element stays
  // in the file but empty, and the specimen's T1, 20 mm and 0.8 must survive that.
  fpImport(b, interfaceimport::Consolidation,
           fpSpecimenFile("固结试验信息",
                          QStringLiteral("<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息>%2"
                                         "</试验参数信息><试验具体数据>"
                                         "<单条记录信息><加压顺序号>1</加压顺序号><压力kPa>100</压力kPa>"
                                         "<变形量mm>1.100</变形量mm><是否参与>-1</是否参与></单条记录信息>"
                                         "<单条记录信息><加压顺序号>2</加压顺序号><压力kPa>200</压力kPa>"
                                         "<变形量mm>%1</变形量mm><是否参与>-1</是否参与></单条记录信息>"
                                         "</试验具体数据></单个试验仪器></单种试验方法>")
                              .arg(QString::fromLatin1(at200),
                                   header ? QStringLiteral("<固结仪编号>T1</固结仪编号><试样初始高度mm>20</试样初始高度mm>"
                                                           "<试验前孔隙比>0.8</试验前孔隙比>")
                                          : QString())));
}

// The time readings of the 100 kPa step in a consolidation file (the fourth as given).
void fpSettlementImport(Bench& b, const char* fourth) {
  // The six records are gathered here first and inserted as one text, since their number is fixed
  // by the two arrays below and not by the file's template.
  QString records;
  // The settling times in minutes; they are paired with the readings by position, so the two
  // arrays must keep the same length and order.
  const char* const times[] = {"0.1", "0.25", "1", "2.25", "4", "6.25"};
  // The fourth reading is the caller's; the others equal those typed in the settlement rate case.
  // An import with 0.600 therefore differs from the stored case in that reading and must give the
  // same result as typing 0.600, a coefficient of 0.00763.
  const char* const readings[] = {"0.320", "0.410", "0.520", fourth, "0.720", "0.760"};
  // Each record gets its number from 1 upwards, then its time and reading. The number is filled in
  // first and the two texts together afterwards, so that neither text can be searched for a marker
  // of the other.
  for (int i = 0; i < 6; ++i)
    records += QStringLiteral(
                   "<单条记录信息><序号>%1</序号><加压时间Min>%2</加压时间Min><变形读数mm>%3</变形读数mm>"
                   "</单条记录信息>")
                   .arg(i + 1)
                   .arg(QString::fromLatin1(times[i]), QString::fromLatin1(readings[i]));
  // Sends the readings under the load of 100 kPa, within a branch that also names consolidometer
  // T1 and the height of 20 mm, which agree with what fpSettlementStep has stored. The step they
  // belong to must already be there for the expected results to land on it.
  fpImport(b, interfaceimport::Consolidation,
           fpSpecimenFile("固结试验信息",
                          QStringLiteral("<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息>"
                                         "<固结仪编号>T1</固结仪编号><试样初始高度mm>20</试样初始高度mm>"
                                         "</试验参数信息><沉降速率试验信息><单级荷载信息><加压荷载kPa>100</加压荷载kPa>"
                                         "%1</单级荷载信息></沉降速率试验信息></单个试验仪器></单种试验方法>")
                              .arg(records)));
}

// Consolidometer T1: 0.100 mm corrected at 100 kPa, 0.150 at 200; T0 corrects nothing.
void fpConsolidometers(Bench& b) {
  // The calibration has a row for each pressure, and what it gives is taken off the dial reading
  // of that step: 1.100 - 0.100 = 1.000 mm at 100 kPa and 1.170 - 0.150 = 1.020 mm at 200 kPa.
  b.config(
      "insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 0, 0, 0), "
      "('T1', 100, 0.100, 0), ('T1', 200, 0.150, 0), ('T0', 0, 0, 0), ('T0', 3200, 0, 0)");
  // The instrument itself is listed in a second table. Both rows are needed for a case: this one
  // for the instrument to be offered by number, the calibration rows for its deformation.
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T1', 0), ('T0', 0)");
  // Tins and rings are for the moisture and density pages of the same form. They are filled in for
  // each consolidation case, also those that type no page, so that one set-up serves them all; T13
  // and R2 carry other masses for the corrected numbers.
  b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T13', 16.0, 0)");
  b.config("insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, PZBZ) values ('R1', 40, 60, 0), ('R2', 42, 60, 0)");
}

// On the open consolidation form: consolidometer T1, H0 20 mm, e0 0.8, the dial readings 1.100 and 1.170 mm
// at 100 and 200 kPa.
void fpConsolidationSteps(Bench& b) {
  // The header comes first and the readings after it, so the instrument, height and initial void
  // ratio are in place when the steps are worked out. With e0 0.8 a compression of 1 mm on 20 mm
  // lowers e by 1.8 / 20 = 0.09, which gives 0.710 at 100 kPa.
  b.choose("combo1183", "T1");
  b.edit("edit1184", "20");
  b.edit("edit1187", "0.8");
  // The steps are addressed by their pressure and not added, so the form must already show rows
  // for 100 and 200 kPa when this runs.
  b.type("GuJieRec1", FpAt::where("GJ_JYYL", "100"), "GJ_SYZBXL", "1.100");
  b.type("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.170");
  // Writes the row the cursor is still on. The 100 kPa row was left when the cursor moved to 200
  // kPa; the last one has no such move after it.
  b.writeRow("GuJieRec1");
}

// The settlement rate case's step: 100 kPa on consolidometer T1 (0.020 mm corrected), H0 20 mm.
void fpSettlementStep(Bench& b) {
  // A calibration of its own for T1, smaller than that of fpConsolidometers. The two set-ups
  // insert the same instrument and pressures with different values, so a case must use one or the
  // other and not both.
  b.config(
      "insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('T1', 100, 0.020, 0), "
      "('T1', 200, 0.030, 0)");
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('T1', 0), ('T2', 0)");
  // The settlement rate form works on a load step that exists already, so one is made here without
  // going through the consolidation form. The specimen's keys are selected from ShiYang instead of
  // being written out, which keeps the row tied to whatever project the bench has opened.
  b.project(
      "insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JYYL, GJ_SFCY, GJ_SFHT, GJ_JZXH) select GCSY, ZKBH, SYBH, "
      "100, -1, 0, 1 from ShiYang where SYBH = '1'");
  // The specimen keeps its own copy of the calibration as two comma lists that belong together by
  // position: 100 with 0.02, 200 with 0.03, the same pairs as in the table above. The statement is
  // an update and relies on the specimen's GuJie row being there.
  b.project("update GuJie set GJ_YQBH = 'T1', GJ_YQJZYL = '100.00000,200.00000', GJ_YQJZBX = '0.02000,0.03000', GJ_SYGD = 20 where SYBH = '1'");
}

}  // namespace

namespace {

// Direct shear: ring 1 (30 cm2) on box 1 at 100 … 400 kPa, readings 40, 65, 90 and 110; 计算, the line
// refitted and stored.
void fpDirectShearReadings(Bench& b) {
  // The four rows stand for 100, 200, 300 and 400 kPa and are already in the form, so they are
  // addressed by place. A stress is 1.892 times its reading: 75.68, 122.98, 170.28 and 208.12 kPa.
  // The least-squares line through them rises by 0.4446, which is 24.0°, and cuts the axis at
  // 144.27 - 0.4446 × 250 = 33.1 kPa.
  const char* const readings[] = {"40", "65", "90", "110"};
  for (int i = 0; i < 4; ++i)
    b.typeRow("ZhiJianRec", FpAt::place(i + 1), {"ZJ_HDH=1", QStringLiteral("ZJ_LLHDS=") + readings[i]});
}

// Compaction's five points in mould M9 (2.000 kg, 1000 cm3): mould with soil 3930 … 4160 g, the moisture of
// each from two soil masses (112.0/100 g and so on): 1.72, 1.86, 1.83, 1.79 and 1.70 g/cm3 dry at 12 … 20 %.
void fpCompactionPoints(Bench& b) {
  // The mould with soil in g, while the mould's own mass in the table is in kg: 3930 g less 2.000
  // kg leaves 1930 g in 1000 cm3, a wet density of 1.93. The points are not in order of moisture,
  // so the curve cannot be right unless they are sorted by it.
  const char* const mould[] = {"3930", "4160", "4090", "4110", "4040"};
  // Two soil masses for each point, each against 100 g dry, so the excess over 100 is the moisture
  // in percent: 112.0 and 112.2 give 12.0 and 12.2, on average 12.1. The first point's dry density
  // is then 1.93 / 1.121 = 1.72, the second's 2.16 / 1.161 = 1.86.
  const char* const wet[5][2] = {
      {"112.0", "112.2"}, {"116.0", "116.2"}, {"114.0", "114.2"}, {"118.0", "118.2"}, {"120.0", "120.2"}};
  for (int i = 0; i < 5; ++i) {
    // A point is one row in each of two grids, joined by position, so both must be added in the
    // same turn of the loop. place(99) lies beyond the rows there are and makes the typing add a
    // row at the end.
    b.typeRow("JsGmdRec", FpAt::place(99), {"JSGMD_TH=M9", QStringLiteral("JSGMD_TTZ=") + mould[i]});
    b.typeRow("JsHslRec", FpAt::place(99),
              {QStringLiteral("JSHSL_ST1=") + wet[i][0], "JSHSL_GT1=100", QStringLiteral("JSHSL_ST2=") + wet[i][1],
               "JSHSL_GT2=100"});
  }
}

void fpCompactionMould(Bench& b) {
  // M7 exists for the corrected mould number; its 2.100 kg lowers the wet density by 0.10. M8 of
  // the tins case must stay out of this table, since that case types the mould's mass and volume
  // itself.
  b.config("insert into JST (JST_TBH, JST_TZ, JST_TTJ, PZBZ) values ('M9', 2.000, 1000, 0), ('M7', 2.100, 1000, 0)");
  // The tins are used by the case that gives the moisture by weighings; the other two compaction
  // cases type soil masses directly and leave them unused.
  b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T13', 16.0, 0)");
}

// Unconfined compression on apparatus WC02: the undisturbed specimen 8.00 cm high, C 1.50, 3.91/3.90/3.89 cm
// across; the remoulded one 8.00 cm, C 1.50, 3.91 cm; four readings.
void fpUnconfinedSheet(Bench& b) {
  // The apparatus is chosen before the boxes are typed. WC02 has a ring coefficient of its own in
  // the configuration (1.438 before the setting row changes it), and the 1.50 typed below into the
  // specimen's box is the one the case works with.
  b.choose("combo1102", "WC02");
  // Box and value pairs, the undisturbed specimen first: height, ring coefficient and three
  // diameters in edit1182, 1189, 1184, 1186 and 1101. The remoulded specimen follows in edit1102
  // to 1106. The numbering of the boxes does not show the boundary, so a change here has to go by
  // the order of the pairs.
  const char* const dims[][2] = {{"edit1182", "8.00"}, {"edit1189", "1.50"}, {"edit1184", "3.91"}, {"edit1186", "3.90"},
                                 {"edit1101", "3.89"}, {"edit1102", "8.00"}, {"edit1103", "1.50"}, {"edit1104", "3.91"},
                                 {"edit1105", "3.91"}, {"edit1106", "3.91"}};
  // Typed in the order of the array; each pair names its own box, so no value depends on where the
  // cursor was left by the one before it.
  for (const auto& d : dims) b.edit(QString::fromLatin1(d[0]), QString::fromLatin1(d[1]));
  // Deformation and ring reading of the undisturbed specimen. The readings climb to 38 and fall to
  // 36, so the curve has a peak inside the readings and the strength does not rest on the last
  // row.
  const char* const readings[4][2] = {{"0.80", "20"}, {"1.60", "32"}, {"2.40", "38"}, {"3.20", "36"}};
  // The rows are added at the end one after the other. The @0 suffix belongs to the way the bench
  // addresses this grid; the queries and the input names of the rows use the bare table name.
  for (const auto& r : readings)
    b.typeRow("WuCeKangYaRec@0", FpAt::place(99),
              {QStringLiteral("WC_ZXBX=") + r[0], QStringLiteral("WC_LLHDS=") + r[1]});
}

// Falling head on BS01 (0.785 cm2), 4 cm high, 30 cm2: 150 to 120 cm in 600 s and 140 to 110 cm in 900 s at
// 15.3 °C: k20 4.373E-05 and 3.151E-05, 3.762E-05 on average.
void fpFallingHeadSheet(Bench& b) {
  // The apparatus, height and area go in before the determinations, because each coefficient needs
  // them: k = 2.3 × a × L / (A × t) × log10(h1 / h2). For the first row 2.3 × 0.785 × 4 / (30 ×
  // 600) × log10(150 / 120) gives 3.888E-05, which the viscosity ratio of the water at 15.3 °C
  // brings to 4.373E-05.
  b.choose("combo1102", "BS01");
  b.edit("edit1307", "4");
  b.edit("edit1306", "30");
  // Starts at 10:00:00 and ends at 10:10:00, 600 s within one day, with the hours, minutes and
  // seconds in cells of their own. Each of the six cells is varied separately in the case.
  b.typeRow("ShenTouBST", FpAt::place(99),
            {"SW=15.3", "KSST=150", "ZLST=120", "KSSJS=10", "KSSJF=0", "KSSJM=0", "ZLSJS=10", "ZLSJF=10", "ZLSJM=0"});
  // Starts at 23:55:00 and ends at 0:10:00, so the time runs over midnight: the end is the smaller
  // clock time and the duration has to come out as 900 s and not as a negative number. With 2.3 ×
  // 0.785 × 4 / (30 × 900) × log10(140 / 110) and the same water this gives 3.151E-05.
  b.typeRow("ShenTouBST", FpAt::place(99),
            {"SW=15.3", "KSST=140", "ZLST=110", "KSSJS=23", "KSSJF=55", "KSSJM=0", "ZLSJS=0", "ZLSJF=10", "ZLSJM=0"});
}

}  // namespace

namespace {

// The triaxial stages of the worked cases: at 100, 200 and 300 kPa a specimen 3.91 cm across, 8.0 cm high,
// 200 g; consolidated by 5.0 cm3 drained and 0.2 cm settled; sheared at 80 (0.01 mm) axial with the ring
// reading 80, 100 and 120 (0.01 mm) and a pore pressure of 20 kPa, each reading ticked as its stage's failure
// point. `apparatus` is chosen first, the shear rate 0.08 mm/min typed.
void fpTriaxialStages(Bench& b, const char* apparatus, const char* shearTable, const QStringList& shearExtra) {
  // The grid of each triaxial form has a different table for shearing, so the caller passes its
  // name and the readings that only that test has. The ring coefficient comes with the apparatus;
  // the cases expect 3.952 from SZ01 and 4.018 from SZ02.
  b.choose("combo1102", QString::fromLatin1(apparatus));
  b.edit("edit1101", "0.08");
  // The three pressures are the keys that join the grids: specimen, consolidation, shearing,
  // moisture and back pressure each have a row for the stage, found by its pressure text.
  const char* const pressures[] = {"100", "200", "300"};
  // One ring reading per stage, matched to the pressures by position. They rise by equal amounts,
  // so the circles grow evenly and the envelope through them is a straight line.
  const char* const ring[] = {"80", "100", "120"};
  // The specimen rows are addressed by pressure and not added, so the form has to offer rows for
  // 100, 200 and 300 kPa. Three equal diameters of 3.91 cm give an area of 12.0072 cm2, and with
  // 8.0 cm a volume of 96.0575 cm3.
  for (const char* p : pressures)
    b.typeRow("SanZouMiDu", FpAt::where("SZ_MD_WY", p),
              {"SZ_MD_SYZJS=3.91", "SZ_MD_SYZJZ=3.91", "SZ_MD_SYZJX=3.91", "SZ_MD_SYGD=8.0", "SZ_MD_STZL=200"});
  // The unconsolidated test has no consolidation records, so they are skipped for its table. The
  // names are wrapped in QLatin1String because two const char pointers compared with != would
  // compare addresses, which may differ for equal texts.
  if (QLatin1String(shearTable) != QLatin1String("SanZouNgjNpsJq"))
    for (const char* p : pressures)
      b.typeRow("SanZouGjps", FpAt::where("SZ_GJPS_WY", p), {"SZ_GJPS_PSL=5.0", "SZ_GJPS_GJXCL=0.2"});
  // The shear rows are added at the end, unlike the specimen rows. A stage gets one reading, so
  // its pressure is enough to find the row again for the tick that follows.
  for (int i = 0; i < 3; ++i) {
    b.typeRow(QString::fromLatin1(shearTable), FpAt::place(99),
              QStringList{QStringLiteral("SZ_JQ_WY=") + pressures[i], "SZ_JQ_ZXBX=80",
                          QStringLiteral("SZ_JQ_GHDS=") + ring[i]} +
                  shearExtra);
    // Ticked after the row has been typed, since the row is found by the pressure just entered.
    // Without a reading marked as the failure point a stage would have no circle to give to the
    // envelope.
    b.tick(QString::fromLatin1(shearTable), FpAt::where("SZ_JQ_WY", pressures[i]), "SZ_JQ_SFFZ");
  }
  // The last tick leaves the cursor on its row; this writes it, so that the third stage is stored
  // with its mark like the two before it.
  b.writeRow(QString::fromLatin1(shearTable));
}

// The other records of the stages: the moisture at 100 and 200 kPa (tin T12 weighed 45.2 and 40.2 g; tin S9,
// 15.0 g typed, 45.0 and 39.0 g), the back pressure of each (CU, CD: 50 kPa), the mass after consolidation (CD:
// 195 g).
void fpTriaxialRecords(Bench& b, bool back, bool consolidatedMass) {
  // One tin from the table and one with its tare typed, as in the oven moisture cases: 5.0 / 25.0
  // = 20.00 % at 100 kPa and 6.0 / 24.0 = 25.00 % at 200 kPa. T12 needs fpTriaxialTins to have
  // run.
  b.typeRow("SanZouHsl", FpAt::where("SZ_HSL_WY", "100"), {"SZ_HSL_HH=T12", "SZ_HSL_HZST=45.2", "SZ_HSL_HZGT=40.2"});
  b.typeRow("SanZouHsl", FpAt::where("SZ_HSL_WY", "200"),
            {"SZ_HSL_HH=S9", "SZ_HSL_HZL=15.0", "SZ_HSL_HZST=45.0", "SZ_HSL_HZGT=39.0"});
  b.writeRow("SanZouHsl");
  // Back pressure is typed for the two consolidated tests. The same value for the three stages
  // keeps the differences between them as they are.
  if (back) {
    for (const char* p : {"100", "200", "300"}) b.typeRow("SanZouFyl", FpAt::where("SZ_FYL_WY", p), {"SZ_FYL_FYL=50"});
    b.writeRow("SanZouFyl");
  }
  // The mass after consolidation belongs to the drained test alone. Its table SanZouMiDu1 has the
  // same pressure column name as SanZouMiDu, so the table name is what keeps 195 g apart from the
  // 200 g of the specimen before the test.
  if (consolidatedMass) {
    for (const char* p : {"100", "200", "300"})
      b.typeRow("SanZouMiDu1", FpAt::where("SZ_MD_WY", p), {"SZ_MD_SYZL=195"});
    b.writeRow("SanZouMiDu1");
  }
}

void fpTriaxialTins(Bench& b) {
  // The two tins and no more: the triaxial cases weigh neither rings nor bottles, so they do not
  // use the larger set-up of the physical cases.
  b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T13', 16.0, 0)");
}

// The readings of the stages varied: the specimen at 200 kPa, its shear reading, its moisture and back pressure.
std::vector<FpVary> fpTriaxialVary(const char* shearTable, const char* extraColumn, const char* extraText, bool back,
                                   bool consolidatedMass) {
  // The base list holds what the three tests have in common; the rest is added by the flags below.
  // Most rows are those of the 200 kPa stage, the middle one, so a change bends the envelope
  // instead of only shortening it. Where the pressure itself is varied, the row is found by the
  // old 200 and then given 250.
  std::vector<FpVary> v = {
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_WY", "250", FpVary::CorrectClear},
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_SYZJS", "3.95", FpVary::CorrectClear},
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_SYZJZ", "3.95", FpVary::CorrectClear},
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_SYZJX", "3.95", FpVary::CorrectClear},
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_SYGD", "7.5", FpVary::CorrectClear},
      {"SanZouMiDu", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_STZL", "205", FpVary::All},
      {shearTable, FpAt::where("SZ_JQ_WY", "200"), "SZ_JQ_WY", "250", FpVary::CorrectClear},
      {shearTable, FpAt::where("SZ_JQ_WY", "200"), "SZ_JQ_ZXBX", "90", FpVary::CorrectClear},
      {shearTable, FpAt::where("SZ_JQ_WY", "200"), "SZ_JQ_GHDS", "110", FpVary::All},
      {shearTable, FpAt::where("SZ_JQ_WY", "200"), "SZ_JQ_SFFZ", nullptr, FpVary::Tick},
      {shearTable, FpAt::where("SZ_JQ_WY", "200"), "SZ_JQ_SYCY", nullptr, FpVary::Tick},
      {"SanZouHsl", FpAt::where("SZ_HSL_WY", "100"), "SZ_HSL_WY", "150", FpVary::CorrectClear},
      {"SanZouHsl", FpAt::where("SZ_HSL_WY", "100"), "SZ_HSL_HH", "T13", FpVary::CorrectClear},
      {"SanZouHsl", FpAt::where("SZ_HSL_WY", "200"), "SZ_HSL_HZL", "14.0", FpVary::CorrectClear},
      {"SanZouHsl", FpAt::where("SZ_HSL_WY", "100"), "SZ_HSL_HZST", "46.2", FpVary::CorrectClear},
      {"SanZouHsl", FpAt::where("SZ_HSL_WY", "200"), "SZ_HSL_HZGT", "40.5", FpVary::All},
  };
  // The reading that one test has and another lacks: pore pressure for CU, water drained in shear
  // for CD. The unconsolidated test passes null and gets no entry.
  if (extraColumn)
    v.push_back({shearTable, FpAt::where("SZ_JQ_WY", "200"), extraColumn, extraText, FpVary::CorrectClear});
  // The flag stands for both the consolidation and the back pressure records. It has to agree with
  // fpTriaxialStages and fpTriaxialRecords: passing true with the unconsolidated table would vary
  // rows that were not typed.
  if (back) {
    v.push_back({"SanZouGjps", FpAt::where("SZ_GJPS_WY", "200"), "SZ_GJPS_WY", "250", FpVary::CorrectClear});
    v.push_back({"SanZouGjps", FpAt::where("SZ_GJPS_WY", "200"), "SZ_GJPS_PSL", "5.5", FpVary::CorrectClear});
    v.push_back({"SanZouGjps", FpAt::where("SZ_GJPS_WY", "200"), "SZ_GJPS_GJXCL", "0.25", FpVary::All});
    v.push_back({"SanZouFyl", FpAt::where("SZ_FYL_WY", "200"), "SZ_FYL_WY", "250", FpVary::CorrectClear});
    v.push_back({"SanZouFyl", FpAt::where("SZ_FYL_WY", "200"), "SZ_FYL_FYL", "60", FpVary::All});
  }
  // Asked for by the drained test alone, matching the flag given to fpTriaxialRecords in its case;
  // the two calls have to be changed together.
  if (consolidatedMass) {
    v.push_back({"SanZouMiDu1", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_WY", "250", FpVary::CorrectClear});
    v.push_back({"SanZouMiDu1", FpAt::where("SZ_MD_WY", "200"), "SZ_MD_SYZL", "198", FpVary::All});
  }
  return v;
}

// The single-line collapse readings of a 20 mm specimen (0.01 mm) at the six steps 25 … 200 kPa, under the
// pressure and after soaking: coefficients 0.010, 0.020, 0.040, 0.060, 0.100, 0.170.
void fpCollapseSteps(Bench& b) {
  // The coefficient of a step is the difference of its pair × 0.01 / 20: (40 - 20) gives 0.010,
  // (300 - 100) 0.100, (460 - 120) 0.170. The pairs stand in the order 25, 50, 75, 100, 150 and
  // 200 kPa, so place(5) is the 150 kPa step and place(6) the 200 kPa one.
  const char* const readings[6][2] = {{"20", "40"},  {"40", "80"},   {"60", "140"},
                                      {"80", "200"}, {"100", "300"}, {"120", "460"}};
  // The pressures are not typed: the form already shows its six steps and each pair is written to
  // the step at that place, so the case relies on the series offering exactly these pressures in
  // this order.
  for (int i = 0; i < 6; ++i)
    b.typeRow("ShiXianSXQSYL", FpAt::place(i + 1),
              {QStringLiteral("SYDS=") + readings[i][0], QStringLiteral("SXDS=") + readings[i][1]});
}

// Instruments U1 (unsoaked) and S1 (soaked) deform 0.05 and 0.10 mm at every pressure of the double line.
void fpDoubleLineInstruments(Bench& b) {
  // The pressures of the series in use: 50, 100 and 200 kPa.
  b.config("update SXYLXL set SX_SFCY = 0 where SX_SJYL not in (50, 100, 200)");
  // U1 and S1 are listed as instruments first; their deformations at the pressures follow below.
  // The numbers are of this case alone and differ from the shipped GJ01 and GJ02, which the case
  // later changes to.
  b.config("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('U1', 0), ('S1', 0)");
  // Each pressure gets a row for both instruments, bound as numbers through the two placeholders.
  // At 50 kPa the readings 40 and 150 become 0.35 mm and 1.40 mm after the corrections of 0.05 and
  // 0.10, which gives 1.05 / 20, the 0.052 expected there.
  for (const char* p : {"50", "100", "200"})
    b.config(
        "insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values ('U1', ?, 0.05, 0), ('S1', ?, 0.10, 0)",
        {QString::fromLatin1(p).toDouble(), QString::fromLatin1(p).toDouble()});
}

// A collapse coefficient grid's readings varied: its row of ZK1-1.
std::vector<FpVary> fpCollapseGridVary(const char* table, const char* pressure, const char* before, const char* after) {
  // The three collapse grids name their columns differently, so pressure, earlier and later
  // reading are parameters; in the leaching grid SXDS is the earlier reading, while in the other
  // two it is the later one. For the 200 kPa case with 100 and 136, a height of 19 mm gives 0.36 /
  // 19 = 0.019 and a later reading of 150 gives 0.50 / 20 = 0.025.
  return {{table, FpAt::nth(kZK11, 1), "SX_SFCY", nullptr, FpVary::Tick},
          {table, FpAt::nth(kZK11, 1), "CSGD", "19", FpVary::CorrectClear},
          {table, FpAt::nth(kZK11, 1), pressure, "250", FpVary::CorrectClear},
          {table, FpAt::nth(kZK11, 1), before, "105", FpVary::CorrectClear},
          {table, FpAt::nth(kZK11, 1), after, "150", FpVary::All}};
}

// The steps of the collapse lines varied: the 100 kPa step.
std::vector<FpVary> fpCollapseLineVary(const FpAt& at) {
  // The row is left to the caller because the two line forms address it differently: the single
  // line by place(5), the double line by its pressure. The changed pressure 120 falls between the
  // neighbouring steps, so the order of the steps on the curve stays the same.
  return {{"ShiXianSXQSYL", at, "SX_SFCY", nullptr, FpVary::Tick},
          {"ShiXianSXQSYL", at, "CSGD", "19", FpVary::CorrectClear},
          {"ShiXianSXQSYL", at, "SXYL", "120", FpVary::CorrectClear},
          {"ShiXianSXQSYL", at, "SYDS", "110", FpVary::CorrectClear},
          {"ShiXianSXQSYL", at, "SXDS", "320", FpVary::All}};
}

}  // namespace

// An entry gives the command and entry mode (0 classic, 1 standard, -1 where there is no such
// choice), the area, the clicks that compute again, and the cases. A case lists its name, SY_
// columns, set-up, typing, compute clicks of its own where they differ, values expected in store,
// inputs and header boxes to vary, and single changes with what they must leave stored. Fields go
// by position, so an empty {} holds the place of one not needed.
const std::vector<FpForm>& FpForms() {
  // Built once, at the first call. The helper lists are copied into it and the steps hold copies
  // of their captures, so nothing here refers to locals; the texts are literals. The entries need
  // kHGRec, kZK11 and kFpMoistureTinsStore to be constructed already.
  static const std::vector<FpForm> forms = {
      // ==== Moisture by oven drying, the classic form (a specimen at a time, rows on the new-row line).
      {{cmd::MoistureOven, 0},
       "physical",
       fpClicks({"button1094"}),
       {
           {"moisture_classic",
            {"SY_HSL"},
            fpPhysicalTables,
            fpMoistureTins,
            {},
            kFpMoistureTinsStore,
            fpMoistureTinVary(),
            {},
            {
                {FpKind::InForm, "row 2 dry mass 24 to 25, closed", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) { b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25"); },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                {FpKind::InForm, "tin with dry soil cleared, specimen left", {"HanShuiLvHGRec", "HSL_HG_HZGT", FpPath::Cleared},
                 [](Bench& b) {
                   // With the tin and dry soil gone, row 1 has nothing to compute from: its dry
                   // mass and moisture must become NULL and not keep 20.00, and the average falls
                   // to row 2's 25.00.
                   b.clear(kHGRec, FpAt::nth(kZK11, 1), "HSL_HG_HZGT");
                   // Leaves the specimen by moving to the next one instead of closing the form.
                   // The results have to be stored on this way out as well.
                   b.next();
                 },
                 {{"select HSL_HG_GT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "NULL"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "NULL"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "25.00"}}},
                {FpKind::InForm, "row 2 dry mass 25 pasted over 24, closed", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) { b.paste(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25"); },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                // A third determination, soil masses 36 and 30 g: 20.00 %, (20 + 25 + 20) / 3 on average.
                {FpKind::InForm, "a determination pasted after the last, closed", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) { b.pasteRows(kHGRec, {{"SYXH=3", "HSL_HG_ST=36", "HSL_HG_GT=30"}}); },
                 {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "3"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and HSL_HG_GT = 30", "20.00"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "21.67"}}},
                {FpKind::InForm, "row 2 deleted, closed", {"HanShuiLvHGRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows(kHGRec, {FpAt::nth(kZK11, 2)}); },
                 {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "1"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                {FpKind::InForm, "row 2 left out of the average, specimen left", {"HanShuiLvHGRec", "HSL_SFCY"},
                 [](Bench& b) {
                   // The box is ticked to begin with, so this flips it off and takes row 2 out.
                   // Its own 25.00 may stay in the row, but the average becomes 20.00, in the
                   // specimen's result and in the one kept in row 1.
                   b.tick(kHGRec, FpAt::nth(kZK11, 2), "HSL_SFCY");
                   b.next();
                 },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                {FpKind::InForm, "row 1 tin with dry soil 41.0 typed and undone, row 2 dry mass 25 typed, closed",
                 {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) {
                   // A reading that is typed and taken back must leave no trace. If the 41.0 were
                   // still in use, row 1 would show (45.2 - 41.0) / (41.0 - 15.2) = 16.28 %
                   // instead of 20.00.
                   b.type(kHGRec, FpAt::nth(kZK11, 1), "HSL_HG_HZGT", "41.0");
                   // Takes back the edit of row 1 before row 2 is touched, so the undo has exactly
                   // one change to reverse.
                   b.undo();
                   // A real correction after the undo, so the form has something to store: 30 g
                   // wet against 25 g dry is 20.00 %, which makes both rows and the average 20.00.
                   b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "25");
                 },
                 {{"select HSL_HG_HZGT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "40.2"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"}}},
                // (45.2 - 41.2) / (41.2 - 15.2).
                {FpKind::Outside, "tin with dry soil 40.2 to 41.2 g read from the balance, closed", {"HanShuiLvHGRec", "HSL_HG_HZGT"},
                 [](Bench& b) { fpBalance(b, {cmd::MoistureOven, 0}, "HanShuiLvHGRec", FpAt::nth(kZK11, 1), "HSL_HG_HZGT", "41.2"); },
                 {{"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "15.38"}}},
                // A tin keeps the tare it was weighed with until 计算 applies the tin table as it stands:
                // (45.2 - 40.2) / (40.2 - 16.2) beside 25.00.
                {FpKind::Setting, "tin T12 re-weighed 15.2 to 16.2 g in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "铝盒", "", "LVHE", "LV_HEHAO", "T12", "LV_HEZHONG", "16.2"); },
                 {{"select HSL_HG_HZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "16.2"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.83"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.92"}}},
                // The tin table is put back before the forms compute again, as 计算 applies it as it stands.
                {FpKind::InForm, "tin T12 re-weighed in the tin table (16.2 g), row 1 left out of the average, closed",
                 {"HanShuiLvHGRec", "HSL_SFCY"},
                 [](Bench& b) {
                   // The step starts with the form open, so it is closed first: the tin table has
                   // to change while no form holds the old tare, and the form opened next must
                   // meet the new one.
                   b.close();
                   // Changes the table directly, behind the stored determination. Row 1 was
                   // weighed with 15.2 g and must keep it, though the table now says 16.2.
                   b.config("update LVHE set LV_HEZHONG = 16.2 where LV_HEHAO = 'T12'");
                   b.open({cmd::MoistureOven, 0});
                   // Leaves row 1 out, which makes the form work the average out again. That must
                   // not fetch the new tare: row 1 keeps 15.2 g and 20.00 %, and the average
                   // becomes row 2's 25.00.
                   b.tick(kHGRec, FpAt::nth(kZK11, 1), "HSL_SFCY");
                   // Closed while the table still holds 16.2, so the storing on close is tested
                   // against the changed table as well.
                   b.close();
                   // Put back inside the step. Pressing the compute button later applies the table
                   // as it stands, and with 16.2 g it would rightly turn row 1 into 20.83 and the
                   // comparison would fail for the wrong reason.
                   b.config("update LVHE set LV_HEZHONG = 15.2 where LV_HEHAO = 'T12'");
                 },
                 {{"select HSL_HG_HZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "15.2"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "25.00"}}},
            }},
           // Two determinations of 30 and 25 g: 20.00 each.
           {"moisture_classic_pair",
            {"SY_HSL"},
            {},
            [](Bench& b) {
              // Soil masses are typed directly, so no tin and no set-up is needed. Both rows give
              // 5 / 25 = 20.00 %; the correction to 24 g makes the second 6 / 24 = 25.00, the
              // average 22.50 and the difference 5.00.
              for (int n : {1, 2}) b.typeRow(kHGRec, FpAt::nth(kZK11, n), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
              fpClick(b, "button1094");
            },
            {},
            {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"}},
            {},
            {},
            {
                // The row is stored as the cursor leaves it; the program then ends with the form open.
                {FpKind::Killed, "row 2 dry mass 25 to 24 written, the program ended with the form open",
                 {"HanShuiLvHGRec", "HSL_HG_GT"}, fpKilledCorrection("HanShuiLvHGRec", 2, "HSL_HG_GT", "24"),
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}}},
            }},
       }},
      // ==== Moisture by oven drying, the standard form (every specimen's rows in one grid, two made for each).
      {{cmd::MoistureOven, 1},
       "physical",
       fpClicks({"button1094"}),
       {
           {"moisture_standard",
            {"SY_HSL"},
            {},
            [](Bench& b) {
              // The standard form has made two rows for the specimen, so both can be typed without
              // adding one. The values equal those of the classic pair, so the two modes can be
              // checked against the same expected numbers.
              for (int n : {1, 2}) b.typeRow(kHGRec, FpAt::nth(kZK11, n), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
              fpClick(b, "button1094");
            },
            {},
            {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
             {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "20.00"}},
            {},
            {},
            {
                {FpKind::InForm, "row 2 dry mass 25 to 24, closed", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) { b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24"); },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "22.50"}}},
                {FpKind::Killed, "row 2 dry mass 25 to 24 written, the program ended with the form open",
                 {"HanShuiLvHGRec", "HSL_HG_GT"}, fpKilledCorrection("HanShuiLvHGRec", 2, "HSL_HG_GT", "24"),
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}}},
                // Another copy of the program on the same database: its grid writes the row as its form worked
                // it out, and it settles what it writes.
                {FpKind::Outside, "row 2 dry mass 25 to 24 stored by another copy of the program", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) {
                   // A database object of its own on the same project, separate from the one the
                   // forms use, so the write comes from outside the running program's connection.
                   CADODataBase other;
                   // Set before Open, so that the connection is made as another program's from the
                   // start and not handled as one of this program.
                   other.SetAnotherProgram(true);
                   // ASSERT leaves this step at once when the second connection fails, so the
                   // lines below do not work on a closed database. It ends the step and not the
                   // whole case.
                   ASSERT_TRUE(other.Open(b.projectDbPath())) << other.GetLastError().toStdString();
                   // The stored-result rules are installed on this connection too. The average is
                   // settled by the connection that writes the row, so without this the write
                   // below would change the row and leave HSL_HSLV and HSL_PXC at their old
                   // values.
                   storedresults::Install(other);
                   CADORecordset row(&other);
                   // Selects the one row to be changed. The emptiness check that follows matters,
                   // because setting a field of an empty recordset would test nothing about the
                   // results.
                   ASSERT_TRUE(row.Open(QStringLiteral("select * from HanShuiLvHGRec where SYBH = '1' and SYXH = 2")));
                   ASSERT_FALSE(row.IsEOF());
                   // Writes the reading together with the row's own moisture, (30 - 24) / 24 = 25
                   // %, as a grid would. The average and the difference are left alone on purpose:
                   // the expected 22.50 and 5.00 have to come from the rules. The && stops at the
                   // first call that fails, and its error is printed.
                   EXPECT_TRUE(row.SetFieldValue(QStringLiteral("HSL_HG_GT"), 24) &&
                               row.SetFieldValue(QStringLiteral("HSL_HG_HSLREC"), 25.0) && row.Update())
                       << row.GetLastError().toStdString();
                 },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}}},
                {FpKind::InForm, "row 2 dry mass 24 pasted over 25, closed", {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) { b.paste(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24"); },
                 {{"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 2", "25.00"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "5.00"}}},
                // Row 2 selected, then ZK1-2's row: the cursor ends on ZK1-2.
                {FpKind::InForm, "row 2 dry mass 24 typed and written, then row 2 and ZK1-2's row deleted, closed",
                 {"HanShuiLvHGRec", nullptr, FpPath::Deleted},
                 [](Bench& b) {
                   // First brings the stored results to 22.50 with a difference of 5.00, so that a
                   // deletion which failed to settle them would be seen. Starting from two equal
                   // rows, the average would be 20.00 either way.
                   b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
                   b.writeRow(kHGRec);
                   // The form is closed and opened again so the deletion starts from what is
                   // stored, with no edit of this session left that could trigger a recalculation
                   // by itself.
                   b.close();
                   b.open({cmd::MoistureOven, 1});
                   // Deletes rows of two specimens in one go. The cursor ends on ZK1-2, yet ZK1-1
                   // is the one whose average must be settled: 20.00 from the row that is left,
                   // and no difference, since one determination has nothing to differ from.
                   b.deleteRows(kHGRec, {FpAt::nth(kZK11, 2), FpAt::nth(kZK12, 1)});
                 },
                 {{"select count(*) from HanShuiLvHGRec where SYBH = '1'", "1"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_PXC from HanShuiLv where SYBH = '1'", "NULL"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                {FpKind::InForm, "row 2 dry mass 24 typed and written, then left out of the average, closed",
                 {"HanShuiLvHGRec", "HSL_SFCY"},
                 [](Bench& b) {
                   // As in the deletion row, the average is first moved to 22.50 and stored.
                   // Otherwise leaving out one of two equal rows would not change the result, and
                   // the row would pass without anything having been recalculated.
                   b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
                   b.writeRow(kHGRec);
                   b.close();
                   b.open({cmd::MoistureOven, 1});
                   // In a freshly opened form the tick is the only change made. It must be enough
                   // to bring both the specimen's result and the average kept in row 1 back to
                   // 20.00.
                   b.tick(kHGRec, FpAt::nth(kZK11, 2), "HSL_SFCY");
                 },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "20.00"},
                  {"select HSL_HG_PJZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"}}},
                {FpKind::InForm, "row 1 dry mass 24 typed and undone, row 2 dry mass 24 typed, closed",
                 {"HanShuiLvHGRec", "HSL_HG_GT"},
                 [](Bench& b) {
                   // The undone 24 would have made row 1 25.00 %. It must read 25 g and 20.00
                   // again, and with row 2 then truly changed to 24 g the average is (20.00 +
                   // 25.00) / 2 = 22.50; had the undo failed, it would be 25.00.
                   b.type(kHGRec, FpAt::nth(kZK11, 1), "HSL_HG_GT", "24");
                   b.undo();
                   b.type(kHGRec, FpAt::nth(kZK11, 2), "HSL_HG_GT", "24");
                 },
                 {{"select HSL_HG_GT from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "25"},
                  {"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "20.00"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.50"}}},
            }},
           {"moisture_standard_tins",
            {"SY_HSL"},
            fpPhysicalTables,
            fpMoistureTins,
            {},
            kFpMoistureTinsStore,
            fpMoistureTinVary(),
            {},
            {
                // (45.2 - 41.2) / (41.2 - 15.2).
                {FpKind::Outside, "tin with dry soil 40.2 to 41.2 g read from the balance, closed", {"HanShuiLvHGRec", "HSL_HG_HZGT"},
                 [](Bench& b) { fpBalance(b, {cmd::MoistureOven, 1}, "HanShuiLvHGRec", FpAt::nth(kZK11, 1), "HSL_HG_HZGT", "41.2"); },
                 {{"select HSL_HG_HSLREC from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "15.38"}}},
                // 计算 applies the tin table as it stands: 20.83 beside 25.00.
                {FpKind::Setting, "tin T12 re-weighed 15.2 to 16.2 g in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "铝盒", "", "LVHE", "LV_HEHAO", "T12", "LV_HEZHONG", "16.2"); },
                 {{"select HSL_HG_HZ from HanShuiLvHGRec where SYBH = '1' and SYXH = 1", "16.2"},
                  {"select HSL_HSLV from HanShuiLv where SYBH = '1'", "22.92"}}},
            }},
       }},
      // ==== Fine-fraction moisture: a row per specimen, its moisture read from the moisture result.
      // Its compute command is 计算细粒土含水率; 读取相关试验数据 reads the moisture and the grading afresh
      // over what was typed, as the technician asks it to.
      {{cmd::FineMoisture, -1},
       "physical",
       fpClicks({"button1263"}),
       {
           // w 20 % (24 and 20 g in the moisture form), coarse groups 12.5 and 17.5 % in the grading summary (P
           // 30), wa 5: (20 - 1.5) / 0.7 = 26.43 %, read and computed.
           {"fine_moisture",
            {"SY_HSL", "SY_HSLCJT"},
            [](Bench& b) {
              // The moisture result has to exist before this form reads it, so the set-up goes
              // through the moisture form: (24 - 20) / 20 = 20 %. A later Outside row calls the
              // same helper with 24.8 g to raise it to 24 %.
              fpMoistureResult(b, "24", "20");
              // Makes sure the specimen has a grading row. The insert is guarded by its three
              // keys, so a row that is already there is not doubled, and the update below is sure
              // to find one; an update alone would pass silently over a missing row.
              b.project("insert into KeFen (GCSY, ZKBH, SYBH) select GCSY, ZKBH, SYBH from ShiYang where SYBH = '1' "
                        "and not exists (select 1 from KeFen k where k.GCSY = ShiYang.GCSY and k.ZKBH = ShiYang.ZKBH "
                        "and k.SYBH = ShiYang.SYBH)");
              // The two coarse groups add up to 30 %, the share P that holds its own moisture of 5
              // %: (20 - 0.3 × 5) / (1 - 0.3) = 18.5 / 0.7 = 26.43. Changing P to 25 gives 18.75 /
              // 0.75 = 25.00.
              b.project("update KeFen set KL_5 = 12.5, KL2 = 17.5 where SYBH = '1'");
            },
            fpClicks({"button1264", "button1263"}),
            {},
            {{"select CJTHSL from HanShuiLvCJTRec where SYBH = '1'", "26.43"}},
            // (22 - 1.5) / 0.7; (20 - 1.25) / 0.75; (20 - 1.2) / 0.7.
            {{"HanShuiLvCJTRec", FpAt::nth(kZK11, 1), "TRHSL", "22", FpVary::CorrectClear},
             {"HanShuiLvCJTRec", FpAt::nth(kZK11, 1), "KLHL", "25", FpVary::CorrectClear},
             {"HanShuiLvCJTRec", FpAt::nth(kZK11, 1), "XZSHSL", "4", FpVary::All}},
            {},
            {
                // (24 - 1.5) / 0.7.
                {FpKind::Outside, "the moisture result corrected 20 to 24 % in the moisture form", {"HanShuiLv", "HSL_HSLV"},
                 [](Bench& b) { fpMoistureResult(b, "24.8", "20"); },
                 {{"select HSL_HSLV from HanShuiLv where SYBH = '1'", "24.00"},
                  {"select CJTHSL from HanShuiLvCJTRec where SYBH = '1'", "32.14"}}},
            }},
       }},
      // ==== Density by ring, the classic form.
      {{cmd::DensityRing, 0},
       "physical",
       fpClicks({"button1094"}),
       {
           // Ring R1 (40 g, 60 cm3) with soil 154 g: 1.90.
           {"density_classic",
            {"SY_MIDU"},
            fpPhysicalTables,
            fpDensityRings,
            {},
            {{"select MD_MDV from MiDu where SYBH = '1'", "1.90"},
             {"select MD_HD_SMD from MiDuHDRec where SYBH = '1' and SYXH = 2", "1.90"}},
            fpDensityRingVary(),
            {},
            {
                {FpKind::InForm, "ring with wet soil cleared, specimen left", {"MiDuHDRec", "MD_HD_HSTZ", FpPath::Cleared},
                 [](Bench& b) {
                   // Row 1 loses its wet density with the reading. The average is expected to stay
                   // 1.90 because row 2 gives the same value; what the row proves is the NULL in
                   // row 1 and an average that is not dragged down by an empty reading.
                   b.clear("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HSTZ");
                   b.next();
                 },
                 {{"select MD_HD_SMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "NULL"},
                  {"select MD_MDV from MiDu where SYBH = '1'", "1.90"}}},
                // (160 - 40) / 60.
                {FpKind::InForm, "ring with wet soil 160 pasted over 154, specimen left", {"MiDuHDRec", "MD_HD_HSTZ"},
                 [](Bench& b) {
                   // Pasting has to count as an entry just as typing does: (160 - 40) / 60 = 2.00
                   // for the row, and (2.00 + 1.90) / 2 = 1.95 for the specimen.
                   b.paste("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_HSTZ", "160");
                   b.next();
                 },
                 {{"select MD_HD_SMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "2.00"},
                  {"select MD_MDV from MiDu where SYBH = '1'", "1.95"}}},
                // A ring keeps the mass and volume it was weighed with until 计算 applies the ring table as it
                // stands: (154 - 42) / 60 = 1.87 beside 1.90.
                {FpKind::Setting, "ring R1 re-weighed 40 to 42 g in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "R1", "HD_HZHONG", "42"); },
                 {{"select MD_HD_HDZL from MiDuHDRec where SYBH = '1' and SYXH = 1", "42"},
                  {"select MD_MDV from MiDu where SYBH = '1'", "1.88"}}},
                // (154 - 40) / 50 = 2.28 beside 1.90.
                {FpKind::Setting, "ring R1's volume 60 to 50 cm3 in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "R1", "HD_HTIJI", "50"); },
                 {{"select MD_HD_SYTJ from MiDuHDRec where SYBH = '1' and SYXH = 1", "50"},
                  {"select MD_MDV from MiDu where SYBH = '1'", "2.09"}}},
            }},
       }},
      // ==== Density by ring, the standard form (two rows made for each specimen).
      {{cmd::DensityRing, 1},
       "physical",
       fpClicks({"button1094"}),
       {
           // Beside a moisture result of 20.5 % (24.1 and 20 g): ring R1 with soil 158.8 g, 1.98; the result
           // proposed for the ring's moisture gives a dry density of 1.64.
           {"density_standard",
            {"SY_MIDU", "SY_HSL"},
            [](Bench& b) {
              // The ring table is filled before the moisture result is made, and both before the
              // density form opens, since the form proposes the moisture result for the ring when
              // the row is worked out.
              fpPhysicalTables(b);
              // 24.1 g against 20 g gives 20.5 %. The Outside row later types 24.6 g, and the 23.0
              // % must reach the density row without the density form being opened.
              fpMoistureResult(b, "24.1", "20");
            },
            [](Bench& b) {
              // One of the two made rows is filled; the empty second one must not enter the
              // average. (158.8 - 40) / 60 = 1.98, and with the proposed moisture 1.98 / 1.205 =
              // 1.64; after the correction to 23.0 % it is 1.98 / 1.23 = 1.61.
              b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=158.8"});
              fpClick(b, "button1094");
            },
            {},
            {{"select MD_MDV from MiDu where SYBH = '1'", "1.98"},
             {"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1", "20.5"},
             {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "1.64"}},
            {},
            {},
            {
                {FpKind::Outside, "the moisture result corrected 20.5 to 23.0 % in the moisture form", {"HanShuiLv", "HSL_HSLV"},
                 [](Bench& b) { fpMoistureResult(b, "24.6", "20"); },
                 {{"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1", "23.0"},
                  {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "1.61"}}},
                {FpKind::InForm, "the determination left out of the average, closed", {"MiDuHDRec", "MD_HD_SYCY"},
                 [](Bench& b) { b.tick("MiDuHDRec", FpAt::nth(kZK11, 1), "MD_HD_SYCY"); },
                 {{"select MD_MDV from MiDu where SYBH = '1'", "NULL"}}},
            }},
           // Two rings R1 with soil 118.0 and 118.5 g beside a moisture result of 24.0 % (24.8 and 20 g): the
           // result proposed into both rows, dry densities 1.9667 / 1.24 and 1.975 / 1.24.
           {"density_standard_pair",
            {"SY_MIDU", "SY_HSL"},
            [](Bench& b) {
              fpPhysicalTables(b);
              // 24.8 g against 20 g gives 24.0 %, which is proposed into both density rows. The
              // correction to 24.84 g moves it by just 0.2, enough to change one dry density after
              // rounding and not the other.
              fpMoistureResult(b, "24.8", "20");
            },
            [](Bench& b) {
              // (158.0 - 40) / 60 = 1.9667, dry 1.9667 / 1.24 = 1.586. At 24.2 % it becomes 1.9667
              // / 1.242 = 1.583, so the stored value goes from 1.59 to 1.58.
              b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 1), {"MD_HD_HDH=R1", "MD_HD_HSTZ=158.0"});
              // (158.5 - 40) / 60 = 1.975, dry 1.593 and then 1.590: stored as 1.59 both times.
              // The two rows together show that the dry density is worked out row by row from the
              // unrounded wet density and not copied from one to the other.
              b.typeRow("MiDuHDRec", FpAt::nth(kZK11, 2), {"MD_HD_HDH=R1", "MD_HD_HSTZ=158.5"});
              fpClick(b, "button1094");
            },
            {},
            {{"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1", "24.0"},
             {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "1.59"},
             {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 2", "1.59"}},
            {},
            {},
            {
                // 1.9667 / 1.242 and 1.975 / 1.242.
                {FpKind::Outside, "the moisture result corrected 24.0 to 24.2 % in the moisture form, closed",
                 {"HanShuiLv", "HSL_HSLV"}, [](Bench& b) { fpMoistureResult(b, "24.84", "20"); },
                 {{"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 1", "24.2"},
                  {"select MD_HD_SYHSL from MiDuHDRec where SYBH = '1' and SYXH = 2", "24.2"},
                  {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 1", "1.58"},
                  {"select MD_HD_GMD from MiDuHDRec where SYBH = '1' and SYXH = 2", "1.59"}}},
            }},
           {"density_standard_rings",
            {"SY_MIDU"},
            fpPhysicalTables,
            fpDensityRings,
            {},
            {{"select MD_MDV from MiDu where SYBH = '1'", "1.90"}},
            fpDensityRingVary(),
            {},
            {}},
       }},
      // ==== Specific gravity by pycnometer, the classic form.
      {{cmd::GravityBottle, 0},
       "physical",
       fpClicks({"button1094"}),
       {
           {"gravity_classic",
            {"SY_BZ"},
            {},
            fpGravitySheet,
            {},
            {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.68"}},
            {},
            {},
            {
                {FpKind::InForm, "dry soil mass cleared, specimen left", {"BiZhongBZPRec", "BZ_BZP_GT", FpPath::Cleared},
                 [](Bench& b) {
                   // The specimen has a single determination, so when its dry soil is gone there
                   // is no average left either: the result in BiZhong must become NULL and not
                   // remain at 2.68.
                   b.clear("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_GT");
                   b.next();
                 },
                 {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "NULL"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "NULL"}}},
                {FpKind::InForm, "bottle, water and soil 159.6 pasted over 159.4, closed", {"BiZhongBZPRec", "BZ_BZP_PZYTGT"},
                 [](Bench& b) { b.paste("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PZYTGT", "159.6"); },
                 {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.78"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
                {FpKind::Killed, "bottle, water and soil 159.4 to 159.6 written, the program ended with the form open",
                 {"BiZhongBZPRec", "BZ_BZP_PZYTGT"}, fpKilledCorrection("BiZhongBZPRec", 1, "BZ_BZP_PZYTGT", "159.6"),
                 {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
            }},
           {"gravity_classic_bottles",
            {"SY_BZ"},
            fpPhysicalTables,
            [](Bench& b) { fpGravityBottles(b, false); },
            {},
            {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.65"},
             {"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 2", "2.68"}},
            fpGravityBottleVary(),
            {},
            {}},
       }},
      // ==== Specific gravity by pycnometer, the standard form (a row made for each specimen).
      {{cmd::GravityBottle, 1},
       "physical",
       fpClicks({"button1094"}),
       {
           {"gravity_standard",
            {"SY_BZ"},
            {},
            fpGravitySheet,
            {},
            {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.68"}},
            {},
            {},
            {
                {FpKind::InForm, "bottle, water and soil 159.4 to 159.6, closed", {"BiZhongBZPRec", "BZ_BZP_PZYTGT"},
                 [](Bench& b) { b.type("BiZhongBZPRec", FpAt::nth(kZK11, 1), "BZ_BZP_PZYTGT", "159.6"); },
                 {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.78"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
                {FpKind::Killed, "bottle, water and soil 159.4 to 159.6 written, the program ended with the form open",
                 {"BiZhongBZPRec", "BZ_BZP_PZYTGT"}, fpKilledCorrection("BiZhongBZPRec", 1, "BZ_BZP_PZYTGT", "159.6"),
                 {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.78"}}},
            }},
           {"gravity_standard_bottles",
            {"SY_BZ"},
            fpPhysicalTables,
            [](Bench& b) { fpGravityBottles(b, true); },
            {},
            {{"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 1", "2.65"},
             {"select BZ_BZP_BZREC from BiZhongBZPRec where SYBH = '1' and SYXH = 2", "2.68"}},
            fpGravityBottleVary(),
            {},
            {}},
       }},
      // ==== Relative density: the loosest and the densest state.
      {{cmd::RelativeDensity, -1},
       "physical",
       fpClicks({"button1094"}),
       {
           // Beside Gs 2.65, a density of 1.80 and a moisture of 20 % in their summaries: loosest 1400 and 1420 g in
           // 1000 cm3, densest 1600, 1610 and 1660 g; 计算: Dr 0.46.
           {"relative_density",
            {"SY_BZ", "SY_MIDU", "SY_HSL"},
            [](Bench& b) {
              // The three summaries are set directly, without going through their forms, as this
              // case is about the form that reads them. The dry density follows from them: 1.80 /
              // 1.20 = 1.50. The statements are updates, so the specimen must have its summary
              // rows already.
              b.project("update BiZhong set BZ_BZV = 2.65 where SYBH = '1'");
              b.project("update MiDu set MD_MDV = 1.80 where SYBH = '1'");
              b.project("update HanShuiLv set HSL_HSLV = 20 where SYBH = '1'");
            },
            [](Bench& b) {
              // Two loosest determinations in 1000 cm3: 1.40 and 1.42, on average 1.41. They are
              // added at the end of their own grid; the densest ones below go into a second grid
              // with its own column names.
              for (const char* m : {"1400", "1420"})
                b.typeRow("XDMinMiDu", FpAt::place(99), {"MINXDMD_SYTJ=1000", QStringLiteral("MINXDMD_SYZL=") + m});
              // Three densest determinations: 1.60, 1.61 and 1.66, on average 1.62. With ρd 1.50
              // the relative density is 1.62 × (1.50 - 1.41) / (1.50 × (1.62 - 1.41)) = 0.1458 /
              // 0.315 = 0.46.
              for (const char* m : {"1600", "1610", "1660"})
                b.typeRow("XDMaxMiDu", FpAt::place(99), {"MAXXDMD_SYTJ=1000", QStringLiteral("MAXXDMD_SYZL=") + m});
              fpClick(b, "button1094");
            },
            {},
            {{"select XDMD_XDMDZ from XDMiDu where SYBH = '1'", "0.46"}},
            {{"XDMinMiDu", FpAt::place(2), "MINXDMD_SYCY", nullptr, FpVary::Tick},
             {"XDMinMiDu", FpAt::place(2), "MINXDMD_SYZL", "1440", FpVary::All},
             {"XDMinMiDu", FpAt::place(2), "MINXDMD_SYTJ", "1010", FpVary::CorrectClear},
             {"XDMaxMiDu", FpAt::place(3), "MAXXDMD_SYCY", nullptr, FpVary::Tick},
             {"XDMaxMiDu", FpAt::place(3), "MAXXDMD_SYZL", "1640", FpVary::All},
             {"XDMaxMiDu", FpAt::place(3), "MAXXDMD_SYTJ", "1010", FpVary::CorrectClear}},
            {},
            {
                // ρd 1.70 / 1.20 = 1.42: Dr 1.62 × (1.42 - 1.41) / (1.42 × 0.21).
                {FpKind::Outside, "the natural density corrected 1.80 to 1.70 in the density summary", {"MiDu", "MD_MDV"},
                 [](Bench& b) {
                   // The natural density is changed where it is kept, in the summary opened as a
                   // form of its own. The relative density form is not opened, so its stored
                   // result has to follow the change by itself.
                   b.open({cmd::DensitySummary, -1});
                   b.type("MiDu", FpAt::nth(kZK11, 1), "MD_MDV", "1.70");
                   b.close();
                 },
                 {{"select XDMD_XDMDZ from XDMiDu where SYBH = '1'", "0.05"}}},
                // e_min 2.70 / 1.62 - 1, e_max 2.70 / 1.41 - 1.
                {FpKind::Outside, "Gs corrected 2.65 to 2.70 in the gravity summary", {"BiZhong", "BZ_BZV"},
                 [](Bench& b) {
                   // The same path for Gs. It enters the void ratios and not the relative density
                   // worked from densities, so the row checks those: 2.70 / 1.62 - 1 = 0.67 and
                   // 2.70 / 1.41 - 1 = 0.91.
                   b.open({cmd::GravitySummary, -1});
                   b.type("BiZhong", FpAt::nth(kZK11, 1), "BZ_BZV", "2.70");
                   b.close();
                 },
                 {{"select XDMD_MINKXB from XDMiDu where SYBH = '1'", "0.67"},
                  {"select XDMD_MAXKXB from XDMiDu where SYBH = '1'", "0.91"}}},
            }},
       }},
      // ==== Organic matter by ignition (a row made for each specimen).
      {{cmd::OrganicIgnition, -1},
       "physical",
       fpClicks({"button1094"}),
       {
           // Crucible 1 (23.1373 g) with soil 33.1373 g, after burning 32.9521 g; crucible C9, not in the table,
           // 22.0000 g typed, 32.0000 and 31.8200 g; 计算.
           {"organic_ignition",
            {},
            {},
            [](Bench& b) {
              // Crucible 1 is given by number and takes its 23.1373 g from the crucible table of
              // the configuration, so the case needs no set-up. The dry soil is 10.0000 g and the
              // loss 0.1852 g, 1.85 %, stored as 1.9.
              b.typeRow("YouJiZhiZSRec", FpAt::nth(kZK11, 1), {"YJZ_ZS_GGH=1", "YJZ_ZS_GGST=33.1373", "YJZ_ZS_GGGT=32.9521"});
              // The form makes one row for a specimen; the second determination's row is added
              // here, before the typing below addresses it.
              fpClick(b, "button1311");
              // The crucible not in the table, with its mass typed: 10.0000 g of soil and 0.1800 g
              // lost, 1.8 %. This is the row in which the typed crucible mass can be varied.
              b.typeRow("YouJiZhiZSRec", FpAt::nth(kZK11, 2),
                        {"YJZ_ZS_GGH=C9", "YJZ_ZS_GGZ=22.0000", "YJZ_ZS_GGST=32.0000", "YJZ_ZS_GGGT=31.8200"});
              fpClick(b, "button1094");
            },
            {},
            {{"select YJZ_ZS_YJZHL from YouJiZhiZSRec where SYBH = '1' and SYXH = 1", "1.9"}},
            {{"YouJiZhiZSRec", FpAt::nth(kZK11, 1), "YJZ_SFCY", nullptr, FpVary::Tick},
             {"YouJiZhiZSRec", FpAt::nth(kZK11, 1), "YJZ_ZS_GGH", "2", FpVary::CorrectClear},
             {"YouJiZhiZSRec", FpAt::nth(kZK11, 2), "YJZ_ZS_GGZ", "22.1000", FpVary::CorrectClear},
             {"YouJiZhiZSRec", FpAt::nth(kZK11, 1), "YJZ_ZS_GGST", "33.2000", FpVary::CorrectClear},
             {"YouJiZhiZSRec", FpAt::nth(kZK11, 2), "YJZ_ZS_GGGT", "31.9000", FpVary::All}},
            {},
            {
                {FpKind::InForm, "after burning 32.9521 to 32.9000 g, closed", {"YouJiZhiZSRec", "YJZ_ZS_GGGT"},
                 [](Bench& b) { b.type("YouJiZhiZSRec", FpAt::nth(kZK11, 1), "YJZ_ZS_GGGT", "32.9000"); }, {}},
                // A crucible keeps the mass it was weighed with until 计算 applies the crucible table as it
                // stands: (10.14 - 9.95) / 10.14.
                {FpKind::Setting, "crucible 1 re-weighed to 23.0000 g in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "坩锅", "", "GANGUO", "GANGUO_HAO", "1", "GANGUO_ZHONG", "23.0000"); },
                 {{"select YJZ_ZS_GGZ from YouJiZhiZSRec where SYBH = '1' and SYXH = 1", "23"},
                  {"select YJZ_ZS_YJZHL from YouJiZhiZSRec where SYBH = '1' and SYXH = 1", "1.9"}}},
            }},
       }},
      // ==== Organic matter by dichromate (a row made for each specimen).
      {{cmd::OrganicDichromate, -1},
       "physical",
       fpClicks({"button1094"}),
       {
           // K 1: soil 0.5 g, ferrous 0.2 mol/L, blank 0 to 25.5 mL, specimen 0 to 15.5 mL: 1 × 0.2 × 10 × 0.3 ×
           // 1.724 / 0.5 = 2.07 %.
           {"dichromate",
            {},
            {},
            [](Bench& b) {
              // The burette readings are typed as start and end, so the volumes are differences:
              // 25.5 for the blank and 15.5 for the specimen, 10 mL between them. Both starts are
              // 0 here; they are varied to 0.5, which shows that they are subtracted.
              b.typeRow("YouJiZhiHXRec", FpAt::nth(kZK11, 1),
                        {"YJZ_HX_TYZL=0.5", "YJZ_HX_LSYTND=0.2", "YJZ_HX_KBDDQ=0", "YJZ_HX_KBDDH=25.5", "YJZ_HX_SYDDQ=0",
                         "YJZ_HX_SYDDH=15.5"});
              fpClick(b, "button1094");
            },
            {},
            {{"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.07"},
             {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.07"}},
            {{"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_SFCY", nullptr, FpVary::Tick},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_TYZL", "0.4", FpVary::CorrectClear},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_LSYTND", "0.25", FpVary::CorrectClear},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_KBDDQ", "0.5", FpVary::CorrectClear},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_KBDDH", "26.0", FpVary::CorrectClear},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_SYDDQ", "0.5", FpVary::CorrectClear},
             {"YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_SYDDH", "16.5", FpVary::All}},
            {},
            {
                // The K typed in the form for the specimens shown is the test's own input.
                {FpKind::InForm, "oxidation correction K 1 to 1.1 typed in the form, closed", {"YouJiZhiHXRec", "YJZ_HX_YJZHL"},
                 [](Bench& b) { b.edit("edit1278", "1.1"); },
                 {{"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.28"},
                  {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.28"}}},
                // A second determination typed without its ferrous concentration (specimen to 16.5 mL); the
                // first's 0.2 retyped as 0.25 and filled down: 0.25 × 10 × 0.3 × 1.724 / 0.5 = 2.59 and 0.25 × 9 ×
                // … = 2.33.
                {FpKind::InForm, "a concentration 0.25 typed and filled down into the empty cells below, closed",
                 {"YouJiZhiHXRec", "YJZ_HX_LSYTND"},
                 [](Bench& b) {
                   // A second row is added for the determination that lacks its concentration; the
                   // form makes just one for the specimen.
                   b.click("button1311");
                   // The concentration is left out on purpose, as the filling down goes into empty
                   // cells. The specimen takes 16.5 mL, so the difference to the blank is 9 mL and
                   // the result differs from that of row 1.
                   b.typeRow("YouJiZhiHXRec", FpAt::nth(kZK11, 2),
                             {"YJZ_HX_TYZL=0.5", "YJZ_HX_KBDDQ=0", "YJZ_HX_KBDDH=25.5", "YJZ_HX_SYDDQ=0", "YJZ_HX_SYDDH=16.5"});
                   b.type("YouJiZhiHXRec", FpAt::nth(kZK11, 1), "YJZ_HX_LSYTND", "0.25");
                   // The row is written before the value is filled down, so the 0.25 is a stored
                   // reading of row 1 and not an edit still pending in the cell.
                   b.writeRow("YouJiZhiHXRec");
                   // Copies the 0.25 from the cell the cursor is on into the empty one below. Row
                   // 2 must then be computed as if the value had been typed there: 2.33, and with
                   // row 1's 2.59 the average is 2.46.
                   b.fillDown();
                 },
                 {{"select YJZ_HX_LSYTND from YouJiZhiHXRec where SYBH = '1' and SYXH = 2", "0.25"},
                  {"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.59"},
                  {"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 2", "2.33"},
                  {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.46"}}},
                // The laboratory's K changed for later work moves nothing until the test is computed again.
                {FpKind::Setting, "K 1 to 1.1 in the laboratory settings, as the form of another project leaves it", {},
                 [](Bench& b) {
                   // This setting lives in the program's profile file and not in the configuration
                   // database, so it is written with the profile function. The stored result keeps
                   // the K it was worked out with; after the compute button K 1.1 applies: 2.07
                   // becomes 2.28.
                   profile::writeString(QStringLiteral("YOUJIZHIHXF"), QStringLiteral("YHJZXS"), QStringLiteral("1.1"),
                                        formHost().GetIniFile());
                   // The write above goes past the bench, which therefore has nothing in its log
                   // about it; the note keeps the log readable when a check fails afterwards.
                   b.note(QStringLiteral("-- K 1.1 in the settings"));
                 },
                 {{"select YJZ_HX_YJZHL from YouJiZhiHXRec where SYBH = '1' and SYXH = 1", "2.28"},
                  {"select YJZ_YJZHL from YouJiZhi where SYBH = '1'", "2.28"}}},
            }},
       }},
      // ==== Quick entry of the usual physical results, the empirical formula table checked.
      {{cmd::QuickInput, -1},
       "physical",
       fpClicks({"btn1301"}),
       {
           // ZK1-1's liquid limit 35.2 and plastic limit 20.1, 计算塑性指数和比重: Ip 15.1, and the
           // specific gravity the shipped empirical table gives for it (10 <= Ip <= 17: 2.72), marked estimated.
           {"quick_entry",
            {"SY_JXHSL", "SY_BZ"},
            [](Bench&) { g_bFormulaTableChecked = true; },
            [](Bench& b) {
              // Both limits are typed in one row; the index 35.2 - 20.1 = 15.1 falls in the range
              // from 10 to 17 of the empirical table. The later rows leave the range on either
              // side: 40.1 - 20.1 = 20.0 above it and 35.2 - 31.1 = 4.1 below.
              b.typeRow("QuickInput", FpAt::nth(kZK11, 1), {"JXHS_YXZ=35.2", "JXHS_SXZ=20.1"});
              // This button makes the estimate and marks it as one. The mark in BZ_BZGJ is what
              // lets the specific gravity follow the index afterwards; a value typed by hand
              // clears the mark and is then left alone.
              fpClick(b, "btn1301");
            },
            {},
            {{"select JXHS_SXZS from JieXianHanShuiLv where SYBH = '1'", "15.1"},
             {"select BZ_BZV from BiZhong where SYBH = '1'", "2.72"},
             {"select BZ_BZGJ from BiZhong where SYBH = '1'", "2.72"}},
            {},
            {},
            {
                // Ip 20.0 is over 17: the estimate follows its index on the ranges it was made with.
                {FpKind::InForm, "liquid limit 35.2 to 40.1, closed", {"JieXianHanShuiLv", "JXHS_YXZ"},
                 [](Bench& b) { b.type("QuickInput", FpAt::nth(kZK11, 1), "JXHS_YXZ", "40.1"); },
                 {{"select JXHS_SXZS from JieXianHanShuiLv where SYBH = '1'", "20.0"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "2.74"},
                  {"select BZ_BZGJ from BiZhong where SYBH = '1'", "2.74"}}},
                // Ip 4.1 is under 10: the estimate moves again, to 2.70.
                {FpKind::InForm, "plastic limit 20.1 to 31.1, closed", {"JieXianHanShuiLv", "JXHS_SXZ"},
                 [](Bench& b) { b.type("QuickInput", FpAt::nth(kZK11, 1), "JXHS_SXZ", "31.1"); },
                 {{"select JXHS_SXZS from JieXianHanShuiLv where SYBH = '1'", "4.1"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "2.70"}}},
                // No index, no estimate; the mark stays for the index's return.
                {FpKind::InForm, "plastic limit cleared, closed", {"JieXianHanShuiLv", "JXHS_SXZ", FpPath::Cleared},
                 [](Bench& b) { b.clear("QuickInput", FpAt::nth(kZK11, 1), "JXHS_SXZ"); },
                 {{"select JXHS_SXZS from JieXianHanShuiLv where SYBH = '1'", "NULL"},
                  {"select BZ_BZV from BiZhong where SYBH = '1'", "NULL"},
                  {"select BZ_BZGJ from BiZhong where SYBH = '1'", "2.72"}}},
                // A specific gravity typed over the estimate is given: it stands, and the mark goes
                // (until 计算塑性指数和比重 estimates again).
                {FpKind::InForm, "Gs 2.72 as estimated typed as 2.68, closed", {"BiZhong", "BZ_BZV"},
                 [](Bench& b) { b.type("QuickInput", FpAt::nth(kZK11, 1), "BZ_BZV", "2.68"); },
                 {{"select BZ_BZV from BiZhong where SYBH = '1'", "2.68"},
                  {"select BZ_BZGJ from BiZhong where SYBH = '1'", "NULL"},
                  {"select BZ_BZGJB from BiZhong where SYBH = '1'", "NULL"}},
                 // 计算塑性指数和比重 estimates anew by design, over what was typed.
                 true},
            }},
       }},

      // ==== Limits by the cone: the depth of each determination with its tin, the curve refitted and stored.
      {{cmd::LimitsCone, -1},
       "limits",
       fpClicks({"button1207", "button1206"}),
       {
           // Depths 3, 8 and 18 mm at 20, 28 and 38 % (soil 12/10, 12.8/10, 13.8/10 g); the curve refitted and
           // stored: wL 30.62, wP 16.95 under the 10 mm rule.
           {"limits_cone",
            {},
            {},
            [](Bench& b) {
              // Depth, wet and dry soil of the three determinations. The dry mass is 10 g in each,
              // so the moisture can be read off the wet mass: 12 is 20 %, 12.8 is 28 %, 13.8 is 38
              // %, and the corrected 14.0 is 40 %.
              const char* const rows[3][3] = {{"3", "12", "10"}, {"8", "12.8", "10"}, {"18", "13.8", "10"}};
              for (const auto& r : rows)
                b.typeRow("JieXianLHCDRec", FpAt::place(99),
                          {QStringLiteral("LHCD_XCSD=") + r[0], QStringLiteral("LHCD_STZL=") + r[1],
                           QStringLiteral("LHCD_GTZL=") + r[2]});
              // The curve is refitted before it is stored; pressing the two buttons the other way
              // round would store whatever curve was there before the readings.
              fpClick(b, "button1207");
              // Puts the limits read off the curve into the specimen's result. Only after this are
              // there limits that the later changes have to move, such as the liquid limit that
              // goes from 30.62 to 37.21 under the 17 mm rule.
              fpClick(b, "button1206");
            },
            {},
            {{"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "30.62"},
             {"select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "16.95"}},
            {},
            {},
            {
                {FpKind::InForm, "the wettest wet soil mass 13.8 to 14.0 g, closed", {"JieXianLHCDRec", "LHCD_STZL"},
                 [](Bench& b) { b.type("JieXianLHCDRec", FpAt::nth(kZK11, 3), "LHCD_STZL", "14.0"); },
                 {{"select LHCD_HSL from JieXianLHCDRec where SYBH = '1' and SYXH = 3", "40.00"}}},
                // The determination goes out of the line: a result never stands on a reading that is gone.
                {FpKind::InForm, "the 8 mm determination's dry soil cleared, closed", {"JieXianLHCDRec", "LHCD_GTZL", FpPath::Cleared},
                 [](Bench& b) { b.clear("JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_GTZL"); },
                 {{"select LHCD_HSL from JieXianLHCDRec where SYBH = '1' and SYXH = 2", "NULL"}}},
                {FpKind::InForm, "the 17 mm rule chosen on the record page, closed", {"JieXianHanShuiLv", "JXHSL_YXSEL"},
                 [](Bench& b) { b.click("radio1126"); },
                 {{"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "37.21"}}},
                {FpKind::InForm, "a determination left out of the line, closed", {"JieXianLHCDRec", "LHCD_SYCY"},
                 [](Bench& b) { b.tick("JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_SYCY"); }, {}},
                {FpKind::InForm, "a determination deleted, closed", {"JieXianLHCDRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("JieXianLHCDRec", {FpAt::nth(kZK11, 2)}); },
                 {{"select count(*) from JieXianLHCDRec where SYBH = '1'", "2"}}},
                {FpKind::InForm, "a determination pasted after the last, closed", {"JieXianLHCDRec", "LHCD_XCSD"},
                 [](Bench& b) {
                   // A whole determination arrives in one paste, with its number and its tick
                   // given as columns. 13.2 g against 10 g is 32 % at 12 mm, between the points at
                   // 8 and 18 mm.
                   b.pasteRows("JieXianLHCDRec",
                               {{"SYXH=4", "LHCD_SYCY=-1", "LHCD_XCSD=12", "LHCD_STZL=13.2", "LHCD_GTZL=10"}});
                 },
                 {{"select count(*) from JieXianLHCDRec where SYBH = '1'", "4"}}},
            }},
           // The same depths with tins: T7 (15.0004 g) at 3 and 18 mm, S9 (not in the tin table, 15.0000 g typed)
           // at 8 mm.
           {"limits_cone_tins",
            {},
            [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0), ('T8', 15.2, 0)"); },
            [](Bench& b) {
              // The weighings are made so that the soil masses equal those of the plain case:
              // 27.0004 - 15.0004 = 12 and 25.0004 - 15.0004 = 10. The limits expected are
              // therefore the same 30.62 and 16.95, and a difference would point to the handling
              // of the tares.
              b.typeRow("JieXianLHCDRec", FpAt::place(99), {"LHCD_XCSD=3", "LHCD_HBH=T7", "LHCD_HZST=27.0004", "LHCD_HZGT=25.0004"});
              // The tin outside the table, its 15.0000 g typed: 12.8 and 10 g. It is the
              // determination whose typed tare is varied to 14.8000, which makes it 2.8 / 10.2 =
              // 27.45 % instead of 28 %.
              b.typeRow("JieXianLHCDRec", FpAt::place(99),
                        {"LHCD_XCSD=8", "LHCD_HBH=S9", "LHCD_HZL=15.0000", "LHCD_HZST=27.8000", "LHCD_HZGT=25.0000"});
              // The same tin number as in the first row, which a table of tins allows. 13.8 and 10
              // g give 38 %, the wet end of the line.
              b.typeRow("JieXianLHCDRec", FpAt::place(99), {"LHCD_XCSD=18", "LHCD_HBH=T7", "LHCD_HZST=28.8004", "LHCD_HZGT=25.0004"});
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            {},
            {{"select JXHS_YXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "30.62"},
             {"select JXHS_SXZ_LHCD from JieXianHanShuiLv where SYBH = '1'", "16.95"}},
            {{"JieXianLHCDRec", FpAt::nth(kZK11, 1), "LHCD_SYCY", nullptr, FpVary::Tick},
             {"JieXianLHCDRec", FpAt::nth(kZK11, 3), "LHCD_XCSD", "17", FpVary::CorrectClear},
             {"JieXianLHCDRec", FpAt::nth(kZK11, 1), "LHCD_HBH", "T8", FpVary::CorrectClear},
             {"JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_HZL", "14.8000", FpVary::CorrectClear},
             {"JieXianLHCDRec", FpAt::nth(kZK11, 3), "LHCD_HZST", "29.0004", FpVary::CorrectClear},
             {"JieXianLHCDRec", FpAt::nth(kZK11, 2), "LHCD_HZGT", "24.9000", FpVary::All}},
            {{"radio1126", "JieXianHanShuiLv", "JXHSL_YXSEL", "2 mm and 17 mm", FpBox::Click},
             {"radio1127", "JieXianHanShuiLv", "JXHSL_YXSEL", "2 mm and 22 mm", FpBox::Click},
             {"radio1128", "JieXianHanShuiLv", "JXHSL_YXSEL", "the highway rule", FpBox::Click}},
            {}},
       }},
      // ==== Limits by the cup: blows and tins, the flow line refitted and stored.
      {{cmd::LimitsCup, -1},
       "limits",
       fpClicks({"button1207", "button1206"}),
       {
           // 15 and 35 blows at 45 % and 38 % (tins of 15 g); the flow line refitted and stored.
           {"limits_cup",
            {},
            {},
            [](Bench& b) {
              // Two points fix the flow line, which is straight over the logarithm of the blows.
              // At 25 blows it gives 45 - 7 × ln(25 / 15) / ln(35 / 15) = 45 - 7 × 0.5108 / 0.8473
              // = 40.78, the liquid limit expected.
              const char* const rows[2][3] = {{"15", "14.5", "10"}, {"35", "13.8", "10"}};
              for (const auto& r : rows)
                b.typeRow("JieXianDSYRec", FpAt::place(99),
                          {QStringLiteral("DSY_JS=") + r[0], "DSY_HZL=15", QStringLiteral("DSY_STZL=") + r[1],
                           QStringLiteral("DSY_GTZL=") + r[2]});
              // Refitting comes before storing here too. With two points each one is essential:
              // when the dry soil of one is cleared, no line can be drawn through the other.
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            {},
            {{"select JXHS_YXZ_DSY from JieXianHanShuiLv where SYBH = '1'", "40.78"}},
            {},
            {},
            {
                {FpKind::InForm, "35 blows corrected to 30, closed", {"JieXianDSYRec", "DSY_JS"},
                 [](Bench& b) { b.type("JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_JS", "30"); }, {}},
                {FpKind::InForm, "the 35 blows' wet soil 13.9 pasted over 13.8, closed", {"JieXianDSYRec", "DSY_STZL"},
                 [](Bench& b) { b.paste("JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_STZL", "13.9"); },
                 {{"select DSY_STZL from JieXianDSYRec where SYBH = '1' and SYXH = 2", "13.9"}}},
                // A line through one point is no line.
                {FpKind::InForm, "the 35 blows' dry soil cleared, closed", {"JieXianDSYRec", "DSY_GTZL", FpPath::Cleared},
                 [](Bench& b) { b.clear("JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_GTZL"); },
                 {{"select DSY_HSL from JieXianDSYRec where SYBH = '1' and SYXH = 2", "NULL"}}},
            }},
           // The same with tins: T7 at 15 blows, S9 (15.0000 g typed) at 35; a third point at 25 blows with T7.
           {"limits_cup_tins",
            {},
            [](Bench& b) { b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T7', 15.0004, 0), ('T8', 15.2, 0)"); },
            [](Bench& b) {
              // Soil masses of 14.5 and 10 g behind the tare of 15.0004, which is 45 % at 15
              // blows, as in the plain case.
              b.typeRow("JieXianDSYRec", FpAt::place(99), {"DSY_JS=15", "DSY_HBH=T7", "DSY_HZST=29.5004", "DSY_HZGT=25.0004"});
              // The tin with a typed tare: 3.8 / 10 = 38 % at 35 blows. This is the value the case
              // checks, as it depends on the typed 15.0000 g.
              b.typeRow("JieXianDSYRec", FpAt::place(99),
                        {"DSY_JS=35", "DSY_HBH=S9", "DSY_HZL=15.0000", "DSY_HZST=28.8000", "DSY_HZGT=25.0000"});
              // A third point, 4.1 / 10 = 41 % at 25 blows. With it a determination can be ticked
              // out or deleted and there are still two points left to carry a line.
              b.typeRow("JieXianDSYRec", FpAt::place(99), {"DSY_JS=25", "DSY_HBH=T7", "DSY_HZST=29.1004", "DSY_HZGT=25.0004"});
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            {},
            {{"select DSY_HSL from JieXianDSYRec where SYBH = '1' and SYXH = 2", "38.00"}},
            {{"JieXianDSYRec", FpAt::nth(kZK11, 3), "DSY_SYCY", nullptr, FpVary::Tick},
             {"JieXianDSYRec", FpAt::nth(kZK11, 3), "DSY_JS", "27", FpVary::CorrectClear},
             {"JieXianDSYRec", FpAt::nth(kZK11, 1), "DSY_HBH", "T8", FpVary::CorrectClear},
             {"JieXianDSYRec", FpAt::nth(kZK11, 2), "DSY_HZL", "14.8000", FpVary::CorrectClear},
             {"JieXianDSYRec", FpAt::nth(kZK11, 1), "DSY_HZST", "29.7004", FpVary::CorrectClear},
             {"JieXianDSYRec", FpAt::nth(kZK11, 3), "DSY_HZGT", "25.1004", FpVary::All}},
            {},
            {}},
       }},

      // ==== The plastic limit by thread rolling, the classic and the standard form.
      {{cmd::LimitsThread, 0},
       "limits",
       fpClicks({"button1094"}),
       {
           // Tin T7 (15.0004 g) weighed 27.40 and 25.52 g (17.87 %), tin S9 (not in the tin table, 15.0004 g
           // typed) 26.93 and 25.08 g (18.35 %): 18.11; 计算.
           {"limits_thread_classic",
            {},
            fpLimitTins,
            [](Bench& b) { fpThreadRows(b, false); },
            {},
            {{"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "18.11"},
             {"select JXHS_SXZ_CT from JieXianHanShuiLv where SYBH = '1'", "18.1"}},
            fpThreadVary(),
            {},
            {
                {FpKind::InForm, "a tin with dry soil 25.08 to 25.00 g, closed", {"JieXianCTRec", "CT_HZGT"},
                 [](Bench& b) { b.type("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT", "25.00"); }, {}},
                // 1.88 / 10.5196 alone.
                {FpKind::InForm, "a determination left out of the average, closed", {"JieXianCTRec", "CT_SYCY"},
                 [](Bench& b) { b.tick("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_SYCY"); },
                 {{"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
                // Row 2's moisture goes with its reading: the limit from row 1 alone.
                {FpKind::InForm, "row 2's tin with dry soil cleared, closed", {"JieXianCTRec", "CT_HZGT", FpPath::Cleared},
                 [](Bench& b) { b.clear("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT"); },
                 {{"select CT_HSL from JieXianCTRec where SYBH = '1' and SYXH = 2", "NULL"},
                  {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
            }},
       }},
      {{cmd::LimitsThread, 1},
       "limits",
       fpClicks({"button1094"}),
       {
           {"limits_thread_standard",
            {},
            fpLimitTins,
            [](Bench& b) { fpThreadRows(b, true); },
            {},
            {{"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "18.11"}},
            fpThreadVary(),
            {},
            {
                {FpKind::InForm, "a tin with dry soil 25.08 to 25.00 g, closed", {"JieXianCTRec", "CT_HZGT"},
                 [](Bench& b) { b.type("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT", "25.00"); }, {}},
                {FpKind::InForm, "a determination deleted, closed", {"JieXianCTRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("JieXianCTRec", {FpAt::nth(kZK11, 2)}); },
                 {{"select count(*) from JieXianCTRec where SYBH = '1'", "1"},
                  {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
                {FpKind::InForm, "row 2's tin with dry soil cleared, closed", {"JieXianCTRec", "CT_HZGT", FpPath::Cleared},
                 [](Bench& b) { b.clear("JieXianCTRec", FpAt::nth(kZK11, 2), "CT_HZGT"); },
                 {{"select CT_HSL from JieXianCTRec where SYBH = '1' and SYXH = 2", "NULL"},
                  {"select CT_PJZ from JieXianCTRec where SYBH = '1' and SYXH = 1", "17.87"}}},
            }},
       }},
      // ==== The liquid limit read directly, the classic and the standard form.
      {{cmd::LimitsDirect, 0},
       "limits",
       fpClicks({"button1094"}),
       {
           // Tin T7 weighed 38.00 and 30.60 g (47.44 %), tin S9 (15.0004 g typed) 36.41 and 30.12 g (41.60 %).
           {"limits_direct_classic",
            {},
            fpLimitTins,
            [](Bench& b) { fpDirectRows(b, false); },
            {},
            {{"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "44.52"}},
            fpDirectVary(),
            {},
            {
                {FpKind::InForm, "a tin with dry soil 30.12 to 30.00 g, closed", {"JieXianZJRec", "ZJ_HZGT"},
                 [](Bench& b) { b.type("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT", "30.00"); }, {}},
                // 7.40 / 15.5996 alone.
                {FpKind::InForm, "a determination deleted, closed", {"JieXianZJRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("JieXianZJRec", {FpAt::nth(kZK11, 2)}); },
                 {{"select count(*) from JieXianZJRec where SYBH = '1'", "1"},
                  {"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "47.44"}}},
                {FpKind::InForm, "row 2's tin with dry soil cleared, closed", {"JieXianZJRec", "ZJ_HZGT", FpPath::Cleared},
                 [](Bench& b) { b.clear("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT"); },
                 {{"select ZJ_HSL from JieXianZJRec where SYBH = '1' and SYXH = 2", "NULL"},
                  {"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "47.44"}}},
            }},
       }},
      {{cmd::LimitsDirect, 1},
       "limits",
       fpClicks({"button1094"}),
       {
           {"limits_direct_standard",
            {},
            fpLimitTins,
            [](Bench& b) { fpDirectRows(b, true); },
            {},
            {{"select ZJ_PJZ from JieXianZJRec where SYBH = '1' and SYXH = 1", "44.52"}},
            fpDirectVary(),
            {},
            {
                {FpKind::InForm, "a tin with dry soil 30.12 to 30.00 g, closed", {"JieXianZJRec", "ZJ_HZGT"},
                 [](Bench& b) { b.type("JieXianZJRec", FpAt::nth(kZK11, 2), "ZJ_HZGT", "30.00"); }, {}},
            }},
       }},

      // ==== Sieve analysis: the total and fine-sieved masses above, the mass retained on each sieve.
      {{cmd::GradingSieve, -1},
       "grading",
       fpClicks({"button1144", "button1200", "button1178"}),
       {
           // Sieving 500 g, 100 g of the soil finer than 2 mm fine-sieved, the retained masses largest sieve
           // first; 计算, the curve refitted and stored.
           {"grading_sieve",
            {},
            {},
            [](Bench& b) {
              // The total and the fine-sieved mass stand above the grid. 250 g stay on the sieves
              // down to 2 mm, so 250 of 500 g, 50 %, are finer, and the 100 g stand for that half:
              // each gram on a fine sieve counts for 0.5 %.
              b.edit("edit1097", "500");
              b.edit("edit1098", "100");
              // The first six sieves end at 2 mm, then follow 1, 0.5, 0.25 and 0.075 mm. The fine
              // masses add up to 85 of 100 g; the remaining 15 g are 15 % of the finer half, the
              // 7.5 expected in KL0. Without the 0.5 mm row 35 g remain and KL0 is 17.5.
              const char* const retained[] = {"0", "0", "50", "40", "60", "100", "10", "20", "30", "25"};
              for (int i = 0; i < 10; ++i) b.type("KeFenSXRec", FpAt::place(i + 1), "KFXS_SUMTZL", retained[i]);
              // The last sieve's mass is still in the row the cursor is on; it is written here
              // before the results are computed.
              b.writeRow("KeFenSXRec");
              // Three presses in a fixed order: compute the contents, refit the curve, store it.
              // The form's own compute step repeats the same three, so a result is compared after
              // the full round.
              fpClick(b, "button1144");
              fpClick(b, "button1200");
              fpClick(b, "button1178");
            },
            {},
            {{"select KL0 from KeFen where SYBH = '1'", "7.5"}},
            {{"KeFenSXRec", FpAt::place(5), "KFXS_SYCY", nullptr, FpVary::Tick},
             {"KeFenSXRec", FpAt::place(5), "KFXS_KJ", "4", FpVary::CorrectClear},
             {"KeFenSXRec", FpAt::place(5), "KFXS_SUMTZL", "70", FpVary::CorrectClear}},
            {{"edit1097", "KeFen", "KLTYZL", "520", FpBox::Correct},
             {"edit1098", "KeFen", "KFXS_XSFTZL", "110", FpBox::Correct},
             {"radio1313", "KeFen", "KFXS_XSFTZLISPART", "the whole soil finer than 2 mm fine-sieved", FpBox::Click}},
            {
                {FpKind::InForm, "the 5 mm sieve's mass 70 pasted over 60, closed", {"KeFenSXRec", "KFXS_SUMTZL"},
                 [](Bench& b) { b.paste("KeFenSXRec", FpAt::place(5), "KFXS_SUMTZL", "70"); },
                 {{"select count(*) from KeFenSXRec where SYBH = '1' and KFXS_SUMTZL = 70", "1"}}},
                // The cleared reading takes its sieve out: no content comes out negative.
                {FpKind::InForm, "the 0.25 mm sieve's mass cleared, closed", {"KeFenSXRec", "KFXS_SUMTZL", FpPath::Cleared},
                 [](Bench& b) { b.clear("KeFenSXRec", FpAt::place(9), "KFXS_SUMTZL"); },
                 {{"select KL_075 from KeFen where SYBH = '1'", ">= 0"}, {"select KL_25 from KeFen where SYBH = '1'", ">= 0"}}},
                {FpKind::InForm, "the 0.5 mm sieve's row deleted, closed", {"KeFenSXRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("KeFenSXRec", {FpAt::where("KFXS_KJ", "0.5")}); },
                 {{"select KL0 from KeFen where SYBH = '1'", "17.5"},
                  {"select KFXS_LTKJTZLBFSSUM from KeFenSXRec where SYBH = '1' and KFXS_KJ = 0.25", "30.0"}}},
       }},
           // The same with the whole soil finer than 2 mm fine-sieved.
           {"grading_sieve_whole",
            {},
            {},
            [](Bench& b) {
              // The choice is made first, since it decides how the masses on the fine sieves are
              // to be related to the whole. No fine-sieved mass is typed in this case; the whole
              // finer part was sieved and there is no portion to scale up.
              b.click("radio1313");
              b.edit("edit1097", "500");
              // The same masses as in the part-sieved case, so the two cases differ in nothing but
              // the choice above.
              const char* const retained[] = {"0", "0", "50", "40", "60", "100", "10", "20", "30", "25"};
              for (int i = 0; i < 10; ++i) b.type("KeFenSXRec", FpAt::place(i + 1), "KFXS_SUMTZL", retained[i]);
              b.writeRow("KeFenSXRec");
              fpClick(b, "button1144");
              fpClick(b, "button1200");
              fpClick(b, "button1178");
            },
            {},
            {{"select KL0 from KeFen where SYBH = '1'", "NOT NULL"}},
            {},
            // Only part of the soil fine-sieved with no fine-sieved mass typed: the choice is stored, the
            // sieve rows below 2 mm keep their results, and the curve page refuses its results when the form
            // is left until the mass is typed.
            {{"radio1314", "KeFen", "KFXS_XSFTZLISPART", "part of the soil finer than 2 mm fine-sieved", FpBox::Click,
              nullptr, nullptr, "无法按表头数据重新计算(细筛分析土重为0)"}},
            {}},
       }},
      // ==== The hydrometer: the values of the test above the readings at each settling time.
      {{cmd::GradingHydrometer, -1},
       "grading",
       fpClicks({"button1144"}),
       {
           // Half the soil finer than 2 mm, Gs 2.70 with hydrometer M01, 50 g taken; the first reading at 20 °C:
           // 25, meniscus 1.0: 51.43 % of the soil taken; the second at 20.5 °C: 20.
           {"grading_hydrometer",
            {},
            {},
            [](Bench& b) {
              // The hydrometer is chosen before the readings are typed, as they are read on its
              // scale. M01 comes from the shipped configuration, which is why the case has no
              // set-up step.
              b.choose("combo1147", "M01");
              // The boxes are told apart by their identifiers alone: 1107 is the share finer than
              // 2 mm, 1169 the mass taken, 1164 the specific gravity, 1108 the dispersant's
              // correction and 1242 the moisture. The header list of this case gives the column
              // behind each.
              b.edit("edit1107", "50");
              b.edit("edit1164", "2.70");
              b.edit("edit1169", "50");
              b.edit("edit1108", "0.5");
              b.edit("edit1242", "2.0");
              b.edit("edit1166", "L1");
              b.edit("edit1167", "F1");
              // The settling times are already in the rows, so the readings go in by place. Two
              // readings are typed, and exactly two rows must come out with a share; the rows
              // without a reading must stay empty.
              b.typeRow("KeFenMDJRec", FpAt::place(1), {"KFMDJ_XYWD=20", "KFMDJ_MDJDS=25", "KFMDJ_WYMJZZ=1.0"});
              b.typeRow("KeFenMDJRec", FpAt::place(2), {"KFMDJ_XYWD=20.5", "KFMDJ_MDJDS=20", "KFMDJ_WYMJZZ=1.0"});
              fpClick(b, "button1144");
            },
            {},
            {{"select count(*) from KeFenMDJRec where SYBH = '1' and KFMDJ_LTKJTZLBFS is not null", "2"}},
            {{"KeFenMDJRec", FpAt::place(2), "KFMDJ_SYCY", nullptr, FpVary::Tick},
             {"KeFenMDJRec", FpAt::place(2), "KFMDJ_XCSJ", "1.5", FpVary::CorrectClear},
             {"KeFenMDJRec", FpAt::place(2), "KFMDJ_XYWD", "22", FpVary::CorrectClear},
             {"KeFenMDJRec", FpAt::place(1), "KFMDJ_MDJDS", "23", FpVary::All},
             {"KeFenMDJRec", FpAt::place(2), "KFMDJ_WYMJZZ", "0.5", FpVary::CorrectClear}},
            {{"edit1107", "KeFenMDJ", "KFMDJ_LJ2HL", "40", FpBox::Correct},
             {"edit1169", "KeFenMDJ", "KFMDJ_LJ2ZL", "40", FpBox::Correct},
             {"edit1164", "KeFenMDJ", "KFMDJ_TLBZ", "2.65", FpBox::Correct},
             {"edit1108", "KeFenMDJ", "KFMDJ_FSJJZZ", "1.0", FpBox::Correct},
             {"edit1242", "KeFenMDJ", "KFMDJ_FGHSL", "3.0"},
             {"edit1166", "KeFenMDJ", "KFMDJ_LTBH", "L2"},
             {"edit1167", "KeFenMDJ", "KFMDJ_SPBH", "F2"},
             {"combo1147", "KeFenMDJ", "KFMDJ_MDJBH", "M02", FpBox::Choose},
             {"check1240", "KeFenMDJ", "KFMDJ_0075XS", "the specimen holding grains above 0.075 mm", FpBox::Click}},
            {}},
       }},
      // ==== The pipette: the values of the test above the beakers at each size.
      {{cmd::GradingPipette, -1},
       "grading",
       fpClicks({"button1144"}),
       {
           // 40 g taken, 80 % finer than 2 mm, a pipette of 25 mL; beaker B01 (28.412 g) with the residue 28.824
           // g: 0.412 × 1000 / 25 / 40 = 41.20 %; beaker B99, not in the beaker table, 28.000 g typed, with 28.300 g.
           {"grading_pipette",
            {},
            {},
            [](Bench& b) {
              // The identifiers are reused with other meanings than in the hydrometer form: here
              // 1108 is the share finer than 2 mm, 1109 the pipette's volume and 1107 a vessel's
              // number. Values cannot be carried over from one form's case to the other by box
              // name.
              b.edit("edit1169", "40");
              b.edit("edit1108", "80");
              b.edit("edit1109", "25");
              b.edit("edit1167", "F1");
              b.edit("edit1107", "S1");
              b.edit("edit1166", "L1");
              // The beaker's own 28.412 g come from the shipped table by its number, leaving 0.412
              // g of residue. After the table is changed to 28.400 the stored row must still show
              // 28.412 and 41.20.
              b.typeRow("KeFenYYGRec", FpAt::place(1), {"KFYYG_BBH=B01", "KFYYG_BTZL=28.824"});
              // The beaker outside the table, with its mass typed, so that a typed beaker mass can
              // be corrected and cleared too.
              b.typeRow("KeFenYYGRec", FpAt::place(2), {"KFYYG_BBH=B99", "KFYYG_BZL=28.000", "KFYYG_BTZL=28.300"});
              fpClick(b, "button1144");
            },
            {},
            {{"select KFYYG_LTKJTZLBFS from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "41.20"}},
            {{"KeFenYYGRec", FpAt::place(1), "KFYYG_SYCY", nullptr, FpVary::Tick},
             {"KeFenYYGRec", FpAt::place(2), "KFYYG_TLZJ", "0.004", FpVary::CorrectClear},
             {"KeFenYYGRec", FpAt::place(2), "KFYYG_XQTJ", "12", FpVary::CorrectClear},
             {"KeFenYYGRec", FpAt::place(1), "KFYYG_BBH", "B02", FpVary::CorrectClear},
             {"KeFenYYGRec", FpAt::place(2), "KFYYG_BZL", "27.900", FpVary::CorrectClear},
             {"KeFenYYGRec", FpAt::place(1), "KFYYG_BTZL", "28.800", FpVary::All}},
            {{"edit1108", "KeFenYYG", "KFYYG_LJ2HL", "60", FpBox::Correct},
             {"edit1169", "KeFenYYG", "KFYYG_LJ2ZL", "30", FpBox::Correct},
             {"edit1109", "KeFenYYG", "KFYYG_XGTJ", "20", FpBox::Correct},
             {"edit1167", "KeFenYYG", "KFYYG_SJPBH", "F2"},
             {"edit1107", "KeFenYYG", "KFYYG_SBBH", "S2"},
             {"edit1166", "KeFenYYG", "KFYYG_LTBH", "L2"},
             {"check1240", "KeFenYYG", "KFYYG_0075XS", "the specimen holding grains above 0.075 mm", FpBox::Click}},
            {
                // A beaker keeps the mass it was weighed with.
                {FpKind::Setting, "beaker B01 re-weighed to 28.400 g in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "烧杯", "", "SHAOBEI", "SB_HAO", "B01", "SB_ZHONG", "28.400"); },
                 {{"select KFYYG_BZL from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "28.412"},
                  {"select KFYYG_LTKJTZLBFS from KeFenYYGRec where SYBH = '1' and KFYYG_BBH = 'B01'", "41.20"}}},
            }},
       }},

      // ==== Consolidation: the specimen above, the load steps, the moisture and density pages, the curves.
      {{cmd::Consolidation, -1},
       "consolidation",
       fpClicks({"button1144"}),
       {
           // Consolidometer T1 (0.100 mm at 100 kPa, 0.150 at 200), H0 20 mm, e0 0.8, the dial readings 1.100 and
           // 1.170 mm at 100 and 200 kPa: e 0.8 - 1.8 × 1.000 / 20 = 0.710 and 0.8 - 1.8 × 1.020 / 20 = 0.708;
           // a1-2 0.02, Es1-2 1.8 / 0.02 = 90; 计算.
           {"consolidation",
            {},
            fpConsolidometers,
            [](Bench& b) {
              // Types the header and the two steps. Between the steps a1-2 is (0.710 - 0.708) /
              // 0.1 = 0.02, taken from the void ratios as stored with three decimals.
              fpConsolidationSteps(b);
              fpClick(b, "button1144");
            },
            {},
            {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.710"},
             {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.708"}},
            {{"GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SFCY", nullptr, FpVary::Tick},
             {"GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SFHT", nullptr, FpVary::Tick},
             {"GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.200", FpVary::All},
             {"GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_JYYL", "250", FpVary::CorrectClear},
             {"GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_JZXH", "9", FpVary::CorrectClear}},
            {},
            {
                {FpKind::InForm, "the 200 kPa reading 1.200 pasted over 1.170, closed", {"GuJieRec1", "GJ_SYZBXL"},
                 [](Bench& b) { b.paste("GuJieRec1", FpAt::where("GJ_JYYL", "200"), "GJ_SYZBXL", "1.200"); },
                 {{"select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"}}},
                // e(200) 0.8 - 1.8 × 1.050 / 20.
                {FpKind::Outside, "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", {"GuJieRec1", "GJ_SYZBXL"},
                 [](Bench& b) { fpConsolidationImport(b, "1.200"); },
                 {{"select GJ_SYZBXL from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "1.200"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"}}},
                // The consolidometer's calibration changed for later work: 计算 applies it, (1.170 - 0.170) at 200 kPa.
                {FpKind::Setting, "T1's deformation at 200 kPa 0.150 to 0.170 mm in the configuration window", {},
                 [](Bench& b) {
                   // The row is found by its pressure on the inner tab. The new calibration leaves
                   // 1.170 - 0.170 = 1.000 mm, the same compression as at 100 kPa, so after
                   // computing both steps have the void ratio 0.710.
                   fpConfigWindow(b, "固结仪", "固结仪校正变形", "GJYQ_JZBX", "GJYQ_SJYL", "200", "GJYQ_YQBXL", "0.170");
                 },
                 {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.710"}}},
            }},
           // The same with its e～p curve stored (成果入库 on the curve page): GJ_EP0 0.800, GJ_E05P0 0.746 (the
           // e read off the curve at 50 kPa), GJ_AVP0_1P0 0.90, GJ_ESP0_1P0 2.0, GJ_ESP0_2P0 3.91.
           {"consolidation_curve",
            {},
            fpConsolidometers,
            [](Bench& b) {
              // The steps are those of the plain case. With P0 empty the results start from 0: a
              // from 0 to 100 kPa is (0.800 - 0.710) / 0.1 = 0.90 and Es 1.8 / 0.90 = 2.0; from 0
              // to 200 kPa a is 0.092 / 0.2 = 0.46 and Es 3.91.
              fpConsolidationSteps(b);
              fpClick(b, "button1144");
              // Stores the curve and what is read off it. From here on the results depend on the
              // curve, so a change of a step has to redraw it and read it again and not merely
              // compute the step.
              fpClick(b, "button1206");
            },
            fpClicks({"button1144", "button1206"}),
            {{"select GJ_EP0 from GuJie where SYBH = '1'", "0.800"},
             {"select GJ_E05P0 from GuJie where SYBH = '1'", "0.746"},
             {"select GJ_AVP0_1P0 from GuJie where SYBH = '1'", "0.90"},
             {"select GJ_ESP0_1P0 from GuJie where SYBH = '1'", "2.0"},
             {"select GJ_ESP0_2P0 from GuJie where SYBH = '1'", "3.91"}},
            {},
            {},
            {
                // The curve redrawn from 0 to 200 kPa through e 0.800 and 0.708: a1-2 (0.800 - 0.708) / 0.2, kept with it.
                {FpKind::InForm, "the 100 kPa step deleted, closed", {"GuJieRec1", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("GuJieRec1", {FpAt::where("GJ_JYYL", "100")}); },
                 {{"select count(*) from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0"},
                  {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.46"},
                  {"select GJ_ES1_2 from GuJie where SYBH = '1'", "3.91"},
                  {"select GJ_PX from GuJie where SYBH = '1'", "0.00000,2.00000"}}},
                // P0 50 kPa: e(P0) off the curve 0.746, e(P0 / 2) 0.71 (half way to the first step), a from P0 to P0 +
                // 100 (0.746 - 0.700) / 0.1 … none beyond the loaded range.
                {FpKind::InForm, "P0 typed 50 kPa, closed", {"GuJie", "GJ_CSYL", FpPath::Corrected, "edit1185"},
                 [](Bench& b) { b.edit("edit1185", "50"); },
                 {{"select GJ_EP0 from GuJie where SYBH = '1'", "0.746"},
                  {"select GJ_E05P0 from GuJie where SYBH = '1'", "0.71"},
                  {"select GJ_AVP0_1P0 from GuJie where SYBH = '1'", "0.46"},
                  {"select GJ_ESP0_1P0 from GuJie where SYBH = '1'", "3.91"},
                  {"select GJ_ESP0_2P0 from GuJie where SYBH = '1'", "NULL"}}},
                {FpKind::Outside, "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", {"GuJieRec1", "GJ_SYZBXL"},
                 [](Bench& b) { fpConsolidationImport(b, "1.200"); },
                 {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"}}},
            }},
           // The same with its e～logp curve stored.
           {"consolidation_log",
            {},
            fpConsolidometers,
            [](Bench& b) {
              fpConsolidationSteps(b);
              fpClick(b, "button1144");
              // Switches the page to the logarithmic curve before storing, so that curve is the
              // one kept. The case's own compute step repeats the choice, as pressing store
              // without it would keep the other curve.
              fpClick(b, "radio1126");
              fpClick(b, "button1206");
            },
            fpClicks({"button1144", "radio1126", "button1206"}),
            {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.708"}},
            {},
            {},
            {
                {FpKind::Outside, "the 200 kPa reading 1.170 to 1.200 mm brought in by the import", {"GuJieRec1", "GJ_SYZBXL"},
                 [](Bench& b) { fpConsolidationImport(b, "1.200"); },
                 {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"}}},
                // Nothing moves until 计算, which then applies the calibration to every step: e(200) 0.8 - 1.8 ×
                // 1.000 / 20.
                {FpKind::Setting, "T1's deformation at 200 kPa 0.150 to 0.170 mm in the configuration window", {},
                 [](Bench& b) {
                   fpConfigWindow(b, "固结仪", "固结仪校正变形", "GJYQ_JZBX", "GJYQ_SJYL", "200", "GJYQ_YQBXL", "0.170");
                 },
                 {{"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.710"}}},
            }},
           // Stored from file A: the load steps brought in by the import (1.100 and 1.170 mm), 计算 and 成果入库:
           // Es1-2 90, a1-2 0.02.
           {"consolidation_imported",
            {},
            fpConsolidometers,
            [](Bench& b) {
              // The import is made with the form closed and the form is opened again below, so
              // that it shows the imported steps and not those it read when it was first opened.
              b.close();
              // The steps arrive with consolidometer, height and e0 from the file's header;
              // nothing is typed in this case. The first file gives 0.710 and 0.708, a1-2 0.02 and
              // Es1-2 90; the second, with 1.200 mm, 0.710 and 0.706, 0.04 and 45.
              fpConsolidationImport(b, "1.170");
              b.open({cmd::Consolidation, -1});
              // After an import the results are computed and then stored, in that order. The later
              // imports press neither button: the stored results have to follow the new readings
              // on their own.
              fpClick(b, "button1144");
              fpClick(b, "button1206");
            },
            fpClicks({"button1144", "button1206"}),
            {{"select GJ_ES1_2 from GuJie where SYBH = '1'", "90"}, {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.02"}},
            {},
            {},
            {
                // File B: 1.200 mm at 200 kPa: e(200) 0.7055, a1-2 0.04, Es1-2 1.8 / 0.04; the steps' compressed
                // height and void ratio worked out with them.
                {FpKind::Outside, "file B with the 200 kPa deformation 1.170 to 1.200 mm imported in replace mode",
                 {"GuJieRec1", "GJ_SYZBXL"}, [](Bench& b) { fpConsolidationImport(b, "1.200"); },
                 {{"select GJ_ES1_2 from GuJie where SYBH = '1'", "45"},
                  {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.04"},
                  {"select GJ_YSHSYGG from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "NOT NULL"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "NOT NULL"}}},
                // The same reading from a file without the header: T1, H0 and e0 stay, and with them the
                // steps' void ratios and the results read off the curve.
                {FpKind::Outside, "file B without consolidometer, H0 and e0 imported in replace mode",
                 {"GuJieRec1", "GJ_SYZBXL"}, [](Bench& b) { fpConsolidationImport(b, "1.200", false); },
                 {{"select GJ_ES1_2 from GuJie where SYBH = '1'", "45"},
                  {"select GJ_AV1_2 from GuJie where SYBH = '1'", "0.04"},
                  {"select GJ_YQBH from GuJie where SYBH = '1'", "T1"},
                  {"select GJ_SYGD from GuJie where SYBH = '1'", "20"},
                  {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.8"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 200", "0.706"}}},
            }},
           // The moisture and density page: w 20.0 and 25.0 % (soil 30/25 and 30/24 g), ring R1 with soil 154 g
           // (1.90), Gs 2.70, H0 20, the dial 1.100 at 100 kPa: w 22.5, e0 2.70 × 1.225 / 1.90 - 1 = 0.741, e(100)
           // 0.741 - 1.741 × 1.000 / 20 = 0.654.
           {"consolidation_page",
            {},
            fpConsolidometers,
            [](Bench& b) {
              // No initial void ratio is typed in this case. It has to come from the moisture and
              // density pages together with Gs 2.70, which is what lets a correction on a page run
              // through to the steps.
              b.choose("combo1183", "T1");
              b.edit("edit1184", "20");
              b.edit("edit1164", "2.70");
              b.type("GuJieRec1", FpAt::where("GJ_JYYL", "100"), "GJ_SYZBXL", "1.100");
              b.writeRow("GuJieRec1");
              // Soil masses without tins: 5 / 25 = 20 % and 6 / 24 = 25 %, on average 22.5. The
              // rows are added at the end of the page's own grid.
              b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=25"});
              b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_ST=30", "HSL_HG_GT=24"});
              // Each of the three grids is written for itself. This one before the density row is
              // typed, so the averages are made from stored rows when the compute button is
              // pressed.
              b.writeRow("GuJieHSLRec");
              // Ring R1 gives (154 - 40) / 60 = 1.90. With 160 g it is 2.00, and the change passes
              // through e0 to the step: 2.70 × 1.225 / 2.00 - 1 = 0.654, then 0.654 - 1.654 × 0.05
              // = 0.571.
              b.typeRow("GuJieMDRec", FpAt::place(99), {"MD_HD_HDH=R1", "MD_HD_HSTZ=154"});
              b.writeRow("GuJieMDRec");
              fpClick(b, "button1144");
            },
            {},
            {{"select GJ_HSL from GuJie where SYBH = '1'", "22.5"},
             {"select GJ_MD from GuJie where SYBH = '1'", "1.90"},
             {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.741"},
             {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.654"}},
            {},
            {},
            {
                // w 20.0: e0 2.70 × 1.20 / 1.90 - 1 = 0.705, e(100) 0.705 - 1.705 × 0.05.
                {FpKind::InForm, "the second dry soil 24 to 25 g, closed", {"GuJieHSLRec", "HSL_HG_GT"},
                 [](Bench& b) { b.type("GuJieHSLRec", FpAt::place(2), "HSL_HG_GT", "25"); },
                 {{"select GJ_HSL from GuJie where SYBH = '1'", "20.0"},
                  {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.705"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.620"}}},
                {FpKind::InForm, "the second dry soil 24 to 25 g, the specimen left", {"GuJieHSLRec", "HSL_HG_GT"},
                 [](Bench& b) {
                   // The same correction as in the row before, checked on the other way out of the
                   // specimen. The expected values are the same, so a result stored on closing but
                   // not on leaving the specimen would show here.
                   b.type("GuJieHSLRec", FpAt::place(2), "HSL_HG_GT", "25");
                   b.next();
                 },
                 {{"select GJ_HSL from GuJie where SYBH = '1'", "20.0"},
                  {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.705"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.620"}}},
                // ρ 2.00: e0 2.70 × 1.225 / 2.00 - 1 = 0.654, e(100) 0.654 - 1.654 × 0.05.
                {FpKind::InForm, "the ring with soil 154 to 160 g, closed", {"GuJieMDRec", "MD_HD_HSTZ"},
                 [](Bench& b) { b.type("GuJieMDRec", FpAt::place(1), "MD_HD_HSTZ", "160"); },
                 {{"select GJ_MD from GuJie where SYBH = '1'", "2.00"},
                  {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.654"},
                  {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.571"}}},
                {FpKind::InForm, "the second moisture determination deleted, closed", {"GuJieHSLRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("GuJieHSLRec", {FpAt::place(2)}); },
                 {{"select count(*) from GuJieHSLRec where SYBH = '1'", "1"}, {"select GJ_HSL from GuJie where SYBH = '1'", "20.0"}}},
            }},
           // The moisture and density pages with their tins and rings: tin T12 weighed 45.2 and 40.2 g (20 %), tin
           // T13 (16.0 g) 46.0 and 40.0 g (25 %); ring R1 with soil 154 g, ring R9 (41 g, 60 cm3 typed) with 155 g.
           {"consolidation_page_tins",
            {},
            fpConsolidometers,
            [](Bench& b) {
              // The header is that of the page case, so the expected 22.5 and 0.741 are the same;
              // what differs is that the masses come from tins and rings.
              b.choose("combo1183", "T1");
              b.edit("edit1184", "20");
              b.edit("edit1164", "2.70");
              b.type("GuJieRec1", FpAt::where("GJ_JYYL", "100"), "GJ_SYZBXL", "1.100");
              b.writeRow("GuJieRec1");
              // Both tins are given by number. On this page a tin's mass is taken from the tin
              // table and not typed, so there is no row with a typed tare as in the other moisture
              // cases; FpUncoveredInputs gives the reason.
              b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_HH=T12", "HSL_HG_HZST=45.2", "HSL_HG_HZGT=40.2"});
              b.typeRow("GuJieHSLRec", FpAt::place(99), {"HSL_HG_HH=T13", "HSL_HG_HZST=46.0", "HSL_HG_HZGT=40.0"});
              b.writeRow("GuJieHSLRec");
              b.typeRow("GuJieMDRec", FpAt::place(99), {"MD_HD_HDH=R1", "MD_HD_HSTZ=154"});
              // The ring outside the table, (155 - 41) / 60 = 1.90 like R1, so the average density
              // stays 1.90. Its mass and volume are typed and can be varied.
              b.typeRow("GuJieMDRec", FpAt::place(99), {"MD_HD_HDH=R9", "MD_HD_HDZL=41", "MD_HD_SYTJ=60", "MD_HD_HSTZ=155"});
              b.writeRow("GuJieMDRec");
              fpClick(b, "button1144");
            },
            {},
            {{"select GJ_HSL from GuJie where SYBH = '1'", "22.5"}, {"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.741"}},
            {{"GuJieHSLRec", FpAt::place(1), "HSL_SFCY", nullptr, FpVary::Tick},
             {"GuJieHSLRec", FpAt::place(1), "HSL_HG_HH", "T13", FpVary::CorrectClear},
             {"GuJieHSLRec", FpAt::place(1), "HSL_HG_HZST", "46.2", FpVary::CorrectClear},
             {"GuJieHSLRec", FpAt::place(2), "HSL_HG_HZGT", "40.5", FpVary::All},
             {"GuJieMDRec", FpAt::place(1), "MD_HD_SYCY", nullptr, FpVary::Tick},
             {"GuJieMDRec", FpAt::place(1), "MD_HD_HDH", "R2", FpVary::CorrectClear},
             {"GuJieMDRec", FpAt::place(2), "MD_HD_HDZL", "42", FpVary::CorrectClear},
             {"GuJieMDRec", FpAt::place(2), "MD_HD_SYTJ", "50", FpVary::CorrectClear},
             {"GuJieMDRec", FpAt::place(1), "MD_HD_HSTZ", "160", FpVary::All}},
            {},
            {}},
           // The values of the specimen above the steps typed: ring R1, H0 20 mm, P0 50 kPa, Gs 2.70, w 22.5 %, ρ
           // 1.90, the dial 1.100 at 100 kPa: e0 2.70 × 1.225 / 1.90 - 1 = 0.741, e(100) 0.654.
           {"consolidation_header",
            {},
            fpConsolidometers,
            [](Bench& b) {
              b.choose("combo1183", "T1");
              // Here the moisture and the density are typed above the steps, and the pages stay
              // empty. e0 follows from the three values: 2.70 × 1.225 / 1.90 - 1 = 0.741. That is
              // why the list of varied boxes expects clearing e0 to be refused.
              const char* const boxes[][2] = {{"edit1190", "R1"}, {"edit1184", "20"}, {"edit1185", "50"},
                                              {"edit1164", "2.70"}, {"edit1186", "22.5"}, {"edit1189", "1.90"}};
              for (const auto& x : boxes) b.edit(QString::fromLatin1(x[0]), QString::fromLatin1(x[1]));
              // One step is enough to see the header's effect: 0.741 - 1.741 × (1.100 - 0.100) /
              // 20 = 0.654. It is also why the quick method, which wants two records at the last
              // pressure, is refused in this case.
              b.type("GuJieRec1", FpAt::where("GJ_JYYL", "100"), "GJ_SYZBXL", "1.100");
              b.writeRow("GuJieRec1");
              fpClick(b, "button1144");
            },
            {},
            {{"select GJ_SYQKXB from GuJie where SYBH = '1'", "0.741"},
             {"select GJ_SYKXB from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0.654"}},
            {},
            {{"edit1184", "GuJie", "GJ_SYGD", "19", FpBox::Correct | FpBox::Clear, "请输入试样高度"},
             // e0 is worked out from w, rho and Gs, which the case stores: clearing it is refused.
             {"edit1187", "GuJie", "GJ_SYQKXB", "0.85", FpBox::Correct | FpBox::Clear,
              "试验前孔隙比由试验前含水率、密度和土粒比重算出(0.741),不能清除"},
             {"edit1190", "GuJie", "GJ_HDH", "R2"},
             {"edit1185", "GuJie", "GJ_CSYL", "100"},
             {"edit1164", "GuJie", "GJ_TLBZ", "2.65"},
             {"edit1186", "GuJie", "GJ_HSL", "20.0"},
             {"edit1189", "GuJie", "GJ_MD", "2.00"},
             {"combo1183", "GuJie", "GJ_YQBH", "GJ01", FpBox::Choose},
             // The quick method needs two records at the last pressure; the case has one.
             {"combo1102", "GuJie", "GJ_SYFF", "快速法", FpBox::Choose, nullptr, "最后一级压力必须有两条记录才能计算"}},
            {}},
       }},
      // ==== The settlement rate of a load step: its time readings, the charts fitted and stored.
      {{cmd::ConsolidationRate, -1},
       "consolidation",
       fpClicks({"button1263"}),
       {
           // The 100 kPa step (consolidometer T1, H0 20 mm): six dial readings 0.320 … 0.760 mm; 计算, refitted
           // and stored: Cv 0.00369.
           {"settlement_rate",
            {},
            fpSettlementStep,
            [](Bench& b) {
              // The readings belong to the times already standing in the rows and are typed by
              // place. They are the same as those in fpSettlementImport, whose fourth value is a
              // parameter.
              const char* const readings[] = {"0.320", "0.410", "0.520", "0.640", "0.720", "0.760"};
              for (int i = 0; i < 6; ++i) b.type("GuJieXSRec", FpAt::place(i + 1), "GJ_BXDS", readings[i]);
              b.writeRow("GuJieXSRec");
              // Lays the chart through the readings; the button after it stores the result. The
              // form's compute step presses this one alone.
              fpClick(b, "button1263");
              fpClick(b, "button1206");
            },
            // 计算 lays the chart again; 成果入库 would store the drawing's construction points once more, whose
            // last digit follows the single-precision drawing rather than the readings.
            fpClicks({"button1263"}),
            {{"select GJ_T90CV1 from GuJie where SYBH = '1'", "0.00369"}},
            {{"GuJieXSRec", FpAt::place(4), "GJ_BXDS", "0.600", FpVary::All},
             {"GuJieXSRec", FpAt::place(4), "GJ_JGSJ", "3", FpVary::CorrectClear},
             {"GuJieXSRec", FpAt::place(4), "GJ_GJSJXH", "9", FpVary::CorrectClear}},
            {{"combo1321", "GuJie", "GJ_YQBH", "GJ02", FpBox::Choose}},
            {
                // The chart laid again through the readings as 计算 lays it: t90 1.76 min.
                {FpKind::InForm, "the fourth reading 0.640 to 0.600 mm, closed", {"GuJieXSRec", "GJ_BXDS"},
                 [](Bench& b) { b.type("GuJieXSRec", FpAt::place(4), "GJ_BXDS", "0.600"); },
                 {{"select GJ_T90 from GuJieRec1 where SYBH = '1'", "1.76"},
                  {"select GJ_GJXS90 from GuJieRec1 where SYBH = '1'", "0.00763"},
                  {"select GJ_T90CV1 from GuJie where SYBH = '1'", "0.00763"}}},
                {FpKind::InForm, "the sixth reading deleted, closed", {"GuJieXSRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("GuJieXSRec", {FpAt::place(6)}); },
                 {{"select count(*) from GuJieXSRec where SYBH = '1' and GJ_BXDS is not null", "5"}}},
                {FpKind::Outside, "the time readings brought in by the import (the fourth 0.640 to 0.600 mm)",
                 {"GuJieXSRec", "GJ_BXDS"}, [](Bench& b) { fpSettlementImport(b, "0.600"); },
                 {{"select GJ_BXDS from GuJieXSRec where SYBH = '1' and GJ_GJSJXH = 4", "0.600"},
                  {"select GJ_T90CV1 from GuJie where SYBH = '1'", "0.00763"}}},
                // The step and its coefficient go together.
                {FpKind::Outside, "the 100 kPa step deleted in the consolidation form", {"GuJieRec1", nullptr, FpPath::Deleted},
                 [](Bench& b) {
                   // The step is deleted in the other form that shows it. The time readings and
                   // the coefficient belong to that step, so with it gone no coefficient may be
                   // left in the specimen's result.
                   b.open({cmd::Consolidation, -1});
                   b.deleteRows("GuJieRec1", {FpAt::where("GJ_JYYL", "100")});
                   b.close();
                 },
                 {{"select count(*) from GuJieRec1 where SYBH = '1' and GJ_JYYL = 100", "0"},
                  {"select GJ_T90CV1 from GuJie where SYBH = '1'", "NULL"}}},
            }},
       }},

      // ==== Direct shear: the shearing readings, and the moisture and density records of each pressure.
      {{cmd::DirectShear, -1},
       "strength",
       fpClicks({"button1094"}),
       {
           {"direct_shear",
            {},
            {},
            [](Bench& b) {
              // After the readings the three buttons compute the stresses, refit the line and
              // store it. The angle 24.0 and the cohesion 33.1 exist in the result only once the
              // last one has been pressed.
              fpDirectShearReadings(b);
              fpClick(b, "button1094");
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            fpClicks({"button1094", "button1207", "button1206"}),
            {{"select ZJ_MJMCJ from ZhiJian where SYBH = '1'", "24.0"}, {"select ZJ_MJNJL from ZhiJian where SYBH = '1'", "33.1"}},
            {{"ZhiJianRec", FpAt::place(3), "ZJ_SYCY", nullptr, FpVary::Tick},
             {"ZhiJianRec", FpAt::place(3), "ZJ_YQBH", "2", FpVary::CorrectClear},
             {"ZhiJianRec", FpAt::place(3), "ZJ_CZYL", "350", FpVary::CorrectClear},
             {"ZhiJianRec", FpAt::place(4), "ZJ_HDH", "2", FpVary::CorrectClear},
             {"ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "95", FpVary::All}},
            {},
            {
                // The reading goes out of the line with its shear stress: the line through 75.68, 170.28 and
                // 208.12 kPa at 100, 300 and 400 kPa.
                {FpKind::InForm, "the 200 kPa reading cleared, closed", {"ZhiJianRec", "ZJ_LLHDS", FpPath::Cleared},
                 [](Bench& b) { b.clear("ZhiJianRec", FpAt::place(2), "ZJ_LLHDS"); },
                 {{"select ZJ_JYL from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 200", "NULL"},
                  {"select ZJ_MJMCJ from ZhiJian where SYBH = '1'", "24.0"},
                  {"select ZJ_MJNJL from ZhiJian where SYBH = '1'", "32.4"}}},
                {FpKind::InForm, "the 300 kPa reading 95 pasted over 90, closed", {"ZhiJianRec", "ZJ_LLHDS"},
                 [](Bench& b) { b.paste("ZhiJianRec", FpAt::place(3), "ZJ_LLHDS", "95"); },
                 {{"select count(*) from ZhiJianRec where SYBH = '1' and ZJ_LLHDS = 95", "1"}}},
                {FpKind::Outside, "the readings brought in by the import (300 kPa 90 to 95)", {"ZhiJianRec", "ZJ_LLHDS"},
                 [](Bench& b) {
                   // The method and, below, the shear box are read from the stored rows and
                   // written into the file, so that the import meets the same test instead of
                   // adding one under another method or instrument.
                   const QString method = b.projectValue("select ZJ_SYFF from ZhiJianRec where SYBH = '1' limit 1").toString();
                   const QString box = b.projectValue("select ZJ_YQBH from ZhiJianRec where SYBH = '1' limit 1").toString();
                   QString records;
                   const char* const readings[] = {"40", "65", "95", "110"};
                   // The four records carry the pressures 100 to 400 kPa and the readings of the
                   // case, with 95 in place of 90 at 300 kPa.
                   for (int i = 0; i < 4; ++i)
                     records += QStringLiteral("<单条记录信息><试验序号>%1</试验序号><垂直压力kPa>%2</垂直压力kPa>"
                                               "<量力环读数>%3</量力环读数><是否参与>-1</是否参与></单条记录信息>")
                                    .arg(i + 1)
                                    .arg((i + 1) * 100)
                                    .arg(QString::fromLatin1(readings[i]));
                   // The three texts are filled in by one call, so none of them is searched for
                   // the markers of the others. If the rows have no shear box number, ZJ01 is
                   // written, since the file's element should not be empty.
                   fpImport(b, interfaceimport::DirectShear,
                            fpSpecimenFile("直剪试验信息",
                                           QStringLiteral("<单种试验方法><试验方法>%1</试验方法><单个试验仪器><试验参数信息>"
                                                          "<直剪仪编号>%2</直剪仪编号></试验参数信息><试验具体数据>%3"
                                                          "</试验具体数据></单个试验仪器></单种试验方法>")
                                               .arg(method, box.isEmpty() ? QStringLiteral("ZJ01") : box, records)));
                 },
                 {{"select ZJ_LLHDS from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 300", "95"}}},
                // A ring keeps the area it was taken with.
                {FpKind::Setting, "ring 1's area changed 30 to 32 cm2 in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "环刀", "", "HUANDAO", "HD_HHAO", "1", "HD_HMJ", "32"); },
                 {{"select ZJ_SYMJ from ZhiJianRec where SYBH = '1' and ZJ_CZYL = 100", "30"}}},
                // The shear boxes' table keeps a coefficient for each pressure: every row of it written as the
                // window writes them one by one. Nothing moves until 计算, which applies it to every reading.
                {FpKind::Setting, "every shear box's coefficient set to 2.5 in the configuration window", {},
                 [](Bench& b) { b.config("update ZJYQ_XS set ZJY_LDXS = 2.5"); },
                 {{"select ZJ_MJMCJ from ZhiJian where SYBH = '1'", "30.4"}, {"select ZJ_MJNJL from ZhiJian where SYBH = '1'", "43.8"}}},
            }},
           // The moisture and density records of the 100 and 200 kPa specimens: tin T12 (15.2 g) weighed 45.2 and
           // 40.2 g, tin S9 (15.0 g typed) 45.0 and 39.0 g; ring 1 with soil 158 g and 0.80 mm settled, ring R9 (60
           // cm3 typed) with 157 g and 0.75 mm.
           {"direct_shear_records",
            {},
            [](Bench& b) {
              // Only tins are needed: ring 1 comes with the shipped configuration, as the shearing
              // readings use it too, and ring R9 has its volume typed.
              b.config("insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('T12', 15.2, 0), ('T13', 16.0, 0)");
            },
            [](Bench& b) {
              // The shearing readings are typed as well, so the records of each pressure stand
              // beside a complete test and the compute button finds its usual input.
              fpDirectShearReadings(b);
              // The moisture rows are joined to the pressures by place: row 1 is 100 kPa, row 2 is
              // 200 kPa. This one gives 5.0 / 25.0 = 20.00 %, the next 6.0 / 24.0 = 25.00 %.
              b.typeRow("ZhiJianHslRec", FpAt::place(1), {"ZJ_HH=T12", "ZJ_HZST=45.2", "ZJ_HZGT=40.2"});
              b.typeRow("ZhiJianHslRec", FpAt::place(2), {"ZJ_HH=S9", "ZJ_HZL=15.0", "ZJ_HZST=45.0", "ZJ_HZGT=39.0"});
              b.typeRow("ZhiJianGujieRec", FpAt::place(1), {"ZJ_HDH=1", "ZJ_STZL=158", "ZJ_GJCJL=0.80"});
              // The ring outside the table needs its volume typed, which row 1 gets from ring 1.
              // The varied inputs change the volume here and the soil mass in row 1.
              b.typeRow("ZhiJianGujieRec", FpAt::place(2), {"ZJ_HDH=R9", "ZJ_HDTJ=60", "ZJ_STZL=157", "ZJ_GJCJL=0.75"});
              fpClick(b, "button1094");
            },
            {},
            {{"select ZJ_HSL from ZhiJianHslRec where SYBH = '1' and ZJ_HH = 'T12'", "20.00"}},
            {{"ZhiJianHslRec", FpAt::place(1), "ZJ_CZYL", "150", FpVary::CorrectClear},
             {"ZhiJianHslRec", FpAt::place(1), "ZJ_HH", "T13", FpVary::CorrectClear},
             {"ZhiJianHslRec", FpAt::place(2), "ZJ_HZL", "14.0", FpVary::CorrectClear},
             {"ZhiJianHslRec", FpAt::place(1), "ZJ_HZST", "46.2", FpVary::CorrectClear},
             {"ZhiJianHslRec", FpAt::place(2), "ZJ_HZGT", "40.5", FpVary::All},
             {"ZhiJianGujieRec", FpAt::place(1), "ZJ_CZYL", "150", FpVary::CorrectClear},
             {"ZhiJianGujieRec", FpAt::place(2), "ZJ_HDH", "1", FpVary::CorrectClear},
             {"ZhiJianGujieRec", FpAt::place(2), "ZJ_HDTJ", "50", FpVary::CorrectClear},
             {"ZhiJianGujieRec", FpAt::place(1), "ZJ_STZL", "160", FpVary::CorrectClear},
             {"ZhiJianGujieRec", FpAt::place(1), "ZJ_GJCJL", "0.90", FpVary::All}},
            {},
            {}},
       }},
      // ==== Compaction: the moulds and the moisture of each point, the curve stored; the light correction above.
      {{cmd::Compaction, -1},
       "strength",
       fpClicks({"button1094", "button1206"}),
       {
           // Mould M9 (2.000 kg, 1000 cm3): ρdmax 1.86 at wopt 15.66 off the curve through the five points; 计算,
           // the curve stored.
           {"compaction",
            {},
            fpCompactionMould,
            [](Bench& b) {
              // Gives five points of 1.72, 1.86, 1.83, 1.79 and 1.70 g/cm3. The moistures near the
              // top are 14.1 and 16.1 %, so the optimum 15.66 lies between two measured points and
              // can come from the curve alone.
              fpCompactionPoints(b);
              fpClick(b, "button1094");
              fpClick(b, "button1206");
            },
            {},
            {{"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "1.86"},
             {"select JSSY_ZYHSL from JSShiYan where SYBH = '1'", "15.66"}},
            {{"JsGmdRec", FpAt::place(4), "JSGMD_SYCY", nullptr, FpVary::Tick},
             {"JsGmdRec", FpAt::place(4), "JSGMD_TH", "M7", FpVary::CorrectClear},
             {"JsGmdRec", FpAt::place(4), "JSGMD_TTZ", "4150", FpVary::All},
             {"JsHslRec", FpAt::place(2), "JSHSL_SYCY", nullptr, FpVary::Tick},
             {"JsHslRec", FpAt::place(2), "JSHSL_ST1", "117.0", FpVary::Delete}},
            {},
            {
                {FpKind::InForm, "the second point's first tin 116.0 to 117.0 g, closed", {"JsHslRec", "JSHSL_ST1"},
                 [](Bench& b) { b.type("JsHslRec", FpAt::place(2), "JSHSL_ST1", "117.0"); }, {}},
                {FpKind::InForm, "the fifth point deleted, closed", {"JsGmdRec", nullptr, FpPath::Deleted},
                 [](Bench& b) {
                   // A point is a row in each of the two grids. Both are deleted, so that the
                   // moulds and moistures that remain still belong together by position; the fifth
                   // point is the last in both, and the others keep their places.
                   b.deleteRows("JsGmdRec", {FpAt::place(5)});
                   b.deleteRows("JsHslRec", {FpAt::place(5)});
                 },
                 {{"select count(*) from JsGmdRec where SYBH = '1'", "4"}}},
                {FpKind::InForm, "the fourth mould with soil 4150 pasted over 4110 g, closed", {"JsGmdRec", "JSGMD_TTZ"},
                 [](Bench& b) { b.paste("JsGmdRec", FpAt::place(4), "JSGMD_TTZ", "4150"); },
                 {{"select count(*) from JsGmdRec where SYBH = '1' and JSGMD_TTZ = 4150", "1"}}},
                // After a record change the curve drawn through the points is stored with the results.
                {FpKind::InForm, "the fourth mould with soil 4110 to 4150 g, closed", {"JsGmdRec", "JSGMD_TTZ"},
                 [](Bench& b) { b.type("JsGmdRec", FpAt::place(4), "JSGMD_TTZ", "4150"); },
                 {{"select JSSY_LY from JSShiYan where SYBH = '1'", "NOT NULL"}}},
                // A mould keeps the mass it was weighed with.
                {FpKind::Setting, "mould M9's mass 2.000 to 2.050 kg in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "击实仪", "击实仪参数", "JST", "JST_TBH", "M9", "JST_TZ", "2.050"); },
                 {{"select JSGMD_TZ from JsGmdRec where SYBH = '1' and JSGMD_TTZ = 4160", "2.000"},
                  {"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "1.86"}}},
            }},
           // The same points with the light correction: P 20 %, wab 2.0 %, Gs2 2.65, 轻型校正, 计算 and 成果入库:
           // ρ'dmax 1 / (0.8 / 1.86 + 0.2 / 2.65) = 1.98, w'opt 15.66 × 0.8 + 0.2 × 2.0 = 12.93.
           {"compaction_light",
            {},
            fpCompactionMould,
            [](Bench& b) {
              // The points are those of the plain case, whose curve has its top at 1.86 and 15.66
              // %. The correction is applied to these two values and not to the single points.
              fpCompactionPoints(b);
              b.edit("edit1254", "2.70");
              // The share P of coarse grains. The corrected density is 1 / (0.8 / 1.86 + 0.2 /
              // 2.65) = 1 / 0.5056 = 1.98; with P 10 % it is 1 / 0.5216 = 1.92, so less coarse
              // material means less correction.
              b.edit("edit1178", "20");
              b.edit("edit1180", "2.0");
              b.edit("edit1114", "2.65");
              // Chooses the light method, which applies the correction. It is pressed before
              // computing and storing, both here and in the case's compute step; under the heavy
              // method the same boxes would have no effect and 1.86 would be stored.
              fpClick(b, "button1252");
              fpClick(b, "button1094");
              fpClick(b, "button1206");
            },
            fpClicks({"button1252", "button1094", "button1206"}),
            {{"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "1.98"},
             {"select JSSY_ZYHSL from JSShiYan where SYBH = '1'", "12.93"}},
            {},
            {{"edit1254", "JSShiYan", "JSSY_BZ", "2.65"},
             {"edit1178", "JSShiYan", "JSSY_ZLBFB", "10"},
             {"edit1180", "JSShiYan", "JSSY_XZHSL", "4.0"},
             {"edit1114", "JSShiYan", "JSSY_MGBZ", "2.60"},
             {"radio1249", "JSShiYan", "JSSY_SYFF", "重型击实", FpBox::Click}},
            {
                // 1 / (0.9 / 1.86 + 0.1 / 2.65), 15.66 × 0.9 + 0.1 × 2.0.
                {FpKind::InForm, "P 20 to 10 %, closed", {"JSShiYan", "JSSY_ZLBFB", FpPath::Corrected, "edit1178"},
                 [](Bench& b) { b.edit("edit1178", "10"); },
                 {{"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "1.92"},
                  {"select JSSY_ZYHSL from JSShiYan where SYBH = '1'", "14.29"}}},
                {FpKind::InForm, "wab 2.0 to 4.0 %, closed", {"JSShiYan", "JSSY_XZHSL", FpPath::Corrected, "edit1180"},
                 [](Bench& b) { b.edit("edit1180", "4.0"); },
                 {{"select JSSY_ZYHSL from JSShiYan where SYBH = '1'", "13.33"}}},
                // The heavy method takes no correction.
                {FpKind::InForm, "重型击实 chosen, closed", {"JSShiYan", "JSSY_SYFF", FpPath::Corrected, "radio1249"},
                 [](Bench& b) { b.click("radio1249"); },
                 {{"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "1.86"},
                  {"select JSSY_ZYHSL from JSShiYan where SYBH = '1'", "15.66"}}},
            }},
           // The points with their moulds and tins: moulds M9 and M8 (not in the table, 2.000 kg and 1000 cm3
           // typed); tins T12 (15.2 g) and S9 (15.0 g typed) at every point, S8 (15.2 g typed) for T12 at the third.
           {"compaction_tins",
            {},
            fpCompactionMould,
            [](Bench& b) {
              const char* const mould[] = {"3930", "4160", "4090", "4110", "4040"};
              // The tins make up the soil masses of the plain case: 127.2 - 15.2 = 112.0 wet and
              // 115.2 - 15.2 = 100 dry for the first tin, 127.2 - 115.0 = 12.2 g of water on 100 g
              // for the second.
              const char* const wet[5][2] = {{"127.2", "127.2"}, {"131.2", "131.2"}, {"129.2", "129.2"}, {"133.2", "133.2"}, {"135.2", "135.2"}};
              for (int i = 0; i < 5; ++i) {
                // Four points use the mould from the table, the fifth one that the table does not
                // hold. Its mass and volume are typed equal to those of M9, so the curve is the
                // same while the fifth row offers typed values to vary.
                if (i < 4)
                  b.typeRow("JsGmdRec", FpAt::place(99), {"JSGMD_TH=M9", QStringLiteral("JSGMD_TTZ=") + mould[i]});
                else
                  b.typeRow("JsGmdRec", FpAt::place(99), {"JSGMD_TH=M8", "JSGMD_TZ=2.000", "JSGMD_TTJ=1000", QStringLiteral("JSGMD_TTZ=") + mould[i]});
                // The third point's first tin S8 is not in the table either (15.2 g typed).
                b.typeRow("JsHslRec", FpAt::place(99),
                          QStringList{i == 2 ? "JSHSL_HH1=S8" : "JSHSL_HH1=T12"} +
                              (i == 2 ? QStringList{"JSHSL_HZL1=15.2"} : QStringList()) +
                              QStringList{QStringLiteral("JSHSL_HZST1=") + wet[i][0], "JSHSL_HZGT1=115.2", "JSHSL_HH2=S9",
                                          "JSHSL_HZL2=15.0", QStringLiteral("JSHSL_HZST2=") + wet[i][1], "JSHSL_HZGT2=115.0"});
              }
              fpClick(b, "button1094");
              fpClick(b, "button1206");
            },
            {},
            {{"select JSSY_MAXGMD from JSShiYan where SYBH = '1'", "NOT NULL"}},
            {{"JsGmdRec", FpAt::place(5), "JSGMD_TZ", "2.100", FpVary::CorrectClear},
             {"JsGmdRec", FpAt::place(5), "JSGMD_TTJ", "990", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HH1", "T13", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZL1", "15.4", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZST1", "130.0", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZGT1", "115.0", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HH2", "T13", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZL2", "15.1", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZST2", "130.0", FpVary::CorrectClear},
             {"JsHslRec", FpAt::place(3), "JSHSL_HZGT2", "115.2", FpVary::CorrectClear}},
            {},
            {}},
       }},
      // ==== Unconfined compression: the specimens above, the readings of each.
      {{cmd::Unconfined, -1},
       "strength",
       fpClicks({"button1094", "button1206"}),
       {
           {"unconfined",
            {},
            {},
            [](Bench& b) {
              // Types both specimens and the readings of the undisturbed one. The computed
              // strength is checked for being there and not for its value, so the rows rely on
              // comparing the stored result with a new computation.
              fpUnconfinedSheet(b);
              fpClick(b, "button1094");
              fpClick(b, "button1206");
            },
            {},
            {{"select WC_YZWCKYQD from WuCeKangYa where SYBH = '1'", "NOT NULL"}},
            {{"WuCeKangYaRec@0", FpAt::place(3), "WC_SYCY", nullptr, FpVary::Tick},
             {"WuCeKangYaRec@0", FpAt::place(3), "WC_ZXBX", "2.50", FpVary::CorrectClear},
             {"WuCeKangYaRec@0", FpAt::place(3), "WC_LLHDS", "40", FpVary::All}},
            {{"edit1182", "WuCeKangYaShiYangRec", "WC_CSGD", "7.50"},
             {"edit1189", "WuCeKangYaShiYangRec", "WC_LLHXS", "1.60"},
             {"edit1184", "WuCeKangYaShiYangRec", "WC_SBZJ", "3.95"},
             {"edit1186", "WuCeKangYaShiYangRec", "WC_ZBZJ", "3.95"},
             {"edit1101", "WuCeKangYaShiYangRec", "WC_XBZJ", "3.95"},
             {"edit1102", "WuCeKangYaShiYangRec", "WC_CSGD", "7.50"},
             {"edit1103", "WuCeKangYaShiYangRec", "WC_LLHXS", "1.60"},
             {"edit1104", "WuCeKangYaShiYangRec", "WC_SBZJ", "3.95"},
             {"edit1105", "WuCeKangYaShiYangRec", "WC_ZBZJ", "3.95"},
             {"edit1106", "WuCeKangYaShiYangRec", "WC_XBZJ", "3.95"},
             {"combo1102", "WuCeKangYa", "WC_YQBH", "WC01", FpBox::Choose}},
            {
                {FpKind::InForm, "the fourth reading deleted, closed", {"WuCeKangYaRec", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("WuCeKangYaRec@0", {FpAt::place(4)}); },
                 {{"select count(*) from WuCeKangYaRec where SYBH = '1' and WC_LLHDS is not null", "3"}}},
                {FpKind::Setting, "WC02's ring coefficient 1.438 to 1.500 in the configuration window", {},
                 [](Bench& b) {
                   // The specimen's coefficient was typed as 1.50, so the new table value must not
                   // disturb the stored strength.
                   fpConfigWindow(b, "无侧限压缩仪", "无侧限压缩仪参数", "WCXYSY_CS", "YSY_BH", "WC02", "YSY_LDXS", "1.500");
                 },
                 {{"select WC_YZWCKYQD from WuCeKangYa where SYBH = '1'", "NOT NULL"}}},
            }},
       }},
      // ==== Permeability by falling head: the apparatus and specimen above, the determinations.
      {{cmd::PermeabilityFallingHead, -1},
       "strength",
       fpClicks({"button1094"}),
       {
           {"permeability_falling",
            {},
            {},
            [](Bench& b) {
              // Two determinations on one specimen: 4.373E-05 and 3.151E-05, on average 3.762E-05.
              // Clearing or deleting the second has to bring the average back to the first one's
              // value.
              fpFallingHeadSheet(b);
              fpClick(b, "button1094");
            },
            {},
            {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "4.373E-05"},
             {"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 2", "3.151E-05"},
             {"select STXS from ShenTou where SYBH = '1'", "3.762E-05"}},
            {{"ShenTouBST", FpAt::place(2), "KSSJS", "22", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "KSSJF", "50", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "KSSJM", "30", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "ZLSJS", "1", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "ZLSJF", "5", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "ZLSJM", "30", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(2), "KSST", "145", FpVary::CorrectClear},
             {"ShenTouBST", FpAt::place(1), "ZLST", "115", FpVary::All},
             {"ShenTouBST", FpAt::place(2), "SW", "18", FpVary::CorrectClear}},
            {{"edit1307", "ShenTou", "SYGD", "5"}, {"edit1306", "ShenTou", "SYMJ", "32"}, {"combo1102", "ShenTou", "YQBH", "BS03", FpBox::Choose}},
            {
                {FpKind::InForm, "the height 4 to 5 cm, closed", {"ShenTou", "SYGD", FpPath::Corrected, "edit1307"},
                 [](Bench& b) { b.edit("edit1307", "5"); },
                 {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "5.466E-05"},
                  {"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 2", "3.94E-05"}}},
                // The determination goes out of the average with its reading.
                {FpKind::InForm, "the second final head cleared, closed", {"ShenTouBST", "ZLST", FpPath::Cleared},
                 [](Bench& b) { b.clear("ShenTouBST", FpAt::place(2), "ZLST"); },
                 {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 2", "NULL"},
                  {"select STXS from ShenTou where SYBH = '1'", "4.373E-05"}}},
                {FpKind::InForm, "the second determination deleted, closed", {"ShenTouBST", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShenTouBST", {FpAt::place(2)}); },
                 {{"select count(*) from ShenTouBST where SYBH = '1'", "1"}, {"select STXS from ShenTou where SYBH = '1'", "4.373E-05"}}},
                // Nothing moves until 计算, which applies the new area to every determination.
                {FpKind::Setting, "BS01's standpipe 0.785 to 0.800 cm2 in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "变水头渗透试验仪", "", "BSTSTSYYQ", "BST_YQH", "BS01", "BST_CYGDMJ", "0.800"); },
                 {{"select STXS20 from ShenTouBST where SYBH = '1' and SYXH = 1", "4.456E-05"}}},
                {FpKind::Setting, "the water's viscosity ratio at 15 and 15.5 °C raised in the calculation parameters window", {},
                 [](Bench& b) {
                   // The water was at 15.3 °C, between two rows of the table, so both neighbours
                   // are raised. The ratio read between them is 1.200 - 0.6 × 0.010 = 1.194, which
                   // takes the average from 3.762E-05 to 3.994E-05. This table is in the
                   // calculation parameters window, hence the command passed.
                   fpConfigWindow(b, "水动力粘滞系数表", "", "SNZXS", "SHUI_WD", "15", "SHUI_DLNZXSB", "1.200", cmd::ConfigCalcParams);
                   fpConfigWindow(b, "水动力粘滞系数表", "", "SNZXS", "SHUI_WD", "15.5", "SHUI_DLNZXSB", "1.190", cmd::ConfigCalcParams);
                 },
                 {{"select STXS from ShenTou where SYBH = '1'", "3.994E-05"}}},
            }},
       }},
      // ==== Permeability by constant head.
      {{cmd::PermeabilityConstantHead, -1},
       "strength",
       fpClicks({"button1094"}),
       {
           // CS01 (78.5 cm2, taps 10 cm apart): levels 80.0/70.0/60.4 cm, 150 cm3 in 300 s at 15 °C; 计算平均值:
           // 7.364E-03. The laboratory has CS09 of 80 cm2 too.
           {"permeability_constant",
            {},
            [](Bench& b) { b.config("insert into CSTSYYQ (CST_YQBH, CST_SYMJ, CST_CYKJQ, PZBZ) values ('CS09', 80, 10.0, 0)"); },
            [](Bench& b) {
              // The distance between the taps, 10 cm, is typed above. In k = Q × L / (A × H × t)
              // it stands in the numerator, so the varied 12 raises the coefficient by a fifth.
              b.edit("edit1307", "10");
              // The mean head is ((80 - 70) + (70 - 60.4)) / 2 = 9.8 cm and the time 10:00:00 to
              // 10:05:00, 300 s: 150 × 10 / (78.5 × 9.8 × 300) = 6.499E-03, which the ratio for
              // water at 15 °C brings to 7.364E-03. With 80 cm2 it is 7.226E-03, whether another
              // apparatus is chosen or the table's area is changed and computed again.
              b.typeRow("ShenTouCST", FpAt::place(99),
                        {"CYGSW1=80", "CYGSW2=70", "CYGSW3=60.4", "STSL=150", "KSSJS=10", "KSSJF=0", "KSSJM=0", "ZLSJS=10",
                         "ZLSJF=5", "ZLSJM=0", "PJSW=15"});
              fpClick(b, "button1094");
            },
            {},
            {{"select STXS20 from ShenTouCST where SYBH = '1' and SYXH = 1", "7.364E-03"}},
            {{"ShenTouCST", FpAt::place(1), "KSSJS", "9", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "KSSJF", "58", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "KSSJM", "30", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "ZLSJS", "11", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "ZLSJF", "6", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "ZLSJM", "30", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "CYGSW1", "81", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "CYGSW2", "71", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "CYGSW3", "61", FpVary::CorrectClear},
             {"ShenTouCST", FpAt::place(1), "STSL", "170", FpVary::All},
             {"ShenTouCST", FpAt::place(1), "PJSW", "18", FpVary::CorrectClear}},
            {{"edit1307", "ShenTou", "SYGD", "12"}, {"combo1102", "ShenTou", "YQBH", "CS09", FpBox::Choose}},
            {
                {FpKind::InForm, "apparatus CS01 to CS09 (80 cm2), closed", {"ShenTou", "YQBH", FpPath::Corrected, "combo1102"},
                 [](Bench& b) { b.choose("combo1102", "CS09"); },
                 {{"select STXS20 from ShenTouCST where SYBH = '1' and SYXH = 1", "7.226E-03"}}},
                {FpKind::Setting, "CS01's area 78.5 to 80 cm2 in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "常水头渗透试验仪", "", "CSTSYYQ", "CST_YQBH", "CS01", "CST_SYMJ", "80"); },
                 {{"select STXS20 from ShenTouCST where SYBH = '1' and SYXH = 1", "7.226E-03"}}},
            }},
       }},
      // ==== Rock compression: a row for each determination.
      {{cmd::RockCompression, -1},
       "strength",
       fpClicks({"button1094"}),
       {
           // ZK1-1: two saturated determinations, 50 mm across, 80 and 84 kN: 40.744 and 42.781 MPa, 41.763.
           {"rock_compression",
            {},
            {},
            [](Bench& b) {
              // The load in kN over the area of a 50 mm core, 1963.5 mm2: 80000 / 1963.5 = 40.744
              // MPa. The state 饱和 is typed in both rows, as the average is made over
              // determinations of one state.
              b.typeRow("YSDZKYRec", FpAt::nth(kZK11, 1), {"HSZT=饱和", "JMZJ=50", "PHHZ=80"});
              // Adds the row for the second determination before it is typed. With 84 kN it gives
              // 42.781, and the average kept in row 1 is 41.763.
              fpClick(b, "button1311");
              b.typeRow("YSDZKYRec", FpAt::nth(kZK11, 2), {"HSZT=饱和", "JMZJ=50", "PHHZ=84"});
              fpClick(b, "button1094");
            },
            {},
            {{"select KYQD from YSDZKYRec where SYBH = '1' and SYXH = 2", "42.781"},
             {"select PJZ from YSDZKYRec where SYBH = '1' and SYXH = 1", "41.763"}},
            {{"YSDZKYRec", FpAt::nth(kZK11, 2), "SFCY", nullptr, FpVary::Tick},
             {"YSDZKYRec", FpAt::nth(kZK11, 2), "CLZT", "风干", FpVary::CorrectClear},
             {"YSDZKYRec", FpAt::nth(kZK11, 2), "HSZT", "天然", FpVary::CorrectClear},
             {"YSDZKYRec", FpAt::nth(kZK11, 2), "JMZJ", "54", FpVary::CorrectClear},
             {"YSDZKYRec", FpAt::nth(kZK11, 2), "PHHZ", "90", FpVary::All}},
            {},
            {
                // The determination goes out of the average with its load.
                {FpKind::InForm, "the second load cleared, closed", {"YSDZKYRec", "PHHZ", FpPath::Cleared},
                 [](Bench& b) { b.clear("YSDZKYRec", FpAt::nth(kZK11, 2), "PHHZ"); },
                 {{"select KYQD from YSDZKYRec where SYBH = '1' and SYXH = 2", "NULL"},
                  {"select PJZ from YSDZKYRec where SYBH = '1' and SYXH = 1", "40.744"}}},
            }},
       }},

      // ==== Triaxial UU: the stages' specimens, shear readings and moisture; the envelope refitted and stored.
      {{cmd::TriaxialUU, -1},
       "triaxial",
       fpClicks({"button1094"}),
       {
           // The stages with apparatus SZ01, computed and their curves stored: c 76.1 kPa, φ 14.2°. UU is sheared
           // at the specimen's own area, 12.0072 / (1 - 0.01) = 12.1285 cm2 at 100 kPa.
           {"triaxial_uu",
            {},
            fpTriaxialTins,
            [](Bench& b) {
              // No extra reading is passed, as an unconsolidated test has none. With SZ01 the
              // deviator at 100 kPa is 80 × 3.952 × 10 / 12.1285 = 260.68 kPa, then 325.84 and
              // 391.01.
              fpTriaxialStages(b, "SZ01", "SanZouNgjNpsJq", {});
              // Neither back pressure nor a mass after consolidation. The same flags go to
              // fpTriaxialVary in this case, so that no row is varied that was not typed here.
              fpTriaxialRecords(b, false, false);
              // Computes, refits and stores. The radii are 130.34, 162.92 and 195.50 about 230.34,
              // 362.92 and 495.50, so sin φ = 32.58 / 132.58 = 0.2457, φ 14.2°, and c = (130.34 -
              // 230.34 × 0.2457) / cos φ = 76.1 kPa.
              fpClick(b, "button1094");
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            fpClicks({"button1094", "button1207", "button1206"}),
            {{"select SZ_NGJNPSL from SanZhou where SYBH = '1'", "76.1"}, {"select SZ_NGJNPSJ from SanZhou where SYBH = '1'", "14.2"}},
            fpTriaxialVary("SanZouNgjNpsJq", nullptr, nullptr, false, false),
            {{"edit1101", "SanZouRec", "SZ_JQSL", "0.10"}, {"combo1102", "SanZhou", "SZ_NGJNPS_SZY", "SZ02", FpBox::Choose}},
            {
                {FpKind::InForm, "apparatus SZ02 (4.018) chosen, specimen left", {"SanZhou", "SZ_NGJNPS_SZY", FpPath::Corrected, "combo1102"},
                 [](Bench& b) {
                   // The new apparatus brings another ring coefficient, and the deviators scale
                   // with it: 80 × 4.018 × 10 / 12.1285 = 265.03 at 100 kPa.
                   b.choose("combo1102", "SZ02");
                   b.next();
                 },
                 {{"select SZ_JQ_YLC from SanZouNgjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "265.03"}}},
                {FpKind::InForm, "ring reading at 300 kPa 120 to 100 on the record page, closed", {"SanZouNgjNpsJq", "SZ_JQ_GHDS"},
                 [](Bench& b) { b.type("SanZouNgjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
                 {{"select SZ_JQ_YLC from SanZouNgjNpsJq where SYBH = '1' and SZ_JQ_WY = 300", "325.84"}}},
                {FpKind::InForm, "the 300 kPa shear row deleted, closed", {"SanZouNgjNpsJq", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("SanZouNgjNpsJq", {FpAt::where("SZ_JQ_WY", "300")}); },
                 {{"select count(*) from SanZouNgjNpsJq where SYBH = '1'", "2"}}},
                // Failure deviators 150, 200 and 250 kPa at 100, 200 and 300: circles of radius 75, 100, 125 about
                // 175, 300, 425: sin φ = 25 / 125, c = (75 - 175 × 0.2) / cos φ.
                {FpKind::Outside, "the failure deviators replaced by 150, 200 and 250 kPa by the import",
                 {"SanZouNgjNpsJq", "SZ_JQ_YLC"},
                 [](Bench& b) {
                   // The import gives the deviators themselves and not ring readings, so a stored
                   // result has to follow from a value that is normally computed. The three stages
                   // are built first and put into the branch as one text.
                   QString stages;
                   const char* const deviators[] = {"150", "200", "250"};
                   // Each stage has the specimen's height and diameter and a single record marked
                   // as the failure point, so one circle per pressure reaches the envelope.
                   for (int i = 0; i < 3; ++i)
                     stages += QStringLiteral("<单级围压记录><围压kPa>%1</围压kPa><试样高度cm>8</试样高度cm><试样直径cm>3.91</试样直径cm>"
                                              "<单条记录信息><试验序号>1</试验序号><轴向变形0.01mm>80</轴向变形0.01mm>"
                                              "<轴向压力kPa>%2</轴向压力kPa><是否破坏>-1</是否破坏><是否参与>-1</是否参与>"
                                              "</单条记录信息></单级围压记录>")
                                   .arg((i + 1) * 100)
                                   .arg(QString::fromLatin1(deviators[i]));
                   fpImport(b, interfaceimport::Triaxial,
                            fpSpecimenFile("三轴试验信息",
                                           QStringLiteral("<单种试验方法><试验方法>不固结不排水</试验方法><剪切速率>0.08</剪切速率>"
                                                          "<单台试验仪器><试验参数信息><三轴仪编号>SZ01</三轴仪编号></试验参数信息>"
                                                          "<试验具体信息>%1</试验具体信息></单台试验仪器></单种试验方法>")
                                               .arg(stages)));
                 },
                 {{"select SZ_JQ_YLC from SanZouNgjNpsJq where SYBH = '1' and SZ_JQ_WY = 300", "250"},
                  {"select SZ_NGJNPSJ from SanZhou where SYBH = '1'", "11.5"},
                  {"select SZ_NGJNPSL from SanZhou where SYBH = '1'", "40.8"}}},
            }},
       }},
      // ==== Triaxial CU.
      {{cmd::TriaxialCU, -1},
       "triaxial",
       fpClicks({"button1094"}),
       {
           // Apparatus T1 (ring 1.5 N/0.01mm): at 100 kPa q = 80 × 1.5 × 10 / 11.7061 = 102.51 kPa (axial strain
           // 1.02 %), σ1 202.51; 计 算. The laboratory's T0 has no ring coefficient (0).
           {"triaxial_cu",
            {},
            [](Bench& b) { b.config("insert into SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) values ('T1', 1.5, 0), ('T0', 0, 0)"); },
            [](Bench& b) {
              // After consolidation the volume is 96.0575 - 5.0 = 91.0575 cm3 and the height 8.0 ×
              // (91.0575 / 96.0575)^(1/3) = 7.8587 cm, an area of 11.5868. Shortened by 0.08 cm it
              // grows to 11.7061 cm2, and with T1's coefficient 1.5 the deviator is 102.51 kPa.
              fpTriaxialStages(b, "T1", "SanZouGjNpsJq", {"SZ_JQ_KXSYL=20"});
              fpClick(b, "button1094");
            },
            {},
            {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.51"}},
            {},
            {},
            {
                {FpKind::InForm, "apparatus SZ01 (3.952) chosen, specimen left", {"SanZhou", "SZ_GJNPS_SZY", FpPath::Corrected, "combo1102"},
                 [](Bench& b) {
                   // With SZ01 the deviator is 80 × 3.952 × 10 / 11.7061 = 270.08. The choice is
                   // made for the specimen, so its stored coefficient has to change with it and
                   // the stages must follow when the specimen is left.
                   b.choose("combo1102", "SZ01");
                   b.next();
                 },
                 {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "270.08"}}},
                {FpKind::InForm, "specimen height 8.0 to 7.0 cm at 100 kPa, specimen left", {"SanZouMiDu", "SZ_MD_SYGD"},
                 [](Bench& b) {
                   // The height is a reading of another grid than the shear rows. It changes the
                   // consolidated height to 6.8584 cm, so the strain becomes 0.08 / 6.8584 = 1.17
                   // % and the deviator 102.90 kPa.
                   b.type("SanZouMiDu", FpAt::where("SZ_MD_WY", "100"), "SZ_MD_SYGD", "7.0");
                   b.next();
                 },
                 {{"select SZ_JQ_ZXYB from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "1.17"},
                  {"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.90"}}},
                {FpKind::InForm, "deviator 150 typed at 100 kPa, specimen left", {"SanZouGjNpsJq", "SZ_JQ_YLC"},
                 [](Bench& b) {
                   // The deviator is typed over the computed one. The principal stress must follow
                   // as 100 + 150 = 250 and the effective one as 250 - 20 = 230. Computing again
                   // would go back to the ring reading and put 102.51 in its place, which is why
                   // this row ends with true, like the typed specific gravity of the quick entry.
                   b.type("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "100"), "SZ_JQ_YLC", "150");
                   b.next();
                 },
                 {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "150.00"},
                  {"select SZ_JQ_DYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "250.00"},
                  {"select SZ_JQ_YXDYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "230.00"}},
                 true},
                {FpKind::InForm, "apparatus T0 of ring coefficient 0 chosen, 计 算, closed", {"SanZhou", "SZ_GJNPS_SZY", FpPath::Corrected, "combo1102"},
                 [](Bench& b) {
                   // An apparatus with the coefficient 0 cannot give a deviator. The stresses
                   // computed before must stand at 102.51 and 202.51, even though the compute
                   // button is pressed; a deviator of 0 would look like a result.
                   b.choose("combo1102", "T0");
                   fpClick(b, "button1094");
                 },
                 {{"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.51"},
                  {"select SZ_JQ_DYL from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "202.51"}}},
                // A specimen keeps the ring coefficient its apparatus had when it was chosen for it, as a tin keeps
                // its tare: the apparatus table changed later moves nothing, 计 算 included, which computes with the
                // coefficient the form shows (the one stored for the specimen). Choosing T1 again takes 2.0.
                {FpKind::Setting, "T1's ring coefficient 1.5 to 2.0 in the configuration window", {},
                 [](Bench& b) { fpConfigWindow(b, "三轴仪", "三轴仪参数", "SZYQ_CS", "SZY_BH", "T1", "SZY_GHXS", "2.0"); },
                 {{"select SZ_GHXS from SanZouRec where SYBH = '1' and SZ_SYFF = '固结不排水'", "1.5"},
                  {"select SZ_JQ_YLC from SanZouGjNpsJq where SYBH = '1' and SZ_JQ_WY = 100", "102.51"}}},
            }},
           // The same stages with apparatus SZ02 (4.018): q 274.59, 343.24 and 411.89 kPa; the curves refitted and
           // stored (成果入库): the total-stress envelope φ 14.8°, c 79.3 kPa.
           {"triaxial_cu_envelope",
            {},
            fpTriaxialTins,
            [](Bench& b) {
              // The pore pressure is the reading that belongs to this test. With SZ02 the
              // deviators are 274.59, 343.24 and 411.89 kPa, so sin φ = 34.33 / 134.33 = 0.2555, φ
              // 14.8° and c 79.3 kPa. If the last ring reading is set to 100, the circles at 200
              // and 300 kPa have the same radius of 171.62 and the line is level: φ 0.0, c 171.6.
              fpTriaxialStages(b, "SZ02", "SanZouGjNpsJq", {"SZ_JQ_KXSYL=20"});
              // Back pressures are typed, but no mass after consolidation; fpTriaxialVary is given
              // the same pair of flags.
              fpTriaxialRecords(b, true, false);
              fpClick(b, "button1094");
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            fpClicks({"button1094", "button1207", "button1206"}),
            {{"select SZ_GJBPSJ from SanZhou where SYBH = '1'", "14.8"}, {"select SZ_GJBPSL from SanZhou where SYBH = '1'", "79.3"}},
            fpTriaxialVary("SanZouGjNpsJq", "SZ_JQ_KXSYL", "25", true, false),
            {{"edit1101", "SanZouRec", "SZ_JQSL", "0.10"}, {"combo1102", "SanZhou", "SZ_GJNPS_SZY", "SZ01", FpBox::Choose}},
            {
                {FpKind::InForm, "ring reading at 300 kPa 120 to 100 on the record page, closed", {"SanZouGjNpsJq", "SZ_JQ_GHDS"},
                 [](Bench& b) { b.type("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
                 {{"select SZ_GJBPSJ from SanZhou where SYBH = '1'", "0.0"}, {"select SZ_GJBPSL from SanZhou where SYBH = '1'", "171.6"}}},
                {FpKind::InForm, "ring reading at 300 kPa 100 pasted over 120 on the record page, closed", {"SanZouGjNpsJq", "SZ_JQ_GHDS"},
                 [](Bench& b) { b.paste("SanZouGjNpsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
                 {{"select SZ_GJBPSJ from SanZhou where SYBH = '1'", "0.0"}, {"select SZ_GJBPSL from SanZhou where SYBH = '1'", "171.6"}}},
                {FpKind::InForm, "the 300 kPa shear row deleted on the record page, closed", {"SanZouGjNpsJq", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("SanZouGjNpsJq", {FpAt::where("SZ_JQ_WY", "300")}); },
                 {{"select count(*) from SanZouGjNpsJq where SYBH = '1'", "2"}}},
            }},
       }},
      // ==== Triaxial CD.
      {{cmd::TriaxialCD, -1},
       "triaxial",
       fpClicks({"button1094"}),
       {
           // The stages with apparatus SZ01, sheared at the consolidated volume less the water drained in shear,
           // (91.0575 - 0.85) / (7.8587 - 0.08) = 11.5968 cm2; computed and the curves stored.
           {"triaxial_cd",
            {},
            fpTriaxialTins,
            [](Bench& b) {
              // In the drained test the water that leaves during shearing makes the volume
              // smaller: (91.0575 - 0.85) / (7.8587 - 0.08) = 11.5968 cm2. At 300 kPa a ring
              // reading of 100 with SZ01 then gives 100 × 3.952 × 10 / 11.5968 = 340.78.
              fpTriaxialStages(b, "SZ01", "SanZouGjPsJq", {"SZ_JQ_JQPSL=0.85"});
              // Both flags are set, since this test has back pressures and the mass after
              // consolidation as well. It is the one case that fills SanZouMiDu1.
              fpTriaxialRecords(b, true, true);
              fpClick(b, "button1094");
              fpClick(b, "button1207");
              fpClick(b, "button1206");
            },
            fpClicks({"button1094", "button1207", "button1206"}),
            {{"select SZ_GJPSJ from SanZhou where SYBH = '1'", "NOT NULL"}},
            fpTriaxialVary("SanZouGjPsJq", "SZ_JQ_JQPSL", "0.95", true, true),
            {{"edit1101", "SanZouRec", "SZ_JQSL", "0.10"}, {"combo1102", "SanZhou", "SZ_GJPS_SZY", "SZ02", FpBox::Choose}},
            {
                {FpKind::InForm, "apparatus SZ02 (4.018) chosen, specimen left", {"SanZhou", "SZ_GJPS_SZY", FpPath::Corrected, "combo1102"},
                 [](Bench& b) {
                   // The same change as in the two other tests, stored in this test's own
                   // apparatus column: 80 × 4.018 × 10 / 11.5968 = 277.18.
                   b.choose("combo1102", "SZ02");
                   b.next();
                 },
                 {{"select SZ_JQ_YLC from SanZouGjPsJq where SYBH = '1' and SZ_JQ_WY = 100", "277.18"}}},
                {FpKind::InForm, "ring reading at 300 kPa 120 to 100 on the record page, closed", {"SanZouGjPsJq", "SZ_JQ_GHDS"},
                 [](Bench& b) { b.type("SanZouGjPsJq", FpAt::where("SZ_JQ_WY", "300"), "SZ_JQ_GHDS", "100"); },
                 {{"select SZ_JQ_YLC from SanZouGjPsJq where SYBH = '1' and SZ_JQ_WY = 300", "340.78"}}},
            }},
       }},

      // ==== Collapse coefficients at a pressure, a row for each specimen.
      {{cmd::CollapsePressure, -1},
       "collapse",
       {},
       {
           // ZK1-1 at 200 kPa read 100 and 136 (0.01 mm, 20 mm high): 0.018.
           {"collapse_pressure_grid",
            {},
            {},
            [](Bench& b) { b.typeRow("ShiXianSXXS", FpAt::nth(kZK11, 1), {"SXYL=200", "SYDS=100", "SXDS=136"}); },
            {},
            {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.018"}},
            fpCollapseGridVary("ShiXianSXXS", "SXYL", "SYDS", "SXDS"),
            {},
            {
                {FpKind::InForm, "reading after soaking 136 to 140, closed", {"ShiXianSXXS", "SXDS"},
                 [](Bench& b) { b.type("ShiXianSXXS", FpAt::nth(kZK11, 1), "SXDS", "140"); },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.020"}}},
                {FpKind::InForm, "reading after soaking 140 pasted over 136, closed", {"ShiXianSXXS", "SXDS"},
                 [](Bench& b) { b.paste("ShiXianSXXS", FpAt::nth(kZK11, 1), "SXDS", "140"); },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.020"}}},
                {FpKind::InForm, "the row deleted, closed", {"ShiXianSXXS", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShiXianSXXS", {FpAt::nth(kZK11, 1)}); },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "NULL"}}},
            }},
       }},
      // ==== The self-weight collapse coefficient.
      {{cmd::CollapseSelfWeight, -1},
       "collapse",
       {},
       {
           // Under 150 kPa 95 and 120: 0.0125.
           {"collapse_self_weight_grid",
            {},
            {},
            [](Bench& b) { b.typeRow("ShiXianZZXS", FpAt::nth(kZK11, 1), {"SXYL=150", "SYDS=95", "SXDS=120"}); },
            {},
            {{"select SX_ZZXS from ShiXian where SYBH = '1'", "0.013"}},
            fpCollapseGridVary("ShiXianZZXS", "SXYL", "SYDS", "SXDS"),
            {},
            {
                {FpKind::InForm, "the row deleted, closed", {"ShiXianZZXS", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShiXianZZXS", {FpAt::nth(kZK11, 1)}); },
                 {{"select SX_ZZXS from ShiXian where SYBH = '1'", "NULL"}}},
            }},
       }},
      // ==== The leaching coefficient.
      {{cmd::CollapseLeaching, -1},
       "collapse",
       {},
       {
           // At 200 kPa 185 and 210: 0.0125.
           {"collapse_leaching_grid",
            {},
            {},
            [](Bench& b) { b.typeRow("ShiXianRLXS", FpAt::nth(kZK11, 1), {"RLYL=200", "SXDS=185", "RLDS=210"}); },
            {},
            {{"select RLXS from ShiXianRLXS where SYBH = '1'", "0.013"}},
            fpCollapseGridVary("ShiXianRLXS", "RLYL", "SXDS", "RLDS"),
            {},
            {
                // (215 - 185) × 0.01 / 20.
                {FpKind::InForm, "reading after leaching 215 pasted over 210, closed", {"ShiXianRLXS", "RLDS"},
                 [](Bench& b) { b.paste("ShiXianRLXS", FpAt::nth(kZK11, 1), "RLDS", "215"); },
                 {{"select RLXS from ShiXianRLXS where SYBH = '1'", "0.015"}}},
            }},
       }},
      // ==== The saturated self-weight pressure, layer by layer.
      {{cmd::SaturatedSelfWeightPressure, -1},
       "collapse",
       fpClicks({"button1094"}),
       {
           // ZK1-1's layers: 1.60 g/cm3, 15 %, 2.70, 5 m and 1.70, 18 %, 2.71, 3 m; 计算: 143 kPa, the pressure
           // of its self-weight collapse coefficient.
           {"saturated_pressure",
            {},
            {},
            [](Bench& b) {
              // The first layer: e = 2.70 × 1.15 / 1.60 - 1 = 0.941, and at 85 % saturation the
              // density is (2.70 + 0.85 × 0.941) / 1.941 = 1.803, times 5 m. The second layer
              // gives 1.839 times 3 m. Together 14.53, times 9.81 is 143 kPa.
              b.typeRow("ShiXianSXYL", FpAt::place(99), {"SYMD=1.60", "SYHSL=15", "SYBZ=2.70", "SYHD=5"});
              b.typeRow("ShiXianSXYL", FpAt::place(99), {"SYMD=1.70", "SYHSL=18", "SYBZ=2.71", "SYHD=3"});
              // The total is stored in another test's table: it becomes the pressure in the row of
              // the self-weight collapse coefficient, which is where the case looks for it.
              fpClick(b, "button1094");
            },
            {},
            {{"select SXYL from ShiXianZZXS where SYBH = '1'", "143"}},
            {{"ShiXianSXYL", FpAt::place(2), "SX_SFCY", nullptr, FpVary::Tick},
             {"ShiXianSXYL", FpAt::place(2), "SYMD", "1.75", FpVary::CorrectClear},
             {"ShiXianSXYL", FpAt::place(2), "SYHSL", "20", FpVary::CorrectClear},
             {"ShiXianSXYL", FpAt::place(2), "SYBZ", "2.72", FpVary::CorrectClear},
             {"ShiXianSXYL", FpAt::place(2), "SYHD", "4", FpVary::All}},
            {},
            {}},
       }},
      // ==== Collapse by the single line: the steps' readings, the pressure and self-weight pressure above.
      {{cmd::CollapseSingleLine, -1},
       "collapse",
       fpClicks({"button1094"}),
       {
           // Pressure 150 kPa and self-weight pressure 75 kPa, 计算: 0.100 and 0.040.
           {"collapse_single",
            {},
            {},
            [](Bench& b) {
              // The readings come first, then the two pressures at which the coefficients are
              // wanted. Both 150 and 75 kPa are steps of the series, so the results are those
              // steps' own 0.100 and 0.040, and no reading between points is involved.
              fpCollapseSteps(b);
              b.edit("edit1275", "150");
              b.edit("edit1278", "75");
              fpClick(b, "button1094");
            },
            {},
            {{"select SX_SXXS from ShiXian where SYBH = '1'", "0.100"}, {"select SX_ZZXS from ShiXian where SYBH = '1'", "0.040"}},
            fpCollapseLineVary(FpAt::place(5)),
            {{"edit1275", "ShiXian", "SX_SXYL", "120"}, {"edit1278", "ShiXian", "SX_ZZYL", "90"}},
            {
                // 200 and 300 kPa have their own coefficients: the chosen pressure stays the other one's.
                {FpKind::InForm, "pressure 150 to 200 and self-weight pressure 75 to 100 typed, closed",
                 {"ShiXian", "SX_ZZYL", FpPath::Corrected, "edit1278"},
                 [](Bench& b) {
                   // At 200 kPa the coefficient goes to a column of its own, SX_SXXS200, and not
                   // to SX_SXXS. The two expected values are again those of measured steps: 0.170
                   // at 200 kPa and 0.060 at 100 kPa.
                   b.edit("edit1275", "200");
                   b.edit("edit1278", "100");
                 },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.170"}, {"select SX_ZZXS from ShiXian where SYBH = '1'", "0.060"}}},
                // Read off the curve through 100 and 200 kPa.
                {FpKind::InForm, "the 150 kPa step deleted, closed", {"ShiXianSXQSYL", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "150")}); },
                 {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 150", "0"},
                  {"select SX_SXXS from ShiXian where SYBH = '1'", "0.114"},
                  {"select SX_QSYL from ShiXian where SYBH = '1'", "41"}}},
            }},
           // The same at 200 kPa: 0.170.
           {"collapse_single_200",
            {},
            {},
            [](Bench& b) {
              // The same readings with 200 kPa chosen from the start, so this case stores
              // SX_SXXS200. Correcting the last reading to 360 gives (360 - 120) × 0.01 / 20 =
              // 0.120, and without the 200 kPa step there is no value for that pressure at all.
              fpCollapseSteps(b);
              b.edit("edit1275", "200");
              b.edit("edit1278", "75");
              fpClick(b, "button1094");
            },
            {},
            {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.170"}},
            {},
            {},
            {
                {FpKind::InForm, "the 200 kPa reading after soaking corrected 460 to 360 on a later day", {"ShiXianSXQSYL", "SXDS"},
                 [](Bench& b) { b.type("ShiXianSXQSYL", FpAt::place(6), "SXDS", "360"); },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.120"}}},
                // No step reaches 200 kPa any more.
                {FpKind::InForm, "the 200 kPa step deleted, closed", {"ShiXianSXQSYL", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "200")}); },
                 {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 200", "0"},
                  {"select SX_SXXS200 from ShiXian where SYBH = '1'", "NULL"}}},
            }},
       }},
      // ==== Collapse by the double line: the instruments and the last soaked reading above.
      {{cmd::CollapseDoubleLine, -1},
       "collapse",
       fpClicks({"button1094"}),
       {
           // Instruments U1 and S1, the steps at 50/100/200 kPa of the series read 40/150, 70/260 and 110/380 (0.01
           // mm, 20 mm high), last soaked reading 360: coefficients 0.052, 0.089, 0.125; pressure 100, 计算.
           {"collapse_double",
            {},
            fpDoubleLineInstruments,
            [](Bench& b) {
              // The unsoaked and the soaked specimen stand in different instruments, each with its
              // own deformation: U1 takes 0.05 mm off the first reading of a step, S1 0.10 mm off
              // the second.
              b.choose("combo1309", "U1");
              b.choose("combo1117", "S1");
              // The last soaked reading ties the two lines together. Corrected it is 3.55 mm where
              // the soaked line ends at 3.70, so the soaked compressions beyond the first step's
              // 1.40 mm are scaled by 2.15 / 2.30 = 0.9348.
              b.edit("edit1303", "360");
              // For 100 kPa: 1.40 + 0.9348 × (2.50 - 1.40) = 2.428 mm soaked, less 0.65 mm
              // unsoaked, is 1.778 mm or 0.089 of 20 mm. For 200 kPa: 3.55 - 1.05 = 2.50 mm, which
              // is 0.125.
              const char* const steps[3][3] = {{"50", "40", "150"}, {"100", "70", "260"}, {"200", "110", "380"}};
              // The steps are found by pressure. The set-up has switched the other pressures off
              // in the series, so these three are the ones shown and each gets its pair.
              for (const auto& st : steps)
                b.typeRow("ShiXianSXQSYL", FpAt::where("SXYL", st[0]), {QStringLiteral("SYDS=") + st[1], QStringLiteral("SXDS=") + st[2]});
              b.edit("edit1275", "100");
              b.edit("edit1278", "75");
              fpClick(b, "button1094");
            },
            {},
            {{"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 100", "0.089"}},
            fpCollapseLineVary(FpAt::where("SXYL", "100")),
            {{"edit1303", "ShiXian", "SX_ZHJSDS", "350"},
             {"edit1275", "ShiXian", "SX_SXYL", "120"},
             {"edit1278", "ShiXian", "SX_ZZYL", "90"},
             {"combo1309", "ShiXian", "SX_WJSYQBH", "GJ01", FpBox::Choose},
             {"combo1117", "ShiXian", "SX_JSYQBH", "GJ02", FpBox::Choose}},
            {
                {FpKind::InForm, "pressure 100 to 200 typed, closed", {"ShiXian", "SX_SXXS200", FpPath::Corrected, "edit1275"},
                 [](Bench& b) { b.edit("edit1275", "200"); },
                 {{"select SX_SXXS200 from ShiXian where SYBH = '1'", "0.125"}}},
                {FpKind::InForm, "instruments U1 and S1 changed to GJ01 and GJ02, closed",
                 {"ShiXian", "SX_WJSYQBH", FpPath::Corrected, "combo1309"},
                 [](Bench& b) {
                   // Both instruments are changed before the form is closed, so the coefficients
                   // must follow the pair as it ends up. The row names the unsoaked one as the
                   // input changed; the soaked one is covered by the list of varied boxes.
                   b.choose("combo1309", "GJ01");
                   b.choose("combo1117", "GJ02");
                 },
                 {{"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 50", "0.055"},
                  {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 100", "0.090"},
                  {"select SXXS from ShiXianSXQSYL where SYBH = '1' and SXYL = 200", "0.125"}}},
                // Read off the curve through 50 and 200 kPa.
                {FpKind::InForm, "the 100 kPa step deleted, closed", {"ShiXianSXQSYL", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("ShiXianSXQSYL", {FpAt::where("SXYL", "100")}); },
                 {{"select count(*) from ShiXianSXQSYL where SYBH = '1' and SXYL = 100", "0"},
                  {"select SX_SXXS from ShiXian where SYBH = '1'", "0.079"},
                  {"select SX_QSYL from ShiXian where SYBH = '1'", "8"}}},
            }},
       }},
      // ==== Free swell: two determinations for each specimen.
      {{cmd::FreeSwell, -1},
       "swell",
       fpClicks({"button1094"}),
       {
           // ZK1-1 10 mL swelling to 13.0 and 13.6 mL (30 % and 36 %), 计算: 33.0 and 6.0.
           {"free_swell",
            {},
            {},
            [](Bench& b) {
              // The swell is the growth over the starting volume: 3.0 / 10 = 30 %, and 36 % for
              // the second. The average is 33.0 and the difference 6.0; with 14.6 mL the second
              // becomes 46 %, giving 38.0 and 16.0.
              b.typeRow("PengZhangTuZYPZL", FpAt::nth(kZK11, 1), {"CSTJ=10", "PZTJ=13.0"});
              // The second determination's row is added before it is typed, as in the other forms
              // worked with this button.
              fpClick(b, "button1311");
              b.typeRow("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), {"CSTJ=10", "PZTJ=13.6"});
              fpClick(b, "button1094");
            },
            {},
            {{"select ZYPZL from PengZhangTu where SYBH = '1'", "33.0"}},
            {{"PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "SFCY", nullptr, FpVary::Tick},
             {"PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "CSTJ", "11", FpVary::CorrectClear},
             {"PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "PZTJ", "14.0", FpVary::All}},
            {},
            {
                {FpKind::InForm, "second volume 13.6 to 14.6 mL, closed", {"PengZhangTuZYPZL", "PZTJ"},
                 [](Bench& b) { b.type("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "PZTJ", "14.6"); },
                 {{"select ZYPZL from PengZhangTu where SYBH = '1'", "38.0"},
                  {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", "16.0"}}},
                {FpKind::InForm, "second volume 14.6 pasted over 13.6, closed", {"PengZhangTuZYPZL", "PZTJ"},
                 [](Bench& b) { b.paste("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "PZTJ", "14.6"); },
                 {{"select ZYPZL from PengZhangTu where SYBH = '1'", "38.0"},
                  {"select PXC from PengZhangTuZYPZL where SYBH = '1' and SYXH = 1", "16.0"}}},
                {FpKind::InForm, "the second determination deleted, closed", {"PengZhangTuZYPZL", nullptr, FpPath::Deleted},
                 [](Bench& b) { b.deleteRows("PengZhangTuZYPZL", {FpAt::nth(kZK11, 2)}); },
                 {{"select ZYPZL from PengZhangTu where SYBH = '1'", "30.0"}}},
                {FpKind::InForm, "the second determination left out of the average, closed", {"PengZhangTuZYPZL", "SFCY"},
                 [](Bench& b) { b.tick("PengZhangTuZYPZL", FpAt::nth(kZK11, 2), "SFCY"); },
                 {{"select ZYPZL from PengZhangTu where SYBH = '1'", "30.0"}}},
            }},
       }},
      // ==== Swelling under load, at each pressure.
      {{cmd::LoadedSwell, -1},
       "swell",
       fpClicks({"button1094"}),
       {
           // At 25/50/100/200 kPa, readings 100/420, 120/400, 150/412, 160/300 (0.01 mm); 计算.
           {"loaded_swell",
            {},
            {},
            [](Bench& b) {
              // Pairs for 25, 50, 100 and 200 kPa, in the order of the rows already in the form.
              // The differences are 320, 280, 262 and 140, so the swell falls as the load rises.
              const char* const readings[4][2] = {{"100", "420"}, {"120", "400"}, {"150", "412"}, {"160", "300"}};
              for (int i = 0; i < 4; ++i)
                b.typeRow("PengZhangTuYHZPZL", FpAt::place(i + 1),
                          {QStringLiteral("SYDS=") + readings[i][0], QStringLiteral("PZDS=") + readings[i][1]});
              fpClick(b, "button1094");
            },
            {},
            {{"select PZ_YLPZL1 from PengZhangTu where SYBH = '1'", "NOT NULL"}},
            {{"PengZhangTuYHZPZL", FpAt::place(3), "SJYL", "120", FpVary::CorrectClear},
             {"PengZhangTuYHZPZL", FpAt::place(3), "SFCY", nullptr, FpVary::Tick},
             {"PengZhangTuYHZPZL", FpAt::place(3), "SFBC", nullptr, FpVary::Tick},
             {"PengZhangTuYHZPZL", FpAt::place(3), "CSGD", "19", FpVary::CorrectClear},
             {"PengZhangTuYHZPZL", FpAt::place(3), "SYDS", "140", FpVary::CorrectClear},
             {"PengZhangTuYHZPZL", FpAt::place(3), "PZDS", "402", FpVary::All}},
            {{"combo1310", "PengZhangTu", "PZ_YQBH", "GJ02", FpBox::Choose}},
            {}},
       }},
      // ==== Swelling pressure, a row for each specimen.
      {{cmd::SwellPressure, -1},
       "swell",
       {},
       {
           // ZK1-1 balanced by 12 N on 30 cm2: 4.0 kPa.
           {"swell_pressure",
            {},
            {},
            [](Bench& b) { b.typeRow("PengZhangTuPZL", FpAt::nth(kZK11, 1), {"PHHZ=12", "SYMJ=30"}); },
            {},
            {{"select PZ_PZL from PengZhangTu where SYBH = '1'", "4.0"}},
            {{"PengZhangTuPZL", FpAt::nth(kZK11, 1), "SFCY", nullptr, FpVary::Tick},
             {"PengZhangTuPZL", FpAt::nth(kZK11, 1), "PHHZ", "15", FpVary::All},
             {"PengZhangTuPZL", FpAt::nth(kZK11, 1), "SYMJ", "40", FpVary::CorrectClear}},
            {},
            {
                {FpKind::InForm, "balancing load 12 to 15 N, closed", {"PengZhangTuPZL", "PHHZ"},
                 [](Bench& b) { b.type("PengZhangTuPZL", FpAt::nth(kZK11, 1), "PHHZ", "15"); },
                 {{"select PZ_PZL from PengZhangTu where SYBH = '1'", "5.0"}}},
            }},
       }},
      // ==== Shrinkage: the dial and mass readings, the specimen above.
      {{cmd::Shrinkage, -1},
       "swell",
       fpClicks({"button1296", "button1094"}),
       {
           // The initial dial reading 1.00 mm and 100 g of dry soil, fitted down to 20 %: coefficient 0.30, limit
           // 18.0; oven-dried 1.8 cm high, 5.6 cm across: volumetric shrinkage 26.1 %.
           {"shrinkage",
            {},
            {},
            [](Bench& b) {
              // Dial readings in 0.01 mm, while the initial reading is typed in mm: 110 less 1.00
              // mm is 0.10 mm, 0.5 % of 20 mm. The six readings give 0.5, 2.0, 3.5, 5.0, 5.5 and
              // 5.6 %, straight at first and flattening once the shrinkage is nearly over.
              const char* const dial[] = {"110", "140", "170", "200", "210", "212"};
              // With 100 g of dry soil these masses are moistures of 35, 30, 25, 20, 15 and 10 %.
              // The first four points lie on a line of 1.5 % for each 5 %, the coefficient 0.30.
              const char* const mass[] = {"135", "130", "125", "120", "115", "110"};
              for (int i = 0; i < 6; ++i)
                b.typeRow("ShouSuoRec", FpAt::place(99), {QStringLiteral("LBDS=") + dial[i], QStringLiteral("SYZL=") + mass[i]});
              b.edit("edit1274", "1.00");
              b.edit("edit1276", "100");
              // Only points down to this moisture are fitted. The line meets the final 5.6 % at 20
              // - 0.6 / 0.30 = 18.0, the shrinkage limit. With 15 the fifth point joins in and the
              // least-squares slope falls to 65 / 250 = 0.26, which gives a limit of 16.2.
              b.edit("edit1180", "20");
              // Height and diameter after drying give the volume 0.7854 × 5.6² × 1.8 = 44.33 cm3.
              // Against the 60 cm3 at the start this is 26.1 % less; with 1.9 cm it is 46.80 cm3
              // and 22.0 %.
              b.edit("edit1278", "1.8");
              b.edit("edit1280", "5.6");
              // One button fits the line down to the threshold, the next computes the results from
              // it, so they are pressed in this order, as in the form's own compute step.
              fpClick(b, "button1296");
              fpClick(b, "button1094");
            },
            {},
            {{"select SS_SSXS from PengZhangTu where SYBH = '1'", "0.30"},
             {"select SS_SX from PengZhangTu where SYBH = '1'", "18.0"},
             {"select SS_TSL from PengZhangTu where SYBH = '1'", "26.1"}},
            {{"ShouSuoRec", FpAt::place(3), "LBDS", "175", FpVary::CorrectClear},
             {"ShouSuoRec", FpAt::place(3), "SYZL", "126", FpVary::All},
             {"ShouSuoRec", FpAt::place(3), "SFCY", nullptr, FpVary::Tick},
             {"ShouSuoRec", FpAt::place(3), "SFNH", nullptr, FpVary::Tick}},
            {{"edit1180", "PengZhangTu", "SS_JXHSL", "15"},
             {"edit1274", "PengZhangTu", "SS_LBDS", "1.10"},
             {"edit1276", "PengZhangTu", "SS_GTZL", "105"},
             {"edit1278", "PengZhangTu", "SS_HGGD", "1.9"},
             {"edit1280", "PengZhangTu", "SS_HGZJ", "5.5"}},
            {
                {FpKind::InForm, "oven-dried height 1.8 to 1.9 cm, closed", {"PengZhangTu", "SS_HGGD", FpPath::Corrected, "edit1278"},
                 [](Bench& b) { b.edit("edit1278", "1.9"); },
                 {{"select SS_TSL from PengZhangTu where SYBH = '1'", "22.0"}}},
                {FpKind::InForm, "fit threshold 20 to 15 %, closed", {"PengZhangTu", "SS_JXHSL", FpPath::Corrected, "edit1180"},
                 [](Bench& b) { b.edit("edit1180", "15"); },
                 {{"select SS_SSXS from PengZhangTu where SYBH = '1'", "0.26"}, {"select SS_SX from PengZhangTu where SYBH = '1'", "16.2"}}},
            }},
       }},
  };
  // Callers share the one table and get it by const reference. The steps in it act on the bench
  // they are handed and keep no state of their own, so a case can be run again or by itself.
  return forms;
}
