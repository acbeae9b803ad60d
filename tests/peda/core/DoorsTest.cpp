// A form writes through the doors below it (README "How a form writes"): a
// grid row through its recordset, a header row through CHeaderRow and
// SaveShownRow, a computed result and every other write by key through
// StoreComputedResult (its ResultStore::Run marks each row it changes with
// CADODataBase::ExecuteMarked, the one way to mark). This test reads the
// code of the forms and of everything that sits beside them for what goes
// around a door:
//   - a transaction of its own (CADOTransaction, BeginTransaction, a
//     savepoint, BEGIN or SAVEPOINT in SQL text);
//   - a raw write (Execute or ExecuteMarked of a connection or a command);
//   - a mark put into a statement by hand (the connection's RowVersionMark).
// Each place that does so today is named below with the reason it stands
// apart, as the layering test names each sideways arrow. A new one fails
// this test: go through the door, or, when the write is meant to stand
// apart, add it here with a line on why. An exception no code needs any
// more fails too, so the list only says what is true.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TempHome.h"

namespace {

enum class Kind { Transaction, Write, Mark };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Transaction: return "transaction";
    case Kind::Write: return "raw write";
    case Kind::Mark: return "mark by hand";
  }
  return "";
}

struct Exception {
  const char* file;    // under src/
  Kind kind;
  const char* needle;  // a part of each line it covers; "" covers every such line of the file
  const char* why;
};

// The folders whose code is read: the forms and what stands beside them.
const char* const kFolders[] = {"peda/forms", "peda/formview", "peda/results", "peda/interface", "peda/project", "mero"};

const Exception kExceptions[] = {
    // The doors themselves.
    {"peda/formview/ComputedResult.cpp", Kind::Transaction, "CADOTransaction",
     "StoreComputedResult: the door's transaction, begun before the computation reads"},
    {"peda/formview/ComputedResult.cpp", Kind::Write, "ExecuteMarked",
     "ResultStore::Run: the door's write, by key or by rowid, with this program's mark"},
    {"peda/formview/CPEDAFormView.cpp", Kind::Transaction, "CADOTransaction",
     "SaveShownRow: the door of a header row, one transaction for whatever became of the row"},
    {"peda/formview/PageReadings.cpp", Kind::Mark, "RowVersionMark",
     "CPageReadings tells this program's change from another's by the mark it reads; it writes none"},

    // The configuration database: the forms' own layout and dictionary, no
    // specimen, no row version, nothing another program shows.
    {"peda/formview/CPEDAFormView.cpp", Kind::Write, "ConfigDb().Execute",
     "a grid's frozen columns and widths, kept in the configuration database's table list"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Write, "",
     "the field dialog's captions and decimals, written into the configuration database's dictionary"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Transaction, "",
     "the field dialog's columns go into the dictionary together or not at all"},
    {"mero/gen/TemplateState.cpp", Kind::Write, "",
     "a template's titles, widths and decimals, kept in the configuration database"},
    {"mero/gen/TemplateState.cpp", Kind::Transaction, "", "a template's columns are kept together or not at all"},

    // Whole projects: each operation covers every table of a project (its
    // rules included) in one transaction of its own, after its own questions.
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "",
     "backup, restore, import and deletion of whole projects, table by table"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Transaction, "",
     "a project backed up, restored, imported or deleted whole, or not at all"},
    {"peda/project/CDlgNewProject.cpp", Kind::Write, "insert into GongCheng",
     "a new project's row: no specimen yet, nothing read that it could rest on"},
    {"peda/interface/InterfaceImporter.cpp", Kind::Write, "command->Execute",
     "an instrument file's rows imported whole by prepared statements, inside the import's transaction"},
    {"peda/interface/InterfaceImporter.cpp", Kind::Transaction, "CADOTransaction",
     "an instrument file is imported whole or not at all, with the configuration database attached"},

    // The specimen table and the summary grids of the project folder.
    {"peda/project/CDlgGrid.cpp", Kind::Transaction, "Savepoint",
     "a specimen row with its test rows, or a fee item with the totals, written through the grid in one savepoint"},
    {"peda/project/GridKinds.cpp", Kind::Write, "update ShouFei",
     "the fee totals move by an item's difference computed in the statement, in the savepoint of the item's write"},

    // Quick entry: a temporary working table of the connection, which no
    // other program sees; its triggers write each typed value onto the
    // summary row as read, with this program's mark, as the recordset does.
    {"peda/project/QuickEntry.cpp", Kind::Write, "", "the working table and its triggers are the connection's own"},
    {"peda/project/QuickEntry.cpp", Kind::Transaction, "",
     "the working rows are filled, and a trigger's write is made, in a savepoint; BEGIN is a trigger body's"},
    {"peda/project/QuickEntry.cpp", Kind::Mark, "triggerSql",
     "the working table's triggers write the summary rows inside the database, where no ExecuteMarked reaches"},
    {"peda/project/CDlgQuickInputGrid.cpp", Kind::Write, "", "rows of the temporary working table (temp.QuickInput)"},

    // The results program has no form base: its writes are its own.
    {"mero/summary/CSummaryBuilder.cpp", Kind::Write, "",
     "the summary table (ShiYangHZ, ShiYangHZ2) built afresh from the test tables: the results program's own rows"},
    {"mero/summary/CSummaryBuilder.cpp", Kind::Transaction, "", "a summary is built whole or not at all"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "",
     "a summary read from a file replaces the project's summary rows, line by line"},
    {"mero/summary/SummaryImport.cpp", Kind::Transaction, "",
     "the import is one transaction, each line a savepoint that a refused line rolls back alone"},
    {"mero/summary/SummaryEdits.cpp", Kind::Write, "",
     "the marks of the summary cells a technician edited (ShiYangHZXG), the results program's own"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "",
     "the summary written back as the table showed it, each row resting on its version as read, marked by "
     "ExecuteMarked"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Transaction, "BeginTransaction",
     "the write-back is one transaction, begun again while the rows it asked about changed meanwhile"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Mark, "RowVersionMark",
     "a refusal names who changed a row by the mark it reads; it writes none"},
    {"mero/summary/Participation.cpp", Kind::Write, "UPDATE",
     "whether an in-situ value takes part in the statistics, in the investigation program's table"},
    {"mero/gen/ConsolidationAverages.cpp", Kind::Write, "UPDATE GuJieHSLRec",
     "the consolidation record stores each half's moisture average as it reads the determinations"},
    {"mero/gen/ConsolidationAverages.cpp", Kind::Transaction, "CADOTransaction",
     "the averages are read and stored in one transaction"},
};

