// Every rule of stored results reads what it declares and writes what it
// declares, and the rules rest on one another without a cycle. The table's
// declarations are checked against the project database's schema; each
// worked case of the fixed-point proof is entered with every rule watched
// (SQLite's authorizer on the project and configuration connections), and
// every rule is then run for each specimen as a compute command runs it,
// twice: the second run writes nothing. The proof's own rows run watched
// too (FpRunRow), so every path of every case holds a rule to its word.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "peda/app/FixedPointCases.h"
#include "peda/app/RuleWatch.h"
#include "peda/core/Commands.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "support/peda/PedaTestApp.h"

const std::vector<RuleException>& RuleExceptions() {
  static const std::vector<RuleException> list = {
      // The specimen's own row: undeclarable, it is no test's result.
      {"", "ShiYang", "", false, "whether the specimen is still there before a row is made for it"},
      {"饱和自重压力", "ShiYang", "SNBH", false,
       "the row of the self-weight grid it makes carries the specimen's laboratory number, as the grid's rows do"},

      // The overall liquid and plastic limits are stated by whichever method's
      // rule runs, from every method's limits on the one summary row: the
      // methods' rules read each other's limits there, which declared would
      // be a cycle among them. One rule of the overall limits would end it.
      {"联合测定法界限含水率", "JieXianHanShuiLv", nullptr, false, "every method's limits, for the overall limits"},
      {"碟式仪法液限", "JieXianHanShuiLv", nullptr, false, "every method's limits, for the overall limits"},
      {"搓条法塑限", "JieXianHanShuiLv", nullptr, false, "every method's limits, for the overall limits"},
      {"液限直接测定", "JieXianHanShuiLv", nullptr, false, "every method's limits, for the overall limits"},

      // The compression curves' rules read the consolidation summary row whole
      // (the curve header as the curve pages read it), each the other's
      // results among it; they take only the columns they declare.
      {"固结e～p曲线成果", "GuJie", nullptr, false, "the summary row read whole with the curve's header"},
      {"固结e～logp曲线成果", "GuJie", nullptr, false, "the summary row read whole with the curve's header"},

      // The collapsibility and swelling rules read a specimen's rows whole
      // through their shared rows reader and take only the columns they declare.
      {"", "ShiXian", nullptr, false, "the collapsibility summary row read whole by the rows reader"},
      {"", "ShiXianSXXS", nullptr, false, "the pressure grid's rows read whole by the rows reader"},
      {"", "ShiXianZZXS", nullptr, false, "the self-weight grid's rows read whole by the rows reader"},
      {"", "ShiXianRLXS", nullptr, false, "the leaching grid's rows read whole by the rows reader"},
      {"", "ShiXianSXQSYL", nullptr, false, "the collapse steps read whole by the rows reader"},
      {"", "PengZhangTu", nullptr, false, "the swelling summary row read whole by the rows reader"},
      {"", "PengZhangTuZYPZL", nullptr, false, "the free-swell determinations read whole by the rows reader"},
      {"", "PengZhangTuPZL", nullptr, false, "the swelling-pressure rows read whole by the rows reader"},
      {"", "PengZhangTuYHZPZL", nullptr, false, "the loaded-swell steps read whole by the rows reader"},
      {"", "ShouSuoRec", nullptr, false, "the shrinkage readings read whole by the rows reader"},

      // Apparatus tables of the configuration read while settling: a fault
      // the apparatus values stored with each test are removing. Each goes
      // when its rule works from what its test stored.
      {"直剪抗剪强度", "ZJYQ_XS", nullptr, true, "the shear box's proving-ring coefficient, looked up while settling"},
      {"密度计法小于某粒径土质量百分数", "MDJ", nullptr, true, "the hydrometer's mass, looked up while settling"},
      {"密度计法小于某粒径土质量百分数", "MDJ_JZXS", nullptr, true, "the hydrometer's calibration, looked up while settling"},
      {"密度计法小于某粒径土质量百分数", "SHUIBZ", nullptr, true, "the water's density table, looked up while settling"},
      {"密度计法小于某粒径土质量百分数", "SNZXS", nullptr, true, "the water's viscosity table, looked up while settling"},
      {"密度计法小于某粒径土质量百分数", "WDJZZ", nullptr, true, "the temperature correction table, looked up while settling"},
  };
  return list;
}

namespace {

using storedresults::Rule;

QString contractColumn(const QString& table, const QString& column) {
  return column.isEmpty() ? table : table + QLatin1Char('.') + column;
}

}  // namespace

