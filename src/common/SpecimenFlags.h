#pragma once
// The test flags of the specimen table and the test rows that follow them:
// which summary row(s) a flag creates, which flags share one summary row,
// which tables hold a specimen's test data, and the statements that keep
// them in step with the flags when a flag is ticked or unticked, when
// summary rows or specimens are deleted and when a specimen's borehole or
// specimen number changes. No widgets: the generic table form calls these
// and the tests run them on real databases.
//
// A specimen is always addressed by the pair (borehole, specimen) within a
// project; the two numbers are bound as separate values, never joined into
// one text, so "A-1"/"2" and "A"/"1-2" are two specimens. Every operation
// that writes more than one statement runs inside one savepoint: it writes
// everything or nothing, also when the caller has a transaction open.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CADODataBase;
class CADOTransaction;

namespace specimen {

struct Key {
  QString borehole;  // ZKBH
  QString specimen;  // SYBH
  bool IsComplete() const { return !borehole.trimmed().isEmpty() && !specimen.trimmed().isEmpty(); }
  // Keys compare as the database does: without case.
  bool SameAs(const Key& other) const;
};

// Flags that share one summary row.
enum class FlagGroup { None, ParticleSize, Triaxial };

struct FlagInfo {
  QString flag;          // SY_HSL …
  QString summaryTable;  // HanShuiLv …; the row(s) ticking creates
  int testKind;          // the grid kind of the test's summary form; -1 when none (SY_HSLCJT)
  FlagGroup group;
  QString rowColumn;     // ShenTou SYXM, YSDZKY CLZT: one row per value below
  QStringList rowValues;
  // The tables of the test's determinations, removed with its summary row.
  QStringList recordTables;
};

// The 21 flags in the specimen table's order.
const QList<FlagInfo>& Flags();
// The flag of a column name (any case); null for any other column.
const FlagInfo* FindFlag(const QString& column);
// The test kind of a column: the flag's, or -1 (no flag, or SY_HSLCJT).
int TestKindOfColumn(const QString& column);
// The flags of the flag's group (the flag alone outside a group).
QStringList GroupFlags(const QString& flag);
// The flags whose rows live in `table` (any case): its summary or its records.
QStringList FlagsOfTable(const QString& table);

// ---- Row counts and inserts/deletes of one specimen's test rows.
// The specimen's rows in `table`; -1 when the table cannot be read.
long CountRows(CADODataBase& db, int project, const QString& table, const Key& key);
// Creates the flag's summary row(s) of the specimen unless the table has one.
// Nothing for a column that is not a flag.
bool InsertTestRows(CADODataBase& db, int project, const QString& flag, const Key& key, QString* error = nullptr);
// Deletes the flag's summary row(s) of the specimen with the test's
// determinations. Nothing for a column that is not a flag.
bool DeleteTestRows(CADODataBase& db, int project, const QString& flag, const Key& key, QString* error = nullptr);

// The flags of one specimen row as the grid holds them: name → ticked.
struct FlagState {
  QString flag;
  bool ticked;
};
// Brings the specimen's test rows in line with its flags: a ticked flag gets
// its summary row, an unticked one loses it (a grouped row only when no flag
// of its group is ticked).
bool SyncTestRows(CADODataBase& db, int project, const Key& key, const QList<FlagState>& flags, QString* error = nullptr);
// Whether unticking `flag` deletes its summary row, given the flags of the
// row (`row`, the flag itself included): false while another flag of its
// group stays ticked.
bool UntickDeletesRow(const QString& flag, const QList<FlagState>& row);

// ---- Specimens as a whole.
// Whether another specimen of the project has this key (`except`: the
// specimen's own current key, which may match case-insensitively).
bool KeyTaken(CADODataBase& db, int project, const Key& key, const Key* except = nullptr);
// Every table of the database keyed by a specimen (columns GCSY, ZKBH and
// SYBH), read from its schema; the specimen table itself is not among them.
QStringList SpecimenKeyedTables(CADODataBase& db);
// Moves every row keyed by the specimen, in every table of
// SpecimenKeyedTables, from `from` to `to` (the specimen row itself is the
// caller's, and comes first: the database refuses a test row under a key no
// specimen has, and moves the test tables' rows along with the specimen
// row). Refused, changing nothing, when a table holds rows under both keys.
bool MoveTestRows(CADODataBase& db, int project, const Key& from, const Key& to, QString* error = nullptr);
// Deletes every row keyed by the specimens, in every table of
// SpecimenKeyedTables (not their specimen rows).
bool DeleteSpecimenTestRows(CADODataBase& db, int project, const QList<Key>& keys, QString* error = nullptr);
// Deletes summary rows of `table` for the specimens and clears `flags` in
// their specimen rows, with the tests' determinations, in one savepoint.
bool DeleteSummaryRows(CADODataBase& db, int project, const QString& table, const QStringList& flags, const QList<Key>& keys,
                       QString* error = nullptr);

// Gives every specimen of every project that lacks them its sort keys ZKH
// and ZKV, made from `sortField` (ZKBH, or SNBH when the specimens are
// ordered by lab number) as the specimen grid makes them.
bool FillMissingSortKeys(CADODataBase& db, const QString& sortField, QString* error = nullptr);

// Writes inside it stay or go together. Outside a transaction it is one:
// it begins a writing transaction (CADOTransaction), Release() commits it,
// and a commit that fails, or a scope left without Release(), rolls it back,
// so the connection is never left inside a transaction whatever another
// program holds. Inside a transaction begun by BeginTransaction it is a
// savepoint of that transaction, rolled back to unless released, and the
// owner commits. Inside a transaction whose owner it cannot see it does not
// open (the connection says why).
class Savepoint {
 public:
  explicit Savepoint(CADODataBase& db);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  bool ok() const { return m_bOpen; }
  // True when the writes are kept: committed at the outermost level.
  bool Release();

 private:
  CADODataBase& m_db;
  std::unique_ptr<CADOTransaction> m_transaction;  // the outermost level
  QString m_strName;                               // a savepoint inside an open transaction
  bool m_bOpen = false;
};

}  // namespace specimen
