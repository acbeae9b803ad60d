// Two copies of the program on one project database, through the strength
// and limit forms: results computed from stored readings (averages, means,
// dry densities, limits, a summary) are stored with the readings they come
// from, never with readings another program changed in between; a stored
// curve another program laid for the present readings is never cleared as
// stale; a curve page whose readings changed since it read them stores
// nothing, says so and reads them again, and its own stores after that pass.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/limits/CDlgJXHSLCT.h"
#include "peda/forms/limits/CDlgJXHSLDS.h"
#include "peda/forms/limits/CDsqxPage.h"
#include "peda/forms/limits/CLhqxPage.h"
#include "peda/forms/limits/LimitsCalc.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/forms/strength/CDlgDZKY.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/UnconfinedCalc.h"
#include "platform/ado/ADODataBase.h"
#include "support/ScriptedBoxes.h"

using namespace twoprograms;

// ZK1-1 also takes the limits and the rock strength.
class TwoProgramsStrengthTest : public TwoProgramsFormsTest {
 protected:
  void SetUp() override {
    TwoProgramsFormsTest::SetUp();
    ASSERT_TRUE(exec(QStringLiteral("update ShiYang set SY_JXHSL = -1, SY_DZKY = -1 where GCSY = ?"), {project}));
  }

 public:
  // Runs statements separated by ';', each '?' the project.
  void setUpRows(const char* statements) {
    for (const QString& sql : QString::fromUtf8(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, QVariantList(sql.count(QLatin1Char('?')), project)));
  }
  QVariant stored(const QString& sql) { return valueAfterRestart(sql, {project}); }
  int projectId() const { return project; }
  static int recordRow(CDataGrid* g, int number) { return rowOf(g, "1", number); }
};

namespace twoprogramsstrength {

// The other program writes at the moment this program begins to write (its
// BEGIN, or its first writing statement outside a transaction), before it
// takes the write lock: whatever this program read before that moment, the
// other may have changed since.
class OtherWritesFirst {
 public:
  OtherWritesFirst(CADODataBase& db, std::function<void()> other) : m_db(db), m_other(std::move(other)) {
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &OtherWritesFirst::onStatement, this);
  }
  ~OtherWritesFirst() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
  OtherWritesFirst(const OtherWritesFirst&) = delete;
  OtherWritesFirst& operator=(const OtherWritesFirst&) = delete;
  bool done() const { return m_done; }

 private:
  static int onStatement(unsigned, void* self, void* statement, void* text) {
    auto* me = static_cast<OtherWritesFirst*>(self);
    const char* sql = static_cast<const char*>(text);
    if (me->m_done || !sql || std::strncmp(sql, "--", 2) == 0) return 0;
    const bool begins = sqlite3_strnicmp(sql, "BEGIN", 5) == 0;
    if (!begins && sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(statement))) return 0;
    me->m_done = true;
    me->m_other();
    return 0;
  }
  CADODataBase& m_db;
  std::function<void()> m_other;
  bool m_done = false;
};

using F = TwoProgramsStrengthTest;

// A result the form computes from stored readings and stores: the readings,
// how the form is opened and made to store, what the other program changes
// the moment the form begins to write, and what the stored rows must hold
// then (each (query, expected) pair; a number compares as a number).
struct ComputedCase {
  const char* name;
  const char* readings;
  std::function<std::unique_ptr<QWidget>(F&)> open;
  std::function<bool(QWidget*)> store;
  const char* other;
  std::vector<std::pair<const char*, QVariant>> expected;
};

