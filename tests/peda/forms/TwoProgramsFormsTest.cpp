// Two copies of the program on one project database, through the forms:
// this test's forms are one copy, a second connection on the same file is
// the other. Whatever the other stored since a form showed a row, the
// form's next write of that row is refused naming what the other changed,
// the form shows the row as stored, nothing the other stored is lost, and
// the form's own writes after it (a new row, twice in a row, after a
// rename made here) are never taken for another program's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "common/SpecimenFlags.h"
#include "peda/core/FormInterface.h"
#include "peda/core/OpenProject.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/forms/TwoProgramsSupport.h"
#include "peda/forms/collapse/CDlgSSSY.h"
#include "peda/forms/collapse/CDlgSXDXFZH.h"
#include "peda/forms/collapse/CDlgSXSXFZH.h"
#include "peda/forms/collapse/CDlgYHZPZL.h"
#include "peda/forms/collapse/CDlgZZYL.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/physical/CDlgMDNew.h"
#include "peda/forms/physical/CDlgXDMSD.h"
#include "peda/forms/strength/CDlgBSTST.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "platform/ado/ADODataBase.h"
#include "support/ScriptedBoxes.h"

using namespace twoprograms;

namespace {

// One header of a form: how the user changes a value of its row and saves
// it, and a value of the same row the other program stores meanwhile.
struct HeaderCase {
  const char* name;
  QByteArray table;
  QByteArray where;  // the specimen's row: more than its key
  // Rows the specimen has before the form opens ("" when none).
  QByteArray setup;
  std::function<std::unique_ptr<QWidget>(TwoProgramsFormsTest&)> open;
  QByteArray ownColumn;
  // Shows `text` in the control of ownColumn, as typed or chosen.
  std::function<void(QWidget*, const QString&)> edit;
  // What the control of ownColumn shows.
  std::function<QString(QWidget*)> shown;
  std::function<bool(QWidget*)> save;
  QString own[3];  // three values typed one after another
  QByteArray theirColumn;
  QVariant theirValue;
  QString caption;  // of theirColumn, as the refusal names it
  // What the form shows for theirColumn after the refusal (null: not shown), and how.
  std::function<QString(QWidget*)> shownTheirs;
  QString theirText;
};

// A header's staff (tester, calculator, checker in combos 1146, 1147, 1149,
// stored in <prefix>SYFZR, JSFZR, XHFZR): the other stores a tester, this
// form chooses a calculator. The specimen has its row already.
HeaderCase staffCase(const char* name, const char* table, const char* prefix,
                     std::function<std::unique_ptr<QWidget>(TwoProgramsFormsTest&)> open,
                     std::function<bool(QWidget*)> save) {
  return {name,
          table,
          "1 = 1",
          QByteArray("insert into ") + table + " (GCSY,ZKBH,SYBH) values (?,'ZK1','1')",
          std::move(open),
          QByteArray(prefix) + "JSFZR",
          [](QWidget* w, const QString& v) { comboOf(w, "combo1147")->setEditText(v); },
          [](QWidget* w) { return comboOf(w, "combo1147")->currentText(); },
          std::move(save),
          {QStringLiteral("王工"), QStringLiteral("张工"), QStringLiteral("赵工")},
          QByteArray(prefix) + "SYFZR",
          QStringLiteral("李明"),
          QStringLiteral("试验者"),
          [](QWidget* w) { return comboOf(w, "combo1146")->currentText(); },
          QStringLiteral("李明")};
}

std::vector<HeaderCase> headerCases() {
  using F = TwoProgramsFormsTest;
  return {
      staffCase(
          "unconfined compression header", "WuCeKangYa", "WC_",
          [](F& f) -> std::unique_ptr<QWidget> {
            return f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
          },
          [](QWidget* w) { return as<CDlgWCKY>(w)->SaveSummary(); }),
      {"unconfined compression specimen dimensions (a new row)",
       "WuCeKangYaShiYangRec",
       "WC_TYLX = 0",
       "",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
       },
       "WC_CSGD",
       [](QWidget* w, const QString& v) {
         as<CDlgWCKY>(w)->m_pageRecord.Edit(CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Height)->setText(v);
       },
       [](QWidget* w) {
         return as<CDlgWCKY>(w)->m_pageRecord.Edit(CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Height)->text();
       },
       [](QWidget* w) { return as<CDlgWCKY>(w)->m_pageRecord.SaveSpecimenDims(); },
       {QStringLiteral("8.00"), QStringLiteral("8.10"), QStringLiteral("8.20")},
       "WC_SBZJ",
       3.95,
       QStringLiteral("直径(上)(cm)"),
       [](QWidget* w) { return as<CDlgWCKY>(w)->m_pageRecord.Edit(CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Top)->text(); },
       QStringLiteral("3.95")},
      {"falling-head permeability header (a new row)",
       "ShenTou",
       "1 = 1",
       "",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgBSTST>(QStringLiteral("变水头渗透"), 32959, QSize(1150, 560));
       },
       "SYGD",
       [](QWidget* w, const QString& v) { editOf(w, "edit1307")->setText(v); },
       [](QWidget* w) { return editOf(w, "edit1307")->text(); },
       [](QWidget* w) { return as<CDlgBSTST>(w)->SaveSummary(); },
       {QStringLiteral("4"), QStringLiteral("3.5"), QStringLiteral("3")},
       "SYMJ",
       30.0,
       QStringLiteral("试样面积(cm²)"),
       [](QWidget* w) { return editOf(w, "edit1306")->text(); },
       QStringLiteral("30")},
      {"triaxial ring coefficient (a new row)",
       "SanZouRec",
       "1 = 1",
       "",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSZNGJNPS>(QStringLiteral("三轴不固结不排水"), 32818);
       },
       "SZ_GHXS",
       [](QWidget* w, const QString& v) { editOf(w, "edit1228")->setText(v); },
       [](QWidget* w) { return editOf(w, "edit1228")->text(); },
       [](QWidget* w) { return as<CDlgSZNGJNPS>(w)->SaveRingCoefficient(); },
       {QStringLiteral("1.50"), QStringLiteral("1.60"), QStringLiteral("1.70")},
       "SZ_JQSL",
       0.8,
       QStringLiteral("剪切速率(mm/min)"),
       [](QWidget* w) { return editOf(w, "edit1101")->text(); },
       QStringLiteral("0.80")},
      staffCase(
          "saturated self-weight pressure staff", "ShiXianZZXS", "SX_",
          [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgZZYL>(QStringLiteral("饱和自重压力"), 32943); },
          [](QWidget* w) { return as<CDlgZZYL>(w)->SaveStaff(); }),
      {"shrinkage header",
       "PengZhangTu",
       "1 = 1",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1')",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSSSY>(QStringLiteral("收缩"), 32957, QSize(1200, 760));
       },
       "SS_LBDS",
       [](QWidget* w, const QString& v) { as<CDlgSSSY>(w)->Edit(1274)->setText(v); },
       [](QWidget* w) { return as<CDlgSSSY>(w)->Edit(1274)->text(); },
       [](QWidget* w) { return as<CDlgSSSY>(w)->SaveSummary(); },
       {QStringLiteral("1.00"), QStringLiteral("1.20"), QStringLiteral("1.30")},
       "SS_GTZL",
       QStringLiteral("100"),
       QStringLiteral("干土质量(g)"),
       [](QWidget* w) { return as<CDlgSSSY>(w)->Edit(1276)->text(); },
       QStringLiteral("100")},
      {"swelling under load header",
       "PengZhangTu",
       "1 = 1",
       "insert into PengZhangTu (GCSY,ZKBH,SYBH) values (?,'ZK1','1');"
       "insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SJYL,YLPZL,SFBC,SFCY,CSGD) values (?,'ZK1','1',50,2.5,-1,-1,20)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955, QSize(1200, 760));
       },
       "PZ_YQBH",
       [](QWidget* w, const QString& v) { choose(as<CDlgYHZPZL>(w)->InstrumentCombo(), v); },
       [](QWidget* w) { return as<CDlgYHZPZL>(w)->InstrumentCombo()->currentText(); },
       [](QWidget* w) { return as<CDlgYHZPZL>(w)->SaveSummary(); },
       {QStringLiteral("U1"), QStringLiteral("U3"), QStringLiteral("U4")},
       "PZ_YQBH",
       QStringLiteral("U2"),
       QStringLiteral("膨胀率试验仪器编号"),
       [](QWidget* w) { return as<CDlgYHZPZL>(w)->InstrumentCombo()->currentText(); },
       QStringLiteral("U2")},
      {"sieve header (a new row)",
       "KeFen",
       "1 = 1",
       "",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgKFSX>(QStringLiteral("颗分【筛分法】"), 32797); },
       "KLTYZL",
       [](QWidget* w, const QString& v) { F::typeOver(editOf(w, "edit1097"), v); },
       [](QWidget* w) { return editOf(w, "edit1097")->text(); },
       [](QWidget* w) { return as<CDlgKFSX>(w)->SaveHeader(); },
       {QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("700")},
       "KFXS_XSFTZL",
       50.0,
       QStringLiteral("细筛分析土重(g)"),
       [](QWidget* w) { return editOf(w, "edit1098")->text(); },
       QStringLiteral("50")},
      {"settlement rate instrument (a new row)",
       "GuJie",
       "1 = 1",
       "",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgGJXS>(CDlgGJXS::kTitle, 32931); },
       "GJ_YQBH",
       [](QWidget* w, const QString& v) { choose(comboOf(w, "combo1321"), v); },
       [](QWidget* w) { return comboOf(w, "combo1321")->currentText(); },
       [](QWidget* w) {
         // The choice is written as it is made; a refusal is told by its box.
         as<CDlgGJXS>(w)->OnSelchangeInstrument();
         return true;
       },
       {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")},
       "GJ_HDH",
       QStringLiteral("R1"),
       QStringLiteral("环刀号"),
       nullptr,
       QString()},
      staffCase(
          "single-line collapsibility staff", "ShiXian", "SX_",
          [](F& f) -> std::unique_ptr<QWidget> {
            return f.openForm<CDlgSXDXFZH>(QStringLiteral("单线法黄土湿陷"), 32944);
          },
          [](QWidget* w) { return as<CDlgSXDXFZH>(w)->SaveStaffAndDate(); }),
      {"double-line collapsibility instrument",
       "ShiXian",
       "1 = 1",
       "insert into ShiXian (GCSY,ZKBH,SYBH) values (?,'ZK1','1')",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgSXSXFZH>(QStringLiteral("双线法黄土湿陷"), 32945);
       },
       "SX_WJSYQBH",
       [](QWidget* w, const QString& v) { choose(comboOf(w, "combo1309"), v); },
       [](QWidget* w) { return comboOf(w, "combo1309")->currentText(); },
       [](QWidget* w) { return as<CDlgSXSXFZH>(w)->SaveSummary(); },
       {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")},
       "SX_SYFZR",
       QStringLiteral("李明"),
       QStringLiteral("试验者"),
       [](QWidget* w) { return comboOf(w, "combo1146")->currentText(); },
       QStringLiteral("李明")},
  };
}

}  // namespace

