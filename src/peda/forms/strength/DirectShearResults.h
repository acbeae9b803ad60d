#pragma once
// The stored results of the direct shear test as functions of its stored
// rows (registered once at the program's start; see StoredResults.h).
//
// The shear stress of a shearing record rests on its proving-ring reading,
// its area and its apparatus: a record whose reading, area or apparatus is
// stored anew gets its stress worked out again with the apparatus's
// coefficient, a reading or area emptied takes the stress worked out from
// it along, and a record brought in with a reading and no stress gets one. A
// stress typed for a record without a reading stands. The strength line of
// a method rests on the stresses, pressures and participation of its
// records: when they move, the line is fitted again through the points as
// they now stand and stored with the friction angle and cohesion read off
// it; a line the technician shaped and stored stands until its records move
// (the pane says when it is replaced). The apparatus table is no input: a
// coefficient changed there applies when 计 算 works the stresses out again.

#include <QStringList>

#include "peda/formview/StoredResults.h"

namespace shearresults {

// The rules' names, as the message pane names them.
extern const QString kStressRule;
extern const QString kLineRule;

// The stresses of the specimen's records (inside the storing transaction):
// while a transaction is settled, of the records it changed as said above;
// run by 计 算, of every record with a pressure and a reading. The numbers of
// apparatus without a coefficient go to *unknown (their records keep their
// stresses). False after store.Fail.
bool WorkStresses(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* unknown);
// The strength lines and results of the specimen's methods whose records
// the settled transaction changed (every method with records when run by a
// compute command). False after store.Fail.
bool WorkLines(physforms::ResultStore& store, const storedresults::SpecimenKey& key);

void RegisterDirectShearResults();

}  // namespace shearresults
