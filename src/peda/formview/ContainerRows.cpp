/*
 * Brings rows of container weighings into line with the calculation a test supplies, and takes
 * container masses anew from their table. SettleContainerRows picks the rows, decides through
 * ContainerRowMoved or WholeContainerRow which column counts as the edit, hands the row to recalc
 * and writes back what differs. RefreshContainerMasses writes only the container mass; the row's
 * other values wait for a settling afterwards. Both collect their updates while reading and run
 * them after the last row, so a failure during the reading writes nothing.
 */
#include "peda/formview/ContainerRows.h"

#include <QHash>
#include <cmath>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace physforms {
namespace {
using physcalc::Cell;
using physcalc::ContainerColumn;
using physcalc::ContainerRow;

// Two empty cells are equal, and an empty one differs from any value, zero included. Values closer
// than 1e-9 count as the same, so 12.3 against 12.3000000001 causes no write.
bool sameMass(const Cell& a, const Cell& b) {
  return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-9);
}
}  // namespace

// Asks whether a cell holds a value, so a stored 0 counts. Weighings with the container go first:
// a row with containerAfter and before, but no containerBefore, is worked out from ContainerAfter.
// With none of the four it gives Other, and SettleContainerRows leaves the row alone.
ContainerColumn WholeContainerRow(const ContainerRow& row) {
  if (row.containerBefore) return ContainerColumn::ContainerBefore;
  if (row.containerAfter) return ContainerColumn::ContainerAfter;
  if (row.before) return ContainerColumn::Before;
  if (row.after) return ContainerColumn::After;
  return ContainerColumn::Other;
}

// The array runs parallel to t.fields, and its order settles ties: if the container mass and the
// soil mass before both moved, Tare is returned. The number (index 0) and the result (index 6) are
// not asked about, so a row where only these moved gives Other and keeps what it stores.
ContainerColumn ContainerRowMoved(const ContainerTable& t, const storedresults::ChangedRow& row) {
  if (row.made) return ContainerColumn::Number;
  const ContainerColumn order[] = {ContainerColumn::Number,         ContainerColumn::Tare,
                                   ContainerColumn::ContainerBefore, ContainerColumn::ContainerAfter,
                                   ContainerColumn::Before,          ContainerColumn::After};
  for (int i = 1; i < 6; ++i)
    if (row.Moved(t.fields.value(i))) return order[i];
  return ContainerColumn::Other;
}

