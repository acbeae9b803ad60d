/*
 * Reads a specimen's rows into maps and works out from the round's change records how those rows
 * stood earlier. Read supplies the current rows, and Before undoes the changes on them, matching
 * by the row id that Read puts in each map. Changed narrows the change records to those a rule
 * cares about, and Merged folds them to one per row. The remaining functions answer questions
 * about a single change or row.
 */
#include "peda/forms/collapse/SettledRows.h"

#include <QSet>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace settledrows {

namespace {
const QString kSettledRowId = QStringLiteral("ROWID");

bool settledRowOfSpecimen(const Row& row, const storedresults::SpecimenKey& key) {
  if (row.isEmpty()) return false;
  return storedresults::SpecimenKey{row.value(QStringLiteral("GCSY")).toLongLong(), row.value(QStringLiteral("ZKBH")).toString(),
                                    row.value(QStringLiteral("SYBH")).toString()} == key;
}
}  // namespace

bool Read(physforms::ResultStore& store, const QString& table, const storedresults::SpecimenKey& key, const QString& more,
          const QVariantList& moreParams, const QString& order, QList<Row>* rows) {
  rows->clear();
  CADORecordset rs(&store.Db());
  // The parentheses keep an "or" inside `more` from reaching past the specimen's key.
  const QString where = more.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(more);
  if (!rs.Open(QStringLiteral("select rowid as SETTLED_ROWID, * from %1 where GCSY = ? and ZKBH = ? and SYBH = ?%2%3")
                   .arg(sqlIdentifier(table), where, order.isEmpty() ? QString() : QStringLiteral(" order by ") + order),
               key.params() + moreParams))
    return store.Fail(rs.GetLastError(), table);
  const QStringList names = rs.GetFieldNames();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Row row;
    // Field 0 is the row id selected under its own alias, so the table's columns start at 1. The
    // id goes in after them and wins over a column of the same name.
    for (int i = 1; i < names.size(); ++i) row.insert(names[i].toUpper(), rs.GetFieldValue(i));
    row.insert(kSettledRowId, rs.GetFieldValue(0));
    rows->append(row);
  }
  return true;
}

QList<Row> Before(const QList<Row>& now, const QList<storedresults::ChangedRow>& changes,
                  const storedresults::SpecimenKey& key, const std::function<bool(const Row&)>& keep) {
  QList<qint64> order;
  QHash<qint64, Row> rows;
  for (const Row& r : now) {
    const qint64 id = r.value(kSettledRowId).toLongLong();
    order.append(id);
    rows.insert(id, r);
  }
  // Undone from the last change to the first, so that a row changed twice
  // comes back as it stood before the first.
  for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
    if (it->made) {
      rows.remove(it->rowid);
      continue;
    }
    // A value changed from 10 to 12 and then to 15 goes back to 12 here, and to 10 on the next
    // pass.
    Row was = it->before;
    was.insert(kSettledRowId, it->rowid);
    // An id can have left `rows` and still stand in `order`: if row 7 was deleted and a new row
    // made as 7, undoing the making removes it and undoing the deletion puts it back. The second
    // test keeps it from being listed twice.
    if (!rows.contains(it->rowid) && !order.contains(it->rowid)) order.append(it->rowid);
    rows.insert(it->rowid, was);
  }
  QList<Row> out;
  for (qint64 id : order) {
    const auto r = rows.constFind(id);
    // Ids of rows the round made are still in `order` without a row, and are passed over here.
    if (r == rows.constEnd() || !settledRowOfSpecimen(*r, key)) continue;
    if (keep && !keep(*r)) continue;
    out.append(*r);
  }
  return out;
}

QList<storedresults::ChangedRow> Changed(physforms::ResultStore& store, const QString& table,
                                         const storedresults::SpecimenKey& key, const std::function<bool(const Row&)>& keep) {
  QList<storedresults::ChangedRow> out;
  // Either side of the change is enough, so a row that moved into or out of what `keep` selects is
  // reported too.
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), table, key))
    if (!keep || (!row.before.isEmpty() && keep(row.before)) || (!row.after.isEmpty() && keep(row.after))) out.append(row);
  return out;
}

// Needs the changes oldest first: the first one supplies `made` and `before`, later ones overwrite
// only `deleted` and `after`. A row deleted and then made again under the same id therefore ends
// as a plain change.
QHash<qint64, storedresults::ChangedRow> Merged(const QList<storedresults::ChangedRow>& changes) {
  QHash<qint64, storedresults::ChangedRow> out;
  for (const storedresults::ChangedRow& c : changes) {
    auto it = out.find(c.rowid);
    if (it == out.end()) {
      out.insert(c.rowid, c);
      continue;
    }
    // A row made and deleted again in the round left nothing behind.
    if (it->made && c.deleted) {
      out.erase(it);
      continue;
    }
    it->deleted = c.deleted;
    it->after = c.after;
  }
  return out;
}

bool MovedAny(const storedresults::ChangedRow& row, const QStringList& columns) {
  for (const QString& c : columns)
    if (row.Moved(c)) return true;
  return false;
}

bool Updated(const storedresults::ChangedRow& row, const QStringList& columns) {
  return !row.made && !row.deleted && MovedAny(row, columns);
}

bool EmptiedAny(const storedresults::ChangedRow& row, const QStringList& columns) {
  for (const QString& c : columns)
    if (row.Emptied(c)) return true;
  return false;
}

// Read stores its keys in upper case, so the name is raised to match.
std::optional<double> Number(const Row& row, const QString& column) {
  return physcalc::cellFromVariant(row.value(column.toUpper()));
}

}  // namespace settledrows
