/*
 * Checks the Chinese soil names given for grain contents, plasticity, water, void ratio and
 * organic content under several naming standards. The table tests go through check, which expands
 * a short In with make, calls NameSoil and compares the text exactly, so 粘 and 黏 count as
 * different results. NameSoilFromIndexes and NameSoilWithSpecialSoils read a CNamingRecord and are
 * called directly, the former also for its symbol. Many rows sit on a bound or just beside it, so
 * that a comparison changed from > to >= turns up as another name.
 */
#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <limits>
#include <utility>

#include "mero/summary/SoilNaming.h"

using namespace naming;

namespace {

// A specimen from the groups that are not zero plus the plasticity and the rest.
struct In {
  // Contents in percent, where -1 marks a group as missing rather than empty. The list does not
  // own its elements, so an In must not outlive the braces it was written with.
  std::initializer_list<std::pair<Group, float>> groups;
  float Ip = 0;
  bool ipPresent = false;
  // The rows fill these fields by position, so reordering them would silently change the cases:
  // {{}, 20, true, 45, 40, 1.5f} means Ip 20, w 45, wL 40 and e 1.5.
  float w = 0, wL = 0, e = 0, organic = 0, Cu = 0, Cc = 0;
};

NamingInputs make(const In& in) {
  NamingInputs v;
  for (const auto& g : in.groups) v.g[static_cast<size_t>(g.first)] = g.second;
  v.Ip = in.Ip;
  // A nonzero Ip counts as measured without the flag, so {{}, 18} is enough for a clay. Only an Ip
  // of exactly 0 needs ipPresent to be told from no Ip at all.
  v.ipPresent = in.ipPresent || in.Ip != 0;
  v.w = in.w;
  v.wL = in.wL;
  v.e = in.e;
  v.organic = in.organic;
  v.Cu = in.Cu;
  v.Cc = in.Cc;
  return v;
}

struct NamingCase {
  const char* what;
  int standard;
  In in;
  const char* expected;
};

void check(const std::initializer_list<NamingCase>& cases) {
  // EXPECT lets the remaining rows run after a mismatch, and the message carries the row's text
  // and the standard's code because the failing line is the same for each row.
  for (const NamingCase& c : cases)
    EXPECT_EQ(NameSoil(c.standard, make(c.in)).toStdString(), std::string(c.expected)) << c.what << " (code " << c.standard << ")";
}

}  // namespace

// Contents are added from the coarsest group down, and a grain name needs more than 50: 30 + 25 =
// 55 gives 漂石, while 50 alone falls through to 砾砂, which takes a sum of 25 or more after KL2. Fine
// sand needs more than 85, so 20 + 40 + 26 = 86 is 细砂 and 85 is 粉砂. With no grains, Ip above 17 is
// clay and 10 is still silt. Mud needs w above wL, and e then parts 淤泥 at 1.5 from 淤泥质 at 1.0.
TEST(SoilNaming, BuildingFoundationRulesNameByCumulativeContentThenPlasticity) {
  check({
      {"boulders", GB50007, {{{KL800, 30}, {KL400, 25}}}, "漂石"},
      {"modifier by Ip 5", GB50007, {{{KL800, 30}, {KL400, 25}}, 5}, "含粉土的漂石"},
      {"modifier by Ip 20 keeps 粘", GB50007, {{{KL800, 30}, {KL400, 25}}, 20}, "含粘性土的漂石"},
      {"cobbles with a clayey silt modifier", GB50007, {{{KL60, 20}, {KL40, 20}, {KL20, 15}}, 12}, "含粉质粘土的卵石"},
      {"exactly 50 after KL200 is not boulders", GB50007, {{{KL800, 50}}}, "砾砂"},
      {"exactly 25 after KL2 is gravelly sand", GB50007, {{{KL10, 10}, {KL5, 10}, {KL2, 5}}}, "砾砂"},
      {"gravel", GB50007, {{{KL10, 30}, {KL5, 25}}}, "圆砾"},
      {"a missing group is skipped", GB50007, {{{KL800, -1}, {KL400, 30}, {KL200, 21}}}, "漂石"},
      {"coarse sand after KL_5", GB50007, {{{KL1, 30}, {KL_5, 25}}}, "粗砂"},
      {"exactly 25 after KL1 names nothing there", GB50007, {{{KL1, 25}, {KL_5, 26}}}, "粗砂"},
      {"medium sand", GB50007, {{{KL_5, 20}, {KL_25, 31}}}, "中砂"},
      {"fine sand above 85", GB50007, {{{KL_25, 20}, {KL_1, 40}, {KL_075, 26}}}, "细砂"},
      {"silty sand at exactly 85", GB50007, {{{KL_25, 20}, {KL_1, 40}, {KL_075, 25}}}, "粉砂"},
      {"clay", GB50007, {{}, 18}, "黏土"},
      {"silty clay at Ip 17", GB50007, {{}, 17}, "粉质黏土"},
      {"silt at Ip 10", GB50007, {{}, 10}, "粉土"},
      {"no plasticity: no name", GB50007, {{}}, ""},
      {"mud", GB50007, {{}, 20, true, 45, 40, 1.5f}, "淤泥"},
      {"muddy silty clay at e 1.0", GB50007, {{}, 12, true, 45, 40, 1.0f}, "淤泥质粉质黏土"},
      {"w equal to wL is no mud", GB50007, {{}, 20, true, 40, 40, 1.6f}, "黏土"},
      {"peaty at O 10", GB50007, {{}, 20, true, 0, 0, 0, 10}, "泥炭质黏土"},
      {"peaty soil without Ip", GB50007, {{}, 0, false, 0, 0, 0, 15}, "泥炭质土"},
      {"mud with organic 20 ends peaty soil", GB50007, {{}, 20, true, 45, 40, 1.6f, 20}, "泥炭质土"},
      {"peat above 60", GB50007, {{}, 20, true, 0, 0, 0, 60.5f}, "泥炭"},
  });
}

