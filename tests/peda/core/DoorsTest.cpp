// A form writes through the doors below it (README "How a form writes"): a
// grid row through its recordset, a header row through CHeaderRow and
// SaveShownRow, a computed result and every other write by key through
// StoreComputedResult (its ResultStore::Run marks each row it changes with
// CADODataBase::ExecuteMarked, the one way to mark). This test reads the
// code of the forms, of everything that sits beside them and of what lies
// below them in the program (its core, its application object, the
// laboratory's shared code) for what goes around a door:
//   - a transaction of its own (CADOTransaction, BeginTransaction, a
//     savepoint, BEGIN or SAVEPOINT in SQL text);
//   - a raw write (Execute or ExecuteMarked of a connection or a command,
//     sqlite3_exec, and below the forms any INSERT, UPDATE, DELETE or
//     REPLACE statement written out, whatever runs it);
//   - a mark put into a statement by hand (the connection's RowVersionMark);
//   - a row written through a recordset of the code's own (SetFieldValue,
//     AddNew, or Update or Delete of a CADORecordset) rather than a grid's;
//   - statements built before the door opened: a list of statements or of
//     their values that the code hands to the store inside the door (or
//     gives back from StoreComputedStatements) but made before it, from
//     rows read before the transaction began;
//   - settling suspended (CADOSettleSuspended): what is written meanwhile
//     has no result worked out from it, so only work that brings rows in
//     as they were stored elsewhere, or takes a whole project away, holds it.
// Each place that does so today is named below, statement by statement, with
// the reason it stands apart, as the layering test names each sideways
// arrow; an exception covers the number of places it says, so a second
// statement of the same words beside an excepted one is seen too. A new one
// fails this test: go through the door, or, when the write is meant to stand
// apart, add it here with a line on why. An exception no code needs any
// more fails too, so the list only says what is true.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/TempHome.h"

namespace {

enum class Kind { Transaction, Write, Mark, Recordset, Prebuilt, Suspend };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Transaction: return "transaction";
    case Kind::Write: return "raw write";
    case Kind::Mark: return "mark by hand";
    case Kind::Recordset: return "write through a recordset of its own";
    case Kind::Prebuilt: return "statements built before the door";
    case Kind::Suspend: return "settling suspended";
  }
  return "";
}

struct Exception {
  const char* file;    // under src/
  Kind kind;
  const char* needle;  // a part of the line of each place it covers (its statement)
  const char* why;
  int places = 1;      // how many places of the file the needle covers
};

// The folders whose code is read: the forms and what stands beside them, and
// what lies below them.
const char* const kFolders[] = {"peda/forms", "peda/formview", "peda/results", "peda/interface", "peda/project", "mero",
                                "peda/core",  "peda/app",      "common"};
// Below the forms no code writes a statement of its own: every write
// statement written out there is a raw write, whatever runs it.
const char* const kBelowForms[] = {"peda/core", "peda/app", "common"};

