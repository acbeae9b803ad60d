#include "peda/forms/grading/ParticleSizeResults.h"

#include <initializer_list>
#include <optional>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/PipetteCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/CurveElements.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace gradingdata {

namespace {

namespace psmsg {
const QString kStale = QStringLiteral(
    "颗分: 试样%1-%2的试验数据在成果入库后又有修改,调整过的曲线已换成通过当前数据点的曲线,并按其重新计算了颗分成果;请到颗分曲线页检查曲线.");
// %1 the specimen, %2 the reading's settling time, %3 why it cannot be computed.
const QString kReadingCannotFollow =
    QStringLiteral("颗分密度计: 试样%1沉降时间%2min的读数无法按表头数据重新计算(%3),本次操作没有写入数据库,请检查!");
const QString kReadingKept = QStringLiteral(
    "颗分密度计: 试样%1沉降时间%2min的读数无法按已保存的表头数据重新计算(%3),该读数的计算结果保持原样,请检查!");
const QString kReadingIncomplete = QStringLiteral("读数不全");
}  // namespace psmsg

const QString kSieveRows = QStringLiteral("KeFenSXRec");
const QString kGrading = QStringLiteral("KeFen");

// The header columns the rows are computed from: the fractions, and for the
// hydrometer its corrections, Gs and the hydrometer itself.
const QStringList kPipetteHeaderInputs{QStringLiteral("KFYYG_0075XS"), QStringLiteral("KFYYG_LJ0075HL"),
                                       QStringLiteral("KFYYG_LJ0075ZL"), QStringLiteral("KFYYG_LJ2HL"),
                                       QStringLiteral("KFYYG_LJ2ZL")};
const QStringList kHydrometerHeaderInputs{
    QStringLiteral("KFMDJ_0075XS"), QStringLiteral("KFMDJ_LJ0075HL"), QStringLiteral("KFMDJ_LJ0075ZL"),
    QStringLiteral("KFMDJ_LJ2HL"),  QStringLiteral("KFMDJ_LJ2ZL"),    QStringLiteral("KFMDJ_FSJJZZ"),
    QStringLiteral("KFMDJ_BZJZZ"),  QStringLiteral("KFMDJ_TLBZ"),     QStringLiteral("KFMDJ_MDJBH")};

bool followSieveRows(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  StoredSieveRows rows;
  if (!ReadStoredSieveRows(store.Db(), key.project, key.borehole, key.specimen, &rows))
    return store.Fail(store.Db().GetLastError(), kSieveRows);
  return store.Run(SieveRowUpdates(rows), kSieveRows);
}

// A cell of a stored row and the value it is computed to (unset: it stays).
struct RowCell {
  const char* column;
  const std::optional<physcalc::Cell>& value;
};

// The updates of the cells of the row `rs` stands on (its rowid read as
// RID) whose stored value differs from the computed one; true when any.
bool appendChangedCells(const QString& table, const CADORecordset& rs, std::initializer_list<RowCell> cells,
                        QList<QPair<QString, QVariantList>>* updates) {
  const qint64 rowid = rs.GetFieldValue(QStringLiteral("RID")).toLongLong();
  bool any = false;
  for (const RowCell& c : cells) {
    const QString column = QString::fromLatin1(c.column);
    if (!c.value || physcalc::cellFromVariant(rs.GetFieldValue(column)) == *c.value) continue;
    // With this program's mark in the row's version, as the store runs it
    // (the curve page tells its own calculation by it).
    updates->append({QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(table, column),
                     {physcalc::variantFromCell(*c.value), rowid}});
    any = true;
  }
  return any;
}

QString cellText(const CADORecordset& rs, const char* column) {
  const QVariant v = rs.GetFieldValue(QString::fromLatin1(column));
  return v.isNull() ? QString() : v.toString().trimmed();
}

void addOnce(QStringList* list, const QStringList& lines) {
  for (const QString& line : lines)
    if (!list->contains(line)) list->append(line);
}

// The rows of the hydrometer or the pipette follow what they are computed from.
bool followReadingRows(physforms::ResultStore& store, const storedresults::SpecimenKey& key,
                       bool (*rowsFromStored)(CADODataBase&, const storedresults::SpecimenKey&, StoredReadingRows*),
                       const QString& table) {
  StoredReadingRows rows;
  if (!rowsFromStored(store.Db(), key, &rows)) return store.Fail(store.Db().GetLastError(), table);
  if (!store.Run(rows.updates, table)) return false;
  for (const QString& line : rows.changedLines) storedresults::Say(store, line);
  return true;
}

bool followGrading(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  CADODataBase& db = store.Db();
  const QVariantList keys = key.params();
  QString method;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select KLSYFF from KeFen where GCSY = ? and ZKBH = ? and SYBH = ?"), keys))
      return store.Fail(rs.GetLastError(), kGrading);
    if (rs.IsEOF()) return true;  // no summary row: nowhere the results are shown
    method = rs.GetString(QStringLiteral("KLSYFF")).trimmed();
  }
  if (method.isEmpty()) return true;  // no results stored: 成果入库 stores the first ones
  const int kind = method.contains(QStringLiteral("密度计")) ? Hydrometer
                   : method.contains(QStringLiteral("移液管")) ? Pipette
                                                              : Sieve;
  // Results stored without a curve of their own (typed in the summary) rest
  // on no points here: they stand until 成果入库 stores a curve.
  if (!db.TableExists(HeaderTable(kind))) return true;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select KF_CtrlX from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(HeaderTable(kind)),
                 keys))
      return store.Fail(rs.GetLastError(), HeaderTable(kind));
    if (rs.IsEOF() || rs.GetString(QStringLiteral("KF_CtrlX")).trimmed().isEmpty()) return true;
  }
  // A half-computed sieve analysis never replaces the stored grading.
  const QString refusal = ReplacementRefusal(db, key.project, key.borehole, key.specimen);
  if (!refusal.isEmpty()) {
    storedresults::Say(store, refusal);
    return true;
  }
  QStringList messages;
  CFPointArray chart;
  for (const QPointF& p : ReadMeasuredPoints(db, key.project, kind, key.borehole, key.specimen, &messages))
    chart.append(ChartPoint(p));
  for (const QString& m : messages) storedresults::Say(store, m);
  CGradingCurve curve;
  curve.m_afSpare[2] = 0.2f;
  curve.m_fPanPercent = ReadPanPercent(db, key.project, key.borehole, key.specimen);
  const bool drawn = chart.size() >= 2 && curve.SetControlPoints(int(chart.size()), chart);
  if (drawn) curve.ReGen();
  // The curve through the present points takes the place of the stored one
  // of the method, as the curve page draws and stores it; another method's goes.
  QVector<QPointF> control;
  if (drawn) {
    CFPointArray points;
    curve.GetControlPoints(points);
    for (const CFPoint& p : points) control.append(DiameterPercent(p));
  }
  int changed = 0;
  for (int k : {int(Sieve), kind}) {
    const QString table = HeaderTable(k);
    if (!db.TableExists(table)) continue;
    const pointlist::Texts t = pointlist::FormatPoints(k == kind ? control : QVector<QPointF>());
    if (!storedresults::SetOnSpecimen(store, table,
                                      {{QStringLiteral("KF_CtrlX"), t.x.isEmpty() ? QVariant() : QVariant(t.x)},
                                       {QStringLiteral("KF_CtrlY"), t.y.isEmpty() ? QVariant() : QVariant(t.y)}},
                                      key))
      return false;
    changed += db.GetRecordsAffected();
  }
  bool sievesRead = true;
  const gradingcalc::GradingResults results =
      ResultsFromCurve(db, key.project, kind, method, curve, key.borehole, key.specimen, &sievesRead);
  if (!sievesRead) return store.Fail(db.GetLastError(), kSieveRows);
  if (!storedresults::SetOnSpecimen(store, kGrading, ResultValues(results), key)) return false;
  changed += db.GetRecordsAffected();
  if (changed > 0) storedresults::Say(store, psmsg::kStale.arg(key.borehole, key.specimen));
  return true;
}

}  // namespace