// The other program stores a value of a header row after this form's own
// write of the row; this form's next save, from its stale screen, is
// refused naming that value, and the form shows the row as stored. Typed
// again on what the form shows now, the value is stored, and so is the
// next one (the form's own writes are no other program's).
TEST_F(TwoProgramsFormsTest, AStaleHeaderIsRefusedNamingWhatTheOtherStored) {
  for (const HeaderCase& c : headerCases()) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(c.table)), {project});
    for (const QString& sql : QString::fromUtf8(c.setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, {project}));
    auto form = c.open(*this);
    const auto stored = [&](const QByteArray& column) {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and %3")
                                   .arg(QLatin1String(column), QLatin1String(c.table), QLatin1String(c.where)),
                               {project});
    };
    const bool sameColumn = c.ownColumn == c.theirColumn;

    // The form's own write, making the row where the specimen had none.
    c.edit(form.get(), c.own[0]);
    ASSERT_TRUE(c.save(form.get()));
    ASSERT_TRUE(storedAs(stored(c.ownColumn), c.own[0])) << stored(c.ownColumn).toString().toStdString();

    otherExecutes(QStringLiteral("update %1 set %2 = ? where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and %3")
                      .arg(QLatin1String(c.table), QLatin1String(c.theirColumn), QLatin1String(c.where)),
                  {c.theirValue, project});

    const QString refusal = headerRefusal(c.caption);
    {
      // While the user reads the refusal, this program holds no lock:
      // the other's next write goes ahead at once.
      QString otherWrite = QStringLiteral("box never shown");
      ScriptedBoxes boxes;
      boxes.expect(refusal, IDOK, [&] {
        CADODataBase other;
        other.SetBusyTimeout(0);
        otherWrite = other.Open(theApp().m_dbProject.GetPath()) && other.Execute(QStringLiteral("BEGIN IMMEDIATE")) &&
                             other.Execute(QStringLiteral("ROLLBACK"))
                         ? QString()
                         : other.GetLastError();
      });
      c.edit(form.get(), c.own[1]);
      c.save(form.get());
      EXPECT_EQ(boxes.shown(), QStringList{refusal});
      EXPECT_EQ(otherWrite.toStdString(), "");
    }
    EXPECT_TRUE(paneHas(refusal));
    EXPECT_TRUE(storedAs(stored(c.theirColumn), c.theirValue.toString())) << "what the other stored stays";
    if (!sameColumn) EXPECT_TRUE(storedAs(stored(c.ownColumn), c.own[0])) << "nothing of the stale screen is stored";
    EXPECT_EQ(c.shown(form.get()), sameColumn ? c.theirText : c.own[0]) << "the form shows the row as stored";
    if (c.shownTheirs) EXPECT_EQ(c.shownTheirs(form.get()), c.theirText) << "the form shows what the other stored";

    // On the row as shown now, twice in a row: no refusal.
    {
      ScriptedBoxes boxes;
      c.edit(form.get(), c.own[1]);
      EXPECT_TRUE(c.save(form.get()));
      c.edit(form.get(), c.own[2]);
      EXPECT_TRUE(c.save(form.get()));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(storedAs(stored(c.ownColumn), c.own[2])) << stored(c.ownColumn).toString().toStdString();
    if (!sameColumn) EXPECT_TRUE(storedAs(stored(c.theirColumn), c.theirValue.toString()));
    form.reset();
    pane.clear();
  }
}