const Exception kExceptions[] = {
    // The doors themselves.
    {"peda/formview/ComputedResult.cpp", Kind::Transaction, "CADOTransaction",
     "StoreComputedResult: the door's transaction, begun before the computation reads"},
    {"peda/formview/ComputedResult.cpp", Kind::Write, "ExecuteMarked",
     "ResultStore::Run: the door's write, by key or by rowid, with this program's mark"},
    {"peda/formview/CPEDAFormView.cpp", Kind::Transaction, "CADOTransaction",
     "SaveShownRow: the door of a header row, one transaction for whatever became of the row"},
    {"peda/formview/CPEDAFormView.cpp", Kind::Recordset, "header.",
     "SaveShownRow puts the values typed into the header row's recordset and writes it, resting on the row's "
     "version as read", 6},
    {"peda/formview/PageReadings.cpp", Kind::Mark, "RowVersionMark",
     "CPageReadings tells this program's change from another's by the mark it reads; it writes none"},

    // Rows a form makes or drops again, by rowid or for a specimen counted
    // inside the transaction: the statements are built from what the form
    // holds (the configuration's series, the rows it made in this visit),
    // and each rests inside the write on the rows as they stand then.
    {"peda/formview/CStandardTestForm.cpp", Kind::Prebuilt, "store.Run(sync)",
     "the lab numbers brought in line: look() builds the statements afresh from the rows read inside the transaction"},
    {"peda/formview/CStandardTestForm.cpp", Kind::Prebuilt, "store.Run(deletes)",
     "the seeded rows dropped again by rowid, each only while still empty as it stands inside the write"},
    {"peda/forms/physical/CDlgHSLCJT.cpp", Kind::Prebuilt, "store.Run(deletes)",
     "the rows made on opening dropped again by rowid and version, only while still as made"},
    {"peda/forms/consolidation/CDlgGJ.cpp", Kind::Prebuilt, "store.Run(inserts, kStepTable)",
     "the load steps of the configuration's pressure series, made only when the specimen has none counted inside "
     "the transaction"},
    {"peda/forms/consolidation/CDlgGJXS.cpp", Kind::Prebuilt, "store.Run(inserts, kReadings)",
     "the time rows of the configuration's series, made only when the step has none counted inside the transaction"},
    {"peda/forms/consolidation/CDlgGJ.cpp", Kind::Prebuilt, "delete from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ?",
     "the steps made on opening dropped again, only while still as made (checked inside); its values are the keys"},
    {"peda/forms/strength/CDlgZJPages.cpp", Kind::Prebuilt, "store.Run(statements)",
     "the moisture and density records take the shearing row's apparatus by a subselect run inside the write"},

    // Settling suspended: rows brought in as they were stored elsewhere, or
    // taken away with their whole project, have nothing worked out anew.
    {"peda/project/ProjectMaintenance.cpp", Kind::Suspend, "CADOSettleSuspended asStored(db)",
     "a restore brings a project's rows back as the backup stored them, results included"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Suspend, "CADOSettleSuspended deleting(db)",
     "a project deleted whole: no result of it is left to work out"},

    // The configuration database: the forms' own layout and dictionary, no
    // specimen, no row version, nothing another program shows.
    {"peda/formview/CPEDAFormView.cpp", Kind::Write, "update DATATABLE set FIELDS_GDL = ? where",
     "a grid's frozen columns, kept in the configuration database's table list"},
    {"peda/formview/CPEDAFormView.cpp", Kind::Write, "update DATATABLE set FIELDS_GDL = NULL where",
     "a grid's frozen columns let go, in the configuration database's table list"},
    {"peda/formview/CPEDAFormView.cpp", Kind::Write, "formHost().ConfigDb().Execute(",
     "a grid column's width, kept in the configuration database's dictionary"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Write, "update DATATABLE set FIELDS_GDL",
     "the field dialog's frozen columns, written into the configuration database's table list"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Write, "update ZIDUAN set ZD_CAPTION",
     "the field dialog's captions and decimals, written into the configuration database's dictionary"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Write, "update ZIDUAN set ZD_BTBJS",
     "the field dialog's header colours and decimals of the columns not renamed, in the dictionary"},
    {"peda/formview/CPEDAFormViewFields.cpp", Kind::Transaction, "CADOTransaction transaction(db)",
     "the field dialog's columns go into the dictionary together or not at all"},
    {"mero/gen/TemplateState.cpp", Kind::Write, "UPDATE g_BiaoTou SET BTKUAN",
     "a template's widths, kept in the configuration database"},
    {"mero/gen/TemplateState.cpp", Kind::Write, "UPDATE g_BiaoLie SET BLMC",
     "a template's titles, kept in the configuration database"},
    {"mero/gen/TemplateState.cpp", Kind::Write, "UPDATE g_BiaoLie SET BLXS",
     "a template's decimals, kept in the configuration database"},
    {"mero/gen/TemplateState.cpp", Kind::Transaction, "CADOTransaction transaction(config)",
     "a template's columns are kept together or not at all"},

    // Whole projects: each operation covers every table of a project (its
    // rules included) in one transaction of its own, after its own
    // questions; what is brought in is stored as it was stored elsewhere.
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "slice.Execute()",
     "a project's rows copied table by table into or out of the backup file"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "DROP TRIGGER main.",
     "a project deleted whole: the rule that keeps rows under their specimen is set aside meanwhile"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "DELETE FROM main.ShiYang WHERE GCSY",
     "a project deleted whole: its specimens, and with them every test row"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "db.Execute(ruleSql)",
     "a project deleted whole: the rule set aside put back in the same transaction"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "m_db.Execute(sql, params)",
     "the backup's and restore's statements run by their writer, each naming what failed", 2},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "PRAGMA application_id",
     "a new backup file marked as one and compacted"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "UPDATE %1.DATATABLE SET FIELDS_BCF",
     "the specimen table's saved fields of the configuration, set with a project import"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Write, "update.Execute()",
     "the specimen table's saved fields written by the import's prepared statement"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Transaction, "CADOTransaction tx(backup)",
     "a backup file written whole or not at all"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Transaction, "CADOTransaction tx(db)",
     "a project restored, imported, deleted or its specimens numbered anew, whole or not at all", 4},
    {"peda/project/ProjectMaintenance.cpp", Kind::Transaction, "CADOTransaction* tx = nullptr",
     "the failure of a project import rolls its transaction back"},
    {"peda/project/ProjectMaintenance.cpp", Kind::Transaction, "CADOTransaction tx(project)",
     "a project imported with the configuration attached, whole or not at all"},
    {"peda/project/CDlgNewProject.cpp", Kind::Write, "insert into GongCheng",
     "a new project's row: no specimen yet, nothing read that it could rest on"},
    {"peda/interface/InterfaceImporter.cpp", Kind::Write, "command->Execute",
     "an instrument file's rows imported whole by prepared statements, inside the import's transaction"},
    {"peda/interface/InterfaceImporter.cpp", Kind::Transaction, "CADOTransaction",
     "an instrument file is imported whole or not at all, with the configuration database attached"},

    // The specimen table and the summary grids of the project folder.
    {"peda/project/CDlgGrid.cpp", Kind::Transaction, "specimen::Savepoint sp(db)",
     "a specimen row with its test rows, or a fee item with the totals, written through the grid in one savepoint", 3},
    {"peda/project/GridKinds.cpp", Kind::Write, "update ShouFei",
     "the fee totals move by an item's difference computed in the statement, in the savepoint of the item's write"},

    // Quick entry: a temporary working table of the connection, which no
    // other program sees; its triggers write each typed value onto the
    // summary row as read, with this program's mark, as the recordset does.
    {"peda/project/QuickEntry.cpp", Kind::Write, "if (db.Execute(sql, params))",
     "the working table, its rows and its triggers made by their writer, each naming what failed"},
    {"peda/project/QuickEntry.cpp", Kind::Write, "DROP TRIGGER IF EXISTS temp.QuickInput_",
     "the working table's triggers dropped with the form"},
    {"peda/project/QuickEntry.cpp", Kind::Write, "DROP TABLE IF EXISTS temp.QuickInput",
     "the working table dropped with the form"},
    {"peda/project/QuickEntry.cpp", Kind::Transaction, "WHEN NEW.%1 IS NOT OLD.%1 BEGIN",
     "BEGIN of a trigger's body, no transaction"},
    {"peda/project/QuickEntry.cpp", Kind::Transaction, "specimen::Savepoint sp(db)",
     "the working rows are filled, and a trigger's write is made, in a savepoint", 2},
    {"peda/project/QuickEntry.cpp", Kind::Mark, "triggerSql",
     "the working table's triggers write the summary rows inside the database, where no ExecuteMarked reaches"},
    {"peda/project/CDlgQuickInputGrid.cpp", Kind::Write, "db.Execute(",
     "rows of the temporary working table (temp.QuickInput) made, refreshed and dropped for a specimen", 3},

    // The results program has no form base: its writes are its own.
    {"mero/summary/CSummaryBuilder.cpp", Kind::Write, "if (m_db.Execute(sql, params))",
     "the summary table (ShiYangHZ, ShiYangHZ2) built afresh from the test tables: the results program's own rows"},
    {"mero/summary/CSummaryBuilder.cpp", Kind::Write, "update.Execute()",
     "a summary row's values written by the builder's prepared statement"},
    {"mero/summary/CSummaryBuilder.cpp", Kind::Transaction, "CADOTransaction tx(m_db)",
     "each step of a summary is built whole or not at all", 4},
    // The summary's rows made from the tests' results, shared by the results
    // program's rebuild and both programs' check of a summary older than its
    // results (made in a transaction that is rolled back).
    {"common/SummaryRebuild.cpp", Kind::Write, "if (db.Execute(sql, params))",
     "the summary table (ShiYangHZ, ShiYangHZ2) built afresh from the test tables: the results program's own rows"},
    {"common/SummaryRebuild.cpp", Kind::Write, "update->Execute()",
     "a summary row's grading fraction made whole by the builder's prepared statement"},
    {"common/SummaryRebuild.cpp", Kind::Write, "writeGroups.Execute()",
     "a summary row's particle-size groups written by the builder"},
    {"common/SummaryRebuild.cpp", Kind::Write, "UPDATE ShiYangHZ SET %1 WHERE rowid = ?",
     "the statement of a summary row's particle-size groups"},
    {"common/SummaryRebuild.cpp", Kind::Write, "UPDATE ShiYangHZ SET %1 = ? WHERE rowid = ?",
     "the statement of a summary row's grading fraction made whole"},
    {"common/SummarySteps.cpp", Kind::Write, "UPDATE %1 SET %2 FROM ShiYang WHERE",
     "the statement that copies the specimens' own data into the summary rows"},
    {"common/SummarySteps.cpp", Kind::Write, "UPDATE %1 SET %2 FROM %3 JOIN ShiYang ON",
     "the statement that copies a test's results into the summary rows"},
    {"common/SummarySteps.cpp", Kind::Write, "DELETE FROM %1 WHERE GCSY = ?",
     "the statement that empties a project's summary rows before they are made afresh"},
    {"common/SummarySteps.cpp", Kind::Write, "INSERT INTO %1 (GCSY, ZKBH, SYBH) SELECT GCSY, ZKBH, SYBH FROM ShiYang",
     "the statement that makes a summary row for each specimen"},
    {"common/SummarySteps.cpp", Kind::Write, "UPDATE ShiYangHZ SET %1 WHERE ShiYangHZ.GCSY = ?",
     "the statement of an index worked out over a project's summary rows"},
    {"common/SummarySteps.cpp", Kind::Write, "UPDATE ShiYangHZ SET %1 WHERE ShiYangHZ.rowid = ?",
     "the statement of an index of one summary row written back, run through ExecuteMarked"},
    {"common/SummaryRebuild.cpp", Kind::Transaction, "CADOTransaction tx(db)",
     "the grading made whole in one transaction; the check of a summary older than its results rolled back whole", 2},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "DELETE FROM ShiYangHZ WHERE GCSY",
     "a summary read from a file replaces the project's summary rows"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "DELETE FROM ShiYangHZ2 WHERE GCSY",
     "a summary read from a file replaces the project's second summary rows"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "savepoint.Execute()", "each line of the file in a savepoint"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "deleteSpecimen.Execute()",
     "a line's specimen takes the place of the summary row it had"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "insertSpecimen.Execute()", "a line's specimen row made"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "command.Execute()", "a line's values written into its summary row"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "rollbackLine.Execute() || !releaseLine.Execute()",
     "a refused line rolls back alone"},
    {"mero/summary/SummaryImport.cpp", Kind::Write, "if (!releaseLine.Execute()) return stop(releaseLine",
     "a line taken ends its savepoint"},
    {"mero/summary/SummaryImport.cpp", Kind::Transaction, "db.BeginTransaction()",
     "the import is one transaction, each line a savepoint that a refused line rolls back alone"},
    {"mero/summary/SummaryImport.cpp", Kind::Transaction, "SAVEPOINT import_line", "the savepoint of a line"},
    {"common/SummaryEdits.cpp", Kind::Write, "m_insert.Execute()",
     "the mark of a summary cell a technician edited (ShiYangHZXG), the results program's own"},
    {"common/SummaryEdits.cpp", Kind::Write, "DELETE FROM ShiYangHZXG WHERE GCSY = ? AND ZKBH",
     "the marks of a specimen's edited cells taken back"},
    {"common/SummaryEdits.cpp", Kind::Write, "DELETE FROM ShiYangHZXG WHERE GCSY = ?\"), {projectId}",
     "the marks of a project's edited cells replaced"},
    {"common/SummaryEdits.cpp", Kind::Write, "INSERT INTO ShiYangHZXG (GCSY, ZKBH, SYBH, XG_BM, XG_ZD)",
     "the project's edited cells marked again, and the mark of a summary cell a technician edited", 2},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "UPDATE ShiYangHZ SET %1 = NULL WHERE rowid",
     "a summary cell emptied by the write-back, marked by ExecuteMarked"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "IndexRowStatement",
     "a summary's index row written back, marked by ExecuteMarked"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "UPDATE %1 SET %2 WHERE rowid = ?%3",
     "a test row written back as the table showed it, resting on its version as read, marked by ExecuteMarked"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "db.Execute(insertSql[w.table], values)",
     "a test row the summary made, written back"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "UPDATE %1 SET %2 = %2 WHERE rowid",
     "a row the write-back rests on touched so that its version moves with the write"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "if (!db.Execute(",
     "a test row the table no longer shows deleted, resting on its version as read"},
    {"mero/summary/SummaryWriteBack.cpp", Kind::Write, "if (!db.Execute(QStringLiteral(",
     "a new consolidation row of the summary takes the specimen's consolidation method"},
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

    // Below the forms: the databases made and brought up to date, and the
    // specimen table's own rows.
    {"common/Schema.cpp", Kind::Write, "sqlite3_exec(db, sql",
     "a schema file applied whole, before any program works on the database"},
    {"common/Schema.cpp", Kind::Write, "INSERT OR REPLACE INTO SchemaScripts",
     "a schema file recorded as applied, in the transaction that applied it"},
    {"common/Schema.cpp", Kind::Write, "CREATE TABLE IF NOT EXISTS SchemaScripts",
     "the record of the applied schema files made with the first of them"},
    {"common/Schema.cpp", Kind::Transaction, "exec(db, \"BEGIN\"",
     "each schema file applied and recorded in a transaction of its own"},
    {"common/Schema.cpp", Kind::Transaction, "db.BeginTransaction()",
     "the dated copy's steps of a database brought up to date, whole or not at all"},
    {"common/StoredTimeCharts.cpp", Kind::Write, "UPDATE GuJieRec1 SET GJ_T90QY",
     "a schema step brings the stored square-root charts into the new frame, before any program works on them"},
    {"common/StoredTimeCharts.cpp", Kind::Write, "UPDATE GuJieRec1 SET GJ_T50QY",
     "a schema step brings the stored logarithm charts into the new frame"},
    {"common/TakenApparatus.cpp", Kind::Write, "update %1 set %2 = ?, %3 = ? where trim(%4) = ? collate nocase",
     "an upgrade step of the schema, in the upgrade's transaction: a test that named an instrument before tests kept "
     "their calibration takes it once from the configuration as it stands"},
    {"common/TakenApparatus.cpp", Kind::Write, "update ZhiJianRec set ZJ_LDXS = ?, ZJ_LDXSDW = ?",
     "an upgrade step of the schema, in the upgrade's transaction: a shear record that named its box before records "
     "kept the box's coefficient takes it once from the configuration as it stands"},
    {"common/TakenApparatus.cpp", Kind::Write, "update ShenTou set CYGDMJ = ?",
     "an upgrade step of the schema, in the upgrade's transaction: a falling-head test takes its apparatus's standpipe "
     "area once from the configuration as it stands"},
    {"common/SpecimenFlags.cpp", Kind::Write, "if (db.Execute(sql, params))",
     "the writer of the specimen table's statements below, naming what failed"},
    {"common/SpecimenFlags.cpp", Kind::Write, "delete from %1 where %2",
     "a test unticked or a specimen deleted in the specimen table: its test rows go, in the grid's savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Write, "insert into %1 (GCSY, ZKBH, SYBH) values",
     "a test ticked in the specimen table: its summary row made, in the grid's savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Write, "insert into %1 (GCSY, ZKBH, SYBH, %2) values",
     "a test ticked: the rows of its series made, in the grid's savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Write, "update %1 set ZKBH = ?, SYBH = ? where",
     "a specimen renamed in the specimen table: its test rows follow, in the grid's savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Write, "update ShiYang set %1 where",
     "a specimen's own columns written by the specimen table, in its savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Write, "update ShiYang set ZKH = ?, ZKV = ? where rowid",
     "the borehole's numbers of the specimen table's row, in its savepoint"},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "Savepoint sp(db)",
     "the specimen table's edits, each with the test rows it moves, in one savepoint", 7},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "Savepoint::Savepoint(CADODataBase& db)",
     "the savepoint itself: a transaction at the outermost level, a savepoint inside one"},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "std::make_unique<CADOTransaction>",
     "the savepoint's transaction at the outermost level"},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "SAVEPOINT \") + m_strName", "the savepoint's own statement"},
    {"common/SpecimenFlags.cpp", Kind::Write, "SAVEPOINT \") + m_strName", "the savepoint's own statement"},
    {"common/SpecimenFlags.cpp", Kind::Write, "ROLLBACK TO \") + m_strName", "the savepoint rolled back"},
    {"common/SpecimenFlags.cpp", Kind::Write, "RELEASE \") + m_strName", "the savepoint ended", 2},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "Savepoint::~Savepoint()", "the savepoint's end"},
    {"common/SpecimenFlags.cpp", Kind::Transaction, "bool Savepoint::Release()", "the savepoint's end"},
    {"common/SpecimenFlags.h", Kind::Transaction, "class CADOTransaction;", "the savepoint's transaction, declared"},
    {"common/SpecimenFlags.h", Kind::Transaction, "Savepoint", "the savepoint, declared", 5},
    {"common/SpecimenFlags.h", Kind::Transaction, "std::unique_ptr<CADOTransaction> m_transaction",
     "the savepoint's transaction at the outermost level"},
};

