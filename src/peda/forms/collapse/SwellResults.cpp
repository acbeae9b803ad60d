/*
 * Keeps the stored results of the swelling and shrinkage tests in step with the readings they rest
 * on. RegisterSwellResults declares rules that name their inputs, a work function and the columns
 * it writes; what one rule writes can be the input of another, as the deformation feeds the ratio
 * under load and that ratio the summary. The work functions have two modes, told apart by
 * Settling(): after a change they work out what the change concerns, otherwise the whole specimen.
 * They return false when a read or write has failed and true when there is nothing to do.
 */
#include "peda/forms/collapse/SwellResults.h"

#include <QHash>
#include <QPair>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SettledRows.h"
#include "peda/forms/collapse/ShrinkageCalc.h"
#include "peda/forms/collapse/SwellCalc.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace swellresults {

const QString kFreeSwellRatio = QStringLiteral("自由膨胀率");
const QString kFreeSwellAverage = QStringLiteral("自由膨胀率平均值");
const QString kSwellingPressure = QStringLiteral("膨胀力");
const QString kLoadedSwellDeformation = QStringLiteral("有荷载膨胀率仪器变形");
const QString kLoadedSwellRatio = QStringLiteral("有荷载膨胀率");
const QString kLoadedSwellSummary = QStringLiteral("有荷载膨胀率成果");
const QString kShrinkageReadings = QStringLiteral("收缩线缩率和含水率");
const QString kShrinkageFit = QStringLiteral("收缩系数和缩限");
const QString kShrinkageVolume = QStringLiteral("体缩率");

