/*
 * Brings a specimen's stored limits back in step with its test records. Four rules, for the cone,
 * the cup, thread rolling and direct measurement, each declare the columns they read and write and
 * carry a work function. Each work function first settles the method's tin rows, because the
 * moistures read next come from them, and then works out the method's limits. The cone and cup
 * also decide whether the stored chart line still belongs to the present points, by comparing a
 * key of the points with the stored one. Their limits go through a common writer that runs the
 * overall limits when a method value moved, while the two tin methods compare first and write a
 * summary only when something differs.
 */
#include "peda/forms/limits/LimitsResults.h"

#include <cmath>
#include <optional>
#include <vector>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/LimitMethodWriters.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/ContainerRows.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace limitsdb {

namespace {

using limitscalc::ChartPoint;
using limitscalc::RecordKind;
using limitscalc::Segment;

const QString kLimitsTable = QStringLiteral("JieXianHanShuiLv");
// The three placeholders are filled from params() of a SpecimenKey, so their order here has to
// agree with the order params() gives.
const QString kLimitsWhere = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");

namespace msg {
// %1-%2 the specimen, %3 the method.
const QString kLineRelaid = QStringLiteral(
    "界限含水率: 试样%1-%2的%3试验记录在曲线存储之后已改变,存储的曲线已换成通过当前数据点的曲线,并按其重新计算了界限含水率;"
    "如曾调整过曲线,请到曲线页检查后重新成果入库.");
}  // namespace msg

SpecimenKey limitsKey(const storedresults::SpecimenKey& key) {
  return {static_cast<int>(key.project), key.borehole, key.specimen};
}

// Null equals only null, so a stored 0.00 and an absent value count as different. Numbers match
// within 1e-9, which lets conversion noise in 33.33 pass but not 33.34. Text that is no number
// converts to 0, so this must not be used on text columns.
bool sameStored(const QVariant& stored, const QVariant& value) {
  if (stored.isNull() || value.isNull()) return stored.isNull() == value.isNull();
  return std::fabs(stored.toDouble() - value.toDouble()) < 1e-9;
}

// Exact comparison is enough here: both sides are read from the same columns by the same function,
// so an untouched row gives identical doubles. threadAlone takes part because it changes the
// overall plastic limit even when no number moved.
bool sameMethodValues(const limitscalc::MethodValues& a, const limitscalc::MethodValues& b) {
  return a.coneLiquid == b.coneLiquid && a.conePlastic == b.conePlastic && a.cupLiquid == b.cupLiquid &&
         a.directLiquid == b.directLiquid && a.threadPlastic == b.threadPlastic && a.threadAlone == b.threadAlone;
}

// Each tin row of the method the round changed (every one under a compute
// command) worked out from the tin's mass it took and its weighings, as the
// record grid works out a row typed: what no weighing can give is not stored.
bool settleTinRows(physforms::ResultStore& store, const storedresults::SpecimenKey& key, RecordKind kind) {
  const QStringList f = limitscalc::tinFields(kind);
  // Builds "a is not null or b is not null or ..." over the seven tin fields, so one filled field
  // is enough for a row to meet the condition and a wholly blank row does not.
  QStringList filled;
  for (const QString& c : f) filled << c + QStringLiteral(" is not null");
  return physforms::SettleContainerRows(
      store, key, {limitscalc::recordTable(kind), f}, filled.join(QStringLiteral(" or ")),
      [kind](const physcalc::ContainerRow& row, physcalc::ContainerColumn edited) {
        // The tin number and the lookup are passed empty, so the row is worked out from the tare
        // it already holds. The faults are then taken from the worked-out row, not from the one
        // read, since the results are what is about to be stored.
        const physcalc::ContainerRow out = limitscalc::recalcRecordRow(kind, row, edited, QString(), {}).row;
        return physcalc::withoutImpossibleResults(row, out, limitscalc::rowFaults(kind, out));
      });
}

// The method's columns of the specimen's summary row set to `values` (only
// what differs is written); when the method's limits moved, the overall
// limits follow them.
bool storeMethodColumns(physforms::ResultStore& store, const storedresults::SpecimenKey& key,
                        const storedresults::Values& values) {
  CADODataBase& db = store.Db();
  const SpecimenKey k = limitsKey(key);
  // The values must be read before the write. The overall rule clears an overall value without a
  // source only if the earlier values had one: when a cone liquid limit of 36.00 was the only
  // source and is now blanked, before holds 36.00 and the overall value is cleared. Read after the
  // write, before would hold nothing and the old overall value would stay.
  limitscalc::MethodValues before, after;
  bool exists = false;
  if (!ReadMethodValues(db, k, &before, &exists)) return store.Fail(db.GetLastError(), kLimitsTable);
  if (!storedresults::SetOnSpecimen(store, kLimitsTable, values, key)) return false;
  if (!ReadMethodValues(db, k, &after, &exists)) return store.Fail(db.GetLastError(), kLimitsTable);
  // With no method value moved the overall limits are left alone, even if line or key columns were
  // just written.
  if (sameMethodValues(before, after)) return true;
  QString error;
  return RunOverallLimits(store, k, before, &error) || store.Fail(error, kLimitsTable);
}

// ---------------------------------------------------------------- cone

bool followCone(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  // Has to come first: settling can change the moistures that ReadConePoints takes up below, and
  // with them the key and the line.
  if (!settleTinRows(store, key, RecordKind::Cone)) return false;
  CADODataBase& db = store.Db();
  const SpecimenKey k = limitsKey(key);
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select JXHSL_YXSEL,JXHSL_DRAWSEL,JXHSL_LHCD_PTS,JXHSL_LHCD_TJX,JXHSL_LHCD_TJY,"
                              "JXHSL_LHCD_ECX,JXHSL_LHCD_ECY from JieXianHanShuiLv") +
                   kLimitsWhere,
               k.params()))
    return store.Fail(rs.GetLastError(), kLimitsTable);
  // Without a summary row there is nowhere to keep a line or limits, so the round ends as a
  // success with only the tin rows settled.
  if (rs.IsEOF()) return true;
  // One number holds rule, soil class and cone mass. The highway rule (3) on sandy soil (2) with
  // the 76 g cone is 2 × 16 + 3 + 64 = 99. The default 0 reads as the 10 mm rule, no soil class
  // and the 100 g cone.
  const int choice = rs.GetInt(QStringLiteral("JXHSL_YXSEL"), 0);
  // Only a stored 1 means least squares; a blank or any other value is taken as graphical.
  const bool graphical = rs.GetInt(QStringLiteral("JXHSL_DRAWSEL"), 0) != 1;
  const QString storedPoints = rs.GetString(QStringLiteral("JXHSL_LHCD_PTS"));
  const QString x = rs.GetString(graphical ? QStringLiteral("JXHSL_LHCD_TJX") : QStringLiteral("JXHSL_LHCD_ECX"));
  const QString y = rs.GetString(graphical ? QStringLiteral("JXHSL_LHCD_TJY") : QStringLiteral("JXHSL_LHCD_ECY"));
  rs.Close();

  std::vector<float> depths, moistures;
  if (!ReadConePoints(db, k, &depths, &moistures))
    return store.Fail(db.GetLastError(), limitscalc::recordTable(RecordKind::Cone));
  // Depths go first and moistures second, while the cup passes moistures first. The result is
  // compared with a stored key, so the order has to stay as it is.
  const QString points = limitscalc::pointsKey(depths, moistures);
  const std::vector<ChartPoint> chart = limitscalc::conePoints(depths, moistures);

  storedresults::Values values;
  std::optional<Segment> line;
  // An empty key never counts as a match. Otherwise a specimen without points and without a stored
  // key would keep an old line and go on reading limits off it.
  if (points.isEmpty() || points != storedPoints) {
    // The stored lines were laid through other points: the line the drawing
    // mode lays through the present ones takes their place, as the curve
    // page draws and stores it; the other mode's line goes.
    std::vector<ChartPoint> laid;
    if (graphical) {
      // The construction needs exactly three points. With two or four, or a degenerate one, laid
      // stays empty and the line columns become null, yet the key is still stored. The next round
      // then finds the key matching and no list of six, and ends at coneDefaultLine.
      if (const auto c = limitscalc::buildGraphical(chart)) {
        // The order is a storage format: first trial line, second trial line, final line. The
        // branch for a stored line reads the final one back as points 4 and 5.
        laid = {c->trial1.a, c->trial1.b, c->trial2.a, c->trial2.b, c->final.a, c->final.b};
        line = c->final;
      }
    } else if (const auto fit = limitscalc::buildLeastSquares(chart)) {
      laid = {fit->a, fit->b};
      line = fit;
    }
    const pointlist::Texts t = limitscalc::storedLineTexts(laid);
    const QVariant lx = laid.empty() ? QVariant() : QVariant(t.x), ly = laid.empty() ? QVariant() : QVariant(t.y);
    // Both modes' lists and the key are set together, so that the key stored with a line is that
    // of the points it was laid through.
    values = {{QStringLiteral("JXHSL_LHCD_TJX"), graphical ? lx : QVariant()},
              {QStringLiteral("JXHSL_LHCD_TJY"), graphical ? ly : QVariant()},
              {QStringLiteral("JXHSL_LHCD_ECX"), graphical ? QVariant() : lx},
              {QStringLiteral("JXHSL_LHCD_ECY"), graphical ? QVariant() : ly},
              {QStringLiteral("JXHSL_LHCD_PTS"), points.isEmpty() ? QVariant() : QVariant(points)}};
    // Tells the user only when a line of the current mode was stored and its x list changes. A
    // first line is laid silently, and so is one that comes out with the same text.
    if (!x.isEmpty() && x != lx.toString())
      storedresults::Say(store, msg::kLineRelaid.arg(k.borehole, k.specimen, limitscalc::methodName(RecordKind::Cone)));
  } else if (const auto stored = limitscalc::storedLine(x, y, graphical ? 6 : 2)) {
    // The graphical construction's final line is its last pair of points.
    line = graphical ? Segment{(*stored)[4], (*stored)[5]} : Segment{(*stored)[0], (*stored)[1]};
  } else {
    // The points are unchanged but the current mode has no list of the right length, as after a
    // change of drawing mode. The line serves for reading the limits only; values is still empty
    // here, so the stored line columns are not touched.
    line = limitscalc::coneDefaultLine(chart, graphical ? 0 : 1);
  }
  // Without a line these stay 0, all three fall below 0.000001, and the three limit columns are
  // written as null. With a liquid limit of 36.004 and no plastic limit the row gets 36.00, 0.00
  // and 0.00.
  limitscalc::ConeLimits l;
  if (line)
    l = limitscalc::coneLimits(*line, limitscalc::decodeRule(choice), limitscalc::decodeCone100g(choice),
                               limitscalc::decodeSoilClass(choice));
  // One limit there, all three are stored (an absent one as 0.00); none, none is.
  const bool absent = l.liquid < 0.000001 && l.plastic < 0.000001 && l.index() < 0.000001;
  auto value = [absent](double v) { return absent ? QVariant() : QVariant(physcalc::asWritten(v, 2)); };
  // The limits join any line columns already in values, so a new line and the limits read off it
  // go to the row in one call.
  values.append({QStringLiteral("JXHS_YXZ_LHCD"), value(l.liquid)});
  values.append({QStringLiteral("JXHS_SXZ_LHCD"), value(l.plastic)});
  values.append({QStringLiteral("JXHS_SXZS_LHCD"), value(l.index())});
  return storeMethodColumns(store, key, values);
}

