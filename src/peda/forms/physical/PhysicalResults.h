#pragma once
// The stored results of the physical tests as functions of their stored
// rows (registered once at the program's start; see StoredResults.h).

#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"

namespace physforms {

// A test of parallel determinations: the average and parallel difference in
// its determination rows and its summary row, from the determinations as
// stored. A specimen without any determination keeps its summary as it is
// (its results may have been typed elsewhere); with determinations but no
// participating result, the summary's result, difference, mark and method
// are empty: a result never stands on a determination that is gone.
storedresults::Rule ParallelResultRule(const ParallelTestDef& def);

void RegisterPhysicalResults();

}  // namespace physforms
