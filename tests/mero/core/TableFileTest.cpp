#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QtEndian>
#include <QString>

#include "mero/app/TableEditing.h"
#include "mero/core/CTableModel.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridModel.h"
#include "mero/grid/GridTestUtil.h"
#include "platform/archive/Archive.h"

namespace {

// A small moisture table: two header rows, a merged title, a formula cell,
// a page break, a bold cell in its own colour and a text above 255 bytes.
void fillGrid(CGridModel& g) {
  const QSignalBlocker quiet(&g);
  g.SetColumnCount(5);
  g.SetRowCount(7);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(1, 1, QStringLiteral("含水率试验记录"));
  g.MergeCells(1, 1, 1, 4);
  g.SetItemText(2, 1, QStringLiteral("土样编号"));
  g.SetItemText(2, 2, QStringLiteral("含水率(%)"));
  g.SetItemText(3, 1, QStringLiteral("ZK1-1"));
  g.SetItemText(3, 2, QStringLiteral("23.4"));
  g.SetItemText(4, 2, QStringLiteral("12.6"));
  g.SetItemFormula(5, 2, QStringLiteral("=B3+B4"));
  g.RecalculateFormulas();
  g.SetItemText(6, 3, QString(300, QChar(0x571F)));  // 600 GBK bytes
  g.SetItemBkColour(3, 2, 0x00C0FFFF);
  GridLogFont bold;
  bold.lfWeight = 700;
  bold.lfFaceName = QStringLiteral("黑体");
  g.SetItemFont(2, 2, bold);
  g.SetRowHeight(2, 100);
  g.SetColumnWidth(3, 133);
  g.InsertPageBreak(4);
}

void fillModel(CTableModel& m) {
  m.SetColumnCount(3);
  const char16_t* keys[] = {u"ZKBH", u"SYBH", u"HSL_HG_HH"};
  for (int i = 1; i <= 3; ++i) {
    CTableColumn* c = m.Column(i);
    c->m_strKey = QString::fromUtf16(keys[i - 1]);
    c->m_strCaption = QStringLiteral("列%1").arg(i);
    c->m_nWidthMm = 12 + i;
    c->m_nKept = i != 2;
    c->m_nDecimals = i == 3 ? 1 : -1;
    c->m_strSql = QStringLiteral("HanShuiLvHGRec.HSL");
    c->AddValue(QStringLiteral("v%1").arg(i), 0);
    c->AddValue(QString(), 1);
  }
  m.m_nRows = 2;
  m.m_nKeyColumn = 1;
  m.m_rowKinds = {-1, 3};
  m.BuildColumnIndex();
  m.BuildColumnNameMap();
}

TableViewRecord tableRecord() {
  TableViewRecord v;
  v.docType = kDocTable;
  v.typeName = QStringLiteral("HanShuiLiang");
  v.templatePath = QStringLiteral("/opt/peda/Template/含水率/含水率.gtm");
  v.title = QStringLiteral("含水率试验记录表-ZK1");
  v.projectNo = QStringLiteral("2026-017");
  v.projectName = QStringLiteral("滨江大道改建工程");
  v.headerRows = 2;
  v.titleRowHeight = 88;
  v.headTitle = QStringLiteral("含水率试验记录表");
  v.headDate = QStringLiteral("2026-12-4");
  v.sheetKind = -1;
  v.waterLevel = 3.25;
  return v;
}

}  // namespace

TEST(TableColumn, DefaultsValuesAndFlags) {
  CTableColumn c;
  EXPECT_EQ(c.m_nDecimals, 3);
  EXPECT_EQ(c.m_nAux2, 1);
  EXPECT_EQ(c.m_nEmpty, 1);
  EXPECT_EQ(c.m_nKept, 0);
  c.AddValue(QString(), 0);
  EXPECT_EQ(c.m_nEmpty, 1);
  c.AddValue(QStringLiteral("1.20"), 2);
  EXPECT_EQ(c.m_nEmpty, 0);
  quint8 flag = 9;
  EXPECT_EQ(c.GetValueFlag(2, flag), 2);  // the count, flag untouched
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(c.GetValueFlag(1, flag), 2);
  c.InsertValue(4, QStringLiteral("x"));
  EXPECT_EQ(c.m_values, (QStringList{QString(), QStringLiteral("1.20"), QString(), QString(), QStringLiteral("x")}));
  EXPECT_EQ(c.m_flags.size(), 5);
  c.RemoveValues(1, 10);
  EXPECT_EQ(c.ValueCount(), 1);
  CTableColumn other;
  other.AddValue(QStringLiteral("a"), 0);
  other.AddValue(QStringLiteral("b"), 0);
  other = c;
  EXPECT_EQ(other.m_values, c.m_values);
  c.ClearValues();
  EXPECT_EQ(c.ValueCount(), 0);
  EXPECT_EQ(c.m_nEmpty, 1);
}

