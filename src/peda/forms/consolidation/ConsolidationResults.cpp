#include "peda/forms/consolidation/ConsolidationResults.h"

#include <QHash>
#include <QPointF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/PointListCodec.h"
#include "peda/formview/SplineCalc.h"
#include "peda/formview/ValueBounds.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace gjresults {

const QString kMoisture = QStringLiteral("固结试验前含水率");
const QString kDensity = QStringLiteral("固结试验前密度");
const QString kTakenMoisture = QStringLiteral("固结取用的含水率试验成果");
const QString kTakenDensity = QStringLiteral("固结取用的密度试验成果");
const QString kTakenGravity = QStringLiteral("固结取用的比重试验成果");
const QString kVoidRatio = QStringLiteral("固结试验前孔隙比");
const QString kSteps = QStringLiteral("固结压缩后试样高和孔隙比");
const QString kEpResults = QStringLiteral("固结e～p曲线成果");
const QString kLogResults = QStringLiteral("固结e～logp曲线成果");
const QString kDeformations = QStringLiteral("沉降速率试样变形");
const QString kTimeCharts = QStringLiteral("沉降速率时间曲线与固结系数");
const QString kSummaryCoefficients = QStringLiteral("固结系数汇总");

namespace {

using physforms::ResultStore;
using storedresults::SpecimenKey;
using storedresults::Values;

const QString kGjSummary = QStringLiteral("GuJie");
const QString kGjSteps = QStringLiteral("GuJieRec1");
const QString kGjMoisture = QStringLiteral("GuJieHSLRec");
const QString kGjDensity = QStringLiteral("GuJieMDRec");
const QString kGjReadings = QStringLiteral("GuJieXSRec");
const QString kGjWhere = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");
// A load step and its readings are one pressure within a thousandth of a kPa.
constexpr double kGjSameStep = 0.001;

gjstore::Key gjKey(const SpecimenKey& k) { return {static_cast<int>(k.project), k.borehole, k.specimen}; }

std::optional<double> gjNumber(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

QVariant gjTextOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// ---------------------------------------------------------------- calibration

// The consolidometer's own deformation at a pressure, from the calibration
// the test stored when its instrument was chosen; empty where it has none
// (the step is then computed without correction).
gjcalc::DeformationLookup gjLookup(const QString& pressures, const QString& deformations) {
  const std::vector<gjcalc::CalibrationPoint> points = StoredCalibration(pressures, deformations);
  return [points](double p) -> std::optional<double> {
    const gjcalc::Deformation d = gjcalc::deformationAt(points, static_cast<float>(p));
    if (d.status != gjcalc::DeformationStatus::Ok) return std::nullopt;
    return static_cast<double>(static_cast<float>(d.value));
  };
}

// ---------------------------------------------------------------- moisture, density, e0

struct AverageOf {
  const QString* table;
  const char* sql;  // bound: project, borehole, specimen
  const char* flag;
  const char* value;
  int decimals;
  const char* column;  // of GuJie
};
const AverageOf kGjMoistureAverage{&kGjMoisture,
                                   "select HSL_SFCY, HSL_HG_HSLREC from GuJieHSLRec where GCSY = ? and ZKBH = ? and "
                                   "SYBH = ? and HSL_SYQH = -1",
                                   "HSL_SFCY",
                                   "HSL_HG_HSLREC",
                                   1,
                                   "GJ_HSL"};
const AverageOf kGjDensityAverage{
    &kGjDensity,
    "select MD_HD_SYCY, MD_HD_SMD from GuJieMDRec where GCSY = ? and ZKBH = ? and SYBH = ?",
    "MD_HD_SYCY",
    "MD_HD_SMD",
    2,
    "GJ_MD"};

// The midrange of the determinations as stored; *any false without one.
bool gjAverage(CADODataBase& db, const SpecimenKey& key, const AverageOf& def, physcalc::Cell* average, bool* any) {
  CADORecordset rs(&db);
  if (!rs.Open(QLatin1String(def.sql), key.params())) return false;
  std::vector<physcalc::Determination> rows;
  for (; !rs.IsEOF(); rs.MoveNext())
    rows.push_back({physcalc::cellFromVariant(rs.GetFieldValue(QLatin1String(def.value))),
                    rs.GetInt(QLatin1String(def.flag), 0) == -1});
  *any = !rows.empty();
  const physcalc::Cell m = gjcalc::midrange(rows);
  *average = m ? physcalc::Cell(physcalc::asWritten(*m, def.decimals)) : std::nullopt;
  return true;
}

// A specimen without determinations keeps the value of its header (typed,
// or taken from the moisture or density test); with determinations but none
// taking part, the header has none of its own: it never stands on readings
// gone, and takes the other test's result where there is one.
storedresults::Rule gjAverageRule(const QString& name, const AverageOf& def) {
  storedresults::Rule rule;
  rule.name = name;
  rule.table = kGjSummary;
  QStringList columns{QLatin1String(def.flag), QLatin1String(def.value)};
  // Before the test or after it: a moisture row moved to the other tab leaves the average.
  if (def.table == &kGjMoisture) columns << QStringLiteral("HSL_SYQH");
  rule.inputs = {{*def.table, columns}};
  rule.writes = {{kGjSummary, {QLatin1String(def.column), QLatin1String(def.column) + QStringLiteral("QZ")}}};
  rule.work = [def](ResultStore& store, const SpecimenKey& key) {
    physcalc::Cell average;
    bool any = false;
    if (!gjAverage(store.Db(), key, def, &average, &any)) return store.Fail(store.Db().GetLastError(), *def.table);
    if (!any) return true;
    Values values{{QLatin1String(def.column), physcalc::variantFromCell(average)}};
    // A value of its own is no longer the one taken from the other test.
    if (average) values.append({QLatin1String(def.column) + QStringLiteral("QZ"), QVariant()});
    return storedresults::SetOnSpecimen(store, kGjSummary, values, key);
  };
  return rule;
}

// A header value taken from another test's result of the specimen: w from
// the moisture result (to 0.1 %), rho from the density result and Gs from
// the specific gravity result (to 0.01), as the form takes them when the
// header has none. Its mark (the column with "QZ") holds the value as taken.
struct TakenFrom {
  const char* column;  // of GuJie
  const char* table;   // the other test's summary
  const char* result;
  int decimals;
  const AverageOf* own;  // the header's own determinations, which give the value first
};
const TakenFrom kTakenMoistureFrom{"GJ_HSL", "HanShuiLv", "HSL_HSLV", 1, &kGjMoistureAverage};
const TakenFrom kTakenDensityFrom{"GJ_MD", "MiDu", "MD_MDV", 2, &kGjDensityAverage};
const TakenFrom kTakenGravityFrom{"GJ_TLBZ", "BiZhong", "BZ_BZV", 2, nullptr};

// A header value as the form reads it: none where (near) zero.
physcalc::Cell gjHeaderValue(const QVariant& v) {
  const std::optional<double> d = gjNumber(v);
  return d && std::fabs(*d) >= 1e-6 ? physcalc::Cell(*d) : std::nullopt;
}

bool gjSame(const physcalc::Cell& a, const physcalc::Cell& b) {
  return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-6);
}

// e0 as the void ratio rule works it out from w, rho and Gs as stored.
gjcalc::Cell gjVoidRatioOf(const physcalc::Cell& w, const physcalc::Cell& rho, const physcalc::Cell& gs) {
  return gjcalc::initialVoidRatio(physcalc::asWritten(w.value_or(0.0), 1), physcalc::asWritten(rho.value_or(0.0), 2),
                                  physcalc::asWritten(gs.value_or(0.0), 2));
}

// The value follows the other test's result while it is the one taken (it
// equals its mark) or the header has none; a value typed over it stands and
// loses the mark. With the result gone a taken value goes too (and an e0
// worked out from it with it: the void ratio's rule). Where the header's
// own determinations give the value, it is theirs.
bool workTaken(ResultStore& store, const SpecimenKey& key, const TakenFrom& def) {
  const QString column = QLatin1String(def.column), mark = column + QStringLiteral("QZ");
  physcalc::Cell value, taken;
  {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select %1, %2 from GuJie").arg(sqlIdentifier(column), sqlIdentifier(mark)) + kGjWhere,
                 key.params()))
      return store.Fail(rs.GetLastError(), kGjSummary);
    // The summary row is made by ticking the test or by the form's save.
    if (rs.IsEOF()) return true;
    value = gjHeaderValue(rs.GetFieldValue(0));
    taken = gjNumber(rs.GetFieldValue(1));
  }
  const auto dropMark = [&] {
    return !taken || storedresults::SetOnSpecimen(store, kGjSummary, {{mark, QVariant()}}, key);
  };
  if (def.own) {
    physcalc::Cell average;
    bool any = false;
    if (!gjAverage(store.Db(), key, *def.own, &average, &any))
      return store.Fail(store.Db().GetLastError(), *def.own->table);
    if (average) return dropMark();
  }
  if (value && !gjSame(value, taken)) return dropMark();
  physcalc::Cell result;
  {
    CADORecordset rs(&store.Db());
    const QString table = QLatin1String(def.table);
    if (!rs.Open(
            QStringLiteral("select %1 from %2").arg(sqlIdentifier(QLatin1String(def.result)), sqlIdentifier(table)) +
                kGjWhere,
            key.params()))
      return store.Fail(rs.GetLastError(), table);
    if (!rs.IsEOF())
      if (const std::optional<double> r = gjNumber(rs.GetFieldValue(0)))
        result = gjHeaderValue(physcalc::asWritten(*r, def.decimals));
  }
  if (result) {
    if (gjSame(value, result) && gjSame(taken, result)) return true;
    return storedresults::SetOnSpecimen(store, kGjSummary, {{column, *result}, {mark, *result}}, key);
  }
  return storedresults::SetOnSpecimen(store, kGjSummary, {{column, QVariant()}, {mark, QVariant()}}, key);
}

