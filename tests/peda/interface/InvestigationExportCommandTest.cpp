#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include <sqlite3.h>

#include "common/SummaryRebuild.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/FormInterface.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/ResultsRequest.h"
#include "peda/core/SharedRoutines.h"
#include "peda/interface/CDlgInterfaceType.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/profile/Profile.h"
#include "platform/text/Encoding.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "peda/core/FormHost.h"

namespace invexpcommandtest {

// A form whose grid row can be left pending.
class PendingForm : public QWidget, public IFormView {
 public:
  bool pending = false;
  bool HasPendingEdit() const override { return pending; }
  bool CommitPendingEdit() override {
    pending = false;
    return true;
  }
  void CancelPendingEdit() override { pending = false; }
  void RefreshGrid() override {}
  bool OnCmdMsg(unsigned) override { return false; }
  bool OnUpdateCmdUI(unsigned, bool*, bool*) override { return false; }
};

struct Frame {
  PedaTestApp t;
  CMainFrame frame;
  QStringList pane;
  Frame() {
    t.app().setMainFrame(&frame);
    SetMessageSink([this](const QString& line) { pane << line; });
  }
  ~Frame() {
    SetMessageSink(nullptr);
    t.app().setMainFrame(nullptr);
  }
};

// Answers the options dialog once it is shown: `choose` sets its controls, then OK (or Esc when `ok` is false).
void answerOptions(std::function<void(CDlgInterfaceType*)> choose, bool ok = true) {
  QTimer::singleShot(0, [choose, ok] {
    auto* dlg = qobject_cast<CDlgInterfaceType*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    if (choose) choose(dlg);
    if (ok)
      dlg->findChild<QPushButton*>("buttonOK")->click();
    else
      dlg->reject();
  });
}

TEST(InvestigationExportCommand, EnabledOnlyWithAProject) {
  Frame f;
  EXPECT_FALSE(f.frame.IsCommandEnabled(cmd::ExportSurveyInterface));
  f.t.createProject("K1");
  EXPECT_TRUE(f.frame.IsCommandEnabled(cmd::ExportSurveyInterface));
}

TEST(InvestigationExportCommand, WithoutSummaryTellsWhatToDoFirst) {
  Frame f;
  f.t.createProject("K1");
  ScriptedBoxes boxes;
  boxes.expect("请先在成果表格程序中生成土工试验汇总表");
  EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
}

TEST(InvestigationExportCommand, ExportsThroughOptionsAndSaveDialog) {
  Frame f;
  const int id = f.t.createProject("../x");
  f.t.addSpecimen("ZK1", "1", 1.0);
  ASSERT_TRUE(f.t.app().m_dbProject.Execute("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, PZYL, HZPZL) VALUES (?, 'ZK1', '1', 50, 1.5)",
                                            {id}));
  // Cancelled options: nothing written, nothing said.
  {
    ScriptedBoxes boxes;
    answerOptions(nullptr, false);
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
  const QString target = f.t.home().file("out.txt");
  // While the file is made the status pane says so and the wait dialog names
  // each section in turn.
  QStringList statusTexts, waitTexts;
  const QMetaObject::Connection watch =
      QObject::connect(f.frame.statusBar(), &QStatusBar::messageChanged, [&statusTexts](const QString& m) { statusTexts << m; });
  // The reading of the project is named once, however many slices it pauses between.
  SetWaitTextObserver([&waitTexts](const QString& text) {
    if (waitTexts.isEmpty() || waitTexts.last() != text) waitTexts << text;
  });
  {
    ScriptedBoxes boxes;
    boxes.expectFile(target);
    answerOptions([](CDlgInterfaceType* d) {
      d->findChild<QRadioButton*>("radio1130")->setChecked(true);
      d->findChild<QCheckBox*>("check1319")->setChecked(true);
    });
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    // The hostile project number stays one folder inside Output.
    const QString start = boxes.fileRequests()[0].startPath;
    EXPECT_TRUE(QDir::cleanPath(start).startsWith(QDir::cleanPath(f.t.home().file("Output")) + "/")) << start.toStdString();
    EXPECT_FALSE(start.contains("../")) << start.toStdString();
    EXPECT_TRUE(QFileInfo(QFileInfo(start).path()).isDir());
  }
  SetWaitTextObserver(nullptr);
  QObject::disconnect(watch);
  EXPECT_EQ(waitTexts,
            (QStringList{"正在读取工程数据...", "正在生成试样基本数据...", "正在生成常规试验数据...",
                         "正在生成湿陷性黄土试验数据...", "正在生成固结试验数据...", "正在生成固结试验项目数据...",
                         "正在生成颗分试验数据...", "正在生成颗分试验项目数据...", "正在生成直剪试验数据...",
                         "正在生成直剪试验项目数据...", "正在生成三轴试验数据...", "正在生成三轴试验项目数据...",
                         "正在生成膨胀试验数据..."}));
  EXPECT_EQ(statusTexts, (QStringList{"正在生成Orvane勘察接口文件...", "就绪"}));
  EXPECT_TRUE(WaitDialogText().isEmpty()) << "the wait dialog is closed";
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith(";#VERSION#surva9.0\r\n;VERSION=3.5\r\n;KanChaType=5\r\n#ZK#ZK1\t"));
  EXPECT_TRUE(bytes.endsWith("\r\n#PZ#\t1.50\t\t\t"));
  ASSERT_FALSE(f.pane.isEmpty());
  EXPECT_TRUE(f.pane.last().endsWith("生成完毕!")) << f.pane.last().toStdString();
  EXPECT_EQ(profile::getString("KanChaJieKou", "kanchaType", "", f.t.iniFile()), "5");
  EXPECT_EQ(profile::getString("KanChaJieKou", "KFNullTo0", "", f.t.iniFile()), "1");
  // The dialog opens with what was confirmed last.
  CDlgInterfaceType again;
  EXPECT_EQ(again.m_nKanchaType, 5);
  EXPECT_TRUE(again.findChild<QRadioButton*>("radio1130")->isChecked());
  EXPECT_TRUE(again.findChild<QCheckBox*>("check1319")->isChecked());
}

// Every number leaves with the precision of its quantity, from the decimals
// the configuration ships: collapse coefficients, void ratios and diameters to
// 0.001, the swelling index to 0.0001, every shear result to 0.1, and the
// coefficients of consolidation and permeability with three significant digits.
TEST(InvestigationExportCommand, NumbersKeepThePrecisionOfTheirQuantity) {
  Frame f;
  const int id = f.t.createProject("K1");
  CADODataBase& db = f.t.app().m_dbProject;
  f.t.addSpecimen("ZK1", "1", 2.5);
  ASSERT_TRUE(db.Execute("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, SXXS, KLSYFF, KLD15, KLD30, STXS, "
                         "ZJKJMCJ, ZJKJNJL, ZJMJMCJ, ZJMJNJL) "
                         "VALUES (?, 'ZK1', '1', 2.5, 0.032, '密度计法', 0.002, 0.007, 0.0032, 16.7, 30, 21.8, 40)",
                         {id}));
  ASSERT_TRUE(db.Execute("INSERT INTO ShiYangHZ2 (GCSY, ZKBH, SYBH, JSYFF, E0, JHTZS, JT90CV1) "
                         "VALUES (?, 'ZK1', '1', '标准固结', 0.802, 0.0233, 0.00152)",
                         {id}));
  const QString target = f.t.home().file("precision.txt");
  {
    ScriptedBoxes boxes;
    boxes.expectFile(target);
    answerOptions([](CDlgInterfaceType* d) { d->findChild<QRadioButton*>("radio1126")->setChecked(true); });
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
  }
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = text::fromGbk(file.readAll()).split(QStringLiteral("\r\n"));
  const auto fields = [&](const QString& marker) {
    for (const QString& l : lines)
      if (l.startsWith(marker)) return l.split(QLatin1Char('\t'));
    ADD_FAILURE() << "no line " << marker.toStdString() << " in " << lines.join('\n').toStdString();
    return QStringList();
  };
  const QStringList sx = fields("#SX#");
  ASSERT_GE(sx.size(), 2);
  EXPECT_EQ(sx[1], "0.032") << "δs at 200 kPa, on the bound between slight and medium collapsibility";
  // #GJ#: the method, 27 fields of every class (E0 the 17th), then Cc, Cs … and Cv at 100 kPa (the 9th).
  const QStringList gj = fields("#GJ#");
  ASSERT_GE(gj.size(), 37);
  EXPECT_EQ(gj[0], QStringLiteral("#GJ#标准固结"));
  EXPECT_EQ(gj[17], "0.802");
  EXPECT_EQ(gj[29], "0.0233");
  EXPECT_EQ(gj[36], "0.00152");
  // #KF#: 13 fractions, a blank, 5 fractions, then d10, d15, d30.
  const QStringList kf = fields("#KF#");
  ASSERT_GE(kf.size(), 23);
  EXPECT_EQ(kf[21], "0.002");
  EXPECT_EQ(kf[22], "0.007");
  // #ZJ#: area, then quick, consolidated quick and slow shear (φ, c), all to 0.1.
  EXPECT_EQ(fields("#ZJ#").mid(2), (QStringList{"16.7", "30.0", "", "", "21.8", "40.0"}));
  // The routine indices follow the sampling line: k (×10⁻⁶ cm/s) 0.0032.
  const QStringList qy = fields("#QY#");
  EXPECT_TRUE(qy.contains("0.00320")) << qy.join('|').toStdString();
}

// A consolidation file read again after the summary was generated: the
// test holds a1-2 0.02 and Es 90, the summary still 0.040 and 45.00. The
// export says so, naming the specimen and both values, before anything is
// written; No (the default) exports the summary as it stands and the pane
// keeps the list, Yes asks the results program to generate the summary and
// exports nothing.
TEST(InvestigationExportCommand, ASummaryOlderThanItsResultsIsSaidAndOfferedAgain) {
  Frame f;
  const int id = f.t.createProject("K1");
  f.t.addSpecimen("ZK1", "1", 2.5, {"SY_GJSY"});
  // Stored as another program stores them (a file read in, the results program).
  CADODataBase other;
  ASSERT_TRUE(other.Open(f.t.home().projectDb()));
  ASSERT_TRUE(other.Execute("INSERT INTO GuJie (GCSY, ZKBH, SYBH) SELECT ?, 'ZK1', '1' WHERE NOT EXISTS "
                            "(SELECT 1 FROM GuJie WHERE GCSY = ? AND ZKBH = 'ZK1' AND SYBH = '1')",
                            {id, id}));
  ASSERT_TRUE(other.Execute("UPDATE GuJie SET GJ_SYFF = '标准固结', GJ_AV1_2 = 0.04, GJ_ES1_2 = 45 WHERE GCSY = ?", {id}));
  {
    CADOTransaction tx(other);
    QString why;
    ASSERT_TRUE(FillSummaryRows(other, id, {}, &why)) << why.toStdString();
    ASSERT_TRUE(tx.Commit());
  }
  const auto exported = [&](const QString& name) {
    QFile file(f.t.home().file(name));
    return file.open(QIODevice::ReadOnly) ? text::fromGbk(file.readAll()) : QString();
  };
  // As generated: exported without a question.
  {
    ScriptedBoxes boxes;
    boxes.expectFile(f.t.home().file("current.txt"));
    answerOptions(nullptr);
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
    EXPECT_FALSE(exported("current.txt").isEmpty());
  }
  ASSERT_TRUE(other.Execute("UPDATE GuJie SET GJ_AV1_2 = 0.02, GJ_ES1_2 = 90 WHERE GCSY = ?", {id}));
  {
    ScriptedBoxes boxes;
    boxes.expect("土工试验汇总表生成之后，1个试样的2个试验结果已改变", IDNO);
    boxes.expectFile(f.t.home().file("stale.txt"));
    answerOptions(nullptr);
    f.pane.clear();
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString said = boxes.shown().first();
    EXPECT_TRUE(said.contains(QStringLiteral("ZK1-1 a1-2(MPa-1)：0.040 → 0.020"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ZK1-1 Es1-2(MPa)：45.00 → 90.00"))) << said.toStdString();
    EXPECT_EQ(boxes.shownTypes().first() & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << "No is the default";
    const QString text = exported("stale.txt");
    EXPECT_TRUE(text.contains("0.040")) << text.toStdString();
    EXPECT_TRUE(f.pane.join('\n').contains(QStringLiteral("ZK1-1 a1-2(MPa-1)：0.040 → 0.020"))) << f.pane.join('\n').toStdString();
  }
  // Yes: the results program is asked to generate the summary; no file.
  ipc::ProgramServer mero;
  QStringList received;
  QObject::connect(&mero, &ipc::ProgramServer::messageReceived,
                   [&received](const ipc::Message& m, qint64*) { received << QStringLiteral("%1 %2").arg(m.name).arg(m.wParam); });
  ASSERT_EQ(mero.listen(ResultsProgramServerName()), ipc::ProgramServer::Listening);
  {
    ScriptedBoxes boxes;
    boxes.expect("土工试验汇总表生成之后，1个试样的2个试验结果已改变", IDYES);
    EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
    EXPECT_TRUE(boxes.fileRequests().isEmpty());
  }
  EXPECT_TRUE(received.contains(QStringLiteral("CreateOVMEROB 7"))) << received.join('|').toStdString();
  // Nothing of the summary or the test was changed by looking.
  CADORecordset rs(&other);
  ASSERT_TRUE(rs.Open("SELECT h.JAV1_2, g.GJ_AV1_2 FROM ShiYangHZ2 h JOIN GuJie g USING (GCSY, ZKBH, SYBH) WHERE h.GCSY = ?", {id}));
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(0).toDouble(), 0.04);
  EXPECT_DOUBLE_EQ(rs.GetFieldValue(1).toDouble(), 0.02);
}

TEST(InvestigationExportCommand, TextOutsideGbkAndAnUnwritableTargetAreTold) {
  Frame f;
  const int id = f.t.createProject("K1");
  f.t.addSpecimen("ZK1", "😀", 1.0);
  ASSERT_TRUE(f.t.app().m_dbProject.Execute("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH) VALUES (?, 'ZK1', '😀')", {id}));
  const QString target = f.t.home().file("out.txt");
  // While the file is made the status pane says so and the wait dialog names
  // each section in turn.
  QStringList statusTexts, waitTexts;
  const QMetaObject::Connection watch =
      QObject::connect(f.frame.statusBar(), &QStatusBar::messageChanged, [&statusTexts](const QString& m) { statusTexts << m; });
  // The reading of the project is named once, however many slices it pauses between.
  SetWaitTextObserver([&waitTexts](const QString& text) {
    if (waitTexts.isEmpty() || waitTexts.last() != text) waitTexts << text;
  });
  {
    ScriptedBoxes boxes;
    boxes.expectFile(target);
    answerOptions(nullptr);
    f.frame.OnCommand(cmd::ExportSurveyInterface);
  }
  EXPECT_TRUE(f.pane.join('\n').contains("不能用GBK编码表示")) << f.pane.join('\n').toStdString();
  EXPECT_TRUE(f.pane.last().endsWith("生成完毕!"));
  // A folder in the way of the file: the box names the path and no success line follows.
  const QString blocked = f.t.home().file("blocked.txt");
  ASSERT_TRUE(QDir().mkpath(blocked));
  f.pane.clear();
  {
    ScriptedBoxes boxes;
    boxes.expectFile(blocked);
    boxes.expect(QDir::toNativeSeparators(blocked));
    answerOptions(nullptr);
    f.frame.OnCommand(cmd::ExportSurveyInterface);
  }
  EXPECT_FALSE(f.pane.join('\n').contains("生成完毕!"));
  // The lists end with this test: later wait texts must not reach them.
  SetWaitTextObserver(nullptr);
  QObject::disconnect(watch);
}

// The value whose read fails, for every connection of the test (see failReadAt).
QByteArray& unreadableValue() {
  static QByteArray value;
  return value;
}

void unreadableAt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))) == unreadableValue())
    sqlite3_result_error(ctx, "disk I/O error", -1);
  else
    sqlite3_result_value(ctx, argv[0]);
}

