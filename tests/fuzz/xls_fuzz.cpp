// The workbook reader as the programs use it: the reply of the reader
// program decoded from arbitrary bytes (never believed unless whole), the
// count of claimed cells taken before FreeXL opens a file, and arbitrary
// workbook bytes read through the reader program under its limits (a crash,
// a limit or a timeout of FreeXL there is a refusal here).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/xls/XlsDimensions.h"
#include "platform/xls/XlsReply.h"
#include "platform/xls/XlsSheet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);
  QList<QStringList> rows;
  quint32 refusal = 0;
  if (xls::DecodeReply(in, 100'000, &rows, &refusal) && !refusal) {
    // What decodes encodes back to a reply that decodes to the same rows.
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    for (const QStringList& row : rows) FUZZ_CHECK(row.size() == columns);
    QList<QStringList> again;
    quint32 refusalAgain = 0;
    FUZZ_CHECK(xls::DecodeReply(xls::EncodeRows(rows, columns), 100'000, &again, &refusalAgain));
    FUZZ_CHECK(again == rows && refusalAgain == 0);
  }
  // The reader's own count of the claimed cells, here in the sanitized
  // process: a count, or one of its two verdicts, never a crash, an overflow
  // or a walk without end.
  FUZZ_CHECK(xls::ClaimedWorkbookCells(in) >= xls::kDamagedCompoundFile);
  // Workbooks (compound files) go through the reader program.
  if (in.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
    const QString path = fuzz::writeScratch(QStringLiteral("in.xls"), in);
    xls::ReadLimits limits;
    limits.timeoutMilliseconds = 5'000;
    QString error;
    if (!xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, limits)) FUZZ_CHECK(!error.isEmpty());
  }
  return 0;
}
