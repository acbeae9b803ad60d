#include "mero/gen/ConsolidationRecord.h"

#include <sqlite3.h>

#include <QFile>
#include <cmath>
#include <cstdio>

#include "mero/gen/RecordRtf.h"
#include "platform/draw/Rtf.h"

bool ReadConsolidationHeader(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, ConsolidationHeader* out) {
  *out = ConsolidationHeader();
  if (!db.handle()) return false;
  static const char sql[] =
      "SELECT GJ_YQBH, GJ_CSYL, GJ_SYGD, GJ_SYQKXB, GJ_TLBZ, GJ_SYDATE, GJ_SYFZR, GJ_JSFZR, GJ_XHFZR FROM GuJie "
      "WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  const QByteArray zkbh = key.zkbh.toUtf8(), sybh = key.sybh.toUtf8();
  sqlite3_bind_int64(stmt, 1, projectId);
  sqlite3_bind_text(stmt, 2, zkbh.constData(), static_cast<int>(zkbh.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 3, sybh.constData(), static_cast<int>(sybh.size()), SQLITE_STATIC);
  // At most one row; a step that fails is no empty header.
  const bool done = db.StepRows(stmt, [&](sqlite3_stmt*) {
    auto text = [stmt](int i) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return t ? QString::fromUtf8(t) : QString();
    };
    auto number = [stmt](int i, const char* f) {
      if (sqlite3_column_type(stmt, i) == SQLITE_NULL) return QString();
      const float v = static_cast<float>(sqlite3_column_double(stmt, i));
      return std::isfinite(v) ? QString::asprintf(f, static_cast<double>(v)) : QString();
    };
    out->apparatus = text(0);
    out->pressure = number(1, "%.2fkPa");
    out->height = number(2, "%.2fmm");
    out->voidRatio = number(3, "%.3f");
    out->gravity = number(4, "%.2f");
    out->date = text(5);
    out->tester = text(6);
    out->calculator = text(7);
    out->checker = text(8);
  });
  sqlite3_finalize(stmt);
  return done;
}

CEasyTableWnd MakeConsolidationHeaderTable(const QString& projectName, const QString& specimenText,
                                           const ConsolidationHeader& h) {
  const int bytes = GbkLength(projectName);
  std::vector<int> positions = {0, 98, 8 * bytes > 80 ? 8 * bytes : 80, 30, 120, 90, 30, 64, 64, -1};
  CEasyTableWnd::LieWid2LiePos(positions);
  CEasyTableWnd t;
  t.IniEasyTable(4, 0, positions);
  const QString rows[4][6] = {
      {QStringLiteral("工程名称 "), projectName, QStringLiteral("自重压力 "), h.pressure, QStringLiteral("试验者 "), h.tester},
      {QStringLiteral("土样编号 "), specimenText, QStringLiteral("土粒比重Gs "), h.gravity, QStringLiteral("计算者 "), h.calculator},
      {QStringLiteral("固结仪编号 "), h.apparatus, QStringLiteral("试样初始高ho "), h.height, QStringLiteral("校核者 "), h.checker},
      {QStringLiteral("试验日期 "), h.date, QStringLiteral("试验前孔隙比e。"), h.voidRatio, QString(), QString()},
  };
  for (int r = 0; r < 4; ++r) {
    const int columns[6] = {1, 2, 4, 5, 7, 8};
    for (int k = 0; k < (r == 3 ? 4 : 6); ++k) {
      CEasyCell* cell = t.SetText(r + 1, columns[k], rows[r][k]);
      if (k % 2 == 1) cell->m_nValueFlag = 1;
    }
  }
  return t;
}

bool WriteConsolidationRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                           const SpecimenList& specimens, const ConsolidationGrids& grids, QString* error) {
  auto removePages = [&] {
    for (const RunPages& p : grids.pages)
      for (const QString& f : p.files) QFile::remove(f);
  };
  QVector<ConsolidationHeader> headers(specimens.size());
  for (int i = 0; i < specimens.size(); ++i)
    if (!ReadConsolidationHeader(db, projectId, specimens.at(i), &headers[i])) {
      removePages();
      if (error) *error = db.LastError();
      return false;
    }
  const QString part = path + QStringLiteral(".part");
  CRTF rtf;
  if (!rtf.Open(part)) {
    removePages();
    if (error) *error = QStringLiteral("cannot create %1").arg(part);
    return false;
  }
  // The pictures of specimen i in grid g.
  auto picturesOf = [&](int g, int i) {
    QVector<int> out;
    const RunPages& p = grids.pages[g];
    for (int k = 0; k < p.files.size(); ++k)
      if (grids.runs[g].specimen.value(p.pageRuns.value(k, -1), -1) == i) out << k;
    return out;
  };
  bool failed = false;
  auto insert = [&](int g, int k) {
    bool wide = false;
    const QSizeF s = RecordPictureSize(grids.pages[g].sizes.value(k), &wide);
    if (rtf.InsertMeta(grids.pages[g].files.at(k), static_cast<float>(s.width()), static_cast<float>(s.height())) != 1)
      failed = true;
  };
  for (int i = 0; i < specimens.size() && !failed; ++i) {
    const CEasyTableWnd table = MakeConsolidationHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), headers.at(i));
    const int p7 = table.Positions().at(7);
    rtf.SetCurZiGao(28);
    rtf.SetCurBold(1);
    rtf.InsertString(MakeSpaces((p7 / 9 - 16) / 2) + QStringLiteral("固结试验记录总表"));
    rtf.SetCurZiGao(24);
    rtf.SetCurBold(0);
    rtf.InsertString(QStringLiteral("\n"));
    rtf.InsertTable(table, 0, p7 / 8 + 8, 0, 0, 1);
    // Moisture and density side by side, the load steps below.
    for (int k : picturesOf(0, i)) {
      insert(0, k);
      rtf.InsertString(QStringLiteral("    "));
    }
    const QVector<int> density = picturesOf(1, i);
    for (int k : density) insert(1, k);
    if (!density.isEmpty() || !picturesOf(0, i).isEmpty()) rtf.InsertString(QStringLiteral("\n\n"));
    for (int k : picturesOf(2, i)) {
      insert(2, k);
      rtf.InsertString(QStringLiteral("\n\n"));
    }
    if (i + 1 < specimens.size()) rtf.StartNewPage();
  }
  const bool written = rtf.Close() && !failed;
  removePages();
  if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
    QFile::remove(part);
    if (error) *error = failed ? QStringLiteral("cannot embed a picture") : QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}
