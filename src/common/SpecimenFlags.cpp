#include "common/SpecimenFlags.h"

#include <QAtomicInt>

#include "common/BoreholeNumber.h"
#include "common/LabTests.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace specimen {
namespace {

// Names of tables and columns go into the SQL text: they come from the
// test catalogue and are quoted all the same.
QString q(const QString& name) { return sqlIdentifier(name); }

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// The table exists and carries the three key columns; its name as the schema spells it.
QString keyedTable(CADODataBase& db, const QString& table) {
  const QString canonical = db.CanonicalTableName(table);
  if (canonical.isEmpty()) return {};
  const QStringList fields = db.GetFieldNames(canonical);
  for (const char* key : {"GCSY", "ZKBH", "SYBH"})
    if (!fields.contains(QLatin1String(key), Qt::CaseInsensitive)) return {};
  return canonical;
}

QString keyCondition() { return QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"); }
QVariantList keyParams(int project, const Key& key) { return {project, key.borehole, key.specimen}; }

bool run(CADODataBase& db, const QString& sql, const QVariantList& params, QString* error) {
  if (db.Execute(sql, params)) return true;
  setError(error, db.GetLastError());
  return false;
}

// The tables of the list that exist and are keyed by the specimen, as the
// schema spells them; a test whose tables this installation does not have is
// left out.
QStringList keyedTables(CADODataBase& db, const QStringList& tables) {
  QStringList out;
  for (const QString& t : tables)
    if (const QString table = keyedTable(db, t); !table.isEmpty()) out << table;
  return out;
}

// Deletes the specimen's rows of each table of the list, every one of them
// known to exist and carry the key (keyedTable's name).
bool deleteKeyedRows(CADODataBase& db, int project, const QStringList& keyed, const Key& key, QString* error) {
  for (const QString& table : keyed)
    if (!run(db, QStringLiteral("delete from %1 where %2").arg(q(table), keyCondition()), keyParams(project, key), error)) return false;
  return true;
}

// The specimen's rows in a table known to exist and carry the key; -1 when unreadable.
long countKeyedRows(CADODataBase& db, int project, const QString& keyed, const Key& key) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from %1 where %2").arg(q(keyed), keyCondition()),
               keyParams(project, key)))
    return -1;
  return rs.GetFieldValue(0).toLongLong();
}

}  // namespace

bool Key::SameAs(const Key& other) const {
  return borehole.compare(other.borehole, Qt::CaseInsensitive) == 0 && specimen.compare(other.specimen, Qt::CaseInsensitive) == 0;
}

const QList<FlagInfo>& Flags() {
  static const QList<FlagInfo> flags = [] {
    QList<FlagInfo> out;
    for (const labtest::Test& t : labtest::Tests()) {
      // The flags of a test share its summary row; the grid asks its own question for each such test.
      FlagGroup group = FlagGroup::None;
      if (t.id == labtest::LabTest::ParticleSize) group = FlagGroup::ParticleSize;
      if (t.id == labtest::LabTest::Triaxial) group = FlagGroup::Triaxial;
      for (const QString& flag : t.flags)
        out.append({flag, t.summaryTable, t.kind, group, t.rowColumn, t.rowValues, t.recordTables});
    }
    return out;
  }();
  return flags;
}