int registerUnreadableAt(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
  return sqlite3_create_function_v2(db, "unreadable_at", 1, SQLITE_UTF8, nullptr, unreadableAt, nullptr, nullptr,
                                    nullptr);
}

// Makes `table` of `db` read through a view whose `column` fails the step
// that reads the row where it holds `value`, as a damaged page or an I/O
// error would: on `db` and on every connection opened later on the file (the
// export reads a snapshot of its own).
void failReadAt(CADODataBase& db, const QString& table, const QString& column, const QByteArray& value) {
  unreadableValue() = value;
  registerUnreadableAt(db.handle(), nullptr, nullptr);
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerUnreadableAt));
  QStringList columns;
  for (const QString& c : db.GetFieldNames(table))
    columns << (c.compare(column, Qt::CaseInsensitive) == 0 ? QStringLiteral("unreadable_at(%1) AS %1").arg(c) : c);
  ASSERT_TRUE(db.Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Stored").arg(table)));
  ASSERT_TRUE(db.Execute(QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %1Stored").arg(table, columns.join(','))));
}

// An older file in the way of the export.
QString olderFile(Frame& f) {
  const QString target = f.t.home().file("out.txt");
  QFile old(target);
  EXPECT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("last week's file");
  return target;
}

// Runs the export onto `target` with the options as they are; the one box it
// shows must begin with `box`. Returns the box's text.
QString refusedExport(Frame& f, const QString& target, const char* box) {
  ScriptedBoxes boxes;
  boxes.expectFile(target);
  answerOptions(nullptr);
  boxes.expect(box);
  EXPECT_TRUE(f.frame.OnCommand(cmd::ExportSurveyInterface));
  EXPECT_EQ(boxes.shown().size(), 1);
  return boxes.shown().value(0);
}

// The older file at `target` as it was, and nothing said to be done.
void expectNoFileWritten(Frame& f, const QString& target) {
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("last week's file"));
  EXPECT_FALSE(f.pane.join('\n').contains("生成完毕!"));
  EXPECT_TRUE(WaitDialogText().isEmpty()) << "the wait dialog is closed";
}

// A table that cannot be read whole (here a read that fails on one
// specimen's row, as a damaged page or an I/O error would) stops the export
// with the database's words: a file without that table's lines is not
// written as if it were complete, and an older file stays as it was.
TEST(InvestigationExportCommand, ATableThatCannotBeReadWholeWritesNoFile) {
  Frame f;
  const int id = f.t.createProject("K1");
  CADODataBase& db = f.t.app().m_dbProject;
  for (const char* sy : {"1", "2"}) {
    f.t.addSpecimen("ZK1", sy, 2.0);
    ASSERT_TRUE(db.Execute("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, ZJKJMCJ, ZJKJNJL) VALUES (?, 'ZK1', ?, 16.7, 30)",
                           {id, sy}));
    ASSERT_TRUE(db.Execute(
        "INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_CZYL) VALUES (?, 'ZK1', ?, '快剪', 100)", {id, sy}));
  }
  // The direct-shear readings fail on specimen 2.
  failReadAt(db, "ZhiJianRec", "SYBH", "2");

  const QString target = olderFile(f);
  const QString shown = refusedExport(f, target, "读取工程数据时出错,接口文件没有生成");
  EXPECT_TRUE(shown.contains("disk I/O error")) << shown.toStdString();
  expectNoFileWritten(f, target);
}

// Numbers written from a configuration read wrong would be wrong (two
// decimals everywhere, shear records without their apparatus coefficient,
// deformations not corrected by the consolidometer's calibration). The
// configuration database held locked by another program past the wait, or
// one of those tables failing at a row, stops the export with the reason:
// no file is written and an older one stays as it was.
TEST(InvestigationExportCommand, AConfigurationThatCannotBeReadWritesNoFile) {
  struct Case {
    const char* name;
    std::function<void(CADODataBase& config, CADODataBase& locker)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"locked throughout",
       [](CADODataBase& config, CADODataBase& locker) {
         ASSERT_TRUE(locker.Open(config.GetPath()));
         ASSERT_TRUE(locker.Execute("BEGIN EXCLUSIVE"));
         // The lock outlasts any wait: it is held until the export is over.
         config.SetBusyTimeout(0);
       },
       "数据库被其它程序锁定"},
      {"decimals", [](CADODataBase& config, CADODataBase&) { failReadAt(config, "g_BiaoLie", "BLGN", "SYDSD"); },
       "disk I/O error"},
      {"shear apparatus", [](CADODataBase& config, CADODataBase&) { failReadAt(config, "ZJYQ_XS", "ZJY_BH", "Z1"); },
       "disk I/O error"},
      {"consolidometer",
       [](CADODataBase& config, CADODataBase&) { failReadAt(config, "GJYQ_JZBX", "GJYQ_YQBH", "G1"); },
       "disk I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    const int id = f.t.createProject("K1");
    CADODataBase& db = f.t.app().m_dbProject;
    CADODataBase& config = f.t.app().m_dbConfig;
    f.t.addSpecimen("ZK1", "1", 1.5);
    ASSERT_TRUE(
        db.Execute("INSERT INTO ShiYangHZ (GCSY, ZKBH, SYBH, SYDSD, ZJKJMCJ) VALUES (?, 'ZK1', '1', 1.5, 16.7)", {id}));
    ASSERT_TRUE(db.Execute("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_YQBH, ZJ_CZYL, ZJ_JYL) "
                           "VALUES (?, 'ZK1', '1', '快剪', 'Z1', 100, 12.5)",
                           {id}));
    ASSERT_TRUE(db.Execute("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH) VALUES (?, 'ZK1', '1', 'G1')", {id}));
    ASSERT_TRUE(db.Execute("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL) "
                           "VALUES (?, 'ZK1', '1', 1, 100, 0.5)",
                           {id}));
    ASSERT_TRUE(config.Execute("INSERT INTO g_BiaoLie (PZBZ, BLGN, BLXS) VALUES (?, 'SYDSD', 3)",
                               {formHost().Project().configSet}));
    ASSERT_TRUE(config.Execute(
        "INSERT INTO ZJYQ_XS (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_H, ZJY_V, PZBZ) VALUES ('Z1', 100, 1.875, 1, 0, ?)",
        {formHost().Project().configSet}));
    ASSERT_TRUE(
        config.Execute("INSERT INTO GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) VALUES ('G1', 100, 0.02, ?)",
                       {formHost().Project().configSet}));
    const QString target = olderFile(f);
    CADODataBase locker;
    c.spoil(config, locker);
    const QString shown = refusedExport(f, target, "读取配置数据时出错,接口文件没有生成");
    EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
    if (locker.IsOpen()) {
      // A lock names the database another program holds.
      EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(QFileInfo(config.GetPath()).absoluteFilePath())))
          << shown.toStdString();
      locker.RollbackTransaction();
    }
    expectNoFileWritten(f, target);
  }
}

