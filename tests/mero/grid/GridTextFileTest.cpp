/*
 * Checks that a grid written by Save comes back through ReadTextFile with the same texts and
 * merges, and that a failed save or read leaves the old content in place. The layout is a marked
 * heading line repeating row 0, then one line per grid row, in GBK, with a TAB between cells and
 * CR LF at the end. A test typically saves into a temporary folder, then compares the raw bytes or
 * loads them into a second model. GridSignals catches the messages, while masters and mergeFaults
 * condense the merge state for comparison.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridMessages.h"
#include "mero/grid/GridTestUtil.h"
#include "platform/text/Encoding.h"
#include "support/CutMedium.h"

namespace {

// An empty result can also mean that the file did not open, so callers assert a successful Save
// before they rely on it.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this one, so the calling test carries on after
// a failed open. The bytes are flushed when f goes out of scope.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

TEST(GridTextFile, WritesTheLayoutByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.txt"));
  CGridModel g(2, 2, 1, 1);
  g.SetItemText(1, 1, QStringLiteral("含水率"));
  g.SetItemFormula(1, 1, QStringLiteral("=1+1"));  // the shown text is written, not the formula
  ASSERT_TRUE(g.Save(path));
  // Row 0 appears twice: as the heading line with bare markers, then as an ordinary row. In a
  // cell, F holds the master's row and column, or -1 for none, and R and C hold the spans, 0 when
  // unmerged. The six escaped bytes are the three Chinese characters in GBK, two bytes each.
  const QByteArray expected = QByteArray(":F :R :C \tA:F :R :C \r\n") +
                              ":F[-1][-1]:R0:C0\tA:F[-1][-1]:R0:C0\r\n" + "1:F[-1][-1]:R0:C0\t" +
                              QByteArray("\xBA\xAC\xCB\xAE\xC2\xCA") + ":F[-1][-1]:R0:C0\r\n";
  EXPECT_EQ(readAll(path), expected);

  CGridModel merged(4, 5, 1, 1);
  merged.SetItemText(1, 1, QStringLiteral("Depth"));
  merged.MergeCells(1, 1, 2, 3);
  merged.SetItemText(3, 2, QStringLiteral("a\tb"));
  ASSERT_TRUE(merged.Save(path));
  const QByteArray bytes = readAll(path);
  // The merge from (1,1) to (2,3) is 2 rows by 3 columns, so the master carries R2:C3 and the
  // covered cells point back to it with F[1][1].
  EXPECT_TRUE(bytes.contains("\tDepth:F[-1][-1]:R2:C3\t:F[1][1]:R0:C0\t:F[1][1]:R0:C0\t")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\ta\tb:F[-1][-1]:R0:C0\t")) << "a TAB inside a text goes in unchanged";

  // Without columns nothing is written, not even line ends for the three rows.
  CGridModel noColumns(3, 0);
  ASSERT_TRUE(noColumns.Save(path));
  EXPECT_TRUE(readAll(path).isEmpty());
}

TEST(GridTextFile, ReadsBackTextsAndMerges) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("网格.txt"));
  CGridModel g(6, 5, 2, 1);
  fillPositions(g);
  g.SetItemText(1, 1, QStringLiteral("土工试验成果表"));
  g.MergeCells(1, 1, 1, 4);
  g.SetItemText(2, 2, QStringLiteral("含水率\r\n(%)"));
  g.MergeCells(3, 2, 5, 2);
  g.SetItemText(4, 3, QStringLiteral("tab\tinside"));
  g.SetItemText(4, 4, QStringLiteral("looks like :F[0][0]:R0:C0 a marker"));
  g.SetItemText(5, 4, QString());
  g.SetItemText(2, 3, QStringLiteral("压缩模量").repeated(100));  // a heading far longer than 255 bytes
  // Starts out true, so the check below proves that Save clears the flag when nothing is lost.
  bool lossy = true;
  ASSERT_TRUE(g.Save(path, &lossy));
  EXPECT_FALSE(lossy);
  EXPECT_TRUE(readAll(path).contains(text::toGbk(QStringLiteral("土工试验成果表"))));

  CGridModel back;
  GridSignals sig(back);
  ASSERT_TRUE(back.ReadTextFile(path)) << sig.messages.join(u' ').toStdString();
  ASSERT_EQ(back.GetRowCount(), 6);
  ASSERT_EQ(back.GetColumnCount(), 5);
  // The grid was built with two fixed rows, but the layout stores no fixed counts; a grid that is
  // read gets one fixed row and one fixed column.
  EXPECT_EQ(back.GetFixedRowCount(), 1);
  EXPECT_EQ(back.GetFixedColumnCount(), 1);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 5; ++c) {
      const CGridCell* a = g.GetCell(r, c);
      const CGridCell* b = back.GetCell(r, c);
      EXPECT_EQ(b->m_strText, a->m_strText) << r << "," << c;
      EXPECT_EQ(b->m_idMaster, a->m_idMaster) << r << "," << c;
      EXPECT_EQ(b->m_nRowSpan, a->m_nRowSpan) << r << "," << c;
      EXPECT_EQ(b->m_nColSpan, a->m_nColSpan) << r << "," << c;
    }
  }
  EXPECT_EQ(masters(back), (QStringList{"1,1 1x4", "3,2 3x1"}));
  // Loading does not count as an edit: the flag stays clear and no modified signal is sent along
  // the way.
  EXPECT_FALSE(back.IsModified());
  EXPECT_EQ(sig.modified, 0);
}

// What Save writes, ReadTextFile reads back, whatever the texts hold: the
// file's own markers in a heading or a cell, and the escape character.
TEST(GridTextFile, TextsHoldingTheMarkersReadBackIdentically) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("markers.txt"));
  const QString texts[] = {
      QStringLiteral(":F :R :C "),
      QStringLiteral("表头:F :R :C \t第二列"),
      QStringLiteral("a:F[-1][-1]:R0:C0\tb"),
      QStringLiteral("x:F[0][0]:R1:C1\r\ny"),
      QStringLiteral(":F :R :C \r\n"),
      QStringLiteral("\x1b starts with the escape"),
      QStringLiteral("\x1b;:\x1b\x1b:"),
      QStringLiteral("ends with it\x1b"),
      QStringLiteral("plain: 含水率 w(%)"),
  };
  const int n = int(std::size(texts));
  CGridModel g(3, n, 1, 1);
  for (int c = 0; c < n; ++c) {
    // Each text stands in the heading row, in a body row in reverse order, and joined to the text
    // three places on, so that markers and escapes meet. For c = 7 the text ending in the escape
    // runs straight into the one holding the heading marker.
    g.SetItemText(0, c, texts[c]);
    g.SetItemText(1, c, texts[n - 1 - c]);
    g.SetItemText(2, c, texts[c] + texts[(c + 3) % n]);
  }
  ASSERT_TRUE(g.Save(path));
  CGridModel back;
  GridSignals sig(back);
  ASSERT_TRUE(back.ReadTextFile(path)) << sig.messages.join(u' ').toStdString();
  ASSERT_EQ(back.GetRowCount(), 3);
  ASSERT_EQ(back.GetColumnCount(), n);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < n; ++c) EXPECT_EQ(back.GetItemText(r, c), g.GetItemText(r, c)) << r << "," << c;
  // Saving what was read gives the same file again.
  const QByteArray first = readAll(path);
  ASSERT_TRUE(back.Save(path));
  EXPECT_EQ(readAll(path), first);
  // Only the texts that need it are escaped.
  EXPECT_TRUE(first.contains("plain: "));
  // Written as it stands, this text would look like a cell "a", closed by its marker and a TAB,
  // with another cell after it.
  EXPECT_FALSE(first.contains("a:F[-1][-1]:R0:C0\tb"));
}

TEST(GridTextFile, RefusesWhatItCannotRead) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The first has no heading line, the second announces two columns but gives its row one cell,
  // and the third stops before the final CR LF.
  const Case cases[] = {
      {"plain text", "hello\r\n"},
      {"row with a missing cell", ":F :R :C \t:F :R :C \r\nx:F[-1][-1]:R0:C0\r\n"},
      {"row without its line end", ":F :R :C \r\nx:F[-1][-1]:R0:C0"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    writeAll(path, c.bytes);
    CGridModel g(3, 3, 1, 1);
    g.SetItemText(1, 1, QStringLiteral("keep"));
    GridSignals sig(g);
    EXPECT_FALSE(g.ReadTextFile(path)) << c.name;
    EXPECT_EQ(sig.messages, QStringList{GridMsg::kNotGridTextFile.arg(path)}) << c.name;
    EXPECT_EQ(g.GetItemText(1, 1), QStringLiteral("keep")) << c.name;
  }

  // Damaged links are mended on reading.
  const QString damaged = dir.filePath(QStringLiteral("damaged"));
  // Cell (0,0) claims 5 rows in a grid of 2, and (1,0) links to (7,7), which does not exist.
  // Reading cuts the span to 2 by 2 and links the cells inside it to (0,0), even (1,1), which
  // named no master.
  writeAll(damaged, ":F :R :C \t:F :R :C \r\n"
                    "a:F[-1][-1]:R5:C2\tb:F[0][0]:R0:C0\r\n"
                    "c:F[7][7]:R0:C0\td:F[-1][-1]:R0:C0\r\n");
  CGridModel g;
  ASSERT_TRUE(g.ReadTextFile(damaged));
  EXPECT_EQ(masters(g), QStringList{"0,0 2x2"});
  EXPECT_EQ(mergeFaults(g), QString());

  // A folder cannot be written or read as a file.
  CGridModel h(2, 2);
  GridSignals sig(h);
  EXPECT_FALSE(h.Save(dir.path()));
  EXPECT_FALSE(h.ReadTextFile(dir.filePath(QStringLiteral("missing"))));
  // Asserted because the next line indexes the list. One message comes from the failed save, the
  // other from the failed read.
  ASSERT_EQ(sig.messages.size(), 2);
  EXPECT_TRUE(sig.messages[0].startsWith(QStringLiteral("无法打开文件 "))) << sig.messages[0].toStdString();
}

TEST(GridTextFile, ReportsCharactersGbkCannotHold) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lossy.txt"));
  CGridModel g(2, 2, 1, 1);
  // The emoji takes two UTF-16 units yet comes back as a single question mark. Save still succeeds
  // and reports the loss through the flag.
  g.SetItemText(1, 1, QStringLiteral("样😀品"));
  bool lossy = false;
  ASSERT_TRUE(g.Save(path, &lossy));
  EXPECT_TRUE(lossy);
  CGridModel back;
  ASSERT_TRUE(back.ReadTextFile(path));
  EXPECT_EQ(back.GetItemText(1, 1), QStringLiteral("样?品"));
}

// Saving as text replaces the file in one step: under a size limit or a
// failing sync the old file stays whole, and the reason is told in words.
TEST(GridTextFile, AFailedSaveKeepsTheOldFileAndSaysWhyInWords) {
  CGridModel g(40, 4, 1, 1);
  for (int r = 1; r < 40; ++r)
    for (int c = 1; c < 4; ++c) g.SetItemText(r, c, QStringLiteral("ZK1-%1 含水率 %2").arg(r).arg(20 + c));
  const auto save = [&g](const QString& path, QString* told) {
    QString said;
    // Connected for one call, so told receives just this save's messages. The slot holds a
    // reference to the local said and must be disconnected before the lambda returns.
    const QMetaObject::Connection heard =
        QObject::connect(&g, &CGridModel::message, [&said](const QString& m) { said += m; });
    const bool saved = g.Save(path);
    QObject::disconnect(heard);
    *told = said;
    return saved;
  };
  cutmedium::ExpectEveryWriterKeepsTheOldFile({{"grid text file", save, true}});

  // Targets that cannot be written are named in the technician's words; a
  // device of the name is left a device.
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("plain"));
  writeAll(plain, "not a folder");
  const struct {
    const char* name;
    QString path;
    QString reason;
  } cases[] = {
      {"under a file", plain + QStringLiteral("/grid.txt"), QStringLiteral("文件夹不存在")},
      {"a missing folder", dir.filePath(QStringLiteral("none/grid.txt")), QStringLiteral("文件夹不存在")},
      {"a folder of the name", dir.path(), QStringLiteral("已有同名的文件夹")},
      {"a device", QStringLiteral("/dev/null"), GridMsg::kNotPlainFile},
  };
  for (const auto& c : cases) {
    QString told;
    EXPECT_FALSE(save(c.path, &told)) << c.name;
    EXPECT_TRUE(told.contains(c.reason)) << c.name << ": " << told.toStdString();
    // Guards against passing on the system's English error text, which would speak of a directory.
    EXPECT_FALSE(told.contains(QStringLiteral("directory"), Qt::CaseInsensitive))
        << c.name << ": " << told.toStdString();
  }
  // Had the save put a new file in place of the device, isFile would now be true.
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}