namespace {
// A record row through a form's grid: the form writes it, the other
// program changes one of the values the form wrote (with what follows from
// it), and the form, still showing its own values, edits another column.
struct RowCase {
  const char* name;
  const char* table;
  const char* where;  // the row, in the specimen ZK1-1
  const char* setup;
  std::function<std::unique_ptr<QWidget>(TwoProgramsFormsTest&)> open;
  std::function<CDataGrid*(QWidget*)> grid;
  QList<QPair<QString, QString>> typed;           // the form's own write
  const char* theirs;                             // the other's change: "set …"
  QPair<QString, QString> edit;                   // the form's next edit, of another column
  QString captions;                               // of the values the other changed
  QList<QPair<const char*, double>> storedAfter;  // as the other stored them
  QPair<const char*, double> result;              // what the edit gives on the row as stored
};

std::vector<RowCase> rowCases() {
  using F = TwoProgramsFormsTest;
  return {
      {"ring density",
       "MiDuHDRec",
       "SYXH = 1",
       "insert into MiDuHDRec (GCSY,ZKBH,SYBH,SYXH,MD_HD_SYCY) values (?,'ZK1','1',1,-1)",
       [](F& f) -> std::unique_ptr<QWidget> { return f.openForm<CDlgMDNew>(QStringLiteral("密度【环刀法】"), 32984); },
       [](QWidget* w) -> CDataGrid* { return as<CDlgMDNew>(w)->m_pGrid; },
       {{QStringLiteral("MD_HD_SYTJ"), QStringLiteral("60")}, {QStringLiteral("MD_HD_STZ"), QStringLiteral("109.2")}},
       "set MD_HD_STZ = 114.6, MD_HD_SMD = 1.91",
       {QStringLiteral("MD_HD_SYTJ"), QStringLiteral("50")},
       QString(),
       {{"MD_HD_STZ", 114.6}, {"MD_HD_SMD", 1.91}, {"MD_HD_SYTJ", 60.0}},
       {"MD_HD_SMD", 2.29}},
      {"consolidation load step",
       "GuJieRec1",
       "GJ_JZXH = 1",
       "insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JYYL,GJ_SFCY,GJ_SFHT,GJ_JZXH) values (?,'ZK1','1',100,-1,0,1)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgGJ>(QStringLiteral("固结"), 32811);
         comboOf(form.get(), "combo1183")->setEditText(QStringLiteral("T1"));
         editOf(form.get(), "edit1184")->setText(QStringLiteral("20"));
         editOf(form.get(), "edit1187")->setText(QStringLiteral("0.800"));
         return form;
       },
       [](QWidget* w) -> CDataGrid* { return as<CDlgGJ>(w)->m_pLoadStepGrid; },
       {{QStringLiteral("GJ_SYZBXL"), QStringLiteral("1.075")}},
       "set GJ_SYZBXL = 1.575, GJ_YSHSYGG = 18.5, GJ_SYKXB = 0.62",
       {QStringLiteral("GJ_SFCY"), QString()},
       QString(),
       {{"GJ_SYZBXL", 1.575}, {"GJ_YSHSYGG", 18.5}},
       {"GJ_SFCY", 0.0}},
  };
}
}  // namespace