// ---------------------------------------------------------------- cup

bool followCup(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  if (!settleTinRows(store, key, RecordKind::Cup)) return false;
  CADODataBase& db = store.Db();
  const SpecimenKey k = limitsKey(key);
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select JXHSL_DSY_PTS,JXHSL_DSY_X,JXHSL_DSY_Y from JieXianHanShuiLv") + kLimitsWhere,
               k.params()))
    return store.Fail(rs.GetLastError(), kLimitsTable);
  if (rs.IsEOF()) return true;
  const QString storedPoints = rs.GetString(QStringLiteral("JXHSL_DSY_PTS"));
  const QString x = rs.GetString(QStringLiteral("JXHSL_DSY_X"));
  const QString y = rs.GetString(QStringLiteral("JXHSL_DSY_Y"));
  rs.Close();

  std::vector<float> moistures, blows;
  if (!ReadCupPoints(db, k, &moistures, &blows))
    return store.Fail(db.GetLastError(), limitscalc::recordTable(RecordKind::Cup));
  const QString points = limitscalc::pointsKey(moistures, blows);
  // A stored flow line is in chart heights, which mean a moisture only on the axis it was drawn
  // with. The axis is not stored but formed again from the moistures, which works because a stored
  // line is used only when the key, and so the moistures, are the same.
  const auto axis = limitscalc::cupAxis(moistures);
  // Both the stale and the unreadable line end here. Without an axis, as with fewer than two
  // moistures, there is no chart to fit on and no line.
  auto fitted = [&]() -> std::optional<Segment> {
    if (!axis) return std::nullopt;
    return limitscalc::fitFlowLine(limitscalc::cupPoints(moistures, blows, *axis));
  };

  storedresults::Values values;
  std::optional<Segment> line;
  if (points.isEmpty() || points != storedPoints) {
    // A flow line fitted to other points is stale: the one fitted to the
    // present points takes its place, as the curve page fits and stores it.
    line = fitted();
    // These stay null when no line can be fitted, which clears the old line from the row.
    QVariant lx, ly;
    if (line) {
      const pointlist::Texts t = limitscalc::storedLineTexts(limitscalc::cupStoredPoints(*line));
      lx = t.x;
      ly = t.y;
    }
    values = {{QStringLiteral("JXHSL_DSY_X"), lx},
              {QStringLiteral("JXHSL_DSY_Y"), ly},
              {QStringLiteral("JXHSL_DSY_PTS"), points.isEmpty() ? QVariant() : QVariant(points)}};
    if (!x.isEmpty() && x != lx.toString())
      storedresults::Say(store, msg::kLineRelaid.arg(k.borehole, k.specimen, limitscalc::methodName(RecordKind::Cup)));
  } else if (const auto stored = limitscalc::storedLine(x, y, 4)) {
    // Of the four stored points the first two are the ends of the line; the other two only draw
    // the 25-blow guide.
    line = Segment{(*stored)[0], (*stored)[1]};
  } else {
    line = fitted();
  }
  // Reading the line needs the axis as well, to turn a chart height back into a moisture. Without
  // either the limit is 0.0, which the next statement stores as null, as it does a negative
  // reading.
  const double liquid = line && axis ? limitscalc::cupLiquidLimit(*line, *axis) : 0.0;
  values.append({QStringLiteral("JXHS_YXZ_DSY"), liquid > 0.000001 ? QVariant(physcalc::asWritten(liquid, 2)) : QVariant()});
  return storeMethodColumns(store, key, values);
}

