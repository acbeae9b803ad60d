#pragma once
// The stored results of the loess collapsibility tests as functions of their
// stored rows (registered once at the program's start; see StoredResults.h).
//
// - The coefficient of a single-line load step rests on its readings and its
//   height: a step whose reading or height is stored anew gets it worked out
//   again, a reading or height emptied takes it along, and a step brought in
//   with its coefficient keeps it (a coefficient typed for a step without
//   readings stands).
// - The double-line coefficients rest on the steps' pressures, heights and
//   readings and on what the specimen's summary row holds for the test: the
//   two consolidometers chosen and the reading after soaking under the last
//   pressure. A changed step gets its coefficient again, every step does
//   when the first or the last pressure's step, an instrument or that
//   reading moved (the soaked specimen is scaled by them); the calibration
//   is read from the laboratory's table as it stands then. A reading on which
//   every coefficient rests emptied takes them all along.
// - The results of a method (the coefficients at the chosen and the
//   saturated self-weight pressure, at 200 and 300 kPa, the initial collapse
//   pressure) are read off the curve the summary row keeps, at the pressures
//   it holds. When the measured points of the method's steps move, the
//   curve is drawn through them again, as the form redraws it after every
//   edit; a curve the technician had shaped gives way, and the pane says so.
//   A curve stored anew (the form's save) has the results read off it.
// - The coefficient grids work out the coefficient of their row from its
//   readings and carry the row's result (with its staff and date) into the
//   summary row, taking back what a row left out, emptied or deleted had put
//   there; a value another form stored stays.
// - The saturated self-weight pressure rests on the specimen's soil layers.
//
// The laboratory's tables (loading series, consolidometer calibration) are
// no input: a calibration changed later applies when 计算 is run.

#include <QString>

#include "peda/formview/StoredResults.h"

namespace collapseresults {

// The rules' names, as the message pane names them.
extern const QString kSingleLineSteps;
extern const QString kDoubleLineSteps;
extern const QString kSingleLineResults;
extern const QString kDoubleLineResults;
extern const QString kPressureGrid;
extern const QString kSelfWeightGrid;
extern const QString kLeachingGrid;
extern const QString kSaturatedPressure;

// The rules of a line form's method (1 single-line, 2 double-line).
QString StepsRule(int method);
QString ResultsRule(int method);
// The rule of a coefficient grid's mode (1 pressure, 2 self-weight, 3 leaching).
QString GridRule(int mode);

void RegisterCollapseResults();

}  // namespace collapseresults
