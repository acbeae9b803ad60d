/*
 * Reads every table of a database file into memory and compares two such readings in text a
 * failure message can carry. TakeStoredSnapshot keys rows by SQLite rowid and leaves out the
 * bookkeeping columns. StoredDifferences then reports changes value by value with a numeric
 * tolerance, while StoredRowsMade lists new or altered rows whole. Both name a row by the text
 * fixed when the snapshot was taken.
 */
#include "support/peda/StoredSnapshot.h"

#include <cmath>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {

// The columns that keep the bookkeeping of the writes rather than a value.
bool snapshotBookkeeping(const QString& column) {
  return column.compare(QLatin1String("ROWVER"), Qt::CaseInsensitive) == 0 ||
         column.compare(QLatin1String("SY_ID"), Qt::CaseInsensitive) == 0;
}

// Goes by the stored type, so text made of digits is no number and `out` is left untouched.
bool snapshotNumber(const QVariant& v, double* out) {
  const int type = v.typeId();
  if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Float &&
      type != QMetaType::UInt && type != QMetaType::ULongLong)
    return false;
  *out = v.toDouble();
  return true;
}

// An empty text and NULL both hold nothing.
bool snapshotEmpty(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }

bool snapshotSame(const QVariant& a, const QVariant& b) {
  // With either side empty, the two agree only if both are, so 0 against NULL is a difference.
  if (snapshotEmpty(a) || snapshotEmpty(b)) return snapshotEmpty(a) == snapshotEmpty(b);
  double x = 0, y = 0;
  // The tolerance is 1e-9 up to magnitude 1 and relative to `x` above it: at 2000 it is 2e-6. An
  // integer 1 and a double 1.0 compare as equal.
  if (snapshotNumber(a, &x) && snapshotNumber(b, &y)) return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
  return a.toString() == b.toString();
}

// Builds a name such as "ZK1-1 SYXH 2 (row 7)". The rowid is always added, so rows stay
// distinguishable in tables without specimen columns.
QString snapshotRowName(const QMap<QString, QVariant>& values, qint64 rowid) {
  QStringList parts;
  auto value = [&](const char* name) -> QString {
    // QMap keys are case-sensitive while SQLite column names are not, hence the linear search.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        return it.value().isNull() ? QString() : it.value().toString();
    return {};
  };
  const QString borehole = value("ZKBH"), specimen = value("SYBH");
  if (!borehole.isEmpty() || !specimen.isEmpty()) parts << borehole + QLatin1Char('-') + specimen;
  // The number of a row among its specimen's, where the table keeps one.
  for (const char* n : {"SYXH", "SXXH", "XH", "SYXM"})
    if (const QString v = value(n); !v.isEmpty()) parts << QLatin1String(n) + QLatin1Char(' ') + v;
  parts << QStringLiteral("(row %1)").arg(rowid);
  return parts.join(QLatin1Char(' '));
}

}  // namespace

QString StoredText(const QVariant& value) {
  if (value.isNull()) return QStringLiteral("NULL");
  double d = 0;
  if (snapshotNumber(value, &d)) return QString::number(d, 'g', 10);
  QString s = value.toString();
  // Cuts to 57 characters plus three dots, so the result never exceeds 60.
  if (s.size() > 60) s = s.left(57) + QStringLiteral("...");
  return s;
}

StoredSnapshot TakeStoredSnapshot(const QString& path) {
  StoredSnapshot shot;
  CADODataBase db;
  if (!db.OpenReadOnly(path)) {
    shot.error = db.GetLastError();
    return shot;
  }
  QStringList tables;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                                "order by name"))) {
      shot.error = rs.GetLastError();
      return shot;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) tables << rs.GetString(QStringLiteral("name"));
  }
  for (const QString& table : tables) {
    CADORecordset rs(&db);
    // `*` does not give the rowid of a table without its own key column for it, so it is selected
    // by name and always lands in column 0.
    if (!rs.Open(QStringLiteral("select rowid as SNAPSHOT_ROWID, * from \"%1\"").arg(table))) {
      shot.error = rs.GetLastError();
      return shot;
    }
    // operator[] enters the table even when it has no rows, so empty tables are part of the
    // snapshot too.
    QMap<qint64, StoredRow>& rows = shot.tables[table];
    for (int r = 0; r < rs.GetRecordCount(); ++r) {
      StoredRow row;
      qint64 rowid = 0;
      for (int c = 0; c < rs.GetFieldCount(); ++c) {
        const QString column = rs.GetFieldName(c);
        if (c == 0) {
          rowid = rs.GetValueAt(r, c).toLongLong();
          continue;
        }
        if (snapshotBookkeeping(column)) continue;
        row.values.insert(column, rs.GetValueAt(r, c));
      }
      row.name = snapshotRowName(row.values, rowid);
      rows.insert(rowid, row);
    }
  }
  db.Close();
  // Set only once every table is read; an early return leaves the error text and possibly some of
  // the tables.
  shot.ok = true;
  return shot;
}

QStringList StoredDifferences(const StoredSnapshot& before, const StoredSnapshot& after) {
  QStringList lines;
  QStringList tables = before.tables.keys();
  for (const QString& t : after.tables.keys())
    if (!tables.contains(t)) tables << t;
  for (const QString& table : tables) {
    // A table absent from one side gives an empty map, so all its rows come out as made or
    // deleted.
    const QMap<qint64, StoredRow> a = before.tables.value(table), b = after.tables.value(table);
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
      // Rows are matched by rowid alone: one deleted and written again under a new rowid shows as
      // a deletion and a making, not as a change.
      if (!b.contains(it.key())) {
        lines << QStringLiteral("%1 %2: deleted").arg(table, it.value().name);
        continue;
      }
      // The later name is used, so a renamed specimen's changes appear under its new name.
      const StoredRow& now = b[it.key()];
      for (auto v = it.value().values.cbegin(); v != it.value().values.cend(); ++v)
        if (!snapshotSame(v.value(), now.values.value(v.key())))
          lines << QStringLiteral("%1 %2 %3: %4 → %5")
                       .arg(table, now.name, v.key(), StoredText(v.value()), StoredText(now.values.value(v.key())));
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it)
      if (!a.contains(it.key())) lines << QStringLiteral("%1 %2: made").arg(table, it.value().name);
  }
  return lines;
}

QStringList StoredRowsMade(const StoredSnapshot& before, const StoredSnapshot& after) {
  QStringList lines;
  for (auto t = after.tables.cbegin(); t != after.tables.cend(); ++t) {
    const QMap<qint64, StoredRow> was = before.tables.value(t.key());
    for (auto it = t.value().cbegin(); it != t.value().cend(); ++it) {
      // Plain map equality without the tolerance of snapshotSame, so even a tiny numeric change
      // lists the row. Rows deleted since `before` are not listed.
      if (was.contains(it.key()) && was[it.key()].values == it.value().values) continue;
      QStringList values;
      // Only empty values are dropped; a zero has the text "0" and stays in the line.
      for (auto v = it.value().values.cbegin(); v != it.value().values.cend(); ++v)
        if (!v.value().isNull() && !v.value().toString().isEmpty()) values << v.key() + QLatin1Char('=') + StoredText(v.value());
      lines << QStringLiteral("%1 %2: %3").arg(t.key(), it.value().name, values.join(QLatin1Char(' ')));
    }
  }
  return lines;
}
