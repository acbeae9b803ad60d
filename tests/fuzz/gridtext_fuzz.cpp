// The grid text file on arbitrary bytes: a file it reads, saved again, reads
// back, and saving that gives the same bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "mero/grid/CGridModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString in = fuzz::writeScratch(QStringLiteral("in.txt"), fuzz::bytes(data, size));
  CGridModel first;
  if (!first.ReadTextFile(in)) return 0;
  const QString once = fuzz::scratch().filePath(QStringLiteral("once.txt"));
  const QString twice = fuzz::scratch().filePath(QStringLiteral("twice.txt"));
  FUZZ_CHECK(first.Save(once));
  CGridModel second;
  FUZZ_CHECK(second.ReadTextFile(once));
  FUZZ_CHECK(second.GetRowCount() == first.GetRowCount() && second.GetColumnCount() == first.GetColumnCount());
  FUZZ_CHECK(second.Save(twice));
  FUZZ_CHECK(fuzz::readScratch(once) == fuzz::readScratch(twice));
  return 0;
}
