/*
 * Checks the empirical gravity table and finds the range that holds a plasticity index. Stored
 * rows come from ReadRows() in XuHao order; Check() gives the first error as text, and
 * ToFormulaRows() turns the rows into ranges for Find(). EncodeRanges() and DecodeRanges() carry
 * such ranges through a text field. Bounds are compared in single precision through one shared
 * equal(), so the check and the lookup agree on what lies on a boundary.
 */
#include "peda/project/GravityFormula.h"

#include <cmath>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace gravityformula {
namespace msg {
const QString kPrefix = QStringLiteral("比重经验公式表:");
const QString kOk = QStringLiteral("数检成功!");
const QString kNoRows = QStringLiteral("没有数据,无法进行数检!");
const QString kReadFailed = QStringLiteral("数检失败!数据库无法正常打开,不能对当前表进行数检!");
}  // namespace msg

namespace {
const QString kNoGravity = QStringLiteral("数据有错误!序号为:%1的记录的比重值没有输入!");
const QString kGravityNotPositive = QStringLiteral("数据有错误!序号为:%1的记录的比重值小于0,请改正!");
const QString kBadStartSign = QStringLiteral("数据有错误!序号为:%1的记录的起始符号输入不正确!");
const QString kBadEndSign = QStringLiteral("数据有错误!序号为:%1的记录的终止符号输入不正确!");
const QString kFirstEndMissing = QStringLiteral("数据有错误!序号为:%1的记录的塑性指数终止值或终止符号没有输入!");
const QString kLastStartMissing = QStringLiteral("数据有错误!序号为:%1的记录的塑性指数起始值或起始符号没有输入!");
const QString kMiddleIncomplete = QStringLiteral("数据有错误!序号为:%1的记录的塑性指数值或符号没有输入完全!");
const QString kStartAboveEnd = QStringLiteral("数据有错误!序号为:%1的记录的塑性指数起始值大于终止值!");
const QString kStartBelowPrevious = QStringLiteral("数据有错误!序号为:%1的记录的塑性指数起始值不等于序号为:%2的记录的终止值!");
const QString kBoundarySigns =
    QStringLiteral("数据有错误!序号为:%1的记录的起始符号和序号为:%2的记录的终止符号中有且只有唯一的含等号情况出现!");

// Bounds are equal when they differ by less than a millionth (single precision).
constexpr float kEqual = 1e-6f;

// An empty text is not missing here, though sign() turns null and blank text alike into an empty
// sign.
bool missing(const QVariant& v) { return v.isNull() || !v.isValid(); }
QString sign(const QVariant& v) { return missing(v) ? QString() : v.toString().trimmed(); }
// The result does not tell whether a number was read, so callers ask missing() where absence
// matters.
float single(const QVariant& v) {
  double d = 0;
  text::numberFromValue(v, &d);
  return static_cast<float>(d);
}
// The tolerance is absolute. From 16 up, neighbouring single-precision values lie about 1.9e-6
// apart, so there only identical values are equal.
bool equal(float a, float b) { return std::fabs(a - b) < kEqual; }
}  // namespace

bool ReadRows(CADODataBase& db, int configSet, QList<StoredRow>* rows) {
  // Cleared before the query, so a failed read leaves an empty list and not the rows of an earlier
  // call.
  rows->clear();
  CADORecordset rs(&db);
  // The order matters: Check() compares each row with the one before, and ToFormulaRows() treats
  // the first and last rows differently. Values stay QVariant so that null can still be told from
  // empty text.
  if (!rs.Open(QStringLiteral("select XuHao, QS_SXZS, QS_FuHao, ZZ_SXZS, ZZ_FuHao, BiZhong from JingYanGongShiBZ "
                              "where PZBZ = ? order by XuHao"),
               {configSet}))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    StoredRow r;
    r.xuhao = rs.GetInt(QStringLiteral("XuHao"));
    r.start = rs.GetFieldValue(QStringLiteral("QS_SXZS"));
    r.startSign = rs.GetFieldValue(QStringLiteral("QS_FuHao"));
    r.end = rs.GetFieldValue(QStringLiteral("ZZ_SXZS"));
    r.endSign = rs.GetFieldValue(QStringLiteral("ZZ_FuHao"));
    r.gravity = rs.GetFieldValue(QStringLiteral("BiZhong"));
    rows->append(r);
  }
  return true;
}

