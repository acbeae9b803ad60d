// Two copies of the program on one project database, through the physical
// test forms: the header of a one-specimen form takes only what its user
// changed, onto the summary row as the form read it; a result computed
// from determinations matches the determinations stored with it, however
// another program changed them just before; and a change a trigger made of
// the form's own write is the form's own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "peda/core/FormHost.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/limits/CDlgJXHSLCT.h"
#include "peda/forms/physical/CDlgBZ.h"
#include "peda/forms/physical/CDlgHSL.h"
#include "peda/forms/physical/CDlgHSLCJT.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/forms/physical/CDlgMD.h"
#include "peda/project/QuickEntry.h"
#include "platform/ado/ADODataBase.h"
#include "support/ScriptedBoxes.h"

using namespace twoprograms;

namespace {

// ZK1-1 also takes moisture, specific gravity, the limits and the fine
// moisture; the other program's connection can hold a write open.
class TwoProgramsPhysicalTest : public TwoProgramsFormsTest {
 protected:
  void SetUp() override {
    TwoProgramsFormsTest::SetUp();
    ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SY_HSL = -1, SY_BZ = -1, SY_JXHSL = -1, SY_HSLCJT = -1 "
                                    "where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                     {project}));
  }
  void TearDown() override {
    theApp().m_dbProject.SetBusyListener(nullptr);
    TwoProgramsFormsTest::TearDown();
  }

