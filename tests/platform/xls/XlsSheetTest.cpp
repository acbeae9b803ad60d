#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/xls/XlsDimensions.h"
#include "platform/xls/XlsFreeXL.h"
#include "platform/xls/XlsReply.h"
#include "platform/xls/XlsSheet.h"
#include "support/TempHome.h"

namespace {

// Limits without a wall-clock or processor-time limit: what such a reading
// comes to does not depend on how busy the machine is.
xls::ReadLimits untimed() {
  xls::ReadLimits l;
  l.timeoutMilliseconds = 0;
  l.cpuSeconds = 0;
  return l;
}

// A workbook made by python3-xlwt (the Debian package), as Excel 97-2003 writes them.
bool makeWorkbook(const QString& path, const QString& sheet) {
  static const char* script = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet(sys.argv[2])
rows = [["孔号", "土样号", "密度", "压力50", "变形50"], ["ZK1", "A1", 1.95, 50, 1.25], ["ZK2", "", 2, 1600, 0.1]]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v != "":
            ws.write(r, c, v)
wb.add_sheet("其他")
wb.save(sys.argv[1])
)PY";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet});
  return p.waitForFinished(-1) && p.exitCode() == 0;
}

TEST(XlsSheet, CellsAsTextsNumbersShortest) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a b '1'.xls"));
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("Sheet1"))) << "python3-xlwt is needed";
  QList<QStringList> rows;
  QString error;
  ASSERT_TRUE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], QStringList({"孔号", "土样号", "密度", "压力50", "变形50"}));
  EXPECT_EQ(rows[1], QStringList({"ZK1", "A1", "1.95", "50", "1.25"}));
  EXPECT_EQ(rows[2], QStringList({"ZK2", "", "2", "1600", "0.1"}));
}

