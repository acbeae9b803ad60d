#pragma once
// The tests of parallel determinations that have both entry modes, as each
// mode takes them: the classic and the standard form of a test read the same
// tables and columns and open the same summary.

#include "peda/formview/FormToolkit.h"

namespace physforms {

// Moisture content by oven drying.
ParallelTestDef MoistureTest();
// Density by ring knife.
ParallelTestDef DensityTest();
// Specific gravity by pycnometer.
ParallelTestDef SpecificGravityTest();
// Organic matter content by `method` (灼烧法, 重铬酸钾容量法): both methods
// write one summary row; the method's code (ZS, HX) names its record table
// YouJiZhi<code>Rec and its columns YJZ_<code>_….
ParallelTestDef OrganicMatterTest(const QString& code, const QString& method);

}  // namespace physforms