// Sequences that went wrong when the form took the other's change for its
// own after its own write: the form's next edit of another column of the
// row is refused naming what the other changed, the form shows the row as
// stored, nothing is stored that the stored readings contradict, and the
// edit typed again is stored with what the stored readings give.
TEST_F(TwoProgramsFormsTest, AfterItsOwnWriteARowFormTakesNoOtherProgramsChangeAsItsOwn) {
  for (const RowCase& c : rowCases()) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : QString::fromUtf8(c.setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, {project}));
    auto form = c.open(*this);
    CDataGrid* g = c.grid(form.get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->RecordCount(), 1);
    for (const auto& [field, text] : c.typed) ASSERT_TRUE(type(g, 0, field, text)) << field.toStdString();
    ASSERT_TRUE(g->Update());
    const auto stored = [&](const char* column) {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and %3")
                                   .arg(QLatin1String(column), QLatin1String(c.table), QLatin1String(c.where)),
                               {project});
    };

    otherExecutes(QStringLiteral("update %1 %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1' and %3")
                      .arg(QLatin1String(c.table), QLatin1String(c.theirs), QLatin1String(c.where)),
                  {project});

    const auto typeEdit = [&] {
      if (c.edit.second.isEmpty()) return tick(g, 0, c.edit.first);
      return type(g, 0, c.edit.first, c.edit.second);
    };
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("已被其它程序修改,本次操作没有写入数据库,表格将重新读取数据!"));
      typeEdit();
      EXPECT_FALSE(g->Update());
      QApplication::processEvents();
      ASSERT_EQ(boxes.shown().size(), 1);
      EXPECT_TRUE(boxes.shown()[0].startsWith(QStringLiteral("试样ZK1-1:该行的"))) << boxes.shown()[0].toStdString();
    }
    for (const auto& [column, v] : c.storedAfter) {
      EXPECT_DOUBLE_EQ(stored(column).toDouble(), v) << column;
      EXPECT_DOUBLE_EQ(cell(g, 0, column).toDouble(), v) << column << ": the form shows the row as stored";
    }

    // Typed again on the row as shown now, it is stored with what the stored readings give.
    {
      ScriptedBoxes boxes;
      ASSERT_TRUE(typeEdit());
      EXPECT_TRUE(g->Update());
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(stored(c.result.first).toDouble(), c.result.second) << c.result.first;
    form.reset();
    pane.clear();
  }
}