namespace {
using settledrows::Row;
using storedresults::ChangedRow;
using storedresults::SpecimenKey;

// This table and PengZhangTuZYPZL both have a column ZYPZL: here it is the specimen's average,
// there the ratio of one determination.
const QString kSwellSummary = QStringLiteral("PengZhangTu");
const QString kFreeSwellDeterminations = QStringLiteral("PengZhangTuZYPZL");
const QString kSwellPressureRows = QStringLiteral("PengZhangTuPZL");
const QString kLoadedSwellStepRows = QStringLiteral("PengZhangTuYHZPZL");
const QString kShrinkReadingRows = QStringLiteral("ShouSuoRec");
const QString kSwellRowId = QStringLiteral("ROWID");
// The instrument of the swelling test under load as the specimen stored it:
// its number and the calibration it took when chosen.
QStringList loadedSwellInstrument() {
  // The deformation rule declares these columns as inputs and its work function checks the same
  // list for changes, so the two cannot drift apart.
  return {QStringLiteral("PZ_YQBH"), QStringLiteral("PZ_YQJZYL"), QStringLiteral("PZ_YQJZBX")};
}
const QString kNoSummaryRow = QStringLiteral("膨胀力提示:试样 %1-%2 在膨胀土试验汇总表中没有记录,其膨胀力未保存");
const QString kLoadedCurveRedrawn =
    QStringLiteral("有荷载膨胀率：试样%1-%2 的曲线(含手工调整)已按各级膨胀率重画");
const QString kLinesRefitted = QStringLiteral("收缩试验:试样%1-%2的直线(含手工调整)已按试验记录重新拟合,收缩系数和缩限随之改变");
const QString kThresholdRefitted =
    QStringLiteral("收缩试验:试样%1-%2的直线拟合点已随含水率下限%3%改变,收缩系数和缩限已重新拟合");

// Turns a cell action into what is to be stored: no value leaves the column alone, a null QVariant
// empties it. A message is given whatever the action, so a refused pair of volumes is reported
// although nothing is written. `emptied` matters for Stop alone: it empties a result whose reading
// was just taken away, where otherwise the old result would stay.
std::optional<QVariant> swellCellOutcome(physforms::ResultStore& store, const collapsecalc::Coefficient& c, bool emptied) {
  if (!c.message.isEmpty()) storedresults::Say(store, c.message);
  switch (c.action) {
    case collapsecalc::CellAction::Stop: return emptied ? std::optional<QVariant>(QVariant()) : std::nullopt;
    case collapsecalc::CellAction::Refuse: return std::nullopt;
    case collapsecalc::CellAction::Write: return QVariant(c.value);
    case collapsecalc::CellAction::Clear: return QVariant();
  }
  return std::nullopt;
}

// Whether a changed row's `result` is to be worked out: a row brought in
// without it, or one whose `inputs` moved without it (a result stored with
// its inputs, typed or pasted with them, stands).
bool swellResultDue(const QHash<qint64, ChangedRow>& changed, const Row& r, const QString& result, const QStringList& inputs) {
  // If CSTJ changes alone, ZYPZL is due; if both change together, the ZYPZL that came along is
  // kept. For a row just made the inputs are not looked at, only whether the result is still null.
  // A row that is not among the changes is not due.
  const auto ch = changed.constFind(r.value(kSwellRowId).toLongLong());
  if (ch == changed.constEnd() || ch->deleted) return false;
  return ch->made ? r.value(result).isNull() : settledrows::MovedAny(*ch, inputs) && !ch->Moved(result);
}

// Tells a reading taken away in this round from one that was empty before, which the row as it
// stands cannot show.
bool swellEmptiedIn(const QHash<qint64, ChangedRow>& changed, const Row& r, const QStringList& columns) {
  const auto ch = changed.constFind(r.value(kSwellRowId).toLongLong());
  return ch != changed.constEnd() && settledrows::EmptiedAny(*ch, columns);
}

// The specimen's summary row (PengZhangTu) as it stands, in `rs`; false after store.Fail.
bool readSwellSummary(physforms::ResultStore& store, const SpecimenKey& key, CADORecordset* rs) {
  // A specimen without a summary row still gives true, with `rs` at its end, so callers test IsEOF
  // before they rely on a field.
  if (!rs->Open(QStringLiteral("select * from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params()))
    return store.Fail(rs->GetLastError(), kSwellSummary);
  return true;
}

// The specimen's changes of its summary row in the round being settled.
QList<ChangedRow> summaryChanges(physforms::ResultStore& store, const SpecimenKey& key) {
  return settledrows::Changed(store, kSwellSummary, key);
}

bool swellHeaderMoved(const QList<ChangedRow>& changes, const QString& column) {
  for (const ChangedRow& c : changes)
    if (settledrows::Updated(c, {column})) return true;
  return false;
}

// ============================================================== free swell

bool workFreeSwellRatio(physforms::ResultStore& store, const SpecimenKey& key) {
  // Null means that the whole specimen is worked out: then the test for due rows is skipped, and a
  // ratio typed by hand is replaced as well unless the volumes are refused.
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kFreeSwellDeterminations, key));
  if (settling && changed.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kFreeSwellDeterminations, key, {}, {}, QStringLiteral("SYXH, rowid"), &rows)) return false;
  const QStringList inputs{QStringLiteral("CSTJ"), QStringLiteral("PZTJ")};
  for (const Row& r : rows) {
    if (settling && !swellResultDue(changed, r, QStringLiteral("ZYPZL"), inputs)) continue;
    // freeSwell itself clears the ratio when a volume is empty, so there is no need to find out
    // whether the change emptied it.
    const std::optional<QVariant> next = swellCellOutcome(
        store, swellcalc::freeSwell(settledrows::Number(r, QStringLiteral("CSTJ")), settledrows::Number(r, QStringLiteral("PZTJ"))),
        false);
    if (next && !storedresults::SetOnRow(store, kFreeSwellDeterminations, {{QStringLiteral("ZYPZL"), *next}}, r.value(kSwellRowId).toLongLong()))
      return false;
  }
  return true;
}

// What a specimen's average rests on: the ratios of its determinations
// taking part (in order) and whether any is left out.
QPair<QList<double>, bool> freeSwellBasis(const QList<Row>& rows) {
  QList<double> ratios;
  bool excluded = false;
  for (const Row& r : rows) {
    const QVariant flag = r.value(QStringLiteral("SFCY"));
    // Must agree with specimenAverage on which rows take part; otherwise a change that moves the
    // average could pass for one that does not.
    if (flag.isNull() || flag.toInt() != -1) {
      excluded = true;
      continue;
    }
    // An included row without a ratio adds nothing, just as it adds nothing to the average.
    if (const physcalc::Cell v = settledrows::Number(r, QStringLiteral("ZYPZL"))) ratios.append(*v);
  }
  // Sorted so that order does not count: ratios 40 and 44 changed to 44 and 40 are the same basis.
  std::sort(ratios.begin(), ratios.end());
  return {ratios, excluded};
}

bool workFreeSwellAverage(physforms::ResultStore& store, const SpecimenKey& key) {
  // The average and the difference go onto the specimen's determinations (PJZ, PXC) and the
  // average also into the summary. With an unchanged basis a new average is still written to the
  // rows, so that a row just made takes it, but the summary is left alone; a Clear or Keep then
  // writes nothing. With no rows left, the summary is emptied while settling and left alone
  // otherwise.
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> changes = settledrows::Changed(store, kFreeSwellDeterminations, key);
  if (settling && changes.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kFreeSwellDeterminations, key, {}, {}, QStringLiteral("SYXH, rowid"), &rows)) return false;
  auto summary = [&](const QVariant& average) {
    // An average that is empty or not above 1e-5 is stored as empty, so the summary holds no zero
    // average.
    const double a = physcalc::cellFromVariant(average).value_or(0.0);
    return storedresults::SetOnSpecimen(
        store, kSwellSummary,
        {{QStringLiteral("ZYPZL"), a > collapsecalc::kTol ? QVariant(physcalc::asWritten(a, 2)) : QVariant()}}, key);
  };
  // A change that leaves the ratios taking part and the rows left out as
  // they were (an empty row made for the specimen) moves no average: a new
  // row only takes the specimen's.
  const bool same = settling && freeSwellBasis(rows) == freeSwellBasis(settledrows::Before(rows, changes, key));
  // A specimen whose determinations were all deleted has no free swell left.
  if (rows.isEmpty()) return !settling || same || summary(QVariant());
  QVector<swellcalc::Determination> determinations;
  for (const Row& r : rows) {
    const QVariant flag = r.value(QStringLiteral("SFCY"));
    determinations.append({flag.isNull() ? std::nullopt : std::optional<int>(flag.toInt()),
                           settledrows::Number(r, QStringLiteral("ZYPZL"))});
  }
  // The rows' ratios are read as stored, so the rule for the ratios has to have run before this
  // one for the average to follow new volumes.
  swellcalc::Average a = swellcalc::specimenAverage(determinations);
  // An average stays only on the determinations it was formed from.
  if (settling && !same && a.action == swellcalc::AverageAction::Keep) a.action = swellcalc::AverageAction::Clear;
  // With the basis unchanged, clearing would wipe out an average that this change has not touched.
  if (same && a.action != swellcalc::AverageAction::Set) return true;
  switch (a.action) {
    case swellcalc::AverageAction::Set:
      if (!storedresults::SetOnSpecimen(store, kFreeSwellDeterminations,
                                        {{QStringLiteral("PJZ"), a.average}, {QStringLiteral("PXC"), a.difference}}, key))
        return false;
      return same || summary(a.average);
    case swellcalc::AverageAction::Clear:
      if (!storedresults::SetOnSpecimen(store, kFreeSwellDeterminations, {{QStringLiteral("PJZ"), QVariant()}, {QStringLiteral("PXC"), QVariant()}},
                                        key))
        return false;
      return summary(QVariant());
    case swellcalc::AverageAction::Keep: break;
  }
  // Reached only when the whole specimen is worked out, as settling has turned Keep into Clear or
  // returned by now. No included ratio gives an average and no row is left out, so the summary
  // takes the largest average the rows still hold, or is emptied when they hold none.
  QVariant largest;
  for (const Row& r : rows) {
    const physcalc::Cell v = settledrows::Number(r, QStringLiteral("PJZ"));
    if (v && (largest.isNull() || *v > largest.toDouble())) largest = *v;
  }
  return summary(largest);
}

