// Two copies of the program on one project database, through the
// consolidation forms: results a page works out from the readings it read
// when shown (compression curves, coefficients of consolidation) are stored
// only while those readings, and the rows the results go onto, are as the
// page read them. Whatever the other program changed meanwhile is refused,
// named, and the page reads it again; nothing is stored that the stored
// readings contradict, and the page's own stores after it pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "common/TakenApparatus.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidationTestSupport.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "support/ScriptedBoxes.h"

using namespace twoprograms;

namespace {

constexpr int kCurvePage = 2;

// ZK1-1 loaded to 800 kPa in seven steps and unloaded to 400 and 200 kPa
// (e0 0.850, H0 20 mm), with the readings of its first step, 50 kPa.
class TwoProgramsConsolidationTest : public TwoProgramsFormsTest {
 protected:
  void SetUp() override {
    TwoProgramsFormsTest::SetUp();
    resetRows();
  }

 public:
  // The specimen's consolidation rows as the cases start from them.
  void resetRows() {
    // The rows as the specimen's project holds them, stored before: nothing
    // is worked out from them here.
    CADOSettleSuspended suspended(theApp().m_dbProject);
    for (const char* table : {"GuJie", "GuJieRec1", "GuJieXSRec"})
      ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project}));
    ASSERT_TRUE(exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH,GJ_SYGD,GJ_SYQKXB,GJ_YQBH) "
                                    "values (?,'ZK1','1',20,0.85,'T1')"),
                     {project}));
    // T1 with the calibration the test took when it was chosen.
    std::vector<taken::CalibrationPoint> t1;
    CADORecordset cal(&theApp().m_dbConfig);
    ASSERT_TRUE(cal.Open(QStringLiteral("select GJYQ_SJYL, GJYQ_YQBXL from GJYQ_JZBX where PZBZ = 0 and GJYQ_YQBH = 'T1' "
                                        "order by GJYQ_SJYL")));
    for (; !cal.IsEOF(); cal.MoveNext())
      t1.push_back({cal.GetDouble(QStringLiteral("GJYQ_SJYL")), cal.GetDouble(QStringLiteral("GJYQ_YQBXL"))});
    ASSERT_FALSE(t1.empty());
    const taken::CalibrationTexts texts = taken::FormatCalibration(t1);
    ASSERT_TRUE(exec(QStringLiteral("update GuJie set GJ_YQJZYL = ?, GJ_YQJZBX = ? where GCSY = ?"),
                     {texts.pressures, texts.deformations, project}));
    const struct {
      double p, e;
      bool rebound;
    } steps[] = {{50, 0.812, false},  {100, 0.785, false}, {200, 0.748, false},
                 {300, 0.723, false}, {400, 0.705, false}, {600, 0.680, false},
                 {800, 0.662, false}, {400, 0.668, true},  {200, 0.676, true}};
    int n = 0;
    for (const auto& s : steps)
      ASSERT_TRUE(exec(QStringLiteral("insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SYKXB,GJ_SFCY,GJ_SFHT,GJ_JZXH) "
                                      "values (?,'ZK1','1',?,?,-1,?,?)"),
                       {project, s.p, s.e, s.rebound ? -1 : 0, ++n}));
    // Consolidating by the theory (cv 8e-4 cm2/s over a drainage path of 0.95
    // cm); T1 deforms 0.0375 mm itself at 50 kPa.
    const double h = 0.95, cv = 8e-4;
    for (int i = 0; i < gjtest::kReadingSchedule.size(); ++i) {
      const double m = timecurve::minutesOf(gjtest::kReadingSchedule[i]);
      const double d = std::round((0.30 + gjtest::TerzaghiDegree(cv * m * 60.0 / (h * h))) * 1000) / 1000;
      ASSERT_TRUE(
          exec(QStringLiteral("insert into GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_GJSJXH,GJ_JGSJ,GJ_BXDS,GJ_TYBX) "
                              "values (?,'ZK1','1',50,?,?,?,?)"),
               {project, i + 1, gjtest::kReadingSchedule[i], d + 0.0375, d}));
    }
  }
  std::unique_ptr<QWidget> openCurves(bool log) {
    auto form = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
    EXPECT_TRUE(form->Sheet()->SetActivePage(kCurvePage));
    QApplication::processEvents();
    if (log) form->m_pageQX.findChild<QRadioButton*>(QStringLiteral("radio1126"))->click();
    return form;
  }
  std::unique_ptr<QWidget> openRate() {
    auto form = openForm<CDlgGJXS>(CDlgGJXS::kTitle, gjtest::kSettlementRateCommand);
    // The t90 line over the points up to number 5.
    QComboBox* limit = form->SqrtPanel().findChild<QComboBox*>(QStringLiteral("combo1102"));
    limit->setCurrentIndex(limit->findText(QStringLiteral("5")));
    form->SqrtPanel().FitLine();
    return form;
  }
  QVariant stored(const QString& sql) { return valueAfterRestart(sql, {project}); }
  // The basis a curve drawn through the stored steps, e0 and H0 has.
  QString storedBasis() {
    CADODataBase db;
    EXPECT_TRUE(db.Open(theApp().m_dbProject.GetPath()));
    std::vector<gjcompress::StepPoint> steps;
    EXPECT_TRUE(gjstore::LoadSteps(db, {project, QStringLiteral("ZK1"), QStringLiteral("1")}, &steps));
    CADORecordset rs(&db);
    EXPECT_TRUE(rs.Open(QStringLiteral("select GJ_SYQKXB, GJ_SYGD from GuJie where GCSY = ?"), {project}));
    const QString basis = gjcompress::curveBasis(steps, rs.GetDouble(QStringLiteral("GJ_SYQKXB")),
                                                 rs.GetDouble(QStringLiteral("GJ_SYGD")));
    rs.Close();
    db.Close();
    return basis;
  }
  // What the stored coefficient of the 50 kPa step should be: the one the
  // form shows, worked out from the readings as stored now.
  QString rateContradiction(QWidget* w) {
    auto* form = as<CDlgGJXS>(w);
    const double deepest = stored(QStringLiteral("select max(GJ_TYBX) from GuJieXSRec where GCSY = ?")).toDouble();
    const double h0 = stored(QStringLiteral("select GJ_SYGD from GuJie where GCSY = ?")).toDouble();
    if (std::fabs(form->m_fH2 - (h0 - deepest)) > 1e-5)
      return QStringLiteral("the form's h2 is not the stored readings'");
    const double cv = stored(QStringLiteral("select GJ_GJXS90 from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and "
                                            "GJ_SFHT = 0"))
                          .toDouble();
    if (std::fabs(cv - text::roundDecimal(form->m_fCv90, 5)) > 1e-12)
      return QStringLiteral("stored cv %1, the form's %2").arg(cv).arg(form->m_fCv90);
    return {};
  }
};

