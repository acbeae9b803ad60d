#pragma once
// The worksheet read by FreeXL inside the calling process. FreeXL is not safe
// on hostile files (it may crash, read out of bounds or allocate without
// bound), so only the reader program peda-xlsread calls this, under limits
// of memory and time; the programs call xls::ReadSheet, which runs it.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/xls/XlsReply.h"

namespace xls {

// The rows of the worksheet `sheet` (compared without regard to case), each
// `*columns` texts; 0 on success, else the refusal. `memoryBytes` (0: no
// limit) is the room the reader has: a workbook whose worksheets claim more
// cells than FreeXL could allocate in it is refused before FreeXL opens it.
quint32 ReadSheetWithFreeXL(const QString& path, const QString& sheet, qint64 maxCells, QList<QStringList>* rows,
                            int* columns, qint64 memoryBytes = 0);

}  // namespace xls