const FlagInfo* FindFlag(const QString& column) {
  const QString name = column.trimmed();
  for (const FlagInfo& f : Flags())
    if (f.flag.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

QStringList FlagsOfTable(const QString& table) {
  QStringList out;
  for (const FlagInfo& f : Flags())
    if (f.summaryTable.compare(table, Qt::CaseInsensitive) == 0 || f.recordTables.contains(table, Qt::CaseInsensitive))
      out << f.flag;
  return out;
}

int TestKindOfColumn(const QString& column) {
  const FlagInfo* f = FindFlag(column);
  return f ? f->testKind : -1;
}

QStringList GroupFlags(const QString& flag) {
  // The flags of one test share its summary row.
  const labtest::Test* test = labtest::FindByFlag(flag);
  return test ? test->flags : QStringList();
}

long CountRows(CADODataBase& db, int project, const QString& table, const Key& key) {
  const QString canonical = keyedTable(db, table);
  if (canonical.isEmpty()) return -1;
  return countKeyedRows(db, project, canonical, key);
}

bool InsertTestRows(CADODataBase& db, int project, const QString& flag, const Key& key, QString* error) {
  const FlagInfo* f = FindFlag(flag);
  if (!f) return true;
  const QString table = keyedTable(db, f->summaryTable);
  if (table.isEmpty()) {
    setError(error, f->summaryTable);
    return false;
  }
  // A count that cannot be read does not stop the insert: a missing row is worse than a refused duplicate.
  if (CountRows(db, project, table, key) > 0) return true;
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  if (f->rowColumn.isEmpty()) {
    if (!run(db, QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH) values (?, ?, ?)").arg(q(table)), keyParams(project, key), error))
      return false;
  } else {
    for (const QString& value : f->rowValues)
      if (!run(db, QStringLiteral("insert into %1 (GCSY, ZKBH, SYBH, %2) values (?, ?, ?, ?)").arg(q(table), q(f->rowColumn)),
               keyParams(project, key) << value, error))
        return false;
  }
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool DeleteTestRows(CADODataBase& db, int project, const QString& flag, const Key& key, QString* error) {
  const FlagInfo* f = FindFlag(flag);
  if (!f) return true;
  if (keyedTable(db, f->summaryTable).isEmpty()) {
    setError(error, f->summaryTable);
    return false;
  }
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  if (!deleteKeyedRows(db, project, keyedTables(db, QStringList{f->summaryTable} + f->recordTables), key, error))
    return false;
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool UntickDeletesRow(const QString& flag, const QList<FlagState>& row) {
  const QStringList group = GroupFlags(flag);
  for (const FlagState& s : row)
    if (s.ticked && group.contains(s.flag, Qt::CaseInsensitive) && s.flag.compare(flag, Qt::CaseInsensitive) != 0) return false;
  return !group.isEmpty();
}

bool SyncTestRows(CADODataBase& db, int project, const Key& key, const QList<FlagState>& flags, QString* error) {
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  for (const FlagState& s : flags) {
    if (!FindFlag(s.flag)) continue;
    if (s.ticked) {
      if (!InsertTestRows(db, project, s.flag, key, error)) return false;
    } else {
      // A grouped row stays while any flag of its group is ticked.
      bool groupTicked = false;
      const QStringList group = GroupFlags(s.flag);
      for (const FlagState& o : flags)
        if (o.ticked && group.contains(o.flag, Qt::CaseInsensitive)) groupTicked = true;
      if (!groupTicked && !DeleteTestRows(db, project, s.flag, key, error)) return false;
    }
  }
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool KeyTaken(CADODataBase& db, int project, const Key& key, const Key* except) {
  if (except && except->SameAs(key)) return false;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from ShiYang where %1").arg(keyCondition()), keyParams(project, key))) return true;
  return rs.GetFieldValue(0).toLongLong() > 0;
}

QStringList SpecimenKeyedTables(CADODataBase& db) {
  QStringList out;
  for (const QString& t : db.GetTableNames()) {
    const QString table = keyedTable(db, t);
    if (table.isEmpty() || table.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0) continue;
    if (!out.contains(table, Qt::CaseInsensitive)) out << table;
  }
  return out;
}

bool MoveTestRows(CADODataBase& db, int project, const Key& from, const Key& to, QString* error) {
  if (from.SameAs(to) && from.borehole == to.borehole && from.specimen == to.specimen) return true;
  // Every table keyed by the specimen, as the schema has them: a list kept
  // by hand would leave the rows of a table it forgot under the old number.
  const QStringList tables = SpecimenKeyedTables(db);
  // Rows under the new key would be merged with the moved ones: that is
  // refused. The database moves the test rows with the specimen row itself,
  // so a table whose rows went along already has none under the old key.
  if (!from.SameAs(to)) {
    for (const QString& table : tables) {
      if (countKeyedRows(db, project, table, to) != 0 && countKeyedRows(db, project, table, from) != 0) {
        setError(error, table);
        return false;
      }
    }
  }
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  for (const QString& table : tables)
    if (!run(db, QStringLiteral("update %1 set ZKBH = ?, SYBH = ? where %2").arg(q(table), keyCondition()),
             QVariantList{to.borehole, to.specimen} + keyParams(project, from), error))
      return false;
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool DeleteSpecimenTestRows(CADODataBase& db, int project, const QList<Key>& keys, QString* error) {
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  // Every table keyed by the specimen, as the schema has them (the rename's
  // list): rows of a table a hand-kept list forgot would outlive the specimen.
  const QStringList tables = SpecimenKeyedTables(db);
  for (const Key& key : keys)
    if (!deleteKeyedRows(db, project, tables, key, error)) return false;
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool DeleteSummaryRows(CADODataBase& db, int project, const QString& table, const QStringList& flags, const QList<Key>& keys,
                       QString* error) {
  QStringList tables{table};
  QStringList sets;
  for (const QString& flag : flags) {
    const FlagInfo* f = FindFlag(flag);
    if (!f) {
      setError(error, flag);
      return false;
    }
    sets << q(f->flag) + QStringLiteral(" = 0");
    for (const QString& t : f->recordTables)
      if (!tables.contains(t, Qt::CaseInsensitive)) tables << t;
  }
  if (keyedTable(db, table).isEmpty()) {
    setError(error, table);
    return false;
  }
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  const QStringList keyed = keyedTables(db, tables);
  for (const Key& key : keys) {
    if (!sets.isEmpty() &&
        !run(db, QStringLiteral("update ShiYang set %1 where %2").arg(sets.join(QStringLiteral(", ")), keyCondition()),
             keyParams(project, key), error))
      return false;
    if (!deleteKeyedRows(db, project, keyed, key, error)) return false;
  }
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

bool FillMissingSortKeys(CADODataBase& db, const QString& sortField, QString* error) {
  const QString field = sortField.trimmed().compare(QLatin1String("SNBH"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SNBH")
                                                                                                      : QStringLiteral("ZKBH");
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID, %1 as SORTKEY, ZKH, ZKV from ShiYang where ZKH is null or ZKV is null").arg(field)))
    return setError(error, rs.GetLastError()), false;
  struct Change {
    QVariant rowid;
    QString prefix;
    int number;
  };
  QList<Change> changes;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    QString prefix;
    const int number = SplitTrailingNumber(rs.GetString(QStringLiteral("SORTKEY")).trimmed(), &prefix);
    // An empty text part is kept as the grid keeps it: no value.
    const QVariant zkv = rs.GetFieldValue(QStringLiteral("ZKV"));
    if (rs.GetString(QStringLiteral("ZKH")) == prefix && !zkv.isNull() && zkv.toLongLong() == number) continue;
    changes.append({rs.GetFieldValue(QStringLiteral("RID")), prefix, number});
  }
  rs.Close();
  if (changes.isEmpty()) return true;
  Savepoint sp(db);
  if (!sp.ok()) return setError(error, db.GetLastError()), false;
  for (const Change& c : changes)
    if (!run(db, QStringLiteral("update ShiYang set ZKH = ?, ZKV = ? where rowid = ?"),
             {c.prefix.isEmpty() ? QVariant() : QVariant(c.prefix), c.number, c.rowid}, error))
      return false;
  return sp.Release() || (setError(error, db.GetLastError()), false);
}

// ---------------------------------------------------------------- Savepoint

Savepoint::Savepoint(CADODataBase& db) : m_db(db) {
  if (!m_db.InOwnedTransaction()) {
    m_transaction = std::make_unique<CADOTransaction>(m_db);
    m_bOpen = m_transaction->IsOpen();
    return;
  }
  static QAtomicInt counter;
  m_strName = QStringLiteral("specimen_sp%1").arg(counter.fetchAndAddRelaxed(1));
  m_bOpen = m_db.Execute(QStringLiteral("SAVEPOINT ") + m_strName);
}

Savepoint::~Savepoint() {
  if (!m_bOpen || m_transaction) return;  // the transaction rolls back by itself
  // Inside the owner's transaction these take no lock, and the owner ends it.
  const QString error = m_db.GetLastError();
  const int code = m_db.GetLastErrorCode();
  m_db.Execute(QStringLiteral("ROLLBACK TO ") + m_strName);
  m_db.Execute(QStringLiteral("RELEASE ") + m_strName);
  m_db.SetLastError(error, code);
}

bool Savepoint::Release() {
  if (!m_bOpen) return false;
  if (m_transaction) {
    m_bOpen = false;
    return m_transaction->Commit();
  }
  m_bOpen = !m_db.Execute(QStringLiteral("RELEASE ") + m_strName);
  return !m_bOpen;
}

}  // namespace specimen
