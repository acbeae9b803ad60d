/*
 * Turns SQL text into rows held in memory that can be read, edited and written back one at a time,
 * and also offers a forward-only reader and a prepared command over the same connection. An opened
 * query is prepared once to learn its columns and, where it can be updated, again with the row's
 * rowid and version in front; the values go to a compact store with rowids, bookmarks and versions
 * in parallel vectors. Edits gather in a buffer until Update writes them under a condition that
 * the row still stands as it was read. When that condition matches nothing, the cause is worked
 * out and the write is either repeated once or refused. Rows can also be shown without being
 * stored, and enter the table when first saved. Failures go through the connection's last error,
 * which may reword them, and are read back from there.
 */
#include "platform/ado/ADORecordset.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

#include <QRandomGenerator>

#include "platform/ado/ADODataBase.h"
#include "platform/text/Numbers.h"

namespace {
// Aliases of the columns load() puts in front of the query's own. They are read by position (0 and
// 1) and do not enter m_columns, so a caller's field index starts at the query's first column.
const char kRowidColumn[] = "__ado_rowid__";
const char kVersionColumn[] = "__ado_rowver__";
// The version a recordset writes: the change count raised, its connection's
// mark below it (bound as its one parameter: RowVersionMark()), in the same
// statement as the row's values and its as-read condition. Every other
// write marks its rows through CADODataBase::ExecuteMarked.
const char kMarkedRowVersionSet[] = "ROWVER = (((ROWVER >> 20) + 1) << 20) | ?";

// Field names are kept and looked up in this form; a map filled without it would miss names that
// differ in case.
QString lower(const QString& s) { return s.toLower(); }

// Looks for parts of the declared type, so DECIMAL(10,2) is numeric through DEC and BIGINT through
// INT, while VARCHAR(20) is not. It decides whether an empty text is stored as NULL.
bool isNumericDecl(const char* decl) {
  if (!decl) return false;
  const QString d = QString::fromLatin1(decl).toUpper();
  return d.contains(QLatin1String("INT")) || d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) ||
         d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC"));
}

// Finalizes on every way out of a function. Code that finalizes earlier must set st to null, which
// sqlite3_finalize accepts, or the statement would be finalized twice.
struct Stmt {
  sqlite3_stmt* st = nullptr;
  ~Stmt() { sqlite3_finalize(st); }
};
}  // namespace

// Binds by position, value 0 to parameter 1. The counts must agree exactly; a numbered parameter
// such as ?1 used twice in the text counts once and takes one value.
bool adoBindValues(sqlite3_stmt* stmt, const QVariantList& values, QString* error) {
  const int n = sqlite3_bind_parameter_count(stmt);
  if (values.size() != n) {
    if (error) *error = QStringLiteral("parameter count %1, values %2").arg(n).arg(values.size());
    return false;
  }
  for (int i = 0; i < n; ++i) {
    const QVariant& v = values[i];
    int rc;
    // Must come before the floating branch: that one turns a number that is not finite into NULL,
    // while this wrapper asks for the value to be bound as it is, to compare with what the file
    // holds.
    if (v.metaType() == QMetaType::fromType<AdoStoredReal>()) {
      rc = sqlite3_bind_double(stmt, i + 1, v.value<AdoStoredReal>().value);
    } else if (v.isNull() || !v.isValid()) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else if (v.typeId() == QMetaType::Bool) {
      // True is stored as -1, not 1, so SQL that tests such a column should compare with 0 rather
      // than with 1.
      rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? -1 : 0);
    } else if (text::isIntegerValue(v)) {
      rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
    } else if (text::isFloatingValue(v)) {
      const double d = v.toDouble();
      // Infinities and NaN are not stored as numbers from here: they become NULL.
      rc = text::isFiniteNumber(d) ? sqlite3_bind_double(stmt, i + 1, d) : sqlite3_bind_null(stmt, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          // SQLITE_TRANSIENT makes SQLite take its own copy; the byte array here is gone before
          // the statement is stepped.
          rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QDate: {
          // Dates are stored as ISO text such as 2024-03-05, which sorts in date order and is the
          // form sameShownValue compares with.
          const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
          rc = sqlite3_bind_text(stmt, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray t = v.toString().toUtf8();
          rc = sqlite3_bind_text(stmt, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
      }
    }
    if (rc != SQLITE_OK) {
      if (error) *error = QString::fromUtf8(sqlite3_errstr(rc));
      return false;
    }
  }
  return true;
}

// The type comes from the value in this row, not from the column's declaration, so one column can
// give different types in different rows. Integers come out as qlonglong, which findRowChange
// relies on to recognise a proper version.
QVariant adoColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                        sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column)));
    default: return QVariant();
  }
}

// ---------------------------------------------------------------------------

void CADORowStore::Reset(int columns) {
  // Fixes the width of every row that follows. The cells lie in one flat vector, row after row, so
  // the width must not change while rows are held.
  m_nColumns = columns;
  m_cells.clear();
  m_arena.clear();
  m_variants.clear();
}

// Copies the statement's current row; `first` skips the leading rowid and version columns.
// SQLite's text and blob pointers hold only until the next step, so their bytes are copied to the
// arena.
void CADORowStore::AppendFromStatement(sqlite3_stmt* st, int first) {
  for (int c = 0; c < m_nColumns; ++c) {
    Cell cell;
    const int col = c + first;
    switch (sqlite3_column_type(st, col)) {
      case SQLITE_INTEGER:
        cell.type = Integer;
        cell.i = sqlite3_column_int64(st, col);
        break;
      case SQLITE_FLOAT:
        cell.type = Real;
        cell.d = sqlite3_column_double(st, col);
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        // The type is asked before the value is fetched, since fetching a value in another form
        // may convert it in place.
        const bool text = sqlite3_column_type(st, col) == SQLITE_TEXT;
        const void* p = text ? static_cast<const void*>(sqlite3_column_text(st, col)) : sqlite3_column_blob(st, col);
        const int n = sqlite3_column_bytes(st, col);
        cell.type = text ? Text : Blob;
        // An offset and not a pointer: the arena may move when it grows, and the offset stays
        // right.
        cell.off = m_arena.size();
        cell.len = static_cast<quint32>(n);
        if (n > 0) m_arena.append(static_cast<const char*>(p), static_cast<size_t>(n));
        break;
      }
      default:
        cell.type = Null;
        cell.i = 0;
    }
    m_cells.push_back(cell);
  }
}

void CADORowStore::AppendRow(const std::vector<QVariant>& values) {
  // Taken before the resize, while it still equals the index of the row about to be added. Columns
  // beyond the given values keep a default cell.
  const size_t row = RowCount();
  m_cells.resize(m_cells.size() + static_cast<size_t>(m_nColumns));
  for (int c = 0; c < m_nColumns && c < static_cast<int>(values.size()); ++c) SetValue(row, c, values[static_cast<size_t>(c)]);
}

QVariant CADORowStore::Value(size_t row, int column) const {
  // With 5 columns, row 2, column 3 is cell 2 * 5 + 3 = 13. Neither index is checked here; callers
  // check them.
  const Cell& cell = m_cells[row * static_cast<size_t>(m_nColumns) + static_cast<size_t>(column)];
  switch (cell.type) {
    case Integer: return QVariant(static_cast<qlonglong>(cell.i));
    case Real: return QVariant(cell.d);
    case Text: return QVariant(QString::fromUtf8(m_arena.data() + cell.off, static_cast<qsizetype>(cell.len)));
    case Blob: return QVariant(QByteArray(m_arena.data() + cell.off, static_cast<qsizetype>(cell.len)));
    // For a Variant cell `off` is an index into m_variants, while for text and blobs it is a byte
    // offset into the arena.
    case Variant: return m_variants[cell.off];
    default: return QVariant();
  }
}

void CADORowStore::SetValue(size_t row, int column, const QVariant& v) {
  Cell& cell = m_cells[row * static_cast<size_t>(m_nColumns) + static_cast<size_t>(column)];
  // A cell already changed once reuses its slot, so setting the same cell repeatedly does not grow
  // m_variants.
  if (cell.type == Variant) {
    m_variants[cell.off] = v;
    return;
  }
  // The first change turns the cell into a Variant. Bytes it had in the arena stay there unused
  // until Reset, because other cells' offsets count on their place.
  cell.type = Variant;
  cell.off = m_variants.size();
  m_variants.push_back(v);
}

// Later rows move up by one, so the caller must erase the same position from the rowids, bookmarks
// and versions. Arena bytes and variants of the row stay until Reset.
void CADORowStore::EraseRow(size_t row) {
  const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(m_nColumns));
  m_cells.erase(first, first + m_nColumns);
}

// ---------------------------------------------------------------------------

