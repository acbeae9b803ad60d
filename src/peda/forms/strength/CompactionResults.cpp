#include "peda/forms/strength/CompactionResults.h"

#include <QHash>
#include <QSet>

#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/CompactionCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/CurveItems.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/PointListCodec.h"
#include "peda/formview/SplineCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace compactresults {

namespace {
const QString kCompactionSummary = QStringLiteral("JSShiYan");
const QString kCompactionDensity = QStringLiteral("JsGmdRec");
const QString kCompactionMoisture = QStringLiteral("JsHslRec");
const QString kCompactionHeavy = QStringLiteral("重型击实法");
const QString kCompactionApart = QStringLiteral("第%1条记录含水率差值大于1%");
const QString kCompactionNoMoisture = QStringLiteral("击实试验:序号%1的干密度记录没有对应的含水率记录,未计算干密度");
const QString kCompactionCurveReplaced =
    QStringLiteral("击实试验:试样%1-%2的击实记录已改变,保存的击实曲线作废,曲线和结果按试验记录重新得出");

// A result as the summary stores it: two places; none below 1e-6.
QVariant storedResult(double v) { return v < 1e-6 ? QVariant() : QVariant(physcalc::asWritten(v, 2)); }

// The records of the specimen as the pairing reads them.
bool readRecords(physforms::ResultStore& store, const QString& sql, const storedresults::SpecimenKey& key,
                 QVector<compactcalc::PointRecord>* out, const QString& table) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(sql, key.params())) return store.Fail(rs.GetLastError(), table);
  for (; !rs.IsEOF(); rs.MoveNext())
    out->append({rs.GetFieldValue(0).toInt(), rs.GetFieldValue(1).toInt() == -1, physcalc::cellFromVariant(rs.GetFieldValue(2))});
  return true;
}

// A stored list: none for no points.
QVariant listText(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

CFPointArray toArray(const QVector<QPointF>& points) {
  CFPointArray out;
  for (const QPointF& p : points) out.append(CFPoint(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
  return out;
}
}  // namespace

bool WorkPoints(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* lines) {
  // Every point is worked out from what its records hold, whoever stored
  // them: the mean of a moisture record's determinations, and each density
  // record's dry density with the mean of its number. A record that holds no
  // weighing at all (brought in by an earlier program with its mean or dry
  // density alone) keeps what it holds.
  QHash<int, physcalc::Cell> means;
  {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select SYXH, JSHSL_HSL1, JSHSL_HSL2, JSHSL_PJHSL, coalesce(JSHSL_HSL1, JSHSL_HSL2, "
                                "JSHSL_HZST1, JSHSL_HZGT1, JSHSL_ST1, JSHSL_GT1, JSHSL_HZST2, JSHSL_HZGT2, JSHSL_ST2, "
                                "JSHSL_GT2) is not null from JsHslRec where GCSY = ? and ZKBH = ? and SYBH = ? order by SYXH"),
                 key.params()))
      return store.Fail(rs.GetLastError(), kCompactionMoisture);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int seq = rs.GetInt(QStringLiteral("SYXH"), 0);
      if (rs.GetFieldValue(4).toInt() == 0) {
        means.insert(seq, physcalc::cellFromVariant(rs.GetFieldValue(3)));
        continue;
      }
      const compactcalc::MeanMoisture m = compactcalc::meanMoisture(physcalc::cellFromVariant(rs.GetFieldValue(1)),
                                                                    physcalc::cellFromVariant(rs.GetFieldValue(2)));
      means.insert(seq, m.mean);
      if (m.apart && lines) lines->append(kCompactionApart.arg(seq));
      if (!storedresults::SetWhereDiffers(store, kCompactionMoisture, {{QStringLiteral("JSHSL_PJHSL"), physcalc::variantFromCell(m.mean)}},
                                          QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SYXH = ?"), key.params() << seq))
        return false;
    }
  }
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select SYXH, JSGMD_SMD, coalesce(JSGMD_SMD, JSGMD_TTZ) is not null from JsGmdRec where "
                              "GCSY = ? and ZKBH = ? and SYBH = ? order by SYXH"),
               key.params()))
    return store.Fail(rs.GetLastError(), kCompactionDensity);
  // Each density record takes the mean moisture of the moisture record of
  // its own number; without one it has no dry density.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int seq = rs.GetInt(QStringLiteral("SYXH"), 0);
    if (rs.GetFieldValue(2).toInt() == 0) continue;
    if (!means.contains(seq) && lines) lines->append(kCompactionNoMoisture.arg(seq));
    const physcalc::Cell rho = compactcalc::dryDensity(physcalc::cellFromVariant(rs.GetFieldValue(1)), means.value(seq));
    if (!storedresults::SetWhereDiffers(store, kCompactionDensity, {{QStringLiteral("JSGMD_GMD"), physcalc::variantFromCell(rho)}},
                                        QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SYXH = ?"), key.params() << seq))
      return false;
  }
  return true;
}

