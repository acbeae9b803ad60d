#include "peda/formview/StoredResults.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <unordered_map>
#include <vector>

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
const CADOChangedRows* g_settling = nullptr;
// Moves whenever g_settling does, so that an index of its rows is never
// taken for another round's.
quint64 g_settlingRound = 0;

QString keyText(qint64 project, const QString& borehole, const QString& specimen) {
  return QString::number(project) + QChar(0x1f) + borehole.toCaseFolded() + QChar(0x1f) + specimen.toCaseFolded();
}

// Where the specimen's keys stand among the columns the recording keeps of
// a table's rows (-1: the table has none).
struct KeyPlaces {
  int project = -1, borehole = -1, specimen = -1;
  bool Keyed() const { return project >= 0 && borehole >= 0 && specimen >= 0; }
};
KeyPlaces keyPlaces(const CADOChangedRows& changes, int i) {
  KeyPlaces k;
  const QStringList& names = changes.Columns(i);
  const std::vector<int>& kept = changes.KeptColumns(i);
  for (int at = 0; at < int(kept.size()); ++at) {
    const QString& n = names[kept[size_t(at)]];
    if (n.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0) k.project = at;
    else if (n.compare(QLatin1String("ZKBH"), Qt::CaseInsensitive) == 0) k.borehole = at;
    else if (n.compare(QLatin1String("SYBH"), Qt::CaseInsensitive) == 0) k.specimen = at;
  }
  return k;
}

// The specimen a row's kept values name, worked out once for each set of
// kept values (an import's rows of one specimen share one).
struct KeptKey {
  QVariantList values;  // the kept columns' values
  SpecimenKey key;
  QString text;         // keyText of key
  bool none = false;    // neither a borehole nor a specimen number
};
class KeptKeys {
 public:
  const KeptKey& Of(const CADOChangedRows& changes, int kept, const KeyPlaces& k) {
    auto found = m_keys.find(kept);
    if (found != m_keys.end()) return found->second;
    KeptKey out;
    out.values = changes.KeptValues(kept);
    out.key = {out.values.value(k.project).toLongLong(), out.values.value(k.borehole).toString(),
               out.values.value(k.specimen).toString()};
    out.text = keyText(out.key.project, out.key.borehole, out.key.specimen);
    out.none = out.key.borehole.isEmpty() && out.key.specimen.isEmpty();
    return m_keys.emplace(kept, std::move(out)).first->second;
  }

 private:
  std::unordered_map<int, KeptKey> m_keys;  // kept in place as it grows
};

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
  const CADOChangedRows& changes = *g_settling;
  QHash<int, bool> ofTable;  // by the changes' table numbers
  KeptKeys keys;
  for (int c = 0; c < changes.size(); ++c) {
    auto is = ofTable.find(changes.TableId(c));
    if (is == ofTable.end()) is = ofTable.insert(changes.TableId(c), changes.Table(c).compare(table, Qt::CaseInsensitive) == 0);
    if (!*is) continue;
    const KeyPlaces k = keyPlaces(changes, c);
    if (!k.Keyed()) continue;
    QString seen;
    for (const bool after : {false, true}) {
      const int kept = changes.Kept(c, after);
      if (kept < 0) continue;
      const QString& text = keys.Of(changes, kept, k).text;
      if (text == seen) continue;
      seen = text;
      rows.bySpecimen[text].append(c);
    }
  }
  return *index.tables.insert(lower, rows);
}

bool sameValue(const QVariant& a, const QVariant& b) { return a.isNull() == b.isNull() && (a.isNull() || a == b); }