// ---------------------------------------------------------------- thread rolling, direct measurement

bool followTin(physforms::ResultStore& store, const storedresults::SpecimenKey& key, RecordKind kind) {
  if (!settleTinRows(store, key, kind)) return false;
  CADODataBase& db = store.Db();
  const SpecimenKey k = limitsKey(key);
  const QString table = limitscalc::recordTable(kind), p = limitscalc::fieldPrefix(kind);
  physforms::SpecimenRows rows;
  physcalc::ParallelResult r;
  QString error;
  // Read after the settling, so that the average and the difference rest on the moistures as they
  // are now stored.
  if (!ReadMethodRows(db, k, kind, &rows, &r, &error)) return store.Fail(error, table);
  // Every determination of the specimen carries the average and the difference, as 计算 writes them.
  if (!storedresults::SetOnSpecimen(store, table,
                                    {{p + QStringLiteral("PJZ"), physcalc::variantFromCell(r.average)},
                                     {p + QStringLiteral("PXC"), physcalc::variantFromCell(r.difference)}},
                                    key))
    return false;
  const bool thread = kind == RecordKind::Thread;
  const QString valueColumn = thread ? QStringLiteral("JXHS_SXZ_CT") : QStringLiteral("JXHS_YXZ_ZJ");
  const QString differenceColumn = thread ? QStringLiteral("JXHS_CTPXC") : QStringLiteral("JXHS_ZJPXC");
  CADORecordset rs(&db);
  if (!rs.Open(
          QStringLiteral("select %1,%2,JXHS_PXCD,JXHS_SYFF,JXHS_SXZ,JXHS_SXZ_LHCD,JXHS_CTDD from JieXianHanShuiLv")
                  .arg(valueColumn, differenceColumn) +
              kLimitsWhere,
          k.params()))
    return store.Fail(rs.GetLastError(), kLimitsTable);
  if (rs.IsEOF()) return true;
  // Gathers whether the summary row already holds what this round would give. The difference is
  // expected only beside an average; without one the column has to be null, whatever r.difference
  // holds.
  bool same = sameStored(rs.GetFieldValue(valueColumn), physcalc::variantFromCell(r.average)) &&
              sameStored(rs.GetFieldValue(differenceColumn),
                         physcalc::variantFromCell(r.average ? r.difference : physcalc::Cell()));
  // How the specimen states its plastic limit is stored with it: thread
  // rolling alone (the cone's where thread rolling has none), or the mean.
  const bool alone = thread && rs.GetInt(QStringLiteral("JXHS_CTDD"), 0) == -1;
  // Text marks are compared as text, since sameStored would turn two different words into 0 and
  // call them equal.
  if (thread)
    for (const auto& [column, value] : ThreadMarkColumns(r, rs.GetString(QStringLiteral("JXHS_SYFF"))))
      same = same && (value.typeId() == QMetaType::QString ? rs.GetFieldValue(column).toString() == value.toString()
                                                           : sameStored(rs.GetFieldValue(column), value));
  if (alone) {
    const double cone = rs.GetDouble(QStringLiteral("JXHS_SXZ_LHCD"), 0.0);
    // Thread rolling comes first, if it has an average and participating rows, then a cone value
    // above 0.00001. With a thread average of 18.25 and a cone value of 17.90 the overall plastic
    // limit must be 18.25, so a stored mean of 18.08 causes a write. With neither source the
    // stored value is not compared and gives no reason to write.
    const QVariant plastic = r.average && rows.participating > 0 ? physcalc::variantFromCell(r.average)
                             : cone > 0.00001                     ? QVariant(cone)
                                                                  : QVariant();
    same = same && (plastic.isNull() || sameStored(rs.GetFieldValue(QStringLiteral("JXHS_SXZ")), plastic));
  }
  // Closed only now because the comparisons above still read fields from it, and before the
  // summary is written over the same connection.
  rs.Close();
  // The method's result as it stands: nothing is written while it is stored so.
  if (same) return true;
  // The direct method has a single way of writing. Thread rolling is written as standard when it
  // states the plastic limit alone, and as classic when the mean is used.
  const Method method = !thread ? Method::DirectStandard : alone ? Method::ThreadStandard : Method::ThreadClassic;
  return WriteMethodSummary(store, k, method, &error) ||
         store.Fail(error, kLimitsTable);
}

}  // namespace

