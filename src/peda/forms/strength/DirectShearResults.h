#pragma once
// The stored results of the direct shear test as functions of its stored
// rows (registered once at the program's start; see StoredResults.h).
//
// The shear stress of a shearing record rests on its proving-ring reading,
// its area and the coefficient the record took from its shear box when the
// box was chosen (ZJ_LDXS, ZJ_LDXSDW): a record whose reading, area or
// coefficient is stored anew gets its stress worked out again, a reading or
// area emptied takes the stress worked out from it along, a coefficient gone
// (or an area a force coefficient needs) takes a stress along and the pane
// says so, and a record brought in with a reading and no stress gets one. A
// stress typed for a record without a reading stands, and so does one an
// instrument file brings with its record. The strength line of
// a method rests on the stresses, pressures and participation of its
// records: when they move, the line is fitted again through the points as
// they now stand and stored with the friction angle and cohesion read off
// it; a line the technician shaped and stored stands until its records move
// (the pane says when it is replaced). The apparatus table is no input: a
// coefficient changed there applies when 计 算 takes every record's
// coefficient anew (RetakeCoefficients) and works the stresses out again.

#include <QStringList>

#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace shearresults {

// The rules' names, as the message pane names them.
extern const QString kStressRule;
extern const QString kLineRule;

// The stresses of the specimen's records (inside the storing transaction):
// while a transaction is settled, of the records it changed as said above;
// run by 计 算, of every record with a pressure and a reading. Each record
// is worked out the same way whoever runs it, from what it stored. The
// numbers of boxes the records took no coefficient from go to *unknown.
// False after store.Fail.
bool WorkStresses(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* unknown);
// The strength lines and results of the specimen's methods whose records
// the settled transaction changed (every method with records when run by a
// compute command). False after store.Fail.
bool WorkLines(physforms::ResultStore& store, const storedresults::SpecimenKey& key);

// 计 算's taking of the coefficients anew, inside its transaction: every
// shearing record of the specimen gets the coefficient of the box it names
// as `config` (configuration set `configSet`) holds it now, none where the
// box gives none; *retaken names the boxes whose records changed. False
// after store.Fail.
bool RetakeCoefficients(physforms::ResultStore& store, CADODataBase& config, int configSet,
                        const storedresults::SpecimenKey& key, QStringList* retaken);
// The pane's line when 计 算 took the boxes' coefficients anew for a whole
// test: the specimen and the boxes.
QString CoefficientsRetakenText(const storedresults::SpecimenKey& key, const QStringList& boxes);

void RegisterDirectShearResults();

}  // namespace shearresults