storedresults::Rule gjTakenRule(const QString& name, const TakenFrom& def) {
  storedresults::Rule rule;
  rule.name = name;
  rule.table = kGjSummary;
  const QString column = QLatin1String(def.column);
  rule.inputs = {{kGjSummary, {column, column + QStringLiteral("QZ")}},
                 {QLatin1String(def.table), {QLatin1String(def.result)}}};
  if (def.own) {
    QStringList columns{QLatin1String(def.own->flag), QLatin1String(def.own->value)};
    if (def.own->table == &kGjMoisture) columns << QStringLiteral("HSL_SYQH");
    rule.inputs.append({*def.own->table, columns});
  }
  rule.writes = {{kGjSummary, {column, column + QStringLiteral("QZ")}}};
  rule.work = [def](ResultStore& store, const SpecimenKey& key) { return workTaken(store, key, def); };
  return rule;
}

// e0 from w, rho and Gs as the summary row stores them; without one of them
// e0 stays as it is (typed, or refused by the form's calculation).
// An e0 the header's w, rho and Gs give is stored. When one of them goes
// (a taken value with its result), an e0 that was worked out from them,
// equal to what they gave before, goes with it; one typed stands.
bool workVoidRatio(ResultStore& store, const SpecimenKey& key) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select GJ_HSL, GJ_MD, GJ_TLBZ, GJ_SYQKXB from GuJie") + kGjWhere, key.params()))
    return store.Fail(rs.GetLastError(), kGjSummary);
  if (rs.IsEOF()) return true;
  auto header = [](const QVariant& v) { return gjHeaderValue(v); };
  const gjcalc::Cell e0 = gjVoidRatioOf(header(rs.GetFieldValue(0)), header(rs.GetFieldValue(1)),
                                        header(rs.GetFieldValue(2)));
  const std::optional<double> stored = gjNumber(rs.GetFieldValue(3));
  rs.Close();
  if (e0) return storedresults::SetOnSpecimen(store, kGjSummary, {{QStringLiteral("GJ_SYQKXB"), *e0}}, key);
  if (!stored) return true;
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), kGjSummary, key)) {
    if (row.made || row.deleted) continue;
    const gjcalc::Cell before =
        gjVoidRatioOf(header(row.before.value(QStringLiteral("GJ_HSL"))), header(row.before.value(QStringLiteral("GJ_MD"))),
                      header(row.before.value(QStringLiteral("GJ_TLBZ"))));
    if (before && std::fabs(*before - *stored) < 1e-6)
      return storedresults::SetOnSpecimen(store, kGjSummary, {{QStringLiteral("GJ_SYQKXB"), QVariant()}}, key);
  }
  return true;
}

