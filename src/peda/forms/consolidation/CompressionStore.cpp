#include "peda/forms/consolidation/CompressionStore.h"

#include <QPointF>
#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "peda/formview/SplineCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace gjstore {

const QString kStepsFailed = QStringLiteral("无法打开固结不测沉降速率试验记录表!");

namespace {
const QString kTable = QStringLiteral("GuJie");
const QString kWhere = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");

QVariantList keyParams(const Key& key) { return {key.project, key.borehole, key.specimen}; }

pointlist::Texts listTexts(const CFPointArray& points) {
  QVector<QPointF> pts;
  pts.reserve(points.size());
  for (const CFPoint& p : points) pts << QPointF(p.x, p.y);
  return pointlist::FormatPoints(pts);
}

// An empty list is stored as NULL.
QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Makes sure the row exists (it does whenever the form saved load steps).
Statement ensureRow(const Key& key) {
  return {kTable,
          QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH) select ?,?,? where not exists "
                         "(select 1 from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?)"),
          keyParams(key) + keyParams(key), false};
}
}  // namespace

bool LoadSteps(CADODataBase& db, const Key& key, std::vector<gjcompress::StepPoint>* steps) {
  steps->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("Select GJ_JYYL,GJ_SYKXB,GJ_SFHT from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFCY = -1 "
                              "and GJ_JYYL > 0 and GJ_SYKXB > 0 order by GJ_JZXH,GJ_JYYL"),
               keyParams(key)))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext())
    steps->push_back({rs.GetDouble(QStringLiteral("GJ_JYYL")), rs.GetDouble(QStringLiteral("GJ_SYKXB")),
                      rs.GetDouble(QStringLiteral("GJ_SFHT"), 0.0) != 0.0});
  *steps = gjcompress::plotSteps(*steps);
  return true;
}

physforms::CPageReadings::Source StepsSource(const Key& key) {
  return {QStringLiteral("GuJieRec1"), QStringLiteral("加荷记录"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
          keyParams(key), {}, {}, nullptr};
}

bool LoadReboundPressures(CADODataBase& db, const Key& key, std::vector<double>* pressures) {
  pressures->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("Select GJ_JYYL from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFCY = -1 "
                              "and GJ_SFHT = -1 and GJ_JYYL > 0 ORDER BY GJ_JYYL ASC"),
               keyParams(key)))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext()) pressures->push_back(rs.GetDouble(QStringLiteral("GJ_JYYL")));
  return true;
}

bool LoadPressureTexts(CADODataBase& db, const Key& key, QStringList* texts) {
  texts->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("Select GJ_JYYL from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFCY = -1 "
                              "and GJ_JYYL > 0 order by GJ_JYYL"),
               keyParams(key)))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString t = text::formatFixedTrimmed(rs.GetDouble(QStringLiteral("GJ_JYYL")), 4);
    if (!texts->contains(t)) *texts << t;
  }
  return true;
}

bool LoadStored(CADODataBase& db, const Key& key, Stored* s) {
  *s = Stored();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GJ_PX,GJ_PY,GJ_LPQX,GJ_LPQY,GJ_LPLX,GJ_LPLY,GJ_LPCYYL,GJ_LPBCYYL,GJ_ESSEL,GJ_ESYL,"
                              "GJ_PPTS,GJ_LPPTS,GJ_QQGJYL,GJ_YSZS,GJ_HTZS from GuJie") +
                   kWhere,
               keyParams(key)) ||
      rs.IsEOF())
    return false;
  s->hasRow = true;
  s->px = rs.GetString(QStringLiteral("GJ_PX"));
  s->py = rs.GetString(QStringLiteral("GJ_PY"));
  s->lpqx = rs.GetString(QStringLiteral("GJ_LPQX"));
  s->lpqy = rs.GetString(QStringLiteral("GJ_LPQY"));
  s->lplx = rs.GetString(QStringLiteral("GJ_LPLX"));
  s->lply = rs.GetString(QStringLiteral("GJ_LPLY"));
  s->fitPressure = rs.GetString(QStringLiteral("GJ_LPCYYL"));
  s->excluded = rs.GetString(QStringLiteral("GJ_LPBCYYL"));
  s->esChoice = static_cast<int>(rs.GetDouble(QStringLiteral("GJ_ESSEL"), 0.0));
  s->esPressure = rs.GetString(QStringLiteral("GJ_ESYL"));
  s->epBasis = rs.GetString(QStringLiteral("GJ_PPTS"));
  s->logBasis = rs.GetString(QStringLiteral("GJ_LPPTS"));
  auto result = [&rs](const char* column) -> std::optional<double> {
    const QVariant v = rs.GetFieldValue(QLatin1String(column));
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
  };
  s->pc = result("GJ_QQGJYL");
  s->cc = result("GJ_YSZS");
  s->cs = result("GJ_HTZS");
  return true;
}

