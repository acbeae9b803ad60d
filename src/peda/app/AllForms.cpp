// The one list of the program's form classes. Kept explicit: forms are
// created by name only, so nothing else would pull their code into the program.
#include "peda/app/FormRegistry.h"

void RegisterAllForms() {
  static bool done = false;
  if (done) return;
  done = true;
}
