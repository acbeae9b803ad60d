#include "mero/gen/UnconfinedRecord.h"

#include <sqlite3.h>

#include <QPair>

#include "platform/draw/Rtf.h"
#include "platform/text/Numbers.h"

namespace {

QString fmt(const char* f, float v) { return QString::asprintf(f, static_cast<double>(v)); }

}  // namespace

UnconfinedValues ComputeUnconfinedValues(const UnconfinedInputs& in) {
  UnconfinedValues v;
  if (in.qu) v.qu = fmt("%.2fkPa", *in.qu);
  if (in.quRemoulded) v.quRemoulded = fmt("%.2fkPa", *in.quRemoulded);
  if (in.sensitivity) v.sensitivity = fmt("%.2f", *in.sensitivity);
  if (in.h0) v.h0 = fmt("%.2fcm", *in.h0);
  if (in.ring) v.ring = fmt("%.2fN/0.01mm", *in.ring);
  const float top = in.top.value_or(0.0f), middle = in.middle.value_or(0.0f), bottom = in.bottom.value_or(0.0f);
  const float h0 = in.h0.value_or(0.0f), rho = in.density.value_or(0.0f);
  int n = 0;
  if (top > 0.0001f) n += 1;
  if (middle > 0.0001f) n += 2;
  if (bottom > 0.0001f) n += 1;
  if (n == 0) return v;
  const float pi = static_cast<float>(text::kPi);  // the record is worked in single precision
  const float d = (top + 2.0f * middle + bottom) / static_cast<float>(n);
  v.diameter = fmt("%.2fcm", d);
  v.area = fmt("%.2fcm^2", pi * d * d / 4.0f);
  if (rho > 0.001f && h0 > 0.001f) {
    v.density = fmt("%.2fg/cm^3", rho);
    v.mass = fmt("%.2fg", rho * h0 * pi * d * d / 4.0f);
  }
  return v;
}

bool ReadUnconfinedInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, UnconfinedInputs* out) {
  *out = UnconfinedInputs();
  // At most one row; a step that fails is no empty header.
  return StepSpecimenRows(
      db,
      "SELECT WC_YZWCKYQD, WC_CSWCKYQD, WC_LMD, r.WC_CSGD, r.WC_LLHXS, r.WC_SBZJ, r.WC_ZBZJ, r.WC_XBZJ, "
      "MiDu.MD_MDV FROM WuCeKangYa w INNER JOIN WuCeKangYaShiYangRec r ON r.GCSY = w.GCSY AND "
      "r.ZKBH = w.ZKBH AND r.SYBH = w.SYBH AND r.WC_TYLX = 0 LEFT JOIN MiDu ON MiDu.GCSY = w.GCSY AND "
      "MiDu.ZKBH = w.ZKBH AND MiDu.SYBH = w.SYBH WHERE w.GCSY = ?1 AND w.ZKBH = ?2 AND w.SYBH = ?3 LIMIT 1",
      projectId, key, [&](sqlite3_stmt* stmt) {
        std::optional<float>* fields[9] = {&out->qu, &out->quRemoulded, &out->sensitivity, &out->h0,     &out->ring,
                                           &out->top, &out->middle,     &out->bottom,      &out->density};
        for (int i = 0; i < 9; ++i) *fields[i] = ColumnFloat(stmt, i);
      });
}

bool ReadSpecimenStaff(ReadOnlyDatabase& db, const QString& table, const QString& prefix, int projectId,
                       const SpecimenKey& key, RecordStaff* out) {
  out->date.clear();
  out->tester.clear();
  out->calculator.clear();
  out->checker.clear();
  // Names from the fixed lists of the record writers.
  const QString sql = QStringLiteral("SELECT %1SYDATE, %1SYFZR, %1JSFZR, %1XHFZR FROM %2 WHERE GCSY = ?1 AND ZKBH = ?2 "
                                     "AND SYBH = ?3 ORDER BY rowid LIMIT 1")
                          .arg(prefix, table);
  // At most one row; a step that fails is no empty header.
  return StepSpecimenRows(db, sql.toUtf8(), projectId, key, [&](sqlite3_stmt* stmt) {
    out->date = ColumnText(stmt, 0);
    out->tester = ColumnText(stmt, 1);
    out->calculator = ColumnText(stmt, 2);
    out->checker = ColumnText(stmt, 3);
  });
}