QString SieveRowsRuleName() { return QStringLiteral("筛分小于某孔径土质量百分数"); }
QString HydrometerRowsRuleName() { return QStringLiteral("密度计法小于某粒径土质量百分数"); }
QString PipetteRowsRuleName() { return QStringLiteral("移液管法小于某粒径土质量百分数"); }
QString GradingResultsRuleName() { return QStringLiteral("颗分成果"); }

bool HydrometerRowsFromStored(CADODataBase& db, const storedresults::SpecimenKey& key, StoredReadingRows* out) {
  *out = {};
  hydrometercalc::Header h;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select %1 from KeFenMDJ where GCSY = ? and ZKBH = ? and SYBH = ?")
                     .arg(kHydrometerHeaderInputs.join(QLatin1Char(','))),
                 key.params()))
      return false;
    // Without a header row nothing the readings are computed from is stored.
    if (rs.IsEOF()) return true;
    auto number = [&](const char* column) {
      return static_cast<float>(rs.GetDouble(QString::fromLatin1(column), 0.0));
    };
    h.coarse = rs.GetInt(QStringLiteral("KFMDJ_0075XS"), 0) != 0;
    h.percent0075 = number("KFMDJ_LJ0075HL");
    h.mass0075 = number("KFMDJ_LJ0075ZL");
    h.percent2 = number("KFMDJ_LJ2HL");
    h.mass2 = number("KFMDJ_LJ2ZL");
    h.dispersant = number("KFMDJ_FSJJZZ");
    h.gsCorrection = number("KFMDJ_BZJZZ");
    h.gs = number("KFMDJ_TLBZ");
    h.hydrometer = rs.GetString(QStringLiteral("KFMDJ_MDJBH")).trimmed();
  }
  const hydrometercalc::Tables tables = ReadHydrometerTables(h.hydrometer);
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ,KFMDJ_WDJZZ,"
                              "KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM from KeFenMDJRec "
                              "where GCSY = ? and ZKBH = ? and SYBH = ? order by KFMDJ_XCSJ"),
               key.params()))
    return false;
  const QString label = key.borehole + QLatin1Char('-') + key.specimen;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const hydrometercalc::Reading reading{cellText(rs, "KFMDJ_XCSJ"), cellText(rs, "KFMDJ_XYWD"),
                                          cellText(rs, "KFMDJ_MDJDS"), cellText(rs, "KFMDJ_WYMJZZ")};
    // A row nobody read (the reading times the form makes) keeps what it holds.
    if (reading.temperature.isEmpty() && reading.reading.isEmpty() && reading.meniscus.isEmpty()) continue;
    const hydrometercalc::ReadingOutcome o = hydrometercalc::SettleReading(reading, h, tables);
    out->lines << o.messages;
    addOnce(&out->boxes, o.boxes);
    const bool complete = !reading.temperature.isEmpty() && !reading.reading.isEmpty() && !reading.meniscus.isEmpty();
    const bool holds =
        !rs.IsFieldNull(QStringLiteral("KFMDJ_LTKJTZLBFS")) || !rs.IsFieldNull(QStringLiteral("KFMDJ_LTKJTZLBFSSUM"));
    QStringList said = o.messages + o.boxes;
    // Percentages of a full reading that the stored header or the apparatus
    // tables cannot give stand as they are, said (a header save refuses them).
    const bool kept = complete && holds && !o.percentTest;
    if (kept) {
      QString why = said.isEmpty() ? psmsg::kReadingIncomplete : said.first();
      why.remove(QLatin1Char('\n'));
      if (out->refusal.isEmpty()) out->refusal = psmsg::kReadingCannotFollow.arg(label, reading.time, why);
      said << psmsg::kReadingKept.arg(label, reading.time, why);
    }
    const bool changed = appendChangedCells(QStringLiteral("KeFenMDJRec"), rs,
                                            {{"KFMDJ_WDJZZ", o.tempCorrection},
                                             {"KFMDJ_TLLJ", o.depth},
                                             {"KFMDJ_TLZJ", o.diameter},
                                             {"KFMDJ_LTKJTZLBFS", o.percentTest},
                                             {"KFMDJ_LTKJTZLBFSSUM", o.percentTotal}},
                                            &out->updates);
    if (!changed && !kept) continue;
    for (QString line : said) addOnce(&out->changedLines, {line.remove(QLatin1Char('\n'))});
  }
  return true;
}

