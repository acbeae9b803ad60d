#include "mero/app/ExcelExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/FileNames.h"
#include "common/InstallFolder.h"
#include "mero/grid/CGridModel.h"
#include "platform/text/FileFailure.h"
#include "platform/text/Numbers.h"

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

quint32 ExcelNumberKey(QStringView text, double* value) {
  const qsizetype n = text.size();
  // Longer texts hold more digits than a number cell keeps.
  if (n == 0 || n > 40) return 0;
  const QChar* p = text.data();
  char ascii[41];
  for (qsizetype k = 0; k < n; ++k) {
    const char16_t u = p[k].unicode();
    if (u > 0x7F) return 0;
    ascii[k] = static_cast<char>(u);
  }
  const auto digit = [&](qsizetype k) { return k < n && ascii[k] >= '0' && ascii[k] <= '9'; };
  qsizetype i = 0;
  const bool negative = ascii[0] == '-';
  if (negative) ++i;
  const qsizetype intStart = i;
  while (digit(i)) ++i;
  const qsizetype intDigits = i - intStart;
  if (intDigits == 0) return 0;
  if (intDigits > 1 && ascii[intStart] == '0') return 0;  // "007" would show as 7
  qsizetype fracDigits = 0;
  if (i < n && ascii[i] == '.') {
    const qsizetype fracStart = ++i;
    while (digit(i)) ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0) return 0;
  }
  const qsizetype mantissaEnd = i;
  char expMark = 0, expSign = 0;
  qsizetype expDigits = 0;
  int exponent = 0;
  if (i < n && (ascii[i] == 'E' || ascii[i] == 'e')) {
    expMark = ascii[i++];
    if (i < n && (ascii[i] == '+' || ascii[i] == '-')) expSign = ascii[i++];
    const qsizetype expStart = i;
    while (digit(i)) exponent = std::min(exponent * 10 + (ascii[i++] - '0'), 1000);
    expDigits = i - expStart;
    if (expDigits == 0 || expDigits > 3) return 0;
  }
  if (i != n) return 0;
  // Significant digits: those after the leading zeros of the mantissa.
  qsizetype significant = 0;
  bool leading = true;
  for (qsizetype k = intStart; k < mantissaEnd; ++k) {
    if (ascii[k] == '.' || (leading && ascii[k] == '0')) continue;
    leading = false;
    ++significant;
  }
  if (significant > 15) return 0;
  double v = 0.0;
  const auto parsed = std::from_chars(ascii, ascii + n, v);
  if (parsed.ec != std::errc() || parsed.ptr != ascii + n || !std::isfinite(v)) return 0;
  if (negative && v == 0.0) return 0;  // a number cell shows no "-0"
  quint32 key = 1u | static_cast<quint32>(fracDigits) << 1;
  if (expDigits > 0) {
    // A scientific format always shows one digit from 1 to 9 before the point.
    if (intDigits != 1 || (ascii[intStart] == '0' && v != 0.0)) return 0;
    if (exponent > 300 || (v == 0.0 && exponent != 0)) return 0;
    if (expSign == '-' && exponent == 0) return 0;  // shown as "E+00" or "E00"
    // "E+" shows the sign of every exponent, "E-" only a minus.
    const bool plus = expSign != 0;
    key |= static_cast<quint32>(expDigits) << 8 | (expMark == 'e' ? 1u << 10 : 0u) | (plus ? 1u << 11 : 0u);
  }
  *value = v;
  return key;
}

QString ExcelNumberFormat(quint32 key) {
  if (!key) return QString();
  QString f = QStringLiteral("0");
  const int fracDigits = static_cast<int>(key >> 1 & 0x7F);
  if (fracDigits > 0) f += QLatin1Char('.') + QString(fracDigits, QLatin1Char('0'));
  if (const int expDigits = static_cast<int>(key >> 8 & 3)) {
    f += QLatin1Char(key & 1u << 10 ? 'e' : 'E');
    f += QLatin1Char(key & 1u << 11 ? '+' : '-');
    f += QString(expDigits, QLatin1Char('0'));
  }
  return f;
}