QString stepsRefusal() {
  return QStringLiteral("试样ZK1-1:加荷记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!");
}
QString rateRefusal(const char* rows) {
  return QStringLiteral("试样ZK1-1:压力50.0kPa的%1在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!")
      .arg(QString::fromUtf8(rows));
}

// A page storing results worked out from the readings it showed: how it
// is opened and stores, what the other program changes meanwhile, the box
// that refuses the store, the result that must stay unwritten, how the page
// shows the other's change once it read again, and what of the stored rows
// would contradict the page's own stores afterwards (empty: nothing).
struct StoreCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>(TwoProgramsConsolidationTest&)> open;
  std::function<void(QWidget*)> store;
  const char* theirs;
  QString refusal;
  const char* result;  // a query ('?' the project) NULL until the page stores
  std::function<bool(QWidget*)> readAgain;
  std::function<QString(TwoProgramsConsolidationTest&, QWidget*)> contradiction;
  const char* theirsStays;  // a query giving 1 while what the other stored is there
};

void storeCurve(QWidget* w) { QTest::mouseClick(as<CDlgGJ>(w)->m_pageQX.SaveButton(), Qt::LeftButton); }
void storeRate(QWidget* w) {
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("button1206")), Qt::LeftButton);
}

std::vector<StoreCase> storeCases() {
  using F = TwoProgramsConsolidationTest;
  const auto basisMatches = [](const char* column) {
    return [column](F& f, QWidget*) {
      const QString stored =
          f.stored(QStringLiteral("select %1 from GuJie where GCSY = ?").arg(QLatin1String(column))).toString();
      const QString basis = f.storedBasis();
      return stored == basis ? QString() : QStringLiteral("stored basis %1, the steps' %2").arg(stored, basis);
    };
  };
  const auto stepsReadAgain = [](QWidget* w) {
    return as<CDlgGJ>(w)->m_pageQX.EpCurve() || as<CDlgGJ>(w)->m_pageQX.LogCurve();
  };
  return {
      {"e~p curve after a load step changed",
       [](F& f) { return f.openCurves(false); },
       storeCurve,
       "update GuJieRec1 set GJ_SYKXB = 0.752 where GCSY = ? and GJ_JZXH = 3",
       stepsRefusal(),
       "select GJ_PPTS from GuJie where GCSY = ?",
       stepsReadAgain,
       basisMatches("GJ_PPTS"),
       "select count(*) from GuJieRec1 where GCSY = ? and GJ_JZXH = 3 and GJ_SYKXB = 0.752"},
      {"e~logp curve after a rebound step was dropped",
       [](F& f) { return f.openCurves(true); },
       storeCurve,
       "update GuJieRec1 set GJ_SFCY = 0 where GCSY = ? and GJ_JZXH = 9",
       stepsRefusal(),
       "select GJ_LPPTS from GuJie where GCSY = ?",
       stepsReadAgain,
       basisMatches("GJ_LPPTS"),
       "select count(*) from GuJieRec1 where GCSY = ? and GJ_JZXH = 9 and GJ_SFCY = 0"},
      {"e~p curve after the summary row changed",
       [](F& f) {
         // The header saved as shown first: the page's store has nothing of it left to write.
         auto form = f.openCurves(false);
         EXPECT_TRUE(as<CDlgGJ>(form.get())->SaveData());
         return form;
       },
       storeCurve,
       "update GuJie set GJ_HDH = 'R1' where GCSY = ?",
       TwoProgramsFormsTest::headerRefusal(QStringLiteral("环刀号")),
       "select GJ_PPTS from GuJie where GCSY = ?",
       [](QWidget* w) { return as<CDlgGJ>(w)->m_strRing == QLatin1String("R1"); },
       basisMatches("GJ_PPTS"),
       "select count(*) from GuJie where GCSY = ? and GJ_HDH = 'R1'"},
      {"coefficient of consolidation after a reading changed",
       [](F& f) { return f.openRate(); },
       storeRate,
       "update GuJieXSRec set GJ_TYBX = 1.40, GJ_BXDS = 1.4375 where GCSY = ? and GJ_GJSJXH = 21",
       rateRefusal("沉降读数"),
       "select GJ_T90QX from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0",
       [](QWidget* w) { return std::fabs(as<CDlgGJXS>(w)->m_fH2 - (20.0 - 1.40)) < 1e-5; },
       [](F& f, QWidget* w) { return f.rateContradiction(w); },
       "select count(*) from GuJieXSRec where GCSY = ? and GJ_GJSJXH = 21 and GJ_TYBX = 1.40"},
      {"coefficient of consolidation after its load step changed",
       [](F& f) { return f.openRate(); },
       storeRate,
       "update GuJieRec1 set GJ_T90CYSJ = '7' where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0",
       rateRefusal("加荷记录"),
       "select GJ_T90QX from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0",
       [](QWidget* w) { return as<CDlgGJXS>(w)->SqrtPanel().m_strLimit == QLatin1String("7"); },
       [](F& f, QWidget* w) { return f.rateContradiction(w); },
       nullptr},
      {"coefficient of consolidation after the specimen's height changed",
       [](F& f) { return f.openRate(); },
       storeRate,
       "update GuJie set GJ_SYGD = 19.5 where GCSY = ?",
       QStringLiteral("试样ZK1-1:试样高度在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"),
       "select GJ_T90QX from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0",
       [](QWidget* w) { return std::fabs(as<CDlgGJXS>(w)->m_fH0 - 19.5f) < 1e-5; },
       [](F& f, QWidget* w) { return f.rateContradiction(w); },
       "select count(*) from GuJie where GCSY = ? and GJ_SYGD = 19.5"},
      {"coefficient of consolidation after the summary row changed",
       [](F& f) { return f.openRate(); },
       storeRate,
       "update GuJie set GJ_HDH = 'R1' where GCSY = ?",
       TwoProgramsFormsTest::headerRefusal(QStringLiteral("环刀号")),
       "select GJ_T90QX from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0",
       nullptr,
       [](F& f, QWidget* w) {
         const QString r = f.rateContradiction(w);
         if (!r.isEmpty()) return r;
         const double cv = f.stored(QStringLiteral("select GJ_T90CV050 from GuJie where GCSY = ?")).toDouble();
         return std::fabs(cv - text::roundDecimal(as<CDlgGJXS>(w)->m_fCv90, 5)) < 1e-12
                    ? QString()
                    : QStringLiteral("the summary's cv %1").arg(cv);
       },
       "select count(*) from GuJie where GCSY = ? and GJ_HDH = 'R1'"},
  };
}

}  // namespace

