#include "platform/xls/XlsSheet.h"

#include <freexl.h>

#include <QFile>
#include <cmath>


namespace xls {

namespace {
// Closes the workbook on every way out.
struct Workbook {
  const void* handle = nullptr;
  ~Workbook() {
    if (handle) freexl_close(handle);
  }
};
}  // namespace

bool ReadSheet(const QString& path, const QString& sheet, QList<QStringList>* rows, QString* error, qint64 maxCells) {
  rows->clear();
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!QFile::exists(path)) return fail(QStringLiteral("文件不存在: %1").arg(path));
  Workbook wb;
  const QByteArray name = QFile::encodeName(path);
  if (freexl_open(name.constData(), &wb.handle) != FREEXL_OK) return fail(QStringLiteral("不是可读的Excel(.xls)工作簿: %1").arg(path));
  unsigned int count = 0;
  if (freexl_get_info(wb.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    return fail(QStringLiteral("不是可读的Excel(.xls)工作簿: %1").arg(path));
  int index = -1;
  for (unsigned int i = 0; i < count && i < 65535; ++i) {
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(wb.handle, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK || !sheetName) continue;
    if (QString::fromUtf8(sheetName).compare(sheet, Qt::CaseInsensitive) == 0) {
      index = int(i);
      break;
    }
  }
  if (index < 0) return fail(QStringLiteral("工作簿中没有工作表%1").arg(sheet));
  unsigned int nRows = 0;
  unsigned short nCols = 0;
  if (freexl_select_active_worksheet(wb.handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
      freexl_worksheet_dimensions(wb.handle, &nRows, &nCols) != FREEXL_OK)
    return fail(QStringLiteral("工作表%1无法读取").arg(sheet));
  if (qint64(nRows) * qint64(nCols) > maxCells) return fail(QStringLiteral("工作表%1过大").arg(sheet));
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
      row.append(t);
    }
    rows->append(row);
  }
  return true;
}

}  // namespace xls