bool PipetteRowsFromStored(CADODataBase& db, const storedresults::SpecimenKey& key, StoredReadingRows* out) {
  *out = {};
  pipettecalc::Header h;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select %1 from KeFenYYG where GCSY = ? and ZKBH = ? and SYBH = ?")
                     .arg(kPipetteHeaderInputs.join(QLatin1Char(','))),
                 key.params()))
      return false;
    // Without a header row nothing the rows' percentages are computed from is stored.
    if (rs.IsEOF()) return true;
    auto number = [&](const char* column) {
      return static_cast<float>(rs.GetDouble(QString::fromLatin1(column), 0.0));
    };
    h.coarse = rs.GetInt(QStringLiteral("KFYYG_0075XS"), 0) != 0;
    h.percent0075 = number("KFYYG_LJ0075HL");
    h.mass0075 = number("KFYYG_LJ0075ZL");
    h.percent2 = number("KFYYG_LJ2HL");
    h.mass2 = number("KFYYG_LJ2ZL");
  }
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select rowid as RID,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_XQTJ,KFYYG_LTTZL,"
                              "KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM from KeFenYYGRec where GCSY = ? and ZKBH = ? "
                              "and SYBH = ?"),
               key.params()))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const pipettecalc::Row row{cellText(rs, "KFYYG_BZL"), cellText(rs, "KFYYG_BTZL"),
                               physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("KFYYG_XGNZL"))),
                               cellText(rs, "KFYYG_XQTJ")};
    // A row nobody weighed (the sizes the form makes, or percentages brought
    // in without their weighings) keeps what it holds.
    if (row.beakerMass.isEmpty() && row.withResidue.isEmpty() && !row.residue) continue;
    const pipettecalc::Outcome o = pipettecalc::SettleRow(row, h);
    out->lines << o.messages;
    if (appendChangedCells(QStringLiteral("KeFenYYGRec"), rs,
                           {{"KFYYG_XGNZL", o.residue},
                            {"KFYYG_LTTZL", o.suspensionMass},
                            {"KFYYG_LTKJTZLBFS", o.percentTest},
                            {"KFYYG_LTKJTZLBFSSUM", o.percentTotal}},
                           &out->updates))
      addOnce(&out->changedLines, o.messages);
  }
  return true;
}