TEST(XlsSheet, RefusesWhatIsNoSuchWorkbookOrSheet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("b.xls"));
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("数据")));
  QList<QStringList> rows{{"old"}};
  QString error;
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("sheet1")));
  // A text file renamed .xls, and a file that is not there.
  const QString fake = dir.filePath(QStringLiteral("fake.xls"));
  QFile f(fake);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  EXPECT_FALSE(xls::ReadSheet(fake, QStringLiteral("sheet1"), &rows, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(xls::ReadSheet(dir.filePath(QStringLiteral("none.xls")), QStringLiteral("sheet1"), &rows, &error));
}

QString hostile(const char* name) { return TempHome::sourceDir() + QStringLiteral("/tests/platform/xls/hostile/") + QString::fromLatin1(name); }

// Workbooks made to harm FreeXL, read as the programs read them: each is
// refused with a reason, within the reader's limits, and this process
// (which would have crashed or taken gigabytes) goes on.
TEST(XlsSheet, HostileWorkbooksAreRefusedAndTheCallerStaysUp) {
  struct Case {
    const char* file;
    const char* what;
  } cases[] = {
      {"huge-dimensions.xls", "5.6 KB whose seven sheets claim 65536 x 256 cells each: gigabytes and minutes in FreeXL"},
      {"overread.xls", "makes FreeXL read past its buffers (AddressSanitizer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QFile::exists(hostile(c.file))) << c.file;
    QList<QStringList> rows{{"old"}};
    QString error;
    // Whatever the reader does with it, the caller comes back (a reader that
    // never finishes is stopped at the timeout, shown below with a pipe).
    EXPECT_FALSE(xls::ReadSheet(hostile(c.file), QStringLiteral("sheet1"), &rows, &error));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(error.isEmpty());
  }
}

// FreeXL allocates every cell each worksheet claims as it opens a workbook:
// the reader counts the claims from the file first, so a workbook claiming
// gigabytes is refused at once, by its size, however busy the machine is
// (before, FreeXL spent seconds of processor time allocating, and a loaded
// machine could take it past the wall-clock timeout).
TEST(XlsSheet, ClaimedCellsAreCountedBeforeFreeXLOpensTheWorkbook) {
  QTemporaryDir dir;
  const QString small = dir.filePath(QStringLiteral("small.xls"));
  ASSERT_TRUE(makeWorkbook(small, QStringLiteral("Sheet1"))) << "python3-xlwt is needed";
  // 300 rows of 12 numbers: a workbook stream past 4 KB, read through the
  // file's sector table instead of its mini stream.
  const QString larger = dir.filePath(QStringLiteral("larger.xls"));
  QProcess p;
  p.start(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('A')\n"
                      "[ws.write(r, c, r * c + 0.5) for r in range(300) for c in range(12)]\nwb.save(sys.argv[1])\n"),
       larger});
  ASSERT_TRUE(p.waitForFinished(-1) && p.exitCode() == 0);
  auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray smallBytes = bytes(small), largerBytes = bytes(larger);
  ASSERT_GT(largerBytes.size(), 8192);
  struct Case {
    const char* what;
    QByteArray file;
    qint64 cells;
  } cases[] = {
      {"3 rows of 5 columns and an empty sheet", smallBytes, 15},
      {"300 rows of 12 columns", largerBytes, 3600},
      {"seven sheets of 65536 x 256", bytes(hostile("huge-dimensions.xls")), 7LL * 65536 * 256},
      {"a text file", QByteArray("ZK1,A1\n").repeated(200), -1},
      {"the larger workbook cut in half", largerBytes.left(largerBytes.size() / 2), xls::kDamagedCompoundFile},
      {"nothing", QByteArray(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xls::ClaimedWorkbookCells(c.file), c.cells);
  }
  // Every cut of a real workbook is counted, damaged or left to FreeXL, never a crash.
  for (qsizetype n = 0; n < smallBytes.size(); n += 61) EXPECT_GE(xls::ClaimedWorkbookCells(smallBytes.left(n)), -2);

  // The reader refuses the gigabyte claims by their size, not as a damaged file.
  QList<QStringList> rows{{"old"}};
  QString error;
  EXPECT_FALSE(xls::ReadSheet(hostile("huge-dimensions.xls"), QStringLiteral("sheet1"), &rows, &error));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("工作簿过大: 其中各工作表声明的单元格读取需要的内存超过512 MB的限制")))
      << error.toStdString();
}

// A compound file laid out by hand so that the tests below can damage it:
// the header, then the sector table, the directory (the root entry and
// "Workbook") and the workbook stream, in sectors of 512 or 4096 bytes.
class HandMadeCompound {
 public:
  static constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatMark = 0xFFFFFFFD;