QString Check(const QList<StoredRow>& rows) {
  const int n = static_cast<int>(rows.size());
  if (n == 0) return msg::kNoRows;
  int prevXuHao = 0;
  float prevEnd = 0;
  QString prevEndSign;
  // The order of the tests decides which message a row with several errors gets: gravity first,
  // then signs, missing values, and last the start against the end and the row above.
  for (int i = 1; i <= n; ++i) {
    const StoredRow& r = rows[i - 1];
    const QString no = QString::number(r.xuhao);
    if (missing(r.gravity)) return kNoGravity.arg(no);
    if (single(r.gravity) <= 0) return kGravityNotPositive.arg(no);
    const QString qs = sign(r.startSign), zz = sign(r.endSign);
    const float start = single(r.start), end = single(r.end);
    // The first row may lack a start but needs an end. A table of one row takes this branch too,
    // so it cannot be open upwards.
    if (i == 1) {
      if (qs != QLatin1String(">") && qs != QLatin1String(">=") && !qs.isEmpty()) return kBadStartSign.arg(no);
      if (zz != QLatin1String("<") && zz != QLatin1String("<=")) return kBadEndSign.arg(no);
      if (missing(r.end) || missing(r.endSign)) return kFirstEndMissing.arg(no);
      if (!missing(r.start) && !missing(r.startSign) && start > end && !equal(start, end)) return kStartAboveEnd.arg(no);
    } else {
      const bool last = i == n;
      if (qs != QLatin1String(">") && qs != QLatin1String(">=")) return kBadStartSign.arg(no);
      if (zz != QLatin1String("<") && zz != QLatin1String("<=") && !(last && zz.isEmpty())) return kBadEndSign.arg(no);
      if (last) {
        if (missing(r.start) || missing(r.startSign)) return kLastStartMissing.arg(no);
        if (!missing(r.end) && !missing(r.endSign) && !zz.isEmpty() && start > end && !equal(start, end))
          return kStartAboveEnd.arg(no);
      } else {
        if (missing(r.start) || missing(r.startSign) || missing(r.end) || missing(r.endSign)) return kMiddleIncomplete.arg(no);
        if (start > end && !equal(start, end)) return kStartAboveEnd.arg(no);
      }
      // Joining the row above: a start on its end needs exactly one "=" between the two signs.
      if (equal(start, prevEnd)) {
        if (qs.contains(QLatin1Char('=')) == prevEndSign.contains(QLatin1Char('=')))
          return kBoundarySigns.arg(no, QString::number(prevXuHao));
      } else if (start < prevEnd) {
        return kStartBelowPrevious.arg(no, QString::number(prevXuHao));
      }
    }
    prevXuHao = r.xuhao;
    prevEnd = end;
    prevEndSign = zz;
  }
  return QString();
}

Start StartAfter(const QVariant& previousEnd, const QString& previousEndSign) {
  Start s;
  s.value = previousEnd;
  // The opposite choice of "=" is what Check() demands at a shared bound: "< 10" is followed by
  // ">= 10", and "<= 10" by "> 10".
  s.sign = previousEndSign.trimmed() == QLatin1String("<") ? QStringLiteral(">=") : QStringLiteral(">");
  return s;
}

QList<CBZFormulaRow> ToFormulaRows(const QList<StoredRow>& rows) {
  QList<CBZFormulaRow> out;
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    const StoredRow& r = rows[i];
    CBZFormulaRow f;
    f.XuHao = r.xuhao;
    f.QS_FuHao = sign(r.startSign);
    f.QS_SXZS = single(r.start);
    f.ZZ_FuHao = sign(r.endSign);
    f.ZZ_SXZS = single(r.end);
    f.BiZhong = single(r.gravity);
    // Dropping the sign opens the outer side. It must come before the test for incomplete ranges,
    // which would otherwise reject a first row that has a sign but no value.
    if (i == 0 && (missing(r.start) || missing(r.startSign))) f.QS_FuHao.clear();
    if (i == n - 1 && (missing(r.end) || missing(r.endSign))) f.ZZ_FuHao.clear();
    // Elsewhere a sign without its value (or the reverse) leaves the range undefined.
    if ((!f.QS_FuHao.isEmpty() && missing(r.start)) || (!f.ZZ_FuHao.isEmpty() && missing(r.end)) ||
        (i > 0 && f.QS_FuHao.isEmpty()) || (i < n - 1 && f.ZZ_FuHao.isEmpty()) || missing(r.gravity))
      f.m_bIncomplete = true;
    // An incomplete range is kept in the list, so an index into the result is also the index of
    // the stored row.
    out.append(f);
  }
  return out;
}

