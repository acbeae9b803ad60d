/*
 * Works out a specimen's stored collapsibility results in the database and registers each
 * computation as a rule with the columns it reads and writes. Step coefficients are computed from
 * readings, the curve rules read those coefficients and fill the summary row, and the three
 * coefficient grids feed the same row. The layer rule supplies the pressure that the self-weight
 * grid reads. Each work function runs in two ways: while storedresults::Settling() is set it
 * follows the changed rows and leaves early when nothing it depends on moved; otherwise it works
 * over all rows, as 计算 does. A missing reading is not a failure; false is returned when a read or
 * write fails.
 */
#include "peda/forms/collapse/CollapseResults.h"

#include <QHash>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/forms/collapse/SettledRows.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/SplineCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace collapseresults {

const QString kSingleLineSteps = QStringLiteral("单线法湿陷系数");
const QString kDoubleLineSteps = QStringLiteral("双线法湿陷系数");
const QString kSingleLineResults = QStringLiteral("单线法湿陷成果");
const QString kDoubleLineResults = QStringLiteral("双线法湿陷成果");
const QString kPressureGrid = QStringLiteral("压力湿陷系数");
const QString kSelfWeightGrid = QStringLiteral("自重湿陷系数");
const QString kLeachingGrid = QStringLiteral("溶滤变形系数");
const QString kSaturatedPressure = QStringLiteral("饱和自重压力");

// Method 2 is the double line; any other number falls back to the single line. The same numbers
// stand in SYLX of the step rows.
QString StepsRule(int method) { return method == 2 ? kDoubleLineSteps : kSingleLineSteps; }
QString ResultsRule(int method) { return method == 2 ? kDoubleLineResults : kSingleLineResults; }
QString GridRule(int mode) { return mode == 3 ? kLeachingGrid : mode == 2 ? kSelfWeightGrid : kPressureGrid; }

namespace {
using settledrows::Row;
using storedresults::ChangedRow;
using storedresults::SpecimenKey;

const QString kCollapseStepRows = QStringLiteral("ShiXianSXQSYL");
const QString kCollapseSummaryRows = QStringLiteral("ShiXian");
const QString kSaturatedLayerRows = QStringLiteral("ShiXianSXYL");
const QString kSelfWeightGridRows = QStringLiteral("ShiXianZZXS");
const QString kCollapseRowId = QStringLiteral("ROWID");
// What scales the soaked specimen's readings: each instrument's calibration
// as stored with the specimen, and the reading after soaking.
QStringList doubleLineScaling() {
  return {QStringLiteral("SX_WJSYQJZYL"), QStringLiteral("SX_WJSYQJZBX"), QStringLiteral("SX_JSYQJZYL"),
          QStringLiteral("SX_JSYQJZBX"), QStringLiteral("SX_ZHJSDS")};
}
const QString kCurveRedrawn =
    QStringLiteral("%1：试样%2-%3 的曲线(含手工调整)已按各级测点重画,成果按重画的曲线读取");

// Both methods keep their steps in one table and differ by SYLX, so this filter keeps a change to
// one method's steps from setting off the other's work. An empty SYLX reads as 0 and matches
// neither.
std::function<bool(const Row&)> stepsOfMethod(int method) {
  return [method](const Row& r) { return r.value(QStringLiteral("SYLX")).toInt() == method; };
}

QString lineFormOf(int method) { return method == 2 ? QStringLiteral("双线法黄土湿陷") : QStringLiteral("单线法黄土湿陷"); }

// ============================================================== single-line steps

bool workSingleLineSteps(physforms::ResultStore& store, const SpecimenKey& key) {
  // Single-line steps do not depend on one another, so while settling just the changed rows are
  // worked out. Outside settling `changed` is not consulted and each step is computed again,
  // replacing a typed coefficient when its readings give a new one.
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kCollapseStepRows, key, stepsOfMethod(1)));
  if (settling && changed.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kCollapseStepRows, key, QStringLiteral("SYLX = 1"), {}, QStringLiteral("SXYL, rowid"), &rows)) return false;
  const QStringList inputs{QStringLiteral("SYDS"), QStringLiteral("SXDS"), QStringLiteral("CSGD")};
  for (const Row& r : rows) {
    const qint64 id = r.value(kCollapseRowId).toLongLong();
    // Stays false outside settling, so that a full pass over a step with a missing reading leaves
    // its stored coefficient alone; the coefficient is cleared when a change took the reading
    // away.
    bool emptied = false;
    if (settling) {
      const auto ch = changed.constFind(id);
      if (ch == changed.constEnd() || ch->deleted) continue;
      // A step brought in with its coefficient keeps it, and so does one whose
      // coefficient was stored with its readings (typed or pasted with them).
      if (ch->made ? !r.value(QStringLiteral("SXXS")).isNull()
                   : !settledrows::MovedAny(*ch, inputs) || ch->Moved(QStringLiteral("SXXS")))
        continue;
      emptied = settledrows::EmptiedAny(*ch, inputs);
    }
    // Three outcomes are kept apart: no value leaves the column as it is, a null variant writes
    // NULL, and a number is stored.
    std::optional<QVariant> next;
    const physcalc::Cell h0 = settledrows::Number(r, QStringLiteral("CSGD"));
    if (!h0) {
      // No height, no computation; one emptied takes the coefficient along.
      if (emptied) next = QVariant();
    } else {
      // With a height of 20 mm and readings of 50 and 80 the step gives (80 − 50) × 0.01 / 20 =
      // 0.015, exactly the coefficient at which collapse starts.
      const collapsecalc::Coefficient c = collapsecalc::collapseCoefficient(
          h0, settledrows::Number(r, QStringLiteral("SYDS")), settledrows::Number(r, QStringLiteral("SXDS")));
      switch (c.action) {
        case collapsecalc::CellAction::Stop:
          if (emptied) next = QVariant();
          break;
        // `next` stays unset after the message, so the coefficient stored earlier remains in the
        // row.
        case collapsecalc::CellAction::Refuse: storedresults::Say(store, c.message); break;
        case collapsecalc::CellAction::Write: next = c.value; break;
        case collapsecalc::CellAction::Clear: next = QVariant(); break;
      }
    }
    if (next && !storedresults::SetOnRow(store, kCollapseStepRows, {{QStringLiteral("SXXS"), *next}}, id)) return false;
  }
  return true;
}

