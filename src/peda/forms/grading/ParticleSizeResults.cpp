#include "peda/forms/grading/ParticleSizeResults.h"

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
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
}  // namespace psmsg

const QString kSieveRows = QStringLiteral("KeFenSXRec");
const QString kGrading = QStringLiteral("KeFen");

// Said in the pane once the transaction has ended.
void sayWhenDone(physforms::ResultStore& store, const QString& line) {
  store.Db().AfterTransaction([line] {
    if (hasFormHost()) OutputMessage(line);
  });
}

bool followSieveRows(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  StoredSieveRows rows;
  if (!ReadStoredSieveRows(store.Db(), key.project, key.borehole, key.specimen, &rows))
    return store.Fail(store.Db().GetLastError(), kSieveRows);
  return store.Run(SieveRowUpdates(rows), kSieveRows);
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
    sayWhenDone(store, refusal);
    return true;
  }
  QStringList messages;
  CFPointArray chart;
  for (const QPointF& p : ReadMeasuredPoints(db, key.project, kind, key.borehole, key.specimen, &messages))
    chart.append(ChartPoint(p));
  for (const QString& m : messages) sayWhenDone(store, m);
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
  if (changed > 0) sayWhenDone(store, psmsg::kStale.arg(key.borehole, key.specimen));
  return true;
}

}  // namespace

QString SieveRowsRuleName() { return QStringLiteral("筛分小于某孔径土质量百分数"); }
QString GradingResultsRuleName() { return QStringLiteral("颗分成果"); }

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
    updates.append({QStringLiteral("update KeFenSXRec set KFXS_LTKJTZL = ?,KFXS_LTKJTZLBFS = ?,KFXS_LTKJTZLBFSSUM = ? "
                                   "where rowid = ?"),
                    {physcalc::variantFromCell(b.finerMass), physcalc::variantFromCell(b.percentSieved),
                     physcalc::variantFromCell(b.percentTotal), rows.rowids[i]}});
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
  rule.work = &followSieveRows;
  return rule;
}

storedresults::Rule GradingResultsRule() {
  storedresults::Rule rule;
  rule.name = GradingResultsRuleName();
  rule.table = kGrading;
  rule.inputs = {
      {kSieveRows, {QStringLiteral("KFXS_KJ"), QStringLiteral("KFXS_SYCY"), QStringLiteral("KFXS_LTKJTZLBFSSUM")}},
      {QStringLiteral("KeFenMDJRec"),
       {QStringLiteral("KFMDJ_TLZJ"), QStringLiteral("KFMDJ_SYCY"), QStringLiteral("KFMDJ_LTKJTZLBFSSUM")}},
      {QStringLiteral("KeFenYYGRec"),
       {QStringLiteral("KFYYG_TLZJ"), QStringLiteral("KFYYG_SYCY"), QStringLiteral("KFYYG_LTKJTZLBFSSUM")}}};
  rule.work = &followGrading;
  return rule;
}

void RegisterParticleSizeResults() {
  // The rows first: the results read the percentages the rows' rule works out.
  storedresults::Register(SieveRowsRule());
  storedresults::Register(GradingResultsRule());
}

}  // namespace gradingdata