QList<QPair<QString, QVariantList>> SieveRowUpdates(const StoredSieveRows& rows) {
  QList<QPair<QString, QVariantList>> updates;
  for (int i = 0; i < rows.stored.size(); ++i) {
    const gradingcalc::SieveRow& a = rows.stored[i];
    const gradingcalc::SieveRow& b = rows.computed[i];
    // Without a retained mass, or with one the stored header cannot give a
    // result for, a row keeps what it holds.
    if (!a.retained || !rows.cannot[i].isEmpty()) continue;
    if (a.finerMass == b.finerMass && a.percentSieved == b.percentSieved && a.percentTotal == b.percentTotal) continue;
    // With this program's mark in the row's version (the curve page tells its own calculation by it).
    updates.append(SieveRowUpdate(b, rows.rowids[i]));
  }
  return updates;
}

storedresults::Rule SieveRowsRule() {
  storedresults::Rule rule;
  rule.name = SieveRowsRuleName();
  rule.table = kSieveRows;
  rule.inputs = {{kSieveRows, {QStringLiteral("KFXS_KJ"), QStringLiteral("KFXS_SUMTZL")}},
                 {kGrading,
                  {QStringLiteral("KLTYZL"), QStringLiteral("KFXS_XSFTZL"), QStringLiteral("KFXS_XSFTZLISPART")}}};
  rule.writes = {{kSieveRows, {QStringLiteral("KFXS_LTKJTZL"), QStringLiteral("KFXS_LTKJTZLBFS"), QStringLiteral("KFXS_LTKJTZLBFSSUM")}}};
  rule.work = &followSieveRows;
  return rule;
}

storedresults::Rule HydrometerRowsRule() {
  storedresults::Rule rule;
  rule.name = HydrometerRowsRuleName();
  rule.table = QStringLiteral("KeFenMDJRec");
  rule.inputs = {{QStringLiteral("KeFenMDJRec"),
                  {QStringLiteral("KFMDJ_XCSJ"), QStringLiteral("KFMDJ_XYWD"), QStringLiteral("KFMDJ_MDJDS"),
                   QStringLiteral("KFMDJ_WYMJZZ")}},
                 {QStringLiteral("KeFenMDJ"), kHydrometerHeaderInputs}};
  rule.writes = {{QStringLiteral("KeFenMDJRec"),
                  {QStringLiteral("KFMDJ_WDJZZ"), QStringLiteral("KFMDJ_TLLJ"), QStringLiteral("KFMDJ_TLZJ"), QStringLiteral("KFMDJ_LTKJTZLBFS"), QStringLiteral("KFMDJ_LTKJTZLBFSSUM")}}};
  rule.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return followReadingRows(store, key, &HydrometerRowsFromStored, QStringLiteral("KeFenMDJRec"));
  };
  return rule;
}