// ============================================================== double-line steps

collapsecalc::DoubleLineRow doubleLineRow(const Row& r) {
  return {settledrows::Number(r, QStringLiteral("SXYL")), settledrows::Number(r, QStringLiteral("CSGD")),
          settledrows::Number(r, QStringLiteral("SYDS")), settledrows::Number(r, QStringLiteral("SXDS"))};
}

// The lowest and highest pressure of the steps (none without any).
std::optional<std::pair<double, double>> endPressures(const QList<Row>& rows) {
  // Rows without a pressure are skipped, and the first pressure found seeds both ends. A single
  // step therefore gives two equal ends, for example (200, 200).
  std::optional<std::pair<double, double>> ends;
  for (const Row& r : rows) {
    const physcalc::Cell p = settledrows::Number(r, QStringLiteral("SXYL"));
    if (!p) continue;
    if (!ends) ends = std::pair{*p, *p};
    ends->first = std::min(ends->first, *p);
    ends->second = std::max(ends->second, *p);
  }
  return ends;
}

bool isEnd(const std::optional<std::pair<double, double>>& ends, const physcalc::Cell& p) {
  return ends && p &&
         (std::fabs(*p - ends->first) < collapsecalc::kTol || std::fabs(*p - ends->second) < collapsecalc::kTol);
}