QString ConeRuleName() { return QStringLiteral("联合测定法界限含水率"); }
QString CupRuleName() { return QStringLiteral("碟式仪法液限"); }
QString ThreadRuleName() { return QStringLiteral("搓条法塑限"); }
QString DirectRuleName() { return QStringLiteral("液限直接测定"); }

storedresults::Rule ConeLimitsRule() {
  storedresults::Rule rule;
  rule.name = ConeRuleName();
  rule.table = kLimitsTable;
  // The line columns are inputs as well as writes: followCone reads limits off a stored line, so
  // an adjusted line must count as a change, and it may also replace that line.
  rule.inputs = {{limitscalc::recordTable(RecordKind::Cone),
                  QStringList{QStringLiteral("LHCD_SYCY"), QStringLiteral("LHCD_XCSD")} +
                      limitscalc::tinFields(RecordKind::Cone)},
                 {kLimitsTable,
                  {QStringLiteral("JXHSL_YXSEL"), QStringLiteral("JXHSL_DRAWSEL"), QStringLiteral("JXHSL_LHCD_TJX"),
                   QStringLiteral("JXHSL_LHCD_TJY"), QStringLiteral("JXHSL_LHCD_ECX"), QStringLiteral("JXHSL_LHCD_ECY")}},
                 {limitscalc::recordTable(RecordKind::Cone), {QStringLiteral("SYXH")}}};
  // mid(2) drops the tin number and the tare, leaving the gross, soil and moisture columns as the
  // ones the rule writes. The overall limits are listed too, because storing a cone value can move
  // them.
  rule.writes = {{limitscalc::recordTable(RecordKind::Cone), limitscalc::tinFields(RecordKind::Cone).mid(2)},
                 {kLimitsTable,
                  {QStringLiteral("JXHSL_LHCD_TJX"), QStringLiteral("JXHSL_LHCD_TJY"), QStringLiteral("JXHSL_LHCD_ECX"),
                   QStringLiteral("JXHSL_LHCD_ECY"), QStringLiteral("JXHSL_LHCD_PTS"), QStringLiteral("JXHS_YXZ_LHCD"),
                   QStringLiteral("JXHS_SXZ_LHCD"), QStringLiteral("JXHS_SXZS_LHCD"), QStringLiteral("JXHS_YXZ"), QStringLiteral("JXHS_SXZ"), QStringLiteral("JXHS_SXZS")}}};
  rule.work = &followCone;
  return rule;
}