 public:
  // Runs `sql` (statements split by ';', '?' the project) here.
  void setUpRows(const QByteArray& sql) {
    for (const QString& s : QString::fromUtf8(sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(s, QVariantList(s.count(QLatin1Char('?')), project)));
  }
  QVariant stored(const QString& sql) { return valueAfterRestart(sql, {project}); }
};

// A one-specimen form of a test: its summary table, the prefix of its
// date and staff columns, and a determination of ZK1-1 with a result.
struct ClassicCase {
  const char* name;
  const char* summary;
  const char* prefix;
  QByteArray rows;
  std::function<std::unique_ptr<CClassicTestForm>(TwoProgramsPhysicalTest&)> open;
  const char* recordTable;
  QPair<const char*, double> reading;  // a reading of the determination the user may type
};

std::vector<ClassicCase> classicCases() {
  using F = TwoProgramsPhysicalTest;
  return {
      {"moisture",
       "HanShuiLv",
       "HSL_",
       "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SYXH,HSL_SFCY,HSL_HG_HSLREC) values (?,'ZK1','1',1,-1,25)",
       [](F& f) -> std::unique_ptr<CClassicTestForm> {
         return f.openForm<CDlgHSL>(QStringLiteral("含水率【烘干法】"), 32790);
       },
       "HanShuiLvHGRec",
       {"HSL_HG_HZST", 45.2}},
      {"ring density",
       "MiDu",
       "MD_",
       "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY,MD_HD_SMD) values (?,'ZK1','1',1,-1,1.90)",
       [](F& f) -> std::unique_ptr<CClassicTestForm> {
         return f.openForm<CDlgMD>(QStringLiteral("密度【环刀法】"), 32794);
       },
       "MiDuHDRec",
       {"MD_HD_SYTJ", 60}},
      {"specific gravity",
       "BiZhong",
       "BZ_",
       "insert into BiZhongBZPRec (GCSY,ZKBH,SYBH,SYXH,BZ_BZP_SFCY,BZ_BZP_BZREC) values (?,'ZK1','1',1,-1,2.70)",
       [](F& f) -> std::unique_ptr<CClassicTestForm> {
         return f.openForm<CDlgBZ>(QStringLiteral("比重【比重瓶法】"), 32795);
       },
       "BiZhongBZPRec",
       {nullptr, 0}},
      {"plastic limit by thread",
       "JieXianHanShuiLv",
       "JXHS_",
       "insert into JieXianCTRec (GCSY,ZKBH,SYBH,SYXH,CT_SYCY,CT_HSL) values (?,'ZK1','1',1,-1,19.09)",
       [](F& f) -> std::unique_ptr<CClassicTestForm> {
         return f.openForm<CDlgJXHSLCT>(QStringLiteral("界限含水率【搓条法】"), 32806);
       },
       "JieXianCTRec",
       {nullptr, 0}},
  };
}

}  // namespace

// The header of a one-specimen form (date and staff) goes onto the summary
// row as the form read it: after the form's own write, the other program
// stores a tester; the form's next save, still showing the old tester, is
// refused naming it, and the form shows the row as stored. Saved again,
// twice, the form's calculator is stored and the other's tester stays.
TEST_F(TwoProgramsPhysicalTest, AClassicHeaderIsWrittenOntoTheSummaryRowAsRead) {
  for (const ClassicCase& c : classicCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(QByteArray("insert into ") + c.summary + " (GCSY,ZKBH,SYBH) values (?,'ZK1','1');" + c.rows);
    auto form = c.open(*this);
    ASSERT_TRUE(form->HasSpecimen());
    const auto column = [&](const char* suffix) {
      return stored(QStringLiteral("select %1%2 from %3 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                        .arg(QLatin1String(c.prefix), QLatin1String(suffix), QLatin1String(c.summary)))
          .toString();
    };
    QComboBox* tester = comboOf(form.get(), "combo1146");
    QComboBox* calculator = comboOf(form.get(), "combo1147");

    calculator->setEditText(QStringLiteral("王工"));
    ASSERT_TRUE(form->SaveSummary());
    ASSERT_EQ(column("JSFZR"), QStringLiteral("王工"));

    otherExecutes(QStringLiteral("update %1 set %2SYFZR = '李明' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                      .arg(QLatin1String(c.summary), QLatin1String(c.prefix)),
                  {project});
    const QString refusal = headerRefusal(QStringLiteral("试验者"));
    {
      ScriptedBoxes boxes;
      boxes.expect(refusal);
      calculator->setEditText(QStringLiteral("张工"));
      EXPECT_FALSE(form->SaveSummary());
      EXPECT_EQ(boxes.shown(), QStringList{refusal});
    }
    EXPECT_TRUE(paneHas(refusal));
    EXPECT_EQ(column("SYFZR"), QStringLiteral("李明")) << "what the other stored stays";
    EXPECT_EQ(column("JSFZR"), QStringLiteral("王工")) << "nothing of the stale screen is stored";
    EXPECT_EQ(tester->currentText(), QStringLiteral("李明")) << "the form shows the row as stored";
    EXPECT_EQ(calculator->currentText(), QStringLiteral("王工"));

    {
      ScriptedBoxes boxes;
      calculator->setEditText(QStringLiteral("张工"));
      EXPECT_TRUE(form->SaveSummary());
      calculator->setEditText(QStringLiteral("赵工"));
      EXPECT_TRUE(form->SaveSummary());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(column("JSFZR"), QStringLiteral("赵工"));
    EXPECT_EQ(column("SYFZR"), QStringLiteral("李明"));
    form.reset();
    OutputMessage(QString());
    pane.clear();
  }
}

// The summary row the form showed is deleted by the other program (the
// test unticked there): the form's save is refused with that cause, makes
// no row again behind the user's back.
// The refusal of that deletion comes up once the form's transaction has
// ended: while the user reads it, the other program's next write goes in.
TEST_F(TwoProgramsPhysicalTest, AFineMoistureDeletionRefusedHoldsNoLockWhileItsBoxIsUp) {
  setUpRows("insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,XZSHSL) values (?,'ZK1','1',5)");
  auto form = openForm<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  otherExecutes(QStringLiteral("update HanShuiLvCJTRec set TRHSL = 21 where GCSY = ?"), {project});
  QString otherWrite = QStringLiteral("box never shown");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
    boxes.expect(QStringLiteral("已被其它程序修改"), IDOK, [&] { otherWrite = otherWriteNow(); });
    g->SelectRow(g->RowBookmark(0));
    form->DeleteRows();
    QApplication::processEvents();
  }
  EXPECT_EQ(otherWrite.toStdString(), "");
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select TRHSL from HanShuiLvCJTRec where GCSY = ?")).toDouble(), 21.0);
}

TEST_F(TwoProgramsPhysicalTest, AClassicSaveOntoASummaryRowGoneElsewhereIsRefused) {
  const ClassicCase c = classicCases().front();
  setUpRows(QByteArray("insert into ") + c.summary + " (GCSY,ZKBH,SYBH,HSL_SYFZR) values (?,'ZK1','1','李明');" +
            c.rows);
  auto form = c.open(*this);
  ASSERT_EQ(comboOf(form.get(), "combo1146")->currentText(), QStringLiteral("李明"));
  otherExecutes(QStringLiteral("delete from HanShuiLv where GCSY = ?"), {project});
  const QString refusal = QStringLiteral(
      "试样ZK1-1:【含水率 - 汇总表】中已没有本试样的行(试样已被改名或删除,或试验已被取消),"
      "本次操作没有写入数据库,将重新读取数据!");
  {
    ScriptedBoxes boxes;
    boxes.expect(refusal);
    comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("王工"));
    EXPECT_FALSE(form->SaveSummary());
    EXPECT_EQ(boxes.shown(), QStringList{refusal});
  }
  EXPECT_TRUE(paneHas(refusal));
  EXPECT_EQ(count(QStringLiteral("HanShuiLv")), 0) << "no row is made again behind the user's back";
}

namespace {
// A result computed from stored rows without the user's hand: the rows, the
// form (none: the computation runs on the connection alone), what runs the
// computation, the other program's change of one of the rows, and the
// values stored afterwards (each a query and what the stored rows give).
struct ResultCase {
  const char* name;
  QByteArray rows;
  std::function<std::unique_ptr<QWidget>(TwoProgramsPhysicalTest&)> open;
  std::function<void(QWidget*)> compute;
  const char* theirs;
  QList<QPair<const char*, double>> after;
  const char* here = nullptr;  // what this program changes first, once the form is open
};

std::vector<ResultCase> resultCases() {
  using F = TwoProgramsPhysicalTest;
  const QByteArray moisture =
      "insert into HanShuiLv (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
      "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SYXH,HSL_SFCY,HSL_HG_HSLREC) values "
      "(?,'ZK1','1',1,-1,25),(?,'ZK1','1',2,-1,25.2)";
  const char* moistureChange = "update HanShuiLvHGRec set HSL_HG_HSLREC = 30 where GCSY = ? and SYXH = 2";
  const QList<QPair<const char*, double>> moistureAfter{
      {"select HSL_HSLV from HanShuiLv where GCSY = ?", 27.5},
      {"select HSL_HG_PJZ from HanShuiLvHGRec where GCSY = ? and SYXH = 1", 27.5}};
  return {
      {"moisture, one specimen at a time", moisture,
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgHSL>(QStringLiteral("含水率【烘干法】"), 32790); },
       [](QWidget* w) { as<CDlgHSL>(w)->OnCalculate(); }, moistureChange, moistureAfter},
      {"moisture, all specimens in one grid", moisture,
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgHSLNew>(QStringLiteral("含水率【烘干法】"), 32983);
       },
       [](QWidget* w) { as<CDlgHSLNew>(w)->OnCalculate(); }, moistureChange, moistureAfter},
      {"ring density, one specimen at a time",
       "insert into MiDu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY,MD_HD_SMD) values "
       "(?,'ZK1','1',1,-1,1.90),(?,'ZK1','1',2,-1,1.92)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgMD>(QStringLiteral("密度【环刀法】"), 32794); },
       [](QWidget* w) { as<CDlgMD>(w)->OnCalculate(); },
       "update MiDuHDRec set MD_HD_SMD = 2.00 where GCSY = ? and SYXH = 2",
       {{"select MD_MDV from MiDu where GCSY = ?", 1.95},
        {"select MD_HD_PJZ from MiDuHDRec where GCSY = ? and SYXH = 1", 1.95}}},
      // The ring took the moisture result 20; the result stored as 25 takes
      // the ring's moisture and dry density with it, from the wet density
      // stored by then.
      {"ring density rows taking a new moisture result",
       "insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','1',20);"
       "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY,MD_HD_SMD,MD_HD_SYHSL,MD_HD_GMD,MD_HD_SYHSLQZ) values "
       "(?,'ZK1','1',1,-1,2.00,20,1.67,-1)",
       nullptr,
       [](QWidget*) {
         EXPECT_TRUE(theApp().m_dbProject.Execute(QStringLiteral("update HanShuiLv set HSL_HSLV = 25 where GCSY = ?"),
                                                  {formHost().Project().id}));
       },
       "update MiDuHDRec set MD_HD_SMD = 2.10 where GCSY = ?",
       {{"select MD_HD_SYHSL from MiDuHDRec where GCSY = ?", 25.0},
        {"select MD_HD_GMD from MiDuHDRec where GCSY = ?", 1.68}}},
      {"fine moisture fetched from the moisture summary",
       "insert into HanShuiLv (GCSY,ZKBH,SYBH,HSL_HSLV) values (?,'ZK1','1',20);"
       "insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,XZSHSL) values (?,'ZK1','1',5)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941); },
       [](QWidget* w) {
         ScriptedBoxes boxes;
         boxes.expect(QStringLiteral("将覆盖本表中对应的数据"), IDYES);
         as<CDlgHSLCJT>(w)->OnReadRelatedData();
       },
       "update HanShuiLv set HSL_HSLV = 22.5 where GCSY = ?",
       {{"select TRHSL from HanShuiLvCJTRec where GCSY = ?", 22.5}}},
      {"quick entry's plasticity index",
       "insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH,JXHS_YXZ,JXHS_SXZ) values (?,'ZK1','1',36,18)",
       nullptr,
       [](QWidget*) { EXPECT_TRUE(quickentry::Calculate(theApp().m_dbProject, formHost().Project().id, {})); },
       "update JieXianHanShuiLv set JXHS_YXZ = 40 where GCSY = ?",
       {{"select JXHS_SXZS from JieXianHanShuiLv where GCSY = ?", 22.0}}},
  };
}
}  // namespace

// The other program changes a determination just before this program
// stores a result computed from the determinations: what is stored is
// what the determinations stored with it give, never what they gave a
// moment before.
TEST_F(TwoProgramsPhysicalTest, AResultMatchesTheRowsStoredWithIt) {
  for (const ResultCase& c : resultCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(c.rows);
    std::unique_ptr<QWidget> form = c.open ? c.open(*this) : nullptr;
    if (c.here) ASSERT_TRUE(exec(QString::fromLatin1(c.here), {project}));
    EXPECT_TRUE(otherWritesJustBefore(QString::fromLatin1(c.theirs), [&] { c.compute(form.get()); }));
    for (const auto& [sql, expected] : c.after)
      EXPECT_NEAR(stored(QString::fromLatin1(sql)).toDouble(), expected, 1e-9) << sql;
    form.reset();
    for (const char* table :
         {"HanShuiLvHGRec", "HanShuiLv", "MiDuHDRec", "MiDu", "HanShuiLvCJTRec", "JieXianHanShuiLv"})
      ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project}));
    pane.clear();
  }
}

