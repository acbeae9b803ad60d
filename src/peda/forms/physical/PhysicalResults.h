#pragma once
// The stored results of the physical tests as functions of their stored
// rows (registered once at the program's start; see StoredResults.h). Each
// rule is named by the title of its test's form, so that the form's compute
// commands find it (storedresults::Run).

#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"

namespace physforms {

// A test of parallel determinations: the average and parallel difference in
// its determination rows and its summary row, from the determinations as
// stored. A row with none of `readings` filled is no determination (a row a
// form made for typing and nobody typed in). A specimen without any
// determination keeps its summary as it is (its results may have been typed
// elsewhere); with determinations but no participating result, the
// summary's result, difference, mark and method are empty: a result never
// stands on a determination that is gone.
storedresults::Rule ParallelResultRule(const ParallelTestDef& def, const QStringList& readings);

// The grading summary's (KeFen) size groups coarser than 0.5 mm, whose sum
// the fine-fraction moisture takes as its coarse content.
const QStringList& CoarseGroupColumns();

void RegisterPhysicalResults();

}  // namespace physforms
