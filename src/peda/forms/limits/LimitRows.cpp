#include "peda/forms/limits/LimitRows.h"

#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/PhysicalForms.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

namespace limitsforms {

bool RecalcTinRow(CDataGrid* g, limitscalc::RecordKind kind, int column) {
  if (!g || column < 0) return false;
  const QStringList f = limitscalc::tinFields(kind);
  const QString tin = physforms::TextOf(g, f[0]);
  physcalc::ContainerLookup lookup;
  if (!tin.isEmpty())
    lookup.status = physforms::LookupMass(QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO"), QStringLiteral("LV_HEZHONG"), tin,
                                          &lookup.mass);
  const physcalc::ContainerRow in{physforms::CellOf(g, f[1]), physforms::CellOf(g, f[2]), physforms::CellOf(g, f[3]),
                                  physforms::CellOf(g, f[4]), physforms::CellOf(g, f[5]), physforms::CellOf(g, f[6])};
  const auto out = limitscalc::recalcRecordRow(kind, in, limitscalc::recordColumn(kind, g->Column(column).DataField()), tin, lookup);
  for (const QString& m : out.messages) OutputMessage(m);
  for (const QString& b : out.boxes) AfxMessageBox(b);
  if (out.stopped) return false;
  const physcalc::ContainerRow& r = out.row;
  physforms::SetCell(g, f[1], r.tare);
  physforms::SetCell(g, f[2], r.containerBefore);
  physforms::SetCell(g, f[3], r.containerAfter);
  physforms::SetCell(g, f[4], r.before);
  physforms::SetCell(g, f[5], r.after);
  physforms::SetCell(g, f[6], r.result);
  return true;
}

}  // namespace limitsforms
