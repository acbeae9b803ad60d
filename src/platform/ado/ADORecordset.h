#pragma once
// A scrollable, updatable set of rows read from SQL text on a connection.
// The rows are read when the recordset opens (so that statements run while
// a handler walks the rows cannot disturb the walk). A recordset whose
// columns come from one table can add, change and delete rows of that
// table; the rows are addressed by SQLite's rowid, which the recordset
// selects for itself, and reached only while they still hold the values
// read (see Update), since SQLite gives a deleted row's rowid to the next
// row inserted and another program may have changed the row meanwhile.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <string>
#include <memory>
#include <vector>

#include <QMetaType>
#include <QPair>

class CADODataBase;
struct sqlite3_stmt;

// A REAL bound exactly as it was read, an infinity included (a value written
// that is not a finite number is stored as NULL, see adoBindValues): the
// condition that finds a row as it was read compares what the file holds.
struct AdoStoredReal {
  double value = 0;
};
Q_DECLARE_METATYPE(AdoStoredReal)

// The rows a recordset has read, kept compact: numbers inline, texts as
// UTF-8 in one buffer, turned into QVariant only when read. Values written
// by edits are kept as QVariant.
class CADORowStore {
 public:
  void Reset(int columns);
  void AppendFromStatement(sqlite3_stmt* stmt, int firstColumn);
  void AppendRow(const std::vector<QVariant>& values);
  QVariant Value(size_t row, int column) const;
  void SetValue(size_t row, int column, const QVariant& v);
  void EraseRow(size_t row);
  size_t RowCount() const { return m_nColumns ? m_cells.size() / static_cast<size_t>(m_nColumns) : 0; }

 private:
  enum : quint8 { Null, Integer, Real, Text, Blob, Variant };
  struct Cell {
    quint8 type = Null;
    quint32 len = 0;
    union {
      qint64 i;
      double d;
      quint64 off;
    };
  };
  int m_nColumns = 0;
  std::vector<Cell> m_cells;
  std::string m_arena;
  std::vector<QVariant> m_variants;
};

class CADORecordset {
 public:
  enum EditMode { editNone, editInProgress, editAdd };

  CADORecordset() = default;
  explicit CADORecordset(CADODataBase* db) : m_pDb(db) {}
  ~CADORecordset() = default;
  CADORecordset(const CADORecordset&) = default;  // a clone: same rows, own position
  CADORecordset& operator=(const CADORecordset&) = default;

  void SetDatabase(CADODataBase* db) { m_pDb = db; }
  CADODataBase* GetDatabase() const { return m_pDb; }

  // Opens on SQL text with bound parameters ("?" or ":name" placeholders in
  // order). `updateTable` names the table that AddNew/Update/Delete change;
  // empty = the one table all columns come from, when there is one.
  bool Open(const QString& sql, const QVariantList& params = {}, const QString& updateTable = {});
  bool Open(CADODataBase* db, const QString& sql, const QVariantList& params = {}, const QString& updateTable = {});
  void Close();
  bool IsOpen() const { return m_bOpen; }
  bool Requery();

  QString GetQuery() const { return m_strQuery; }
  QVariantList GetParameters() const { return m_params; }
  // The values bound at the next Requery (the same query, other values).
  void SetParameters(const QVariantList& params) { m_params = params; }
  // Reads the stored row at `row` again by its rowid (a write of this program
  // changed it, a rename moved it). The edit of that row keeps what was typed
  // and takes the re-read values elsewhere. False when the row is gone.
  bool RereadRow(int row);
  QString GetUpdateTable() const { return m_strUpdateTable; }
  bool IsUpdatable() const { return !m_strUpdateTable.isEmpty(); }
  QString GetLastError() const { return m_strLastError; }

  // Rows and position. Position is 0-based; -1 = before the first (BOF),
  // GetRecordCount() = after the last (EOF).
  int GetRecordCount() const { return static_cast<int>(m_rowids.size()); }
  bool IsBOF() const { return m_nPos < 0 || m_rowids.empty(); }
  bool IsEOF() const { return m_nPos >= GetRecordCount() || m_rowids.empty(); }
  int GetAbsolutePosition() const { return m_nPos; }
  void SetAbsolutePosition(int pos);
  void MoveFirst() { SetAbsolutePosition(0); }
  void MoveLast() { SetAbsolutePosition(GetRecordCount() - 1); }
  void MoveNext() { SetAbsolutePosition(m_nPos + 1); }
  void MovePrevious() { SetAbsolutePosition(m_nPos - 1); }
  // The table row a result row stands for (its rowid; 0 when the recordset
  // is not updatable): it names the row again after a requery.
  qint64 GetRowIdAt(int row) const { return row >= 0 && row < GetRecordCount() ? m_rowids[static_cast<size_t>(row)] : 0; }
  // The version of that row as read (0 when its table keeps none).
  qint64 GetRowVersionAt(int row) const {
    return row >= 0 && row < GetRecordCount() ? m_versions[static_cast<size_t>(row)].version : 0;
  }
  // Whether the updated table keeps a row version.
  bool HasRowVersion() const { return m_bVersioned; }
  // Bookmarks stay valid across deletes of other rows.
  qint64 GetBookmark() const;
  bool SetBookmark(qint64 bookmark);

