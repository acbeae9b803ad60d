/*
 * Moves the compression page's data between the database and plain structures, and recomputes
 * stored values when the data they rest on has changed. The Load functions fill their output and
 * return false when the query fails; the Statements functions only build SQL, which Run later
 * executes as one unit, so a caller can join or drop a run before anything is written. Rows are
 * addressed by the three-part Key, whose parameters follow the other parameters of an update.
 * Curves are kept as coordinate texts with limited decimals, so curves and lines are passed
 * through AsStored before results are read off them for storing.
 */
#include "peda/forms/consolidation/CompressionStore.h"

#include <QPointF>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "peda/formview/SplineCalc.h"
#include "peda/formview/ValueBounds.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace gjstore {

const QString kStepsFailed = QStringLiteral("无法打开固结不测沉降速率试验记录表!");

namespace {
const QString kTable = QStringLiteral("GuJie");
const QString kWhere = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");

// The order must match the placeholders of kWhere and of the other key conditions, since
// parameters are bound by position.
QVariantList keyParams(const Key& key) { return {key.project, key.borehole, key.specimen}; }

pointlist::Texts listTexts(const CFPointArray& points) { return ListTexts(points); }


// An empty list is stored as NULL.
QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }

// Makes sure the row exists (it does whenever the form saved load steps).
Statement ensureRow(const Key& key) {
  // The key is bound twice, once for the inserted values and once for the existence test.
  // mustChange is false because an existing row makes the insert change nothing, which is the
  // normal case and must not fail the run.
  return {kTable,
          QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH) select ?,?,? where not exists "
                         "(select 1 from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?)"),
          keyParams(key) + keyParams(key), false};
}
}  // namespace

pointlist::Texts ListTexts(const CFPointArray& points) {
  QVector<QPointF> pts;
  pts.reserve(points.size());
  for (const CFPoint& p : points) pts << QPointF(p.x, p.y);
  return pointlist::FormatPoints(pts);
}

// The list is cleared before the query, so a failed read leaves it empty and not holding another
// specimen's steps. The rows are collected as read and then reduced by plotSteps, which relies on
// the order the query gives: load number first, then pressure.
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

// Unlike LoadSteps this does not filter on participation or on positive values, so a change in a
// row that is not plotted counts as a change too.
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
  // The values are passed on as stored, so a pressure that occurs in two rebound steps appears
  // twice.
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
    // Repeats are found after formatting, so two pressures that differ only beyond the fourth
    // decimal, such as 100 and 100.00001, give one entry. The first occurrence is kept, which
    // preserves the ascending order of the query.
    const QString t = text::formatFixedTrimmed(rs.GetDouble(QStringLiteral("GJ_JYYL")), 4);
    if (!texts->contains(t)) *texts << t;
  }
  return true;
}

// The structure is reset first, so every false return leaves the defaults with hasRow false. A
// failed query and a missing row look the same to the caller.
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
  // Keeps NULL apart from a stored 0: GetDouble with a default would turn a result that was never
  // computed into a number.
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

// Formats and parses the points once, so values computed from the outcome agree with those
// computed after a reload. A coordinate of 1.234567 comes back as 1.23457.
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