std::vector<ComputedCase> computedCases() {
  // The cone points after the other's change, and the liquid limit they give under the 10 mm rule.
  const std::vector<float> depthsNow{3.0f, 9.0f, 18.0f}, moisturesNow{20.0f, 28.0f, 38.0f};
  const QString coneKeyNow = limitscalc::pointsKey(depthsNow, moisturesNow);
  const auto coneLine = limitscalc::coneDefaultLine(limitscalc::conePoints(depthsNow, moisturesNow), 0);
  EXPECT_TRUE(coneLine.has_value());
  const double coneLiquidNow =
      coneLine ? physcalc::asWritten(limitscalc::coneLimits(*coneLine, limitscalc::kRule10mm, false, 0).liquid, 2) : 0;
  return {
      {"rock strength: group averages",
       "insert into YSDZKY (GCSY,ZKBH,SYBH,CLZT) values (?,'ZK1','1','垂直或无层理');"
       "insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,CLZT,HSZT,SFCY,KYQD) values "
       "(?,'ZK1','1',1,'垂直或无层理','天然',-1,30),(?,'ZK1','1',2,'垂直或无层理','天然',-1,32),"
       "(?,'ZK1','1',3,'垂直或无层理','天然',-1,34)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgDZKY>(QStringLiteral("单轴抗压强度"), 32963, QSize(1280, 560));
       },
       [](QWidget* w) { return as<CDlgDZKY>(w)->CalcAverages(); },
       "update YSDZKYRec set KYQD = 60 where GCSY = ? and SYXH = 1",
       {{"select group_concat(PJZ) from YSDZKYRec where GCSY = ?", QStringLiteral("42.0,42.0,42.0")},
        {"select max(PXC) from YSDZKYRec where GCSY = ?", 28.0},
        {"select ZRKYQD from YSDZKY where GCSY = ?", 42.0}}},
      {"rock strength: the summary",
       "insert into YSDZKY (GCSY,ZKBH,SYBH,CLZT) values (?,'ZK1','1','垂直或无层理');"
       "insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,CLZT,HSZT,SFCY,KYQD) values "
       "(?,'ZK1','1',1,'垂直或无层理','饱和',-1,29),(?,'ZK1','1',2,'垂直或无层理','饱和',-1,31),"
       "(?,'ZK1','1',3,'垂直或无层理','烘干',-1,50)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgDZKY>(QStringLiteral("单轴抗压强度"), 32963, QSize(1280, 560));
       },
       [](QWidget* w) { return as<CDlgDZKY>(w)->CalcAverages(); },
       "update YSDZKYRec set KYQD = 40 where GCSY = ? and SYXH = 3",
       {{"select BHKYQD from YSDZKY where GCSY = ?", 30.0},
        {"select GZKYQD from YSDZKY where GCSY = ?", 40.0},
        {"select RHXS from YSDZKY where GCSY = ?", 0.75}}},
      {"rock strength: a row inserted after the current one renumbers those after it",
       "insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,CLZT,HSZT,SFCY,KYQD) values "
       "(?,'ZK1','1',1,'垂直或无层理','天然',-1,30),(?,'ZK1','1',2,'垂直或无层理','天然',-1,32),"
       "(?,'ZK1','1',3,'垂直或无层理','天然',-1,34)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgDZKY>(QStringLiteral("单轴抗压强度"), 32963, QSize(1280, 560));
         const int row = F::recordRow(form->m_pGrid, 1);
         EXPECT_GE(row, 0);
         form->m_pGrid->SetCurrentRow(row);
         return form;
       },
       [](QWidget* w) { return as<CDlgDZKY>(w)->OnInsertRowCurrent(); },
       "insert into YSDZKYRec (GCSY,ZKBH,SYBH,SYXH,CLZT,HSZT,SFCY,KYQD) values "
       "(?,'ZK1','1',4,'垂直或无层理','天然',-1,36)",
       {{"select count(*) || '/' || count(distinct SYXH) from YSDZKYRec where GCSY = ?", QStringLiteral("5/5")},
        {"select KYQD from YSDZKYRec where GCSY = ? and SYXH = 5", 36.0},
        {"select count(*) from YSDZKYRec where GCSY = ? and SYXH = 2 and KYQD is null", 1}}},
      {"compaction: mean moistures and dry densities",
       "insert into JsHslRec (GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_HSL1,JSHSL_HSL2) values "
       "(?,'ZK1','1',1,-1,12.0,12.2),(?,'ZK1','1',2,-1,14.0,14.2),(?,'ZK1','1',3,-1,16.0,16.2);"
       "insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_SMD) values "
       "(?,'ZK1','1',1,-1,2.00),(?,'ZK1','1',2,-1,2.10),(?,'ZK1','1',3,-1,2.15)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgJS>(QStringLiteral("击实"), 32808); },
       [](QWidget* w) {
         as<CDlgJS>(w)->OnCalculate();
         return true;
       },
       "update JsHslRec set JSHSL_HSL1 = 13.0 where GCSY = ? and SYXH = 1",
       {{"select JSHSL_PJHSL from JsHslRec where GCSY = ? and SYXH = 1", 12.6},
        {"select JSGMD_GMD from JsGmdRec where GCSY = ? and SYXH = 1", 1.78},
        {"select JSHSL_PJHSL from JsHslRec where GCSY = ? and SYXH = 3", 16.1}}},
      {"unconfined compression: strains and stresses of the readings",
       "insert into WuCeKangYaShiYangRec (GCSY,ZKBH,SYBH,WC_TYLX,WC_CSGD,WC_LLHXS,WC_SBZJ,WC_ZBZJ,WC_XBZJ) values "
       "(?,'ZK1','1',0,8.0,1.5,3.91,3.91,3.91);"
       "insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXBX,WC_LLHDS) values "
       "(?,'ZK1','1',1,-1,0,40,10),(?,'ZK1','1',2,-1,0,80,18),(?,'ZK1','1',3,-1,0,120,24)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
       },
       [](QWidget* w) {
         as<CDlgWCKY>(w)->OnCalculate();
         return true;
       },
       "update WuCeKangYaRec set WC_ZXBX = 60 where GCSY = ? and SYXH = 1",
       {{"select WC_ZXYB from WuCeKangYaRec where GCSY = ? and SYXH = 1",
         unconfinedcalc::axialStrain(60.0, 8.0).value_or(-1)},
        {"select WC_ZXYB from WuCeKangYaRec where GCSY = ? and SYXH = 2",
         unconfinedcalc::axialStrain(80.0, 8.0).value_or(-1)}}},
      {"cone limits stored on leaving the specimen",
       "insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into JieXianLHCDRec (GCSY,ZKBH,SYBH,SYXH,LHCD_SYCY,LHCD_XCSD,LHCD_HSL) values "
       "(?,'ZK1','1',1,-1,3,20),(?,'ZK1','1',2,-1,8,28),(?,'ZK1','1',3,-1,18,38)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgJXHSL>(QStringLiteral("界限含水率【联合测定法】"), 32801);
       },
       [](QWidget* w) { return as<CDlgJXHSL>(w)->SaveResults(true); },
       "update JieXianLHCDRec set LHCD_XCSD = 9 where GCSY = ? and SYXH = 2",
       {{"select JXHSL_LHCD_PTS from JieXianHanShuiLv where GCSY = ?", coneKeyNow},
        {"select JXHS_YXZ_LHCD from JieXianHanShuiLv where GCSY = ?", coneLiquidNow},
        {"select JXHS_YXZ from JieXianHanShuiLv where GCSY = ?", coneLiquidNow}}},
      {"thread rolling: the plastic limit",
       "insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into JieXianCTRec (GCSY,ZKBH,SYBH,SYXH,CT_SYCY,CT_HSL) values "
       "(?,'ZK1','1',1,-1,18.20),(?,'ZK1','1',2,-1,19.00)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgJXHSLCT>(QStringLiteral("界限含水率【搓条法】"), 32806);
       },
       [](QWidget* w) { return as<CDlgJXHSLCT>(w)->SaveSummary(); },
       "update JieXianCTRec set CT_HSL = 18.60 where GCSY = ? and SYXH = 1",
       {{"select JXHS_SXZ_CT from JieXianHanShuiLv where GCSY = ?", 18.80},
        {"select JXHS_CTPXC from JieXianHanShuiLv where GCSY = ?", 0.40},
        {"select JXHS_SXZ from JieXianHanShuiLv where GCSY = ?", 18.80}}},
  };
}