// ---------------------------------------------------------------- load steps

bool gjRun(ResultStore& store, const gjstore::Statements& statements) {
  for (const gjstore::Statement& s : statements)
    if (!store.Run(s.sql, s.params, s.table)) return false;
  return true;
}

// The steps as their readings and the header stored beside them give them.
// Without a summary row there is no header yet: the form's save makes it,
// and the steps follow then. Steps holding values the header can no longer
// give (no consolidometer) refuse the write with the reason.
bool workSteps(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  const gjstore::Key k = gjKey(key);
  gjstore::StepHeader header;
  if (!gjstore::LoadStepHeader(db, k, &header)) return true;
  const gjstore::StepsToHeader r = gjstore::StepRowsFollowing(
      db, k, header, gjLookup(header.calibrationPressures, header.calibrationDeformations));
  if (!r.refusal.isEmpty()) return store.Fail(r.refusal, kGjSteps);
  if (!r.impossible.isEmpty()) return store.Refuse(r.impossible);
  return gjRun(store, r.statements);
}

// ---------------------------------------------------------------- compression curves

struct CurveHeader {
  double e0 = 0.0, h0 = 0.0, p0 = 0.0;
};
bool gjCurveHeader(CADODataBase& db, const SpecimenKey& key, CurveHeader* h) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GJ_SYQKXB, GJ_SYGD, GJ_CSYL from GuJie") + kGjWhere, key.params()) || rs.IsEOF())
    return false;
  const double h0 = rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0);
  // As the form shows the row: no height reads 20 mm.
  h->h0 = physcalc::asWritten(h0 < 0.001 ? 20.0 : h0, 2);
  h->e0 = physcalc::asWritten(rs.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0), 3);
  h->p0 = physcalc::asWritten(rs.GetDouble(QStringLiteral("GJ_CSYL"), 0.0), 2);
  return true;
}

QString gjStaleText(const SpecimenKey& key, const QString& curve) {
  return QStringLiteral("固结: %1-%2 的加荷数据已改变,存储的%3曲线(含手工调整)已舍弃,成果已按当前数据重新计算")
      .arg(key.borehole, key.specimen, curve);
}

// The e~p results of the stored curve: the curve as the technician stored
// it while the steps, e0 and H0 it was drawn through stand; redrawn through
// the present points (and kept so, to the decimals the list keeps) once they
// moved. P0 and the modulus choice enter the results only.
bool workEpResults(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  const gjstore::Key k = gjKey(key);
  gjstore::Stored stored;
  CurveHeader h;
  if (!gjstore::LoadStored(db, k, &stored) || !gjCurveHeader(db, key, &h)) return true;
  // A curve stored before curves kept what they were drawn through stands as stored.
  if (stored.epBasis.isEmpty()) return true;
  std::vector<gjcompress::StepPoint> steps;
  if (!gjstore::LoadSteps(db, k, &steps)) return store.Fail(db.GetLastError(), kGjSteps);
  const QString basis = gjcompress::curveBasis(steps, h.e0, h.h0);
  const bool stale = stored.epBasis != basis;
  const std::optional<gjcompress::ChartGeometry> g = gjcompress::chartGeometry(steps, h.e0, false);
  CFPointArray controls;
  if (!stale) controls = gjstore::ParseList(stored.px, stored.py);
  else if (g) controls = gjstore::AsStored(g->plot);
  gjcompress::ResultInput in;
  in.p0 = h.p0;
  in.e0 = h.e0;
  in.pmax = gjcompress::highestPressure(steps);
  in.choice = stored.esChoice;
  in.ejPressure = text::parseLeadingNumber(stored.esPressure);
  SplineCalc curve;
  std::vector<std::pair<QString, std::optional<double>>> results;
  if (g && controls.size() >= 2 && curve.SetControlPoints(static_cast<int>(controls.size()), controls) &&
      curve.Compute())
    results = gjstore::EpResults(curve, g->y.yScale, g->y.eBottom, steps, in);
  else results = gjcompress::compressionResults(in, [](double) { return std::optional<double>(); });
  Values values;
  for (const auto& [column, value] : results) values.append({column, value ? QVariant(*value) : QVariant()});
  if (stale) {
    const pointlist::Texts lists = gjstore::ListTexts(controls);
    values.append({QStringLiteral("GJ_PX"), gjTextOrNull(lists.x)});
    values.append({QStringLiteral("GJ_PY"), gjTextOrNull(lists.y)});
    values.append({QStringLiteral("GJ_PPTS"), basis});
    storedresults::Say(store, gjStaleText(key, QStringLiteral("e～p")));
  }
  return storedresults::SetOnSpecimen(store, kGjSummary, values, key);
}

