#include "peda/forms/physical/PhysicalResults.h"

#include "peda/forms/physical/ParallelTests.h"
#include "peda/formview/ComputedResult.h"

namespace physforms {

storedresults::Rule ParallelResultRule(const ParallelTestDef& def) {
  storedresults::Rule rule;
  rule.name = def.title;
  rule.table = def.summaryTable;
  rule.inputs = {{def.recordTable, {def.partField, def.resultField}}};
  rule.work = [def](ResultStore& store, const storedresults::SpecimenKey& key) {
    QList<SpecimenRows> groups;
    if (!ReadDeterminations(store.Db(), key.project, def.recordTable, def.partField, def.resultField, &groups,
                            key.borehole, key.specimen))
      return store.Fail(store.Db().GetLastError(), def.recordTable);
    if (groups.isEmpty()) return true;
    const physcalc::ParallelResult r = physcalc::parallel(groups.front().determinations);
    if (!storedresults::SetOnSpecimen(store, def.recordTable,
                                      {{def.averageField, physcalc::variantFromCell(r.average)},
                                       {def.differenceField, physcalc::variantFromCell(r.difference)}},
                                      key))
      return false;
    if (def.writeSummary) return RunSummaryWriter(store, def.writeSummary, groups.front(), r, {});
    // The summary row is made by ticking the test or by the form's header; a
    // specimen without one has nowhere its result is shown.
    return storedresults::SetOnSpecimen(
        store, def.summaryTable,
        {{def.resultColumn, physcalc::variantFromCell(r.average)},
         {def.differenceColumn, physcalc::variantFromCell(r.difference)},
         {def.StoredColumn("_PXCD"), r.mark() ? QVariant(*r.mark()) : QVariant()},
         {def.StoredColumn("_SYFF"), r.average ? QVariant(def.method) : QVariant()}},
        key);
  };
  return rule;
}

void RegisterPhysicalResults() {
  storedresults::Register(ParallelResultRule(MoistureTest()));
  storedresults::Register(ParallelResultRule(DensityTest()));
  storedresults::Register(ParallelResultRule(SpecificGravityTest()));
}

}  // namespace physforms
