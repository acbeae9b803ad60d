#pragma once
// The results program's application object: start-up and exit, the single
// instance, the two database connections on the main program's databases,
// the project the main program has open, the template slots, and the
// commands that belong to no document. A command that opens a table or a
// record describes it in a TableRequest and hands that to the new document.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "mero/core/MeroHost.h"
#include "mero/core/TableRequest.h"
#include "platform/ado/ADODataBase.h"

class CMainFrame;
class CMERODoc;
class CRTFDoc;
namespace ipc {
class ProgramServer;
}

class CMEROApp : public QObject, public IMeroHost {
  Q_OBJECT
 public:
  CMEROApp();
  ~CMEROApp() override;

  // Start-up in the fixed order; false ends the program. `interactive`
  // false leaves the main window hidden (tests show it themselves).
  bool InitInstance(const QStringList& arguments = {}, bool interactive = true);
  int ExitInstance();

  // PEDA.CFG, connections, project.
  bool GetCfgFilePath(QString* path) const;
  bool BuildConnectionString();
  // Re-reads the project; false when the main program switched databases
  // while documents are open ("土工试验主模块切换了数据库,请关闭所有文档!").
  bool ReadProjectInfo();
  // Finds an open document by title and brings it to the front. True when
  // the caller must stop: no project ("请首先启动…"), a database switch, or
  // the table was found (then *out is set).
  bool ActivateOpenRecordTable(const QString& title, bool skipProjectCheck, bool refill, CMERODoc** out);
  bool ActivateOpenTable(const QString& title, bool skipProjectCheck);
  bool CheckTemplateFile(const QString& path) const;
  void LoadCreateSettings();
  void SaveCreateSettings();

  // Table requests of the main program: 1-6 the test records of moisture,
  // density, specific gravity and the limits, 20 the summary template.
  void DispatchTableRequest(int code);
  // The test record of a table code (1-6, 19): the grid table of the chosen
  // specimens and its RTF record. False when it stopped.
  bool GenerateRecord(int code);
  // The soil-test summary table and the workload and fee estimate: the
  // generating commands rebuild the stored rows first, the opening ones
  // show them (SummaryCommands.cpp).
  bool OnGenSummaryTable();
  bool OnOpenSummaryTable();
  bool OnGenFeeTable();
  bool OnOpenFeeTable();
  // Recounts the open project's fee rows from its test data, after asking
  // when the project has some (the main program lets users edit them).
  enum class FeeRebuild { Rebuilt, Kept, Failed };
  FeeRebuild RebuildFeeRows();
  // Another program's summary data into the project (merocmd::ImportSummary, ImportCommand.cpp).
  bool OnImportOtherResults();
  // Refills every open summary table from the stored rows after they
  // changed, so that nothing shown, printed or exported is stale; with
  // `wholeProject` each shows every stored specimen of the project, else
  // its own specimens (SummaryCommands.cpp).
  void RefillSummaryWindows(bool wholeProject);
  bool GenerateRecordTable(int code, int slot, const QString& typeName, const QString& gridTitle,
                           const QString& rtfTitle);
  // The records made of a test-specific writer: 9 particle size, 13
  // consolidation (after the moisture averages are written back), 16 direct
  // shear, 17 unconfined compression.
  bool GenerateCompositeRecord(int code);
  // A new template of a table type from the report definitions, or the open one.
  void OnTemplate(const QString& typeName, const QString& title);

  // Documents: the table documents, the record documents.
  QList<CMERODoc*> documents() const;
  QList<CRTFDoc*> rtfDocuments() const;
  // Opens a table file (.gtm, .grd: letters in any case) or a record (any
  // other file); an open document of the same path comes to the front
  // instead. Null when the file is refused or is a record.
  CMERODoc* OpenDocumentFile(const QString& path);
  CRTFDoc* OpenRtfFile(const QString& path);
  // A new table document of `request`.
  CMERODoc* NewTableDocument(const TableRequest& request);
  // A new record document of `request` (the record writers fill it).
  CRTFDoc* NewRtfDocument(const TableRequest& request);
  // File New (Ctrl+N): a new table document of the last request a command described.
  CMERODoc* OnFileNew();

