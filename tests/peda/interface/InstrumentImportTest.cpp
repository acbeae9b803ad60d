#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>
#include <QTemporaryDir>
#include <string>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/COutputBar.h"
#include "peda/app/FormRegistry.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/SplineCalc.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/interface/CDlgInterfaceOption.h"
#include "peda/interface/InstrumentImportCommand.h"
#include "peda/interface/InstrumentConvert.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"
#include "platform/profile/Profile.h"
#include "support/QueryRows.h"
#include "support/TempHome.h"
#include "peda/core/FormHost.h"
#include "support/peda/PedaTestApp.h"

namespace instrimporttest {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }
// Lists of rows compared as text, one per line, so a failure reads.
std::string lines(const QStringList& list) { return "\n" + list.join(QLatin1Char('\n')).toStdString(); }
#define EXPECT_ROWS(actual, expected) EXPECT_EQ(lines(actual), lines(expected))
QByteArray gbk(const char* utf8) { return text::toGbk(QString::fromUtf8(utf8)); }

// A workbook of the reader's hostile fixtures.
QByteArray hostileWorkbook(const char* name) {
  QFile f(TempHome::sourceDir() + QStringLiteral("/tests/platform/xls/hostile/") + QString::fromLatin1(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// Two specimens of a 南京智龙 block file. The value lines carry 7-byte GBK
// labels ("压力kPa" is 7 bytes, 5 characters), so a converter that cut
// characters instead of bytes would eat the first values.
QByteArray gjpSample() {
  return gbk("1,ZK1-1,1,GJY-3,05/17/2008,09:30,1\n"
             "压力kPa 25 50 100 200 400 800\n"
             "历时min 1440 1440 1440 1440 1440 1440\n"
             "变形mm: 0.210 0.385 0.642 0.981 1.402 1.873\n"
             "仪器mm: 0.010 0.018 0.027 0.041 0.060 0.082\n"
             "\n"
             "1,ZK1-2,1,GJY-3,2008-05-18,10:00,1,H-7\n"
             "压力kPa 25 50 100 200 400 800\n"
             "历时min 1440 1440 1440 1440 1440 1440\n"
             "变形mm: 0.190 0.352 0.611 0.944 1.360 1.822\n"
             "仪器mm: 0.011 0.019 0.028 0.042 0.061 0.083\n");
}

// A long-form table file: two specimens, readings at 6 s, 1 min and 24 h.
QByteArray txtSample() {
  return gbk("土样一,标准固结,GJY-5,ZK2,4.5,2.72,28.6,1.93,85,20,0.812,2009-3-2\n"
             "备注一\n备注二\n备注三\n备注四\n"
             "P  \\ t,6s,60s,86400s\n"
             "100,0.052,0.118,0.420\n"
             "200,0.455,0.530,0.781\n"
             "土样二,快速固结,GJY-5,ZK2,6.5,2.70,30.1,1.90,120,20,0.845,2009-3-3\n"
             "a\nb\nc\nd\n"
             "P  \\ t,6s,60s,86400s\n"
             "100,0.061,0.129,0.455\n");
}

// A Dusora workbook made by python3-xlwt: `rows` as a Python literal.
bool makeWorkbook(const QString& path, const QString& sheet, const char* rows) {
  static const char* script = R"PY(
import sys, xlwt, ast
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet(sys.argv[2])
for r, row in enumerate(ast.literal_eval(sys.argv[3])):
    for c, v in enumerate(row):
        if v != "":
            ws.write(r, c, v)
wb.save(sys.argv[1])
)PY";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet, QString::fromUtf8(rows)});
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
const char* kWorkbookRows =
    "[['孔号','土样号','密度','压力50','变形50','压力100','变形100','压力200','变形200','备注'],"
    " ['ZK3','A1',1.95,50,0.52,100,0.81,200,1.25,'x'],"
    " ['ZK3','A2',1.92,50,0.48,100,0.77,200,1.18,'']]";

class InstrumentImportTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(scratch.isValid());
    // The system's temporary folder of this test: it must be empty after every import.
    tmp = scratch.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    ASSERT_EQ(QDir::tempPath(), QDir(tmp).canonicalPath());
    // Inputs live in a folder whose name has blanks and quotes.
    inputs = scratch.filePath(QStringLiteral("my \"仪器\" 'files'"));
    ASSERT_TRUE(QDir().mkpath(inputs));
  }
  void TearDown() override {
    if (savedTmp.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", savedTmp);
    FormTest::TearDown();
  }

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = inputs + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // What an import did: its result, boxes and pane lines, and where the data went.
  struct Result {
    int imported = 0;
    QStringList boxes, pane;
    QString projectNumber;
    int projectId = -1;
  };
  Result run(instrconv::Format format, const QString& path, int mode = 1, int update = 0) {
    CInterfaceImporter importer(&theApp().m_dbProject, &theApp().m_dbConfig);
    importer.SetUpdateMode(update);
    importer.SetLocateMode(mode, QStringLiteral("-"));
    importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
    Result r;
    r.imported = importer.ImportConvertedConsolidation(instrconv::convertFile(format, path, {mode, QStringLiteral("-")}));
    r.boxes = importer.Boxes();
    r.pane = importer.PaneMessages();
    r.projectNumber = importer.ProjectNumber();
    r.projectId = importer.ProjectId();
    return r;
  }
  QStringList leftInTmp() const { return QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  QStringList rows(CADODataBase& db, const QString& sql, const QVariantList& params = {}) {
    return QueryRows(db, sql, params);
  }
  QStringList projectRows(const QString& sql) { return rows(theApp().m_dbProject, sql, {project}); }
  // Every row of every table of both databases.
  QString snapshot() {
    QString out;
    for (CADODataBase* db : {&theApp().m_dbProject, &theApp().m_dbConfig})
      for (const QString& table : db->GetTableNames())
        out += table + QLatin1Char(':') + rows(*db, QStringLiteral("select * from ") + sqlIdentifier(table)).join(QLatin1Char(';')) +
               QLatin1Char('\n');
    return out;
  }

  // The main frame with every form, at a working size.
  struct Frame {
    CMainFrame frame;
    explicit Frame(PedaTestApp& t) {
      t.app().setMainFrame(&frame);
      RegisterAllForms();
      frame.resize(1400, 900);
      frame.show();
    }
    ~Frame() {
      for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
      QApplication::processEvents();
      theApp().setMainFrame(nullptr);
    }
    // With PEDA_SCREENSHOTS set (a run under Xvfb), the window as the technician sees it.
    void shot(const char* name) {
      const QString dir = qEnvironmentVariable("PEDA_SCREENSHOTS");
      if (dir.isEmpty()) return;
      QApplication::processEvents();
      frame.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    template <typename Form>
    Form* open(unsigned command) {
      EXPECT_TRUE(frame.OnCommand(command));
      QApplication::processEvents();
      return frame.ActiveChildFrame() ? qobject_cast<Form*>(frame.ActiveChildFrame()->formWidget()) : nullptr;
    }
  };
  static QStringList column(CDataGrid* g, const char* field) {
    QStringList out;
    for (int r = 0; r < g->RecordCount(); ++r) out << text::shortestText(g->Column(QLatin1String(field)).CellValue(r).toDouble());
    return out;
  }

  QTemporaryDir scratch;
  QString tmp, inputs;
  QByteArray savedTmp;
};

TEST_F(InstrumentImportTest, BlockFileLandsInAFreshProjectAndShowsInTheConsolidationForm) {
  const QString path = write(T("智龙 \"a\" 'b'.GJP"), gjpSample());
  const Result r = run(instrconv::Format::ZhilongConsolidation, path, 2);
  ASSERT_EQ(r.imported, 1) << r.boxes.join('\n').toStdString();
  EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join('\n').toStdString();
  EXPECT_EQ(r.projectNumber, QStringLiteral("P-1"));
  EXPECT_EQ(r.projectId, project);
  EXPECT_TRUE(leftInTmp().isEmpty()) << leftInTmp().join(' ').toStdString();

  // Specimens split at the separator, flagged for consolidation; the header; six steps each.
  EXPECT_ROWS(projectRows(T("select ZKBH, SYBH, ZKH, SY_GJSY from ShiYang where GCSY = ? order by SYBH")),
            QStringList({T("ZK1|1|ZK11|-1"), T("ZK1|2|ZK12|-1")}));
  EXPECT_ROWS(projectRows(T("select SYBH, GJ_YQBH, GJ_SYFF, GJ_SYDATE, GJ_HDH from GuJie where GCSY = ? order by SYBH")),
            QStringList({T("1|GJY-3|标准固结|2008-05-17|NULL"), T("2|GJY-3|标准固结|2008-05-18|H-7")}));
  EXPECT_ROWS(projectRows(T("select GJ_JZXH, GJ_JYYL, GJ_SYZBXL, GJ_SFCY from GuJieRec1 where GCSY = ? and SYBH = '1' order by GJ_JZXH")),
            QStringList({T("1|25|0.21|-1"), T("2|50|0.385|-1"), T("3|100|0.642|-1"), T("4|200|0.981|-1"), T("5|400|1.402|-1"),
                         T("6|800|1.873|-1")}));
  // The consolidometer reaches the configuration once, with the first block's calibration.
  EXPECT_ROWS(rows(theApp().m_dbConfig, T("select GJYQ_YQBH, PZBZ from GJYQ where GJYQ_YQBH like 'GJY%'")), QStringList({T("GJY-3|0")}));
  EXPECT_ROWS(rows(theApp().m_dbConfig, T("select GJYQ_SJYL, GJYQ_YQBXL from GJYQ_JZBX where GJYQ_YQBH = 'GJY-3' order by GJYQ_SJYL")),
            QStringList({T("25|0.01"), T("50|0.018"), T("100|0.027"), T("200|0.041"), T("400|0.06"), T("800|0.082")}));

  // The consolidation form lists both specimens and shows the imported steps, not the shipped series.
  Frame f(t);
  auto* form = f.open<CDlgGJ>(32811);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->m_pLoadStepGrid, nullptr);
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_JYYL"), QStringList({"25", "50", "100", "200", "400", "800"}));
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_SYZBXL"), QStringList({"0.21", "0.385", "0.642", "0.981", "1.402", "1.873"}));
  // Looking at the other specimen and back keeps the imported steps (only rows the form made go again).
  form->MoveNextSpecimen();
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_SYZBXL"), QStringList({"0.19", "0.352", "0.611", "0.944", "1.36", "1.822"}));
  form->MovePrevSpecimen();
  EXPECT_EQ(form->m_pLoadStepGrid->RecordCount(), 6);
  EXPECT_EQ(count(T("GuJieRec1")), 12);
}

TEST_F(InstrumentImportTest, TableFileFillsTheSettlementRateForm) {
  const QString path = write(T("固结 1.txt"), txtSample());
  const Result r = run(instrconv::Format::ZhilongConsolidation, path, 1);
  ASSERT_EQ(r.imported, 1) << r.boxes.join('\n').toStdString();
  EXPECT_TRUE(leftInTmp().isEmpty());
  EXPECT_ROWS(projectRows(T("select ZKBH, SYBH, SY_GJSY from ShiYang where GCSY = ? order by SYBH")),
            QStringList({T("无|土样一|-1"), T("无|土样二|-1")}));
  EXPECT_ROWS(projectRows(T("select SYBH, GJ_SYFF, GJ_QTSD, GJ_TLBZ1, GJ_HSL1, GJ_SMD, GJ_ZZYL, GJ_SSGD1, GJ_KXB, GJ_SYDATE from GuJie "
                          "where GCSY = ? order by GJ_SYDATE")),
            QStringList({T("土样一|标准固结|4.5|2.72|28.6|1.93|85|20|0.812|2009-3-2"),
                         T("土样二|快速法|6.5|2.7|30.1|1.9|120|20|0.845|2009-3-3")}));
  // The long form's height and void ratio are the initial ones the consolidation form computes with.
  EXPECT_ROWS(projectRows(T("select SYBH, GJ_SYGD, GJ_SYQKXB from GuJie where GCSY = ? order by GJ_SYDATE")),
              QStringList({T("土样一|20|0.812"), T("土样二|20|0.845")}));
  // Seconds become minutes as the time series writes them.
  EXPECT_ROWS(projectRows(T("select GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_BXDS from GuJieXSRec where GCSY = ? and SYBH = '土样一' "
                          "order by GJ_GJYL, GJ_GJSJXH")),
            QStringList({T("100|1|0.1|0.052"), T("100|2|1|0.118"), T("100|3|1440|0.42"), T("200|1|0.1|0.455"),
                         T("200|2|1|0.53"), T("200|3|1440|0.781")}));
  // The table file's consolidometer has no calibration rows.
  EXPECT_ROWS(rows(theApp().m_dbConfig, T("select count(*) from GJYQ_JZBX where GJYQ_YQBH = 'GJY-5'")), QStringList({T("0")}));

  // The settlement-rate form needs load steps to list pressures: give the first specimen its two.
  exec(T("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH) values (?,'无','土样一',100,-1,0,1), "
         "(?,'无','土样一',200,-1,0,2)"),
       {project, project});
  Frame f(t);
  auto* form = f.open<CDlgGJXS>(32931);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->Grid(), nullptr);
  EXPECT_ROWS(column(form->Grid(), "GJ_BXDS"), QStringList({"0.052", "0.118", "0.42"}));
}

// A specimen whose header was typed (consolidometer GJY-3, H0 20 mm, e0 0.8,
// P0 100 kPa, a date), with steps and time readings typed beside it, read
// again in replace mode from each consolidation format: what the file gives
// a value for replaces the stored one (a corrected reading, a date), what it
// has none for stays (the header values, a typed duration, a step or a
// reading it lacks), the steps are worked out anew on the kept header, and
// the pane names each stored value the file changed, once for the specimen.
TEST_F(InstrumentImportTest, AFileReadAgainInReplaceModeKeepsWhatItDoesNotCarry) {
  using F = instrconv::Format;
  ASSERT_TRUE(theApp().m_dbConfig.Execute(T("insert into GJYQ (GJYQ_YQBH, PZBZ) values ('GJY-3', 0)")));
  ASSERT_TRUE(theApp().m_dbConfig.Execute(T("insert into GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, PZBZ) values "
                                            "('GJY-3', 100, 0.027, 0), ('GJY-3', 200, 0.041, 0), ('GJY-3', 1600, 0.1, 0)")));
  ASSERT_TRUE(exec(T("insert into ShiYang (GCSY, ZKBH, SYBH, SY_GJSY) values (?, 'ZK1', '1', -1)"), {project}));
  const QString workbook = inputs + T("/Dusora again.xls");
  ASSERT_TRUE(makeWorkbook(workbook, QStringLiteral("sheet1"),
                           "[['孔号','土样号','密度','压力100','变形100','压力200','变形200'],"
                           " ['ZK1','1',1.95,100,0.700,200,0.981]]"))
      << "python3-xlwt is needed";
  struct Case {
    const char* what;
    F format;
    QString path;
    int mode;
    const char* date;       // the date afterwards
    QStringList changed;    // what the pane names
  } cases[] = {
      {"block file", F::ZhilongConsolidation,
       write(T("again.gjp"), gbk("1,ZK1-1,1,GJY-3,05/17/2008,09:30,1\n压力kPa 100 200\n历时min 60 60\n"
                                 "变形mm: 0.700 0.981\n仪器mm: 0.5 0.5\n")),
       2, "2008-05-17", {T("试验日期 2008-01-01 → 2008-05-17"), T("压力100kPa的量表读数(mm) 0.642 → 0.7")}},
      {"workbook", F::DusoraWorkbook, workbook, 1, "2008-01-01", {T("压力100kPa的量表读数(mm) 0.642 → 0.7")}},
      {"short table file", F::ZhilongConsolidation,
       write(T("again short.txt"), gbk("ZK1-1,标准固结,GJY-3,2008-05-17\nP  \\  t,6s,60s\n100,0.052,0.130\n")), 2,
       "2008-05-17", {T("试验日期 2008-01-01 → 2008-05-17"), T("压力100kPa第2个读数的量表读数(mm) 0.118 → 0.13")}},
      // The long form without a height and a void ratio in this block.
      {"long table file", F::ZhilongConsolidation,
       write(T("again long.txt"), gbk("ZK1-1,标准固结,GJY-3,ZK1,3.5,2.72,28.6,1.93,85,,,2008-05-17\na\nb\nc\nd\n"
                                      "P  \\ t,6s,60s\n100,0.052,0.130\n")),
       2, "2008-05-17", {T("试验日期 2008-01-01 → 2008-05-17"), T("压力100kPa第2个读数的量表读数(mm) 0.118 → 0.13")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"GuJie", "GuJieRec1", "GuJieXSRec"}) ASSERT_TRUE(exec(T("delete from ") + T(table)));
    ASSERT_TRUE(exec(T("insert into GuJie (GCSY, ZKBH, SYBH, GJ_YQBH, GJ_SYFF, GJ_SYGD, GJ_SYQKXB, GJ_CSYL, GJ_SYDATE) "
                       "values (?, 'ZK1', '1', 'GJY-3', '标准固结', 20, 0.8, 100, '2008-01-01')"),
                     {project}));
    ASSERT_TRUE(exec(T("insert into GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYZBXL, GJ_JYLS, GJ_SFCY, GJ_SFHT) values "
                       "(?, 'ZK1', '1', 1, 100, 0.642, 1440, -1, 0), (?, 'ZK1', '1', 2, 200, 0.981, 1440, -1, 0), "
                       "(?, 'ZK1', '1', 3, 1600, 2.5, NULL, -1, 0)"),
                     {project, project, project}));
    ASSERT_TRUE(exec(T("insert into GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_GJSJXH, GJ_JGSJ, GJ_BXDS) values "
                       "(?, 'ZK1', '1', 100, 1, '0.1', 0.052), (?, 'ZK1', '1', 100, 2, '1', 0.118), "
                       "(?, 'ZK1', '1', 100, 3, '10', 0.3)"),
                     {project, project, project}));
    const Result r = run(c.format, c.path, c.mode, 1);
    ASSERT_EQ(r.imported, 1) << r.boxes.join('\n').toStdString();

    // Read back before any form opens: the header the file gives nothing for stays.
    EXPECT_ROWS(projectRows(T("select GJ_YQBH, GJ_SYGD, GJ_SYQKXB, GJ_CSYL, GJ_SYDATE from GuJie where GCSY = ?")),
                QStringList({T("GJY-3|20|0.8|100|") + T(c.date)}));
    const bool steps = c.format != F::ZhilongConsolidation || c.path.endsWith(T(".gjp"));
    if (steps) {
      // The corrected reading lands on its step; the typed duration and the step the file lacks stay.
      EXPECT_ROWS(projectRows(T("select GJ_JZXH, GJ_JYYL, GJ_SYZBXL, ifnull(GJ_JYLS, '') from GuJieRec1 where GCSY = ? "
                                "order by GJ_JYYL")),
                  QStringList({T("1|100|0.7|1440"), T("2|200|0.981|1440"), T("3|1600|2.5|")}));
    } else {
      EXPECT_ROWS(projectRows(T("select GJ_GJSJXH, GJ_JGSJ, GJ_BXDS from GuJieXSRec where GCSY = ? order by GJ_GJSJXH")),
                  QStringList({T("1|0.1|0.052"), T("2|1|0.13"), T("3|10|0.3")}));
      // The consolidometer kept corrects the reading.
      EXPECT_ROWS(projectRows(T("select round(GJ_TYBX, 4) from GuJieXSRec where GCSY = ? and GJ_GJSJXH = 2")),
                  QStringList({T("0.103")}));
    }
    // Every step's void ratio worked out on the kept H0, e0 and calibration: e0 - (1 + e0)(S - d) / H0.
    const QStringList e = projectRows(T("select GJ_SYKXB from GuJieRec1 where GCSY = ? order by GJ_JYYL"));
    ASSERT_EQ(e.size(), 3);
    const double s100 = steps ? 0.700 : 0.642;
    EXPECT_NEAR(e[0].toDouble(), 0.8 - 1.8 * (s100 - 0.027) / 20, 6e-4) << e[0].toStdString();
    EXPECT_NEAR(e[1].toDouble(), 0.8 - 1.8 * (0.981 - 0.041) / 20, 6e-4) << e[1].toStdString();
    EXPECT_NEAR(e[2].toDouble(), 0.8 - 1.8 * (2.5 - 0.1) / 20, 6e-4) << e[2].toStdString();

    // One line for the specimen naming each stored value changed.
    const QStringList changed = r.pane.filter(T("已存的数据被接口文件改变"));
    ASSERT_EQ(changed.size(), 1) << lines(r.pane);
    EXPECT_TRUE(changed[0].startsWith(T("接口数据读入:试样ZK1-1"))) << changed[0].toStdString();
    for (const QString& item : c.changed) EXPECT_TRUE(changed[0].contains(item)) << changed[0].toStdString();
    EXPECT_EQ(changed[0].count(T(" → ")), c.changed.size()) << changed[0].toStdString();
  }
}

// A bad number of a converted file is named by the specimen it belongs to and
// the caption of its column, not only by the element it was converted into.
TEST_F(InstrumentImportTest, ABadNumberIsNamedByItsSpecimenAndColumn) {
  const QString workbook = inputs + T("/Dusora bad.xls");
  ASSERT_TRUE(makeWorkbook(workbook, QStringLiteral("sheet1"),
                           "[['孔号','土样号','密度','压力100','变形100'],['ZK1','1',1.95,100,'0,700']]"))
      << "python3-xlwt is needed";
  struct Case {
    const char* what;
    instrconv::Format format;
    QString path;
    const char* named;
  } cases[] = {
      {"block file", instrconv::Format::ZhilongConsolidation,
       write(T("bad.gjp"), gbk("1,ZK1-2,1,GJY-3,05/17/2008,09:30,1\n压力kPa 100 200\n历时min 60 60\n"
                               "变形mm: 0.700 abc\n仪器mm: 0.5 0.5\n")),
       "试样ZK1-2的“量表读数(mm)”(接口文件中的“变形量mm”)的值“abc”不是有效的数字!"},
      {"workbook", instrconv::Format::DusoraWorkbook, workbook,
       "试样ZK1-1的“量表读数(mm)”(接口文件中的“变形量mm”)的值“0,700”不是有效的数字!"},
      {"table file", instrconv::Format::ZhilongConsolidation,
       write(T("bad.txt"), gbk("ZK2-1,标准固结,GJY-3,2008-05-17\nP  \\  t,6s,60s\n1O0,0.052,0.130\n")),
       "试样ZK2-1的“压力(kPa)”(接口文件中的“加压荷载kPa”)的值“1O0”不是有效的数字!"},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = run(c.format, c.path, 2, 1);
    EXPECT_EQ(r.imported, 0);
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_TRUE(r.boxes[0].contains(T(c.named))) << r.boxes[0].toStdString();
    EXPECT_EQ(snapshot(), before);
  }
}

// Cv by the square-root-of-time construction over a step's readings
// ("number|time text|dial reading"), as the coefficient form works it: the
// chart of the readings, the line through the points up to 4 minutes, the
// 1.15 line and its last crossing with the curve through the points.
std::optional<double> squareRootCv(const QStringList& stored) {
  QVector<timecurve::Reading> readings;
  timecurve::NumberTimes times;
  for (const QString& row : stored) {
    const QStringList f = row.split(QLatin1Char('|'));
    readings.append({f[0].toInt(), timecurve::minutesOf(f[1]), f[2].toDouble()});
    times.insert(f[0], f[1]);
  }
  using timecurve::Method;
  const std::optional<timecurve::Chart> chart =
      timecurve::buildChart(Method::SquareRoot, timecurve::plottedReadings(Method::SquareRoot, readings));
  if (!chart) return std::nullopt;
  QVector<QPointF> selected;
  timecurve::Segment line;
  if (timecurve::selectSquareRootPoints(chart->points, QStringLiteral("5"), QString(), times, &selected) !=
          timecurve::FitStatus::Ok ||
      timecurve::fitSquareRootLine(selected, chart->points.last().at.x(), &line) != timecurve::FitStatus::Ok)
    return std::nullopt;
  const std::optional<timecurve::T90Line> slant = timecurve::t90Line(line);
  CFPointArray points;
  for (const timecurve::ChartPoint& p : chart->points) points.append(CFPoint(float(p.at.x()), float(p.at.y())));
  SplineCalc curve;
  if (!slant || !curve.SetControlPoints(int(points.size()), points) || !curve.Compute()) return std::nullopt;
  const std::optional<timecurve::T90Result> t90 = timecurve::t90OnCurve(curve, *slant);
  if (!t90) return std::nullopt;
  return timecurve::cvByT90(t90->t90, 20.0, 19.5);
}

// A table file read at the standard schedule stores the minutes of its
// seconds, the very times the form writes for readings typed by hand from
// the shipped series; the Cv of both is the same.
TEST_F(InstrumentImportTest, ReadingTimesOfATableFileGiveTheCvOfTheTypedReadings) {
  const char* dial = "0.065,0.097,0.183,0.270,0.350,0.415,0.460,0.487,0.501,0.507,0.510,0.511,0.511,0.512,0.512,0.512,"
                     "0.513,0.515,0.517,0.522,0.522";
  const QByteArray file = gbk("文件,标准固结,GJY-5,2009-3-2\n"
                              "P  \\  t,6s,15s,60s,135s,240s,375s,540s,735s,960s,1215s,1500s,1815s,2160s,2535s,2940s,"
                              "3840s,6000s,12000s,24000s,82800s,86400s\n") +
                          "100," + dial + "\n";
  const Result r = run(instrconv::Format::ZhilongConsolidation, write(T("schedule.txt"), file), 1);
  ASSERT_EQ(r.imported, 1) << r.boxes.join('\n').toStdString();

  // The same readings typed by hand: the form makes the step's rows from the
  // configuration's time series, and the technician types the dial readings.
  const QStringList series = rows(theApp().m_dbConfig, T("select GJ_JGSJ from GJSJXL where PZBZ = 0 and GJ_SFCY = -1 "
                                                         "order by GJ_SJXH"));
  const QStringList typed = QString::fromLatin1(dial).split(QLatin1Char(','));
  ASSERT_EQ(series.size(), typed.size());
  ASSERT_TRUE(exec(T("insert into ShiYang (GCSY, ZKBH, SYBH) values (?, '无', '手输')"), {project}));
  for (int i = 0; i < series.size(); ++i)
    ASSERT_TRUE(exec(T("insert into GuJieXSRec (GCSY, ZKBH, SYBH, GJ_GJYL, GJ_JGSJ, GJ_GJSJXH, GJ_BXDS) "
                       "values (?, '无', '手输', 100, ?, ?, ?)"),
                     {project, series[i], i + 1, typed[i].toDouble()}));

  const QString step = T("select GJ_GJSJXH || '|' || GJ_JGSJ || '|' || GJ_BXDS from GuJieXSRec "
                         "where GCSY = ? and SYBH = ? order by GJ_GJSJXH");
  const QStringList imported = rows(theApp().m_dbProject, step, {project, T("文件")});
  const QStringList byHand = rows(theApp().m_dbProject, step, {project, T("手输")});
  QStringList importedMinutes, typedMinutes;
  for (int i = 0; i < imported.size() && i < byHand.size(); ++i) {
    importedMinutes << text::shortestText(timecurve::minutesOf(imported[i].section('|', 1, 1)));
    typedMinutes << text::shortestText(timecurve::minutesOf(byHand[i].section('|', 1, 1)));
  }
  EXPECT_EQ(importedMinutes.join(' ').toStdString(), typedMinutes.join(' ').toStdString());
  EXPECT_EQ(importedMinutes.mid(0, 8).join(' '), T("0.1 0.25 1 2.25 4 6.25 9 12.25"));
  const std::optional<double> cvImported = squareRootCv(imported), cvTyped = squareRootCv(byHand);
  ASSERT_TRUE(cvTyped.has_value());
  ASSERT_TRUE(cvImported.has_value());
  EXPECT_DOUBLE_EQ(*cvImported, *cvTyped);
}

TEST_F(InstrumentImportTest, WorkbookThroughFreeXLLandsByLaboratoryNumber) {
  const QString path = inputs + T("/Dusora 'x'.xls");
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("Sheet1"), kWorkbookRows)) << "python3-xlwt is needed";
  const Result r = run(instrconv::Format::DusoraWorkbook, path, 0);
  ASSERT_EQ(r.imported, 1) << r.boxes.join('\n').toStdString();
  EXPECT_TRUE(leftInTmp().isEmpty());
  // Mode 0: the soil sample number is the laboratory number; specimens are numbered by row.
  EXPECT_ROWS(projectRows(T("select ZKBH, SYBH, SNBH, ZKH from ShiYang where GCSY = ? order by SYBH")),
            QStringList({T("无|0|A1|A1"), T("无|1|A2|A2")}));
  EXPECT_ROWS(projectRows(T("select GJ_SYFF, GJ_YQBH from GuJie where GCSY = ? and SYBH = '1'")), QStringList({T("标准固结|NULL")}));
  EXPECT_ROWS(projectRows(T("select GJ_JZXH, GJ_JYYL, GJ_SYZBXL from GuJieRec1 where GCSY = ? and SYBH = '1' order by GJ_JZXH")),
            QStringList({T("1|50|0.48"), T("2|100|0.77"), T("3|200|1.18")}));
  EXPECT_ROWS(rows(theApp().m_dbConfig, T("select count(*) from GJYQ where GJYQ_YQBH not like 'GJ0_'")), QStringList({T("0")}));

  Frame f(t);
  auto* form = f.open<CDlgGJ>(32811);
  ASSERT_NE(form, nullptr);
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_SYZBXL"), QStringList({"0.52", "0.81", "1.25"}));
}