bool CADORecordset::fail(const QString& text, int code) {
  // Any failure starts as an ordinary one; failRowChanged raises this flag again after calling
  // here.
  m_bRowChanged = false;
  m_strLastError = text;
  if (m_pDb) {
    // A negative code means the caller has none, and the connection's current one is taken. Such a
    // caller must not have run anything else on the connection since the failure.
    if (code < 0) code = m_pDb->handle() ? sqlite3_errcode(m_pDb->handle()) : 0;
    m_pDb->SetLastError(text, code);
    // Read back because the connection may have put the text in its own words, naming the files
    // concerned.
    m_strLastError = m_pDb->GetLastError();
  }
  return false;
}

// The connection is kept as a plain pointer and used again by later reads and writes, so it must
// outlive the recordset's use.
bool CADORecordset::Open(CADODataBase* db, const QString& sql, const QVariantList& params, const QString& updateTable) {
  m_pDb = db;
  return Open(sql, params, updateTable);
}

bool CADORecordset::Open(const QString& sql, const QVariantList& params, const QString& updateTable) {
  // Drops the rows and any edit under way, but the connection stays, so the new query runs on it.
  Close();
  m_strQuery = sql;
  m_params = params;
  m_strRequestedTable = updateTable;
  return load();
}

// Runs the same query again and then puts back the rows that were shown without being stored. Rows
// read from the table get new bookmarks; shown rows keep theirs, so a bookmark kept by a caller
// still finds them.
bool CADORecordset::Requery() {
  if (m_strQuery.isEmpty()) return false;
  // Copies, because Open assigns to these very members through the references it is given.
  const QString sql = m_strQuery;
  const QVariantList params = m_params;
  const QString table = m_strRequestedTable;
  // The rows shown and not stored stay shown, in their order, unless a
  // stored row alike one of them is read now.
  std::vector<std::pair<qint64, ShownRow>> shown;
  // Walks the bookmarks rather than m_shown, whose hash order says nothing of the order on screen.
  for (size_t i = 0; i < m_bookmarks.size(); ++i)
    if (const auto it = m_shown.constFind(m_bookmarks[i]); it != m_shown.constEnd()) shown.emplace_back(it.key(), it.value());
  if (!Open(sql, params, table)) return false;
  for (const auto& [bookmark, row] : shown) {
    // Appended before it is compared, since storedRowLike takes the row's values from the store.
    // If it then has to go, it is the last row and can be popped from each vector.
    appendShown(row, bookmark);
    if (storedRowLike(GetRecordCount() - 1) == 0) continue;
    // Stored since (or unreadable): the row read takes its place.
    const size_t at = static_cast<size_t>(GetRecordCount() - 1);
    m_values.EraseRow(at);
    m_rowids.pop_back();
    m_bookmarks.pop_back();
    m_versions.pop_back();
    m_shown.remove(bookmark);
  }
  m_nPos = 0;
  return true;
}

// Adds a row at the end that exists in memory alone. `identity` names the columns by which a
// stored row counts as the same one; with none, no stored row is ever taken for it. The current
// position does not move.
bool CADORecordset::AppendShownRow(const QList<QPair<QString, QVariant>>& values, const QStringList& identity) {
  if (!m_bOpen) return fail(QStringLiteral("记录集未打开"));
  if (!IsUpdatable()) return fail(QStringLiteral("记录集不可更新"));
  if (m_editMode != editNone) CancelUpdate();
  appendShown({values, identity}, m_nNextBookmark++);
  return true;
}

// Values are matched to columns by name without regard to case; a name the query lacks is passed
// over, and columns not named stay empty.
void CADORecordset::appendShown(const ShownRow& shown, qint64 bookmark) {
  std::vector<QVariant> cells(static_cast<size_t>(GetFieldCount()));
  for (const auto& [name, value] : shown.values)
    for (int c = 0; c < GetFieldCount(); ++c)
      if (m_columns[static_cast<size_t>(c)].name.compare(name, Qt::CaseInsensitive) == 0) cells[static_cast<size_t>(c)] = value;
  m_values.AppendRow(cells);
  // Rowid 0 stands for no stored row yet. storeShownRow compares rowids before and after to find
  // the rows that were stored.
  m_rowids.push_back(0);
  m_bookmarks.push_back(bookmark);
  m_versions.emplace_back();
  // Being listed here under its bookmark is what makes a row a shown one; the bookmark stays right
  // when rows before it are deleted.
  m_shown.insert(bookmark, shown);
}

// Accepts positions outside the rows, so it can be asked with the BOF or EOF position.
bool CADORecordset::IsShownRow(int row) const {
  return row >= 0 && row < GetRecordCount() && m_shown.contains(m_bookmarks[static_cast<size_t>(row)]);
}

bool CADORecordset::SetShownRowValue(int row, const QString& column, const QVariant& value) {
  if (!IsShownRow(row)) return false;
  const int c = GetFieldIndex(column);
  if (c < 0) return false;
  // The value is kept in up to three places: here, so that Requery can show the row again, in the
  // store, and in the buffer when the row is being edited.
  ShownRow& shown = m_shown[m_bookmarks[static_cast<size_t>(row)]];
  for (auto& [name, v] : shown.values)
    if (name.compare(column, Qt::CaseInsensitive) == 0) v = value;
  m_values.SetValue(static_cast<size_t>(row), c, value);
  // A field the user has already typed into keeps what was typed.
  if (m_editMode != editNone && row == m_nPos && !m_dirty[static_cast<size_t>(c)]) m_buffer[static_cast<size_t>(c)] = value;
  return true;
}

// Saves a shown row without an edit by the user. The buffer is loaded with the row's own values
// and nothing marked as changed, which is the state storeShownRow expects. A row that is not a
// shown one counts as done; otherwise the row becomes the current one.
bool CADORecordset::StoreShownRow(int row) {
  if (!IsShownRow(row)) return true;
  if (m_editMode != editNone) CancelUpdate();
  m_nPos = row;
  m_editMode = editInProgress;
  m_buffer.resize(static_cast<size_t>(GetFieldCount()));
  for (int c = 0; c < GetFieldCount(); ++c) m_buffer[static_cast<size_t>(c)] = m_values.Value(static_cast<size_t>(row), c);
  m_dirty.assign(static_cast<size_t>(GetFieldCount()), false);
  if (storeShownRow()) return true;
  CancelUpdate();
  return false;
}

