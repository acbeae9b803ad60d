#pragma once
// The stored results of the consolidation test as functions of the
// specimen's stored rows (registered once at the program's start; see
// StoredResults.h), so that whatever stores a reading, a header value or a
// step (a page of the consolidation form, the settlement-rate form, the
// summary table, the instrument-data import, another copy of the program)
// has them worked out in its own transaction:
//   - the moisture and the density before the test: the midrange of the
//     participating determinations into the summary row;
//   - w, rho and Gs taken from the specimen's moisture, density and specific
//     gravity results where the header has none of its own (no
//     determinations giving one, nothing typed): each follows its result,
//     and goes with it;
//   - e0 from them and Gs, as the summary row stores them;
//   - each load step's compressed height and void ratio from its dial
//     reading, H0, e0, the consolidometer and the method;
//   - the e~p results read off the stored e~p curve (with P0 and the
//     modulus choice), and the e~logp construction, redrawn through the
//     present points when the steps, e0 or H0 they were drawn through moved;
//   - each time reading's deformation from its dial reading and the
//     consolidometer;
//   - each loading step's time charts, t90 and t50 and their coefficients,
//     laid again from the readings when those moved, and the summary's copy
//     of each coefficient.
// The consolidometer's calibration is read when a rule runs: a calibration
// changed later applies to a specimen when its results are worked out again
// (计算, or an input of them stored), never by itself.

#include <QString>

#include "peda/formview/FormCalc.h"
#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace gjresults {

// The rules, by the names the forms run them with.
extern const QString kMoisture;             // 固结试验前含水率
extern const QString kDensity;              // 固结试验前密度
extern const QString kTakenMoisture;        // 固结取用的含水率试验成果
extern const QString kTakenDensity;         // 固结取用的密度试验成果
extern const QString kTakenGravity;         // 固结取用的比重试验成果
extern const QString kVoidRatio;            // 固结试验前孔隙比
extern const QString kSteps;                // 固结压缩后试样高和孔隙比
extern const QString kEpResults;            // 固结e～p曲线成果
extern const QString kLogResults;           // 固结e～logp曲线成果
extern const QString kDeformations;         // 沉降速率试样变形
extern const QString kTimeCharts;           // 沉降速率时间曲线与固结系数
extern const QString kSummaryCoefficients;  // 固结系数汇总

void RegisterConsolidationResults();

// What a load step's time charts rest on: its readings the charts plot
// (point number, time text and deformation), as text. Stored beside a chart
// as it is stored; a chart whose basis differs from its readings' is laid
// again. Empty when the step has no such reading; false when unreadable.
bool TimeChartBasis(CADODataBase& db, const storedresults::SpecimenKey& key, double pressure, QString* basis);

// The midrange averages of the specimen's participating determinations
// before the test, as the summary row keeps them (w to 0.1 %, rho to 0.01
// g/cm3); empty without one. False when unreadable.
bool StoredAverages(CADODataBase& db, const storedresults::SpecimenKey& key, physcalc::Cell* moisture,
                    physcalc::Cell* density);

}  // namespace gjresults
