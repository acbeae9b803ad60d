#pragma once
// The stored results of the permeability tests as functions of their stored
// rows (registered once at the program's start; see StoredResults.h).
//
// A determination's coefficients rest on its readings and on the summary row
// of its specimen and direction in ShenTou: the apparatus, the specimen's
// height and area, the constant-head tap distance, and the standpipe area the
// falling-head test took from its apparatus when the apparatus was chosen
// (CYGDMJ). Each determination is worked out whole from what it stores, the
// same whether a store or 计算 runs the rule: a constant-head row's head
// differences from its levels (unless typed by hand: SWCHQZ), its mean head
// difference and gradient, the elapsed time, and the coefficients with the
// viscosity ratio the row took when its temperature was typed. The average
// k20 of a pair (ShenTou.STXS) is that of the method whose determinations it
// was worked out from (STXSFF): the determinations of one method all gone
// take it along; a pair that holds the other method's average keeps it while
// that method has determinations.
//
// The apparatus and water tables are no input: a standpipe area, a
// constant-head apparatus's area or tap distance, or a viscosity ratio
// changed there applies when 计算 takes the tables anew for the whole test
// (RetakeApparatus, RetakeWaterRatios) and then runs the same rules.

#include <QStringList>
#include <QVector>
#include <optional>

#include "peda/forms/strength/PermeabilityCalc.h"
#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace permresults {

enum class Method { FallingHead, ConstantHead };

// The standpipe area of a falling-head apparatus of `config`'s set
// `configSet`; none when it is not listed or has no positive area.
std::optional<double> StandpipeArea(CADODataBase& config, int configSet, const QString& apparatus);
// The water table of `config`'s set `configSet` (temperature, ηT/η20).
QVector<permcalc::ViscosityRow> WaterTable(CADODataBase& config, int configSet);

// The determinations of the specimen (both directions) worked out from what
// they and their summary rows store. False after store.Fail.
bool WorkDeterminations(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method);
// The average k20 of each of the specimen's pairs into ShenTou.STXS, as said
// above. False after store.Fail.
bool WorkAverages(physforms::ResultStore& store, const storedresults::SpecimenKey& key, Method method);

// 计算's taking of the apparatus table anew, inside its transaction: every
// pair of the specimen with determinations of `method` takes, from the
// apparatus it names as `config` (set `configSet`) holds it now, the
// falling head's standpipe area or the constant head's area and tap
// distance; an apparatus the table does not list keeps what the pair stored.
// One pane line in *said for each pair whose values changed. False after
// store.Fail.
bool RetakeApparatus(physforms::ResultStore& store, CADODataBase& config, int configSet,
                     const storedresults::SpecimenKey& key, Method method, QStringList* said);
// 计算's taking of the water table anew: every determination of the
// specimen with a temperature takes its viscosity ratio from `water` (none
// outside the table). One pane line in *said for each pair whose ratios
// changed. False after store.Fail.
bool RetakeWaterRatios(physforms::ResultStore& store, const QVector<permcalc::ViscosityRow>& water,
                       const storedresults::SpecimenKey& key, Method method, QStringList* said);

// The columns of the marks (constant head: the head differences were typed;
// the summary: the method of the average).
QString DifferencesTypedColumn();
QString AverageMethodColumn();

void RegisterPermeabilityResults();

}  // namespace permresults