bool workDoubleLineSteps(physforms::ResultStore& store, const SpecimenKey& key) {
  // The double-line coefficients all rest on one ratio taken from the first step, the last step
  // and the reading after soaking. The work therefore first finds out whether that ratio may have
  // moved, then recomputes either all steps or the changed ones.
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> stepChanges = settledrows::Changed(store, kCollapseStepRows, key, stepsOfMethod(2));
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(stepChanges);
  const QStringList inputs{QStringLiteral("SXYL"), QStringLiteral("CSGD"), QStringLiteral("SYDS"), QStringLiteral("SXDS")};
  const QStringList scaling = doubleLineScaling();
  bool scalingMoved = false, lastReadingEmptied = false;
  for (const ChangedRow& c : settledrows::Changed(store, kCollapseSummaryRows, key)) {
    scalingMoved = scalingMoved || settledrows::Updated(c, scaling);
    lastReadingEmptied = lastReadingEmptied || c.Emptied(QStringLiteral("SX_ZHJSDS"));
  }
  bool stepsMoved = false;
  for (const ChangedRow& c : changed) stepsMoved = stepsMoved || c.made || c.deleted || settledrows::MovedAny(c, inputs);
  if (settling && !scalingMoved && !stepsMoved) return true;

  CADORecordset summary(&store.Db());
  if (!summary.Open(QStringLiteral("select SX_WJSYQJZYL, SX_WJSYQJZBX, SX_JSYQJZYL, SX_JSYQJZBX, SX_ZHJSDS from ShiXian "
                                   "where GCSY = ? and ZKBH = ? and SYBH = ?"),
                    key.params()))
    return store.Fail(summary.GetLastError(), kCollapseSummaryRows);
  // Each instrument's calibration as the specimen took it when the instrument was chosen.
  collapsecalc::Calibration calUnsoaked, calSoaked;
  // Without a summary row both calibrations stay empty, which counts as no instrument deformation,
  // and the last reading stays unset, so no ratio can be formed further down.
  if (!summary.IsEOF()) {
    calUnsoaked = StoredCalibration(summary.GetString(QStringLiteral("SX_WJSYQJZYL")),
                                    summary.GetString(QStringLiteral("SX_WJSYQJZBX")));
    calSoaked = StoredCalibration(summary.GetString(QStringLiteral("SX_JSYQJZYL")),
                                  summary.GetString(QStringLiteral("SX_JSYQJZBX")));
  }
  const physcalc::Cell lastReading =
      summary.IsEOF() ? std::nullopt : physcalc::cellFromVariant(summary.GetFieldValue(QStringLiteral("SX_ZHJSDS")));
  summary.Close();

  QList<Row> rows;
  if (!settledrows::Read(store, kCollapseStepRows, key, QStringLiteral("SYLX = 2"), {}, QStringLiteral("SXYL, rowid"), &rows)) return false;

  // Every step is worked out again when what scales the soaked specimen
  // moved: an instrument, the reading after soaking, or the step of the
  // first or the last pressure.
  bool all = !settling || scalingMoved;
  // Set when a reading the ratio rests on was emptied: the one after soaking, or the soaked
  // reading of an end step. If no ratio can then be formed, the loop below clears the coefficient
  // of every step, not just of the edited one.
  bool endEmptied = lastReadingEmptied;
  if (settling) {
    const auto endsNow = endPressures(rows);
    const auto endsBefore = endPressures(settledrows::Before(rows, stepChanges, key, stepsOfMethod(2)));
    // A step added, removed or moved can shift the range itself. With steps from 50 to 200 kPa,
    // adding one at 300 makes 300 the last pressure, and the ratio taken at 200 no longer holds
    // for the other steps.
    if (endsNow != endsBefore) all = true;
    for (const ChangedRow& c : changed) {
      if (!(c.made || c.deleted || settledrows::MovedAny(c, inputs))) continue;
      // Both states of the row are tested against both ranges. A step moved away from an end
      // matches by its old pressure alone, and a step moved onto an end by its new one.
      for (const QVariantMap* side : {&c.before, &c.after}) {
        const physcalc::Cell p = settledrows::Number(*side, QStringLiteral("SXYL"));
        if (isEnd(endsNow, p) || isEnd(endsBefore, p)) {
          all = true;
          // Judged by the pressure the row had before the change, since it was as that end step
          // that its soaked reading entered the ratio.
          if (side == &c.before && c.Emptied(QStringLiteral("SXDS"))) endEmptied = true;
        }
      }
    }
  }

  QVector<collapsecalc::DoubleLineRow> data;
  // One entry is added for each row in the same order, because the loop below pairs data[i] with
  // rows[i].
  for (const Row& r : rows) data.append(doubleLineRow(r));
  bool warn = false;
  const std::optional<collapsecalc::DoubleLineRatio> ratio =
      collapsecalc::doubleLineRatio(data, lastReading, calUnsoaked, calSoaked, &warn);
  if (ratio && warn) storedresults::Say(store, collapsecalc::msg::kLastReadingTooHigh);

  for (int i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const qint64 id = r.value(kCollapseRowId).toLongLong();
    const auto ch = changed.constFind(id);
    // Matters when just the edited rows are recomputed. A new step qualifies if it came without a
    // coefficient, an existing one if an input moved while its coefficient did not, so a
    // coefficient stored together with its readings is kept.
    const bool rowChanged = ch != changed.constEnd() && !ch->deleted &&
                            (ch->made ? r.value(QStringLiteral("SXXS")).isNull()
                                      : settledrows::MovedAny(*ch, inputs) && !ch->Moved(QStringLiteral("SXXS")));
    const bool rowEmptied = ch != changed.constEnd() && settledrows::EmptiedAny(*ch, inputs);
    std::optional<QVariant> next;
    if (!ratio) {
      // Without the scaling no coefficient is worked out; one whose reading,
      // or the reading every coefficient rests on, is gone goes with it.
      if (rowEmptied || endEmptied) next = QVariant();
    } else if (all || rowChanged) {
      // `all` also decides how a reading of 0 is taken. Recomputed alone, an edited step may have
      // a 0 reading and still get a coefficient; in a pass over all steps the same reading counts
      // as missing and the result is Stop.
      const collapsecalc::Coefficient c = collapsecalc::doubleLineCoefficient(*ratio, data[i], calUnsoaked, calSoaked, all);
      switch (c.action) {
        case collapsecalc::CellAction::Stop:
          if (rowEmptied) next = QVariant();
          break;
        case collapsecalc::CellAction::Refuse: break;
        case collapsecalc::CellAction::Write: next = c.value; break;
        case collapsecalc::CellAction::Clear: next = QVariant(); break;
      }
    }
    if (next && !storedresults::SetOnRow(store, kCollapseStepRows, {{QStringLiteral("SXXS"), *next}}, id)) return false;
  }
  return true;
}

// ============================================================== curve results

