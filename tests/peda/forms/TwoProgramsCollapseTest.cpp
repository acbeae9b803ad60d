// Two copies of the program on one project database, through the
// collapsibility and expansive-soil forms: a mean, a summary or a pressure
// the form works out from stored readings always matches the readings it is
// stored with, whenever the other program changes them; a value the form
// shows (the staff, an instrument) goes onto its row as the form read it,
// and results read off a curve only while its readings are stored as the
// grid read them. What the other changed since is refused naming it, the
// form shows it again as stored, and the form's own stores after it pass.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <utility>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/collapse/CCollapseLineForm.h"
#include "peda/forms/collapse/CDlgPzl.h"
#include "peda/forms/collapse/CDlgSSSY.h"
#include "peda/forms/collapse/CDlgSXDXFZH.h"
#include "peda/forms/collapse/CDlgSXSXFZH.h"
#include "peda/forms/collapse/CDlgSXXS.h"
#include "peda/forms/collapse/CDlgYHZPZL.h"
#include "peda/forms/collapse/CDlgZYPZL.h"
#include "peda/forms/collapse/CDlgZZYL.h"
#include "platform/ado/ADODataBase.h"
#include "support/ScriptedBoxes.h"

using namespace twoprograms;

namespace {

class TwoProgramsCollapseTest : public TwoProgramsFormsTest {
 public:
  // Empties `tables` of the project's rows, then runs `setup` (statements
  // split by ';', each bound with the project id).
  void freshRows(std::initializer_list<const char*> tables, const char* setup) {
    for (const char* table : tables)
      ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project}));
    for (const QString& sql : QString::fromUtf8(setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, {project}));
  }
};

// A result the form works out from stored rows and stores without the
// user's hand: the rows before the form opens, the other program's change
// of them, the form's store, and what the stored rows say then.
struct CollapseStoredResultCase {
  const char* name;
  const char* setup;  // statements bound with the project id
  std::function<std::unique_ptr<QWidget>(TwoProgramsCollapseTest&)> open;
  const char* theirs;  // the other's change, statements bound with the project id
  std::function<bool(QWidget*)> store;
  // A count that is 1 when the stored result matches the stored readings.
  const char* matches;
};

std::vector<CollapseStoredResultCase> collapseStoredResultCases() {
  using F = TwoProgramsCollapseTest;
  const auto freeSwell = [](F& f) -> std::unique_ptr<QWidget> {
    return f.openForm<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
  };
  return {
      {"free swell mean and difference",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL) values "
       "(?,'ZK1','1',1,-1,10,13,30.0);"
       "insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL) values "
       "(?,'ZK1','1',2,-1,10,13.6,36.0)",
       freeSwell, "update PengZhangTuZYPZL set PZTJ = 14, ZYPZL = 40.0 where GCSY = ? and SYXH = 2",
       [](QWidget* w) { return as<CDlgZYPZL>(w)->OnCalculate(); },
       "select (select count(*) from PengZhangTuZYPZL where GCSY = ?1 and abs(PJZ - 35) < 1e-9 and "
       "abs(PXC - 10) < 1e-9) = 2 and (select abs(ZYPZL - 35) < 1e-9 from PengZhangTu where GCSY = ?1)"},
      {"free swell summary after the other computed anew",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL,PJZ,PXC) values "
       "(?,'ZK1','1',1,-1,10,13,30.0,33.0,6.0);"
       "insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL,PJZ,PXC) values "
       "(?,'ZK1','1',2,-1,10,13.6,36.0,33.0,6.0)",
       freeSwell,
       "update PengZhangTuZYPZL set PZTJ = 14, ZYPZL = 40.0 where GCSY = ? and SYXH = 2;"
       "update PengZhangTuZYPZL set PJZ = 35.0, PXC = 10.0 where GCSY = ?",
       [](QWidget* w) { return as<CDlgZYPZL>(w)->SaveSummary(); },
       "select abs(ZYPZL - 35) < 1e-9 from PengZhangTu where GCSY = ?1"},
      {"swelling pressure summary",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuPZL (GCSY,ZKBH,SYBH,SFCY,PHHZ,SYMJ,PZL) values (?,'ZK1','1',-1,12,30,4)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgPzl>(QStringLiteral("膨胀力"), 32954); },
       "update PengZhangTuPZL set PHHZ = 45, SYMJ = 50, PZL = 9 where GCSY = ?",
       [](QWidget* w) { return as<CDlgPzl>(w)->SaveSummary(); },
       "select abs(PZ_PZL - 9) < 1e-9 from PengZhangTu where GCSY = ?1"},
      {"export of the double-line steps into the consolidation test",
       "insert into GuJie (GCSY,ZKBH,SYBH) values (?,'ZK1','1')",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
       },
       "insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JZXH,GJ_JYYL,GJ_SFCY) values (?,'ZK1','1',1,50,-1)",
       [](QWidget* w) {
         as<CDlgSXSXFZH>(w)->OnExportToConsolidation();
         return true;
       },
       "select count(*) = 1 from GuJieRec1 where GCSY = ?1"},
      // Consolidometer T1 deforms 0.150 mm at 200 kPa: 15.0 there, 7.5 at 100.
      {"swelling under load deformations of the chosen instrument",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SJYL,SFCY,SFBC,CSGD) values (?,'ZK1','1',100,-1,0,20)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955, QSize(1200, 760));
       },
       "update PengZhangTuYHZPZL set SJYL = 200 where GCSY = ?",
       [](QWidget* w) {
         choose(as<CDlgYHZPZL>(w)->InstrumentCombo(), QStringLiteral("T1"));
         as<CDlgYHZPZL>(w)->OnSelectInstrument();
         return true;
       },
       "select abs(YQDS - 15) < 1e-9 from PengZhangTuYHZPZL where GCSY = ?1"},
      // A layer 1.80 g/cm3, 20 %, 2.70, 5 m gives 92 kPa; 10 m thick, 184.
      {"saturated self-weight pressure",
       "insert into ShiXianZZXS (GCSY,ZKBH,SYBH,CSGD,SX_SFCY) values (?,'ZK1','1',20,-1);"
       "insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) values (?,'ZK1','1',-1,1.8,20,2.7,5)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943); },
       "update ShiXianSXYL set SYHD = 10 where GCSY = ?", [](QWidget* w) { return as<CDlgZZYL>(w)->CalcPressure(); },
       "select SXYL = 184 from ShiXianZZXS where GCSY = ?1"},
  };
}

}  // namespace