  // Columns.
  int GetFieldCount() const { return static_cast<int>(m_columns.size()); }
  QString GetFieldName(int index) const;
  int GetFieldIndex(const QString& name) const;  // -1 when missing; case-insensitive
  QStringList GetFieldNames() const;
  // The table and column a result column comes from (empty for expressions).
  QString GetFieldTable(int index) const;

  // Values of the current row (the edit buffer while editing). An invalid
  // field or no current row gives an invalid QVariant and false.
  QVariant GetFieldValue(int index) const;
  QVariant GetFieldValue(const QString& name) const;
  bool GetFieldValue(const QString& name, QString& out) const;
  bool GetFieldValue(const QString& name, int& out) const;
  bool GetFieldValue(const QString& name, double& out) const;
  QString GetString(const QString& name, const QString& def = {}) const;
  int GetInt(const QString& name, int def = 0) const;
  double GetDouble(const QString& name, double def = 0.0) const;
  bool IsFieldNull(const QString& name) const;
  // Value of any row without moving.
  QVariant GetValueAt(int row, int column) const;

  // Editing: SetFieldValue on the current row starts an edit; AddNew starts
  // a new row; Update writes the buffer; CancelUpdate drops it.
  //
  // Update and Delete rest on the row as it was read. A table that keeps a
  // row version (kRowVersionColumn, raised by the database on every change,
  // whoever writes) is reached by its rowid, the version read and its key
  // columns; any other table by its rowid and every value read of it,
  // compared exactly (NULL, INTEGER, REAL, TEXT byte for byte, BLOB). When
  // anybody changed the row since it was read (another program, another
  // window of this one, a statement of the form's own), deleted it, or put
  // another row under its rowid, nothing is written and
  // LastFailureIsRowChanged() tells it, LastChangedColumns() naming the
  // values read that changed. A change made by this program alone (another
  // window, the form's own statements) holds the write back only when the
  // row is another row now (its key changed, or it is gone); else the write
  // goes onto the row as it now stands. Update raises the version itself and reads
  // its row back in the same transaction (what triggers made of it
  // included), so it rests its next write on its own and never refuses it.
  bool AddNew();
  bool SetFieldValue(int index, const QVariant& value);
  bool SetFieldValue(const QString& name, const QVariant& value);
  bool Update();
  void CancelUpdate();
  bool Delete();
  // The last Update or Delete failed because the row read is no longer there
  // as it was read (as against a refusal of the database).
  bool LastFailureIsRowChanged() const { return m_bRowChanged; }
  // Who changed the row of the last refusal, as far as the database tells
  // it: the version's mark names the connection that wrote it through a
  // recordset; else this program alone (no other connection committed since
  // the row was read), another program (others committed and this
  // connection wrote nothing since), or either (both wrote meanwhile).
  enum RowChangeSource { changedByOtherProgram, changedByThisProgram, changedByEither };
  RowChangeSource LastRowChangeSource() const { return m_rowChangeSource; }
  // The columns (as the table names them, in the recordset's order) whose
  // stored values differ from those read; empty when the row is gone or is
  // another row now (a key column changed: renamed, or its rowid reused).
  QStringList LastChangedColumns() const { return m_changedColumns; }
  // Sets on the current row each of `values` (column, value) that differs
  // from the row as read (numbers compared as numbers, an empty text as
  // NULL), so that a screen showing the row writes only what its user
  // changed. Returns how many it set; -1 when a column cannot be set.
  int SetChangedValues(const QList<QPair<QString, QVariant>>& values);
  EditMode GetEditMode() const { return m_editMode; }
  bool IsFieldDirty(int index) const;