bool ExcelNumber(const QString& text, double* value, QString* format) {
  double v = 0.0;
  const quint32 key = ExcelNumberKey(text, &v);
  if (!key) return false;
  *value = v;
  *format = ExcelNumberFormat(key);
  return true;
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

int ExcelPaperCode(const QPageSize& size) {
  switch (size.id()) {
    case QPageSize::Letter: return 1;
    case QPageSize::Tabloid: return 3;
    case QPageSize::Ledger: return 4;
    case QPageSize::Legal: return 5;
    case QPageSize::Executive: return 7;
    case QPageSize::A3: return 8;
    case QPageSize::A4: return 9;
    case QPageSize::A5: return 11;
    case QPageSize::JisB4: return 12;
    case QPageSize::JisB5: return 13;
    case QPageSize::B4: return 33;
    case QPageSize::B5: return 34;
    case QPageSize::A2: return 66;
    case QPageSize::A6: return 70;
    default: return 0;
  }
}

namespace {

// A text of the header or footer: '&' starts a code there.
QString xlHeaderLiteral(const QString& text, int limit) {
  QString t = text.size() > limit ? text.left(std::max(limit - 1, 0)) + QChar(0x2026) : text;
  t.replace(QLatin1Char('\r'), QString());
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  t.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return t;
}

QString xlFontCode(const QString& face, double points) {
  QString code = QStringLiteral("&\"%1,Regular\"").arg(face.isEmpty() ? QStringLiteral("宋体") : face);
  const int size = std::clamp(static_cast<int>(std::lround(points)), 1, 409);
  return code + QLatin1Char('&') + QString::number(size);
}

// Width in points of a text in a CJK font of `points`: an ideograph is one
// em, any other character half an em.
double xlTextPoints(const QString& text, double points) {
  double w = 0.0;
  for (QChar ch : text) w += ch.unicode() >= 0x2E80 ? points : points / 2.0;
  return w;
}

// Excel keeps at most 255 characters of a header or a footer: the texts of
// the table are shortened until the whole fits.
template <class Build>
QString xlWithin255(Build build) {
  QString out;
  for (int limit = 120; limit >= 0; limit -= 4) {
    out = build(limit);
    if (out.size() <= 255) return out;
  }
  return out.left(255);
}

}  // namespace

QString ExcelHeaderText(const ExcelPageSetup& page) {
  const GridPrintOptions& o = page.options;
  const QStringList items = o.items.size() >= 7 ? o.items : GridPrintOptions::DefaultItems();
  return xlWithin255([&](int limit) {
    const bool title = o.bPrintTitle && !page.title.isEmpty();
    const QString titleFont = xlFontCode(o.strTitleFaceName.isEmpty() ? QStringLiteral("黑体") : o.strTitleFaceName,
                                         o.fTitlePointSize);
    const QString lineFont = xlFontCode(page.headerFace, page.headerPointSize);
    // The project line and the page number stand on the line below the
    // title: their sections start with two empty lines, the title's ends
    // with one, so that the lines meet whether a program sets the sections
    // from the top (Excel) or from the bottom (LibreOffice).
    const QString below = title ? QStringLiteral("\n\n") : QString();
    QString project;
    if (o.bPrintGCBH) project = xlHeaderLiteral(items.at(1), limit) + xlHeaderLiteral(o.strProjectNo, limit);
    if (o.bPrintGCMC) {
      if (!project.isEmpty()) project += QStringLiteral("    ");
      project += xlHeaderLiteral(items.at(0), limit) + xlHeaderLiteral(o.strProjectName, limit);
    }
    QString out;
    if (!project.isEmpty()) out += QStringLiteral("&L") + lineFont + below + project;
    if (title) out += QStringLiteral("&C") + titleFont + xlHeaderLiteral(page.title, limit) + QStringLiteral("\n") + lineFont + QLatin1Char(' ');
    if (o.bPrintTH) {
      QString number = QStringLiteral("&P/&N页");
      if (items.at(2) != GridPrintOptions::DefaultItems().at(2))
        number = xlHeaderLiteral(items.at(2), limit) + QLatin1Char('-') + number;
      out += QStringLiteral("&R") + lineFont + below + number;
    }
    return out;
  });
}

QString ExcelFooterText(const ExcelPageSetup& page, double widthMm) {
  const GridPrintOptions& o = page.options;
  const QStringList items = o.items.size() >= 7 ? o.items : GridPrintOptions::DefaultItems();
  const double points = page.headerPointSize > 0 ? page.headerPointSize : 11.0;
  const double width = std::max(widthMm, 0.0) * 72.0 / 25.4;
  return xlWithin255([&](int limit) {
    const QString lineFont = xlFontCode(page.headerFace, points);
    // The three signature items stand at 0, 40 % and 70 % of the width.
    const struct {
      bool shown;
      QString text;
      double at;
    } left[] = {{o.bPrintGCFZR, QStringLiteral("  ") + items.at(3), 0.0},
                {o.bPrintCheck, items.at(5), 0.4 * width},
                {o.bPrintSH, items.at(4), 0.7 * width}};
    QString line;
    double x = 0.0;
    for (const auto& item : left) {
      if (!item.shown) continue;
      const QString text = item.text.size() > limit ? item.text.left(limit) : item.text;
      if (!line.isEmpty() || item.at > 0.0) {
        const int blanks = std::max(line.isEmpty() ? 0 : 1, static_cast<int>(std::ceil((item.at - x) / (points / 2.0))));
        line += QString(std::min(blanks, 200), QLatin1Char(' '));
        x += blanks * points / 2.0;
      }
      line += xlHeaderLiteral(text, limit);
      x += xlTextPoints(text, points);
    }
    QString out;
    if (!line.isEmpty()) out += QStringLiteral("&L") + lineFont + line;
    if (o.bPrintDate) out += QStringLiteral("&R") + lineFont + xlHeaderLiteral(items.at(6), limit);
    return out;
  });
}

bool ExcelTargetInUse(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.absolutePath() + QLatin1Char('/');
  // LibreOffice keeps ".~lock.<name>#" and Excel "~$<name>" beside an open file.
  if (QFileInfo::exists(dir + QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))) return true;
  return QFileInfo::exists(dir + QStringLiteral("~$") + info.fileName());
}

