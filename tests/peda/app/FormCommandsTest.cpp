// The road from a test command to its form: the specimen check and its
// message, the one form per title, the classic/standard entry mode and the
// settings key it leaves behind, for every test whose form is part of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>

#include "common/TestKinds.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/FormInterface.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CGradingForm.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/PedaTestApp.h"
#include "peda/core/FormHost.h"

namespace {
const QString kSection = QStringLiteral("XUANXIANG");

QString noSpecimenMessage(const QString& title) {
  return QStringLiteral("本工程中尚没有试样要做〖%1试验〗!\r\n如果您要启动试验处理窗口,\r\n请在〖试样基本数据〗表中指定试样做本试验!").arg(title);
}

// The 35 test commands: what each opens, under which specimen flag, and the
// entry-mode switch of the five tests that have a classic and a standard form.
struct TestCommand {
  unsigned id;
  const char* title;
  const char* classicClass;
  const char* flag;
  const char* checkTitle = nullptr;  // the title the check uses when not the form's
  const char* standardClass = nullptr;
  unsigned standardId = 0;
  const char* modeKey = nullptr;
  int* mode = nullptr;
};
const TestCommand kTests[] = {
    {32790, "含水率【烘干法】", "CDlgHSL", "SY_HSL", nullptr, "CDlgHSLNew", 32983, "ShowNewMode_HSL", &g_nShowNewMode_HSL},
    {32941, "细粒土含水率", "CDlgHSLCJT", "SY_HSL", "含水率【烘干法】"},
    {32794, "密度【环刀法】", "CDlgMD", "SY_MIDU", nullptr, "CDlgMDNew", 32984, "ShowNewMode_MD", &g_nShowNewMode_MD},
    {32795, "比重【比重瓶法】", "CDlgBZ", "SY_BZ", nullptr, "CDlgBZNew", 32985, "ShowNewMode_BZ", &g_nShowNewMode_BZ},
    {32797, "颗分【筛分法】", "CDlgKFSX", "SY_KFSX"},
    {32798, "颗分【密度计法】", "CDlgKFMDJ", "SY_MDJ"},
    {32799, "颗分【移液管法】", "CDlgKFYYG", "SY_YYG"},
    {32801, "界限含水率【联合测定法】", "CDlgJXHSL", "SY_JXHSL"},
    {32803, "界限含水率【碟式仪法】", "CDlgJXHSLDS", "SY_JXHSL"},
    {32806, "界限含水率【搓条法】", "CDlgJXHSLCT", "SY_JXHSL", nullptr, "CDlgJXHSLCTNew", 32986, "ShowNewMode_JXHSL_CT",
     &g_nShowNewMode_JXHSL_CT},
    {32937, "界限含水率【液限直接测定】", "CDlgJXHSLZJ", "SY_JXHSL", nullptr, "CDlgJXHSLZJNew", 32987, "ShowNewMode_JXHSL_ZJ",
     &g_nShowNewMode_JXHSL_ZJ},
    {32792, "相对密度", "CDlgXDMSD", "SY_XDMSD"},
    {32811, "固结", "CDlgGJ", "SY_GJSY"},
    {32931, "沉降速率", "CDlgGJXS", "SY_GJSY"},
    {32769, "直剪", "CDlgZJ", "SY_ZJ"},
    {32818, "三轴不固结不排水", "CDlgSZNGJNPS", "SY_BGBP"},
    {32819, "三轴固结不排水", "CDlgSZGJNPS", "SY_GJBP"},
    {32820, "三轴固结排水", "CDlgSZGJPS", "SY_GJPS"},
    {32808, "击实", "CDlgJS", "SY_JSSY"},
    {32821, "无侧限抗压强度", "CDlgWCKY", "SY_WCKY"},
    {32938, "压力湿陷系数", "CDlgSXXS", "SY_SXXS"},
    {32946, "自重湿陷系数", "CDlgSXXS", "SY_SXXS"},
    {32948, "溶滤变形系数", "CDlgSXXS", "SY_SXXS"},
    {32943, "饱和自重压力", "CDlgZZYL", "SY_SXXS"},
    {32944, "单线法黄土湿陷", "CDlgSXDXFZH", "SY_SXXS"},
    {32945, "双线法黄土湿陷", "CDlgSXSXFZH", "SY_SXXS"},
    {32949, "有机质含量【灼烧法】", "CDlgYJZ", "SY_YJZ"},
    {32950, "有机质含量【重铬酸钾容量法】", "CDlgFxfYjz", "SY_YJZ"},
    {32951, "自由膨胀率", "CDlgZYPZL", "SY_PZT"},
    {32955, "有荷载膨胀率", "CDlgYHZPZL", "SY_PZT"},
    {32954, "膨胀力", "CDlgPzl", "SY_PZT"},
    {32957, "收缩", "CDlgSSSY", "SY_PZT"},
    {32958, "常水头渗透", "CDlgCSTST", "SY_ST"},
    {32959, "变水头渗透", "CDlgBSTST", "SY_ST"},
    {32963, "单轴抗压强度", "CDlgDZKY", "SY_DZKY"},
};

QString str(const char* s) { return s ? QString::fromUtf8(s) : QString(); }
QString checkTitleOf(const TestCommand& c) { return str(c.checkTitle ? c.checkTitle : c.title); }

// A form that is not a test form, to have something else in front.
class OtherForm : public QWidget, public IFormView {
 public:
  bool HasPendingEdit() const override { return false; }
  bool CommitPendingEdit() override { return true; }
  void CancelPendingEdit() override {}
  void RefreshGrid() override {}
  bool OnCmdMsg(unsigned) override { return false; }
  bool OnUpdateCmdUI(unsigned, bool*, bool*) override { return false; }
};
const QString kOtherTitle = QStringLiteral("其他窗口");

// A main frame on fresh databases with one open project.
struct Road {
  PedaTestApp t;
  CMainFrame frame;
  Road() {
    RegisterAllForms();
    RegisterFormClass(QStringLiteral("FormCommandsTestOther"), [] { return new OtherForm; });
    t.app().setMainFrame(&frame);
    frame.resize(1400, 900);
    frame.show();
    ResetOptionsToDefaults();
    t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
  }
  ~Road() {
    for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
    QApplication::processEvents();
    t.app().setMainFrame(nullptr);
    ResetOptionsToDefaults();
  }
  QString modeKey(const char* key) { return profile::getString(kSection, QString::fromLatin1(key), QStringLiteral("<none>"), t.iniFile()); }
  void setModeKey(const char* key, const char* value) {
    profile::writeString(kSection, QString::fromLatin1(key), QString::fromLatin1(value), t.iniFile());
  }
  int framesTitled(const QString& title) {
    int n = 0;
    for (CChildFrame* f : frame.ChildFrames()) n += f->title() == title;
    return n;
  }
  QString activeTitle() { return frame.ActiveChildFrame() ? frame.ActiveChildFrame()->title() : QString(); }
  QString activeClass() {
    CChildFrame* f = frame.ActiveChildFrame();
    return f && f->formWidget() ? QString::fromLatin1(f->formWidget()->metaObject()->className()) : QString();
  }
  void clearFlag(const char* flag) {
    ASSERT_TRUE(t.app().m_dbProject.Execute(QStringLiteral("UPDATE ShiYang SET %1 = 0").arg(QString::fromLatin1(flag))));
  }
};
}  // namespace