// The other program changes a reading while the form stores what it works
// out from the readings: whatever the form read before it could write,
// the result stored matches the readings stored with it. The form's own
// stores after it pass and still match.
TEST_F(TwoProgramsCollapseTest, AResultFromStoredReadingsMatchesThemWhenTheOtherChangesOne) {
  for (const CollapseStoredResultCase& c : collapseStoredResultCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(freshRows({"PengZhangTu", "PengZhangTuZYPZL", "PengZhangTuPZL", "ShiXianZZXS",
                                       "ShiXianSXYL", "ShiXianSXQSYL", "GuJie", "GuJieRec1", "PengZhangTuYHZPZL"},
                                      c.setup));
    auto form = c.open(*this);
    ASSERT_TRUE(form);

    ASSERT_TRUE(otherWritesJustBefore(QString::fromUtf8(c.theirs), [&] { EXPECT_TRUE(c.store(form.get())); }))
        << "the other's change reached the file while the form stored";
    EXPECT_EQ(valueAfterRestart(QString::fromUtf8(c.matches), {project}).toInt(), 1)
        << "the stored result matches the stored readings";

    for (int i = 0; i < 2; ++i) EXPECT_TRUE(c.store(form.get())) << "own store " << i;
    EXPECT_EQ(valueAfterRestart(QString::fromUtf8(c.matches), {project}).toInt(), 1);
    form.reset();
    EXPECT_EQ(valueAfterRestart(QString::fromUtf8(c.matches), {project}).toInt(), 1) << "after closing";
    pane.clear();
  }
}

namespace {

}  // namespace

