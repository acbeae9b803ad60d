/*
 * Builds the descriptions of the three methods that drive the shared forms. Small functions each
 * return one record tab, describe fills the fields that all methods set, and makeUU, makeCU and
 * makeCD add the tab list and the summary columns. The results are kept as constants behind UU(),
 * CU() and CD(). A strength column left empty is a signal: hasTotal and hasEffective test for it.
 */
#include "peda/forms/triaxial/TriaxialMethod.h"

#include "peda/core/Commands.h"

namespace triaxial {

namespace {

#define S QStringLiteral

RecordTab densityBefore() {
  return {TabKind::DensityBefore, S("试验前密度表"), S("SanZouMiDu"), S("SZ_MD_WY"), -1,
          {S("SZ_MD_SYZJS"), S("SZ_MD_SYZJZ"), S("SZ_MD_SYZJX"), S("SZ_MD_SYGD"), S("SZ_MD_STZL"), S("SZ_MD_MD")},
          S("打不开三轴试验密度记录表")};
}
// Shares the pressure column name and the error message with the tab for before the test, but
// reads a table of its own.
RecordTab densityAfter() {
  return {TabKind::DensityAfter, S("试验后密度表"), S("SanZouMiDu1"), S("SZ_MD_WY"), -1,
          {S("SZ_MD_SYZL"), S("SZ_MD_SYTJ"), S("SZ_MD_MD")}, S("打不开三轴试验密度记录表")};
}
RecordTab consolidation() {
  return {TabKind::Consolidation, S("固结排水表"), S("SanZouGjps"), S("SZ_GJPS_WY"), -1,
          {S("SZ_GJPS_PSL"), S("SZ_GJPS_GJXCL")}, S("打不开三轴试验固结排水记录表")};
}
// The table is passed in because it differs by method. The pressure field, data fields and message
// stay empty, so code that walks the tabs must allow for that.
RecordTab shear(const QString& table) {
  return {TabKind::Shear, S("试验数据表"), table, QString(), -1, {}, QString()};
}
RecordTab backPressure() {
  return {TabKind::BackPressure, S("反压力饱和表"), S("SanZouFyl"), S("SZ_FYL_WY"), -1, {S("SZ_FYL_FYL")},
          S("打不开三轴试验反压力记录表")};
}
// Both moisture tabs use one table, and the stage, 0 before and 1 after the test, is what tells
// their rows apart.
RecordTab moisture(bool after) {
  return {after ? TabKind::MoistureAfter : TabKind::MoistureBefore,
          after ? S("试验后含水率表") : S("试验前含水率表"),
          S("SanZouHsl"),
          S("SZ_HSL_WY"),
          after ? 1 : 0,
          {S("SZ_HSL_HH"), S("SZ_HSL_HZL"), S("SZ_HSL_HZST"), S("SZ_HSL_HZGT"), S("SZ_HSL_ST"), S("SZ_HSL_GT"),
           S("SZ_HSL_HSL")},
          S("打不开三轴试验含水率记录表")};
}

// What every method states alike: its names, shear table, command and size;
// its window title and specimen flag are its form's in the test catalogue.
MethodDef describe(triaxcalc::Method method, const QString& formClass, const QString& methodText,
                   const QString& shearTable, unsigned command, int minWidth, int minHeight) {
  MethodDef d;
  d.method = method;
  d.formClass = formClass;
  // The page class name is derived, so CDlgSZGJNPS gives CDlgSZGJNPSJL; a renamed page class must
  // keep the suffix.
  d.pageClass = formClass + S("JL");
  // Relies on the command having an entry in the test catalogue.
  d.title = labtest::FindForm(command)->title;
  d.methodText = methodText;
  d.flag = cmd::formFlag(command);
  d.shearTable = shearTable;
  d.command = command;
  d.minWidth = minWidth;
  d.minHeight = minHeight;
  return d;
}

MethodDef makeUU() {
  MethodDef d = describe(triaxcalc::Method::UU, S("CDlgSZNGJNPS"), S("不固结不排水"), S("SanZouNgjNpsJq"),
                         cmd::TriaxialUU, 670, 380);
  // The order here fixes the tab indexes that tabOf returns: the shear tab is 1 for UU, 2 for CU
  // and 3 for CD.
  d.tabs = {densityBefore(), shear(d.shearTable), moisture(false), moisture(true)};
  d.cohesionColumn = S("SZ_NGJNPSL");
  d.frictionColumn = S("SZ_NGJNPSJ");
  d.apparatusColumn = S("SZ_NGJNPS_SZY");
  return d;
}

MethodDef makeCU() {
  MethodDef d = describe(triaxcalc::Method::CU, S("CDlgSZGJNPS"), S("固结不排水"), S("SanZouGjNpsJq"),
                         cmd::TriaxialCU, 800, 410);
  d.tabs = {densityBefore(), consolidation(), shear(d.shearTable), backPressure(), moisture(false), moisture(true)};
  d.cohesionColumn = S("SZ_GJBPSL");
  d.frictionColumn = S("SZ_GJBPSJ");
  d.effCohesionColumn = S("SZ_GJBPSYXL");
  d.effFrictionColumn = S("SZ_GJBPSYXJ");
  d.apparatusColumn = S("SZ_GJNPS_SZY");
  return d;
}

MethodDef makeCD() {
  MethodDef d = describe(triaxcalc::Method::CD, S("CDlgSZGJPS"), S("固结排水"), S("SanZouGjPsJq"),
                         cmd::TriaxialCD, 830, 386);
  d.tabs = {densityBefore(), densityAfter(), consolidation(), shear(d.shearTable), backPressure(), moisture(false), moisture(true)};
  // CD fills the effective pair only, so hasTotal() is false for it.
  d.effCohesionColumn = S("SZ_GJPSL");
  d.effFrictionColumn = S("SZ_GJPSJ");
  d.apparatusColumn = S("SZ_GJPS_SZY");
  return d;
}

#undef S

}  // namespace

int MethodDef::shearTab() const { return tabOf(TabKind::Shear); }

int MethodDef::tabOf(TabKind kind) const {
  for (int i = 0; i < tabs.size(); ++i)
    if (tabs[i].kind == kind) return i;
  return -1;
}

// Built at first use, so the catalogue lookup in describe does not run during static
// initialisation.
const MethodDef& UU() {
  static const MethodDef d = makeUU();
  return d;
}
const MethodDef& CU() {
  static const MethodDef d = makeCU();
  return d;
}
const MethodDef& CD() {
  static const MethodDef d = makeCD();
  return d;
}

}  // namespace triaxial
