#include "platform/xlsx/XlsxSheet.h"

#include <xlsxwriter.h>
#include <zlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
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

quint32 zipU16(const QByteArray& b, qsizetype at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
quint32 zipU32(const QByteArray& b, qsizetype at) { return zipU16(b, at) | zipU16(b, at + 2) << 16; }

// The bytes of one member of a zip file (stored or deflated), checked
// against its recorded size and checksum; false when they do not match.
bool zipMember(const QByteArray& zip, qsizetype local, quint32 method, quint32 packed, quint32 size, quint32 crc,
               QByteArray* out) {
  if (local < 0 || local + 30 > zip.size() || zipU32(zip, local) != 0x04034b50) return false;
  const qsizetype data = local + 30 + zipU16(zip, local + 26) + zipU16(zip, local + 28);
  if (data + qsizetype(packed) > zip.size()) return false;
  if (method == 0) {
    *out = zip.mid(data, packed);
  } else if (method == 8) {
    out->resize(qsizetype(size));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out->data());
    z.avail_out = size;
    const int r = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (r != Z_STREAM_END || produced != size) return false;
  } else {
    return false;
  }
  return out->size() == qsizetype(size) &&
         crc32(0L, reinterpret_cast<const Bytef*>(out->constData()), static_cast<uInt>(out->size())) == crc;
}

// Reads back a workbook the library wrote and names the first part of it
// that is not whole: a member whose bytes do not match its record, or an
// XML part that ends before its last element. The library writes each
// sheet to a scratch file of its own first and packs whatever that file
// holds, so a sheet the disk cut short arrives in a well-packed workbook;
// only its XML tells. Empty when every part is whole; *partSize gets the
// size of the part that is not.
QString brokenWorkbookPart(const QString& path, qint64* partSize) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("[file]");
  const QByteArray zip = f.readAll();
  // The end record is the last 22 bytes unless a comment follows it.
  qsizetype end = -1;
  for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at)
    if (zipU32(zip, at) == 0x06054b50) {
      end = at;
      break;
    }
  if (end < 0) return QStringLiteral("[zip]");
  const quint32 count = zipU16(zip, end + 10);
  qsizetype at = zipU32(zip, end + 16);
  if (count == 0) return QStringLiteral("[zip]");
  for (quint32 i = 0; i < count; ++i) {
    if (at + 46 > zip.size() || zipU32(zip, at) != 0x02014b50) return QStringLiteral("[zip]");
    const quint32 method = zipU16(zip, at + 10), crc = zipU32(zip, at + 16);
    const quint32 packed = zipU32(zip, at + 20), size = zipU32(zip, at + 24);
    const quint32 nameLength = zipU16(zip, at + 28);
    const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
    QByteArray bytes;
    *partSize = size;
    if (!zipMember(zip, zipU32(zip, at + 42), method, packed, size, crc, &bytes)) return name;
    if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
      QXmlStreamReader xml(bytes);
      while (!xml.atEnd()) xml.readNext();
      if (xml.hasError()) return name;
    }
    at += 46 + nameLength + zipU16(zip, at + 30) + zipU16(zip, at + 32);
  }
  return QString();
}

// What refused a part of `bytes` bytes in `folder`: a file of that size
// and a little more is tried there. 0 when it is written now.
int refusalInFolder(const QString& folder, qint64 bytes) {
  QTemporaryFile probe(folder + QStringLiteral("/.xlsx-probe-XXXXXX"));
  errno = 0;
  if (!probe.open()) return errno;
  const QByteArray block(64 * 1024, '\0');
  qint64 written = 0;
  const qint64 wanted = bytes + block.size();
  while (written < wanted) {
    errno = 0;
    if (probe.write(block) != block.size() || !probe.flush()) return errno;
    written += block.size();
  }
  return 0;
}

}  // namespace