  HandMadeCompound(const QByteArray& workbook, int sector = 512) : m_sector(sector) {
    const quint32 perSector = quint32(sector / 4);
    m_streamCount = quint32((workbook.size() + sector - 1) / sector);
    while (m_fatCount * perSector < m_fatCount + 1 + m_streamCount) ++m_fatCount;
    m_directory = m_fatCount;
    m_streamFirst = m_directory + 1;
    bytes = QByteArray(sector * qsizetype(1 + m_streamFirst + m_streamCount), '\0');
    std::memcpy(bytes.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    setU16(0x18, 0x3E);
    setU16(0x1A, sector == 512 ? 3 : 4);
    setU16(0x1C, 0xFFFE);
    setU16(0x1E, sector == 512 ? 9 : 12);
    setU16(0x20, 6);
    setU32(0x2C, m_fatCount);
    setU32(0x30, m_directory);
    setU32(0x38, 4096);
    setU32(0x3C, kEnd);
    setU32(0x44, kEnd);
    for (quint32 i = 0; i < 109; ++i) setU32(0x4C + 4 * i, i < m_fatCount ? i : kFree);
    for (quint32 s = 0; s < m_fatCount * perSector; ++s) setFat(s, kFree);
    for (quint32 s = 0; s < m_fatCount; ++s) setFat(s, kFatMark);
    setFat(m_directory, kEnd);
    for (quint32 k = 0; k < m_streamCount; ++k)
      setFat(m_streamFirst + k, k + 1 < m_streamCount ? m_streamFirst + k + 1 : kEnd);
    entry(0, u"Root Entry", 5, kEnd, 0);
    entry(1, u"Workbook", 2, m_streamFirst, quint32(workbook.size()));
    bytes.replace(offsetOf(m_streamFirst), workbook.size(), workbook);
  }

  qsizetype offsetOf(quint32 s) const { return (qsizetype(s) + 1) * m_sector; }
  void setU16(qsizetype at, quint16 v) {
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
  }
  void setU32(qsizetype at, quint32 v) {
    setU16(at, quint16(v & 0xFFFF));
    setU16(at + 2, quint16(v >> 16));
  }
  void setFat(quint32 s, quint32 next) {
    const quint32 perSector = quint32(m_sector / 4);
    setU32(offsetOf(s / perSector) + 4 * (s % perSector), next);
  }
  void entry(int i, const char16_t* name, char type, quint32 start, quint32 size) {
    const qsizetype at = offsetOf(m_directory) + 128 * i;
    const QString n = QString::fromUtf16(name);
    for (int k = 0; k < n.size(); ++k) setU16(at + 2 * k, n.at(k).unicode());
    setU16(at + 0x40, quint16(2 * (n.size() + 1)));
    bytes[at + 0x42] = type;
    setU32(at + 0x74, start);
    setU32(at + 0x78, size);
  }
  // A sector added at the end of the file; its number.
  quint32 appendSector(const QByteArray& content) {
    bytes += content.leftJustified(m_sector, '\0', true);
    return quint32(bytes.size() / m_sector - 2);
  }

  QByteArray bytes;
  int m_sector;
  quint32 m_fatCount = 1, m_directory = 0, m_streamFirst = 0, m_streamCount = 0;
};

// A workbook stream of DIMENSIONS records (BIFF8), padded past the mini
// stream's 4 KB by one record of another kind.
QByteArray dimensionsStream(const QList<QPair<quint32, quint16>>& sheets) {
  QByteArray out;
  auto u16 = [&out](quint16 v) { out += char(v & 0xFF), out += char(v >> 8); };
  auto u32 = [&u16](quint32 v) { u16(quint16(v & 0xFFFF)), u16(quint16(v >> 16)); };
  for (const auto& [rows, columns] : sheets) {
    u16(0x0200), u16(14), u32(0), u32(rows), u16(0), u16(columns), u16(0);
  }
  if (out.size() < 4200) {
    const quint16 filler = quint16(4200 - out.size());
    u16(0x0001), u16(filler);
    out += QByteArray(filler, '\0');
  }
  return out;
}

// Compound files made to send the pre-reader round without end or to
// allocate without bound: each is damaged and said so at once, never taken
// for a big workbook; a sum of claims past 2^63 is held at the largest count.
TEST(XlsSheet, CraftedCompoundFilesAreBoundedAndCalledDamaged) {
  const QByteArray book = dimensionsStream({{100, 10}, {30, 2}});
  const HandMadeCompound sound(book);

  HandMadeCompound selfDifat(book);  // its list of sector-table sectors points at itself
  const quint32 difat = selfDifat.appendSector(QByteArray(508, '\xFF'));
  selfDifat.setU32(selfDifat.offsetOf(difat) + 508, difat);
  selfDifat.setU32(0x44, difat);
  selfDifat.setU32(0x48, 0xFFFFFFFF);

  HandMadeCompound repeatedFat(book, 4096);  // the header names the sector table's sector 109 times
  for (int i = 0; i < 109; ++i) repeatedFat.setU32(0x4C + 4 * i, 0);

  HandMadeCompound looping(book);  // the stream's third sector leads back to its first
  looping.setFat(looping.m_streamFirst + 2, looping.m_streamFirst);

  HandMadeCompound leaving(book);  // the stream's chain runs past the end of the file
  leaving.setFat(leaving.m_streamFirst, 100'000);

  HandMadeCompound shortChain(book);  // the directory says more bytes than the chain holds
  shortChain.setU32(shortChain.offsetOf(shortChain.m_directory) + 128 + 0x78, quint32(book.size() + 2048));

  QList<QPair<quint32, quint16>> greedy;
  for (int i = 0; i < 40'000; ++i) greedy.append({0xFFFFFFFF, 0xFFFF});
  const HandMadeCompound overflowing(dimensionsStream(greedy));

  struct Case {
    const char* what;
    QByteArray file;
    qint64 cells;
  } cases[] = {
      {"a sound file of 100 x 10 and 30 x 2", sound.bytes, 1060},
      {"a sound file of 4096-byte sectors", HandMadeCompound(book, 4096).bytes, 1060},
      {"a self-pointing DIFAT sector counted 2^32 - 1 times", selfDifat.bytes, xls::kDamagedCompoundFile},
      {"one sector-table sector named 109 times", repeatedFat.bytes, xls::kDamagedCompoundFile},
      {"a stream chain that loops", looping.bytes, xls::kDamagedCompoundFile},
      {"a stream chain that leaves the file", leaving.bytes, xls::kDamagedCompoundFile},
      {"a stream longer than its chain", shortChain.bytes, xls::kDamagedCompoundFile},
      {"40,000 claims of 2^32 - 1 rows by 65,535 columns", overflowing.bytes, std::numeric_limits<qint64>::max()},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xls::ClaimedWorkbookCells(c.file), c.cells);
  }

  // Read as the programs read them: the damaged files are called damaged
  // (the self-pointing one used to run until the processor-time limit and
  // was then called too big), the greedy one too big.
  struct Read {
    const char* what;
    QByteArray file;
    const char* said;
  } reads[] = {
      {"self-pointing DIFAT", selfDifat.bytes, "不是可读的Excel(.xls)工作簿: 文件已损坏,其扇区链循环、重复或超出文件"},
      {"repeated sector-table sector", repeatedFat.bytes, "文件已损坏"},
      {"overflowing claims", overflowing.bytes, "工作簿过大: 其中各工作表声明的单元格读取需要的内存超过512 MB的限制"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.what);
    const QString path = dir.filePath(QString::fromLatin1(r.what) + QStringLiteral(".xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(r.file) == r.file.size());
    f.close();
    QList<QStringList> rows;
    int columns = 0;
    const quint32 refusal =
        xls::ReadSheetWithFreeXL(path, QStringLiteral("sheet1"), 4'000'000, &rows, &columns, 512LL << 20);
    EXPECT_EQ(refusal, QString::fromUtf8(r.said).contains(QStringLiteral("损坏")) ? quint32(xls::kWorkbookDamaged)
                                                                                 : quint32(xls::kWorkbookTooLarge));
    QString error;
    EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(r.said))) << error.toStdString();
  }
}

// The reader program blocked on a named pipe (the test holds its writing
// end), then ended by `signal` from outside; the refusal ReadSheet gives.
QString refusalAfterSignal(int signal) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("held.xls"));
  if (mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0) return QStringLiteral("no pipe");
  QString error;
  std::thread reading([&] {
    QList<QStringList> rows;
    xls::ReadLimits limits;
    limits.timeoutMilliseconds = 0;  // only the signal ends it
    xls::ReadSheet(pipe, QStringLiteral("sheet1"), &rows, &error, limits);
    // A reader that ended without ever opening the pipe would leave the
    // writer's open below waiting for ever: a reading end opened here lets it
    // return, and the test fails naming that no reader was found.
    const int release = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
  });
  // Opening the writing end waits until the reader has opened the pipe.
  const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
  const QString target = QFileInfo(pipe).canonicalFilePath();
  pid_t reader = 0;
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    if (pid.toInt() <= 0 || pid.toInt() == getpid()) continue;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
      if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target) reader = pid.toInt();
  }
  if (reader > 0) ::kill(reader, signal);
  ::close(writer);
  reading.join();
  return reader > 0 ? error : QStringLiteral("no reader found");
}

