/*
 * Each registered rule is wrapped so that its name stands on a stack while its work runs, and a
 * callback on each watched connection judges every reported access against the name on top.
 * Accesses met while no rule runs are ignored. Findings gather as text lines instead of stopping
 * the run, so the caller reads them once the rules are done. The destructor takes the callbacks
 * off and registers the unwrapped rules again.
 */
#include "peda/app/RuleWatch.h"

#include <QScopeGuard>
#include <iostream>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {

bool watchSame(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// What every statement may touch on any table it declares: the row's
// identity and version, and the specimen's keys it finds its rows by.
bool watchBookkeeping(const QString& column) {
  // The empty name covers a statement that refers to a table without taking a column, as count(*)
  // does: SQLite's authorizer reports that read with an empty column.
  static const QStringList names{QStringLiteral("ROWID"), QStringLiteral("OID"), QStringLiteral("_ROWID_"),
                                 QStringLiteral("ROWVER"), QStringLiteral("GCSY"), QStringLiteral("ZKBH"),
                                 QStringLiteral("SYBH"), QString()};
  return names.contains(column, Qt::CaseInsensitive);
}

// A null column in an exception admits any column, a named one only itself, and an empty one the
// bookkeeping names. So the entry for ShiYang with "" lets any rule read ShiYang.GCSY, but
// ShiYang.SNBH needs an entry of its own.
const RuleException* watchException(const QString& rule, bool configuration, const QString& table,
                                    const QString& column) {
  for (const RuleException& e : RuleExceptions())
    if (e.configuration == configuration && (!*e.rule || rule == QString::fromUtf8(e.rule)) &&
        watchSame(table, e.table) &&
        (!e.column || watchSame(column, e.column) || (!*e.column && watchBookkeeping(column))))
      return &e;
  return nullptr;
}

}  // namespace

RuleWatch::RuleWatch() : m_rules(storedresults::Rules()) {
  for (const storedresults::Rule& rule : m_rules) {
    storedresults::Rule watched = rule;
    // The wrapper captures this, so it must not stay registered after the watch is gone.
    watched.work = [this, name = rule.name, work = rule.work](physforms::ResultStore& store,
                                                              const storedresults::SpecimenKey& key) {
      m_running << name;
      m_ran << name;
      // The guard pops the name however the work ends. When one rule runs another, the inner one
      // is charged until it returns, then the outer one again.
      const auto done = qScopeGuard([this] { m_running.removeLast(); });
      return work(store, key);
    };
    storedresults::Register(watched);
  }
}

RuleWatch::~RuleWatch() {
  for (CADODataBase* db : m_watched) db->SetAccessWatch({});
  for (const storedresults::Rule& rule : m_rules) storedresults::Register(rule);
}

void RuleWatch::Watch(CADODataBase& db, bool configuration) {
  // Trigger names are read once, here; a trigger created later would have its accesses charged to
  // the running rule.
  if (!configuration) {
    CADORecordset rs(&db);
    if (rs.Open(QStringLiteral("select name from sqlite_master where type = 'trigger'")))
      for (; !rs.IsEOF(); rs.MoveNext()) m_triggers << rs.GetFieldValue(0).toString().toLower();
  }
  m_watched << &db;
  db.SetAccessWatch([this, configuration](CADODataBase::Access access, const QString& table, const QString& column,
                                          const QString& inside) {
    seen(configuration, int(access), table, column, inside);
  });
}

void RuleWatch::seen(bool configuration, int access, const QString& table, const QString& column,
                     const QString& inside) {
  if (m_running.isEmpty()) return;
  if (!inside.isEmpty() && m_triggers.contains(inside.toLower())) return;
  // The schema's own tables (a table's columns, the files attached) are no stored values.
  if (table.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive)) return;
  const QString name = m_running.last();
  const storedresults::Rule* rule = nullptr;
  for (const storedresults::Rule& r : m_rules)
    if (r.name == name) rule = &r;
  if (!rule) return;
  // The dump below uses the access number as an index into "RUID", so the values must stay 0 to 3
  // in the order read, update, insert, delete.
  const auto kind = CADODataBase::Access(access);
  // RULE_WATCH_DUMP shows every column a rule touches, to write its declarations by.
  if (qEnvironmentVariableIsSet("RULE_WATCH_DUMP"))
    std::cout << "RULE\t" << name.toStdString() << "\t" << (configuration ? "config " : "") << "RUID"[access] << "\t"
              << table.toStdString() << "\t" << column.toStdString() << "\t" << inside.toStdString() << "\n";
  // A rule runs for many specimens, so a line already noted is not added again.
  auto fault = [&](const QString& line) {
    if (!m_faults.contains(line)) m_faults << line;
  };
  const QString what = column.isEmpty() ? table : table + QLatin1Char('.') + column;
  // No declaration can admit a configuration table; only an exception can.
  if (configuration) {
    if (!watchException(name, true, table, column))
      fault(QStringLiteral("rule %1 reads the configuration's %2 while it works out stored rows").arg(name, what));
    return;
  }
  bool declaredTable = false, input = false, written = false;
  for (const storedresults::Input& in : rule->inputs) {
    if (in.table.compare(table, Qt::CaseInsensitive) != 0) continue;
    declaredTable = true;
    // An input without columns covers its whole table. An output without columns admits no update,
    // only making and deleting rows.
    input = input || in.columns.isEmpty() || in.columns.contains(column, Qt::CaseInsensitive);
  }
  for (const storedresults::Output& out : rule->writes) {
    if (out.table.compare(table, Qt::CaseInsensitive) != 0) continue;
    declaredTable = true;
    written = written || out.columns.contains(column, Qt::CaseInsensitive);
  }
  const bool excepted = watchException(name, false, table, column) != nullptr;
  switch (kind) {
    case CADODataBase::Access::Read:
      // Bookkeeping columns pass only on a table the rule declares; elsewhere they need an
      // exception.
      if (input || written || excepted || (declaredTable && watchBookkeeping(column))) return;
      fault(QStringLiteral("rule %1 reads %2, which it neither declares as an input nor writes").arg(name, what));
      return;
    case CADODataBase::Access::Update:
      // Keys such as GCSY have no free pass here: updating one must be declared.
      if (written || excepted || watchSame(column, "ROWVER")) return;
      fault(QStringLiteral("rule %1 writes %2, which it does not declare").arg(name, what));
      return;
    case CADODataBase::Access::Insert:
    case CADODataBase::Access::Delete: {
      // Making or deleting a row is judged by table alone, so the declared columns play no part.
      bool rows = false;
      for (const storedresults::Output& out : rule->writes)
        rows = rows || out.table.compare(table, Qt::CaseInsensitive) == 0;
      if (rows || excepted) return;
      fault(QStringLiteral("rule %1 %2 rows of %3, which it does not declare among what it writes")
                .arg(name, kind == CADODataBase::Access::Insert ? QStringLiteral("makes") : QStringLiteral("deletes"),
                     table));
      return;
    }
  }
}
