#include "peda/project/ProjectBackupRules.h"

#include "common/LabTests.h"

namespace projectrules {

namespace {
QString stamp(const QDateTime& when) {
  const QDate d = when.date();
  return QStringLiteral("%1-%2-%3-%4").arg(d.year()).arg(d.month()).arg(d.day()).arg(when.time().hour());
}
}  // namespace

QString ProjectBackupFileName(const QString& projectName, const QDateTime& when) {
  return QStringLiteral("PEDABak_%1_%2.db").arg(SafeFileNamePart(projectName), stamp(when));
}

QString ConfigBackupFileName(const QDateTime& when) { return QStringLiteral("PEDABak_PZ%1.db").arg(stamp(when)); }

const QStringList& TestFlagColumns() {
  static const QStringList flags = labtest::AllFlags();
  return flags;
}

QStringList ImportFlagGroup(const QString& t) {
  // First matching line wins; names compare exactly, as the tables are spelt.
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (t == QLatin1String(n)) return true;
    return false;
  };
  auto has = [&](const char* part) { return t.contains(QLatin1String(part), Qt::CaseSensitive); };
  auto flags = [](std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
  };
  if (is({"BiZhong", "BiZhongBZPRec"})) return flags({"SY_BZ"});
  if (is({"HanShuiLv", "HanShuiLvHGRec"})) return flags({"SY_HSL"});
  if (is({"MiDu", "MiDuHDRec"})) return flags({"SY_MIDU"});
  if (has("JieXian")) return flags({"SY_JXHSL"});
  if (is({"XDMaxMiDu", "XDMinMiDu", "XDMiDu"})) return flags({"SY_XDMSD"});
  if (is({"JsGmdRec", "JsHslRec", "JSShiYan"})) return flags({"SY_JSSY"});
  if (has("ZhiJian")) return flags({"SY_ZJ"});
  if (is({"WuCeKangYa", "WuCeKangYaRec", "WuCeKangYaShiYangRec"})) return flags({"SY_WCKY"});
  if (has("SanZouNgjNps")) return flags({"SY_BGBP"});
  if (has("SanZouGjNps")) return flags({"SY_GJBP"});
  if (has("SanZouGjPs")) return flags({"SY_GJPS"});
  if (has("KeFenSX")) return flags({"SY_KFSX"});
  if (has("KeFenMDJ")) return flags({"SY_MDJ"});
  if (has("KeFenYYG")) return flags({"SY_YYG"});
  if (has("GuJie")) return flags({"SY_GJSY"});
  if (is({"SanZhou"}) || has("SanZou")) return flags({"SY_BGBP", "SY_GJBP", "SY_GJPS"});
  if (is({"KeFen"})) return flags({"SY_KFSX", "SY_MDJ", "SY_YYG"});
  if (has("ShiXian")) return flags({"SY_SXXS"});
  if (has("YouJiZhi")) return flags({"SY_YJZ"});
  if (is({"HanShuiLvCJTRec"})) return flags({"SY_HSLCJT"});
  if (has("PengZhangTu")) return flags({"SY_PZT"});
  if (is({"ShouSuoRec"})) return flags({"SY_PZT"});
  if (has("ShenTou")) return flags({"SY_ST"});
  if (has("YSDZKY")) return flags({"SY_DZKY"});
  return {};
}

namespace {
bool inList(const QString& t, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

ProjectKey ProjectKeyOf(const QString& column) {
  if (inList(column, {"GCBH"})) return ProjectKey::Number;
  if (inList(column, {"GCMC", "GC_GCMC"})) return ProjectKey::Name;
  return ProjectKey::None;
}

bool IsNeverImported(const QString& t) {
  return inList(t, {"VERSION", "GongCheng", "GongChengJiaoJie", "ShiYang", "ShiYangHZ", "ShouFei"});
}

bool IsNeverRestoredConfig(const QString& t) {
  return inList(t, {"PZTABLE", "ZIDUAN", "DATATABLE", "g_BiaoTou", "g_BiaoLie", "VERSION", "PZVERSION"});
}

}  // namespace projectrules