// Only the reader's own processor-time limit (SIGXCPU) makes a worksheet
// "too big"; a reader killed from outside or crashing is a failed reading
// that names the signal.
TEST(XlsSheet, AReaderEndedByASignalIsNamedByItsSignal) {
  struct Case {
    int signal;
    const char* said;
    bool tooBig;
  } cases[] = {
      {SIGXCPU, "工作表sheet1过大: 读取超过10秒的处理器时间限制,已中止", true},
      {SIGKILL, "读取Excel工作簿失败: 读取程序peda-xlsread被信号SIGKILL终止", false},
      {SIGTERM, "读取Excel工作簿失败: 读取程序peda-xlsread被信号SIGTERM终止", false},
      {SIGSEGV, "不是可读的Excel(.xls)工作簿,读取时出错已中止(文件可能已损坏,读取程序因信号SIGSEGV终止)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const QString error = refusalAfterSignal(c.signal);
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << error.toStdString();
    EXPECT_EQ(error.contains(QStringLiteral("过大")), c.tooBig) << error.toStdString();
  }
}

// Each limit is met for certain, whatever the load of the machine: a reader
// that cannot finish (its "workbook" is a named pipe nobody writes to, so
// opening it blocks) is killed at the timeout; a reader given no room fails;
// a sheet with more cells than allowed is refused by the cell cap.
TEST(XlsSheet, TheReaderIsHeldToItsTimeAndMemory) {
  QTemporaryDir dir;
  QList<QStringList> rows;
  QString error;
  const QString pipe = dir.filePath(QStringLiteral("never.xls"));
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  xls::ReadLimits slow;
  slow.timeoutMilliseconds = 1500;
  // The refusal names the timeout: the reader never finished, it was stopped.
  EXPECT_FALSE(xls::ReadSheet(pipe, QStringLiteral("sheet1"), &rows, &error, slow));
  EXPECT_TRUE(error.contains(QStringLiteral("超过1.5秒仍未完成"))) << error.toStdString();

  const QString path = dir.filePath(QStringLiteral("small.xls"));
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("Sheet1")));
  // Memory and cells alone are under test below: no time limit to meet.
  xls::ReadLimits cramped = untimed();
  cramped.memoryMegabytes = 8;  // not even room to load the program
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, cramped));
  EXPECT_FALSE(error.isEmpty());
  xls::ReadLimits fewCells = untimed();
  fewCells.maxCells = 10;
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, fewCells));
  EXPECT_TRUE(error.contains(QStringLiteral("工作表sheet1过大: 超过10个单元格的限制"))) << error.toStdString();
}

