// The test catalogue is the one place a laboratory test is named; the main
// program's tables that key something by a test must agree with it. Each
// case below names the table that was forgotten when a test is added or
// changed in one place only.

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include "common/LabTests.h"
#include "common/SpecimenFlags.h"
#include "peda/app/CNavigatorBar.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/Commands.h"
#include "peda/core/ResultsRequest.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/project/GridKinds.h"
#include "peda/project/ProjectBackupRules.h"
#include "peda/results/SheetKinds.h"
#include "support/peda/PedaTestApp.h"

using labtest::LabTest;

namespace {
std::string s(const QString& text) { return text.toStdString(); }
}  // namespace

TEST(LabTests, EachTestIsOneRowWithUniqueKeys) {
  QSet<QString> flags, tables, titles;
  QSet<int> kinds;
  QSet<unsigned> commands;
  int row = 0;
  for (const labtest::Test& t : labtest::Tests()) {
    SCOPED_TRACE(s(t.summaryTable));
    EXPECT_EQ(static_cast<int>(t.id), row++) << "rows in LabTest order";
    EXPECT_EQ(&labtest::Get(t.id), &t);
    ASSERT_FALSE(t.flags.isEmpty());
    for (const QString& f : t.flags) {
      EXPECT_FALSE(flags.contains(f.toUpper())) << "flag of two tests: " << s(f);
      flags << f.toUpper();
      EXPECT_EQ(labtest::FindByFlag(f.toLower()), &t);
    }
    EXPECT_FALSE(tables.contains(t.summaryTable)) << "summary table of two tests";
    tables << t.summaryTable;
    EXPECT_EQ(labtest::FindBySummaryTable(t.summaryTable.toUpper()), &t);
    if (t.kind >= 0) {
      EXPECT_FALSE(kinds.contains(t.kind)) << "grid kind of two tests: " << t.kind;
      kinds << t.kind;
      EXPECT_EQ(labtest::FindByKind(t.kind), &t);
      EXPECT_TRUE(t.kind >= gridkind::Moisture && t.kind <= gridkind::kLastKind && t.kind != gridkind::ResultsSummary &&
                  t.kind != gridkind::Fees)
          << "not a test kind (a new kind moves gridkind::kLastKind): " << t.kind;
      // A test with a summary form has a summary command and title.
      EXPECT_NE(t.summaryCommand, 0u);
    }
    EXPECT_EQ(t.rowColumn.isEmpty(), t.rowValues.isEmpty());
    ASSERT_FALSE(t.forms.empty()) << "a test without a form";
    for (const QString& title : [&] {
           QStringList all = {t.summaryTitle};
           for (const labtest::Form& f : t.forms) all << f.title;
           return all;
         }()) {
      if (title.isEmpty()) continue;
      EXPECT_FALSE(titles.contains(title)) << "window title of two forms: " << s(title);
      titles << title;
      EXPECT_EQ(labtest::FindByTitle(title), &t);
    }
    for (const labtest::Form& f : t.forms) {
      EXPECT_FALSE(commands.contains(f.command)) << f.command;
      commands << f.command;
      EXPECT_EQ(labtest::FindForm(f.command), &f);
      EXPECT_TRUE(!f.examined || f.refreshed) << "a form that shows a specimen is refreshed: " << s(f.title);
    }
  }
  EXPECT_EQ(labtest::AllFlags().size(), flags.size());
}