// Gives the rowid of a stored row with the same identity values, 0 when there is none, and -1 when
// it cannot be told: an identity column is not in the query, does not come from the updated table,
// or the read failed. Callers must keep 0 and -1 apart.
qint64 CADORecordset::storedRowLike(int row) {
  const auto it = m_shown.constFind(m_bookmarks[static_cast<size_t>(row)]);
  if (it == m_shown.constEnd() || it->identity.isEmpty()) return 0;
  QStringList conditions;
  QVariantList params;
  for (const QString& name : it->identity) {
    const int c = GetFieldIndex(name);
    if (c < 0) return -1;
    const Column& col = m_columns[static_cast<size_t>(c)];
    if (col.table.compare(m_strUpdateTable, Qt::CaseInsensitive) != 0 || col.origin.isEmpty()) return -1;
    // IS and not =, so that an identity value of NULL matches a stored NULL.
    conditions << sqlIdentifier(col.origin) + QStringLiteral(" IS ?");
    params << m_values.Value(static_cast<size_t>(row), c);
  }
  CADORecordset rs(m_pDb);
  // Where several stored rows match, the lowest rowid is taken, so repeated calls settle on the
  // same row.
  if (!rs.Open(QStringLiteral("SELECT rowid FROM ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" WHERE ") +
                   conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY rowid LIMIT 1"),
               params))
    return -1;
  return rs.IsEOF() ? 0 : rs.GetFieldValue(0).toLongLong();
}

// Inserts a shown row from `cells` and gives it its new rowid. Only the fields of the updated
// table go in; the caller provides the transaction and puts the lists back on failure.
bool CADORecordset::insertShownRow(int row, const std::vector<QVariant>& cells) {
  QHash<QString, bool> numeric;
  {
    CADORecordset info(m_pDb);
    if (info.Open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {m_strUpdateTable}))
      for (; !info.IsEOF(); info.MoveNext())
        numeric.insert(lower(info.GetString(QStringLiteral("name"))),
                       isNumericDecl(info.GetString(QStringLiteral("type")).toLatin1().constData()));
  }
  QStringList names, marks, origins;
  QVariantList values;
  for (int c = 0; c < GetFieldCount(); ++c) {
    const Column& col = m_columns[static_cast<size_t>(c)];
    if (col.table.compare(m_strUpdateTable, Qt::CaseInsensitive) != 0 || col.origin.isEmpty()) continue;
    // A query may select the same table column twice, but an INSERT may name it once: the first
    // one counts.
    if (origins.contains(col.origin, Qt::CaseInsensitive)) continue;
    if (m_bVersioned && col.origin.compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) == 0) continue;
    QVariant v = cells[static_cast<size_t>(c)];
    // Blank text in a numeric column becomes NULL, and the next line then leaves the column out.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && numeric.value(lower(col.origin))) v = QVariant();
    // Left out rather than written as NULL, so that the table's own default applies.
    if (v.isNull() || !v.isValid()) continue;
    origins << col.origin;
    names << sqlIdentifier(col.origin);
    marks << QStringLiteral("?");
    values << v;
  }
  if (m_bVersioned) {
    // A new row's version starts anywhere (see Update).
    names << QLatin1String(kRowVersionColumn);
    marks << QStringLiteral("?");
    // The count lies above bit 20 and the connection's mark below it. With a random 4 and mark 7
    // the version is (4 + 1) << 20 | 7 = 5242887.
    values << ((static_cast<qint64>(QRandomGenerator::global()->bounded(quint32(1) << 30)) + 1) << 20 |
               m_pDb->RowVersionMark());
  }
  const QString sql = QStringLiteral("INSERT INTO ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" (") +
                      names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                      QLatin1Char(')');
  if (!m_pDb->Execute(sql, values)) return fail(m_pDb->GetLastError());
  // Must be read before any other insert on the connection. The changed rowid also tells
  // storeShownRow to read this row back.
  m_rowids[static_cast<size_t>(row)] = m_pDb->GetLastInsertId();
  m_shown.remove(m_bookmarks[static_cast<size_t>(row)]);
  return true;
}

// Saves the current shown row. It expects the edit to be open with the buffer holding the whole
// row, and either inserts it or, when an equal row has been stored meanwhile, updates that one
// with what was typed.
bool CADORecordset::storeShownRow() {
  const int row = m_nPos;
  // As they stand before the store: what comes back when it fails.
  const QHash<qint64, ShownRow> shownBefore = m_shown;
  const std::vector<qint64> rowidsBefore = m_rowids;
  const std::vector<RowRead> versionsBefore = m_versions;
  // Found and stored in one transaction: no other program stores the row in between.
  std::optional<CADOTransaction> guard;
  // Inside a transaction of the caller no guard is made: what is written here is then kept or
  // dropped with the caller's transaction.
  if (!m_pDb->InTransaction()) {
    guard.emplace(*m_pDb);
    if (!guard->IsOpen()) return fail(m_pDb->GetLastError(), m_pDb->GetLastErrorCode());
  }
  // Undoes a failed store: the guard's transaction is rolled back and the lists again say which
  // rows are only shown. The error is taken first, so that the rollback cannot replace the one to
  // be told.
  const auto failed = [&] {
    const QString error = m_pDb->GetLastError();
    const int code = m_pDb->GetLastErrorCode();
    if (guard) guard->Rollback();
    m_shown = shownBefore;
    m_rowids = rowidsBefore;
    m_versions = versionsBefore;
    return fail(error, code);
  };
  // The other rows of a series go in with it, as they are shown, or onto
  // the stored rows alike them.
  if (m_bShownTogether)
    for (int r = 0; r < GetRecordCount(); ++r) {
      // The current row is left for last, since it alone carries typed values.
      if (r == row || !IsShownRow(r)) continue;
      const qint64 like = storedRowLike(r);
      if (like < 0) return failed();
      if (like > 0) {
        m_shown.remove(m_bookmarks[static_cast<size_t>(r)]);
        // A stored row alike takes the place of the shown one: nothing is inserted, and its values
        // are read in at the end because its rowid changed.
        m_rowids[static_cast<size_t>(r)] = like;
        continue;
      }
      std::vector<QVariant> cells(static_cast<size_t>(GetFieldCount()));
      for (int c = 0; c < GetFieldCount(); ++c) cells[static_cast<size_t>(c)] = m_values.Value(static_cast<size_t>(r), c);
      if (!insertShownRow(r, cells)) return failed();
    }
  const qint64 like = storedRowLike(row);
  if (like < 0) return failed();
  if (like > 0) {
    // Stored meanwhile by another window or program: what was typed goes
    // onto that row as it stands now.
    m_shown.remove(m_bookmarks[static_cast<size_t>(row)]);
    m_rowids[static_cast<size_t>(row)] = like;
    // The row has already left m_shown, so Update takes its ordinary path and does not come back
    // here. The reload first fetches the version and values the write will be conditioned on,
    // while the buffer keeps what was typed.
    if (!reloadRow(row, like) || !Update()) return failed();
  } else {
    // Inserted whole: the values it was shown with and those typed.
    if (!insertShownRow(row, m_buffer)) return failed();
    // What rests on the new row is worked out before the row is read back.
    if (!m_pDb->SettlePending()) return failed();
    // The typed values go to the store now, so the row shows them even if the reading back below
    // does not succeed.
    for (int c = 0; c < GetFieldCount(); ++c)
      if (m_dirty[static_cast<size_t>(c)]) m_values.SetValue(static_cast<size_t>(row), c, m_buffer[static_cast<size_t>(c)]);
  }
  // Every row stored now is read back as it stands.
  for (int r = 0; r < GetRecordCount(); ++r)
    if (m_rowids[static_cast<size_t>(r)] != rowidsBefore[static_cast<size_t>(r)]) reloadRow(r, m_rowids[static_cast<size_t>(r)]);
  // A failed Commit has already rolled back, so just the lists are put back. The edit stays open
  // and the user's input is kept.
  if (guard && !guard->Commit()) {
    const QString error = m_pDb->GetLastError();
    const int code = m_pDb->GetLastErrorCode();
    m_shown = shownBefore;
    m_rowids = rowidsBefore;
    m_versions = versionsBefore;
    return fail(error, code);
  }
  CancelUpdate();
  return true;
}

// The connection, the query, its parameters and the requested table are kept for Requery. The
// bookmark counter runs on as well, so an old bookmark cannot come to mean a different row.
void CADORecordset::Close() {
  m_bOpen = false;
  m_columns.clear();
  m_index.clear();
  m_values.Reset(0);
  m_rowids.clear();
  m_bookmarks.clear();
  m_nPos = -1;
  m_editMode = editNone;
  m_buffer.clear();
  m_dirty.clear();
  m_strUpdateTable.clear();
  m_keyColumns.clear();
  m_readColumns.clear();
  m_bKeysKnown = false;
  m_versions.clear();
  m_bVersioned = false;
  m_shown.clear();
}

// Reads the whole result into memory. The query is first prepared as written, to learn its
// columns; then load() tries to prepare it with the rowid in front. If that works the recordset
// can be updated, otherwise the first statement is run and the rows are read-only.
bool CADORecordset::load() {
  if (!m_pDb || !m_pDb->IsOpen()) return fail(QStringLiteral("数据库未连接"));
  sqlite3* db = m_pDb->handle();
  const QByteArray utf8 = m_strQuery.toUtf8();

  // First prepare as written: columns, their origins and the table to update.
  Stmt probe;
  // Empty text or a lone comment prepares without an error but yields no statement, hence the
  // second test.
  if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &probe.st, nullptr) != SQLITE_OK || !probe.st)
    return fail(QString::fromUtf8(sqlite3_errmsg(db)));
  const int ncol = sqlite3_column_count(probe.st);
  QStringList originTables;
  for (int c = 0; c < ncol; ++c) {
    Column col;
    col.name = QString::fromUtf8(sqlite3_column_name(probe.st, c));
    // Null for an expression such as count(*): its table and origin stay empty, and later code
    // takes that as not writable.
    if (const char* t = sqlite3_column_table_name(probe.st, c)) col.table = QString::fromUtf8(t);
    if (const char* o = sqlite3_column_origin_name(probe.st, c)) col.origin = QString::fromUtf8(o);
    if (!col.table.isEmpty() && !originTables.contains(col.table, Qt::CaseInsensitive)) originTables << col.table;
    m_columns.push_back(col);
    m_index.insert(lower(col.name), c);  // first of equal names wins below
  }
  // Running backwards lets the first of equal names overwrite the later ones. For ID, NAME, ID the
  // entry for id is set to 2 and ends as 0.
  for (int c = ncol - 1; c >= 0; --c) m_index.insert(lower(m_columns[static_cast<size_t>(c)].name), c);

  QString table;
  if (!m_strRequestedTable.isEmpty()) {
    // An unknown name gives an empty table, and the recordset is then read-only.
    table = m_pDb->CanonicalTableName(m_strRequestedTable);
  } else if (originTables.size() == 1) {
    // Without a requested table, a query over exactly one table updates that one; a join of
    // several stays read-only unless the caller names the table.
    table = originTables.front();
  }

  // Updatable: select the table's rowid (and its version, where it keeps
  // one) in front of the columns.
  Stmt run;
  const QByteArray tableUtf8 = table.toUtf8();
  const bool versioned =
      !table.isEmpty() && sqlite3_table_column_metadata(db, nullptr, tableUtf8.constData(), kRowVersionColumn, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
  // Just a plain SELECT is rewritten. With DISTINCT the added rowid would make every row different
  // and change the result.
  static const QRegularExpression selectRe(QStringLiteral("^\\s*select\\s+(?!distinct\\b)"), QRegularExpression::CaseInsensitiveOption);
  const auto m = selectRe.match(m_strQuery);
  if (!table.isEmpty() && m.hasMatch()) {
    // The candidates for reaching the rowid are tried in turn: the table's name, any alias found
    // behind it, and the bare word.
    QStringList rowidExprs{sqlIdentifier(table) + QStringLiteral(".rowid")};
    // An aliased table ("from ShiYang a", "ShiYang AS a") is reached through its alias.
    static const QRegularExpression keyword(
        QStringLiteral("^(where|join|inner|left|right|cross|on|order|group|having|limit|union|natural|outer)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression aliasRe(QStringLiteral("\\b") + QRegularExpression::escape(table) +
                                         QStringLiteral("\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                                     QRegularExpression::CaseInsensitiveOption);
    // In "from ShiYang a where" the word a is taken as the alias, giving a.rowid. In "from ShiYang
    // where" the word found is a keyword and is passed over.
    for (auto it = aliasRe.globalMatch(m_strQuery); it.hasNext();) {
      const QString alias = it.next().captured(1);
      if (!keyword.match(alias).hasMatch()) rowidExprs << alias + QStringLiteral(".rowid");
    }
    rowidExprs << QStringLiteral("rowid");
    // SQLite is the judge of each candidate: the first that prepares is used. A wrong guess at an
    // alias merely fails to prepare.
    for (const QString& rowidExpr : rowidExprs) {
      QString front = rowidExpr + QStringLiteral(" AS ") + QLatin1String(kRowidColumn);
      if (versioned) {
        QString versionExpr = rowidExpr;
        // Cutting off the five letters leaves the qualifier: a.rowid becomes "a." and then
        // a.ROWVER, and a bare rowid becomes a bare ROWVER.
        versionExpr.chop(5);  // "rowid"
        front += QStringLiteral(", ") + versionExpr + QLatin1String(kRowVersionColumn) + QStringLiteral(" AS ") +
                 QLatin1String(kVersionColumn);
      }
      // "select A from T" becomes SELECT "T".rowid AS __ado_rowid__, A from T. The added text
      // holds no parameter, so the caller's values keep their positions.
      const QString sql = QStringLiteral("SELECT ") + front + QStringLiteral(", ") + m_strQuery.mid(m.capturedEnd());
      const QByteArray u = sql.toUtf8();
      // The column count must be the original plus the columns added; otherwise the fixed offsets
      // used below would read the wrong values.
      if (sqlite3_prepare_v2(db, u.constData(), static_cast<int>(u.size()), &run.st, nullptr) == SQLITE_OK && run.st &&
          sqlite3_column_count(run.st) == ncol + (versioned ? 2 : 1)) {
        m_strUpdateTable = table;
        m_bVersioned = versioned;
        break;
      }
      // A statement that prepared but had the wrong number of columns is still alive here and must
      // go before the next try overwrites the pointer.
      sqlite3_finalize(run.st);
      run.st = nullptr;
    }
  }
  // How many leading columns to skip: none when read-only, the rowid, or the rowid and the
  // version.
  const int offset = m_strUpdateTable.isEmpty() ? 0 : m_bVersioned ? 2 : 1;
  sqlite3_stmt* st = offset ? run.st : probe.st;
  // Taken before the rows are read: a commit of another program between
  // the two shows as a newer data version, never as one the rows already hold.
  RowRead read;
  if (offset) read = connectionNow(0);
  if (!adoBindValues(st, m_params, &m_strLastError)) return fail(m_strLastError);

  m_values.Reset(ncol);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    m_values.AppendFromStatement(st, offset);
    // Rows of a read-only result get rowid 0, which keeps the vectors equally long.
    m_rowids.push_back(offset ? sqlite3_column_int64(st, 0) : 0);
    // The data version and change count in `read` are shared by all rows of this load; the row's
    // own version alone differs.
    read.version = m_bVersioned ? sqlite3_column_int64(st, 1) : 0;
    m_versions.push_back(read);
    m_bookmarks.push_back(m_nNextBookmark++);
  }
  if (rc != SQLITE_DONE) {
    // Told once the statements are gone, so that they hold no lock of their own.
    const QString err = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db);
    // A result broken off half-way is discarded whole. The error was taken before, since
    // finalizing can change what the connection reports.
    Close();
    sqlite3_finalize(probe.st);
    probe.st = nullptr;
    sqlite3_finalize(run.st);
    run.st = nullptr;
    return fail(err, code);
  }
  m_bOpen = true;
  m_nPos = 0;  // the first row; with no rows both BOF and EOF hold
  return true;
}

void CADORecordset::SetAbsolutePosition(int pos) {
  // Moving away drops an edit that was not saved with Update.
  if (m_editMode != editNone) CancelUpdate();
  // -1 is before the first row and the row count is after the last. With 3 rows, a position of 10
  // becomes 3, which is EOF.
  m_nPos = std::clamp(pos, -1, GetRecordCount());
}

// 0 means there is no current row.
qint64 CADORecordset::GetBookmark() const {
  if (m_nPos < 0 || m_nPos >= GetRecordCount()) return 0;
  return m_bookmarks[static_cast<size_t>(m_nPos)];
}

// Searches the rows in turn, so its cost grows with their number. If the bookmark is not found,
// the position and any open edit stay as they were.
bool CADORecordset::SetBookmark(qint64 bookmark) {
  for (size_t i = 0; i < m_bookmarks.size(); ++i)
    if (m_bookmarks[i] == bookmark) {
      SetAbsolutePosition(static_cast<int>(i));
      return true;
    }
  return false;
}

QString CADORecordset::GetFieldName(int index) const {
  return index >= 0 && index < GetFieldCount() ? m_columns[static_cast<size_t>(index)].name : QString();
}

// Gives -1 for an unknown name; the lookups by index accept that and return an empty value.
int CADORecordset::GetFieldIndex(const QString& name) const { return m_index.value(lower(name), -1); }

QStringList CADORecordset::GetFieldNames() const {
  QStringList out;
  for (const Column& c : m_columns) out << c.name;
  return out;
}

QString CADORecordset::GetFieldTable(int index) const {
  return index >= 0 && index < GetFieldCount() ? m_columns[static_cast<size_t>(index)].table : QString();
}

QVariant CADORecordset::GetFieldValue(int index) const {
  if (index < 0 || index >= GetFieldCount()) return {};
  // During an edit the buffer is what the caller sees. This comes before the check of the
  // position, because a row begun with AddNew has none yet.
  if (m_editMode != editNone) return m_buffer[static_cast<size_t>(index)];
  if (m_nPos < 0 || m_nPos >= GetRecordCount()) return {};
  return m_values.Value(static_cast<size_t>(m_nPos), index);
}

QVariant CADORecordset::GetFieldValue(const QString& name) const { return GetFieldValue(GetFieldIndex(name)); }

// A NULL gives true and an empty text, so GetString returns its default just for a missing field
// or row. The int and double forms return false on NULL and so give the default there too.
bool CADORecordset::GetFieldValue(const QString& name, QString& out) const {
  const int i = GetFieldIndex(name);
  if (i < 0 || (IsEOF() && m_editMode == editNone)) return false;
  const QVariant v = GetFieldValue(i);
  out = v.typeId() == QMetaType::Double ? text::shortestText(v.toDouble()) : v.toString();
  return true;
}

bool CADORecordset::GetFieldValue(const QString& name, int& out) const {
  const QVariant v = GetFieldValue(name);
  if (v.isNull()) return false;
  const double d = v.typeId() == QMetaType::QString ? text::parseLeadingNumber(v.toString()) : v.toDouble();
  // The fraction is cut off, not rounded: 3.9 gives 3 and -3.9 gives -3.
  out = static_cast<int>(d);
  return true;
}

bool CADORecordset::GetFieldValue(const QString& name, double& out) const {
  const QVariant v = GetFieldValue(name);
  if (v.isNull()) return false;
  // Text that is no number gives false, so GetDouble returns the caller's default for it.
  if (v.typeId() == QMetaType::QString) return text::parseNumber(v.toString(), &out);
  out = v.toDouble();
  return true;
}

QString CADORecordset::GetString(const QString& name, const QString& def) const {
  QString s;
  return GetFieldValue(name, s) ? s : def;
}

int CADORecordset::GetInt(const QString& name, int def) const {
  int v = 0;
  return GetFieldValue(name, v) ? v : def;
}

double CADORecordset::GetDouble(const QString& name, double def) const {
  double v = 0;
  return GetFieldValue(name, v) ? v : def;
}

bool CADORecordset::IsFieldNull(const QString& name) const { return GetFieldValue(name).isNull(); }

// Reads the stored rows and passes over the edit buffer, so values typed but not yet saved do not
// show here.
QVariant CADORecordset::GetValueAt(int row, int column) const {
  if (row < 0 || row >= GetRecordCount() || column < 0 || column >= GetFieldCount()) return {};
  return m_values.Value(static_cast<size_t>(row), column);
}

// The new row lives in the buffer alone until Update, and the position stays where it was, so
// CancelUpdate returns to the former row. Since just changed fields are inserted, the others take
// the table's defaults.
bool CADORecordset::AddNew() {
  if (!m_bOpen) return fail(QStringLiteral("记录集未打开"));
  if (!IsUpdatable()) return fail(QStringLiteral("记录集不可更新"));
  if (m_editMode != editNone) CancelUpdate();
  m_editMode = editAdd;
  m_buffer.assign(static_cast<size_t>(GetFieldCount()), QVariant());
  m_dirty.assign(static_cast<size_t>(GetFieldCount()), false);
  return true;
}

bool CADORecordset::SetFieldValue(int index, const QVariant& value) {
  if (index < 0 || index >= GetFieldCount()) return fail(QStringLiteral("字段不存在"));
  const Column& col = m_columns[static_cast<size_t>(index)];
  // Fields that come from a joined table or from an expression are refused: the UPDATE or INSERT
  // names a single table.
  if (!IsUpdatable() || col.table.compare(m_strUpdateTable, Qt::CaseInsensitive) != 0)
    return fail(QStringLiteral("字段 %1 不可更新").arg(col.name));
  // The first field set begins the edit with a copy of the whole row; from then on values are read
  // from that copy.
  if (m_editMode == editNone) {
    if (IsBOF() || IsEOF()) return fail(QStringLiteral("没有当前记录"));
    m_editMode = editInProgress;
    m_buffer.resize(static_cast<size_t>(GetFieldCount()));
    for (int c = 0; c < GetFieldCount(); ++c) m_buffer[static_cast<size_t>(c)] = m_values.Value(static_cast<size_t>(m_nPos), c);
    m_dirty.assign(static_cast<size_t>(GetFieldCount()), false);
  }
  m_buffer[static_cast<size_t>(index)] = value;
  // Marked even if the value equals the old one. SetChangedValues is the way to leave out fields
  // that did not change.
  m_dirty[static_cast<size_t>(index)] = true;
  return true;
}

bool CADORecordset::SetFieldValue(const QString& name, const QVariant& value) {
  const int i = GetFieldIndex(name);
  if (i < 0) return fail(QStringLiteral("字段 %1 不存在").arg(name));
  return SetFieldValue(i, value);
}

namespace {
// NULL and empty text look the same on screen and count as the same here. A text of spaces is not
// blank.
bool blank(const QVariant& v) {
  return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
// Whether a value read from the table and one taken from a form mean the same, though their types
// may differ: a stored 12.5 equals a typed "12.50".
bool sameShownValue(const QVariant& read, const QVariant& shown) {
  if (blank(read) || blank(shown)) return blank(read) && blank(shown);
  const bool readNumber = text::isIntegerValue(read) || text::isFloatingValue(read);
  const bool shownNumber = text::isIntegerValue(shown) || text::isFloatingValue(shown);
  if (readNumber || shownNumber) {
    double a = 0, b = 0;
    // The side that is text must be a number too, otherwise the two differ. The sides that are
    // numbers already are filled in below.
    if ((!readNumber && !text::parseNumber(read.toString(), &a)) ||
        (!shownNumber && !text::parseNumber(shown.toString(), &b)))
      return false;
    if (readNumber) a = read.toDouble();
    if (shownNumber) b = shown.toDouble();
    // The tolerance is relative above 1 and absolute below it: about 0.001 at a million, and 1e-9
    // for values under 1.
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
  }
  if (shown.typeId() == QMetaType::QDate) return read.toString() == shown.toDate().toString(Qt::ISODate);
  return read.toString() == shown.toString();
}
}  // namespace

// Sets just the values that differ from the row as read and returns how many, or -1 on failure.
// With 0 no edit is begun, so a following Update writes nothing. On -1, values set before the
// failing one remain in the buffer.
int CADORecordset::SetChangedValues(const QList<QPair<QString, QVariant>>& values) {
  if (IsBOF() || IsEOF()) return -1;
  int set = 0;
  for (const auto& [name, value] : values) {
    const int i = GetFieldIndex(name);
    if (i < 0) return fail(QStringLiteral("字段 %1 不存在").arg(name)), -1;
    if (sameShownValue(m_values.Value(static_cast<size_t>(m_nPos), i), value)) continue;
    if (!SetFieldValue(i, value)) return -1;
    ++set;
  }
  return set;
}

bool CADORecordset::IsFieldDirty(int index) const {
  return m_editMode != editNone && index >= 0 && index < GetFieldCount() && m_dirty[static_cast<size_t>(index)];
}

// Touches neither the stored rows nor the file. The mode goes back together with the vectors,
// because other methods index them whenever the mode is not editNone.
void CADORecordset::CancelUpdate() {
  m_editMode = editNone;
  m_buffer.clear();
  m_dirty.clear();
}

// Fetches one row by rowid into the store, together with its version. Returns false, leaving the
// store as it was, when the row is gone or the read fails.
bool CADORecordset::reloadRow(int row, qint64 rowid) {
  // Re-read the columns of the updated table, so defaults and conversions show.
  QStringList cols;
  // Maps each selected column to its field, as fields from other tables are not among those
  // selected.
  std::vector<int> which;
  for (int c = 0; c < GetFieldCount(); ++c) {
    const Column& col = m_columns[static_cast<size_t>(c)];
    if (col.table.compare(m_strUpdateTable, Qt::CaseInsensitive) == 0 && !col.origin.isEmpty()) {
      cols << sqlIdentifier(col.origin);
      which.push_back(c);
    }
  }
  // Selected last, so its index in the result is the number of entries in `which`.
  if (m_bVersioned) cols << QLatin1String(kRowVersionColumn);
  if (cols.isEmpty()) return true;
  // Taken before the row is read, so a commit in between counts as newer than the row.
  const RowRead now = connectionNow(0);
  CADORecordset rs(m_pDb);
  if (!rs.Open(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                   sqlIdentifier(m_strUpdateTable) + QStringLiteral(" WHERE rowid = ?"),
               {rowid}) ||
      rs.IsEOF())
    return false;
  for (size_t k = 0; k < which.size(); ++k)
    m_values.SetValue(static_cast<size_t>(row), which[k], rs.GetFieldValue(static_cast<int>(k)));
  RowRead& read = m_versions[static_cast<size_t>(row)];
  read = now;
  read.version = m_bVersioned ? rs.GetFieldValue(static_cast<int>(which.size())).toLongLong() : 0;
  return true;
}

// Refreshes a row during an edit: fields the user has not touched take the new values, typed ones
// stay. writeRow uses it to build its second condition from the row as it stands.
bool CADORecordset::RereadRow(int row) {
  if (!IsUpdatable() || row < 0 || row >= GetRecordCount()) return false;
  if (!reloadRow(row, m_rowids[static_cast<size_t>(row)])) return false;
  if (m_editMode == editInProgress && row == m_nPos)
    for (int c = 0; c < GetFieldCount(); ++c)
      if (!m_dirty[static_cast<size_t>(c)])
        m_buffer[static_cast<size_t>(c)] = m_values.Value(static_cast<size_t>(row), c);
  return true;
}

// Works out once per opened query which fields identify a row and which were read from the updated
// table. Close() clears the flag, so a new query asks the schema again.
void CADORecordset::knowColumns() {
  if (m_bKeysKnown) return;
  m_bKeysKnown = true;
  m_keyColumns.clear();
  m_readColumns.clear();
  // The columns by which the table finds its rows: its primary key and the columns of its indexes.
  QSet<QString> keyNames;
  CADORecordset keys(m_pDb);
  // ?1 stands twice in the text but is one parameter, so one value is passed.
  if (keys.Open(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 UNION "
                               "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii "
                               "WHERE ii.name IS NOT NULL"),
                {m_strUpdateTable}))
    for (; !keys.IsEOF(); keys.MoveNext()) keyNames.insert(lower(keys.GetFieldValue(0).toString()));
  // A column selected twice is taken once, by its first field.
  auto collect = [&](bool keysOnly, std::vector<int>* into) {
    QSet<QString> seen;
    for (int c = 0; c < GetFieldCount(); ++c) {
      const Column& col = m_columns[static_cast<size_t>(c)];
      if (col.origin.isEmpty() || col.table.compare(m_strUpdateTable, Qt::CaseInsensitive) != 0) continue;
      // The version read is compared as the version, never as a value of the row.
      if (m_bVersioned && col.origin.compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) == 0) continue;
      const QString name = lower(col.origin);
      if ((keysOnly && !keyNames.contains(name)) || seen.contains(name)) continue;
      seen.insert(name);
      into->push_back(c);
    }
  };
  collect(true, &m_keyColumns);
  collect(false, &m_readColumns);
  // Without a key column in the query all the columns read serve as the key, so that the rowid
  // does not stand alone in the condition.
  if (m_keyColumns.empty()) m_keyColumns = m_readColumns;

}

