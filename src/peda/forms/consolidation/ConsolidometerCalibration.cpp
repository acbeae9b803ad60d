/*
 * Reads a consolidometer's calibration rows from the configuration database, in ascending
 * pressure, and serves them in two ways. One works out the deformation at a single pressure
 * straight from those rows. The other turns the rows into a pair of texts that a test stores
 * beside its instrument, and parses them back into points when results are worked out.
 * RetakeCalibration ties the two databases together: it compares the texts the specimen holds with
 * the ones the configuration gives now, and writes them through the caller's store if they differ.
 */
#include "peda/forms/consolidation/ConsolidometerCalibration.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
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
  // The pressure is narrowed to float here and in StoredCalibration alike, so points read live and
  // points read back from a test have the same form.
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

std::vector<gjcalc::CalibrationPoint> StoredCalibration(const QString& pressures, const QString& deformations) {
  std::vector<gjcalc::CalibrationPoint> points;
  for (const taken::CalibrationPoint& p : taken::ParseCalibration(pressures, deformations))
    points.push_back({static_cast<float>(p.first), p.second});
  return points;
}

bool CalibrationToTake(CADODataBase& config, int configSet, const QString& instrument, taken::CalibrationTexts* texts) {
  *texts = {};
  // A blank instrument number is a success with empty texts, so the caller can tell "nothing to
  // take" from a failed read.
  if (instrument.trimmed().isEmpty()) return true;
  CADORecordset rs(&config);
  if (!rs.Open(
          QStringLiteral(
              "Select GJYQ_SJYL,GJYQ_YQBXL from GJYQ_JZBX where PZBZ = ? and GJYQ_YQBH = ? order by GJYQ_SJYL ASC"),
          {configSet, instrument.trimmed()}))
    return false;
  // These points keep both values as doubles, since they are formatted to text; the narrowing to
  // float happens when StoredCalibration parses that text.
  std::vector<taken::CalibrationPoint> points;
  for (; !rs.IsEOF(); rs.MoveNext())
    points.push_back({rs.GetDouble(QStringLiteral("GJYQ_SJYL")), rs.GetDouble(QStringLiteral("GJYQ_YQBXL"))});
  *texts = taken::FormatCalibration(points);
  return true;
}

QString CalibrationRetakenText(const QString& test, const QString& borehole, const QString& specimen,
                               const QString& instrument) {
  return QStringLiteral("%1:试样%2-%3已按仪器%4当前的校正表重新计算,所有记录使用同一校正值")
      .arg(test, borehole, specimen, instrument);
}

bool RetakeCalibration(physforms::ResultStore& store, CADODataBase& config, int configSet,
                       const taken::CalibrationColumns& columns, const storedresults::SpecimenKey& key, QString* retaken) {
  retaken->clear();
  const QString table = QLatin1String(columns.table);
  const QString number = QLatin1String(columns.instrument), pressures = QLatin1String(columns.pressures),
                deformations = QLatin1String(columns.deformations);
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select %1, %2, %3 from %4 where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(number, pressures, deformations, table),
               key.params()))
    return store.Fail(rs.GetLastError(), table);
  // A specimen without a header row has nothing to retake, which is no failure; *retaken stays
  // empty.
  if (rs.IsEOF()) return true;
  const QString instrument = rs.GetString(number).trimmed();
  const taken::CalibrationTexts had{rs.GetString(pressures), rs.GetString(deformations)};
  rs.Close();
  if (instrument.isEmpty()) return true;
  taken::CalibrationTexts now;
  if (!CalibrationToTake(config, configSet, instrument, &now)) return store.Fail(config.GetLastError(), QStringLiteral("GJYQ_JZBX"));
  // The texts are compared, not the numbers. When they agree nothing is written and *retaken stays
  // empty, which tells the caller that the test's calibration did not change.
  if (now == had) return true;
  const auto text = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
  // An empty text goes in as null. *retaken is set after this write succeeds, so a failure never
  // names an instrument.
  if (!storedresults::SetOnSpecimen(store, table, {{pressures, text(now.pressures)}, {deformations, text(now.deformations)}},
                                    key))
    return false;
  *retaken = instrument;
  return true;
}
