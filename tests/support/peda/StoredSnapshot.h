#pragma once
// Every value a project database holds, as a later start of the program finds
// it (read through a connection of its own, so only committed writes count),
// and the values that differ between two such pictures, each named by table,
// specimen, row and column (an empty text and NULL both hold nothing). A test that asks whether some action changed
// anything stored compares two pictures whole: a result kept in a new table
// or column is looked at without a line of the test naming it. The rows'
// versions are bookkeeping of the writes, not values, and are left out.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct StoredRow {
  QString name;                     // "ZK1-1 SYXH 2 (row 7)": how the difference names the row
  QMap<QString, QVariant> values;   // column (as the table spells it) -> value
};

struct StoredSnapshot {
  // table -> rowid -> row
  QMap<QString, QMap<qint64, StoredRow>> tables;
  bool ok = false;
  QString error;
};

// The picture of the database file at `path`.
StoredSnapshot TakeStoredSnapshot(const QString& path);

// Each stored value that differs from `before` in `after`, one line each:
// "table ZK1-1 SYXH 2 (row 7) column: before → after"; a row made or deleted
// is one line naming it.
QStringList StoredDifferences(const StoredSnapshot& before, const StoredSnapshot& after);

// Every row of `after` that `before` lacks or holds otherwise, one line each
// with its values that are not NULL: what an action stored.
QStringList StoredRowsMade(const StoredSnapshot& before, const StoredSnapshot& after);

// A stored value as the lines show it: numbers to ten significant digits,
// NULL as such, long texts cut.
QString StoredText(const QVariant& value);