// A stored curve the form's page finds laid through other readings than the
// present ones: the page clears it, unless another program has meanwhile
// stored one for the present readings. (A compaction curve never stands on
// other readings: it is laid anew where its records are stored.)
struct StaleCurveCase {
  const char* name;
  const char* readings;  // the stored curve's row among them, laid through readings long gone
  // Opens the form and shows its curve page.
  std::function<std::unique_ptr<QWidget>(F&)> open;
  QString presentKey;  // of the readings as they stand
  const char* table;
  const char* curveColumns;  // x and y, as "X = ?, Y = ?"
  const char* keyColumn;
};

std::vector<StaleCurveCase> staleCurveCases() {
  QVector<QPointF> unconfined;
  const float readings[][2] = {{1, 30}, {2, 52}, {3, 64}, {4, 70}, {5, 68}};
  for (const auto& r : readings) unconfined.append(QPointF(r[0], r[1]));
  return {
      {"unconfined compression curves",
       "insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXYB,WC_ZXYL) values "
       "(?,'ZK1','1',1,-1,0,1,30),(?,'ZK1','1',2,-1,0,2,52),(?,'ZK1','1',3,-1,0,3,64),(?,'ZK1','1',4,-1,0,4,70),"
       "(?,'ZK1','1',5,-1,0,5,68);"
       "insert into WuCeKangYa (GCSY,ZKBH,SYBH,WC_YZX,WC_YZY,WC_PTS) values (?,'ZK1','1','0,1,2','0,1,2','gone')",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
         EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
         return form;
       },
       unconfinedcalc::readingsKey(unconfined, {}), "WuCeKangYa", "WC_YZX = '0,2,4,6', WC_YZY = '0,40,60,70'",
       "WC_PTS"},
  };
}