  // The recent-file list of the file menu: the last four documents opened
  // or saved, newest first, kept in the profile per installation folder.
  QStringList RecentFiles() const;
  // The profile section of this installation's list ("Recent File List <hash
  // of the installation folder>").
  static QString RecentFileSection();
  void AddToRecentFileList(const QString& path);
  // Opens entry `index`; a file that is gone or refused leaves the list.
  bool OpenRecentFile(int index);
  // The printer of the table prints and records: paper and orientation.
  void OnFilePrintSetup();

  // Commands of the application.
  void OnFileOpen();
  void OnOpenTemplate();
  void OnAppAbout();
  // The options sheet (merocmd::Options, on no menu): on OK the settings are
  // stored in the profile and MERO.INI.
  bool OnOptions();
  void ReturnToMainProgram();
  // "生成物理力学指标统计表" (merocmd::GenStatistics): the statistics options sheet, then a
  // new statistics table on the chosen template. False when nothing opened.
  bool OnGenStatistics();
  // False after "<%s>工程数据已被修改!..." when the main program flagged the
  // project's data as changed since its validity check.
  bool CheckProjectDataChecked() const;
  // Template editing of an investigation table (slot 0-11): a new template
  // document of its type, or the open one brought to the front.
  bool OnEditInvestigationTemplate(int slot);
  // A single investigation table (slots 0, 2, 3, 4, 5) after the
  // generation parameters.
  bool OnGenInvestigationTable(int slot);
  // The in-situ sheets (slots 6-11): one sheet, or one per chosen borehole;
  // returns the number of new documents.
  int OnGenInvestigationSheets(int slot);
  // "打开工程" (merocmd::OpenProject): makes a project of the investigation program current
  // until the next re-read of the main program's project.
  bool OnOpenProject();
  // True when the project has no participating borehole.
  bool HasNoBoreholeData() const;
  // The template path of a slot (grown to hold it).
  QString& TemplateSlot(int slot);
  // Ctrl+A (merocmd::SaveAllModified): each changed document asks whether to save it.
  void OnSaveAllModified();
  // merocmd::NewRtfDocument: a new, empty record document of the last request.
  void OnNewRtfDocument();
  // merocmd::HideActiveTable: hides the active window; a changed document still asks on close.
  void OnHideActiveTable();
  // Closes every document; each changed one asks first, Cancel stops.
  bool OnCloseAllDocuments();

  CMainFrame* mainFrame() const { return m_pMainFrame; }

  // The host of the parts below the application (MeroHost.h).
  CADODataBase& ProjectDb() override { return m_dbProject; }
  CADODataBase& ConfigDb() override { return m_dbConfig; }
  QString MeroIniPath() const override { return m_strMeroIniPath; }
  QWidget* MainWindow() const override;
  void ShowMessage(const QString& text, int timeoutMs = 0) override;
  QStatusBar* ProgressPane() const override;
  bool OpenTable(const TableRequest& request) override { return NewTableDocument(request) != nullptr; }
  QString serverName() const;

  QString m_strMeroIniPath;
  QStringList m_arTemplatePath;  // 30 slots
  QString m_strCfgPath;
  QString m_strConnProject;
  QString m_strConnConfig;
  CADODataBase m_dbProject;
  CADODataBase m_dbConfig;

 signals:
  void tableRequested(int code);

 private:
  void onMessage(const QString& name, qint64 wParam, qint64* result);
  // The database paths PEDA.CFG names now (empty keys give the defaults), absolute.
  void currentDbPaths(QString* project, QString* config) const;
  // The record window the generators write `title` into: the one made
  // before (not a file opened), else a new one; null when none can be made.
  CRTFDoc* RecordDocument(const QString& title);

  CMainFrame* m_pMainFrame = nullptr;
  ipc::ProgramServer* m_pServer = nullptr;
  // The last table request a command described, also when it then stopped
  // (no template, the table already open). A command starts its own request
  // from it, so what the command does not set stays as the previous request
  // had it (the rows per page of a record, the selection shown as the header's
  // borehole); File New and the empty record repeat it whole.
  TableRequest m_lastRequest;
};

CMEROApp& theMeroApp();
// The investigation-table slot (0-11) of a template-edit or generating
// command, or -1.
int InvestigationSlotOfCommand(unsigned id);
bool hasMeroApp();

// The shared database sessions of the table readers: one connection per
// database (0 project, 1 configuration), opened on first use from PEDA.CFG.
bool OpenDbSession(int db);
CADODataBase* DbSession(int db);
void CloseDbSessions();
