#include "peda/forms/strength/UnconfinedResults.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace unconfinedresults {

const QString kReadingsRule = QStringLiteral("无侧限抗压轴向应变和应力");
const QString kStrengthsRule = QStringLiteral("无侧限抗压强度和曲线");

namespace {
const QString kWcReadings = QStringLiteral("WuCeKangYaRec");
const QString kWcDims = QStringLiteral("WuCeKangYaShiYangRec");
const QString kWcSummary = QStringLiteral("WuCeKangYa");
const QString kWcReadingsUnreadable = QStringLiteral("无法打开无侧限抗压强度试验记录表!");
const QString kWcDimsMissing[2] = {QStringLiteral("原状试样：部分试样数据为空，请输入数据后再进行计算!"),
                                   QStringLiteral("重塑试样：部分试样数据为空，请输入数据后再进行计算!")};
const QString kWcCurveReplaced =
    QStringLiteral("无侧限抗压强度试验:试样%1-%2的读数已改变,保存的应力应变曲线作废,曲线和结果按试验记录重新得出");

const char* const kWcDimColumns[5] = {"WC_CSGD", "WC_LLHXS", "WC_SBZJ", "WC_ZBZJ", "WC_XBZJ"};
enum WcDim { WcHeight = 0, WcCoefficient, WcTop, WcMiddle, WcBottom };

bool wcAbove(double v) { return static_cast<float>(v) > 1e-6f; }
bool wcHolds(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

// A specimen's dimensions as stored (0 for none).
struct WcDims {
  double v[5] = {0, 0, 0, 0, 0};
  bool heightGiven() const { return wcAbove(v[WcHeight]); }
  bool complete() const {
    return std::all_of(std::begin(v), std::end(v), [](double d) { return wcAbove(d); });
  }
  double area() const { return unconfinedcalc::initialArea(v[WcTop], v[WcMiddle], v[WcBottom]); }
};
bool readDims(physforms::ResultStore& store, const storedresults::SpecimenKey& key, WcDims out[2]) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select WC_TYLX, WC_CSGD, WC_LLHXS, WC_SBZJ, WC_ZBZJ, WC_XBZJ from WuCeKangYaShiYangRec "
                              "where GCSY = ? and ZKBH = ? and SYBH = ? order by rowid"),
               key.params()))
    return store.Fail(rs.GetLastError(), kWcDims);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int type = rs.GetInt(QStringLiteral("WC_TYLX"), -1);
    if (type != 0 && type != 1) continue;
    for (int i = 0; i < 5; ++i) out[type].v[i] = rs.GetDouble(QLatin1String(kWcDimColumns[i]), 0.0);
  }
  return true;
}

QVariant wcValue(const physcalc::Cell& c) { return physcalc::variantFromCell(c); }

bool wcWriteRow(physforms::ResultStore& store, qint64 rowid, const QVariant& strain, const QVariant& stress) {
  return storedresults::SetWhereDiffers(store, kWcReadings,
                                        {{QStringLiteral("WC_ZXYB"), strain}, {QStringLiteral("WC_ZXYL"), stress}},
                                        QStringLiteral("rowid = ?"), {rowid});
}

// A result as the summary stores it: two places; none below 1e-6.
QVariant wcResult(const std::optional<double>& v) {
  return v && *v >= 1e-6 ? QVariant(physcalc::asWritten(*v, 2)) : QVariant();
}
QVariant wcList(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The readings a stored curve was laid on, as its key keeps them; false for
// a key that does not read as one.
bool wcReadingsOfKey(const QString& key, QVector<QPointF> out[2]) {
  const QStringList types = key.split(QLatin1Char('|'));
  if (types.size() != 2) return false;
  for (int t = 0; t < 2; ++t) {
    out[t].clear();
    if (types[t].isEmpty()) continue;
    for (const QString& pair : types[t].split(QLatin1Char(';'))) {
      bool x = false, y = false;
      const QPointF p(pair.section(QLatin1Char(':'), 0, 0).toDouble(&x),
                      pair.section(QLatin1Char(':'), 1, 1).toDouble(&y));
      if (!x || !y) return false;
      out[t].append(p);
    }
  }
  return true;
}

// Whether the stored curves are other than those laid through the readings
// they were stored with: shaped by the technician (or of an earlier program
// that kept no readings with them).
bool wcShaped(const QString stored[4], const QString& storedKey) {
  QVector<QPointF> readings[2];
  if (!wcReadingsOfKey(storedKey, readings)) return true;
  const LaidCurves laid = LayCurves(readings[0], readings[1]);
  for (int t = 0; t < 2; ++t) {
    const pointlist::Texts texts = pointlist::FormatPoints(laid.curve[t]);
    if (texts.x != stored[2 * t] || texts.y != stored[2 * t + 1]) return true;
  }
  return false;
}
}  // namespace

