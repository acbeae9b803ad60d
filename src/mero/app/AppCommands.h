#pragma once
// The results program's commands that belong to no document: the main
// frame's menus and toolbars and the main program's table requests run them
// on the application (CommandHost.h). Each returns true (or a document) when
// it did its work, false (null) when it stopped: the user cancelled, or it
// said why.

#include <QString>
#include <vector>

class CMERODoc;
class ICommandHost;

namespace appcommands {

// Files and windows (FileCommands.cpp).
// File New (Ctrl+N): a new table document of the last request a command described.
CMERODoc* FileNew(ICommandHost& host);
// File Open and Open Template: a table or template file chosen in the file dialog.
void FileOpen(ICommandHost& host);
void OpenTemplateFile(ICommandHost& host);
// The printer of the table prints and records: paper and orientation.
void PrintSetup(ICommandHost& host);
void ShowAbout(ICommandHost& host);
// The options sheet (merocmd::Options, on no menu): on OK the settings are
// stored in the profile and MERO.INI.
bool EditOptions(ICommandHost& host);
// Brings the main program to the front, or starts it.
void ReturnToMainProgram();
// Closes every document; each changed one asks first, Cancel stops (false).
bool CloseAllDocuments(ICommandHost& host);
// Ctrl+A (merocmd::SaveAllModified): each changed table asks whether to save it.
void SaveAllModified(ICommandHost& host);
// merocmd::NewRtfDocument: a new, empty record document of the last request.
void NewEmptyRecord(ICommandHost& host);
// merocmd::HideActiveTable: hides the active window; a changed document still asks on close.
void HideActiveTable(ICommandHost& host);

// Test records and templates (RecordGeneration.cpp). Which table a code
// records, under which type name, title and template slot, is the test
// catalogue's (common/LabTests.h).
// The record commands (menu 生成试验记录), each with the table code of its record.
struct RecordCommand {
  unsigned command;
  int code;
};
const std::vector<RecordCommand>& RecordCommands();
// The record of a table code, as the catalogue shapes it: one table's
// (GenerateRecord) or a composite's (GenerateCompositeRecord); false for
// any other code.
bool GenerateTestRecord(ICommandHost& host, int code);
// The test record of a single table (moisture, density, gravity, the
// limits): the grid table of the chosen specimens and its RTF record.
bool GenerateRecord(ICommandHost& host, int code);
// The records made of their member tables by a test-specific writer:
// particle size, consolidation (after the moisture averages are written
// back), direct shear, unconfined compression.
bool GenerateCompositeRecord(ICommandHost& host, int code);
// Whether a composite record of the catalogue has its writer here.
bool HasCompositeRecordWriter(int code);
// The grid table of `typeName` in template slot `slot` and, but for the
// project tables (7 summary, 18 fee), its record.
bool GenerateRecordTable(ICommandHost& host, int code, int slot, const QString& typeName, const QString& gridTitle,
                         const QString& rtfTitle);
// A new template of a table type from the report definitions, or the open one.
void NewTableTemplate(ICommandHost& host, const QString& typeName, const QString& title);
// False, after saying why, when a table's template is not named or is no file.
bool CheckTemplateFile(const QString& path);

// The soil-test summary table and the workload and fee estimate
// (SummaryCommands.cpp): the generating commands rebuild the stored rows
// first, the opening ones show them.
// `resultsAgreed`: the user has just agreed to take the tests' changed
// results (SummaryToBeMadeAgain), so only the technician's own values that
// the rebuild would replace are asked about.
bool GenSummaryTable(ICommandHost& host, bool resultsAgreed = false);
bool OpenSummaryTable(ICommandHost& host);
// Before a document is made from the stored summary rows: when a test's
// results changed after the summary was generated, says which (specimen,
// column, the summary's value and the test's) and asks whether to generate
// the summary again. True on yes; false on no (the default: the document
// is made from the rows as stored, the pane keeping the list), when
// nothing changed or when no project is open.
bool SummaryToBeMadeAgain(ICommandHost& host, const QString& document);
bool GenFeeTable(ICommandHost& host);
bool OpenFeeTable(ICommandHost& host);
// Recounts the open project's fee rows from its test data, after asking
// when the project has some (the main program lets users edit them).
enum class FeeRebuild { Rebuilt, Kept, Failed };
FeeRebuild RebuildFeeRows(ICommandHost& host);
// Refills every open summary table from the stored rows after they
// changed, so that nothing shown, printed or exported is stale; with
// `wholeProject` each shows every stored specimen of the project, else its
// own specimens. A window holding edits not stored or saved keeps them and
// says so in the message pane; `storedFrom`, the window whose edits were
// just stored, is read again all the same.
void RefillSummaryWindows(ICommandHost& host, bool wholeProject, const CMERODoc* storedFrom = nullptr);
// Another program's summary data into the project (merocmd::ImportSummary, ImportCommand.cpp).
bool ImportOtherResults(ICommandHost& host);

// The investigation tables (InvestigationCommands.cpp).
// The investigation-table slot (0-11) of a template-edit or generating command, or -1.
int InvestigationSlotOfCommand(unsigned id);
// Template editing of an investigation table (slot 0-11): a new template
// document of its type, or the open one brought to the front.
bool EditInvestigationTemplate(ICommandHost& host, int slot);
// A single investigation table (slots 0, 2, 3, 4, 5) after the generation parameters.
bool GenInvestigationTable(ICommandHost& host, int slot);
// The in-situ sheets (slots 6-11): one sheet, or one per chosen borehole;
// returns the number of new documents.
int GenInvestigationSheets(ICommandHost& host, int slot);
// "生成物理力学指标统计表" (merocmd::GenStatistics): the statistics options
// sheet, then a new statistics table on the chosen template.
bool GenStatisticsTable(ICommandHost& host);
// "打开工程" (merocmd::OpenProject): makes a project of the investigation
// program current until the next re-read of the main program's project.
bool OpenInvestigationProject(ICommandHost& host);
// False after "<%s>工程数据已被修改!..." when the main program flagged the
// project's data as changed since its validity check.
bool CheckProjectDataChecked();
// True when the project has no participating borehole.
bool HasNoBoreholeData();

}  // namespace appcommands