// A limit curve page: the readings it is drawn from, the change the other
// program makes to them while the page shows them, the page, the refusal,
// and the summary columns of its result and its line.
struct LimitPageCase {
  const char* name;
  const char* readings;
  std::function<std::unique_ptr<QWidget>(F&)> open;
  std::function<CCurvePage*(QWidget*)> page;
  const char* other;
  QString refusal;
  const char* resultColumn;
  const char* lineColumn;
  const char* keyColumn;
  // The key of the points as they stand, as the summary keeps it.
  std::function<QString(F&)> keyNow;
};

std::vector<LimitPageCase> limitPageCases() {
  const auto keyOf = [](limitscalc::RecordKind kind) {
    return [kind](F& f) {
      const limitsdb::SpecimenKey key{f.projectId(), QStringLiteral("ZK1"), QStringLiteral("1")};
      std::vector<float> a, b;
      const bool ok = kind == limitscalc::RecordKind::Cone ? limitsdb::ReadConePoints(theApp().m_dbProject, key, &a, &b)
                                                           : limitsdb::ReadCupPoints(theApp().m_dbProject, key, &a, &b);
      EXPECT_TRUE(ok);
      return limitscalc::pointsKey(a, b);
    };
  };
  return {
      {"cone curve",
       "insert into JieXianLHCDRec (GCSY,ZKBH,SYBH,SYXH,LHCD_SYCY,LHCD_XCSD,LHCD_HSL) values "
       "(?,'ZK1','1',1,-1,3,20),(?,'ZK1','1',2,-1,8,28),(?,'ZK1','1',3,-1,18,38)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgJXHSL>(QStringLiteral("界限含水率【联合测定法】"), 32801);
       },
       [](QWidget* w) -> CCurvePage* { return as<CDlgJXHSL>(w)->ConeCurvePage(); },
       "update JieXianLHCDRec set LHCD_XCSD = 9 where GCSY = ? and SYXH = 2",
       QStringLiteral("试样ZK1-1:联合测定法记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"),
       "JXHS_YXZ_LHCD", "JXHSL_LHCD_TJX", "JXHSL_LHCD_PTS", keyOf(limitscalc::RecordKind::Cone)},
      {"cup curve",
       "insert into JieXianDSYRec (GCSY,ZKBH,SYBH,SYXH,DSY_SYCY,DSY_HSL,DSY_JS) values "
       "(?,'ZK1','1',1,-1,45,15),(?,'ZK1','1',2,-1,40,25),(?,'ZK1','1',3,-1,36,35)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgJXHSLDS>(QStringLiteral("界限含水率【碟式仪法】"), 32803);
       },
       [](QWidget* w) -> CCurvePage* { return as<CDlgJXHSLDS>(w)->CupCurvePage(); },
       "update JieXianDSYRec set DSY_JS = 28 where GCSY = ? and SYXH = 2",
       QStringLiteral("试样ZK1-1:碟式仪法记录在本页读取之后已被改变,成果没有写入数据库,本页将重新读取数据!"),
       "JXHS_YXZ_DSY", "JXHSL_DSY_X", "JXHSL_DSY_PTS", keyOf(limitscalc::RecordKind::Cup)},
  };
}