// The double-line steps exported into the consolidation test: the
// instrument chosen here goes onto the consolidation row as the form read
// it. The other program stores another instrument there meanwhile (on the
// row the form showed, or on one it makes after the form showed none): the
// export is refused naming it, nothing of it is stored, the refusal's box
// comes once the transaction has ended (the other's next write goes in
// while it is up), and the row is read again; exported again, the steps and
// the instrument are stored once.
TEST_F(TwoProgramsCollapseTest, AnExportOntoAConsolidationRowChangedElsewhereIsRefused) {
  const struct {
    const char* name;
    bool rowShown;
    const char* theirs;
    QString refusal;
  } cases[] = {
      {"the row shown", true, "update GuJie set GJ_YQBH = 'T2' where GCSY = ?",
       headerRefusal(QStringLiteral("固结仪编号"))},
      {"a row made since", false, "insert into GuJie (GCSY,ZKBH,SYBH,GJ_YQBH) values (?,'ZK1','1','T2')",
       QStringLiteral("试样ZK1-1:固结试验中已存有固结仪编号T2,没有导出;再次导出将以T1替换它并导出压力和读数!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"GuJie", "GuJieRec1", "ShiXianSXQSYL"})
      ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project}));
    if (c.rowShown)
      ASSERT_TRUE(exec(QStringLiteral("insert into GuJie (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project}));
    // The steps read: steps only laid out for typing are no readings to export.
    ASSERT_TRUE(exec(QStringLiteral("insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS) values "
                                    "(?1,'ZK1','1',2,-1,20,100,70), (?1,'ZK1','1',2,-1,20,200,110)"),
                     {project}));
    auto form = openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
    const int steps = count(QStringLiteral("ShiXianSXQSYL"), QStringLiteral("SYLX = 2"));
    ASSERT_GT(steps, 0);
    choose(comboOf(form.get(), "combo1309"), QStringLiteral("T1"));
    otherExecutes(QString::fromUtf8(c.theirs), {project});
    const auto instrument = [&] {
      return valueAfterRestart(QStringLiteral("select GJ_YQBH from GuJie where GCSY = ?"), {project}).toString();
    };
    const auto exported = [&] {
      return valueAfterRestart(QStringLiteral("select count(*) from GuJieRec1 where GCSY = ?"), {project}).toInt();
    };

    QString otherWrite = QStringLiteral("box never shown");
    {
      ScriptedBoxes boxes;
      boxes.expect(c.refusal, IDOK, [&] { otherWrite = otherWriteNow(); });
      form->OnExportToConsolidation();
      EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
    }
    EXPECT_EQ(otherWrite.toStdString(), "") << "the other's write goes in while the box is up";
    EXPECT_TRUE(paneHas(c.refusal));
    EXPECT_FALSE(paneHas(QStringLiteral("数据导出到固结试验完毕!")));
    EXPECT_EQ(instrument(), QStringLiteral("T2")) << "what the other stored stays";
    EXPECT_EQ(exported(), 0) << "nothing of the refused export is stored";

    {
      ScriptedBoxes boxes;
      form->OnExportToConsolidation();
      EXPECT_TRUE(paneHas(QStringLiteral("数据导出到固结试验完毕!")));
      EXPECT_EQ(instrument(), QStringLiteral("T1"));
      EXPECT_EQ(exported(), steps);
      form->OnExportToConsolidation();
      EXPECT_TRUE(paneHas(QStringLiteral("导出数据提示:固结试验表中已经有数据!")));
      EXPECT_EQ(exported(), steps) << "exported once";
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    form.reset();
    pane.clear();
  }
}

// A row of the self-weight coefficient grid deleted after the other program
// changed its readings: the deletion is refused naming them, the row stays
// as the other stored it and the grid shows it so; deleted again on what
// the grid shows now, it goes.
TEST_F(TwoProgramsCollapseTest, ACoefficientRowChangedElsewhereIsNotDeletedUnseen) {
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH,CSGD,SX_SFCY,SYDS,SXDS,SXXS) "
                                  "values (?,'ZK1','1',20,-1,100,160,0.030)"),
                   {project}));
  auto form = openForm<CDlgSXXS>(QStringLiteral("自重湿陷系数"), 32946);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  otherExecutes(QStringLiteral("update ShiXianZZXS set SXDS = 180, SXXS = 0.040 where GCSY = ?"), {project});
  const auto rows = [&] {
    return valueAfterRestart(QStringLiteral("select count(*) from ShiXianZZXS where GCSY = ? and SXDS = 180"),
                             {project})
        .toInt();
  };

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
    boxes.expect(QStringLiteral("试样ZK1-1:"));
    g->SelectRow(g->RowBookmark(0));
    form->DeleteRows();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].contains(QStringLiteral("其它程序"))) << boxes.shown()[1].toStdString();
  }
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(rows(), 1) << "the row the other changed stays";
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(FormTest::cell(g, 0, "SXDS").toDouble(), 180.0) << "the grid shows the row as stored";

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
    g->SelectRow(g->RowBookmark(0));
    form->DeleteRows();
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ShiXianZZXS where GCSY = ?"), {project}).toInt(), 0);
}