// The e~logp construction stored with its Cc, Cs and pc rests on the
// technician's lines while the steps, e0 and H0 stand; once they moved the
// curve is redrawn through the present points and the lines refitted with
// the stored fit choice, the indexes read off them.
bool workLogResults(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  const gjstore::Key k = gjKey(key);
  gjstore::Stored stored;
  CurveHeader h;
  if (!gjstore::LoadStored(db, k, &stored) || !gjCurveHeader(db, key, &h)) return true;
  if (stored.logBasis.isEmpty()) return true;
  std::vector<gjcompress::StepPoint> steps;
  if (!gjstore::LoadSteps(db, k, &steps)) return store.Fail(db.GetLastError(), kGjSteps);
  const QString basis = gjcompress::curveBasis(steps, h.e0, h.h0);
  if (stored.logBasis == basis) return true;
  std::vector<double> rebound;
  if (!gjstore::LoadReboundPressures(db, k, &rebound)) return store.Fail(db.GetLastError(), kGjSteps);
  const gjstore::RedrawnLog r = gjstore::RedrawLogCurve(steps, h.e0, rebound, stored.fitPressure, stored.excluded);
  const pointlist::Texts curve = gjstore::ListTexts(r.controls), lines = gjstore::ListTexts(r.lines);
  const auto result = [](const std::optional<double>& v, int decimals) {
    return v && *v >= 1e-6 ? QVariant(physcalc::asWritten(*v, decimals)) : QVariant();
  };
  storedresults::Say(store, gjStaleText(key, QStringLiteral("e～logp")));
  return storedresults::SetOnSpecimen(store, kGjSummary,
                                      {{QStringLiteral("GJ_LPQX"), gjTextOrNull(curve.x)},
                                       {QStringLiteral("GJ_LPQY"), gjTextOrNull(curve.y)},
                                       {QStringLiteral("GJ_LPLX"), gjTextOrNull(lines.x)},
                                       {QStringLiteral("GJ_LPLY"), gjTextOrNull(lines.y)},
                                       {QStringLiteral("GJ_LPPTS"), basis},
                                       {QStringLiteral("GJ_QQGJYL"), result(r.pc, 2)},
                                       {QStringLiteral("GJ_YSZS"), result(r.cc, 2)},
                                       {QStringLiteral("GJ_HTZS"), result(r.cs, 4)}},
                                      key);
}

// ---------------------------------------------------------------- time readings

// Each reading's deformation: its dial reading less the consolidometer's own
// deformation at the step's pressure (none where the calibration has none).
// Without a consolidometer the deformations stand as typed.
bool workDeformations(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  QString instrument, pressures, deformations;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select GJ_YQBH, GJ_YQJZYL, GJ_YQJZBX from GuJie") + kGjWhere, key.params()))
      return store.Fail(rs.GetLastError(), kGjSummary);
    if (rs.IsEOF()) return true;
    instrument = rs.GetString(QStringLiteral("GJ_YQBH")).trimmed();
    pressures = rs.GetString(QStringLiteral("GJ_YQJZYL"));
    deformations = rs.GetString(QStringLiteral("GJ_YQJZBX"));
  }
  if (instrument.isEmpty()) return true;
  const gjcalc::DeformationLookup correction = gjLookup(pressures, deformations);
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID, GJ_GJYL, GJ_BXDS, GJ_TYBX from GuJieXSRec") + kGjWhere,
               key.params()))
    return store.Fail(rs.GetLastError(), kGjReadings);
  QList<QPair<QString, QVariantList>> writes;
  QHash<qint64, double> corrections;  // by pressure in thousandths: one look-up a step
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::optional<double> dial = gjNumber(rs.GetFieldValue(QStringLiteral("GJ_BXDS")));
    if (!dial) continue;
    const double p = rs.GetDouble(QStringLiteral("GJ_GJYL"), 0.0);
    const qint64 at = std::llround(p * 1000.0);
    if (!corrections.contains(at)) corrections.insert(at, correction(p).value_or(0.0));
    const double now = timecurve::deformationOf(*dial, corrections.value(at));
    const std::optional<double> stored = gjNumber(rs.GetFieldValue(QStringLiteral("GJ_TYBX")));
    if (stored && std::fabs(*stored - now) <= 5e-7) continue;
    writes.append({QStringLiteral("update GuJieXSRec set GJ_TYBX = ? where rowid = ?"),
                   {now, rs.GetFieldValue(QStringLiteral("RID"))}});
  }
  rs.Close();
  return writes.isEmpty() || store.Run(writes, kGjReadings);
}

// ---------------------------------------------------------------- time charts

QVector<QPointF> gjAsStored(const QVector<QPointF>& points) {
  const pointlist::Texts t = pointlist::FormatPoints(points);
  QVector<QPointF> out;
  // Taken as the chart elements take them back: single precision.
  for (const QPointF& p : pointlist::ParsePoints(t.x, t.y))
    out.append(QPointF(double(float(p.x())), double(float(p.y()))));
  return out;
}

timecurve::Segment gjStoredSegment(const timecurve::Segment& s) {
  const QVector<QPointF> ends = gjAsStored({s.start, s.end});
  return ends.size() == 2 ? timecurve::Segment{ends[0], ends[1]} : s;
}

bool gjSpline(const QVector<QPointF>& points, SplineCalc* curve) {
  CFPointArray cp;
  for (const QPointF& p : points) cp.append(CFPoint(float(p.x()), float(p.y()), 0.0f));
  return curve->SetControlPoints(int(cp.size()), cp) && curve->Compute();
}

// A loading step's readings as its charts take them.
struct StepReadings {
  QVector<timecurve::Reading> plotted;  // time not '0', deformation above 0, by point number
  timecurve::NumberTimes times;         // every point number's time text
  QString basis;
  std::optional<double> smallest, largest;  // positive deformations
};