// A rename made here is no other program's change: a header typed after it
// goes onto the row that moved with the specimen, without a refusal.
TEST_F(TwoProgramsFormsTest, AHeaderTypedAfterARenameHereIsStoredUnderTheNewNumber) {
  for (const HeaderCase& c : headerCases()) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(c.table)), {project});
    for (const QString& sql : QString::fromUtf8(c.setup).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, {project}));
    auto form = c.open(*this);
    c.edit(form.get(), c.own[0]);
    ASSERT_TRUE(c.save(form.get()));
    renameHere(form.get());
    {
      ScriptedBoxes boxes;
      c.edit(form.get(), c.own[1]);
      EXPECT_TRUE(c.save(form.get()));
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(storedAs(
        valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1E' and %3")
                              .arg(QLatin1String(c.ownColumn), QLatin1String(c.table), QLatin1String(c.where)),
                          {project}),
        c.own[1]));
    EXPECT_EQ(count(QLatin1String(c.table), QStringLiteral("SYBH = '1'")), 0);
    form.reset();
    pane.clear();
    // The specimen goes back to its number for the next case.
    CADODataBase& db = theApp().m_dbProject;
    ASSERT_TRUE(db.Execute(
        QStringLiteral("update ShiYang set SYBH = '1' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1E'"), {project}));
    ASSERT_TRUE(specimen::MoveTestRows(db, project, {QStringLiteral("ZK1"), QStringLiteral("1E")},
                                       {QStringLiteral("ZK1"), QStringLiteral("1")}));
  }
}