// The self-weight pressure worked out in its own window goes onto the
// specimen's row of the coefficient grid by its key: another window of this
// program that shows the row takes that as this program's change, also when
// another program committed something meanwhile, and a value typed there
// goes onto the row as it now stands.
TEST_F(TwoProgramsCollapseTest, APressureWorkedOutInAnotherWindowIsThisProgramsChangeInTheCoefficientGrid) {
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXianZZXS (GCSY,ZKBH,SYBH,CSGD,SX_SFCY,SYDS,SXDS) "
                                  "values (?,'ZK1','1',20,-1,100,160)"),
                   {project}));
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXianSXYL (GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD) "
                                  "values (?,'ZK1','1',-1,1.8,20,2.7,5)"),
                   {project}));
  auto coefficients = openForm<CDlgSXXS>(QStringLiteral("自重湿陷系数"), 32946);
  CDataGrid* g = coefficients->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  auto pressure = openForm<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943);
  ASSERT_TRUE(pressure->CalcPressure());
  otherExecutes(QStringLiteral("update GongCheng set GCBH = GCBH where GCSY = ?"), {project});
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(FormTest::type(g, 0, QStringLiteral("SXDS"), QStringLiteral("170")));
    if (g->DataChanged()) g->Update();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select SXDS from ShiXianZZXS where GCSY = ?"), {project}).toDouble(),
                   170.0);
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select SXYL from ShiXianZZXS where GCSY = ?"), {project}).toDouble(),
                   92.0);
}

