// The role table checked against what it describes, never against itself.
// A column a form fills from a configuration table is found by typing a
// container's number into the form and seeing which cells take the
// configuration's values; a key column is one of the catalogue's keys as the
// project schema has them (the project everywhere, the specimen wherever a
// row belongs to one, the number the program gives a determination). Every
// failure names the row of the role table that disagrees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QTest>
#include <cmath>

#include "common/SpecimenFlags.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/forms/FormTestSupport.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/RecordsetModel.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"
#include "support/peda/PedaTestApp.h"

namespace {

// Which columns are keys, from the project schema: the project's id in every
// table; a specimen's borehole and number wherever a row belongs to a
// specimen (not in the specimen table, where they are typed, and also in a
// grid over several tables such as quick entry); a determination's number
// (SYXH, MINXDMD_SYXH …) in a table of a specimen's determinations.
struct KeyColumns {
  QSet<QString> specimenTables;  // lower case
  QSet<QString> projectTables;   // lower case

  explicit KeyColumns(CADODataBase& project) {
    for (const QString& t : specimen::SpecimenKeyedTables(project)) specimenTables << t.toLower();
    for (const QString& t : project.GetTableNames()) projectTables << t.toLower();
  }
  // What the column is a key of; empty when it is none.
  QString keyOf(const QString& table, const QString& field) const {
    const QString t = table.toLower(), f = field.toUpper();
    if (f == QLatin1String("GCSY")) return QStringLiteral("the project");
    const bool specimenRows = specimenTables.contains(t) || !projectTables.contains(t);
    if ((f == QLatin1String("ZKBH") || f == QLatin1String("SYBH")) && specimenRows)
      return QStringLiteral("the specimen");
    if (specimenTables.contains(t) && (f == QLatin1String("SYXH") || f.endsWith(QLatin1String("_SYXH"))))
      return QStringLiteral("the determination");
    return QString();
  }
};

QString roleText(CADODataBase& config, const QString& table, const QString& field) {
  CADORecordset rs(&config);
  if (!rs.Open(QStringLiteral("select ZD_ROLE from ZIDUANROLE where ZD_INTABLE = ? and ZD_FIELD = ?"),
               {table, field}) ||
      rs.IsEOF())
    return QStringLiteral("(no row)");
  return rs.GetString(QStringLiteral("ZD_ROLE"));
}

// The containers of number S1 in every configuration table a form fills
// from, with values no form computes from a number alone.
const char* const kContainers[] = {
    "insert into LVHE (LV_HEHAO, LV_HEZHONG, PZBZ) values ('S1', 17.158, 0)",
    "insert into HUANDAO (HD_HHAO, HD_HZHONG, HD_HTIJI, HD_HMJ, PZBZ) values ('S1', 42.475, 61.3, 30.7, 0)",
    "insert into BZP (BZP_BH, BZP_ZL, PZBZ) values ('S1', 35.127, 0)",
    "insert into BZPYT (BZPYT_PH, BZPYT_WD, BZPYT_ZL, PZBZ) values ('S1', 20, 134.892, 0)",
    "update SHUIBZ set SBZ_SHUIBZ = 0.9982 where SBZ_SHUIWD = 20 and PZBZ = 0",
    "insert into GANGUO (GANGUO_HAO, GANGUO_ZHONG, PZBZ) values ('S1', 23.1373, 0)",
    "insert into SHAOBEI (SB_HAO, SB_ZHONG, PZBZ) values ('S1', 28.412, 0)",
    "insert into JST (JST_TBH, JST_TZ, JST_TTJ, PZBZ) values ('S1', 3.517, 947.4, 0)",
};
const double kContainerValues[] = {17.158, 42.475, 61.3, 30.7, 35.127, 134.892, 0.9982, 23.1373, 28.412, 3.517, 947.4};

// Whether a cell holds one of the configuration's values, as given or as a
// form rounds it for its column.
bool fromConfiguration(const QVariant& cell) {
  double v = 0;
  if (cell.isNull() || !text::numberFromValue(cell, &v)) return false;
  for (double c : kContainerValues) {
    if (std::fabs(c - v) < 1e-9) return true;
    // Rounded to a whole number (0.9982 to 1) it would be any count.
    for (int decimals = 1; decimals <= 4; ++decimals)
      if (const double r = text::roundDecimal(c, decimals); std::fabs(r - v) < 1e-9 && r != std::round(r)) return true;
  }
  return false;
}

// The container numbers a technician types into each grid that takes one:
// "FIELD=value" separated by ';'.
struct NumberTyped {
  const char* form;
  const char* table;
  const char* typed;
};
const NumberTyped kNumbers[] = {
    {"CDlgHSL", "HanShuiLvHGRec", "HSL_HG_HH=S1"},
    {"CDlgHSLNew", "HanShuiLvHGRec", "HSL_HG_HH=S1"},
    {"CDlgMD", "MiDuHDRec", "MD_HD_HDH=S1"},
    {"CDlgMDNew", "MiDuHDRec", "MD_HD_HDH=S1"},
    {"CDlgBZ", "BiZhongBZPRec", "BZ_BZP_PH=S1;BZ_BZP_WD=20"},
    {"CDlgBZNew", "BiZhongBZPRec", "BZ_BZP_PH=S1;BZ_BZP_WD=20"},
    {"CDlgKFYYG", "KeFenYYGRec", "KFYYG_BBH=S1"},
    {"CDlgJXHSL", "JieXianLHCDRec", "LHCD_HBH=S1"},
    {"CDlgJXHSLDS", "JieXianDSYRec", "DSY_HBH=S1"},
    {"CDlgJXHSLCT", "JieXianCTRec", "CT_HBH=S1"},
    {"CDlgJXHSLCTNew", "JieXianCTRec", "CT_HBH=S1"},
    {"CDlgJXHSLZJ", "JieXianZJRec", "ZJ_HBH=S1"},
    {"CDlgJXHSLZJNew", "JieXianZJRec", "ZJ_HBH=S1"},
    {"CDlgGJ", "GuJieHSLRec", "HSL_HG_HH=S1"},
    {"CDlgGJ", "GuJieMDRec", "MD_HD_HDH=S1"},
    {"CDlgZJ", "ZhiJianRec", "ZJ_HDH=S1"},
    {"CDlgZJ", "ZhiJianHslRec", "ZJ_HH=S1"},
    {"CDlgZJ", "ZhiJianGujieRec", "ZJ_HDH=S1"},
    {"CDlgSZNGJNPS", "SanZouHsl", "SZ_HSL_HH=S1"},
    {"CDlgSZGJNPS", "SanZouHsl", "SZ_HSL_HH=S1"},
    {"CDlgSZGJPS", "SanZouHsl", "SZ_HSL_HH=S1"},
    {"CDlgJS", "JsGmdRec", "JSGMD_TH=S1"},
    {"CDlgJS", "JsHslRec", "JSHSL_HH1=S1;JSHSL_HH2=S1"},
    {"CDlgYJZ", "YouJiZhiZSRec", "YJZ_ZS_GGH=S1"},
};
const NumberTyped* numbersOf(const QString& form, const QString& table) {
  for (const NumberTyped& n : kNumbers)
    if (form == QLatin1String(n.form) && table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0) return &n;
  return nullptr;
}

// Every field of every grid is shown, as 定制显示字段 with all fields chosen.
void showEveryField(PedaTestApp& t) {
  CADORecordset rs(&t.app().m_dbConfig);
  ASSERT_TRUE(rs.Open(QStringLiteral("select NAME, FIELDS_ALL from DATATABLE where PZBZ = 0")));
  for (; !rs.IsEOF(); rs.MoveNext())
    if (!rs.GetString(QStringLiteral("FIELDS_ALL")).trimmed().isEmpty())
      profile::writeString(QStringLiteral("ZIDUANPEIZHI"), rs.GetString(QStringLiteral("NAME")),
                           rs.GetString(QStringLiteral("FIELDS_ALL")), t.app().GetIniFile());
}

struct RolesFrame : MainFrameForms {
  RolesFrame() : MainFrameForms(QSize(1600, 1000)) {
    for (const char* sql : kContainers) EXPECT_TRUE(t.app().m_dbConfig.Execute(QString::fromUtf8(sql))) << sql;
  }
};

// The number typed into a cell as the technician types it, left with Tab.
void typeInto(CMainFrame& frame, CTestGridCtrl* g, int row, const QString& field, const QString& text) {
  clickGridCell(&frame, g, row, field);
  for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The key columns of a grid that can be typed into, or that Return stops on.
void expectKeysReadOnly(const KeyColumns& keys, const QString& form, CTestGridCtrl* g) {
  QList<int> rows;
  if (g->RecordCount() > 0) rows << 0;
  if (g->NewRowLine() >= 0) rows << g->NewRowLine();
  for (int c = 0; c < g->ColumnCount(); ++c) {
    const CDataGridColumn col = g->Column(c);
    if (!col.IsVisible()) continue;
    const QString of = keys.keyOf(g->m_strTable, col.DataField());
    if (of.isEmpty()) continue;
    const QString where = form + QLatin1Char(' ') + g->m_strTable + QLatin1Char('.') + col.DataField();
    for (int row : rows)
      EXPECT_FALSE(g->Model()->flags(g->Model()->index(row, c)) & Qt::ItemIsEditable)
          << where.toStdString() << " (the key of " << of.toStdString() << ") takes typing in row " << row;
    EXPECT_FALSE(col.EntryStop()) << where.toStdString() << " (the key of " << of.toStdString()
                                  << ") is a stop of Return and Tab";
  }
}

// Types the grid's container numbers and compares the cells that took the
// configuration's values with the columns the role table calls `table`.
void expectFilledColumnsAreTableColumns(RolesFrame& f, const QString& form, CTestGridCtrl* g) {
  CADODataBase& config = f.t.app().m_dbConfig;
  QSet<QString> declared;
  CADORecordset rs(&config);
  ASSERT_TRUE(rs.Open(QStringLiteral("select ZD_FIELD from ZIDUANROLE where ZD_INTABLE = ? and ZD_ROLE = 'table'"),
                      {g->m_strTable}));
  for (; !rs.IsEOF(); rs.MoveNext()) declared << rs.GetString(QStringLiteral("ZD_FIELD")).toUpper();
  const NumberTyped* numbers = numbersOf(form, g->m_strTable);
  if (!numbers) {
    for (const QString& field : declared)
      ADD_FAILURE() << "ZIDUANROLE " << g->m_strTable.toStdString() << "." << field.toStdString()
                    << " is 'table', but no number typed into " << form.toStdString() << " fills it";
    return;
  }
  const int row = g->RecordCount() >= 2 ? 0 : g->RecordCount();
  QStringList typed;
  for (const QString& pair : QString::fromLatin1(numbers->typed).split(QLatin1Char(';'))) {
    const QString field = pair.section(QLatin1Char('='), 0, 0);
    typed << field.toUpper();
    typeInto(f.frame, g, row, field, pair.section(QLatin1Char('='), 1));
    if (testing::Test::HasFatalFailure()) return;
  }
  QSet<QString> filled;
  for (int c = 0; c < g->ColumnCount(); ++c) {
    const QString field = g->Column(c).DataField().toUpper();
    if (!typed.contains(field) && fromConfiguration(g->Column(c).CellValue(row))) filled << field;
  }
  EXPECT_FALSE(filled.isEmpty() && !declared.isEmpty())
      << form.toStdString() << " filled nothing in " << g->m_strTable.toStdString();
  for (const QString& field : filled)
    if (!declared.contains(field))
      ADD_FAILURE() << "ZIDUANROLE " << g->m_strTable.toStdString() << "." << field.toStdString() << " is '"
                    << roleText(config, g->m_strTable, field).toStdString() << "', but " << form.toStdString()
                    << " fills it from a configuration table";
  for (const QString& field : declared)
    if (!filled.contains(field))
      ADD_FAILURE() << "ZIDUANROLE " << g->m_strTable.toStdString() << "." << field.toStdString() << " is 'table', but "
                    << form.toStdString() << " does not fill it from a configuration table";
  g->CancelUpdate();
}

}  // namespace

// Every row of the role table for a key column says 'key', and no other row does.
TEST(ColumnRoles, KeyColumnsAreTheCataloguesKeys) {
  PedaTestApp t;
  const KeyColumns keys(t.app().m_dbProject);
  CADORecordset rs(&t.app().m_dbConfig);
  ASSERT_TRUE(rs.Open(QStringLiteral("select ZD_INTABLE, ZD_FIELD, ZD_ROLE from ZIDUANROLE")));
  int keyRows = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString table = rs.GetString(QStringLiteral("ZD_INTABLE")), field = rs.GetString(QStringLiteral("ZD_FIELD"));
    const QString role = rs.GetString(QStringLiteral("ZD_ROLE"));
    const QString of = keys.keyOf(table, field);
    keyRows += of.isEmpty() ? 0 : 1;
    if (!of.isEmpty())
      EXPECT_EQ(role, QStringLiteral("key")) << "ZIDUANROLE " << table.toStdString() << "." << field.toStdString()
                                             << " is the key of " << of.toStdString();
    else
      EXPECT_NE(role, QStringLiteral("key")) << "ZIDUANROLE " << table.toStdString() << "." << field.toStdString()
                                             << " is no key of the project, a specimen or a determination";
  }
  EXPECT_GT(keyRows, 100);
}

