// A window is a view of the stored rows: after every store, by the window
// itself, by another form beside it, by another copy of the program on the
// same database or by an import, every cell of every grid a form shows and
// every result box it shows equals the value stored. Each form of the
// fixed-point table (FixedPointCases.h) enters its first worked case; the
// other copy then corrects the case's first varied reading (its own
// connection, its own settling, the window told only by the database having
// moved); then each of the case's corrections is typed in the window. Each
// change a worked case makes outside its form (an interface file read in
// replace mode, another form storing an input its rules take) is made with
// the form left open beside it; and a project import brings a backup over
// an open physical form. After each, the window is compared with the
// database. And the message pane has told each event once: no line stands
// in it twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "peda/app/CPEDAApp.h"
#include "peda/app/FixedPointCases.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/StoredResults.h"
#include "peda/project/ProjectMaintenance.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FormWalk.h"

namespace {

// Whether a value a cell or box shows is the stored one: numbers as numbers
// (to the digits a box shows when it rounds), texts trimmed, empty as null.
bool sameShown(const QVariant& shown, const QVariant& stored, int decimals = -1) {
  const QString a = shown.toString().trimmed(), b = stored.toString().trimmed();
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
  bool na = false, nb = false;
  const double x = a.toDouble(&na), y = b.toDouble(&nb);
  if (na && nb) {
    const double tolerance = decimals < 0 ? 1e-9 * std::max(1.0, std::abs(y)) : 0.5 * std::pow(10.0, -decimals) + 1e-9;
    return std::abs(x - y) <= tolerance;
  }
  return a == b;
}

// A result box and the stored value it shows, for the shown specimen
// (the statement's parameters: project, borehole, specimen).
struct ShownBox {
  const char* formClass;
  const char* box;
  const char* sql;
  int decimals;
  unsigned command = 0;  // the form of this command only (one class serving several)
};

const std::vector<ShownBox>& shownBoxes() {
  static const std::vector<ShownBox> boxes{
      {"CDlgHSL", "edit1097", "select HSL_HG_PJZ from HanShuiLvHGRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                              "and HSL_HG_PJZ is not null", 2},
      {"CDlgHSL", "edit1198", "select HSL_HG_PXC from HanShuiLvHGRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                              "and HSL_HG_PJZ is not null", 2},
      {"CDlgMD", "edit1108", "select MD_HD_PJZ from MiDuHDRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                             "and MD_HD_PJZ is not null", 2},
      {"CDlgMD", "edit1198", "select MD_HD_PXC from MiDuHDRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                             "and MD_HD_PJZ is not null", 2},
      {"CDlgBZ", "edit1118", "select BZ_BZP_PJZ from BiZhongBZPRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                             "and BZ_BZP_PJZ is not null", 2},
      {"CDlgBZ", "edit1198", "select BZ_BZP_PXC from BiZhongBZPRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                             "and BZ_BZP_PJZ is not null", 2},
      {"CDlgJXHSL", "edit1120", "select JXHS_YXZ_LHCD from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?",
       2},
      {"CDlgJXHSL", "edit1122", "select JXHS_SXZ_LHCD from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?",
       2},
      {"CDlgJXHSL", "edit1123", "select JXHS_SXZS_LHCD from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?",
       2},
      {"CDlgJXHSLCT", "edit1122", "select CT_PJZ from JieXianCTRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "and CT_PJZ is not null", 2},
      {"CDlgJXHSLZJ", "edit1120", "select ZJ_PJZ from JieXianZJRec where GCSY = ? and ZKBH = ? and SYBH = ? "
                                  "and ZJ_PJZ is not null", 2},
      {"CDlgJXHSLDS", "edit1120", "select JXHS_YXZ_DSY from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?",
       2},
      {"CDlgXDMSD", "edit1155", "select XDMD_MINGMD from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1263", "select XDMD_MINGMDPXC from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1157", "select XDMD_MAXGMD from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1264", "select XDMD_MAXGMDPXC from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1099", "select XDMD_MAXKXB from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1124", "select XDMD_MINKXB from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgXDMSD", "edit1126", "select XDMD_XDMDZ from XDMiDu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgJS", "edit1157", "select JSSY_MAXGMD from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgJS", "edit1101", "select JSSY_ZYHSL from JSShiYan where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgWCKY", "edit1177", "select WC_YZWCKYQD from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgWCKY", "edit1178", "select WC_CSWCKYQD from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgWCKY", "edit1180", "select WC_LMD from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgZJ", "edit1211", "select ZJ_MJMCJ from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?", 1},
      {"CDlgZJ", "edit1212", "select ZJ_MJNJL from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?", 1},
      {"CPermeabilityForm", "edit1308", "select STXS from ShenTou where GCSY = ? and ZKBH = ? and SYBH = ? "
                                        "and STXS is not null", 8},
      {"CTriaxialForm", "edit1211", "select SZ_NGJNPSJ from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialUU},
      {"CTriaxialForm", "edit1212", "select SZ_NGJNPSL from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialUU},
      {"CTriaxialForm", "edit1211", "select SZ_GJBPSJ from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCU},
      {"CTriaxialForm", "edit1212", "select SZ_GJBPSL from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCU},
      {"CTriaxialForm", "edit1213", "select SZ_GJBPSYXJ from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCU},
      {"CTriaxialForm", "edit1214", "select SZ_GJBPSYXL from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCU},
      {"CTriaxialForm", "edit1213", "select SZ_GJPSJ from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCD},
      {"CTriaxialForm", "edit1214", "select SZ_GJPSL from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?", 1,
       cmd::TriaxialCD},
      {"CDlgSSSY", "edit1283", "select SS_TSL from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?", 1},
      {"CDlgSSSY", "edit1287", "select SS_SSXS from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      {"CDlgSSSY", "edit1122", "select SS_SX from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?", 1},
      {"CDlgKFSX", "edit1097", "select KLTYZL from KeFen where GCSY = ? and ZKBH = ? and SYBH = ?", 3},
      {"CDlgKFSX", "edit1098", "select KFXS_XSFTZL from KeFen where GCSY = ? and ZKBH = ? and SYBH = ?", 3},
      {"CDlgKFMDJ", "edit1104", "select KFMDJ_BZJZZ from KeFenMDJ where GCSY = ? and ZKBH = ? and SYBH = ?", 3},
      {"CDlgKFMDJ", "edit1164", "select KFMDJ_TLBZ from KeFenMDJ where GCSY = ? and ZKBH = ? and SYBH = ?", 3},
      {"CDlgKFYYG", "edit1109", "select KFYYG_XGTJ from KeFenYYG where GCSY = ? and ZKBH = ? and SYBH = ?", 2},
      // The settlement-rate form's coefficients of the step it shows (the cases' one step, 100 kPa).
      {"CDlgGJXS", "edit1194", "select GJ_GJXS90 from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? "
                               "and GJ_SFHT = 0 and GJ_JYYL = 100", 5},
      {"CDlgGJXS", "edit1193", "select GJ_GJXS50 from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? "
                               "and GJ_SFHT = 0 and GJ_JYYL = 100", 5},
      {"CDlgZZYL", "edit1269", "select SXYL from ShiXianZZXS where GCSY = ? and ZKBH = ? and SYBH = ?", 0},
  };
  return boxes;
}

// The cells and boxes of the open form that differ from what is stored, one line each.
QStringList shownButNotStored(CPEDAFormView* form, unsigned command) {
  QStringList wrong;
  CADODataBase& db = theApp().m_dbProject;
  ForEachShownGrid(form, [&](CTestGridCtrl* g) {
    // A grid of a stored table (read with the specimens where it is sorted by
    // them), its rows by their rowids in that table.
    if (g->m_nInDb != 0 || g->m_rs.GetQuery().isEmpty()) return;
    if (g->DataChanged() || g->IsEditActive()) {
      wrong << QStringLiteral("%1: a row is still being typed after the store").arg(g->m_strTable);
      return;
    }
    for (int r = 0; r < g->RecordCount(); ++r) {
      const qint64 rowid = g->m_rs.GetRowIdAt(r);
      if (rowid == 0) continue;
      CADORecordset stored(&db);
      if (!stored.Open(QStringLiteral("select * from %1 where rowid = ?").arg(g->m_strTable), {rowid}) ||
          stored.IsEOF()) {
        wrong << QStringLiteral("%1 row %2: shown, no longer stored").arg(g->m_strTable).arg(r + 1);
        continue;
      }
      for (int c = 0; c < g->ColumnCount(); ++c) {
        const QString field = g->Column(c).DataField();
        if (field.isEmpty() || !g->Column(c).IsVisible() || stored.GetFieldIndex(field) < 0) continue;
        const QVariant shown = g->Column(c).CellValue(r), now = stored.GetFieldValue(field);
        if (!sameShown(shown, now))
          wrong << QStringLiteral("%1 row %2 %3: shows %4, stored %5")
                       .arg(g->m_strTable)
                       .arg(r + 1)
                       .arg(field, shown.toString(), now.toString());
      }
    }
  });
  QString borehole, specimen;
  if (!form->GetCurrentSpecimen(&borehole, &specimen)) return wrong;
  const QString cls = QString::fromLatin1(form->metaObject()->className());
  for (const ShownBox& b : shownBoxes()) {
    if (!form->inherits(b.formClass) || (b.command != 0 && b.command != command)) continue;
    auto* box = form->findChild<QLineEdit*>(QLatin1String(b.box));
    if (!box) {
      wrong << QStringLiteral("%1 has no box %2").arg(cls, QLatin1String(b.box));
      continue;
    }
    CADORecordset rs(&db);
    if (!rs.Open(QString::fromLatin1(b.sql), {theApp().Project().id, borehole, specimen})) {
      wrong << rs.GetLastError();
      continue;
    }
    const QVariant now = rs.IsEOF() ? QVariant() : rs.GetFieldValue(0);
    // A limit or an average of zero is shown as none.
    const bool noneShown = box->text().trimmed().isEmpty() && (now.isNull() || now.toDouble() == 0.0);
    if (!noneShown && !sameShown(box->text(), now, b.decimals))
      wrong << QStringLiteral("box %1: shows %2, stored %3").arg(QLatin1String(b.box), box->text(), now.toString());
  }
  return wrong;
}

// The stores of the window (a row written) and the following of them done.
void settle(CPEDAFormView* form) {
  if (form && form->HasPendingEdit()) form->CommitPendingEdit();
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
  if (hasFormHost()) formHost().FollowOtherPrograms();
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
}

// A worked case entered on its open form, the bench's pane taking back
// lines as the main window's does; `look` compares the window with the
// database after a store, and the destructor asks that the pane told each
// event once.
class SweptCase {
 public:
  SweptCase(const FpForm& f, const FpWorked& w) : m_f(f), m_w(w), m_b(flagsOf(f, w)) {
    QStringList& pane = m_b.frame().pane;
    SetMessageRetractSink(
        [&pane](const QString& prefix) { pane.removeIf([&](const QString& l) { return l.startsWith(prefix); }); });
    if (w.setup) w.setup(m_b);
    m_form = m_b.open(f.form);
    if (!m_form) return;
    w.enter(m_b);
    // The form the case ends on (a case may close its form and open it again).
    m_form = m_b.form();
  }
  ~SweptCase() {
    m_b.keepOpen(nullptr);
    m_b.close();
    SetMessageRetractSink(nullptr);
    if (!m_checkTwice) return;
    const QStringList& pane = m_b.frame().pane;
    QStringList twice;
    for (qsizetype i = 0; i < pane.size(); ++i)
      if (pane.indexOf(pane[i]) < i && !twice.contains(pane[i])) twice << pane[i];
    EXPECT_TRUE(twice.isEmpty()) << m_w.id << ": the message pane says again\n  "
                                 << twice.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                 << m_b.log().toStdString();
  }
  SweptCase(const SweptCase&) = delete;
  SweptCase& operator=(const SweptCase&) = delete;

  FixedPointBench& bench() { return m_b; }
  // A form opened again may well say again what the specimen lacks: a new event.
  void saysAgainWhenOpenedAgain() { m_checkTwice = false; }
  CPEDAFormView* form() const { return m_form; }
  void look(const QString& after) {
    ASSERT_NE(m_b.form(), nullptr) << m_w.id << ", after " << after.toStdString() << ": the window is gone\n"
                                   << m_b.log().toStdString();
    settle(m_b.form());
    const QStringList wrong = shownButNotStored(m_b.form(), m_f.form.command);
    EXPECT_TRUE(wrong.isEmpty()) << m_w.id << ", after " << after.toStdString() << ":\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                 << m_b.log().toStdString();
  }

 private:
  static QStringList flagsOf(const FpForm& f, const FpWorked& w) {
    QStringList flags = w.flags;
    const QString own = cmd::formFlag(f.form.command);
    if (!own.isEmpty() && !flags.contains(own, Qt::CaseInsensitive)) flags << own;
    return flags;
  }
  const FpForm& m_f;
  const FpWorked& m_w;
  FixedPointBench m_b;
  CPEDAFormView* m_form = nullptr;
  bool m_checkTwice = true;
};

class ShownAsStoredSweep : public ::testing::TestWithParam<int> {};

TEST_P(ShownAsStoredSweep, EveryCellAndBoxShowsTheStoredValueAfterEachStore) {
  const FpForm& f = FpForms().at(size_t(GetParam()));
  ASSERT_FALSE(f.worked.empty());
  const FpWorked& w = f.worked.front();
  SweptCase c(f, w);
  FixedPointBench& b = c.bench();
  ASSERT_NE(c.form(), nullptr);
  c.look(QStringLiteral("the worked case was typed"));

  // Another copy corrects the first varied reading of a row the window shows.
  for (const FpVary& v : w.vary) {
    if (!(v.paths & FpVary::Correct) || !v.text) continue;
    CTestGridCtrl* g = b.grid(QString::fromLatin1(v.table));
    const int row = g ? b.rowOf(QString::fromLatin1(v.table), v.at) : -1;
    if (!g || row < 0 || row >= g->RecordCount()) continue;
    const qint64 rowid = g->m_rs.GetRowIdAt(row);
    CADODataBase other;
    ASSERT_TRUE(other.Open(b.projectDbPath())) << other.GetLastError().toStdString();
    storedresults::Install(other);
    b.note(QStringLiteral("another copy: %1 %2 %3 ← %4")
               .arg(QLatin1String(v.table), v.at.text(), QLatin1String(v.column), QString::fromUtf8(v.text)));
    EXPECT_TRUE(other.Execute(QStringLiteral("update %1 set %2 = ? where rowid = ?")
                                  .arg(QString::fromLatin1(v.table).section(QLatin1Char('@'), 0, 0),
                                       QLatin1String(v.column)),
                              {QString::fromUtf8(v.text), rowid}))
        << other.GetLastError().toStdString();
    other.Close();
    c.look(QStringLiteral("another copy's correction"));
    break;
  }

  // Each correction of the case typed in the window.
  for (const FpProofRow& r : FpProofRows()) {
    if (r.form != &f || r.worked != &w || r.openClose || r.row.kind != FpKind::InForm ||
        r.row.input.path != FpPath::Corrected || !r.row.change)
      continue;
    b.note(QStringLiteral("-- ") + r.name);
    r.row.change(b);
    // A change that ends with the windows closed (one made in another window,
    // an apparatus table) is looked at on the form opened again.
    if (!b.form()) {
      ASSERT_NE(b.open(f.form), nullptr);
    }
    c.look(r.name);
  }
}

// The pane tells truly: a form opened again on the worked case, every page
// and specimen looked at and closed with nothing typed, works nothing out
// anew and discards nothing, so it says nothing was (what the specimen
// lacks may be said again: that is so).
TEST_P(ShownAsStoredSweep, LookingAtTheStoredCaseSaysNothingWasWorkedOutAnew) {
  const FpForm& f = FpForms().at(size_t(GetParam()));
  ASSERT_FALSE(f.worked.empty());
  SweptCase c(f, f.worked.front());
  c.saysAgainWhenOpenedAgain();
  FixedPointBench& b = c.bench();
  ASSERT_NE(c.form(), nullptr);
  b.close();
  const qsizetype before = b.frame().pane.size();
  ASSERT_NE(b.open(f.form), nullptr);
  b.browse();
  b.close();
  QStringList said = b.frame().pane.mid(before);
  static const QStringList kDone{QStringLiteral("重新计算"), QStringLiteral("已舍弃"), QStringLiteral("重画"),
                                 QStringLiteral("已清除"), QStringLiteral("已删除"), QStringLiteral("已按")};
  said.removeIf([](const QString& line) {
    return std::none_of(kDone.begin(), kDone.end(), [&](const QString& w) { return line.contains(w); });
  });
  EXPECT_TRUE(said.isEmpty()) << f.worked.front().id << ": looking at the case, the pane says\n  "
                              << said.join(QStringLiteral("\n  ")).toStdString() << "\n" << b.log().toStdString();
}

// Each change of the table made outside the worked form (an interface file
// read in replace mode, another form storing an input the form's rules take,
// the balance, another copy), the form left open beside it.
class ShownBesideAStoreElsewhere : public ::testing::TestWithParam<int> {};

TEST_P(ShownBesideAStoreElsewhere, TheOpenFormShowsWhatTheStoreLeft) {
  const FpProofRow& r = FpProofRows().at(size_t(GetParam()));
  SweptCase c(*r.form, *r.worked);
  FixedPointBench& b = c.bench();
  ASSERT_NE(c.form(), nullptr);
  c.look(QStringLiteral("the worked case was typed"));
  b.keepOpen(c.form());
  b.note(QStringLiteral("-- ") + r.name);
  r.row.change(b);
  b.close();
  ASSERT_EQ(b.form(), c.form()) << b.log().toStdString();
  c.look(r.name);
}

// A backup of the project brought back by the project import (its rows
// merged over the open project's) while the classic moisture form shows a
// determination corrected since.
TEST(ShownAsStoredAfterAProjectImport, TheOpenFormShowsTheRowsBroughtBack) {
  const FpForm* moisture = nullptr;
  for (const FpForm& f : FpForms())
    if (f.form.command == cmd::MoistureOven && f.form.mode == 0) moisture = &f;
  ASSERT_TRUE(moisture && !moisture->worked.empty());
  SweptCase c(*moisture, moisture->worked.front());
  FixedPointBench& b = c.bench();
  ASSERT_NE(c.form(), nullptr);
  QTemporaryDir folder;
  ProjectMaintenance backup;
  const OpenProject open = formHost().Project();
  ASSERT_TRUE(backup.BackupProjectsTo({ProjectRef{open.id, open.number, open.name}}, folder.path()));
  const QString file = backup.WrittenFiles().value(0);
  ASSERT_FALSE(file.isEmpty());
  // The backup's own lines are no event of the window.
  b.frame().pane.clear();
  const QString dry = QStringLiteral("select HSL_HG_GT from HanShuiLvHGRec where SYBH = '1' and SYXH = 2");
  const QVariant backedUp = b.projectValue(dry);
  b.type(QStringLiteral("HanShuiLvHGRec"), FpAt::nth(QStringLiteral("ZK1-1"), 2), QStringLiteral("HSL_HG_GT"),
         QString::number(backedUp.toDouble() + 1.0, 'f', 2));
  c.look(QStringLiteral("a dry mass corrected"));
  ASSERT_NE(b.projectValue(dry).toDouble(), backedUp.toDouble());

  b.note(QStringLiteral("-- the project import of the backup, answered 是"));
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return true; };
  ASSERT_TRUE(pm.ImportFrom(file)) << b.log().toStdString();
  ASSERT_DOUBLE_EQ(b.projectValue(dry).toDouble(), backedUp.toDouble());
  c.look(QStringLiteral("the project import"));
}

INSTANTIATE_TEST_SUITE_P(EveryForm, ShownAsStoredSweep, ::testing::Range(0, int(FpForms().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const FpForm& f = FpForms().at(size_t(info.param));
                           std::string name = f.worked.empty() ? std::to_string(info.param) : f.worked.front().id;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(EveryStoreElsewhere, ShownBesideAStoreElsewhere,
                         ::testing::ValuesIn(FpRowsOf({FpKind::Outside})),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return FpTestName(FpProofRows().at(size_t(info.param))) + "_" + std::to_string(info.param);
                         });

}  // namespace
