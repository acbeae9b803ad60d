#include "mero/gen/UnconfinedRecord.h"

#include <sqlite3.h>

#include <QFile>
#include <cmath>
#include <cstdio>

#include "platform/draw/Rtf.h"

namespace {

QString fmt(const char* f, float v) { return QString::asprintf(f, static_cast<double>(v)); }

struct Bound {
  QByteArray zkbh, sybh;
};

sqlite3_stmt* prepareForKey(ReadOnlyDatabase& db, const QString& sql, int projectId, const SpecimenKey& key, Bound* b) {
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  if (!db.handle() || sqlite3_prepare_v2(db.handle(), text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  b->zkbh = key.zkbh.toUtf8();
  b->sybh = key.sybh.toUtf8();
  sqlite3_bind_int64(stmt, 1, projectId);
  sqlite3_bind_text(stmt, 2, b->zkbh.constData(), static_cast<int>(b->zkbh.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 3, b->sybh.constData(), static_cast<int>(b->sybh.size()), SQLITE_STATIC);
  return stmt;
}

void fill(CEasyTableWnd& t, int row, const QString& l1, const QString& v1, const QString& l2, const QString& v2,
          bool second = true) {
  t.SetText(row, 1, l1);
  t.SetText(row, 2, v1)->m_nValueFlag = 1;
  if (!second) return;
  t.SetText(row, 4, l2);
  t.SetText(row, 5, v2)->m_nValueFlag = 1;
}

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
  const float pi = 3.1415927f;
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
  Bound b;
  sqlite3_stmt* stmt = prepareForKey(
      db,
      QStringLiteral("SELECT WC_YZWCKYQD, WC_CSWCKYQD, WC_LMD, r.WC_CSGD, r.WC_LLHXS, r.WC_SBZJ, r.WC_ZBZJ, r.WC_XBZJ, "
                     "MiDu.MD_MDV FROM WuCeKangYa w INNER JOIN WuCeKangYaShiYangRec r ON r.GCSY = w.GCSY AND "
                     "r.ZKBH = w.ZKBH AND r.SYBH = w.SYBH AND r.WC_TYLX = 0 LEFT JOIN MiDu ON MiDu.GCSY = w.GCSY AND "
                     "MiDu.ZKBH = w.ZKBH AND MiDu.SYBH = w.SYBH WHERE w.GCSY = ?1 AND w.ZKBH = ?2 AND w.SYBH = ?3 LIMIT 1"),
      projectId, key, &b);
  if (!stmt) return false;
  // At most one row; a step that fails is no empty header.
  const bool done = db.StepRows(stmt, [&](sqlite3_stmt*) {
    std::optional<float>* fields[9] = {&out->qu, &out->quRemoulded, &out->sensitivity, &out->h0,     &out->ring,
                                       &out->top, &out->middle,     &out->bottom,      &out->density};
    for (int i = 0; i < 9; ++i) *fields[i] = ColumnFloat(stmt, i);
  });
  sqlite3_finalize(stmt);
  return done;
}

bool ReadSpecimenStaff(ReadOnlyDatabase& db, const QString& table, const QString& prefix, int projectId,
                       const SpecimenKey& key, RecordStaff* out) {
  out->date.clear();
  out->tester.clear();
  out->calculator.clear();
  out->checker.clear();
  Bound b;
  // Names from the fixed lists of the record writers.
  sqlite3_stmt* stmt = prepareForKey(
      db,
      QStringLiteral("SELECT %1SYDATE, %1SYFZR, %1JSFZR, %1XHFZR FROM %2 WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 "
                     "ORDER BY rowid LIMIT 1")
          .arg(prefix, table),
      projectId, key, &b);
  if (!stmt) return false;
  // At most one row; a step that fails is no empty header.
  const bool done = db.StepRows(stmt, [&](sqlite3_stmt*) {
    QString* texts[4] = {&out->date, &out->tester, &out->calculator, &out->checker};
    for (int i = 0; i < 4; ++i)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))) *texts[i] = QString::fromUtf8(t);
  });
  sqlite3_finalize(stmt);
  return done;
}

CEasyTableWnd MakeRecordHeaderTable(const QString& projectName, const QString& specimenText, const RecordStaff& s) {
  const int bytes = GbkLength(projectName);
  std::vector<int> positions = {0, 80, 8 * bytes > 80 ? 8 * bytes : 80, 70, 70, 80, -1};
  CEasyTableWnd::LieWid2LiePos(positions);
  CEasyTableWnd t;
  t.IniEasyTable(3, 0, positions);
  fill(t, 1, QStringLiteral("工程名称 "), projectName, QStringLiteral("试验者 "), s.tester);
  fill(t, 2, QStringLiteral("土样编号 "), specimenText, QStringLiteral("计算者 "), s.calculator);
  fill(t, 3, QStringLiteral("试验日期 "), s.date, QStringLiteral("校核者 "), s.checker);
  return t;
}