CFPointArray AsStored(const CFPointArray& points) {
  const pointlist::Texts t = listTexts(points);
  return ParseList(t.x, t.y);
}

CFPointArray ParseList(const QString& x, const QString& y) {
  CFPointArray out;
  for (const QPointF& p : pointlist::ParsePoints(x, y))
    out << CFPoint(static_cast<float>(p.x()), static_cast<float>(p.y()));
  return out;
}

Statements EpStatements(CADODataBase& db, const Key& key, const CFPointArray& controls,
                        const std::vector<std::pair<QString, std::optional<double>>>& results, int esChoice,
                        const QString& esPressure, const QString& basis) {
  Statements out;
  out << ensureRow(key);
  const pointlist::Texts t = listTexts(controls);
  QStringList sets;
  QVariantList params;
  sets << QStringLiteral("GJ_PX = ?") << QStringLiteral("GJ_PY = ?");
  params << textOrNull(t.x) << textOrNull(t.y);
  QSet<QString> written;
  for (const auto& [column, value] : results) {
    sets << column + QStringLiteral(" = ?");
    params << (value ? QVariant(*value) : QVariant());
    written.insert(column.toUpper());
  }
  sets << QStringLiteral("GJ_ESSEL = ?") << QStringLiteral("GJ_ESYL = ?") << QStringLiteral("GJ_PPTS = ?");
  params << esChoice << esPressure << textOrNull(basis);
  out << Statement{kTable, QStringLiteral("update GuJie set ") + sets.join(QLatin1Char(',')) + kWhere, params + keyParams(key)};
  // Zero results that other runs left in the row (coefficients of
  // consolidation among them) end as NULL like ours; texts stay.
  QStringList blanks;
  for (const QString& f : db.GetFieldNames(kTable)) {
    const QString u = f.toUpper();
    if (written.contains(u) || u == QLatin1String("GJ_ESSEL") || !isPlainIdentifier(f)) continue;
    if (!(u.contains(QLatin1String("GJ_E")) || u.contains(QLatin1String("GJ_AV")) || u.contains(QLatin1String("GJ_T90")) ||
          u.contains(QLatin1String("GJ_T50"))))
      continue;
    blanks << QStringLiteral("%1 = CASE WHEN typeof(%1) IN ('integer','real') AND abs(%1) < 1e-6 THEN NULL ELSE %1 END")
                  .arg(sqlIdentifier(f));
  }
  if (!blanks.isEmpty())
    out << Statement{kTable, QStringLiteral("update GuJie set ") + blanks.join(QLatin1Char(',')) + kWhere, keyParams(key)};
  return out;
}

Statements LogStatements(const Key& key, const CFPointArray& curve, const CFPointArray& lines, const QString& fitPressure,
                         const QString& excluded, const QString& basis) {
  const pointlist::Texts c = listTexts(curve);
  const pointlist::Texts l = listTexts(lines);
  return {ensureRow(key),
          Statement{kTable,
                    QStringLiteral("update GuJie set GJ_LPQX = ?,GJ_LPQY = ?,GJ_LPLX = ?,GJ_LPLY = ?,GJ_LPCYYL = ?,GJ_LPBCYYL = ?,"
                                   "GJ_LPPTS = ?") +
                        kWhere,
                    QVariantList{textOrNull(c.x), textOrNull(c.y), textOrNull(l.x), textOrNull(l.y), fitPressure, excluded,
                                 textOrNull(basis)} +
                        keyParams(key)}};
}