bool ReadMeasured(CADODataBase& db, const storedresults::SpecimenKey& key, QVector<QPointF>* undisturbed,
                  QVector<QPointF>* remoulded, QString* error) {
  undisturbed->clear();
  remoulded->clear();
  CADORecordset rs(&db);
  if (!rs.Open(
          QStringLiteral("select WC_TYLX, WC_ZXYB, WC_ZXYL from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                         "and WC_SYCY = -1 and WC_TYLX in (0, 1) and WC_ZXYB > 0 and WC_ZXYL > 0 "
                         "order by WC_TYLX, WC_ZXYB, SYXH"),
          key.params())) {
    if (error) *error = rs.GetLastError();
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext())
    (rs.GetInt(QStringLiteral("WC_TYLX"), 0) == 0 ? undisturbed : remoulded)
        ->append(QPointF(rs.GetDouble(QStringLiteral("WC_ZXYB"), 0.0), rs.GetDouble(QStringLiteral("WC_ZXYL"), 0.0)));
  return true;
}

LaidCurves LayCurves(const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded) {
  LaidCurves out;
  QVector<QPointF> single[2];
  float maxStrain = 0.0f, maxStress = 0.0f;
  const QVector<QPointF>* lists[2] = {&undisturbed, &remoulded};
  for (int t = 0; t < 2; ++t) {
    for (const QPointF& p : *lists[t]) single[t].append(QPointF(static_cast<float>(p.x()), static_cast<float>(p.y())));
    if (!single[t].isEmpty()) maxStrain = std::max(maxStrain, static_cast<float>(single[t].last().x()));
    for (const QPointF& p : single[t]) maxStress = std::max(maxStress, static_cast<float>(p.y()));
  }
  out.key = unconfinedcalc::readingsKey(single[0], single[1]);
  out.scale = unconfinedcalc::chartScale(maxStrain, maxStress, !single[0].isEmpty() || !single[1].isEmpty());
  if (!out.scale) return out;
  for (int t = 0; t < 2; ++t) {
    for (const QPointF& p : single[t])
      out.chartPoints[t].append(QPointF(p.x(), static_cast<float>(p.y() / out.scale->k)));
    // A curve needs the origin and at least two readings.
    if (out.chartPoints[t].size() >= 2) out.curve[t] = QVector<QPointF>{QPointF(0.0, 0.0)} + out.chartPoints[t];
  }
  return out;
}

QString StrainTypedColumn() { return QStringLiteral("WC_ZXYBQZ"); }
QString StressTypedColumn() { return QStringLiteral("WC_ZXYLQZ"); }

bool WorkReadings(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  WcDims dims[2];
  if (!readDims(store, key, dims)) return false;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, WC_TYLX, WC_ZXBX, WC_LLHDS, WC_ZXYB, WC_ZXYL, %1, %2 from WuCeKangYaRec "
                              "where GCSY = ? and ZKBH = ? and SYBH = ? order by WC_TYLX, SYXH")
                   .arg(StrainTypedColumn(), StressTypedColumn()),
               key.params()))
    return store.Fail(rs.GetLastError(), kWcReadings);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    const int type = rs.GetInt(QStringLiteral("WC_TYLX"), -1);
    if (type != 0 && type != 1) continue;
    const WcDims& d = dims[type];
    const QVariant deformation = rs.GetFieldValue(QStringLiteral("WC_ZXBX"));
    const QVariant reading = rs.GetFieldValue(QStringLiteral("WC_LLHDS"));
    // A row with neither deformation nor ring reading gave its strain and
    // stress as they stand (typed, or written by another program), marked or not.
    if (!wcHolds(deformation) && !wcHolds(reading)) continue;
    // A strain typed (from a frame's print-out) stands; one worked out
    // follows its deformation and the specimen's height, and goes with either.
    QVariant strain = rs.GetFieldValue(QStringLiteral("WC_ZXYB"));
    if (rs.GetInt(StrainTypedColumn(), 0) != -1)
      strain = wcHolds(deformation) && d.heightGiven()
                   ? wcValue(unconfinedcalc::axialStrain(physcalc::cellFromVariant(deformation), d.v[WcHeight]))
                   : QVariant();
    // The stress follows its ring reading, the strain, the ring coefficient
    // and the three diameters, and goes with any of them.
    // A stress typed stands.
    QVariant stress = rs.GetFieldValue(QStringLiteral("WC_ZXYL"));
    if (rs.GetInt(StressTypedColumn(), 0) != -1)
      stress = wcHolds(reading) && wcHolds(strain) && wcAbove(d.v[WcCoefficient]) && wcAbove(d.area())
                   ? wcValue(unconfinedcalc::axialStress(physcalc::cellFromVariant(reading), d.v[WcCoefficient],
                                                         d.area(), physcalc::cellFromVariant(strain)))
                   : QVariant();
    if (!wcWriteRow(store, rowid, strain, stress)) return false;
  }
  return true;
}

