#include "peda/forms/consolidation/ConsolidometerCalibration.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

bool ReadCalibration(CADODataBase& config, int configSet, const QString& instrument,
                     std::vector<gjcalc::CalibrationPoint>* points) {
  points->clear();
  CADORecordset rs(&config);
  if (!rs.Open(
          QStringLiteral(
              "Select GJYQ_SJYL,GJYQ_YQBXL from GJYQ_JZBX where PZBZ = ? and GJYQ_YQBH = ? order by GJYQ_SJYL ASC"),
          {configSet, instrument}))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext())
    points->push_back(
        {static_cast<float>(rs.GetDouble(QStringLiteral("GJYQ_SJYL"))), rs.GetDouble(QStringLiteral("GJYQ_YQBXL"))});
  return true;
}

int GetInstrumentDeformation(CADODataBase& config, int configSet, float p, const QString& instrument, float* d,
                             bool showBoxes) {
  std::vector<gjcalc::CalibrationPoint> points;
  if (!ReadCalibration(config, configSet, instrument, &points)) return 0;
  const gjcalc::Deformation r = gjcalc::deformationAt(points, p);
  if (r.status != gjcalc::DeformationStatus::Ok) {
    if (showBoxes) AfxMessageBox(r.message);
    return 0;
  }
  *d = static_cast<float>(r.value);
  return 1;
}

int GetInstrumentDeformation(float p, const QString& instrument, float* d) {
  if (!hasFormHost()) return 0;
  return GetInstrumentDeformation(formHost().ConfigDb(), formHost().Project().configSet, p, instrument, d);
}
