#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mero/app/ExcelExport.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/grid/GridSoilTable.h"
#include "platform/xlsx/XlsxSheet.h"
#include "support/CutMedium.h"
#include "support/TempHome.h"
#include "XlsxReadBack.h"

namespace {

using xlsxreadback::ReadWorkbook;

QString runsText(const QVector<xlsx::Run>& runs) {
  QStringList parts;
  for (const xlsx::Run& r : runs)
    parts << QStringLiteral("%1:%2").arg(r.script == xlsx::Script::Normal ? "n" : r.script == xlsx::Script::Subscript ? "s" : "u",
                                         r.text);
  return parts.join(QLatin1Char(' '));
}

// Rows of a CSV text: fields at commas, quoted fields with their commas,
// quotes and line feeds.
QList<QStringList> parseCsv(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (quoted) {
      if (ch == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) field += text.at(++i);
      else if (ch == QLatin1Char('"')) quoted = false;
      else field += ch;
    } else if (ch == QLatin1Char('"')) {
      quoted = true;
    } else if (ch == QLatin1Char(',')) {
      row << field;
      field.clear();
    } else if (ch == QLatin1Char('\n')) {
      row << field;
      rows << row;
      row.clear();
      field.clear();
    } else if (ch != QLatin1Char('\r')) {
      field += ch;
    }
  }
  if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
  return rows;
}

// A result table as the generators leave it: the letter row and the number
// column fixed, a title merged from the first cell, a two-row header with
// rich texts, and body rows.
struct Fixture {
  CGridModel g{6, 5, 1, 1};
  Fixture() {
    g.SetItemText(1, 1, QStringLiteral("含水率试验成果表"));
    g.MergeCells(1, 1, 1, 4);
    g.SetItemText(2, 1, QStringLiteral("土样\r\n编号"));
    g.MergeCells(2, 1, 3, 1);
    g.SetItemText(2, 2, QStringLiteral("!γ$d"));
    g.SetItemText(2, 3, QStringLiteral("m@2"));
    g.SetItemText(2, 4, QStringLiteral("H$2!O 平均值"));
    g.MergeCells(2, 4, 3, 4);
    g.SetItemText(3, 2, QStringLiteral("(g/cm@3!)"));
    g.SetItemText(3, 3, QStringLiteral("a|b!c"));
    g.SetItemText(4, 1, QStringLiteral("ZK1-1"));
    g.SetItemText(4, 2, QStringLiteral("1.62"));
    g.SetItemText(4, 3, QStringLiteral("=A1"));  // a cell text, not a formula
    g.SetItemText(5, 1, QStringLiteral("粉质黏土，可塑状态"));
    g.SetItemText(0, 1, QStringLiteral("A"));  // the fixed row is not exported
    g.SetItemText(4, 0, QStringLiteral("4"));  // nor the fixed column
  }
};

}  // namespace