// Builds up to three statements that must run in this order: create the row if needed, write this
// run's values, then blank leftover zeros. Nothing is executed here, but the column names are read
// from the database, so the connection must be open.
Statements EpStatements(CADODataBase& db, const Key& key, const CFPointArray& controls,
                        const std::vector<std::pair<QString, std::optional<double>>>& results, int esChoice,
                        const QString& esPressure, const QString& basis) {
  Statements out;
  out << ensureRow(key);
  const pointlist::Texts t = listTexts(controls);
  // The two lists grow in step: each placeholder added to sets needs its value added to params at
  // the same position, because the key parameters are appended after them.
  QStringList sets;
  QVariantList params;
  sets << QStringLiteral("GJ_PX = ?") << QStringLiteral("GJ_PY = ?");
  params << textOrNull(t.x) << textOrNull(t.y);
  QSet<QString> written;
  for (const auto& [column, value] : results) {
    sets << column + QStringLiteral(" = ?");
    params << (value ? QVariant(*value) : QVariant());
    // Column names are compared in upper case, as SQLite treats them without regard to case. The
    // set keeps the blanking step below away from results of this run, so a computed zero stays a
    // zero.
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
    // GJ_ESSEL holds the modulus choice, where 0 is a valid value, yet its name matches the GJ_E
    // pattern below; without this exception the choice would be turned into NULL. Names that are
    // not plain identifiers are left out of the generated SQL.
    if (written.contains(u) || u == QLatin1String("GJ_ESSEL") || !isPlainIdentifier(f)) continue;
    if (!(u.contains(QLatin1String("GJ_E")) || u.contains(QLatin1String("GJ_AV")) || u.contains(QLatin1String("GJ_T90")) ||
          u.contains(QLatin1String("GJ_T50"))))
      continue;
    // The typeof test limits the change to numbers, because abs of a text that is no number gives
    // 0 in SQLite and would blank it. A value of 0.0000001 becomes NULL, while 0.00001 stays.
    blanks << QStringLiteral("%1 = CASE WHEN typeof(%1) IN ('integer','real') AND abs(%1) < 1e-6 THEN NULL ELSE %1 END")
                  .arg(sqlIdentifier(f));
  }
  if (!blanks.isEmpty())
    out << Statement{kTable, QStringLiteral("update GuJie set ") + blanks.join(QLatin1Char(',')) + kWhere, keyParams(key)};
  return out;
}

// Writes the lists, fit texts and basis only; pc, Cc and Cs are not among these columns and have
// to be stored by the caller. The value order follows the placeholders, with the key last.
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

// An empty list counts as success and opens no transaction. Otherwise the first statement's table
// stands for the whole run when the result is stored, while a failing statement is reported under
// its own table.
bool Run(CADODataBase& db, const Statements& statements) {
  if (statements.isEmpty()) return true;
  const auto run = [&](physforms::ResultStore& store) {
    for (const Statement& s : statements) {
      if (!store.Run(s.sql, s.params, s.table)) return false;
      // SQLite counts every row an update matches, even when its values stay the same, so storing
      // identical results twice passes and only a missing row fails here. The count must be read
      // before another statement runs.
      if (s.mustChange && db.GetRecordsAffected() == 0)
        return store.Fail(QStringLiteral("没有找到要写入的记录"), s.table);
    }
    return true;
  };
  return physforms::StoreComputedResult(db, statements.front().table, run) == physforms::ResultOutcome::Stored;
}

// The result formulas ask for the void ratio at a pressure through the callback, so the choice
// between measured steps and the curve stays in resultVoidRatio. yScale and eBottom must be those
// the curve was drawn with, or its heights convert to wrong void ratios.
std::vector<std::pair<QString, std::optional<double>>> EpResults(const SplineCalc& curve, double yScale, double eBottom,
                                                                const std::vector<gjcompress::StepPoint>& steps,
                                                                const gjcompress::ResultInput& in) {
  return gjcompress::compressionResults(in, [&](double p) {
    return gjcompress::resultVoidRatio(curve, steps, in.e0, p, yScale, eBottom);
  });
}