bool matches(const QVariant& stored, const QVariant& expected) {
  if (expected.typeId() == QMetaType::QString) return stored.toString() == expected.toString();
  return !stored.isNull() && std::abs(stored.toDouble() - expected.toDouble()) < 1e-6;
}


// The other program changes a reading the moment the form begins to store
// what it computed from the readings: what is stored is what the stored
// readings give. The form's own stores after it, twice, still pass.
TEST_F(TwoProgramsStrengthTest, AResultIsStoredWithTheReadingsItComesFrom) {
  for (const ComputedCase& c : computedCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(c.readings);
    auto form = c.open(*this);
    {
      ScriptedBoxes boxes;
      OtherWritesFirst other(theApp().m_dbProject, [&] { otherExecutes(QString::fromUtf8(c.other), {project}); });
      EXPECT_TRUE(c.store(form.get()));
      EXPECT_TRUE(other.done());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    for (int again = 0; again < 3; ++again) {
      if (again > 0) {
        ScriptedBoxes boxes;
        EXPECT_TRUE(c.store(form.get())) << "own store " << again;
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
      }
      for (const auto& [sql, expected] : c.expected)
        EXPECT_TRUE(matches(stored(QString::fromUtf8(sql)), expected))
            << sql << " holds " << stored(QString::fromUtf8(sql)).toString().toStdString() << ", not "
            << expected.toString().toStdString() << " (store " << again << ")";
      // The renumbering case inserts a row at each store: its check holds for the first only.
      if (QByteArray(c.name).contains("renumbers")) break;
    }
    form.reset();
    for (const char* table : {"YSDZKY", "YSDZKYRec", "JsHslRec", "JsGmdRec", "JieXianHanShuiLv", "JieXianLHCDRec",
                              "JieXianCTRec", "JSShiYan", "WuCeKangYa", "WuCeKangYaRec", "WuCeKangYaShiYangRec"})
      exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project});
    pane.clear();
  }
}

// A stored curve found stale when the page is shown is cleared only while it
// still is: one the other program stored for the present readings the
// moment the page begins to clear stays, and the page says nothing of it.
TEST_F(TwoProgramsStrengthTest, ACurveStoredElsewhereForThePresentReadingsIsNotClearedAsStale) {
  for (const StaleCurveCase& c : staleCurveCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(c.readings);
    const QString& key = c.presentKey;
    std::unique_ptr<QWidget> form;
    // Results the form writes as it shows the specimen and as it goes rest on
    // the summary row as it read it, which the other has changed since: refused.
    ScriptedBoxes boxes;
    boxes.allow(QStringLiteral("已被其它程序修改"));
    {
      OtherWritesFirst other(theApp().m_dbProject, [&] {
        otherExecutes(QStringLiteral("update %1 set %2, %3 = ? where GCSY = ?")
                          .arg(QLatin1String(c.table), QLatin1String(c.curveColumns), QLatin1String(c.keyColumn)),
                      {key, project});
      });
      form = c.open(*this);
      QApplication::processEvents();
      EXPECT_TRUE(other.done());
    }
    EXPECT_EQ(
        stored(
            QStringLiteral("select %1 from %2 where GCSY = ?").arg(QLatin1String(c.keyColumn), QLatin1String(c.table)))
            .toString(),
        key);
    const QString x = QString::fromLatin1(c.curveColumns).section(QLatin1Char('\''), 1, 1);
    const QString xColumn = QString::fromLatin1(c.curveColumns).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(
        stored(QStringLiteral("select %1 from %2 where GCSY = ?").arg(xColumn, QLatin1String(c.table))).toString(), x)
        << "the other's curve stays";
    EXPECT_FALSE(paneHas(QStringLiteral("作废"))) << pane.join(QLatin1Char('\n')).toStdString();
    form.reset();
    exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(c.table)), {project});
    pane.clear();
  }
}

