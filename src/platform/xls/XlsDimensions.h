#pragma once
// How many cells a workbook's worksheets claim, read from the file's own
// DIMENSIONS records before FreeXL sees it. FreeXL allocates every claimed
// cell of every worksheet when it opens a workbook, so a few kilobytes can
// claim gigabytes; counting the claims first lets the reader refuse such a
// file at once instead of after seconds of allocating (or minutes on a busy
// machine).
//
// The count itself is bounded by the file: every chain of the compound file
// (the sector table's list, the directory, the streams) is walked at most
// once through each sector the file has, and a chain that comes back to a
// sector, names a sector twice or leaves the file makes the file damaged.

#include <QByteArray>

namespace xls {

// No compound file, or one without a workbook stream: FreeXL decides.
inline constexpr qint64 kNoWorkbookStream = -1;
// A compound file whose chains loop, repeat a sector, leave the file or end
// before their stream does: damaged, whatever its worksheets claim.
inline constexpr qint64 kDamagedCompoundFile = -2;

// The sum over the worksheets of the rows times the columns their
// DIMENSIONS records give (a BIFF5 or BIFF8 workbook in a compound file),
// held at the largest qint64 when it would pass it; else one of the two
// verdicts above.
qint64 ClaimedWorkbookCells(const QByteArray& file);

}  // namespace xls