struct Finding {
  std::string file;
  int line;
  Kind kind;
  std::string text;
};

// The code of a file with its comments blanked and the contents of its
// string and character literals replaced by '_' (their quotes kept), every
// character at its place: what the code does, not what its texts say.
QString codeOnly(const QString& text) {
  QString out = text;
  const qsizetype n = text.size();
  auto blank = [&](qsizetype from, qsizetype to, QChar with) {
    for (qsizetype k = from; k < to && k < n; ++k)
      if (out[k] != QLatin1Char('\n')) out[k] = with;
  };
  for (qsizetype i = 0; i < n;) {
    if (text.mid(i, 2) == QLatin1String("//")) {
      qsizetype j = text.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n;
      blank(i, j, QLatin1Char(' '));
      i = j;
    } else if (text.mid(i, 2) == QLatin1String("/*")) {
      qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      blank(i, j, QLatin1Char(' '));
      i = j;
    } else if (text[i] == QLatin1Char('"') && i > 0 && text[i - 1] == QLatin1Char('R')) {
      const qsizetype open = text.indexOf(QLatin1Char('('), i);
      const QString delimiter = text.mid(i + 1, open - i - 1);
      qsizetype end = text.indexOf(QLatin1Char(')') + delimiter + QLatin1Char('"'), open);
      end = end < 0 ? n : end + delimiter.size() + 1;
      blank(i + 1, end, QLatin1Char('_'));
      i = end + 1;
    } else if (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'')) {
      const QChar quote = text[i];
      qsizetype j = i + 1;
      while (j < n && text[j] != quote && text[j] != QLatin1Char('\n')) j += text[j] == QLatin1Char('\\') ? 2 : 1;
      blank(i + 1, j, QLatin1Char('_'));
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

int lineAt(const QString& code, qsizetype pos) { return int(code.left(pos).count(QLatin1Char('\n'))) + 1; }

// Where a door's work is written: the bodies of the lambdas and functions
// given the store (a ResultStore, or the list StoreComputedStatements fills),
// with the name the store has there.
struct DoorBody {
  qsizetype from, to;
  QString store;
};

std::vector<DoorBody> doorBodies(const QString& code) {
  static const QRegularExpression parameters(QStringLiteral(
      R"(\(([^()]*\b(ResultStore|ComputedStatements|Statements)\s*[&*]\s*(\w+)[^()]*)\)[^{};()]*\{)"));
  std::vector<DoorBody> out;
  for (auto it = parameters.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype open = m.capturedEnd() - 1;
    int depth = 0;
    for (qsizetype j = open; j < code.size(); ++j) {
      if (code[j] == QLatin1Char('{')) ++depth;
      else if (code[j] == QLatin1Char('}') && --depth == 0) {
        out.push_back({open, j, m.captured(3)});
        break;
      }
    }
  }
  return out;
}

// The arguments of the call whose '(' is at `open`, split at their own commas.
QStringList callArguments(const QString& code, qsizetype open) {
  QStringList args;
  int depth = 0;
  qsizetype start = open + 1;
  for (qsizetype j = open; j < code.size(); ++j) {
    const QChar c = code[j];
    if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) ++depth;
    else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
      if (--depth == 0) {
        args << code.mid(start, j - start).trimmed();
        break;
      }
    } else if (c == QLatin1Char(',') && depth == 1) {
      args << code.mid(start, j - start).trimmed();
      start = j + 1;
    }
  }
  return args;
}