bool SettleContainerRows(ResultStore& store, const storedresults::SpecimenKey& key, const ContainerTable& t,
                         const QString& filled, const ContainerRecalc& recalc) {
  const bool settling = storedresults::Settling() != nullptr;
  QHash<qint64, storedresults::ChangedRow> changed;
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), t.table, key))
    if (!row.deleted) changed.insert(row.rowid, row);
  if (settling && changed.isEmpty()) return true;
  QStringList columns;
  // columns[0] is the container mass: it is read for the calculation but left out of the update
  // below, so settling never alters it.
  for (int i = 1; i < 7; ++i) columns << sqlIdentifier(t.fields.value(i));
  CADORecordset rs(&store.Db());
  // The filled condition enters the SQL as text; the brackets keep an OR inside it from reaching
  // other specimens' rows.
  if (!rs.Open(QStringLiteral("select rowid, %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ? and (%3)")
                   .arg(columns.join(QLatin1Char(',')), sqlIdentifier(t.table), filled),
               key.params()))
    return store.Fail(rs.GetLastError(), t.table);
  QList<QPair<QString, QVariantList>> updates;
  const QString set = QStringLiteral("update %1 set %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ? where rowid = ?")
                          .arg(sqlIdentifier(t.table), columns[1], columns[2], columns[3], columns[4], columns[5]);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    const auto it = changed.constFind(rowid);
    if (settling && it == changed.constEnd()) continue;
    ContainerRow stored;
    Cell* cells[6] = {&stored.tare, &stored.containerBefore, &stored.containerAfter,
                      &stored.before, &stored.after,        &stored.result};
    for (int i = 0; i < 6; ++i) *cells[i] = physcalc::cellFromVariant(rs.GetFieldValue(i + 1));
    ContainerColumn edited = settling ? ContainerRowMoved(t, *it) : ContainerColumn::Number;
    // A container chosen or applied anew: the row is worked out whole. A
    // result stored other than its soil masses give was typed over them: it
    // stands (until a mass of the row is stored again).
    const bool whole = edited == ContainerColumn::Number || edited == ContainerColumn::Tare;
    if (whole) edited = WholeContainerRow(stored);
    // whole is tested first because under a compute command the iterator may be at the end and
    // must not be read. In a round, if only a mass moves in a row with a typed 26, the calculated
    // value replaces the 26; if the result itself moved to 26, it stays where the soil masses give
    // something else.
    const bool resultStored = whole || it->Moved(t.fields.value(6));
    const bool typedOver = resultStored && stored.result && stored.before && stored.after &&
                           !sameMass(recalc(stored, ContainerColumn::Before).result, stored.result);
    if (edited == ContainerColumn::Other) continue;
    ContainerRow now = recalc(stored, edited);
    if (typedOver) now.result = stored.result;
    if (sameMass(now.containerBefore, stored.containerBefore) && sameMass(now.containerAfter, stored.containerAfter) &&
        sameMass(now.before, stored.before) && sameMass(now.after, stored.after) &&
        sameMass(now.result, stored.result))
      continue;
    updates.append({set,
                    {physcalc::variantFromCell(now.containerBefore), physcalc::variantFromCell(now.containerAfter),
                     physcalc::variantFromCell(now.before), physcalc::variantFromCell(now.after),
                     physcalc::variantFromCell(now.result), rowid}});
  }
  return store.Run(updates, t.table);
}

bool RefreshContainerMasses(ResultStore& store, const storedresults::SpecimenKey& key, const ContainerTable& t,
                            const ContainerMassTable& masses, QStringList* said) {
  const QString number = sqlIdentifier(t.fields.value(0)), tare = sqlIdentifier(t.fields.value(1));
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, SYXH, %1, %2 from %3 where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "trim(ifnull(%1, '')) <> '' order by SYXH, rowid")
                   .arg(number, tare, sqlIdentifier(t.table)),
               key.params()))
    return store.Fail(rs.GetLastError(), t.table);
  QList<QPair<QString, QVariantList>> updates;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString container = rs.GetString(t.fields.value(0)).trimmed();
    const QString row = RecordRowName(key.borehole, key.specimen, rs.GetString(QStringLiteral("SYXH")));
    double mass = 0.0;
    // A table that cannot be read ends the whole refresh before any update has run; a container
    // missing from it costs only its own row.
    switch (LookupMass(masses.massTable, masses.keyField, masses.massField, container, &mass)) {
      case physcalc::Lookup::Failed:
        return store.Fail(QStringLiteral("打不开%1").arg(masses.massTable), masses.massTable);
      case physcalc::Lookup::Missing:
        said->append(QStringLiteral("%1:%2盒号%3不在试验仪器配置表中,保留该次测定的盒质量")
                         .arg(masses.test, row, container));
        continue;
      case physcalc::Lookup::Found:
        break;
    }
    // Rounded before the comparison, as the row stores it: with 3 decimals 12.3456 becomes 12.346
    // and matches a stored 12.346. Unrounded, the difference of 0.0004 would bring an update and a
    // pane line on every run.
    mass = physcalc::roundHalfEven(mass, masses.decimals);
    const Cell stored = physcalc::cellFromVariant(rs.GetFieldValue(t.fields.value(1)));
    if (sameMass(stored, mass)) continue;
    updates.append({QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(sqlIdentifier(t.table), tare),
                    {mass, rs.GetFieldValue(0)}});
    said->append(QStringLiteral("%1:%2盒号%3按试验仪器配置表现在的盒质量%4g重新计算")
                     .arg(masses.test, row, container, text::formatFixed(mass, masses.decimals)));
  }
  return store.Run(updates, t.table);
}

}  // namespace physforms
