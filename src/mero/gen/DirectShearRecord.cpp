#include "mero/gen/DirectShearRecord.h"

#include <sqlite3.h>

#include <QFile>
#include <cmath>
#include <cstdio>

#include "mero/app/CTableModel.h"
#include "mero/gen/RecordRtf.h"
#include "platform/draw/Rtf.h"

namespace {

int keyColumn(const CTableModel& m, const char* key) {
  for (int c = 1; c <= m.m_nColumns; ++c)
    if (m.Column(c)->m_strKey == QLatin1String(key)) return c;
  return -1;
}

}  // namespace

SpecimenRuns FindSpecimenRuns(const CTableModel& model, const SpecimenList& specimens) {
  SpecimenRuns runs;
  const int zk = keyColumn(model, "ZKBH"), sy = keyColumn(model, "SYBH");
  if (zk < 0 || sy < 0) return runs;
  const QStringList& a = model.Column(zk)->m_values;
  const QStringList& b = model.Column(sy)->m_values;
  QString prevA, prevB;
  for (int r = 0; r < model.m_nRows; ++r) {
    const QString ka = a.value(r), kb = b.value(r);
    if (r > 0 && ka.compare(prevA, Qt::CaseInsensitive) == 0 && kb.compare(prevB, Qt::CaseInsensitive) == 0) {
      ++runs.rows.last();
      continue;
    }
    int index = -1;
    for (int i = 0; i < specimens.size(); ++i)
      if (specimens.at(i).zkbh.compare(ka, Qt::CaseInsensitive) == 0 &&
          specimens.at(i).sybh.compare(kb, Qt::CaseInsensitive) == 0) {
        index = i;
        break;
      }
    runs.rows.append(1);
    runs.specimen.append(index);
    prevA = ka;
    prevB = kb;
  }
  return runs;
}

SpecimenList SpecimensWithoutRows(const SpecimenList& specimens, const QVector<const CTableModel*>& grids) {
  QVector<bool> shown(specimens.size(), false);
  for (const CTableModel* g : grids) {
    if (!g) continue;
    if (keyColumn(*g, "ZKBH") < 0 || keyColumn(*g, "SYBH") < 0) {
      if (g->m_nRows > 0) shown.fill(true);
      continue;
    }
    for (int i : FindSpecimenRuns(*g, specimens).specimen)
      if (i >= 0) shown[i] = true;
  }
  SpecimenList empty;
  for (int i = 0; i < specimens.size(); ++i)
    if (!shown.at(i)) empty.append(specimens.at(i));
  return empty;
}

namespace {
QString shearSpecimenTexts(const SpecimenList& specimens) {
  QStringList texts;
  for (const SpecimenKey& k : specimens) texts << SpecimenKeyText(k);
  return texts.join(QStringLiteral("、"));
}
}  // namespace

QString NoRecordDataMessage(const QString& title, const SpecimenList& specimens) {
  return QStringLiteral("所选试样都没有%1的数据,没有生成试验记录:\n%2").arg(title, shearSpecimenTexts(specimens));
}

QString EmptySpecimensNote(const QString& title, const SpecimenList& specimens) {
  return QStringLiteral("%1中没有以下试样的数据:%2").arg(title, shearSpecimenTexts(specimens));
}

bool ReadShearHeader(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, ShearHeader* out) {
  *out = ShearHeader();
  if (!db.handle()) return false;
  // The header is the specimen's result row alone: a specimen sheared
  // without consolidation rows has its c and φ as much as any other.
  static const char sql[] =
      "SELECT ZJ_SYDATE, ZJ_SYFZR, ZJ_JSFZR, ZJ_XHFZR, ZJ_MJNJL, ZJ_MJMCJ, ZJ_KJNJL, ZJ_KJMCJ, ZJ_GKNJL, ZJ_GKMCJ "
      "FROM ZhiJian WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1";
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
    QString* texts[4] = {&out->date, &out->tester, &out->calculator, &out->checker};
    for (int i = 0; i < 4; ++i)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))) *texts[i] = QString::fromUtf8(t);
    for (int i = 0; i < 6; ++i) {
      if (sqlite3_column_type(stmt, 4 + i) == SQLITE_NULL) continue;
      // Read as the record always read them: single precision.
      const float v = static_cast<float>(sqlite3_column_double(stmt, 4 + i));
      if (!std::isfinite(v)) continue;
      out->values[i] = QString::asprintf(i % 2 == 0 ? "%.1fkPa" : "%.1f°", static_cast<double>(v));
    }
  });
  sqlite3_finalize(stmt);
  return done;
}