bool Run(CADODataBase& db, const Statements& statements) {
  if (statements.isEmpty()) return true;
  const auto run = [&](physforms::ResultStore& store) {
    for (const Statement& s : statements) {
      if (!store.Run(s.sql, s.params, s.table)) return false;
      if (s.mustChange && db.GetRecordsAffected() == 0)
        return store.Fail(QStringLiteral("没有找到要写入的记录"), s.table);
    }
    return true;
  };
  return physforms::StoreComputedResult(db, statements.front().table, run) == physforms::ResultOutcome::Stored;
}

std::vector<std::pair<QString, std::optional<double>>> EpResults(const SplineCalc& curve, double yScale, double eBottom,
                                                                const std::vector<gjcompress::StepPoint>& steps,
                                                                const gjcompress::ResultInput& in) {
  return gjcompress::compressionResults(in, [&](double p) {
    return gjcompress::resultVoidRatio(curve, steps, in.e0, p, yScale, eBottom);
  });
}

namespace {
StepsToHeader stepRowsFollowing(CADODataBase& db, CADODataBase& config, int configSet, const Key& key,
                                const StepHeader& header) {
  StepsToHeader out;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,GJ_JYYL,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB from GuJieRec1") + kWhere +
                   QStringLiteral(" order by GJ_JZXH,rowid"),
               keyParams(key))) {
    out.refusal = db.GetLastError();
    return out;
  }
  std::vector<qint64> ids;
  std::vector<gjcalc::StepRow> rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ids.push_back(rs.GetFieldValue(QStringLiteral("RID")).toLongLong());
    gjcalc::StepRow r;
    r.pressure = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("GJ_JYYL")));
    r.reading = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("GJ_SYZBXL")));
    r.height = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("GJ_YSHSYGG")));
    r.voidRatio = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("GJ_SYKXB")));
    rows.push_back(r);
  }
  rs.Close();
  bool derived = false;  // a row with a reading holds a computed value
  for (const gjcalc::StepRow& r : rows)
    if (r.pressure && r.reading && (r.height || r.voidRatio)) derived = true;
  gjcalc::RecalcInput in;
  in.h0 = header.h0;
  in.e0 = header.e0;
  in.quick = header.quick;
  in.instrument = header.instrument.trimmed();
  const auto lookup = [&](double p) -> std::optional<double> {
    float d = 0.0f;
    if (!GetInstrumentDeformation(config, configSet, static_cast<float>(p), in.instrument, &d, false))
      return std::nullopt;
    return static_cast<double>(d);
  };
  std::vector<gjcalc::StepRow> now = rows;
  QString why;
  if (!gjcalc::recalcSteps(now, in, lookup, &why)) {
    if (!derived) return out;
    if (!why.isEmpty()) {
      out.refusal = why;
      return out;
    }
    // The quick method without its factor yet: no row keeps another formula's values.
    for (gjcalc::StepRow& r : now) r.height = r.voidRatio = std::nullopt;
  }
  const auto same = [](const physcalc::Cell& a, const physcalc::Cell& b) {
    return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    if (same(rows[i].height, now[i].height) && same(rows[i].voidRatio, now[i].voidRatio)) continue;
    const auto value = [](const physcalc::Cell& c) { return c ? QVariant(*c) : QVariant(); };
    out.statements << Statement{QStringLiteral("GuJieRec1"),
                                QStringLiteral("update GuJieRec1 set GJ_YSHSYGG = ?,GJ_SYKXB = ? where rowid = ?"),
                                {value(now[i].height), value(now[i].voidRatio), ids[i]}};
  }
  return out;
}

std::optional<double> optionalOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}
}  // namespace