bool gjReadStep(CADODataBase& db, const SpecimenKey& key, double pressure, StepReadings* out) {
  *out = StepReadings();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GJ_GJSJXH, GJ_JGSJ, GJ_TYBX from GuJieXSRec") + kGjWhere +
                   QStringLiteral(" and abs(GJ_GJYL - ?) < ? order by GJ_GJSJXH, GJ_TYBX"),
               key.params() + QVariantList{pressure, kGjSameStep}))
    return false;
  QStringList basis;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const int number = rs.GetInt(QStringLiteral("GJ_GJSJXH"), 0);
    const QString time = rs.GetString(QStringLiteral("GJ_JGSJ"));
    const QString n = QString::number(number);
    if (!out->times.contains(n)) out->times.insert(n, time);
    const std::optional<double> d = gjNumber(rs.GetFieldValue(QStringLiteral("GJ_TYBX")));
    if (!d || !(*d > 0.0)) continue;
    out->smallest = std::min(out->smallest.value_or(*d), *d);
    out->largest = std::max(out->largest.value_or(*d), *d);
    if (time.trimmed() == QLatin1String("0")) continue;
    out->plotted.append({number, timecurve::minutesOf(time), *d});
    basis << QStringLiteral("%1:%2:%3").arg(n, time.trimmed(), text::formatFixed(*d, 3));
  }
  out->basis = basis.join(QLatin1Char(';'));
  return true;
}

// The stored chart of one method of a step: its curve, lines, settings and basis.
struct StoredTimeChart {
  QString qx, qy, range, excluded, zeroTimes, basis;
  bool basisNull = true;
  std::optional<double> t, cv;
  bool HasChart() const { return !qx.isEmpty() && !qy.isEmpty(); }
};

// What a chart laid from the readings stores.
struct LaidChart {
  QVector<QPointF> curve, lines;
  std::optional<double> t, zero, cv;
};

// The square-root chart as the form lays it: the curve through the plotted
// readings, the t90 line fitted to the points up to the stored limit number
// (the third plotted reading when none is stored), less the excluded ones;
// t90 where the 1.15 line last meets the curve. Everything is read off the
// chart as its stored lists give it back, so that the form drawing the
// stored chart reads the same t90, and storing it again moves nothing.
std::optional<LaidChart> gjLayT90(const StepReadings& r, QString range, QString excluded, double h1, double h2) {
  const std::optional<timecurve::Chart> chart = timecurve::buildChart(timecurve::Method::SquareRoot, r.plotted);
  if (!chart) return std::nullopt;
  LaidChart out;
  QVector<QPointF> at;
  for (const timecurve::ChartPoint& p : chart->points) at.append(p.at);
  out.curve = gjAsStored(at);
  if (range.isEmpty()) {
    const QVector<timecurve::Reading> plotted = timecurve::plottedReadings(timecurve::Method::SquareRoot, r.plotted);
    if (plotted.size() > 3) range = QString::number(plotted[2].number);
    excluded.clear();
  }
  QVector<QPointF> fitted;
  timecurve::Segment fit;
  if (range.isEmpty() ||
      timecurve::selectSquareRootPoints(chart->points, range, excluded, r.times, &fitted) != timecurve::FitStatus::Ok ||
      fitted.size() < 2 ||
      timecurve::fitSquareRootLine(fitted, chart->points.last().at.x(), &fit) != timecurve::FitStatus::Ok)
    return out;
  const timecurve::Segment line = gjStoredSegment(fit);
  const std::optional<timecurve::T90Line> slant = timecurve::t90Line(line);
  std::optional<timecurve::T90Result> crossing;
  SplineCalc curve;
  if (slant && gjSpline(out.curve, &curve)) crossing = timecurve::t90OnCurve(curve, *slant);
  out.lines =
      timecurve::t90ConstructionPoints(line, slant, crossing ? std::optional<QPointF>(crossing->at) : std::nullopt);
  if (slant) out.zero = chart->frame.deformation(slant->y0);
  if (crossing) {
    out.t = crossing->t90;
    out.cv = timecurve::cvByT90(crossing->t90, h1, h2);
  }
  return out;
}

// The logarithm chart as the form lays it from the step's fit settings: the
// zero line from the four times, the middle line and the tail tangent from
// their point numbers; t50 where the curve reaches d50.
std::optional<LaidChart> gjLayT50(const StepReadings& r, const timecurve::T50Settings& set, double h1, double h2) {
  const std::optional<timecurve::Chart> chart = timecurve::buildChart(timecurve::Method::Logarithm, r.plotted);
  if (!chart) return std::nullopt;
  LaidChart out;
  QVector<QPointF> at;
  for (const timecurve::ChartPoint& p : chart->points) at.append(p.at);
  out.curve = gjAsStored(at);
  SplineCalc curve;
  if (!gjSpline(out.curve, &curve)) return out;
  const timecurve::ChartFrame& f = chart->frame;
  const QVector<timecurve::ChartPoint>& points = chart->points;
  std::optional<timecurve::Segment> middle, tail, zero;
  const timecurve::ZeroTimes z =
      timecurve::parseZeroTimes(set.zeroTimes, f.minutes(points.first().at.x()), f.minutes(points.last().at.x()));
  if (z.refusal.isEmpty())
    if (const std::optional<double> d0 = timecurve::zeroOrdinate(curve, z.minutes))
      zero = gjStoredSegment(timecurve::zeroLine(*d0));
  QVector<QPointF> sel;
  timecurve::Segment line;
  if (timecurve::selectLogarithmPoints(points, set.middleFrom, set.middleTo, set.middleExcluded, r.times, &sel) ==
          timecurve::FitStatus::Ok &&
      timecurve::fitMiddleLine(sel, points, f.length, &line) == timecurve::FitStatus::Ok)
    middle = gjStoredSegment(line);
  if (timecurve::selectLogarithmPoints(points, set.tailFrom, set.tailTo, set.tailExcluded, r.times, &sel) ==
          timecurve::FitStatus::Ok &&
      timecurve::fitTailLine(sel, points, set.tailFrom, &line) == timecurve::FitStatus::Ok)
    tail = gjStoredSegment(line);
  for (const auto& l : {middle, tail, zero})
    if (l) out.lines << l->start << l->end;
  if (zero) out.zero = f.deformation(zero->start.y());
  if (middle && tail && zero)
    if (const std::optional<timecurve::T50Result> t = timecurve::t50OnCurve(curve, *middle, *tail, zero->start.y())) {
      out.lines << QPointF(double(float(t->x50)), double(float(t->d50))) << QPointF(double(float(t->x50)), 0.0);
      out.t = t->t50;
      out.cv = timecurve::cvByT50(t->t50, h1, h2);
    }
  return out;
}