// A write of the form that a trigger completes (the row versions its own
// calculation raises on the rows it holds, the rows a rename here moves
// with the specimen) is the form's own: its next edits of the same rows,
// a determination and the header, are stored without a refusal; a change
// of the other program after them is still refused.
TEST_F(TwoProgramsPhysicalTest, AChangeATriggerMadeOfTheFormsOwnWriteIsItsOwn) {
  const std::vector<ClassicCase> forms = classicCases();
  struct Completed {
    const char* name;
    std::function<void(TwoProgramsPhysicalTest&, CClassicTestForm*)> write;
    const char* specimen;  // where the rows are afterwards
  };
  const Completed writes[] = {
      {"its calculation", [](TwoProgramsPhysicalTest&, CClassicTestForm* f) { f->OnCalculate(); }, "1"},
      {"a rename here", [](TwoProgramsPhysicalTest& t, CClassicTestForm* f) { t.renameHere(f); }, "1E"},
  };
  for (const ClassicCase& c : {forms[0], forms[1]}) {
    for (const Completed& w : writes) {
      SCOPED_TRACE(std::string(c.name) + ", " + w.name);
      setUpRows(QByteArray("insert into ") + c.summary + " (GCSY,ZKBH,SYBH) values (?,'ZK1','1');" + c.rows);
      auto form = c.open(*this);
      CDataGrid* g = form->m_pGrid;
      ASSERT_EQ(g->RecordCount(), 1);
      comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("王工"));
      ASSERT_TRUE(form->SaveSummary());
      w.write(*this, form.get());
      const QString where =
          QStringLiteral(" where GCSY = ? and ZKBH = 'ZK1' and SYBH = '%1'").arg(QLatin1String(w.specimen));
      const auto column = [&](const char* suffix) {
        return stored(QStringLiteral("select %1%2 from %3")
                          .arg(QLatin1String(c.prefix), QLatin1String(suffix), QLatin1String(c.summary)) +
                      where)
            .toString();
      };
      {
        ScriptedBoxes boxes;
        // A reading of the determination, then the header, twice.
        ASSERT_TRUE(type(g, 0, QLatin1String(c.reading.first), QString::number(c.reading.second)));
        EXPECT_TRUE(g->Update());
        comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("张工"));
        EXPECT_TRUE(form->SaveSummary());
        comboOf(form.get(), "combo1149")->setEditText(QStringLiteral("赵工"));
        EXPECT_TRUE(form->SaveSummary());
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
      }
      EXPECT_DOUBLE_EQ(
          stored(QStringLiteral("select %1 from %2").arg(QLatin1String(c.reading.first), QLatin1String(c.recordTable)) +
                 where)
              .toDouble(),
          c.reading.second);
      EXPECT_EQ(column("JSFZR"), QStringLiteral("张工"));
      EXPECT_EQ(column("XHFZR"), QStringLiteral("赵工"));

      otherExecutes(
          QStringLiteral("update %1 set %2SYFZR = '李明'").arg(QLatin1String(c.summary), QLatin1String(c.prefix)) +
              where,
          {project});
      {
        ScriptedBoxes boxes;
        boxes.expect(headerRefusal(QStringLiteral("试验者"))
                         .replace(QStringLiteral("ZK1-1"), QStringLiteral("ZK1-") + QLatin1String(w.specimen)));
        comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("钱工"));
        EXPECT_FALSE(form->SaveSummary());
      }
      EXPECT_EQ(column("JSFZR"), QStringLiteral("张工"));
      form.reset();
      OutputMessage(QString());
      pane.clear();
      CADODataBase& db = theApp().m_dbProject;
      ASSERT_TRUE(db.Execute(
          QStringLiteral("update ShiYang set SYBH = '1' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1E'"), {project}));
      ASSERT_TRUE(specimen::MoveTestRows(db, project, {QStringLiteral("ZK1"), QStringLiteral("1E")},
                                         {QStringLiteral("ZK1"), QStringLiteral("1")}));
      for (const char* table : {c.summary, c.recordTable})
        ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project}));
    }
  }
}

