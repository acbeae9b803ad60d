#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <iterator>

#include "mero/app/ExcelExport.h"
#include "mero/grid/CGridModel.h"
#include "platform/xlsx/XlsxSheet.h"
#include "support/TempHome.h"

namespace {

QString runsText(const QVector<xlsx::Run>& runs) {
  QStringList parts;
  for (const xlsx::Run& r : runs)
    parts << QStringLiteral("%1:%2").arg(r.script == xlsx::Script::Normal ? "n" : r.script == xlsx::Script::Subscript ? "s" : "u",
                                         r.text);
  return parts.join(QLatin1Char(' '));
}

// What openpyxl reads of the first sheet: every cell with a value (text,
// number format, font, alignment), the merged ranges, the column widths,
// and the runs of each shared string as the file stores them (the packaged
// openpyxl reads a rich string as its plain text).
const char* kReadBook = R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        cells[c.coordinate] = {"v": c.value, "fmt": c.number_format, "font": c.font.name, "size": c.font.sz,
                               "h": c.alignment.horizontal, "vert": c.alignment.vertical,
                               "wrap": bool(c.alignment.wrap_text), "script": c.font.vertAlign}
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
runs = []
with zipfile.ZipFile(sys.argv[1]) as z:
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", ns):
            rs = []
            for r in si.findall("m:r", ns):
                va = r.find("m:rPr/m:vertAlign", ns)
                font = r.find("m:rPr/m:rFont", ns)
                sz = r.find("m:rPr/m:sz", ns)
                rs.append([r.find("m:t", ns).text, va.get("val") if va is not None else "",
                           font.get("val") if font is not None else "", sz.get("val") if sz is not None else ""])
            if rs:
                runs.append(rs)
print(json.dumps({"cells": cells, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "widths": widths, "runs": runs, "maxcol": ws.max_column}, ensure_ascii=False))
)PY";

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

QJsonObject readBook(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReadBook), path});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "openpyxl could not read the workbook: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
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
}

TEST(ExcelExport, AWorkbookOpenedByOpenpyxlHoldsTheGridsTextsMergesAndRuns) {
  QTemporaryDir dir;
  const Fixture f;
  const QString path = dir.filePath(QStringLiteral("成果.xlsx"));
  QVector<int> phases;
  ASSERT_EQ(ExportGridToExcel(f.g, path, [&](int phase, int) { phases << phase; }), ExcelResult::Saved);
  EXPECT_EQ(phases.value(0), 0);
  EXPECT_TRUE(phases.contains(2));
  // Only the workbook is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("成果.xlsx")});

  const QJsonObject book = readBook(path);
  const QJsonObject cells = book.value("cells").toObject();
  const struct {
    const char* cell;
    const char* text;
  } texts[] = {
      {"A1", "含水率试验成果表"}, {"A2", "土样\n编号"}, {"B2", "γd"}, {"C2", "m2"},   {"D2", "H2O 平均值"},
      {"B3", "(g/cm3)"},         {"C3", "abc"},       {"A4", "ZK1-1"}, {"B4", "1.62"}, {"C4", "=A1"},
      {"A5", "粉质黏土，可塑状态"},
  };
  for (const auto& t : texts)
    EXPECT_EQ(cells.value(t.cell).toObject().value("v").toString(), QString::fromUtf8(t.text)) << t.cell;
  EXPECT_EQ(cells.size(), static_cast<qsizetype>(std::size(texts)));
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    const QJsonObject c = it.value().toObject();
    EXPECT_EQ(c.value("fmt").toString(), QStringLiteral("@")) << it.key().toStdString();
    EXPECT_EQ(c.value("font").toString(), QStringLiteral("宋体")) << it.key().toStdString();
    EXPECT_EQ(c.value("size").toDouble(), 10.0) << it.key().toStdString();
    EXPECT_EQ(c.value("h").toString(), QStringLiteral("center")) << it.key().toStdString();
    EXPECT_EQ(c.value("vert").toString(), QStringLiteral("center")) << it.key().toStdString();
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

  // Widths from the texts: the long Chinese body text widens its column
  // beyond a column of short numbers and the caption merged over two rows;
  // the title merged over four columns widens nothing (alone it would make
  // column A as wide as the title).
  // The file stores a width as whole pixels (7 a unit) with the cell
  // padding of 5 pixels, in 1/256.
  const auto stored = [](const QString& text) {
    const int pixels = static_cast<int>(xlsx::TextWidthUnits(text, 10.0) * 7.0 + 0.5) + 5;
    return std::floor(pixels / 7.0 * 256.0) / 256.0;
  };
  const QJsonObject widths = book.value("widths").toObject();
  EXPECT_DOUBLE_EQ(widths.value("A").toDouble(), stored(QStringLiteral("粉质黏土，可塑状态")));
  EXPECT_DOUBLE_EQ(widths.value("B").toDouble(), stored(QStringLiteral("(g/cm3)")));
  EXPECT_DOUBLE_EQ(widths.value("D").toDouble(), stored(QStringLiteral("H2O 平均值")));
  // A column without texts keeps the default width.
  EXPECT_DOUBLE_EQ(widths.value("E").toDouble(9.140625), 9.140625);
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
      const QJsonObject book = readBook(path);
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
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
  };
  const auto content = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // Replaced when it can be.
  writeOld();
  ASSERT_EQ(ExportGridToExcel(f.g, path), ExcelResult::Saved);
  EXPECT_TRUE(content().startsWith("PK"));
  EXPECT_EQ(QFileInfo(path).permissions() & QFile::ReadOther, QFile::ReadOther);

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
  // A target that cannot be replaced (a folder of that name) stays, and no
  // scratch file is left behind.
  const QString folder = dir.filePath(QStringLiteral("d.xlsx"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
  EXPECT_EQ(ExportGridToExcel(f.g, folder), ExcelResult::TargetInUse);
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inner")).isDir());
  // A folder that does not exist: the export fails.
  QString error;
  EXPECT_EQ(ExportGridToExcel(f.g, dir.filePath(QStringLiteral("none/x.xlsx")), {}, &error), ExcelResult::Failed);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("表.xlsx")});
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
  ASSERT_TRUE(p.waitForFinished(180000)) << "LibreOffice did not finish";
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
      {"ZK1-1", "1.62", "=A1", ""},  // text cells: no formula, no number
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
  ASSERT_TRUE(flat.waitForFinished(180000));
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