namespace {
// The time readings and the coefficients of consolidation of the loading
// steps, as `header` and the stored t90 and t50 give them (see StepsToHeader).
bool readingsFollowingHeader(CADODataBase& db, const Key& key, const StepHeader& header,
                             const std::function<std::optional<double>(double)>& correction, StepsToHeader* out,
                             QString* error) {
  // The readings' deformations: each dial reading less the consolidometer's
  // own deformation at its step's pressure, as the settlement-rate form
  // works them out (no correction where the calibration has none). Without a
  // consolidometer nothing is worked out, and the deformations stand.
  struct Reading {
    double pressure = 0.0;
    std::optional<double> deformation;
  };
  std::vector<Reading> readings;
  std::vector<double> redrawn;  // pressures of the steps whose readings changed
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select rowid as RID,GJ_GJYL,GJ_BXDS,GJ_TYBX from GuJieXSRec") + kWhere,
                 keyParams(key))) {
      *error = db.GetLastError();
      return false;
    }
    QHash<qint64, std::optional<double>> corrections;  // by pressure in thousandths
    for (; !rs.IsEOF(); rs.MoveNext()) {
      Reading r;
      r.pressure = rs.GetDouble(QStringLiteral("GJ_GJYL"), 0.0);
      r.deformation = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_TYBX")));
      const std::optional<double> dial = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_BXDS")));
      if (dial && !header.instrument.trimmed().isEmpty()) {
        const qint64 at = std::llround(r.pressure * 1000.0);
        if (!corrections.contains(at)) corrections.insert(at, correction(r.pressure));
        const double now = timecurve::deformationOf(*dial, corrections.value(at).value_or(0.0));
        if (!r.deformation || std::fabs(*r.deformation - now) > 5e-7) {
          r.deformation = now;
          out->readings << Statement{QStringLiteral("GuJieXSRec"),
                                     QStringLiteral("update GuJieXSRec set GJ_TYBX = ? where rowid = ?"),
                                     {now, rs.GetFieldValue(QStringLiteral("RID"))}};
          redrawn.push_back(r.pressure);
        }
      }
      readings.push_back(r);
    }
  }
  const auto atStep = [](double a, double b) { return std::fabs(a - b) < 0.001; };

  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,GJ_JYYL,GJ_T90,GJ_T50,GJ_GJXS90,GJ_GJXS50 from GuJieRec1") + kWhere +
                   QStringLiteral(" and GJ_SFHT = 0 order by GJ_JZXH,rowid"),
               keyParams(key))) {
    *error = db.GetLastError();
    return false;
  }
  struct Step {
    QVariant id;
    double pressure = 0.0;
    timecurve::StoredCoefficients stored;
  };
  std::vector<Step> steps;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Step st;
    st.id = rs.GetFieldValue(QStringLiteral("RID"));
    st.pressure = rs.GetDouble(QStringLiteral("GJ_JYYL"), 0.0);
    st.stored.h0 = header.h0;
    st.stored.t90 = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_T90")));
    st.stored.t50 = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_T50")));
    st.stored.cv90 = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_GJXS90")));
    st.stored.cv50 = optionalOf(rs.GetFieldValue(QStringLiteral("GJ_GJXS50")));
    // The heights at the step's start and end, as the form takes them: H0
    // less the smallest and the largest positive deformation of its readings.
    for (const Reading& r : readings) {
      if (!atStep(r.pressure, st.pressure) || !r.deformation || !(*r.deformation > 0.0)) continue;
      st.stored.smallest = std::min(st.stored.smallest.value_or(*r.deformation), *r.deformation);
      st.stored.largest = std::max(st.stored.largest.value_or(*r.deformation), *r.deformation);
    }
    steps.push_back(st);
  }
  rs.Close();
  if (steps.empty()) return true;
  // The summary's copies, in the columns the pressures have.
  const QStringList fields = db.GetFieldNames(kTable);
  CADORecordset summary(&db);
  if (!summary.Open(QStringLiteral("select * from GuJie") + kWhere, keyParams(key))) {
    *error = db.GetLastError();
    return false;
  }
  const bool summaryRow = !summary.IsEOF();
  const auto copy = [&](const QString& column) -> std::optional<double> {
    if (!summaryRow || column.isEmpty() || !fields.contains(column, Qt::CaseInsensitive)) return std::nullopt;
    return optionalOf(summary.GetFieldValue(column));
  };
  for (Step& st : steps) {
    // A chart stored on the readings as they were no longer fits them: the
    // step's chart is built again from its fit settings when next shown.
    if (std::any_of(redrawn.begin(), redrawn.end(), [&](double p) { return atStep(p, st.pressure); }))
      out->readings << Statement{QStringLiteral("GuJieRec1"),
                                 QStringLiteral("update GuJieRec1 set GJ_T90QX = NULL,GJ_T90QY = NULL,GJ_T90ZX = NULL,"
                                                "GJ_T90ZY = NULL,GJ_T50QX = NULL,GJ_T50QY = NULL,GJ_T50ZX = NULL,"
                                                "GJ_T50ZY = NULL where rowid = ?"),
                                 {st.id}};
    const QString c90 = timecurve::cvColumnFor(90, st.pressure), c50 = timecurve::cvColumnFor(50, st.pressure);
    st.stored.summary90 = copy(c90);
    st.stored.summary50 = copy(c50);
    const timecurve::CoefficientChanges c = timecurve::coefficientsFollowingInputs(st.stored);
    if (c.cv90 || c.cv50) {
      QStringList sets;
      QVariantList params;
      if (c.cv90) {
        sets << QStringLiteral("GJ_GJXS90 = ?");
        params << *c.cv90;
      }
      if (c.cv50) {
        sets << QStringLiteral("GJ_GJXS50 = ?");
        params << *c.cv50;
      }
      out->coefficients << Statement{QStringLiteral("GuJieRec1"),
                                     QStringLiteral("update GuJieRec1 set ") + sets.join(QLatin1Char(',')) +
                                         QStringLiteral(" where rowid = ?"),
                                     params << st.id};
    }
    if (c.summary90)
      out->coefficients << Statement{kTable, QStringLiteral("update GuJie set %1 = ?").arg(c90) + kWhere,
                                     QVariantList{*c.summary90} + keyParams(key)};
    if (c.summary50)
      out->coefficients << Statement{kTable, QStringLiteral("update GuJie set %1 = ?").arg(c50) + kWhere,
                                     QVariantList{*c.summary50} + keyParams(key)};
  }
  return true;
}
}  // namespace