namespace {
// A value read, to be bound as the file holds it.
QVariant storedValue(const QVariant& v) {
  // An infinity bound the usual way would become NULL and not match the infinity in the file, so
  // the row would seem changed.
  if (v.typeId() == QMetaType::Double && !text::isFiniteNumber(v.toDouble()))
    return QVariant::fromValue(AdoStoredReal{v.toDouble()});
  return v;
}
// "col IS ?" compared exactly: a text column's own collation (NOCASE keys)
// would let a change of case pass. A text whose bytes were not UTF-8 was
// read with replacement characters and cannot be given back as it is: it is
// held to being a text.
QString sameAs(const QString& origin, const QVariant& read, QVariantList* params) {
  if (read.typeId() == QMetaType::QString && read.toString().contains(QChar::ReplacementCharacter))
    return QStringLiteral("typeof(") + sqlIdentifier(origin) + QStringLiteral(") = 'text'");
  *params << storedValue(read);
  // IS lets a NULL that was read match a NULL still there. One parameter goes with each such
  // condition, so the conditions must stand in the SQL in the order they were built.
  return sqlIdentifier(origin) + QStringLiteral(" IS ? COLLATE BINARY");
}
}  // namespace

// Builds the WHERE part that holds just while the row is as it was read. Its values are appended
// to `params`, after those of the SET part, which stands before it in the statement.
QString CADORecordset::rowCondition(QVariantList* params) {
  knowColumns();
  const auto row = static_cast<size_t>(m_nPos);
  QString where = QStringLiteral("rowid = ?");
  *params << m_rowids[row];
  // The version speaks for every value of the row; the key columns still
  // tell another row that took a deleted one's rowid before any change.
  if (m_bVersioned) {
    where += QStringLiteral(" AND ") + QLatin1String(kRowVersionColumn) + QStringLiteral(" = ?");
    *params << m_versions[row].version;
  }
  // With a version the key columns are enough. Without one each column read is compared, so a
  // change to a column outside the query goes unnoticed.
  for (int c : m_bVersioned ? m_keyColumns : m_readColumns)
    where += QStringLiteral(" AND ") + sameAs(m_columns[static_cast<size_t>(c)].origin, m_values.Value(row, c), params);
  return where;
}

