#include "peda/formview/ComputedColumns.h"

#include <QPair>

namespace computedcolumns {

const QList<Listed>& ListedColumns() {
  static const QList<Listed> columns = {
      // Density: the moisture comes from the moisture result when there is one (the classic
      // form locks it then); without one, and in the standard form, it is typed.
      {"MiDuHDRec", "MD_HD_SYHSL", Typing::TypedOver},
      // Density by ring knife: a density determined otherwise is typed; it
      // stays until a reading of its row is edited.
      {"MiDuHDRec", "MD_HD_SMD", Typing::TypedOver},
      {"MiDuHDRec", "MD_HD_GMD", Typing::TypedOver},
      // Specific gravity: a determination whose result is typed without its weighings.
      {"BiZhongBZPRec", "BZ_BZP_BZREC", Typing::TypedOver},
      // ... and the displaced water weighed otherwise, which gives the result.
      {"BiZhongBZPRec", "BZ_BZP_YTZL", Typing::TypedOver},
      // Consolidation: a void ratio typed for a step stays until its reading is edited.
      {"GuJieRec1", "GJ_SYKXB", Typing::TypedOver},
      // Unconfined compression: a strain read directly; the stress follows it.
      {"WuCeKangYaRec", "WC_ZXYB", Typing::TypedOver},
      // Triaxial: the record rows' results may be typed; they stay until a
      // reading of their row is edited.
      {"SanZouMiDu", "SZ_MD_MD", Typing::TypedOver},
      {"SanZouMiDu1", "SZ_MD_MD", Typing::TypedOver},
      {"SanZouHsl", "SZ_HSL_HSL", Typing::TypedOver},
      {"SanZouNgjNpsJq", "SZ_JQ_ZXYB", Typing::TypedOver},
      {"SanZouNgjNpsJq", "SZ_JQ_YLC", Typing::TypedOver},
      {"SanZouNgjNpsJq", "SZ_JQ_DYL", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_ZXYB", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YLC", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_DYL", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YXXYL", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YXDYL", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YLB", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YXYLC", Typing::TypedOver},
      {"SanZouGjNpsJq", "SZ_JQ_YXYLH", Typing::TypedOver},
      {"SanZouGjPsJq", "SZ_JQ_ZXYB", Typing::TypedOver},
      {"SanZouGjPsJq", "SZ_JQ_YLC", Typing::TypedOver},
      {"SanZouGjPsJq", "SZ_JQ_DYL", Typing::TypedOver},
      {"SanZouGjPsJq", "SZ_JQ_YLB", Typing::TypedOver},
      {"SanZouGjPsJq", "SZ_JQ_TYB", Typing::TypedOver},
      // Organic matter by titration: a volume typed instead of the burette readings is used.
      {"YouJiZhiHXRec", "YJZ_HX_KBDDL", Typing::TypedOver},
      {"YouJiZhiHXRec", "YJZ_HX_SYDDL", Typing::TypedOver},
      // Limits: a moisture typed over its masses is kept (and told).
      {"JieXianLHCDRec", "LHCD_HSL", Typing::TypedOver},
      {"JieXianDSYRec", "DSY_HSL", Typing::TypedOver},
      {"JieXianCTRec", "CT_HSL", Typing::TypedOver},
      {"JieXianZJRec", "ZJ_HSL", Typing::TypedOver},
      // Pipette: a residue weighed without its beaker's mass.
      {"KeFenYYGRec", "KFYYG_XGNZL", Typing::TypedOver},
      // Settlement rate: a deformation typed gives its dial reading back.
      {"GuJieXSRec", "GJ_TYBX", Typing::TypedOver},
      // Triaxial (drained): the volume after the test is computed only when it is left empty.
      {"SanZouMiDu1", "SZ_MD_SYTJ", Typing::TypedOver},
      // Direct shear: a strength typed where the row has no reading stays.
      {"ZhiJianRec", "ZJ_JYL", Typing::TypedOver},
      // Constant head: the head differences may be corrected by hand.
      {"ShenTouCST", "SWCH1", Typing::TypedOver},
      {"ShenTouCST", "SWCH2", Typing::TypedOver},
      // Rock: a section area measured directly.
      {"YSDZKYRec", "JMMJ", Typing::TypedOver},
      // Compaction: a mould or tin from its table locks the mass (and the volume).
      {"JsGmdRec", "JSGMD_TZ", Typing::FormDecides},
      {"JsGmdRec", "JSGMD_TTJ", Typing::FormDecides},
      {"JsHslRec", "JSHSL_HZL1", Typing::FormDecides},
      {"JsHslRec", "JSHSL_HZL2", Typing::FormDecides},
  };
  return columns;
}

Typing TypingOf(const QString& table, const QString& field) {
  for (const Listed& c : ListedColumns())
    if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0 && field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
      return c.typing;
  return Typing::Locked;
}

bool IsEntryStop(const QString& table, const QString& field, bool computed) {
  if (computed) return TypingOf(table, field) == Typing::FormDecides;
  // Wet and dry soil: the weighing with the tin (crucible) less the tin.
  static const QList<QPair<const char*, const char*>> differences = {
      {"JsHslRec", "JSHSL_ST1"},       {"JsHslRec", "JSHSL_GT1"},       {"JsHslRec", "JSHSL_ST2"},
      {"JsHslRec", "JSHSL_GT2"},       {"JieXianLHCDRec", "LHCD_STZL"}, {"JieXianLHCDRec", "LHCD_GTZL"},
      {"JieXianDSYRec", "DSY_STZL"},   {"JieXianDSYRec", "DSY_GTZL"},   {"JieXianCTRec", "CT_STZL"},
      {"JieXianCTRec", "CT_GTZL"},     {"JieXianZJRec", "ZJ_STZL"},     {"JieXianZJRec", "ZJ_GTZL"},
      {"HanShuiLvHGRec", "HSL_HG_ST"}, {"HanShuiLvHGRec", "HSL_HG_GT"}, {"GuJieHSLRec", "HSL_HG_ST"},
      {"GuJieHSLRec", "HSL_HG_GT"},    {"ZhiJianHslRec", "ZJ_ST"},      {"ZhiJianHslRec", "ZJ_GT"},
      {"SanZouHsl", "SZ_HSL_ST"},      {"SanZouHsl", "SZ_HSL_GT"},      {"YouJiZhiZSRec", "YJZ_ZS_ST"},
      {"YouJiZhiZSRec", "YJZ_ZS_GT"},
      // Soil in a ring: the weighing with the ring less the ring.
      {"MiDuHDRec", "MD_HD_STZ"},      {"GuJieMDRec", "MD_HD_STZ"},
  };
  for (const auto& [t, f] : differences)
    if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0 && field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
      return false;
  return true;
}

const QList<Filled>& FilledColumns() {
  static const QList<Filled> columns = {
      // A tin's mass from the tin table.
      {"HanShuiLvHGRec", "HSL_HG_HZ"},
      {"GuJieHSLRec", "HSL_HG_HZ"},
      {"JieXianLHCDRec", "LHCD_HZL"},
      {"JieXianDSYRec", "DSY_HZL"},
      {"JieXianCTRec", "CT_HZL"},
      {"JieXianZJRec", "ZJ_HZL"},
      {"ZhiJianHslRec", "ZJ_HZL"},
      {"SanZouHsl", "SZ_HSL_HZL"},
      // A ring's mass and volume from the ring table.
      {"MiDuHDRec", "MD_HD_HDZL"},
      {"MiDuHDRec", "MD_HD_SYTJ"},
      {"GuJieMDRec", "MD_HD_HDZL"},
      {"GuJieMDRec", "MD_HD_SYTJ"},
      {"ZhiJianGujieRec", "ZJ_HDTJ"},
      // A bottle's mass, its mass with water at the temperature, the water's specific gravity.
      {"BiZhongBZPRec", "BZ_BZP_ZL"},
      {"BiZhongBZPRec", "BZ_BZP_PZYT"},
      {"BiZhongBZPRec", "BZ_BZP_YTBZ"},
      // A crucible's mass from the crucible table.
      {"YouJiZhiZSRec", "YJZ_ZS_GGZ"},
      // The sieves of the sieve set.
      {"KeFenSXRec", "KFXS_SH", true},
      {"KeFenSXRec", "KFXS_KJ"},
      // The confining pressures of the triaxial series.
      {"SanZouMiDu", "SZ_MD_WY"},
      {"SanZouMiDu1", "SZ_MD_WY"},
      {"SanZouHsl", "SZ_HSL_WY"},
      {"SanZouGjps", "SZ_GJPS_WY"},
      {"SanZouFyl", "SZ_FYL_WY"},
      // The apparatus and normal pressures of the direct shear series.
      {"ZhiJianRec", "ZJ_YQBH"},
      {"ZhiJianRec", "ZJ_CZYL"},
      {"ZhiJianHslRec", "ZJ_CZYL"},
      {"ZhiJianGujieRec", "ZJ_CZYL"},
      // The load steps of the consolidation series and their coefficients from the time curves.
      {"GuJieRec1", "GJ_JZXH", true},
      {"GuJieRec1", "GJ_JYYL"},
      {"GuJieRec1", "GJ_GJXS", true},
      // The reading times of a settlement-rate step.
      {"GuJieXSRec", "GJ_GJSJXH", true},
      {"GuJieXSRec", "GJ_JGSJ"},
      // The settling times of the hydrometer and the sizes and volumes of the pipette.
      {"KeFenMDJRec", "KFMDJ_XCSJ"},
      {"KeFenYYGRec", "KFYYG_TLZJ"},
      {"KeFenYYGRec", "KFYYG_XQTJ"},
      // The pressures of the collapse and swell series and the specimens' initial height.
      {"ShiXianSXQSYL", "SXYL"},
      {"ShiXianSXQSYL", "CSGD"},
      {"ShiXianSXXS", "CSGD"},
      {"ShiXianZZXS", "CSGD"},
      {"ShiXianRLXS", "CSGD"},
      {"PengZhangTuYHZPZL", "SJYL"},
      {"PengZhangTuYHZPZL", "CSGD"},
      // The absorbed moisture of the coarse fraction the fine-soil form assumes.
      {"HanShuiLvCJTRec", "XZSHSL"},
      // The bedding and moisture state a rock specimen's row starts with.
      {"YSDZKYRec", "CLZT"},
      {"YSDZKYRec", "HSZT"},
  };
  return columns;
}

const Filled* FilledColumn(const QString& table, const QString& field) {
  for (const Filled& c : FilledColumns())
    if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0 && field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
      return &c;
  return nullptr;
}

}  // namespace computedcolumns