struct SheetWriter::Impl {
  QString path;
  QByteArray scratchFolder;  // where the library writes its own scratch files
  CellStyle style;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  // Number formats by their text; index 0 is the style's (text cells).
  QHash<QString, int> numberFormatIndex;
  QVector<QByteArray> numberFormats;
  // Cell formats by (number format, wrap, script); run formats by script.
  QHash<int, lxw_format*> cellFormats;
  lxw_format* columnFormat = nullptr;
  lxw_format* runFormats[3] = {nullptr, nullptr, nullptr};
  QMap<int, double> widths;
  int lastCol = -1;
  QString error;
  int systemError = 0;

  void setFont(lxw_format* f) {
    const QByteArray face = style.fontName.toUtf8();
    format_set_font_name(f, face.constData());
    format_set_font_size(f, style.fontSize);
  }
  void setAlignment(lxw_format* f) {
    if (!style.centred) return;
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  }
  int numberFormat(const QString& text) {
    const auto it = numberFormatIndex.constFind(text);
    if (it != numberFormatIndex.constEnd()) return it.value();
    const int i = static_cast<int>(numberFormats.size());
    numberFormats.append(text.toUtf8());
    numberFormatIndex.insert(text, i);
    return i;
  }
  lxw_format* cellFormat(int number, bool wrap, Script script) {
    const int key = number * 8 + (wrap ? 4 : 0) + static_cast<int>(script);
    if (lxw_format* f = cellFormats.value(key)) return f;
    lxw_format* f = workbook_add_format(book);
    setFont(f);
    const QByteArray& code = numberFormats.at(number);
    if (!code.isEmpty()) format_set_num_format(f, code.constData());
    setAlignment(f);
    if (style.horizontalRules) {
      format_set_top(f, LXW_BORDER_THIN);
      format_set_bottom(f, LXW_BORDER_THIN);
    }
    if (style.verticalRules) {
      format_set_left(f, LXW_BORDER_THIN);
      format_set_right(f, LXW_BORDER_THIN);
    }
    if (wrap) format_set_text_wrap(f);
    if (script == Script::Superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (script == Script::Subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    cellFormats.insert(key, f);
    return f;
  }
  lxw_format* textFormat(bool wrap, Script script) { return cellFormat(0, wrap, script); }
  // Cells nothing was written to: the sheet's font and alignment, no rules
  // and the general number format, so that what a reader types there is
  // taken as a number or a formula.
  lxw_format* plainColumnFormat() {
    if (columnFormat) return columnFormat;
    columnFormat = workbook_add_format(book);
    setFont(columnFormat);
    setAlignment(columnFormat);
    return columnFormat;
  }
  // A run's own font: the sheet's face and size, raised or lowered.
  lxw_format* runFormat(Script script) {
    lxw_format*& f = runFormats[static_cast<int>(script)];
    if (f) return f;
    f = workbook_add_format(book);
    setFont(f);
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
  d->numberFormat(style.numberFormat);
  const QByteArray file = QFile::encodeName(path);
  // The library's scratch files go beside the workbook, on the same disk,
  // never into a temporary folder that may be full while the target is not.
  d->scratchFolder = QFile::encodeName(QFileInfo(path).absolutePath());
  lxw_workbook_options options{};
  options.tmpdir = d->scratchFolder.data();
  d->book = workbook_new_opt(file.constData(), &options);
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
  const QByteArray utf8 = XmlSafeText(text).toUtf8();
  return d->check(worksheet_write_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                         utf8.constData(), d->textFormat(text.contains(QLatin1Char('\n')), Script::Normal)));
}

bool SheetWriter::writeNumber(int row, int col, double value, const QString& numberFormat) {
  return writeNumber(row, col, value, numberFormatId(numberFormat));
}

int SheetWriter::numberFormatId(const QString& numberFormat) { return d->numberFormat(numberFormat); }

bool SheetWriter::writeNumber(int row, int col, double value, int numberFormatId) {
  if (!d->sheet || !d->inSheet(row, col) || !std::isfinite(value) || numberFormatId < 0 ||
      numberFormatId >= d->numberFormats.size())
    return false;
  d->used(col);
  return d->check(worksheet_write_number(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                                         d->cellFormat(numberFormatId, false, Script::Normal)));
}

bool SheetWriter::writeBlank(int row, int col) {
  if (!d->sheet || !d->inSheet(row, col)) return false;
  d->used(col);
  return d->check(worksheet_write_blank(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                        d->textFormat(false, Script::Normal)));
}

bool SheetWriter::writeRuns(int row, int col, const QVector<Run>& runs, bool wrap) {
  if (!d->sheet || !d->inSheet(row, col)) return false;
  QVector<Run> kept;
  for (const Run& r : runs) {
    if (r.text.isEmpty()) continue;
    wrap = wrap || r.text.contains(QLatin1Char('\n'));
    kept.append(r);
  }
  if (kept.isEmpty()) return writeBlank(row, col);
  d->used(col);
  if (kept.size() == 1) {
    const QByteArray utf8 = XmlSafeText(kept.first().text).toUtf8();
    return d->check(worksheet_write_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                           utf8.constData(), d->textFormat(wrap, kept.first().script)));
  }
  std::vector<QByteArray> texts;
  texts.reserve(static_cast<size_t>(kept.size()));
  std::vector<lxw_rich_string_tuple> tuples(static_cast<size_t>(kept.size()));
  std::vector<lxw_rich_string_tuple*> list;
  for (qsizetype i = 0; i < kept.size(); ++i) {
    texts.push_back(XmlSafeText(kept.at(i).text).toUtf8());
    tuples[static_cast<size_t>(i)].format = d->runFormat(kept.at(i).script);
    tuples[static_cast<size_t>(i)].string = texts.back().data();
  }
  for (auto& t : tuples) list.push_back(&t);
  list.push_back(nullptr);
  return d->check(worksheet_write_rich_string(d->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                              list.data(), d->textFormat(wrap, Script::Normal)));
}

bool SheetWriter::mergeRange(int firstRow, int firstCol, int lastRow, int lastCol) {
  if (!d->sheet || !d->inSheet(firstRow, firstCol) || !d->inSheet(lastRow, lastCol) || lastRow < firstRow ||
      lastCol < firstCol)
    return false;
  if (firstRow == lastRow && firstCol == lastCol) return true;
  d->used(lastCol);
  return d->check(worksheet_merge_range(d->sheet, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstCol),
                                        static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol), "",
                                        d->textFormat(false, Script::Normal)));
}

