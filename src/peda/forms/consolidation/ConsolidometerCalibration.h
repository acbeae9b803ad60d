#pragma once
// The consolidometer's calibration: how much the instrument itself deforms
// under each pressure (GJYQ_JZBX of the configuration database), read for one
// instrument and interpolated at a step's pressure. It needs no window: the
// load-step page, the time readings, the collapse and swell forms and the
// interface export read it alike.

#include <QString>
#include <vector>

#include "common/TakenApparatus.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"

class CADODataBase;
namespace physforms {
class ResultStore;
}
namespace storedresults {
struct SpecimenKey;
}

// The consolidometer's own deformation at pressure p (kPa) from its
// calibration rows (GJYQ_JZBX) of configuration set `configSet`: 1 with *d
// set, 0 on any failure with *d unchanged. A consolidometer without rows and
// a pressure outside its calibration are told in a message box (showBoxes);
// a table that cannot be read fails silently.
int GetInstrumentDeformation(CADODataBase& config, int configSet, float p, const QString& instrument, float* d,
                             bool showBoxes = true);
// The same on the configuration connection and set in use.
int GetInstrumentDeformation(float p, const QString& instrument, float* d);
// The calibration rows of an instrument in ascending pressure; false when the
// table cannot be read to its end (the connection's last error says why).
bool ReadCalibration(CADODataBase& config, int configSet, const QString& instrument,
                     std::vector<gjcalc::CalibrationPoint>* points);

// The calibration a test stored when its instrument was chosen (see
// common/TakenApparatus.h): what its results are worked out with.
std::vector<gjcalc::CalibrationPoint> StoredCalibration(const QString& pressures, const QString& deformations);
// The calibration of `instrument` as the configuration holds it now, in the
// texts a test stores it as; empty texts for no instrument or no rows. False
// when the table cannot be read (the connection's last error says why).
bool CalibrationToTake(CADODataBase& config, int configSet, const QString& instrument, taken::CalibrationTexts* texts);
// The pane's line when 计算 takes an instrument's calibration anew for a
// whole test: %1 the test, %2-%3 the specimen, %4 the instrument.
QString CalibrationRetakenText(const QString& test, const QString& borehole, const QString& specimen,
                               const QString& instrument);
// 计算's taking of the calibration anew for a whole test, inside its
// transaction: the calibration of the instrument the header (`columns`)
// stores, as the configuration holds it now, written beside it where it
// differs from what the test took; *retaken then names the instrument. A
// header without a row or an instrument is left alone. False after a failure
// told by the store.
bool RetakeCalibration(physforms::ResultStore& store, CADODataBase& config, int configSet,
                       const taken::CalibrationColumns& columns, const storedresults::SpecimenKey& key, QString* retaken);
