#pragma once
// The results program's application object: start-up and exit, the single
// instance, the two database connections on the main program's databases,
// the project the main program has open, the open documents, the template
// slots. It is the host of the commands (CommandHost.h, AppCommands.h): a
// command that opens a table or a record describes it in a TableRequest and
// hands that to the new document.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "mero/app/CommandHost.h"
#include "mero/core/TableRequest.h"
#include "platform/ado/ADODataBase.h"

class CMainFrame;
class CMERODoc;
class CRTFDoc;
namespace ipc {
class ProgramServer;
}

class CMEROApp : public QObject, public ICommandHost {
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
  // Opens both databases PEDA.CFG names, each brought to the programs'
  // schema first (after its dated copy), as the main program does. A
  // database that cannot be upgraded is not connected: ConnectRefusal()
  // names it and says why. Rows the upgrade kept apart (a broken chain of
  // project, specimen and test rows) wait in the upgrade notes.
  bool BuildConnectionString();
  QString ConnectRefusal() const { return m_strConnectRefusal; }
  bool ReadProjectInfo() override;
  bool ActivateOpenRecordTable(const QString& title, bool skipProjectCheck, bool refill, CMERODoc** out) override;
  bool ActivateOpenTable(const QString& title, bool skipProjectCheck) override;
  void LoadCreateSettings();
  void SaveCreateSettings() override;

  // Table requests of the main program: the test records of moisture,
  // density, specific gravity, the limits, particle size, consolidation,
  // direct shear and unconfined compression, and the summary template.
  void DispatchTableRequest(int code);

  // Documents: the table documents, the record documents.
  QList<CMERODoc*> documents() const override;
  QList<CRTFDoc*> rtfDocuments() const override;
  // Opens a table file (.gtm, .grd: letters in any case) or a record (any
  // other file); an open document of the same path comes to the front
  // instead. Null when the file is refused or is a record.
  CMERODoc* OpenDocumentFile(const QString& path) override;
  CRTFDoc* OpenRtfFile(const QString& path);
  CMERODoc* NewTableDocument(const TableRequest& request) override;
  // A new record document of `request` (the record writers fill it).
  CRTFDoc* NewRtfDocument(const TableRequest& request) override;
  // Where generated tables or records of one title from different projects
  // are open, each window's title names its project ("…【工程编号】").
  void NameProjectsInTitles();

  // The recent-file list of the file menu: the last four documents opened
  // or saved, newest first, kept in the profile per installation folder.
  QStringList RecentFiles() const;
  // The profile section of this installation's list ("Recent File List <hash
  // of the installation folder>").
  static QString RecentFileSection();
  void AddToRecentFileList(const QString& path);
  // Opens entry `index`; a file that is gone or refused leaves the list.
  bool OpenRecentFile(int index);

  QString& TemplateSlot(int slot) override;
  TableRequest& LastRequest() override { return m_lastRequest; }
  CMainFrame* mainFrame() const override { return m_pMainFrame; }

  // The host of the parts below the application (MeroHost.h).
  CADODataBase& ProjectDb() override { return m_dbProject; }
  CADODataBase& ConfigDb() override { return m_dbConfig; }
  QString MeroIniPath() const override { return m_strMeroIniPath; }
  QWidget* MainWindow() const override;
  void ShowMessage(const QString& text, int timeoutMs = 0) override;
  QStatusBar* ProgressPane() const override;
  bool OpenTable(const TableRequest& request) override { return NewTableDocument(request) != nullptr; }
  QString serverName() const;
  const CurrentProject& Project() const override { return m_project; }
  void FollowProject(QObject* context, std::function<void(ProjectChange)> follow) override;
  void SetProject(const CurrentProject& project) override;

 signals:
  void tableRequested(int code);
  // The open project changed (IMeroHost::FollowProject).
  void projectChanged(ProjectChange what);

 private:
  void onMessage(const QString& name, qint64 wParam, qint64* result);
  // The open tables of the project follow a change of its specimens.
  void followProjectChange(ProjectChange what);
  // The database paths PEDA.CFG names now (empty keys give the defaults), absolute.
  void currentDbPaths(QString* project, QString* config) const;
  // Tells the technician, in one box and once, the rows the upgrade that
  // just ran kept apart; the program has no message pane for them.
  void sayUpgradeNotes();

  QString m_strMeroIniPath;
  QStringList m_arTemplatePath;  // 30 slots
  QString m_strCfgPath;
  QString m_strConnProject;
  QString m_strConnConfig;
  QString m_strConnectRefusal;
  QStringList m_upgradeNotes;
  CADODataBase m_dbProject;
  CADODataBase m_dbConfig;
  CMainFrame* m_pMainFrame = nullptr;
  ipc::ProgramServer* m_pServer = nullptr;
  TableRequest m_lastRequest;  // LastRequest()
  CurrentProject m_project;       // Project()
};

CMEROApp& theMeroApp();
bool hasMeroApp();