// The other program changes a reading while a limit curve page shows the
// points: the page's store is refused naming the specimen, nothing of it is
// stored (the summary row keeps the limits worked out when it was made), and
// the page reads the readings again. Stored then, and again, both pass, with
// the line and the key of the points as they stand.
TEST_F(TwoProgramsStrengthTest, ALimitCurveStoredAfterItsReadingsChangedElsewhereIsRefused) {
  for (const LimitPageCase& c : limitPageCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(c.readings);
    setUpRows("insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH) values (?,'ZK1','1')");
    auto form = c.open(*this);
    as<CLimitsTestForm>(form.get())->Sheet()->setCurrentIndex(1);
    QApplication::processEvents();
    CCurvePage* page = c.page(form.get());
    const auto column = [&](const char* name) {
      return stored(QStringLiteral("select %1 from JieXianHanShuiLv where GCSY = ?").arg(QLatin1String(name)));
    };

    const QVariant resultBefore = column(c.resultColumn), lineBefore = column(c.lineColumn);
    otherExecutes(QString::fromUtf8(c.other), {project});
    {
      ScriptedBoxes boxes;
      boxes.expect(c.refusal);
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{c.refusal});
    }
    EXPECT_TRUE(paneHas(c.refusal));
    EXPECT_EQ(column(c.resultColumn), resultBefore) << "nothing of the refused store";
    EXPECT_EQ(column(c.lineColumn), lineBefore) << "nothing of the refused store";

    for (int own = 0; own < 2; ++own) {
      ScriptedBoxes boxes;
      QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
      EXPECT_FALSE(column(c.resultColumn).isNull()) << "own store " << own;
      EXPECT_FALSE(column(c.lineColumn).toString().isEmpty()) << "own store " << own;
      EXPECT_EQ(column(c.keyColumn).toString(), c.keyNow(*this)) << "own store " << own;
    }
    form.reset();
    for (const char* table : {"JieXianHanShuiLv", "JieXianLHCDRec", "JieXianDSYRec"})
      exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project});
    OutputMessage(QString());
    pane.clear();
  }
}

// The limit forms' date and staff: a store that did not touch them keeps the
// tester the other program stored; a calculator chosen here after the other
// stored a tester is refused naming the tester, the form shows the stored
// row, and chosen again it is stored, twice, beside the other's tester.
TEST_F(TwoProgramsStrengthTest, LimitStaffAreWrittenOnlyAsChangedOntoTheRowAsShown) {
  for (const LimitPageCase& c : limitPageCases()) {
    SCOPED_TRACE(c.name);
    setUpRows(c.readings);
    setUpRows("insert into JieXianHanShuiLv (GCSY,ZKBH,SYBH,JXHS_SYFZR,JXHS_JSFZR) values (?,'ZK1','1','王工','赵工')");
    auto form = c.open(*this);
    as<CLimitsTestForm>(form.get())->Sheet()->setCurrentIndex(1);
    QApplication::processEvents();
    QPushButton* save = c.page(form.get())->SaveButton();
    const auto column = [&](const char* name) {
      return stored(QStringLiteral("select %1 from JieXianHanShuiLv where GCSY = ?").arg(QLatin1String(name)))
          .toString();
    };
    const auto otherStoresTester = [&](const char* name) {
      otherExecutes(QStringLiteral("update JieXianHanShuiLv set JXHS_SYFZR = ? where GCSY = ?"),
                    {QString::fromUtf8(name), project});
    };
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(save, Qt::LeftButton);
      otherStoresTester("李明");
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(column("JXHS_SYFZR"), QStringLiteral("李明")) << "a store that did not touch the staff keeps the other's";
    EXPECT_FALSE(column(c.resultColumn).isEmpty());

    comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("张工"));
    otherStoresTester("孙工");
    const QString refusal = headerRefusal(QStringLiteral("试验者"));
    {
      ScriptedBoxes boxes;
      boxes.expect(refusal);
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{refusal});
    }
    EXPECT_EQ(column("JXHS_SYFZR"), QStringLiteral("孙工"));
    EXPECT_EQ(column("JXHS_JSFZR"), QStringLiteral("赵工"));
    EXPECT_EQ(comboOf(form.get(), "combo1146")->currentText(), QStringLiteral("孙工")) << "the row is shown as stored";
    EXPECT_EQ(comboOf(form.get(), "combo1147")->currentText(), QStringLiteral("赵工")) << "the row is shown as stored";

    for (int own = 0; own < 2; ++own) {
      ScriptedBoxes boxes;
      comboOf(form.get(), "combo1147")->setEditText(own == 0 ? QStringLiteral("张工") : QStringLiteral("钱工"));
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(column("JXHS_JSFZR"), own == 0 ? QStringLiteral("张工") : QStringLiteral("钱工"))
          << "own store " << own;
      EXPECT_EQ(column("JXHS_SYFZR"), QStringLiteral("孙工")) << "own store " << own;
    }
    form.reset();
    for (const char* table : {"JieXianHanShuiLv", "JieXianLHCDRec", "JieXianDSYRec"})
      exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project});
    OutputMessage(QString());
    pane.clear();
  }
}