// The page is shown, the other program changes what its results rest on,
// the page stores: refused and named, nothing of the store written, the
// other's change kept and shown. Stored twice after it, the page's results
// pass and match the rows as stored.
TEST_F(TwoProgramsConsolidationTest, AStoreOnReadingsChangedElsewhereIsRefusedAndReadAgain) {
  for (const StoreCase& c : storeCases()) {
    SCOPED_TRACE(c.name);
    auto form = c.open(*this);
    ASSERT_TRUE(stored(QLatin1String(c.result)).isNull());

    otherExecutes(QString::fromUtf8(c.theirs), {project});
    {
      ScriptedBoxes boxes;
      boxes.expect(c.refusal);
      c.store(form.get());
      EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
    }
    EXPECT_TRUE(paneHas(c.refusal));
    EXPECT_TRUE(stored(QLatin1String(c.result)).isNull()) << "nothing of the refused store is written";
    if (c.theirsStays) EXPECT_EQ(stored(QLatin1String(c.theirsStays)).toInt(), 1) << "what the other stored stays";
    if (c.readAgain) EXPECT_TRUE(c.readAgain(form.get())) << "the page shows the rows as stored";

    // The page's own stores, twice in a row.
    {
      ScriptedBoxes boxes;
      c.store(form.get());
      EXPECT_FALSE(stored(QLatin1String(c.result)).isNull());
      c.store(form.get());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(c.contradiction(*this, form.get()).toStdString(), "");
    if (c.theirsStays) EXPECT_EQ(stored(QLatin1String(c.theirsStays)).toInt(), 1);
    form.reset();
    OutputMessage(QString());
    pane.clear();
    resetRows();
  }
}

// Adding P0 to every pressure over a step the other program changed is
// refused and undone as one; its box comes up once the transaction has
// ended, so that the other program's next write goes in while it is up.
TEST_F(TwoProgramsConsolidationTest, AddingP0OverAStepChangedElsewhereHoldsNoLockWhileItsBoxIsUp) {
  auto form = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
  otherExecutes(QStringLiteral("update GuJieRec1 set GJ_SYKXB = 0.749 where GCSY = ? and GJ_JZXH = 3"), {project});
  QString otherWrite = QStringLiteral("box never shown");
  {
    ScriptedBoxes boxes;
    boxes.expect(CDlgGJ::kAddP0Question, IDYES);
    boxes.expect(QStringLiteral("试样ZK1-1:该行的孔隙比已被"), IDOK, [&] { otherWrite = otherWriteNow(); });
    as<CDlgGJ>(form.get())->OnAddP0();
    QApplication::processEvents();
  }
  EXPECT_EQ(otherWrite.toStdString(), "");
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select group_concat(GJ_JYYL, ' ') from (select GJ_JYYL from GuJieRec1 "
                                             "where GCSY = ? order by GJ_JZXH)"),
                              {project})
                .toString(),
            QStringLiteral("50.0 100.0 200.0 300.0 400.0 600.0 800.0 400.0 200.0"))
      << "no pressure of the refused addition is stored";
}

