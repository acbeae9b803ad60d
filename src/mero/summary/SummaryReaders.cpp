/*
 * Fills a table model with a project's summary rows or fee rows, and its lookup columns with
 * values fetched by statements of their own. A reader gathers the SQL expressions of the columns
 * it needs, runs them as one SELECT and holds the rows as text. The model is changed only after
 * the last step that can fail, so a failed read leaves it as it was. Lookup maps are keyed by the
 * two specimen numbers joined with a dash; they are applied last, because they need the model's
 * row count and key cells.
 */
#include "mero/summary/SummaryReaders.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "common/SpecimenOrder.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "platform/text/Numbers.h"

namespace {

// Begins with a space and leaves the kind of join to the text before it, so "ShiYangHZ LEFT"
// followed by JOIN3 reads "ShiYangHZ LEFT JOIN ShiYang ON ...". GCSY has to be among the compared
// columns, or equal specimen numbers of another project would match too.
#define JOIN3(t, u) " JOIN " u " ON " u ".GCSY = " t ".GCSY AND " u ".ZKBH = " t ".ZKBH AND " u ".SYBH = " t ".SYBH"

// The consolidation part is joined by key: a specimen without its row reads
// empty there. A summary row whose specimen is not in the specimen table (a
// row the user added to the table and stored) is shown all the same.
const RecordTableQuery kSummaryQuery = {
    "HuiZongBiao", "ShiYangHZ",
    "ShiYangHZ LEFT" JOIN3("ShiYangHZ", "ShiYang") " LEFT" JOIN3("ShiYangHZ", "ShiYangHZ2"), "",
    "ShiYangHZ.ZKBH, ShiYangHZ.SYBH", u"土工试验汇总表数据出错!", nullptr, nullptr};
const RecordTableQuery kFeeQuery = {"ShouFeiBiao", "ShouFei", "ShouFei", "", "ShouFei.SF_SYXH", u"土工试验收费表数据出错!",
                                    nullptr, nullptr};
#undef JOIN3

// The match is exact, letter case included.
bool isKey(const CTableColumn* c, const char* key) { return c->m_strKey == QLatin1String(key); }

// A number's text as stored, with zeros added up to `decimals` places
// ("20" -> "20.00", "8.125" stays); any other text as it is.
QString atLeastDecimals(const QString& text, int decimals) {
  double value = 0;
  // Text with an exponent is left alone because added zeros would become part of the exponent:
  // "1.5e3" would turn into "1.5e30".
  if (text.isEmpty() || decimals <= 0 || text.contains(QLatin1Char('e'), Qt::CaseInsensitive) ||
      !text::parseNumber(text, &value))
    return text;
  QString out = text;
  qsizetype dot = out.indexOf(QLatin1Char('.'));
  if (dot < 0) {
    out += QLatin1Char('.');
    // The added point is now the last character. For "20" and two decimals dot is 2 and the size
    // 3, so the loop adds two zeros.
    dot = out.size() - 1;
  }
  while (out.size() - dot - 1 < decimals) out += QLatin1Char('0');
  return out;
}

// Runs `sql` with the project (and the specimens) bound and gives every
// row's values of the result columns, each formatted to its decimals. A
// number is formatted from the stored value itself, as FormatDecimals would
// from its text.
bool readRows(ReadOnlyDatabase& db, const QString& sql, int projectId, const QByteArray* specimens, const std::vector<int>& decimals,
              std::vector<QStringList>* rows, QString* error) {
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.handle(), text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK) {
    if (error) *error = db.LastError();
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_bind_int64(stmt, 1, projectId);
  // SQLITE_STATIC makes SQLite read the caller's bytes in place, so the array must stay alive and
  // unchanged until the statement is finalized.
  if (specimens) sqlite3_bind_text(stmt, 2, specimens->constData(), static_cast<int>(specimens->size()), SQLITE_STATIC);
  // There is one entry per result column, in the order of the SELECT, so the size also tells how
  // many columns to read.
  const int count = static_cast<int>(decimals.size());
  std::vector<QStringList> read;
  const bool done = db.StepRows(stmt, [&](sqlite3_stmt* row) {
    QStringList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
      const int d = decimals[static_cast<size_t>(i)];
      switch (sqlite3_column_type(row, i)) {
        case SQLITE_NULL: values << QString(); break;
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
          // Fixed notation with d places: a stored integer 5 with d = 2 gives "5.00". A negative d
          // sets no number of places, and the number falls through to be read as text.
          if (d >= 0) {
            values << QString::number(sqlite3_column_double(row, i), 'f', d);
            break;
          }
          [[fallthrough]];
        default: {
          // sqlite3_column_text has to come before sqlite3_column_bytes: the first call converts a
          // number to UTF-8 text, and the second then gives the length of that text.
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
          values << FormatDecimals(t ? QString::fromUtf8(t, sqlite3_column_bytes(row, i)) : QString(), d);
        }
      }
    }
    read.push_back(std::move(values));
  }, error);
  sqlite3_finalize(stmt);
  // Rows of a statement that failed half-way are no table.
  if (done) *rows = std::move(read);
  return done;
}

