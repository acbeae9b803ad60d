#pragma once
// The record readers of the test-record tables: one generic reader fills a
// table model from the record table of its type for the chosen specimens.
// Each type differs only in its query parts (the joined tables, the filter,
// the order) and its failure message. The column values come from the SQL
// expressions of the template's columns (BLCX); they run on a read-only
// connection that permits reading only, each checked to be one expression.
// Specimens are bound as (ZKBH, SYBH) pairs. No widgets.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "mero/core/SpecimenKey.h"

class CTableColumn;
class CTableModel;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

// "ZK1 - 3": the key as the choosers show it.
QString SpecimenKeyText(const SpecimenKey& key);
// A column of the row a statement stands on, read in single precision as
// the records show their values; none when NULL or not finite.
std::optional<float> ColumnFloat(sqlite3_stmt* stmt, int column);
// The text of a column of the row a statement stands on; empty when NULL.
QString ColumnText(sqlite3_stmt* stmt, int column);

// The chosen specimens as one JSON text of pairs, bound as one parameter.
QByteArray SpecimenListJson(const SpecimenList& list);

// The query parts of one record-table type.
struct RecordTableQuery {
  const char* typeName;      // "HanShuiLiang"
  const char* keyTable;      // the record table whose GCSY, ZKBH, SYBH select
  const char* from;          // FROM clause (joins)
  const char* filter;        // further condition, may be empty
  const char* order;         // ORDER BY list
  const char16_t* message;   // shown when the query cannot be opened
  const char* summaryTable;  // the table with the test's date and staff
  const char* headerFields;  // its date, tester, calculator, checker fields
};

// The query of a type name (exact, case-sensitive); null for others.
const RecordTableQuery* FindRecordTableQuery(const QString& typeName);

// A read-only connection on the project database on which definition and
// template expressions run: it can read, never change, attach or set pragmas.
// A template's expression can still be a query that never ends (a recursive
// one), steps that are each slow, or values of hundreds of megabytes: every
// statement runs under a budget of engine work and wall time (counted from
// its first step to its last row, whatever the program does between rows),
// no text or blob may be longer than a limit, and all the texts and blobs a
// connection hands over (one generation) have a cap; a cancel check is asked
// about ten times a second, between rows too. Past a budget or cancelled,
// the statement stops with an error. The time budget starts anew with every
// run of a statement. Column expressions wrapped by MarkColumn tell, when a
// statement stops, which column was being computed.
class ReadOnlyDatabase {
 public:
  // 0 = no limit. The engine's work is counted in virtual-machine steps.
  struct Budget {
    qint64 steps = 0;
    qint64 milliseconds = 30000;
    qint64 bytes = 128LL << 20;  // texts and blobs handed over, every statement of the connection together
    int valueBytes = 16 << 20;   // the longest text or blob an expression may make
  };
  enum StopReason { NotStopped, OverBudget, Cancelled, TooMuchData };

  ReadOnlyDatabase() = default;
  ~ReadOnlyDatabase();
  ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
  ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
  bool Open(const QString& path);
  void Close();
  sqlite3* handle() const { return m_db; }
  QString LastError() const;

  void SetBudget(const Budget& budget);
  const Budget& GetBudget() const { return m_budget; }
  // Asked about ten times a second while a statement runs (every
  // connection); true stops the statement as cancelled. Empty: never.
  static void SetCancelCheck(std::function<bool()> check);
  // The clock of the time budget and the cancel checks, in milliseconds;
  // empty: the steady clock. Tests give one that runs at their own pace.
  static void SetClock(std::function<qint64()> clock);

  // Steps `stmt` to its end, handing every row to `row`. False, with
  // *error set, when a step fails: a damaged page, an expression that
  // raises an error, a statement stopped past its budget or cancelled.
  // Whatever the rows handed over were for must then be dropped.
  bool StepRows(sqlite3_stmt* stmt, const std::function<void(sqlite3_stmt*)>& row, QString* error = nullptr);
  // Why the last statement stopped, and the marked column that was being
  // computed then (-1 when none was).
  StopReason LastStop() const { return m_stop; }
  int StoppedColumn() const { return m_stop == NotStopped ? -1 : m_nColumn; }

