// The results program's half of the test catalogue's completeness: every
// table the results program keys by a table code or a test must know each
// kind of the catalogue it is meant for. Each case names the table that was
// forgotten when a table kind or a test is added or changed in one place.

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/RecordRtf.h"
#include "mero/gen/SpecimenChoice.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/summary/FeeItems.h"
#include "mero/summary/InvestigationTables.h"
#include "mero/summary/SummaryImport.h"
#include "common/SummarySteps.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempHome.h"

using labtest::LabTest;
using labtest::TableKind;
using labtest::TableShape;

namespace {

std::string s(const QString& text) { return text.toStdString(); }

bool isRecord(const TableKind& k) { return k.shape == TableShape::Single || k.shape == TableShape::Composite; }

// The tables of a test's determinations and its summary.
QStringList tablesOf(LabTest test) {
  const labtest::Test& t = labtest::Get(test);
  return QStringList{t.summaryTable} + t.recordTables;
}

void collectMenu(const std::vector<merocmd::MenuEntry>& entries, QSet<unsigned>* ids) {
  for (const merocmd::MenuEntry& e : entries) {
    if (e.isSubmenu()) collectMenu(e.items, ids);
    else if (!e.isSeparator()) *ids << e.id;
  }
}

// A command the menus offer and the frame enables with no document open.
void expectOffered(unsigned id, const QString& what) {
  static const QSet<unsigned> menu = [] {
    QSet<unsigned> ids;
    collectMenu(merocmd::menuBar(merocmd::MenuKind::Frame), &ids);
    return ids;
  }();
  const merocmd::Command* c = merocmd::findCommand(id);
  ASSERT_TRUE(c) << s(what) << ": command " << id << " is not in the command table";
  EXPECT_EQ(c->rule, merocmd::Rule::Always) << s(what);
  EXPECT_TRUE(menu.contains(id)) << s(what) << ": command " << id << " is on no menu";
}

}  // namespace

// Every table kind with a template has exactly one template command, which
// makes it under the catalogue's type name and title into its kind's own
// folder; the template commands are on the menu.
TEST(LabTestsMero, EveryTemplateHasOneTemplateCommand) {
  TempHome home(TempHome::WithoutDatabases);
  const QString root = GetTemplateFolder(common::kTableNone);
  QSet<unsigned> commands;
  for (const TemplateKind& k : TemplateKinds()) {
    EXPECT_FALSE(commands.contains(k.command)) << "two template kinds under command " << k.command;
    commands << k.command;
    expectOffered(k.command, QString::fromUtf16(k.title));
  }
  for (const TableKind& kind : labtest::TableKinds()) {
    SCOPED_TRACE(kind.code);
    if (kind.templateTitle.isEmpty()) {
      EXPECT_FALSE(FindTemplateKindOfCode(kind.code)) << "a template command of a kind without template";
      continue;
    }
    int made = 0;
    for (const TemplateKind& k : TemplateKinds()) made += k.tableCode == kind.code;
    EXPECT_EQ(made, 1) << "template commands of " << s(kind.templateTitle);
    const TemplateKind* k = FindTemplateKindOfCode(kind.code);
    ASSERT_TRUE(k) << s(kind.templateTitle);
    EXPECT_EQ(QString::fromLatin1(k->typeName), kind.typeName);
    EXPECT_EQ(QString::fromUtf16(k->title), kind.templateTitle);
    EXPECT_EQ(FindTemplateKind(kind.typeName), k);
    EXPECT_EQ(TemplateTypeCode(kind.typeName), kind.code);
    EXPECT_EQ(GetTemplateFolder(kind.code), root + kind.templateFolder + QLatin1Char('/')) << s(kind.templateTitle);
    EXPECT_FALSE(kind.templateFolder.isEmpty()) << s(kind.templateTitle) << " has no folder of its own";
  }
  EXPECT_EQ(GetTemplateFolder(common::kRecordGrading), root);  // a composite of no template
}