// Parameter ?1 is the project and, with specimens, ?2 a JSON array of number pairs. That form also
// names ShiYang in its ORDER BY, so it needs a query whose FROM joins that table. Rows without a
// specimen sort last, since "rowid IS NULL" is 1 for them; q.order settles what is still equal.
QString selectOf(const RecordTableQuery& q, const QStringList& expressions, bool withSpecimens) {
  QStringList cols;
  // The line break before the closing bracket ends a "--" comment at the end of an expression,
  // which would otherwise swallow the bracket and the columns after it.
  for (const QString& e : expressions) cols << QStringLiteral("(") + e + QStringLiteral("\n)");
  const QString k = QString::fromLatin1(q.keyTable);
  QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + QString::fromLatin1(q.from) +
                QStringLiteral(" WHERE ") + k + QStringLiteral(".GCSY = ?1");
  if (withSpecimens)
    sql += QStringLiteral(
               " AND (%1.ZKBH, %1.SYBH) IN (SELECT value->>0, value->>1 FROM json_each(?2)) "
               "ORDER BY ShiYang.rowid IS NULL, ")
               .arg(k) +
           SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(", ");
  else
    sql += QStringLiteral(" ORDER BY ");
  return sql + QString::fromLatin1(q.order);
}

}  // namespace

QString SummaryOutdatedMessage() { return QStringLiteral("当前使用的模板已经过时,请重新生成土工试验汇总表模板"); }
QString SummaryReadMessage() { return QStringLiteral("土工试验汇总表数据出错!"); }
QString SummaryConsolidationMessage() { return QStringLiteral("土工试验汇总表(固结)数据出错!"); }
QString FeeReadMessage() { return QStringLiteral("土工试验收费表数据出错!"); }

// A key met again keeps its earlier values and gets the new one on a line of its own: "a" and then
// "b" read "a", CR LF, "b", in the order the rows arrive.
void CSpecimenValueMap::Append(const QString& key, const QString& value) {
  auto it = m_values.find(key);
  if (it == m_values.end()) m_values.insert(key, value);
  else *it += QStringLiteral("\r\n") + value;
}

// The select must give the two key parts and the value as its first three columns and end inside a
// WHERE clause, as a further condition is added to it. A select that cannot be used leaves the map
// empty and still returns true, so one bad template column does not stop the whole table. False
// means that reading the rows failed.
bool CSpecimenValueMap::Load(ReadOnlyDatabase& db, const QString& select, int projectId, int decimals, QString* error) {
  m_values.clear();
  if (!db.handle()) return true;
  // One statement that only reads, its project bound rather than spliced in.
  const QByteArray sql = (select + QStringLiteral(" and GCSY = ?")).toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  // The parameter count must be exactly one. A select with a parameter of its own gives two, and
  // one that ends in a "--" comment hides the added project condition and gives none; such a
  // statement would read rows of other projects.
  if (sqlite3_prepare_v2(db.handle(), sql.constData(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt ||
      !sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) < 3 || sqlite3_bind_parameter_count(stmt) != 1) {
    sqlite3_finalize(stmt);
    return true;
  }
  // SQLite compiles only the first statement and points tail at the rest, so anything but white
  // space there means a second statement, and the select is refused.
  for (const char* p = tail; p && *p; ++p)
    if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r') {
      sqlite3_finalize(stmt);
      return true;
    }
  sqlite3_bind_int64(stmt, 1, projectId);
  const bool done = db.StepRows(stmt, [this, decimals](sqlite3_stmt* row) {
    // A NULL value is left out before Append, so it adds no blank line to the values already held
    // for its key.
    if (sqlite3_column_type(row, 2) == SQLITE_NULL) return;
    auto text = [row](int i) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
      return t ? QString::fromUtf8(t, sqlite3_column_bytes(row, i)) : QString();
    };
    Append(text(0) + QLatin1Char('-') + text(1), FormatDecimals(text(2), decimals));
  }, error);
  sqlite3_finalize(stmt);
  // Rows read before the failure are dropped, so that a partial map is not taken for a full one.
  if (!done) m_values.clear();
  return done;
}