namespace {
// The columns of `table` that name a row, so that a row whose values there
// changed is another row: the primary key, else the unique indexes, else the
// narrowest index (lower-case names).
QSet<QString> namingColumnsOf(CADODataBase* db, const QString& table) {
  QSet<QString> naming, narrowest;
  // The columns of each index by index name; the query gives one line for every column of an
  // index.
  QHash<QString, QSet<QString>> indexes;
  QSet<QString> unique;
  CADORecordset info(db);
  if (info.Open(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0"), {table}))
    for (; !info.IsEOF(); info.MoveNext()) naming.insert(info.GetFieldValue(0).toString().toLower());
  if (naming.isEmpty() &&
      info.Open(
          QStringLiteral(
              "SELECT il.name, il.\"unique\", ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii "
              "WHERE ii.name IS NOT NULL"),
          {table}))
    for (; !info.IsEOF(); info.MoveNext()) {
      const QString index = info.GetFieldValue(0).toString();
      indexes[index].insert(info.GetFieldValue(2).toString().toLower());
      if (info.GetFieldValue(1).toInt()) unique.insert(index);
    }
  // With two indexes that are not unique, (PROJECT, HOLE) and (HOLE), the result is just hole. As
  // soon as one index is unique, the narrowest is disregarded.
  for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
    if (unique.contains(it.key())) naming.unite(it.value());
    else if (narrowest.isEmpty() || it.value().size() < narrowest.size()) narrowest = it.value();
  }
  return naming.isEmpty() ? narrowest : naming;
}
}  // namespace

// Two counters that tell who wrote: the data version moves when another connection commits, and
// the total of changes moves when this connection changes rows.
CADORecordset::RowRead CADORecordset::connectionNow(qint64 version) const {
  return {version, m_pDb->DataVersion(), static_cast<qint64>(sqlite3_total_changes64(m_pDb->handle()))};
}

// Called after a write matched no row, to find what changed, who changed it, and whether it is
// still the same row. m_readColumns must be filled, which rowCondition has done by then.
void CADORecordset::findRowChange() {
  // What the file holds now under the rowid, column by column.
  m_changedColumns.clear();
  const auto row = static_cast<size_t>(m_nPos);
  const qint64 rowid = m_rowids[row];
  QStringList same;
  QVariantList params;
  // Each column is asked as a comparison and gives 1 or 0, so SQLite compares the values with the
  // same rules as the failed write.
  for (int c : m_readColumns) same << sameAs(m_columns[static_cast<size_t>(c)].origin, m_values.Value(row, c), &params);
  if (m_bVersioned) same << QLatin1String(kRowVersionColumn);
  // The rowid is bound last because the WHERE stands after the selected comparisons.
  params << rowid;
  CADORecordset now(m_pDb);
  // A row that is gone, or that cannot be read, leaves this false and is treated below as another
  // row.
  const bool there = !same.isEmpty() &&
                     now.Open(QStringLiteral("SELECT ") + same.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                  sqlIdentifier(m_strUpdateTable) + QStringLiteral(" WHERE rowid = ?"),
                              params) &&
                     !now.IsEOF();
  std::vector<int> changed;
  if (there)
    for (size_t k = 0; k < m_readColumns.size(); ++k)
      if (!now.GetFieldValue(static_cast<int>(k)).toBool()) changed.push_back(m_readColumns[k]);

  // Who changed it: the mark of the recordset that wrote the version; else
  // whether other connections committed, and this one wrote, since the read.
  const RowRead& read = m_versions[row];
  const RowRead current = connectionNow(0);
  const QVariant version =
      there && m_bVersioned ? now.GetFieldValue(static_cast<int>(m_readColumns.size())) : QVariant();
  // The low 20 bits hold the writer's mark: 5242887 & 1048575 gives 7. A row that is gone has no
  // version and gives 0, so the counters decide.
  const qint64 mark = version.toLongLong() & (CADODataBase::kRowVersionMarks - 1);
  // No program of the system writes a version that is no integer (a real,
  // a text): whoever did is another program, whatever its bits say.
  if (version.isValid() && version.typeId() != QMetaType::LongLong)
    m_rowChangeSource = changedByOtherProgram;
  else if (mark != 0)
    m_rowChangeSource = mark == m_pDb->RowVersionMark() ? changedByThisProgram : changedByOtherProgram;
  else if (current.dataVersion == read.dataVersion)
    m_rowChangeSource = changedByThisProgram;
  else
    m_rowChangeSource = current.ownChanges == read.ownChanges ? changedByOtherProgram : changedByEither;

  // A row whose naming columns changed is another row now (renamed, or deleted and its rowid reused).
  bool another = !there;
  if (!another) {
    const QSet<QString> naming = namingColumnsOf(m_pDb, m_strUpdateTable);
    for (int c : changed)
      if (naming.contains(lower(m_columns[static_cast<size_t>(c)].origin))) another = true;
  }
  // Only when this is true may writeRow repeat the write. The list of changed columns is filled in
  // the same case, and an empty list makes the message say changed or deleted.
  m_bSameRow = !another;
  if (!another)
    for (int c : changed) m_changedColumns << m_columns[static_cast<size_t>(c)].origin;
}

bool CADORecordset::failRowChanged() {
  // Indexed by m_rowChangeSource, so the order of these texts must follow the order of that
  // enumeration. The empty text stands for a change that cannot be laid to one side.
  static const QString kWho[] = {QStringLiteral("其它程序"), QStringLiteral("本程序的其它窗口"), QString()};
  const QString& who = kWho[m_rowChangeSource];
  QString text;
  if (m_changedColumns.isEmpty())
    text = who.isEmpty() ? QStringLiteral("该行已被修改或删除,没有写入")
                         : QStringLiteral("该行已被%1修改或删除,没有写入").arg(who);
  else
    text = who.isEmpty()
               ? QStringLiteral("该行的%1已被修改,没有写入").arg(m_changedColumns.join(QStringLiteral("、")))
               : QStringLiteral("该行的%1已被%2修改,没有写入").arg(m_changedColumns.join(QStringLiteral("、")), who);
  // Code 0, since SQLite itself reported no error: without it an older code could make this look
  // like a lock. fail() clears the flag, so it is set afterwards.
  fail(text, 0);
  m_bRowChanged = true;
  return false;
}

// Runs an UPDATE or DELETE whose text ends in "WHERE ", completed with the row's condition. A row
// changed by this program is read again and written once more; a second miss is refused, so there
// is no endless retry.
bool CADORecordset::writeRow(const QString& sql, const QVariantList& values) {
  QVariantList params = values;
  // Execute takes the list by reference, so it sees the values rowCondition appends while the text
  // is being built.
  if (!m_pDb->Execute(sql + rowCondition(&params), params)) return fail(m_pDb->GetLastError());
  // A condition that matches nothing is no SQL error: the statement succeeds and changes no rows.
  if (m_pDb->GetRecordsAffected() > 0) return true;
  findRowChange();
  // Changed by this program alone (another window, the form's own
  // statements, a rename it made that moved the row with its specimen) and
  // still the same row: the write goes onto the row as it now stands.
  // Another program's change is never taken so.
  if (m_rowChangeSource != changedByThisProgram || !m_bSameRow || !RereadRow(m_nPos)) return failRowChanged();
  // Started afresh from the SET values, since the values of the first condition are out of date
  // after the row was read again.
  params = values;
  if (!m_pDb->Execute(sql + rowCondition(&params), params)) return fail(m_pDb->GetLastError());
  if (m_pDb->GetRecordsAffected() > 0) return true;
  findRowChange();
  return failRowChanged();
}

// Writes the open edit. A row not yet stored goes to storeShownRow, a new one becomes an INSERT
// and an existing one a conditional UPDATE. On failure the edit stays open with the typed values,
// so the caller can try again or cancel.
bool CADORecordset::Update() {
  m_bRowChanged = false;
  if (m_editMode == editNone) return true;
  sqlite3* db = m_pDb ? m_pDb->handle() : nullptr;
  if (!db) return fail(QStringLiteral("数据库未连接"));
  if (m_editMode == editInProgress && IsShownRow(m_nPos)) return storeShownRow();

  // Declared types of the table: an empty text in a numeric column is stored as NULL.
  QHash<QString, bool> numeric;
  {
    CADORecordset info(m_pDb);
    if (info.Open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {m_strUpdateTable}))
      for (; !info.IsEOF(); info.MoveNext())
        numeric.insert(lower(info.GetString(QStringLiteral("name"))), isNumericDecl(info.GetString(QStringLiteral("type")).toLatin1().constData()));
  }
  QStringList names;
  QVariantList values;
  for (int c = 0; c < GetFieldCount(); ++c) {
    if (!m_dirty[static_cast<size_t>(c)]) continue;
    const Column& col = m_columns[static_cast<size_t>(c)];
    QVariant v = m_buffer[static_cast<size_t>(c)];
    // Spaces typed into a DOUBLE column become NULL. Unlike in insertShownRow the NULL is written,
    // so a number can be cleared.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && numeric.value(lower(col.origin))) v = QVariant();
    // When the same table column is selected twice and both fields were changed, the first field's
    // value is the one written.
    if (names.contains(col.origin, Qt::CaseInsensitive)) continue;
    // The version is the recordset's to raise, never a value to set.
    if (m_bVersioned && col.origin.compare(QLatin1String(kRowVersionColumn), Qt::CaseInsensitive) == 0) continue;
    names << col.origin;
    values << v;
  }
  // Nothing is left to write, for instance when just the version field was set. The row is read
  // again and the edit ends as saved.
  if (m_editMode == editInProgress && names.isEmpty()) {
    reloadRow(m_nPos, m_rowids[static_cast<size_t>(m_nPos)]);
    CancelUpdate();
    return true;
  }