// Every record kind has one record command on the menu; each member of a
// record has a reader of its type over its test's tables, a single table a
// heading of its RTF record and a composite its writer; every record kind
// has the table its specimens are chosen from; template slots are the
// record kinds' own.
TEST(LabTestsMero, EveryRecordHasItsCommandReaderAndWriter) {
  QSet<int> recorded;
  for (const appcommands::RecordCommand& r : appcommands::RecordCommands()) {
    const TableKind* kind = labtest::FindTableKind(r.code);
    ASSERT_TRUE(kind && isRecord(*kind)) << "record command " << r.command << " of no record kind: " << r.code;
    EXPECT_FALSE(recorded.contains(r.code)) << "two record commands of " << r.code;
    recorded << r.code;
    expectOffered(r.command, kind->title);
  }
  QSet<int> takenSlots;
  for (int slot = 0; slot < kInvestigationTables; ++slot) takenSlots << slot;
  for (const TableKind& kind : labtest::TableKinds()) {
    SCOPED_TRACE(kind.code);
    if (kind.slot >= 0) {
      EXPECT_FALSE(takenSlots.contains(kind.slot)) << "template slot " << kind.slot << " taken twice";
      takenSlots << kind.slot;
    }
    if (!isRecord(kind)) continue;
    EXPECT_TRUE(recorded.contains(kind.code)) << "no record command makes " << s(kind.title);
    const QString chooser = ChooserRecordTable(kind.code);
    EXPECT_TRUE(tablesOf(kind.test).contains(chooser))
        << s(kind.title) << " chooses its specimens from '" << s(chooser) << "'";
    if (kind.shape == TableShape::Single) {
      EXPECT_FALSE(RecordTitle(kind.typeName).isEmpty()) << s(kind.title) << " has no RTF heading";
    }
    EXPECT_FALSE(RecordCaptionWord(kind.code).isEmpty()) << s(kind.title) << " has no word in RecordCaptionWord";
    if (kind.shape == TableShape::Composite) {
      EXPECT_TRUE(appcommands::HasCompositeRecordWriter(kind.code)) << s(kind.title) << " has no writer";
      EXPECT_LE(kind.members.size(), 3u) << "the output options offer three templates";
    }
    const std::vector<common::TableCode> tables =
        kind.shape == TableShape::Composite ? kind.members : std::vector<common::TableCode>{kind.code};
    for (common::TableCode code : tables) {
      const TableKind* table = labtest::FindTableKind(code);
      ASSERT_TRUE(table);
      const RecordTableQuery* q = FindRecordTableQuery(table->typeName);
      ASSERT_TRUE(q) << "no reader of type " << s(table->typeName);
      EXPECT_TRUE(labtest::Get(table->test).recordTables.contains(QString::fromLatin1(q->keyTable))) << q->keyTable;
      if (q->summaryTable) {
        EXPECT_EQ(QString::fromLatin1(q->summaryTable), labtest::Get(table->test).summaryTable);
      }
      bool flagged = false;
      for (const QString& flag : labtest::Get(table->test).flags)
        flagged = flagged || QString::fromLatin1(q->filter).contains(QStringLiteral("ShiYang.") + flag);
      EXPECT_TRUE(flagged) << s(table->typeName) << " reads specimens by another test's flag: " << q->filter;
    }
  }
}

// The summary rebuild copies every test's results from its summary table
// for the specimens flagged for it; each fee item counts rows of its own
// test's tables.
TEST(LabTestsMero, SummaryStepsAndFeeItemsNameTheirTestsTables) {
  QSet<int> copied;
  for (const summary::CopyStep& step : summary::CopySteps()) {
    SCOPED_TRACE(step.number);
    if (!step.test) {
      EXPECT_EQ(step.source, QStringLiteral("ShiYang"));
      continue;
    }
    copied << static_cast<int>(*step.test);
    const labtest::Test& t = labtest::Get(*step.test);
    EXPECT_EQ(step.source, t.summaryTable);
    for (const QString& flag : t.flags) EXPECT_TRUE(step.filter.contains(QStringLiteral("ShiYang.") + flag)) << s(flag);
    // A test of several rows per specimen copies one of its rows' values.
    EXPECT_EQ(step.filterValues.size(), t.rowColumn.isEmpty() ? 0 : 1);
    for (const QVariant& v : step.filterValues) EXPECT_TRUE(t.rowValues.contains(v.toString())) << s(v.toString());
  }
  for (const labtest::Test& t : labtest::Tests())
    EXPECT_TRUE(copied.contains(static_cast<int>(t.id))) << "no summary step copies " << s(t.summaryTable);

  QSet<int> priced;
  for (const labtest::LabTest test : fee::TestsWithoutFeeItems()) priced << static_cast<int>(test);
  for (const fee::FeeItem& item : fee::FeeItems()) {
    SCOPED_TRACE(item.number);
    EXPECT_FALSE(fee::TestsWithoutFeeItems().contains(item.test)) << "an item of a test said to have none";
    priced << static_cast<int>(item.test);
    const labtest::Test& t = labtest::Get(item.test);
    for (const fee::Count& c : item.counts) {
      EXPECT_TRUE(t.recordTables.contains(c.table)) << s(c.table) << " is no table of " << s(t.summaryTable);
      if (!c.join.isEmpty()) {
        EXPECT_EQ(c.join, t.summaryTable);
      }
    }
  }
  // Each test is priced by its items or named among the tests without any;
  // the duplicate question of the summary import names each test's data.
  for (const labtest::Test& t : labtest::Tests()) {
    EXPECT_TRUE(priced.contains(static_cast<int>(t.id)))
        << "no fee item counts " << s(t.summaryTable) << " (nor is it in fee::TestsWithoutFeeItems)";
    EXPECT_FALSE(ImportTestName(t.id).isEmpty()) << "ImportTestName has no name of " << s(t.summaryTable);
  }
}