  // ---- Rows shown, not stored.
  // A row laid out for typing (a step of a loading series, a specimen's
  // first determination) is shown with `values` (each column of that name
  // takes its value, the same name in a joined table too) and stored only
  // when a value is written into it: Update inserts it with those values and
  // the ones typed. Until then nothing of it is in the table: opening and
  // closing a window stores nothing, and no other window or program can
  // change or delete it. `identity` names the columns that make it the same
  // row as a stored one: a stored row alike there (another window or
  // program stored it meanwhile) takes its place when the rows are read
  // again (Requery keeps the rows shown, Open drops them), and the first
  // write of the row goes onto that stored row rather than storing it twice.
  // Delete of such a row only takes it off the screen.
  bool AppendShownRow(const QList<QPair<QString, QVariant>>& values, const QStringList& identity);
  // The rows shown make one series (a loading series' steps): the first
  // written stores the others with it, each as shown, in one transaction.
  void SetShownRowsStoredTogether(bool together) { m_bShownTogether = together; }
  bool IsShownRow(int row) const;
  // Stores the row shown `row` as it is shown, as its first written value
  // would (a command that adds to it, as a second determination after it).
  bool StoreShownRow(int row);
  // Gives the row shown `row` another value of a column it was laid out
  // with (its specimen renamed): false when it is no row shown.
  bool SetShownRowValue(int row, const QString& column, const QVariant& value);
  int ShownRowCount() const { return static_cast<int>(m_shown.size()); }

 private:
  struct Column {
    QString name;
    QString table;   // origin table (empty for expressions)
    QString origin;  // origin column
  };
  bool load();
  // Keeps a failure through the connection (code -1: the connection's current one).
  bool fail(const QString& text, int code = -1);
  bool reloadRow(int row, qint64 rowid);
  // Finds the key columns and the columns read of the updated table (once).
  void knowColumns();
  // The condition that reaches the current row as it was read ("rowid = ?
  // AND ROWVER = ? AND key IS ? …", or every column read of a table that
  // keeps no version), its values appended to `params`.
  QString rowCondition(QVariantList* params);
  // Runs an UPDATE or DELETE (`sql` ending in "WHERE ") on the current row
  // as it was read; false with the failure kept when nothing was reached.
  bool writeRow(const QString& sql, const QVariantList& values);
  // Why the current row no longer is as it was read: the columns read that
  // changed (empty when the row is gone or is another row) and who changed it.
  void findRowChange();
  // Fails the write of a row that is gone or changed, saying what changed and who changed it.
  bool failRowChanged();
  // A row shown, not stored (AppendShownRow), kept by its bookmark.
  struct ShownRow {
    QList<QPair<QString, QVariant>> values;
    QStringList identity;
  };
  void appendShown(const ShownRow& shown, qint64 bookmark);
  // The stored row alike the shown row `row` on its identity; 0 when none (-1 when unreadable).
  qint64 storedRowLike(int row);
  // Update of a row shown: onto the stored row alike it, or inserted.
  bool storeShownRow();
  // Stores the row shown `row` as it shows (`cells`), or takes the stored row alike it; false when failed.
  bool insertShownRow(int row, const std::vector<QVariant>& cells);
  QHash<qint64, ShownRow> m_shown;
  bool m_bShownTogether = false;

  CADODataBase* m_pDb = nullptr;
  bool m_bOpen = false;
  QString m_strQuery;
  QVariantList m_params;
  QString m_strRequestedTable;
  QString m_strUpdateTable;
  QString m_strLastError;

  std::vector<Column> m_columns;
  QHash<QString, int> m_index;  // lower-case name -> column
  // Rows of values and their rowids; a copy of the recordset copies them.
  CADORowStore m_values;
  std::vector<qint64> m_rowids;
  std::vector<qint64> m_bookmarks;  // stable ids
  qint64 m_nNextBookmark = 1;
  int m_nPos = -1;

  // Columns whose values read name the row (see Update); found at the first write.
  std::vector<int> m_keyColumns;
  std::vector<int> m_readColumns;  // every column read of the table, each once
  bool m_bKeysKnown = false;
  bool m_bRowChanged = false;
  RowChangeSource m_rowChangeSource = changedByOtherProgram;
  QStringList m_changedColumns;
  // The row of the last refusal is still there and still the row read (its
  // naming columns, where read, unchanged).
  bool m_bSameRow = false;
  // Each row's version as read, and how the connection stood then: the
  // other connections' commits (the data version) and its own changes.
  struct RowRead {
    qint64 version = 0;
    qint64 dataVersion = -1;
    qint64 ownChanges = 0;
  };
  std::vector<RowRead> m_versions;
  // How the connection stands now (see RowRead), `version` aside.
  RowRead connectionNow(qint64 version) const;
  bool m_bVersioned = false;

  EditMode m_editMode = editNone;
  std::vector<QVariant> m_buffer;
  std::vector<bool> m_dirty;
};

