// A technician's day with the project-wide tables, driven through the menu
// commands: the summary generated, edited and written back, the statistics
// made from it. The database is compared through a new connection.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "XlsxReadBack.h"
#include "common/SpecimenFlags.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCellEdit.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/summary/CNamingStandardDlg.h"
#include "mero/summary/SummaryWriteBack.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/TempHome.h"

namespace {

void acceptTableOptions() {
  onDialog<COutputOptionsDlg>([](COutputOptionsDlg* dlg) {
    dlg->showGridCheck()->setChecked(true);
    dlg->accept();
  });
}
// The naming standard GB50007, then (when `table`) the output options of the table.
void chooseFirstStandard(bool table = true) {
  onDialog<CNamingStandardDlg>([table](CNamingStandardDlg* dlg) {
    if (table) acceptTableOptions();
    dlg->group()->button(0)->click();
    dlg->accept();
  });
}

class SummaryDay : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    ASSERT_TRUE(project.Open(home.projectDb()));
    ASSERT_TRUE(config.Open(home.configDb()));
    ASSERT_TRUE(
        project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('2026-044', '滨江路桥')")));
    gcsy = static_cast<int>(project.GetLastInsertId());
    for (const char* type : {"HuiZongBiao", "ShouFeiBiao"}) {
      const TemplateKind* k = FindTemplateKind(QLatin1String(type));
      ASSERT_NE(k, nullptr);
      ASSERT_TRUE(
          WriteTemplateFile(GetTemplateFolder(k->tableCode) + QString::fromUtf16(k->title) + QStringLiteral(".gtm"),
                            QLatin1String(type), ReportDefinitions(&config, 0)));
    }
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1500, 900);
    app->mainFrame()->show();
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(gcsy), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-044"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("滨江路桥"), cfg);
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }

  // A specimen with its moisture and density tests (and a stratum when given).
  void addSpecimen(const char* zk, const char* sy, double depth, double w, double rho, const char* stratum = nullptr) {
    const QVariantList key{gcsy, QString::fromLatin1(zk), QString::fromLatin1(sy)};
    ASSERT_TRUE(project.Execute(
        QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, SY_SYHD, ZKH, ZKV, TCBH, SY_HSL, SY_MIDU) "
                       "VALUES (?, ?, ?, ?, ?, 0.2, ?, 1, ?, -1, -1)"),
        key + QVariantList{QStringLiteral("%1-%2").arg(zk, sy), depth, QString::fromLatin1(zk),
                           stratum ? QVariant(QString::fromLatin1(stratum)) : QVariant()}));
    ASSERT_TRUE(
        project.Execute(QStringLiteral("INSERT INTO HanShuiLv (GCSY, ZKBH, SYBH, HSL_HSLV) VALUES (?, ?, ?, ?)"),
                        key + QVariantList{w}));
    ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO MiDu (GCSY, ZKBH, SYBH, MD_MDV) VALUES (?, ?, ?, ?)"),
                                key + QVariantList{rho}));
  }
  void generateSummary() {
    ScriptedBoxes boxes;
    chooseFirstStandard();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryGenerate));
    ASSERT_NE(summaryGrid(), nullptr);
  }
  CGridModel* summaryGrid() {
    for (CMERODoc* d : app->documents())
      if (d->m_strTypeName == QLatin1String("HuiZongBiao")) return d->GetTableView()->grid()->GetModel();
    return nullptr;
  }
  void edit(int bodyRow, const QString& header, const QString& text) {
    CGridModel* g = summaryGrid();
    ASSERT_NE(g, nullptr);
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) {
          g->SetItemText(g->GetFixedRowCount() + bodyRow, c, text);
          return;
        }
    ADD_FAILURE() << "no column " << header.toStdString();
  }
  QString shown(int bodyRow, const QString& header) {
    CGridModel* g = summaryGrid();
    for (int c = 1; g && c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) return g->GetItemText(g->GetFixedRowCount() + bodyRow, c);
    return QStringLiteral("<no column>");
  }
  // Every stored value of the project's summary rows, read through a new connection.
  QMap<QString, QString> stored(const QString& table = QStringLiteral("ShiYangHZ")) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM %1 WHERE GCSY = ? ORDER BY rowid").arg(table), {gcsy}));
    const QStringList names = rs.GetFieldNames();
    QMap<QString, QString> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QStringList values;
      for (int i = 0; i < rs.GetFieldCount(); ++i)
        if (!rs.GetFieldValue(i).isNull()) values << names[i] + QLatin1Char('=') + rs.GetFieldValue(i).toString();
      out.insert(rs.GetString(QStringLiteral("ZKBH")) + QLatin1Char('-') + rs.GetString(QStringLiteral("SYBH")),
                 values.join(QLatin1Char(';')));
    }
    return out;
  }
  QVariant value(const char* zk, const char* sy, const char* field) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT \"%1\" FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                            .arg(QLatin1String(field)),
                        {gcsy, QString::fromLatin1(zk), QString::fromLatin1(sy)}));
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }
  // The summary in front saved as Output/2026-044/汇总表.grd, every window
  // closed and the file opened again: the opened document, or null when the
  // file could not be saved (reported) or opened.
  CMERODoc* saveSummaryAndReopen() {
    const QString file = home.file(QStringLiteral("Output/2026-044/汇总表.grd"));
    QDir().mkpath(QFileInfo(file).path());
    if (!app->mainFrame()->activeDocument()->DoSave(file)) {
      ADD_FAILURE() << "the summary was not saved to " << file.toStdString();
      return nullptr;
    }
    appcommands::CloseAllDocuments(*app);
    return app->OpenDocumentFile(file);
  }
  bool storeBack() { return app->mainFrame()->SendCommand(merocmd::ResultsToDb); }
  // 生成土工试验汇总表 answered 否 at the question before the stored values of
  // one specimen are lost: the question, and its box type in *type.
  QString regenerateAnsweringNo(unsigned* type = nullptr) {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中1个土样的"), IDNO);
    chooseFirstStandard(false);
    app->mainFrame()->SendCommand(merocmd::SummaryGenerate);
    if (type) *type = boxes.shownTypes().value(0);
    return boxes.shown().value(0);
  }
  // The write-back of one edited cell, answered 是, stored.
  void storeOneEdit() {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  // ZK1-1 with its liquid limit 34.1 in the summary, written back as 35.0 by the technician.
  void liquidLimitWrittenBack() {
    addSpecimen("ZK1", "1", 1.0, 25.0, 1.91);
    ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE ShiYang SET SY_JXHSL = -1 WHERE GCSY = ?"), {gcsy}));
    ASSERT_TRUE(project.Execute(
        QStringLiteral(
            "INSERT INTO JieXianHanShuiLv (GCSY, ZKBH, SYBH, JXHS_YXZ, JXHS_SXZ) VALUES (?, 'ZK1', '1', 34.1, 20.0)"),
        {gcsy}));
    generateSummary();
    edit(0, QStringLiteral("液限wL(%)"), QStringLiteral("35.0"));
    storeOneEdit();
  }
  // The summary's body rows as "ZKBH-SYBH w".
  QStringList bodyRows() {
    QStringList out;
    CGridModel* grid = summaryGrid();
    for (int r = 0; grid && r < grid->GetRowCount() - grid->GetFixedRowCount(); ++r)
      out << shown(r, QStringLiteral("钻孔编号")) + QLatin1Char('-') + shown(r, QStringLiteral("试样编号")) +
                 QLatin1Char(' ') + shown(r, QStringLiteral("含水率w(%)"));
    return out;
  }
  // The main program renames a specimen (its rows in every table follow) or
  // deletes it with its rows, through its own connection.
  void mainProgramRenames(const char* zk, const char* from, const char* to) {
    RenameSpecimenElsewhere(home.projectDb(), gcsy, {QString::fromLatin1(zk), QString::fromLatin1(from)},
                            QString::fromLatin1(to));
  }
  void mainProgramDeletes(const char* zk, const char* sy) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(home.projectDb()));
    const QString z = QString::fromLatin1(zk), y = QString::fromLatin1(sy);
    ASSERT_TRUE(
        other.Execute(QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"), {gcsy, z, y}));
    ASSERT_TRUE(specimen::DeleteSpecimenTestRows(other, gcsy, {{z, y}}));
  }
  // The texts of a workbook's cells.
  static QStringList workbookTexts(const QString& xlsx) {
    QStringList values;
    for (const QJsonValue& cell : xlsxreadback::ReadWorkbook(xlsx).value("cells").toObject()) {
      const QJsonValue v = cell.toObject().value("v");
      values << (v.isDouble() ? QString::number(v.toDouble()) : v.toString());
    }
    return values;
  }
  // A second project of the installation; its id.
  int addProject(const char* number, const char* name) {
    EXPECT_TRUE(project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, ?)"),
                                {QString::fromUtf8(number), QString::fromUtf8(name)}));
    return static_cast<int>(project.GetLastInsertId());
  }
  // Project 2026-044 (ZK1-1, w 27.4) and a second project 2026-050 (ZK1-1,
  // w 32.4), each summary made while the main program had its project open,
  // the second one last: the first project's window; *other the second's id.
  CMERODoc* summariesOfTwoProjects(int* other) {
    const int a = gcsy;
    addSpecimen("ZK1", "1", 1.0, 27.4, 1.90);
    generateSummary();
    CMERODoc* first = app->mainFrame()->activeDocument();
    *other = addProject("2026-050", "江北大道");
    gcsy = *other;
    addSpecimen("ZK1", "1", 1.0, 32.4, 1.85);
    gcsy = a;
    mainProgramOpens(*other, "2026-050");
    generateSummary();
    return first;
  }
  // The main program opens another project: it writes the settings file and
  // tells the results program nothing.
  void mainProgramOpens(int id, const char* number) {
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(id), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString::fromUtf8(number), cfg);
  }
  static QString cellOf(CMERODoc* doc, int bodyRow, const QString& header) {
    CGridModel* g = doc->GetTableView()->grid()->GetModel();
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == header) return g->GetItemText(g->GetFixedRowCount() + bodyRow, c);
    return QStringLiteral("<no column>");
  }
  QVariant storedOf(int id, const char* field) {
    CADODataBase fresh;
    EXPECT_TRUE(fresh.Open(home.projectDb()));
    CADORecordset rs(&fresh);
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT \"%1\" FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'")
                            .arg(QLatin1String(field)),
                        {id}));
    return rs.IsEOF() ? QVariant(QStringLiteral("<no row>")) : rs.GetFieldValue(0);
  }

  TempHome home;
  CADODataBase project, config;
  int gcsy = 0;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

