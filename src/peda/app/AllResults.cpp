#include "peda/app/FormRegistry.h"
#include "peda/forms/physical/PhysicalResults.h"
#include "peda/forms/strength/CompactionResults.h"
#include "peda/forms/strength/DirectShearResults.h"
#include "peda/forms/strength/PermeabilityResults.h"
#include "peda/forms/strength/RockStrengthStore.h"

void RegisterAllResults() {
  physforms::RegisterPhysicalResults();
  shearresults::RegisterDirectShearResults();
  rockstore::RegisterRockStrengthResults();
  permresults::RegisterPermeabilityResults();
  compactresults::RegisterCompactionResults();
}