// A forward-only walk over the rows of one query, read straight from its
// statement: no row is copied, each value is read where SQLite holds it.
// For readers that look at each row once, in order, and write nothing on
// the connection meanwhile (an export, a sum over many rows); whoever moves
// back, edits, or writes while walking uses CADORecordset, which reads all
// rows first. Open prepares the statement once; Close or the destructor
// finalises it. Until the walk is past its last row or closed, it holds its
// read lock on the file (another program's write waits). A step that fails ends the walk:
// IsEOF() then holds and Failed() tells it, with the text in
// GetLastError() (kept by the connection too), so that the caller can tell
// a part from the whole result.
class CADOReader {
 public:
  // A value's storage class in the current row.
  enum Kind { kindNull, kindInteger, kindReal, kindText, kindBlob };

  CADOReader() = default;
  ~CADOReader();
  CADOReader(const CADOReader&) = delete;
  CADOReader& operator=(const CADOReader&) = delete;

  // Prepares `sql`, binds `params` ("?" placeholders in order) and steps to
  // the first row; false when the statement cannot be prepared or bound or
  // its first step fails.
  bool Open(CADODataBase* db, const QString& sql, const QVariantList& params = {});
  void Close();
  bool IsOpen() const { return m_stmt != nullptr; }
  bool IsEOF() const { return !m_bRow; }
  // Steps to the next row; false at the end and when the step fails.
  bool MoveNext();
  bool Failed() const { return m_bFailed; }
  // A step failed once the statement ran (a lock, a damaged or unreadable
  // file), as against a statement this database cannot run at all: the rows
  // walked are only part of the result.
  bool ReadFailed() const { return m_bReadFailed; }
  QString GetLastError() const { return m_strLastError; }

  int GetFieldCount() const { return static_cast<int>(m_names.size()); }
  QString GetFieldName(int index) const;
  int GetFieldIndex(const QString& name) const;  // -1 when missing; case-insensitive, the first of equal names

  // Values of the current row; an invalid field or no current row reads as NULL.
  Kind GetFieldKind(int index) const;
  // The value as CADORecordset::GetFieldValue gives it.
  QVariant GetFieldValue(int index) const;
  // An integer or real value as a number (0 for any other kind).
  double GetNumber(int index) const;
  // A text value's UTF-8 bytes, valid until the next step (empty for any other kind).
  QByteArrayView GetUtf8(int index) const;

 private:
  // Ends the walk with the failure `text` (code `code`), or the connection's last one when none is given.
  bool fail(QString text = {}, int code = 0);
  bool valid(int index) const { return m_bRow && index >= 0 && index < GetFieldCount(); }

  CADODataBase* m_pDb = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
  bool m_bRow = false;
  bool m_bDone = false;
  bool m_bFailed = false;
  bool m_bReadFailed = false;
  QString m_strLastError;
  std::vector<QString> m_names;
  QHash<QString, int> m_index;  // lower-case name -> first column of that name
  // Each value's kind in the current row, asked of SQLite at its first use (-1: not yet).
  mutable std::vector<qint8> m_kinds;
};

// A prepared statement with parameters, for statements run many times.
class CADOParameter {
 public:
  CADOParameter() = default;
  CADOParameter(QString name, QVariant value) : m_strName(std::move(name)), m_value(std::move(value)) {}
  const QString& GetName() const { return m_strName; }
  const QVariant& GetValue() const { return m_value; }
  void SetValue(const QVariant& v) { m_value = v; }

 private:
  QString m_strName;
  QVariant m_value;
};

class CADOCommand {
 public:
  CADOCommand(CADODataBase* db, const QString& sql);
  ~CADOCommand();
  CADOCommand(const CADOCommand&) = delete;
  CADOCommand& operator=(const CADOCommand&) = delete;

  bool IsValid() const { return m_stmt != nullptr; }
  void AddParameter(const CADOParameter& p) { m_params.push_back(p); }
  void SetParameters(const QVariantList& values);
  // Runs once with the current parameters; false on failure (text in GetLastError()).
  bool Execute();
  int GetRecordsAffected() const { return m_nAffected; }
  QString GetLastError() const { return m_strLastError; }
  // SQLite's result code of the last failure (see CADODataBase::IsLockCode).
  int GetLastErrorCode() const { return m_nLastErrorCode; }

 private:
  CADODataBase* m_pDb;
  struct sqlite3_stmt* m_stmt = nullptr;
  std::vector<CADOParameter> m_params;
  QString m_strLastError;
  int m_nLastErrorCode = 0;
  int m_nAffected = 0;
};

// Binds QVariant values to a prepared statement (shared by the layer).
bool adoBindValues(struct sqlite3_stmt* stmt, const QVariantList& values, QString* error);
QVariant adoColumnValue(struct sqlite3_stmt* stmt, int column);
