/*
 * Carries tin rows between the data grids, the container arithmetic and the result tables. An edit
 * in a grid runs through RecalcTinRow, which reads the current row, has limitscalc recompute it,
 * posts what was found and writes the cells back. The refresh functions bring stored rows up to
 * the tin table instead, through the caller's ResultStore. TakeThreadWay settles once per specimen
 * how its plastic limit is stated. Field names come from limitscalc::tinFields, and the code here
 * relies on their order.
 */
#include "peda/forms/limits/LimitRows.h"

#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/ContainerRows.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

namespace limitsforms {

// Fills the row by position from fields 1 to 6; field 0 is the tin number and has no place in a
// ContainerRow. A column the grid lacks becomes an empty cell.
physcalc::ContainerRow TinRowAt(CDataGrid* g, limitscalc::RecordKind kind, int row) {
  if (!g || row < 0) return {};
  const QStringList f = limitscalc::tinFields(kind);
  auto at = [g, row](const QString& field) {
    return g->ColumnIndex(field) < 0 ? physcalc::Cell() : physcalc::cellFromVariant(g->Column(field).CellValue(row));
  };
  return {at(f[1]), at(f[2]), at(f[3]), at(f[4]), at(f[5]), at(f[6])};
}

// The text heads the row's messages and is also what RetractMessages is given, so both uses must
// build it the same way. A null grid or an absent column contributes empty text.
QString RowName(CDataGrid* g, limitscalc::RecordKind kind, int row) {
  auto text = [g, row](const char* field) {
    const QString name = QString::fromLatin1(field);
    return g && g->ColumnIndex(name) >= 0 ? g->Column(name).CellValue(row).toString().trimmed() : QString();
  };
  return limitscalc::methodName(kind) + QLatin1Char(':') +
         physforms::RecordRowName(text("ZKBH"), text("SYBH"), text("SYXH"));
}

bool RecalcTinRow(CDataGrid* g, limitscalc::RecordKind kind, int column) {
  if (!g || column < 0) return false;
  // The chart reading of a determination below zero cannot be: said where it
  // was typed, and again whenever the row says anew what holds; the point is
  // left out of the line (the page says so again).
  QString negativeReading;
  bool readingTyped = false;
  if (const QString reading = limitscalc::pointReadingField(kind); !reading.isEmpty()) {
    readingTyped = g->Column(column).DataField().compare(reading, Qt::CaseInsensitive) == 0;
    const physcalc::Cell v = physforms::CellOf(g, reading);
    if (v && *v < -physcalc::kBlank)
      negativeReading = RowName(g, kind, g->CurrentRow()) + limitscalc::msgNegativeReading(kind, *v);
  }
  // The reading is not a tin field, so recordColumn answers Other for it and the message block
  // further down is skipped; the message therefore cannot be posted twice in one call.
  if (readingTyped && !negativeReading.isEmpty()) OutputMessage(negativeReading);
  const QStringList f = limitscalc::tinFields(kind);
  const QString tin = physforms::TextOf(g, f[0]);
  physcalc::ContainerLookup lookup;
  if (!tin.isEmpty())
    lookup.status = physforms::LookupMass(QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), tin,
                                          &lookup.mass);
  const physcalc::ContainerRow in{physforms::CellOf(g, f[1]), physforms::CellOf(g, f[2]), physforms::CellOf(g, f[3]),
                                  physforms::CellOf(g, f[4]), physforms::CellOf(g, f[5]), physforms::CellOf(g, f[6])};
  const QString field = g->Column(column).DataField();
  const physcalc::ContainerColumn edited = limitscalc::recordColumn(kind, field);
  const auto out = limitscalc::recalcRecordRow(kind, in, edited, tin, lookup);
  for (const QString& m : out.messages) OutputMessage(m);
  for (const QString& b : out.boxes) AfxMessageBox(b);
  // The stop comes before the first SetCell, so the row stays as the edit left it.
  if (out.stopped) return false;
  // What cannot be is said once, when a mass or the moisture was typed, and never written.
  const limitscalc::RowFaults faults = limitscalc::rowFaults(kind, out.row);
  const physcalc::ContainerRow r = physcalc::withoutImpossibleResults(in, out.row, faults);
  const bool moistureTyped = field.compare(f[6], Qt::CaseInsensitive) == 0;
  // recordColumn has no value of its own for the moisture, hence the separate test. An edit of an
  // unrelated column leaves the row's earlier messages standing.
  if (edited != physcalc::ContainerColumn::Other || moistureTyped) {
    const QString where = RowName(g, kind, g->CurrentRow());
    // What was said of the row before goes: the row says anew what holds now.
    RetractMessages(where);
    if (!negativeReading.isEmpty()) OutputMessage(negativeReading);
    for (const QString& t : faults.texts) OutputMessage(where + t);
    if (moistureTyped && faults.texts.isEmpty())
      if (const auto typed = limitscalc::typedMoisture(kind, r)) OutputMessage(where + limitscalc::msgTypedMoisture(*typed));
  }
  // All six cells are written whichever one was typed, because net mass, gross mass and moisture
  // follow from each other. The tin number is read but not written.
  physforms::SetCell(g, f[1], r.tare);
  physforms::SetCell(g, f[2], r.containerBefore);
  physforms::SetCell(g, f[3], r.containerAfter);
  physforms::SetCell(g, f[4], r.before);
  physforms::SetCell(g, f[5], r.after);
  physforms::SetCell(g, f[6], r.result);
  return true;
}