TEST(FormCommands, TheCommandTableNamesEachTestsFormFlagAndEntryMode) {
  QSet<unsigned> seen;
  for (const TestCommand& c : kTests) {
    const cmd::Command* x = cmd::findCommand(c.id);
    ASSERT_NE(x, nullptr) << c.id;
    seen << c.id;
    EXPECT_EQ(x->formTitle, str(c.title)) << c.id;
    EXPECT_EQ(x->formClass, str(c.classicClass)) << c.id;
    EXPECT_EQ(x->flag, str(c.flag)) << c.id;
    EXPECT_EQ(x->checkTitle.isEmpty() ? x->formTitle : x->checkTitle, checkTitleOf(c)) << c.id;
    EXPECT_EQ(x->standardClass, str(c.standardClass)) << c.id;
    EXPECT_EQ(x->standardId, c.standardId) << c.id;
    EXPECT_EQ(x->modeKey, str(c.modeKey)) << c.id;
  }
  // No other command takes the test road.
  for (const cmd::Command& x : cmd::commands())
    if (!x.flag.isEmpty()) EXPECT_TRUE(seen.contains(x.id)) << x.id << " " << x.formTitle.toStdString();
}

TEST(FormCommands, EveryTestCommandChecksOpensOnceAndKeepsItsEntryMode) {
  RegisterAllForms();
  int tested = 0;
  for (const TestCommand& c : kTests) {
    if (!IsFormClassRegistered(str(c.classicClass))) continue;  // the form is not part of the program yet
    // The standard and the classic form (a switch of 2 counts as standard), or the one form.
    const QList<int> modes = c.mode ? QList<int>{2, 0} : QList<int>{-1};
    for (int mode : modes) {
      SCOPED_TRACE(testing::Message() << c.id << " " << c.title << " mode " << mode);
      ++tested;
      Road r;
      ScriptedBoxes boxes;
      if (c.mode) {
        *c.mode = mode;
        r.setModeKey(c.modeKey, "7");
      }
      // A specimen without the flag (for fine moisture: with its own form's
      // flag only, which the command does not look at).
      r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0,
                      c.id == cmd::FineMoisture ? QStringList{QStringLiteral("SY_HSLCJT")} : QStringList{});
      boxes.expect(noSpecimenMessage(checkTitleOf(c)));
      r.frame.OnCommand(c.id);
      QApplication::processEvents();
      EXPECT_TRUE(r.frame.ChildFrames().isEmpty());
      if (c.mode) EXPECT_EQ(r.modeKey(c.modeKey), QStringLiteral("7"));  // a failed check writes nothing

      // One specimen takes the test: the form of the mode opens under its title.
      r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {str(c.flag)});
      ASSERT_TRUE(r.frame.OnCommand(c.id));
      QApplication::processEvents();
      ASSERT_EQ(r.frame.ChildFrames().size(), 1);
      const bool standard = c.mode && mode != 0;
      const QString expectedClass = standard ? str(c.standardClass) : str(c.classicClass);
      const unsigned expectedId = standard ? c.standardId : c.id;
      EXPECT_EQ(r.activeTitle(), str(c.title));
      EXPECT_EQ(r.activeClass(), expectedClass);
      EXPECT_EQ(r.t.app().m_nFormCommandId, expectedId);
      EXPECT_EQ(r.t.app().m_strFormTitle, str(c.title));
      auto* form = qobject_cast<CPEDAFormView*>(r.frame.ActiveChildFrame()->formWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->GetCommandId(), expectedId);
      EXPECT_EQ(form->GetTitle(), str(c.title));
      if (c.mode) EXPECT_EQ(r.modeKey(c.modeKey), QString::number(mode));

      // With another form in front, the command brings this one back: no
      // second form, no new entry mode, nothing written.
      r.frame.OpenFormView(QStringLiteral("FormCommandsTestOther"), kOtherTitle, 1);
      QApplication::processEvents();
      ASSERT_EQ(r.activeTitle(), kOtherTitle);
      if (c.mode) {
        *c.mode = mode == 0 ? 1 : 0;
        r.setModeKey(c.modeKey, "7");
      }
      ASSERT_TRUE(r.frame.OnCommand(c.id));
      QApplication::processEvents();
      EXPECT_EQ(r.frame.ChildFrames().size(), 2);
      EXPECT_EQ(r.framesTitled(str(c.title)), 1);
      EXPECT_EQ(r.activeTitle(), str(c.title));
      EXPECT_EQ(r.activeClass(), expectedClass);
      if (c.mode) EXPECT_EQ(r.modeKey(c.modeKey), QStringLiteral("7"));

      // The check comes before the find: with the flags cleared the open form stays behind.
      r.frame.mdiArea()->setActiveSubWindow(r.frame.FindFrameByTitle(kOtherTitle));
      r.clearFlag(c.flag);
      boxes.expect(noSpecimenMessage(checkTitleOf(c)));
      r.frame.OnCommand(c.id);
      QApplication::processEvents();
      EXPECT_EQ(r.activeTitle(), kOtherTitle);
      EXPECT_EQ(r.frame.ChildFrames().size(), 2);
    }
  }
  // The physical tests at least are part of the program.
  EXPECT_GE(tested, 10);
}