// A specimen with readings (none giving a strength yet, so that opening the
// form stores nothing) and no summary row: the other program makes the
// row the moment this program begins to save its own. The save finds it
// (a tester typed here is refused) and never tries to make the specimen's
// row again.
TEST_F(TwoProgramsStrengthTest, ASummaryRowMadeElsewhereJustBeforeTheSaveIsNotMadeAgain) {
  struct Case {
    const char* name;
    const char* readings;
    const char* table;
    const char* tester;
    std::function<std::unique_ptr<QWidget>(F&)> open;
    std::function<bool(QWidget*)> save;
  };
  const Case cases[] = {
      {"unconfined compression",
       "insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX) values (?,'ZK1','1',1,-1,0)",
       "WuCeKangYa", "WC_SYFZR",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
       },
       [](QWidget* w) { return as<CDlgWCKY>(w)->SaveSummary(); }},
      {"compaction",
       "insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_SMD) values (?,'ZK1','1',1,-1,2.00)",
       "JSShiYan", "JSSY_SYFZR",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgJS>(QStringLiteral("击实"), 32808); },
       [](QWidget* w) { return as<CDlgJS>(w)->SaveSummary(); }},
  };
  for (const Case& c : cases) {
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (typed ? ", a tester typed" : ", nothing typed"));
      setUpRows(c.readings);
      auto form = c.open(*this);
      if (typed) comboOf(form.get(), "combo1146")->setEditText(QStringLiteral("王工"));
      ScriptedBoxes boxes;
      if (typed) boxes.expect(QStringLiteral("另行写入,本次操作没有写入数据库"));
      else boxes.allow(QString());
      const QString theirs =
          QStringLiteral("insert into %1 (GCSY,ZKBH,SYBH,%2) values (?,'ZK1','1','李明')").arg(c.table, c.tester);
      ASSERT_TRUE(otherWritesJustBefore(theirs, [&] {
        const bool saved = c.save(form.get());
        if (typed) EXPECT_FALSE(saved) << "a tester typed onto a row made elsewhere is refused";
      }))
          << "the save never waited for the other's write";
      EXPECT_EQ(stored(QStringLiteral("select count(*) || ':' || group_concat(%1) from %2 where GCSY = ?")
                           .arg(c.tester, c.table))
                    .toString()
                    .toStdString(),
                "1:李明");
      EXPECT_FALSE(paneHas(QStringLiteral("写入") + QLatin1String(c.table) + QStringLiteral("失败")))
          << "the save tried to make the row again";
      form.reset();
      for (const char* table : {"JSShiYan", "JsGmdRec", "WuCeKangYa", "WuCeKangYaRec"})
        exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(table)), {project});
      pane.clear();
    }
  }
}

}  // namespace twoprogramsstrength