// The columns of a method's chart in a step row, as its 成果入库 writes them.
Values gjChartValues(int method, const std::optional<LaidChart>& c, const QString& basis) {
  const QString m = method == 90 ? QStringLiteral("GJ_T90") : QStringLiteral("GJ_T50");
  const QString cvColumn = method == 90 ? QStringLiteral("GJ_GJXS90") : QStringLiteral("GJ_GJXS50");
  const pointlist::Texts curve = pointlist::FormatPoints(c ? c->curve : QVector<QPointF>());
  const pointlist::Texts lines = pointlist::FormatPoints(c ? c->lines : QVector<QPointF>());
  const bool hasCv = c && c->cv && *c->cv >= 1e-6;
  const auto rounded = [](const std::optional<double>& v, int decimals) {
    return v ? QVariant(text::roundDecimal(*v, decimals)) : QVariant();
  };
  return {{m + QStringLiteral("QX"), gjTextOrNull(curve.x)},
          {m + QStringLiteral("QY"), gjTextOrNull(curve.y)},
          {m + QStringLiteral("ZX"), gjTextOrNull(lines.x)},
          {m + QStringLiteral("ZY"), gjTextOrNull(lines.y)},
          {cvColumn, hasCv ? rounded(c->cv, method == 90 ? 5 : 6) : QVariant()},
          {m, c ? rounded(c->t, 2) : QVariant()},
          {m + QStringLiteral("DS"), c ? rounded(c->zero, 2) : QVariant()},
          {m + QStringLiteral("PTS"), c ? gjTextOrNull(basis) : QVariant()}};
}

QString gjRelaidText(const SpecimenKey& key, double pressure) {
  return QStringLiteral(
             "沉降速率:试样%1-%2压力%3kPa的读数已改变,保存的时间曲线(含手工调整)已舍弃,已按读数重新作图并计算固结系数")
      .arg(key.borehole, key.specimen, text::formatFixed(pressure, 1));
}

// Each loading step's charts: a chart stands while the readings it was drawn
// through stand (its coefficient following H0 from its stored time); once
// they moved it is laid again from them and the step's fit settings, as the
// form lays a new chart, or cleared when they no longer give one. A step
// with readings and no chart gets the square-root chart the form would show.
bool workTimeCharts(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  float h0 = 0.0f;
  double h0AsShown = 20.0;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select GJ_SYGD from GuJie") + kGjWhere, key.params()))
      return store.Fail(rs.GetLastError(), kGjSummary);
    if (!rs.IsEOF()) {
      h0 = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0));
      if (h0 >= 0.001f) h0AsShown = physcalc::asWritten(h0, 2);
    }
  }
  struct Step {
    QVariant id;
    double pressure = 0.0;
    StoredTimeChart t90, t50;
  };
  std::vector<Step> steps;
  {
    CADORecordset rs(&db);
    if (!rs.Open(
            QStringLiteral("select rowid as RID, GJ_JYYL, GJ_T90QX, GJ_T90QY, GJ_T90CYSJ, GJ_T90BCYSJ, GJ_T90PTS, "
                           "GJ_T90, GJ_GJXS90, GJ_T50QX, GJ_T50QY, GJ_T50CYSJ, GJ_T50BCYSJ, GJ_T50ZCYSJ, GJ_T50PTS, "
                           "GJ_T50, GJ_GJXS50 from GuJieRec1") +
                kGjWhere + QStringLiteral(" and GJ_SFHT = 0 order by GJ_JZXH, rowid"),
            key.params()))
      return store.Fail(rs.GetLastError(), kGjSteps);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      Step s;
      s.id = rs.GetFieldValue(QStringLiteral("RID"));
      s.pressure = rs.GetDouble(QStringLiteral("GJ_JYYL"), 0.0);
      const auto chart = [&rs](const char* m, StoredTimeChart* c, bool zero) {
        const QString p = QStringLiteral("GJ_T%1").arg(QLatin1String(m));
        c->qx = rs.GetString(p + QStringLiteral("QX"));
        c->qy = rs.GetString(p + QStringLiteral("QY"));
        c->range = rs.GetString(p + QStringLiteral("CYSJ"));
        c->excluded = rs.GetString(p + QStringLiteral("BCYSJ"));
        if (zero) c->zeroTimes = rs.GetString(p + QStringLiteral("ZCYSJ"));
        c->basisNull = rs.IsFieldNull(p + QStringLiteral("PTS"));
        c->basis = rs.GetString(p + QStringLiteral("PTS"));
        c->t = gjNumber(rs.GetFieldValue(p));
        c->cv = gjNumber(rs.GetFieldValue(QStringLiteral("GJ_GJXS%1").arg(QLatin1String(m))));
      };
      chart("90", &s.t90, false);
      chart("50", &s.t50, true);
      steps.push_back(s);
    }
  }
  for (const Step& s : steps) {
    StepReadings r;
    if (!gjReadStep(db, key, s.pressure, &r)) return store.Fail(db.GetLastError(), kGjReadings);
    // A reading that leaves the specimen no height was taken on no specimen.
    if (r.largest && *r.largest >= h0AsShown)
      return store.Refuse(
          QStringLiteral("试样%1-%2压力%3kPa沉降读数的【%4】使试样压缩%5mm,不小于试样高度%6mm,没有写入数据库!")
              .arg(key.borehole, key.specimen, valuebounds::ValueText(s.pressure),
                   valuebounds::Caption(kGjReadings, QStringLiteral("GJ_BXDS")), text::formatFixed(*r.largest, 3),
                   text::formatFixed(h0AsShown, 2)));
    // The heights at the step's start and end, as the form takes them.
    const float h1 = r.smallest ? h0 - static_cast<float>(*r.smallest) : 0.0f;
    const float h2 = r.largest ? h0 - static_cast<float>(*r.largest) : 0.0f;
    Values values;
    bool relaid = false;
    // A chart standing on its readings keeps its time; its coefficient follows H0.
    timecurve::StoredCoefficients follow;
    follow.h0 = h0AsShown;
    follow.smallest = r.smallest;
    follow.largest = r.largest;
    const auto stands = [&r](const StoredTimeChart& c) { return c.HasChart() && (c.basisNull || c.basis == r.basis); };
    // A chart not laid again keeps its time: its coefficient follows H0 and the heights.
    if (!stands(s.t90) && (s.t90.HasChart() || !r.basis.isEmpty())) {
      const std::optional<LaidChart> c =
          r.basis.isEmpty() ? std::nullopt : gjLayT90(r, s.t90.range, s.t90.excluded, h1, h2);
      values += gjChartValues(90, c, r.basis);
      relaid = relaid || s.t90.HasChart();
    } else {
      follow.t90 = s.t90.t;
      follow.cv90 = s.t90.cv;
    }
    timecurve::T50Settings set;
    timecurve::readT50Settings(s.t50.range, s.t50.excluded, &set);
    set.zeroTimes = s.t50.zeroTimes;
    const bool settings = !set.middleFrom.isEmpty() || !set.zeroTimes.trimmed().isEmpty();
    if (!stands(s.t50) && (s.t50.HasChart() || (settings && !r.basis.isEmpty()))) {
      const std::optional<LaidChart> c = r.basis.isEmpty() ? std::nullopt : gjLayT50(r, set, h1, h2);
      values += gjChartValues(50, c, r.basis);
      relaid = relaid || s.t50.HasChart();
    } else {
      follow.t50 = s.t50.t;
      follow.cv50 = s.t50.cv;
    }
    const timecurve::CoefficientChanges c = timecurve::coefficientsFollowingInputs(follow);
    if (c.cv90) values.append({QStringLiteral("GJ_GJXS90"), *c.cv90});
    if (c.cv50) values.append({QStringLiteral("GJ_GJXS50"), *c.cv50});
    if (values.isEmpty()) continue;
    if (!storedresults::SetWhereDiffers(store, kGjSteps, values, QStringLiteral("rowid = ?"), {s.id})) return false;
    if (relaid && db.GetRecordsAffected() > 0) storedresults::Say(store, gjRelaidText(key, s.pressure));
  }
  return true;
}

