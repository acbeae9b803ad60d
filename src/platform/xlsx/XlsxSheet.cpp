#include "platform/xlsx/XlsxSheet.h"

#include <xlsxwriter.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace xlsx {

namespace {

bool isWide(char32_t u) {
  return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) || (u >= 0x3041 && u <= 0x33FF) ||
         (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xA000 && u <= 0xA4CF) ||
         (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
         (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6) || u >= 0x20000;
}

}  // namespace

struct SheetWriter::Impl {
  QString path;
  CellStyle style;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  // Cell formats by (wrap, script); run formats by script.
  QMap<int, lxw_format*> cellFormats;
  lxw_format* runFormats[3] = {nullptr, nullptr, nullptr};
  QMap<int, double> widths;
  int lastCol = -1;
  QString error;

  lxw_format* baseFormat(bool wrap, Script script) {
    const int key = (wrap ? 4 : 0) + static_cast<int>(script);
    if (lxw_format* f = cellFormats.value(key)) return f;
    lxw_format* f = workbook_add_format(book);
    const QByteArray face = style.fontName.toUtf8();
    const QByteArray number = style.numberFormat.toUtf8();
    format_set_font_name(f, face.constData());
    format_set_font_size(f, style.fontSize);
    if (!style.numberFormat.isEmpty()) format_set_num_format(f, number.constData());
    if (style.centred) {
      format_set_align(f, LXW_ALIGN_CENTER);
      format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (wrap) format_set_text_wrap(f);
    if (script == Script::Superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (script == Script::Subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    cellFormats.insert(key, f);
    return f;
  }
  // A run's own font: the sheet's face and size, raised or lowered.
  lxw_format* runFormat(Script script) {
    lxw_format*& f = runFormats[static_cast<int>(script)];
    if (f) return f;
    f = workbook_add_format(book);
    const QByteArray face = style.fontName.toUtf8();
    format_set_font_name(f, face.constData());
    format_set_font_size(f, style.fontSize);
    if (script == Script::Superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (script == Script::Subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    return f;
  }
  bool check(lxw_error e) {
    if (e == LXW_NO_ERROR) return true;
    if (error.isEmpty()) error = QString::fromUtf8(lxw_strerror(e));
    return false;
  }
  bool inSheet(int row, int col) const { return row >= 0 && col >= 0 && row < kMaxRows && col < kMaxColumns; }
  void used(int col) { lastCol = std::max(lastCol, col); }
};

SheetWriter::SheetWriter(const QString& path, const CellStyle& style) : d(std::make_unique<Impl>()) {
  d->path = path;
  d->style = style;
  const QByteArray file = QFile::encodeName(path);
  d->book = workbook_new(file.constData());
  if (d->book) d->sheet = workbook_add_worksheet(d->book, nullptr);
  if (!d->sheet) d->error = QStringLiteral("cannot start a workbook");
}

SheetWriter::~SheetWriter() {
  // A writer that was never closed leaves no file behind: the library only
  // writes on close, so the workbook is closed into a scratch name.
  if (d->book) {
    const QString scratch = d->path + QStringLiteral(".abandoned");
    const QByteArray name = QFile::encodeName(scratch);
    std::free(d->book->filename);
    d->book->filename = strdup(name.constData());
    workbook_close(d->book);
    QFile::remove(scratch);
  }
}

bool SheetWriter::isOpen() const { return d->sheet != nullptr; }

bool SheetWriter::writeText(int row, int col, const QString& text) {
  if (!d->sheet || !d->inSheet(row, col)) return false;
  d->used(col);
  const QByteArray utf8 = text.toUtf8();
  return d->check(worksheet_write_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                         utf8.constData(), d->baseFormat(text.contains(QLatin1Char('\n')), Script::Normal)));
}

bool SheetWriter::writeRuns(int row, int col, const QVector<Run>& runs) {
  if (!d->sheet || !d->inSheet(row, col)) return false;
  QVector<Run> kept;
  bool wrap = false;
  for (const Run& r : runs) {
    if (r.text.isEmpty()) continue;
    wrap = wrap || r.text.contains(QLatin1Char('\n'));
    kept.append(r);
  }
  if (kept.isEmpty()) return writeText(row, col, QString());
  d->used(col);
  if (kept.size() == 1) {
    const QByteArray utf8 = kept.first().text.toUtf8();
    return d->check(worksheet_write_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                           utf8.constData(), d->baseFormat(wrap, kept.first().script)));
  }
  std::vector<QByteArray> texts;
  texts.reserve(static_cast<size_t>(kept.size()));
  std::vector<lxw_rich_string_tuple> tuples(static_cast<size_t>(kept.size()));
  std::vector<lxw_rich_string_tuple*> list;
  for (qsizetype i = 0; i < kept.size(); ++i) {
    texts.push_back(kept.at(i).text.toUtf8());
    tuples[static_cast<size_t>(i)].format = d->runFormat(kept.at(i).script);
    tuples[static_cast<size_t>(i)].string = texts.back().data();
  }
  for (auto& t : tuples) list.push_back(&t);
  list.push_back(nullptr);
  return d->check(worksheet_write_rich_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                              list.data(), d->baseFormat(wrap, Script::Normal)));
}

bool SheetWriter::mergeRange(int firstRow, int firstCol, int lastRow, int lastCol) {
  if (!d->sheet || !d->inSheet(firstRow, firstCol) || !d->inSheet(lastRow, lastCol) || lastRow < firstRow ||
      lastCol < firstCol)
    return false;
  if (firstRow == lastRow && firstCol == lastCol) return true;
  d->used(lastCol);
  return d->check(worksheet_merge_range(d->sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstCol),
                                        static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol), "",
                                        d->baseFormat(false, Script::Normal)));
}

