#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <limits>

#include <sys/stat.h>

#include "platform/xls/XlsDimensions.h"
#include "platform/xls/XlsReply.h"
#include "platform/xls/XlsSheet.h"
#include "support/TempHome.h"

namespace {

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
  p.start(QStringLiteral("/usr/bin/python3"),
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
      {"the larger workbook cut in half", largerBytes.left(largerBytes.size() / 2), -1},
      {"nothing", QByteArray(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xls::ClaimedWorkbookCells(c.file), c.cells);
  }
  // Every cut of a real workbook is either counted or left to FreeXL, never a crash.
  for (qsizetype n = 0; n < smallBytes.size(); n += 61) xls::ClaimedWorkbookCells(smallBytes.left(n));

  // The reader refuses the gigabyte claims by their size, not as a damaged file.
  QList<QStringList> rows{{"old"}};
  QString error;
  EXPECT_FALSE(xls::ReadSheet(hostile("huge-dimensions.xls"), QStringLiteral("sheet1"), &rows, &error));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("工作簿过大: 其中各工作表声明的单元格读取需要的内存超过512 MB的限制")))
      << error.toStdString();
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
  xls::ReadLimits cramped;
  cramped.memoryMegabytes = 8;  // not even room to load the program
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error, cramped));
  EXPECT_FALSE(error.isEmpty());
  xls::ReadLimits fewCells;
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
    xls::ReadLimits l;
    l.timeoutMilliseconds = 0;
    l.cpuSeconds = 0;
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
  while (start < 1024 && !xls::ReadSheet(small, QStringLiteral("sheet1"), &rows, &error, memoryOnly(start))) start += 16;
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
  EXPECT_FALSE(xls::DecodeReply(QByteArray("PXLSE\x07\x00\x00\x00END.", 13), 100, &out, &refusal));
  EXPECT_TRUE(out.isEmpty());
}

}  // namespace