namespace {
// The maps of the lookup columns, by column, loaded before anything changes.
bool loadLookupMaps(const CTableModel& model, int projectId, ReadOnlyDatabase& db, QHash<int, CSpecimenValueMap>* maps,
                    QString* error) {
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const CTableColumn* col = model.Column(c);
    if (!col || col->m_nSourceTable != SourceLookup || col->m_nKept == 0) continue;
    CSpecimenValueMap& map = (*maps)[c];
    if (!map.Load(db, col->m_strSql, projectId, col->m_nDecimals, error)) {
      // When the statement was stopped rather than failing by itself, the message is replaced by
      // one made for this column.
      if (error && db.LastStop() != ReadOnlyDatabase::NotStopped) *error = StoppedStatementText(db, model, c);
      return false;
    }
  }
  return true;
}

// A KHYH column, when there is one, gives the whole key; otherwise both number columns must be
// valid, and "K1" with "3" gives "K1-3", the form Load builds. The rows run up to m_nRows, so the
// row count and the key cells must be set before the call.
void applyLookupMaps(CTableModel* model, int khyhColumn, int zkbhColumn, int sybhColumn,
                     const QHash<int, CSpecimenValueMap>& maps) {
  for (auto it = maps.constBegin(); it != maps.constEnd(); ++it) {
    CTableColumn* col = model->Column(it.key());
    for (int r = 0; r < model->m_nRows; ++r) {
      QString key;
      if (khyhColumn > 0) {
        model->Column(khyhColumn)->GetValueText(r, key);
      } else {
        QString zk, sy;
        model->Column(zkbhColumn)->GetValueText(r, zk);
        model->Column(sybhColumn)->GetValueText(r, sy);
        key = zk + QLatin1Char('-') + sy;
      }
      if (!key.isEmpty()) col->SetValueText(r, it.value().Lookup(key));
    }
  }
}
}  // namespace

