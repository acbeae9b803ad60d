// The computed columns of every test form, as the forms open from their
// commands (both entry modes where a test has two) with every page shown:
// each column the dictionary declares computed is locked in the grid (its
// cells take no typing) and its tip says what it is computed from, unless it
// is one of the columns that take a typed value, which stay open. The
// summary tables keep every column open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QSet>

#include "peda/app/CMainFrame.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/RecordsetModel.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"
#include "support/peda/MainFrameForms.h"
#include "support/peda/PedaTestApp.h"

namespace {

using Typing = CFieldInfo::Typing;

using CcFrame = MainFrameForms;

// Whether a cell of the column can take typing in the model: on the new-row
// line, else on the first row; `none` when the grid shows no line to ask.
bool ccEditableSomewhere(CTestGridCtrl* g, int column, bool* none) {
  const int row = g->NewRowLine() >= 0 ? g->NewRowLine() : (g->RecordCount() > 0 ? 0 : -1);
  *none = row < 0;
  if (row < 0) return false;
  return g->Model()->flags(g->Model()->index(row, column)) & Qt::ItemIsEditable;
}

}  // namespace

TEST(ComputedColumns, EveryTestFormLocksItsComputedColumnsButThoseThatTakeTyping) {
  QSet<QString> seen;  // "table#field" of the computed columns met
  QMap<QString, Typing> typings;  // "table#field@form class": how the form let it be typed
  int forms = 0;
  for (const TestFormCase& k : EveryTestFormCase()) {
    SCOPED_TRACE(testing::Message() << k.command << " mode " << k.mode);
    CcFrame f;
    ScriptedBoxes boxes;
    boxes.allow(QString());  // what a form says about an empty specimen is not looked at here
    const cmd::Command* c = cmd::findCommand(k.command);
    ASSERT_NE(c, nullptr);
    f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {c->flag, QStringLiteral("SY_HSLCJT")});
    CPEDAFormView* form = OpenFormOfCase(f.frame, k);
    ASSERT_NE(form, nullptr);
    ++forms;
    // The grids as they are bound now.
    auto check = [&] {
      for (CTestGridCtrl* g : form->findChildren<CTestGridCtrl*>()) {
        if (g->m_strTable.isEmpty()) continue;  // a grid the form never bound
        for (int col = 0; col < g->ColumnCount(); ++col) {
          const QString field = g->Column(col).DataField();
          CFieldInfo info;
          if (!formHost().LookupField(g->m_strTable, field, info) || !CPEDAFormView::IsComputedField(info)) continue;
          SCOPED_TRACE(testing::Message() << g->m_strTable.toStdString() << "." << field.toStdString());
          seen << CFieldInfo::Key(g->m_strTable, field).toLower();
          const Typing typing = form->ColumnTyping(g->m_strTable, field);
          const QString where = CFieldInfo::Key(g->m_strTable, field).toLower() + QLatin1Char('@');
          typings[where + form->metaObject()->className()] = typing;
          bool none = false;
          const bool editable = ccEditableSomewhere(g, col, &none);
          if (typing == Typing::Locked) {
            EXPECT_TRUE(g->Column(col).Locked());
            EXPECT_FALSE(editable);
            // Its cells say what it is computed from.
            EXPECT_FALSE(info.m_strHelp.trimmed().isEmpty()) << "a computed column names its source";
            QString tip;
            emit g->fetchCellTips(0, col, g->NewRowLine() >= 0 || none ? -5 : 0, &tip);
            EXPECT_TRUE(tip.contains(info.m_strHelp.simplified())) << tip.toStdString();
          } else if (typing == Typing::TypedOver || typing == Typing::TypedInput) {
            EXPECT_FALSE(g->Column(col).Locked());
            if (!none) EXPECT_TRUE(editable);
            EXPECT_FALSE(g->Column(col).EntryStop()) << "Enter and Tab pass over it; a click reaches it";
          }
        }
      }
    };
    check();
    // Every page and every tab of a page (a tab may bind the grid to another
    // table); twice, since a page builds its own tabs when it is first shown.
    for (int pass = 0; pass < 2; ++pass) ShowEveryTab(form, check);
  }
  EXPECT_GE(forms, 35);
  // Every computed column the dictionary lets take typing is one a form shows.
  {
    CcFrame f;
    CADORecordset typed(&f.t.app().m_dbConfig);
    ASSERT_TRUE(typed.Open(QStringLiteral(
        "select ZD_INTABLE, ZD_FIELD from ZIDUANROLE where ZD_ROLE = 'computed' and ZD_TYPING <> 'locked'")));
    for (; !typed.IsEOF(); typed.MoveNext()) {
      const QString key =
          CFieldInfo::Key(typed.GetString(QStringLiteral("ZD_INTABLE")), typed.GetString(QStringLiteral("ZD_FIELD")));
      EXPECT_TRUE(seen.contains(key.toLower())) << key.toStdString();
    }
  }
  // The forms show computed columns of every kind of test (a sample of them).
  for (const char* key :
       {"WuCeKangYaRec#WC_ZXYB", "SanZouGjNpsJq#SZ_JQ_YLB", "KeFenSXRec#KFXS_LTKJTZLBFSSUM", "GuJieRec1#GJ_SYKXB",
        "ShenTouBST#STXS20", "ShiXianSXXS#SXXS", "HanShuiLvHGRec#HSL_HG_HSLREC"})
    EXPECT_TRUE(seen.contains(QString::fromLatin1(key).toLower())) << key;
  // The results the forms' own descriptions let a technician type stay open
  // (a sample); the classic moisture form refuses a typed moisture, the
  // standard form takes it. The dichromate content and the fine fraction's
  // moisture take a typed result (a laboratory may have only the result).
  struct Open {
    const char* key;
    Typing typing;
  };
  for (const Open& o : {Open{"hanshuilvhgrec#hsl_hg_hslrec@CDlgHSL", Typing::Locked},
                        Open{"hanshuilvhgrec#hsl_hg_hslrec@CDlgHSLNew", Typing::TypedOver},
                        Open{"youjizhihxrec#yjz_hx_yjzhl@CDlgFxfYjz", Typing::TypedOver},
                        Open{"youjizhihxrec#yjz_hx_pjz@CDlgFxfYjz", Typing::Locked},
                        Open{"youjizhihxrec#yjz_hx_pxc@CDlgFxfYjz", Typing::Locked},
                        Open{"hanshuilvcjtrec#cjthsl@CDlgHSLCJT", Typing::TypedOver},
                        Open{"bizhongbzprec#bz_bzp_ytzl@CDlgBZ", Typing::TypedOver},
                        Open{"miduhdrec#md_hd_smd@CDlgMD", Typing::TypedOver},
                        Open{"miduhdrec#md_hd_gmd@CDlgMDNew", Typing::TypedOver},
                        Open{"gujierec1#gj_sykxb@CDlgGJ", Typing::TypedOver},
                        Open{"wucekangyarec#wc_zxyb@CDlgWCKY", Typing::TypedOver}}) {
    ASSERT_TRUE(typings.contains(QString::fromLatin1(o.key))) << o.key;
    EXPECT_EQ(typings.value(QString::fromLatin1(o.key)), o.typing) << o.key;
  }
  // The strength, compaction and permeability grids against their own
  // descriptions' lists: what each locks, and every other result it computes
  // taking a typed value (a loading frame's print-out, a k from another
  // instrument, a density worked out on the sheet). The ring moisture of the
  // standard density form is a reading there, which the form decides row by
  // row: a stop for Enter where the specimen has no moisture result, a
  // proposal Enter passes where it has one.
  for (const Open& o : {Open{"ysdzkyrec#jmmj@CDlgDZKY", Typing::TypedOver},
                        Open{"ysdzkyrec#kyqd@CDlgDZKY", Typing::TypedOver},
                        Open{"ysdzkyrec#pjz@CDlgDZKY", Typing::TypedOver},
                        Open{"ysdzkyrec#pxc@CDlgDZKY", Typing::TypedOver},
                        Open{"wucekangyarec#wc_zxyl@CDlgWCKY", Typing::TypedOver},
                        Open{"zhijianhslrec#zj_hsl@CDlgZJ", Typing::TypedOver},
                        Open{"zhijiangujierec#zj_md@CDlgZJ", Typing::TypedOver},
                        Open{"zhijianrec#zj_jyl@CDlgZJ", Typing::TypedOver},
                        Open{"jsgmdrec#jsgmd_syz@CDlgJS", Typing::Locked},
                        Open{"jsgmdrec#jsgmd_smd@CDlgJS", Typing::TypedOver},
                        Open{"jsgmdrec#jsgmd_gmd@CDlgJS", Typing::TypedOver},
                        Open{"jshslrec#jshsl_hsl1@CDlgJS", Typing::TypedOver},
                        Open{"jshslrec#jshsl_hsl2@CDlgJS", Typing::TypedOver},
                        Open{"jshslrec#jshsl_pjhsl@CDlgJS", Typing::TypedOver},
                        Open{"shentoubst#jgsj@CDlgBSTST", Typing::Locked},
                        Open{"shentoubst#stsx@CDlgBSTST", Typing::Locked},
                        Open{"shentoubst#jzxs@CDlgBSTST", Typing::Locked},
                        Open{"shentoubst#stxs@CDlgBSTST", Typing::TypedOver},
                        Open{"shentoubst#stxs20@CDlgBSTST", Typing::TypedOver},
                        Open{"shentoucst#jgsj@CDlgCSTST", Typing::Locked},
                        Open{"shentoucst#swch@CDlgCSTST", Typing::Locked},
                        Open{"shentoucst#slpj@CDlgCSTST", Typing::Locked},
                        Open{"shentoucst#jzxs@CDlgCSTST", Typing::Locked},
                        Open{"shentoucst#swch1@CDlgCSTST", Typing::TypedOver},
                        Open{"shentoucst#stxs@CDlgCSTST", Typing::TypedOver},
                        Open{"shentoucst#stxs20@CDlgCSTST", Typing::TypedOver},
                        Open{"miduhdrec#md_hd_syhsl@CDlgMDNew", Typing::FormDecides}}) {
    ASSERT_TRUE(typings.contains(QString::fromLatin1(o.key))) << o.key;
    EXPECT_EQ(typings.value(QString::fromLatin1(o.key)), o.typing) << o.key;
  }
  // The loess and expansive-soil grids: the single-pressure coefficients, the
  // swell pressure and the apparatus deformation are locked, and the free
  // swell's average and difference (the calculate command writes them into
  // all a specimen's rows); every other result they compute takes typing.
  for (const Open& o : {Open{"shixiansxqsyl#sxxs@CDlgSXDXFZH", Typing::TypedOver},
                        Open{"shixiansxqsyl#sxxs@CDlgSXSXFZH", Typing::TypedOver},
                        Open{"shixiansxxs#sxxs@CDlgSXXS", Typing::Locked},
                        Open{"pengzhangtuzypzl#zypzl@CDlgZYPZL", Typing::TypedOver},
                        Open{"pengzhangtuzypzl#pjz@CDlgZYPZL", Typing::Locked},
                        Open{"pengzhangtuzypzl#pxc@CDlgZYPZL", Typing::Locked},
                        Open{"pengzhangtupzl#pzl@CDlgPzl", Typing::Locked},
                        Open{"pengzhangtuyhzpzl#yqds@CDlgYHZPZL", Typing::Locked},
                        Open{"pengzhangtuyhzpzl#ylpzl@CDlgYHZPZL", Typing::TypedOver},
                        Open{"shousuorec#xsl@CDlgSSSY", Typing::TypedOver},
                        Open{"shousuorec#hsl@CDlgSSSY", Typing::TypedOver}}) {
    ASSERT_TRUE(typings.contains(QString::fromLatin1(o.key))) << o.key;
    EXPECT_EQ(typings.value(QString::fromLatin1(o.key)), o.typing) << o.key;
  }
}