// Whether the work of the door makes `name` itself before `at`: declares it,
// assigns it, empties it or hands it to a call to be filled.
bool madeInside(const QString& code, const DoorBody& body, const QString& name, qsizetype at) {
  const QString before = code.mid(body.from, at - body.from);
  const QString n = QRegularExpression::escape(name);
  for (const QString& pattern :
       {QStringLiteral(R"([\w>*&]\s+[*&]?%1\s*[;={(:])"), QStringLiteral(R"(&\s*%1\b)"),
        QStringLiteral(R"(\b%1\s*=[^=])"), QStringLiteral(R"(\b%1\s*\.\s*clear\s*\()")})
    if (QRegularExpression(pattern.arg(n)).match(before).hasMatch()) return true;
  return false;
}

// Whether `name` is declared before `at` as a list of statements or of values.
bool declaredAsList(const QString& code, const QString& name, qsizetype at) {
  const QRegularExpression list(
      QStringLiteral(R"((QList<[^;{}]*>|QVariantList|ComputedStatements|Statements|std::vector<[^;{}]*>)\s*&?\s*%1\s*[;={(])")
          .arg(QRegularExpression::escape(name)));
  return list.match(code.left(at)).hasMatch();
}

// The statements the work of a door hands on without making them: the lists
// given to the store's Run (or returned through the list it fills) that were
// made before the door opened.
void prebuiltStatements(const QString& relative, const QString& code, const QStringList& lines, std::vector<Finding>* out) {
  const std::vector<DoorBody> bodies = doorBodies(code);
  if (bodies.empty()) return;
  auto innermost = [&](qsizetype at) -> const DoorBody* {
    const DoorBody* best = nullptr;
    for (const DoorBody& b : bodies)
      if (b.from < at && at < b.to && (!best || b.to - b.from < best->to - best->from)) best = &b;
    return best;
  };
  auto report = [&](qsizetype at) {
    const int line = lineAt(code, at);
    out->push_back({relative.toStdString(), line, Kind::Prebuilt, lines.value(line - 1).trimmed().toStdString()});
  };
  static const QRegularExpression identifier(QStringLiteral(R"(^([A-Za-z_]\w*)(\s*(\.|->)\s*\w+)*$)"));
  // store.Run(list …) and store.Run(sql, values …).
  static const QRegularExpression run(QStringLiteral(R"((\w+)\s*(\.|->)\s*Run\s*\()"));
  for (auto it = run.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const DoorBody* body = innermost(m.capturedStart());
    if (!body) continue;
    const QStringList args = callArguments(code, m.capturedEnd() - 1);
    for (int a = 0; a < std::min<int>(2, int(args.size())); ++a) {
      const QRegularExpressionMatch id = identifier.match(args[a]);
      if (!id.hasMatch()) continue;
      const QString name = id.captured(1);
      if (madeInside(code, *body, name, m.capturedStart())) continue;
      if (declaredAsList(code, name, body->from)) {
        report(m.capturedStart());
        break;
      }
    }
  }
  // *statements = list, statements->append(list), … in the work given the list to fill.
  for (const DoorBody& body : bodies) {
    const QString s = QRegularExpression::escape(body.store);
    const QRegularExpression fill(
        QStringLiteral(R"((\*\s*%1\s*=|\*\s*%1\s*<<|%1\s*->\s*(append|swap|operator=)\s*\()\s*([A-Za-z_]\w*)\s*[;)])").arg(s));
    for (auto it = fill.globalMatch(code.mid(body.from, body.to - body.from)); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const qsizetype at = body.from + m.capturedStart();
      const QString name = m.captured(3);
      if (innermost(at) == &body && !madeInside(code, body, name, at) && declaredAsList(code, name, body.from)) report(at);
    }
  }
}