// Another copy of the program storing a load step under stored curves
// redraws them in its own transaction: the curves and their results rest on
// the steps stored with them, said in the pane, and this form, open all the
// while with nothing typed, changes nothing of it when it saves.
TEST_F(TwoProgramsConsolidationTest, AStepStoredElsewhereRedrawsTheStoredCurvesWithIt) {
  {
    auto curves = openCurves(true);
    storeCurve(curves.get());
  }
  ASSERT_EQ(stored(QStringLiteral("select GJ_LPPTS from GuJie where GCSY = ?")).toString(), storedBasis());
  auto owned = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
  auto* form = owned.get();
  const QString logBefore = stored(QStringLiteral("select GJ_LPQY from GuJie where GCSY = ?")).toString();

  // The 200 kPa step read again by the other copy, which settles what it writes.
  {
    CADODataBase other;
    ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
    storedresults::Install(other);
    ASSERT_TRUE(other.Execute(QStringLiteral("update GuJieRec1 set GJ_SYKXB = 0.700 where GCSY = ? and GJ_JZXH = 3"),
                              {project}))
        << other.GetLastError().toStdString();
    other.Close();
  }
  EXPECT_TRUE(paneHas(QStringLiteral("手工调整")));
  EXPECT_EQ(stored(QStringLiteral("select GJ_LPPTS from GuJie where GCSY = ?")).toString(), storedBasis())
      << "the redrawn curve rests on the steps stored with it";
  const QString logAfter = stored(QStringLiteral("select GJ_LPQY from GuJie where GCSY = ?")).toString();
  EXPECT_NE(logAfter, logBefore);
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(form->SaveData());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(stored(QStringLiteral("select GJ_LPQY from GuJie where GCSY = ?")).toString(), logAfter);
}

