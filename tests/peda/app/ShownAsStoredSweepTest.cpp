// A window is a view of the stored rows: after every store, by the window
// itself or by another copy of the program on the same database, every cell
// of every grid a form shows and every result box it shows equals the value
// stored. Each form of the fixed-point table (FixedPointCases.h) enters its
// first worked case; the other copy then corrects the case's first varied
// reading (its own connection, its own settling, the window told only by
// the database having moved); then each of the case's corrections is typed
// in the window. After each, the window is compared with the database. And
// the message pane has told each event once: no line stands in it twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "peda/app/CPEDAApp.h"
#include "peda/app/FixedPointCases.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "peda/formview/StoredResults.h"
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
  };
  return boxes;
}

// The cells and boxes of the open form that differ from what is stored, one line each.
QStringList shownButNotStored(CPEDAFormView* form) {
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
    if (!form->inherits(b.formClass)) continue;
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

class ShownAsStoredSweep : public ::testing::TestWithParam<int> {};

TEST_P(ShownAsStoredSweep, EveryCellAndBoxShowsTheStoredValueAfterEachStore) {
  const FpForm& f = FpForms().at(size_t(GetParam()));
  ASSERT_FALSE(f.worked.empty());
  const FpWorked& w = f.worked.front();
  QStringList flags = w.flags;
  const QString own = cmd::formFlag(f.form.command);
  if (!own.isEmpty() && !flags.contains(own, Qt::CaseInsensitive)) flags << own;
  FixedPointBench b(flags);
  // The pane takes back lines as the main window's does.
  QStringList& pane = b.frame().pane;
  SetMessageRetractSink([&pane](const QString& prefix) { pane.removeIf([&](const QString& l) { return l.startsWith(prefix); }); });
  if (w.setup) w.setup(b);
  CPEDAFormView* form = b.open(f.form);
  ASSERT_NE(form, nullptr);
  const auto look = [&](const QString& after) {
    ASSERT_NE(b.form(), nullptr) << w.id << ", after " << after.toStdString() << ": the window is gone\n"
                                 << b.log().toStdString();
    settle(b.form());
    const QStringList wrong = shownButNotStored(b.form());
    EXPECT_TRUE(wrong.isEmpty()) << w.id << ", after " << after.toStdString() << ":\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                 << b.log().toStdString();
  };
  w.enter(b);
  look(QStringLiteral("the worked case was typed"));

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
    look(QStringLiteral("another copy's correction"));
    break;
  }

  // Each correction of the case typed in the window.
  for (const FpProofRow& r : FpProofRows()) {
    if (r.form != &f || r.worked != &w || r.openClose || r.row.kind != FpKind::InForm ||
        r.row.input.path != FpPath::Corrected || !r.row.change)
      continue;
    b.note(QStringLiteral("-- ") + r.name);
    r.row.change(b);
    // A change made in another window (an apparatus table) leaves this one
    // closed: it is opened again to be looked at.
    if (!b.form()) b.open(f.form);
    look(r.name);
  }
  b.close();
  SetMessageRetractSink(nullptr);
  // The pane tells each event once: no line stands in it twice.
  QStringList twice;
  for (qsizetype i = 0; i < pane.size(); ++i)
    if (pane.indexOf(pane[i]) < i && !twice.contains(pane[i])) twice << pane[i];
  EXPECT_TRUE(twice.isEmpty()) << w.id << ": the message pane says again\n  "
                               << twice.join(QStringLiteral("\n  ")).toStdString() << "\n" << b.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryForm, ShownAsStoredSweep, ::testing::Range(0, int(FpForms().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const FpForm& f = FpForms().at(size_t(info.param));
                           std::string name = f.worked.empty() ? std::to_string(info.param) : f.worked.front().id;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + std::to_string(info.param);
                         });

}  // namespace