namespace {
// A curve page storing its curve onto the specimen's summary row: the
// readings it is drawn from, how the form is opened on that page, how the
// form saves its summary (results and staff, no curve) and how the page
// stores its curve, and the column the curve lands in.
struct CurveCase {
  const char* name;
  const char* table;
  QByteArray readings;  // statements, ';' between them, '?' the project
  std::function<std::unique_ptr<QWidget>(TwoProgramsFormsTest&)> open;
  std::function<bool(QWidget*)> saveSummary;
  std::function<CCurvePage*(QWidget*)> page;
  const char* curveColumn;
  const char* prefix;  // of the staff columns
  // Shapes the page's curve away from the one stored with the readings, so
  // that the page's store has something to write (none: the page's curve differs already).
  std::function<void(QWidget*)> shape = {};
};

std::vector<CurveCase> curveCases() {
  using F = TwoProgramsFormsTest;
  return {
      {"unconfined compression curves", "WuCeKangYa",
       "insert into WuCeKangYaRec (GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXYB,WC_ZXYL) values "
       "(?,'ZK1','1',1,-1,0,1,30),(?,'ZK1','1',2,-1,0,2,52),(?,'ZK1','1',3,-1,0,3,64),(?,'ZK1','1',4,-1,0,4,70),"
       "(?,'ZK1','1',5,-1,0,5,68)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgWCKY>(QStringLiteral("无侧限抗压强度"), 32821, QSize(1200, 760));
         EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgWCKY::CurvePage));
         return form;
       },
       [](QWidget* w) { return as<CDlgWCKY>(w)->SaveSummary(); },
       [](QWidget* w) -> CCurvePage* { return &as<CDlgWCKY>(w)->m_pageCurve; }, "WC_YZX", "WC_",
       [](QWidget* w) {
         // The peak pulled up by its grip (the curves through the readings are stored with them).
         CDlgWCKYQX& page = as<CDlgWCKY>(w)->m_pageCurve;
         CUndisturbedCurve* curve = page.UndisturbedCurve();
         ASSERT_NE(curve, nullptr);
         const CFPoint top = curve->ControlPoints()[4];
         page.GraphWnd().Select(curve);
         ASSERT_TRUE(page.GraphWnd().BeginGripDrag(top));
         ASSERT_TRUE(page.GraphWnd().MoveGripDrag(CFPoint(top.x, top.y + 1.0f, 0.0f)));
         page.GraphWnd().EndGripDrag();
       }},
      {"compaction curve", "JSShiYan",
       "insert into JsHslRec (GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_PJHSL) values "
       "(?,'ZK1','1',1,-1,12.1),(?,'ZK1','1',2,-1,14.2),(?,'ZK1','1',3,-1,16.0),(?,'ZK1','1',4,-1,18.1),"
       "(?,'ZK1','1',5,-1,19.9);"
       "insert into JsGmdRec (GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_GMD) values "
       "(?,'ZK1','1',1,-1,1.70),(?,'ZK1','1',2,-1,1.80),(?,'ZK1','1',3,-1,1.86),(?,'ZK1','1',4,-1,1.82),"
       "(?,'ZK1','1',5,-1,1.75)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgJS>(QStringLiteral("击实"), 32808);
         EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgJS::CurvePage));
         return form;
       },
       [](QWidget* w) { return as<CDlgJS>(w)->SaveSummary(); },
       [](QWidget* w) -> CCurvePage* { return &as<CDlgJS>(w)->m_pageCurve; }, "JSSY_X", "JSSY_",
       [](QWidget* w) {
         // The peak pulled up by its grip.
         CDlgJSQX& page = as<CDlgJS>(w)->m_pageCurve;
         CCompactionCurve* curve = page.Curve();
         ASSERT_NE(curve, nullptr);
         const CFPoint top = curve->ControlPoints()[2];
         page.GraphWnd().Select(curve);
         ASSERT_TRUE(page.GraphWnd().BeginGripDrag(top));
         ASSERT_TRUE(page.GraphWnd().MoveGripDrag(CFPoint(top.x, top.y + 1.0f, 0.0f)));
         page.GraphWnd().EndGripDrag();
       }},
      {"direct shear line", "ZhiJian",
       "insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_YQBH,ZJ_SYFF,ZJ_CZYL,ZJ_JYL,ZJ_SYCY) values "
       "(?,'ZK1','1',1,'1','慢剪',100,28,-1),(?,'ZK1','1',2,'1','慢剪',200,46,-1),"
       "(?,'ZK1','1',3,'1','慢剪',300,65,-1),(?,'ZK1','1',4,'1','慢剪',400,81,-1)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgZJ>(QStringLiteral("直剪"), 32769, QSize(1100, 650));
         EXPECT_TRUE(form->Sheet()->SetActivePage(CDlgZJ::CurvePage));
         return form;
       },
       [](QWidget* w) { return as<CDlgZJ>(w)->SaveSummary(); },
       [](QWidget* w) -> CCurvePage* { return &as<CDlgZJ>(w)->m_pageCurve; }, "ZJ_MJ_X", "ZJ_",
       // The line turned by the friction angle's arrow.
       [](QWidget* w) { as<CDlgZJ>(w)->OnVScroll(1251, +1); }},
      {"triaxial envelope", "SanZhou",
       // Failure (-1) at 160 kPa of deviator under 100, 200 and 300 kPa.
       "insert into SanZouNgjNpsJq (GCSY,ZKBH,SYBH,SYXH,SZ_JQ_WY,SZ_JQ_ZXYB,SZ_JQ_YLC,SZ_JQ_DYL,SZ_JQ_SFFZ,"
       "SZ_JQ_SYCY) values (?,'ZK1','1',1,100,1,64,164,0,-1),(?,'ZK1','1',2,100,6,160,260,-1,-1),"
       "(?,'ZK1','1',3,200,1,64,264,0,-1),(?,'ZK1','1',4,200,6,160,360,-1,-1),"
       "(?,'ZK1','1',5,300,1,64,364,0,-1),(?,'ZK1','1',6,300,6,160,460,-1,-1)",
       [](F& f) -> std::unique_ptr<QWidget> {
         auto form = f.openForm<CDlgSZNGJNPS>(QStringLiteral("三轴不固结不排水"), 32818);
         EXPECT_TRUE(form->Sheet()->SetActivePage(CTriaxialForm::CurvePageIndex));
         return form;
       },
       [](QWidget* w) { return as<CDlgSZNGJNPS>(w)->SaveSummary(); },
       [](QWidget* w) -> CCurvePage* { return as<CDlgSZNGJNPS>(w)->CurvePage(); }, "SZ_NGJNPS_QDBXX", "SZ_"},
  };
}
}  // namespace