TEST(FormCommands, TheCheckCountsSpecimensByTheFlagOfTheTitle) {
  Road r;
  // Titles whose flag differs from what a command of the same title would
  // suggest, or that no command checks: forms call the check with them.
  struct Case { const char* title; const char* flag; };
  const Case cases[] = {
      {"细粒土含水率", "SY_HSLCJT"},    {"含水率【烘干法】", "SY_HSL"},         {"无荷载膨胀率", "SY_PZT"},
      {"有机质含量 - 汇总表", "SY_YJZ"}, {"膨胀土试验汇总表", "SY_PZT"},        {"渗透试验汇总", "SY_ST"},
      {"单轴抗压强度试验汇总", "SY_DZKY"}, {"界限含水率【碟式仪法】", "SY_JXHSL"}, {"沉降速率", "SY_GJSY"},
  };
  const QStringList allFlags = {"SY_HSL", "SY_HSLCJT", "SY_MIDU", "SY_BZ", "SY_KFSX", "SY_MDJ", "SY_YYG", "SY_JXHSL", "SY_XDMSD",
                                "SY_GJSY", "SY_ZJ", "SY_BGBP", "SY_GJBP", "SY_GJPS", "SY_JSSY", "SY_WCKY", "SY_SXXS", "SY_YJZ",
                                "SY_PZT", "SY_ST", "SY_DZKY"};
  CADODataBase& db = r.t.app().m_dbProject;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ShiYang")));
    QStringList others = allFlags;
    others.removeAll(QString::fromLatin1(c.flag));
    r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, others);
    {
      ScriptedBoxes boxes;
      boxes.expect(noSpecimenMessage(str(c.title)));
      EXPECT_EQ(r.frame.CheckProjectHasTest(str(c.title)), 0);
    }
    r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, {QString::fromLatin1(c.flag)});
    r.t.addSpecimen(QStringLiteral("ZK2"), QStringLiteral("1"), 1.0, {QString::fromLatin1(c.flag)});
    ScriptedBoxes none;  // any box fails
    EXPECT_EQ(r.frame.CheckProjectHasTest(str(c.title)), 2);
  }
  // A title outside the table, a summary the check does not know by its
  // title (its specimens carry every flag), and a specimen of another
  // project, count nothing.
  for (const char* title : {"无此试验", "含水率 - 汇总表", "颗分汇总表"}) {
    ScriptedBoxes boxes;
    boxes.expect(noSpecimenMessage(str(title)));
    EXPECT_EQ(r.frame.CheckProjectHasTest(str(title)), 0) << title;
  }
  r.t.createProject(QStringLiteral("P-2"));
  {
    ScriptedBoxes boxes;
    boxes.expect(noSpecimenMessage(QStringLiteral("沉降速率")));
    EXPECT_EQ(r.frame.CheckProjectHasTest(QStringLiteral("沉降速率")), 0);
  }
}