TEST(TableModel, IndexNameMapAndEmptyModel) {
  CTableModel m;
  EXPECT_EQ(m.m_strHeadFont, QStringLiteral("宋体"));
  EXPECT_EQ(m.m_fHeadSize, 11.0f);
  EXPECT_EQ(m.m_fBodySize, 9.0f);
  EXPECT_EQ(m.m_nKeyColumn, -1);
  EXPECT_EQ(m.m_nLayerColumn, -1);
  m.SetColumnCount(6);
  m.Column(2)->m_nKept = 1;
  m.Column(5)->m_nKept = 1;
  m.Column(1)->m_strKey = QStringLiteral("ZKBH");
  m.Column(4)->m_strKey = QStringLiteral("ZKBH");
  m.BuildColumnIndex();
  m.BuildColumnNameMap();
  EXPECT_EQ(m.m_nKeptColumns, 2);
  EXPECT_EQ(m.m_pKeptIndex.mid(1), (QVector<int>{2, 5}));
  EXPECT_EQ(m.m_columnNumbers.value(QStringLiteral("ZKBH")), QStringLiteral("4"));
  EXPECT_EQ(m.CountBoundColumns(), 2);

  CTableModel empty;
  ArchiveWriter w;
  empty.Store(w);
  CTableModel back;
  back.SetColumnCount(3);
  ArchiveReader r(w.data());
  ASSERT_TRUE(back.Load(r));
  back.BuildColumnIndex();
  EXPECT_EQ(back.m_nColumns, 0);
  EXPECT_EQ(back.m_pColumns.size(), 1u);
  EXPECT_TRUE(back.m_columnNumbers.isEmpty());
  EXPECT_EQ(back.m_nKeptColumns, 0);
}

// Record 3 of a column: the fields in their order, then flags and values.
TEST(TableModel, ColumnRecordBytes) {
  CTableColumn c;
  c.m_strKey = QStringLiteral("K");
  c.m_nSourceTable = 1;
  c.m_strCaption = QStringLiteral("C");
  c.m_nWidthMm = 2;
  c.m_nGroup = 3;
  c.m_nMergeMode = 4;
  c.m_nCalcItem = 5;
  c.m_nDecimals = 6;
  c.m_nAux1 = 7;
  c.m_nStatistics = 8;
  c.m_nBljs = 9;
  c.m_nAux2 = 10;
  c.m_nKept = 11;
  c.m_nEmpty = 12;
  c.m_nAux3 = 13;
  c.m_strSql = QStringLiteral("S");
  c.m_strStatText = QStringLiteral("T");
  c.m_nKind = 14;
  c.m_nBljff = 15;
  c.m_values = {QStringLiteral("v")};
  c.m_flags = QByteArray(1, '\1');
  ArchiveWriter w;
  c.Store(w);
  QByteArray expect = QByteArray::fromHex("014b" "01000000" "0143");
  for (int v = 2; v <= 13; ++v) expect += QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(2, '0') + "000000");
  expect += QByteArray::fromHex("0153" "0154" "0e000000" "0f000000" "0100" "01" "0100" "0176");
  EXPECT_EQ(w.data().toHex(), expect.toHex());
}