 private:
  static int onProgress(void* self);
  qint64 now() const;
  // The time budget and the cancel check, between engine steps or rows:
  // true (with m_stop set) when the statement must stop.
  bool mustStop();
  // Counts the texts and blobs of a row against the cap.
  bool countRow(sqlite3_stmt* stmt);
  static int onTrace(unsigned type, void* self, void*, void*);
  static void markColumn(sqlite3_context* ctx, int argc, sqlite3_value** argv);

  sqlite3* m_db = nullptr;
  Budget m_budget;
  StopReason m_stop = NotStopped;
  int m_nColumn = -1;
  qint64 m_nCalls = 0;
  qint64 m_nStartMs = 0;
  qint64 m_nLastCheckMs = 0;
  qint64 m_nBytes = 0;
  bool m_bStepping = false;
  QElapsedTimer m_clock;
};

// `expression` as a result column that marks column `column` while it is
// computed (see ReadOnlyDatabase::StoppedColumn); its values are unchanged.
QString MarkColumn(int column, const QString& expression);
// Why a statement stopped, naming the marked column, or `column` when no
// column was marked: "列[含水率(HSL_HG_HSLREC)]的表达式运行时间过长,已停止:…".
QString StoppedStatementText(const ReadOnlyDatabase& db, const CTableModel& model, int column = -1);

// Runs `sql` with ?1 the project and ?2, ?3 the specimen's ZKBH and SYBH,
// handing every row to `row`. False when the statement cannot be prepared
// or a step of it fails.
bool StepSpecimenRows(ReadOnlyDatabase& db, const QByteArray& sql, int projectId, const SpecimenKey& key,
                      const std::function<void(sqlite3_stmt*)>& row);

// True when `expression` is exactly one value expression over the type's
// joined tables (no statement end, no second column, nothing after it).
bool CheckRecordExpression(ReadOnlyDatabase& db, const RecordTableQuery& q, const QString& expression,
                           QString* error);

// The columns a table reads from a record query, in reading order: per
// model column the index of its result column (-1 when it reads none),
// the expressions marked with their columns, and their decimals.
struct ColumnReads {
  explicit ColumnReads(int columns) : bound(static_cast<size_t>(columns) + 1, -1) {}
  // Checks the column's expression against the query's tables and adds it;
  // false, with *error set, when it is not exactly one value expression.
  bool Add(ReadOnlyDatabase& db, const RecordTableQuery& q, int column, const CTableColumn& col, QString* error);
  int ResultOf(int column) const { return bound[static_cast<size_t>(column)]; }

  std::vector<int> bound;
  QStringList expressions;
  std::vector<int> decimals;
};

// The SELECT of a type with the given column expressions: ?1 is the
// project, ?2 the specimen pairs (SpecimenListJson).
QString BuildRecordSql(const RecordTableQuery& q, const QStringList& expressions);

// Fills the model's columns for the chosen specimens: the kept columns and
// the ZKBH and SYBH columns are read (and emptied first), every column gets
// one value per row formatted to its decimals, m_nRows is set. False, with
// *error set (the type's message is RecordReadMessage), when the query
// cannot be made or opened or a step of it fails (a damaged page, an
// expression that raises an error or is stopped); the model is then
// unchanged.
bool ReadRecordTable(CTableModel* model, const QString& typeName, const SpecimenList& specimens, int projectId,
                     ReadOnlyDatabase& db, QString* error = nullptr);
QString RecordReadMessage(const QString& typeName);

// The specimens whose rows a filled model holds (its ZKBH and SYBH
// columns), each once, in row order; empty when it has neither column.
SpecimenList ModelSpecimens(const CTableModel& model);
