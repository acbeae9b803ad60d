// A result the program stores is a fixed point of every form's compute, and
// it stands the moment its inputs are stored. Each row of the proof
// (FixedPointCases.h) enters a worked case through its form, changes one
// input by one path in the form (a reading corrected, cleared or its row
// deleted, a value above the grids, a determination left out), pictures the
// project database before any form is opened again and checks the values due
// then, and opens every form of every specimen of the project and runs its
// compute commands: nothing stored may move. Each worked case has a row that
// opens and closes its project's forms with nothing typed: nothing stored
// moves. The coverage tests name every form that stores a result without a
// worked case and every input of a form without a row for each of its paths.
#include <gtest/gtest.h>

#include "peda/app/FixedPointCases.h"

class FixedPointSweep : public ::testing::TestWithParam<int> {};

TEST_P(FixedPointSweep, StoredResultsStandTheMomentTheirInputsAreStored) {
  FpCheckRow(FpProofRows().at(size_t(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(EveryPath, FixedPointSweep, ::testing::ValuesIn(FpRowsOf({FpKind::InForm, FpKind::Killed})),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return FpTestName(FpProofRows().at(size_t(info.param)));
                         });

// ---------------------------------------------------------------------------
// Coverage: taken from what the forms show and write.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <cmath>
#include <ostream>

#include "common/LabTests.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "support/peda/FormWalk.h"
#include "support/peda/StoredSnapshot.h"

namespace {

// A form of the registry as its command opens it.
struct CoverForm {
  unsigned command;
  int mode;
};

// A form as the test's name shows it: its command and entry mode.
void PrintTo(const CoverForm& f, std::ostream* os) {
  *os << f.command << (f.mode < 0 ? "" : f.mode ? " standard" : " classic");
}

std::vector<CoverForm> coverForms() {
  std::vector<CoverForm> out;
  for (const cmd::Command& c : cmd::commands()) {
    if (c.formClass.isEmpty() || c.rule == cmd::Rule::NoHandler) continue;
    if (!c.modeKey.isEmpty() && EntryModeOf(c.modeKey)) {
      out.push_back({c.id, 0});
      out.push_back({c.id, 1});
    } else {
      out.push_back({c.id, -1});
    }
  }
  return out;
}

QString coverFormName(const CoverForm& f, const QString& cls) {
  const cmd::Command* c = cmd::findCommand(f.command);
  return QStringLiteral("%1 (%2%3)")
      .arg(cls, c ? c->text.section(QLatin1Char('('), 0, 0).section(QLatin1Char('\t'), 0, 0) : QString(),
           f.mode < 0 ? QString()
           : f.mode   ? QStringLiteral(", standard")
                      : QStringLiteral(", classic"));
}

// An input of a form: a stored column and a path it has; a header value
// stands for any of the columns its box was seen to store.
struct CoverInput {
  QString what;                            // how a failure names it
  QList<QPair<QString, QString>> columns;  // (table, column); column empty for a row deleted
  FpPath path;
  QString box = {};  // the box or list above the grids it is typed into
};

// Columns no result rests on, whatever the form: who did the test and when,
// and the laboratory's number of the specimen shown beside its keys.
bool coverBookkeeping(const QString& column) {
  const QString c = column.toUpper();
  return c.endsWith(QLatin1String("FZR")) || c.endsWith(QLatin1String("SYDATE")) || c == QLatin1String("SNBH") ||
         c == QLatin1String("ROWVER");
}

bool coverSameTable(const char* a, const QString& b) {
  return QString::fromLatin1(a).section(QLatin1Char('@'), 0, 0).compare(b, Qt::CaseInsensitive) == 0;
}

// The rows of the proof made for the form.
std::vector<const FpProofRow*> coverRowsOf(const CoverForm& f) {
  std::vector<const FpProofRow*> out;
  for (const FpProofRow& r : FpProofRows())
    if (r.form->form.command == f.command && r.form->form.mode == f.mode && r.row.input.table) out.push_back(&r);
  return out;
}

// Whether a row moves the input by the path: a value above the grids by a
// row naming its box (or, where a row names none, its column).
bool coverCovered(const std::vector<const FpProofRow*>& rows, const QString& box, const QString& table,
                  const QString& column, FpPath path) {
  for (const FpProofRow* r : rows) {
    const FpInput& in = r->row.input;
    if (in.path != path) continue;
    if (!box.isEmpty() && in.box) {
      if (box == QLatin1String(in.box)) return true;
      continue;
    }
    if (!coverSameTable(in.table, table)) continue;
    if (path == FpPath::Deleted || QString::fromLatin1(in.column).compare(column, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

bool coverExcepts(const FpUncovered& u, const QString& cls, const QString& table, const QString& column, FpPath path) {
  return cls == QLatin1String(u.formClass) && u.path == path &&
         table.compare(QLatin1String(u.table), Qt::CaseInsensitive) == 0 &&
         column.compare(QLatin1String(u.column ? u.column : ""), Qt::CaseInsensitive) == 0;
}

const FpUncovered* coverException(const QString& cls, const QString& table, const QString& column, FpPath path) {
  for (const FpUncovered& u : FpUncoveredInputs())
    if (coverExcepts(u, cls, table, column, path)) return &u;
  return nullptr;
}

// The values above the grids the form shows on any of its pages, by name:
// line boxes, lists and the buttons that hold a choice.
QStringList coverBoxes(CPEDAFormView* form) {
  QStringList names;
  // A grid's cell editor, and the specimen selector's list (it goes to another specimen, it stores nothing).
  auto inGrid = [form](QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
      if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<CDataGrid*>(p) || qobject_cast<CSpecimenSelector*>(p))
        return true;
    return false;
  };
  auto take = [&](QWidget* w) {
    const QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || !w->isVisible() || !w->isEnabled() || inGrid(w) ||
        names.contains(n))
      return;
    names << n;
  };
  ShowEveryTab(form, [&] {
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
      if (!e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())) take(e);
    for (QComboBox* c : form->findChildren<QComboBox*>())
      if (c->count() > 1) take(c);
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
      if (b->isCheckable() && (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b))) take(b);
  });
  return names;
}

// What changing the value `name` alone stores: the columns it moved, those
// holding what was typed or chosen first. Empty when it stores nothing.
QList<QPair<QString, QString>> coverBoxStores(FixedPointBench& b, const CoverForm& f, const QString& name,
                                              FpPath* path) {
  const StoredSnapshot before = TakeStoredSnapshot(b.projectDbPath());
  CPEDAFormView* form = b.open({f.command, f.mode});
  if (!form) return {};
  QString given;
  QWidget* w = nullptr;
  ShowEachTabUntil(form, [&] {
    for (QWidget* each : form->findChildren<QWidget*>(name))
      if (each->isVisible() && each->isEnabled()) w = each;
    return w != nullptr;
  });
  *path = FpPath::Corrected;
  if (qobject_cast<QLineEdit*>(w)) {
    given = QStringLiteral("7.77");
    b.edit(name, given);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    given = c->itemText((c->currentIndex() + 1) % c->count());
    b.choose(name, given);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (!button->isChecked() || qobject_cast<QCheckBox*>(button)) b.click(name);
  }
  b.close();
  QList<QPair<QString, QString>> moved, holding;
  const StoredSnapshot after = TakeStoredSnapshot(b.projectDbPath());
  for (auto t = after.tables.cbegin(); t != after.tables.cend(); ++t) {
    const QMap<qint64, StoredRow> was = before.tables.value(t.key());
    for (auto row = t.value().cbegin(); row != t.value().cend(); ++row)
      for (auto v = row.value().values.cbegin(); v != row.value().values.cend(); ++v) {
        if (coverBookkeeping(v.key())) continue;
        const QVariant old = was.contains(row.key()) ? was[row.key()].values.value(v.key()) : QVariant();
        if (StoredText(old) == StoredText(v.value())) continue;
        const QPair<QString, QString> column{t.key(), v.key()};
        if (!moved.contains(column)) moved << column;
        bool number = false;
        const double g = given.toDouble(&number);
        if (!given.isEmpty() &&
            (v.value().toString() == given || (number && std::abs(v.value().toDouble() - g) < 1e-9)) &&
            !holding.contains(column))
          holding << column;
      }
  }
  if (qobject_cast<QLineEdit*>(w)) *path = FpPath::Cleared;  // a line box is also cleared: asked for below
  return holding.isEmpty() ? moved : holding;
}

class FixedPointCoverage : public ::testing::TestWithParam<CoverForm> {};

}  // namespace

// Every form of the registry that stores a result has its worked case in the
// table, or is a form without one for its reason; and every input it shows
// or keeps above its grids has a row of the proof for each path it has
// (corrected, cleared, its row deleted), or is excepted with its reason.
TEST_P(FixedPointCoverage, EveryInputOfTheFormHasARowForEachPath) {
  const CoverForm f = GetParam();
  FixedPointBench b(labtest::AllFlags());
  CPEDAFormView* form = OpenFormOfCase(b.frame().frame, {f.command, f.mode}, WalkEvents::RunQueued);
  if (!form) {
    b.close();
    GTEST_SKIP() << "the command opens no form of the program's";
  }
  const QString cls = QString::fromLatin1(form->metaObject()->className());
  const QString name = coverFormName(f, cls);
  // Whether it stores a result: a form of a test of the catalogue, or a grid
  // it shows (its test's summary included) holds a computed column.
  QSet<QString> computed;
  {
    CADORecordset rs(&formHost().ConfigDb());
    ASSERT_TRUE(
        rs.Open(QStringLiteral("select distinct lower(ZD_INTABLE) from ZIDUANROLE where ZD_ROLE = 'computed'")));
    for (; !rs.IsEOF(); rs.MoveNext()) computed << rs.GetFieldValue(0).toString();
  }
  QSet<QString> tables;
  QList<CoverInput> inputs;
  QSet<QString> seenColumns;
  ShowEveryTab(form, [&] {
    ForEachShownGrid(form, [&](CTestGridCtrl* g) {
      const QString table = g->m_strTable;
      tables << table.toLower();
      if (!g->AllowUpdate()) return;
      if (g->AllowDelete() && !seenColumns.contains(table.toLower() + QStringLiteral("#")))
        inputs.append({table + QStringLiteral(" (a row)"), {{table, QString()}}, FpPath::Deleted});
      seenColumns << table.toLower() + QStringLiteral("#");
      for (int c : CPEDAFormView::ShownColumns(*g)) {
        const QString column = g->Column(c).DataField();
        const QString key = table.toLower() + QLatin1Char('#') + column.toLower();
        if (seenColumns.contains(key) || coverBookkeeping(column) || g->Column(c).Locked()) continue;
        seenColumns << key;
        const auto info = theApp().m_mapFields.find(CFieldInfo::Key(table, column));
        if (info == theApp().m_mapFields.end()) continue;
        const CFieldInfo::Role role = info->m_role;
        if (role != CFieldInfo::Role::Reading && role != CFieldInfo::Role::FromTable &&
            role != CFieldInfo::Role::FromRows)
          continue;
        const QString what = table + QLatin1Char('.') + column;
        inputs.append({what, {{table, column}}, FpPath::Corrected});
        if (g->Column(c).GetPresentation() != CDataGridColumn::CheckBox)
          inputs.append({what, {{table, column}}, FpPath::Cleared});
      }
    });
  });
  for (const labtest::Test& t : labtest::Tests())
    for (const labtest::Form& tf : t.forms)
      if (tf.command == f.command) tables << t.summaryTable.toLower();
  const QStringList boxes = coverBoxes(form);
  b.close();
  bool hasCase = false;
  for (const FpForm& each : FpForms())
    hasCase = hasCase || (each.form.command == f.command && each.form.mode == f.mode);
  bool stores = labtest::FindForm(f.command) != nullptr;
  for (const QString& t : tables) stores = stores || computed.contains(t);
  if (!stores) GTEST_SKIP() << name.toStdString() << " stores no result";
  for (const FpFormException& e : FpFormsWithoutCases())
    if (cls == QLatin1String(e.formClass)) GTEST_SKIP() << name.toStdString() << ": " << e.why;

  EXPECT_TRUE(hasCase) << "form " << name.toStdString()
                       << " stores results and has no worked case in the proof's table";

  // The values above the grids, each changed alone: those that store something are inputs.
  for (const QString& box : boxes) {
    FpPath path = FpPath::Corrected;
    const QList<QPair<QString, QString>> columns = coverBoxStores(b, f, box, &path);
    if (columns.isEmpty()) continue;
    QStringList named;
    for (const auto& [table, column] : columns) named << table + QLatin1Char('.') + column;
    const QString what = QStringLiteral("%1 (stores %2)").arg(box, named.join(QStringLiteral(" or ")));
    inputs.append({what, columns, FpPath::Corrected, box});
    if (path == FpPath::Cleared) inputs.append({what, columns, FpPath::Cleared, box});
  }

  const std::vector<const FpProofRow*> rows = coverRowsOf(f);
  QStringList missing;
  for (const CoverInput& in : inputs) {
    bool covered = false;
    for (const auto& [table, column] : in.columns)
      covered =
          covered || coverCovered(rows, in.box, table, column, in.path) || coverException(cls, table, column, in.path);
    if (!covered)
      missing << QStringLiteral("%1: no row %2")
                     .arg(in.what, in.path == FpPath::Corrected ? QStringLiteral("corrects it")
                                   : in.path == FpPath::Cleared ? QStringLiteral("clears it")
                                                                : QStringLiteral("deletes it"));
  }
  EXPECT_TRUE(missing.isEmpty()) << "form " << name.toStdString()
                                 << ": inputs without a row of the proof for a path they have (add a row, or an "
                                    "exception with its reason):\n  "
                                 << missing.join(QStringLiteral("\n  ")).toStdString();
  // An exception of this form that no input needs is stale.
  for (const FpUncovered& u : FpUncoveredInputs()) {
    if (cls != QLatin1String(u.formClass)) continue;
    // A class that serves several commands shows each its own tables.
    bool shown = false;
    for (const CoverInput& in : inputs)
      for (const auto& [table, column] : in.columns)
        shown = shown || table.compare(QLatin1String(u.table), Qt::CaseInsensitive) == 0;
    if (!shown) continue;
    bool used = false;
    for (const CoverInput& in : inputs)
      for (const auto& [table, column] : in.columns) used = used || coverExcepts(u, cls, table, column, in.path);
    EXPECT_TRUE(used) << "the exception of " << u.formClass << " " << u.table << "." << (u.column ? u.column : "")
                      << " covers no input of the form any more";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FixedPointCoverage, ::testing::ValuesIn(coverForms()),
                         [](const ::testing::TestParamInfo<CoverForm>& info) {
                           const cmd::Command* c = cmd::findCommand(info.param.command);
                           const QString cls =
                               c ? (info.param.mode == 1 && !c->standardClass.isEmpty() ? c->standardClass
                                                                                        : c->formClass)
                                 : QString();
                           return cls.toStdString() + "_" + std::to_string(info.param.command) +
                                  (info.param.mode < 0 ? std::string()
                                   : info.param.mode   ? "_standard"
                                                       : "_classic");
                         });

// Each row has a name of its own, so that its test's name stays when rows are added.
TEST(FixedPointTable, EveryRowHasANameOfItsOwn) {
  QSet<QString> names;
  for (const FpProofRow& r : FpProofRows()) {
    EXPECT_FALSE(names.contains(QString::fromStdString(FpTestName(r)))) << r.name.toStdString();
    names << QString::fromStdString(FpTestName(r));
  }
  // And each row awaiting its area's rule is a row of the table.
  for (const FpAwaiting& a : FpAwaitingRules())
    for (const char* row : a.rows) {
      bool found = false;
      for (const FpProofRow& r : FpProofRows()) found = found || r.name == QString::fromUtf8(row);
      EXPECT_TRUE(found) << "the awaiting list names a row the table has not: " << row;
    }
}

// ---------------------------------------------------------------------------
// Coverage of the rules: every column a rule declares it rests on (its
// test's readings and header, the other tests' results it takes) is the
// input of some row of the proof, or stands below with its reason.

#include "peda/app/FormRegistry.h"
#include "peda/formview/StoredResults.h"

namespace {

// A rule's input that no row of the proof moves, with the reason.
struct RuleInputWithoutRow {
  const char* table;
  const char* column;
  const char* why;
};

// The reasons, each shared by several inputs.
const char* const kDragged = "a curve adjusted on its curve page: the bench drags no curve element";
const char* const kCurveChoice = "a choice of the curve page (its drawing mode, the pressures it reads at)";
const char* const kTakenMark =
    "the mark of a value taken from another test, written by the rule beside the value; nothing moves it alone";
const char* const kShapedMark =
    "the mark of a curve stored from its curve page, written beside the curve; the bench stores no curve by hand";
const char* const kRowKey = "the summary row's key: the row is made once, when the test is ticked";
const char* const kCheckedOnly =
    "read only by the check that refuses impossible values: it stores nothing, so no stored result stands or falls "
    "on it";
// Inputs a row could move and has none yet: each goes when its row is written.
const char* const kNoRowYet = "no row of the proof moves it yet";
const char* const kEstimateMark =
    "the specific gravity the quick entry estimated, and the ranges it was estimated on, written with the estimate "
    "by the calculation and the rule; nothing moves them alone";

const char* const kTakenWay =
    "how the specimen states its plastic limit, taken in the entry mode of the thread-rolling form that first "
    "stores or computes its determinations and kept with the test; no form changes it afterwards";

const RuleInputWithoutRow kRuleInputsWithoutRows[] = {
    {"JieXianHanShuiLv", "JXHS_CTDD", kTakenWay},
    {"KeFen", "KL800", kNoRowYet},
    {"KeFen", "KL400", kNoRowYet},
    {"KeFen", "KL200", kNoRowYet},
    {"KeFen", "KL60", kNoRowYet},
    {"KeFen", "KL40", kNoRowYet},
    {"KeFen", "KL20", kNoRowYet},
    {"KeFen", "KL10", kNoRowYet},
    {"KeFen", "KL5", kNoRowYet},
    {"KeFen", "KL2", kNoRowYet},
    {"KeFen", "KL1", kNoRowYet},
    {"KeFen", "KL_5", kNoRowYet},
    {"KeFenMDJ", "KFMDJ_LJ0075HL", kNoRowYet},
    {"KeFenMDJ", "KFMDJ_LJ0075ZL", kNoRowYet},
    {"KeFenMDJ", "KFMDJ_BZJZZ", kNoRowYet},
    {"KeFenYYG", "KFYYG_LJ0075HL", kNoRowYet},
    {"KeFenYYG", "KFYYG_LJ0075ZL", kNoRowYet},
    {"JieXianHanShuiLv", "JXHSL_DRAWSEL", kCurveChoice},
    {"JieXianHanShuiLv", "JXHSL_LHCD_TJX", kDragged},
    {"JieXianHanShuiLv", "JXHSL_LHCD_TJY", kDragged},
    {"JieXianHanShuiLv", "JXHSL_LHCD_ECX", kDragged},
    {"JieXianHanShuiLv", "JXHSL_LHCD_ECY", kDragged},
    {"JieXianHanShuiLv", "JXHSL_DSY_X", kDragged},
    {"JieXianHanShuiLv", "JXHSL_DSY_Y", kDragged},
    {"GuJie", "GJ_HSLQZ", kTakenMark},
    {"GuJie", "GJ_MDQZ", kTakenMark},
    {"GuJie", "GJ_TLBZQZ", kTakenMark},
    {"GuJie", "GJ_ESSEL", kCurveChoice},
    {"GuJie", "GJ_ESYL", kCurveChoice},
    {"GuJie", "GJ_LPCYYL", kCurveChoice},
    {"GuJie", "GJ_LPBCYYL", kCurveChoice},
    {"GuJie", "GJ_PX", kDragged},
    {"GuJie", "GJ_PY", kDragged},
    {"GuJie", "GJ_PPTS", kDragged},
    {"GuJie", "GJ_LPPTS", kDragged},
    {"SanZouRec", "SZ_SYFF", kNoRowYet},
    {"SanZouRec", "SZ_GHXS", kNoRowYet},
    {"ZhiJian", "GCSY", kRowKey},
    {"YSDZKY", "CLZT", kNoRowYet},
    {"ShiYang", "SY_DZKY", kNoRowYet},
    {"ShenTou", "SYXM", kNoRowYet},
    {"ShenTou", "CYGJQ", kNoRowYet},
    {"ShenTou", "CYGDMJ",
     "the standpipe area a falling-head test took, written beside the apparatus's number when the apparatus is "
     "chosen and by the test's calculation; nothing moves it alone"},
    {"ShenTou", "STXSFF",
     "the method an average was worked out from, written by the rule beside the average; nothing moves it alone"},
    {"JSShiYan", "JSSY_X", kDragged},
    {"JSShiYan", "JSSY_Y", kDragged},
    {"JSShiYan", "JSSY_BZQZ", kTakenMark},
    {"ShiXian", "SX_DXFCtrlX", kDragged},
    {"ShiXian", "SX_DXFCtrlY", kDragged},
    {"ShiXian", "SX_SXFCtrlX", kDragged},
    {"ShiXian", "SX_SXFCtrlY", kDragged},
    {"WuCeKangYaShiYangRec", "WC_TYLX", kNoRowYet},
    {"GuJie", "GJ_YQJZYL", kNoRowYet},
    {"GuJie", "GJ_YQJZBX", kNoRowYet},
    {"ShiXian", "SX_WJSYQJZYL", kNoRowYet},
    {"ShiXian", "SX_WJSYQJZBX", kNoRowYet},
    {"ShiXian", "SX_JSYQJZYL", kNoRowYet},
    {"ShiXian", "SX_JSYQJZBX", kNoRowYet},
    {"PengZhangTu", "PZ_YQJZYL", kNoRowYet},
    {"PengZhangTu", "PZ_YQJZBX", kNoRowYet},
    {"JieXianHanShuiLv", "JXHS_SXZS", kNoRowYet},
    {"BiZhong", "BZ_BZGJ", kEstimateMark},
    {"BiZhong", "BZ_BZGJB", kEstimateMark},
    {"WuCeKangYa", "GCSY", kRowKey},
    {"WuCeKangYa", "WC_YZX", kDragged},
    {"WuCeKangYa", "WC_YZY", kDragged},
    {"WuCeKangYa", "WC_CSX", kDragged},
    {"WuCeKangYa", "WC_CSY", kDragged},
    {"WuCeKangYa", "WC_PTS", kDragged},
    {"GuJie", "GJ_PSG", kShapedMark},
    {"GuJie", "GJ_LPSG", kShapedMark},
    {"KeFenSX", "", kCheckedOnly},
    {"ShiYang", "", kCheckedOnly},
    {"XDMiDu", "", kCheckedOnly},
    {"YSDZKY", "", kCheckedOnly},
    {"YouJiZhi", "", kCheckedOnly},
    {"ZhiJian", "", kCheckedOnly},
};

}  // namespace

TEST(FixedPointTable, EveryInputOfEveryRuleHasARow) {
  RegisterAllResults();
  QStringList missing, stale;
  QSet<QString> inputs;
  for (const storedresults::Rule& rule : storedresults::Rules())
    for (const storedresults::Input& in : rule.inputs) {
      const QStringList columns = in.columns.isEmpty() ? QStringList{QString()} : in.columns;
      for (const QString& column : columns) {
        const QString what = column.isEmpty() ? in.table : in.table + QLatin1Char('.') + column;
        if (inputs.contains(what.toLower())) continue;
        inputs << what.toLower();
        bool covered = false;
        for (const FpProofRow& r : FpProofRows()) {
          const FpInput& i = r.row.input;
          if (!i.table || !coverSameTable(i.table, in.table)) continue;
          covered = covered || column.isEmpty() || i.path == FpPath::Deleted ||
                    QString::fromLatin1(i.column).compare(column, Qt::CaseInsensitive) == 0;
        }
        bool excepted = false;
        for (const RuleInputWithoutRow& e : kRuleInputsWithoutRows)
          excepted = excepted || (in.table.compare(QLatin1String(e.table), Qt::CaseInsensitive) == 0 &&
                                  column.compare(QLatin1String(e.column), Qt::CaseInsensitive) == 0);
        if (!covered && !excepted) missing << QStringLiteral("%1 (rule %2)").arg(what, rule.name);
        if (covered && excepted) stale << what;
      }
    }
  for (const RuleInputWithoutRow& e : kRuleInputsWithoutRows) {
    if (!*e.table) continue;
    const QString what = *e.column ? QStringLiteral("%1.%2").arg(QLatin1String(e.table), QLatin1String(e.column))
                                   : QString::fromLatin1(e.table);
    if (!inputs.contains(what.toLower())) stale << what + QStringLiteral(" (no rule rests on it)");
  }
  EXPECT_TRUE(missing.isEmpty()) << "inputs of rules that no row of the proof moves (add a row, or an exception "
                                    "with its reason):\n  "
                                 << missing.join(QStringLiteral("\n  ")).toStdString();
  EXPECT_TRUE(stale.isEmpty()) << "exceptions that a row covers, or no rule needs, any more:\n  "
                               << stale.join(QStringLiteral("\n  ")).toStdString();
}
