#pragma once
// The stored results of the unconfined compression test as functions of its
// stored rows (registered once at the program's start; see StoredResults.h).
//
// A reading's axial strain rests on its deformation and the initial height
// of its specimen (undisturbed or remoulded), its axial stress on its ring
// reading, that strain, the ring coefficient and the three diameters stored
// for the specimen: each reading is worked out from what is stored, the same
// whether a store or "计 算" runs the rule, and a value goes with what it
// rests on. A strain typed (from a frame's print-out) is marked with its
// reading (WC_ZXYBQZ -1) and stands, and the stress follows it; a stress
// typed (WC_ZXYLQZ -1) stands likewise. "计 算" works every reading of its
// specimen out from its deformation and ring reading again.
//
// Both strengths, the sensitivity, the stored curves and their guides rest
// on the readings that take part: the greatest measured stress (or the
// stress at 15 % strain when the readings still rise past it), and the
// curves laid from the origin through each specimen's readings, in the
// chart units of the square chart those readings give. A curve the
// technician shaped and stored stands while the readings it was shaped on
// are the present ones; otherwise the curves through the present readings
// are stored in its place and the pane says so. A specimen without readings
// keeps what its summary row holds; readings all deleted take their results
// along.

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/forms/strength/UnconfinedCalc.h"
#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace unconfinedresults {

extern const QString kReadingsRule;
extern const QString kStrengthsRule;

// The readings of the specimen that take part (strain %, stress kPa, both
// positive), of type 0 (undisturbed) and 1 (remoulded), ascending strain.
// False (with the database's reason) when they cannot be read.
bool ReadMeasured(CADODataBase& db, const storedresults::SpecimenKey& key, QVector<QPointF>* undisturbed,
                  QVector<QPointF>* remoulded, QString* error = nullptr);

// The chart of both specimens' readings and the curves laid through them:
// the scale (none without readings), each specimen's curve in chart units
// from the origin through its readings (none with fewer than two), and the
// key of the readings the curves belong to. The points are taken as the
// graph window holds them (single precision), so that a curve laid here and
// one laid on the page store the same texts.
struct LaidCurves {
  std::optional<unconfinedcalc::ChartScale> scale;
  QVector<QPointF> curve[2];
  QVector<QPointF> chartPoints[2];  // the readings in chart units, without the origin
  QString key;
};
LaidCurves LayCurves(const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded);

// The columns marking a strain or a stress typed with its reading.
QString StrainTypedColumn();
QString StressTypedColumn();
// The strains and stresses of the specimen's readings. False after store.Fail.
bool WorkReadings(physforms::ResultStore& store, const storedresults::SpecimenKey& key);
// "计 算" for the specimen of `type`: every reading's strain from its
// deformation (a typed one given back to it) and stress from its ring reading. Refused, naming the
// specimen's type, when it has readings and a dimension is missing. False
// after a refusal or failure.
bool ComputeReadings(physforms::ResultStore& store, const storedresults::SpecimenKey& key, int type);
// The strengths, the sensitivity and the stored curves with their guides
// on the specimen's summary row. False after store.Fail.
bool WorkStrengths(physforms::ResultStore& store, const storedresults::SpecimenKey& key);

void RegisterUnconfinedResults();

}  // namespace unconfinedresults
