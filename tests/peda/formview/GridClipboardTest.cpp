/*
 * Tests how grid rows travel to and from the clipboard as tab-separated text. The first two tests
 * check the text format alone, through gridclip's ParseRows and FormatRows; the rest drive a form
 * over a project database, selecting rows, columns or a cell, sending copy, paste and append
 * commands, and reading the table back with SQL. The fixture holds the application, the project's
 * id and the lines written to the message pane, which tests compare as a whole and clear between
 * steps. g_bPastingRows must be false again after a paste, also after one that broke off.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/GridClipText.h"
#include "platform/ado/ADORecordset.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "SampleMoistureForm.h"

namespace {

std::string show(const QString& s) {
  QString out = s;
  out.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
  return out.toStdString();
}

std::string show(const QList<QStringList>& rows) {
  QStringList lines;
  for (const QStringList& r : rows) lines << QLatin1Char('[') + r.join(QLatin1String("|")) + QLatin1Char(']');
  return show(lines.join(QLatin1Char(' ')));
}

// ----------------------------------------------------------------- the text alone

TEST(GridClipText, ReadsWhatSpreadsheetsAndEditorsPutOnTheClipboard) {
  struct Case {
    const char* name;
    QString text;
    QList<QStringList> rows;
  };
  // A line end closes a line and does not start another: a\tb\r\nc\td\r\n gives two rows, not
  // three. A tab does start another cell, even at the very end. Quotes count as quoting when they
  // open a cell and the closing one is followed by a tab, a line end or the end of the text;
  // otherwise they stay as letters.
  const Case cases[] = {
      {"Excel: CRLF after every line", QStringLiteral("a\tb\r\nc\td\r\n"), {{"a", "b"}, {"c", "d"}}},
      {"LibreOffice on Linux: LF", QStringLiteral("a\tb\nc\td\n"), {{"a", "b"}, {"c", "d"}}},
      {"old line ends: CR alone", QStringLiteral("a\rb\r"), {{"a"}, {"b"}}},
      {"the last line without its line end", QStringLiteral("a\tb\r\nc\td"), {{"a", "b"}, {"c", "d"}}},
      {"empty cells, also at both ends", QStringLiteral("\tb\t\r\n\t\t\r\n"), {{"", "b", ""}, {"", "", ""}}},
      {"a tab at the very end", QStringLiteral("a\t"), {{"a", ""}}},
      {"a tab inside quotes", QStringLiteral("\"x\ty\"\tz\r\n"), {{"x\ty", "z"}}},
      {"line breaks and doubled quotes inside quotes", QStringLiteral("\"第1行\n第\"\"2\"\"行\"\t黏土\n"), {{QStringLiteral("第1行\n第\"2\"行"), QStringLiteral("黏土")}}},
      {"a quoted cell at the end of the text", QStringLiteral("a\t\"b\r\nc\""), {{"a", "b\r\nc"}}},
      {"a quoted empty cell", QStringLiteral("\"\"\tz"), {{"", "z"}}},
      {"a quote inside an unquoted cell", QStringLiteral("5\"\tB\r\n"), {{"5\"", "B"}}},
      {"a quote that never closes is text", QStringLiteral("\"abc\tdef\r\n"), {{"\"abc", "def"}}},
      {"text after the closing quote makes it text", QStringLiteral("\"ab\"c\td\r\n"), {{"\"ab\"c", "d"}}},
      {"Chinese text", QStringLiteral("粉质黏土\t褐黄色,可塑\r\n"), {{QStringLiteral("粉质黏土"), QStringLiteral("褐黄色,可塑")}}},
      {"a line end alone is one empty line", QStringLiteral("\r\n"), {{""}}},
      {"blank lines in between stay lines", QStringLiteral("a\n\nb"), {{"a"}, {""}, {"b"}}},
      {"nothing", QString(), {}},
  };
  for (const Case& c : cases) {
    const QList<QStringList> rows = gridclip::ParseRows(c.text);
    EXPECT_EQ(rows, c.rows) << c.name << ": " << show(rows);
  }
}

// The written text is also parsed again and must give the rows it was made from, so a change to
// the quoting in FormatRows needs its match in ParseRows.
TEST(GridClipText, WritesCellsAsSpreadsheetsQuoteThemAndReadsThemBack) {
  struct Case {
    const char* name;
    QList<QStringList> rows;
    QString text;
  };
  // A cell holding a tab, a line end or a quote is quoted, and quotes inside are doubled: a cell
  // that is one quote is written as four.
  const Case cases[] = {
      {"plain cells", {{"ZK1", "1", "15.2"}, {"ZK2", "", "-1"}}, QStringLiteral("ZK1\t1\t15.2\r\nZK2\t\t-1\r\n")},
      {"tab, line break and quotes are quoted", {{"a\tb", QStringLiteral("上\n下"), QStringLiteral("盒\"7\"号"), "\"", "x"}},
       QStringLiteral("\"a\tb\"\t\"上\n下\"\t\"盒\"\"7\"\"号\"\t\"\"\"\"\tx\r\n")},
      {"a carriage return inside a cell", {{"a\r\nb"}}, QStringLiteral("\"a\r\nb\"\r\n")},
      {"only empty cells", {{"", ""}}, QStringLiteral("\t\r\n")},
      {"leading and trailing spaces are kept as they are", {{" a ", QStringLiteral("含水率 (%)")}}, QStringLiteral(" a \t含水率 (%)\r\n")},
  };
  for (const Case& c : cases) {
    const QString text = gridclip::FormatRows(c.rows);
    EXPECT_EQ(show(text), show(c.text)) << c.name;
    EXPECT_EQ(gridclip::ParseRows(text), c.rows) << c.name;
  }
  EXPECT_TRUE(gridclip::IsBlankLine({"", ""}));
  EXPECT_FALSE(gridclip::IsBlankLine({"", " "}));
}

// ----------------------------------------------------------------- the grid


// Awkward tin numbers, one determination each, of specimen ZK1-1.
struct Awkward {
  const char* name;
  QString tin;  // null = no value
};
// The order matters: a value's place becomes its SYXH, counted from 1, and the copy test expects
// the tab first and the plain 12 last in the clipboard text.
const Awkward kAwkward[] = {
    {"a tab", QStringLiteral("A\tB")},
    {"Chinese with quotes", QStringLiteral("盒\"7\"号")},
    {"a line break", QStringLiteral("上\n下")},
    {"no value", QString()},
    {"a leading quote", QStringLiteral("\"Q")},
    {"CRLF inside", QStringLiteral("a\r\nb")},
    {"plain", QStringLiteral("12")},
};

// One project with one specimen, ZK1 / 1, on which the tests build their records. PedaTestApp is
// the first data member, so it is made before the others and destroyed after them.
class GridClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project = t.createProject(QStringLiteral("P-1"), QStringLiteral("样例工程"));
    t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
    // The sink captures this fixture, so TearDown has to take it away before the object is gone.
    SetMessageSink([this](const QString& line) { pane << line; });
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override { SetMessageSink(nullptr); }

  // Stores one determination of ZK1-1. The last two columns are derived here: tare 15.25, wet 46.5
  // and dry 40.25 give 31.25 and 25. A null tin is bound as SQL NULL. The assertion returns from
  // this helper alone, so after a failed insert the test runs on.
  void addRecord(int gcsy, int syxh, const QString& tin, double tare, double wet, double dry) {
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SNBH, SYXH, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST,"
                                            " HSL_HG_HZGT, HSL_HG_ST, HSL_HG_GT) VALUES (?, 'ZK1', '1', 'ZK1-1', ?, ?, ?, ?, ?, ?, ?)"),
                             {gcsy, syxh, tin.isNull() ? QVariant() : QVariant(tin), tare, wet, dry, wet - tare, dry - tare}));
  }
  CADODataBase& db() { return t.app().m_dbProject; }
  // Reads a query into one text per record, with NULL spelled out so that it differs from an empty
  // text. It uses EXPECT because ASSERT cannot return from a function with a result.
  QStringList rows(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    CADORecordset rs(&db());
    EXPECT_TRUE(rs.Open(sql, params)) << rs.GetLastError().toStdString();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList cells;
      for (int c = 0; c < rs.GetFieldCount(); ++c)
        cells << (rs.IsFieldNull(rs.GetFieldName(c)) ? QStringLiteral("<null>") : rs.GetString(rs.GetFieldName(c)));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // The determinations of a project, every column a paste can fill.
  QStringList records(int gcsy) {
    // GCSY is left out of the columns, which lets the rows of two projects compare equal.
    return rows(QStringLiteral("select ZKBH, SYBH, SNBH, SYXH, HSL_SFCY, HSL_HG_HH, HSL_HG_HZ, HSL_HG_HZST, HSL_HG_HZGT, HSL_HG_ST, HSL_HG_GT,"
                               " HSL_HG_HSLREC from HanShuiLvHGRec where GCSY = ? order by ZKBH, SYBH, SYXH"),
                {gcsy});
  }
  std::unique_ptr<CSampleMoistureForm> openForm() {
    t.app().m_strFormTitle = kSampleMoistureTitle;
    t.app().m_nFormCommandId = 32790;
    auto form = std::make_unique<CSampleMoistureForm>();
    form->resize(1000, 420);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitForWindowActive(form.get());
    return form;
  }
  QString clipboard() const { return QGuiApplication::clipboard()->text(); }
  void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  static int col(CDataGrid* g, const char* field) { return g->ColumnIndex(QString::fromLatin1(field)); }

  PedaTestApp t;
  int project = -1;
  QStringList pane;
};

// Copies the records, appends them in a second project, then appends them again to provoke a key
// conflict. Both pastes use the text of the one copy, so nothing in between may replace the
// clipboard.
TEST_F(GridClipboardTest, CopiedRowsComeBackIntactInAnotherProject) {
  int syxh = 0;
  for (const Awkward& a : kAwkward) {
    ++syxh;
    addRecord(project, syxh, a.tin, 15.25, 45.5 + syxh, 40.25);
  }  // exact in binary: the values come back equal
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), static_cast<int>(std::size(kAwkward)));
  for (int r = 0; r < g->RecordCount(); ++r) g->SelectRow(g->RowBookmark(r));
  EXPECT_TRUE(form->OnCmdMsg(cmd::EditCopy));

  // One line per selected row, the fixed columns first, the hidden project id left out.
  const QString text = clipboard();
  // Parsed, not split at line ends: two of the tin numbers contain line breaks, so the seven rows
  // span more than seven text lines.
  const QList<QStringList> lines = gridclip::ParseRows(text);
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kAwkward))) << show(text);
  // Where the results come from: SYXH 1 has a net wet weight of 31.25 and a dry one of 25, so
  // (31.25 - 25) / 25 is 25 percent. Each later record weighs 1 more when wet, which adds 4
  // points, up to 49 for the seventh. The mean is 37 and the spread 49 - 25 = 24, repeated on each
  // line.
  EXPECT_TRUE(text.startsWith(
      QStringLiteral("ZK1\t1\tZK1-1\t1\t-1\t\"A\tB\"\t15.25\t46.5\t40.25\t31.25\t25\t25\t37\t24\r\nZK1\t1\tZK1-1\t2\t")))
      << show(text);
  EXPECT_TRUE(text.endsWith(QStringLiteral("\t12\t15.25\t52.5\t40.25\t37.25\t25\t49\t37\t24\r\n"))) << show(text);
  // Cell 5 is HSL_HG_HH, after ZKBH, SYBH, SNBH, SYXH and HSL_SFCY. The null tin passes too,
  // because QString compares a null and an empty string as equal.
  for (size_t i = 0; i < std::size(kAwkward); ++i) EXPECT_EQ(lines[static_cast<qsizetype>(i)][5], kAwkward[i].tin) << kAwkward[i].name;

  // Appended in another project's form, every line is a row of that project, cell for cell.
  const QStringList original = records(project);
  const int other = t.createProject(QStringLiteral("P-2"), QStringLiteral("另一工程"));
  t.addSpecimen(QStringLiteral("ZK7"), QStringLiteral("3"), 2.0, {QStringLiteral("SY_HSL")});
  // The rows' specimen is one of that project too: no test row is stored for a specimen a project lacks.
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.5, {QStringLiteral("SY_HSL")});
  // The assignment deletes the first form, so g has to be fetched again before it is used.
  form = openForm();
  g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 0);
  EXPECT_TRUE(form->OnCmdMsg(cmd::PasteAppend));
  EXPECT_FALSE(g_bPastingRows);
  // The results pasted are the rules' to work out: said once, and they come out the same.
  EXPECT_EQ(pane, QStringList{QStringLiteral(
                      "粘贴追加行:含水率(%)、平均含水率(%)、平行差值(%)为计算值,粘贴的值未采用,已由各行读数算出")})
      << pane.join(QLatin1Char('\n')).toStdString();
  pane.clear();
  EXPECT_EQ(records(other), original);
  EXPECT_FALSE(form->HasPendingEdit());

  // The same lines again: the table refuses a second determination 1; the
  // grid says so, the row stays for the user to mend, the paste stops there.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, false));
  const int before = g->RecordCount();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("由于将在索引、主关键字中创建重复的值或空值"));
    form->OnPasteAppend();
  }
  EXPECT_FALSE(g_bPastingRows);
  EXPECT_TRUE(pane.contains(QStringLiteral("粘贴追加行中止于剪贴板第1行,已添加0行!"))) << pane.join(QLatin1Char('\n')).toStdString();
  // The refused line waits as a pending edit; cancelling it must take the row out of the grid and
  // leave the stored records alone.
  EXPECT_TRUE(form->HasPendingEdit());
  EXPECT_EQ(g->Column(QStringLiteral("HSL_HG_HH")).Text(), QStringLiteral("A\tB"));
  form->CancelPendingEdit();
  EXPECT_EQ(g->RecordCount(), before);
  EXPECT_EQ(records(other), original);
}

// Appends lines to one form, case after case, then tries a wrong type, an empty clipboard and a
// grid without new rows. The cases write for different SYBH values, which keeps their rows apart
// in the shared table.
TEST_F(GridClipboardTest, SpreadsheetLinesBecomeRowsOfTheOpenProject) {
  addRecord(project, 1, QStringLiteral("9"), 15.0, 50.0, 44.0);
  // The specimens the lines are for are the project's (no test row is stored for one it lacks).
  for (int i = 1; i <= 8; ++i) t.addSpecimen(QStringLiteral("ZK9"), QString::number(i), 1.0 + i);
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  // The columns from the left: ZKBH SYBH SNBH (fixed) | SYXH HSL_SFCY HSL_HG_HH HSL_HG_HZ …
  struct Case {
    const char* name;
    QString text;
    QString sybh;         // the specimen the lines are written for
    QStringList written;  // ZKBH|SYBH|SNBH|SYXH|HSL_SFCY|HSL_HG_HH|HSL_HG_HZ of that specimen
  };
  // Cells fill the shown columns from the left. In the surplus line, T falls on HSL_HG_HH, 1 to 5
  // on the weight columns, 6 to 8 on the three computed ones, and 9 to 12 have no column. The line
  // ZK9\t4 sets just ZKBH and SYBH, so SNBH, SYXH and HSL_SFCY keep ZK1-1, 2 and -1 from the new
  // row.
  const Case cases[] = {
      {"Excel lines, the last without its line end", QStringLiteral("ZK9\t1\tN-1\t1\t-1\t盒1\t15.1\r\nZK9\t1\tN-2\t2\t0\t盒2\t15.3"),
       QStringLiteral("1"), {QStringLiteral("ZK9|1|N-1|1|-1|盒1|15.1"), QStringLiteral("ZK9|1|N-2|2|0|盒2|15.3")}},
      {"Calc lines with a quoted cell", QStringLiteral("ZK9\t2\tN-3\t1\t-1\t\"盒\t\"\"A\"\"\"\t14\nZK9\t2\tN-4\t2\t-1\t\t14.5\n"),
       QStringLiteral("2"), {QStringLiteral("ZK9|2|N-3|1|-1|盒\t\"A\"|14"), "ZK9|2|N-4|2|-1|<null>|14.5"}},
      {"surplus cells are dropped",
       QStringLiteral("ZK9\t3\tN-5\t1\t-1\tT\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"), QStringLiteral("3"),
       {"ZK9|3|N-5|1|-1|T|1"}},
      {"a short line keeps what the new row was given", QStringLiteral("ZK9\t4\r\n"), QStringLiteral("4"),
       {"ZK9|4|ZK1-1|2|-1|<null>|<null>"}},
      {"an empty cell clears what the new row was given", QStringLiteral("ZK9\t5\t\t1\t\t盒\r\n"), QStringLiteral("5"),
       {QStringLiteral("ZK9|5|<null>|1|-1|盒|<null>")}},
      {"blank lines add nothing", QStringLiteral("\r\n\t\t\r\nZK9\t6\r\n\r\n"), QStringLiteral("6"), {"ZK9|6|ZK1-1|2|-1|<null>|<null>"}},
  };
  const QString sql = QStringLiteral("select ZKBH, SYBH, SNBH, SYXH, HSL_SFCY, HSL_HG_HH, HSL_HG_HZ from HanShuiLvHGRec"
                                     " where GCSY = ? and ZKBH = 'ZK9' and SYBH = ? order by SYXH");
  for (const Case& c : cases) {
    setClipboard(c.text);
    form->PasteRows(true);
    EXPECT_FALSE(g_bPastingRows) << c.name;
    EXPECT_EQ(rows(sql, {project, c.sybh}), c.written) << c.name;
    EXPECT_FALSE(form->HasPendingEdit()) << c.name;
  }
  // The surplus line's values for the computed columns the form locks are
  // not taken, and the pane names those columns, once.
  EXPECT_EQ(pane, QStringList{QStringLiteral(
                      "粘贴追加行:含水率(%)、平均含水率(%)、平行差值(%)为计算值,粘贴的值未采用,已由各行读数算出")});
  pane.clear();

  // A text where a number belongs: the grid's message, the line is not written, the paste stops.
  setClipboard(QStringLiteral("ZK9\t7\tN\t1\t-1\t盒\t15\r\nZK9\t7\tN\t2\t-1\t盒\t很重\r\nZK9\t7\tN\t3\r\n"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据类型不匹配!"));
    form->PasteRows(true);
  }
  EXPECT_FALSE(g_bPastingRows);
  EXPECT_EQ(rows(sql, {project, QStringLiteral("7")}), QStringList{QStringLiteral("ZK9|7|N|1|-1|盒|15")});
  EXPECT_EQ(pane, QStringList{QStringLiteral("粘贴追加行中止于剪贴板第2行,已添加1行!")});
  EXPECT_FALSE(form->HasPendingEdit());
  form->ClearGridError();

  // Nothing on the clipboard.
  QGuiApplication::clipboard()->clear();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("Unable to get Clipboard data"));
    form->PasteRows(true);
  }
  EXPECT_FALSE(g_bPastingRows);

  // A grid that takes no new rows is not written over.
  setClipboard(QStringLiteral("ZK9\t8\t1\r\n"));
  pane.clear();
  // The second argument differs from the earlier call: with false, the append is turned down by a
  // message in the pane.
  ASSERT_TRUE(form->InitGrid(QStringLiteral("HanShuiLvHGRec"), false, true, true, false));
  const QStringList before = rows(QStringLiteral("select * from HanShuiLvHGRec"));
  // The cursor stands on a stored record, so a paste that fell back to filling existing cells
  // would show up in the comparison.
  g->SetCurrentCell(0, col(g, "ZKBH"));
  form->PasteRows(true);
  EXPECT_EQ(pane, QStringList{QStringLiteral("当前表格不允许添加行操作!")});
  EXPECT_EQ(rows(QStringLiteral("select * from HanShuiLvHGRec")), before);
  EXPECT_FALSE(form->HasPendingEdit());
}

// A pasted row is treated differently from a typed one: it gets GCSY, though the clipboard has no
// such cell, but not the values the grid would number on or copy down.
TEST_F(GridClipboardTest, PastedRowsGetTheProjectButNoNumberedOrCopiedValues) {
  // The specimen table numbers SYBH on and copies ZKBH down into a typed row.
  t.addSpecimen(QStringLiteral("T1"), QStringLiteral("T-9"), 1.0);
  db().Execute(QStringLiteral("UPDATE ShiYang SET SY_SYLX = '原状样' WHERE ZKBH = 'T1'"));
  CPEDAFormView form;
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(form.CreateGrid());
  form.resize(900, 300);
  form.show();
  CTestGridCtrl* g = form.m_pGrid;
  ASSERT_TRUE(form.InitGrid(QStringLiteral("ShiYang"), true, true, true, true, QStringLiteral("ZKBH like ?"), {}, {}, {}, {QStringLiteral("T%")}));
  const QList<int> shown = CPEDAFormView::ShownColumns(*g);
  const int snbh = static_cast<int>(shown.indexOf(col(g, "SNBH")));
  ASSERT_GE(snbh, 0);
  // The paste counts shown columns, so the text needs one cell for each column before SNBH: if
  // SNBH were the fourth, the line would be three tabs and then the text.
  QStringList cells(snbh + 1);
  cells[snbh] = QStringLiteral("L-粘贴");
  setClipboard(cells.join(QLatin1Char('\t')));
  g->SetCurrentCell(0, col(g, "SNBH"));  // the pasted rows copy nothing from the row the cursor was on
  form.PasteRows(true);
  EXPECT_EQ(rows(QStringLiteral("select GCSY, ZKBH, SYBH, SY_SYLX from ShiYang where SNBH = 'L-粘贴'")),
            QStringList{QString::number(project) + QStringLiteral("|<null>|<null>|<null>")});
  EXPECT_FALSE(g_bPastingRows);
}

// Checks what a copy takes, by precedence: selected rows, then a column range, then the current
// cell or the part selected in its editor. A stronger selection has to be cleared before a weaker
// one can be tested.
TEST_F(GridClipboardTest, ColumnRangesAndTheCurrentCellAreCopied) {
  addRecord(project, 1, QStringLiteral("12"), 15.2, 45.2, 40.2);
  addRecord(project, 2, QStringLiteral("ABAB"), 14.853, 44.1, 39.3);
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  const auto pos = [&](const char* field) { return g->DisplayPosition(col(g, field)); };

  // Selected rows come in the order they were selected, the fixed columns first.
  g->SelectRow(g->RowBookmark(1));
  g->SelectRow(g->RowBookmark(0));
  g->SetColumnSelection(pos("SNBH"), pos("HSL_HG_HZ"));  // selected rows win over a column range
  form->CopyToClipboard();
  // The computed values are rounded: 29.247 wet and 24.447 dry give 19.634, shown as 19.63; with
  // the other record's 20 the mean is 19.815, shown as 19.82, and the difference is 0.37.
  EXPECT_EQ(show(clipboard()),
            show(QStringLiteral("ZK1\t1\tZK1-1\t2\t-1\tABAB\t14.853\t44.1\t39.3\t29.247\t24.447\t19.63\t19.82\t0.37\r\n"
                                "ZK1\t1\tZK1-1\t1\t-1\t12\t15.2\t45.2\t40.2\t30\t25\t20\t19.82\t0.37\r\n")));
  g->ClearSelectedRows();

  // A column range copies that range of every record; a hidden column in it is left out.
  g->Column(QStringLiteral("HSL_HG_HH")).SetVisible(false);
  g->SetColumnSelection(pos("HSL_SFCY"), pos("HSL_HG_HZST"));
  form->CopyToClipboard();
  EXPECT_EQ(show(clipboard()), show(QStringLiteral("-1\t15.2\t45.2\r\n-1\t14.853\t44.1\r\n")));
  g->SetColumnSelection(pos("HSL_HG_HH"), pos("HSL_HG_HZ"));  // starting at the hidden column
  form->CopyToClipboard();
  EXPECT_EQ(show(clipboard()), show(QStringLiteral("15.2\r\n14.853\r\n")));
  g->ClearColumnSelection();
  g->Column(QStringLiteral("HSL_HG_HH")).SetVisible(true, 1);

  // No selection: the current cell, all of it, or the part selected in its editor.
  g->setFocus();
  g->SetCurrentCell(1, col(g, "HSL_HG_HH"));
  form->CopyToClipboard();
  EXPECT_EQ(clipboard(), QStringLiteral("ABAB"));
  g->SetEditActive(true);
  ASSERT_TRUE(g->IsEditActive());
  g->SetSelStart(1);
  g->SetSelLength(2);
  form->CopyToClipboard();
  EXPECT_EQ(clipboard(), QStringLiteral("BA"));
  // An open editor with nothing selected copies an empty text: there is no fallback to the whole
  // cell, and BA does not stay on the clipboard.
  g->SetSelLength(0);
  form->CopyToClipboard();
  EXPECT_EQ(clipboard(), QString());
  EXPECT_FALSE(form->HasPendingEdit());
}

// Checks that pasting into a cell acts like typing: the editor is open with the new text, the row
// is pending and the database still has the old value until the row is updated.
TEST_F(GridClipboardTest, PastingIntoACellReplacesOnlyWhatIsSelected) {
  addRecord(project, 1, QStringLiteral("ABAB"), 15.2, 45.2, 40.2);
  auto form = openForm();
  CTestGridCtrl* g = form->m_pGrid;
  g->setFocus();
  struct Case {
    const char* name;
    bool editing;
    int selStart, selLength;
    QString clip;
    QString expected;
  };
  // In the first case the selection is the second AB of ABAB, so the result is ABx; replacing the
  // first equal text would give xAB. In the quoted case the outer quotes come off and the doubled
  // one becomes single, which leaves 7 and one quote.
  const Case cases[] = {
      {"the selected part only, though the same letters come first", true, 2, 2, QStringLiteral("x"), QStringLiteral("ABx")},
      {"inserted at the cursor", true, 1, 0, QStringLiteral("盒"), QStringLiteral("A盒BAB")},
      {"no editor: the whole cell", false, 0, 0, QStringLiteral("Z9"), QStringLiteral("Z9")},
      {"one spreadsheet cell loses its quotes and line end", false, 0, 0, QStringLiteral("\"7\"\"\"\r\n"), QStringLiteral("7\"")},
      {"several lines go in as they are, less the last line end", true, 4, 0, QStringLiteral("1\t2\n3\n"), QStringLiteral("ABAB1\t2\n3")},
  };
  for (const Case& c : cases) {
    g->SetCurrentCell(0, col(g, "HSL_HG_HH"));
    if (c.editing) {
      g->SetEditActive(true);
      g->SetSelStart(c.selStart);
      g->SetSelLength(c.selLength);
    }
    setClipboard(c.clip);
    EXPECT_TRUE(form->OnCmdMsg(cmd::EditPaste)) << c.name;
    EXPECT_FALSE(g_bPastingRows) << c.name;
    EXPECT_TRUE(g->IsEditActive()) << c.name;
    EXPECT_EQ(show(g->EditText()), show(c.expected)) << c.name;
    EXPECT_TRUE(form->HasPendingEdit()) << c.name;  // like typing: nothing written yet
    EXPECT_EQ(rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec")), QStringList{QStringLiteral("ABAB")}) << c.name;
    // Throws the edit away, so the next case starts from ABAB again.
    g->CancelUpdate();
  }
  // Typed on and accepted like any edit.
  g->SetCurrentCell(0, col(g, "HSL_HG_HH"));
  setClipboard(QStringLiteral("盒-3"));
  form->OnEditPaste();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(g->Update());
  EXPECT_EQ(rows(QStringLiteral("select HSL_HG_HH from HanShuiLvHGRec")), QStringList{QStringLiteral("盒-3")});

  // A locked cell takes nothing.
  g->SetCurrentCell(0, col(g, "ZKBH"));
  form->OnEditPaste();
  EXPECT_FALSE(g->IsEditActive());
  EXPECT_FALSE(form->HasPendingEdit());
}

// Goes through command ids and asks the view whether appending is offered, first without a grid
// and then with one.
TEST_F(GridClipboardTest, AppendingIsOfferedWhereTheTableTakesPastedRows) {
  struct Case {
    unsigned command;
    bool append;
  };
  const Case cases[] = {
      {32774, false},  // staff (kind 0)
      {32791, false},  // specimens (kind 2)
      {118, false},    // particle-size summary (kind 13)
      {32942, false},  // collapse summary (kind 16)
      {32899, true},   // results summary (kind 14)
      {32947, true},   // organic-matter summary (kind 17)
      {32964, true},   // rock-strength summary (kind 21)
      {32775, false},  // instruments (configuration form, kind 0)
      {32790, true},   // a test form (no kind)
  };
  for (const Case& c : cases) {
    t.app().m_nFormCommandId = c.command;
    t.app().m_strFormTitle = QStringLiteral("表");
    CPEDAFormView form;
    // Starts as true, so the false expected below must have been written by OnUpdateCmdUI.
    bool enabled = true, checked = false;
    ASSERT_TRUE(form.OnUpdateCmdUI(cmd::PasteAppend, &enabled, &checked));
    EXPECT_FALSE(enabled) << c.command << ": no grid yet";
    form.CreateGrid();
    for (unsigned id : {cmd::EditCopy, cmd::EditPaste}) {
      ASSERT_TRUE(form.OnUpdateCmdUI(id, &enabled, &checked));
      EXPECT_TRUE(enabled) << c.command << " " << id;
    }
    ASSERT_TRUE(form.OnUpdateCmdUI(cmd::PasteAppend, &enabled, &checked));
    EXPECT_EQ(enabled, c.append) << c.command;
  }
}

}  // namespace