TEST(FormCommands, FineMoistureWithoutAProjectShowsTheMessageOnly) {
  Road r;
  r.frame.OnProjectClose();
  ASSERT_EQ(formHost().Project().id, -1);
  if (!IsFormClassRegistered(QStringLiteral("CDlgHSLCJT"))) GTEST_SKIP() << "the fine-grained moisture form is not part of the program";
  EXPECT_TRUE(r.frame.IsCommandEnabled(cmd::FineMoisture));
  ScriptedBoxes boxes;
  boxes.expect(noSpecimenMessage(QStringLiteral("含水率【烘干法】")));
  r.frame.OnCommand(cmd::FineMoisture);
  EXPECT_TRUE(r.frame.ChildFrames().isEmpty());
}

// The switch buttons of the particle-size forms open the other analysis on the
// specimen the technician is looking at, whichever form they start from.
TEST(FormCommands, ParticleSizeFormsSwitchOnTheShownSpecimen) {
  Road r;
  for (const char* s : {"1", "2", "3"})
    r.t.addSpecimen(QStringLiteral("ZK1"), QString::fromLatin1(s), QString::fromLatin1(s).toDouble(),
                    {QStringLiteral("SY_KFSX"), QStringLiteral("SY_MDJ"), QStringLiteral("SY_YYG")});
  auto shown = [&r]() -> CGradingForm* {
    return r.frame.ActiveChildFrame() ? qobject_cast<CGradingForm*>(r.frame.ActiveChildFrame()->formWidget()) : nullptr;
  };
  auto click = [&](const char* button) {
    CGradingForm* f = shown();
    ASSERT_TRUE(f);
    auto* b = f->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
    QApplication::processEvents();
  };
  ASSERT_TRUE(r.frame.OnCommand(32797));
  QApplication::processEvents();
  ASSERT_TRUE(shown());
  shown()->SelectSpecimen(1);
  struct Step {
    const char* button;
    const char* form;
    int specimen;
  };
  const Step steps[] = {{"button1148", "CDlgKFMDJ", 1}, {"button1154", "CDlgKFSX", 1}, {"button1147", "CDlgKFYYG", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    click(s.button);
    EXPECT_EQ(r.activeClass(), QString::fromLatin1(s.form));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->CurrentIndex(), s.specimen);
  }
  // A specimen chosen on the pipette form travels back to the sieve form already open.
  shown()->SelectSpecimen(2);
  click("button1154");
  EXPECT_EQ(r.activeClass(), QStringLiteral("CDlgKFSX"));
  EXPECT_EQ(shown()->CurrentIndex(), 2);
  EXPECT_EQ(r.framesTitled(QStringLiteral("颗分【筛分法】")), 1);
}

