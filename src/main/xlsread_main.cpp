// peda-xlsread: reads one worksheet of an .xls workbook with FreeXL and
// writes it to standard output in the framed reply of platform/xls. The
// programs run it as a child (xls::ReadSheet) so that a hostile workbook can
// crash or exhaust only this process. Arguments: path, sheet, most cells,
// address space in megabytes, processor seconds.
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/xls/XlsFreeXL.h"
#include "platform/xls/XlsReply.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kXlsreadAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kXlsreadAddressSanitizer = true;
#else
constexpr bool kXlsreadAddressSanitizer = false;
#endif
#else
constexpr bool kXlsreadAddressSanitizer = false;
#endif

void limit(int resource, rlim_t value, rlim_t hard) {
  rlimit r{value, hard};
  setrlimit(resource, &r);
}
void limit(int resource, rlim_t value) { limit(resource, value, value); }

bool writeAll(const QByteArray& bytes) {
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, at, static_cast<size_t>(left));
    if (n <= 0) return false;
    at += n;
    left -= n;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s workbook sheet max-cells memory-MB cpu-seconds\n", argv[0]);
    return 64;
  }
  const long long maxCells = std::atoll(argv[3]);
  const long long megabytes = std::atoll(argv[4]);
  const long long seconds = std::atoll(argv[5]);
  // First the limits, before a byte of the file is read. (The address
  // sanitizer of the fuzzing build reserves terabytes of address space: there
  // the wall-clock timeout of the caller is the bound.)
  if (!kXlsreadAddressSanitizer && megabytes > 0) limit(RLIMIT_AS, static_cast<rlim_t>(megabytes) << 20);
  // The processor-time limit ends the reader with SIGXCPU, which the caller
  // reads as that limit; at an equal hard limit the kernel would send
  // SIGKILL instead, which says nothing of who sent it.
  if (seconds > 0) limit(RLIMIT_CPU, static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds) + 1);
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_FSIZE, 0);

  // A worksheet too big for the memory limit is a refusal of its own, told
  // apart from a damaged file: the rows read so far are given back while the
  // failed allocation unwinds, which leaves room to say so.
  QByteArray reply;
  try {
    QList<QStringList> rows;
    int columns = 0;
    const quint32 refusal = xls::ReadSheetWithFreeXL(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                                     maxCells, &rows, &columns,
                                                     megabytes > 0 ? static_cast<qint64>(megabytes) << 20 : 0);
    reply = refusal ? xls::EncodeRefusal(static_cast<xls::ReadRefusal>(refusal)) : xls::EncodeRows(rows, columns);
  } catch (const std::bad_alloc&) {
    reply = xls::EncodeRefusal(xls::kOutOfMemory);
  }
  return writeAll(reply) ? 0 : 1;
}