// A text typed into a number column is refused before anything is written,
// naming row (as the grid labels it), specimen, column and text: stored, it read as 0 in every index
// computed from it (the dry density came out equal to the density) while the
// write-back said it had succeeded. A number typed there is stored as one.
TEST_F(SummaryDay, TextInANumberColumnIsRefusedByName) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  const QMap<QString, QString> before = stored();
  const struct {
    const char* column;
    const char* typed;
    const char* message;
  } cases[] = {
      {"含水率w(%)", "abc", "第3行ZK1-1的【含水率w(%)】【abc】不是数字，汇总表没有入库。"},
      {"含水率w(%)", "25,5", "第3行ZK1-1的【含水率w(%)】【25,5】不是数字，汇总表没有入库。"},
      {"密度ρ(g/cm3)", "1.9g", "第3行ZK1-1的【密度ρ(g/cm3)】【1.9g】不是数字，汇总表没有入库。"},
  };
  for (const auto& c : cases) {
    const QString column = QString::fromUtf8(c.column);
    const QString original = shown(0, column);
    edit(0, column, QString::fromUtf8(c.typed));
    ScriptedBoxes boxes;
    boxes.expect(QString::fromUtf8(c.message));
    storeBack();
    EXPECT_EQ(stored(), before) << c.typed;
    edit(0, column, original);
  }
  // A number, blanks around it: stored as a number, its indices computed from it.
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral(" 26.5 "));
  storeOneEdit();
  EXPECT_EQ(value("ZK1", "1", "SYHSL").typeId(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(value("ZK1", "1", "SYHSL").toDouble(), 26.5);
  EXPECT_EQ(value("ZK1", "1", "GMD").toString(), QStringLiteral("1.5"));  // 1.90 / 1.265
  EXPECT_EQ(stored().value(QStringLiteral("ZK1-2")), before.value(QStringLiteral("ZK1-2")));
}

// With nothing to put in the table, the output options say why instead of
// asking the user to choose specimens there are none of, and close.
TEST_F(SummaryDay, ATableWithoutSpecimensSaysWhy) {
  {
    // A new project: the summary is generated empty.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本工程还没有试样,没有可以输出的数据!"));
    chooseFirstStandard();
    app->mainFrame()->SendCommand(merocmd::SummaryGenerate);
    EXPECT_FALSE(boxes.shown().join(QString()).contains(QStringLiteral("请选择试样")));
  }
  EXPECT_TRUE(app->documents().isEmpty());
  // Specimens entered, the summary not generated yet.
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本工程的土工试验汇总表中没有数据!\n请先生成土工试验汇总表!"));
    acceptTableOptions();
    app->mainFrame()->SendCommand(merocmd::SummaryOpen);
  }
  EXPECT_TRUE(app->documents().isEmpty());
  // Generated, it opens.
  generateSummary();
  EXPECT_EQ(shown(0, QStringLiteral("含水率w(%)")), QStringLiteral("25.0"));
}