bool WorkCurve(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  CADORecordset row(&store.Db());
  if (!row.Open(QStringLiteral("select JSSY_SYFF, JSSY_ZLBFB, JSSY_XZHSL, JSSY_MGBZ, JSSY_BZ, JSSY_X, JSSY_Y, JSSY_PTS from "
                               "JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?"),
                key.params()))
    return store.Fail(row.GetLastError(), kCompactionSummary);
  // Results are shown where the summary row is; ticking the test or the form makes it.
  if (row.IsEOF()) return true;
  // A row that names no method is worked as the light method, the choice the
  // form starts with and shows for it; only the heavy method goes uncorrected.
  const bool heavy = row.GetString(QStringLiteral("JSSY_SYFF")) == kCompactionHeavy;
  curves::CompactionCorrection correction;
  correction.lightCompaction = !heavy;
  correction.coarsePercent = text::parseLeadingNumber(row.GetString(QStringLiteral("JSSY_ZLBFB")));
  correction.absorbedMoisture = text::parseLeadingNumber(row.GetString(QStringLiteral("JSSY_XZHSL")));
  correction.specificGravity = text::parseLeadingNumber(row.GetString(QStringLiteral("JSSY_MGBZ")));
  const double gs = text::parseLeadingNumber(row.GetString(QStringLiteral("JSSY_BZ")));
  const QString storedX = row.GetString(QStringLiteral("JSSY_X")), storedY = row.GetString(QStringLiteral("JSSY_Y"));
  const QString storedKey = row.GetString(QStringLiteral("JSSY_PTS"));
  row.Close();

  // The measured points, as the curve page draws them.
  QVector<compactcalc::PointRecord> moisture, density;
  if (!readRecords(store,
                   QStringLiteral("select SYXH, JSHSL_SYCY, JSHSL_PJHSL from JsHslRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "order by SYXH"),
                   key, &moisture, kCompactionMoisture) ||
      !readRecords(store,
                   QStringLiteral("select SYXH, JSGMD_SYCY, JSGMD_GMD from JsGmdRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "order by SYXH"),
                   key, &density, kCompactionDensity))
    return false;
  bool recordsMoved = false;
  for (const QString& table : {kCompactionDensity, kCompactionMoisture})
    recordsMoved = recordsMoved || !storedresults::ChangedRows(store.Db(), table, key).isEmpty();
  // A specimen without any record keeps its summary as it is (its results
  // may have been typed elsewhere); records all deleted take theirs along.
  if (moisture.isEmpty() && density.isEmpty() && !recordsMoved) return true;
  const QVector<compactcalc::Point> points =
      moisture.isEmpty() || density.isEmpty() ? QVector<compactcalc::Point>() : compactcalc::pairPoints(moisture, density, nullptr);
  const QString pointsKey = compactcalc::pointsKey(points);
  compactcalc::Frame frame;
  const bool framed = compactcalc::chartFrame(points, &frame);

  QString x, y, lx, ly, sx, sy, keyText;
  QVariant maxDensity, optimum;
  if (framed && points.size() >= 3) {
    // A stored curve stands on the points it was shaped on; one stored
    // before its points were kept stands until the records move.
    const QVector<QPointF> stored = pointlist::ParsePoints(storedX, storedY);
    const bool stands = stored.size() > 1 && (storedKey.isEmpty() ? !recordsMoved : storedKey == pointsKey);
    QVector<QPointF> control = stored;
    if (!stands) {
      control.clear();
      for (const compactcalc::Point& p : points) control.append(frame.toChart(p.moisture, p.density));
      if (!storedX.isEmpty()) {
        const QString line = kCompactionCurveReplaced.arg(key.borehole, key.specimen);
        storedresults::Say(store, line);
      }
    }
    // Everything is read off the curve as its texts store it.
    const pointlist::Texts curveTexts = pointlist::FormatPoints(control);
    x = curveTexts.x;
    y = curveTexts.y;
    SplineCalc spline;
    const QVector<QPointF> asStored = pointlist::ParsePoints(x, y);
    if (spline.SetControlPoints(static_cast<int>(asStored.size()), toArray(asStored)) && spline.Compute()) {
      double peakY = 0.0;
      CFPoint peak;
      spline.GetMaxPoint(&peakY, &peak);
      lx = QString::asprintf("0,%.5f,%.5f,%.5f", double(peak.x), double(peak.x), double(peak.x));
      ly = QString::asprintf("%.5f,%.5f,%.5f,0", double(peak.y), double(peak.y), double(peak.y));
      const curves::CompactionValues v =
          curves::compactionValues(peak.x, peak.y, {frame.y0, frame.y1, frame.height, frame.x0}, correction);
      maxDensity = storedResult(v.maxDryDensity);
      optimum = storedResult(v.optimumMoisture);
    }
    const pointlist::Texts saturation = pointlist::FormatPoints(compactcalc::saturationPoints(points, gs, frame));
    sx = saturation.x;
    sy = saturation.y;
    keyText = pointsKey;
  }
  return storedresults::SetOnSpecimen(store, kCompactionSummary,
                                      {{QStringLiteral("JSSY_X"), listText(x)},
                                       {QStringLiteral("JSSY_Y"), listText(y)},
                                       {QStringLiteral("JSSY_LX"), listText(lx)},
                                       {QStringLiteral("JSSY_LY"), listText(ly)},
                                       {QStringLiteral("JSSY_BHQX"), listText(sx)},
                                       {QStringLiteral("JSSY_BHQY"), listText(sy)},
                                       {QStringLiteral("JSSY_PTS"), listText(keyText)},
                                       {QStringLiteral("JSSY_MAXGMD"), maxDensity},
                                       {QStringLiteral("JSSY_ZYHSL"), optimum}},
                                      key);
}

namespace {

// The Gs of the summary row follows the specimen's specific gravity result
// while it is the one taken from it (equal to its mark JSSY_BZQZ) or the row
// has none, and goes with the result; a Gs typed over it stands.
bool workTakenGravity(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  QString value;
  QVariant taken;
  {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select JSSY_BZ, JSSY_BZQZ from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 key.params()))
      return store.Fail(rs.GetLastError(), kCompactionSummary);
    if (rs.IsEOF()) return true;
    value = rs.GetString(QStringLiteral("JSSY_BZ")).trimmed();
    taken = rs.GetFieldValue(QStringLiteral("JSSY_BZQZ"));
  }
  // Typed over (it differs from the value taken): it stands, and is no longer taken.
  if (!value.isEmpty() && (taken.isNull() || taken.toString().trimmed() != value))
    return taken.isNull() ||
           storedresults::SetOnSpecimen(store, kCompactionSummary, {{QStringLiteral("JSSY_BZQZ"), QVariant()}}, key);
  QVariant result;
  {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select BZ_BZV from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params()))
      return store.Fail(rs.GetLastError(), QStringLiteral("BiZhong"));
    // As the form shows the result it takes: to 0.01, none below 1e-6.
    const double gs = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("BZ_BZV"), 0.0);
    if (gs >= 1e-6) result = text::formatFixed(gs, 2);
  }
  return storedresults::SetOnSpecimen(
      store, kCompactionSummary, {{QStringLiteral("JSSY_BZ"), result}, {QStringLiteral("JSSY_BZQZ"), result}}, key);
}

}  // namespace