bool SheetWriter::setColumnWidth(int col, double width) {
  if (!d->sheet || col < 0 || col >= kMaxColumns || !(width >= 0.0)) return false;
  d->widths.insert(col, std::min(width, 255.0));
  d->used(col);
  return true;
}

bool SheetWriter::setRowHeight(int row, double points) {
  if (!d->sheet || row < 0 || row >= kMaxRows || !(points >= 0.0)) return false;
  return d->check(worksheet_set_row(d->sheet, static_cast<lxw_row_t>(row), std::min(points, 409.0), nullptr));
}

bool SheetWriter::setPageSetup(const PageSetup& page) {
  if (!d->sheet) return false;
  lxw_worksheet* ws = d->sheet;
  constexpr double kInch = 25.4;
  if (page.paper > 0 && page.paper < 256) worksheet_set_paper(ws, static_cast<uint8_t>(page.paper));
  if (page.landscape) worksheet_set_landscape(ws);
  else worksheet_set_portrait(ws);
  worksheet_set_margins(ws, std::max(page.leftMm, 0.0) / kInch, std::max(page.rightMm, 0.0) / kInch,
                        std::max(page.topMm, 0.0) / kInch, std::max(page.bottomMm, 0.0) / kInch);
  // The library takes a header margin of 0 for "Excel's default".
  lxw_header_footer_options header = {};
  header.margin = std::max(page.headerMm / kInch, 0.001);
  lxw_header_footer_options footer = {};
  footer.margin = std::max(page.footerMm / kInch, 0.001);
  const QByteArray headerText = XmlSafeText(page.header).toUtf8();
  const QByteArray footerText = XmlSafeText(page.footer).toUtf8();
  bool ok = d->check(worksheet_set_header_opt(ws, headerText.constData(), &header));
  ok = d->check(worksheet_set_footer_opt(ws, footerText.constData(), &footer)) && ok;
  if (page.repeatFirstRow >= 0 && page.repeatLastRow >= page.repeatFirstRow && page.repeatLastRow < kMaxRows)
    ok = d->check(worksheet_repeat_rows(ws, static_cast<lxw_row_t>(page.repeatFirstRow),
                                        static_cast<lxw_row_t>(page.repeatLastRow))) && ok;
  if (page.fitToWidth) worksheet_fit_to_pages(ws, 1, 0);
  std::vector<lxw_row_t> breaks;
  for (int r : page.rowBreaks) {
    if (r <= 0 || r >= kMaxRows) continue;
    if (breaks.size() >= LXW_BREAKS_MAX) break;
    breaks.push_back(static_cast<lxw_row_t>(r));
  }
  if (!breaks.empty()) {
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    breaks.push_back(0);
    ok = d->check(worksheet_set_h_pagebreaks(ws, breaks.data())) && ok;
  }
  return ok;
}