// A table and a template written, read back and written again give the
// same bytes; what was read equals what was written.
TEST(TableFile, RoundTripsByteForByte) {
  for (int docType : {kDocTable, kDocTemplate}) {
    SCOPED_TRACE(docType);
    CGridModel grid;
    fillGrid(grid);
    CTableModel model;
    fillModel(model);
    TableViewRecord view = tableRecord();
    view.docType = docType;
    const QByteArray first = WriteTableFile(view, model, grid);

    CGridModel grid2;
    CTableModel model2;
    TableViewRecord view2;
    ASSERT_TRUE(ReadTableFile(first, &view2, &model2, &grid2));
    EXPECT_EQ(view2.docType, docType);
    EXPECT_EQ(view2.typeName, QStringLiteral("HanShuiLiang"));
    EXPECT_EQ(view2.title, docType == kDocTable ? view.title : QString());
    EXPECT_EQ(view2.headerRows, docType == kDocTable ? 2 : 6);
    EXPECT_EQ(view2.waterLevel, 3.25);
    EXPECT_EQ(model2.m_strTableKind, QStringLiteral("HanShuiLiang"));
    EXPECT_EQ(model2.m_pKeptIndex.mid(1), (QVector<int>{1, 3}));
    EXPECT_EQ(model2.Column(3)->m_values, model.Column(3)->m_values);
    EXPECT_EQ(model2.m_rowKinds, model.m_rowKinds);
    EXPECT_EQ(grid2.GetItemText(1, 1), QStringLiteral("含水率试验记录"));
    EXPECT_EQ(grid2.GetMergedRange(1, 3), CCellRange(1, 1, 1, 4));
    EXPECT_EQ(grid2.GetItemFormula(5, 2), QStringLiteral("=B3+B4"));
    EXPECT_EQ(grid2.GetItemText(5, 2), grid.GetItemText(5, 2));
    EXPECT_EQ(grid2.GetItemText(6, 3), grid.GetItemText(6, 3));
    EXPECT_EQ(grid2.GetItemFont(2, 2)->lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(grid2.GetItemBkColour(3, 2), 0x00C0FFFFu);
    EXPECT_EQ(grid2.GetRowHeight(2), 100);
    EXPECT_EQ(grid2.GetColumnWidth(3), 133);
    EXPECT_TRUE(grid2.IsPageBreak(4));
    EXPECT_EQ(grid2.GetFixedRowCount(), 1);
    EXPECT_FALSE(grid2.IsModified());
    EXPECT_EQ(mergeFaults(grid2), QString());
    EXPECT_EQ(WriteTableFile(view2, model2, grid2), first);
  }
}

// A face name in a file that is no clean GBK (a four-byte GB18030 code GBK
// cannot hold, bytes that are no character, a pair cut short, a name that
// fills the field without its zero) is saved again byte for byte, not as
// '?'; a face chosen anew is written from its name.
TEST(TableFile, FaceNamesThatAreNotGbkSurviveASave) {
  CGridModel grid;
  fillGrid(grid);
  CTableModel model;
  fillModel(model);
  const TableViewRecord view = tableRecord();
  const QByteArray clean = WriteTableFile(view, model, grid);
  // The bold cell's face, 黑体, is the only one of its name in the file.
  const QByteArray heiti("\xBA\xDA\xCC\xE5");
  const qsizetype at = clean.indexOf(heiti);
  ASSERT_GE(at, 0);
  ASSERT_EQ(clean.indexOf(heiti, at + 1), -1);
  const QByteArray faces[] = {
      QByteArray("\x81\x30\x81\x30\xCC\xE5"),  // U+0080 and 体
      QByteArray("\xFF\xFE\xCB\xCE"),
      QByteArray("Arial\xCB"),
      QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"),
  };
  for (const QByteArray& face : faces) {
    SCOPED_TRACE(face.toHex().toStdString());
    QByteArray file = clean;
    file.replace(at, 32, face.leftJustified(32, '\0'));
    CGridModel grid2;
    CTableModel model2;
    TableViewRecord view2;
    ASSERT_TRUE(ReadTableFile(file, &view2, &model2, &grid2));
    EXPECT_EQ(WriteTableFile(view2, model2, grid2).toHex(), file.toHex());
    GridLogFont chosen = *grid2.GetItemFont(2, 2);
    chosen.lfFaceName = QStringLiteral("黑体");
    grid2.SetItemFont(2, 2, chosen);
    EXPECT_EQ(WriteTableFile(view2, model2, grid2).toHex(), clean.toHex());
  }
}

// Files of the older version have no header strings: they open, and the
// view keeps what it held.
TEST(TableFile, ReadsTheOlderVersion) {
  CGridModel grid;
  fillGrid(grid);
  CTableModel model;
  fillModel(model);
  TableViewRecord view = tableRecord();
  QByteArray bytes = WriteTableFile(view, model, grid);
  // Drop fields 11-21 (after the two ints that follow the five strings).
  ArchiveReader r(bytes);
  quint32 magic;
  qint32 n;
  QString s;
  r.readDword(&magic);
  r.readInt(&n);
  for (int i = 0; i < 6; ++i) r.readString(&s);
  r.readInt(&n);
  r.readInt(&n);
  const qsizetype from = r.pos();
  for (int i = 0; i < 7; ++i) r.readString(&s);
  double d;
  r.readInt(&n);
  r.readDouble(&d);
  r.readString(&s);
  r.readString(&s);
  ASSERT_TRUE(r.ok());
  QByteArray old = bytes.left(from) + bytes.mid(r.pos());
  old[0] = char(0xAB);
  ASSERT_TRUE(HasTableFileMagic(old));

  TableViewRecord back;
  back.headTitle = QStringLiteral("kept");
  back.sheetKind = 3;
  CTableModel model2;
  CGridModel grid2;
  ASSERT_TRUE(ReadTableFile(old, &back, &model2, &grid2));
  EXPECT_EQ(back.magic, kTableFileMagicOld);
  EXPECT_EQ(back.title, view.title);
  EXPECT_EQ(back.headTitle, QStringLiteral("kept"));
  EXPECT_EQ(back.sheetKind, 3);
  EXPECT_EQ(grid2.GetItemText(3, 1), QStringLiteral("ZK1-1"));
  // Saved again it carries the current magic and the header fields.
  const QByteArray again = WriteTableFile(back, model2, grid2);
  EXPECT_EQ(quint8(again[0]), 0xAC);
}

// A table file read as a template keeps the document's own strings and still
// reads the rest in step; the stored type name comes back for the caller.
TEST(TableFile, TableReadAsTemplateKeepsTheDocument) {
  CGridModel grid;
  fillGrid(grid);
  CTableModel model;
  fillModel(model);
  const QByteArray bytes = WriteTableFile(tableRecord(), model, grid);
  TableViewRecord doc;
  doc.docType = kDocTable;
  doc.typeName = QStringLiteral("MiDu");
  doc.title = QStringLiteral("密度试验记录表");
  doc.projectNo = QStringLiteral("P-1");
  CTableModel model2;
  CGridModel grid2;
  QString stored;
  ASSERT_TRUE(ReadTableFile(bytes, &doc, &model2, &grid2, true, &stored));
  EXPECT_EQ(stored, QStringLiteral("HanShuiLiang"));
  EXPECT_EQ(doc.typeName, QStringLiteral("MiDu"));
  EXPECT_EQ(doc.title, QStringLiteral("密度试验记录表"));
  EXPECT_EQ(doc.projectNo, QStringLiteral("P-1"));
  EXPECT_EQ(doc.headerRows, 2);
  EXPECT_EQ(grid2.GetItemFormula(5, 2), QStringLiteral("=B3+B4"));
}

namespace {

// Whatever a damaged file does, the reader refuses it or reads a grid whose
// merges are sound; on refusal nothing changed.
void expectSafe(const QByteArray& data, const QByteArray& original) {
  TableViewRecord view;
  view.title = QStringLiteral("before");
  CTableModel model;
  CGridModel grid;
  {
    const QSignalBlocker quiet(&grid);
    grid.SetColumnCount(2);
    grid.SetRowCount(2);
    grid.SetItemText(1, 1, QStringLiteral("old"));
  }
  if (ReadTableFile(data, &view, &model, &grid)) {
    EXPECT_TRUE(data != original || grid.GetRowCount() == 7);
    EXPECT_EQ(mergeFaults(grid), QString());
    // A file that reads must still be writable.
    (void)WriteTableFile(view, model, grid);
  } else {
    EXPECT_EQ(view.title, QStringLiteral("before"));
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("old"));
    EXPECT_EQ(model.m_nColumns, 0);
  }
}

// Offset of the grid's row count R and of the first row's cell count.
qsizetype gridRowsOffset(const QByteArray& bytes, int rows, int cols) {
  // The row count is the last DWORD before the first row's cell count,
  // which is followed by the first cell; found from the end: each cell is
  // fixed-size except its texts, so search for the pair (rows, cols).
  QByteArray pair(8, '\0');
  qToLittleEndian<quint32>(quint32(rows), pair.data());
  qToLittleEndian<quint32>(quint32(cols), pair.data() + 4);
  return bytes.lastIndexOf(pair);
}

}  // namespace