// The measured points of a method's steps (the origin first), as the form
// collects them: included steps, single precision, in pressure order.
QVector<QPointF> measuredPoints(const QList<Row>& rows, int method) {
  // The origin is put in without a measurement, so a method with no usable step returns one point,
  // which is too few for a curve. A step of 200 kPa with coefficient 0.015 becomes the point (200,
  // 150).
  QVector<QPointF> points{QPointF(0.0, 0.0)};
  for (const Row& r : rows) {
    if (r.value(QStringLiteral("SX_SFCY")).toInt() != -1) continue;
    const double p = static_cast<float>(r.value(QStringLiteral("SXYL")).toDouble());
    const double c = static_cast<float>(r.value(QStringLiteral("SXXS")).toDouble());
    // Empty cells read as 0 and fail both tests. The double-line test takes positive values alone,
    // while the single-line test leaves out just the values within 1e-5 of zero.
    const bool measured = method == 2 ? p > collapsecalc::kTol && c > collapsecalc::kTol
                                      : std::fabs(p) > collapsecalc::kTol && std::fabs(c) > collapsecalc::kTol;
    if (measured) points.append(QPointF(p, c * collapsecalc::kScale));
  }
  // Sorting starts behind the origin, so it stays first. The sort is stable: steps of equal
  // pressure keep the order they were read in, which makes the comparison with the earlier points
  // repeatable.
  std::stable_sort(points.begin() + 1, points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  return points;
}

// The largest pressure of the steps (every step, included or not).
double largestPressure(const QList<Row>& rows) {
  // Starting from 0, a method without steps gives 0. Results are read within (0, pmax], so no
  // pressure qualifies then.
  double pmax = 0.0;
  for (const Row& r : rows) {
    const double v = r.value(QStringLiteral("SXYL")).toDouble();
    if (pmax - collapsecalc::kTol < v) pmax = v;
  }
  return pmax;
}

bool workCurveResults(physforms::ResultStore& store, const SpecimenKey& key, int method) {
  // The work runs in three parts: choose the curve (kept or drawn through the measured points),
  // round it as the row stores it, then read the results off it. `writeCurve` records whether the
  // chosen curve also has to replace the stored control points.
  const QString curveX = method == 2 ? QStringLiteral("SX_SXFCtrlX") : QStringLiteral("SX_DXFCtrlX");
  const QString curveY = method == 2 ? QStringLiteral("SX_SXFCtrlY") : QStringLiteral("SX_DXFCtrlY");
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> stepChanges = settledrows::Changed(store, kCollapseStepRows, key, stepsOfMethod(method));
  bool stepsMoved = false;
  for (const ChangedRow& c : settledrows::Merged(stepChanges))
    stepsMoved = stepsMoved || c.made || c.deleted ||
                 settledrows::MovedAny(c, {QStringLiteral("SXYL"), QStringLiteral("SXXS"), QStringLiteral("SX_SFCY"),
                                           QStringLiteral("SYLX")});
  bool curveMoved = false;
  for (const ChangedRow& c : settledrows::Changed(store, kCollapseSummaryRows, key))
    curveMoved = curveMoved || settledrows::Updated(c, {curveX, curveY});
  if (settling && !stepsMoved && !curveMoved) return true;

  CADORecordset summary(&store.Db());
  if (!summary.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params()))
    return store.Fail(summary.GetLastError(), kCollapseSummaryRows);
  // The row comes with the specimen's test flag: without it the results have nowhere to go.
  if (summary.IsEOF()) return true;
  const collapsecalc::PointTexts storedTexts{summary.GetString(curveX), summary.GetString(curveY)};
  // Comes back empty when either text is empty or holds something that is not a number. Such a
  // stored curve counts as none, and the measured points serve in its place.
  const QVector<QPointF> stored = collapsecalc::parseControlPoints(storedTexts.x, storedTexts.y);

  QList<Row> rows;
  if (!settledrows::Read(store, kCollapseStepRows, key, QStringLiteral("SYLX = ?"), {method}, QStringLiteral("SXYL, rowid"), &rows))
    return false;
  const QVector<QPointF> measured = measuredPoints(rows, method);
  const double pmax = largestPressure(rows);

  QVector<QPointF> curve;
  bool writeCurve = false;
  if (!settling) {
    // 计算: the single-line form reads the curve as kept (as shaped); the
    // double-line form draws it through the measured points first.
    writeCurve = method == 2 || stored.isEmpty();
    curve = writeCurve ? measured : stored;
  } else if (stepsMoved) {
    const QList<Row> before = settledrows::Before(rows, stepChanges, key, stepsOfMethod(method));
    const QVector<QPointF> measuredBefore = measuredPoints(before, method);
    // The points are compared rather than the rows, because a step can change without touching the
    // curve. Editing a step that is left out changes no point, so a curve shaped by hand survives
    // it.
    if (measured != measuredBefore) {
      // Drawn again through the points, as the form redraws it after an edit.
      curve = measured;
      writeCurve = true;
      // The earlier points are formatted just as stored ones are, so rounding alone does not count
      // as a difference. If the stored texts still differ, the curve was not simply the one
      // through the points, and the user is told that it has been redrawn.
      const collapsecalc::PointTexts was = collapsecalc::formatControlPoints(measuredBefore);
      if (!stored.isEmpty() && (was.x != storedTexts.x || was.y != storedTexts.y))
        storedresults::Say(store, kCurveRedrawn.arg(lineFormOf(method), key.borehole, key.specimen));
    } else if (std::fabs(pmax - largestPressure(before)) < collapsecalc::kTol && !curveMoved) {
      // Same points, same largest pressure and an untouched curve would give the same results. The
      // pressure has to be tested as well, since a step left out of the curve still sets the upper
      // limit for reading it.
      return true;
    } else {
      curve = stored.isEmpty() ? measured : stored;
    }
  } else {
    curve = stored.isEmpty() ? measured : stored;
  }
  // No curve now and none kept: the method has no results to follow (those in
  // the row are another form's).
  if (curve.size() < 2 && stored.size() < 2) return true;

  // The curve as the row keeps it (its points rounded as stored), so that
  // the form reads the same results off it.
  const collapsecalc::PointTexts texts = collapsecalc::formatControlPoints(curve);
  // The points go through text and back before the spline is computed. An x of 133.4 is stored as
  // 133, so reading results off the unrounded curve could give values that the form would not show
  // when it opens the row again.
  SplineCalc kept;
  CFPointArray control;
  for (const QPointF& p : collapsecalc::parseControlPoints(texts.x, texts.y))
    control.append(CFPoint(float(p.x()), float(p.y()), 0.0f));
  // False when fewer than two points are left or the spline cannot be laid. The results are then
  // taken without a curve and become NULL, and the control points are cleared too if they were to
  // be written.
  const bool have = control.size() >= 2 && kept.SetControlPoints(int(control.size()), control) && kept.Compute();
  // No form is open to this code, so the shown pressures keep their default of 0 and the row's own
  // pressures decide where the curve is read.
  collapsecalc::KeptPressures pressures;
  pressures.storedChosen = summary.GetDouble(QStringLiteral("SX_SXYL"), 0.0);
  pressures.storedSelfWeight = summary.GetDouble(QStringLiteral("SX_ZZYL"), 0.0);
  pressures.stored200 = !summary.GetFieldValue(QStringLiteral("SX_SXXS200")).isNull() ||
                        summary.GetInt(QStringLiteral("SX_QZ200"), 0) == -1;
  pressures.stored300 = !summary.GetFieldValue(QStringLiteral("SX_SXXS300")).isNull() ||
                        summary.GetInt(QStringLiteral("SX_QZ300"), 0) == -1;
  summary.Close();
  QVector<collapsecalc::Assignment> out = collapsecalc::curveSummary(have ? &kept : nullptr, pressures, pmax);
  if (writeCurve) {
    out.append({curveX, have ? QVariant(texts.x) : QVariant()});
    out.append({curveY, have ? QVariant(texts.y) : QVariant()});
  }
  return summaryrow::Store(store, lineFormOf(method), key, out);
}