bool ReadSummaryRecords(CTableModel* model, const SpecimenList& specimens, int projectId, ReadOnlyDatabase& db, QString* error) {
  const int n = model->m_nColumns;
  // A template of the older layout binds consolidation results to the main table.
  for (int c = 1; c <= n; ++c) {
    const CTableColumn* col = model->Column(c);
    if (!col || col->m_nKept != 1) continue;
    // One kept consolidation column shows the newer layout, so the columns after it need no check.
    if (col->m_nSourceTable == SourceConsolidation) break;
    const QString head = col->m_strKey.left(3).toUpper();
    if (col->m_nSourceTable == SourceSummary && (head == QLatin1String("JAV") || head == QLatin1String("JES"))) {
      if (error) *error = SummaryOutdatedMessage();
      return false;
    }
  }
  // Columns count from 1, so -1 stands for a key column that is absent or not kept.
  int khyh = -1, zkbh = -1, sybh = -1;
  ColumnReads reads(n);
  for (int c = 1; c <= n; ++c) {
    const CTableColumn* col = model->Column(c);
    if (!col) continue;
    if (col->m_nKept != 0) {
      if (isKey(col, "ZKBH")) zkbh = c;
      if (isKey(col, "SYBH")) sybh = c;
      if (isKey(col, "KHYH")) khyh = c;
    }
    // The two number columns are read even when not kept, but only kept ones are noted above as
    // lookup keys.
    const bool summary = col->m_nSourceTable == SourceSummary && (col->m_nKept == 1 || isKey(col, "ZKBH") || isKey(col, "SYBH"));
    const bool consolidation = col->m_nSourceTable == SourceConsolidation && col->m_nKept == 1;
    if (!summary && !consolidation) continue;
    // The specimen's numbers come from its specimen row; a summary row
    // without one shows those it stores itself.
    CTableColumn keyed;
    // readCol may point at keyed, which is why keyed is declared outside the condition: it has to
    // live until Add has run.
    const CTableColumn* readCol = col;
    if (summary && (isKey(col, "ZKBH") || isKey(col, "SYBH") || isKey(col, "SNBH")) &&
        !col->m_strSql.trimmed().isEmpty()) {
      keyed = *col;
      // Both texts go in through one arg call, so a "%2" inside the column's own SQL is not taken
      // for a placeholder.
      keyed.m_strSql = QStringLiteral("COALESCE((%1), ShiYangHZ.%2)").arg(col->m_strSql, col->m_strKey);
      readCol = &keyed;
    }
    QString why;
    if (!reads.Add(db, kSummaryQuery, c, *readCol, &why)) {
      if (error) *error = (consolidation ? SummaryConsolidationMessage() : SummaryReadMessage()) + QLatin1Char('\n') + why;
      return false;
    }
  }
  std::vector<QStringList> rows;
  if (!reads.expressions.isEmpty()) {
    const QByteArray json = SpecimenListJson(specimens);
    QString why;
    if (!readRows(db, selectOf(kSummaryQuery, reads.expressions, true), projectId, &json, reads.decimals, &rows, &why)) {
      if (db.LastStop() != ReadOnlyDatabase::NotStopped) why = StoppedStatementText(db, *model);
      if (error) *error = SummaryReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  // Without a usable key no lookup statement is run, and the lookup columns are filled with empty
  // text below.
  const bool lookup = (zkbh > 0 && sybh > 0) || khyh > 0;
  QHash<int, CSpecimenValueMap> maps;
  if (lookup) {
    QString why;
    if (!loadLookupMaps(*model, projectId, db, &maps, &why)) {
      if (error) *error = SummaryReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  for (int c = 1; c <= n; ++c) {
    CTableColumn* col = model->Column(c);
    col->ClearValues();
    const int r = reads.ResultOf(c);
    // Columns that were not read get an empty text per row, so each column ends up with as many
    // values as there are rows.
    for (const QStringList& row : rows) col->AddValue(r >= 0 ? row.at(r) : QString(), 0);
  }
  // Has to be set before the lookup maps are applied, as their loop runs up to this count.
  model->m_nRows = static_cast<int>(rows.size());
  if (lookup) applyLookupMaps(model, khyh, zkbh, sybh, maps);
  return true;
}

// Refills the lookup columns of a model whose rows are already in place, reading no summary rows.
// All maps are loaded first, so a failure changes no cell.
bool FillLookupColumns(CTableModel* model, int khyhColumn, int zkbhColumn, int sybhColumn, int projectId,
                       ReadOnlyDatabase& db, QString* error) {
  QHash<int, CSpecimenValueMap> maps;
  if (!loadLookupMaps(*model, projectId, db, &maps, error)) return false;
  applyLookupMaps(model, khyhColumn, zkbhColumn, sybhColumn, maps);
  return true;
}

bool ReadFeeRecords(CTableModel* model, int projectId, ReadOnlyDatabase& db, QString* error) {
  const int n = model->m_nColumns;
  ColumnReads reads(n);
  for (int c = 1; c <= n; ++c) {
    const CTableColumn* col = model->Column(c);
    if (!col || (col->m_nKept != 1 && !isKey(col, "ZKBH") && !isKey(col, "SYBH"))) continue;
    QString why;
    if (!reads.Add(db, kFeeQuery, c, *col, &why)) {
      if (error) *error = FeeReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  // A unit price shows its own digits (at least the column's decimals): the
  // amount beside it is worked from the full price.
  std::vector<int> priceDecimals(reads.decimals.size(), -1);
  for (int c = 1; c <= n; ++c) {
    const int r = reads.ResultOf(c);
    if (r < 0 || !isKey(model->Column(c), "SF_XMJJ")) continue;
    // The column's decimals move to priceDecimals, and -1 makes readRows leave the digits uncut.
    // With two decimals a price of 8.125 stays "8.125" instead of being rounded, and 20 is padded
    // to "20.00" afterwards.
    priceDecimals[static_cast<size_t>(r)] = reads.decimals[static_cast<size_t>(r)];
    reads.decimals[static_cast<size_t>(r)] = -1;
  }
  std::vector<QStringList> rows;
  if (!reads.expressions.isEmpty()) {
    QString why;
    // Read without a specimen list: the fee query covers the whole project, and its FROM does not
    // join ShiYang.
    if (!readRows(db, selectOf(kFeeQuery, reads.expressions, false), projectId, nullptr, reads.decimals, &rows, &why)) {
      if (db.LastStop() != ReadOnlyDatabase::NotStopped) why = StoppedStatementText(db, *model);
      if (error) *error = FeeReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  for (QStringList& row : rows)
    for (size_t r = 0; r < priceDecimals.size(); ++r)
      if (priceDecimals[r] >= 0)
        row[static_cast<int>(r)] = atLeastDecimals(row.at(static_cast<int>(r)), priceDecimals[r]);
  for (int c = 1; c <= n; ++c) {
    CTableColumn* col = model->Column(c);
    const int r = reads.ResultOf(c);
    if (r >= 0) col->ClearValues();
    for (const QStringList& row : rows) col->AddValue(r >= 0 ? row.at(r) : QString(), 0);
  }
  model->m_nRows = static_cast<int>(rows.size());
  return true;
}
