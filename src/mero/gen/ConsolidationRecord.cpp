#include "mero/gen/ConsolidationRecord.h"

#include <sqlite3.h>

#include "mero/gen/RecordRtf.h"
#include "platform/draw/Rtf.h"

bool ReadConsolidationHeader(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, ConsolidationHeader* out) {
  *out = ConsolidationHeader();
  // At most one row; a step that fails is no empty header.
  return StepSpecimenRows(
      db,
      "SELECT GJ_YQBH, GJ_CSYL, GJ_SYGD, GJ_SYQKXB, GJ_TLBZ, GJ_SYDATE, GJ_SYFZR, GJ_JSFZR, GJ_XHFZR FROM GuJie "
      "WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1",
      projectId, key, [&](sqlite3_stmt* stmt) {
        auto number = [stmt](int i, const char* f) {
          const std::optional<float> v = ColumnFloat(stmt, i);
          return v ? QString::asprintf(f, static_cast<double>(*v)) : QString();
        };
        out->apparatus = ColumnText(stmt, 0);
        out->pressure = number(1, "%.2fkPa");
        out->height = number(2, "%.2fmm");
        out->voidRatio = number(3, "%.3f");
        out->gravity = number(4, "%.2f");
        out->date = ColumnText(stmt, 5);
        out->tester = ColumnText(stmt, 6);
        out->calculator = ColumnText(stmt, 7);
        out->checker = ColumnText(stmt, 8);
      });
}

CEasyTableWnd MakeConsolidationHeaderTable(const QString& projectName, const QString& specimenText,
                                           const ConsolidationHeader& h) {
  const int bytes = GbkLength(projectName);
  CEasyTableWnd t = MakeRecordTable(4, {98, 8 * bytes > 80 ? 8 * bytes : 80, 30, 120, 90, 30, 64, 64});
  const QString rows[4][6] = {
      {QStringLiteral("工程名称 "), projectName, QStringLiteral("自重压力 "), h.pressure, QStringLiteral("试验者 "), h.tester},
      {QStringLiteral("土样编号 "), specimenText, QStringLiteral("土粒比重Gs "), h.gravity, QStringLiteral("计算者 "), h.calculator},
      {QStringLiteral("固结仪编号 "), h.apparatus, QStringLiteral("试样初始高ho "), h.height, QStringLiteral("校核者 "), h.checker},
      {QStringLiteral("试验日期 "), h.date, QStringLiteral("试验前孔隙比e。"), h.voidRatio, QString(), QString()},
  };
  for (int r = 0; r < 4; ++r) {
    // Three pairs a row, in columns 1-2, 4-5 and 7-8; the last row has two.
    for (int k = 0; k < (r == 3 ? 2 : 3); ++k) SetRecordTablePair(t, r + 1, 1 + 3 * k, rows[r][2 * k], rows[r][2 * k + 1]);
  }
  return t;
}

QVector<QSizeF> LayOutThreeGridPictures(CRTF& rtf, const RunPages (&pages)[3], int (&first)[3]) {
  QVector<QSize> all;
  for (int g = 0; g < 3; ++g) {
    first[g] = int(all.size());
    all << pages[g].sizes;
  }
  double width = 0;
  return LayOutRecordPictures(rtf, all, int(all.size()), &width);
}

bool WriteConsolidationRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                           const SpecimenList& specimens, const ConsolidationGrids& grids, QString* error) {
  QStringList pictures;
  for (const RunPages& p : grids.pages) pictures << p.files;
  RecordFile file(path, pictures, error);
  QVector<ConsolidationHeader> headers(specimens.size());
  for (int i = 0; i < specimens.size(); ++i)
    if (!ReadConsolidationHeader(db, projectId, specimens.at(i), &headers[i])) {
      if (error) *error = db.LastError();
      return false;
    }
  if (!file.Open()) return false;
  CRTF& rtf = file.Rtf();
  int firstOfGrid[3] = {0, 0, 0};
  const QVector<QSizeF> sizes = LayOutThreeGridPictures(rtf, grids.pages, firstOfGrid);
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
    const QSizeF s = sizes.value(firstOfGrid[g] + k);
    if (rtf.InsertMeta(grids.pages[g].files.at(k), static_cast<float>(s.width()), static_cast<float>(s.height())) != 1)
      failed = true;
  };
  for (int i = 0; i < specimens.size() && !failed; ++i) {
    const CEasyTableWnd table = MakeConsolidationHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), headers.at(i));
    const int p7 = table.Positions().at(7);
    WriteRecordTitleLine(rtf, MakeSpaces((p7 / 9 - 16) / 2) + QStringLiteral("固结试验记录总表"));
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
  return failed ? file.Fail(RecordPictureUnreadable()) : file.Finish();
}
