#pragma once
// What the stored-result rules of the collapsibility and expansive-soil
// tests share: a specimen's rows of a table read inside the storing
// transaction (values by column name in upper case, the row id under
// "ROWID"), the same rows as they stood before the round being settled, and
// a pane line said once the transaction has ended.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "peda/formview/StoredResults.h"

namespace physforms {
class ResultStore;
}

namespace settledrows {

using Row = QVariantMap;

// The specimen's rows of `table` (its key ANDed with `more`, bound to
// `moreParams`) in the order `order`. False after store.Fail.
bool Read(physforms::ResultStore& store, const QString& table, const storedresults::SpecimenKey& key, const QString& more,
          const QVariantList& moreParams, const QString& order, QList<Row>* rows);

// The rows `now` (as Read gives them) as they stood before the changes of
// the round being settled: a row the round made is taken out, one it
// deleted or changed is put back as it was. Rows that then belong to
// another specimen, or that `keep` refuses, are left out; the order is
// `now`'s, rows put back after them.
QList<Row> Before(const QList<Row>& now, const QList<storedresults::ChangedRow>& changes,
                  const storedresults::SpecimenKey& key, const std::function<bool(const Row&)>& keep = {});

// The changed rows that `keep` takes (by their values before or after).
QList<storedresults::ChangedRow> Changed(physforms::ResultStore& store, const QString& table,
                                         const storedresults::SpecimenKey& key,
                                         const std::function<bool(const Row&)>& keep = {});

// The changed rows by row id, a row changed more than once in the round as
// one change: made when the round made it, deleted when it deleted it, its
// values before the first change and after the last.
QHash<qint64, storedresults::ChangedRow> Merged(const QList<storedresults::ChangedRow>& changes);

// Whether any of `columns` moved in the changed row.
bool MovedAny(const storedresults::ChangedRow& row, const QStringList& columns);
// Whether the change stored anew a value of a header's `columns` in a row
// that stood before: a row made (ticking a test makes it empty, an import
// brings it with its results) or deleted changes no value it rests on.
bool Updated(const storedresults::ChangedRow& row, const QStringList& columns);
// Whether any of `columns` lost its value in the changed row.
bool EmptiedAny(const storedresults::ChangedRow& row, const QStringList& columns);

// A number of a row; none for an empty value.
std::optional<double> Number(const Row& row, const QString& column);

}  // namespace settledrows