bool SheetWriter::setColumnWidth(int col, double width) {
  if (!d->sheet || col < 0 || col >= kMaxColumns || !(width >= 0.0)) return false;
  d->widths.insert(col, std::min(width, 255.0));
  d->used(col);
  return true;
}

bool SheetWriter::close() {
  if (!d->book) return false;
  bool ok = d->sheet != nullptr;
  if (ok) {
    lxw_format* plain = d->baseFormat(false, Script::Normal);
    for (int c = 0; c <= d->lastCol; ++c)
      ok = d->check(worksheet_set_column(d->sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                         d->widths.value(c, LXW_DEF_COL_WIDTH), plain)) && ok;
    if (d->lastCol + 1 < kMaxColumns)
      ok = d->check(worksheet_set_column(d->sheet, static_cast<lxw_col_t>(d->lastCol + 1), kMaxColumns - 1,
                                         LXW_DEF_COL_WIDTH, plain)) && ok;
  }
  const lxw_error e = workbook_close(d->book);
  d->book = nullptr;
  d->sheet = nullptr;
  return d->check(e) && ok;
}

QString SheetWriter::errorText() const { return d->error; }

double TextWidthUnits(const QString& text, double fontSize) {
  const double em = fontSize * 96.0 / 72.0;
  double widest = 0.0;
  double line = 0.0;
  for (auto it = text.cbegin(); it != text.cend(); ++it) {
    char32_t u = it->unicode();
    if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
      u = QChar::surrogateToUcs4(*it, *(it + 1));
      ++it;
    }
    if (u == U'\n') {
      widest = std::max(widest, line);
      line = 0.0;
      continue;
    }
    if (u == U'\r') continue;
    line += isWide(u) ? em : em / 2.0;
  }
  widest = std::max(widest, line);
  if (widest <= 0.0) return 0.0;
  // Excel shows a column of width w in w × 7 + 5 pixels (the digit width of
  // the default font is 7 pixels); the text needs a few pixels beside it.
  const double units = std::ceil((widest + 6.0) / 7.0 * 100.0) / 100.0;
  return std::min(units, 255.0);
}

}  // namespace xlsx
