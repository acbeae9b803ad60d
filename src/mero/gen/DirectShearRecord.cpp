#include "mero/gen/DirectShearRecord.h"

#include <sqlite3.h>

#include <cmath>

#include "mero/core/CTableModel.h"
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
  // The header is the specimen's result row alone: a specimen sheared
  // without consolidation rows has its c and φ as much as any other.
  // At most one row; a step that fails is no empty header.
  return StepSpecimenRows(
      db,
      "SELECT ZJ_SYDATE, ZJ_SYFZR, ZJ_JSFZR, ZJ_XHFZR, ZJ_MJNJL, ZJ_MJMCJ, ZJ_KJNJL, ZJ_KJMCJ, ZJ_GKNJL, ZJ_GKMCJ "
      "FROM ZhiJian WHERE GCSY = ?1 AND ZKBH = ?2 AND SYBH = ?3 ORDER BY rowid LIMIT 1",
      projectId, key, [&](sqlite3_stmt* stmt) {
        out->date = ColumnText(stmt, 0);
        out->tester = ColumnText(stmt, 1);
        out->calculator = ColumnText(stmt, 2);
        out->checker = ColumnText(stmt, 3);
        for (int i = 0; i < 6; ++i) {
          // Read as the record always read them: single precision.
          if (const std::optional<float> v = ColumnFloat(stmt, 4 + i))
            out->values[i] = QString::asprintf(i % 2 == 0 ? "%.1fkPa" : "%.1f°", static_cast<double>(*v));
        }
      });
}

CEasyTableWnd MakeShearHeaderTable(const QString& projectName, const QString& specimenText, const ShearHeader& h) {
  const int nameBytes = GbkLength(projectName);
  CEasyTableWnd t = MakeRecordTable(6, {80, 8 * nameBytes > 80 ? 8 * nameBytes : 80, 30, 88, 100});
  const QString labels[6][2] = {{QStringLiteral("工程名称 "), QStringLiteral("试验者 ")},
                                {QStringLiteral("试样编号 "), QStringLiteral("计算者 ")},
                                {QStringLiteral("试验日期 "), QStringLiteral("校核者 ")},
                                {QStringLiteral("慢剪Cs "), QStringLiteral("慢剪φs ")},
                                {QStringLiteral("快剪Cq "), QStringLiteral("快剪φq ")},
                                {QStringLiteral("固结快剪Ccq "), QStringLiteral("固结快剪φcq ")}};
  const QString values[6][2] = {{projectName, h.tester},      {specimenText, h.calculator}, {h.date, h.checker},
                                {h.values[0], h.values[1]},   {h.values[2], h.values[3]},   {h.values[4], h.values[5]}};
  for (int r = 0; r < 6; ++r) SetRecordTableRow(t, r + 1, labels[r][0], values[r][0], labels[r][1], values[r][1]);
  return t;
}

bool WriteDirectShearRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                         const SpecimenList& specimens, const SpecimenRuns& runs, const RunPages& pages,
                         QString* error) {
  RecordFile file(path, pages.files, error);
  // Headers first: a query that fails leaves the previous record as it was.
  QVector<ShearHeader> headers(specimens.size());
  for (int i = 0; i < specimens.size(); ++i) {
    if (!ReadShearHeader(db, projectId, specimens.at(i), &headers[i])) {
      if (error) *error = db.LastError();
      return false;
    }
  }
  if (!file.Open()) return false;
  CRTF& rtf = file.Rtf();
  double width = 0;
  const QVector<QSizeF> sizes = LayOutRecordPictures(rtf, pages.sizes, pages.sizes.size(), &width);
  const QString title = CentredText(QStringLiteral("直剪试验记录"), RecordTitleChars(width));
  for (int i = 0; i < specimens.size(); ++i) {
    WriteRecordTitleLine(rtf, title);
    InsertCentredTable(rtf, MakeShearHeaderTable(projectName, SpecimenKeyText(specimens.at(i)), headers.at(i)),
                       RecordBodyChars(width), 5);
    for (int p = 0; p < pages.files.size(); ++p) {
      const int run = pages.pageRuns.value(p, -1);
      if (run < 0 || runs.specimen.value(run, -1) != i) continue;
      if (rtf.InsertMeta(pages.files.at(p), static_cast<float>(sizes.at(p).width()),
                         static_cast<float>(sizes.at(p).height())) != 1)
        return file.Fail(RecordPictureUnreadable(pages.files.at(p)));
      rtf.InsertString(QStringLiteral("    "));
    }
    if (i + 1 < specimens.size()) rtf.StartNewPage();
  }
  return file.Finish();
}