// A form that gives every specimen of its test its first rows when it
// opens (fine moisture, the moisture grid of all specimens): the other
// program makes the row of ZK1-1 just before; the form shows that row as
// the other made it, makes no second one, and still makes those of ZK1-2.
TEST_F(TwoProgramsPhysicalTest, AFormMakesAtOpeningOnlyTheRowsNobodyMadeMeanwhile) {
  struct Case {
    const char* name;
    const char* table;
    const char* theirs;  // the other's row of ZK1-1
    std::function<std::unique_ptr<QWidget>(TwoProgramsPhysicalTest&)> open;
    const char* column;  // what the other stored in it, and the value
    double value;
    int made;  // rows the form makes for ZK1-2
  };
  using F = TwoProgramsPhysicalTest;
  const Case cases[] = {
      {"fine moisture", "HanShuiLvCJTRec", "insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,XZSHSL) values (?,'ZK1','1',6)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941); },
       "XZSHSL", 6.0, 1},
      {"moisture, all specimens in one grid", "HanShuiLvHGRec",
       "insert into HanShuiLvHGRec (GCSY,ZKBH,SYBH,SYXH,HSL_SFCY,HSL_HG_HZST) values (?,'ZK1','1',1,-1,45)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgHSLNew>(QStringLiteral("含水率【烘干法】"), 32983);
       },
       "HSL_HG_HZST", 45.0, 2},
  };
  setUpRows("insert into ShiYang (GCSY,ZKBH,SYBH,SNBH,SY_HSLCJT,SY_HSL) values (?,'ZK1','2','ZK1-2',-1,-1)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> form;
    EXPECT_TRUE(otherWritesJustBefore(QString::fromLatin1(c.theirs), [&] { form = c.open(*this); }));
    CDataGrid* g = dynamic_cast<CPEDAFormView*>(form.get())->m_pGrid;
    ASSERT_EQ(g->RecordCount(), 1 + c.made);
    EXPECT_EQ(count(QLatin1String(c.table), QStringLiteral("SYBH = '1'")), 1);
    EXPECT_EQ(count(QLatin1String(c.table), QStringLiteral("SYBH = '2'")), c.made);
    int theirs = 0;
    while (theirs < g->RecordCount() && cell(g, theirs, "SYBH").toString() != QLatin1String("1")) ++theirs;
    ASSERT_LT(theirs, g->RecordCount());
    EXPECT_DOUBLE_EQ(cell(g, theirs, c.column).toDouble(), c.value) << "the form shows the row the other made";
    EXPECT_FALSE(paneHas(QStringLiteral("数据写入失败")));
    form.reset();
    ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(c.table)), {project}));
    pane.clear();
  }
}