// The names the code gives its recordsets, in any file read.
QSet<QString> recordsetNames(const QStringList& codes) {
  static const QRegularExpression declared(QStringLiteral(R"(\bCADORecordset\s*[*&]?\s*(\w+)\s*[;({=,)\[])"));
  QSet<QString> names;
  for (const QString& code : codes)
    for (auto it = declared.globalMatch(code); it.hasNext();) names << it.next().captured(1);
  return names;
}

void recordsetWrites(const QString& relative, const QString& code, const QStringList& lines, const QSet<QString>& recordsets,
                     std::vector<Finding>* out) {
  static const QRegularExpression write(QStringLiteral(R"((\w+)\s*(\.|->)\s*(SetFieldValue|AddNew|Update|Delete)\s*\()"));
  for (auto it = write.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString method = m.captured(3);
    if (method != QLatin1String("SetFieldValue") && method != QLatin1String("AddNew") && !recordsets.contains(m.captured(1)))
      continue;
    const int line = lineAt(code, m.capturedStart());
    out->push_back({relative.toStdString(), line, Kind::Recordset, lines.value(line - 1).trimmed().toStdString()});
  }
}

std::vector<Finding> scan(const QString& src, int* files) {
  const std::vector<std::pair<Kind, QRegularExpression>> patterns = {
      {Kind::Transaction,
       QRegularExpression(QStringLiteral(R"(CADOTransaction|BeginTransaction\s*\(|\bSavepoint\b|"[^"]*\b(BEGIN|SAVEPOINT)\b)"))},
      {Kind::Write, QRegularExpression(QStringLiteral(R"(\bExecute(Marked)?\s*\(|\bsqlite3_exec\s*\()"))},
      {Kind::Mark, QRegularExpression(QStringLiteral(R"(RowVersionMark\s*\(|kMarkedRowVersionSet)"))},
      {Kind::Suspend, QRegularExpression(QStringLiteral(R"(\bCADOSettleSuspended\b)"))},
  };
  // A statement that writes, written out as text.
  const QRegularExpression statement(QStringLiteral(R"("\s*(INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP)\b)"),
                                     QRegularExpression::CaseInsensitiveOption);
  struct Source {
    QString relative, code;
    QStringList lines;
    bool below = false;
  };
  std::vector<Source> sources;
  for (const char* folder : kFolders) {
    QDirIterator it(src + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      Source s;
      s.relative = path.mid(src.size() + 1);
      const QString text = QString::fromUtf8(f.readAll());
      s.lines = text.split(QLatin1Char('\n'));
      s.code = codeOnly(text);
      for (const char* below : kBelowForms)
        if (s.relative.startsWith(QLatin1String(below) + QLatin1Char('/'))) s.below = true;
      sources.push_back(s);
    }
  }
  *files = int(sources.size());
  QStringList codes;
  for (const Source& s : sources) codes << s.code;
  const QSet<QString> recordsets = recordsetNames(codes);

  std::vector<Finding> out;
  for (const Source& s : sources) {
    const std::string relative = s.relative.toStdString();
    for (int i = 0; i < s.lines.size(); ++i) {
      const QString line = s.lines[i].trimmed();
      if (line.startsWith(QLatin1String("//"))) continue;  // what a comment says is no code
      bool write = false;
      for (const auto& [kind, pattern] : patterns)
        if (pattern.match(line).hasMatch()) {
          out.push_back({relative, i + 1, kind, line.toStdString()});
          write = write || kind == Kind::Write;
        }
      if (s.below && !write && statement.match(line).hasMatch()) out.push_back({relative, i + 1, Kind::Write, line.toStdString()});
    }
    recordsetWrites(s.relative, s.code, s.lines, recordsets, &out);
    prebuiltStatements(s.relative, s.code, s.lines, &out);
  }
  // A place is a line: two calls of one kind on a line are one place.
  std::vector<Finding> places;
  std::set<std::tuple<std::string, int, Kind>> seen;
  for (const Finding& f : out)
    if (seen.insert({f.file, f.line, f.kind}).second) places.push_back(f);
  return places;
}

bool covers(const Exception& e, const Finding& f) {
  return f.file == e.file && f.kind == e.kind && f.text.find(e.needle) != std::string::npos;
}

// The exception covering a place: of those whose needle its line holds, the
// one naming most of it.
const Exception* coveredBy(const Finding& f) {
  const Exception* by = nullptr;
  for (const Exception& e : kExceptions)
    if (covers(e, f) && (!by || std::strlen(e.needle) > std::strlen(by->needle))) by = &e;
  return by;
}

}  // namespace

