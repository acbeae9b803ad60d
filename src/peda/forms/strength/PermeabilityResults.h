#pragma once
// The stored results of the permeability tests as functions of their stored
// rows (registered once at the program's start; see StoredResults.h).
//
// A determination's coefficients rest on its readings, worked out as each
// reading is typed, and on the summary row of its specimen and direction in
// ShenTou (the apparatus, the specimen's height and area, the constant-head
// tap distance): a summary value stored anew works every determination of
// that pair out again, as "计算平均值" does. A constant-head level stored
// anew gives its row's head differences and what rests on them. The stored
// average k20 of the pair rests on its determinations' k20: a determination
// written, emptied or deleted gives the average again. The apparatus and
// water tables are no input: a standpipe area, a constant-head apparatus's
// area or tap distance, or a viscosity ratio changed there applies when the
// test is computed again, to every determination of it. A row keeps the
// viscosity ratio it took when its temperature was typed.

#include <QVector>
#include <optional>

#include "peda/forms/strength/PermeabilityCalc.h"
#include "peda/formview/StoredResults.h"

namespace permresults {

enum class Method { FallingHead, ConstantHead };

// The standpipe area of a falling-head apparatus of the configuration set;
// none when it is not listed or has no positive area.
std::optional<double> StandpipeArea(const QString& apparatus);
// The water table of the configuration set (temperature, ηT/η20).
QVector<permcalc::ViscosityRow> WaterTable();

// Every determination of the specimen's pairs whose summary values the
// settled transaction changed worked out again from its readings and those
// values (of both directions when a compute command runs it), with the
// viscosity ratio each row took when its temperature was typed. 计算 gives
// `water`, the table as it now stands: every row takes its ratio anew from
// it first. False after store.Fail.
bool WorkDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method,
                        const QVector<permcalc::ViscosityRow>* water);
// The area and tap distance of the constant-head apparatus stored for each
// of the specimen's pairs that hold determinations, taken anew from the
// apparatus table into ShenTou (as the form shows them, to one place): the
// compute applies a table changed since. An apparatus the table does not
// list keeps the values stored. Nothing while a transaction is settled.
// False after store.Fail.
bool WorkApparatus(physforms::ResultStore& store, const storedresults::SpecimenKey& key);
// The head differences of the constant-head determinations whose levels the
// settled transaction changed without their differences (another copy of
// the program, a paste of levels alone), worked out as typing the levels
// does: a level emptied takes the differences read with it along, and what
// rests on them. Nothing while a compute command runs it. False after store.Fail.
bool WorkLevels(physforms::ResultStore& store, const storedresults::SpecimenKey& key);
// The average k20 of the specimen's pairs whose determinations changed (of
// both directions when a compute command runs it) into ShenTou.STXS; a
// pair whose determinations give no k20 has none. False after store.Fail.
bool WorkAverages(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method);

void RegisterPermeabilityResults();

}  // namespace permresults