// A fine moisture row goes as the form read it: one the other program
// changed since is refused, named and read again, and its specimen keeps
// the test; deleted again as shown now, it goes.
TEST_F(TwoProgramsPhysicalTest, AFineMoistureRowChangedElsewhereIsNotDeleted) {
  setUpRows("insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,XZSHSL) values (?,'ZK1','1',5)");
  auto form = openForm<CDlgHSLCJT>(QStringLiteral("细粒土含水率"), 32941);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  otherExecutes(QStringLiteral("update HanShuiLvCJTRec set TRHSL = 21 where GCSY = ?"), {project});
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
    boxes.expect(QStringLiteral("已被其它程序修改"));
    g->SelectRow(g->RowBookmark(0));
    form->DeleteRows();
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].startsWith(QStringLiteral("试样ZK1-1:"))) << boxes.shown()[1].toStdString();
  }
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select TRHSL from HanShuiLvCJTRec where GCSY = ?")).toDouble(), 21.0);
  EXPECT_EQ(count(QStringLiteral("ShiYang"), QStringLiteral("SY_HSLCJT <> 0")), 1);
  ASSERT_EQ(g->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(cell(g, 0, "TRHSL").toDouble(), 21.0) << "the form shows the row as stored";

  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("您确定要删除选中的所有数据吗?"), IDOK);
    g->SelectRow(g->RowBookmark(0));
    form->DeleteRows();
    EXPECT_EQ(boxes.shown().size(), 1);
  }
  EXPECT_EQ(count(QStringLiteral("HanShuiLvCJTRec")), 0);
  EXPECT_EQ(count(QStringLiteral("ShiYang"), QStringLiteral("SY_HSLCJT <> 0")), 0);
}