TEST(TableFile, DamagedFilesAreRefusedWithoutHarm) {
  CGridModel grid;
  fillGrid(grid);
  CTableModel model;
  fillModel(model);
  const QByteArray good = WriteTableFile(tableRecord(), model, grid);

  // Every truncation.
  for (qsizetype n = 0; n < good.size(); ++n) {
    TableViewRecord view;
    CTableModel m;
    CGridModel g;
    ASSERT_FALSE(ReadTableFile(good.left(n), &view, &m, &g)) << n;
  }
  expectSafe(good.left(good.size() / 2), good);

  // Specific damage.
  const qsizetype rowsAt = gridRowsOffset(good, 7, 5);
  ASSERT_GT(rowsAt, 0);
  struct Case {
    const char* what;
    qsizetype offset;
    quint32 value;
  };
  const Case cases[] = {
      {"ragged first row", rowsAt + 4, 4},
      {"row count not the stored one", rowsAt, 6},
      {"huge row count", rowsAt, 0x7FFFFFFF},
      {"link outside the grid", rowsAt + 8 + 4 + 1 + 1, 9},
      {"span past the last column", rowsAt + 8 + 4 + 1 + 1 + 8, 0x00010009},
      // The last cell's record ends the file: its link, behind its texts, is
      // followed by the spans, image, two colours, user data and the font.
      {"link of the last cell outside the grid", good.size() - (4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + 60), 9},
      {"wrong magic", 0, 0x006E30AD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bad = good;
    qToLittleEndian<quint32>(c.value, bad.data() + c.offset);
    TableViewRecord view;
    view.title = QStringLiteral("before");
    CTableModel m;
    CGridModel g;
    EXPECT_FALSE(ReadTableFile(bad, &view, &m, &g));
    EXPECT_EQ(view.title, QStringLiteral("before"));
    EXPECT_EQ(g.GetRowCount(), 0);
    // A grid that holds cells keeps them, whichever cell was found damaged.
    CGridModel filled;
    fillGrid(filled);
    EXPECT_FALSE(ReadTableFile(bad, &view, &m, &filled));
    EXPECT_EQ(WriteTableFile(tableRecord(), model, filled), good);
  }
  // A huge column count in the model record.
  {
    QByteArray bad = good;
    const qsizetype modelAt = good.indexOf(QByteArray::fromHex("03000000" "00000000" "04cbcecce5"));
    ASSERT_GT(modelAt, 0);
    qToLittleEndian<quint32>(0x10000000, bad.data() + modelAt);
    expectSafe(bad, good);
  }

  // Random damage: flipped bytes anywhere, never a crash.
  QRandomGenerator rng(20261214);
  for (int round = 0; round < 400; ++round) {
    QByteArray bad = good;
    const int flips = 1 + int(rng.bounded(4));
    for (int i = 0; i < flips; ++i) bad[qsizetype(rng.bounded(quint32(bad.size())))] = char(rng.bounded(256));
    expectSafe(bad, good);
  }
}

// Lengths from a file are held within what a sheet can have: a template
// column two billion millimetres wide (or a grid column as many pixels)
// would overflow the arithmetic that turns it into pixels.
TEST(TableFile, LengthsFromAFileAreHeldWithinASheet) {
  CGridModel grid;
  fillGrid(grid);
  CTableModel model;
  fillModel(model);
  model.Column(2)->m_nWidthMm = 2'000'000'000;
  model.Column(3)->m_nWidthMm = -5;
  grid.SetColumnWidth(3, 2'000'000'000);
  grid.SetRowHeight(2, 2'000'000'000);
  grid.m_nDefColWidth = 2'000'000'000;
  grid.m_nPrintLeftMM = 2'000'000'000;
  grid.m_nPrintTopMM = -7;
  TableViewRecord view = tableRecord();
  view.docType = kDocTemplate;

  CGridModel grid2;
  CTableModel model2;
  TableViewRecord view2;
  ASSERT_TRUE(ReadTableFile(WriteTableFile(view, model, grid), &view2, &model2, &grid2));
  EXPECT_EQ(model2.Column(1)->m_nWidthMm, 13);
  EXPECT_EQ(model2.Column(2)->m_nWidthMm, 1000);
  EXPECT_EQ(model2.Column(3)->m_nWidthMm, 0);
  EXPECT_EQ(tableedit::ColumnWidthPixels(model2.Column(2)->m_nWidthMm, 600), 23622);
  EXPECT_EQ(grid2.GetColumnWidth(3), 32767);
  EXPECT_EQ(grid2.GetColumnWidth(2), grid.GetColumnWidth(2));
  EXPECT_EQ(grid2.GetRowHeight(2), 32767);
  EXPECT_EQ(grid2.m_nDefColWidth, 32767);
  EXPECT_EQ(grid2.m_nPrintLeftMM, 1000);
  EXPECT_EQ(grid2.m_nPrintTopMM, 0);
  EXPECT_EQ(grid2.m_nPrintRightMM, grid.m_nPrintRightMM);
}
