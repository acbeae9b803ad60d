#pragma once
// What the workbook reader program (peda-xlsread) hands back to the program
// that asked, over its standard output: either the rows of one worksheet or
// the reason it refused. A small framed format, checked in full before any
// of it is believed:
//   "PXLS" kind(1 byte)
//   kind 'R': rows (u32) columns (u32), then rows × columns cells, each a
//             length (u32) and that many bytes of UTF-8 (no rows when there
//             are no columns);
//   kind 'E': the refusal (u32, a ReadRefusal);
//   "END." closes every reply.
// Numbers are little-endian.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace xls {

enum ReadRefusal : quint32 {
  kNotAWorkbook = 1,    // FreeXL cannot open the file as a BIFF workbook
  kNoSuchSheet = 2,     // no worksheet of that name
  kSheetUnreadable = 3, // the worksheet cannot be selected or measured
  kSheetTooLarge = 4,   // more cells than the caller allows
  kOutOfMemory = 5,     // the worksheet needs more memory than the reader may take
  kWorkbookTooLarge = 6,  // the worksheets together claim more cells than the reader has room for
  kWorkbookDamaged = 7,   // a compound file whose chains loop, repeat a sector or leave the file
};

QByteArray EncodeRows(const QList<QStringList>& rows, int columns);
QByteArray EncodeRefusal(ReadRefusal refusal);

// Decodes a whole reply. True with *rows filled (and *refusal 0) for rows,
// true with *refusal set for a refusal; false for anything else: a short,
// long or damaged reply, a cell count above maxCells or a length that runs
// past the end.
bool DecodeReply(const QByteArray& reply, qint64 maxCells, QList<QStringList>* rows, quint32* refusal);

}  // namespace xls