TEST(ExcelExport, CellTextsBecomeRunsAsTheTableBuildersMarkThem) {
  const struct {
    const char* text;
    const char* runs;
  } cases[] = {
      {"abc", "n:abc"},
      {"a|b!c", "n:abc"},                        // no '$' or '@': markers removed
      {"a\r\nb", "n:a\nb"},                      // CR removed, the line feed stays
      {"H$2$O", "n:H s:2 s:O"},                  // a lowered run lasts to the next marker
      {"H$2!O", "n:H s:2 n:O"},
      {"m@2", "n:m u:2"},
      {"$x", "n: s:x"},                          // an empty normal run first
      {"!γ$d", "n:γ s:d"},
      {"!(g/cm@3!)\r\n|A", "n:(g/cm u:3 n:)\n|A"},  // '|' is text inside rich runs
      {"", "n:"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runsText(ExcelCellRuns(QString::fromUtf8(c.text))), QString::fromUtf8(c.runs)) << c.text;
  EXPECT_EQ(ExcelPlainText(ExcelCellRuns(QStringLiteral("!(g/cm@3!)"))), QStringLiteral("(g/cm3)"));

  const struct {
    const char* title;
    const char* name;
  } names[] = {{"含水率试验记录.grd", "含水率试验记录"}, {"a.b.c", "a.b"}, {"土工试验汇总表", "土工试验汇总表"}, {".x", ""}};
  for (const auto& n : names) EXPECT_EQ(ExcelDefaultName(QString::fromUtf8(n.title)), QString::fromUtf8(n.name)) << n.title;
}

TEST(ExcelExport, ANumberTextBecomesANumberCellShowingTheSameText) {
  const struct {
    const char* text;
    const char* format;  // nullptr: stays a text
    double value;
  } cases[] = {
      {"28.6", "0.0", 28.6},
      {"-1.25", "0.00", -1.25},
      {"3", "0", 3},
      {"0", "0", 0},
      {"0.075", "0.000", 0.075},
      {"123456789012345", "0", 123456789012345.0},
      {"4.373E-05", "0.000E+00", 4.373e-5},
      {"1.2e+3", "0.0e+0", 1200},
      {"6.02E23", "0.00E-00", 6.02e23},  // "E-" shows no sign before a positive exponent
      {"1E5", "0E-0", 1e5},
      {"0.000E+00", "0.000E+00", 0},
      {"28.6*", nullptr, 0},
      {"—", nullptr, 0},
      {"1.2~3.4", nullptr, 0},
      {"", nullptr, 0},
      {"-", nullptr, 0},
      {"+1", nullptr, 0},            // a number cell shows no plus
      {"1.", nullptr, 0},
      {".5", nullptr, 0},
      {"007", nullptr, 0},           // would show as 7
      {"-0.00", nullptr, 0},         // would show as 0.00
      {"43.73E-06", nullptr, 0},     // would show as 4.373E-05
      {"0.00E+05", nullptr, 0},      // would show as 0.00E+00
      {"1.0E-0", nullptr, 0},
      {"1234567890123456", nullptr, 0},  // beyond the 15 digits a number cell keeps
      {"1,234", nullptr, 0},
      {" 1", nullptr, 0},
      {"inf", nullptr, 0},
      {"1E999", nullptr, 0},
      {"１２", nullptr, 0},
  };
  for (const auto& c : cases) {
    double value = -99;
    QString format;
    const bool number = ExcelNumber(QString::fromUtf8(c.text), &value, &format);
    EXPECT_EQ(number, c.format != nullptr) << c.text;
    if (!number || !c.format) continue;
    EXPECT_EQ(format, QString::fromUtf8(c.format)) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// A number column never reaches the workbook as text: the first data cell
// of a number column that is not a number is found, by row and column.
TEST(ExcelExport, TextInANumberColumnIsFoundBeforeTheExport) {
  struct Case {
    const char* name;
    QString text;
    bool onlyNumbers;
    bool found;
  };
  const Case cases[] = {
      {"a number", QStringLiteral("1.90"), true, false},
      {"a blank", QStringLiteral(" "), true, false},
      {"a number left out of the statistics", QStringLiteral("*28.6"), true, false},
      {"a number typed twice with Enter", QStringLiteral("1.90\r\n1.90\r\n"), true, true},
      {"a word", QStringLiteral("abc"), true, true},
      {"a range where ranges are shown", QStringLiteral("3.00-3.20"), false, false},
      {"a number twice where ranges are shown", QStringLiteral("1.90\r\n1.90\r\n"), false, true},
  };
  for (const Case& c : cases) {
    CGridModel g;
    g.SetRowCount(5);
    g.SetColumnCount(4);
    g.SetFixedRowCount(1);
    g.SetFixedColumnCount(1);
    g.SetItemText(0, 2, QStringLiteral("含水率w(%)"));  // headings are no data
    g.SetItemText(1, 1, QStringLiteral("ZK1-1 text column"));
    g.SetItemText(2, 2, QStringLiteral("平均值(试样)"));     // a result row
    g.SetItemText(3, 2, c.text);
    ExcelNumberColumns numbers;
    numbers.columns = {false, false, true, true};
    numbers.dataRow = [](int row) { return row != 2; };
    numbers.onlyNumbers = c.onlyNumbers;
    int row = -1, col = -1;
    EXPECT_EQ(ExcelTextInNumberColumn(g, numbers, &row, &col), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(row, 3) << c.name;
      EXPECT_EQ(col, 2) << c.name;
    }
  }
  EXPECT_EQ(ExcelQuotedCellText(QStringLiteral("1.90\r\n1.90\r\n")), QStringLiteral("1.90(换行)1.90(换行)"));
}

TEST(ExcelExport, ColumnWidthsFollowTheWidestLine) {
  const double half = 10.0 * 96.0 / 72.0 / 2.0;
  EXPECT_EQ(xlsx::TextWidthUnits(QString(), 10.0), 0.0);
  // Two lines: the wider counts; four CJK characters are eight half widths.
  EXPECT_DOUBLE_EQ(xlsx::TextWidthUnits(QStringLiteral("ab\n含水率%"), 10.0),
                   xlsx::TextWidthUnits(QStringLiteral("含水率%"), 10.0));
  EXPECT_DOUBLE_EQ(xlsx::TextWidthUnits(QStringLiteral("含水"), 10.0), xlsx::TextWidthUnits(QStringLiteral("abcd"), 10.0));
  EXPECT_NEAR(xlsx::TextWidthUnits(QStringLiteral("1234567890"), 10.0), (10 * half + 6.0) / 7.0, 0.011);
  EXPECT_GT(xlsx::TextWidthUnits(QStringLiteral("abcd"), 12.0), xlsx::TextWidthUnits(QStringLiteral("abcd"), 10.0));
  EXPECT_EQ(xlsx::TextWidthUnits(QString(2000, QLatin1Char('x')), 10.0), 255.0);
  // A column of pixels: 7 a unit beside the padding of 5, twelfths below 12.
  EXPECT_DOUBLE_EQ(xlsx::PixelsToWidthUnits(80), 75.0 / 7.0);
  EXPECT_DOUBLE_EQ(xlsx::PixelsToWidthUnits(12), 1.0);
  EXPECT_DOUBLE_EQ(xlsx::PixelsToWidthUnits(6), 0.5);
  EXPECT_EQ(xlsx::PixelsToWidthUnits(0), 0.0);
}

TEST(ExcelExport, AWorkbookOpenedByOpenpyxlHoldsTheGridsTextsNumbersMergesAndRuns) {
  QTemporaryDir dir;
  Fixture f;
  f.g.SetColumnWidth(3, 151);  // a column of 40 mm on a screen of 96 pixels to the inch
  f.g.SetRowHeight(4, 40);
  const QString path = dir.filePath(QStringLiteral("成果.xlsx"));
  QVector<int> phases;
  ASSERT_EQ(ExportGridToExcel(f.g, path, {}, [&](int phase, int) { phases << phase; }), ExcelResult::Saved);
  EXPECT_EQ(phases.value(0), 0);
  EXPECT_TRUE(phases.contains(2));
  // Only the workbook is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("成果.xlsx")});

  const QJsonObject book = ReadWorkbook(path);
  const QJsonObject cells = book.value("cells").toObject();
  const struct {
    const char* cell;
    const char* text;
  } texts[] = {
      {"A1", "含水率试验成果表"}, {"A2", "土样\n编号"}, {"B2", "γd"}, {"C2", "m2"},   {"D2", "H2O 平均值"},
      {"B3", "(g/cm3)"},         {"C3", "abc"},       {"A4", "ZK1-1"}, {"C4", "=A1"}, {"A5", "粉质黏土，可塑状态"},
  };
  for (const auto& t : texts) {
    const QJsonObject c = cells.value(t.cell).toObject();
    EXPECT_EQ(c.value("v").toString(), QString::fromUtf8(t.text)) << t.cell;
    EXPECT_EQ(c.value("type").toString(), QStringLiteral("s")) << t.cell;
    EXPECT_EQ(c.value("fmt").toString(), QStringLiteral("@")) << t.cell;
  }
  // The body's number: a number cell showing the grid's two decimals.
  const QJsonObject number = cells.value("B4").toObject();
  EXPECT_EQ(number.value("type").toString(), QStringLiteral("n"));
  EXPECT_EQ(number.value("v").toDouble(), 1.62);
  EXPECT_EQ(number.value("fmt").toString(), QStringLiteral("0.00"));
  EXPECT_EQ(cells.size(), static_cast<qsizetype>(std::size(texts)) + 1);
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    const QJsonObject c = it.value().toObject();
    EXPECT_EQ(c.value("font").toString(), QStringLiteral("宋体")) << it.key().toStdString();
    EXPECT_EQ(c.value("size").toDouble(), 10.0) << it.key().toStdString();
    EXPECT_EQ(c.value("h").toString(), QStringLiteral("center")) << it.key().toStdString();
    EXPECT_EQ(c.value("vert").toString(), QStringLiteral("center")) << it.key().toStdString();
    EXPECT_EQ(c.value("rules").toString(), QStringLiteral("tblr")) << it.key().toStdString();  // the grid's rules
  }
  EXPECT_TRUE(cells.value("A2").toObject().value("wrap").toBool());
  EXPECT_FALSE(cells.value("A4").toObject().value("wrap").toBool());
  // The title merged from the first cell, the two-row caption.
  EXPECT_EQ(book.value("merged").toArray(), (QJsonArray{"A1:D1", "A2:A3", "D2:D3"}));

  // The runs as stored: face and size on every run, raised and lowered ones marked.
  QStringList runs;
  for (const QJsonValue& si : book.value("runs").toArray()) {
    QStringList parts;
    for (const QJsonValue& r : si.toArray()) {
      const QJsonArray a = r.toArray();
      EXPECT_EQ(a.at(2).toString(), QStringLiteral("宋体"));
      EXPECT_EQ(a.at(3).toString(), QStringLiteral("10"));
      parts << a.at(0).toString() + QLatin1Char('/') + a.at(1).toString();
    }
    runs << parts.join(QLatin1Char(' '));
  }
  runs.sort();
  EXPECT_EQ(runs, (QStringList{"(g/cm/ 3/superscript )/", "H/ 2/subscript O 平均值/", "m/ 2/superscript", "γ/ d/subscript"}));

  // Widths as the grid has them (80 pixels, 151 for the column of 40 mm);
  // the long Chinese body text widens its column; the title merged over
  // four columns widens nothing. The file stores a width as whole pixels
  // (7 a unit, with the cell padding of 5) in 1/256.
  const auto stored = [](double units) {
    const int pixels = static_cast<int>(units * 7.0 + 0.5) + 5;
    return std::floor(pixels / 7.0 * 256.0) / 256.0;
  };
  const QJsonObject widths = book.value("widths").toObject();
  EXPECT_DOUBLE_EQ(widths.value("A").toDouble(), stored(xlsx::TextWidthUnits(QStringLiteral("粉质黏土，可塑状态"), 10.0)));
  EXPECT_DOUBLE_EQ(widths.value("B").toDouble(), stored(xlsx::PixelsToWidthUnits(80)));
  EXPECT_NEAR(widths.value("C").toDouble(), 40 / 25.4 * 96 / 7, 1.0);
  EXPECT_DOUBLE_EQ(widths.value("D").toDouble(), stored(xlsx::PixelsToWidthUnits(80)));
  EXPECT_DOUBLE_EQ(widths.value("E").toDouble(9.140625), 9.140625);  // beyond the table: Excel's default
  // Rows as high as the table prints them on A4 (its rows print a little
  // shorter than on the screen), in whole pixels of 0.75 points.
  const QJsonObject heights = book.value("heights").toObject();
  const double a4 = 297.0, bands = f.g.m_nPrintHeaderMM + f.g.m_nPrintFooterMM;
  for (const auto& [row, pixels] : {std::pair{"1", 25}, std::pair{"4", 40}}) {
    const double h = heights.value(row).toDouble();
    EXPECT_NEAR(h, pixels * 0.75 * a4 / (a4 + bands), 0.75) << row;
    EXPECT_EQ(std::fmod(h, 0.75), 0.0) << row;
  }
}

TEST(ExcelExport, TheColumnLimitCountsTheFixedColumn) {
  QTemporaryDir dir;
  for (const int cols : {kExcelMaxGridColumns, kExcelMaxGridColumns + 1}) {
    CGridModel g(3, cols, 1, 1);
    g.SetItemText(1, cols - 1, QStringLiteral("末列"));
    g.SetItemText(2, 1, QStringLiteral("首列"));
    const QString path = dir.filePath(QStringLiteral("c%1.xlsx").arg(cols));
    if (cols == kExcelMaxGridColumns) {
      ASSERT_EQ(ExportGridToExcel(g, path), ExcelResult::Saved);
      const QJsonObject book = ReadWorkbook(path);
      EXPECT_EQ(book.value("maxcol").toInt(), 255);
      EXPECT_EQ(book.value("cells").toObject().value("IU1").toObject().value("v").toString(), QStringLiteral("末列"));
    } else {
      EXPECT_EQ(ExportGridToExcel(g, path), ExcelResult::TooManyColumns);
      EXPECT_FALSE(QFileInfo::exists(path));
    }
  }
}

TEST(ExcelExport, AnOldWorkbookIsReplacedOnlyByACompleteNewOne) {
  QTemporaryDir dir;
  const Fixture f;
  const QString path = dir.filePath(QStringLiteral("表.xlsx"));
  const auto writeOld = [&] {
    QFile old(path);
    old.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
  };
  const auto content = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const auto onlyTheTarget = [&] {
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("表.xlsx")});
  };
  // Replaced when it can be.
  writeOld();
  ASSERT_EQ(ExportGridToExcel(f.g, path), ExcelResult::Saved);
  EXPECT_TRUE(content().startsWith("PK"));
  EXPECT_EQ(QFileInfo(path).permissions() & QFile::ReadOwner, QFile::ReadOwner);

  // Open in a spreadsheet program (its lock file beside it): left alone.
  for (const QString& lock : {QStringLiteral(".~lock.表.xlsx#"), QStringLiteral("~$表.xlsx")}) {
    writeOld();
    QFile l(dir.filePath(lock));
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.close();
    EXPECT_EQ(ExportGridToExcel(f.g, path), ExcelResult::TargetInUse) << lock.toStdString();
    EXPECT_EQ(content(), QByteArray("old workbook"));
    QFile::remove(dir.filePath(lock));
  }

  // Targets that cannot be written: the reason, the old file untouched,
  // no scratch file left behind.
  writeOld();
  QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  QString error;
  EXPECT_EQ(ExportGridToExcel(f.g, path, {}, {}, &error), ExcelResult::CannotWrite);
  EXPECT_EQ(error, QStringLiteral("文件是只读的"));
  EXPECT_EQ(content(), QByteArray("old workbook"));
  const QString folder = dir.filePath(QStringLiteral("d.xlsx"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
  EXPECT_EQ(ExportGridToExcel(f.g, folder, {}, {}, &error), ExcelResult::CannotWrite);
  EXPECT_EQ(error, QStringLiteral("已有同名的文件夹"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inner")).isDir());
  EXPECT_EQ(ExportGridToExcel(f.g, dir.filePath(QStringLiteral("none/x.xlsx")), {}, {}, &error), ExcelResult::CannotWrite);
  EXPECT_EQ(error, QStringLiteral("文件夹不存在"));
  // A pipe (as a device) is not a file the workbook may take the place of.
  const QString pipe = dir.filePath(QStringLiteral("pipe.xlsx"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(ExportGridToExcel(f.g, pipe, {}, {}, &error), ExcelResult::CannotWrite);
  EXPECT_EQ(error, QStringLiteral("不是普通文件"));
  EXPECT_FALSE(QFileInfo(pipe).isFile());
  ASSERT_TRUE(QFile::remove(pipe));
  onlyTheTarget();
  // A folder one may not write in (an administrator may, so not checked then).
  if (geteuid() != 0) {
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(ExportGridToExcel(f.g, locked + QStringLiteral("/x.xlsx"), {}, {}, &error), ExcelResult::CannotWrite);
    EXPECT_EQ(error, QStringLiteral("没有写入权限"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The disk gives out while the workbook is written (here: the largest
  // file the process may write is a few kilobytes).
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 3000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ExcelResult r = ExportGridToExcel(f.g, path, {}, {}, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(r, ExcelResult::CannotWrite);
    EXPECT_EQ(error, QStringLiteral("文件超出了系统允许的大小"));
  }
  EXPECT_EQ(content(), QByteArray("old workbook"));
  onlyTheTarget();

  const struct {
    int error;
    const char* reason;
  } reasons[] = {{ENOSPC, "磁盘空间不足"},
                 {EACCES, "没有写入权限"},
                 {EROFS, "文件所在的磁盘是只读的"},
                 {ENOENT, "文件夹不存在"},
                 {EISDIR, "已有同名的文件夹"},
                 {EIO, "磁盘读写出错(I/O错误)"},
                 {0, "原因不明"},
                 // Any other by its number, never in the system's English.
                 {EXDEV, "系统错误号 18"}};
  for (const auto& r : reasons) EXPECT_EQ(ExcelWriteFailureReason(r.error), QString::fromUtf8(r.reason)) << r.error;
}

// The library writes the sheet to a scratch file of its own before it packs
// the workbook. A limit the packed workbook stays below but the sheet does
// not (a full scratch folder does the same) cut the sheet without a word, and
// a sync that fails left the new workbook in place: both are refused with
// the reason, the old workbook kept.
TEST(ExcelExport, AWorkbookTheMediumCutsShortIsNotPutInPlace) {
  constexpr qint64 kLimit = 128 * 1024;
  CGridModel g(2001, 11, 1, 1);
  for (int r = 1; r < g.GetRowCount(); ++r)
    for (int c = 1; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, QStringLiteral("ZK1"));
  QTemporaryDir dir;
  const QString free = dir.filePath(QStringLiteral("free.xlsx"));
  ASSERT_EQ(ExportGridToExcel(g, free), ExcelResult::Saved);
  ASSERT_LT(QFileInfo(free).size(), kLimit);  // the packed workbook fits under the limit
  cutmedium::Writer workbook{"workbook",
                             [&](const QString& path, QString* told) {
                               return ExportGridToExcel(g, path, {}, {}, told) == ExcelResult::Saved;
                             },
                             true};
  workbook.fileName = "表.xlsx";
  workbook.sizeLimit = kLimit;
  cutmedium::ExpectEveryWriterKeepsTheOldFile({workbook});
}

// An export killed half-way leaves its scratch file beside the target; the
// next export of the same target removes it, and leaves alone a scratch file
// that another export is still writing (it holds the file's lock).
TEST(ExcelExport, TheNextExportRemovesTheScratchFileOfAKilledOne) {
  QTemporaryDir dir;
  const Fixture f;
  const QString path = dir.filePath(QStringLiteral("表.xlsx"));
  ASSERT_EQ(ExportGridToExcel(f.g, path), ExcelResult::Saved);
  const auto scratchFiles = [&] {
    QStringList out;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
      if (name.startsWith(QStringLiteral(".表.xlsx."))) out << name;
    return out;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed at the first word of progress after the scratch file is made.
    ExportGridToExcel(f.g, path, {}, [](int phase, int) {
      if (phase > 0) raise(SIGKILL);
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const QStringList left = scratchFiles();
  ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(QFile(path).open(QIODevice::ReadOnly));  // the workbook is still the old one

  // Another export of the same target writing meanwhile, and a file of another target.
  const QString busy = dir.filePath(QStringLiteral(".表.xlsx.Busy01"));
  const QString other = dir.filePath(QStringLiteral(".表2.xlsx.Abc123"));
  for (const QString& p : {busy, other}) {
    QFile file(p);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_EQ(ExportGridToExcel(f.g, path), ExcelResult::Saved);
  EXPECT_EQ(scratchFiles(), QStringList{QStringLiteral(".表.xlsx.Busy01")});
  EXPECT_TRUE(QFileInfo::exists(other));
  ::close(held);
}

TEST(ExcelExport, TheDefaultFolderIsTheProjectsResultFolder) {
  TempHome home;
  QString folder;
  ASSERT_TRUE(ExcelOutputFolder(QStringLiteral("2026/017"), &folder));
  EXPECT_EQ(folder, home.file(QStringLiteral("Output/2026_017/成果表格/")));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  ASSERT_TRUE(ExcelOutputFolder(QString(), &folder));
  EXPECT_EQ(folder, home.file(QStringLiteral("Output/成果表格/")));
  // A level that cannot be made (a file stands in its place): no folder.
  QFile blocker(home.file(QStringLiteral("Output/X1")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(ExcelOutputFolder(QStringLiteral("X1"), &folder));
}

TEST(ExcelExport, LibreOfficeReadsTheWorkbook) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  QTemporaryDir dir;
  const Fixture f;
  const QString path = dir.filePath(QStringLiteral("book.xlsx"));
  ASSERT_EQ(ExportGridToExcel(f.g, path), ExcelResult::Saved);
  QProcess p;
  p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"), dir.path(), path});
  ASSERT_TRUE(p.waitForFinished(-1)) << "LibreOffice did not finish";
  QFile csv(dir.filePath(QStringLiteral("book.csv")));
  if (!csv.open(QIODevice::ReadOnly)) {
    // soffice without its spreadsheet component cannot open workbooks.
    if (p.readAllStandardError().contains("no export filter")) GTEST_SKIP() << "LibreOffice Calc is not installed";
    FAIL() << "no CSV: " << p.readAllStandardOutput().toStdString();
  }
  const QList<QStringList> rows = parseCsv(QString::fromUtf8(csv.readAll()));
  const QList<QStringList> expected = {
      {"含水率试验成果表", "", "", ""},
      {"土样\n编号", "γd", "m2", "H2O 平均值"},
      {"", "(g/cm3)", "abc", ""},
      {"ZK1-1", "1.62", "=A1", ""},  // a number cell, then a text cell that is no formula
      {"粉质黏土，可塑状态", "", "", ""},
  };
  EXPECT_EQ(rows, expected);

  // The runs as LibreOffice reads them: its flat document names each run's
  // style, and the style's text position is negative for a subscript and
  // positive for a superscript.
  QProcess flat;
  flat.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fods"),
                       QStringLiteral("--outdir"), dir.path(), path});
  ASSERT_TRUE(flat.waitForFinished(-1));
  QFile fods(dir.filePath(QStringLiteral("book.fods")));
  ASSERT_TRUE(fods.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(fods.readAll());
  QHash<QString, QString> position;
  static const QRegularExpression styleRe(
      QStringLiteral("<style:style style:name=\"(T\\d+)\" style:family=\"text\">.*?text-position=\"(-?\\d+)%.*?</style:style>"),
      QRegularExpression::DotMatchesEverythingOption);
  for (auto it = styleRe.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    const int offset = m.captured(2).toInt();
    position.insert(m.captured(1), offset < 0 ? QStringLiteral("sub") : offset > 0 ? QStringLiteral("super") : QString());
  }
  QStringList runs;
  static const QRegularExpression paragraphRe(QStringLiteral("<text:p>((?:<text:span [^>]*>[^<]*</text:span>)+)</text:p>"));
  static const QRegularExpression spanRe(QStringLiteral("<text:span text:style-name=\"(T\\d+)\">([^<]*)</text:span>"));
  for (auto p = paragraphRe.globalMatch(xml); p.hasNext();) {
    QStringList parts;
    for (auto sp = spanRe.globalMatch(p.next().captured(1)); sp.hasNext();) {
      const auto m = sp.next();
      parts << m.captured(2) + QLatin1Char('/') + position.value(m.captured(1));
    }
    runs << parts.join(QLatin1Char(' '));
  }
  runs.sort();
  EXPECT_EQ(runs, (QStringList{"(g/cm/ 3/super )/", "H/ 2/sub O 平均值/", "m/ 2/super", "γ/ d/sub"}));
}

TEST(ExcelExport, TextThatXmlCannotHoldIsReplacedAndTheWorkbookStaysWellFormed) {
  const struct {
    QString text;
    QString safe;
  } cases[] = {
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QString(QChar(0xFFFF)), QString(QChar(0xFFFD))},
      {QString::fromUtf16(u"a\0b", 3), QString::fromUtf16(u"a\uFFFDb")},
      {QStringLiteral("a\x01\x0B\tb\r\n"), QString::fromUtf16(u"a\uFFFD\uFFFD\tb\r\n")},
      {QString(QChar(0xD800)) + QLatin1Char('x'), QString(QChar(0xFFFD)) + QLatin1Char('x')},  // a lone surrogate
      {QString::fromUtf16(u"\U0001F600\uFFFE"), QString::fromUtf16(u"\U0001F600\uFFFD")},      // a pair stays
  };
  for (const auto& c : cases) EXPECT_EQ(xlsx::XmlSafeText(c.text), c.safe) << c.text.toStdString();

  QTemporaryDir dir;
  CGridModel g(4, 4, 1, 1);
  g.SetItemText(1, 1, QStringLiteral("x") + QChar(0xFFFF) + QStringLiteral("y"));
  g.SetItemText(1, 2, QString::fromUtf16(u"a\0b", 3));
  g.SetItemText(2, 1, QString::fromUtf16(u"H$2\uFFFF!O"));
  g.SetItemText(2, 2, QString::fromUtf16(u"c\x02" "d"));
  ExcelPageSetup page;
  page.title = QStringLiteral("表") + QChar(0xFFFF);
  page.options.strProjectName = QString::fromUtf16(u"工程\0名", 4);
  const QString path = dir.filePath(QStringLiteral("x.xlsx"));
  ASSERT_EQ(ExportGridToExcel(g, path, page), ExcelResult::Saved);
  const QJsonObject book = ReadWorkbook(path);
  EXPECT_TRUE(book.value("bad").toObject().isEmpty()) << QJsonDocument(book.value("bad").toObject()).toJson().toStdString();
  const QJsonObject cells = book.value("cells").toObject();
  EXPECT_EQ(cells.value("A1").toObject().value("v").toString(), QString::fromUtf16(u"x\uFFFDy"));
  EXPECT_EQ(cells.value("B1").toObject().value("v").toString(), QString::fromUtf16(u"a\uFFFDb"));
  EXPECT_EQ(cells.value("A2").toObject().value("v").toString(), QString::fromUtf16(u"H2\uFFFDO"));
  EXPECT_EQ(cells.value("B2").toObject().value("v").toString(), QString::fromUtf16(u"c\uFFFDd"));
  const QJsonObject p = book.value("page").toObject();
  EXPECT_TRUE(p.value("oddHeader").toString().contains(QString::fromUtf16(u"表\uFFFD"))) << p.value("oddHeader").toString().toStdString();
  EXPECT_TRUE(p.value("oddHeader").toString().contains(QString::fromUtf16(u"工程\uFFFD名")));
}

TEST(ExcelExport, HeaderAndFooterCarryWhatTheTablePrintsInItsBands) {
  ExcelPageSetup page;
  page.title = QStringLiteral("土工试验成果汇总表");
  page.headerFace = QStringLiteral("宋体");
  page.options.strProjectNo = QStringLiteral("2026-031");
  page.options.strProjectName = QStringLiteral("城西污水处理厂 & 泵站");
  EXPECT_EQ(ExcelHeaderText(page),
            QStringLiteral("&L&\"宋体,Regular\"&11\n\n工程编号:2026-031    工程名称:城西污水处理厂 && 泵站"
                           "&C&\"黑体,Regular\"&18土工试验成果汇总表\n&\"宋体,Regular\"&11 "
                           "&R&\"宋体,Regular\"&11\n\n&P/&N页"));
  // Signature items at 0, 40 % and 70 % of 180 mm (510 points; a blank of
  // 11 points is 5.5 wide), the date on the right.
  const QString footer = ExcelFooterText(page, 180.0);
  const QString line = footer.section(QStringLiteral("&R"), 0, 0);
  const QString items = line.mid(line.indexOf(QStringLiteral("&11")) + 3);
  const double blank = 5.5, em = 11.0;
  const qsizetype check = items.indexOf(QStringLiteral("校核者:"));
  const qsizetype calc = items.indexOf(QStringLiteral("计算者:"));
  ASSERT_GT(check, 0);
  ASSERT_GT(calc, check);
  EXPECT_TRUE(items.startsWith(QStringLiteral("  试验者:")));
  const auto at = [&](qsizetype upTo) {
    double x = 0;
    for (qsizetype i = 0; i < upTo; ++i) x += items.at(i).unicode() >= 0x2E80 ? em : blank;
    return x;
  };
  EXPECT_NEAR(at(check), 0.4 * 180 * 72 / 25.4, blank);
  EXPECT_NEAR(at(calc), 0.7 * 180 * 72 / 25.4, blank);
  EXPECT_TRUE(footer.endsWith(QStringLiteral("&R&\"宋体,Regular\"&11年   月   日")));

  // Items switched off leave their sections; a renamed drawing number goes
  // before the page number; no title, no blank line above.
  page.options.bPrintTitle = false;
  page.options.bPrintGCBH = false;
  page.options.items[2] = QStringLiteral("图号:T-1");
  EXPECT_EQ(ExcelHeaderText(page), QStringLiteral("&L&\"宋体,Regular\"&11工程名称:城西污水处理厂 && 泵站"
                                                   "&R&\"宋体,Regular\"&11图号:T-1-&P/&N页"));
  page.options.bPrintGCMC = page.options.bPrintTH = false;
  EXPECT_EQ(ExcelHeaderText(page), QString());
  page.options.bPrintGCFZR = page.options.bPrintCheck = page.options.bPrintDate = false;
  EXPECT_EQ(ExcelFooterText(page, 180.0).count(QStringLiteral("&")), 3);  // only 计算者, at its place

  // Excel holds 255 characters: long texts are shortened, the codes stay.
  page.options.bPrintTitle = page.options.bPrintGCBH = page.options.bPrintGCMC = page.options.bPrintTH = true;
  page.options.strProjectName = QString(300, QChar(0x6C34));
  page.title = QString(200, QChar(0x8868));
  const QString longHeader = ExcelHeaderText(page);
  EXPECT_LE(longHeader.size(), 255);
  EXPECT_TRUE(longHeader.contains(QStringLiteral("&C")));
  EXPECT_TRUE(longHeader.endsWith(QStringLiteral("&P/&N页")));
}

namespace {

// The soil record table of the print tests with its print options, on a
// grid window as the table view holds it.
struct PrintedTable {
  CGridCtrl grid;
  explicit PrintedTable(int specimens) {
    soil::build(*grid.GetModel(), specimens);
    GridPrintOptions o;
    o.strProjectNo = QStringLiteral("GK-2024-017");
    o.strProjectName = QStringLiteral("滨江路住宅小区岩土工程勘察");
    grid.SetPrintOptions(o);
    grid.SetPrintHeader(9.0f, 11.0f, QStringLiteral("宋体"), QStringLiteral("宋体"),
                        QStringLiteral("含水率、密度试验记录表"));
  }
  ExcelPageSetup page(QPageLayout::Orientation orientation, QPageSize::PageSizeId size = QPageSize::A4) const {
    ExcelPageSetup p;
    p.pageSize = QPageSize(size);
    p.orientation = orientation;
    p.options = grid.GetPrintOptions();
    p.title = grid.GetPrintTitle();
    p.headerFace = grid.TextSettings().strHeaderFaceName;
    p.headerPointSize = grid.TextSettings().fHeaderPointSize;
    return p;
  }
};

}  // namespace

TEST(ExcelExport, TheSheetPrintsOnThePaperMarginsAndPagesOfTheTable) {
  QTemporaryDir dir;
  PrintedTable t(60);
  CGridModel& g = *t.grid.GetModel();
  g.m_nPrintRightMM = 12;
  g.InsertPageBreak(10);  // the table's own page end after its 8th specimen
  const ExcelPageSetup page = t.page(QPageLayout::Landscape, QPageSize::A3);
  const QString path = dir.filePath(QStringLiteral("记录.xlsx"));
  ASSERT_EQ(ExportGridToExcel(g, path, page), ExcelResult::Saved);

  const QJsonObject p = ReadWorkbook(path).value("page").toObject();
  EXPECT_EQ(p.value("orientation").toString(), QStringLiteral("landscape"));
  EXPECT_EQ(p.value("paper").toInt(), 8);  // A3
  const auto inches = [](int mm) { return mm / 25.4; };
  EXPECT_NEAR(p.value("left").toDouble(), inches(15), 1e-6);
  EXPECT_NEAR(p.value("right").toDouble(), inches(12), 1e-6);
  EXPECT_NEAR(p.value("top").toDouble(), inches(15 + 15), 1e-6);     // top margin and header band
  EXPECT_NEAR(p.value("header").toDouble(), inches(15), 1e-6);
  EXPECT_NEAR(p.value("bottom").toDouble(), inches(15 + 5), 1e-6);   // bottom margin and footer band
  EXPECT_NEAR(p.value("footer").toDouble(), inches(15), 1e-6);
  EXPECT_TRUE(p.value("fitToPage").toBool());
  EXPECT_EQ(p.value("fitToWidth").toInt(), 1);
  EXPECT_EQ(p.value("fitToHeight").toInt(), 0);
  EXPECT_EQ(p.value("titleRows").toString(), QStringLiteral("$1:$2"));  // the two heading rows
  EXPECT_EQ(p.value("oddHeader").toString(), ExcelHeaderText(page));
  EXPECT_TRUE(p.value("oddFooter").toString().contains(QStringLiteral("校核者:")));
  // Pages end where the table's print ends them: after its page-break row,
  // then where a page is full.
  const CGridCellRenderer renderer(g);
  CGridPrintJob job(g, renderer, page.options, page.title, 11.0f, QStringLiteral("宋体"));
  const QRect paper = QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()).paintRectPixels(1200);
  ASSERT_GE(job.Begin(QSizeF(1200, 1200), paper.size()), 3);
  QJsonArray breaks;
  for (qsizetype i = 1; i < job.Pages().size(); ++i) breaks.append(job.Pages().at(i).firstRow - 1);
  EXPECT_EQ(p.value("breaks").toArray(), breaks);
  EXPECT_EQ(breaks.first().toInt(), 10);
}

TEST(ExcelExport, LibreOfficePrintsTheSheetOnAsManyPagesAsTheTable) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  QTemporaryDir dir;
  PrintedTable t(75);
  t.grid.GetModel()->InsertPageBreak(20);
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    const QString name = orientation == QPageLayout::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape");
    const QString table = dir.filePath(name + QStringLiteral("-table.pdf"));
    ASSERT_TRUE(t.grid.PrintToPdf(table, QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF())));
    const int pages = xlsxreadback::PdfPageCount(table);
    ASSERT_GE(pages, 3) << name.toStdString();
    const QString book = dir.filePath(name + QStringLiteral(".xlsx"));
    ASSERT_EQ(ExportGridToExcel(*t.grid.GetModel(), book, t.page(orientation)), ExcelResult::Saved);
    const QString pdf = xlsxreadback::ConvertWithLibreOffice(book, QStringLiteral("pdf"), dir.path(), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice made no PDF";
    EXPECT_EQ(xlsxreadback::PdfPageCount(pdf), pages) << name.toStdString();
    if (const QString keep = qEnvironmentVariable("PEDA_SCREENSHOTS"); !keep.isEmpty()) {
      QDir().mkpath(keep);
      for (const QString& f : {table, pdf}) QFile::copy(f, QDir(keep).filePath(QStringLiteral("excel-") + QFileInfo(f).fileName()));
    }
  }
}