TEST(Doors, FormsWriteOnlyThroughTheDoorsOrANamedException) {
  for (const Exception& e : kExceptions) {
    ASSERT_STRNE(e.why, "") << e.file;
    // Each exception names the statement it lets stand apart, never a whole file.
    ASSERT_STRNE(e.needle, "") << e.file << ": " << e.why;
  }

  int files = 0;
  const std::vector<Finding> findings = scan(TempHome::sourceDir() + QStringLiteral("/src"), &files);
  ASSERT_GT(files, 400) << "the source folders were not found under " << TempHome::sourceDir().toStdString();

  std::string around;
  std::map<const Exception*, std::vector<const Finding*>> used;
  for (const Finding& f : findings) {
    const Exception* by = coveredBy(f);
    if (by) used[by].push_back(&f);
    else around += "  " + f.file + ":" + std::to_string(f.line) + " (" + kindName(f.kind) + "): " + f.text + "\n";
  }
  EXPECT_TRUE(around.empty())
      << "code that goes around the doors; write through StoreComputedResult (physforms::WriteInTransaction), a "
         "CHeaderRow or a grid's recordset, build what the door writes inside it from rows read there, mark rows "
         "only through them, or, if it is meant to stand apart, name its statement in kExceptions of this test with "
         "a line on why:\n"
      << around;

  std::string stale, more;
  for (const Exception& e : kExceptions) {
    const auto it = used.find(&e);
    const int places = it == used.end() ? 0 : int(it->second.size());
    if (places == 0)
      stale += std::string("  ") + e.file + " (" + kindName(e.kind) + ", \"" + e.needle + "\"): " + e.why + "\n";
    else if (places != e.places) {
      more += std::string("  ") + e.file + " (" + kindName(e.kind) + ", \"" + e.needle + "\", " + std::to_string(e.places) +
              " named, " + std::to_string(places) + " found): " + e.why + "\n";
      for (const Finding* f : it->second) more += "    " + std::to_string(f->line) + ": " + f->text + "\n";
    }
  }
  EXPECT_TRUE(stale.empty()) << "these exceptions cover no code any more; delete them from kExceptions so that "
                                "nothing comes back through them unnoticed:\n"
                             << stale;
  EXPECT_TRUE(more.empty()) << "these exceptions cover another number of places than they name: a statement was "
                               "added beside an excepted one (go through the door) or taken away (say so here):\n"
                            << more;
}
