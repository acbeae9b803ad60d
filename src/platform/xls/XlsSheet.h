#pragma once
// Reading legacy Excel workbooks (.xls, BIFF) through FreeXL: one worksheet
// as a table of texts, as an ODBC driver would hand the cells over: numbers
// as their shortest text ("50", "1.25"), texts as stored, dates as
// "YYYY-MM-DD", empty cells as empty texts. Workbooks of the newer .xlsx
// format are not read.

#include <QList>
#include <QString>
#include <QStringList>

namespace xls {

// The rows of the worksheet named `sheet` (compared without regard to case,
// as Excel names sheets), each as many texts as the sheet has columns. False
// with *error saying why when the file is no readable workbook or has no
// such sheet. `maxCells` bounds what is read from a hostile file.
bool ReadSheet(const QString& path, const QString& sheet, QList<QStringList>* rows, QString* error,
               qint64 maxCells = 4'000'000);

}  // namespace xls