bool RefreshTins(physforms::ResultStore& store, limitscalc::RecordKind kind, const storedresults::SpecimenKey& key,
                 QStringList* said) {
  // Names the same table and columns as the lookup in RecalcTinRow, so a refreshed mass and a
  // typed one come from the same source.
  return physforms::RefreshContainerMasses(
      store, key, {limitscalc::recordTable(kind), limitscalc::tinFields(kind)},
      {QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), 3, limitscalc::methodName(kind)},
      said);
}

// The null test on JXHS_CTDD in the update is what keeps a way once taken: a later call in the
// other mode finds nothing to change for that specimen.
bool TakeThreadWay(physforms::ResultStore& store, qint64 project, bool alone, const QString& borehole,
                   const QString& specimen) {
  const QString table = limitscalc::recordTable(limitscalc::RecordKind::Thread);
  const QString p = limitscalc::fieldPrefix(limitscalc::RecordKind::Thread);
  // A determination is a row with a reading typed (one laid out for typing is none).
  QStringList typed;
  // Tin number and tare are not in the list, so a row holding just a tin does not count as a
  // determination.
  for (const char* c : {"HZST", "HZGT", "STZL", "GTZL", "HSL"}) typed << QStringLiteral("r.") + p + QLatin1String(c) + QStringLiteral(" is not null");
  QString sql = QStringLiteral("update JieXianHanShuiLv set JXHS_CTDD = ? where GCSY = ? and JXHS_CTDD is null and "
                               "exists (select 1 from %1 r where r.GCSY = JieXianHanShuiLv.GCSY and "
                               "r.ZKBH = JieXianHanShuiLv.ZKBH and r.SYBH = JieXianHanShuiLv.SYBH and (%2))")
                    .arg(table, typed.join(QStringLiteral(" or ")));
  // The values must follow the order of the question marks: way, project, then borehole and
  // specimen. -1 means thread rolling alone, 0 the mean with the cone.
  QVariantList params{alone ? -1 : 0, project};
  // Tests isNull, not isEmpty: an empty but non-null name still narrows the update to one
  // specimen.
  if (!borehole.isNull() || !specimen.isNull()) {
    sql += QStringLiteral(" and ZKBH = ? and SYBH = ?");
    params << borehole << specimen;
  }
  return store.Run(sql, params, QStringLiteral("JieXianHanShuiLv"));
}

bool TakeThreadWay(qint64 project, bool alone, QWidget* boxParent) {
  // Borehole and specimen keep their null defaults, so the update covers the whole project.
  return physforms::WriteInTransaction(
      QStringLiteral("JieXianHanShuiLv"),
      [&](physforms::ResultStore& store) { return TakeThreadWay(store, project, alone); }, boxParent);
}

bool RefreshThreadTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said) {
  return RefreshTins(store, limitscalc::RecordKind::Thread, {project, borehole, specimen}, said);
}

bool RefreshDirectTins(physforms::ResultStore& store, qint64 project, const QString& borehole, const QString& specimen,
                       QStringList* said) {
  return RefreshTins(store, limitscalc::RecordKind::Direct, {project, borehole, specimen}, said);
}

}  // namespace limitsforms