// The same numbers as above get other results here. The missing group enters the sum as -1, so -1
// + 30 + 21 = 50 misses the bound that the building rules pass with 51. Ip 15 is 粉质黏土 for the
// railway but 重粉质粘土 for Beijing. Organic content 10 is still 有机质 and 60 still 泥炭质, with 泥炭 only
// above that, and mud with organic 20 keeps its fine name behind the prefix instead of ending as
// 泥炭质土.
TEST(SoilNaming, RailwayAndBeijingRulesDifferInWordsStepsAndCharacters) {
  check({
      {"boulder soil", TB10077, {{{KL800, 30}, {KL400, 25}}, 20}, "含黏性土的漂石土"},
      {"Beijing boulders", DBJ11, {{{KL800, 30}, {KL400, 25}}, 20}, "含粘性土的漂石"},
      {"cobble soil at step 2 only for the revision", TB10077Rev, {{{KL200, 45}, {KL60, 10}}}, "卵石土"},
      {"code 1 tests after KL40, KL20", TB10077, {{{KL200, 45}, {KL60, 10}}}, "卵石土"},
      {"code 5 likewise", DBJ11, {{{KL200, 45}, {KL60, 10}}}, "卵石"},
      {"coarse round gravel of the revision", TB10077Rev, {{{KL40, 30}, {KL20, 25}}}, "粗圆砾土"},
      {"fine round gravel of the revision", TB10077Rev, {{{KL10, 30}, {KL5, 25}}}, "细圆砾土"},
      {"round gravel soil", TB10077, {{{KL10, 30}, {KL5, 25}}}, "圆砾土"},
      {"a missing group lowers the sum", TB10077, {{{KL800, -1}, {KL400, 30}, {KL200, 21}}}, "砾砂"},
      {"Beijing modifier at Ip 10", DBJ11, {{{KL800, 55}}, 10}, "含粘质粉土的漂石"},
      {"Beijing modifier at Ip 15", DBJ11, {{{KL800, 55}}, 15}, "含重粉质粘土的漂石"},
      {"railway silty clay at Ip 15", TB10077, {{}, 15}, "粉质黏土"},
      {"Beijing heavy silty clay at 15", DBJ11, {{}, 15}, "重粉质粘土"},
      {"Beijing silty clay at 12", DBJ11, {{}, 12}, "粉质粘土"},
      {"Beijing clayey silt at 10", DBJ11, {{}, 10}, "粘质粉土"},
      {"Beijing sandy silt at 5", DBJ11, {{}, 5}, "砂质粉土"},
      {"Beijing silt at 2", DBJ11, {{}, 2}, "粉土"},
      {"Beijing without Ip", DBJ11, {{}}, ""},
      {"railway clay", TB10077, {{}, 18}, "黏土"},
      {"mud", TB10077, {{}, 12, true, 45, 40, 1.6f}, "淤泥"},
      {"mud with organic 20 keeps the fine name", TB10077, {{}, 12, true, 45, 40, 1.6f, 20}, "泥炭质粉质黏土"},
      {"muddy clay stays with organic 7", TB10077, {{}, 12, true, 45, 40, 1.2f, 7}, "淤泥质粉质黏土"},
      {"muddy clay becomes peaty with organic 20", TB10077, {{}, 12, true, 45, 40, 1.2f, 20}, "泥炭质粉质黏土"},
      {"organic silt", TB10077Rev, {{}, 5, true, 0, 0, 0, 7}, "有机质粉土"},
      {"organic soil when unnamed", DBJ11, {{}, 0, false, 0, 0, 0, 5}, "有机质土"},
      {"organic 10 is still 有机质", DBJ11, {{}, 18, true, 0, 0, 0, 10}, "有机质粘土"},
      {"organic 60 is peaty", TB10077, {{}, 18, true, 0, 0, 0, 60}, "泥炭质黏土"},
      {"peat", TB10077, {{}, 18, true, 0, 0, 0, 61}, "泥炭"},
  });
}

