/*
 * Keeps a specimen's estimated specific gravity in step with its plasticity index.
 * EstimatedGravityRule() describes the columns read and written and hands over followEstimate() as
 * the work. That function first decides from the stored value and its mark whether the estimate
 * still holds, and only then reads the index and looks it up in the ranges saved with the
 * estimate.
 */
#include "peda/project/EstimatedGravityResults.h"

#include <cmath>

#include "peda/formview/ComputedResult.h"
#include "peda/project/GravityFormula.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace quickentry {

const QString kEstimatedGravityRule = QStringLiteral("经验估计的比重");

namespace {
const QString kGravityTable = QStringLiteral("BiZhong");

bool followEstimate(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select BZ_BZV, BZ_BZGJ, BZ_BZGJB from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"),
               key.params()))
    return store.Fail(rs.GetLastError(), kGravityTable);
  if (rs.IsEOF()) return true;
  const QVariant gs = rs.GetFieldValue(0), mark = rs.GetFieldValue(1);
  const QString ranges = rs.GetString(QStringLiteral("BZ_BZGJB"));
  rs.Close();
  // Without a mark the value was not estimated, so nothing is touched. A mark with a null value
  // goes on: that is an estimate waiting for its index.
  if (mark.isNull()) return true;
  // A value other than the estimate was typed or measured: it stands.
  if (!gs.isNull() && std::abs(gs.toDouble() - mark.toDouble()) > 1e-9)
    return storedresults::SetOnSpecimen(store, kGravityTable,
                                        {{QStringLiteral("BZ_BZGJ"), QVariant()}, {QStringLiteral("BZ_BZGJB"), QVariant()}},
                                        key);
  CADORecordset limits(&store.Db());
  if (!limits.Open(
          QStringLiteral("select JXHS_SXZS from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
          key.params()))
    return store.Fail(limits.GetLastError(), QStringLiteral("JieXianHanShuiLv"));
  double index = 0.0;
  // No limits row, an unreadable value and a number that is not finite all count as a missing
  // index.
  const bool hasIndex = !limits.IsEOF() && text::numberFromValue(limits.GetFieldValue(0), &index) &&
                        text::isFiniteNumber(index);
  limits.Close();
  const QList<CBZFormulaRow> table = gravityformula::DecodeRanges(ranges);
  const int k = hasIndex ? gravityformula::Find(table, index) : -1;
  if (k < 0)  // the estimate goes with its index; the mark stays for its return
    return storedresults::SetOnSpecimen(store, kGravityTable, {{QStringLiteral("BZ_BZV"), QVariant()}}, key);
  // The table holds single precision: 2.72 widens to about 2.72000003, and six decimals bring it
  // back to 2.72. Value and mark get the same number, so the next run finds them equal within 1e-9
  // and does not take the estimate for a typed value.
  const double estimate = text::roundDecimal(static_cast<double>(table[k].BiZhong), 6);
  return storedresults::SetOnSpecimen(
      store, kGravityTable, {{QStringLiteral("BZ_BZV"), estimate}, {QStringLiteral("BZ_BZGJ"), estimate}}, key);
}
}  // namespace

storedresults::Rule EstimatedGravityRule() {
  storedresults::Rule rule;
  rule.name = kEstimatedGravityRule;
  rule.table = kGravityTable;
  // BiZhong is both input and output, since the work compares the stored value with its mark
  // before it writes either.
  rule.inputs = {{QStringLiteral("JieXianHanShuiLv"), {QStringLiteral("JXHS_SXZS")}},
                 {kGravityTable, {QStringLiteral("BZ_BZV"), QStringLiteral("BZ_BZGJ"), QStringLiteral("BZ_BZGJB")}}};
  rule.writes = {{kGravityTable, {QStringLiteral("BZ_BZV"), QStringLiteral("BZ_BZGJ"), QStringLiteral("BZ_BZGJB")}}};
  rule.work = &followEstimate;
  return rule;
}

void RegisterQuickEntryResults() { storedresults::Register(EstimatedGravityRule()); }

}  // namespace quickentry