namespace {

// Runs `act` on the modal dialog the next exec shows.
void onNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

class LabTestsMeroApp : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* section : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(section));
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-017"), cfg);
    // One template in the folder of every table kind, named by its code.
    for (const TableKind& kind : labtest::TableKinds()) {
      const QString folder = GetTemplateFolder(kind.code);
      if (folder == GetTemplateFolder(common::kTableNone)) continue;
      QDir().mkpath(folder);
      QFile f(folder + QString::number(kind.code) + QStringLiteral(".gtm"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* section : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(section));
  }
  // The table code of the output options `run` shows (cancelled), or -1 when
  // it shows none; each of its template combos offers the template of the
  // member table whose folder it lists.
  int optionsShownBy(const std::function<void()>& run) {
    auto shown = std::make_shared<int>(-1);
    onNextModal([this, shown](QWidget* w) {
      if (auto* dlg = qobject_cast<COutputOptionsDlg*>(w)) {
        *shown = dlg->m_nTableCode;
        checkOptions(*dlg);
      }
      w->close();
    });
    run();
    // Without a dialog the look above runs now, not in the next case's.
    QApplication::processEvents();
    return *shown;
  }
  void checkOptions(COutputOptionsDlg& dlg) {
    const TableKind* kind = labtest::FindTableKind(dlg.m_nTableCode);
    ASSERT_TRUE(kind);
    EXPECT_FALSE(dlg.windowTitle().endsWith(QStringLiteral("()"))) << "no caption word for " << s(kind->title);
    // A single table's record is paged by rows; a composite's writer pages it itself.
    EXPECT_EQ(dlg.rowsPerPageEdit()->isHidden(), kind->shape != TableShape::Single) << s(kind->title);
    const std::vector<common::TableCode> tables =
        kind->shape == TableShape::Composite ? kind->members : std::vector<common::TableCode>{kind->code};
    for (size_t i = 0; i < tables.size(); ++i) {
      QStringList offered;
      for (int k = 0; k < dlg.templateCombo(static_cast<int>(i))->count(); ++k)
        offered << dlg.templateCombo(static_cast<int>(i))->itemText(k);
      EXPECT_EQ(offered, QStringList{QString::number(tables[i]) + QStringLiteral(".gtm")})
          << s(kind->title) << " combo " << i;
    }
  }

  TempHome home;
  ScriptedBoxes boxes;  // no message is expected
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

// Each record command opens the output options of its own record, with its
// caption word and the templates of its member tables' folders.
TEST_F(LabTestsMeroApp, EachRecordCommandAsksForTheOptionsOfItsRecord) {
  for (const appcommands::RecordCommand& r : appcommands::RecordCommands()) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(optionsShownBy([&] { app->mainFrame()->SendCommand(r.command); }), r.code);
  }
}

// Every table the main program's windows ask for is answered with the
// output options of that record; the summary template request opens the
// summary's template.
TEST_F(LabTestsMeroApp, EveryRecordTheMainProgramAsksForIsAnswered) {
  QSet<int> asked;
  for (const labtest::Test& t : labtest::Tests()) {
    asked << t.summaryRecord;
    for (const labtest::Form& f : t.forms) asked << f.record;
  }
  asked.remove(common::kTableNone);
  ASSERT_FALSE(asked.isEmpty());
  for (int code : asked) {
    SCOPED_TRACE(code);
    EXPECT_EQ(optionsShownBy([&] { app->DispatchTableRequest(code); }), code);
  }
  app->DispatchTableRequest(common::kSummaryTemplate);
  ASSERT_EQ(app->documents().size(), 1);
  EXPECT_EQ(app->documents().first()->m_strTitle, labtest::FindTableKind(common::kSummaryTable)->templateTitle);
}