// A free swell determination inserted after the row shown, once the other
// program has inserted one before it (renumbering the rows after): the new
// one goes right after the row shown, where that row stands now, and every
// number stays the specimen's own. Twice more in a row, the same.
TEST_F(TwoProgramsCollapseTest, ADeterminationInsertedAfterTheRowShownFollowsItWhereItStandsNow) {
  ASSERT_TRUE(exec(QStringLiteral("insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project}));
  for (int n : {1, 2})
    ASSERT_TRUE(
        exec(QStringLiteral("insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ) values (?,'ZK1','1',?,-1,?)"),
             {project, n, 9 + n}));
  auto form = openForm<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 2);
  otherExecutes(QStringLiteral("update PengZhangTuZYPZL set SYXH = SYXH + 1 where GCSY = ? and SYXH > 1;"), {project});
  otherExecutes(
      QStringLiteral("insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ) values (?,'ZK1','1',2,-1,12)"),
      {project});
  const auto order = [&] {
    return valueAfterRestart(QStringLiteral("select group_concat(ifnull(CSTJ, '-'), ' ') from (select CSTJ from "
                                            "PengZhangTuZYPZL where GCSY = ? order by SYXH)"),
                             {project})
        .toString();
  };
  const auto distinctNumbers = [&] {
    return valueAfterRestart(
               QStringLiteral("select count(distinct SYXH) = count(*) from PengZhangTuZYPZL where GCSY = ?"), {project})
        .toInt();
  };

  const int shown = FormTest::rowOf(g, "1", 2);  // the determination of 11 the form still shows as number 2
  ASSERT_GE(shown, 0);
  ASSERT_DOUBLE_EQ(FormTest::cell(g, shown, "CSTJ").toDouble(), 11.0);
  ASSERT_TRUE(g->SetCurrentCell(shown, 0));
  EXPECT_TRUE(form->OnInsertRowCurrent());
  EXPECT_EQ(order(), QStringLiteral("10.0 12.0 11.0 -")) << "after the row shown";
  EXPECT_EQ(distinctNumbers(), 1);

  for (int i = 0; i < 2; ++i) {
    const int row = FormTest::rowOf(g, "1", 1);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(g->SetCurrentCell(row, 0));
    EXPECT_TRUE(form->OnInsertRowCurrent()) << "own insert " << i;
  }
  EXPECT_EQ(order(), QStringLiteral("10.0 - - 12.0 11.0 -"));
  EXPECT_EQ(distinctNumbers(), 1);
}

namespace {

// A page whose results stand on the readings of its grid: the readings
// before the form opens, how the page stores a value of its summary row,
// the other program's change of one reading, and the refusal naming it.
struct CollapseCurveCase {
  const char* name;
  const char* setup;  // statements bound with the project id
  std::function<std::unique_ptr<QWidget>(TwoProgramsCollapseTest&)> open;
  std::function<bool(QWidget*, const QString&)> store;
  const char* column;  // of the summary row
  QString own[3];
  const char* theirs;  // bound with the project id
  QString refusal;
  const char* readingColumn;  // of the reading the other changed, and what the grid shows after
  double theirReading;
};

std::vector<CollapseCurveCase> collapseCurveCases() {
  using F = TwoProgramsCollapseTest;
  const char* steps =
      "insert into ShiXian (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
      "insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS) "
      "values (?,'ZK1','1',%1,-1,20,50,100,120);"
      "insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS) "
      "values (?,'ZK1','1',%1,-1,20,100,150,200);"
      "insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS) "
      "values (?,'ZK1','1',%1,-1,20,200,200,300)";
  // The chosen pressure typed: the summary keeps it with what the curve gives there.
  const auto chosenPressure = [](QWidget* w, const QString& text) {
    auto* form = dynamic_cast<CCollapseLineForm*>(w);
    form->Edit(1275)->setText(text);
    return form->SaveSummary();
  };
  const QString collapseRefusal =
      QStringLiteral("试样ZK1-1:压力100kPa的湿陷试验记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!");
  static const QByteArray singleSteps = QString::fromLatin1(steps).arg(1).toLatin1(),
                          doubleSteps = QString::fromLatin1(steps).arg(2).toLatin1();
  return {
      {"single-line collapsibility",
       singleSteps.constData(),
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSXDXFZH>(QStringLiteral("单线法黄土湿陷"), 32944);
       },
       chosenPressure,
       "SX_SXYL",
       {QStringLiteral("150"), QStringLiteral("160"), QStringLiteral("170")},
       "update ShiXianSXQSYL set SXDS = 260 where GCSY = ? and SXYL = 100",
       collapseRefusal,
       "SXDS",
       260},
      {"double-line collapsibility",
       doubleSteps.constData(),
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
       },
       chosenPressure,
       "SX_SXYL",
       {QStringLiteral("150"), QStringLiteral("160"), QStringLiteral("170")},
       "update ShiXianSXQSYL set SXDS = 260 where GCSY = ? and SXYL = 100",
       collapseRefusal,
       "SXDS",
       260},
      {"swelling under load",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SJYL,YLPZL,SFBC,SFCY,CSGD) values (?,'ZK1','1',50,2.5,-1,-1,20);"
       "insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SJYL,YLPZL,SFBC,SFCY,CSGD) values (?,'ZK1','1',100,3.0,-1,-1,20)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955, QSize(1200, 760));
       },
       // The curve shaped at 100 kPa (the instrument, which moves the rows' deformations, is no summary value alone).
       [](QWidget* w, const QString& text) {
         CSwellCurve* curve = as<CDlgYHZPZL>(w)->Curve();
         if (!curve || curve->GetControlPointCount() < 2) return false;
         const float y = text.section(QLatin1Char(','), 1).toFloat();
         curve->MoveControlPoint(1, CFPoint(0.0f, y - curve->ControlPoints()[1].y, 0.0f));
         return as<CDlgYHZPZL>(w)->SaveSummary();
       },
       "PZ_YHZCtrlY",
       {QStringLiteral("2.5,3.1"), QStringLiteral("2.5,3.2"), QStringLiteral("2.5,3.3")},
       "update PengZhangTuYHZPZL set YLPZL = 4.0 where GCSY = ? and SJYL = 100",
       QStringLiteral(
           "试样ZK1-1:压力100kPa的有荷载膨胀率试验记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"),
       "YLPZL",
       4.0},
      {"shrinkage",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,SFCY,SFNH) values (?,'ZK1','1',1,100,120,-1,-1);"
       "insert into ShouSuoRec (GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,SFCY,SFNH) values (?,'ZK1','1',2,150,115,-1,-1)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSSSY>(QStringLiteral("收缩"), 32957, QSize(1200, 760));
       },
       [](QWidget* w, const QString& text) {
         as<CDlgSSSY>(w)->Edit(1278)->setText(text);
         return as<CDlgSSSY>(w)->SaveSummary();
       },
       "SS_HGGD",
       {QStringLiteral("2.00"), QStringLiteral("2.10"), QStringLiteral("2.20")},
       "update ShouSuoRec set SYZL = 110 where GCSY = ? and SYXH = 2",
       QStringLiteral("试样ZK1-1:第2条收缩试验记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"),
       "SYZL",
       110},
  };
}