// "土工试验成果汇总表" opens bound to the results summary of the open project,
// as the grid of the results summary, and a second command brings it back.
TEST(FormCommands, ResultsSummaryOpensOnTheProjectsRows) {
  Road r;
  const int mine = formHost().Project().id;
  const int other = r.t.createProject(QStringLiteral("P-2"), QStringLiteral("另一工程"));
  SetOpenProjectId(mine);
  SetOpenProjectNumber(QStringLiteral("P-1"));
  for (const auto& [project, specimen] :
       {std::pair{formHost().Project().id, "1"}, {formHost().Project().id, "2"}, {other, "9"}})
    ASSERT_TRUE(r.t.app().m_dbProject.Execute(QStringLiteral("insert into ShiYangHZ (GCSY,ZKBH,SYBH) values (?,'ZK1',?)"),
                                              {project, QString::fromLatin1(specimen)}));
  ASSERT_TRUE(r.frame.OnCommand(cmd::OpenResultsSummary));
  QApplication::processEvents();
  EXPECT_EQ(r.activeTitle(), QStringLiteral("土工试验成果汇总表"));
  auto* form = qobject_cast<CPEDAFormView*>(r.frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetCommandId(), cmd::ResultsSummaryHint);
  ASSERT_NE(form->m_pGrid, nullptr);
  EXPECT_EQ(form->m_pGrid->m_nGridKind, gridkind::ResultsSummary);
  EXPECT_EQ(form->m_pGrid->m_strTable.compare(QStringLiteral("ShiYangHZ"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(form->m_pGrid->RecordCount(), 2);
  ASSERT_TRUE(r.frame.OnCommand(cmd::OpenResultsSummary));
  EXPECT_EQ(r.framesTitled(QStringLiteral("土工试验成果汇总表")), 1);
}

// While a form builds its grid the wait dialog tells what is being opened;
// it is gone once the form shows.
TEST(FormCommands, AFormOpensUnderItsWaitText) {
  struct Case {
    unsigned id;
    const char* flag;  // the specimen flag the command checks, or null for a table
    const char* text;
  };
  const Case cases[] = {
      {32784, nullptr, "正在打开工程信息表......"},
      {32791, nullptr, "正在打开试样数据表......"},
      {32980, nullptr, "正在打开常规物理指标快速录入表......"},
      {32790, "SY_HSL", "正在打开含水率【烘干法】数据表......"},
      {32941, "SY_HSL", "正在打开【细粒土含水率】数据表......"},
      {32880, nullptr, "正在打开含水率汇总数据表......"},
      {32794, "SY_MIDU", "正在打开密度【环刀法】数据表......"},
      {32879, nullptr, "正在打开密度试验汇总表......"},
      {32795, "SY_BZ", "正在打开比重【比重瓶法】数据表......"},
      {117, nullptr, "正在打开比重试验汇总表......"},
      {32931, "SY_GJSY", "正在打开固结系数试验数据表......"},
      {32938, "SY_SXXS", "正在打开压力湿陷系数数据表......"},
      {32946, "SY_SXXS", "正在打开自重湿陷系数数据表......"},
      {32948, "SY_SXXS", "正在打开溶滤变形系数数据表......"},
      {32943, "SY_SXXS", "正在打开饱和自重压力数据表......"},
      {32944, "SY_SXXS", "正在打开单线法黄土湿陷试验数据表......"},
      {32950, "SY_YJZ", "正在打开有机质【重铬酸钾容量法】数据表......"},
      {32947, nullptr, "正在打开有机质汇总数据表......"},
      {32951, "SY_PZT", "正在打开自由膨胀率试验数据表......"},
      {32954, "SY_PZT", "正在打开膨胀力试验数据表......"},
      {32957, "SY_PZT", "正在打开收缩试验数据表......"},
      {32958, "SY_ST", "正在打开常水头渗透试验数据表......"},
      {32959, "SY_ST", "正在打开变水头渗透试验数据表......"},
      {32960, nullptr, "正在打开渗透试验汇总数据表......"},
      {32937, "SY_JXHSL", "正在打开界限含水率【液限直接测定】数据表......"},
      {32775, nullptr, "正在打开试验仪器数据表......"},
      {32776, nullptr, "正在打开计算参数表......"},
      {32981, nullptr, "正在打开经验公式表......"},
      // Forms whose opening has no wait text.
      {32797, "SY_KFSX", ""},
      {32945, "SY_SXXS", ""},
      {32955, "SY_PZT", ""},
      {118, nullptr, ""},
  };
  RegisterAllForms();
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.text);
    const cmd::Command* x = cmd::findCommand(c.id);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->waitText, QString::fromUtf8(c.text));
    if (!IsFormClassRegistered(x->formClass)) continue;
    Road r;
    r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, c.flag ? QStringList{str(c.flag)} : QStringList{});
    // The form (of either entry mode) is made while the dialog shows; record what it says.
    bool shownWhileMade = false;
    QString textWhileMade;
    QList<QPair<QString, FormFactory>> real;
    for (const QString& cls : {x->formClass, x->standardClass}) {
      if (cls.isEmpty() || !IsFormClassRegistered(cls)) continue;
      real.append({cls, FormFactoryOf(cls)});
      RegisterFormClass(cls, [&shownWhileMade, &textWhileMade, make = real.last().second] {
        shownWhileMade = IsWaitDialogShown();
        textWhileMade = WaitDialogText();
        return make();
      });
    }
    ScriptedBoxes boxes;
    ASSERT_TRUE(r.frame.OnCommand(c.id));
    for (const auto& [cls, make] : real) RegisterFormClass(cls, make);
    QApplication::processEvents();
    ASSERT_FALSE(r.frame.ChildFrames().isEmpty());
    EXPECT_EQ(shownWhileMade, *c.text != 0);
    EXPECT_EQ(textWhileMade, QString::fromUtf8(c.text));
    EXPECT_FALSE(IsWaitDialogShown());
    ++opened;
  }
  EXPECT_GE(opened, 25);
}

// A form opened while a longer operation shows its own wait text leaves that
// dialog and its text alone.
TEST(FormCommands, AnOpeningLeavesAWaitDialogItDidNotShow) {
  Road r;
  r.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_ST")});
  ShowWaitDialog();
  SetWaitText(QStringLiteral("正在读入版本信息..."));
  ASSERT_TRUE(r.frame.OnCommand(32959));
  QApplication::processEvents();
  EXPECT_EQ(r.activeTitle(), QStringLiteral("变水头渗透"));
  EXPECT_TRUE(IsWaitDialogShown());
  EXPECT_EQ(WaitDialogText(), QStringLiteral("正在读入版本信息..."));
  CloseWaitDialog();
}