bool SheetWriter::close() {
  if (!d->book) return false;
  bool ok = d->sheet != nullptr;
  if (ok) {
    lxw_format* plain = d->plainColumnFormat();
    for (int c = 0; c <= d->lastCol; ++c)
      ok = d->check(worksheet_set_column(d->sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                         d->widths.value(c, LXW_DEF_COL_WIDTH), plain)) && ok;
    if (d->lastCol + 1 < kMaxColumns)
      ok = d->check(worksheet_set_column(d->sheet, static_cast<lxw_col_t>(d->lastCol + 1), kMaxColumns - 1,
                                         LXW_DEF_COL_WIDTH, plain)) && ok;
  }
  errno = 0;
  const lxw_error e = workbook_close(d->book);
  if (e != LXW_NO_ERROR) d->systemError = errno;
  d->book = nullptr;
  d->sheet = nullptr;
  if (!d->check(e) || !ok) return false;
  // The library does not see a scratch file the disk cut short (a full
  // disk, a size limit): what reached the file is read back.
  qint64 partSize = 0;
  const QString broken = brokenWorkbookPart(d->path, &partSize);
  if (broken.isEmpty()) return true;
  d->systemError = refusalInFolder(QFileInfo(d->path).absolutePath(), partSize);
  d->error = QStringLiteral("工作簿中的%1没有完整写入").arg(broken);
  return false;
}

QString SheetWriter::errorText() const { return d->error; }

int SheetWriter::systemError() const { return d->systemError; }

double PixelsToWidthUnits(double pixels) {
  if (!(pixels > 0.0)) return 0.0;
  // Excel draws a column of w units in w × 7 + 5 pixels (the digit of its
  // default font is 7 pixels wide); below 12 pixels the units are twelfths.
  const double units = pixels <= 12.0 ? pixels / 12.0 : (pixels - 5.0) / 7.0;
  return std::min(units, 255.0);
}

QString XmlSafeText(const QString& text) {
  const auto forbidden = [](char16_t u) {
    return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF;
  };
  qsizetype i = 0;
  const qsizetype n = text.size();
  const QChar* p = text.constData();
  for (; i < n; ++i) {
    const char16_t u = p[i].unicode();
    if (forbidden(u) || QChar::isSurrogate(u)) break;
  }
  if (i == n) return text;
  QString out = text;
  QChar* q = out.data();
  for (; i < n; ++i) {
    const char16_t u = q[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(q[i + 1].unicode())) {
      ++i;  // a pair is one character of the planes above
      continue;
    }
    if (forbidden(u) || QChar::isSurrogate(u)) q[i] = QChar(0xFFFD);
  }
  return out;
}

double TextWidthUnits(QStringView text, double fontSize) {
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