// The specimen table's flag columns are the catalogue's, in its order, and
// each test's tables are keyed by specimen in the shipped schema.
TEST(LabTests, FlagsAndTablesAreThoseOfTheSchema) {
  PedaTestApp t;
  CADODataBase& db = t.app().m_dbProject;
  // The flags are columns of the specimen table, in its order (among its other SY_ columns).
  const QStringList columns = db.GetFieldNames(QStringLiteral("ShiYang"));
  QStringList schemaOrder;
  for (const QString& column : columns)
    if (labtest::FindByFlag(column)) schemaOrder << column.toUpper();
  QStringList catalogueFlags;
  for (const QString& f : labtest::AllFlags()) catalogueFlags << f.toUpper();
  EXPECT_EQ(s(catalogueFlags.join(u' ')), s(schemaOrder.join(u' ')));
  EXPECT_EQ(s(projectrules::TestFlagColumns().join(u' ')), s(labtest::AllFlags().join(u' ')));

  const QStringList keyed = specimen::SpecimenKeyedTables(db);
  const auto isKeyed = [&](const QString& table) { return keyed.contains(table, Qt::CaseInsensitive); };
  for (const labtest::Test& test : labtest::Tests()) {
    EXPECT_TRUE(isKeyed(test.summaryTable)) << "summary table not in the schema: " << s(test.summaryTable);
    for (const QString& table : test.recordTables)
      EXPECT_TRUE(isKeyed(table)) << "record table not in the schema: " << s(table);
    if (!test.rowColumn.isEmpty())
      EXPECT_TRUE(db.GetFieldNames(test.summaryTable).contains(test.rowColumn, Qt::CaseInsensitive))
          << s(test.rowColumn);
  }
  // The flag table the grid and the import follow is the catalogue, flag by flag.
  ASSERT_EQ(specimen::Flags().size(), labtest::AllFlags().size());
  for (const specimen::FlagInfo& f : specimen::Flags()) {
    const labtest::Test* test = labtest::FindByFlag(f.flag);
    ASSERT_TRUE(test);
    EXPECT_EQ(f.summaryTable, test->summaryTable);
    EXPECT_EQ(f.testKind, test->kind);
    EXPECT_EQ(f.recordTables, test->recordTables);
    EXPECT_EQ(specimen::GroupFlags(f.flag), test->flags);
  }
}

// Every command of the command table that opens a test's form or summary is
// the catalogue's, under the same title, flag and table; the form registry
// shows each summary under its test's grid kind.
TEST(LabTests, CommandTableAndFormRegistryFollowTheCatalogue) {
  for (const labtest::Test& t : labtest::Tests()) {
    SCOPED_TRACE(s(t.summaryTable));
    for (const labtest::Form& f : t.forms) {
      const cmd::Command* c = cmd::findCommand(f.command);
      ASSERT_TRUE(c) << "form without a command: " << s(f.title);
      EXPECT_EQ(c->formTitle, f.title);
      // Fine-soil moisture is read from the specimens flagged for oven moisture.
      const QStringList expected = t.id == LabTest::FineMoisture ? labtest::Get(LabTest::Moisture).flags : t.flags;
      EXPECT_TRUE(expected.contains(c->flag)) << s(f.title) << " checks flag " << s(c->flag);
    }
    if (!t.summaryCommand) continue;
    const cmd::Command* c = cmd::findCommand(t.summaryCommand);
    ASSERT_TRUE(c) << "summary without a command";
    EXPECT_EQ(c->formTitle, t.summaryTitle);
    EXPECT_EQ(c->table, t.summaryTable);
    EXPECT_EQ(CPEDAFormView::GridKindForCommand(t.summaryCommand), t.kind);
  }
  // The other way round: no command opens a test's form or summary the catalogue does not know.
  for (const cmd::Command& c : cmd::commands()) {
    if (!c.flag.isEmpty())
      EXPECT_TRUE(labtest::FindForm(c.id)) << "flagged command not in the catalogue: " << s(c.formTitle);
    if (const labtest::Test* t = labtest::FindBySummaryTable(c.table))
      EXPECT_EQ(c.id, t->summaryCommand) << "summary command not in the catalogue: " << s(c.formTitle);
  }
}

// What the results commands ask for from a test's window names a table the
// results program makes for that test, and a sheet the curve generator draws.
TEST(LabTests, ResultsAskedFromATestsWindowExist) {
  for (const labtest::Test& t : labtest::Tests()) {
    SCOPED_TRACE(s(t.summaryTable));
    const auto checkRecord = [&](common::TableCode code, const QString& title) {
      EXPECT_EQ(RecordTableCodeForTitle(title), code) << s(title);
      if (code == common::kTableNone) return;
      const labtest::TableKind* kind = labtest::FindTableKind(code);
      ASSERT_TRUE(kind) << s(title) << " asks for table code " << code;
      EXPECT_TRUE(kind->hasTest && kind->test == t.id) << s(title);
      EXPECT_TRUE(kind->shape == labtest::TableShape::Single || kind->shape == labtest::TableShape::Composite)
          << s(title);
    };
    const auto checkSheet = [&](unsigned sheet, const QString& title) {
      EXPECT_EQ(ResultCurvesTestForTitle(title), static_cast<int>(sheet)) << s(title);
      if (sheet) EXPECT_TRUE(sheets::FindSheetKind(sheet)) << s(title) << " asks for a sheet nobody draws";
    };
    for (const labtest::Form& f : t.forms) {
      checkRecord(f.record, f.title);
      checkSheet(f.sheet, f.title);
      EXPECT_EQ(TestFormCommandForSummaryTitle(f.title), 0) << s(f.title);
    }
    if (t.summaryTitle.isEmpty()) continue;
    checkRecord(t.summaryRecord, t.summaryTitle);
    checkSheet(t.summarySheet, t.summaryTitle);
    EXPECT_EQ(TestFormCommandForSummaryTitle(t.summaryTitle), static_cast<int>(t.summaryForm));
    if (t.summaryForm) EXPECT_TRUE(cmd::findCommand(t.summaryForm));
  }
  EXPECT_EQ(RecordTableCodeForTitle(QStringLiteral("试样基本数据")), common::kTableNone);
}