// Reads the rows, recomputes a copy and compares the two, so rows that already agree produce no
// statement and an unchanged specimen gives an empty list. Nothing is written here. A failed query
// is reported through refusal, which the caller must check before taking an empty list as up to
// date.
StepsToHeader StepRowsFollowing(CADODataBase& db, const Key& key, const StepHeader& header,
                                const gjcalc::DeformationLookup& deformation) {
  StepsToHeader out;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,GJ_JYYL,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB from GuJieRec1") + kWhere +
                   QStringLiteral(" order by GJ_JZXH,rowid"),
               keyParams(key))) {
    out.refusal = db.GetLastError();
    return out;
  }
  // ids, rows and later now run in parallel: entry i of each belongs to the same database row, so
  // none of them may be sorted or filtered alone.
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
  // The stored values stay in rows for the comparison at the end, while recalcSteps works on this
  // copy.
  std::vector<gjcalc::StepRow> now = rows;
  QString why;
  if (!gjcalc::recalcSteps(now, in, deformation, &why)) {
    // When no row with a reading holds a computed value, there is nothing that could contradict
    // the header, so the failure is passed over without a message.
    if (!derived) return out;
    if (why == gjcalc::msg::kNoHeight || why == gjcalc::msg::kNoInstrumentAll) {
      out.refusal = why;
      return out;
    }
    // The quick method without its factor: no row keeps another formula's values.
    out.quickUnresolved = why;
    // Clearing every row of the copy makes the comparison below emit an update to NULL for each
    // row that still holds a height or void ratio.
    for (gjcalc::StepRow& r : now) r.height = r.voidRatio = std::nullopt;
  }
  for (size_t i = 0; i < now.size(); ++i) {
    const gjcalc::StepRow& r = now[i];
    // Checked for all rows before any statement is built, so one impossible step holds back the
    // whole specimen. With h0 = 20 and a computed height of -5, the message gives the compression
    // as 20 - (-5) = 25.000 mm.
    if (!r.pressure || !r.reading || !r.height || *r.height > 0.0) continue;
    out.impossible = QStringLiteral("试样%1-%2压力%3kPa的【%4】%5mm使试样压缩%6mm,不小于试样高度%7mm,没有写入数据库!")
                         .arg(key.borehole, key.specimen, valuebounds::ValueText(*r.pressure),
                              valuebounds::Caption(QStringLiteral("GuJieRec1"), QStringLiteral("GJ_SYZBXL")),
                              valuebounds::ValueText(*r.reading), text::formatFixed(in.h0 - *r.height, 3),
                              text::formatFixed(in.h0, 2));
    return out;
  }
  // Without e0 there is no void ratio to give: none is stored below zero.
  if (in.e0 < 1e-6)
    for (gjcalc::StepRow& r : now)
      if (r.pressure && r.reading) r.voidRatio = std::nullopt;
  // Two empty cells are equal and an empty cell differs from any number, 0 included. The tolerance
  // of 1e-9 keeps floating-point noise from causing a write.
  const auto same = [](const physcalc::Cell& a, const physcalc::Cell& b) {
    return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    if (same(rows[i].height, now[i].height) && same(rows[i].voidRatio, now[i].voidRatio)) continue;
    const auto value = [](const physcalc::Cell& c) { return c ? QVariant(*c) : QVariant(); };
    // Both columns are written even when only one differs, with NULL for an empty cell. The row is
    // addressed by its rowid because the specimen key matches all its load steps.
    out.statements << Statement{QStringLiteral("GuJieRec1"),
                                QStringLiteral("update GuJieRec1 set GJ_YSHSYGG = ?,GJ_SYKXB = ? where rowid = ?"),
                                {value(now[i].height), value(now[i].voidRatio), ids[i]}};
  }
  return out;
}

bool LoadStepHeader(CADODataBase& db, const Key& key, StepHeader* header) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select GJ_SYGD,GJ_SYQKXB,GJ_YQBH,GJ_SYFF,GJ_YQJZYL,GJ_YQJZBX from GuJie") + kWhere,
               keyParams(key)) ||
      rs.IsEOF())
    return false;
  const double h0 = rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0);
  // Both numbers are brought to fixed decimals, two for the height and three for the void ratio,
  // before anything is computed from them. A missing or zero height becomes 20.00, but a missing
  // e0 stays 0, which StepRowsFollowing takes as unknown.
  header->h0 = physcalc::asWritten(h0 < 0.001 ? 20.0 : h0, 2);
  header->e0 = physcalc::asWritten(rs.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0), 3);
  header->instrument = rs.GetString(QStringLiteral("GJ_YQBH")).trimmed();
  // Any other text, an empty one included, means the method is not quick.
  header->quick = rs.GetString(QStringLiteral("GJ_SYFF")).trimmed() == QStringLiteral("快速法");
  header->calibrationPressures = rs.GetString(QStringLiteral("GJ_YQJZYL"));
  header->calibrationDeformations = rs.GetString(QStringLiteral("GJ_YQJZBX"));
  return true;
}