CEasyTableWnd MakeShearHeaderTable(const QString& projectName, const QString& specimenText, const ShearHeader& h) {
  const int nameBytes = GbkLength(projectName);
  const int n = 8 * nameBytes > 80 ? 8 * nameBytes : 80;
  std::vector<int> positions = {0, 80, n, 30, 88, 100, -1};
  CEasyTableWnd::LieWid2LiePos(positions);
  CEasyTableWnd t;
  t.IniEasyTable(6, 0, positions);
  const QString labels[6][2] = {{QStringLiteral("工程名称 "), QStringLiteral("试验者 ")},
                                {QStringLiteral("试样编号 "), QStringLiteral("计算者 ")},
                                {QStringLiteral("试验日期 "), QStringLiteral("校核者 ")},
                                {QStringLiteral("慢剪Cs "), QStringLiteral("慢剪φs ")},
                                {QStringLiteral("快剪Cq "), QStringLiteral("快剪φq ")},
                                {QStringLiteral("固结快剪Ccq "), QStringLiteral("固结快剪φcq ")}};
  const QString values[6][2] = {{projectName, h.tester},      {specimenText, h.calculator}, {h.date, h.checker},
                                {h.values[0], h.values[1]},   {h.values[2], h.values[3]},   {h.values[4], h.values[5]}};
  for (int r = 0; r < 6; ++r) {
    t.SetText(r + 1, 1, labels[r][0]);
    t.SetText(r + 1, 2, values[r][0])->m_nValueFlag = 1;
    t.SetText(r + 1, 4, labels[r][1]);
    t.SetText(r + 1, 5, values[r][1])->m_nValueFlag = 1;
  }
  return t;
}

bool WriteDirectShearRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                         const SpecimenList& specimens, const SpecimenRuns& runs, const RunPages& pages,
                         QString* error) {
  auto removePages = [&] {
    for (const QString& f : pages.files) QFile::remove(f);
  };
  // Headers first: a query that fails leaves the previous record as it was.
  QVector<ShearHeader> headers(specimens.size());
  for (int i = 0; i < specimens.size(); ++i) {
    if (!ReadShearHeader(db, projectId, specimens.at(i), &headers[i])) {
      removePages();
      if (error) *error = db.LastError();
      return false;
    }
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
  const QString title = QStringLiteral("直剪试验记录");
  for (int i = 0; i < specimens.size(); ++i) {
    const CEasyTableWnd table = MakeShearHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), headers.at(i));
    rtf.SetCurZiGao(28);
    rtf.SetCurBold(1);
    rtf.InsertString(MakeSpaces((t28 - GbkLength(title)) / 2) + title);
    rtf.SetCurZiGao(24);
    rtf.SetCurBold(0);
    rtf.InsertString(QStringLiteral("\n"));
    const int tw = table.Positions().empty() ? 0 : table.Positions().back() / 8;
    const int left = std::max(0, (t24 - tw) / 2);
    rtf.InsertTable(table, left, left + tw + 5, 0, 0, 1);
    for (int p = 0; p < pages.files.size(); ++p) {
      const int run = pages.pageRuns.value(p, -1);
      if (run < 0 || runs.specimen.value(run, -1) != i) continue;
      if (rtf.InsertMeta(pages.files.at(p), static_cast<float>(sizes.at(p).width()),
                         static_cast<float>(sizes.at(p).height())) != 1) {
        rtf.Close();
        QFile::remove(part);
        removePages();
        if (error) *error = QStringLiteral("cannot embed %1").arg(pages.files.at(p));
        return false;
      }
      rtf.InsertString(QStringLiteral("    "));
    }
    if (i + 1 < specimens.size()) rtf.StartNewPage();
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