// ============================================================== swelling pressure

bool workSwellingPressure(physforms::ResultStore& store, const SpecimenKey& key) {
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kSwellPressureRows, key));
  if (settling && changed.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kSwellPressureRows, key, {}, {}, QStringLiteral("rowid"), &rows)) return false;
  const QStringList inputs{QStringLiteral("PHHZ"), QStringLiteral("SYMJ")};
  // The summary's pressure: the specimen's row (the last, when it has
  // several), included and above zero.
  const auto summaryPressure = [](const QList<Row>& of) {
    // Each row overwrites the one before, so the last decides alone: an included row of 45
    // followed by a row of 50 that is not included gives no pressure.
    QVariant p;
    for (const Row& r : of) {
      const double v = settledrows::Number(r, QStringLiteral("PZL")).value_or(0.0);
      p = r.value(QStringLiteral("SFCY")).toInt() == -1 && v > collapsecalc::kTol ? QVariant(v) : QVariant();
    }
    return p;
  };
  // The pressure the rows gave before this change, against which the new one is compared below; it
  // is of use while settling only.
  const QVariant was =
      settling ? summaryPressure(settledrows::Before(rows, settledrows::Changed(store, kSwellPressureRows, key), key)) : QVariant();
  for (Row& r : rows) {
    // A pressure typed together with its load or area is not worked out again here, but it still
    // reaches the summary through summaryPressure.
    if (!settling || swellResultDue(changed, r, QStringLiteral("PZL"), inputs)) {
      const std::optional<QVariant> next = swellCellOutcome(
          store,
          swellcalc::swellingPressure(settledrows::Number(r, QStringLiteral("PHHZ")), settledrows::Number(r, QStringLiteral("SYMJ"))),
          false);
      if (next) {
        if (!storedresults::SetOnRow(store, kSwellPressureRows, {{QStringLiteral("PZL"), *next}}, r.value(kSwellRowId).toLongLong())) return false;
        // summaryPressure reads the rows in memory and not the table, so the new pressure has to
        // be put there too; without this the summary would get the old one.
        r.insert(QStringLiteral("PZL"), *next);
      }
    }
  }
  const QVariant pressure = summaryPressure(rows);
  // No rows means nothing to do when the specimen is worked out as a whole. While settling it
  // means that the rows were deleted, and the work goes on to take their pressure off the summary.
  if (rows.isEmpty() && !settling) return true;
  // A row made empty for the specimen, or a change that gives the same
  // pressure, leaves the summary as it is.
  if (settling && was.isNull() == pressure.isNull() && (was.isNull() || std::fabs(was.toDouble() - pressure.toDouble()) < 1e-9))
    return true;
  bool has = false;
  if (!storedresults::SpecimenHasRow(store, kSwellSummary, key, &has)) return false;
  if (!has) {
    // The message comes only when there is a pressure that finds no place; an empty one has
    // nothing to lose.
    if (!pressure.isNull()) storedresults::Say(store, kNoSummaryRow.arg(key.borehole, key.specimen));
    return true;
  }
  return storedresults::SetOnSpecimen(store, kSwellSummary, {{QStringLiteral("PZ_PZL"), pressure}}, key);
}

// ============================================================== swelling ratio under load

