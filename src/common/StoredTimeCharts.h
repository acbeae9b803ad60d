#pragma once
// The upgrade step that brings the time-settlement constructions a project
// database holds (each load step's t90 and t50 curve and lines, stored in
// chart coordinates) from the frame of the charts before their scales
// changed into the frame the coefficient form and the curve sheet draw in
// now. It runs once, with the schema script that records it, in that
// script's transaction.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace timecurve {

// The heading of the steps named in the notes: %1 the database file.
extern const QString kClearedConstructionsHeading;

// For every load step with a stored construction: the ordinates of its curve
// and lines taken from the earlier frame into the current one, both worked
// out from the step's readings as they stand, so that each point stands for
// the deformation it stood for; abscissas (the same in both frames), the
// fit settings, times, zero readings and coefficients stay as stored. A
// construction that one of the frames cannot place for the step's readings
// (fewer than two, or too close together) is cleared, the coefficients left
// as stored, and the step named in *notes, one line each. A list that is no
// list of numbers is left as it is: the form does not draw it either. False
// with the database's words in *error.
bool ReframeStoredConstructions(sqlite3* db, QStringList* notes, QString* error);

}  // namespace timecurve