StepsToHeader StepsFollowingHeader(CADODataBase& db, CADODataBase& config, int configSet, const Key& key,
                                   const StepHeader& header) {
  StepsToHeader out = stepRowsFollowing(db, config, configSet, key, header);
  if (!out.refusal.isEmpty()) return out;
  const QString instrument = header.instrument.trimmed();
  const auto correction = [&](double p) -> std::optional<double> {
    float d = 0.0f;
    if (!GetInstrumentDeformation(config, configSet, static_cast<float>(p), instrument, &d, false))
      return std::nullopt;
    return static_cast<double>(d);
  };
  QString error;
  if (!readingsFollowingHeader(db, key, header, correction, &out, &error)) {
    out = StepsToHeader();
    out.refusal = error;
  }
  return out;
}

QString ReadingsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的沉降速率记录的试样变形已按固结仪重新计算,变形改变的荷载级的时间曲线已舍弃")
      .arg(key.borehole, key.specimen);
}

QString CoefficientsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的固结系数已按表头的试样高度和沉降速率记录重新计算").arg(key.borehole, key.specimen);
}

bool LoadStepHeader(CADODataBase& db, const Key& key, StepHeader* header) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GJ_SYGD,GJ_SYQKXB,GJ_YQBH,GJ_SYFF from GuJie") + kWhere, keyParams(key)) ||
      rs.IsEOF())
    return false;
  const double h0 = rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0);
  header->h0 = physcalc::asWritten(h0 < 0.001 ? 20.0 : h0, 2);
  header->e0 = physcalc::asWritten(rs.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0), 3);
  header->instrument = rs.GetString(QStringLiteral("GJ_YQBH")).trimmed();
  header->quick = rs.GetString(QStringLiteral("GJ_SYFF")).trimmed() == QLatin1String("快速法");
  return true;
}

QString StepsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的压缩后试样高和孔隙比已按表头的试样高度、孔隙比、固结仪和试验方法重新计算")
      .arg(key.borehole, key.specimen);
}