// Every table code has its kind; a composite's members are tables of its test.
TEST(LabTests, EveryTableCodeHasOneKind) {
  for (const labtest::TableKind& kind : labtest::TableKinds())
    EXPECT_TRUE(kind.code > common::kTableNone && kind.code <= common::kLastTableCode)
        << "a table code the enum does not declare (a new code moves common::kLastTableCode): " << kind.code;
  for (int code = common::kRecordMoisture; code <= common::kLastTableCode; ++code) {
    const labtest::TableKind* kind = labtest::FindTableKind(code);
    ASSERT_TRUE(kind) << "table code without a kind: " << code;
    EXPECT_EQ(kind->code, code);
    if (!kind->typeName.isEmpty()) EXPECT_EQ(labtest::FindTableKindByType(kind->typeName), kind) << code;
    EXPECT_EQ(kind->shape == labtest::TableShape::Composite, !kind->members.empty()) << code;
    for (common::TableCode member : kind->members) {
      const labtest::TableKind* m = labtest::FindTableKind(member);
      ASSERT_TRUE(m) << code;
      EXPECT_TRUE(m->shape == labtest::TableShape::Member || m == kind) << code << " member " << member;
      EXPECT_TRUE(m->hasTest && m->test == kind->test) << code << " member " << member;
      EXPECT_FALSE(m->typeName.isEmpty()) << member;
    }
    if (kind->shape != labtest::TableShape::Table) {
      EXPECT_TRUE(kind->hasTest) << "a record of no test: " << code;
      EXPECT_FALSE(kind->title.isEmpty()) << code;
    }
    // The template a kind is made from is kept under its slot.
    if (!kind->templateTitle.isEmpty()) EXPECT_GE(kind->slot, 0) << "a template kept nowhere: " << code;
    if (kind->shape == labtest::TableShape::Single || kind->shape == labtest::TableShape::Member) {
      EXPECT_FALSE(kind->templateFolder.isEmpty()) << code;
      EXPECT_GE(kind->slot, 0) << code;
    }
  }
  EXPECT_FALSE(labtest::FindTableKind(common::kTableNone));
  EXPECT_EQ(labtest::TableKinds().size(), size_t(common::kLastTableCode));
}

// Every kind of the generic table form decides, in its own row, whether its
// staff columns offer to fill down and whether its grid takes pasted rows:
// a new kind is never given either by a default.
TEST(LabTests, EveryTableFormKindHasItsEditingRules) {
  int kinds = 0;
  for (int kind = 0; kind <= gridkind::kLastKind; ++kind) {
    if (!gridkind::Find(kind)) continue;
    ++kinds;
    bool known = false;
    gridkind::OffersStaffFillDown(kind, &known);
    EXPECT_TRUE(known) << "gridkind::OffersStaffFillDown has no row of kind " << kind;
    known = false;
    CPEDAFormView::RefusesPastedRows(kind, &known);
    EXPECT_TRUE(known) << "CPEDAFormView::RefusesPastedRows has no row of kind " << kind;
  }
  EXPECT_EQ(kinds, gridkind::All().size()) << "a kind beyond gridkind::kLastKind";
  // The tables whose rows come from elsewhere refuse pasted rows.
  for (auto [kind, refuses] : {std::pair{gridkind::Staff, true},
                               {gridkind::ParticleSize, true},
                               {gridkind::ResultsSummary, false},
                               {gridkind::Collapse, true},
                               {gridkind::Organic, false},
                               {gridkind::RockStrength, false}})
    EXPECT_EQ(CPEDAFormView::RefusesPastedRows(kind), refuses) << kind;
  // A grid of no table-form kind (a test's entry form) takes pasted rows.
  bool known = true;
  EXPECT_FALSE(CPEDAFormView::RefusesPastedRows(18, &known));
  EXPECT_FALSE(known);
}