// A row added in the table for a specimen the main program entered after
// the summary was made is stored, and stays in the table after the
// write-back and when the table is opened again, where it can be edited
// like the others.
TEST_F(SummaryDay, ARowAddedInTheTableStaysInIt) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  ASSERT_TRUE(project.Execute(
      QStringLiteral(
          "INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, 'ZK3', '1', 'ZK3-1', 3.5, 'ZK3', 1)"),
      {gcsy}));
  CGridModel* g = summaryGrid();
  const int added = g->InsertRow(QString());
  ASSERT_GT(added, 0);
  edit(added - g->GetFixedRowCount(), QStringLiteral("钻孔编号"), QStringLiteral("ZK3"));
  edit(added - g->GetFixedRowCount(), QStringLiteral("试样编号"), QStringLiteral("1"));
  edit(added - g->GetFixedRowCount(), QStringLiteral("取样深度(m)"), QStringLiteral("3.5"));
  edit(added - g->GetFixedRowCount(), QStringLiteral("含水率w(%)"), QStringLiteral("21.5"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("新增1行"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  const QStringList expected{"ZK1-1 25.0", "ZK1-2 30.0", "ZK3-1 21.5"};
  EXPECT_EQ(bodyRows(), expected) << "after the write-back";
  appcommands::CloseAllDocuments(*app);
  {
    ScriptedBoxes boxes;
    acceptTableOptions();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryOpen));
  }
  EXPECT_EQ(bodyRows(), expected) << "opened again";
  edit(2, QStringLiteral("含水率w(%)"), QStringLiteral("22.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个，新增0行，删除0行。"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  EXPECT_DOUBLE_EQ(value("ZK3", "1", "SYHSL").toDouble(), 22.0);
  EXPECT_EQ(stored().size(), 3);
}

// The main program deletes a specimen's summary row after the table was
// made; an edit of that row in the table is asked about, naming the row:
// 否 keeps it deleted (and says nothing was stored), 是 writes the table's
// row back, counted as added.
TEST_F(SummaryDay, ARowDeletedMeanwhileComesBackOnlyWhenTheUserSays) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(home.projectDb()));
    ASSERT_TRUE(
        other.Execute(QStringLiteral("DELETE FROM ShiYangHZ WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2'"), {gcsy}));
  }
  const QMap<QString, QString> before = stored();
  edit(1, QStringLiteral("室内定名"), QStringLiteral("淤泥质黏土"));
  const QString question =
      QStringLiteral("下列1个修改过的单元格在数据库中的值已被其它程序改变：\nZK1-2 整行(已从汇总表中删除)");
  {
    ScriptedBoxes boxes;
    boxes.expect(question, IDNO);
    boxes.expect(kStoreSummaryKept);
    storeBack();
    EXPECT_FALSE(boxes.shown().join(QString()).contains(QStringLiteral("确定入库吗")));
  }
  EXPECT_EQ(stored(), before);
  {
    ScriptedBoxes boxes;
    boxes.expect(question, IDYES);
    boxes.expect(QStringLiteral("修改的单元格0个，新增1行，删除0行。"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  EXPECT_EQ(value("ZK1", "2", "QYSNDM").toString(), QStringLiteral("淤泥质黏土"));
  EXPECT_DOUBLE_EQ(value("ZK1", "2", "SYHSL").toDouble(), 30.0);
  EXPECT_EQ(stored().size(), 2);
}

// A summary opened from a table file was never read from the database: an
// edited cell stored anew since is the user's to decide, naming both values
// (否 keeps the stored one, 是 the table's). Once the file's window has
// stored its rows it rests on them as stored: a later change by another
// program refuses its next edit of that row.
TEST_F(SummaryDay, AFileEditOfACellStoredAnewIsAskedUntilTheFileStoresItsRows) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  ASSERT_NE(saveSummaryAndReopen(), nullptr);
  const auto storeElsewhere = [this](double w) {
    CADODataBase other;
    ASSERT_TRUE(other.Open(home.projectDb()));
    ASSERT_TRUE(other.Execute(
        QStringLiteral("UPDATE ShiYangHZ SET SYHSL = ? WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"), {w, gcsy}));
  };
  const struct {
    int answer;
    double elsewhere;
    double kept;
  } answers[] = {{IDNO, 27.0, 27.0}, {IDYES, 28.0, 26.5}};
  for (const auto& a : answers) {
    edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("26.5"));
    storeElsewhere(a.elsewhere);
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral(
                     "下列1个修改过的单元格在数据库中的值已被其它程序改变：\nZK1-1 含水率w(%)：表格中26.5，数据库中%1")
                     .arg(a.elsewhere, 0, 'f', 1),
                 a.answer);
    if (a.answer == IDYES) {
      boxes.expect(QStringLiteral("修改的单元格1个"), IDYES);
      boxes.expect(kStoreSummaryDone);
    } else {
      boxes.expect(kStoreSummaryKept);
    }
    storeBack();
    EXPECT_DOUBLE_EQ(value("ZK1", "1", "SYHSL").toDouble(), a.kept);
  }
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("24.0"));
  storeElsewhere(29.0);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("ZK1-1 含水率w(%)(该行已被其它程序改变)"));
    storeBack();
  }
  EXPECT_DOUBLE_EQ(value("ZK1", "1", "SYHSL").toDouble(), 29.0);
}

// The fee estimate names the tests it leaves out for want of a price, so
// that its total is not taken for the whole; a project without any tests
// to charge says so too.
TEST_F(SummaryDay, TheFeeEstimateNamesTestsItCannotPrice) {
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("本工程没有可计费的试验数据,工作量及概算表只有合计行(0元)!"));
    acceptTableOptions();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FeeGenerate));
  }
  appcommands::CloseAllDocuments(*app);
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  for (const char* sy : {"1", "2"}) {
    ASSERT_TRUE(project.Execute(
        QStringLiteral(
            "INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HSLREC) VALUES (?, 'ZK1', ?, 1, 25)"),
        {gcsy, QString::fromLatin1(sy)}));
    ASSERT_TRUE(project.Execute(
        QStringLiteral("INSERT INTO MiDuHDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_SMD) VALUES (?, 'ZK1', ?, 1, 1.9)"),
        {gcsy, QString::fromLatin1(sy)}));
  }
  ASSERT_TRUE(config.Execute(QStringLiteral("DELETE FROM JIJIA WHERE JJ_SYXM = '含水率'")));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("工作量及概算表已经有数据"), IDYES);
    boxes.expect(
        QStringLiteral("以下试验项目在收费标准(JIJIA)中没有单价,没有计入工作量及概算表:\n含水率-含水率(2个)\n"));
    acceptTableOptions();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FeeGenerate));
  }
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT SF_SYXM, SF_SHL FROM ShouFei WHERE GCSY = ? ORDER BY SF_SYXH"), {gcsy}));
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.GetFieldValue(0).toString(), QStringLiteral("密度"));
  EXPECT_EQ(rs.GetFieldValue(1).toInt(), 2);
}

