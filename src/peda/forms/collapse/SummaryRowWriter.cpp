/*
 * Compares values about to be stored with those a specimen's ShiXian row holds, writes the ones
 * that differ and names what was replaced or cleared. Store reads the row, reduces repeated
 * columns to one value, builds the pane lines from the old values and then writes; the lines wait
 * for the end of the transaction. TakenBack works the other way: it computes what a grid row gives
 * and empties the columns that still hold it. SameValue is the test of equality for all of them.
 */
#include "peda/forms/collapse/SummaryRowWriter.h"

#include <QMetaType>
#include <cmath>

#include "peda/core/PaneLines.h"
#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace summaryrow {
namespace {
// %1 is the writing form, %2 and %3 the borehole and specimen, %4 the caption; %5 is the old value
// and %6 the new one, except in kWorkedOutAgain, where %5 is the new value.
const QString kReplaced = QStringLiteral("%1：试样%2-%3 汇总表中的%4 %5 已替换为 %6");
const QString kCleared = QStringLiteral("%1：试样%2-%3 汇总表中的%4 %5 已清除");
const QString kWorkedOutAgain = QStringLiteral("%1：试样%2-%3 汇总表中的%4 已随记录重新得出 %5");

struct ColumnText {
  const char* column;
  const char* caption;
  int decimals;  // -1: a text
};
// This is also the list of columns whose change is announced: ReplacedLines passes over a column
// that is not here, while Store writes it all the same.
const ColumnText kColumns[] = {
    {"SX_SXXS200", "200kPa压力湿陷系数", 3}, {"SX_SXXS300", "300kPa压力湿陷系数", 3}, {"SX_SXYL", "湿陷系数取值压力(kPa)", 0},
    {"SX_SXXS", "压力湿陷系数", 3},          {"SX_ZZYL", "饱和自重压力(kPa)", 0},    {"SX_ZZXS", "自重湿陷系数", 3},
    {"SX_RLYL", "溶滤压力(kPa)", 0},         {"SX_RLXS", "溶滤变形系数", 3},         {"SX_QSYL", "湿陷起始压力(kPa)", 0},
    {"SX_SYFZR", "试验者", -1},              {"SX_JSFZR", "计算者", -1},             {"SX_XHFZR", "校核者", -1},
    {"SX_SYDATE", "试验日期", -1},
};

const ColumnText* find(const QString& column) {
  for (const ColumnText& c : kColumns)
    if (column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// The coefficients read off the curve at a pressure the specimen keeps.
bool keptPressureCoefficient(const QString& column) {
  for (const char* c : {"SX_SXXS200", "SX_SXXS300", "SX_SXXS", "SX_ZZXS"})
    if (column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool isBlank(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

// Goes by the type held, so a text of digits is no number here.
bool isNumber(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong ||
         t == QMetaType::UInt || t == QMetaType::ULongLong;
}

// With three decimals 0.0256 is shown as 0.026; a value that does not parse is shown as it is.
QString shown(const QString& column, const QVariant& v) {
  const ColumnText* c = find(column);
  if (c && c->decimals >= 0) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    if (ok) return text::formatFixed(d, c->decimals);
  }
  return v.toString();
}
}  // namespace

QString Caption(const QString& column) {
  const ColumnText* c = find(column);
  return c ? QString::fromUtf8(c->caption) : column;
}

bool SameValue(const QVariant& stored, const QVariant& value) {
  if (isBlank(stored) || isBlank(value)) return isBlank(stored) && isBlank(value);
  // One side of a numeric type is enough: a stored text "0.10" equals the number 0.1, while the
  // texts "0.10" and "0.1" differ.
  if (isNumber(stored) || isNumber(value)) {
    bool a = false, b = false;
    const double x = stored.toString().toDouble(&a), y = value.toString().toDouble(&b);
    if (a && b) return std::fabs(x - y) < 1e-9;
  }
  return stored.toString() == value.toString();
}

QStringList ReplacedLines(const QString& form, const QString& borehole, const QString& specimen,
                          const CADORecordset& stored, const QVector<collapsecalc::Assignment>& assignments) {
  QStringList lines;
  if (!stored.IsOpen() || stored.IsEOF()) return lines;
  for (const collapsecalc::Assignment& a : assignments) {
    const QVariant was = stored.GetFieldValue(a.column);
    // The form's own columns (its curve) are its own to change.
    if (SameValue(was, a.value) || isBlank(was) || !find(a.column)) continue;
    lines << (isBlank(a.value) ? kCleared.arg(form, borehole, specimen, Caption(a.column), shown(a.column, was))
                               : kReplaced.arg(form, borehole, specimen, Caption(a.column), shown(a.column, was),
                                               shown(a.column, a.value)));
  }
  return lines;
}

bool Store(physforms::ResultStore& store, const QString& form, const storedresults::SpecimenKey& key,
           const QVector<collapsecalc::Assignment>& assignments) {
  if (assignments.isEmpty()) return true;
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params()))
    return store.Fail(rs.GetLastError(), QStringLiteral("ShiXian"));
  if (rs.IsEOF()) return true;
  // The last of several assignments of a column counts, as in one update.
  QVector<collapsecalc::Assignment> last;
  for (const collapsecalc::Assignment& a : assignments) {
    bool found = false;
    // A later value goes into the entry already there: 0.012 and then 0.015 for one column leave a
    // single entry with 0.015.
    for (collapsecalc::Assignment& b : last)
      if (b.column.compare(a.column, Qt::CaseInsensitive) == 0) b.value = a.value, found = true;
    if (!found) last.append(a);
  }
  // The old values come from `rs`, so the lines and the list of changes must be made before it is
  // closed.
  QStringList lines = ReplacedLines(form, key.borehole, key.specimen, rs, last);
  // A result that comes back with what it rests on, stored elsewhere, is said as its going was.
  if (storedresults::Settling())
    for (const collapsecalc::Assignment& a : last)
      if (keptPressureCoefficient(a.column) && isBlank(rs.GetFieldValue(a.column)) && !isBlank(a.value))
        lines << kWorkedOutAgain.arg(form, key.borehole, key.specimen, Caption(a.column), shown(a.column, a.value));
  storedresults::Values values;
  for (const collapsecalc::Assignment& a : last)
    if (!SameValue(rs.GetFieldValue(a.column), a.value)) values.append({a.column, a.value});
  rs.Close();
  if (values.isEmpty()) return true;
  // A failed write returns before the lines are queued, so no change is announced that was not
  // stored.
  if (!storedresults::SetOnSpecimen(store, QStringLiteral("ShiXian"), values, key)) return false;
  for (const QString& line : lines) store.Db().AfterTransaction([line] { OutputMessageOnce(line); });
  return true;
}

QVector<collapsecalc::Assignment> TakenBack(CADODataBase& db, const storedresults::SpecimenKey& key, int mode, double p,
                                            double d, QString* error) {
  QVector<collapsecalc::Assignment> as;
  CADORecordset sx(&db);
  if (!sx.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"), key.params())) {
    if (error) *error = sx.GetLastError();
    return as;
  }
  if (sx.IsEOF()) return as;
  // The staff and the date are passed over even when they match, so taking a grid row back does
  // not remove them.
  const QStringList staffColumns = {"SX_SYFZR", "SX_JSFZR", "SX_XHFZR", "SX_SYDATE"};
  // The row's values are worked out afresh from p and d: where they give 0.030 and the column
  // holds 0.031, the value counts as another form's and stays.
  for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(mode, p, d, -1, {}))
    if (!staffColumns.contains(a.column) && !a.value.isNull() && SameValue(sx.GetFieldValue(a.column), a.value))
      as.append({a.column, QVariant()});
  return as;
}

}  // namespace summaryrow
