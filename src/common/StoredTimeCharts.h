#pragma once
// The upgrade steps that bring the time-settlement constructions a project
// database holds (each load step's t90 and t50 curve and lines, stored in
// chart coordinates) into the frame the coefficient form and the curve sheet
// draw in now. Each runs once, with the schema script that records it, in
// that script's transaction.
//
// Nothing in a row says which frame drew its construction: the charts took
// their present scales, then their scales of round 1-2-5 steps, then their
// present scales again, so a database may hold constructions of both frames,
// side by side. What a row holds tells it: the zero reading stored beside a
// construction (GJ_T90DS, GJ_T50DS) was read off it when it was stored, as
// the deformation of the t90 line's start at √t = 0 or of the zero line of
// the logarithmic chart. The frame in which the stored line stands for that
// zero reading, within its rounding, is the frame it was drawn in. (t90 and
// t50 cannot tell: moving every ordinate of a construction to where the
// same deformation stands in another frame leaves the abscissa of every
// crossing where it was.)

#include <QString>
#include <QStringList>

struct sqlite3;

namespace timecurve {

// The headings of the upgrade's notes: %1 the database file.
// Constructions left as stored because their frame could not be decided.
extern const QString kUndecidedConstructionsHeading;
// Constructions an earlier upgrade moved as if drawn in the earlier frame,
// moved back to where they were drawn.
extern const QString kMovedBackConstructionsHeading;
// Constructions an earlier upgrade moved whose frame cannot be decided now.
extern const QString kUncheckedConstructionsHeading;

// For every load step with a stored construction of either chart: decided
// row by row as above. One drawn in the current frame is left alone; one
// drawn in the earlier frame has the ordinates of its curve and lines taken
// into the current frame, both frames worked out from the step's readings
// as they stand, so that each point stands for the deformation it stood for.
// One that fits neither frame, or both within the rounding, or has no zero
// reading to tell by, or whose readings place no current frame, is left as
// stored, and its step named in *notes under `shownPath` with the reason.
// Abscissas (the same in both frames), fit settings, times, zero readings
// and coefficients always stay as stored; a list that is no list of numbers
// is left as it is (the form does not draw it either). False with the
// database's words in *error.
bool ReframeStoredConstructions(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);

// For a database that an earlier program's upgrade brought into the current
// frame by moving every stored construction as if it were drawn in the
// earlier frame: a construction that no longer gives back its stored zero
// reading in the current frame, but does once the move is undone, is moved
// back (each ordinate to the deformation it stood for in the current frame
// before the move). Those that give it back now stay, as do constructions
// whose step places no frame (that upgrade moved none of them). Moved-back
// steps are named in *notes, and so are those whose frame cannot be decided
// now. Running it again changes nothing more. False with the database's
// words in *error.
bool RepairReframedConstructions(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);

}  // namespace timecurve