// A summary saved as a table file and opened again is the technician's own
// document: regenerating the project's summary opens the project's table
// beside it and leaves the file's window, unsaved edits included, as it was.
TEST_F(SummaryDay, ATableFileOpenedFromDiskKeepsWhatItShows) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  CMERODoc* opened = saveSummaryAndReopen();
  ASSERT_NE(opened, nullptr);
  edit(1, QStringLiteral("室内定名"), QStringLiteral("淤泥质黏土"));
  opened->SetModifiedFlag(true);  // as typing in the grid marks it
  ASSERT_TRUE(project.Execute(
      QStringLiteral("UPDATE HanShuiLv SET HSL_HSLV = 28 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1'"), {gcsy}));
  {
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("重新生成将改变或清除汇总表中"), IDYES);
    chooseFirstStandard();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryGenerate));
  }
  ASSERT_EQ(app->documents().size(), 2);
  auto cellOf = [](CGridModel* g, int row, const QString& h) {
    for (int c = 1; c < g->GetColumnCount(); ++c)
      for (int r = 0; r < g->GetFixedRowCount(); ++r)
        if (g->GetItemText(r, c) == h) return g->GetItemText(g->GetFixedRowCount() + row, c);
    return QString();
  };
  CGridModel* fileGrid = opened->GetTableView()->grid()->GetModel();
  EXPECT_EQ(cellOf(fileGrid, 1, QStringLiteral("室内定名")), QStringLiteral("淤泥质黏土"));
  EXPECT_EQ(cellOf(fileGrid, 0, QStringLiteral("含水率w(%)")), QStringLiteral("25.0"));
  EXPECT_TRUE(opened->IsModified());
  CMERODoc* fresh = app->documents().value(0) == opened ? app->documents().value(1) : app->documents().value(0);
  EXPECT_EQ(cellOf(fresh->GetTableView()->grid()->GetModel(), 0, QStringLiteral("含水率w(%)")), QStringLiteral("28.0"));
}

// The main program opened another project while the first one's summary
// stays open: writing it back never puts its rows into the project open now.
TEST_F(SummaryDay, ATableOfAnotherProjectIsNotStoredIntoTheOpenOne) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  generateSummary();
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES ('2026-050', '江北大道')")));
  const int other = static_cast<int>(project.GetLastInsertId());
  ASSERT_TRUE(
      project.Execute(QStringLiteral("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '1')"), {other}));
  const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QString::number(other), cfg);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-050"), cfg);
  ASSERT_TRUE(app->ReadProjectInfo());
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("26.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("此表格是工程【2026-044】的汇总表，当前打开的工程是【2026-050】，不能入库。"));
    storeBack();
  }
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*), MAX(SYHSL) FROM ShiYangHZ WHERE GCSY = ?"), {other}));
  EXPECT_EQ(rs.GetFieldValue(0).toInt(), 1);
  EXPECT_TRUE(rs.GetFieldValue(1).isNull());
}

// Two projects in one installation. Each project's summary is shown in a
// window of its own whose title names it; opening the summary brings the
// open project's window, exporting it writes that project's rows into that
// project's folder, and a write-back stores only into the project the main
// program has open when the command runs, even when no other command has run
// since the main program switched.
TEST_F(SummaryDay, EachProjectsSummaryStaysInItsOwnWindow) {
  const int a = gcsy;
  int b = -1;
  CMERODoc* docA = summariesOfTwoProjects(&b);
  ASSERT_NE(docA, nullptr);
  ASSERT_EQ(app->documents().size(), 2);
  CMERODoc* docB = app->mainFrame()->activeDocument();
  ASSERT_NE(docB, docA);
  const QString w = QStringLiteral("含水率w(%)");
  EXPECT_EQ(cellOf(docA, 0, w), QStringLiteral("27.4"));
  EXPECT_EQ(cellOf(docB, 0, w), QStringLiteral("32.4"));
  EXPECT_EQ(docA->GetTitle(), QStringLiteral("土工试验成果汇总【2026-044】"));
  EXPECT_EQ(docB->GetTitle(), QStringLiteral("土工试验成果汇总【2026-050】"));

  // Back on A: opening the summary brings A's window, with A's rows, and the status bar names A.
  mainProgramOpens(a, "2026-044");
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryOpen));
  }
  EXPECT_EQ(app->mainFrame()->activeDocument(), docA);
  EXPECT_EQ(app->documents().size(), 2);
  EXPECT_EQ(cellOf(docA, 0, w), QStringLiteral("27.4"));
  EXPECT_EQ(app->mainFrame()->projectNumberPane(), QStringLiteral("工程编号: 2026-044"));
  // Its workbook goes to A's folder and holds A's value.
  {
    const QString xlsx = home.file(QStringLiteral("Output/2026-044/成果表格/汇总A.xlsx"));
    ScriptedBoxes boxes;
    boxes.expectFile(xlsx);
    boxes.expect(QStringLiteral("转换成功"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_TRUE(boxes.fileRequests().first().startPath.contains(QStringLiteral("Output/2026-044/")))
        << boxes.fileRequests().first().startPath.toStdString();
    QStringList values;
    for (const QJsonValue& cell : xlsxreadback::ReadWorkbook(xlsx).value("cells").toObject()) {
      const QJsonValue v = cell.toObject().value("v");
      values << (v.isDouble() ? QString::number(v.toDouble()) : v.toString());
    }
    const QString texts = values.join(QLatin1Char('\n'));
    EXPECT_TRUE(texts.contains(QStringLiteral("27.4")));
    EXPECT_FALSE(texts.contains(QStringLiteral("32.4")));
  }

  // An edit in A's window; the main program moves to B and nothing else runs: nothing is stored.
  edit(0, w, QStringLiteral("28.0"));
  docA->SetModifiedFlag(true);
  mainProgramOpens(b, "2026-050");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("此表格是工程【2026-044】的汇总表，当前打开的工程是【2026-050】，不能入库。"));
    storeBack();
  }
  EXPECT_DOUBLE_EQ(storedOf(a, "SYHSL").toDouble(), 27.4);
  EXPECT_DOUBLE_EQ(storedOf(b, "SYHSL").toDouble(), 32.4);
  EXPECT_EQ(app->mainFrame()->projectNumberPane(), QStringLiteral("工程编号: 2026-050"));
  // The main program back on A: the edit goes into A only.
  mainProgramOpens(a, "2026-044");
  storeOneEdit();
  EXPECT_DOUBLE_EQ(storedOf(a, "SYHSL").toDouble(), 28.0);
  EXPECT_DOUBLE_EQ(storedOf(b, "SYHSL").toDouble(), 32.4);
  EXPECT_EQ(cellOf(docB, 0, w), QStringLiteral("32.4"));
}

