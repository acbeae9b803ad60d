/*
 * Calls the registration function of each group of results, so that one call at startup makes them
 * all known. The value-bounds check is registered at both ends of the list, and the modules
 * between the two calls each register themselves once.
 */
#include "peda/app/FormRegistry.h"
#include "peda/forms/consolidation/ConsolidationResults.h"
#include "peda/forms/grading/ParticleSizeResults.h"
#include "peda/forms/limits/LimitsResults.h"
#include "peda/forms/collapse/CollapseResults.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/forms/physical/PhysicalResults.h"
#include "peda/forms/strength/CompactionResults.h"
#include "peda/forms/strength/DirectShearResults.h"
#include "peda/forms/strength/PermeabilityResults.h"
#include "peda/forms/strength/RockStrengthStore.h"
#include "peda/forms/strength/UnconfinedResults.h"
#include "peda/forms/triaxial/TriaxialResults.h"
#include "peda/project/EstimatedGravityResults.h"
#include "peda/formview/ValueBounds.h"

void RegisterAllResults() {
  // The check of what is stored runs first in every round; it learns what
  // the others rest on once they are registered.
  valuebounds::RegisterCheck();
  physforms::RegisterPhysicalResults();
  gradingdata::RegisterParticleSizeResults();
  limitsdb::RegisterLimitsResults();
  gjresults::RegisterConsolidationResults();
  triaxresults::RegisterTriaxialResults();
  shearresults::RegisterDirectShearResults();
  rockstore::RegisterRockStrengthResults();
  permresults::RegisterPermeabilityResults();
  compactresults::RegisterCompactionResults();
  collapseresults::RegisterCollapseResults();
  swellresults::RegisterSwellResults();
  unconfinedresults::RegisterUnconfinedResults();
  quickentry::RegisterQuickEntryResults();
  // The repeated call is deliberate: the first one gives the check its place at the front, this
  // one lets it take in what the modules above have registered. The line for a new module belongs
  // between the two.
  valuebounds::RegisterCheck();
}
