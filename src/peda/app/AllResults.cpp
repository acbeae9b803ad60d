#include "peda/app/FormRegistry.h"
#include "peda/forms/consolidation/ConsolidationResults.h"
#include "peda/forms/physical/PhysicalResults.h"

void RegisterAllResults() {
  physforms::RegisterPhysicalResults();
  gjresults::RegisterConsolidationResults();
}
