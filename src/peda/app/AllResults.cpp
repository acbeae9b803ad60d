#include "peda/app/FormRegistry.h"
#include "peda/forms/collapse/CollapseResults.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/forms/physical/PhysicalResults.h"

void RegisterAllResults() {
  physforms::RegisterPhysicalResults();
  collapseresults::RegisterCollapseResults();
  swellresults::RegisterSwellResults();
}