// A number typed twice, each time ended with Enter (the editor breaking the
// line), is no number: 成果数据入库 refuses it, and 保存为EXCEL文件 names the
// cell and what it holds instead of writing it into the workbook as text.
TEST_F(SummaryDay, ANumberColumnNeverReachesTheWorkbookAsText) {
  addSpecimen("ZK1", "1", 1.0, 27.4, 1.90);
  generateSummary();
  CMERODoc* doc = app->mainFrame()->activeDocument();
  ASSERT_NE(doc, nullptr);
  CGridCtrl* grid = doc->GetTableView()->grid();
  CGridModel* g = grid->GetModel();
  const QString w = QStringLiteral("含水率w(%)");
  int column = -1;
  for (int c = 1; c < g->GetColumnCount(); ++c)
    for (int r = 0; r < g->GetFixedRowCount(); ++r)
      if (g->GetItemText(r, c) == w) column = c;
  ASSERT_GT(column, 0);
  const int row = g->GetFixedRowCount();
  grid->EnsureVisible(row, column);
  grid->SetFocusCell(row, column);
  g->SetSelectionStart(CCellID(row, column));
  grid->SetSelectedRange(row, column, row, column);
  for (int i = 0; i < 2; ++i) {
    for (const QChar ch : QStringLiteral("1.90"))
      QTest::keyClicks(grid->GetEditControl() ? static_cast<QWidget*>(grid->GetEditControl()) : grid, QString(ch));
    ASSERT_TRUE(grid->GetEditControl());
    QTest::keyClick(grid->GetEditControl(), Qt::Key_Return);
  }
  grid->EndEditing();
  ASSERT_EQ(shown(0, w), QStringLiteral("1.90\r\n1.90\r\n"));

  const QString xlsx = home.file(QStringLiteral("Output/2026-044/成果表格/汇总.xlsx"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("第%1行").arg(row));
    app->mainFrame()->SendCommand(merocmd::SaveAsExcel);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().contains(
        QStringLiteral("的【含水率w(%)】【1.90(换行)1.90(换行)】不是数字，没有保存为EXCEL文件。\n请改正后再保存。")))
        << boxes.shown().first().toStdString();
    EXPECT_TRUE(boxes.fileRequests().isEmpty()) << "nothing is asked before the cell is corrected";
  }
  EXPECT_FALSE(QFileInfo::exists(xlsx));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("【1.90\r\n1.90\r\n】不是数字，汇总表没有入库。"));
    storeBack();
  }
  // Corrected, the cell is a number cell of the workbook.
  edit(0, w, QStringLiteral("1.90"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(xlsx);
    boxes.expect(QStringLiteral("转换成功"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
  }
  bool number = false;
  for (const QJsonValue& cell : xlsxreadback::ReadWorkbook(xlsx).value("cells").toObject())
    if (cell.toObject().value("v").isDouble() && cell.toObject().value("v").toDouble() == 1.9) number = true;
  EXPECT_TRUE(number);
}

// A project's summary saved as a table file is still refilled from that
// project by the summary commands: its title keeps the project's tag, and
// saving it again proposes the file's own name.
TEST_F(SummaryDay, ASavedSummaryKeepsItsProjectTag) {
  const int a = gcsy;
  int b = -1;
  CMERODoc* docA = summariesOfTwoProjects(&b);
  ASSERT_NE(docA, nullptr);
  ASSERT_EQ(docA->GetTitle(), QStringLiteral("土工试验成果汇总【2026-044】"));
  mainProgramOpens(a, "2026-044");
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryOpen));
  }
  ASSERT_EQ(app->mainFrame()->activeDocument(), docA);
  const QString file = home.file(QStringLiteral("汇总A.grd"));
  for (int round = 0; round < 2; ++round) {
    ScriptedBoxes boxes;
    boxes.expectFile(file);
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FileSaveAs));
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    if (round == 1) EXPECT_TRUE(boxes.fileRequests().first().startPath.endsWith(QStringLiteral("/汇总A.grd")))
        << boxes.fileRequests().first().startPath.toStdString();
    EXPECT_EQ(docA->GetTitle(), QStringLiteral("汇总A.grd【2026-044】")) << round;
  }
  // The summary commands still refill it from its project.
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("28.0"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("修改的单元格1个"), IDYES);
    boxes.expect(kStoreSummaryDone);
    storeBack();
  }
  EXPECT_EQ(cellOf(docA, 0, QStringLiteral("含水率w(%)")), QStringLiteral("28.0"));
  EXPECT_EQ(docA->GetTitle(), QStringLiteral("汇总A.grd【2026-044】"));
}

// The fee estimate through its command: a specimen with sieve readings only
// is billed under the sieve method of its soil kind, and a price of three
// decimals is billed and shown as the price base holds it (8 × 8.125 =
// 65.00, the price column reading 8.125), the totals from the full amounts.
TEST_F(SummaryDay, TheFeeEstimateBillsSievingAtThePriceBasesPrice) {
  for (int i = 1; i <= 8; ++i) {
    const QByteArray sy = QByteArray::number(i);
    addSpecimen("ZK1", sy.constData(), i * 1.0, 25.0, 1.90);
    ASSERT_TRUE(project.Execute(
        QStringLiteral(
            "INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HSLREC) VALUES (?, 'ZK1', ?, 1, 25)"),
        {gcsy, QString::fromLatin1(sy)}));
  }
  ASSERT_TRUE(project.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, SY_KFSX) "
                                             "VALUES (?, 'ZK2', '1', 'L-9', 3.0, 'ZK', 2, -1)"),
                              {gcsy}));
  ASSERT_TRUE(project.Execute(
      QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KLFL) VALUES (?, 'ZK2', '1', '中砂')"), {gcsy}));
  const double sieves[][2] = {{2.0, 45.5}, {0.5, 120.0}};
  for (const auto& r : sieves)
    ASSERT_TRUE(project.Execute(
        QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL) VALUES (?, 'ZK2', '1', ?, ?)"),
        {gcsy, r[0], r[1]}));
  ASSERT_TRUE(config.Execute(
      QStringLiteral("UPDATE JIJIA SET JJ_SFJJ = 8.125 WHERE JJ_SYXM = '含水率' AND JJ_SYFF = '含水率'")));
  {
    ScriptedBoxes boxes;
    acceptTableOptions();
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FeeGenerate));
  }
  CMERODoc* fee = app->mainFrame()->activeDocument();
  ASSERT_NE(fee, nullptr);
  ASSERT_EQ(fee->m_strTypeName, QStringLiteral("ShouFeiBiao"));
  QStringList shownRows;
  CGridModel* g = fee->GetTableView()->grid()->GetModel();
  for (int r = 0; r < g->GetRowCount() - g->GetFixedRowCount(); ++r) {
    QStringList cells;
    for (const char* h : {"试验项目", "试验方法", "数量(个)", "基价(元)", "收费额(元)"})
      cells << cellOf(fee, r, QString::fromUtf8(h));
    shownRows << cells.join(QLatin1Char('|'));
  }
  const QStringList expected{"含水率|含水率|8|8.125|65.00", "颗粒分析|筛析法(砂、砾)|1|40.00|40.00",
                             "土工试验费合计||||105.00", "技术合作费||||10.50", "合计||||115.50"};
  EXPECT_EQ(shownRows, expected);
}