// Two files whose laboratory numbers are new to the project, imported one
// after the other and located by laboratory number: the converters number a
// new specimen by its block (both files propose the same key), yet each
// laboratory number becomes a specimen of its own with its own readings, in
// both update modes and through every instrument reader; the second takes
// the next free number of its borehole, and the pane says so.
TEST_F(InstrumentImportTest, TwoFilesOfNewLaboratoryNumbersMakeTwoSpecimens) {
  using F = instrconv::Format;
  using Reader = int (CInterfaceImporter::*)(const instrconv::Conversion&);
  const auto workbook = [this](const char* lab, const char* a, const char* b) {
    const QString path = inputs + T("/Dusora ") + T(lab) + T(".xls");
    const QByteArray rowsText = QStringLiteral("[['孔号','土样号','密度','压力50','变形50','压力100','变形100'],"
                                               "['ZK3','%1',1.95,50,%2,100,%3]]")
                                    .arg(T(lab), T(a), T(b))
                                    .toUtf8();
    EXPECT_TRUE(makeWorkbook(path, QStringLiteral("sheet1"), rowsText.constData())) << "python3-xlwt is needed";
    return path;
  };
  struct Case {
    const char* what;
    F format;
    Reader reader;
    QString first, second;  // the two files: laboratory numbers A1, then A2
    const char* readings;   // the readings of a specimen, by laboratory number
    const char* secondKey;  // ZKBH|SYBH the second file's specimen takes
    QStringList firstReadings, secondReadings;
  } cases[] = {
      {"direct shear", F::ZhilongDirectShear, &CInterfaceImporter::ImportConvertedDirectShear,
       write(T("a.zjp"), gbk("1,A1,q,ZJ-2,06/15/2010,10:00\nP1=100 P2=200 P3=300\nS1=60 S2=90 S3=120\n结束\n")),
       write(T("b.zjp"), gbk("1,A2,q,ZJ-2,06/16/2010,10:00\nP1=100 P2=200 P3=300\nS1=40 S2=50 S3=60\n结束\n")),
       "select r.ZJ_JYL from ZhiJianRec r", "无|1", {"60", "90", "120"}, {"40", "50", "60"}},
      {"consolidation block file", F::ZhilongConsolidation, &CInterfaceImporter::ImportConvertedConsolidation,
       write(T("a.gjp"), gbk("1,A1,1,GJY-3,05/17/2008,09:30,1\n压力kPa 50 100\n历时min 1440 1440\n"
                             "变形mm: 0.210 0.385\n仪器mm: 0.010 0.018\n")),
       write(T("b.gjp"), gbk("1,A2,1,GJY-3,05/18/2008,09:30,1\n压力kPa 50 100\n历时min 1440 1440\n"
                             "变形mm: 0.190 0.352\n仪器mm: 0.010 0.018\n")),
       "select r.GJ_SYZBXL from GuJieRec1 r", "无|1", {"0.21", "0.385"}, {"0.19", "0.352"}},
      {"consolidation table file", F::ZhilongConsolidation, &CInterfaceImporter::ImportConvertedConsolidation,
       write(T("a.txt"), gbk("A1,标准固结,GJY-5,2009-3-2\nP  \\  t,6s,60s\n100,0.052,0.118\n")),
       write(T("b.txt"), gbk("A2,标准固结,GJY-5,2009-3-3\nP  \\  t,6s,60s\n100,0.061,0.129\n")),
       "select r.GJ_BXDS from GuJieXSRec r", "无|1", {"0.052", "0.118"}, {"0.061", "0.129"}},
      {"consolidation workbook", F::DusoraWorkbook, &CInterfaceImporter::ImportConvertedConsolidation,
       workbook("A1", "0.52", "0.81"), workbook("A2", "0.48", "0.77"), "select r.GJ_SYZBXL from GuJieRec1 r", "无|1",
       {"0.52", "0.81"}, {"0.48", "0.77"}},
      {"triaxial", F::ZhilongTriaxial, &CInterfaceImporter::ImportConvertedTriaxial,
       write(T("a 三轴.txt"), "P-1,ZK5,A1,8.0,3.91,0.8,CU,SZ-1,1\n100,0,0,1.5,3.2,0.4,0,0,0\n"
                            "0,0.10,0.25\n0,0.05,0.20\n0,10,20\n0,1,2\n"),
       write(T("b 三轴.txt"), "P-1,ZK5,A2,8.0,3.91,0.8,CU,SZ-1,1\n100,0,0,1.5,3.2,0.4,0,0,0\n"
                            "0,0.10,0.25\n0,0.07,0.30\n0,10,20\n0,1,2\n"),
       "select r.SZ_JQ_GHDS from SanZouGjNpsJq r", "ZK5|1", {"5", "20"}, {"7", "30"}},
  };
  for (const Case& c : cases)
    for (int update : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (update ? ", replace mode" : ", keep mode"));
      // Each case starts without the specimens of the one before.
      ASSERT_TRUE(exec(T("delete from ShiYang where GCSY = ?"), {project}));
      QStringList pane;
      for (const QString& path : {c.first, c.second}) {
        CInterfaceImporter importer(&theApp().m_dbProject, &theApp().m_dbConfig);
        importer.SetUpdateMode(update);
        importer.SetLocateMode(0, QStringLiteral("-"));
        importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
        ASSERT_EQ((importer.*c.reader)(instrconv::convertFile(c.format, path, {0, QStringLiteral("-")})), 1)
            << importer.Boxes().join('\n').toStdString();
        pane = importer.PaneMessages();
      }
      EXPECT_ROWS(projectRows(T("select SNBH, ZKBH || '|' || SYBH from ShiYang where GCSY = ? order by SNBH")),
                  QStringList({T("A1|") + T(c.secondKey).section('|', 0, 0) + T("|0"), T("A2|") + T(c.secondKey)}));
      const QString readings = T(c.readings) + T(" join ShiYang s on s.GCSY = r.GCSY and s.ZKBH = r.ZKBH and "
                                                 "s.SYBH = r.SYBH where s.GCSY = ? and s.SNBH = ? order by r.rowid");
      EXPECT_ROWS(rows(theApp().m_dbProject, readings, {project, T("A1")}), c.firstReadings);
      EXPECT_ROWS(rows(theApp().m_dbProject, readings, {project, T("A2")}), c.secondReadings);
      EXPECT_TRUE(pane.contains(interfacemsg::kRenumbered.arg(T("A2"), T(c.secondKey).section('|', 0, 0), T("0"),
                                                               T(c.secondKey).section('|', 1))))
          << pane.join('\n').toStdString();
    }
}