// Numbers of the header left empty are stored empty by the form's first
// save, as the form shows them, never as zeros nobody typed: another
// program that writes the row as it shows it (the value its user typed, the
// empty ones empty) changes one column, and this form's save from its stale
// screen is refused naming that one column alone.
TEST_F(TwoProgramsConsolidationTest, EmptyHeaderNumbersAreStoredEmptySoARefusalNamesOnlyWhatTheOtherTyped) {
  auto owned = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
  auto* form = owned.get();
  ASSERT_TRUE(form->SaveData());
  EXPECT_EQ(stored(QStringLiteral("select count(*) from GuJie where GCSY = ? and (GJ_TLBZ = 0 or GJ_HSL = 0 or "
                                  "GJ_MD = 0 or GJ_CSYL = 0)"))
                .toInt(),
            0)
      << "a number left empty is stored as a zero";
  otherExecutes(QStringLiteral("update GuJie set GJ_HSL = 25.0, GJ_TLBZ = NULL, GJ_MD = NULL, GJ_CSYL = NULL "
                               "where GCSY = ?"),
                {project});
  const QString refusal = headerRefusal(QStringLiteral("试验前含水率w0(%)"));
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    typeOver(editOf(form, "edit1184"), QStringLiteral("19.5"));
    form->SaveData();
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select GJ_HSL from GuJie where GCSY = ?")).toDouble(), 25.0);
}

