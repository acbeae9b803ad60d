/*
 * Tests the commands that read laboratory interface files into the project database, together with
 * the options dialog they show. The import tests write an XML file into the test home, script the
 * file and message boxes, queue an answer for the options dialog and then run the command on a
 * real main frame. They check what reached the tables, which project and forms are open, and what
 * the boxes and message pane said. The script and the queued answer must be in place before the
 * command runs, because the command shows its modal windows from inside that call. Whether rows
 * were really committed, or a refused import left nothing, is checked in several tests through a
 * second database connection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/interface/CDlgInterfaceOption.h"
#include "peda/interface/InterfaceImportCommand.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/QueryRows.h"
#include "support/ReadOnlyProjectDb.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "peda/core/FormHost.h"

namespace ifcommandtest {

// Turns the UTF-8 bytes of a literal into a QString, so the Chinese texts compare equal to the
// texts of the program.
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Application, main frame and captured message pane for one import test. The member order matters:
// t is built first and destroyed last, so the frame never outlives the application it is
// registered with.
struct Frame {
  PedaTestApp t;
  CMainFrame frame;
  QStringList pane;
  Frame() {
    t.app().setMainFrame(&frame);
    // The sink captures this, so the destructor has to remove it before pane goes away; a later
    // message would otherwise write into a dead object.
    SetMessageSink([this](const QString& line) { pane << line; });
  }
  ~Frame() {
    SetMessageSink(nullptr);
    t.app().setMainFrame(nullptr);
  }
  // Puts a file into the test home and returns its full path. The local QFile closes on return, so
  // the bytes are flushed before an import opens the path. An existing file of that name is
  // truncated.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = t.home().file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Reads through the application's own project connection, one string per record with the columns
  // joined by '|', for example "1|100|0.4". This connection also sees its own uncommitted changes;
  // freshRows is the one to use when the commit matters.
  QStringList rows(const QString& sql) {
    CADORecordset rs(&t.app().m_dbProject);
    EXPECT_TRUE(rs.Open(sql));
    QStringList out;
    for (int r = 0; r < rs.GetRecordCount(); ++r) {
      QStringList cols;
      for (int c = 0; c < rs.GetFieldCount(); ++c) cols << rs.GetValueAt(r, c).toString();
      out << cols.join('|');
    }
    return out;
  }
};

// Answers the options dialog once it shows: `choose` sets its controls, then
// OK (or Cancel); `after` runs at the first moment the event loop turns after that.
void answerOptions(std::function<void(CDlgInterfaceOption*)> choose, bool ok = true, std::function<void()> after = nullptr) {
  // Must be called before the command. The timer cannot fire until an event loop runs, which is
  // the dialog's own modal loop, and by then the dialog is the active modal widget. The callbacks
  // are captured by value because this function has long returned when they run.
  QTimer::singleShot(0, [choose, ok, after] {
    auto* dlg = qobject_cast<CDlgInterfaceOption*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    if (choose) choose(dlg);
    // Queued before the click, since the click ends the dialog's loop. The callback then waits for
    // the next loop turn, which comes while the importer pumps messages.
    if (after) QTimer::singleShot(0, after);
    dlg->findChild<QPushButton*>(ok ? "buttonOK" : "buttonCancel")->click();
  });
}

// One project with a single complete specimen and one load step: number 1, 100 kPa, 0.4 mm.
// specimenTail lands behind that specimen but inside the same project element, so a test can add a
// faulty second specimen after a good one.
QByteArray consolidationFile(const char* project, const char* specimenTail = "") {
  return (T("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
            "<固结试验信息><单个工程信息><基本信息><工程编号>%1</工程编号></基本信息>"
            "<仪器信息><单条记录信息><固结仪编号>GJ-1</固结仪编号></单条记录信息></仪器信息>"
            "<单个试样信息><试样基本信息><钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息>"
            "<单种试验方法><试验方法>标准固结</试验方法><单个试验仪器><试验参数信息><固结仪编号>GJ-1</固结仪编号>"
            "<试样初始高度mm>20</试样初始高度mm></试验参数信息><试验具体数据><单条记录信息><加压顺序号>1</加压顺序号>"
            "<压力kPa>100</压力kPa><变形量mm>0.4</变形量mm></单条记录信息></试验具体数据></单个试验仪器></单种试验方法>"
            "</单个试样信息>%2</单个工程信息></固结试验信息></Orvane土工试验标准接口>")
      .arg(T(project), T(specimenTail)))
      .toUtf8();
}

// Runs the dialog through combinations of its two settings and the preselected choice. The first
// three numbers of a case are input, the four flags the expected enabled states of the group,
// radio1127, radio1128 and the separator field.
TEST(InterfaceOptionDialog, EnablingFollowsTheCommand) {
  PedaTestApp t;
  struct Case {
    int locateEnabled, locked, locate;
    bool group, lab, combined, edit;
  } cases[] = {
      {1, 0, 1, true, true, true, false},   // separator only for the combined choice
      {1, 0, 2, true, true, true, true},
      {1, 1, 1, true, true, false, false},  // locked: no combined choice
      {0, 0, 1, false, false, false, false},
      {0, 1, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locateEnabled << c.locked << c.locate);
    CDlgInterfaceOption dlg;
    // Set before show, because the starting state depends on it: with the same settings, 1 leaves
    // the separator field disabled and 2 enables it.
    dlg.m_nLocate = c.locate;
    dlg.EnableLocateChoice(c.locateEnabled);
    dlg.LockSeparatorChoice(c.locked);
    dlg.show();
    EXPECT_EQ(dlg.findChild<QWidget*>("group1104")->isEnabled(), c.group);
    EXPECT_EQ(dlg.findChild<QRadioButton*>("radio1127")->isEnabled(), c.lab);
    EXPECT_EQ(dlg.findChild<QRadioButton*>("radio1128")->isEnabled(), c.combined);
    // The label follows the group and the lock, not the chosen radio button. In the first case it
    // is enabled although the edit field beside it is not.
    EXPECT_EQ(dlg.findChild<QLabel*>("static1307")->isEnabled(), c.group && !c.locked);
    EXPECT_EQ(dlg.findChild<QLineEdit*>("edit1097")->isEnabled(), c.edit);
    // The update choice defaults to keeping rows.
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("radio1126")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("radio1125")->isEnabled());
  }
  // Clicking the choices switches the separator on and off.
  CDlgInterfaceOption dlg;
  // Neither setter is called on this dialog, so the clicks work on its default state, in which the
  // locating choices can be used.
  dlg.show();
  auto* edit = dlg.findChild<QLineEdit*>("edit1097");
  dlg.findChild<QRadioButton*>("radio1128")->click();
  EXPECT_TRUE(edit->isEnabled());
  dlg.findChild<QRadioButton*>("radio1127")->click();
  EXPECT_FALSE(edit->isEnabled());
}

// OK accepts exactly one separator character for radio1128 and radio1129, and does not look at the
// separator for radio1127. On refusal the message appears and the dialog stays open for a
// correction.
TEST(InterfaceOptionDialog, OkNeedsOneSeparatorCharacter) {
  PedaTestApp t;
  const QString refusal = T("请正确输入分隔符!分隔符只能是单个字符,不能为空，也不能为多个字符!");
  struct Case {
    const char* radio;
    const char* separator;
    bool accepted;
    // The m_nLocate value the radio button stands for. The numbers do not follow the control
    // names: radio1127 gives 0, radio1129 gives 1 and radio1128 gives 2.
    int locate;
  } cases[] = {
      {"radio1127", "", true, 0},     // the laboratory number needs no separator
      {"radio1129", "", false, 1},    // the specimen number is checked too
      {"radio1128", "--", false, 2},
      {"radio1128", "/", true, 2},
      {"radio1129", "#", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    CDlgInterfaceOption dlg;
    dlg.show();
    dlg.findChild<QRadioButton*>(c.radio)->click();
    // Chooses replacing existing rows, which OK must hand over as m_nUpdate 0; the dialog starts
    // with the other button, radio1126.
    dlg.findChild<QRadioButton*>("radio1125")->click();
    // setText also works on a disabled field. That is needed for radio1129, whose choice keeps the
    // field disabled while OK still checks its content.
    dlg.findChild<QLineEdit*>("edit1097")->setText(T(c.separator));
    ScriptedBoxes boxes;
    if (!c.accepted) boxes.expect(refusal);
    dlg.findChild<QPushButton*>("buttonOK")->click();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dlg.isVisible(), !c.accepted);
    // The members take the values of the controls even when OK is refused: after "--" the dialog
    // is still open, yet m_nLocate is 2 and m_strSeparator is "--". A caller therefore has to go
    // by the dialog's result, not by the members.
    EXPECT_EQ(dlg.m_nLocate, c.locate);
    EXPECT_EQ(dlg.m_nUpdate, 0);
    EXPECT_EQ(dlg.m_strSeparator, T(c.separator));
  }
}

// Takes one file through three runs of the command: file dialog cancelled, options cancelled, and
// accepted. The first two must leave the project table empty, so the rows found at the end come
// from the third run.
TEST(InterfaceImportCommand, ConsolidationFileLandsAndTheProjectOpens) {
  Frame f;
  // No project has been created at this point; the import command is available without one because
  // the file brings its own project.
  ASSERT_TRUE(f.frame.IsCommandEnabled(cmd::ImportStdConsolidation));
  // The name holds a space, apostrophes and Chinese characters, so the path must survive the whole
  // way from the file dialog to the reader unchanged.
  const QString good = f.write(T("固结 'a'.xml"), consolidationFile("P-9"));

  // Cancelling the file dialog or the options dialog changes nothing.
  {
    ScriptedBoxes boxes;
    // An empty name stands for a cancelled file dialog. No answer is queued for the options
    // dialog, so the command has to end before showing it.
    boxes.expectFile(QString());
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].filter, T("Orvane土工试验标准接口文件(*.xml)"));
  }
  {
    ScriptedBoxes boxes;
    boxes.expectFile(good);
    answerOptions(nullptr, false);
    // OnCommand returns true here as well: the result says that the command was handled, not that
    // anything was imported.
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
  }
  EXPECT_TRUE(f.rows("select GCBH from GongCheng").isEmpty());

  // The standard file offers no locating choice.
  bool locateOffered = true;
  {
    ScriptedBoxes boxes;
    boxes.expectFile(good);
    // The flag starts as true, so the check below fails if this callback never runs. Capturing by
    // reference is fine because the dialog is answered within OnCommand, while the flag is still
    // in scope.
    answerOptions([&](CDlgInterfaceOption* d) { locateOffered = d->findChild<QWidget*>("group1104")->isEnabled(); });
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
  }
  EXPECT_FALSE(locateOffered);
  // The single load step of consolidationFile: step number, pressure and deformation, exactly as
  // written in the file.
  EXPECT_EQ(f.rows("select GJ_JZXH, GJ_JYYL, GJ_SYZBXL from GuJieRec1"), QStringList({T("1|100|0.4")}));
  // The imported project is open and remembered.
  EXPECT_EQ(formHost().Project().number, T("P-9"));
  // The key the database gave the new project. The open project and the ini entry must both carry
  // this same key, which ties the three places together without assuming its value.
  const QString id = f.rows("select GCSY from GongCheng where GCBH = 'P-9'").value(0);
  EXPECT_EQ(QString::number(formHost().Project().id), id);
  EXPECT_EQ(profile::getString("OPEN", "PROJECT3", "", f.t.iniFile()), id);
  ASSERT_FALSE(f.pane.isEmpty());
  EXPECT_TRUE(f.pane.last().contains(T("已读入工程P-9"))) << f.pane.last().toStdString();
  EXPECT_FALSE(IsWaitDialogShown());
}

// One file of each test through its command: it lands, the project opens,
// and the test's form opens on the imported specimen.
TEST(InterfaceImportCommand, EachTestLandsAndOpensInItsForm) {
  // Everything up to the method's own data: %1 is the test's branch element, %2 the project
  // number, %3 the method name. Body and tail are appended after the substitution, so their text
  // is not searched for place markers by this call.
  const QString head = T("<?xml version=\"1.0\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息><%1>"
                         "<单个工程信息><基本信息><工程编号>P-%2</工程编号></基本信息><仪器信息/><单个试样信息><试样基本信息>"
                         "<钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息><单种试验方法><试验方法>%3</试验方法>");
  const QString tail = T("</单种试验方法></单个试样信息></单个工程信息></%1></Orvane土工试验标准接口>");
  // What differs between the tests: the import command, the XML branch with its method and body,
  // the command of the form that shows the result, and a count query with its expected answer.
  struct Case {
    unsigned command;
    const char* branch;
    const char* method;
    QString body;
    unsigned form;
    const char* landed;
    const char* rows;
  } cases[] = {
      {cmd::ImportStdConsolidation, "固结试验信息", "标准固结",
       T("<单个试验仪器><试验参数信息><试样初始高度mm>20</试样初始高度mm></试验参数信息><试验具体数据><单条记录信息>"
         "<加压顺序号>1</加压顺序号><压力kPa>100</压力kPa><变形量mm>0.4</变形量mm></单条记录信息></试验具体数据></单个试验仪器>"),
       32811, "select count(*) from GuJieRec1", "1"},
      {cmd::ImportStdDirectShear, "直剪试验信息", "快剪",
       T("<单个试验仪器><试验参数信息><直剪仪编号>ZJ01</直剪仪编号></试验参数信息><试验具体数据>"
         "<单条记录信息><试验序号>1</试验序号><垂直压力kPa>100</垂直压力kPa><抗剪强度kPa>60</抗剪强度kPa></单条记录信息>"
         "<单条记录信息><试验序号>2</试验序号><垂直压力kPa>200</垂直压力kPa><抗剪强度kPa>90</抗剪强度kPa></单条记录信息>"
         "</试验具体数据></单个试验仪器>"),
       32769, "select count(*) from ZhiJianRec where ZJ_SYFF = '快剪'", "2"},
      {cmd::ImportStdTriaxial, "三轴试验信息", "固结不排水",
       T("<剪切速率>0.8</剪切速率><单台试验仪器><试验参数信息><三轴仪编号>SZ01</三轴仪编号></试验参数信息><试验具体信息>"
         "<单级围压记录><围压kPa>100</围压kPa><试样高度cm>8</试样高度cm><试样直径cm>3.91</试样直径cm>"
         "<单条记录信息><试验序号>1</试验序号><轴向变形0.01mm>40</轴向变形0.01mm><轴向压力kPa>50</轴向压力kPa>"
         "<孔隙水压力kPa>10</孔隙水压力kPa></单条记录信息><单条记录信息><试验序号>2</试验序号><轴向变形0.01mm>80</轴向变形0.01mm>"
         "<轴向压力kPa>90</轴向压力kPa><孔隙水压力kPa>20</孔隙水压力kPa></单条记录信息></单级围压记录></试验具体信息></单台试验仪器>"),
       32819, "select count(*) from SanZouGjNpsJq", "2"},
  };
  // One frame serves the three cases, so the projects P-1 to P-3 pile up in one database. The
  // counts still hold because each case counts in a table of its own.
  Frame f;
  RegisterAllForms();
  f.frame.resize(1400, 900);
  f.frame.show();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.branch);
    ASSERT_TRUE(f.frame.IsCommandEnabled(c.command));
    // Gives every case a new project number, the first one "1" and so P-1. Each import thus has to
    // switch the open project rather than add to the previous one.
    const QString number = QString::number(++n);
    const QString path = f.write(number + T(" 接口.xml"),
                                 (head.arg(T(c.branch), number, T(c.method)) + c.body + tail.arg(T(c.branch))).toUtf8());
    {
      ScriptedBoxes boxes;
      boxes.expectFile(path);
      answerOptions(nullptr);
      EXPECT_TRUE(f.frame.OnCommand(c.command));
      // An import that went well raises no message box. This also shows that switching projects
      // asks nothing while no form is open.
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join('\n').toStdString();
    }
    EXPECT_EQ(formHost().Project().number, T("P-") + number);
    // Counts the records of the body: one load step, two shear records, two triaxial readings.
    EXPECT_EQ(f.rows(T(c.landed)), QStringList({T(c.rows)}));
    // The form opens without the "no specimen" message and shows the specimen.
    {
      ScriptedBoxes boxes;
      ASSERT_TRUE(f.frame.OnCommand(c.form));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join('\n').toStdString();
    }
    ASSERT_EQ(f.frame.ChildFrames().size(), 1);
    QComboBox* specimens = f.frame.ChildFrames()[0]->findChild<QComboBox*>("combo1090");
    ASSERT_NE(specimens, nullptr);
    // The form must have the imported borehole selected, not merely listed.
    EXPECT_TRUE(specimens->currentText().contains(T("ZK1"))) << specimens->currentText().toStdString();
    // The picture of the form on the imported rows, when asked for.
    QApplication::processEvents();
    // Saving the picture is optional and checks nothing; without PEDA_SCREENSHOTS the test runs
    // the same.
    if (const QString out = qEnvironmentVariable("PEDA_SCREENSHOTS"); !out.isEmpty())
      f.frame.grab().save(out + QStringLiteral("/imported-%1.png").arg(c.form));
    // The next file belongs to another project, and with a form open the command would stop to ask
    // whether the windows may be closed. ScriptedBoxes has no answer for that in the next round.
    for (CChildFrame* child : f.frame.ChildFrames()) child->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

// The rows of a query read through a connection of its own, as another program would see them.
QStringList freshRows(const QString& dbPath, const QString& sql) {
  // A second connection does not see what another one has not committed yet, so rows found here
  // have really been committed by the import.
  CADODataBase db;
  EXPECT_TRUE(db.Open(dbPath));
  return QueryRows(db, sql);
}

// Three shear records for specimen ZK1/1. The third, 10 kPa at 300 kPa, carries 是否参与 0 and so
// takes no part in the strength line; the first two omit the element, which lands as -1.
QByteArray directShearFile(const char* project) {
  return T("<?xml version=\"1.0\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息><直剪试验信息>"
           "<单个工程信息><基本信息><工程编号>%1</工程编号></基本信息><仪器信息/><单个试样信息><试样基本信息>"
           "<钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息><单种试验方法><试验方法>快剪</试验方法>"
           "<单个试验仪器><试验参数信息><直剪仪编号>ZJ01</直剪仪编号></试验参数信息><试验具体数据>"
           "<单条记录信息><试验序号>1</试验序号><垂直压力kPa>100</垂直压力kPa><抗剪强度kPa>60</抗剪强度kPa></单条记录信息>"
           "<单条记录信息><试验序号>2</试验序号><垂直压力kPa>200</垂直压力kPa><抗剪强度kPa>90</抗剪强度kPa></单条记录信息>"
           "<单条记录信息><试验序号>3</试验序号><垂直压力kPa>300</垂直压力kPa><抗剪强度kPa>10</抗剪强度kPa>"
           "<是否参与>0</是否参与></单条记录信息>"
           "</试验具体数据></单个试验仪器></单种试验方法></单个试样信息></单个工程信息></直剪试验信息></Orvane土工试验标准接口>")
      .arg(T(project))
      .toUtf8();
}

// An import into the open project leaves its forms open; a file of another
// test imports nothing, names what it holds and leaves the project open; a
// file of another project opens that one only when the user agrees to close
// the forms.
TEST(InterfaceImportCommand, OpenFormsAndProjectStay) {
  Frame f;
  RegisterAllForms();
  f.frame.resize(1400, 900);
  f.frame.show();
  // Same project number, borehole and specimen as in the file, so the first import has to find the
  // existing project and specimen instead of opening another project.
  f.t.createProject("OPEN-1");
  f.t.addSpecimen("ZK1", "1", 1.0, {"SY_ZJ"});
  // A form must be open before the import; it is what the later checks on ChildFrames follow.
  ASSERT_TRUE(f.frame.OnCommand(32880));  // a summary table
  ASSERT_EQ(f.frame.ChildFrames().size(), 1);
  const QString db = f.t.app().m_dbProject.GetPath();
  const QString shear = f.write("shear.xml", directShearFile("OPEN-1"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(shear);
    answerOptions(nullptr);
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdDirectShear));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join('\n').toStdString();
  }
  EXPECT_EQ(f.frame.ChildFrames().size(), 1);
  EXPECT_EQ(formHost().Project().number, T("OPEN-1"));
  // The first two records have no 是否参与 element and get -1, the third keeps its explicit 0. It is
  // stored like the others and left out only of the calculation.
  EXPECT_EQ(freshRows(db, T("select GCBH, ZJ_SYXH, ZJ_CZYL, ZJ_SYCY from ZhiJianRec join GongCheng using (GCSY) order by ZJ_SYXH")),
            QStringList({T("OPEN-1|1|100|-1"), T("OPEN-1|2|200|-1"), T("OPEN-1|3|300|0")}));
  // The record marked as taking no part is no point of the strength line: 60 and 90 kPa at 100 and 200
  // give tan φ = 0.3 (16.7°) and c = 30 kPa (with it the line would fall).
  EXPECT_EQ(freshRows(db, T("select ZJ_KJMCJ, ZJ_KJNJL from ZhiJian")), QStringList({T("16.7|30")}));

  // The direct-shear file given to the triaxial command.
  const QString tables = T("select (select count(*) from ZhiJianRec), (select count(*) from SanZhou), "
                           "(select count(*) from GongCheng), (select count(*) from ShiYang)");
  // Four counts in one row. Projects and specimens are included so that a refused import that had
  // already created either of them would show up.
  const QStringList before = freshRows(db, tables);
  f.pane.clear();
  {
    ScriptedBoxes boxes;
    boxes.expectFile(shear);
    boxes.expect(T("接口文件中没有三轴试验数据,它含有的是直剪试验数据,没有读入任何数据!"));
    answerOptions(nullptr);
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdTriaxial));
  }
  EXPECT_EQ(freshRows(db, tables), before);
  EXPECT_EQ(formHost().Project().number, T("OPEN-1"));
  EXPECT_EQ(f.frame.ChildFrames().size(), 1);
  // The success line must be missing too: a refused file may not be reported as read.
  for (const QString& line : f.pane) EXPECT_FALSE(line.contains(T("已读入工程"))) << line.toStdString();

  // A file of project P-2: refused, the rows are in but the open project and form stay; agreed, P-2 opens.
  const QString other = f.write("other.xml", directShearFile("P-2"));
  // The order matters. Refusing leaves OPEN-1 and its form open, so the second round starts from
  // the same state and is asked again; after agreeing, the form is gone and there would be nothing
  // to ask.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    f.pane.clear();
    {
      ScriptedBoxes boxes;
      boxes.expectFile(other);
      boxes.expect(T("接口数据已读入工程P-2.\n打开该工程之前程序将自动关闭打开的窗口"), answer);
      answerOptions(nullptr);
      EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdDirectShear));
    }
    QApplication::processEvents();
    // Three rows after both rounds, not six after the second: importing the same file again does
    // not duplicate its records. The rows are there whatever the answer, since the question
    // concerns only the opening of the project.
    EXPECT_EQ(freshRows(db, T("select count(*) from ZhiJianRec join GongCheng using (GCSY) where GCBH = 'P-2'")),
              QStringList({T("3")}));
    if (answer == IDNO) {
      EXPECT_EQ(formHost().Project().number, T("OPEN-1"));
      EXPECT_EQ(f.frame.ChildFrames().size(), 1);
      EXPECT_TRUE(f.pane.contains(T("工程P-2没有打开,当前工程OPEN-1和打开的窗口保持不变."))) << f.pane.join('\n').toStdString();
    } else {
      EXPECT_EQ(formHost().Project().number, T("P-2"));
      EXPECT_TRUE(f.frame.ChildFrames().isEmpty());
    }
  }
}

// A triaxial file with a CU element (two confining pressures, readings
// numbered per pressure) and then a UU element of another date and tester.
QByteArray triaxialFile() {
  // Builds one confining pressure with two readings. The numbering starts again at 1 for every
  // pressure; reading 1 has deformation 40 and pressure 50, reading 2 has 80 and 100.
  auto readings = [](const char* sigma3) {
    QString out = T("<单级围压记录><围压kPa>%1</围压kPa><试样高度cm>8</试样高度cm><试样直径cm>3.91</试样直径cm>").arg(T(sigma3));
    for (int n : {1, 2})
      out += T("<单条记录信息><试验序号>%1</试验序号><轴向变形0.01mm>%2</轴向变形0.01mm><轴向压力kPa>%3</轴向压力kPa>"
               "<孔隙水压力kPa>10</孔隙水压力kPa></单条记录信息>")
                 .arg(n)
                 .arg(n * 40)
                 .arg(n * 50);
    return out + T("</单级围压记录>");
  };
  // The five values are filled in by a single arg call, so the finished stages text is inserted as
  // it is and not searched for place markers again.
  auto method = [](const char* name, const char* apparatus, const char* date, const char* tester, const QString& stages) {
    return T("<单种试验方法><试验方法>%1</试验方法><剪切速率>0.8</剪切速率><单台试验仪器><试验参数信息><三轴仪编号>%2</三轴仪编号>"
             "<试验日期>%3</试验日期><试验者>%4</试验者></试验参数信息><试验具体信息>%5</试验具体信息></单台试验仪器></单种试验方法>")
        .arg(T(name), T(apparatus), T(date), T(tester), stages);
  };
  // The UU element stands last on purpose of the check: if it wrote the shared date and tester,
  // its values would win and the row would show Li instead of Wang.
  return (T("<?xml version=\"1.0\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息><三轴试验信息>"
            "<单个工程信息><基本信息><工程编号>OPEN-1</工程编号></基本信息><仪器信息/><单个试样信息><试样基本信息>"
            "<钻孔编号>ZK1</钻孔编号><试样编号>1</试样编号></试样基本信息>") +
          method("固结不排水", "SZ-8", "2026-12-09", "Wang", readings("100") + readings("200")) +
          method("不固结不排水", "SZ-7", "2026-12-08", "Li", readings("100")) +
          T("</单个试样信息></单个工程信息></三轴试验信息></Orvane土工试验标准接口>"))
      .toUtf8();
}

// Each method element of a triaxial file writes its own method's rows: the
// UU element leaves the date and tester the CU element wrote, and readings
// keep the numbers the file gives them within their confining pressure.
TEST(InterfaceImportCommand, TriaxialElementsWriteTheirOwnRows) {
  struct Case {
    const char* name;
    bool update;
    // The id of the new project is bound to the question mark. The row holds 12 in SZ_GJBPSL, a
    // column the file says nothing about, to see whether it survives.
    const char* before;  // the specimen's SanZhou row before the import, or null
  } cases[] = {
      {"keep, new specimen", false, nullptr},
      {"replace, row on file", true, "insert into SanZhou(GCSY, ZKBH, SYBH, SZ_GJBPSL, SZ_SYDATE, SZ_SYFZR) values (?, 'ZK1', '1', 12, '2020-01-01', 'Zhao')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new frame and database for each case, so the row inserted for the second cannot meet rows
    // of the first.
    Frame f;
    const int id = f.t.createProject("OPEN-1");
    f.t.addSpecimen("ZK1", "1", 1.0);
    if (c.before) ASSERT_TRUE(f.t.app().m_dbProject.Execute(T(c.before), {id}));
    const QString path = f.write("triaxial.xml", triaxialFile());
    {
      ScriptedBoxes boxes;
      boxes.expectFile(path);
      // radio1125 replaces rows on file, radio1126 keeps them.
      answerOptions([&](CDlgInterfaceOption* d) { d->findChild<QRadioButton*>(c.update ? "radio1125" : "radio1126")->click(); });
      EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdTriaxial));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join('\n').toStdString();
    }
    const QString db = f.t.app().m_dbProject.GetPath();
    // Both apparatus numbers arrive in the one SanZhou row, each in its method's column. Replacing
    // changes the row in place: Zhao becomes Wang while the 12 stays. A newly made row has NULL
    // there.
    EXPECT_EQ(freshRows(db, T("select SZ_GJNPS_SZY, SZ_NGJNPS_SZY, SZ_SYDATE, SZ_SYFZR, SZ_GJBPSL from SanZhou")),
              QStringList({T("SZ-8|SZ-7|2026-12-09|Wang|") + T(c.before ? "12" : "NULL")}));
    // The readings of the second pressure are numbered 1 and 2 again, not 3 and 4, so a reading is
    // identified by pressure and number together.
    EXPECT_EQ(freshRows(db, T("select SZ_JQ_WY, SYXH, SZ_JQ_ZXBX from SanZouGjNpsJq order by SZ_JQ_WY, SYXH")),
              QStringList({T("100|1|40"), T("100|2|80"), T("200|1|40"), T("200|2|80")}));
    // The UU readings go to a table of their own; four more rows here would mean that the CU
    // readings were written to it as well.
    EXPECT_EQ(freshRows(db, T("select SZ_JQ_WY, SYXH from SanZouNgjNpsJq order by SZ_JQ_WY, SYXH")),
              QStringList({T("100|1"), T("100|2")}));
  }
}

TEST(InterfaceImportCommand, BrokenFileChangesNothingAndSaysSo) {
  Frame f;
  f.t.createProject("OPEN-1");
  // The second specimen has no borehole number: the first one must not stay.
  const QString broken = f.write(
      "broken.xml", consolidationFile("OPEN-1", "<单个试样信息><试样基本信息><试样编号>2</试样编号></试样基本信息></单个试样信息>"));
  // Taken before the import so that the comparison covers whole specimen rows, not just their
  // number.
  const QStringList before = f.rows("select * from ShiYang");
  {
    ScriptedBoxes boxes;
    boxes.expectFile(broken);
    boxes.expect(T("某个试样的钻孔编号或试样编号信息没有找到"));
    boxes.expect(T("试样基本数据缺失,读取接口文件失败!"));
    // Replacing is chosen, the setting that may change existing rows, so undoing has the most to
    // restore.
    answerOptions([](CDlgInterfaceOption* d) { d->findChild<QRadioButton*>("radio1125")->click(); });
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
    // The last box holds more than the part expected above; its closing sentence tells the user
    // that everything read was undone.
    EXPECT_TRUE(boxes.shown().last().endsWith(T("本次读入已全部撤销,数据库中的数据没有任何改动.")));
  }
  EXPECT_EQ(f.rows("select * from ShiYang"), before);
  EXPECT_TRUE(f.rows("select * from GuJieRec1").isEmpty());
  // A transaction left open would keep the changes pending on the application's connection and
  // stand in the way of later writes.
  EXPECT_FALSE(f.t.app().m_dbProject.InTransaction());
  EXPECT_EQ(formHost().Project().number, T("OPEN-1"));
}

// The project database refuses every write, for the account's rights or for
// another program's write lock: the technician reads why, naming the file,
// in the program's words (no SQLite text in a box or the pane), the file is
// not blamed, and nothing lands, as a new connection reads.
TEST(InterfaceImportCommand, ADatabaseThatRefusesWritesIsNamedAndNothingLands) {
  struct Case {
    const char* name;
    bool readOnly;  // else another program holds the write lock
    // The beginning or whole of the message, with %1 standing for the database path in native
    // notation.
    const char* box;
  } cases[] = {
      {"read-only", true,
       "读入接口文件失败!\n数据库文件只读,无法写入: %1\n本次读入已全部撤销,数据库中的数据没有任何改动."},
      {"locked", false, "数据库被其它程序锁定,读入接口文件失败!\n数据库文件: %1\n等待0秒后仍未解锁"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    f.t.createProject(T("OPEN-1"));
    const QString good = f.write(T("good.xml"), consolidationFile("P-9"));
    // Counts the records of four tables, as in "GuJie:0". It opens a new connection on every call,
    // so the result shows what is in the file and not what the application's connection holds.
    auto snapshot = [&] {
      CADODataBase fresh;
      EXPECT_TRUE(fresh.Open(f.t.home().projectDb()));
      QStringList out;
      for (const char* table : {"GongCheng", "ShiYang", "GuJieRec1", "GuJie"}) {
        CADORecordset rs(&fresh);
        EXPECT_TRUE(rs.Open(T("select * from %1").arg(T(table))));
        out << T(table) + QLatin1Char(':') + QString::number(rs.GetRecordCount());
      }
      return out;
    };
    const QStringList before = snapshot();
    // Declared after f, like the connection below, so both are destroyed before f, while the
    // application and its test home still exist.
    std::unique_ptr<ReadOnlyProjectDb> rights;
    CADODataBase other;
    if (c.readOnly) {
      rights = std::make_unique<ReadOnlyProjectDb>(f.t.home());
      if (!rights->inEffect()) GTEST_SKIP() << "the file's rights cannot be taken away here";
      ASSERT_TRUE(f.t.app().ConnectDatabases());  // the program as the account starts it
    } else {
      other.SetAnotherProgram(true);  // its lock is another program's: no box waits for it
      ASSERT_TRUE(other.Open(f.t.home().projectDb()));
      // The other connection has to hold its transaction before the import starts; it is this lock
      // that the import's writes run into.
      ASSERT_TRUE(other.BeginTransaction());
      // No waiting, so the import is refused at once. This is also where the 0 in the expected
      // "等待0秒" comes from.
      f.t.app().m_dbProject.SetBusyTimeout(0);
    }
    f.pane.clear();
    {
      ScriptedBoxes boxes;
      boxes.expectFile(good);
      boxes.expect(T(c.box).arg(QDir::toNativeSeparators(f.t.home().projectDb())));
      answerOptions(nullptr);
      EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
      // Neither SQLite's English wording nor the message about missing specimen data may appear;
      // the latter would send the technician looking for a fault in a good file.
      for (const QString& box : boxes.shown())
        for (const char* blamed : {"试样基本数据缺失", "readonly database", "database is locked", "attempt to"})
          EXPECT_FALSE(box.contains(T(blamed))) << box.toStdString();
    }
    for (const QString& line : f.pane)
      for (const char* english : {"readonly database", "database is locked", "attempt to"})
        EXPECT_FALSE(line.contains(T(english))) << line.toStdString();
    // Ends the other program's transaction without changes, so the final snapshot compares only
    // what the import did.
    if (!c.readOnly) other.RollbackTransaction();
    EXPECT_FALSE(f.t.app().m_dbProject.InTransaction());
    EXPECT_EQ(snapshot(), before);
  }
}

// An instrument file: the command's filter and dialog settings, the locating
// choice handed to the converter, and a refused conversion that reads nothing.
TEST(InterfaceImportCommand, InstrumentFileIsConvertedWithTheChosenLocating) {
  Frame f;
  f.t.createProject("OPEN-1");
  // The content is no workbook. The convert function below supplies the cells itself, so only the
  // path matters.
  const QString picked = f.write("workbook.xls", "not read here");
  instrconv::Locate seen;
  QString seenPath;
  // Captured by reference in convert, so switching it later turns the same source into one with an
  // unsuitable heading.
  bool refuse = false;
  interfaceimport::InstrumentSource source;
  source.filter = T("Dusora固结试验接口文件(*.xls)");
  source.locateEnabled = 1;
  source.separatorLocked = 0;
  source.failureMessage = T("将Dusora的固结试验接口文件转换为Orvane固结试验标准接口文件时出错!");
  QString waitText;
  // Stands in the place where the command turns the picked file into the standard format. It
  // records what it was given and then runs the real converter on a small sheet made here.
  source.convert = [&](const QString& path, const instrconv::Locate& locate) {
    seenPath = path;
    seen = locate;
    // The wait text can be seen only while the conversion runs, so it is picked up from inside it.
    // The window is looked up by object name among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("CDlgWait") && w->isVisible())
        if (auto* label = w->findChild<QLabel*>(QStringLiteral("m_strText"))) waitText = label->text();
    // One heading row and one data row. With refuse set, 含水率 takes the place of 密度 in the third
    // column, and the converter then rejects the sheet.
    const QList<QStringList> sheet = {{T("孔号"), T("土样号"), refuse ? T("含水率") : T("密度"), T("压力50"), T("变形50")},
                                      {"ZK1", "A1", "1.9", "50", "0.52"}};
    return instrconv::convertDusoraConsolidation(path, sheet, locate);
  };
  {
    ScriptedBoxes boxes;
    boxes.expectFile(picked);
    answerOptions([](CDlgInterfaceOption* d) {
      EXPECT_TRUE(d->findChild<QWidget*>("group1104")->isEnabled());
      // The click comes before the text because this choice is the one that enables the separator
      // field.
      d->findChild<QRadioButton*>("radio1128")->click();
      d->findChild<QLineEdit*>("edit1097")->setText("/");
    });
    // Called directly instead of through OnCommand because the source is made in this test. The
    // result is 1 for a completed import and 0 for one that did not happen.
    EXPECT_EQ(interfaceimport::RunInterfaceImport(&f.frame, interfaceimport::Consolidation, source), 1);
    ASSERT_EQ(boxes.fileRequests().size(), 1);
    EXPECT_EQ(boxes.fileRequests()[0].filter, source.filter);
  }
  EXPECT_EQ(seenPath, picked);
  EXPECT_EQ(waitText, T("正在分析转换接口格式..."));
  // 2 is the value of radio1128, as in the dialog's own m_nLocate.
  EXPECT_EQ(seen.mode, 2);
  EXPECT_EQ(seen.separator, T("/"));
  // No project number in a workbook: the rows land in the open project.
  EXPECT_EQ(f.rows("select GCBH, ZKBH, SYBH, GJ_JYYL, GJ_SYZBXL from GuJieRec1 join GongCheng using (GCSY)"),
            QStringList({T("OPEN-1|ZK1|A1|50|0.52")}));

  refuse = true;
  const QStringList before = f.rows("select * from GuJieRec1");
  {
    ScriptedBoxes boxes;
    boxes.expectFile(picked);
    // The converter's own messages, then the command's.
    boxes.expect(picked);
    // The headings found in the sheet, joined by '#', with the unsuitable one in third place.
    boxes.expect(T("孔号#土样号#含水率"));
    boxes.expect(instrconv::msg::kDusoraFormat);
    boxes.expect(source.failureMessage);
    answerOptions(nullptr);
    EXPECT_EQ(interfaceimport::RunInterfaceImport(&f.frame, interfaceimport::Consolidation, source), 0);
  }
  EXPECT_EQ(f.rows("select * from GuJieRec1"), before);
}

// While an import runs, the main window must ignore commands, mouse clicks and a second import,
// since the importer pumps messages and would otherwise let them in halfway. The probe runs from
// inside the import, and the same actions are repeated afterwards to show that they work again.
TEST(InterfaceImportCommand, WindowTakesNoCommandWhileImporting) {
  Frame f;
  const QString good = f.write("good.xml", consolidationFile("P-1"));
  int handled = 0;
  f.frame.SetHandler(cmd::HelpTipOfDay, [&] { ++handled; });
  auto* button = new QPushButton("x", &f.frame);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  // Sends real mouse events, press and release inside the button. QPushButton::click() would emit
  // the signal without any event and so pass by whatever holds back the input.
  auto click = [button] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
  };
  // The starting values are those that fail the checks, so a probe that never ran cannot look like
  // a success.
  bool probed = false, running = false, commandRan = true;
  {
    ScriptedBoxes boxes;
    boxes.expectFile(good);
    // Runs while the importer pumps messages.
    answerOptions(nullptr, true, [&] {
      probed = true;
      running = interfaceimport::IsInterfaceImportRunning();
      // Here OnCommand returns false, unlike the cancelled and failed imports: the command was not
      // taken at all.
      commandRan = f.frame.OnCommand(cmd::HelpTipOfDay);
      // A second import cannot start from inside the first.
      EXPECT_EQ(interfaceimport::RunInterfaceImport(&f.frame, interfaceimport::Consolidation, good), 0);
      click();
    });
    EXPECT_TRUE(f.frame.OnCommand(cmd::ImportStdConsolidation));
  }
  ASSERT_TRUE(probed);
  EXPECT_TRUE(running);
  EXPECT_FALSE(commandRan);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(clicks, 0);
  // After the import the window takes them again.
  EXPECT_FALSE(interfaceimport::IsInterfaceImportRunning());
  EXPECT_TRUE(f.frame.OnCommand(cmd::HelpTipOfDay));
  click();
  // One and not two: what arrived during the import was dropped, not kept and carried out later.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(clicks, 1);
}

// Checks the texts a user first sees in the dialog, and saves its picture when PEDA_SCREENSHOTS
// names a folder.
TEST(InterfaceImportCommand, OptionsDialogPicture) {
  PedaTestApp t;
  CDlgInterfaceOption dlg;
  // Preselects the combined choice, so the separator field is enabled in the picture.
  dlg.m_nLocate = 2;
  dlg.show();
  QApplication::processEvents();
  const QString out = qEnvironmentVariable("PEDA_SCREENSHOTS");
  if (!out.isEmpty()) dlg.grab().save(out + "/CDlgInterfaceOption.png");
  EXPECT_EQ(dlg.windowTitle(), T("标准接口"));
  EXPECT_EQ(dlg.findChild<QRadioButton*>("radio1128")->text(), T("对应于本系统的\"钻孔编号\"+\"试样编号\"."));
  // The separator starts as "-", a single character, so OK can be pressed without typing one.
  EXPECT_EQ(dlg.findChild<QLineEdit*>("edit1097")->text(), T("-"));
}

}  // namespace ifcommandtest
