#pragma once
// The tests of parallel determinations that have both entry modes, as each
// mode takes them: the classic and the standard form of a test read the same
// tables and columns and open the same summary.

#include "peda/forms/physical/PhysicalForms.h"

namespace physforms {

// Moisture content by oven drying.
ParallelTestDef MoistureTest();
// Density by ring knife.
ParallelTestDef DensityTest();
// Specific gravity by pycnometer.
ParallelTestDef SpecificGravityTest();
// Organic matter content: the summary row both methods (ignition,
// dichromate) write; the method gives its record table and columns.
ParallelTestDef OrganicMatterTest();

}  // namespace physforms