QString StepsNotRecomputedText(const Key& key, const QString& reason) {
  return QStringLiteral("固结: 试样%1-%2的压缩后试样高和孔隙比不能按表头重新计算(%3),本次没有写入数据库!")
      .arg(key.borehole, key.specimen, reason);
}

Stale StaleCurves(CADODataBase& db, const Key& key, double e0, double h0, double p0) {
  Stale out;
  Stored stored;
  std::vector<gjcompress::StepPoint> steps;
  if (!LoadStored(db, key, &stored) || !LoadSteps(db, key, &steps)) return out;
  const QString basis = gjcompress::curveBasis(steps, e0, h0);
  out.ep = !stored.epBasis.isEmpty() && stored.epBasis != basis;
  out.log = !stored.logBasis.isEmpty() && stored.logBasis != basis;
  if (!out.ep && !out.log) return out;

  if (out.ep) {
    gjcompress::ResultInput in;
    in.p0 = p0;
    in.e0 = e0;
    in.pmax = gjcompress::highestPressure(steps);
    in.choice = stored.esChoice;
    in.ejPressure = text::parseLeadingNumber(stored.esPressure);
    std::vector<std::pair<QString, std::optional<double>>> results;
    SplineCalc curve;
    // The curve redrawn through the present points is kept as 成果入库 keeps
    // a curve freshly drawn, so that storing it again changes nothing.
    CFPointArray controls;
    const auto g = gjcompress::chartGeometry(steps, e0, false);
    if (g && curve.SetControlPoints(static_cast<int>(g->plot.size()), g->plot) && curve.Compute()) {
      results = EpResults(curve, g->y.yScale, g->y.eBottom, steps, in);
      controls = g->plot;
    } else {
      results = gjcompress::compressionResults(in, [](double) { return std::optional<double>(); });
    }
    out.statements << EpStatements(db, key, controls, results, stored.esChoice, stored.esPressure, basis);
  }
  if (out.log) {
    std::vector<double> rebound;
    LoadReboundPressures(db, key, &rebound);
    CFPointArray controls, lines;
    if (auto g = gjcompress::chartGeometry(steps, e0, true)) {
      // The curve redrawn through the present points, taken as its stored
      // list keeps it (as 成果入库 takes it): its lines and indexes are read
      // off that curve, and storing it again changes nothing.
      // The lines' ends likewise, as the page snaps them before it stores.
      g->plot = AsStored(g->plot);
      gjcompress::LogResults r =
          gjcompress::logResults(*g, gjcompress::reboundX(rebound), stored.fitPressure, stored.excluded);
      const auto snapped = [](std::optional<gjcompress::LineSegment>& line) {
        if (!line) return;
        const CFPointArray ends = AsStored({line->start, line->end});
        if (ends.size() == 2) line = gjcompress::LineSegment{ends[0], ends[1]};
      };
      snapped(r.casagrande);
      snapped(r.compression);
      SplineCalc curve;
      if (!r.lines.isEmpty() && curve.SetControlPoints(static_cast<int>(g->plot.size()), g->plot) && curve.Compute()) {
        r.lines = gjcompress::logLinesList(r.casagrande, &curve, g->extent, r.compression);
        if (r.compression) {
          r.cc = gjcompress::compressionIndex(r.compression->start, r.compression->end, g->y.yScale);
          if (r.casagrande)
            r.pc = gjcompress::preconsolidationAt(curve, r.casagrande->start, g->extent, r.compression->start,
                                                  r.compression->end);
        }
        controls = g->plot;
      }
      lines = r.lines;
      out.cc = r.cc;
      out.cs = r.cs;
      out.pc = r.pc;
    }
    out.statements << LogStatements(key, controls, lines, stored.fitPressure, stored.excluded, basis);
  }
  out.message = QStringLiteral("固结: %1-%2 的加荷数据已改变,存储的%3曲线(含手工调整)已舍弃,成果已按当前数据重新计算")
                    .arg(key.borehole, key.specimen,
                         out.ep && out.log ? QStringLiteral("e～p与e～logp")
                         : out.ep          ? QStringLiteral("e～p")
                                           : QStringLiteral("e～logp"));
  return out;
}

}  // namespace gjstore