// H is the sum of the huge grains, and the larger of the KL800 and KL60 contents picks 漂石 or 卵石:
// 60 + 15 = 75 is still the middle tier and 30 + 20 = 50 the lowest. The fines F are what the
// groups leave of 100, so 30 + 30 + 35 = 95 gives F 5 and 含细粒土砾, whereas 98 leaves 2 and lets Cu
// and Cc decide the grading. At wL 40 the chart line is 0.73 · (40 − 20) = 14.6; Ip 14.5995 passes
// as clay within the tolerance and 14.598 does not.
TEST(SoilNaming, HighwayAndWaterRulesNameByHugeGrainsGradingAndTheChart) {
  check({
      {"boulders", JTJ051, {{{KL800, 80}}}, "漂石"},
      {"cobbles", SL237, {{{KL60, 80}}}, "卵石"},
      {"H exactly 75: middle tier", JTJ051, {{{KL800, 60}, {KL60, 15}}}, "漂石夹土"},
      {"water wording", SL237, {{{KL800, 60}, {KL60, 15}}}, "混合土漂石"},
      {"cobbles with soil", JTJ051, {{{KL800, 40}, {KL60, 35}}}, "卵石夹土"},
      {"water cobbles with soil", SL237, {{{KL800, 40}, {KL60, 35}}}, "混合土卵石"},
      {"H exactly 50: lowest tier", JTJ051, {{{KL800, 30}, {KL60, 20}}}, "漂石质土"},
      {"water lowest tier", SL237, {{{KL800, 30}, {KL60, 20}}}, "漂石混合土"},
      {"cobbly soil", JTJ051, {{{KL800, 10}, {KL60, 20}}}, "卵石质土"},
      {"well graded gravel", JTJ051, {{{KL40, 30}, {KL20, 30}, {KL_1, 38}}, 0, false, 0, 0, 0, 0, 6, 2}, "级配良好砾"},
      {"poorly graded without Cu", JTJ051, {{{KL40, 30}, {KL20, 30}, {KL_1, 38}}}, "级配不良砾"},
      {"F exactly 5", JTJ051, {{{KL40, 30}, {KL20, 30}, {KL_1, 35}}}, "含细粒土砾"},
      {"fine-grained sand", SL237, {{{KL_25, 40}, {KL_1, 30}}}, "细粒土质砂"},
      {"wL 40 below the line by more than 0.001", JTJ051, {{}, 14.598f, true, 0, 40}, "低液限粉土"},
      {"wL 40 within 0.001 of the line", JTJ051, {{}, 14.5995f, true, 0, 40}, "低液限粘土"},
      {"wL exactly 50", SL237, {{}, 30, true, 0, 50}, "高液限粘土"},
      {"wL 49.99995", JTJ051, {{}, 30, true, 0, 49.99995f}, "高液限粘土"},
      {"no Ip: no name", JTJ051, {{}, 0, false, 0, 40}, ""},
      {"unnamed fine soil with organic 7", JTJ051, {{}, 0, false, 0, 40, 0, 7}, "有机质"},
      {"graded gravel with organic 7", JTJ051, {{{KL40, 30}, {KL20, 30}, {KL_1, 38}}, 0, false, 0, 0, 0, 7, 6, 2}, "有机质级配良好砾"},
  });
}