// A specimen new to the project whose proposed number another specimen
// holds and cannot be moved on (not a whole number): the import stops
// naming both, before anything is written.
TEST_F(InstrumentImportTest, ANewSpecimenWhoseNumberCannotMoveOnStopsTheImport) {
  ASSERT_TRUE(exec(T("insert into ShiYang (GCSY, ZKBH, SYBH, SNBH) values (?, '无', 'S1', 'X9')"), {project}));
  // A table file located by specimen number proposes 无-S1; read by laboratory number it is new.
  const QString file = write(T("s1.txt"), gbk("S1,标准固结,GJY-5,2009-3-2\nP  \\  t,6s\n100,0.05\n"));
  const instrconv::Conversion converted =
      instrconv::convertFile(instrconv::Format::ZhilongConsolidation, file, {1, QStringLiteral("-")});
  const QString before = snapshot();
  CInterfaceImporter importer(&theApp().m_dbProject, &theApp().m_dbConfig);
  importer.SetLocateMode(0, QStringLiteral("-"));
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  EXPECT_EQ(importer.ImportConvertedConsolidation(converted), 0);
  ASSERT_EQ(importer.Boxes().size(), 1);
  EXPECT_EQ(importer.Boxes()[0], interfacemsg::kSpecimen + '\n' +
                                     interfacemsg::kNumberTaken.arg(QString(), T("无"), T("S1"), T("X9")) + '\n' +
                                     interfacemsg::kNothingImported);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(InstrumentImportTest, HostileFilesAreToldAndChangeNothing) {
  QByteArray noise(3 * 1024 * 1024, '\0');
  QRandomGenerator rng(38);
  for (char& b : noise) b = char(rng.bounded(256));
  const QByteArray gjp = gjpSample();
  const QString workbookWithoutSheet = inputs + T("/no sheet.xls");
  ASSERT_TRUE(makeWorkbook(workbookWithoutSheet, QStringLiteral("数据"), kWorkbookRows));
  const QString otherHeader = inputs + T("/other header.xls");
  ASSERT_TRUE(makeWorkbook(otherHeader, QStringLiteral("sheet1"), "[['孔号','土样号','含水率'],['ZK1','A1',25.1]]"));
  const QString renamed = write(T("renamed.xls"), gbk("孔号,土样号,密度\nZK1,A1,1.9\n"));

  // Past the size bound (a sparse file: nothing of it is read).
  const QString huge = write(T("huge.gjp"), QByteArray());
  ASSERT_TRUE(QFile(huge).resize(instrconv::kMaxFileSize + 1));

  using F = instrconv::Format;
  struct Case {
    const char* what;
    F format;
    QString path;
    QStringList boxes;  // the first boxes, in order (each matched as the start of the box)
  } cases[] = {
      {"truncated block file", F::ZhilongConsolidation, write(T("cut \"x\".gjp"), gjp.left(gjp.lastIndexOf('\n', gjp.size() - 2))),
       {instrconv::msg::kGjpMissingLine.arg(inputs.toLower() + T("/cut \"x\".gjp"))}},
      {"truncated table file", F::ZhilongConsolidation, write(T("cut.txt"), txtSample().left(txtSample().size() - 8)),
       {instrconv::msg::kTxtFormat}},
      {"UTF-8 table file", F::ZhilongConsolidation, write(T("utf8.txt"), text::fromGbk(txtSample()).toUtf8()),
       {instrconv::msg::kTxtFormat + '\n' + instrconv::msg::kUtf8Text}},
      {"UTF-8 block file", F::ZhilongConsolidation, write(T("utf8.gjp"), text::fromGbk(gjp).toUtf8()),
       {instrconv::msg::kGjpFormat + '\n' + instrconv::msg::kUtf8Text}},
      {"random megabytes .gjp", F::ZhilongConsolidation, write(T("noise.gjp"), noise), {}},
      {"random megabytes .txt", F::ZhilongConsolidation, write(T("noise.txt"), noise), {}},
      {"other extension", F::ZhilongConsolidation, write(T("a.dat"), gjp),
       {instrconv::msg::kConsolidationExtension.arg(inputs + T("/a.dat"))}},
      {"missing file", F::ZhilongConsolidation, inputs + T("/gone.gjp"), {instrconv::msg::kOpenConsolidation}},
      {"larger than any instrument file", F::ZhilongConsolidation, huge, {instrconv::msg::kOpenConsolidation + '\n' + QDir::toNativeSeparators(huge)}},
      {"a number the importer refuses", F::ZhilongConsolidation,
       write(T("bad number.gjp"), QByteArray(gjp).replace(" 1.873\n", " 1.8x3\n")), {interfacemsg::kRecords}},
      {"renamed text file", F::DusoraWorkbook, renamed, {renamed}},
      {"workbook without sheet1", F::DusoraWorkbook, workbookWithoutSheet, {workbookWithoutSheet}},
      {"other third column", F::DusoraWorkbook, otherHeader, {otherHeader, T("孔号#土样号#含水率"), instrconv::msg::kDusoraFormat}},
  };
  // An older converted file in the temporary folder must not be read in place of a refused one.
  const QString stale = tmp + T("/~TempOVJieKou.xml");
  {
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(T("<?xml version=\"1.0\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息><固结试验信息>"
              "<单个工程信息><单个试样信息><试样基本信息><钻孔编号>OLD</钻孔编号><试样编号>1</试样编号></试样基本信息>"
              "</单个试样信息></单个工程信息></固结试验信息></Orvane土工试验标准接口>")
                .toUtf8());
  }
  const QString before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = run(c.format, c.path);
    EXPECT_EQ(r.imported, 0);
    ASSERT_GE(r.boxes.size(), qMax(1, int(c.boxes.size()))) << r.boxes.join('\n').toStdString();
    for (int i = 0; i < c.boxes.size(); ++i) EXPECT_TRUE(r.boxes[i].startsWith(c.boxes[i])) << r.boxes[i].toStdString();
    for (const QString& b : r.boxes) EXPECT_FALSE(b.trimmed().isEmpty());
    EXPECT_ROWS(leftInTmp(), QStringList({T("~TempOVJieKou.xml")}));
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(InstrumentImportTest, WithoutAnOpenProjectNothingIsRead) {
  SetOpenProjectId(-1);
  SetOpenProjectNumber(QStringLiteral("-1"));
  const QString before = snapshot();
  const Result r = run(instrconv::Format::ZhilongConsolidation, write(T("a.gjp"), gjpSample()));
  EXPECT_EQ(r.imported, 0);
  EXPECT_ROWS(r.boxes, QStringList({interfacemsg::kNoProject}));
  ASSERT_EQ(r.pane.size(), 2);
  EXPECT_TRUE(r.pane[1].contains(T("当前工程(-1)"))) << r.pane[1].toStdString();
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(leftInTmp().isEmpty());
}

// ---------------------------------------------------------------- the menu commands

// A direct-shear file: one specimen, quick shear at 50 to 200 kPa (not the shipped series of 100 to 400).
QByteArray zjpSample() {
  return gbk("1,ZK1-1,q,ZJ-2,06/15/2010,10:00\n"
             "P1=50 P2=100 P3=150 P4=200\n"
             "S1=31.5 S2=45.2 S3=58.8 S4=72.6\n"
             "剪切结束\n");
}

// A triaxial file of project TX-9: one CU specimen on apparatus SZ-1, two stages of two readings each.
QByteArray triaxialSample() {
  QByteArray b = "TX-9,ZK5,3,8.0,3.91,0.8,CU,SZ-1,2\n"
                 "100,0,0,1.5,3.2,0.4,0,0,0\n"
                 "200,0,0,1.5,3.4,0.5,0,0,0\n";
  for (const char* line : {"0,0.10,0.25", "0,0.05,0.20", "0,10,20", "0,1,2"}) b += QByteArray(line) + "\n" + line + "\n";
  return b;
}

// Answers the options dialog once it shows: `choose` sets its controls (and may look at them), then OK or Cancel.
void answerOptions(std::function<void(CDlgInterfaceOption*)> choose, bool ok = true) {
  QTimer::singleShot(0, [choose, ok] {
    auto* dlg = qobject_cast<CDlgInterfaceOption*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    if (choose) choose(dlg);
    dlg->findChild<QPushButton*>(ok ? "buttonOK" : "buttonCancel")->click();
  });
}
// The locating choice: 0 laboratory number, 1 specimen number, 2 borehole + separator + specimen.
std::function<void(CDlgInterfaceOption*)> locate(int mode) {
  return [mode](CDlgInterfaceOption* dlg) {
    const char* names[] = {"radio1127", "radio1129", "radio1128"};
    dlg->findChild<QRadioButton*>(names[mode])->click();
  };
}

class InstrumentImportCommandTest : public InstrumentImportTest {
 protected:
  // Runs the menu command on `path` with the locating choice `mode`.
  void command(Frame& f, unsigned id, const QString& path, int mode) {
    boxes.expectFile(path);
    answerOptions(locate(mode));
    EXPECT_TRUE(f.frame.OnCommand(id));
    QApplication::processEvents();
  }
  // The main frame's message pane (the frame takes the pane lines over).
  static bool paneEndsWith(Frame& f, const QString& text) {
    const QStringList lines = f.frame.outputBar()->Lines();
    const bool found = !lines.isEmpty() && lines.last().contains(text);
    if (!found) ADD_FAILURE() << "pane:\n" << lines.join('\n').toStdString();
    return found;
  }
};

TEST_F(InstrumentImportCommandTest, EnabledAndOfferingTheirFilesAndChoices) {
  Frame f(t);
  struct Case {
    unsigned id;
    const char* filter;
    bool combinedChoice;
  } cases[] = {
      {32972, "南京智龙固结试验接口文件(*.txt);;南京智龙固结试验接口文件(*.gjp)", true},
      {32975, "南京智龙三轴试验接口文件(*.txt)", false},
      {32976, "南京智龙直剪试验接口文件(*.zjp)", true},
      {32983, "Dusora固结试验接口文件(*.xls)", true},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Enabled with a project open and without one: a triaxial file names its own projects.
    EXPECT_TRUE(f.frame.IsCommandEnabled(c.id));
    SetOpenProjectId(-1);
    EXPECT_TRUE(f.frame.IsCommandEnabled(c.id));
    SetOpenProjectId(project);
    f.frame.UpdateCommandUI();
    ASSERT_NE(f.frame.action(c.id), nullptr);
    EXPECT_TRUE(f.frame.action(c.id)->isEnabled());
    // Cancelling the file dialog ends the command.
    const int asked = int(boxes.fileRequests().size());
    boxes.expectFile(QString());
    EXPECT_TRUE(f.frame.OnCommand(c.id));
    ASSERT_EQ(boxes.fileRequests().size(), asked + 1);
    EXPECT_EQ(boxes.fileRequests().last().filter, T(c.filter));
    // So does cancelling the options, which offer the combined choice and its separator except for triaxial files.
    boxes.expectFile(write(T("sample.gjp"), gjpSample()));
    bool offered = false, locating = false;
    answerOptions(
        [&](CDlgInterfaceOption* dlg) {
          locating = dlg->findChild<QRadioButton*>("radio1127")->isEnabled();
          offered = dlg->findChild<QRadioButton*>("radio1128")->isEnabled();
        },
        false);
    EXPECT_TRUE(f.frame.OnCommand(c.id));
    EXPECT_TRUE(locating);
    EXPECT_EQ(offered, c.combinedChoice);
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(leftInTmp().isEmpty());
  // Other commands have no instrument source.
  interfaceimport::Test test;
  interfaceimport::InstrumentSource source;
  EXPECT_FALSE(instrimport::SourceOfCommand(32971, &test, &source));
}

TEST_F(InstrumentImportCommandTest, ConsolidationFilesThroughTheMenu) {
  Frame f(t);
  command(f, 32972, write(T("智龙 'a'.gjp"), gjpSample()), 2);
  EXPECT_TRUE(paneEndsWith(f, T("已读入工程P-1"))) << pane.join('\n').toStdString();
  EXPECT_EQ(formHost().Project().number, T("P-1"));
  EXPECT_TRUE(leftInTmp().isEmpty());
  auto* form = f.open<CDlgGJ>(32811);
  ASSERT_NE(form, nullptr);
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_SYZBXL"), QStringList({"0.21", "0.385", "0.642", "0.981", "1.402", "1.873"}));
  f.shot("import-gjp-consolidation");

  // The workbook, with the consolidation form open: the form stays open (the
  // import only adds rows), and shows the new specimens when opened again.
  const QString book = inputs + T("/Dusora.xls");
  ASSERT_TRUE(makeWorkbook(book, QStringLiteral("sheet1"), kWorkbookRows));
  command(f, 32983, book, 1);
  ASSERT_EQ(f.frame.ChildFrames().size(), 1);
  f.frame.ChildFrames()[0]->CloseWithoutQuestion();
  QApplication::processEvents();
  EXPECT_EQ(count(T("GuJieRec1"), T("ZKBH = 'ZK3'")), 6);
  EXPECT_TRUE(leftInTmp().isEmpty());
  form = f.open<CDlgGJ>(32811);
  ASSERT_NE(form, nullptr);
  form->MoveLastSpecimen();
  EXPECT_ROWS(column(form->m_pLoadStepGrid, "GJ_SYZBXL"), QStringList({"0.48", "0.77", "1.18"}));
  f.shot("import-workbook-consolidation");
}

TEST_F(InstrumentImportCommandTest, DirectShearFileThroughTheMenu) {
  Frame f(t);
  command(f, 32976, write(T("直剪 \"1\".zjp"), zjpSample()), 2);
  EXPECT_TRUE(leftInTmp().isEmpty());
  EXPECT_ROWS(projectRows(T("select ZKBH, SYBH, SY_ZJ from ShiYang where GCSY = ?")), QStringList({T("ZK1|1|-1")}));
  EXPECT_ROWS(rows(theApp().m_dbConfig, T("select ZJY_BH from ZJYQ where ZJY_BH = 'ZJ-2'")), QStringList({T("ZJ-2")}));
  auto* form = f.open<CDlgZJ>(32769);
  ASSERT_NE(form, nullptr);
  CDataGrid* g = form->m_pageShear.Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_ROWS(column(g, "ZJ_CZYL"), QStringList({"50", "100", "150", "200"}));
  EXPECT_ROWS(column(g, "ZJ_JYL"), QStringList({"31.5", "45.2", "58.8", "72.6"}));
  f.shot("import-zjp-direct-shear");
}

TEST_F(InstrumentImportCommandTest, TriaxialFileThroughTheMenuOpensItsProject) {
  Frame f(t);
  command(f, 32975, write(T("三轴 1.txt"), triaxialSample()), 1);
  EXPECT_TRUE(leftInTmp().isEmpty());
  // The file's project was made and is now the open one, remembered as the imported project.
  EXPECT_EQ(formHost().Project().number, T("TX-9"));
  EXPECT_NE(formHost().Project().id, project);
  EXPECT_EQ(profile::getString(T("OPEN"), T("PROJECT3"), QString(), t.iniFile()),
            QString::number(formHost().Project().id));
  auto* form = f.open<CDlgSZGJNPS>(32819);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->RecordPage()->SelectTab(2));
  EXPECT_ROWS(column(form->m_pGrid, "SZ_JQ_WY"), QStringList({"100", "100", "200", "200"}));
  EXPECT_ROWS(column(form->m_pGrid, "SZ_JQ_ZXBX"), QStringList({"10", "25", "10", "25"}));
  f.shot("import-triaxial");
}

TEST_F(InstrumentImportCommandTest, TriaxialApparatusOfTheFileAreOfferedInTheForm) {
  // Specimen 3 on SZ-1 (ring 1.5), specimen 4 on SZ-2 (ring 2.25): both apparatus new to the configuration.
  QByteArray file = triaxialSample();
  file += "TX-9,ZK5,4,8.0,3.91,0.8,CU,SZ-2,1\n100,0,0,2.25,3.2,0.4,0,0,0\n";
  for (const char* line : {"0,0.10,0.25", "0,0.05,0.20", "0,10,20", "0,1,2"}) file += QByteArray(line) + "\n";
  Frame f(t);
  command(f, 32975, write(T("三轴 2.txt"), file), 1);
  EXPECT_TRUE(leftInTmp().isEmpty());
  auto* form = f.open<CDlgSZGJNPS>(32819);
  ASSERT_NE(form, nullptr);
  auto* box = form->findChild<QComboBox*>(QStringLiteral("combo1102"));
  auto* ring = form->findChild<QLineEdit*>(QStringLiteral("edit1228"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(ring, nullptr);
  EXPECT_GE(box->findText(T("SZ-1")), 0);
  EXPECT_GE(box->findText(T("SZ-2")), 0);
  // The first specimen shows its apparatus; choosing the other one brings that apparatus's ring coefficient.
  EXPECT_EQ(box->currentText(), T("SZ-1"));
  EXPECT_EQ(ring->text(), T("1.50"));
  const int other = box->findText(T("SZ-2"));
  box->setCurrentIndex(other);
  emit box->activated(other);
  EXPECT_EQ(ring->text(), T("2.25"));
  f.shot("import-triaxial-apparatus");
}

TEST_F(InstrumentImportCommandTest, WorkbookCommandWithTheStandardMoistureFormActive) {
  // 32983 is also the id the standard-mode moisture form is opened under.
  t.addSpecimen(T("ZK9"), T("1"), 1.0, {T("SY_HSL")});
  const int savedMode = g_nShowNewMode_HSL;
  g_nShowNewMode_HSL = 1;
  Frame f(t);
  auto* moisture = f.open<CDlgHSLNew>(32790);
  ASSERT_NE(moisture, nullptr);
  EXPECT_EQ(moisture->GetCommandId(), 32983u);
  EXPECT_TRUE(f.frame.IsCommandEnabled(32983));

  const QString book = inputs + T("/Dusora 2.xls");
  ASSERT_TRUE(makeWorkbook(book, QStringLiteral("sheet1"), kWorkbookRows));
  command(f, 32983, book, 1);
  EXPECT_EQ(boxes.fileRequests().last().filter, T("Dusora固结试验接口文件(*.xls)"));
  EXPECT_EQ(count(T("GuJieRec1"), T("ZKBH = 'ZK3'")), 6);
  EXPECT_TRUE(paneEndsWith(f, T("已读入工程P-1")));
  // The moisture form opens in standard mode again, under its own stored id.
  moisture = f.open<CDlgHSLNew>(32790);
  ASSERT_NE(moisture, nullptr);
  EXPECT_EQ(moisture->GetCommandId(), 32983u);
  EXPECT_EQ(f.frame.ChildFrames().size(), 1);
  g_nShowNewMode_HSL = savedMode;
}

TEST_F(InstrumentImportCommandTest, RefusedFilesShowTheirMessagesThenTheCommandsAndChangeNothing) {
  Frame f(t);
  const QString otherHeader = inputs + T("/other header.xls");
  ASSERT_TRUE(makeWorkbook(otherHeader, QStringLiteral("sheet1"), "[['孔号','土样号','含水率'],['ZK1','A1',25.1]]"));
  QByteArray noise(2 * 1024 * 1024, '\0');
  QRandomGenerator rng(3);
  for (char& b : noise) b = char(rng.bounded(256));
  const QByteArray gjp = gjpSample();
  struct Case {
    const char* what;
    unsigned id;
    QString path;
    QStringList boxes;  // each box contains its text, in this order, and no other box shows
  } cases[] = {
      {"truncated block file", 32972, write(T("cut.gjp"), gjp.left(gjp.lastIndexOf('\n', gjp.size() - 2))),
       {instrconv::msg::kGjpMissingLine.arg(inputs.toLower() + T("/cut.gjp")), instrimport::msg::kZhilongConsolidationFailed}},
      {"other third column", 32983, otherHeader,
       {otherHeader, T("孔号#土样号#含水率"), instrconv::msg::kDusoraFormat, instrimport::msg::kDusoraFailed}},
      {"renamed text file", 32983, write(T("renamed.xls"), "ZK1,A1\n"), {T("renamed.xls"), T("renamed.xls"), instrconv::msg::kDusoraFormat,
                                                                            instrimport::msg::kDusoraFailed}},
      {"stage count of 10^9", 32975, write(T("big.txt"), "P1,ZK1,S1,8,3.9,0.8,uu,A,1000000000\n1,2,3,4,5,6,7,8,9\n"),
       {instrconv::msg::kTriaxialFormat}},
      {"triaxial saved as UTF-8", 32975, write(T("u8.txt"), QString::fromUtf8(triaxialSample()).replace("TX-9", T("工程9")).toUtf8()),
       {instrconv::msg::kTriaxialFormat + '\n' + instrconv::msg::kUtf8Text}},
      {"random megabytes", 32976, write(T("noise.zjp"), noise), {QString()}},
      {"unknown shear method", 32976, write(T("m.zjp"), QByteArray(zjpSample()).replace(",q,", ",z,")), {instrconv::msg::kShearMethod}},
      // A NUL byte would make the converted document unreadable: named with its line.
      {"NUL in a block file", 32972, write(T("nul.gjp"), QByteArray(gjpSample()).replace("0.642", QByteArray("0.6\0" "42", 6))),
       {instrconv::msg::kConvertError + '\n' + instrconv::msg::kControlLine.arg(4), instrimport::msg::kZhilongConsolidationFailed}},
      {"NUL in a direct-shear file", 32976, write(T("nul.zjp"), QByteArray(zjpSample()).replace(",q,", QByteArray(",q\0,", 4))),
       {instrconv::msg::kConvertShearError + '\n' + instrconv::msg::kControlLine.arg(1)}},
      // Workbooks that crash FreeXL or make it take gigabytes: refused, and the program stays up.
      {"workbook that makes FreeXL read past its buffers", 32983, write(T("overread.xls"), hostileWorkbook("overread.xls")),
       {T("overread.xls"), T("不是可读的Excel(.xls)工作簿"), instrconv::msg::kDusoraFormat, instrimport::msg::kDusoraFailed}},
      {"workbook of 16 million cells a sheet", 32983, write(T("huge.xls"), hostileWorkbook("huge-dimensions.xls")),
       {T("huge.xls"), T("工作簿过大"), instrconv::msg::kDusoraFormat, instrimport::msg::kDusoraFailed}},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int shown = int(boxes.shown().size());
    boxes.expectFile(c.path);
    answerOptions(locate(1));
    for (const QString& b : c.boxes) boxes.expect(b);
    EXPECT_TRUE(f.frame.OnCommand(c.id));
    EXPECT_EQ(boxes.shown().size() - shown, c.boxes.size()) << boxes.shown().mid(shown).join('\n').toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(leftInTmp().isEmpty());
    EXPECT_EQ(formHost().Project().number, T("P-1"));
  }
}

}  // namespace instrimporttest