// The case's rows alone in the tables of the curve pages.
void freshCurveRows(TwoProgramsCollapseTest& f, const CollapseCurveCase& c) {
  f.freshRows({"ShiXian", "ShiXianSXQSYL", "PengZhangTu", "PengZhangTuYHZPZL", "ShouSuoRec"}, c.setup);
}

}  // namespace

// Results read off a page's curve, stored after the other program changed a
// reading the curve stands on: refused naming the reading, the summary
// keeps what it held and the page shows the readings as stored; stored
// again on them, twice in a row, and after a rename here, they go in.
TEST_F(TwoProgramsCollapseTest, CurveResultsOnReadingsChangedElsewhereAreRefused) {
  for (const CollapseCurveCase& c : collapseCurveCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(freshCurveRows(*this, c));
    auto form = c.open(*this);
    ASSERT_TRUE(form);
    const QString summary = QString::fromLatin1(c.column).startsWith(QLatin1String("SX_"))
                                ? QStringLiteral("ShiXian")
                                : QStringLiteral("PengZhangTu");
    const auto stored = [&] {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ?").arg(QLatin1String(c.column), summary),
                               {project});
    };
    ASSERT_TRUE(c.store(form.get(), c.own[0]));
    ASSERT_TRUE(storedAs(stored(), c.own[0])) << stored().toString().toStdString();

    otherExecutes(QString::fromUtf8(c.theirs), {project});
    {
      ScriptedBoxes boxes;
      boxes.expect(c.refusal);
      EXPECT_FALSE(c.store(form.get(), c.own[1]));
      EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
    }
    EXPECT_TRUE(paneHas(c.refusal));
    EXPECT_TRUE(storedAs(stored(), c.own[0])) << "nothing of the refused results is stored";
    CDataGrid* g = dynamic_cast<CPEDAFormView*>(form.get())->m_pGrid;
    int shown = 0;
    for (int row = 0; row < g->RecordCount(); ++row)
      shown += FormTest::cell(g, row, c.readingColumn).toDouble() == c.theirReading;
    EXPECT_EQ(shown, 1) << "the grid shows the readings as stored";

    {
      ScriptedBoxes boxes;
      EXPECT_TRUE(c.store(form.get(), c.own[1]));
      EXPECT_TRUE(c.store(form.get(), c.own[2]));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(storedAs(stored(), c.own[2])) << stored().toString().toStdString();

    // Renamed here: the readings moved with the specimen are this
    // program's own, and the results go on under the new number.
    renameHere(form.get(), QStringLiteral("1"), QStringLiteral("1E"));
    {
      ScriptedBoxes boxes;
      EXPECT_TRUE(c.store(form.get(), c.own[1]));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(storedAs(stored(), c.own[1])) << stored().toString().toStdString();
    EXPECT_EQ(
        valueAfterRestart(QStringLiteral("select SYBH from %1 where GCSY = ?").arg(summary), {project}).toString(),
        QStringLiteral("1E"));
    form.reset();
    renameHere(nullptr, QStringLiteral("1E"), QStringLiteral("1"));
    pane.clear();
  }
}

// Each page's refusal of those results comes up once the store's
// transaction has ended, whether the page stored before or not: the other
// program's write while the box is up goes in at once, and the page stores
// again afterwards.
TEST_F(TwoProgramsCollapseTest, ACurveRefusalHoldsNoLockWhileItsBoxIsUp) {
  for (const CollapseCurveCase& c : collapseCurveCases()) {
    for (const bool storedBefore : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (storedBefore ? ", stored before" : ", never stored"));
      ASSERT_NO_FATAL_FAILURE(freshCurveRows(*this, c));
      auto form = c.open(*this);
      ASSERT_TRUE(form);
      if (storedBefore) ASSERT_TRUE(c.store(form.get(), c.own[0]));
      otherExecutes(QString::fromUtf8(c.theirs), {project});
      QString otherWrite = QStringLiteral("box never shown");
      {
        ScriptedBoxes boxes;
        boxes.expect(c.refusal, IDOK, [&] { otherWrite = otherWriteNow(); });
        EXPECT_FALSE(c.store(form.get(), c.own[1]));
        EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
      }
      EXPECT_EQ(otherWrite.toStdString(), "") << "the other program's write waited for the refused store's lock";
      {
        ScriptedBoxes none;
        EXPECT_TRUE(c.store(form.get(), c.own[2]));
      }
      form.reset();
      pane.clear();
    }
  }
}