QString ExcelWriteFailureReason(int systemError) {
  return filefailure::Reason(systemError, filefailure::Access::Write);
}

QString ExcelTargetProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QString();
  if (info.isDir()) return ExcelWriteFailureReason(EISDIR);
  // A device or pipe is never replaced by the new workbook's rename.
  if (!info.isFile()) return QStringLiteral("不是普通文件");
  // The write bits count even for an administrator, who could write anyway:
  // a file marked read-only is not replaced behind its owner's back.
  const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (!(QFile::permissions(path) & writable) || !info.isWritable()) return QStringLiteral("文件是只读的");
  return QString();
}

bool ExcelTextInNumberColumn(const CGridModel& grid, const ExcelNumberColumns& numbers, int* row, int* col) {
  const int columns = std::min(grid.GetColumnCount(), static_cast<int>(numbers.columns.size()));
  for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r) {
    if (numbers.dataRow && !numbers.dataRow(r)) continue;
    for (int c = 1; c < columns; ++c) {
      if (!numbers.columns.at(c)) continue;
      const QString shown = grid.GetItemText(r, c);
      QString t = shown.trimmed();
      if (t.startsWith(QLatin1Char('*'))) t.remove(0, 1);
      if (t.isEmpty() || text::parseNumber(t, nullptr)) continue;
      if (numbers.asRead && numbers.asRead(r, c)) continue;
      if (!numbers.onlyNumbers && !shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\r'))) continue;
      if (row) *row = r;
      if (col) *col = c;
      return true;
    }
  }
  return false;
}

QString ExcelQuotedCellText(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.replace(QLatin1Char('\n'), QStringLiteral("(换行)"));
}

namespace {

// The printer resolution the table prints its PDF pages at.
constexpr double kExcelPrintDpi = 1200.0;

// The scratch files of a target are named ".<target>.XXXXXX"; an export holds
// a lock on its own while it writes. One left by an export that was killed
// holds no lock (the system drops it with the process) and is removed; one
// that another export still writes is left alone.
void removeStaleExcelScratch(const QFileInfo& target) {
  const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
  const QDir folder(target.absolutePath());
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) continue;
    const QByteArray scratchPath = QFile::encodeName(folder.filePath(name));
    const int fd = ::open(scratchPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(scratchPath.constData());
    ::close(fd);
  }
}

}  // namespace

