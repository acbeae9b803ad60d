#pragma once
// The stored results of the compaction test as functions of its stored rows
// (registered once at the program's start; see StoredResults.h).
//
// A point's mean moisture rests on its two tins' moistures, its dry density
// on its wet density and that mean (records paired by their number). The
// curve, its peak guide, the saturation curve and the two results rest on
// the measured points, the summary's method and oversize inputs (P, wab,
// Gs2) and the specimen's specific gravity: a curve the technician shaped
// and stored stands while the points it was shaped on are the measured
// ones; otherwise the curve laid through the points is stored in its place
// (the pane says when a stored curve gives way). The peak, and so the guide
// and the results, are read off the curve as stored, so that storing a
// curve again moves none of them.

#include <QStringList>

#include "peda/formview/StoredResults.h"

namespace compactresults {

// The mean moistures and dry densities of the specimen's points. Lines for
// the pane (tins more than 1 % apart, a density record without its moisture
// record) go to *lines when given. False after store.Fail.
bool WorkPoints(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* lines);
// The curves and results of the specimen's summary row. False after store.Fail.
bool WorkCurve(physforms::ResultStore& store, const storedresults::SpecimenKey& key);

void RegisterCompactionResults();

}  // namespace compactresults