// The summary's copy of each loading step's coefficients, in the column of
// its pressure: gone with its step or its coefficient.
bool workSummaryCoefficients(ResultStore& store, const SpecimenKey& key) {
  CADODataBase& db = store.Db();
  struct Cv {
    double pressure;
    std::optional<double> cv90, cv50;
  };
  std::vector<Cv> rows;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select GJ_JYYL, GJ_GJXS90, GJ_GJXS50 from GuJieRec1") + kGjWhere +
                     QStringLiteral(" and GJ_SFHT = 0 order by GJ_JZXH, rowid"),
                 key.params()))
      return store.Fail(rs.GetLastError(), kGjSteps);
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.GetDouble(QStringLiteral("GJ_JYYL"), 0.0),
                      gjNumber(rs.GetFieldValue(QStringLiteral("GJ_GJXS90"))),
                      gjNumber(rs.GetFieldValue(QStringLiteral("GJ_GJXS50")))});
  }
  Values values;
  const QStringList columns = db.GetFieldNames(kGjSummary);
  for (const gjcalc::CvPressure& p : gjcalc::cvPressures()) {
    for (int method : {90, 50}) {
      const QString column = gjcalc::cvColumn(method, p);
      if (!columns.contains(column, Qt::CaseInsensitive)) continue;
      QVariant copy;
      for (const Cv& r : rows) {
        if (std::fabs(r.pressure - p.kPa) >= 1e-6) continue;
        const std::optional<double>& v = method == 90 ? r.cv90 : r.cv50;
        if (v && *v >= 1e-6) {
          copy = text::roundDecimal(*v, 5);
          break;
        }
      }
      values.append({column, copy});
    }
  }
  return storedresults::SetOnSpecimen(store, kGjSummary, values, key);
}

}  // namespace

bool TimeChartBasis(CADODataBase& db, const SpecimenKey& key, double pressure, QString* basis) {
  StepReadings r;
  if (!gjReadStep(db, key, pressure, &r)) return false;
  *basis = r.basis;
  return true;
}

bool StoredAverages(CADODataBase& db, const SpecimenKey& key, physcalc::Cell* moisture, physcalc::Cell* density) {
  bool any = false;
  return gjAverage(db, key, kGjMoistureAverage, moisture, &any) && gjAverage(db, key, kGjDensityAverage, density, &any);
}

namespace {
// The e～p results (every result column of the summary but the
// coefficients of consolidation), and the curve stored anew when stale.
QStringList gjEpWritten() {
  QStringList columns{QStringLiteral("GJ_PX"), QStringLiteral("GJ_PY"), QStringLiteral("GJ_PPTS")};
  for (const gjcalc::ResultColumn& c : gjcalc::resultColumns())
    if (!c.name.contains(QLatin1String("CV"))) columns << c.name;
  return columns;
}

// The coefficients of consolidation of the summary, one per pressure and method.
QStringList gjCvWritten() {
  QStringList columns;
  for (const gjcalc::CvPressure& p : gjcalc::cvPressures())
    for (int method : {90, 50}) columns << gjcalc::cvColumn(method, p);
  return columns;
}
}  // namespace