storedresults::Rule CupLimitRule() {
  storedresults::Rule rule;
  rule.name = CupRuleName();
  rule.table = kLimitsTable;
  // No rule or soil class is among the inputs, since the cup's liquid limit is read at 25 blows in
  // every case.
  rule.inputs = {{limitscalc::recordTable(RecordKind::Cup),
                  QStringList{QStringLiteral("DSY_SYCY"), QStringLiteral("DSY_JS")} + limitscalc::tinFields(RecordKind::Cup)},
                 {kLimitsTable, {QStringLiteral("JXHSL_DSY_X"), QStringLiteral("JXHSL_DSY_Y")}},
                 {limitscalc::recordTable(RecordKind::Cup), {QStringLiteral("SYXH")}}};
  rule.writes = {{limitscalc::recordTable(RecordKind::Cup), limitscalc::tinFields(RecordKind::Cup).mid(2)},
                 {kLimitsTable,
                  {QStringLiteral("JXHSL_DSY_X"), QStringLiteral("JXHSL_DSY_Y"), QStringLiteral("JXHSL_DSY_PTS"),
                   QStringLiteral("JXHS_YXZ_DSY"), QStringLiteral("JXHS_YXZ"), QStringLiteral("JXHS_SXZ"), QStringLiteral("JXHS_SXZS")}}};
  rule.work = &followCup;
  return rule;
}