struct Finding {
  std::string file;
  int line;
  Kind kind;
  std::string text;
};

std::vector<Finding> scan(const QString& src, int* files) {
  const std::vector<std::pair<Kind, QRegularExpression>> patterns = {
      {Kind::Transaction,
       QRegularExpression(QStringLiteral(R"(CADOTransaction|BeginTransaction\s*\(|\bSavepoint\b|"[^"]*\b(BEGIN|SAVEPOINT)\b)"))},
      {Kind::Write, QRegularExpression(QStringLiteral(R"(\bExecute(Marked)?\s*\()"))},
      {Kind::Mark, QRegularExpression(QStringLiteral(R"(RowVersionMark\s*\(|kMarkedRowVersionSet)"))},
  };
  std::vector<Finding> out;
  *files = 0;
  for (const char* folder : kFolders) {
    QDirIterator it(src + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      ++*files;
      const std::string relative = path.mid(src.size() + 1).toStdString();
      const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
      for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1String("//"))) continue;  // what a comment says is no code
        for (const auto& [kind, pattern] : patterns)
          if (pattern.match(line).hasMatch()) out.push_back({relative, i + 1, kind, line.toStdString()});
      }
    }
  }
  return out;
}

bool covers(const Exception& e, const Finding& f) {
  return f.file == e.file && f.kind == e.kind && f.text.find(e.needle) != std::string::npos;
}

}  // namespace

TEST(Doors, FormsWriteOnlyThroughTheDoorsOrANamedException) {
  for (const Exception& e : kExceptions) ASSERT_STRNE(e.why, "") << e.file;

  int files = 0;
  const std::vector<Finding> findings = scan(TempHome::sourceDir() + QStringLiteral("/src"), &files);
  ASSERT_GT(files, 300) << "the source folders were not found under " << TempHome::sourceDir().toStdString();

  std::string around;
  std::set<const Exception*> used;
  for (const Finding& f : findings) {
    const Exception* by = nullptr;
    for (const Exception& e : kExceptions)
      if (covers(e, f)) by = &e;
    if (by) used.insert(by);
    else around += "  " + f.file + ":" + std::to_string(f.line) + " (" + kindName(f.kind) + "): " + f.text + "\n";
  }
  EXPECT_TRUE(around.empty())
      << "code that goes around the doors; write through StoreComputedResult (physforms::WriteInTransaction), a "
         "CHeaderRow or a grid's recordset, mark rows only through them, or, if it is meant to stand apart, name it "
         "in kExceptions of this test with a line on why:\n"
      << around;

  std::string stale;
  for (const Exception& e : kExceptions)
    if (!used.count(&e))
      stale += std::string("  ") + e.file + " (" + kindName(e.kind) + ", \"" + e.needle + "\"): " + e.why + "\n";
  EXPECT_TRUE(stale.empty()) << "these exceptions cover no code any more; delete them from kExceptions so that "
                                "nothing comes back through them unnoticed:\n"
                             << stale;
}