// Another copy of the program holds the write lock longer than a save ever
// waited for it (it reads a large file in): a reading stored meanwhile waits,
// with the wait shown at the foot of the window (a line, not a box), and goes
// in once the other commits. No box comes, and what the technician types
// during the wait goes into the grid.
TEST_F(TwoProgramsPhysicalTest, ASaveWaitsForAnotherProgramsLongWriteAndTheKeysTypedMeanwhileGoToTheGrid) {
  const ClassicCase c = classicCases()[0];
  setUpRows(QByteArray("insert into ") + c.summary + " (GCSY,ZKBH,SYBH) values (?,'ZK1','1');" + c.rows);
  auto form = c.open(*this);
  CDataGrid* g = form->m_pGrid;
  ASSERT_EQ(g->RecordCount(), 1);
  focusCell(form.get(), g, 0, QLatin1String(c.reading.first));

  CADODataBase other;
  ASSERT_TRUE(other.Open(theApp().m_dbProject.GetPath())) << other.GetLastError().toStdString();
  other.SetBusyTimeout(60'000);
  ASSERT_TRUE(other.Execute(QStringLiteral("BEGIN IMMEDIATE")));
  ASSERT_TRUE(other.Execute(QStringLiteral("update ShiYang set SYSD = 2.5 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"),
                            {project}));
  // The other program commits only once the save has waited longer than the
  // five seconds a save used to wait before it was refused, by the save's own
  // count of its wait; the keys go out while it waits. Nothing here rests on
  // how fast the machine gets the save to its wait.
  QStringList shown;
  std::mutex mutex;
  std::condition_variable waitedLongEnough;
  bool longEnough = false;
  QElapsedTimer waiting;
  theApp().m_dbProject.SetBusyListener([&] {
    const auto* notice = form->findChild<QLabel*>(QStringLiteral("lockWaitNotice"));
    if (notice && notice->isVisible() && !shown.contains(notice->text())) shown << notice->text();
    if (!waiting.isValid()) {
      waiting.start();
      // Typed while the save waits: it reaches the program once the save is done.
      QMetaObject::invokeMethod(qApp, [] { keys(QStringLiteral("12")); }, Qt::QueuedConnection);
    }
    if (waiting.elapsed() > 5500) {
      std::lock_guard<std::mutex> lock(mutex);
      longEnough = true;
      waitedLongEnough.notify_all();
    }
  });
  bool committed = false;
  std::thread otherProgram([&] {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // A save that never comes to wait fails the test below, not the run.
      waitedLongEnough.wait_for(lock, std::chrono::minutes(2), [&] { return longEnough; });
    }
    committed = other.Execute(QStringLiteral("COMMIT"));
  });
  {
    ScriptedBoxes boxes;
    ASSERT_TRUE(type(g, 0, QLatin1String(c.reading.first), QString::number(c.reading.second)));
    EXPECT_TRUE(g->Update());
    otherProgram.join();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
  }
  theApp().m_dbProject.SetBusyListener(nullptr);
  EXPECT_TRUE(committed) << other.GetLastError().toStdString();
  EXPECT_DOUBLE_EQ(
      stored(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                 .arg(QLatin1String(c.reading.first), QLatin1String(c.recordTable)))
          .toDouble(),
      c.reading.second);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("select SYSD from ShiYang where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'"))
                       .toDouble(),
                   2.5);
  ASSERT_FALSE(shown.isEmpty()) << "the wait was not shown";
  EXPECT_TRUE(shown.first().startsWith(QStringLiteral("等待其它程序写入数据库…"))) << shown.first().toStdString();
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lockWaitNotice")), nullptr) << "the wait is over";
  EXPECT_TRUE(g->IsEditActive());
  EXPECT_EQ(g->EditText(), QStringLiteral("12"));
  press(Qt::Key_Escape);  // the technician takes the keys back
}
