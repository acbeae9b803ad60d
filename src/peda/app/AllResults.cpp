#include "peda/app/FormRegistry.h"
#include "peda/forms/physical/PhysicalResults.h"
#include "peda/forms/triaxial/TriaxialResults.h"

void RegisterAllResults() {
  physforms::RegisterPhysicalResults();
  triaxresults::RegisterTriaxialResults();
}