ExcelResult ExportGridToExcel(const CGridModel& grid, const QString& path, const ExcelPageSetup& page,
                              const ExcelProgress& progress, QString* error) {
  const int rows = grid.GetRowCount();
  const int cols = grid.GetColumnCount();
  if (cols > kExcelMaxGridColumns) return ExcelResult::TooManyColumns;
  if (ExcelTargetInUse(path)) return ExcelResult::TargetInUse;
  if (const QString problem = ExcelTargetProblem(path); !problem.isEmpty()) {
    if (error) *error = problem;
    return ExcelResult::CannotWrite;
  }
  const auto report = [&](int phase, int row) {
    if (progress) progress(phase, row);
  };
  report(0, 0);

  const QFileInfo target(path);
  removeStaleExcelScratch(target);
  QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  errno = 0;
  if (!scratch.open()) {
    if (error) *error = ExcelWriteFailureReason(errno);
    return ExcelResult::CannotWrite;
  }
  // Held open, under its lock, until the rename: the mark of a scratch file in use.
  ::flock(scratch.handle(), LOCK_EX | LOCK_NB);

  xlsx::CellStyle style;
  style.horizontalRules = grid.m_nGridLines == 1 || grid.m_nGridLines == 3;
  style.verticalRules = grid.m_nGridLines == 2 || grid.m_nGridLines == 3;
  xlsx::SheetWriter sheet(scratch.fileName(), style);
  if (!sheet.isOpen()) {
    if (error) *error = sheet.errorText();
    return ExcelResult::Failed;
  }

  // The table's print on this paper: how far down a grid pixel prints (rows
  // are drawn a little shorter so that header and footer fit) and where
  // its pages end.
  const QPageLayout paper(page.pageSize.isValid() ? page.pageSize : QPageSize(QPageSize::A4), page.orientation,
                          QMarginsF());
  const QRect printable = paper.paintRectPixels(static_cast<int>(kExcelPrintDpi));
  const GridPrintLayout layout =
      ComputeGridPrintLayout(grid, QSizeF(kExcelPrintDpi, kExcelPrintDpi), printable.size());
  const double pointsPerPixel = layout.IsValid() ? layout.fScaleY * 72.0 / kExcelPrintDpi : 0.75;
  // The pages end where the print ends them: a sheet fitted to the paper's
  // width takes the rows that fill the page at that scale, as the print does.
  const GridPrintLayout fitted = ComputeGridPrintLayout(grid, QSizeF(kExcelPrintDpi, kExcelPrintDpi), printable.size(),
                                                        QSizeF(96, 96), true);
  const QVector<GridPrintPage> pages =
      fitted.IsValid() ? PaginateGridRows(grid, fitted.nPageHeight) : QVector<GridPrintPage>();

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
  // Columns as wide as the table has them in millimetres (Excel counts
  // pixels of 96 to the inch), wider where a text needs it.
  QVector<double> widths(std::max(cols, 1), 0.0);
  const double toExcelPixels = page.screenDpiX > 0 ? 96.0 / page.screenDpiX : 1.0;
  for (int c = 1; c < cols; ++c) widths[c] = xlsx::PixelsToWidthUnits(grid.GetColumnWidth(c) * toExcelPixels);
  QSet<quint64> masters;
  for (const Merge& m : merges) masters.insert(key(m.r0, m.c0));
  // Rows as high as they print, in whole pixels of Excel's screen (0.75
  // points), never higher: a page of the table then fills no more than a
  // page of the sheet.
  QVector<double> heights(std::max(rows, 1), 0.0);
  for (int r = 1; r < rows; ++r) {
    const int h = grid.GetRowHeight(r);
    heights[r] = std::floor(h * pointsPerPixel / 0.75) * 0.75;
    if (h > 0 && heights[r] < 0.75) heights[r] = 0.75;
  }
  // A text wider than its cell: the grid breaks it into lines where the
  // cell is high enough for two lines or more, and so does the sheet;
  // otherwise the column widens to show it on its line (a range over
  // several columns widens none, as Excel's automatic fit leaves merged
  // cells out).
  const QVector<double> baseWidths = widths;
  const double lineHeight = style.fontSize * 1.3;
  const auto fitText = [&](const QString& plain, int r0, int c0, int r1, int c1) {
    const double need = xlsx::TextWidthUnits(plain, style.fontSize);
    double width = 0.0, height = 0.0;
    for (int c = c0; c <= c1; ++c) width += baseWidths[c];
    for (int r = r0; r <= r1; ++r) height += heights[r];
    if (need <= width || width <= 0.0) return false;
    if (height >= 2 * lineHeight) return true;
    if (c0 == c1) widths[c0] = std::max(widths[c0], need);
    return false;
  };
  // Number formats by their key: most tables show a handful.
  QHash<quint32, int> formatIds;
  const auto writeNumber = [&](int r, int c, int c1, QStringView shown, double value, quint32 key) {
    int& id = formatIds[key];
    if (id == 0) id = sheet.numberFormatId(ExcelNumberFormat(key)) + 1;
    if (c == c1 && baseWidths[c] > 0.0) {
      widths[c] = std::max(widths[c], xlsx::TextWidthUnits(shown, style.fontSize));
    }
    return sheet.writeNumber(r - 1, c - 1, value, id - 1);
  };
  const auto writeCell = [&](int r0, int c0, int r1, int c1, const QString& text) {
    double value = 0.0;
    // A number with blanks or line breaks around it (Enter typed after it
    // in a table saved before) is the number.
    const QString number = text.trimmed();
    if (const quint32 key = ExcelNumberKey(number, &value)) return writeNumber(r0, c0, c1, number, value, key);
    const QVector<xlsx::Run> runs = ExcelCellRuns(text);
    // Markers of the grid's layout ('|', '!') around a number.
    if (runs.size() == 1 && runs.first().text.size() != text.size())
      if (const quint32 key = ExcelNumberKey(runs.first().text, &value))
        return writeNumber(r0, c0, c1, runs.first().text, value, key);
    const bool wrap = fitText(ExcelPlainText(runs), r0, c0, r1, c1);
    return sheet.writeRuns(r0 - 1, c0 - 1, runs, wrap);
  };
  bool ok = true;
  for (int r = 1; r < rows && ok; ++r) {
    if (r % 5 == 0) report(1, r);
    ok = sheet.setRowHeight(r - 1, heights[r]);
    for (int c = 1; c < cols && ok; ++c) {
      if (covered.contains(key(r, c))) continue;
      if (masters.contains(key(r, c))) continue;  // written with its merge
      const QString text = grid.GetItemText(r, c);
      ok = text.isEmpty() ? sheet.writeBlank(r - 1, c - 1) : writeCell(r, c, r, c, text);
    }
  }
  int lastRow = 0;
  for (const Merge& m : merges) {
    if (!ok) break;
    if (m.r0 != lastRow) report(2, lastRow = m.r0);
    ok = sheet.mergeRange(m.r0 - 1, m.c0 - 1, m.r1 - 1, m.c1 - 1);
    const QString text = grid.GetItemText(m.r0, m.c0);
    if (ok && !text.isEmpty()) ok = writeCell(m.r0, m.c0, m.r1, m.c1, text);
  }
  for (int c = 1; c < cols && ok; ++c) ok = sheet.setColumnWidth(c - 1, widths[c]);

  if (ok) {
    xlsx::PageSetup setup;
    setup.paper = ExcelPaperCode(paper.pageSize());
    setup.landscape = page.orientation == QPageLayout::Landscape;
    // The header band begins at the top margin and the footer band ends at
    // the bottom margin; the sheet's body lies between the bands.
    setup.leftMm = grid.m_nPrintLeftMM;
    setup.rightMm = grid.m_nPrintRightMM;
    setup.headerMm = grid.m_nPrintTopMM;
    setup.topMm = grid.m_nPrintTopMM + grid.m_nPrintHeaderMM;
    setup.footerMm = grid.m_nPrintBottomMM;
    setup.bottomMm = grid.m_nPrintBottomMM + grid.m_nPrintFooterMM;
    setup.header = ExcelHeaderText(page);
    setup.footer = ExcelFooterText(page, paper.fullRect(QPageLayout::Millimeter).width() - setup.leftMm - setup.rightMm);
    if (grid.GetFixedRowCount() >= 2 && grid.GetFixedRowCount() - 2 < rows - 1) {
      setup.repeatFirstRow = 0;
      setup.repeatLastRow = grid.GetFixedRowCount() - 2;
    }
    setup.fitToWidth = true;
    for (qsizetype i = 1; i < pages.size(); ++i) setup.rowBreaks.append(pages.at(i).firstRow - 1);
    ok = sheet.setPageSetup(setup);
  }
  const bool closed = sheet.close();
  if (!ok || !closed) {
    if (error) *error = sheet.systemError() ? ExcelWriteFailureReason(sheet.systemError()) : sheet.errorText();
    return sheet.systemError() ? ExcelResult::CannotWrite : ExcelResult::Failed;
  }
  // The new workbook takes the old one's permissions, or the usual ones.
  QFile written(scratch.fileName());
  written.setPermissions(target.exists() ? QFile::permissions(path)
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  // On the disk before it takes the old one's place.
  errno = 0;
  if (!filefailure::SyncToDisk(scratch.handle())) {
    if (error) *error = ExcelWriteFailureReason(errno);
    return ExcelResult::CannotWrite;
  }
  // One rename replaces the target: it is the old file or the whole new one.
  if (!filefailure::PutInPlace(scratch.fileName(), path)) {
    if (error) *error = ExcelWriteFailureReason(errno);
    return ExcelResult::CannotWrite;
  }
  return ExcelResult::Saved;
}