// The single-line form lays a new specimen's steps out for typing without
// storing them: a step the other program stored meanwhile is its own, and
// stays when this form is closed untouched; nothing else is stored.
TEST_F(TwoProgramsCollapseTest, AStepTheOtherStoredStaysWhenTheLaidOutOnesAreLeft) {
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project}));
  auto form = openForm<CDlgSXDXFZH>(QStringLiteral("单线法黄土湿陷"), 32944);
  ASSERT_GT(form->m_pGrid->RecordCount(), 1);
  EXPECT_EQ(count(QStringLiteral("ShiXianSXQSYL")), 0);
  otherExecutes(QStringLiteral("insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL) values (?,'ZK1','1',1,-1,19.5,?)"),
                {project, cell(form->m_pGrid, 0, "SXYL")});
  form.reset();
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ?"), {project}).toInt(),
            1);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select CSGD from ShiXianSXQSYL where GCSY = ?"), {project}).toDouble(),
            19.5);
}

// The double-line steps of a series are laid out for typing, not stored:
// this copy opens the form, the other copy (its own grid on the specimen's
// steps, laying them out as the form does when it finds none) types into
// one of them, and this copy closes untouched: the other's reading is
// stored and stays, with its series. A reading typed here afterwards into
// the step of the same pressure goes onto the other's row, never beside it.
TEST_F(TwoProgramsCollapseTest, StepsLaidOutAreShownNotStoredSoTheOthersReadingStays) {
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project}));
  const QString stepsSql = QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ? and SYLX = 2");
  auto form = openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
  CDataGrid* g = form->m_pGrid;
  ASSERT_GT(g->RecordCount(), 2);
  const int series = g->RecordCount();
  EXPECT_EQ(valueAfterRestart(stepsSql, {project}).toInt(), 0) << "opening stores nothing";
  const double pressure = cell(g, 1, "SXYL").toDouble();

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  CADORecordset theirs(&other);
  ASSERT_TRUE(theirs.Open(QStringLiteral("select * from ShiXianSXQSYL where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' "
                                         "and SYLX = 2 order by SXYL"),
                          {project}, QStringLiteral("ShiXianSXQSYL")));
  if (theirs.GetRecordCount() == 0) {
    theirs.SetShownRowsStoredTogether(true);
    for (int r = 0; r < series; ++r)
      ASSERT_TRUE(theirs.AppendShownRow({{QStringLiteral("GCSY"), project}, {QStringLiteral("SYLX"), 2},
                                         {QStringLiteral("SX_SFCY"), -1}, {QStringLiteral("CSGD"), 20.0},
                                         {QStringLiteral("SXYL"), cell(g, r, "SXYL")}, {QStringLiteral("ZKBH"), QStringLiteral("ZK1")},
                                         {QStringLiteral("SYBH"), QStringLiteral("1")}},
                                        {QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH"),
                                         QStringLiteral("SYLX"), QStringLiteral("SXYL")}));
  }
  ASSERT_EQ(theirs.GetRecordCount(), series);
  theirs.SetAbsolutePosition(1);
  ASSERT_DOUBLE_EQ(theirs.GetDouble(QStringLiteral("SXYL")), pressure);
  ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("SYDS"), 70));
  form.reset();
  ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();
  theirs.Close();
  other.Close();
  EXPECT_EQ(valueAfterRestart(stepsSql, {project}).toInt(), series);
  EXPECT_DOUBLE_EQ(
      valueAfterRestart(QStringLiteral("select SYDS from ShiXianSXQSYL where GCSY = ? and SYLX = 2 and SXYL = ?"), {project, pressure})
          .toDouble(),
      70.0);

  // This copy, opened again, shows the stored series; its reading goes onto the other's step.
  form = openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
  g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), series);
  ASSERT_TRUE(type(g, 1, QStringLiteral("SXDS"), QStringLiteral("260")));
  form.reset();
  EXPECT_EQ(valueAfterRestart(stepsSql, {project}).toInt(), series);
  for (const auto& [column, expected] : {std::pair{"SYDS", 70.0}, {"SXDS", 260.0}})
    EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select %1 from ShiXianSXQSYL where GCSY = ? and SYLX = 2 and SXYL = ?")
                                           .arg(QLatin1String(column)),
                                       {project, pressure})
                         .toDouble(),
                     expected)
        << column;
}