// Joins the columns of a row with a slash and the rows with a semicolon, so two rows of two
// columns might give 19.5/0.8;19.2/0.75. A failed query and a specimen without rows both give an
// empty text. The result is meant for comparison and not for parsing, since the values are not
// escaped.
QString StoredFingerprint(CADODataBase& db, const Key& key, const QString& table, const QStringList& columns) {
  QStringList parts;
  // In SQL one NULL would make the whole concatenation NULL and group_concat would skip the row,
  // so NULL is replaced by an empty text. A change between NULL and an empty text therefore goes
  // unnoticed. Table and column names cannot be bound as parameters and go through sqlIdentifier.
  for (const QString& c : columns) parts << QStringLiteral("ifnull(%1, '')").arg(sqlIdentifier(c));
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select group_concat(V, ';') from (select %1 as V from %2 where GCSY = ? and ZKBH = ? and "
                              "SYBH = ? order by rowid)")
                   .arg(parts.join(QStringLiteral(" || '/' || ")), sqlIdentifier(table)),
               keyParams(key)) ||
      rs.IsEOF())
    return QString();
  return rs.GetFieldValue(0).toString();
}

QString StepsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的压缩后试样高和孔隙比已按表头的试样高度、孔隙比、固结仪和试验方法重新计算")
      .arg(key.borehole, key.specimen);
}

QString ReadingsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的沉降速率记录的试样变形已按固结仪重新计算,变形改变的荷载级的时间曲线已按读数重画")
      .arg(key.borehole, key.specimen);
}

QString CoefficientsRecomputedText(const Key& key) {
  return QStringLiteral("固结: 试样%1-%2的固结系数已按表头的试样高度和沉降速率记录重新计算").arg(key.borehole, key.specimen);
}

QString StepsNotRecomputedText(const Key& key, const QString& reason) {
  // The arguments are given in one call, which replaces them in a single pass; with chained calls,
  // a borehole name containing %2 would be filled in by the next one.
  return QStringLiteral("固结: 试样%1-%2的压缩后试样高和孔隙比不能按表头重新计算(%3),本次没有写入数据库!")
      .arg(key.borehole, key.specimen, reason);
}

// Works from the steps alone, without the database. The order matters: the plot is rounded first,
// the lines are fitted to the rounded plot, their ends are rounded, and then the results are read
// off those ends. Without a chart geometry everything returned is empty.
RedrawnLog RedrawLogCurve(const std::vector<gjcompress::StepPoint>& steps, double e0, const std::vector<double>& rebound,
                          const QString& fitPressure, const QString& excluded) {
  RedrawnLog out;
  std::optional<gjcompress::ChartGeometry> g = gjcompress::chartGeometry(steps, e0, true);
  if (!g) return out;
  // The curve redrawn through the present points, taken as its stored list
  // keeps it (as 成果入库 takes it): its lines and indexes are read off that
  // curve, and storing it again changes nothing. The lines' ends likewise,
  // as the page snaps them before it stores.
  g->plot = AsStored(g->plot);
  gjcompress::LogResults r = gjcompress::logResults(*g, gjcompress::reboundX(rebound), fitPressure, excluded);
  // A line that was not found stays empty. The rounded ends replace the line only when exactly two
  // points come back from the text.
  const auto snapped = [](std::optional<gjcompress::LineSegment>& line) {
    if (!line) return;
    const CFPointArray ends = AsStored({line->start, line->end});
    if (ends.size() == 2) line = gjcompress::LineSegment{ends[0], ends[1]};
  };
  snapped(r.casagrande);
  snapped(r.compression);
  SplineCalc curve;
  // The spline is rebuilt through the rounded points because the line list and pc are read from
  // it. The control points are returned only when there are lines and the spline can be computed.
  if (!r.lines.isEmpty() && curve.SetControlPoints(static_cast<int>(g->plot.size()), g->plot) && curve.Compute()) {
    r.lines = gjcompress::logLinesList(r.casagrande, &curve, g->extent, r.compression);
    if (r.compression) {
      // Cc and pc from logResults belong to the ends before rounding, so they are computed again;
      // pc needs both lines, Cc only the compression line. Cs does not depend on these ends and is
      // kept.
      r.cc = gjcompress::compressionIndex(r.compression->start, r.compression->end, g->y.yScale);
      if (r.casagrande)
        r.pc = gjcompress::preconsolidationAt(curve, r.casagrande->start, g->extent, r.compression->start,
                                              r.compression->end);
    }
    out.controls = g->plot;
  }
  out.lines = r.lines;
  out.cc = r.cc;
  out.cs = r.cs;
  out.pc = r.pc;
  return out;
}

}  // namespace gjstore