QString EncodeRanges(const QList<CBZFormulaRow>& rows) {
  QStringList lines;
  // Nine significant digits are enough for any single-precision value to read back unchanged. A
  // range above 10 up to 17 with gravity 2.72 becomes ">,10,<=,17,2.72000003,0".
  auto number = [](float v) { return QString::number(static_cast<double>(v), 'g', 9); };
  for (const CBZFormulaRow& r : rows)
    lines << QStringList{r.QS_FuHao, number(r.QS_SXZS), r.ZZ_FuHao, number(r.ZZ_SXZS), number(r.BiZhong),
                         r.m_bIncomplete ? QStringLiteral("1") : QStringLiteral("0")}
                 .join(QLatin1Char(','));
  return lines.join(QLatin1Char(';'));
}

QList<CBZFormulaRow> DecodeRanges(const QString& text) {
  QList<CBZFormulaRow> out;
  if (text.trimmed().isEmpty()) return out;
  const QStringList lines = text.split(QLatin1Char(';'));
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(','));
    // One bad line rejects the whole text, so an estimate is not looked up in part of its table. A
    // trailing ";" is enough, as it leaves a line with one field.
    if (f.size() != 6) return {};
    bool ok[3] = {false, false, false};
    CBZFormulaRow r;
    // XuHao is not in the text; the ranges are numbered anew from 1.
    r.XuHao = static_cast<int>(out.size()) + 1;
    r.QS_FuHao = f[0];
    r.QS_SXZS = f[1].toFloat(&ok[0]);
    r.ZZ_FuHao = f[2];
    r.ZZ_SXZS = f[3].toFloat(&ok[1]);
    r.BiZhong = f[4].toFloat(&ok[2]);
    r.m_bIncomplete = f[5] != QLatin1String("0");
    if (!ok[0] || !ok[1] || !ok[2]) return {};
    out.append(r);
  }
  return out;
}

int Find(const QList<CBZFormulaRow>& rows, double plasticityIndex) {
  if (!text::isFiniteNumber(plasticityIndex)) return -1;
  const float ip = static_cast<float>(plasticityIndex);
  // A negative plasticity index (plastic limit above the liquid limit) is a
  // fault of the limits, not a soil the table describes.
  if (ip < 0 && !equal(ip, 0)) return -1;
  // The first match wins, so the order of the rows decides where ranges overlap.
  for (int k = 0; k < rows.size(); ++k)
    if (rows[k].Holds(ip)) return k;
  return -1;
}

}  // namespace gravityformula

bool CBZFormulaRow::Holds(float ip) const {
  if (m_bIncomplete) return false;
  bool lower = true, upper = true;
  // ">" shuts out the bound with its millionth and ">=" takes it in. With "<= 10" followed by ">
  // 10", an index of 10 is held by the first range alone. A sign that is neither of the two nor
  // empty makes the range hold nothing.
  if (QS_FuHao == QLatin1String(">")) lower = ip > QS_SXZS && !gravityformula::equal(ip, QS_SXZS);
  else if (QS_FuHao == QLatin1String(">=")) lower = ip > QS_SXZS || gravityformula::equal(ip, QS_SXZS);
  else if (!QS_FuHao.isEmpty()) lower = false;
  if (ZZ_FuHao == QLatin1String("<")) upper = ip < ZZ_SXZS && !gravityformula::equal(ip, ZZ_SXZS);
  else if (ZZ_FuHao == QLatin1String("<=")) upper = ip < ZZ_SXZS || gravityformula::equal(ip, ZZ_SXZS);
  else if (!ZZ_FuHao.isEmpty()) upper = false;
  return lower && upper;
}
