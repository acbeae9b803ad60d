#pragma once
// The averaged moisture of consolidation specimens, written back before the
// consolidation record is made: for each chosen specimen and each half of
// its moisture determinations (before the test, HSL_SYQH not 0; after it,
// 0) the arithmetic mean of the participating determinations goes into
// HSL_HG_PJHSL of every row of that half, with one decimal before the test
// and two after it. A half without participating values is left as it is.
// No widgets.

#include "mero/gen/RecordReader.h"

class CADODataBase;

// One transaction for all specimens; false (nothing changed) when the
// database refuses a statement.
bool WriteConsolidationMoistureAverages(CADODataBase* db, int projectId, const SpecimenList& specimens);
