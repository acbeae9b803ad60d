#pragma once
// The record readers of the test-record tables: one generic reader fills a
// table model from the record table of its type for the chosen specimens.
// Each type differs only in its query parts (the joined tables, the filter,
// the order) and its failure message. The column values come from the SQL
// expressions of the template's columns (BLCX); they run on a read-only
// connection that permits reading only, each checked to be one expression.
// Specimens are bound as (ZKBH, SYBH) pairs. No widgets.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class CTableModel;
struct sqlite3;

// A specimen: borehole number and specimen number.
struct SpecimenKey {
  QString zkbh;
  QString sybh;
  bool operator==(const SpecimenKey& o) const { return zkbh == o.zkbh && sybh == o.sybh; }
};
using SpecimenList = QVector<SpecimenKey>;

// "ZK1 - 3": the key as the choosers show it.
QString SpecimenKeyText(const SpecimenKey& key);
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
class ReadOnlyDatabase {
 public:
  ReadOnlyDatabase() = default;
  ~ReadOnlyDatabase();
  ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
  ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
  bool Open(const QString& path);
  void Close();
  sqlite3* handle() const { return m_db; }
  QString LastError() const;

 private:
  sqlite3* m_db = nullptr;
};

// True when `expression` is exactly one value expression over the type's
// joined tables (no statement end, no second column, nothing after it).
bool CheckRecordExpression(ReadOnlyDatabase& db, const RecordTableQuery& q, const QString& expression,
                           QString* error);

// The SELECT of a type with the given column expressions: ?1 is the
// project, ?2 the specimen pairs (SpecimenListJson).
QString BuildRecordSql(const RecordTableQuery& q, const QStringList& expressions);

// Fills the model's columns for the chosen specimens: the kept columns and
// the ZKBH and SYBH columns are read (and emptied first), every column gets
// one value per row formatted to its decimals, m_nRows is set. False, with
// *error set (the type's message is RecordReadMessage), when the query
// cannot be made or opened; the model's rows are then unchanged.
bool ReadRecordTable(CTableModel* model, const QString& typeName, const SpecimenList& specimens, int projectId,
                     ReadOnlyDatabase& db, QString* error = nullptr);
QString RecordReadMessage(const QString& typeName);

// The specimens whose rows a filled model holds (its ZKBH and SYBH
// columns), each once, in row order; empty when it has neither column.
SpecimenList ModelSpecimens(const CTableModel& model);