// ============================================================== coefficient grids

struct GridDef {
  // `first` and `second` are the readings in the order of the test, and the coefficient is formed
  // from second minus first. Exchanging them would turn its sign. `pressure` and `result` name the
  // grid's own columns, not those of the summary row.
  int mode;
  QString table, first, second, result, pressure;
};
GridDef gridDef(int mode) {
  // Leaching starts where collapse ends: the reading after soaking, SXDS, is the second reading of
  // modes 1 and 2 but the first one here.
  if (mode == 3)
    return {3, QStringLiteral("ShiXianRLXS"), QStringLiteral("SXDS"), QStringLiteral("RLDS"), QStringLiteral("RLXS"),
            QStringLiteral("RLYL")};
  return {mode, mode == 2 ? QStringLiteral("ShiXianZZXS") : QStringLiteral("ShiXianSXXS"), QStringLiteral("SYDS"),
          QStringLiteral("SXDS"), QStringLiteral("SXXS"), QStringLiteral("SXYL")};
}

const QStringList& staffColumns() {
  // The order matters: workGrid builds its list of staff texts from these columns and later pairs
  // the two by index.
  static const QStringList columns{QStringLiteral("SX_SYFZR"), QStringLiteral("SX_JSFZR"), QStringLiteral("SX_XHFZR"),
                                   QStringLiteral("SX_SYDATE")};
  return columns;
}

