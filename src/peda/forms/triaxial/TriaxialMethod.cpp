#include "peda/forms/triaxial/TriaxialMethod.h"

namespace triaxial {

namespace {

#define S QStringLiteral

RecordTab densityBefore() {
  return {TabKind::DensityBefore, S("试验前密度表"), S("SanZouMiDu"), S("SZ_MD_WY"), -1,
          {S("SZ_MD_SYZJS"), S("SZ_MD_SYZJZ"), S("SZ_MD_SYZJX"), S("SZ_MD_SYGD"), S("SZ_MD_STZL"), S("SZ_MD_MD")},
          S("打不开三轴试验密度记录表")};
}
RecordTab densityAfter() {
  return {TabKind::DensityAfter, S("试验后密度表"), S("SanZouMiDu1"), S("SZ_MD_WY"), -1,
          {S("SZ_MD_SYZL"), S("SZ_MD_SYTJ"), S("SZ_MD_MD")}, S("打不开三轴试验密度记录表")};
}
RecordTab consolidation() {
  return {TabKind::Consolidation, S("固结排水表"), S("SanZouGjps"), S("SZ_GJPS_WY"), -1,
          {S("SZ_GJPS_PSL"), S("SZ_GJPS_GJXCL")}, S("打不开三轴试验固结排水记录表")};
}
RecordTab shear(const QString& table) {
  return {TabKind::Shear, S("试验数据表"), table, QString(), -1, {}, QString()};
}
RecordTab backPressure() {
  return {TabKind::BackPressure, S("反压力饱和表"), S("SanZouFyl"), S("SZ_FYL_WY"), -1, {S("SZ_FYL_FYL")},
          S("打不开三轴试验反压力记录表")};
}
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

MethodDef makeUU() {
  MethodDef d;
  d.method = triaxcalc::Method::UU;
  d.formClass = S("CDlgSZNGJNPS");
  d.pageClass = S("CDlgSZNGJNPSJL");
  d.title = S("三轴不固结不排水");
  d.methodText = S("不固结不排水");
  d.flag = S("SY_BGBP");
  d.shearTable = S("SanZouNgjNpsJq");
  d.tabs = {densityBefore(), shear(d.shearTable), moisture(false), moisture(true)};
  d.cohesionColumn = S("SZ_NGJNPSL");
  d.frictionColumn = S("SZ_NGJNPSJ");
  d.apparatusColumn = S("SZ_NGJNPS_SZY");
  d.command = 32818;
  d.minWidth = 670;
  d.minHeight = 380;
  return d;
}

MethodDef makeCU() {
  MethodDef d;
  d.method = triaxcalc::Method::CU;
  d.formClass = S("CDlgSZGJNPS");
  d.pageClass = S("CDlgSZGJNPSJL");
  d.title = S("三轴固结不排水");
  d.methodText = S("固结不排水");
  d.flag = S("SY_GJBP");
  d.shearTable = S("SanZouGjNpsJq");
  d.tabs = {densityBefore(), consolidation(), shear(d.shearTable), backPressure(), moisture(false), moisture(true)};
  d.cohesionColumn = S("SZ_GJBPSL");
  d.frictionColumn = S("SZ_GJBPSJ");
  d.effCohesionColumn = S("SZ_GJBPSYXL");
  d.effFrictionColumn = S("SZ_GJBPSYXJ");
  d.apparatusColumn = S("SZ_GJNPS_SZY");
  d.command = 32819;
  d.minWidth = 800;
  d.minHeight = 410;
  return d;
}

MethodDef makeCD() {
  MethodDef d;
  d.method = triaxcalc::Method::CD;
  d.formClass = S("CDlgSZGJPS");
  d.pageClass = S("CDlgSZGJPSJL");
  d.title = S("三轴固结排水");
  d.methodText = S("固结排水");
  d.flag = S("SY_GJPS");
  d.shearTable = S("SanZouGjPsJq");
  d.tabs = {densityBefore(), densityAfter(),     consolidation(),   shear(d.shearTable),
            backPressure(),  moisture(false),    moisture(true)};
  d.effCohesionColumn = S("SZ_GJPSL");
  d.effFrictionColumn = S("SZ_GJPSJ");
  d.apparatusColumn = S("SZ_GJPS_SZY");
  d.command = 32820;
  d.minWidth = 830;
  d.minHeight = 386;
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