// A summary table is where results are typed by hand: nothing there is locked.
TEST(ComputedColumns, TheSummaryTablesTakeTypedResults) {
  CcFrame f;
  ScriptedBoxes boxes;
  f.t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, {QStringLiteral("SY_WCKY")});
  ASSERT_TRUE(f.t.app().m_dbProject.Execute(
      QStringLiteral("insert into WuCeKangYa (GCSY,ZKBH,SYBH) select GCSY,ZKBH,SYBH from ShiYang")));
  ASSERT_TRUE(f.frame.OnCommand(126));
  QApplication::processEvents();
  ASSERT_NE(f.frame.ActiveChildFrame(), nullptr);
  auto* form = qobject_cast<CPEDAFormView*>(f.frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(form, nullptr);
  CTestGridCtrl& g = form->m_wndGrid;
  ASSERT_EQ(g.RecordCount(), 1);
  const int col = g.ColumnIndex(QStringLiteral("WC_YZWCKYQD"));
  ASSERT_GE(col, 0);
  CFieldInfo info;
  ASSERT_TRUE(formHost().LookupField(g.m_strTable, QStringLiteral("WC_YZWCKYQD"), info));
  ASSERT_TRUE(CPEDAFormView::IsComputedField(info));
  EXPECT_FALSE(g.Column(col).Locked());
  EXPECT_TRUE(g.Model()->flags(g.Model()->index(0, col)) & Qt::ItemIsEditable);
}