  // The write and the reading back of its row are one transaction: no other
  // program's change can come between them and pass for this one's.
  std::optional<CADOTransaction> guard;
  // Inside a transaction already open the caller decides about the commit, and `commit` below then
  // has nothing to do.
  if (!m_pDb->InTransaction()) {
    guard.emplace(*m_pDb);
    if (!guard->IsOpen()) return fail(m_pDb->GetLastError(), m_pDb->GetLastErrorCode());
  }
  const auto commit = [&](int row) {
    if (!guard || guard->Commit()) return true;
    const QString error = m_pDb->GetLastError();
    const int code = m_pDb->GetLastErrorCode();
    reloadRow(row, m_rowids[static_cast<size_t>(row)]);  // as stored: nothing of the write was kept
    return fail(error, code);
  };

  if (m_editMode == editAdd) {
    if (m_bVersioned) {
      // A new row's version starts anywhere, so that it never equals that
      // of a deleted row whose rowid it takes.
      names << QLatin1String(kRowVersionColumn);
      // The random part is at most 2 to the 30th, so a new version stays near 2 to the 50th,
      // leaving ample room in 64 bits for the count to rise with each write.
      values << ((static_cast<qint64>(QRandomGenerator::global()->bounded(quint32(1) << 30)) + 1) << 20 |
                 m_pDb->RowVersionMark());
    }
    QString sql;
    // An INSERT with an empty column list is no valid SQL, so a row with no field set needs this
    // form.
    if (names.isEmpty()) {
      sql = QStringLiteral("INSERT INTO ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" DEFAULT VALUES");
    } else {
      QStringList quoted, marks;
      for (const QString& n : names) quoted << sqlIdentifier(n), marks << QStringLiteral("?");
      sql = QStringLiteral("INSERT INTO ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Nothing has been added to the lists yet, so there is nothing to take back; the guard rolls
    // back as it leaves the scope.
    if (!m_pDb->Execute(sql, values)) return fail(m_pDb->GetLastError());
    const qint64 rowid = m_pDb->GetLastInsertId();
    // The fields not set are empty here until reloadRow brings in the table's defaults.
    m_values.AppendRow(m_buffer);
    m_rowids.push_back(rowid);
    m_bookmarks.push_back(m_nNextBookmark++);
    m_versions.emplace_back();
    const int row = GetRecordCount() - 1;
    // What rests on the new row is worked out before the row is read back.
    if (!m_pDb->SettlePending()) {
      const QString error = m_pDb->GetLastError();
      const int code = m_pDb->GetLastErrorCode();
      if (guard) guard->Rollback();
      // The new row is the last one in each list. The position has not moved yet and the edit is
      // still open, so the recordset is as it was before the call.
      m_values.EraseRow(static_cast<size_t>(row));
      m_rowids.pop_back();
      m_bookmarks.pop_back();
      m_versions.pop_back();
      return fail(error, code);
    }
    // Also fetches the version just written, which the next Update of this row will compare with.
    reloadRow(row, rowid);
    if (!guard || guard->Commit()) {
      CancelUpdate();
      m_nPos = row;
      return true;
    }
    // Nothing of the row was kept: it is no row of the recordset either.
    const QString error = m_pDb->GetLastError();
    const int code = m_pDb->GetLastErrorCode();
    m_values.EraseRow(static_cast<size_t>(row));
    m_rowids.pop_back();
    m_bookmarks.pop_back();
    m_versions.pop_back();
    return fail(error, code);
  }

  // editInProgress
  QStringList sets;
  for (const QString& n : names) sets << sqlIdentifier(n) + QStringLiteral(" = ?");
  if (m_bVersioned) {
    // Raises the count and replaces the mark: 5242887 written by a connection with mark 9 becomes
    // (5 + 1) << 20 | 9 = 6291465. The mark is bound after the field values, as its place in the
    // SET list requires.
    sets << QLatin1String(kMarkedRowVersionSet);
    values << m_pDb->RowVersionMark();
  }
  if (!writeRow(QStringLiteral("UPDATE ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" SET ") +
                    sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE "),
                values))
    return false;
  // What rests on the row is worked out before the row is read back, so
  // that the recordset holds it as it will be stored.
  if (!m_pDb->SettlePending()) {
    const QString error = m_pDb->GetLastError();
    const int code = m_pDb->GetLastErrorCode();
    if (guard) guard->Rollback();
    // After the guard's rollback the row is read as it is stored; what the user typed is still in
    // the buffer.
    reloadRow(m_nPos, m_rowids[static_cast<size_t>(m_nPos)]);
    return fail(error, code);
  }
  for (int c = 0; c < GetFieldCount(); ++c)
    if (m_dirty[static_cast<size_t>(c)]) m_values.SetValue(static_cast<size_t>(m_nPos), c, m_buffer[static_cast<size_t>(c)]);
  // Without this the store would keep the version from before the write, and the next Update would
  // take its own change for a foreign one.
  reloadRow(m_nPos, m_rowids[static_cast<size_t>(m_nPos)]);
  if (!commit(m_nPos)) return false;
  CancelUpdate();
  return true;
}

// Deletes under the same condition as an update, so a row another program changed is refused. A
// row begun with AddNew is just dropped.
bool CADORecordset::Delete() {
  m_bRowChanged = false;
  if (!IsUpdatable()) return fail(QStringLiteral("记录集不可更新"));
  if (m_editMode == editAdd) {
    CancelUpdate();
    return true;
  }
  CancelUpdate();
  if (IsBOF() || IsEOF()) return fail(QStringLiteral("没有当前记录"));
  // A row only shown goes from the screen: nothing of it was stored.
  if (!IsShownRow(m_nPos) &&
      !writeRow(QStringLiteral("DELETE FROM ") + sqlIdentifier(m_strUpdateTable) + QStringLiteral(" WHERE "), {}))
    return false;
  // The position number stays, so the following row becomes the current one, or EOF after the
  // last. A loop that deletes must not also move on.
  const auto at = static_cast<size_t>(m_nPos);
  m_shown.remove(m_bookmarks[at]);
  m_values.EraseRow(at);
  m_rowids.erase(m_rowids.begin() + static_cast<std::ptrdiff_t>(at));
  m_bookmarks.erase(m_bookmarks.begin() + static_cast<std::ptrdiff_t>(at));
  m_versions.erase(m_versions.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

// ---------------------------------------------------------------------------

CADOReader::~CADOReader() { Close(); }

// Finalizing ends the statement's read of the file, so a reader not walked to its end should be
// closed soon. The failure flags stay as they are and can be asked afterwards.
void CADOReader::Close() {
  sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  m_bRow = m_bDone = false;
  m_names.clear();
  m_index.clear();
  m_kinds.clear();
}

// The statement is finalised before the failure is kept, so that it holds
// no lock of its own while a lock is named.
bool CADOReader::fail(QString text, int code) {
  sqlite3* db = m_pDb && m_pDb->handle() ? m_pDb->handle() : nullptr;
  // An empty text means that the connection is to be asked. That happens before Close, since
  // finalizing may change its answer.
  if (text.isEmpty()) {
    text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("数据库未连接");
    code = db ? sqlite3_errcode(db) : 0;
  }
  Close();
  m_bFailed = true;
  m_strLastError = text;
  if (m_pDb) {
    m_pDb->SetLastError(text, code);
    m_strLastError = m_pDb->GetLastError();
  }
  return false;
}

// Already stands on the first row when it returns, so a caller reads first and moves afterwards.
// An empty result is a success without a row.
bool CADOReader::Open(CADODataBase* db, const QString& sql, const QVariantList& params) {
  Close();
  m_pDb = db;
  m_bFailed = m_bReadFailed = false;
  m_strLastError.clear();
  if (!db || !db->handle()) return fail();
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db->handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) !=
          SQLITE_OK ||
      !m_stmt)
    return fail();
  QString bindError;
  // The code is given here because SQLite's own current code need not belong to this failure, such
  // as a wrong number of values.
  if (!adoBindValues(m_stmt, params, &bindError)) return fail(bindError, SQLITE_MISMATCH);
  const int ncol = sqlite3_column_count(m_stmt);
  m_names.reserve(static_cast<size_t>(ncol));
  for (int c = 0; c < ncol; ++c) {
    m_names.push_back(QString::fromUtf8(sqlite3_column_name(m_stmt, c)));
    const QString key = lower(m_names.back());
    // The first of equal names is kept, as in a recordset.
    if (!m_index.contains(key)) m_index.insert(key, c);
  }
  m_kinds.resize(static_cast<size_t>(ncol));
  // MoveNext gives false both at the end and on an error; the failure flag tells the two apart.
  return MoveNext() || !m_bFailed;
}

// A statement stepped past its end would start again: the walk stops there.
bool CADOReader::MoveNext() {
  if (!m_stmt || m_bDone) return m_bRow = false;
  const int rc = sqlite3_step(m_stmt);
  m_bRow = rc == SQLITE_ROW;
  m_bDone = rc == SQLITE_DONE;
  // The kinds belong to one row: -1 marks them as not yet asked for the new one.
  std::fill(m_kinds.begin(), m_kinds.end(), qint8(-1));
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return m_bRow;
  // Tells a walk that broke off from a statement that could not be prepared or bound. It can be
  // set during Open too, which takes the first step.
  m_bReadFailed = true;
  return fail();
}

QString CADOReader::GetFieldName(int index) const {
  return index >= 0 && index < GetFieldCount() ? m_names[static_cast<size_t>(index)] : QString();
}

int CADOReader::GetFieldIndex(const QString& name) const { return m_index.value(lower(name), -1); }

// The kind is asked once per row and remembered, since SQLite's answer is no longer dependable
// after a value has been fetched in another form.
CADOReader::Kind CADOReader::GetFieldKind(int index) const {
  if (!valid(index)) return kindNull;
  qint8& kind = m_kinds[static_cast<size_t>(index)];
  if (kind < 0) {
    switch (sqlite3_column_type(m_stmt, index)) {
      case SQLITE_INTEGER: kind = kindInteger; break;
      case SQLITE_FLOAT: kind = kindReal; break;
      case SQLITE_TEXT: kind = kindText; break;
      case SQLITE_BLOB: kind = kindBlob; break;
      default: kind = kindNull;
    }
  }
  return static_cast<Kind>(kind);
}

QVariant CADOReader::GetFieldValue(int index) const {
  return valid(index) ? adoColumnValue(m_stmt, index) : QVariant();
}

double CADOReader::GetNumber(int index) const {
  const Kind k = GetFieldKind(index);
  // Text is not converted: a stored text "12" gives 0.0, so a caller that must tell it from a true
  // zero asks for the kind.
  return k == kindInteger || k == kindReal ? sqlite3_column_double(m_stmt, index) : 0.0;
}

// Points into SQLite's own memory without a copy, so it is valid at most until the next MoveNext
// or Close. Values that are not text give an empty view.
QByteArrayView CADOReader::GetUtf8(int index) const {
  if (GetFieldKind(index) != kindText) return {};
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
  return QByteArrayView(p, sqlite3_column_bytes(m_stmt, index));
}

// ---------------------------------------------------------------------------

CADOCommand::CADOCommand(CADODataBase* db, const QString& sql) : m_pDb(db) {
  if (!db || !db->IsOpen()) {
    m_strLastError = QStringLiteral("数据库未连接");
    return;
  }
  const QByteArray u = sql.toUtf8();
  if (sqlite3_prepare_v2(db->handle(), u.constData(), static_cast<int>(u.size()), &m_stmt, nullptr) != SQLITE_OK) {
    m_strLastError = QString::fromUtf8(sqlite3_errmsg(db->handle()));
    m_nLastErrorCode = sqlite3_errcode(db->handle());
    db->SetLastError(m_strLastError, m_nLastErrorCode);
    m_strLastError = db->GetLastError();
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
  }
}

CADOCommand::~CADOCommand() { sqlite3_finalize(m_stmt); }

// Replaces the whole list. The names stay empty, since the values are bound by position.
void CADOCommand::SetParameters(const QVariantList& values) {
  m_params.clear();
  for (const QVariant& v : values) m_params.emplace_back(QString(), v);
}

bool CADOCommand::Execute() {
  m_nAffected = 0;
  if (!m_stmt) return false;
  // Execute calls itself once inside the new transaction; with that open, the question is answered
  // with no and the statement runs below. Every early return lets the guard roll back.
  if (m_pDb->needsOwnTransaction(QString::fromUtf8(sqlite3_sql(m_stmt)))) {
    // Settled before it commits, as every write of the connection is.
    CADOTransaction transaction(*m_pDb);
    if (!transaction.IsOpen()) {
      m_strLastError = m_pDb->GetLastError();
      m_nLastErrorCode = m_pDb->GetLastErrorCode();
      return false;
    }
    if (!Execute()) return false;
    // Kept across the commit, so that the count reported is that of the command's own statement.
    const int affected = m_nAffected;
    if (!transaction.Commit()) {
      m_strLastError = m_pDb->GetLastError();
      m_nLastErrorCode = m_pDb->GetLastErrorCode();
      m_nAffected = 0;
      return false;
    }
    m_nAffected = affected;
    return true;
  }
  // False means the statement was refused, because a read snapshot holds the connection.
  if (!m_pDb->refuseWriteInSnapshot(m_stmt)) {
    m_strLastError = m_pDb->GetLastError();
    m_nLastErrorCode = m_pDb->GetLastErrorCode();
    return false;
  }
  // SQLite refuses new bindings on a statement that is still being stepped, so it is reset before
  // values are bound.
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  QVariantList values;
  for (const CADOParameter& p : m_params) values << p.GetValue();
  if (!adoBindValues(m_stmt, values, &m_strLastError)) return false;
  int rc;
  // Rows returned are passed over; the loop just drives the statement to its end.
  while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // Text and code are taken before the reset, and the reset comes before SetLastError, which
    // looks for the files that are locked.
    m_strLastError = QString::fromUtf8(sqlite3_errmsg(m_pDb->handle()));
    m_nLastErrorCode = sqlite3_errcode(m_pDb->handle());
    sqlite3_reset(m_stmt);  // holds no lock of its own while the failure is told
    m_pDb->SetLastError(m_strLastError, m_nLastErrorCode);
    m_strLastError = m_pDb->GetLastError();
    // A failure may have rolled the transaction back.
    if (!m_pDb->m_afterTransaction.empty()) m_pDb->runAfterTransaction();
    return false;
  }
  // Counts the rows the statement changed itself, not those changed by its triggers.
  m_nAffected = sqlite3_changes(m_pDb->handle());
  // Reset before any waiting work runs, so that this statement does not keep a lock while, for
  // instance, a message box is open.
  sqlite3_reset(m_stmt);
  // A RELEASE or COMMIT run as a command ends the transaction here.
  if (!m_pDb->m_afterTransaction.empty()) m_pDb->runAfterTransaction();
  return true;
}