// Both copies show the series laid out, neither stored: each types into the
// step of the same pressure, and the second reading goes onto the step the
// first stored, not beside it.
TEST_F(TwoProgramsCollapseTest, TwoCopiesTypingIntoTheSameLaidOutStepStoreOneStep) {
  ASSERT_TRUE(exec(QStringLiteral("insert into ShiXian (GCSY,ZKBH,SYBH) values (?,'ZK1','1')"), {project}));
  auto form = openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
  CDataGrid* g = form->m_pGrid;
  ASSERT_GT(g->RecordCount(), 2);
  const int series = g->RecordCount();
  const double pressure = cell(g, 1, "SXYL").toDouble();
  otherExecutes(QStringLiteral("insert into ShiXianSXQSYL (GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS) values (?,'ZK1','1',2,-1,20,?,70)"),
                {project, pressure});
  ASSERT_TRUE(type(g, 1, QStringLiteral("SXDS"), QStringLiteral("260")));
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ? and SYLX = 2 and SXYL = ?"),
                              {project, pressure})
                .toInt(),
            1);
  EXPECT_EQ(valueAfterRestart(QStringLiteral("select count(*) from ShiXianSXQSYL where GCSY = ? and SYLX = 2"), {project}).toInt(),
            series);
  for (const auto& [column, expected] : {std::pair{"SYDS", 70.0}, {"SXDS", 260.0}})
    EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select %1 from ShiXianSXQSYL where GCSY = ? and SYLX = 2 and SXYL = ?")
                                           .arg(QLatin1String(column)),
                                       {project, pressure})
                         .toDouble(),
                     expected)
        << column;
}

// The free-swell form lays out a first determination for each flagged
// specimen without one, shown and not stored: the other copy (its own grid
// laying the row out as the form does) types into it while this copy shows
// its own, and this copy closing untouched leaves the other's reading.
TEST_F(TwoProgramsCollapseTest, AFirstDeterminationLaidOutIsShownNotStoredSoTheOthersReadingStays) {
  const QString rowsSql = QStringLiteral("select count(*) from PengZhangTuZYPZL where GCSY = ?");
  auto form = openForm<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
  CDataGrid* g = form->m_pGrid;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_EQ(cell(g, 0, "SYBH").toString(), QStringLiteral("1"));
  EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 0) << "opening stores nothing";

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath()));
  CADORecordset theirs(&other);
  ASSERT_TRUE(theirs.Open(QStringLiteral("select * from PengZhangTuZYPZL where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"), {project},
                          QStringLiteral("PengZhangTuZYPZL")));
  if (theirs.GetRecordCount() == 0)
    ASSERT_TRUE(theirs.AppendShownRow({{QStringLiteral("GCSY"), project}, {QStringLiteral("ZKBH"), QStringLiteral("ZK1")},
                                       {QStringLiteral("SYBH"), QStringLiteral("1")}, {QStringLiteral("SFCY"), -1},
                                       {QStringLiteral("SYXH"), 1}},
                                      {QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")}));
  ASSERT_EQ(theirs.GetRecordCount(), 1);
  theirs.MoveFirst();
  ASSERT_TRUE(theirs.SetFieldValue(QStringLiteral("CSTJ"), 10));
  form.reset();
  ASSERT_TRUE(theirs.Update()) << theirs.GetLastError().toStdString();
  theirs.Close();
  other.Close();
  EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 1);
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select CSTJ from PengZhangTuZYPZL where GCSY = ?"), {project}).toDouble(), 10.0);

  // Typed here into the row laid out while the other stored it: onto the other's row.
  exec(QStringLiteral("delete from PengZhangTuZYPZL where GCSY = ?"), {project});
  form = openForm<CDlgZYPZL>(QStringLiteral("自由膨胀率"), 32951);
  g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  otherExecutes(QStringLiteral("insert into PengZhangTuZYPZL (GCSY,ZKBH,SYBH,SYXH,SFCY,CSTJ) values (?,'ZK1','1',1,-1,10)"), {project});
  ASSERT_TRUE(type(g, 0, QStringLiteral("PZTJ"), QStringLiteral("13")));
  form.reset();
  EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 1);
  EXPECT_DOUBLE_EQ(valueAfterRestart(QStringLiteral("select PZTJ from PengZhangTuZYPZL where GCSY = ?"), {project}).toDouble(), 13.0);
}
