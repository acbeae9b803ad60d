#pragma once
// The main program's application object: start-up and shutdown, the two
// database connections, the field dictionary, the settings file path, and
// the lookup of open forms by title. One instance per process; the forms
// reach what they need of it through IFormHost.

#include <QDateTime>
#include <QHash>
#include <functional>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "common/Schema.h"
#include "peda/app/ProjectWatch.h"
#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ipc/ProgramServer.h"

class CMainFrame;

class CPEDAApp : public QObject, public IFormHost {
  Q_OBJECT
 public:
  CPEDAApp();
  ~CPEDAApp() override;

  // Start-up in the fixed order; false ends the program (ExitInstance still runs).
  // `interactive` false skips the modal steps (tip of the day, project choice) for tests.
  bool InitInstance(const QStringList& arguments = {}, bool interactive = true);
  int ExitInstance();

  // Settings file and installation folder (fresh on every call).
  bool GetIniPath(QString& path) const override;
  QString GetIniFile() const override;
  QString GetAppDir() const override;

  // Databases.
  bool UpgradeDatabase();
  // Opens both databases named by the settings file, each brought to the
  // programs' schema first (after its dated copy); specimens without sort
  // keys get them. A database that cannot be brought to the schema is not
  // connected, and ConnectRefusal() says which and why.
  bool ConnectDatabases();
  // The user's text of the last connection refused for a database that could
  // not be upgraded (empty when the last connection failed otherwise or not).
  QString ConnectRefusal() const { return m_strConnectRefusal; }
  // Why the field dictionary could not be read, naming the table and the database.
  QString DictionaryFailure() const { return m_strDictionaryFailure; }
  void FillMissingSortKeys();
  // Connects again after the paths changed and reloads the field dictionary;
  // on failure the previous connections, dictionary and dbinfo paths stay,
  // and *why (when given) says what refused the new ones, when it is known.
  bool ReconnectDatabases(QString* why = nullptr);
  bool GetConnectionString(int which, QString* out) const;

  // Field dictionary and options.
  bool LoadFieldDictionary();
  bool LoadOptions();
  bool LookupField(const QString& table, const QString& field, CFieldInfo& info) const override;
  void StoreField(const CFieldInfo& info) override;

  // Another running instance is asked to come to the front; false when it
  // exists. Where the user cannot see it come forward (it runs on another
  // display, or it does not answer), a message says where it runs.
  bool ActivatePreviousInstance();
  // The open form whose title equals `title` exactly; optionally brought to the front.
  bool FindViewByTitle(const QString& title, QWidget** view = nullptr, bool bringToFront = true) override;
  void ShowTipAtStartup();
  void OnAppAbout();

  CMainFrame* mainFrame() const { return m_pMainFrame; }
  void setMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }

  // IFormHost: what the forms reach; the window side goes to the main frame when there is one.
  CADODataBase& ProjectDb() override { return m_dbProject; }
  CADODataBase& ConfigDb() override { return m_dbConfig; }
  const OpenProject& Project() const override { return m_project; }
  // Makes `project` the open one (id -1: none); only opening and closing a project do.
  void SetProject(const OpenProject& project);
  // Every open form hears the change, in window order.
  void NotifyProjectChanged(const ProjectChange& change) override;
  // Another program's change of the open project (ProjectWatch.h) reaches
  // the windows as the program's own would; a project deleted elsewhere is
  // closed. Not while a box or dialog waits for an answer, commands are
  // held or a look is already running.
  void FollowOtherPrograms() override;
  // The watch behind FollowOtherPrograms (tests ask what it read).
  const ProjectWatch& projectWatch() const { return m_watch; }
  unsigned FormCommandId() const override { return m_nFormCommandId; }
  QString FormTitle() const override { return m_strFormTitle; }
  QWidget* MainWindow() const override;
  bool RunCommand(unsigned id) override;
  void SetStatusText(const QString& text) override;
  QList<QWidget*> OpenForms() const override;
  bool CloseAllForms() override;
  void CloseFormWithoutQuestion(QWidget* form) override;
  void HoldCommands(bool hold) override;
  void OpenImportedProject(const QString& number, int id) override;

  unsigned m_nFormCommandId = 0;
  QString m_strFormTitle;
  bool m_bInCloseQuestion = false;
  QString m_strIniPath;
  QString m_strProjectConnect;
  QString m_strConfigConnect;
  CADODataBase m_dbProject;
  CADODataBase m_dbConfig;
  QHash<QString, CFieldInfo> m_mapFields;
  QString m_strConnectRefusal;
  QString m_strDictionaryFailure;
  // What an upgrade kept apart, said in the pane once the main window stands.
  QStringList m_upgradeNotes;
  void sayUpgradeNotes();
  // Whether start-up shows the splash and the tip of the day (off with /nologo).
  bool m_bShowSplash = true;
  // The clock that dates the copy an upgrade makes (replaceable for tests).
  std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
  // Where the databases' schema scripts come from: the programs' own copy;
  // tests name a folder of the same layout to bring a "newer" script.
  QString m_strSchemaDir = common::builtInSchemaDir();
  // The display this instance's windows are on (tests give another one).
  QString m_strDisplay = ipc::currentDisplay();

 signals:
  // A second start asked this instance to come to the front.
  void activationRequested();

 private:
  // Rows written to the project database reach every open window once the
  // event at hand is done: every table written meanwhile, told once. What a
  // window writes while it follows a store (a page storing what it shows)
  // reaches the other windows, not the writer again, so that no two turns
  // of the event loop follow each other without end.
  void noteStoredTable(const QString& table);
  void dispatchStoredTables();
  void tellStored(const QSet<QString>& tables, const QWidget* except);

  CMainFrame* m_pMainFrame = nullptr;
  ipc::ProgramServer* m_pInstanceServer = nullptr;
  bool m_bOwnsFrame = false;
  QSet<QString> m_storedTables;
  QWidget* m_pTellingStored = nullptr;     // the window being told of a store
  QSet<QString> m_storedByFollower;        // what it wrote meanwhile
  void tellOpenForms(const ProjectChange& change);
  void followProjectGone();
  ProjectWatch m_watch{m_dbProject};
  bool m_bFollowing = false;
  // Before a project is opened its number reads "-1", as a closed one's reads empty.
  OpenProject m_project{-1, QStringLiteral("-1"), QString(), 0};
};

// The application object of this process (null before one is constructed).
CPEDAApp& theApp();
bool hasTheApp();
