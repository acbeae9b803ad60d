#pragma once
// How many cells a workbook's worksheets claim, read from the file's own
// DIMENSIONS records before FreeXL sees it. FreeXL allocates every claimed
// cell of every worksheet when it opens a workbook, so a few kilobytes can
// claim gigabytes; counting the claims first lets the reader refuse such a
// file at once instead of after seconds of allocating (or minutes on a busy
// machine).

#include <QByteArray>

namespace xls {

// The sum over the worksheets of the rows times the columns their
// DIMENSIONS records give (a BIFF5 or BIFF8 workbook in a compound file);
// -1 when the bytes are no compound file with a workbook stream that can be
// followed to its end, so that the caller leaves the verdict to FreeXL.
qint64 ClaimedWorkbookCells(const QByteArray& file);

}  // namespace xls
