/*
 * Remembers rows by id and row version, and later deletes them with a condition that matches a row
 * only while both still hold. Take collects the versions and TakeBack spends them in one write
 * transaction. Both rest on a single table name, so rows of two tables are not held together.
 */
#include "peda/forms/collapse/MadeRows.h"

#include <QStringList>
#include <QVariantList>

#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

void CMadeRows::Take(CADODataBase& db, const QString& table, const QList<qint64>& rowids) {
  if (rowids.isEmpty()) return;
  // Rows of an earlier table are dropped here; a further call for the same table adds to the list.
  if (m_table != table) m_rows.clear();
  m_table = table;
  for (qint64 id : rowids) {
    CADORecordset rs(&db);
    // A row gone already (another program) is not remembered.
    if (!rs.Open(QStringLiteral("select %1 from %2 where rowid = ?").arg(QLatin1String(kRowVersionColumn), table),
                 {id}) ||
        rs.IsEOF())
      continue;
    m_rows.append({id, rs.GetFieldValue(0).toLongLong()});
  }
}

bool CMadeRows::TakeBack(Keep keep) {
  // The list is emptied before the transaction starts, so a delete that fails is not tried again
  // by a later call.
  const QList<QPair<qint64, qint64>> rows = m_rows;
  m_rows.clear();
  if (rows.isEmpty()) return false;
  const QString table = m_table;
  bool deleted = false;
  physforms::WriteInTransaction(table, [&](physforms::ResultStore& store) {
    QStringList untouched;
    QVariantList params;
    for (const auto& [id, version] : rows) {
      untouched << QStringLiteral("(rowid = ? and %1 = ?)").arg(QLatin1String(kRowVersionColumn));
      params << id << version;
    }
    const QString which = untouched.join(QStringLiteral(" or "));
    if (keep == Keep::WholeSeries) {
      // A series one of whose rows was typed into (or is gone) stays whole.
      CADORecordset rs(&store.Db());
      if (!rs.Open(QStringLiteral("select count(*) from %1 where %2").arg(table, which), params))
        return store.Fail(rs.GetLastError(), table);
      // With 5 steps remembered and one typed into, the count is 4, and the transaction ends with
      // nothing deleted.
      if (rs.GetFieldValue(0).toInt() != rows.size()) return true;
    }
    const qint64 before = store.RowsWritten();
    if (!store.Run(QStringLiteral("delete from %1 where %2").arg(table, which), params)) return false;
    deleted = store.RowsWritten() > before;
    return true;
  });
  return deleted;
}