bool workLoadedDeformation(physforms::ResultStore& store, const SpecimenKey& key) {
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kLoadedSwellStepRows, key));
  bool instrumentMoved = false;
  // The number of the instrument and the calibration copied with it are checked alike, since a
  // change of either can alter the deformation at every pressure.
  for (const QString& column : loadedSwellInstrument())
    instrumentMoved = instrumentMoved || swellHeaderMoved(summaryChanges(store, key), column);
  if (settling && changed.isEmpty() && !instrumentMoved) return true;
  CADORecordset summary(&store.Db());
  if (!readSwellSummary(store, key, &summary)) return false;
  // Without an instrument named for the specimen the steps keep the
  // deformations they were made with.
  const QString instrument = summary.IsEOF() ? QString() : summary.GetString(QStringLiteral("PZ_YQBH")).trimmed();
  // The calibration as the specimen took it when its instrument was chosen.
  const collapsecalc::Calibration calibration =
      summary.IsEOF() ? collapsecalc::Calibration()
                      : StoredCalibration(summary.GetString(QStringLiteral("PZ_YQJZYL")),
                                          summary.GetString(QStringLiteral("PZ_YQJZBX")));
  summary.Close();
  if (instrument.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kLoadedSwellStepRows, key, {}, {}, QStringLiteral("SJYL, rowid"), &rows)) return false;
  for (const Row& r : rows) {
    // A moved instrument makes all steps due, those with a typed deformation included; a changed
    // pressure concerns its own step, and a deformation changed along with it stays.
    if (settling && !instrumentMoved && !swellResultDue(changed, r, QStringLiteral("YQDS"), {QStringLiteral("SJYL")})) continue;
    // A step without a pressure is worked out at 0. The value is in 0.01 mm with two decimals:
    // 0.12346 mm becomes 12.35.
    const double deformation = physcalc::asWritten(
        swellcalc::apparatusDeformation(calibration, settledrows::Number(r, QStringLiteral("SJYL")).value_or(0.0)), 2);
    if (!storedresults::SetOnRow(store, kLoadedSwellStepRows, {{QStringLiteral("YQDS"), deformation}}, r.value(kSwellRowId).toLongLong()))
      return false;
  }
  return true;
}

bool workLoadedRatio(physforms::ResultStore& store, const SpecimenKey& key) {
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kLoadedSwellStepRows, key));
  if (settling && changed.isEmpty()) return true;
  QList<Row> rows;
  if (!settledrows::Read(store, kLoadedSwellStepRows, key, {}, {}, QStringLiteral("SJYL, rowid"), &rows)) return false;
  const QStringList inputs{QStringLiteral("CSGD"), QStringLiteral("SYDS"), QStringLiteral("PZDS"), QStringLiteral("YQDS")};
  for (const Row& r : rows) {
    const physcalc::Cell h0 = settledrows::Number(r, QStringLiteral("CSGD"));
    // Empty readings count as 0. For the reading after swelling this makes ratioUnderLoad stop,
    // while a reading under load or a deformation of 0 enters the sum as it is.
    const double under = settledrows::Number(r, QStringLiteral("SYDS")).value_or(0.0);
    const double swollen = settledrows::Number(r, QStringLiteral("PZDS")).value_or(0.0);
    const double deformation = settledrows::Number(r, QStringLiteral("YQDS")).value_or(0.0);
    // Stays without a value when the step's stored ratio is to be left alone.
    std::optional<QVariant> next;
    if (!settling) {
      // 计算: every step with its height and reading after swelling, from the deformation stored.
      if (h0.value_or(0.0) < collapsecalc::kTol || swollen < collapsecalc::kTol) continue;
      const collapsecalc::Coefficient c = swellcalc::ratioUnderLoad(h0, under, swollen, deformation);
      // Other actions are dropped, so a step that gives no ratio keeps the one it has and no
      // message is given.
      if (c.action == collapsecalc::CellAction::Write) next = c.value;
    } else {
      // YQDS is one of the inputs, so a deformation written by the rule for the instrument makes
      // the ratio of that step due as well.
      if (!swellResultDue(changed, r, QStringLiteral("YLPZL"), inputs)) continue;
      // The height or the reading after swelling gone: no ratio stands on it.
      const bool emptied = swellEmptiedIn(changed, r, {QStringLiteral("CSGD"), QStringLiteral("PZDS")});
      // ratioUnderLoad answers Stop for an empty height or a missing reading after swelling;
      // `emptied` turns that into an empty ratio when this change took the value away. SYDS and
      // YQDS are not part of that check, since emptied they count as 0 and the ratio is worked out
      // again.
      next = swellCellOutcome(store, swellcalc::ratioUnderLoad(h0, under, swollen, deformation), emptied);
    }
    if (next && !storedresults::SetOnRow(store, kLoadedSwellStepRows, {{QStringLiteral("YLPZL"), *next}}, r.value(kSwellRowId).toLongLong()))
      return false;
  }
  return true;
}

// The steps' points of the chart (pressure, ratio) as the form collects them.
QVector<QPointF> loadedPoints(const QList<Row>& rows) {
  QVector<QPointF> points;
  for (const Row& r : rows) {
    if (r.value(QStringLiteral("SFCY")).toInt() != -1) continue;
    const float ratio = static_cast<float>(r.value(QStringLiteral("YLPZL")).toDouble());
    // Negative ratios are kept as points; only those within 0.00001 of zero are left out.
    if (!(ratio < -0.00001f || ratio > 0.00001f)) continue;
    points.append(QPointF(static_cast<float>(r.value(QStringLiteral("SJYL")).toDouble()), ratio));
  }
  return points;
}

