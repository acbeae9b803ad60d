#pragma once
// The stored results of the expansive-soil tests as functions of their
// stored rows (registered once at the program's start; see StoredResults.h).
//
// - Free swell: a determination's ratio rests on its two volumes (one
//   brought in with its ratio keeps it; one typed over stands until a volume
//   of its row is stored anew); a specimen's average and parallel difference
//   and its summary's free swell rest on its determinations' ratios and
//   participation, and go when the determinations no longer give them.
// - Swelling pressure: a row's pressure rests on its load and area; the
//   summary's pressure on the specimen's row (included, above zero).
// - Swelling ratio under load: a step's apparatus deformation rests on its
//   pressure and on the consolidometer the summary row names (its
//   calibration read as it stands then: a calibration changed later moves
//   nothing until the instrument is chosen again or the step's pressure is
//   stored anew); a step's ratio on its height, readings and deformation;
//   the summary's pairs on the marked steps, and the stored curve is drawn
//   again through the ratios when they move (a curve the technician shaped
//   gives way, and the pane says so).
// - Shrinkage: a reading's linear shrinkage and moisture rest on its dial
//   reading and mass and on the specimen's initial reading and dry mass; the
//   shrinkage coefficient, limit and the fitted line's intercept on the
//   readings' values, their participation and the fit threshold (lines the
//   technician dragged give way when these move, and the pane says so); the
//   stored curve is drawn again through the readings when their points
//   move; the volumetric shrinkage rests on the oven-dried height and
//   diameter (one typed stands until they move).

#include <QString>

#include "peda/formview/StoredResults.h"

namespace swellresults {

extern const QString kFreeSwellRatio;
extern const QString kFreeSwellAverage;
extern const QString kSwellingPressure;
extern const QString kLoadedSwellDeformation;
extern const QString kLoadedSwellRatio;
extern const QString kLoadedSwellSummary;
extern const QString kShrinkageReadings;
extern const QString kShrinkageFit;
extern const QString kShrinkageVolume;

void RegisterSwellResults();

}  // namespace swellresults