// Whether a row's kept values hold every one of `wanted` (by their places
// among the kept values, -1 for a column not kept): a number as a number,
// whatever type the row stores it in.
bool keptHolds(const QVariantList& values, const QList<QPair<int, QVariant>>& wanted) {
  if (values.isEmpty()) return false;
  for (const auto& [at, value] : wanted) {
    const QVariant held = values.value(at);
    if (at < 0 || held.isNull() != value.isNull()) return false;
    if (value.isNull()) continue;
    bool a = false, b = false;
    const double x = held.toDouble(&a), y = value.toDouble(&b);
    if (a && b ? x != y : held.toString().compare(value.toString(), Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

// What a change of one table calls for: each input of a rule on the table,
// with the columns it rests on as the table's column numbers.
struct TablePlan {
  KeyPlaces keys;
  struct Rest {
    int rule = -1;
    bool every = false;          // rests on every column
    std::vector<int> columns;    // else on these
    QList<QPair<int, QVariant>> rows;  // the values its rows hold, by place among the kept values
  };
  std::vector<Rest> rests;
};

TablePlan planOf(const CADOChangedRows& changes, int i) {
  TablePlan plan;
  plan.keys = keyPlaces(changes, i);
  const QString table = changes.Table(i);
  const QStringList& names = changes.Columns(i);
  const std::vector<int>& kept = changes.KeptColumns(i);
  const QList<Rule>& rules = registry();
  for (int r = 0; r < rules.size(); ++r)
    for (const Input& input : rules[r].inputs) {
      if (input.table.compare(table, Qt::CaseInsensitive) != 0) continue;
      TablePlan::Rest rest;
      rest.rule = r;
      rest.every = input.columns.isEmpty();
      for (const QString& c : input.columns) {
        const qsizetype at = names.indexOf(c, Qt::CaseInsensitive);
        if (at >= 0) rest.columns.push_back(int(at));
      }
      for (const auto& [column, value] : input.rows) {
        int place = -1;
        for (int k = 0; k < int(kept.size()) && place < 0; ++k)
          if (names[kept[size_t(k)]].compare(column, Qt::CaseInsensitive) == 0) place = k;
        rest.rows.append({place, value});
      }
      plan.rests.push_back(std::move(rest));
    }
  return plan;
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

QList<Call> CallsFor(CADODataBase&, const CADOChangedRows& changes) {
  const QList<Rule>& rules = registry();
  QHash<int, TablePlan> plans;  // by the changes' table numbers
  KeptKeys keys;
  QList<QList<SpecimenKey>> calls(rules.size());
  QSet<QPair<int, QString>> called;  // (rule, keyText)
  for (int i = 0; i < changes.size(); ++i) {
    auto plan = plans.find(changes.TableId(i));
    if (plan == plans.end()) plan = plans.insert(changes.TableId(i), planOf(changes, i));
    if (!plan->keys.Keyed() || plan->rests.empty()) continue;
    const int keptBefore = changes.Kept(i, false), keptAfter = changes.Kept(i, true);
    const KeptKey* before = keptBefore < 0 ? nullptr : &keys.Of(changes, keptBefore, plan->keys);
    const KeptKey* after = keptAfter < 0 ? nullptr : &keys.Of(changes, keptAfter, plan->keys);
    // A row that changed its specimen left one and joined another: every
    // column of it moved for both.
    const KeyPlaces& k = plan->keys;
    const bool rekeyed = before && after && before != after &&
                         (!sameValue(before->values.value(k.project), after->values.value(k.project)) ||
                          !sameValue(before->values.value(k.borehole), after->values.value(k.borehole)) ||
                          !sameValue(before->values.value(k.specimen), after->values.value(k.specimen)));
    const bool whole = changes.GetOp(i) != CADOChangedRows::Update || rekeyed;
    const KeptKey* touched[2] = {before && !before->none ? before : nullptr, after && !after->none ? after : nullptr};
    if (touched[0] && touched[1] && touched[0]->text == touched[1]->text) touched[1] = nullptr;
    for (const TablePlan::Rest& rest : plan->rests) {
      bool rests = rest.every;
      for (size_t c = 0; c < rest.columns.size() && !rests; ++c) rests = whole || changes.Moved(i, rest.columns[c]);
      if (!rests) continue;
      if (!rest.rows.isEmpty() && !(before && keptHolds(before->values, rest.rows)) &&
          !(after && keptHolds(after->values, rest.rows)))
        continue;
      for (const KeptKey* key : touched)
        if (key && !called.contains({rest.rule, key->text})) {
          called.insert({rest.rule, key->text});
          calls[rest.rule].append(key->key);
        }
    }
  }
  QList<Call> out;
  for (int r = 0; r < rules.size(); ++r)
    for (const SpecimenKey& key : calls[r]) out.append({r, key});
  return out;
}

const CADOChangedRows* Settling() { return g_settling; }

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
  const CADOChangedRows& changes = *g_settling;
  for (int c : indexed.bySpecimen.value(keyText(key.project, key.borehole, key.specimen))) {
    ChangedRow row;
    row.rowid = changes.Rowid(c);
    row.made = changes.GetOp(c) == CADOChangedRows::Insert;
    row.deleted = changes.GetOp(c) == CADOChangedRows::Delete;
    row.before = values(changes.Before(c));
    row.after = values(changes.After(c));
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
      // Of a changed row the specimen's keys are kept, and the columns a
      // rule's input picks its rows by; the rest is read back when asked.
      [](const QString& table, QStringList* kept) {
        bool wanted = false;
        for (const Rule& r : registry())
          for (const Input& i : r.inputs) {
            if (i.table.compare(table, Qt::CaseInsensitive) != 0) continue;
            wanted = true;
            for (const auto& row : i.rows) *kept << row.first;
          }
        if (wanted) *kept << QStringLiteral("GCSY") << QStringLiteral("ZKBH") << QStringLiteral("SYBH");
        return wanted;
      },
      [](CADODataBase& connection, const CADOChangedRows& changes) {
        const QList<Rule>& rules = registry();
        const CADOChangedRows* outer = g_settling;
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
