#pragma once
// The consolidometer's calibration: how much the instrument itself deforms
// under each pressure (GJYQ_JZBX of the configuration database), read for one
// instrument and interpolated at a step's pressure. It needs no window: the
// load-step page, the time readings, the collapse and swell forms and the
// interface export read it alike.

#include <QString>
#include <vector>

#include "peda/forms/consolidation/ConsolidationCalc.h"

class CADODataBase;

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