bool workGrid(physforms::ResultStore& store, const SpecimenKey& key, int mode) {
  // Each row is handled in two stages: its coefficient is worked out from the readings, then its
  // effect on the specimen's summary row is collected in `as`. The grid is updated row by row, the
  // summary row once at the end.
  const GridDef def = gridDef(mode);
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, def.table, key));
  if (settling && changed.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, def.table, key, {}, {}, QStringLiteral("rowid"), &rows)) return false;
  const QStringList inputs{def.first, def.second, QStringLiteral("CSGD")};
  const QStringList resultInputs = inputs + QStringList{def.pressure, QStringLiteral("SX_SFCY"), def.result};
  const QString form = GridRule(mode);
  QVector<collapsecalc::Assignment> as;
  // Adds the assignments that take coefficient d at pressure p back out of the summary row. It
  // writes nothing itself, but a failed lookup ends the work through its result.
  auto takeBack = [&](double p, double d) {
    QString error;
    as += summaryrow::TakenBack(store.Db(), key, mode, p, d, &error);
    return error.isEmpty() || store.Fail(error, kCollapseSummaryRows);
  };
  for (const Row& r : rows) {
    const qint64 id = r.value(kCollapseRowId).toLongLong();
    const auto ch = changed.constFind(id);
    if (settling && ch == changed.constEnd()) continue;
    // The row's coefficient from its readings.
    const QVariant had = r.value(def.result);
    // `had` keeps the coefficient as read, while `d` follows what the row holds after this pass.
    // Comparing the two further down shows whether the summary has to follow.
    QVariant d = had;
    // `ch` may be dereferenced here because rows without a change were skipped above while
    // settling, and outside settling the first operand ends the test.
    const bool compute =
        !settling || (ch->made ? had.isNull() : settledrows::MovedAny(*ch, inputs) && !ch->Moved(def.result));
    if (compute) {
      const bool emptied = settling && settledrows::EmptiedAny(*ch, inputs);
      const physcalc::Cell h0 = settledrows::Number(r, QStringLiteral("CSGD"));
      const physcalc::Cell a = settledrows::Number(r, def.first), b = settledrows::Number(r, def.second);
      const collapsecalc::Coefficient c =
          mode == 3 ? collapsecalc::leachingCoefficient(h0, a, b) : collapsecalc::collapseCoefficient(h0, a, b);
      std::optional<QVariant> next;
      switch (c.action) {
        case collapsecalc::CellAction::Stop:
          if (emptied) next = QVariant();
          break;
        case collapsecalc::CellAction::Refuse: storedresults::Say(store, c.message); break;
        case collapsecalc::CellAction::Write: next = c.value; break;
        case collapsecalc::CellAction::Clear: next = QVariant(); break;
      }
      if (next) {
        if (!storedresults::SetOnRow(store, def.table, {{def.result, *next}}, id)) return false;
        // `r` still holds the value read earlier, so the new coefficient has to be carried on in
        // `d` for the summary.
        d = *next;
      }
    }
    // What the row puts into the specimen's summary row.
    const double p = settledrows::Number(r, def.pressure).value_or(0.0);
    const double dv = physcalc::cellFromVariant(d).value_or(0.0);
    const int included = r.value(QStringLiteral("SX_SFCY")).toInt();
    QStringList staff;
    for (const QString& s : staffColumns()) staff << r.value(s).toString().trimmed();
    if (!settling) {
      // In a full pass a row contributes when it is included and its coefficient is above 1e-5.
      // Empty staff and date texts are dropped, so a blank cell in the grid does not wipe a name
      // already in the summary row.
      if (included == -1 && dv > collapsecalc::kTol)
        for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(mode, p, dv, -1, staff))
          if (!staffColumns().contains(a.column) || !a.value.toString().isEmpty()) as.append(a);
      continue;
    }
    const bool resultChanged = ch->made || settledrows::MovedAny(*ch, resultInputs) || d != had;
    const physcalc::Cell dWas = ch->made ? std::nullopt : physcalc::cellFromVariant(ch->before.value(def.result));
    bool resultWritten = false;
    if (dWas && !physcalc::cellFromVariant(d)) {
      // The coefficient gone takes back only what it put there.
      if (!takeBack(settledrows::Number(ch->before, def.pressure).value_or(p), *dWas)) return false;
    } else if (resultChanged && included == -1) {
      for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(mode, p, dv, included, staff)) {
        // Staff and date are left to the loop below, which knows whether they were edited
        // themselves.
        if (staffColumns().contains(a.column)) continue;
        as.append(a);
        resultWritten = resultWritten || !a.value.isNull();
      }
    } else if (resultChanged) {
      // A row left out takes back only what it put there.
      if (!takeBack(p, dv)) return false;
    }
    // A staff or date cell edited in an existing row is passed on as it stands, emptied ones as
    // NULL. Otherwise the texts go along just when this row wrote a result, and blanks are
    // skipped, so a new row with no names leaves the summary's names alone.
    for (int i = 0; i < staffColumns().size(); ++i) {
      const QString& column = staffColumns()[i];
      if (ch->Moved(column) && !ch->made)
        as.append({column, staff[i].isEmpty() ? QVariant() : QVariant(staff[i])});
      else if (resultWritten && !staff[i].isEmpty())
        as.append({column, staff[i]});
    }
  }
  // A row deleted takes its coefficient out of the summary where it stands there.
  if (settling)
    for (const ChangedRow& c : changed) {
      // The deleted row's values are taken from `before`, the state it had when it was deleted.
      // Rows that were not included, or that lacked a pressure or a coefficient, have nothing to
      // take back.
      if (!c.deleted || c.before.value(QStringLiteral("SX_SFCY")).toInt() != -1) continue;
      const physcalc::Cell p = settledrows::Number(c.before, def.pressure), d = settledrows::Number(c.before, def.result);
      if (p && d && !takeBack(*p, *d)) return false;
    }
  return summaryrow::Store(store, form, key, as);
}