storedresults::Rule PipetteRowsRule() {
  storedresults::Rule rule;
  rule.name = PipetteRowsRuleName();
  rule.table = QStringLiteral("KeFenYYGRec");
  rule.inputs = {{QStringLiteral("KeFenYYGRec"),
                  {QStringLiteral("KFYYG_BZL"), QStringLiteral("KFYYG_BTZL"), QStringLiteral("KFYYG_XGNZL"),
                   QStringLiteral("KFYYG_XQTJ")}},
                 {QStringLiteral("KeFenYYG"), kPipetteHeaderInputs}};
  rule.writes = {{QStringLiteral("KeFenYYGRec"),
                  {QStringLiteral("KFYYG_XGNZL"), QStringLiteral("KFYYG_LTTZL"), QStringLiteral("KFYYG_LTKJTZLBFS"), QStringLiteral("KFYYG_LTKJTZLBFSSUM")}}};
  rule.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return followReadingRows(store, key, &PipetteRowsFromStored, QStringLiteral("KeFenYYGRec"));
  };
  return rule;
}

storedresults::Rule GradingResultsRule() {
  storedresults::Rule rule;
  rule.name = GradingResultsRuleName();
  rule.table = kGrading;
  rule.inputs = {
      {kSieveRows,
       {QStringLiteral("KFXS_KJ"), QStringLiteral("KFXS_SYCY"), QStringLiteral("KFXS_LTKJTZLBFSSUM"),
        QStringLiteral("KFXS_SUMTZL"), QStringLiteral("KFXS_LTKJTZL"), QStringLiteral("KFXS_LTKJTZLBFS")}},
      {QStringLiteral("KeFenMDJRec"),
       {QStringLiteral("KFMDJ_TLZJ"), QStringLiteral("KFMDJ_SYCY"), QStringLiteral("KFMDJ_LTKJTZLBFSSUM")}},
      {QStringLiteral("KeFenYYGRec"),
       {QStringLiteral("KFYYG_TLZJ"), QStringLiteral("KFYYG_SYCY"), QStringLiteral("KFYYG_LTKJTZLBFSSUM")}}};
  rule.writes = {{kGrading,
                  {QStringLiteral("KL800"), QStringLiteral("KL400"), QStringLiteral("KL200"), QStringLiteral("KL60"), QStringLiteral("KL40"), QStringLiteral("KL20"), QStringLiteral("KL10"), QStringLiteral("KL5"), QStringLiteral("KL2"), QStringLiteral("KL1"), QStringLiteral("KL_5"), QStringLiteral("KL_25"), QStringLiteral("KL_1"), QStringLiteral("KL_075"), QStringLiteral("KL_05"), QStringLiteral("KL_01"), QStringLiteral("KL_005"), QStringLiteral("KL_002"), QStringLiteral("KL0"), QStringLiteral("KLD10"), QStringLiteral("KLD15"), QStringLiteral("KLD30"), QStringLiteral("KLD50"), QStringLiteral("KLD60"), QStringLiteral("KLD70"), QStringLiteral("KLD85"), QStringLiteral("KLD90"), QStringLiteral("KLD95"), QStringLiteral("KLBJXS"), QStringLiteral("KLQLXS"), QStringLiteral("KLFL"), QStringLiteral("KLHL"), QStringLiteral("KLSYFF")}}};
  // The curve a page laid through other points gives way to the one through the present ones.
  for (const char* curve : {"KeFenSX", "KeFenMDJ", "KeFenYYG"})
    rule.writes.append({QLatin1String(curve), {QStringLiteral("KF_CtrlX"), QStringLiteral("KF_CtrlY")}});
  rule.work = &followGrading;
  return rule;
}

void RegisterParticleSizeResults() {
  // The rows first: the results read the percentages the rows' rules work out.
  storedresults::Register(SieveRowsRule());
  storedresults::Register(HydrometerRowsRule());
  storedresults::Register(PipetteRowsRule());
  storedresults::Register(GradingResultsRule());
}

}  // namespace gradingdata