void RegisterCompactionResults() {
  storedresults::Rule points;
  points.name = QStringLiteral("击实点平均含水率和干密度");
  points.table = kCompactionDensity;
  points.inputs = {{kCompactionMoisture,
                    {QStringLiteral("JSHSL_HSL1"), QStringLiteral("JSHSL_HSL2"), QStringLiteral("SYXH"),
                     QStringLiteral("JSHSL_HZST1"), QStringLiteral("JSHSL_HZGT1"), QStringLiteral("JSHSL_ST1"),
                     QStringLiteral("JSHSL_GT1"), QStringLiteral("JSHSL_HZST2"), QStringLiteral("JSHSL_HZGT2"),
                     QStringLiteral("JSHSL_ST2"), QStringLiteral("JSHSL_GT2")}},
                   {kCompactionDensity, {QStringLiteral("JSGMD_SMD"), QStringLiteral("JSGMD_TTZ"), QStringLiteral("SYXH")}}};
  points.writes = {{kCompactionMoisture, {QStringLiteral("JSHSL_PJHSL")}}, {kCompactionDensity, {QStringLiteral("JSGMD_GMD")}}};
  points.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return WorkPoints(store, key, nullptr);
  };
  storedresults::Register(points);

  storedresults::Rule curve;
  curve.name = QStringLiteral("击实曲线和成果");
  curve.table = kCompactionSummary;
  curve.inputs = {{kCompactionMoisture, {QStringLiteral("JSHSL_PJHSL"), QStringLiteral("JSHSL_SYCY"), QStringLiteral("SYXH")}},
                  {kCompactionDensity, {QStringLiteral("JSGMD_GMD"), QStringLiteral("JSGMD_SYCY"), QStringLiteral("SYXH")}},
                  {kCompactionSummary,
                   {QStringLiteral("JSSY_SYFF"), QStringLiteral("JSSY_ZLBFB"), QStringLiteral("JSSY_XZHSL"),
                    QStringLiteral("JSSY_MGBZ"), QStringLiteral("JSSY_BZ"), QStringLiteral("JSSY_X"), QStringLiteral("JSSY_Y")}}};
  curve.writes = {{kCompactionSummary,
                   {QStringLiteral("JSSY_X"), QStringLiteral("JSSY_Y"), QStringLiteral("JSSY_LX"), QStringLiteral("JSSY_LY"), QStringLiteral("JSSY_BHQX"), QStringLiteral("JSSY_BHQY"), QStringLiteral("JSSY_PTS"), QStringLiteral("JSSY_MAXGMD"), QStringLiteral("JSSY_ZYHSL")}}};
  curve.work = WorkCurve;
  storedresults::Register(curve);

  // The specimen's Gs the form takes from the specific gravity result where
  // the summary has none: the saturation curve rests on it.
  storedresults::Rule gravity;
  gravity.name = QStringLiteral("击实试样比重(取自比重试验)");
  gravity.table = kCompactionSummary;
  gravity.inputs = {{kCompactionSummary, {QStringLiteral("JSSY_BZ"), QStringLiteral("JSSY_BZQZ")}},
                    {QStringLiteral("BiZhong"), {QStringLiteral("BZ_BZV")}}};
  gravity.writes = {{kCompactionSummary, {QStringLiteral("JSSY_BZ"), QStringLiteral("JSSY_BZQZ")}}};
  gravity.work = workTakenGravity;
  storedresults::Register(gravity);
}

}  // namespace compactresults