void RegisterConsolidationResults() {
  using storedresults::Register;
  using storedresults::Rule;
  Register(gjAverageRule(kMoisture, kGjMoistureAverage));
  Register(gjAverageRule(kDensity, kGjDensityAverage));
  Register(gjTakenRule(kTakenMoisture, kTakenMoistureFrom));
  Register(gjTakenRule(kTakenDensity, kTakenDensityFrom));
  Register(gjTakenRule(kTakenGravity, kTakenGravityFrom));
  Register(Rule{kVoidRatio,
                kGjSummary,
                {{kGjSummary, {QStringLiteral("GJ_HSL"), QStringLiteral("GJ_MD"), QStringLiteral("GJ_TLBZ")}}},
                workVoidRatio,
                {{kGjSummary, {QStringLiteral("GJ_SYQKXB")}}}});
  Register(Rule{
      kSteps,
      kGjSteps,
      {{kGjSummary,
        {QStringLiteral("GJ_SYGD"), QStringLiteral("GJ_SYQKXB"), QStringLiteral("GJ_YQBH"), QStringLiteral("GJ_SYFF"),
         QStringLiteral("GJ_YQJZYL"), QStringLiteral("GJ_YQJZBX")}},
       {kGjSteps, {QStringLiteral("GJ_JYYL"), QStringLiteral("GJ_SYZBXL"), QStringLiteral("GJ_JZXH")}}},
      workSteps,
      {{kGjSteps, {QStringLiteral("GJ_SYKXB"), QStringLiteral("GJ_YSHSYGG")}}}});
  const QList<storedresults::Input> curveInputs{
      {kGjSummary, {QStringLiteral("GJ_SYQKXB"), QStringLiteral("GJ_SYGD")}},
      {kGjSteps,
       {QStringLiteral("GJ_JYYL"), QStringLiteral("GJ_SYKXB"), QStringLiteral("GJ_SFCY"), QStringLiteral("GJ_SFHT"),
        QStringLiteral("GJ_JZXH")}}};
  // The curve the technician stored is an input of what is read off it.
  Register(Rule{kEpResults, kGjSummary,
                curveInputs + QList<storedresults::Input>{{kGjSummary,
                                                           {QStringLiteral("GJ_CSYL"), QStringLiteral("GJ_ESSEL"),
                                                            QStringLiteral("GJ_ESYL"), QStringLiteral("GJ_PX"),
                                                            QStringLiteral("GJ_PY"), QStringLiteral("GJ_PPTS")}}},
                workEpResults, {{kGjSummary, gjEpWritten()}}});
  Register(Rule{kLogResults, kGjSummary,
                curveInputs + QList<storedresults::Input>{{kGjSummary,
                                                           {QStringLiteral("GJ_LPPTS"), QStringLiteral("GJ_LPCYYL"),
                                                            QStringLiteral("GJ_LPBCYYL")}}},
                workLogResults,
                {{kGjSummary,
                  {QStringLiteral("GJ_LPLX"), QStringLiteral("GJ_LPLY"), QStringLiteral("GJ_LPQX"), QStringLiteral("GJ_LPQY"),
                   QStringLiteral("GJ_LPPTS"), QStringLiteral("GJ_YSZS"), QStringLiteral("GJ_HTZS"),
                   QStringLiteral("GJ_QQGJYL")}}}});
  Register(Rule{kDeformations,
                kGjReadings,
                {{kGjSummary, {QStringLiteral("GJ_YQBH"), QStringLiteral("GJ_YQJZYL"), QStringLiteral("GJ_YQJZBX")}},
                 {kGjReadings, {QStringLiteral("GJ_GJYL"), QStringLiteral("GJ_BXDS")}}},
                workDeformations,
                {{kGjReadings, {QStringLiteral("GJ_TYBX")}}}});
  Register(Rule{
      kTimeCharts,
      kGjSteps,
      {{kGjSummary, {QStringLiteral("GJ_SYGD")}},
       {kGjReadings,
        {QStringLiteral("GJ_GJYL"), QStringLiteral("GJ_GJSJXH"), QStringLiteral("GJ_JGSJ"), QStringLiteral("GJ_TYBX")}},
       {kGjSteps,
        {QStringLiteral("GJ_JYYL"), QStringLiteral("GJ_SFHT"), QStringLiteral("GJ_JZXH"), QStringLiteral("GJ_T50CYSJ"),
         QStringLiteral("GJ_T50BCYSJ"), QStringLiteral("GJ_T50ZCYSJ"), QStringLiteral("GJ_T90CYSJ"),
         QStringLiteral("GJ_T90BCYSJ")}}},
      workTimeCharts,
      {{kGjSteps,
        {QStringLiteral("GJ_GJXS90"), QStringLiteral("GJ_T90"), QStringLiteral("GJ_T90DS"), QStringLiteral("GJ_T90PTS"),
         QStringLiteral("GJ_T90QX"), QStringLiteral("GJ_T90QY"), QStringLiteral("GJ_T90ZX"), QStringLiteral("GJ_T90ZY"),
         QStringLiteral("GJ_GJXS50"), QStringLiteral("GJ_T50"), QStringLiteral("GJ_T50PTS"), QStringLiteral("GJ_T50QX"),
         QStringLiteral("GJ_T50QY")}}}});
  Register(Rule{kSummaryCoefficients,
                kGjSummary,
                {{kGjSteps,
                  {QStringLiteral("GJ_JYYL"), QStringLiteral("GJ_SFHT"), QStringLiteral("GJ_GJXS90"),
                   QStringLiteral("GJ_GJXS50"), QStringLiteral("GJ_JZXH")}}},
                workSummaryCoefficients, {{kGjSummary, gjCvWritten()}}});
}

}  // namespace gjresults