// The question before a regeneration replaces stored values reads as the
// table does: the value the technician wrote back comes first, the indices
// computed from it after it, every one by its column's caption (no database
// field names), and a stored value that differs from the rebuilt one only
// below the column's decimals is no change.
TEST_F(SummaryDay, TheRegenerationQuestionNamesTheEditFirstByCaption) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  for (const char* sy : {"1", "2"})
    ASSERT_TRUE(
        project.Execute(QStringLiteral("INSERT INTO BiZhong (GCSY, ZKBH, SYBH, BZ_BZV) VALUES (?, 'ZK1', ?, 2.70)"),
                        {gcsy, QString::fromLatin1(sy)}));
  generateSummary();
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("26.5"));
  storeOneEdit();
  // ZK1-2's saturation stored a little off, below the one decimal the table shows.
  ASSERT_TRUE(project.Execute(
      QStringLiteral("UPDATE ShiYangHZ SET BHD = BHD + 0.004 WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '2'"), {gcsy}));
  const QMap<QString, QString> before = stored();
  const QString question = regenerateAnsweringNo();
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(question.contains(QStringLiteral(
      "入库修改或导入的数据1个(技术人员修改的数据，重新生成后将丢失)：\nZK1-1 含水率w(%)：26.5 → 25.0\n由其计算的指标")))
      << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("ZK1-1 干密度ρd(g/cm³)："))) << question.toStdString();
  for (const char* field : {"HSB", "YSB", "BHMD", "GZD", "BHZD", "ZK1-2"})
    EXPECT_FALSE(question.contains(QLatin1String(field))) << field << "\n" << question.toStdString();
}

// A specimen number typed over with one no specimen of the project has would
// move the specimen's summary rows away from it (no summary row of its own,
// out of the statistics): it is refused before anything is written, naming
// the row as the grid labels it and both numbers.
TEST_F(SummaryDay, ASpecimenNumberNoSpecimenHasIsRefused) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  const QMap<QString, QString> before = stored(), before2 = stored(QStringLiteral("ShiYangHZ2"));
  edit(1, QStringLiteral("试样编号"), QStringLiteral("2A"));
  const int label = summaryGrid()->GetFixedRowCount() + 1;
  {
    ScriptedBoxes boxes;
    boxes.expect(
        QStringLiteral(
            "表格第%1行的土样编号由【ZK1-2】改为【ZK1-2A】，本工程没有编号为【ZK1-2A】的土样，汇总表没有入库。")
            .arg(label));
    storeBack();
  }
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ2")), before2);
  EXPECT_EQ(summaryGrid()->GetItemText(label, 0), QString::number(label)) << "the grid's own label of the row";
}

// A summary opened from its file with an unsaved edit: 重新生成 asks first
// (否 keeps the edit) and refuses a file of another project; its write-back
// shows what was written, the dry density recomputed beside the new moisture.
// Closing an edited summary says that saving it does not store the edit.
TEST_F(SummaryDay, ASummaryFileIsRegeneratedOnlyWhenAskedAndShowsWhatItStored) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  generateSummary();
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("保存只把表格存为文件,数据库中的汇总表数据不会改变"), IDNO);
    edit(0, QStringLiteral("室内定名"), QStringLiteral("黏土"));
    app->mainFrame()->activeDocument()->SetModifiedFlag(true);
    app->mainFrame()->activeDocument()->frame()->close();
  }
  generateSummary();
  CMERODoc* opened = saveSummaryAndReopen();
  ASSERT_NE(opened, nullptr);
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("26.5"));
  opened->SetModifiedFlag(true);
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("是从文件打开的,有未保存的修改"), IDNO);
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::Regenerate));
    EXPECT_TRUE(boxes.shownTypes().value(0) & MB_DEFBUTTON2);
  }
  EXPECT_EQ(shown(0, QStringLiteral("含水率w(%)")), QStringLiteral("26.5"));
  EXPECT_TRUE(opened->IsModified());
  EXPECT_EQ(shown(0, QStringLiteral("干密度ρd(g/cm3)")), QStringLiteral("1.52"));  // 1.90 / 1.25
  storeOneEdit();
  EXPECT_EQ(value("ZK1", "1", "GMD").toString(), QStringLiteral("1.5"));  // 1.90 / 1.265
  EXPECT_EQ(shown(0, QStringLiteral("干密度ρd(g/cm3)")), QStringLiteral("1.50"));
  EXPECT_EQ(shown(0, QStringLiteral("含水率w(%)")), QStringLiteral("26.5"));
  // The main program on another project: the file is not filled from it.
  const int other = addProject("2026-050", "江北大道");
  mainProgramOpens(other, "2026-050");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("是工程【2026-044】的表格,当前打开的工程是【2026-050】,不能重新生成"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::Regenerate));
  }
  EXPECT_EQ(shown(0, QStringLiteral("含水率w(%)")), QStringLiteral("26.5"));
}

// The main program renamed ZK2-2 to ZK2-2B and deleted ZK1-2 while the
// summary was open: an edit of ZK2-2 written back stored ZK2-2 beside ZK2-2B
// (and would bring ZK1-2 back). The write-back is refused before anything is
// written or asked, naming both rows and the cause; nothing is stored.
TEST_F(SummaryDay, AWriteBackOfSpecimensRenamedOrDeletedInTheMainProgramIsRefused) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  addSpecimen("ZK2", "1", 1.0, 26.0, 1.92);
  addSpecimen("ZK2", "2", 2.0, 28.0, 1.92);
  generateSummary();
  mainProgramRenames("ZK2", "2", "2B");
  mainProgramDeletes("ZK1", "2");
  const QMap<QString, QString> before = stored(), before2 = stored(QStringLiteral("ShiYangHZ2"));
  edit(3, QStringLiteral("密度ρ(g/cm3)"), QStringLiteral("1.95"));
  const int label = summaryGrid()->GetFixedRowCount();
  {
    ScriptedBoxes boxes;
    boxes.expect(
        QStringLiteral("表格中下列土样已在主程序中改名或删除，本工程已没有这些土样：\n第%1行 ZK1-2\n第%2行 ZK2-2\n")
            .arg(label + 1)
            .arg(label + 3));
    storeBack();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().contains(QStringLiteral("汇总表没有入库")))
        << boxes.shown().first().toStdString();
  }
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(stored(QStringLiteral("ShiYangHZ2")), before2);
  EXPECT_EQ(value("ZK2", "2", "SYZLMD").toString(), QStringLiteral("<no row>"));
  EXPECT_DOUBLE_EQ(value("ZK2", "2B", "SYZLMD").toDouble(), 1.92);
}