QVector<QPair<double, double>> markedSteps(const QList<Row>& rows) {
  // Steps with a zero ratio are kept, because markedPairs goes by position: dropping one here
  // would move the later steps up a pair. The rows come sorted by pressure, so pair 1 takes the
  // lowest marked one.
  QVector<QPair<double, double>> marked;
  for (const Row& r : rows)
    if (r.value(QStringLiteral("SFBC")).toInt() == -1)
      marked.append({settledrows::Number(r, QStringLiteral("SJYL")).value_or(0.0),
                     settledrows::Number(r, QStringLiteral("YLPZL")).value_or(0.0)});
  return marked;
}

bool workLoadedSummary(physforms::ResultStore& store, const SpecimenKey& key) {
  // Two parts of the summary are handled side by side: the pairs of the marked steps and the
  // control points of the curve. While settling, each is written only if what it rests on has
  // moved, so a curve shaped by hand survives a change of the marks.
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> changes = settledrows::Changed(store, kLoadedSwellStepRows, key);
  if (settling && changes.isEmpty()) return true;
  CADORecordset summary(&store.Db());
  if (!readSwellSummary(store, key, &summary)) return false;
  if (summary.IsEOF()) return true;
  // The texts are taken before the recordset is closed; they are needed below to tell whether the
  // curve was shaped by hand.
  const pointlist::Texts stored{summary.GetString(QStringLiteral("PZ_YHZCtrlX")), summary.GetString(QStringLiteral("PZ_YHZCtrlY"))};
  summary.Close();
  QList<Row> rows;
  if (!settledrows::Read(store, kLoadedSwellStepRows, key, {}, {}, QStringLiteral("SJYL, rowid"), &rows)) return false;
  // The rows as they were before this round, so that pairs and points can be worked out for both
  // states and compared.
  const QList<Row> before = settling ? settledrows::Before(rows, changes, key) : QList<Row>();
  storedresults::Values values;
  // A specimen never marked leaves the summary's pairs as they are; one whose
  // marks are all gone takes them back.
  const QVector<QPair<double, double>> marked = markedSteps(rows);
  const QVector<collapsecalc::Assignment> pairs = swellcalc::markedPairs(marked);
  bool pairsMoved = !marked.isEmpty();
  if (settling) {
    // Steps made without readings (the series of a new specimen) give no pair anew.
    const QVector<collapsecalc::Assignment> was = swellcalc::markedPairs(markedSteps(before));
    // Starts again from the marks before and after the change. markedPairs gives its six
    // assignments in a fixed order, so the same index means the same column in both lists. When
    // the last mark is taken away, the values turn null, which counts as moved and empties the
    // pairs.
    pairsMoved = false;
    for (int i = 0; i < pairs.size(); ++i)
      pairsMoved = pairsMoved || pairs[i].value.isNull() != was[i].value.isNull() ||
                   (!pairs[i].value.isNull() && std::fabs(pairs[i].value.toDouble() - was[i].value.toDouble()) > 1e-9);
  }
  if (pairsMoved)
    for (const collapsecalc::Assignment& a : pairs) values.append({a.column, a.value});
  const QVector<QPointF> points = loadedPoints(rows);
  bool redraw = !settling;
  if (settling) {
    const QVector<QPointF> was = loadedPoints(before);
    if (points != was) {
      redraw = true;
      // The points of the old steps, written as they would have been stored. If the stored texts
      // differ from them, the curve was not the one these steps give, and the user is told that it
      // is redrawn; a specimen without a stored curve gets no message.
      const pointlist::Texts t = pointlist::FormatPoints(was, 0, 1);
      if (!stored.x.isEmpty() && (t.x != stored.x || t.y != stored.y))
        storedresults::Say(store, kLoadedCurveRedrawn.arg(key.borehole, key.specimen));
    }
  }
  if (redraw) {
    const pointlist::Texts t = pointlist::FormatPoints(points, 0, 1);
    // Fewer than two points make no curve, and both texts are emptied together so that the stored
    // lists stay of one length.
    const bool curve = points.size() >= 2;
    values.append({QStringLiteral("PZ_YHZCtrlX"), curve ? QVariant(t.x) : QVariant()});
    values.append({QStringLiteral("PZ_YHZCtrlY"), curve ? QVariant(t.y) : QVariant()});
  }
  return storedresults::SetOnSpecimen(store, kSwellSummary, values, key);
}

// ============================================================== shrinkage

