#include "mero/app/ExcelExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

#include "common/FileNames.h"
#include "common/InstallFolder.h"
#include "mero/grid/CGridModel.h"

QVector<xlsx::Run> ExcelCellRuns(const QString& text) {
  QVector<xlsx::Run> runs;
  if (!text.contains(QLatin1Char('$')) && !text.contains(QLatin1Char('@'))) {
    QString plain;
    plain.reserve(text.size());
    for (QChar ch : text)
      if (ch != QLatin1Char('|') && ch != QLatin1Char('!') && ch != QLatin1Char('\r')) plain.append(ch);
    runs.append({plain, xlsx::Script::Normal});
    return runs;
  }
  const QString marked = text.startsWith(QLatin1Char('!')) ? text : QLatin1Char('!') + text;
  for (QChar ch : marked) {
    if (ch == QLatin1Char('!')) runs.append({QString(), xlsx::Script::Normal});
    else if (ch == QLatin1Char('$')) runs.append({QString(), xlsx::Script::Subscript});
    else if (ch == QLatin1Char('@')) runs.append({QString(), xlsx::Script::Superscript});
    else if (ch != QLatin1Char('\r')) runs.last().text.append(ch);
  }
  return runs;
}

QString ExcelPlainText(const QVector<xlsx::Run>& runs) {
  QString s;
  for (const xlsx::Run& r : runs) s += r.text;
  return s;
}

QString ExcelDefaultName(const QString& title) {
  const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? title.left(dot) : title;
}

bool ExcelOutputFolder(const QString& projectNo, QString* folder) {
  QString path = common::installPath(QStringLiteral("Output/"));
  const auto level = [](const QString& p) { return QFileInfo(p).isDir() || QDir().mkdir(p); };
  if (!level(path)) return false;
  if (!projectNo.isEmpty()) {
    path += common::SafeFileNamePart(projectNo) + QLatin1Char('/');
    if (!level(path)) return false;
  }
  path += QStringLiteral("成果表格/");
  if (!level(path)) return false;
  *folder = path;
  return true;
}

bool ExcelTargetInUse(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.absolutePath() + QLatin1Char('/');
  // LibreOffice keeps ".~lock.<name>#" and Excel "~$<name>" beside an open file.
  if (QFileInfo::exists(dir + QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))) return true;
  if (QFileInfo::exists(dir + QStringLiteral("~$") + info.fileName())) return true;
  return info.exists() && (!info.isFile() || !info.isWritable());
}

ExcelResult ExportGridToExcel(const CGridModel& grid, const QString& path, const ExcelProgress& progress,
                              QString* error) {
  const int rows = grid.GetRowCount();
  const int cols = grid.GetColumnCount();
  if (cols > kExcelMaxGridColumns) return ExcelResult::TooManyColumns;
  if (ExcelTargetInUse(path)) return ExcelResult::TargetInUse;
  const auto report = [&](int phase, int row) {
    if (progress) progress(phase, row);
  };
  report(0, 0);

  const QFileInfo target(path);
  QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  if (!scratch.open()) {
    if (error) *error = scratch.errorString();
    return ExcelResult::Failed;
  }
  scratch.close();

  xlsx::SheetWriter sheet(scratch.fileName(), xlsx::CellStyle());
  if (!sheet.isOpen()) {
    if (error) *error = sheet.errorText();
    return ExcelResult::Failed;
  }
  // The merged ranges below the fixed row and right of the fixed column,
  // clipped at the grid's end; their covered cells are not written.
  struct Merge { int r0, c0, r1, c1; };
  QVector<Merge> merges;
  QSet<quint64> covered;
  const auto key = [](int r, int c) { return (static_cast<quint64>(static_cast<quint32>(r)) << 32) | static_cast<quint32>(c); };
  for (int r = 1; r < rows; ++r) {
    for (int c = 1; c < cols; ++c) {
      const CGridCell* cell = grid.GetCell(r, c);
      if (!cell || !cell->IsMergeMaster()) continue;
      const CCellRange range = cell->GetMergeRange(r, c);
      const Merge m{r, c, std::min(range.GetMaxRow(), rows - 1), std::min(range.GetMaxCol(), cols - 1)};
      if (m.r1 == m.r0 && m.c1 == m.c0) continue;
      merges.append(m);
      for (int rr = m.r0; rr <= m.r1; ++rr)
        for (int cc = m.c0; cc <= m.c1; ++cc)
          if (rr != m.r0 || cc != m.c0) covered.insert(key(rr, cc));
    }
  }
  QVector<double> widths(std::max(cols, 1), 0.0);
  QSet<quint64> masters, wideMasters;
  for (const Merge& m : merges) {
    masters.insert(key(m.r0, m.c0));
    if (m.c1 > m.c0) wideMasters.insert(key(m.r0, m.c0));
  }
  bool ok = true;
  for (int r = 1; r < rows && ok; ++r) {
    if (r % 5 == 0) report(1, r);
    for (int c = 1; c < cols && ok; ++c) {
      if (covered.contains(key(r, c))) continue;
      const QString text = grid.GetItemText(r, c);
      if (text.isEmpty()) continue;
      const QVector<xlsx::Run> runs = ExcelCellRuns(text);
      // A range over several columns widens none of them (as Excel's
      // automatic fit leaves merged cells out); a caption merged over rows
      // of one column counts for its column, so that it shows whole.
      if (!wideMasters.contains(key(r, c)))
        widths[c] = std::max(widths[c], xlsx::TextWidthUnits(ExcelPlainText(runs), xlsx::CellStyle().fontSize));
      if (masters.contains(key(r, c))) continue;  // written with its merge
      ok = sheet.writeRuns(r - 1, c - 1, runs);
    }
  }
  int lastRow = 0;
  for (const Merge& m : merges) {
    if (!ok) break;
    if (m.r0 != lastRow) report(2, lastRow = m.r0);
    ok = sheet.mergeRange(m.r0 - 1, m.c0 - 1, m.r1 - 1, m.c1 - 1);
    const QString text = grid.GetItemText(m.r0, m.c0);
    if (ok && !text.isEmpty()) ok = sheet.writeRuns(m.r0 - 1, m.c0 - 1, ExcelCellRuns(text));
  }
  for (int c = 1; c < cols && ok; ++c)
    if (widths[c] > 0.0) ok = sheet.setColumnWidth(c - 1, widths[c]);
  const bool closed = sheet.close();
  if (!ok || !closed) {
    if (error) *error = sheet.errorText();
    return ExcelResult::Failed;
  }
  // The new workbook takes the old one's permissions, or the usual ones.
  QFile written(scratch.fileName());
  written.setPermissions(target.exists() ? QFile::permissions(path)
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  // One rename replaces the target: it is the old file or the whole new one.
  if (std::rename(QFile::encodeName(scratch.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    return ExcelResult::TargetInUse;
  return ExcelResult::Saved;
}
