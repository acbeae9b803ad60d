/*
 * Compares the row versions a grid holds with those stored now and gives the labels of the rows
 * that differ. Each stored row is struck off the held ones as it is met, so what remains at the
 * end is no longer stored under the condition. `where` must select the same rows the grid was
 * opened with, or rows outside it count as deleted.
 */
#include "peda/forms/collapse/ShownRows.h"

#include <QHash>
#include <QList>
#include <algorithm>

#include "peda/core/FormHost.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace shownrows {

bool ChangedSinceRead(const CADORecordset& shown, const QString& table, const QString& where,
                      const QVariantList& params, const QString& label, QStringList* labels) {
  labels->clear();
  if (!shown.HasRowVersion()) return true;
  QHash<qint64, qint64> held;
  QHash<qint64, QVariant> labelOf;
  const int labelColumn = shown.GetFieldIndex(label);
  for (int row = 0; row < shown.GetRecordCount(); ++row) {
    held.insert(shown.GetRowIdAt(row), shown.GetRowVersionAt(row));
    labelOf.insert(shown.GetRowIdAt(row), shown.GetValueAt(row, labelColumn));
  }
  // On a failed read the list is empty as well, so the caller must look at the return value before
  // taking an empty list for "unchanged".
  CADORecordset stored(&formHost().ProjectDb());
  if (!stored.Open(QStringLiteral("select rowid as RID, %1 as V, %2 as L from %3 where %4")
                       .arg(QLatin1String(kRowVersionColumn), sqlIdentifier(label), sqlIdentifier(table), where),
                   params))
    return false;
  QList<QVariant> changed;
  for (; !stored.IsEOF(); stored.MoveNext()) {
    const qint64 rowid = stored.GetFieldValue(QStringLiteral("RID")).toLongLong();
    const auto it = held.constFind(rowid);
    // An id the grid never held is an added row; for a changed row the label reported is the one
    // stored now.
    if (it == held.constEnd() || it.value() != stored.GetFieldValue(QStringLiteral("V")).toLongLong())
      changed.append(stored.GetFieldValue(QStringLiteral("L")));
    held.remove(rowid);
  }
  for (auto it = held.constBegin(); it != held.constEnd(); ++it) changed.append(labelOf.value(it.key()));
  std::sort(changed.begin(), changed.end(),
            [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
  // Duplicates are judged on the finished text, so labels that differ only beyond the third
  // decimal appear once.
  for (const QVariant& v : changed) {
    bool number = false;
    const double d = v.toString().toDouble(&number);
    const QString text = number ? text::formatFixedTrimmed(d, 3) : v.toString();
    if (!labels->contains(text)) labels->append(text);
  }
  return true;
}

}  // namespace shownrows
