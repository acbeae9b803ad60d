#include "peda/formview/StoredResults.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace storedresults {

namespace {
Recorder*& currentRecorder() {
  static Recorder* recorder = nullptr;
  return recorder;
}

QList<Rule>& registry() {
  static QList<Rule> rules;
  return rules;
}

// The changes of the round the settler works out (see Settling).
const std::vector<CADORowChange>* g_settling = nullptr;
// Moves whenever g_settling does, so that an index of its rows is never
// taken for another round's.
quint64 g_settlingRound = 0;

QString keyText(qint64 project, const QString& borehole, const QString& specimen) {
  return QString::number(project) + QChar(0x1f) + borehole.toCaseFolded() + QChar(0x1f) + specimen.toCaseFolded();
}

// The round's changed rows of a table by specimen, indexed once a round: an
// import settles hundreds of specimens in one round, and each rule asks for
// its own specimen's rows.
struct TableRows {
  QStringList names;
  QHash<QString, QVector<int>> bySpecimen;
};
struct SettlingIndex {
  quint64 round = 0;
  QHash<QString, TableRows> tables;
};

const TableRows& settlingRowsOf(CADODataBase& db, const QString& table) {
  static SettlingIndex index;
  if (index.round != g_settlingRound) index = SettlingIndex{g_settlingRound, {}};
  const QString lower = table.toLower();
  auto found = index.tables.find(lower);
  if (found != index.tables.end()) return *found;
  TableRows rows;
  rows.names = db.ColumnsOf(table);
  int project = -1, borehole = -1, specimen = -1;
  for (int i = 0; i < rows.names.size(); ++i) {
    const QString n = rows.names[i].toUpper();
    if (n == QLatin1String("GCSY")) project = i;
    else if (n == QLatin1String("ZKBH")) borehole = i;
    else if (n == QLatin1String("SYBH")) specimen = i;
  }
  if (project >= 0 && borehole >= 0 && specimen >= 0)
    for (int c = 0; c < int(g_settling->size()); ++c) {
      const CADORowChange& change = (*g_settling)[c];
      if (change.table.compare(table, Qt::CaseInsensitive) != 0) continue;
      QString seen;
      for (const QVariantList* values : {&change.before, &change.after}) {
        if (values->isEmpty()) continue;
        const QString key =
            keyText(values->value(project).toLongLong(), values->value(borehole).toString(), values->value(specimen).toString());
        if (key == seen) continue;
        seen = key;
        rows.bySpecimen[key].append(c);
      }
    }
  return *index.tables.insert(lower, rows);
}

bool sameValue(const QVariant& a, const QVariant& b) { return a.isNull() == b.isNull() && (a.isNull() || a == b); }

// Whether a row's values (by column, as `names` orders them) hold every one
// of `wanted`: a number as a number, whatever type the row stores it in.
bool rowHolds(const QStringList& names, const QVariantList& values, const QList<QPair<QString, QVariant>>& wanted) {
  if (values.isEmpty()) return false;
  for (const auto& [column, value] : wanted) {
    int at = -1;
    for (int i = 0; i < names.size() && at < 0; ++i)
      if (names[i].compare(column, Qt::CaseInsensitive) == 0) at = i;
    const QVariant held = values.value(at);
    if (at < 0 || held.isNull() != value.isNull()) return false;
    if (value.isNull()) continue;
    bool a = false, b = false;
    const double x = held.toDouble(&a), y = value.toDouble(&b);
    if (a && b ? x != y : held.toString().compare(value.toString(), Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

// The rule at work (in a round of the settler or a compute command) and
// what it did that the pane is to hear of.
struct Working {
  const Rule* rule = nullptr;
  SpecimenKey key;
  bool cleared = false;      // it emptied a result that held a value
  bool saidCleared = false;  // and said so in its own words
};
Working* g_working = nullptr;

// Moves whenever a rule is registered, so that what is worked out from the
// table of rules is never taken for another table's.
quint64 g_registryVersion = 0;

// For each rule, the columns it takes from other tests' results: its inputs
// that another rule writes, in a table it does not write itself (a
// consolidation header takes the moisture result; its void ratio, reading
// the header's own columns, takes nothing).
const QList<QList<QPair<QString, QString>>>& takenResults() {
  static quint64 version = ~quint64(0);
  static QList<QList<QPair<QString, QString>>> taken;
  if (version == g_registryVersion) return taken;
  version = g_registryVersion;
  const QList<Rule>& rules = registry();
  taken = QList<QList<QPair<QString, QString>>>(rules.size());
  for (int r = 0; r < rules.size(); ++r)
    for (const Input& in : rules[r].inputs) {
      bool own = false;
      for (const Output& out : rules[r].writes) own = own || out.table.compare(in.table, Qt::CaseInsensitive) == 0;
      if (own) continue;
      for (int q = 0; q < rules.size(); ++q) {
        if (q == r) continue;
        for (const Output& out : rules[q].writes) {
          if (out.table.compare(in.table, Qt::CaseInsensitive) != 0) continue;
          for (const QString& c : out.columns)
            if ((in.columns.isEmpty() || in.columns.contains(c, Qt::CaseInsensitive)) &&
                !taken[r].contains(qMakePair(in.table, c.toUpper())))
              taken[r].append({in.table, c.toUpper()});
        }
      }
    }
  return taken;
}

// Whether the round being settled moved a result of another test the rule takes, for the specimen.
bool movedTakenResult(CADODataBase& db, int rule, const SpecimenKey& key) {
  const QList<QPair<QString, QString>>& taken = takenResults().value(rule);
  QString table;
  QList<ChangedRow> rows;
  for (const auto& [t, column] : taken) {
    if (t != table) {
      table = t;
      rows = ChangedRows(db, t, key);
    }
    for (const ChangedRow& row : rows)
      if (row.Moved(column)) return true;
  }
  return false;
}

void sayOnceDone(CADODataBase& db, const QString& line) {
  // A line each stored reading brings again (a curve replaced as every
  // reading is stored) stands once in the pane, at its latest.
  db.AfterTransaction([line] {
    if (hasFormHost()) OutputMessageOnce(line);
  });
}

const QString kWorkedOutAnew = QStringLiteral("试样%1-%2的%3已按其他试验改变后的成果重新计算");
const QString kResultCleared = QStringLiteral("试样%1-%2的%3已清除");

// Runs a rule's work with what it clears noted, and says a result it
// cleared without a word of its own.
bool runWork(const Rule& rule, physforms::ResultStore& store, const SpecimenKey& key) {
  Working working{&rule, key};
  Working* outer = g_working;
  g_working = &working;
  const bool ok = rule.work(store, key);
  g_working = outer;
  if (ok && working.cleared && !working.saidCleared)
    sayOnceDone(store.Db(), kResultCleared.arg(key.borehole, key.specimen, rule.name));
  return ok;
}

// Where a table keeps its specimen's keys, by column index (-1: none).
struct KeyColumns {
  QStringList names;
  int project = -1, borehole = -1, specimen = -1;
};
}  // namespace

Recorder::Recorder() : m_outer(currentRecorder()) { currentRecorder() = this; }
Recorder::~Recorder() { currentRecorder() = m_outer; }

QString Recorder::Names() const {
  QStringList names;
  for (const Entry& e : m_settled) {
    const QString name = e.key.borehole + QLatin1Char('-') + e.key.specimen;
    if (!names.contains(name, Qt::CaseInsensitive)) names << name;
  }
  return names.join(QStringLiteral("、"));
}

void Register(const Rule& rule) {
  ++g_registryVersion;
  QList<Rule>& rules = registry();
  for (Rule& r : rules)
    if (r.name == rule.name) {
      r = rule;
      return;
    }
  rules.append(rule);
}

const QList<Rule>& Rules() { return registry(); }

const Rule* Find(const QString& name) {
  for (const Rule& r : registry())
    if (r.name == name) return &r;
  return nullptr;
}

QList<Call> CallsFor(CADODataBase& db, const std::vector<CADORowChange>& changes) {
  const QList<Rule>& rules = registry();
  QHash<QString, KeyColumns> tables;
  QList<QList<SpecimenKey>> keys(rules.size());
  QList<QSet<QString>> called(rules.size());
  for (const CADORowChange& change : changes) {
    const QString table = change.table.toLower();
    auto t = tables.find(table);
    if (t == tables.end()) {
      KeyColumns k;
      k.names = db.ColumnsOf(change.table);
      for (int i = 0; i < k.names.size(); ++i) {
        const QString n = k.names[i].toUpper();
        if (n == QLatin1String("GCSY")) k.project = i;
        else if (n == QLatin1String("ZKBH")) k.borehole = i;
        else if (n == QLatin1String("SYBH")) k.specimen = i;
      }
      t = tables.insert(table, k);
    }
    const KeyColumns& k = *t;
    if (k.project < 0 || k.borehole < 0 || k.specimen < 0) continue;
    // The columns whose values moved (every column of a row made or deleted).
    // A row that changed its specimen left one and joined another: every
    // column of it moved for both.
    const bool rekeyed = change.op == CADORowChange::Update &&
                         (!sameValue(change.before.value(k.project), change.after.value(k.project)) ||
                          !sameValue(change.before.value(k.borehole), change.after.value(k.borehole)) ||
                          !sameValue(change.before.value(k.specimen), change.after.value(k.specimen)));
    QSet<QString> moved;
    for (int i = 0; i < k.names.size(); ++i)
      if (change.op != CADORowChange::Update || rekeyed || !sameValue(change.before.value(i), change.after.value(i)))
        moved.insert(k.names[i].toUpper());
    moved.remove(QStringLiteral("ROWVER"));
    QList<SpecimenKey> touched;
    for (const QVariantList* values : {&change.before, &change.after}) {
      if (values->isEmpty()) continue;
      SpecimenKey key{values->value(k.project).toLongLong(), values->value(k.borehole).toString(),
                      values->value(k.specimen).toString()};
      if (key.borehole.isEmpty() && key.specimen.isEmpty()) continue;
      if (!touched.contains(key)) touched.append(key);
    }
    for (int r = 0; r < rules.size(); ++r)
      for (const Input& input : rules[r].inputs) {
        if (input.table.compare(change.table, Qt::CaseInsensitive) != 0) continue;
        bool rests = input.columns.isEmpty();
        for (const QString& c : input.columns)
          if (moved.contains(c.toUpper())) rests = true;
        if (!rests) continue;
        if (!input.rows.isEmpty() && !rowHolds(k.names, change.before, input.rows) &&
            !rowHolds(k.names, change.after, input.rows))
          continue;
        for (const SpecimenKey& key : touched)
          if (!called[r].contains(keyText(key.project, key.borehole, key.specimen))) {
            called[r].insert(keyText(key.project, key.borehole, key.specimen));
            keys[r].append(key);
          }
      }
  }
  QList<Call> calls;
  for (int r = 0; r < rules.size(); ++r)
    for (const SpecimenKey& key : keys[r]) calls.append({r, key});
  return calls;
}

const std::vector<CADORowChange>* Settling() { return g_settling; }

bool ChangedRow::Moved(const QString& column) const {
  const QString c = column.toUpper();
  return made || deleted || !sameValue(before.value(c), after.value(c));
}

bool ChangedRow::Emptied(const QString& column) const {
  const QString c = column.toUpper();
  auto holds = [](const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); };
  return !made && !deleted && holds(before.value(c)) && !holds(after.value(c));
}

QVariant ChangedRow::Value(const QString& column) const { return (deleted ? before : after).value(column.toUpper()); }

QList<ChangedRow> ChangedRows(CADODataBase& db, const QString& table, const SpecimenKey& key) {
  QList<ChangedRow> out;
  if (!g_settling) return out;
  const TableRows& indexed = settlingRowsOf(db, table);
  const QStringList& names = indexed.names;
  auto values = [&](const QVariantList& list) {
    QVariantMap m;
    if (list.isEmpty()) return m;
    for (int i = 0; i < names.size(); ++i) m.insert(names[i].toUpper(), list.value(i));
    return m;
  };
  auto isKey = [&](const QVariantMap& m) {
    return !m.isEmpty() && SpecimenKey{m.value(QStringLiteral("GCSY")).toLongLong(), m.value(QStringLiteral("ZKBH")).toString(),
                                       m.value(QStringLiteral("SYBH")).toString()} == key;
  };
  for (int c : indexed.bySpecimen.value(keyText(key.project, key.borehole, key.specimen))) {
    const CADORowChange& change = (*g_settling)[c];
    ChangedRow row;
    row.rowid = change.rowid;
    row.made = change.op == CADORowChange::Insert;
    row.deleted = change.op == CADORowChange::Delete;
    row.before = values(change.before);
    row.after = values(change.after);
    if (isKey(row.before) || isKey(row.after)) out.append(row);
  }
  return out;
}

bool Run(physforms::ResultStore& store, const QString& name, const SpecimenKey& key) {
  const Rule* rule = Find(name);
  if (!rule) return store.Fail(QStringLiteral("没有名为%1的计算").arg(name));
  return runWork(*rule, store, key);
}

bool SetWhereDiffers(physforms::ResultStore& store, const QString& table, const Values& values, const QString& where,
                     const QVariantList& whereParams) {
  if (values.isEmpty()) return true;
  QStringList sets, differs;
  QVariantList params;
  for (const auto& [column, value] : values) {
    sets << sqlIdentifier(column) + QStringLiteral(" = ?");
    params << value;
  }
  params += whereParams;
  for (const auto& [column, value] : values) {
    differs << sqlIdentifier(column) + QStringLiteral(" IS NOT ?");
    params << value;
  }
  // A rule emptying every value it writes here clears a result, when one was
  // there: the pane hears of it.
  bool clearing = g_working && !g_working->cleared;
  for (const auto& v : values) clearing = clearing && (v.second.isNull() || v.second.toString().trimmed().isEmpty());
  if (clearing) {
    QStringList held;
    for (const auto& v : values)
      held << QStringLiteral("trim(ifnull(%1, '')) <> ''").arg(sqlIdentifier(v.first));
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("SELECT 1 FROM %1 WHERE (%2) AND (%3) LIMIT 1")
                     .arg(sqlIdentifier(table), where, held.join(QStringLiteral(" OR "))),
                 whereParams))
      return store.Fail(rs.GetLastError(), table);
    if (!rs.IsEOF()) g_working->cleared = true;
  }
  return store.Run(QStringLiteral("UPDATE %1 SET %2 WHERE (%3) AND (%4)")
                       .arg(sqlIdentifier(table), sets.join(QStringLiteral(", ")), where,
                            differs.join(QStringLiteral(" OR "))),
                   params, table);
}

bool SetOnRow(physforms::ResultStore& store, const QString& table, const Values& values, qint64 rowid) {
  return SetWhereDiffers(store, table, values, QStringLiteral("rowid = ?"), {rowid});
}

void Say(physforms::ResultStore& store, const QString& line) {
  if (line.isEmpty()) return;
  if (g_working && line.contains(QStringLiteral("清除"))) g_working->saidCleared = true;
  sayOnceDone(store.Db(), line);
}

bool SetOnSpecimen(physforms::ResultStore& store, const QString& table, const Values& values, const SpecimenKey& key) {
  return SetWhereDiffers(store, table, values, QStringLiteral("GCSY = ? AND ZKBH = ? AND SYBH = ?"), key.params());
}

bool SpecimenHasRow(physforms::ResultStore& store, const QString& table, const SpecimenKey& key, bool* has) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("SELECT 1 FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? LIMIT 1").arg(sqlIdentifier(table)),
               key.params()))
    return store.Fail(rs.GetLastError(), table);
  *has = !rs.IsEOF();
  return true;
}