// An open summary made for every specimen follows the main program's
// renames: 生成土工试验汇总表 answered 否 and 重新生成 show the renamed
// specimens under their new numbers, the write-back keeps them, and the
// workbook gives the client every specimen. With an unsaved edit the
// window keeps the edit and says which specimens its list lacks.
TEST_F(SummaryDay, AnOpenSummaryFollowsTheMainProgramsRenames) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  addSpecimen("ZK1", "3", 3.0, 32.0, 1.88);
  generateSummary();
  // A written-back edit: regenerating would lose it, so it asks.
  edit(0, QStringLiteral("含水率w(%)"), QStringLiteral("26.5"));
  storeOneEdit();
  mainProgramRenames("ZK1", "2", "2B");
  regenerateAnsweringNo();
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 30.0", "ZK1-3 32.0"})) << "否";
  mainProgramRenames("ZK1", "3", "3C");
  {
    ScriptedBoxes boxes;
    app->mainFrame()->SendCommand(merocmd::Regenerate);
  }
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 30.0", "ZK1-3C 32.0"})) << "重新生成";
  edit(2, QStringLiteral("含水率w(%)"), QStringLiteral("33.0"));
  storeOneEdit();
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 30.0", "ZK1-3C 33.0"})) << "after the write-back";
  EXPECT_EQ(stored().keys(), (QStringList{"ZK1-1", "ZK1-2B", "ZK1-3C"}));
  {
    const QString xlsx = home.file(QStringLiteral("Output/2026-044/成果表格/汇总.xlsx"));
    ScriptedBoxes boxes;
    boxes.expectFile(xlsx);
    boxes.expect(QStringLiteral("转换成功"));
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SaveAsExcel));
    const QStringList texts = workbookTexts(xlsx);
    for (const char* number : {"2B", "3C", "33"}) EXPECT_TRUE(texts.contains(QLatin1String(number))) << number;
  }
  // An edit not stored yet: the window is not read again behind the user's
  // back. The command that learns of the rename says so in the pane, once;
  // bringing the window forward asks nothing.
  mainProgramRenames("ZK1", "1", "1A");
  edit(1, QStringLiteral("含水率w(%)"), QStringLiteral("31.0"));
  app->mainFrame()->activeDocument()->SetModifiedFlag(true);
  QStringList said;
  QObject::connect(app->mainFrame()->statusBar(), &QStatusBar::messageChanged, app->mainFrame(),
                   [&said](const QString& text) {
                     if (text.contains(QStringLiteral("试样列表已过时"))) said << text;
                   });
  for (int twice = 0; twice < 2; ++twice) {
    ScriptedBoxes boxes;
    app->mainFrame()->SendCommand(merocmd::SummaryOpen);
    QApplication::processEvents();
  }
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 31.0", "ZK1-3C 33.0"}));
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.first().contains(
      QStringLiteral("的试样列表已过时：本工程已没有试样 ZK1-1 (已在主程序中改名或删除)；表格中没有试样 ZK1-1A。")))
      << said.first().toStdString();
}

// The main program renames a specimen while an edited summary is open: the
// results program says so in the pane when it learns of the change (any
// command reads the project first), not when the window is next brought
// forward; once per change, the edit kept.
TEST_F(SummaryDay, AnEditedSummaryHearsOfARenameWhenTheProgramLearnsOfIt) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  CMERODoc* edited = app->mainFrame()->activeDocument();
  ASSERT_NE(edited, nullptr);
  QStringList said;
  QObject::connect(app->mainFrame()->statusBar(), &QStatusBar::messageChanged, app->mainFrame(),
                   [&said](const QString& text) {
                     if (text.contains(QStringLiteral("试样列表已过时"))) said << text;
                   });
  const auto learn = [this] {
    ScriptedBoxes boxes;  // no box: the pane tells
    ASSERT_TRUE(app->ReadProjectInfo());
    QApplication::processEvents();
  };
  learn();
  EXPECT_TRUE(said.isEmpty()) << "nothing changed yet";
  edit(1, QStringLiteral("含水率w(%)"), QStringLiteral("31.0"));
  edited->SetModifiedFlag(true);  // as typing in the grid marks it
  mainProgramRenames("ZK1", "1", "1A");
  learn();
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(
      said.last().contains(QStringLiteral("本工程已没有试样 ZK1-1 (已在主程序中改名或删除)；表格中没有试样 ZK1-1A")))
      << said.last().toStdString();
  learn();
  EXPECT_EQ(said.size(), 1) << "once per change";
  mainProgramRenames("ZK1", "2", "2B");
  learn();
  ASSERT_EQ(said.size(), 2) << "a second change is told too";
  EXPECT_TRUE(said.last().contains(QStringLiteral("ZK1-2B"))) << said.last().toStdString();
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 25.0", "ZK1-2 31.0"})) << "the edit kept, nothing read again";
  EXPECT_TRUE(edited->IsModified());
}

// A summary saved as a table file still holds a specimen the main program
// deleted since: writing it back, exporting and printing it say so, naming
// the row; 否 (the default) exports and prints nothing.
TEST_F(SummaryDay, ASummaryFileWithASpecimenDeletedSinceSaysSo) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.90);
  addSpecimen("ZK1", "2", 2.0, 30.0, 1.85);
  generateSummary();
  CMERODoc* file = saveSummaryAndReopen();
  ASSERT_NE(file, nullptr);
  mainProgramDeletes("ZK1", "2");
  const QString row = QStringLiteral("第%1行 ZK1-2").arg(summaryGrid()->GetFixedRowCount() + 1);
  const QString xlsx = home.file(QStringLiteral("Output/2026-044/成果表格/汇总.xlsx"));
  const QString pdf = home.file(QStringLiteral("Output/2026-044/汇总.pdf"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("表格中下列土样已在主程序中改名或删除，本工程已没有这些土样，表格中的数据已过时：\n") +
                     row + QStringLiteral("\n\n仍要导出吗?"),
                 IDNO);
    boxes.expect(QStringLiteral("表格中的数据已过时：\n") + row + QStringLiteral("\n\n仍要打印吗?"), IDNO);
    boxes.expect(QStringLiteral("表格中下列土样已在主程序中改名或删除，本工程已没有这些土样：\n") + row);
    EXPECT_FALSE(file->GetTableView()->OnSaveAsExcel());
    EXPECT_FALSE(file->GetTableView()->PrintToPdf(pdf));
    storeBack();
    ASSERT_EQ(boxes.shownTypes().size(), 3);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(boxes.shownTypes()[i] & MB_DEFBUTTON2) << i;
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(xlsx));
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

// The question before a regeneration shows values as the table does, at
// the column's decimals (not 19.099999999999998 → 19), and lists the value
// the technician wrote back apart from the result the forms changed since
// and the indices computed from them; 否 has the focus.
TEST_F(SummaryDay, TheRegenerationQuestionTellsEditsFromNewResultsAtTheTablesDecimals) {
  liquidLimitWrittenBack();
  if (HasFatalFailure()) return;
  // The density form stores a new result.
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE MiDu SET MD_MDV = 1.90 WHERE GCSY = ?"), {gcsy}));
  const QMap<QString, QString> before = stored();
  unsigned type = 0;
  const QString question = regenerateAnsweringNo(&type);
  EXPECT_TRUE(type & MB_DEFBUTTON2);
  EXPECT_EQ(stored(), before);
  const qsizetype edits = question.indexOf(QStringLiteral(
      "入库修改或导入的数据1个(技术人员修改的数据，重新生成后将丢失)：\nZK1-1 液限wL(%)：35.0 → 34.1\n"));
  const qsizetype results = question.indexOf(QStringLiteral("试验结果已改变的数据"));
  const qsizetype density = question.indexOf(QStringLiteral("ZK1-1 密度ρ(g/cm³)：1.91 → 1.90\n"));
  const qsizetype computed = question.indexOf(QStringLiteral("由其计算的指标"));
  EXPECT_TRUE(edits >= 0 && edits < results && results < density && density < computed) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("ZK1-1 重度γ(kN/m³)：19.10 → 19.00"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("99999"))) << question.toStdString();
}