CEasyTableWnd MakeRecordHeaderTable(const QString& projectName, const QString& specimenText, const RecordStaff& s) {
  const int bytes = GbkLength(projectName);
  CEasyTableWnd t = MakeRecordTable(3, {80, 8 * bytes > 80 ? 8 * bytes : 80, 70, 70, 80});
  SetRecordTableRow(t, 1, QStringLiteral("工程名称 "), projectName, QStringLiteral("试验者 "), s.tester);
  SetRecordTableRow(t, 2, QStringLiteral("土样编号 "), specimenText, QStringLiteral("计算者 "), s.calculator);
  SetRecordTableRow(t, 3, QStringLiteral("试验日期 "), s.date, QStringLiteral("校核者 "), s.checker);
  return t;
}

CEasyTableWnd MakeUnconfinedTable(const UnconfinedValues& v) {
  CEasyTableWnd t = MakeRecordTable(5, {120, 100, 30, 188, 100});
  SetRecordTableRow(t, 1, QStringLiteral("试样初始高度ho "), v.h0, QStringLiteral("量力环率定系数c "), v.ring);
  SetRecordTableRow(t, 2, QStringLiteral("试样直径D "), v.diameter, QStringLiteral("原状试样无侧限抗压强度 "), v.qu);
  SetRecordTableRow(t, 3, QStringLiteral("试样面积Ao "), v.area, QStringLiteral("重塑试样无侧限抗压强度 "), v.quRemoulded);
  SetRecordTableRow(t, 4, QStringLiteral("试样质量m "), v.mass, QStringLiteral("灵敏度 "), v.sensitivity);
  SetRecordTablePair(t, 5, 1, QStringLiteral("试样密度 "), v.density);
  return t;
}

bool WriteUnconfinedRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                        const SpecimenList& specimens, const SpecimenRuns& runs, const RunPages& pages,
                        QString* error) {
  RecordFile file(path, pages.files, error);
  // Every query first: a failure leaves the previous record as it was.
  QVector<RecordStaff> staff(specimens.size());
  QVector<UnconfinedValues> values(specimens.size());
  for (int i = 0; i < specimens.size(); ++i) {
    UnconfinedInputs in;
    if (!ReadSpecimenStaff(db, QStringLiteral("WuCeKangYa"), QStringLiteral("WC_"), projectId, specimens.at(i), &staff[i]) ||
        !ReadUnconfinedInputs(db, projectId, specimens.at(i), &in)) {
      if (error) *error = db.LastError();
      return false;
    }
    values[i] = ComputeUnconfinedValues(in);
  }
  if (!file.Open()) return false;
  CRTF& rtf = file.Rtf();
  double width = 0;
  const QVector<QSizeF> sizes = LayOutRecordPictures(rtf, pages.sizes, pages.sizes.size(), &width);
  const int t24 = RecordBodyChars(width);
  const QString title = CentredText(QStringLiteral("无侧限抗压强度试验记录"), RecordTitleChars(width));
  // The pages in specimen order: each specimen's grid pages, or one page without picture.
  QVector<QPair<int, int>> order;  // specimen, page (-1 none)
  for (int i = 0; i < specimens.size(); ++i) {
    bool any = false;
    for (int p = 0; p < pages.files.size(); ++p)
      if (runs.specimen.value(pages.pageRuns.value(p, -1), -1) == i) {
        order.append({i, p});
        any = true;
      }
    if (!any) order.append({i, -1});
  }
  for (int k = 0; k < order.size(); ++k) {
    const int i = order.at(k).first, p = order.at(k).second;
    WriteRecordTitleLine(rtf, title);
    InsertCentredTable(rtf, MakeRecordHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), staff.at(i)), t24);
    const CEasyTableWnd data = MakeUnconfinedTable(values.at(i));
    rtf.InsertString(QString(data.Positions().back() / 8, QLatin1Char('-')) + QStringLiteral("\n"));
    InsertCentredTable(rtf, data, t24);
    if (p >= 0 && rtf.InsertMeta(pages.files.at(p), static_cast<float>(sizes.at(p).width()),
                                 static_cast<float>(sizes.at(p).height())) != 1)
      return file.Fail(RecordPictureUnreadable(pages.files.at(p)));
    rtf.InsertString(QStringLiteral("\n"));
    if (k + 1 < order.size()) rtf.StartNewPage();
  }
  return file.Finish();
}
