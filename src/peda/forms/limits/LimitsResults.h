#pragma once
// The stored results of the Atterberg limits as functions of their stored
// rows (registered once at the program's start; see StoredResults.h). Each
// method's limit follows its determinations as stored, and the choices
// stored with it; the overall limits of the specimen follow a method's
// limit that moved. A specimen without its summary row has nowhere its
// limits are shown: the row is made by ticking the test or by a form's save.
//
// - the cone: the line of the drawing mode (JXHSL_DRAWSEL) as stored while
//   it was laid through the present points (JXHSL_LHCD_PTS), else the line
//   the mode lays through them, which then takes the stored line's place;
//   the limits read off it under the stored choice (JXHSL_YXSEL);
// - the cup: the flow line likewise, the liquid limit at 25 blows;
// - thread rolling and direct measurement: the average and the difference
//   of the participating moistures, in the determinations and the summary
//   row as the method's writer stores them (thread rolling as its standard
//   form stores it when the summary row carries its method text).
//
// A determination whose moisture is gone (a weighing cleared) leaves the
// line and the average.

#include <QString>

#include "peda/forms/limits/LimitsSummary.h"
#include "peda/formview/StoredResults.h"

namespace limitsdb {

// The rules' names, as the message pane names them and the forms run them.
QString ConeRuleName();
QString CupRuleName();
QString ThreadRuleName();
QString DirectRuleName();

storedresults::Rule ConeLimitsRule();
storedresults::Rule CupLimitRule();
storedresults::Rule TinLimitRule(limitscalc::RecordKind kind);

void RegisterLimitsResults();

}  // namespace limitsdb