// The main program moved to another project after a summary was made: save,
// save as and "save as text" of that summary propose its own project's table
// folder, never the folder of the project open now.
TEST_F(SummaryDay, SaveAndSaveAsProposeTheTablesOwnProjectFolder) {
  int b = -1;
  CMERODoc* docA = summariesOfTwoProjects(&b);
  ASSERT_NE(docA, nullptr);
  app->mainFrame()->mdiArea()->setActiveSubWindow(docA->frame());
  app->mainFrame()->UpdateCommandUI();
  ASSERT_EQ(app->mainFrame()->activeDocument(), docA);
  const QString folder = home.file(QStringLiteral("Output/2026-044/成果表格/"));
  for (const unsigned command : {unsigned(merocmd::FileSave), unsigned(merocmd::FileSaveAs)}) {
    ScriptedBoxes boxes;
    boxes.expectFile(QString());  // the dialog cancelled
    app->mainFrame()->SendCommand(command);
    ASSERT_EQ(boxes.fileRequests().size(), 1) << command;
    EXPECT_TRUE(boxes.fileRequests().first().startPath.startsWith(folder))
        << command << ' ' << boxes.fileRequests().first().startPath.toStdString();
  }
  {
    ScriptedBoxes boxes;
    boxes.expectFile(QString());
    docA->GetTableView()->OnSaveAsText();
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_TRUE(boxes.fileRequests().first().startPath.startsWith(folder))
        << boxes.fileRequests().first().startPath.toStdString();
  }
}

// The open project is one value of the program with one change signal: the
// main program's rename is learnt at the next command or table request
// once, as a change of the specimens, and every open table of the project
// that holds no edit follows it without being brought to the front; the
// main program opening another project is a change of its own.
TEST_F(SummaryDay, OpenTablesFollowTheOpenProjectsChangeSignal) {
  addSpecimen("ZK1", "1", 1.0, 26.5, 1.90);
  addSpecimen("ZK1", "2", 2.0, 31.0, 1.85);
  generateSummary();
  CMERODoc* summaryDoc = app->mainFrame()->activeDocument();
  ASSERT_NE(summaryDoc, nullptr);
  {
    // Another window in front: a template.
    ScriptedBoxes boxes;
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  }
  ASSERT_NE(app->mainFrame()->activeDocument(), summaryDoc);
  QList<ProjectChange> changes;
  QObject watcher;
  app->FollowProject(&watcher, [&changes](ProjectChange what) { changes << what; });
  EXPECT_EQ(openProject().id, gcsy);
  EXPECT_EQ(openProject().number, QStringLiteral("2026-044"));

  mainProgramRenames("ZK1", "2", "2B");
  ASSERT_TRUE(app->ReadProjectInfo());
  ASSERT_TRUE(app->ReadProjectInfo());  // read twice, changed once
  EXPECT_EQ(changes, QList<ProjectChange>{ProjectChange::Specimens});
  EXPECT_NE(app->mainFrame()->activeDocument(), summaryDoc);
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 31.0"}));

  const int other = addProject("2026-050", "江北大道");
  mainProgramOpens(other, "2026-050");
  ASSERT_TRUE(app->ReadProjectInfo());
  EXPECT_EQ(changes, (QList<ProjectChange>{ProjectChange::Specimens, ProjectChange::Opened}));
  EXPECT_EQ(openProject().id, other);
  EXPECT_EQ(openProject().number, QStringLiteral("2026-050"));
  // The first project's summary keeps its rows.
  EXPECT_EQ(bodyRows(), (QStringList{"ZK1-1 26.5", "ZK1-2B 31.0"}));
}

// A project written back before marks were kept has none: its question
// cannot tell the technician's value from the forms' new result and says
// so (one list, the wording that covers both) rather than calling the
// technician's value a new result. The regeneration starts the marks: the
// next write-back is told apart again.
TEST_F(SummaryDay, ARegenerationOfASummaryWrittenBackBeforeMarksWereKeptSaysItCannotTellEditsApart) {
  liquidLimitWrittenBack();
  if (HasFatalFailure()) return;
  // The program of that time kept no marks.
  ASSERT_TRUE(project.Execute(QStringLiteral("DELETE FROM ShiYangHZXG WHERE GCSY = ?"), {gcsy}));
  ASSERT_TRUE(project.Execute(QStringLiteral("UPDATE MiDu SET MD_MDV = 1.90 WHERE GCSY = ?"), {gcsy}));
  const QString question = regenerateAnsweringNo();
  EXPECT_TRUE(
      question.contains(QStringLiteral("入库修改、导入或试验结果改变的数据2个(汇总表入库时未记录修改标记，无法区分)：\n"
                                       "ZK1-1 密度ρ(g/cm³)：1.91 → 1.90\nZK1-1 液限wL(%)：35.0 → 34.1\n")) ||
      question.contains(QStringLiteral("入库修改、导入或试验结果改变的数据2个(汇总表入库时未记录修改标记，无法区分)：\n"
                                       "ZK1-1 液限wL(%)：35.0 → 34.1\nZK1-1 密度ρ(g/cm³)：1.91 → 1.90\n")))
      << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("试验结果已改变的数据"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("入库修改或导入的数据"))) << question.toStdString();

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("重新生成将改变或清除汇总表中1个土样的"), IDYES);
    chooseFirstStandard(false);
    ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::SummaryGenerate));
  }
  edit(0, QStringLiteral("液限wL(%)"), QStringLiteral("36.0"));
  storeOneEdit();
  const QString after = regenerateAnsweringNo();
  EXPECT_TRUE(after.contains(QStringLiteral(
      "入库修改或导入的数据1个(技术人员修改的数据，重新生成后将丢失)：\nZK1-1 液限wL(%)：36.0 → 34.1\n")))
      << after.toStdString();
  EXPECT_FALSE(after.contains(QStringLiteral("无法区分"))) << after.toStdString();
}

// A soil name the chosen naming standard gives anew is listed apart from
// the test results, and every value is shown at the decimals of the
// summary's column (饱和度 97.9, not the 98 of another table that reads
// the same column).
TEST_F(SummaryDay, TheRegenerationQuestionListsNamesApartAndValuesAtTheSummarysDecimals) {
  addSpecimen("ZK1", "1", 1.0, 25.0, 1.91);
  generateSummary();
  // Values made by another standard and another computation than the rebuild's.
  ASSERT_TRUE(
      project.Execute(QStringLiteral("UPDATE ShiYangHZ SET QYSNDM = '粉质黏土', BHD = 97.9 WHERE GCSY = ?"), {gcsy}));
  const QString question = regenerateAnsweringNo();
  const qsizetype names = question.indexOf(QStringLiteral("按所选定名标准重新确定的室内定名1个：\nZK1-1 "));
  EXPECT_GE(names, 0) << question.toStdString();
  EXPECT_GT(question.indexOf(QStringLiteral("室内定名：粉质黏土 → (空)"), names), names) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("试验结果已改变的数据"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("由其计算的指标1个：\nZK1-1 饱和度Sr(%)：97.9 → (空)")))
      << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("：98 → "))) << question.toStdString();
}