// Meant for Thread and Direct only: any kind other than Thread gets the name and summary columns
// of direct measurement.
storedresults::Rule TinLimitRule(RecordKind kind) {
  const QString p = limitscalc::fieldPrefix(kind);
  storedresults::Rule rule;
  rule.name = kind == RecordKind::Thread ? ThreadRuleName() : DirectRuleName();
  rule.table = kLimitsTable;
  // The tin rows' readings: a row with any of them typed is a determination, worked out by the rule.
  rule.inputs = {{limitscalc::recordTable(kind), QStringList{p + QStringLiteral("SYCY")} + limitscalc::tinFields(kind)}};
  const bool thread = kind == RecordKind::Thread;
  // Only thread rolling depends on how the plastic limit is stated; followTin ignores the column
  // for direct measurement.
  if (thread) rule.inputs.append({kLimitsTable, {QStringLiteral("JXHS_CTDD")}});
  rule.writes = {{limitscalc::recordTable(kind),
                  limitscalc::tinFields(kind).mid(2) + QStringList{p + QStringLiteral("PJZ"), p + QStringLiteral("PXC")}},
                 {kLimitsTable,
                  {thread ? QStringLiteral("JXHS_SXZ_CT") : QStringLiteral("JXHS_YXZ_ZJ"),
                   thread ? QStringLiteral("JXHS_CTPXC") : QStringLiteral("JXHS_ZJPXC"), QStringLiteral("JXHS_PXCD"),
                   QStringLiteral("JXHS_SYFF"), QStringLiteral("JXHS_YXZ"), QStringLiteral("JXHS_SXZ"), QStringLiteral("JXHS_SXZS")}}};
  // kind is captured by value because the rule is kept and run after this function has returned.
  rule.work = [kind](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return followTin(store, key, kind);
  };
  return rule;
}

void RegisterLimitsResults() {
  storedresults::Register(ConeLimitsRule());
  storedresults::Register(CupLimitRule());
  storedresults::Register(TinLimitRule(RecordKind::Thread));
  storedresults::Register(TinLimitRule(RecordKind::Direct));
}

}  // namespace limitsdb