bool workShrinkageReadings(physforms::ResultStore& store, const SpecimenKey& key) {
  // Each reading has two results with separate causes: XSL rests on its own LBDS and the
  // specimen's SS_LBDS, HSL on its own SYZL and the specimen's SS_GTZL. A moved value of the
  // specimen makes its result due on every reading, including results that were typed.
  const bool settling = storedresults::Settling() != nullptr;
  const QHash<qint64, ChangedRow> changed = settledrows::Merged(settledrows::Changed(store, kShrinkReadingRows, key));
  const QList<ChangedRow> header = summaryChanges(store, key);
  const bool initialMoved = swellHeaderMoved(header, QStringLiteral("SS_LBDS")), dryMoved = swellHeaderMoved(header, QStringLiteral("SS_GTZL"));
  if (settling && changed.isEmpty() && !initialMoved && !dryMoved) return true;
  CADORecordset summary(&store.Db());
  if (!readSwellSummary(store, key, &summary)) return false;
  // Without a summary row both values are empty, and the results that are due get cleared.
  const physcalc::Cell initial =
      summary.IsEOF() ? std::nullopt : physcalc::cellFromVariant(summary.GetFieldValue(QStringLiteral("SS_LBDS")));
  const physcalc::Cell dry =
      summary.IsEOF() ? std::nullopt : physcalc::cellFromVariant(summary.GetFieldValue(QStringLiteral("SS_GTZL")));
  summary.Close();
  QList<Row> rows;
  if (!settledrows::Read(store, kShrinkReadingRows, key, {}, {}, QStringLiteral("SYXH, rowid"), &rows)) return false;
  for (const Row& r : rows) {
    // Gathers what is due for the reading, so that both results go to the row in one write.
    storedresults::Values values;
    if (!settling || initialMoved || swellResultDue(changed, r, QStringLiteral("XSL"), {QStringLiteral("LBDS")}))
      if (const auto v = swellCellOutcome(store, shrinkcalc::linearShrinkage(settledrows::Number(r, QStringLiteral("LBDS")), initial), false))
        values.append({QStringLiteral("XSL"), *v});
    if (!settling || dryMoved || swellResultDue(changed, r, QStringLiteral("HSL"), {QStringLiteral("SYZL")})) {
      const collapsecalc::Coefficient w = shrinkcalc::moisture(settledrows::Number(r, QStringLiteral("SYZL")), dry);
      if (const auto v = swellCellOutcome(store, w, false)) values.append({QStringLiteral("HSL"), *v});
      // A moisture content no soil has is named with its reading, and the
      // line goes once the reading is put right.
      const QString where = QStringLiteral("收缩试验:") +
                            physforms::RecordRowName(key.borehole, key.specimen, r.value(QStringLiteral("SYXH")).toString());
      // Only a moisture that is written has a range to check; a cleared one leaves the text empty,
      // and the line of an earlier run is just taken back.
      const QString range = w.action == collapsecalc::CellAction::Write
                                ? physcalc::outOfRange(physcalc::Quantity::Moisture, w.value, 1)
                                : QString();
      // Taking back comes before the output, so a reading that is still out of range is named once
      // and not twice. The texts are copied into the lambda, as it may run after this loop has
      // moved on.
      store.Db().AfterTransaction([where, range] {
        RetractMessages(where);
        if (!range.isEmpty()) OutputMessage(where + range);
      });
    }
    if (!values.isEmpty() && !storedresults::SetOnRow(store, kShrinkReadingRows, values, r.value(kSwellRowId).toLongLong())) return false;
  }
  return true;
}

QVector<shrinkcalc::Reading> shrinkReadings(const QList<Row>& rows) {
  // An empty flag reads as 0, while an empty moisture or shrinkage stays an empty cell and is not
  // turned into 0.
  QVector<shrinkcalc::Reading> out;
  for (const Row& r : rows)
    out.append({settledrows::Number(r, QStringLiteral("HSL")), settledrows::Number(r, QStringLiteral("XSL")),
                r.value(QStringLiteral("SFCY")).toInt(), r.value(QStringLiteral("SFNH")).toInt()});
  return out;
}

// The results the form stores of a fit (none: empty).
storedresults::Values fitValues(const std::optional<shrinkcalc::Lines>& l) {
  // The coefficient is rounded to two decimals and the limit to one, while the intercept is stored
  // unrounded and only above 1e-5. Without lines all three columns are emptied, so a specimen left
  // with fewer than three readings loses its earlier fit.
  return {{QStringLiteral("SS_SSXS"), l ? QVariant(physcalc::asWritten(l->coefficient, 2)) : QVariant()},
          {QStringLiteral("SS_SX"), l ? QVariant(physcalc::asWritten(l->limit, 1)) : QVariant()},
          {QStringLiteral("SS_JQ"), l && l->intercept > 1e-5 ? QVariant(l->intercept) : QVariant()}};
}

bool sameValues(const storedresults::Values& a, const CADORecordset& rs) {
  for (const auto& [column, value] : a) {
    // An empty cell equals only an empty one and numbers agree to 1e-9, so `a` must already be
    // rounded as it is stored, which fitValues does.
    const physcalc::Cell x = physcalc::cellFromVariant(value), y = physcalc::cellFromVariant(rs.GetFieldValue(column));
    if (x.has_value() != y.has_value() || (x && std::fabs(*x - *y) > 1e-9)) return false;
  }
  return true;
}