// ============================================================== saturated self-weight pressure

bool workSaturatedPressure(physforms::ResultStore& store, const SpecimenKey& key) {
  // Turns the specimen's soil layers into the pressure of its row in the self-weight coefficient
  // grid. All layers are summed again after a change to one of them, because the pressure is
  // rounded once for the whole sum.
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> changes = settledrows::Changed(store, kSaturatedLayerRows, key);
  if (settling && changes.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kSaturatedLayerRows, key, {}, {}, QStringLiteral("rowid"), &rows)) return false;
  const QStringList values{QStringLiteral("SX_SFCY"), QStringLiteral("SYMD"), QStringLiteral("SYHSL"), QStringLiteral("SYBZ"),
                           QStringLiteral("SYHD")};
  bool emptied = false;
  // A deleted layer counts as emptied: either way the stored pressure may rest on a value that is
  // gone.
  for (const ChangedRow& c : changes) emptied = emptied || c.deleted || settledrows::EmptiedAny(c, values);
  // Empties just the pressure and keeps the grid row. The returns below reach it as their last
  // operand, so it runs only while settling and after a value was emptied; in the other cases an
  // incomplete set of layers leaves the stored pressure standing.
  const auto clear = [&] {
    return storedresults::SetOnSpecimen(store, kSelfWeightGridRows, {{QStringLiteral("SXYL"), QVariant()}}, key);
  };
  // Every layer gone: no pressure stands on them.
  if (rows.isEmpty()) return !settling || !emptied || clear();
  QVector<collapsecalc::Layer> layers;
  for (const Row& r : rows) {
    const QVariant flag = r.value(QStringLiteral("SX_SFCY"));
    // The flag is handed over as text so that an empty cell stays distinct from a stored 0.
    layers.append({flag.isNull() ? QString() : flag.toString(), settledrows::Number(r, QStringLiteral("SYMD")),
                   settledrows::Number(r, QStringLiteral("SYHSL")), settledrows::Number(r, QStringLiteral("SYBZ")),
                   settledrows::Number(r, QStringLiteral("SYHD"))});
  }
  // A counted layer 2 m thick with density 1.62, moisture 20 % and gravity 2.70 has a dry density
  // of 1.35 and a porosity of 0.5. It adds 9.81 × 2 × (1.35 + 0.425) = 34.8 kPa, stored as 35 if
  // it is the only one.
  const collapsecalc::LayerSum sum = collapsecalc::saturatedPressure(layers);
  if (!sum.ok) {
    storedresults::Say(store, sum.message);
    // A value of a layer emptied: the pressure worked out with it goes.
    return !settling || !emptied || clear();
  }
  // The pressure is the specimen's row of the self-weight coefficient grid; a
  // specimen that grid has not listed yet gets its row from 计算, as the grid
  // makes it (a layer stored has no row made for it).
  const QVariantList k = key.params();
  // The two conditions make the insert do nothing when the specimen is unknown to ShiYang or
  // already has its grid row, so repeating 计算 adds no second one. The parameters follow the
  // question marks: five column values, with 20.0 for CSGD and -1 for SX_SFCY, then the specimen's
  // key three times.
  if (!settling && !store.Run(QStringLiteral("insert into ShiXianZZXS (GCSY,CSGD,ZKBH,SYBH,SX_SFCY,SNBH) select ?,?,?,?,?,"
                                "(select SNBH from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?) "
                                "where exists (select 1 from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?) "
                                "and not exists (select 1 from ShiXianZZXS where GCSY = ? and ZKBH = ? and SYBH = ?)"),
                 QVariantList{k[0], 20.0, k[1], k[2], -1} + k + k + k, kSelfWeightGridRows))
    return false;
  return storedresults::SetOnSpecimen(store, kSelfWeightGridRows, {{QStringLiteral("SXYL"), sum.pressure}}, key);
}

storedresults::Rule collapseRule(const QString& name, const QString& table, const QList<storedresults::Input>& inputs,
                         const storedresults::Work& work, const QList<storedresults::Output>& writes) {
  storedresults::Rule r;
  r.name = name;
  r.table = table;
  r.inputs = inputs;
  r.work = work;
  r.writes = writes;
  return r;
}