// Each rule declares what it writes, its own table among it, and every table
// and column it declares (read or written) is one the project database has.
TEST(RuleTable, EveryRuleDeclaresWhatItWritesInColumnsTheDatabaseHas) {
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  QStringList wrong;
  QSet<QString> names;
  ASSERT_FALSE(storedresults::Rules().isEmpty());
  for (const Rule& rule : storedresults::Rules()) {
    if (names.contains(rule.name)) wrong << QStringLiteral("two rules are named %1").arg(rule.name);
    names << rule.name;
    if (rule.inputs.isEmpty()) wrong << QStringLiteral("rule %1 declares no input").arg(rule.name);
    // A rule that only checks what is stored (it refuses a value no test
    // can hold) has no table and writes nothing.
    bool own = rule.table.isEmpty() && rule.writes.isEmpty();
    for (const storedresults::Output& out : rule.writes) own = own || out.table.compare(rule.table, Qt::CaseInsensitive) == 0;
    if (!own) wrong << QStringLiteral("rule %1 does not declare that it writes its table %2").arg(rule.name, rule.table);
    auto check = [&](const QString& table, const QStringList& columns, const char* how) {
      if (!db.TableExists(table)) {
        wrong << QStringLiteral("rule %1 %2 table %3, which the project database has not").arg(rule.name, how, table);
        return;
      }
      for (const QString& c : columns)
        if (!db.FieldExists(table, c))
          wrong << QStringLiteral("rule %1 %2 %3, which the project database has not")
                       .arg(rule.name, how, contractColumn(table, c));
    };
    for (const storedresults::Input& in : rule.inputs) check(in.table, in.columns, "rests on");
    for (const storedresults::Output& out : rule.writes) check(out.table, out.columns, "writes");
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// A rule rests on another when it reads a column the other writes. A cycle
// among them would have the settler go round until it gives up; a rule that
// reads what it writes itself is settled by its own run (the second run of
// each worked case below writes nothing).
TEST(RuleTable, TheRulesRestOnOneAnotherWithoutACycle) {
  PedaTestApp t;
  const QList<Rule>& rules = storedresults::Rules();
  const int n = int(rules.size());
  QList<QList<int>> next(n);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      bool rests = false;
      for (const storedresults::Output& out : rules[a].writes)
        for (const storedresults::Input& in : rules[b].inputs) {
          if (out.table.compare(in.table, Qt::CaseInsensitive) != 0) continue;
          if (in.columns.isEmpty() && !out.columns.isEmpty()) rests = true;
          for (const QString& c : out.columns) rests = rests || in.columns.contains(c, Qt::CaseInsensitive);
        }
      if (rests) next[a] << b;
    }
  // A depth-first walk; a rule met again on the path closes a cycle.
  QList<int> state(n, 0);  // 0 not seen, 1 on the path, 2 done
  QList<int> path;
  QStringList cycles;
  std::function<void(int)> walk = [&](int r) {
    state[r] = 1;
    path << r;
    for (int s : next[r]) {
      if (state[s] == 1) {
        QStringList names;
        for (qsizetype i = path.indexOf(s); i < path.size(); ++i) names << rules[path[i]].name;
        names << rules[s].name;
        cycles << names.join(QStringLiteral(" → "));
      } else if (state[s] == 0) {
        walk(s);
      }
    }
    path.removeLast();
    state[r] = 2;
  };
  for (int r = 0; r < n; ++r)
    if (state[r] == 0) walk(r);
  EXPECT_TRUE(cycles.isEmpty()) << "rules resting on one another in a cycle:\n"
                                << cycles.join(QLatin1Char('\n')).toStdString();
}

namespace {

struct ContractCase {
  const FpForm* form;
  const FpWorked* worked;
};

std::vector<ContractCase> contractCases() {
  std::vector<ContractCase> out;
  for (const FpForm& f : FpForms())
    for (const FpWorked& w : f.worked) out.push_back({&f, &w});
  return out;
}

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.worked->id; }

class RuleContract : public ::testing::TestWithParam<ContractCase> {};

}  // namespace

TEST_P(RuleContract, EveryRuleReadsAndWritesWhatItDeclares) {
  const ContractCase c = GetParam();
  QStringList flags = c.worked->flags;
  const QString own = cmd::formFlag(c.form->form.command);
  if (!own.isEmpty() && !flags.contains(own, Qt::CaseInsensitive)) flags << own;
  FixedPointBench b(flags);
  RuleWatch watch;
  CADODataBase& db = b.frame().t.app().m_dbProject;
  watch.Watch(db, false);
  watch.Watch(b.frame().t.app().m_dbConfig, true);
  if (c.worked->setup) c.worked->setup(b);
  ASSERT_TRUE(b.open(c.form->form));
  c.worked->enter(b);
  b.close();
  // Every rule for each specimen as a compute command runs it, twice: the
  // first may bring a result in line the form left to its compute command,
  // the second finds everything in line.
  const qint64 project = b.frame().t.app().Project().id;
  QStringList moved;
  for (int round = 0; round < 2; ++round)
    for (const Rule& rule : storedresults::Rules())
      for (const char* specimen : {"1", "2"}) {
        const storedresults::SpecimenKey key{project, QStringLiteral("ZK1"), QString::fromLatin1(specimen)};
        CADOTransaction tx(db);
        ASSERT_TRUE(tx.IsOpen()) << db.GetLastError().toStdString();
        physforms::ResultStore store(db, rule.table);
        const bool ran = storedresults::Run(store, rule.name, key);
        EXPECT_TRUE(ran) << rule.name.toStdString() << " of ZK1-" << specimen << ": "
                         << store.FailureText().toStdString();
        if (round == 1 && store.RowsWritten() > 0)
          moved << QStringLiteral("%1 of ZK1-%2 wrote %3 rows again")
                       .arg(rule.name, QLatin1String(specimen))
                       .arg(store.RowsWritten());
        EXPECT_TRUE(tx.Commit()) << rule.name.toStdString() << ": " << db.GetLastError().toStdString();
      }
  EXPECT_TRUE(moved.isEmpty()) << "rules that do not find their own results in line:\n"
                               << moved.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(watch.Faults().isEmpty()) << c.worked->id << ":\n"
                                        << watch.Faults().join(QLatin1Char('\n')).toStdString() << "\n"
                                        << b.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWorkedCase, RuleContract, ::testing::ValuesIn(contractCases()),
                         [](const ::testing::TestParamInfo<ContractCase>& info) {
                           return std::string(info.param.worked->id);
                         });