// A valid workbook whose cells need more memory than the reader may take is
// named too big, with the limit, not called damaged. (Scaled down: 10,000
// rows of 20 texts of 200 characters against a limit a little above what
// the reader needs to start.)
TEST(XlsSheet, AWorkbookTooBigForTheMemoryLimitIsNamedTooBig) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.xls"));
  static const char* script = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Sheet1")
texts = [("%02d" % i) * 100 for i in range(20)]
for r in range(10000):
    for c in range(20):
        ws.write(r, c, texts[(r + c) % 20])
wb.save(sys.argv[1])
)PY";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  ASSERT_TRUE(p.waitForFinished(-1) && p.exitCode() == 0) << "python3-xlwt is needed";

  // Only memory is under test here: no wall-clock or processor-time limit,
  // so the outcome is the same on a busy machine as on an idle one.
  auto memoryOnly = [](int megabytes) {
    xls::ReadLimits l = untimed();
    if (megabytes > 0) l.memoryMegabytes = megabytes;
    return l;
  };
  QList<QStringList> rows;
  QString error;
  ASSERT_TRUE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, memoryOnly(0))) << error.toStdString();
  ASSERT_EQ(rows.size(), 10000);
  EXPECT_EQ(rows[9999][19], QStringLiteral("18").repeated(100));

  // The least memory in which the reader reads a small workbook, found in
  // steps; 48 MB above it is no room for 200,000 texts of 200 characters.
  const QString small = dir.filePath(QStringLiteral("small.xls"));
  ASSERT_TRUE(makeWorkbook(small, QStringLiteral("Sheet1")));
  int start = 16;
  while (start < 1024 && !xls::ReadSheet(small, QStringLiteral("sheet1"), &rows, &error, memoryOnly(start)))
    start += 16;
  ASSERT_LT(start, 1024) << error.toStdString();
  const xls::ReadLimits tight = memoryOnly(start + 48);
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, tight));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("工作表sheet1过大: 读取需要的内存超过%1 MB的限制").arg(tight.memoryMegabytes)))
      << error.toStdString();
}