namespace {
class ColumnRolesSweep : public ::testing::TestWithParam<TestFormCase> {};

// The table forms whose grids show keys: the specimen table, quick entry, the
// project table and the summaries (each table once, by its first command).
std::vector<TestFormCase> EveryTableFormCase() {
  std::vector<TestFormCase> cases;
  QStringList tables;
  for (const cmd::Command& c : cmd::commands())
    if (!c.table.isEmpty() && !tables.contains(c.table)) {
      tables << c.table;
      cases.push_back({c.id, -1});
    }
  return cases;
}
}  // namespace

// With every field of every grid shown, no key column takes typing or stops
// Return; and the cells a form fills from its configuration tables, once the
// container's number is typed, are exactly its grid's 'table' columns.
TEST_P(ColumnRolesSweep, KeysAreReadOnlyAndFilledColumnsAreTableColumns) {
  const TestFormCase k = GetParam();
  RolesFrame f;
  ScriptedBoxes boxes;
  boxes.allow(QString());  // what a form says of an empty specimen is not looked at here
  showEveryField(f.t);
  QStringList flags;
  for (const cmd::Command& c : cmd::commands())
    if (!c.flag.isEmpty() && !flags.contains(c.flag)) flags << c.flag;
  AddTwoSpecimens(f.t, flags);
  CPEDAFormView* form = OpenFormOfCase(f.frame, k);
  ASSERT_NE(form, nullptr);
  const QString name = QString::fromLatin1(form->metaObject()->className());
  const KeyColumns keys(f.t.app().m_dbProject);
  QSet<QString> grids;
  ShowEveryTab(form, [&] { ForEachShownGrid(form, [&](CTestGridCtrl* g) { grids << g->m_strTable; }); });
  ASSERT_FALSE(grids.isEmpty()) << name.toStdString();
  for (const QString& table : grids) {
    SCOPED_TRACE(table.toStdString());
    CTestGridCtrl* g = ShowGridOf(form, table);
    ASSERT_NE(g, nullptr);
    expectKeysReadOnly(keys, name, g);
    if (k.command != cmd::ProjectMaintain && cmd::findCommand(k.command)->table.isEmpty())
      expectFilledColumnsAreTableColumns(f, name, g);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTestForm, ColumnRolesSweep, ::testing::ValuesIn(EveryTestFormCase()),
                         [](const ::testing::TestParamInfo<TestFormCase>& info) {
                           const TestFormCase& k = info.param;
                           return std::to_string(k.command) + (k.mode < 0 ? std::string()
                                                               : k.mode   ? "_standard"
                                                                          : "_classic");
                         });
INSTANTIATE_TEST_SUITE_P(EveryTableForm, ColumnRolesSweep, ::testing::ValuesIn(EveryTableFormCase()),
                         [](const ::testing::TestParamInfo<TestFormCase>& info) {
                           return std::to_string(info.param.command);
                         });