// Unlike the other standards, this one names a specimen without any data 细粒土 instead of leaving
// the name empty. With 60 in KL_1 the fines are 40, and the chart then chooses the wording: at wL
// 40 the line is 14.6, so Ip 20 gives 黏土质砂 and Ip 5 gives 粉土质砂, while no Ip leaves the neutral
// 细粒土质砂.
TEST(SoilNaming, HighwayE40RoutineNamesCoarseAndFineSoils) {
  check({
      {"all zero", JTGE40, {{}}, "细粒土"},
      {"boulders", JTGE40, {{{KL800, 80}}}, "漂石"},
      {"cobbles", JTGE40, {{{KL60, 80}}}, "卵石"},
      {"cobbles with soil", JTGE40, {{{KL60, 60}}}, "卵石夹土"},
      {"well graded gravel", JTGE40, {{{KL20, 60}, {KL_1, 38}}, 0, false, 0, 0, 0, 0, 6, 2}, "级配良好砾"},
      {"poorly graded coarse sand", JTGE40, {{{KL1, 30}, {KL_5, 25}, {KL_1, 40}}, 0, false, 0, 0, 0, 0, 3, 1}, "级配不良粗砂"},
      {"fine-grained sand", JTGE40, {{{KL_1, 60}}}, "细粒土质砂"},
      {"clayey sand on the line", JTGE40, {{{KL_1, 60}}, 20, true, 0, 40}, "黏土质砂"},
      {"silty sand below the line", JTGE40, {{{KL_1, 60}}, 5, true, 0, 40}, "粉土质砂"},
      {"lean clay", JTGE40, {{}, 20, true, 0, 40}, "低液限黏土"},
      {"silt below the line", JTGE40, {{}, 10, true, 0, 40}, "低液限粉土"},
      {"fat organic clay", JTGE40, {{}, 30, true, 0, 55, 0, 7}, "高液限有机质黏土"},
      {"gravelly lean clay", JTGE40, {{{KL20, 30}}, 20, true, 0, 40}, "含砾低液限黏土"},
  });
  // NameSoil hands back only the name, so the symbol is read through the record form, with the
  // values of the table's last row.
  QString name = QStringLiteral("kept"), symbol;
  CNamingRecord r;
  r.wL = 40;
  r.Ip = 20;
  r.coarse[KL20] = 30;
  ASSERT_EQ(NameSoilFromIndexes(r, &name, &symbol), 1);
  EXPECT_EQ(symbol, QStringLiteral("CLG"));
}

TEST(SoilNaming, HighwayE40SymbolsAcrossTheGiantFractionBounds) {
  // Up to 50 % giant grains the soil stays the main part ("Sl"); above 50 the
  // grains lead with the soil as qualifier.
  struct GCase {
    Group group;
    float giant;
    const char* name;
    const char* symbol;
  };
  // The contents step across the bounds by one: 15 is ignored and 16 enters the name, 50 still
  // qualifies the soil and 51 leads it, and 76 drops the soil altogether. Below the second bound
  // both groups share one symbol, so only the name tells cobbles from boulders there.
  const GCase cases[] = {
      {KL60, 15, "细粒土", "F"},           {KL60, 16, "卵石质土", "Sl"},   {KL60, 50, "卵石质土", "Sl"},
      {KL60, 51, "卵石夹土", "CbSl"},      {KL800, 15, "细粒土", "F"},     {KL800, 16, "漂石质土", "Sl"},
      {KL800, 50, "漂石质土", "Sl"},       {KL800, 51, "漂石夹土", "BSl"}, {KL800, 76, "漂石", "B"},
  };
  for (const GCase& c : cases) {
    // A new record for each row, as a content left in KL60 would add to the next one in KL800.
    CNamingRecord r;
    r.coarse[static_cast<size_t>(c.group)] = c.giant;
    QString name, symbol;
    ASSERT_EQ(NameSoilFromIndexes(r, &name, &symbol), 1) << c.giant;
    EXPECT_EQ(name.toStdString(), std::string(c.name)) << c.group << " at " << c.giant;
    EXPECT_EQ(symbol.toStdString(), std::string(c.symbol)) << c.group << " at " << c.giant;
  }
}

// The line is flat at 10 below wL 34 and 0.73 · (wL − 20) from there on, which gives 10.22 at 34
// and 21.9 at 50. NaN must land on the flat part: a comparison with NaN is false, so the sloping
// branch has to be the one that needs a true test.
TEST(SoilNaming, ChartLineJumpsAt34) {
  EXPECT_FLOAT_EQ(PlasticityChartLine(33.9f), 10.f);
  EXPECT_FLOAT_EQ(PlasticityChartLine(34.f), 10.22f);
  EXPECT_FLOAT_EQ(PlasticityChartLine(50.f), 21.9f);
  EXPECT_FLOAT_EQ(PlasticityChartLine(std::numeric_limits<float>::quiet_NaN()), 10.f);
}