bool ComputeReadings(physforms::ResultStore& store, const storedresults::SpecimenKey& key, int type) {
  WcDims dims[2];
  if (!readDims(store, key, dims)) return false;
  const WcDims& d = dims[type == 0 ? 0 : 1];
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select count(*) from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ? and WC_TYLX = ?"),
               key.params() << type))
    return store.FailSaying(kWcReadingsUnreadable, rs.GetLastError(), kWcReadings);
  if (rs.IsEOF() || rs.GetFieldValue(0).toLongLong() == 0) return true;  // no readings, nothing to say
  rs.Close();
  if (!d.complete()) return store.Refuse(kWcDimsMissing[type == 0 ? 0 : 1]);
  // Every reading's strain is worked out from its deformation again: a strain
  // typed goes back to its reading; then the rule does its own work.
  if (!store.Run(QStringLiteral("update WuCeKangYaRec set %1 = null, %2 = null where GCSY = ? and ZKBH = ? and "
                                "SYBH = ? and WC_TYLX = ? and (%1 is not null or %2 is not null)")
                     .arg(StrainTypedColumn(), StressTypedColumn()),
                 key.params() << type))
    return false;
  return WorkReadings(store, key);
}

bool WorkStrengths(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  CADORecordset row(&store.Db());
  if (!row.Open(QStringLiteral(
                    "select WC_YZX, WC_YZY, WC_CSX, WC_CSY, WC_PTS from WuCeKangYa where GCSY = ? and ZKBH = ? and "
                    "SYBH = ?"),
                key.params()))
    return store.Fail(row.GetLastError(), kWcSummary);
  // Results are shown where the summary row is; ticking the test or the form makes it.
  if (row.IsEOF()) return true;
  const QString stored[4] = {row.GetString(QStringLiteral("WC_YZX")), row.GetString(QStringLiteral("WC_YZY")),
                             row.GetString(QStringLiteral("WC_CSX")), row.GetString(QStringLiteral("WC_CSY"))};
  const QString storedKey = row.GetString(QStringLiteral("WC_PTS"));
  row.Close();

  CADORecordset count(&store.Db());
  if (!count.Open(QStringLiteral("select count(*) from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  key.params()))
    return store.Fail(count.GetLastError(), kWcReadings);
  const bool hasReadings = count.GetFieldValue(0).toInt() > 0;
  count.Close();
  const bool readingsMoved = !storedresults::ChangedRows(store.Db(), kWcReadings, key).isEmpty();
  // A specimen without readings keeps its summary as it is (its results may
  // have been typed elsewhere); readings all deleted take theirs along.
  if (!hasReadings && !readingsMoved) return true;

  QVector<QPointF> measured[2];
  QString error;
  if (!ReadMeasured(store.Db(), key, &measured[0], &measured[1], &error)) return store.Fail(error, kWcReadings);
  const std::optional<unconfinedcalc::Strength> strength[2] = {unconfinedcalc::measuredStrength(measured[0]),
                                                               unconfinedcalc::measuredStrength(measured[1])};
  const double qu = strength[0] ? strength[0]->stress : 0.0, qr = strength[1] ? strength[1]->stress : 0.0;
  const LaidCurves laid = LayCurves(measured[0], measured[1]);

  // A stored curve stands on the readings it was shaped on; one stored
  // before its readings were kept stands until the readings move.
  const bool anyStored = !stored[0].isEmpty() || !stored[2].isEmpty();
  const bool stands = anyStored && (storedKey.isEmpty() ? !readingsMoved : storedKey == laid.key);
  QString texts[4];
  if (stands) {
    for (int i = 0; i < 4; ++i) texts[i] = stored[i];
  } else {
    for (int t = 0; t < 2; ++t) {
      const pointlist::Texts laidTexts = pointlist::FormatPoints(laid.curve[t]);
      texts[2 * t] = laidTexts.x;
      texts[2 * t + 1] = laidTexts.y;
    }
    // Curves laid through the readings follow them without a word; one the
    // technician shaped that gives way is said.
    bool replaced = false;
    for (int i = 0; i < 4; ++i) replaced = replaced || (!stored[i].isEmpty() && stored[i] != texts[i]);
    if (replaced && wcShaped(stored, storedKey)) {
      const QString line = kWcCurveReplaced.arg(key.borehole, key.specimen);
      storedresults::Say(store, line);
    }
  }
  // Each curve's guide runs to where its specimen's strength was read.
  QStringList lx, ly;
  for (int t = 0; t < 2; ++t) {
    if (texts[2 * t].isEmpty() || !strength[t] || !laid.scale || !(laid.scale->k > 0.0f)) continue;
    const float x = static_cast<float>(strength[t]->strain);
    const float y = static_cast<float>(strength[t]->stress / laid.scale->k);
    lx << QString::asprintf("0,%.5f", double(x));
    ly << QString::asprintf("%.5f,%.5f", double(y), double(y));
  }
  const bool anyCurve = !texts[0].isEmpty() || !texts[2].isEmpty();
  return storedresults::SetOnSpecimen(store, kWcSummary,
                                      {{QStringLiteral("WC_YZWCKYQD"), wcResult(qu)},
                                       {QStringLiteral("WC_CSWCKYQD"), wcResult(qr)},
                                       {QStringLiteral("WC_LMD"), wcResult(unconfinedcalc::sensitivity(qu, qr))},
                                       {QStringLiteral("WC_YZX"), wcList(texts[0])},
                                       {QStringLiteral("WC_YZY"), wcList(texts[1])},
                                       {QStringLiteral("WC_CSX"), wcList(texts[2])},
                                       {QStringLiteral("WC_CSY"), wcList(texts[3])},
                                       {QStringLiteral("WC_LX"), wcList(lx.join(QLatin1Char(',')))},
                                       {QStringLiteral("WC_LY"), wcList(ly.join(QLatin1Char(',')))},
                                       {QStringLiteral("WC_PTS"), anyCurve ? QVariant(laid.key) : QVariant()}},
                                      key);
}

void RegisterUnconfinedResults() {
  storedresults::Rule readings;
  readings.name = kReadingsRule;
  readings.table = kWcReadings;
  readings.inputs = {
      {kWcReadings,
       {QStringLiteral("WC_ZXBX"), QStringLiteral("WC_LLHDS"), QStringLiteral("WC_ZXYB"), QStringLiteral("WC_TYLX"),
        StrainTypedColumn(), QStringLiteral("WC_ZXYL"), StressTypedColumn()}},
      {kWcDims,
       {QStringLiteral("WC_TYLX"), QStringLiteral("WC_CSGD"), QStringLiteral("WC_LLHXS"), QStringLiteral("WC_SBZJ"),
        QStringLiteral("WC_ZBZJ"), QStringLiteral("WC_XBZJ")}},
      {kWcReadings, {QStringLiteral("SYXH")}}};
  readings.writes = {{kWcReadings, {QStringLiteral("WC_ZXYB"), QStringLiteral("WC_ZXYL")}}};
  readings.work = WorkReadings;
  storedresults::Register(readings);

  storedresults::Rule strengths;
  strengths.name = kStrengthsRule;
  strengths.table = kWcSummary;
  // A summary row is made once (its key moves only then): the results go onto it.
  strengths.inputs = {
      {kWcReadings,
       {QStringLiteral("WC_ZXYB"), QStringLiteral("WC_ZXYL"), QStringLiteral("WC_SYCY"), QStringLiteral("WC_TYLX")}},
      {kWcSummary,
       {QStringLiteral("GCSY"), QStringLiteral("WC_YZX"), QStringLiteral("WC_YZY"), QStringLiteral("WC_CSX"),
        QStringLiteral("WC_CSY"), QStringLiteral("WC_PTS")}},
      {kWcReadings, {QStringLiteral("SYXH")}}};
  strengths.writes = {{kWcSummary,
                       {QStringLiteral("WC_YZWCKYQD"), QStringLiteral("WC_CSWCKYQD"), QStringLiteral("WC_LMD"), QStringLiteral("WC_YZX"), QStringLiteral("WC_YZY"), QStringLiteral("WC_CSX"), QStringLiteral("WC_CSY"), QStringLiteral("WC_LX"), QStringLiteral("WC_LY"), QStringLiteral("WC_PTS")}}};
  strengths.work = WorkStrengths;
  storedresults::Register(strengths);
}

}  // namespace unconfinedresults