bool workShrinkageFit(physforms::ResultStore& store, const SpecimenKey& key) {
  // While settling the fit is made twice: from the readings as they stand, for the values to
  // store, and from those before the change, to tell whether the stored lines came from a fit or
  // were moved by hand.
  const bool settling = storedresults::Settling() != nullptr;
  const QList<ChangedRow> changes = settledrows::Changed(store, kShrinkReadingRows, key);
  bool readingsMoved = false;
  // A reading made or deleted counts as moved whatever it holds; a changed one counts only if a
  // shrinkage, a moisture or one of the two flags moved.
  for (const ChangedRow& c : settledrows::Merged(changes))
    readingsMoved = readingsMoved || c.made || c.deleted ||
                    settledrows::MovedAny(c, {QStringLiteral("XSL"), QStringLiteral("HSL"), QStringLiteral("SFCY"),
                                              QStringLiteral("SFNH")});
  const QList<ChangedRow> header = summaryChanges(store, key);
  const bool thresholdMoved = swellHeaderMoved(header, QStringLiteral("SS_JXHSL"));
  if (settling && !readingsMoved && !thresholdMoved) return true;
  CADORecordset summary(&store.Db());
  if (!readSwellSummary(store, key, &summary)) return false;
  if (summary.IsEOF()) return true;
  // The text is kept beside the number because the message about a changed threshold shows it as
  // it was entered.
  const QString thresholdText = summary.GetString(QStringLiteral("SS_JXHSL")).trimmed();
  const double threshold = text::parseLeadingNumber(thresholdText);
  QList<Row> rows;
  if (!settledrows::Read(store, kShrinkReadingRows, key, {}, {}, QStringLiteral("SYXH, rowid"), &rows)) return false;
  const shrinkcalc::Points points = shrinkcalc::collectPoints(shrinkReadings(rows), threshold);
  storedresults::Values values = fitValues(shrinkcalc::fitLines(points, threshold));
  // With neither a coefficient nor a limit stored there are no lines to lose, and both messages
  // below are held back.
  const bool storedAny = !summary.GetFieldValue(QStringLiteral("SS_SSXS")).isNull() ||
                         !summary.GetFieldValue(QStringLiteral("SS_SX")).isNull();
  bool redraw = !settling;
  if (settling) {
    // What the stored lines were fitted from before this change; lines that
    // differ from that fit were shaped by hand.
    double thresholdBefore = threshold;
    // The old threshold is taken from the state before the change. A summary row made in this
    // round has no such state, so the present threshold serves for both fits.
    for (const ChangedRow& c : header)
      if (c.Moved(QStringLiteral("SS_JXHSL")) && !c.made)
        thresholdBefore = text::parseLeadingNumber(c.before.value(QStringLiteral("SS_JXHSL")).toString().trimmed());
    const QList<Row> before = settledrows::Before(rows, changes, key);
    const shrinkcalc::Points pointsBefore = shrinkcalc::collectPoints(shrinkReadings(before), thresholdBefore);
    // A stored coefficient of 0.45 where the old readings fit to 0.42 makes `shaped` true: the
    // line was moved after its fit.
    const bool shaped = storedAny && !sameValues(fitValues(shrinkcalc::fitLines(pointsBefore, thresholdBefore)), summary);
    // Asks whether the new fit differs from what is stored; if it gives the same numbers, nothing
    // is lost and nothing is said.
    const bool moves = storedAny && !sameValues(values, summary);
    // Changed readings are announced only when they undo lines shaped by hand. A threshold changed
    // alone is announced whenever the results move, shaped or not, and the two messages do not
    // come together.
    if (readingsMoved && shaped && moves)
      storedresults::Say(store, kLinesRefitted.arg(key.borehole, key.specimen));
    else if (!readingsMoved && moves)
      storedresults::Say(store, kThresholdRefitted.arg(key.borehole, key.specimen, thresholdText));
    // The threshold chooses the points of the line and not those of the curve, so changing it
    // alone keeps a curve shaped by hand.
    redraw = readingsMoved && points.chart != pointsBefore.chart;
  }
  // sameValues reads from this recordset, so it stays open until the comparisons above are done.
  summary.Close();
  if (redraw) {
    // The points carry twice the shrinkage as y and the stored text carries the real one: the
    // point (20, 6.4) is stored as 20.0 and 3.20.
    const collapsecalc::PointTexts t = shrinkcalc::formatControlPoints(points.chart);
    // As with the swelling curve, a single point is not stored, and both lists are emptied.
    const bool curve = points.chart.size() >= 2;
    values.append({QStringLiteral("SS_CtrlX"), curve ? QVariant(t.x) : QVariant()});
    values.append({QStringLiteral("SS_CtrlY"), curve ? QVariant(t.y) : QVariant()});
  }
  return storedresults::SetOnSpecimen(store, kSwellSummary, values, key);
}

bool workShrinkageVolume(physforms::ResultStore& store, const SpecimenKey& key) {
  // Rests on two columns of the summary row alone, so no readings are looked at.
  const QList<ChangedRow> header = summaryChanges(store, key);
  if (storedresults::Settling() &&
      !swellHeaderMoved(header, QStringLiteral("SS_HGGD")) && !swellHeaderMoved(header, QStringLiteral("SS_HGZJ")))
    return true;
  CADORecordset summary(&store.Db());
  if (!readSwellSummary(store, key, &summary)) return false;
  if (summary.IsEOF()) return true;
  // A height of 1.9 and a diameter of 6.0 give 100 − 68.4 × 100 / 76.3848, which is 10.5.
  const std::optional<double> v =
      shrinkcalc::volumetricShrinkage(physcalc::cellFromVariant(summary.GetFieldValue(QStringLiteral("SS_HGGD"))),
                                      physcalc::cellFromVariant(summary.GetFieldValue(QStringLiteral("SS_HGZJ"))));
  summary.Close();
  // A missing height or diameter empties the result and does not leave the old one standing.
  return storedresults::SetOnSpecimen(store, kSwellSummary, {{QStringLiteral("SS_TSL"), v ? QVariant(*v) : QVariant()}}, key);
}