bool StoreOnSpecimenRow(physforms::ResultStore& store, const QString& table, const Values& values,
                        const SpecimenKey& key) {
  bool has = false;
  if (!SpecimenHasRow(store, table, key, &has)) return false;
  if (has) return SetOnSpecimen(store, table, values, key);
  bool any = false;
  for (const auto& v : values) any = any || !v.second.isNull();
  if (!any) return true;
  bool specimen = false;
  if (!SpecimenHasRow(store, QStringLiteral("ShiYang"), key, &specimen)) return false;
  if (!specimen) return true;
  QStringList columns{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")}, marks{"?", "?", "?"};
  QVariantList params = key.params();
  for (const auto& [column, value] : values) {
    columns << sqlIdentifier(column);
    marks << QStringLiteral("?");
    params << value;
  }
  return store.Run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(sqlIdentifier(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   params, table);
}

void Install(CADODataBase& db) {
  db.SetSettler(
      [](const QString& table) {
        for (const Rule& r : registry())
          for (const Input& i : r.inputs)
            if (i.table.compare(table, Qt::CaseInsensitive) == 0) return true;
        return false;
      },
      [](CADODataBase& connection, const std::vector<CADORowChange>& changes) {
        const QList<Rule>& rules = registry();
        const std::vector<CADORowChange>* outer = g_settling;
        g_settling = &changes;
        ++g_settlingRound;
        const auto restore = qScopeGuard([outer] {
          g_settling = outer;
          ++g_settlingRound;
        });
        for (const Call& call : CallsFor(connection, changes)) {
          const Rule& rule = rules[call.rule];
          physforms::ResultStore store(connection, rule.table);
          if (runWork(rule, store, call.key)) {
            if (store.RowsWritten() == 0) continue;
            // Work storing many inputs at once says whose results it worked
            // out; otherwise a result following another test's is said here.
            if (Recorder* recorder = currentRecorder())
              recorder->m_settled.append({call.key, rule.name});
            else if (movedTakenResult(connection, call.rule, call.key))
              sayOnceDone(connection, kWorkedOutAnew.arg(call.key.borehole, call.key.specimen, rule.name));
            continue;
          }
          // Told by whoever committed, naming what could not be worked out;
          // a refusal names the specimen and the value itself.
          connection.SetLastError(store.Refused() ? store.FailureText()
                                                  : QStringLiteral("试样%1-%2的%3没有算出(%4)")
                                                        .arg(call.key.borehole, call.key.specimen, rule.name,
                                                             store.FailureText()));
          return false;
        }
        return true;
      });
}

}  // namespace storedresults