// What the summary row of a specimen's collapsibility takes from its grids
// and curves (its results, with the staff and date of the test).
const storedresults::Output& collapseSummaryWrites() {
  // One list serves the two curve rules and the three grid rules, which all write to the same
  // summary row. A new summary column written by one of them has to be added here to be declared.
  static const storedresults::Output out{
      QStringLiteral("ShiXian"),
      {QStringLiteral("SX_SXXS"), QStringLiteral("SX_SXXS200"), QStringLiteral("SX_SXXS300"), QStringLiteral("SX_SXYL"), QStringLiteral("SX_ZZXS"), QStringLiteral("SX_ZZYL"), QStringLiteral("SX_RLXS"), QStringLiteral("SX_RLYL"), QStringLiteral("SX_QSYL"), QStringLiteral("SX_SYFZR"), QStringLiteral("SX_JSFZR"), QStringLiteral("SX_XHFZR"), QStringLiteral("SX_SYDATE")}};
  return out;
}
}  // namespace

void RegisterCollapseResults() {
  // The rules are linked through their columns: SXXS written by the step rules is an input of the
  // curve rules, and the pressure written by the layer rule is an input of the self-weight grid.
  // The lists must therefore match what the work functions really read and write.
  const QString steps = kCollapseStepRows;
  storedresults::Register(collapseRule(kSingleLineSteps, steps,
                               {{steps, {QStringLiteral("SYDS"), QStringLiteral("SXDS"), QStringLiteral("CSGD"),
                                         QStringLiteral("SXYL"), QStringLiteral("SX_SFCY"), QStringLiteral("SYLX")}}},
                               workSingleLineSteps, {{steps, {QStringLiteral("SXXS")}}}));
  storedresults::Register(
      collapseRule(kDoubleLineSteps, steps,
           {{steps, {QStringLiteral("SXYL"), QStringLiteral("CSGD"), QStringLiteral("SYDS"), QStringLiteral("SXDS")}},
            {kCollapseSummaryRows, doubleLineScaling()},
            {steps, {QStringLiteral("SX_SFCY"), QStringLiteral("SYLX")}}},
           workDoubleLineSteps, {{steps, {QStringLiteral("SXXS")}}}));
  for (int method : {1, 2}) {
    const QStringList curve = method == 2 ? QStringList{QStringLiteral("SX_SXFCtrlX"), QStringLiteral("SX_SXFCtrlY")}
                                          : QStringList{QStringLiteral("SX_DXFCtrlX"), QStringLiteral("SX_DXFCtrlY")};
    // The control points are declared as input and output alike: a curve shaped by hand calls for
    // new results, and changed measurements make the rule write a new curve. The lambda copies
    // `method`, since it outlives the loop.
    storedresults::Register(collapseRule(ResultsRule(method), kCollapseSummaryRows,
                                 {{steps,
                                   {QStringLiteral("SXYL"), QStringLiteral("SXXS"), QStringLiteral("SX_SFCY"),
                                    QStringLiteral("SYLX")}},
                                  {kCollapseSummaryRows, curve}},
                                 [method](physforms::ResultStore& store, const SpecimenKey& key) {
                                   return workCurveResults(store, key, method);
                                 },
                                 {{kCollapseSummaryRows, curve + collapseSummaryWrites().columns}}));
  }
  for (int mode : {1, 2, 3}) {
    const GridDef def = gridDef(mode);
    // The result column is among the inputs too, so that a coefficient typed directly into the
    // grid reaches the summary row without its readings having changed.
    storedresults::Register(collapseRule(GridRule(mode), def.table,
                                 {{def.table, QStringList{def.first, def.second, QStringLiteral("CSGD"), def.pressure,
                                                          QStringLiteral("SX_SFCY"), def.result} +
                                                  staffColumns()}},
                                 [mode](physforms::ResultStore& store, const SpecimenKey& key) {
                                   return workGrid(store, key, mode);
                                 },
                                 {{def.table, {def.result}}, collapseSummaryWrites()}));
  }
  // The rule belongs to the table it fills, while its inputs come from the layer table. CSGD,
  // SX_SFCY and SNBH are listed as written because the insert sets them when it creates the
  // missing grid row.
  storedresults::Register(collapseRule(kSaturatedPressure, kSelfWeightGridRows,
                               {{kSaturatedLayerRows,
                                 {QStringLiteral("SX_SFCY"), QStringLiteral("SYMD"), QStringLiteral("SYHSL"),
                                  QStringLiteral("SYBZ"), QStringLiteral("SYHD")}}},
                               workSaturatedPressure,
                               {{kSelfWeightGridRows,
                                 {QStringLiteral("SXYL"), QStringLiteral("CSGD"), QStringLiteral("SX_SFCY"), QStringLiteral("SNBH")}}}));
}

}  // namespace collapseresults
