#include "peda/project/ProjectBackupRules.h"

#include <vector>

#include "common/LabTests.h"
#include "peda/core/Commands.h"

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

namespace {
using labtest::LabTest;

// Which test a table of a backup belongs to, by its name: first matching
// rule wins; names compare exactly, as the tables are spelt.
struct FlagRule {
  bool whole;  // the name is one of `names`; else it contains `names[0]`
  std::vector<const char*> names;
  LabTest test;
  unsigned form = 0;  // the flag of this form of the test alone; 0: every flag of the test
};
const std::vector<FlagRule>& flagRules() {
  static const std::vector<FlagRule> rules = {
      {true, {"BiZhong", "BiZhongBZPRec"}, LabTest::SpecificGravity},
      {true, {"HanShuiLv", "HanShuiLvHGRec"}, LabTest::Moisture},
      {true, {"MiDu", "MiDuHDRec"}, LabTest::Density},
      {false, {"JieXian"}, LabTest::Limits},
      {true, {"XDMaxMiDu", "XDMinMiDu", "XDMiDu"}, LabTest::RelativeDensity},
      {true, {"JsGmdRec", "JsHslRec", "JSShiYan"}, LabTest::Compaction},
      {false, {"ZhiJian"}, LabTest::DirectShear},
      {true, {"WuCeKangYa", "WuCeKangYaRec", "WuCeKangYaShiYangRec"}, LabTest::Unconfined},
      {false, {"SanZouNgjNps"}, LabTest::Triaxial, cmd::TriaxialUU},
      {false, {"SanZouGjNps"}, LabTest::Triaxial, cmd::TriaxialCU},
      {false, {"SanZouGjPs"}, LabTest::Triaxial, cmd::TriaxialCD},
      {false, {"KeFenSX"}, LabTest::ParticleSize, cmd::GradingSieve},
      {false, {"KeFenMDJ"}, LabTest::ParticleSize, cmd::GradingHydrometer},
      {false, {"KeFenYYG"}, LabTest::ParticleSize, cmd::GradingPipette},
      {false, {"GuJie"}, LabTest::Consolidation},
      {true, {"SanZhou"}, LabTest::Triaxial},
      {false, {"SanZou"}, LabTest::Triaxial},
      {true, {"KeFen"}, LabTest::ParticleSize},
      {false, {"ShiXian"}, LabTest::Collapse},
      {false, {"YouJiZhi"}, LabTest::Organic},
      {true, {"HanShuiLvCJTRec"}, LabTest::FineMoisture},
      {false, {"PengZhangTu"}, LabTest::Expansive},
      {true, {"ShouSuoRec"}, LabTest::Expansive},
      {false, {"ShenTou"}, LabTest::Permeability},
      {false, {"YSDZKY"}, LabTest::RockStrength},
  };
  return rules;
}

bool ruleMatches(const FlagRule& rule, const QString& table) {
  if (!rule.whole) return table.contains(QLatin1String(rule.names.front()), Qt::CaseSensitive);
  for (const char* n : rule.names)
    if (table == QLatin1String(n)) return true;
  return false;
}
}  // namespace

QStringList ImportFlagGroup(const QString& t) {
  for (const FlagRule& rule : flagRules()) {
    if (!ruleMatches(rule, t)) continue;
    return rule.form ? QStringList{cmd::formFlag(rule.form)} : labtest::Get(rule.test).flags;
  }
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
