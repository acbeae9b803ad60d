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

// Which test a table of a backup belongs to, by a part of its name, for the
// families of tables a test writes (a method's tables follow that method's
// flag alone): first matching rule wins; the part is looked for with its
// case, as the tables are spelt. A table no rule names follows the test that
// holds it (its name compared exactly).
struct FlagRule {
  const char* part;
  LabTest test;
  unsigned form = 0;  // the flag of this form of the test alone; 0: every flag of the test
};
const std::vector<FlagRule>& flagRules() {
  static const std::vector<FlagRule> rules = {
      {"JieXian", LabTest::Limits},
      {"ZhiJian", LabTest::DirectShear},
      {"SanZouNgjNps", LabTest::Triaxial, cmd::TriaxialUU},
      {"SanZouGjNps", LabTest::Triaxial, cmd::TriaxialCU},
      {"SanZouGjPs", LabTest::Triaxial, cmd::TriaxialCD},
      {"KeFenSX", LabTest::ParticleSize, cmd::GradingSieve},
      {"KeFenMDJ", LabTest::ParticleSize, cmd::GradingHydrometer},
      {"KeFenYYG", LabTest::ParticleSize, cmd::GradingPipette},
      {"GuJie", LabTest::Consolidation},
      {"SanZou", LabTest::Triaxial},
      {"ShiXian", LabTest::Collapse},
      {"YouJiZhi", LabTest::Organic},
      {"PengZhangTu", LabTest::Expansive},
      {"ShenTou", LabTest::Permeability},
      {"YSDZKY", LabTest::RockStrength},
  };
  return rules;
}

}  // namespace

QStringList ImportFlagGroup(const QString& t) {
  for (const FlagRule& rule : flagRules()) {
    if (!t.contains(QLatin1String(rule.part), Qt::CaseSensitive)) continue;
    return rule.form ? QStringList{cmd::formFlag(rule.form)} : labtest::Get(rule.test).flags;
  }
  // A table the rules do not name follows the flags of the test that holds it.
  for (const labtest::Test& test : labtest::Tests())
    if (test.summaryTable == t || test.recordTables.contains(t)) return test.flags;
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
  // The summary is the open project's own; so are the marks of its technician's edits.
  return inList(t, {"VERSION", "GongCheng", "GongChengJiaoJie", "ShiYang", "ShiYangHZ", "ShiYangHZXG", "ShouFei"});
}

bool IsNeverRestoredConfig(const QString& t) {
  return inList(t, {"PZTABLE", "ZIDUAN", "DATATABLE", "g_BiaoTou", "g_BiaoLie", "VERSION", "PZVERSION"});
}

}  // namespace projectrules