storedresults::Rule swellRule(const QString& name, const QString& table, const QList<storedresults::Input>& inputs,
                              const storedresults::Work& work, const QList<storedresults::Output>& writes) {
  // Fields that are not passed keep the defaults of Rule.
  storedresults::Rule r;
  r.name = name;
  r.table = table;
  r.inputs = inputs;
  r.work = work;
  r.writes = writes;
  return r;
}
}  // namespace

// The rules stand in the order in which they feed each other: ratio before average, deformation
// before ratio before summary, readings before fit. The work functions repeat many of these column
// names in their own checks, so a column added to a calculation has to be added both there and
// here, and a newly stored column to the list of writes.
void RegisterSwellResults() {
  using storedresults::Register;
  Register(swellRule(kFreeSwellRatio, kFreeSwellDeterminations, {{kFreeSwellDeterminations, {QStringLiteral("CSTJ"), QStringLiteral("PZTJ")}}},
                     workFreeSwellRatio, {{kFreeSwellDeterminations, {QStringLiteral("ZYPZL")}}}));
  // SFCY is an input beside the ratio, as leaving a determination out moves the average while no
  // ratio changes.
  Register(swellRule(kFreeSwellAverage, kFreeSwellDeterminations, {{kFreeSwellDeterminations, {QStringLiteral("SFCY"), QStringLiteral("ZYPZL")}}},
                     workFreeSwellAverage,
                     {{kFreeSwellDeterminations, {QStringLiteral("PJZ"), QStringLiteral("PXC")}},
                      {kSwellSummary, {QStringLiteral("ZYPZL")}}}));
  // PZL is both an input and an output: a pressure typed straight into the row has to reach the
  // summary although load and area have not moved.
  Register(swellRule(kSwellingPressure, kSwellPressureRows,
                     {{kSwellPressureRows, {QStringLiteral("PHHZ"), QStringLiteral("SYMJ"), QStringLiteral("SFCY"), QStringLiteral("PZL")}}},
                     workSwellingPressure,
                     {{kSwellPressureRows, {QStringLiteral("PZL")}}, {kSwellSummary, {QStringLiteral("PZ_PZL")}}}));
  // The only one of the swelling rules here that also takes inputs from the summary row, because
  // the instrument belongs to the specimen and not to a step.
  Register(swellRule(kLoadedSwellDeformation, kLoadedSwellStepRows,
                     {{kLoadedSwellStepRows, {QStringLiteral("SJYL")}}, {kSwellSummary, loadedSwellInstrument()}},
                     workLoadedDeformation, {{kLoadedSwellStepRows, {QStringLiteral("YQDS")}}}));
  Register(swellRule(kLoadedSwellRatio, kLoadedSwellStepRows,
                     {{kLoadedSwellStepRows, {QStringLiteral("CSGD"), QStringLiteral("SYDS"), QStringLiteral("PZDS"), QStringLiteral("YQDS")}}},
                     workLoadedRatio, {{kLoadedSwellStepRows, {QStringLiteral("YLPZL")}}}));
  // SJYL is an input although the ratio is worked out without it, since the pressure is half of
  // each pair and the x of each point.
  Register(swellRule(kLoadedSwellSummary, kSwellSummary,
                     {{kLoadedSwellStepRows, {QStringLiteral("SJYL"), QStringLiteral("YLPZL"), QStringLiteral("SFBC"), QStringLiteral("SFCY")}}},
                     workLoadedSummary,
                     {{kSwellSummary,
                       {QStringLiteral("PZ_YHZCtrlX"), QStringLiteral("PZ_YHZCtrlY"), QStringLiteral("PZ_YL1"), QStringLiteral("PZ_YL2"), QStringLiteral("PZ_YL3"), QStringLiteral("PZ_YLPZL1"), QStringLiteral("PZ_YLPZL2"), QStringLiteral("PZ_YLPZL3")}}}));
  Register(swellRule(kShrinkageReadings, kShrinkReadingRows,
                     {{kShrinkReadingRows, {QStringLiteral("LBDS"), QStringLiteral("SYZL")}},
                      {kSwellSummary, {QStringLiteral("SS_LBDS"), QStringLiteral("SS_GTZL")}}},
                     workShrinkageReadings, {{kShrinkReadingRows, {QStringLiteral("HSL"), QStringLiteral("XSL")}}}));
  // XSL and HSL are what the rule for the readings writes, so a new reading reaches the fit
  // through them.
  Register(swellRule(kShrinkageFit, kSwellSummary,
                     {{kShrinkReadingRows, {QStringLiteral("XSL"), QStringLiteral("HSL"), QStringLiteral("SFCY"), QStringLiteral("SFNH")}},
                      {kSwellSummary, {QStringLiteral("SS_JXHSL")}}},
                     workShrinkageFit,
                     {{kSwellSummary, {QStringLiteral("SS_CtrlX"), QStringLiteral("SS_CtrlY"), QStringLiteral("SS_JQ"), QStringLiteral("SS_SSXS"), QStringLiteral("SS_SX")}}}));
  Register(swellRule(kShrinkageVolume, kSwellSummary, {{kSwellSummary, {QStringLiteral("SS_HGGD"), QStringLiteral("SS_HGZJ")}}},
                     workShrinkageVolume, {{kSwellSummary, {QStringLiteral("SS_TSL")}}}));
}

}  // namespace swellresults
