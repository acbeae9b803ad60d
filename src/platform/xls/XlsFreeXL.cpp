/*
 * Turns one worksheet into rows of texts by way of FreeXL. The sector and cell claims are checked
 * from the raw bytes first, because opening is already the step that allocates. After that the
 * order is fixed by the library: open, find the sheet's index by name, select it, measure it, then
 * read cell by cell. Each step that fails returns its own refusal, and the output stays empty
 * until the cell count has passed.
 */
#include "platform/xls/XlsFreeXL.h"

#include "platform/xls/XlsDimensions.h"

#include <freexl.h>

#include <QFile>
#include <cmath>

namespace xls {

namespace {
// What FreeXL allocates for each claimed cell: a type byte and an
// eight-byte value, padded to 16 bytes.
constexpr qint64 kFreeXLCellBytes = 16;

// Closes the workbook on every way out.
struct FreeXLWorkbook {
  // Stays null until freexl_open fills it in, so the early returns before that call close nothing.
  const void* handle = nullptr;
  ~FreeXLWorkbook() {
    if (handle) freexl_close(handle);
  }
};
}  // namespace

quint32 ReadSheetWithFreeXL(const QString& path, const QString& sheet, qint64 maxCells, QList<QStringList>* rows,
                            int* columns, qint64 memoryBytes) {
  rows->clear();
  *columns = 0;
  if (memoryBytes > 0) {
    QFile file(path);
    // A file larger than a quarter of the room is left to FreeXL and the limits.
    if (file.open(QIODevice::ReadOnly) && file.size() <= memoryBytes / 4) {
      // With memoryBytes at 512 MB (536870912), files up to 128 MB are counted and up to 33554432
      // claimed cells pass. A result of kNoWorkbookStream (-1) matches neither test and goes on to
      // FreeXL.
      const qint64 claimed = ClaimedWorkbookCells(file.readAll());
      if (claimed == kDamagedCompoundFile) return kWorkbookDamaged;
      if (claimed > memoryBytes / kFreeXLCellBytes) return kWorkbookTooLarge;
    }
  }
  FreeXLWorkbook wb;
  const QByteArray name = QFile::encodeName(path);
  const int opened = freexl_open(name.constData(), &wb.handle);
  if (opened == FREEXL_INSUFFICIENT_MEMORY) return kOutOfMemory;
  if (opened != FREEXL_OK) return kNotAWorkbook;
  unsigned int count = 0;
  if (freexl_get_info(wb.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return kNotAWorkbook;
  int index = -1;
  // The index is passed on as an unsigned short, hence the bound. A sheet whose name can't be
  // fetched is skipped but still counted, so the index stays FreeXL's own; the first match wins.
  for (unsigned int i = 0; i < count && i < 65535; ++i) {
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(wb.handle, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK || !sheetName) continue;
    if (QString::fromUtf8(sheetName).compare(sheet, Qt::CaseInsensitive) == 0) {
      index = int(i);
      break;
    }
  }
  if (index < 0) return kNoSuchSheet;
  unsigned int nRows = 0;
  unsigned short nCols = 0;
  const int selected = freexl_select_active_worksheet(wb.handle, static_cast<unsigned short>(index));
  if (selected == FREEXL_INSUFFICIENT_MEMORY) return kOutOfMemory;
  if (selected != FREEXL_OK || freexl_worksheet_dimensions(wb.handle, &nRows, &nCols) != FREEXL_OK)
    return kSheetUnreadable;
  // Widened before multiplying, since the product of the two counts can pass 32 bits.
  if (qint64(nRows) * qint64(nCols) > maxCells) return kSheetTooLarge;
  for (unsigned int r = 0; r < nRows; ++r) {
    QStringList row;
    for (unsigned short c = 0; c < nCols; ++c) {
      FreeXL_CellValue v;
      QString t;
      if (freexl_get_cell_value(wb.handle, r, c, &v) == FREEXL_OK) {
        switch (v.type) {
          case FREEXL_CELL_INT:
            t = QString::number(v.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            // The shortest decimal text, never in exponent form for ordinary values (1600, not 1.6e+03).
            t = std::isfinite(v.value.double_value) ? QString::number(v.value.double_value, 'g', 15) : QString();
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            t = v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
            break;
          default:
            break;
        }
      }
      // Appended even when the cell is empty, of another type or unreadable, so that every row has
      // exactly nCols texts and later columns don't shift left.
      row.append(t);
    }
    rows->append(row);
  }
  *columns = nCols;
  return 0;
}

}  // namespace xls
