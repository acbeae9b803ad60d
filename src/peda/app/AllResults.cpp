#include "peda/app/FormRegistry.h"
#include "peda/forms/physical/PhysicalResults.h"
#include "peda/forms/strength/DirectShearResults.h"

void RegisterAllResults() {
  physforms::RegisterPhysicalResults();
  shearresults::RegisterDirectShearResults();
}