// A curve page stores its curve onto the summary row the form read: after
// the other program stored a tester on that row, the page's store is
// refused naming it, no curve is stored beside the other's tester, and
// the form shows that tester. Stored again, and after a calculator chosen
// here, the page's own stores pass and the other's tester stays.
TEST_F(TwoProgramsFormsTest, ACurveStoredOnASummaryRowChangedElsewhereIsRefused) {
  for (const CurveCase& c : curveCases()) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : QString::fromUtf8(c.readings).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      ASSERT_TRUE(exec(sql, QVariantList(sql.count(QLatin1Char('?')), project)));
    auto form = c.open(*this);
    const auto stored = [&](const QString& column) {
      return valueAfterRestart(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                                   .arg(column, QLatin1String(c.table)),
                               {project});
    };
    const QString tester = QLatin1String(c.prefix) + QStringLiteral("SYFZR");
    const QString calculator = QLatin1String(c.prefix) + QStringLiteral("JSFZR");
    // The form's results and staff, stored before the other program comes in
    // (a compaction curve is laid through the points where they are stored).
    ASSERT_TRUE(c.saveSummary(form.get()));
    const QVariant curveBefore = stored(QLatin1String(c.curveColumn));
    if (c.shape) c.shape(form.get());
    QPushButton* save = c.page(form.get())->SaveButton();

    otherExecutes(QStringLiteral("update %1 set %2 = '李明' where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'")
                      .arg(QLatin1String(c.table), tester),
                  {project});
    const QString refusal = headerRefusal(QStringLiteral("试验者"));
    {
      ScriptedBoxes boxes;
      boxes.expect(refusal);
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_EQ(boxes.shown(), QStringList{refusal});
    }
    EXPECT_TRUE(paneHas(refusal));
    EXPECT_EQ(stored(QLatin1String(c.curveColumn)), curveBefore) << "no curve beside what the other stored";
    EXPECT_EQ(stored(tester).toString(), QStringLiteral("李明"));
    EXPECT_EQ(comboOf(form.get(), "combo1146")->currentText(), QStringLiteral("李明"))
        << "the form shows the row as stored";

    // On the row as shown now: stored, and stored again with the form's own change beside it.
    {
      ScriptedBoxes boxes;
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_FALSE(stored(QLatin1String(c.curveColumn)).isNull());
      comboOf(form.get(), "combo1147")->setEditText(QStringLiteral("张工"));
      QTest::mouseClick(save, Qt::LeftButton);
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(stored(QLatin1String(c.curveColumn)).isNull());
    EXPECT_EQ(stored(calculator).toString(), QStringLiteral("张工"));
    EXPECT_EQ(stored(tester).toString(), QStringLiteral("李明"));
    form.reset();
    // The next case's refusal reads the same: the pane must not take it for a repeat.
    OutputMessage(QString());
    pane.clear();
  }
}