// Each command of a test reaches a form: it is on the menu and in the
// navigator, in one submenu and one navigator group with the test's other
// commands, and its form class is registered. Each form checks one of its
// test's flags; a backup's merge, the summary form and its deletion warning
// know the test's tables.
TEST(LabTests, EveryTestIsReachableAndItsTablesKnowIt) {
  RegisterAllForms();
  const QList<unsigned> onMenu = cmd::menuCommandIds(false);
  // The submenu of each command of the test menu.
  QHash<unsigned, QString> submenuOf;
  for (const cmd::MenuEntry& top : cmd::menuBar(false))
    for (const cmd::MenuEntry& sub : top.children)
      for (const cmd::MenuEntry& e : sub.children)
        if (e.kind == cmd::MenuEntry::CommandEntry) submenuOf.insert(e.id, sub.text);
  QHash<unsigned, int> groupOf;
  for (const CNavigatorBar::Entry& leaf : CNavigatorBar::Leaves())
    groupOf.insert(unsigned(leaf.command), leaf.parentKey);
  const QString otherWarning = gridkind::DeleteWarning(QString());

  for (const labtest::Test& t : labtest::Tests()) {
    SCOPED_TRACE(s(t.summaryTable));
    EXPECT_TRUE(t.flags.size() == 1 || size_t(t.flags.size()) == t.forms.size())
        << "a test has one flag or one flag per form, in the forms' order";
    std::vector<unsigned> commands;
    QSet<QString> formFlags;
    for (const labtest::Form& f : t.forms) {
      commands.push_back(f.command);
      const QString flag = cmd::formFlag(f.command);
      EXPECT_TRUE(t.flags.contains(flag)) << s(f.title) << " checks " << s(flag);
      formFlags << flag;
    }
    EXPECT_EQ(formFlags.size(), t.flags.size()) << "a flag no form checks";
    if (t.summaryCommand) commands.push_back(t.summaryCommand);
    for (unsigned id : commands) {
      const cmd::Command* c = cmd::findCommand(id);
      ASSERT_TRUE(c) << "command " << id << " has no entry in the command table";
      EXPECT_TRUE(onMenu.contains(id)) << "not on the menu: " << s(c->formTitle);
      EXPECT_EQ(s(submenuOf.value(id)), s(submenuOf.value(commands.front())))
          << "in another submenu: " << s(c->formTitle);
      EXPECT_TRUE(groupOf.contains(id)) << "not in the navigator: " << s(c->formTitle);
      EXPECT_EQ(groupOf.value(id, -1), groupOf.value(commands.front(), -2))
          << "in another navigator group: " << s(c->formTitle);
      EXPECT_TRUE(IsFormClassRegistered(c->formClass)) << "form class not registered: " << s(c->formClass);
      if (!c->standardClass.isEmpty())
        EXPECT_TRUE(IsFormClassRegistered(c->standardClass)) << "form class not registered: " << s(c->standardClass);
    }
    // A backup merged into the project brings each table's rows for the specimens of its test.
    QStringList tables = t.recordTables;
    tables << t.summaryTable;
    for (const QString& table : tables) {
      const QStringList group = projectrules::ImportFlagGroup(table);
      EXPECT_FALSE(group.isEmpty()) << "a backup's " << s(table) << " follows no flag";
      for (const QString& flag : group) EXPECT_TRUE(t.flags.contains(flag)) << s(table) << " follows " << s(flag);
    }
    if (t.kind < 0) continue;
    const gridkind::KindInfo* kind = gridkind::Find(t.kind);
    ASSERT_TRUE(kind) << "summary kind without a table form: " << t.kind;
    EXPECT_EQ(kind->title, t.summaryTitle);
    EXPECT_EQ(kind->table, t.summaryTable);
    EXPECT_EQ(kind->flags, t.flags);
    EXPECT_TRUE(gridkind::IsTestSummary(t.kind));
    EXPECT_NE(gridkind::DeleteWarning(t.summaryTitle), otherWarning) << "deleting summary rows does not name the test";
  }
}