TEST(InvestigationExportCommand, ClosesTheFormsFirstAndCancelStops) {
  Frame f;
  RegisterFormClass(QStringLiteral("CDlgGrid"), [] { return new PendingForm; });
  f.t.createProject("K1");
  ASSERT_TRUE(f.frame.OnCommand(32880));  // a summary table
  ASSERT_EQ(f.frame.ChildFrames().size(), 1);
  auto* form = dynamic_cast<PendingForm*>(f.frame.ActiveForm());
  ASSERT_NE(form, nullptr);
  form->pending = true;
  {
    // Cancel keeps the form and its row; no export question follows.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDCANCEL);
    f.frame.OnCommand(cmd::ExportSurveyInterface);
  }
  EXPECT_EQ(f.frame.ChildFrames().size(), 1);
  EXPECT_TRUE(form->pending);
  {
    // Yes writes the row, closes the form, and the export goes on.
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("数据记录已被修改,是否提交?"), IDYES);
    boxes.expect("请先在成果表格程序中生成土工试验汇总表");
    f.frame.OnCommand(cmd::ExportSurveyInterface);
  }
  QApplication::processEvents();
  EXPECT_TRUE(f.frame.ChildFrames().isEmpty());
  EXPECT_EQ(f.frame.PaneText(0), QStringLiteral("就绪"));
}

TEST(InvestigationExportCommand, DialogPicture) {
  PedaTestApp t;
  CDlgInterfaceType dlg;
  dlg.show();
  QApplication::processEvents();
  const QString out = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!out.isEmpty()) dlg.grab().save(out + "/CDlgInterfaceType.png");
  EXPECT_EQ(dlg.windowTitle(), "接口类型");
  EXPECT_TRUE(dlg.findChild<QRadioButton*>("radio1125")->isChecked());
}

}  // namespace invexpcommandtest