// A save with nothing typed writes nothing of the header, and takes nothing
// the other program stored in it since as read: a height typed afterwards
// on the stale screen is refused naming the ring the other stored, the ring
// stays and is shown, and the height typed again is stored beside it.
TEST_F(TwoProgramsConsolidationTest, ASaveWithNothingTypedTakesNoOtherProgramsHeaderAsRead) {
  auto owned = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
  auto* form = owned.get();
  ASSERT_TRUE(form->SaveData());
  otherExecutes(QStringLiteral("update GuJie set GJ_HDH = 'R1' where GCSY = ?"), {project});
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(form->SaveData());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  const auto ring = [this] { return stored(QStringLiteral("select GJ_HDH from GuJie where GCSY = ?")).toString(); };
  const auto height = [this] { return stored(QStringLiteral("select GJ_SYGD from GuJie where GCSY = ?")).toDouble(); };
  EXPECT_EQ(ring(), QStringLiteral("R1"));

  const QString refusal = headerRefusal(QStringLiteral("环刀号"));
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    typeOver(editOf(form, "edit1184"), QStringLiteral("19.5"));
    EXPECT_FALSE(form->SaveData());
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_EQ(ring(), QStringLiteral("R1")) << "what the other stored stays";
  EXPECT_DOUBLE_EQ(height(), 20.0) << "nothing of the stale screen is stored";
  EXPECT_EQ(editOf(form, "edit1190")->text(), QStringLiteral("R1")) << "the form shows the row as stored";

  typeOver(editOf(form, "edit1184"), QStringLiteral("19.5"));
  {
    ScriptedBoxes boxes;
    EXPECT_TRUE(form->SaveData());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_DOUBLE_EQ(height(), 19.5);
  EXPECT_EQ(ring(), QStringLiteral("R1"));
}

// Leaving a step writes the coefficient its chart gave into the step's
// loading row: not when the readings changed since the chart was drawn from
// them (refused and named). The step's chart is then the one its stored
// readings give, laid as soon as this program stores anything for the
// specimen; drawn again from them, the form shows that chart's coefficient,
// and leaving the step changes nothing.
TEST_F(TwoProgramsConsolidationTest, LeavingAStepWritesItsCoefficientOnlyOnTheReadingsItRead) {
  auto owned = openRate();
  auto* form = as<CDlgGJXS>(owned.get());
  ASSERT_GT(form->m_fCv90, 0.0);
  const auto cv = [this] {
    return stored(QStringLiteral("select GJ_GJXS90 from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0"));
  };
  otherExecutes(
      QStringLiteral("update GuJieXSRec set GJ_TYBX = 1.40, GJ_BXDS = 1.4375 where GCSY = ? and GJ_GJSJXH = 21"),
      {project});
  const QString refusal = QStringLiteral(
      "试样ZK1-1:压力50.0kPa的沉降读数在本页读取之后已被改变,固结系数没有写入数据库,本页将重新读取数据!");
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    form->OnSelchangePressure(1);
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_TRUE(paneHas(refusal));
  // What is stored for the step rests on the readings stored, the other's among them.
  EXPECT_TRUE(stored(QStringLiteral("select GJ_T90PTS from GuJieRec1 where GCSY = ? and GJ_JYYL = 50 and GJ_SFHT = 0"))
                  .toString()
                  .endsWith(QStringLiteral(";21:24h(1440):1.400")));

  // Back on the step, drawn from the readings as stored: the coefficient stored for them.
  {
    ScriptedBoxes boxes;
    form->OnSelchangePressure(0);
    EXPECT_NEAR(form->m_fH2, 20.0 - 1.40, 1e-5);
    const double drawn = form->m_fCv90;
    ASSERT_GT(drawn, 0.0);
    EXPECT_NEAR(cv().toDouble(), text::roundDecimal(drawn, 5), 1e-12);
    form->OnSelchangePressure(1);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(cv().toDouble(), text::roundDecimal(drawn, 5), 1e-12);
  }
}

// Load steps the form made from the pressure series go again when the
// specimen is left untouched here; a reading the other program typed into
// one of them meanwhile keeps them.
TEST_F(TwoProgramsConsolidationTest, StepsMadeFromTheSeriesGoOnlyAsMade) {
  ASSERT_TRUE(exec(QStringLiteral("delete from GuJieRec1 where GCSY = ?"), {project}));
  auto form = openForm<CDlgGJ>(gjtest::kConsolidationTitle, gjtest::kConsolidationCommand);
  ASSERT_EQ(count(QStringLiteral("GuJieRec1")), 5) << "made from the shipped series";
  otherExecutes(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 0.350 where GCSY = ? and GJ_JZXH = 1"), {project});
  {
    ScriptedBoxes boxes;
    form.reset();  // closing saves like leaving the specimen
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(count(QStringLiteral("GuJieRec1")), 5);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select GJ_SYZBXL from GuJieRec1 where GCSY = ? and GJ_JZXH = 1")).toDouble(),
                   0.35);
}

// The other program (whose form has no consolidometer yet) types a new
// reading for the 200 kPa step and stores it beside the height and void
// ratio of the old one. The e~p page's store is refused as the steps
// changed; the next one works the steps out first, from the stored header
// with T1's correction, and the curve the page drew through them as they
// were is redrawn through them (said in the pane) with its results; storing
// again changes nothing. Nothing contradicting the stored reading is stored
// on the way.
TEST_F(TwoProgramsConsolidationTest, ResultsStoredAfterARefusalFollowTheStoredReadings) {
  // 100 kPa: 0.875 mm less T1's 0.075; 200 kPa: 1.350 mm less 0.150 (e0 0.850, H0 20 mm).
  ASSERT_TRUE(exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 0.875, GJ_YSHSYGG = 19.2, GJ_SYKXB = 0.776 "
                                  "where GCSY = ? and GJ_JZXH = 2"),
                   {project}));
  ASSERT_TRUE(exec(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 1.35, GJ_YSHSYGG = 18.8, GJ_SYKXB = 0.739 "
                                  "where GCSY = ? and GJ_JZXH = 3"),
                   {project}));
  auto form = openCurves(false);
  otherExecutes(QStringLiteral("update GuJieRec1 set GJ_SYZBXL = 1.75 where GCSY = ? and GJ_JZXH = 3"), {project});
  const auto result = [this](const char* column) {
    return stored(QStringLiteral("select %1 from GuJie where GCSY = ?").arg(QLatin1String(column)));
  };
  const auto step = [this](const char* column) {
    return stored(QStringLiteral("select %1 from GuJieRec1 where GCSY = ? and GJ_JZXH = 3").arg(QLatin1String(column)));
  };
  {
    ScriptedBoxes boxes;
    boxes.expect(stepsRefusal());
    storeCurve(form.get());
    EXPECT_EQ(boxes.shown(), QStringList{stepsRefusal()});
  }
  EXPECT_TRUE(result("GJ_AV1_2").isNull());
  EXPECT_DOUBLE_EQ(step("GJ_SYKXB").toDouble(), 0.739) << "the refused store computes nothing";

  QString stored;
  for (int store = 0; store < 2; ++store) {
    SCOPED_TRACE(store);
    {
      ScriptedBoxes boxes;
      storeCurve(form.get());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    // 1.750 - 0.150 = 1.600 mm: h 18.400, e 0.850 - 1.850 x 1.600 / 20.
    EXPECT_DOUBLE_EQ(step("GJ_YSHSYGG").toDouble(), 18.4);
    EXPECT_DOUBLE_EQ(step("GJ_SYKXB").toDouble(), 0.702);
    // av1-2 (0.776 - 0.702) / 0.1 MPa, Es1-2 1.850 / 0.74.
    EXPECT_DOUBLE_EQ(result("GJ_E2P0").toDouble(), 0.702);
    EXPECT_DOUBLE_EQ(result("GJ_AV1_2").toDouble(), 0.74);
    EXPECT_DOUBLE_EQ(result("GJ_ES1_2").toDouble(), 2.5);
    EXPECT_EQ(result("GJ_PPTS").toString(), storedBasis());
    if (store == 0) {
      EXPECT_TRUE(paneHas(QStringLiteral("手工调整")));
      stored = result("GJ_PY").toString();
    } else {
      EXPECT_EQ(result("GJ_PY").toString(), stored) << "storing again moves no stored coordinate";
    }
  }
}