// This routine has bounds of its own: KL10 at 30 gives 砾砂, but at 20 the sum 20 + 30 + 25 = 75
// gives 粗砂. An angular description turns 漂石 into 块石. The special names follow the main name in the
// fixed order swelling, collapse, salt, and free swell 45 adds nothing to a silt.
TEST(SoilNaming, SpecialSoilsAddSwellingCollapseAndSaltInParentheses) {
  struct SCase {
    const char* what;
    std::initializer_list<std::pair<Group, float>> groups;
    const char* description;
    // Positional like In but in another order, with Ip after e, so rows cannot be copied between
    // the tables.
    float w, wL, e, Ip, swell, collapse, salt;
    int result;
    const char* expected;
  };
  const SCase cases[] = {
      {"angular blocks", {{KL800, 30}, {KL400, 25}}, "棱角状", 0, 0, 0, 0, 0, 0, 0, 1, "块石"},
      {"rounded boulders", {{KL800, 30}, {KL400, 25}}, "", 0, 0, 0, 0, 0, 0, 0, 1, "漂石"},
      {"gravelly sand", {{KL10, 30}, {KL1, 30}, {KL_5, 25}}, "", 0, 0, 0, 0, 0, 0, 0, 1, "砾砂"},
      {"coarse sand", {{KL10, 20}, {KL1, 30}, {KL_5, 25}}, "", 0, 0, 0, 0, 0, 0, 0, 1, "粗砂"},
      {"silty sand at 84", {{KL_25, 40}, {KL_1, 44}}, "", 0, 0, 0, 0, 0, 0, 0, 1, "粉砂"},
      {"fine sand at 86", {{KL_25, 40}, {KL_1, 46}}, "", 0, 0, 0, 0, 0, 0, 0, 1, "细砂"},
      {"silt at Ip 10", {}, "", 0, 0, 0, 10, 0, 0, 0, 1, "粉土"},
      {"silty clay at 10.5", {}, "", 0, 0, 0, 10.5f, 0, 0, 0, 1, "粉质黏土"},
      {"clay at 17.5", {}, "", 0, 0, 0, 17.5f, 0, 0, 0, 1, "黏土"},
      {"mud", {}, "", 45, 40, 1.6f, 20, 0, 0, 0, 1, "淤泥"},
      {"muddy clay", {}, "", 45, 40, 1.2f, 20, 0, 0, 0, 1, "淤泥质黏土"},
      {"muddy silt", {}, "", 45, 40, 1.2f, 8, 0, 0, 0, 1, "淤泥质粉土"},
      {"mud grade 0 with Ip 8 is silt", {}, "", 45, 40, 1.6f, 8, 0, 0, 0, 1, "粉土"},
      {"three special soils", {}, "", 0, 0, 0, 20, 45, 0.02f, 0.5f, 1, "黏土(膨胀土,湿陷性土,盐渍土)"},
      {"silt does not swell", {}, "", 0, 0, 0, 8, 45, 0, 0, 1, "粉土"},
  };
  for (const SCase& c : cases) {
    CNamingRecord r;
    for (const auto& g : c.groups) r.coarse[static_cast<size_t>(g.first)] = g.second;
    r.description = QString::fromUtf8(c.description);
    r.w = c.w, r.wL = c.wL, r.e = c.e, r.Ip = c.Ip, r.freeSwell = c.swell, r.collapse = c.collapse, r.salt = c.salt;
    // Starts with text so that a routine which appended to the name, or left it alone, would fail
    // the comparison.
    QString name = QStringLiteral("old");
    EXPECT_EQ(NameSoilWithSpecialSoils(r, &name), c.result) << c.what;
    EXPECT_EQ(name.toStdString(), std::string(c.expected)) << c.what;
  }
  // All negative except a collapse coefficient: the special name alone.
  CNamingRecord r;
  // With -1 throughout there is no main name to put parentheses after, so the special name must
  // stand bare.
  r.coarse.fill(-1);
  r.w = r.wL = r.e = r.Ip = -1;
  r.collapse = 0.02f;
  QString name;
  EXPECT_EQ(NameSoilWithSpecialSoils(r, &name), 1);
  EXPECT_EQ(name, QString::fromUtf8("湿陷性土"));
}