CEasyTableWnd MakeUnconfinedTable(const UnconfinedValues& v) {
  std::vector<int> positions = {0, 120, 100, 30, 188, 100, -1};
  CEasyTableWnd::LieWid2LiePos(positions);
  CEasyTableWnd t;
  t.IniEasyTable(5, 0, positions);
  fill(t, 1, QStringLiteral("试样初始高度ho "), v.h0, QStringLiteral("量力环率定系数c "), v.ring);
  fill(t, 2, QStringLiteral("试样直径D "), v.diameter, QStringLiteral("原状试样无侧限抗压强度 "), v.qu);
  fill(t, 3, QStringLiteral("试样面积Ao "), v.area, QStringLiteral("重塑试样无侧限抗压强度 "), v.quRemoulded);
  fill(t, 4, QStringLiteral("试样质量m "), v.mass, QStringLiteral("灵敏度 "), v.sensitivity);
  fill(t, 5, QStringLiteral("试样密度 "), v.density, QString(), QString(), false);
  return t;
}

bool WriteUnconfinedRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                        const SpecimenList& specimens, const SpecimenRuns& runs, const UnconfinedPages& pages,
                        QString* error) {
  auto removePages = [&] {
    for (const QString& f : pages.files) QFile::remove(f);
  };
  // Every query first: a failure leaves the previous record as it was.
  QVector<RecordStaff> staff(specimens.size());
  QVector<UnconfinedValues> values(specimens.size());
  for (int i = 0; i < specimens.size(); ++i) {
    UnconfinedInputs in;
    if (!ReadSpecimenStaff(db, QStringLiteral("WuCeKangYa"), QStringLiteral("WC_"), projectId, specimens.at(i), &staff[i]) ||
        !ReadUnconfinedInputs(db, projectId, specimens.at(i), &in)) {
      removePages();
      if (error) *error = db.LastError();
      return false;
    }
    values[i] = ComputeUnconfinedValues(in);
  }
  const QString part = path + QStringLiteral(".part");
  CRTF rtf;
  if (!rtf.Open(part)) {
    removePages();
    if (error) *error = QStringLiteral("cannot create %1").arg(part);
    return false;
  }
  double width = 0;
  const QVector<QSizeF> sizes = LayOutRecordPictures(rtf, pages.sizes, pages.sizes.size(), &width);
  const int t24 = static_cast<int>(width * 0.01 / 2.25);
  const int t28 = static_cast<int>(width * 0.01 / 2.78);
  const QString title = QStringLiteral("无侧限抗压强度试验记录");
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
    rtf.SetCurZiGao(28);
    rtf.SetCurBold(1);
    rtf.InsertString(MakeSpaces((t28 - GbkLength(title)) / 2) + title);
    rtf.SetCurZiGao(24);
    rtf.SetCurBold(0);
    rtf.InsertString(QStringLiteral("\n"));
    const CEasyTableWnd header = MakeRecordHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), staff.at(i));
    const int hw = header.Positions().back() / 8;
    rtf.InsertTable(header, std::max(0, (t24 - hw) / 2), std::max(0, (t24 - hw) / 2) + hw, 0, 0, 1);
    const CEasyTableWnd data = MakeUnconfinedTable(values.at(i));
    const int tw = data.Positions().back() / 8;
    rtf.InsertString(QString(tw, QLatin1Char('-')) + QStringLiteral("\n"));
    rtf.InsertTable(data, std::max(0, (t24 - tw) / 2), std::max(0, (t24 - tw) / 2) + tw, 0, 0, 1);
    if (p >= 0 && rtf.InsertMeta(pages.files.at(p), static_cast<float>(sizes.at(p).width()),
                                 static_cast<float>(sizes.at(p).height())) != 1) {
      rtf.Close();
      QFile::remove(part);
      removePages();
      if (error) *error = QStringLiteral("cannot embed %1").arg(pages.files.at(p));
      return false;
    }
    rtf.InsertString(QStringLiteral("\n"));
    if (k + 1 < order.size()) rtf.StartNewPage();
  }
  const bool written = rtf.Close();
  removePages();
  if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
    QFile::remove(part);
    if (error) *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}