// What the reader program hands back is believed only when whole.
TEST(XlsReply, OnlyWholeRepliesAreBelieved) {
  const QList<QStringList> rows = {{QStringLiteral("孔号"), QString(), QStringLiteral("密度")}, {"ZK1", "A1", "1.9"}};
  const QByteArray reply = xls::EncodeRows(rows, 3);
  QList<QStringList> out;
  quint32 refusal = 9;
  ASSERT_TRUE(xls::DecodeReply(reply, 100, &out, &refusal));
  EXPECT_EQ(out, rows);
  EXPECT_EQ(refusal, 0u);
  ASSERT_TRUE(xls::DecodeReply(xls::EncodeRefusal(xls::kNoSuchSheet), 100, &out, &refusal));
  EXPECT_EQ(refusal, quint32(xls::kNoSuchSheet));
  EXPECT_TRUE(out.isEmpty());

  for (qsizetype n = 0; n < reply.size(); ++n) EXPECT_FALSE(xls::DecodeReply(reply.left(n), 100, &out, &refusal)) << n;
  EXPECT_FALSE(xls::DecodeReply(reply + "x", 100, &out, &refusal));
  EXPECT_FALSE(xls::DecodeReply(reply, 5, &out, &refusal));  // more cells than allowed
  QByteArray huge = reply;
  huge[5] = '\xFF';  // rows: 2 becomes 255
  EXPECT_FALSE(xls::DecodeReply(huge, 1'000'000, &out, &refusal));
  // Counts whose product passes 2^63 (found by fuzzing).
  QByteArray overflow = reply;
  overflow.replace(5, 8, QByteArray::fromHex("028E6BEA" "0AEAEAEA"));
  EXPECT_FALSE(xls::DecodeReply(overflow, std::numeric_limits<qint64>::max(), &out, &refusal));
  // Four billion rows of no columns would be no bytes at all (found by fuzzing).
  QByteArray noColumns = QByteArray("PXLSR\xFF\xFF\xFF\xFF\0\0\0\0END.", 17);
  EXPECT_FALSE(xls::DecodeReply(noColumns, 100, &out, &refusal));
  ASSERT_TRUE(xls::DecodeReply(xls::EncodeRows({{}, {}}, 0), 100, &out, &refusal));
  EXPECT_TRUE(out.isEmpty());
  QByteArray longCell = reply;
  longCell[13] = '\x7F';  // the first cell claims more bytes than follow
  EXPECT_FALSE(xls::DecodeReply(longCell, 100, &out, &refusal));
  EXPECT_FALSE(xls::DecodeReply(QByteArray("PXLSE\x08\x00\x00\x00END.", 13), 100, &out, &refusal));  // no such refusal
  EXPECT_TRUE(out.isEmpty());
}

}  // namespace