// A pressure series is laid out for typing, shown and not stored: the other
// copy stores the specimen's series with a reading while this copy shows it
// laid out. This copy's reading on the row of the same step goes onto the
// other's row, never beside it, and this copy closing deletes nothing.
TEST_F(TwoProgramsFormsTest, ASeriesLaidOutHereTakesTheRowsTheOtherStored) {
  struct Case {
    const char* name;
    const char* table;
    const char* theirs;   // the other's series of ZK1-1, its second step with a reading
    std::function<std::unique_ptr<CPEDAFormView>(TwoProgramsFormsTest&)> open;
    const char* column;   // typed here into the second step
    const char* text;
    const char* second;   // the second step's where
    const char* both;     // the other's reading and this copy's, as stored
    const char* expected;
  };
  using F = TwoProgramsFormsTest;
  const Case cases[] = {
      {"direct shear", "ZhiJianRec",
       "insert into ZhiJianRec (GCSY,ZKBH,SYBH,ZJ_SYXH,ZJ_YQBH,ZJ_SYFF,ZJ_CZYL,ZJ_SYCY,ZJ_LLHDS) values "
       "(?1,'ZK1','1',1,'1','慢剪',100,-1,NULL),(?1,'ZK1','1',2,'1','慢剪',200,-1,95),"
       "(?1,'ZK1','1',3,'1','慢剪',300,-1,NULL),(?1,'ZK1','1',4,'1','慢剪',400,-1,NULL)",
       [](F& f) -> std::unique_ptr<CPEDAFormView> {
         return f.openForm<CDlgZJ>(QStringLiteral("直剪"), 32769, QSize(1100, 650));
       },
       "ZJ_HDH", "1", "ZJ_SYXH = 2", "ZJ_LLHDS || '/' || ZJ_HDH", "95.0/1"},
      {"triaxial density stage", "SanZouMiDu",
       "insert into SanZouMiDu (GCSY,ZKBH,SYBH,SZ_SYFF,SZ_MD_WY,SZ_MD_SYGD) values "
       "(?1,'ZK1','1','不固结不排水',100,NULL),(?1,'ZK1','1','不固结不排水',200,8),"
       "(?1,'ZK1','1','不固结不排水',300,NULL),(?1,'ZK1','1','不固结不排水',400,NULL)",
       [](F& f) -> std::unique_ptr<CPEDAFormView> {
         return f.openForm<CDlgSZNGJNPS>(QStringLiteral("三轴不固结不排水"), 32818);
       },
       "SZ_MD_STZL", "120", "SZ_MD_WY = 200", "SZ_MD_SYGD || '/' || SZ_MD_STZL", "8.0/120.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString rowsSql =
        QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = 'ZK1' and SYBH = '1'").arg(QLatin1String(c.table));
    const QString bothSql = QStringLiteral("select %1 from %2 where GCSY = ? and %3")
                                .arg(QLatin1String(c.both), QLatin1String(c.table), QLatin1String(c.second));
    std::unique_ptr<CPEDAFormView> form = c.open(*this);
    CDataGrid* g = form->m_pGrid;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->RecordCount(), 4);
    EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 0) << "opening stores nothing";
    otherExecutes(QString::fromUtf8(c.theirs), {project});
    ASSERT_TRUE(type(g, 1, QLatin1String(c.column), QLatin1String(c.text)));
    ASSERT_TRUE(g->Update());
    EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 4);
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(valueAfterRestart(bothSql, {project}).toString(), expected);
    form.reset();
    EXPECT_EQ(valueAfterRestart(rowsSql, {project}).toInt(), 4);
    EXPECT_EQ(valueAfterRestart(bothSql, {project}).toString(), expected);
  }
}

// A form that makes a specimen's first rows (a pressure series) when it
// shows one without any (the grids of all specimens lay their first rows out
// for typing and store none: TwoProgramsCollapseTest). The other
// program makes the same rows the moment this one begins to write: each
// form counts inside its own write, shows the other's rows and makes none,
// without a word in the pane or a box.
TEST_F(TwoProgramsFormsTest, FirstRowsMadeElsewhereMeanwhileAreNotMadeAgain) {
  struct Case {
    const char* name;
    const char* table;
    const char* theirs;  // the other's rows of ZK1-1, every '?' the project
    std::function<std::unique_ptr<QWidget>(TwoProgramsFormsTest&)> open;
    int rows;  // the rows the other made, all the form shows
  };
  using F = TwoProgramsFormsTest;
  const Case cases[] = {
      {"swelling ratio under load, its loading series", "PengZhangTuYHZPZL",
       "insert into PengZhangTuYHZPZL (GCSY,ZKBH,SYBH,SFCY,CSGD,SJYL,SFBC) values "
       "(?,'ZK1','1',-1,20,25,0),(?,'ZK1','1',-1,20,50,-1),(?,'ZK1','1',-1,20,100,-1),(?,'ZK1','1',-1,20,200,-1)",
       [](F& f) -> std::unique_ptr<QWidget> {
         return f.openForm<CDlgYHZPZL>(QStringLiteral("有荷载膨胀率"), 32955, QSize(1200, 760));
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane.clear();
    std::unique_ptr<QWidget> form;
    {
      ScriptedBoxes boxes;
      ASSERT_TRUE(otherWritesJustBefore(QString::fromUtf8(c.theirs), [&] { form = c.open(*this); }))
          << "the form made its rows without waiting for the other's";
      EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(count(QLatin1String(c.table), QStringLiteral("SYBH = '1'")), c.rows);
    ASSERT_TRUE(dynamic_cast<CPEDAFormView*>(form.get())->m_pGrid);
    EXPECT_EQ(dynamic_cast<CPEDAFormView*>(form.get())->m_pGrid->RecordCount(), c.rows);
    EXPECT_TRUE(pane.isEmpty()) << pane.join(QLatin1Char('|')).toStdString();
    form.reset();
    ASSERT_TRUE(exec(QStringLiteral("delete from %1 where GCSY = ?").arg(QLatin1String(c.table)), {project}));
  }
}
