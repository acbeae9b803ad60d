/*
 * Runs the summary import from the menu command through the import dialog and the message boxes to
 * the stored rows and the table windows. The fixture supplies a project with one specimen and a
 * freshly written summary template, whose column layout also shapes the data lines. Dialog and
 * boxes are modal, so their answers are queued before the command is sent: choose() fills in the
 * dialog, ScriptedBoxes answers the questions. Stored results are read back through new
 * connections, so that only committed rows count. ImportDialog builds on the same fixture to
 * exercise the dialog alone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/StatusProgressLog.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/CGridModel.h"
#include "mero/summary/CImportResultsDlg.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "mero/summary/SummaryImport.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/text/Encoding.h"
#include "support/EventWait.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/TempHome.h"

namespace {

// The literals hold Chinese text in UTF-8, which a Latin-1 conversion would garble.
QString S(const char* t) { return QString::fromUtf8(t); }

// Any non-empty value of the variable makes some tests save PNG files in the temporary folder; no
// test compares them.
bool screenshots() { return !qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS"); }

}  // namespace

// The results program on a project with one specimen (ZK1-1, with its
// moisture test) and the summary template the build ships.
class ImportCommand : public ::testing::Test {
 protected:
  // The order matters: registry sections are cleared before the program starts, so settings left
  // by another run can't reach it, and the template file is written before anything looks for it.
  // A failed ASSERT ends SetUp at once and leaves the later members unset.
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('2026-044', '北郊水厂')")));
    // The row id of the new project keys its rows in the other tables and is what PEDA.CFG names
    // as the current project.
    gcsy = static_cast<int>(project.GetLastInsertId());
    // SY_HSL is -1 here, while a specimen the import creates gets 0. The clipboard test relies on
    // the difference to show that this row was left alone.
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_HSL) "
                                               "VALUES (?, 'ZK1', '1', 'L-1', 1.0, 'ZK', 1, -1)"),
                                {gcsy}));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, 'ZK1', '1', 24.0)"), {gcsy}));
    const TemplateKind* k = FindTemplateKind(QStringLiteral("HuiZongBiao"));
    ASSERT_NE(k, nullptr);
    templatePath = GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm");
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("HuiZongBiao"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1500, 900);
    app->mainFrame()->show();
    // PEDA.CFG names the project only after InitInstance has run. A test that opens a table
    // without sending a command first therefore calls ReadProjectInfo itself.
    cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(gcsy), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-044"), cfg);
    // The fields of the template, as the import reads them.
    QFile f(templatePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TableViewRecord view;
    CTableModel model;
    CGridModel grid;
    ASSERT_TRUE(ReadTableFile(f.readAll(), &view, &model, &grid));
    QString message;
    ASSERT_TRUE(ImportLayoutOfTemplate(model, &layout, &message)) << message.toStdString();
  }
  // The modified flags are cleared first, so that closing has no unsaved edit to ask about when no
  // scripted answer is waiting. The program is then destroyed here, while the project connection
  // and the temporary home still exist.
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }

  // A data line for the template: keys, depth, moisture w and the soil name;
  // every other cell a number.
  QString line(const QString& zk, const QString& sy, const QString& depth, const QString& w, const QString& name) const {
    // One cell for each field of the layout, so the line has exactly the column count the import
    // demands. The filler i % 7 + 1 stays between 1 and 7: field 0 would get 1, field 9 gets 3. No
    // line end is added; callers append their own or leave it off.
    QStringList cells;
    for (int i = 0; i < layout.fields.size(); ++i) {
      const QString key = layout.fields[i].key;
      if (i == layout.zkbh) cells << zk;
      else if (i == layout.sybh) cells << sy;
      else if (i == layout.sydsd) cells << depth;
      else if (key == QLatin1String("SYHSL")) cells << w;
      else if (key == QLatin1String("QYSNDM")) cells << name;
      else cells << QString::number(i % 7 + 1);
    }
    return cells.join(QLatin1Char('\t'));
  }
  // Answers the import dialog: template, source, data file.
  void choose(int source, const QString& dataFile = {}) {
    // Only registers the answer, so it has to be called before the command that opens the dialog,
    // and once for each time it opens. Source and path are captured by value because choose() has
    // returned by the time the lambda runs. Source 0 is the clipboard, anything else the text
    // file.
    onDialog<CImportResultsDlg>([this, source, dataFile](CImportResultsDlg* dlg) {
      dlg->templateCombo()->setEditText(templatePath);
      dlg->findChild<QRadioButton*>(source == 0 ? QStringLiteral("radio1097") : QStringLiteral("radio1098"))->click();
      dlg->dataFileCombo()->setEditText(dataFile);
      dlg->accept();
    });
  }
  // Finds the first document with the summary title; with two summary windows open the other is
  // not looked at. Null when there is none, and the model belongs to the document.
  CGridModel* summaryGrid() {
    for (CMERODoc* d : app->documents())
      if (d->m_strTitle == S("土工试验成果汇总")) return d->GetTableView()->grid()->GetModel();
    return nullptr;
  }
  QString cell(CGridModel* g, int bodyRow, const QString& header) {
    // A heading may stand in any of the fixed rows, so each is searched, from column 1 on. bodyRow
    // counts from the first row below them: with 3 fixed rows, bodyRow 1 is grid row 4. A heading
    // that isn't found returns a text naming it, which then shows in the failed comparison.
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) return g->GetItemText(g->GetFixedRowCount() + bodyRow, c);
    return QStringLiteral("<no column %1>").arg(header);
  }
  // Every stored value of the project's specimens and summary rows, read
  // through a new connection.
  QStringList everything() {
    // A second connection sees only what has been committed, so a write left in an open
    // transaction would not pass for a stored one. Ordering by rowid makes two snapshots
    // comparable as plain lists.
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    QStringList out;
    for (const char* table : {"ShiYang", "ShiYangHZ", "ShiYangHZ2", "HanShuiLv"}) {
      CADORecordset rs(&fresh);
      EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table))));
      const QStringList names = rs.GetFieldNames();
      for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList values{QLatin1String(table)};
        // NULL columns are left out and the others carry their names, so a value changing to or
        // from NULL alters the snapshot as well.
        for (int i = 0; i < rs.GetFieldCount(); ++i)
          if (!rs.GetFieldValue(i).isNull()) values << names[i] + QLatin1Char('=') + rs.GetFieldValue(i).toString();
        out << values.join(QLatin1Char(';'));
      }
    }
    return out;
  }
  // Stored summary rows of earlier work: `count` specimens of borehole ZK8.
  void storeSummary(int count) {
    // Writes only to ShiYangHZ, so the ZK8 specimens have summary rows but no row in ShiYang. An
    // import then has rows to replace but finds no specimen of the same name. Numbers run from 1
    // and depths in steps of 1.5, so the eleventh lies at 16.5.
    for (int i = 1; i <= count; ++i)
      ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SYHSL, ZLMD, QYSNDM) "
                                                 "VALUES (?, 'ZK8', ?, ?, 28.56, 19.42, '入库前改过')"),
                                  {gcsy, QString::number(i), i * 1.5}));
  }
  void writeFile(const QString& path, const QByteArray& bytes) {
    // WriteOnly truncates, so a test may reuse one file name for case after case. The file is
    // closed when f goes out of scope, which puts all bytes on disk before the import reads them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The statement must contain exactly one placeholder, which is bound to gcsy. A NULL comes out
  // as an empty string here, so a test that has to tell the two apart selects quote() of the
  // column.
  QStringList rows(const QString& sql) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(sql, {gcsy})) << rs.GetLastError().toStdString();
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList r;
      for (int i = 0; i < rs.GetFieldCount(); ++i) r << rs.GetFieldValue(i).toString();
      out << r.join(QLatin1Char('|'));
    }
    return out;
  }

  // Members are destroyed in reverse order, so the temporary home has to stay first: the database
  // connection and the program both work on files inside it.
  TempHome home;
  CADODataBase project;
  int gcsy = 0;
  QString templatePath, cfg;
  ImportLayout layout;
  std::unique_ptr<CMEROApp> app;
};

// Another program's results in a GBK text file become the project's
// specimens and summary rows and open as the summary table of those specimens.
TEST_F(ImportCommand, AGbkTextFileOpensAsTheSummaryTableOfItsSpecimens) {
  const QString data = home.file(QStringLiteral("其它软件成果.txt"));
  {
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("27.5"), S("粉质黏土")) + S("\r\n") +
                        line(S("ZK2"), S("2"), S("4.0"), S("31.2"), S("淤泥质黏土")) + S("\r\n")));
  }
  // No table is open yet, so the menu is in the main window's wording. It differs from the table
  // window's wording checked below in one character, 其它 against 其他.
  app->mainFrame()->UpdateCommandUI();
  EXPECT_EQ(app->mainFrame()->action(merocmd::ImportSummary)->text(), S("导入其它土工试验汇总表数据..."));
  choose(1, data);
  // Must exist before the command is sent, or the first steps would go by unrecorded.
  StatusProgressLog log(app->mainFrame()->statusBar());
  {
    ScriptedBoxes boxes;
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  // The status bar says which step runs, the writing one step a line; the
  // table that opens at the end says its own.
  const QStringList steps{S("正在读入模板信息..."), S("正在统计数据项目..."), S("正在分析模板..."), S("正在构造SQL语句..."),
                          S("分析数据..."), S("向数据库中写入数据..."), S("更新数据库...."), S("生成汇总表....")};
  // Only the first eight texts are compared, because the summary table that opens at the end adds
  // its own after them.
  EXPECT_EQ(log.texts.mid(0, steps.size()), steps);
  EXPECT_EQ(log.texts.value(log.texts.size() - 1), S("就绪"));
  // Two data lines make two steps of writing, while the update that follows takes one step for the
  // whole import.
  EXPECT_EQ(log.steps.value(S("向数据库中写入数据...")), 2);
  EXPECT_EQ(log.steps.value(S("更新数据库....")), 1);
  // The table window's menus word the item their own way.
  EXPECT_EQ(app->mainFrame()->action(merocmd::ImportSummary)->text(), S("导入其他土工试验汇总表数据..."));
  CGridModel* g = summaryGrid();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 2) << "only the imported specimens";
  EXPECT_EQ(cell(g, 0, S("钻孔编号")), S("ZK2"));
  EXPECT_EQ(cell(g, 0, S("含水率w(%)")), S("27.5"));
  EXPECT_EQ(cell(g, 1, S("室内定名")), S("淤泥质黏土"));
  // Borehole ZK2 is split into the prefix ZK and the number 2, and depth 4.0 is stored as a
  // number, so it reads back as 4. The fixture's ZK1-1 comes first by rowid, unchanged.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYSD, ZKH, ZKV FROM ShiYang WHERE GCSY = ? ORDER BY rowid")),
            (QStringList{S("ZK1|1|1|ZK|1"), S("ZK2|1|2.5|ZK|2"), S("ZK2|2|4|ZK|2")}));
  // The choices are kept for the next time.
  EXPECT_EQ(profile::getString(QStringLiteral("IMPORT"), QStringLiteral("LASTDATAFILE"), {}, cfg), data);
  EXPECT_EQ(profile::getString(QStringLiteral("IMPORT"), QStringLiteral("DATASOURCE"), {}, cfg), QStringLiteral("1"));
  if (screenshots()) app->mainFrame()->grab().save(QDir::tempPath() + QStringLiteral("/import_summary_table.png"));
}

// The first half answers No for a specimen the project already has; the second half goes through
// inputs that must leave the summary as the first half stored it.
TEST_F(ImportCommand, TheClipboardsTextAndItsFaults) {
  // Text: the project's ZK1-1 again, answered No, and a new specimen.
  QApplication::clipboard()->setText(line(S("ZK1"), S("1"), S("1.2"), S("25.0"), S("黏土")) + S("\n") +
                                     line(S("ZK3"), S("1"), S("0.8"), S("19.5"), S("粉土")));
  choose(0);
  {
    // The project has no summary rows yet, so no question about replacing them comes first; only
    // the duplicate ZK1-1 is asked about.
    ScriptedBoxes boxes;
    boxes.expect(kImportDuplicateQuestion, IDNO);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid")),
            (QStringList{S("ZK1|1|25"), S("ZK3|1|19.5")}));
  // No keeps the specimen row of ZK1-1, with SY_HSL still -1, although its summary row above took
  // the imported 25. ZK3 is new to the project and gets a row of its own.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SY_HSL FROM ShiYang WHERE GCSY = ? ORDER BY rowid")), (QStringList{S("ZK1|-1"), S("ZK3|0")}));
  const QStringList before = rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid"));

  // Faults reported before anything changes.
  const struct {
    // The short line comes from cutting off everything up to the first tab, which leaves one cell
    // fewer than the template has fields. The cancelled line is complete and names zk1 in lower
    // case: the duplicate question still comes, so specimen names are matched without regard to
    // case. A null message marks that case, which ends in a question and not in an error.
    const char* why;
    std::function<void()> clipboard;
    const char* message;
  } faults[] = {
      {"not text",
       [] {
         // The clipboard takes ownership of the mime data, so it is not deleted here.
         auto* m = new QMimeData;
         m->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
         QApplication::clipboard()->setMimeData(m);
       },
       "从剪贴板中获取数据时发生了错误!\n请确保剪贴板中是文本数据!"},
      {"a cell short", [this] { QApplication::clipboard()->setText(line(S("ZK4"), S("1"), S("1"), S("2"), S("黏土")).section(QLatin1Char('\t'), 1)); },
       "错误发生在 1 行"},
      {"cancelled", [this] { QApplication::clipboard()->setText(line(S("zk1"), S("1"), S("1"), S("2"), S("黏土"))); }, nullptr},
  };
  for (const auto& f : faults) {
    f.clipboard();
    choose(0);
    ScriptedBoxes boxes;
    if (f.message) {
      boxes.expect(S(f.message));
    } else {
      // The first half stored two summary rows and this clipboard holds one line, hence 2 and 1.
      // Replacing is asked before duplicates, so a Yes to the first question must not have deleted
      // anything when the second is cancelled.
      boxes.expect(kImportReplaceQuestion.arg(2).arg(1), IDYES);
      boxes.expect(kImportDuplicateQuestion, IDCANCEL);
    }
    // True only says that the command was handled; it is returned for the refused and cancelled
    // imports too.
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary)) << f.why;
    EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid")), before) << f.why;
  }
}

// The question whose 是 deletes specimens with their readings names them
// (the first few and how many) and the kinds of data that would go, and 否
// has the focus, so that a keypress does not delete readings.
TEST_F(ImportCommand, TheQuestionThatDeletesReadingsNamesThemAndDefaultsToNo) {
  // A density reading beside the fixture's moisture reading, so that the question has two kinds of
  // data to list.
  ASSERT_TRUE(project.Execute(
      QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, 'ZK1', '1', 1.92)"), {gcsy}));
  QApplication::clipboard()->setText(line(S("ZK1"), S("1"), S("1.2"), S("25.0"), S("黏土")) + S("\n") +
                                     line(S("ZK3"), S("1"), S("0.8"), S("19.5"), S("粉土")));
  choose(0);
  {
    ScriptedBoxes boxes;
    boxes.expect(
        S("当前工程里已存在相同名称的土样1个:ZK1-1\n删除这些土样及其所有的试验数据吗？(将删除它们的含水率、密度试验数据)\n\n"
          "'是'删除后导入，'否'保留这些土样及其试验数据、只导入汇总表数据，'取消'不导入。"),
        IDNO);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
    ASSERT_FALSE(boxes.shownTypes().isEmpty());
    // With Yes, No and Cancel the second button is No. The low four bits of the type hold the
    // button set, so the mask strips the icon and default flags before the comparison below.
    EXPECT_TRUE(boxes.shownTypes().first() & MB_DEFBUTTON2);
    EXPECT_EQ(boxes.shownTypes().first() & 0xF, unsigned(MB_YESNOCANCEL));
  }
  // After No both readings are still there, although the summary rows were imported.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, HSL_HSLV FROM HanShuiLv WHERE GCSY = ?")),
            QStringList{S("ZK1|1|24")});
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, MD_MDV FROM MiDu WHERE GCSY = ?")), QStringList{S("ZK1|1|1.92")});
  // Many specimens: the first five are named, and the count says the rest.
  SpecimenList many;
  // Seven specimens against a limit of five: the text names ZK9-1 to ZK9-5, puts …… for the other
  // two and still gives the full count of 7.
  for (int i = 1; i <= 7; ++i) many.append({S("ZK9"), QString::number(i)});
  EXPECT_TRUE(ImportDuplicateQuestion(many, {}).startsWith(
      S("当前工程里已存在相同名称的土样7个:ZK9-1、ZK9-2、ZK9-3、ZK9-4、ZK9-5、……\n")));
  // With no kinds of data passed in, the question says that there are no test data yet instead of
  // listing kinds.
  EXPECT_TRUE(ImportDuplicateQuestion(many, {}).contains(S("这些土样还没有试验数据")));
}

// 是 deletes the named specimens with every row keyed by them, in every
// table the schema keys by a specimen, before their lines are stored: a
// table a hand-kept list forgot kept rows of the deleted specimen. A table
// of a later schema file (here one the test adds) is among them.
TEST_F(ImportCommand, YesDeletesTheSpecimensRowsInEveryTableKeyedByThem) {
  const specimen::Key key{S("ZK2"), S("1")};
  // The name appears in no list of the program; the table can only be found by its columns, the
  // three that key a specimen. It has to be created before the keyed tables are asked for below.
  ASSERT_TRUE(project.Execute(QStringLiteral("CREATE TABLE LaterTestRec (GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, "
                                             "SYBH TEXT COLLATE NOCASE, SYXH INTEGER, VALUE REAL)")));
  ASSERT_TRUE(project.Execute(
      QStringLiteral(
          "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK2', '1', 'L-2', 2.0, 'ZK', 2)"),
      {gcsy}));
  const QStringList tables = specimen::SpecimenKeyedTables(project);
  for (const char* table : {"ShiYangHZ2", "LaterTestRec"})
    ASSERT_TRUE(tables.contains(S(table))) << tables.join(QLatin1Char(' ')).toStdString();
  QString error;
  // Puts rows for ZK2-1 into the keyed tables and returns the tables it filled. Comparing that
  // with the full list matters: a table left empty here would look correctly emptied after the
  // import.
  ASSERT_EQ(FillEveryKeyedTable(project, gcsy, key, &error), tables) << error.toStdString();
  QApplication::clipboard()->setText(line(S("ZK2"), S("1"), S("2.5"), S("27.5"), S("粉质黏土")));
  choose(0);
  {
    ScriptedBoxes boxes;
    // The single summary row is the one the filling has just written for ZK2-1, and the clipboard
    // brings one line.
    boxes.expect(kImportReplaceQuestion.arg(1).arg(1), IDYES);
    boxes.expect(kImportDuplicateQuestion, IDYES);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  // What is left of ZK2-1 is what its line brought: its specimen and summary rows.
  QStringList left = RowsLeftOf(home.projectDb(), gcsy, key, tables + QStringList{S("ShiYang")});
  // Sorted by character code, which puts ShiYangHZ2=1 before ShiYangHZ=1 because the digit 2 comes
  // before the equals sign. The expected string follows that order.
  left.sort();
  // ShiYangHZXG: the imported summary is marked whole, by one row of the
  // project (no mark a value: a 5,000-line import writes thousands fewer rows).
  EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "ShiYang=1 ShiYangHZ2=1 ShiYangHZ=1");
  // The three empty places show that the mark names no specimen and no table; the asterisk stands
  // in the field column.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, XG_BM, XG_ZD FROM ShiYangHZXG WHERE GCSY = ?")),
            QStringList{S("|||*")});
  // 27.5 is the moisture of the imported line, so the row left in the summary is the new one and
  // not the one filled in before.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK2'")),
            QStringList{S("ZK2|1|27.5")});
  // The other specimen keeps its readings.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, HSL_HSLV FROM HanShuiLv WHERE GCSY = ?")),
            QStringList{S("ZK1|1|24")});
}

// The import replaces the project's summary rows, edits written back
// before included: it says so, with the numbers, before it writes anything,
// and a hurried Enter answers 否.
TEST_F(ImportCommand, ReplacingTheSummaryIsAskedFirst) {
  // Eleven stored rows against two data lines, so the two numbers in the question can't be swapped
  // unnoticed.
  storeSummary(11);
  const QString data = home.file(QStringLiteral("two.txt"));
  writeFile(data, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("27.5"), S("粉质黏土")) + S("\r\n") +
                              line(S("ZK2"), S("2"), S("4.0"), S("31.2"), S("淤泥质黏土")) + S("\r\n")));
  // Taken before the first attempt, so that it covers specimens, both summary tables and moisture
  // readings when No has been answered.
  const QStringList before = everything();
  choose(1, data);
  {
    ScriptedBoxes boxes;
    boxes.expect(S("导入将删除本工程汇总表中已有的11个土样的数据"), IDNO);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
    // The expectation above holds only the start of the text; here the whole question is compared,
    // and the list also proves that no other box appeared.
    EXPECT_EQ(boxes.shown(), QStringList{kImportReplaceQuestion.arg(11).arg(2)});
    // 是 replaces edits written back before: 否 has the focus, so that Enter keeps them.
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    EXPECT_TRUE(boxes.shownTypes().first() & MB_DEFBUTTON2);
  }
  EXPECT_EQ(everything(), before) << "否 changes nothing";
  EXPECT_TRUE(app->documents().isEmpty());
  // An import that ends at the question must take its progress bar off the status bar again.
  EXPECT_TRUE(app->mainFrame()->statusBar()->findChildren<QProgressBar*>().isEmpty());

  // The earlier answer was used up by the first command, so the dialog has to be scripted again.
  choose(1, data);
  {
    ScriptedBoxes boxes;
    boxes.expect(kImportReplaceQuestion.arg(11).arg(2), IDYES);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid")),
            (QStringList{S("ZK2|1|27.5"), S("ZK2|2|31.2")}));
}

// Files as other programs and spreadsheets leave them.
TEST_F(ImportCommand, DataFilesWithoutDataWithEmptyCellsAndInGbk) {
  // The expected column count comes from the template itself, so the message about unequal columns
  // stays right when the template gains or loses a field.
  const auto fields = layout.fields.size();
  storeSummary(3);
  // A spreadsheet row copied out: empty cells between tabs, the soil name in
  // GBK whose bytes are valid UTF-8 too.
  QStringList cells = line(S("ZK5"), S("1"), S("3.5"), S(""), S("细砂")).split(QLatin1Char('\t'));
  // Blanks the cells of the fields whose key begins with KL and remembers those keys for the check
  // at the end. The moisture cell is empty already, from the line above.
  QStringList emptied;
  for (int i = 0; i < layout.fields.size(); ++i)
    if (layout.fields[i].key.startsWith(QLatin1String("KL"))) {
      cells[i].clear();
      emptied << layout.fields[i].key;
    }
  // Without such a field the closing loop would have nothing to check and would pass without
  // testing anything.
  ASSERT_FALSE(emptied.isEmpty());
  const QString spreadsheet = cells.join(QLatin1Char('\t'));
  // The case that imports has to stay last: the three before it must leave the stored rows alone,
  // so the count in its question is still 3. An empty first line counts as no data even though a
  // good line follows it, and a trailing tab is enough to make one cell too many.
  const struct {
    const char* what;
    QByteArray bytes;
    QString message;  // empty: imported
  } cases[] = {
      {"an empty file", QByteArray(), kImportNoData},
      {"a first line that is empty", text::toGbk(S("\r\n") + line(S("ZK6"), S("1"), S("1"), S("20"), S("黏土"))), kImportNoData},
      {"a cell too many", text::toGbk(spreadsheet + S("\t")),
       S("错误发生在 1 行；数据列数【%1】与模板列数【%2】不相等,请调整模板或数据!\n使模板格式与数据相对应!").arg(fields + 1).arg(fields)},
      {"empty cells in GBK", text::toGbk(spreadsheet + S("\r\n")), QString()},
  };
  for (const auto& c : cases) {
    const QString data = home.file(QStringLiteral("data.txt"));
    writeFile(data, c.bytes);
    const QStringList before = everything();
    choose(1, data);
    ScriptedBoxes boxes;
    if (c.message.isEmpty()) {
      boxes.expect(kImportReplaceQuestion.arg(3).arg(1), IDYES);
      boxes.expect(kImportDone);
    } else {
      boxes.expect(c.message);
    }
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary)) << c.what;
    if (!c.message.isEmpty()) {
      EXPECT_EQ(boxes.shown(), QStringList{c.message}) << c.what;
      EXPECT_EQ(everything(), before) << c.what << ": nothing touched";
    }
  }
  // quote() turns a NULL into the word NULL, which tells an empty cell stored as no value from one
  // stored as 0 or as an empty text.
  const QStringList summary = rows(QStringLiteral("SELECT ZKBH, SYBH, SYDSD, quote(SYHSL), QYSNDM FROM ShiYangHZ WHERE GCSY = ?"));
  EXPECT_EQ(summary, QStringList{S("ZK5|1|3.5|NULL|细砂")});
  for (const QString& key : emptied)
    EXPECT_EQ(rows(QStringLiteral("SELECT quote(%1) FROM ShiYangHZ WHERE GCSY = ?").arg(key)), QStringList{QStringLiteral("NULL")}) << key.toStdString();
  // The depth of the line also reaches the new specimen row, not only the summary.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYSD FROM ShiYang WHERE GCSY = ? AND ZKBH = 'ZK5'")), QStringList{S("ZK5|3.5")});
}

// With project -1 in PEDA.CFG the command ends at the message. No answer for the import dialog is
// registered, since it must not open.
TEST_F(ImportCommand, NoProjectNoDialog) {
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), cfg);
  ScriptedBoxes boxes;
  boxes.expect(S("请首先启动【土工试验主模块】并新建或打开一个工程，再重试此功能!"));
  EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  EXPECT_TRUE(app->documents().isEmpty());
}

// The dialog on its own: recent lists of section IMPORT, the source radios
// and what they enable, browsing and the checks of OK.
class ImportDialog : public ImportCommand {
 protected:
  void set(const char* key, const QString& value) { profile::writeString(QStringLiteral("IMPORT"), QLatin1String(key), value, cfg); }
  QString get(const char* key) { return profile::getString(QStringLiteral("IMPORT"), QLatin1String(key), QStringLiteral("<none>"), cfg); }
  static QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  // note 1099, view 1094, data combo 1096, browse 1093: "1" enabled.
  static QString enabled(CImportResultsDlg& d) {
    QString out;
    for (const char* n : {"static1099", "button1094", "combo1096", "button1093"})
      out += d.findChild<QWidget*>(QLatin1String(n))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
  }
  // First the clipboard, then the text file; 00 means that neither is chosen, which a stored
  // source out of range produces.
  static QString radios(CImportResultsDlg& d) {
    QString out;
    for (const char* n : {"radio1097", "radio1098"}) out += d.findChild<QRadioButton*>(QLatin1String(n))->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
  }
};

// Three dialogs one after another on the same PEDA.CFG: nothing stored, valid choices stored, and
// a source that is neither 0 nor 1.
TEST_F(ImportDialog, AFreshInstallationAndStoredChoices) {
  {
    CImportResultsDlg d(app->mainFrame());
    d.OnInitDialog();
    // A first import offers the shipped summary template, chosen.
    EXPECT_EQ(items(d.templateCombo()), QStringList{templatePath});
    EXPECT_EQ(d.templateCombo()->currentText(), templatePath);
    EXPECT_EQ(d.dataFileCombo()->currentText(), QString());
    EXPECT_EQ(radios(d), QStringLiteral("01")) << "the text file";
    EXPECT_EQ(enabled(d), QStringLiteral("0011"));
    // The two sources enable opposite halves: the clipboard its note and view button, the text
    // file its path and browse button.
    d.findChild<QRadioButton*>(QStringLiteral("radio1097"))->click();
    EXPECT_EQ(enabled(d), QStringLiteral("1100"));
  }
  set("TEMPLATE0", QStringLiteral("x"));  // one character: not shown
  set("TEMPLATE1", QStringLiteral("/t/b.gtm"));
  set("TEMPLATE2", QStringLiteral("/t/ab"));  // two characters and more: shown
  set("TEMPLATE5", QStringLiteral("/t/b.gtm"));
  set("DATASOURCE", QStringLiteral("0"));
  set("LASTTEMPLATE", QStringLiteral("/T/B"));
  set("LASTDATAFILE", QStringLiteral("/d/typed.txt"));
  {
    CImportResultsDlg d(app->mainFrame());
    d.OnInitDialog();
    // The recent paths come out sorted, not in key order: TEMPLATE2 stands before TEMPLATE1 and
    // TEMPLATE5. The missing keys 3 and 4 don't end the reading, and a path stored twice is listed
    // twice.
    EXPECT_EQ(items(d.templateCombo()), (QStringList{"/t/ab", "/t/b.gtm", "/t/b.gtm", templatePath}))
        << "the shipped ones after the recent";
    // /T/B is compared without regard to case. Item 0, /t/ab, doesn't begin with it, but item 1,
    // /t/b.gtm, does.
    EXPECT_EQ(d.templateCombo()->currentIndex(), 1) << "the first item that begins with the last path";
    EXPECT_EQ(d.dataFileCombo()->currentText(), QStringLiteral("/d/typed.txt"));
    EXPECT_EQ(radios(d), QStringLiteral("10"));
    EXPECT_EQ(enabled(d), QStringLiteral("1100"));
  }
  set("DATASOURCE", QStringLiteral("7"));
  {
    CImportResultsDlg d(app->mainFrame());
    d.OnInitDialog();
    // A source of 7 checks neither radio, and then no half is disabled: all four controls stay
    // usable.
    EXPECT_EQ(radios(d), QStringLiteral("00"));
    EXPECT_EQ(enabled(d), QStringLiteral("1111"));
    d.templateCombo()->setEditText(templatePath);
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // With neither radio checked OK is still accepted; the source becomes -1, and that is stored
    // in place of the 7.
    EXPECT_EQ(d.m_nSource, -1);
    EXPECT_EQ(get("DATASOURCE"), QStringLiteral("-1"));
  }
}

TEST_F(ImportDialog, OkChecksThePathsAndKeepsEightRecentOnes) {
  const QString data = home.file(QStringLiteral("data.txt"));
  // Creates an empty file, which the temporary object closes again at the end of the statement.
  // With the data file present, the template cases can fail only because of the template.
  QFile(data).open(QIODevice::WriteOnly);
  CImportResultsDlg d(app->mainFrame());
  d.OnInitDialog();
  // Nine entries for a list that keeps eight: /d/0.txt to /d/7.txt go to DATAFILE0 to DATAFILE7,
  // and /d/8.txt is dropped.
  for (int i = 0; i < 9; ++i) d.dataFileCombo()->addItem(QStringLiteral("/d/%1.txt").arg(i));
  const struct {
    QString tpl;
    int source;
    QString file;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {home.file(QStringLiteral("none.gtm")), 1, data, "模板【%1】不存在! "},
      {GetTemplateFolder(common::kSummaryTable) + QStringLiteral("*.gtm"), 1, data,
       "模板【%1】不存在! "},  // a wildcard is no file
      {templatePath, 1, home.file(QStringLiteral("none.txt")), "数据文件【%1】不存在! "},
      {templatePath, 1, home.file(QStringLiteral("d?ta.txt")), "数据文件【%1】不存在! "},
      {templatePath, 0, QString(), nullptr},  // the clipboard needs no file
  };
  // One dialog serves all the cases, so the result is reset each time. The accepted case is last
  // because it stores the choices, and the cases before it check that LASTTEMPLATE is still
  // missing.
  for (const auto& c : cases) {
    d.setResult(0);
    d.templateCombo()->setEditText(c.tpl);
    d.findChild<QRadioButton*>(c.source == 0 ? QStringLiteral("radio1097") : QStringLiteral("radio1098"))->click();
    d.dataFileCombo()->setEditText(c.file);
    ScriptedBoxes boxes;
    // The message names the path at fault: the data file when the template is the good one,
    // otherwise the template. d?ta.txt would match the existing data.txt as a pattern, yet it is
    // refused as a name.
    if (c.message) boxes.expect(S(c.message).arg(c.source == 1 && c.tpl == templatePath ? c.file : c.tpl));
    d.accept();
    EXPECT_EQ(d.result() == QDialog::Accepted, c.message == nullptr) << c.tpl.toStdString();
    EXPECT_EQ(get("LASTTEMPLATE"), c.message ? QStringLiteral("<none>") : templatePath) << "nothing stored before OK";
  }
  // Stored as an empty text, not missing: the accepted case had the clipboard as source and an
  // empty path.
  EXPECT_EQ(get("LASTDATAFILE"), QString());
  EXPECT_EQ(get("DATAFILE7"), QStringLiteral("/d/7.txt"));
  EXPECT_EQ(get("DATAFILE8"), QStringLiteral("<none>")) << "eight at most";
  EXPECT_EQ(get("TEMPLATE0"), QStringLiteral("<none>")) << "a typed path is not added to the list";
}

TEST_F(ImportDialog, BrowsingAddsNewPathsOnTopAndCancelStoresNothing) {
  set("TEMPLATE0", QStringLiteral("/t/b.gtm"));
  set("TEMPLATE1", QStringLiteral("/t/a.gtm"));
  CImportResultsDlg d(app->mainFrame());
  d.OnInitDialog();
  {
    // The file answers are handed out in this order: three template browses, then one for the data
    // file.
    ScriptedBoxes boxes;
    boxes.expectFile(QStringLiteral("/T/A.GTM"));  // listed already, in other case
    boxes.expectFile(templatePath);
    boxes.expectFile(QString());  // cancelled
    boxes.expectFile(home.file(QStringLiteral("x.txt")));
    d.OnBrowseTemplate();
    // The path keeps the spelling just picked, although the list goes on showing the entry it
    // already had in lower case.
    EXPECT_EQ(d.m_strTemplate, QStringLiteral("/T/A.GTM"));
    d.OnBrowseTemplate();
    d.OnBrowseTemplate();
    d.OnBrowseDataFile();
    // The cancelled browse counts as a request as well, which puts the data file's at index 3.
    ASSERT_EQ(boxes.fileRequests().size(), 4);
    EXPECT_TRUE(boxes.fileRequests()[0].filter.contains(QStringLiteral("*.gtm")));
    EXPECT_TRUE(boxes.fileRequests()[3].filter.contains(QStringLiteral("*.dat")));
  }
  EXPECT_EQ(items(d.templateCombo()), (QStringList{"/t/a.gtm", "/t/b.gtm", templatePath}))
      << "the shipped one listed already";
  EXPECT_EQ(d.templateCombo()->currentText(), templatePath) << "a cancelled browse keeps the choice";
  EXPECT_EQ(items(d.dataFileCombo()), (QStringList{home.file(QStringLiteral("x.txt"))}));
  // Browsing changed the lists in the dialog only; after Cancel TEMPLATE0 still holds its old path
  // and no third entry has been written.
  d.reject();
  EXPECT_EQ(get("TEMPLATE0"), QStringLiteral("/t/b.gtm"));
  EXPECT_EQ(get("TEMPLATE2"), QStringLiteral("<none>"));
}

// The clipboard is shown in a read-only window of the program itself.
TEST_F(ImportDialog, TheClipboardIsShownReadOnly) {
  QApplication::clipboard()->setText(S("ZK1\t1\t1.5\t粉质黏土\nZK1\t2\t3.0\t黏土\n"));
  CImportResultsDlg d(app->mainFrame());
  d.OnInitDialog();
  d.findChild<QRadioButton*>(QStringLiteral("radio1097"))->click();
  d.show();
  if (screenshots()) d.grab().save(QDir::tempPath() + QStringLiteral("/import_dialog.png"));
  QString shown, note;
  bool readOnly = false;
  // Has to be registered before the click further down, which doesn't return until the view is
  // closed. The locals can be captured by reference because the lambda runs during that click.
  onDialog<QDialog>([&](QDialog* w) {
    // The import dialog is open as well and is a QDialog too, so the view is told apart by its
    // object name.
    if (w->objectName() != QLatin1String("ClipboardView")) return;
    auto* edit = w->findChild<QPlainTextEdit*>();
    shown = edit->toPlainText();
    readOnly = edit->isReadOnly();
    note = w->findChild<QLabel*>()->text();
    if (screenshots()) w->grab().save(QDir::tempPath() + QStringLiteral("/clipboard_view.png"));
    // Closes the view; without it the click below would wait forever.
    w->reject();
  });
  d.findChild<QPushButton*>(QStringLiteral("button1094"))->click();
  EXPECT_EQ(shown, S("ZK1\t1\t1.5\t粉质黏土\nZK1\t2\t3.0\t黏土\n"));
  EXPECT_TRUE(readOnly);
  // The text ends with a line break, and the empty rest after it is not counted as a third line.
  EXPECT_TRUE(note.contains(S("共2行"))) << note.toStdString();
}

// Another program adds a specimen of the data and a summary row while the
// question is open: the import counts again after the answer, asks again
// with the new numbers and writes one row per specimen. The summary windows
// open before show what is stored afterwards.
TEST_F(ImportCommand, TheQuestionIsCountedAgainInsideTheWrite) {
  // The ZK8 specimens get rows in both ShiYangHZ and ShiYang here, so that a summary window can be
  // opened on them before the import.
  storeSummary(2);
  for (const char* sy : {"1", "2"})
    ASSERT_TRUE(project.Execute(
        QStringLiteral(
            "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK8', ?, '', 1.0, 'ZK', 8)"),
        {gcsy, QLatin1String(sy)}));
  // No command has run yet to read the project from PEDA.CFG, which was written after the program
  // started, and the table opened next needs it.
  ASSERT_TRUE(app->ReadProjectInfo());
  TableRequest request;
  request.docType = kDocTable;
  request.typeName = QStringLiteral("HuiZongBiao");
  request.sheetKind = -1;
  request.title = S("土工试验成果汇总");
  request.templatePath = templatePath;
  request.specimens = {{S("ZK8"), S("1")}, {S("ZK8"), S("2")}};
  CMERODoc* before = app->NewTableDocument(request);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(summaryGrid()->GetRowCount() - summaryGrid()->GetFixedRowCount(), 2);

  const QString data = home.file(QStringLiteral("two.txt"));
  writeFile(data, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("27.5"), S("粉质黏土")) + S("\r\n") +
                              line(S("ZK2"), S("2"), S("4.0"), S("31.2"), S("淤泥质黏土")) + S("\r\n")));
  choose(1, data);
  {
    ScriptedBoxes boxes;
    // The inserts run while the first question is open, through a connection of their own. They
    // can succeed only if the import holds no lock on the database while it waits for the answer.
    boxes.expect(kImportReplaceQuestion.arg(2).arg(2), IDYES, [this] {
      CADODataBase other;
      ASSERT_TRUE(other.Open(home.projectDb()));
      ASSERT_TRUE(other.Execute(
          QStringLiteral(
              "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK2', '1', 'L-9', 2.5, 'ZK', 2)"),
          {gcsy}));
      ASSERT_TRUE(other.Execute(
          QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYHSL) VALUES (?, 'ZK2', '1', 20.0)"), {gcsy}));
    });
    // Two stored rows and the one just added make 3; the data file still brings 2 lines.
    boxes.expect(kImportReplaceQuestion.arg(3).arg(2), IDYES);
    // ZK2-1 was no duplicate when the command started. The question comes because duplicates, too,
    // are looked up again after the answer.
    boxes.expect(kImportDuplicateQuestion, IDNO);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  // No keeps ZK2-1 as the other program wrote it, with L-9, so only ZK2-2 is added.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SNBH FROM ShiYang WHERE GCSY = ? ORDER BY rowid")),
            (QStringList{S("ZK1|1|L-1"), S("ZK8|1|"), S("ZK8|2|"), S("ZK2|1|L-9"), S("ZK2|2|3")}));
  // The 20.0 that the other program stored for ZK2-1 is replaced by the line's 27.5, and the
  // specimen has one row, not two.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? ORDER BY rowid")),
            (QStringList{S("ZK2|1|27.5"), S("ZK2|2|31.2")}));
  // The window opened before and the one the import opens. The first was requested for the ZK8
  // specimens, whose summary rows are gone, and it must now show the ZK2 rows as well.
  ASSERT_EQ(app->documents().size(), 2);
  for (CMERODoc* doc : app->documents()) {
    CGridModel* g = doc->GetTableView()->grid()->GetModel();
    ASSERT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 2);
    EXPECT_EQ(cell(g, 0, S("含水率w(%)")), S("27.5"));
    EXPECT_EQ(cell(g, 1, S("钻孔编号")), S("ZK2"));
  }
}

// With the project database locked by another program past the busy
// timeout, the import names the lock, not a missing table, and changes nothing.
TEST_F(ImportCommand, ALockedDatabaseIsNamedAsLocked) {
  storeSummary(1);
  // Taken before the lock, because the snapshot opens a connection of its own and could not read
  // past an exclusive one.
  const QStringList before = everything();
  const QString data = home.file(QStringLiteral("one.txt"));
  writeFile(data, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("27.5"), S("粉质黏土")) + S("\r\n")));
  // Shortens the wait on the program's own connection, the one the import meets the lock with, so
  // that the test doesn't sit out the normal timeout.
  app->ProjectDb().SetBusyTimeout(100);
  CADODataBase locker;
  ASSERT_TRUE(locker.Open(home.projectDb()));
  ASSERT_TRUE(locker.Execute(QStringLiteral("BEGIN EXCLUSIVE")));
  choose(1, data);
  {
    ScriptedBoxes boxes;
    // The lock is reported before any question, although a stored summary row would otherwise lead
    // to the one about replacing.
    boxes.expect(S("数据库被其它程序锁定,没有导入任何数据!"));
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
    EXPECT_FALSE(boxes.shown().join(QString()).contains(S("没有汇总表")));
  }
  // The lock has to go before the snapshot is taken again, or reading the tables would fail too.
  ASSERT_TRUE(locker.Execute(QStringLiteral("ROLLBACK")));
  EXPECT_EQ(everything(), before);
}

// Imported values of specimens without tests in the project: regenerating
// the summary asks before it empties them, naming them; 否 keeps them, 是
// rebuilds, and a specimen with nothing to name it by gets no name.
TEST_F(ImportCommand, RegenerationAsksBeforeEmptyingImportedValues) {
  const QString data = home.file(QStringLiteral("two.txt"));
  writeFile(data, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("26.5"), S("粉质黏土")) + S("\r\n")));
  choose(1, data);
  {
    ScriptedBoxes boxes;
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  const QStringList imported = everything();
  // Sends the command that regenerates the summary and answers its question. The naming dialog
  // comes before the question, so its answer is registered first on each call.
  const auto regenerate = [this](int answer) {
    onDialog<CNamingStandardDlg>([](CNamingStandardDlg* dlg) {
      dlg->group()->button(6)->click();
      dlg->accept();
    });
    ScriptedBoxes boxes;
    boxes.expect(S("重新生成将改变或清除汇总表中1个土样的"), answer);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryGenerate));
    // The question lists the change value by value. ZK2-1 has no moisture test in the project, so
    // its imported 26.5 would become empty.
    EXPECT_TRUE(boxes.shown().value(0).contains(S("ZK2-1 含水率w(%)：26.5 → (空)")))
        << boxes.shown().value(0).toStdString();
  };
  // No has to be tried first: it must leave the imported values in place for the second run to ask
  // about again.
  regenerate(IDNO);
  EXPECT_EQ(everything(), imported);
  regenerate(IDYES);
  // ZK1-1 gains a summary row with 24 from its moisture test and ZK2-1 loses its imported value.
  // Both names are empty. The question spoke of one specimen only, because ZK1-1 had no summary
  // values to lose.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYBH, SYHSL, QYSNDM FROM ShiYangHZ WHERE GCSY = ? ORDER BY ZKBH")),
            (QStringList{S("ZK1|1|24|"), S("ZK2|1||")}));
  for (CMERODoc* doc : app->documents()) {
    CGridModel* g = doc->GetTableView()->grid()->GetModel();
    EXPECT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 2) << "every open window shows the stored rows";
  }
}

// An import refills the summary windows open; one holding an edit not
// stored or saved keeps it and its modified mark, and the pane says why.
TEST_F(ImportCommand, AnEditedSummaryWindowKeepsItsEditsThroughAnImport) {
  // The first import opens the summary window, an edit is made in it, and the second import then
  // brings a different value for the same specimen.
  const QString first = home.file(QStringLiteral("first.txt"));
  writeFile(first, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("26.5"), S("粉质黏土")) + S("\r\n")));
  choose(1, first);
  {
    ScriptedBoxes boxes;
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  // The import leaves the table it opened as the active document, so this is the summary window of
  // ZK2-1.
  CMERODoc* edited = app->mainFrame()->activeDocument();
  ASSERT_NE(edited, nullptr);
  CGridModel* g = edited->GetTableView()->grid()->GetModel();
  int w = -1;
  // Looks for the moisture heading in each fixed row. The index stays -1 when it is missing, and
  // the assertion after the loop stops the test before that is used as a column.
  for (int c = 1; c < g->GetColumnCount(); ++c)
    for (int r = 0; r < g->GetFixedRowCount(); ++r)
      if (g->GetItemText(r, c) == S("含水率w(%)")) w = c;
  ASSERT_GT(w, 0);
  // Ends a cell edit in the first body row, as typing would, and so marks the document modified
  // without storing anything in the database.
  g->OnEndEditCell(g->GetFixedRowCount(), w, S("29.9"));
  ASSERT_TRUE(edited->IsModified());

  const QString second = home.file(QStringLiteral("second.txt"));
  writeFile(second, text::toGbk(line(S("ZK2"), S("1"), S("2.5"), S("27.0"), S("粉质黏土")) + S("\r\n") +
                                line(S("ZK3"), S("1"), S("3.0"), S("31.0"), S("黏土")) + S("\r\n")));
  choose(1, second);
  {
    ScriptedBoxes boxes;
    // Both questions are answered Yes here; their wording and numbers are checked in the tests
    // above.
    boxes.allow(S("导入将删除本工程汇总表中已有的"), IDYES);
    boxes.allow(S("删除后导入"), IDYES);
    boxes.expect(kImportDone);
    EXPECT_TRUE(app->mainFrame()->SendCommand(merocmd::ImportSummary));
  }
  EXPECT_EQ(g->GetItemText(g->GetFixedRowCount(), w), S("29.9"));
  EXPECT_TRUE(edited->IsModified());
  // The import stored two specimens, so a single row shows that the window was not refilled at
  // all, rather than refilled with the edit put back.
  EXPECT_EQ(g->GetRowCount() - g->GetFixedRowCount(), 1);
  // Said once the import's own progress has left the pane.
  waitFor([this] { return app->mainFrame()->statusBar()->currentMessage().contains(S("数据已改变")); });
  // The database holds the imported 27 while the window still shows 29.9: the edit is kept on
  // screen only and has not overwritten the import.
  EXPECT_EQ(rows(QStringLiteral("SELECT ZKBH, SYHSL FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK2'")),
            QStringList{S("ZK2|27")});
}
