#pragma once
// What the application floor of the results program offers its own command
// handlers, views and dialogs: the two databases, this program's settings
// file, the main window, the message pane and the progress bar of the status
// bar, and opening a new table window. The application object implements it
// and registers itself; `mero/app` code that is not the application object
// reaches the program through this (or through ICommandHost, AppCommands.h).
// The floors below the application (`mero/gen`, `mero/summary`) do not use
// it: each of their routines takes what it needs as explicit arguments (a
// database, a project id, an options struct, callbacks for questions and
// progress), so they run in tests without a program around them; the
// settings the start-up loaded they still read from globals (g_Options and
// the statistics items of MeroGlobals.h, the report definitions of
// gen/ReportDefinitions.h). The main
// program's settings file is read with GetCfgFilePath (MeroGlobals.h);
// questions go through platform/ui's message box service.

#include <QString>
#include <functional>

#include "common/ProjectId.h"
#include "mero/core/TableRequest.h"

class CADODataBase;
class QObject;
class QStatusBar;
class QWidget;

// The project the main program has open, as this program last read it from
// the main program's settings file (at start-up, and before each command
// and each table request of the main program, which is how it learns of a
// switch), or as 打开工程 chose it: one value, owned by the application
// object. A table keeps the project it was made for in its document; code
// that needs "the table's project" asks the document, never this value.
struct CurrentProject {
  int id = common::kNoProject;  // GCSY; -1: no project is open
  QString number;     // GCBH
  QString name;       // GCMC
  int configSet = 0;  // PZBZ, the configuration set the project uses
  // ZXBZ of the main program's settings: the standard chosen there, in
  // force while no project is open.
  int settingsStandard = 0;
  // A fingerprint of the project's specimen keys when it was last read
  // (0 without a project): a rename, an addition or a deletion in the main
  // program changes it.
  quint64 specimens = 0;
  bool IsOpen() const { return common::IsProjectId(id); }
  // The standard in force (0 工勘, 1 铁路, 2 公路, 3 水利): an open
  // project's own configuration set, so that the table definitions and the
  // configuration folder never follow another project's standard.
  int Standard() const { return IsOpen() ? configSet : settingsStandard; }
  friend bool operator==(const CurrentProject&, const CurrentProject&) = default;
};

// What the change signal says changed, the first that applies.
enum class ProjectChange {
  Opened,     // another project is open now (or the open one's number or name changed)
  Closed,     // no project is open any more
  Specimens,  // the same project, its specimens renamed, added or deleted
};

class IMeroHost {
 public:
  virtual ~IMeroHost() = default;

  // The application's connections to the project and the configuration
  // database (closed until the start-up opened them).
  virtual CADODataBase& ProjectDb() = 0;
  virtual CADODataBase& ConfigDb() = 0;

  // This program's settings file MERO.INI; empty until the start-up found it.
  virtual QString MeroIniPath() const = 0;

  // The main window, the parent of dialogs; null while there is none (start-up, tests of single parts).
  virtual QWidget* MainWindow() const = 0;
  // The message pane: `text` on the status bar, for `timeoutMs` (0: until replaced); nothing without a main window.
  virtual void ShowMessage(const QString& text, int timeoutMs = 0) = 0;
  // The status bar that long work shows its progress in; null without a main window.
  virtual QStatusBar* ProgressPane() const = 0;

  // Opens a new table window of `request`; false when none could be made.
  virtual bool OpenTable(const TableRequest& request) = 0;

  // The open project (see CurrentProject): id -1 before the start-up read it
  // and while the main program has none open.
  virtual const CurrentProject& Project() const = 0;
  // The change signal of that value: `follow` is called once per change,
  // after the new value is in place, with what changed, until `context` is
  // destroyed. Open windows use it to follow renames and deletions.
  virtual void FollowProject(QObject* context, std::function<void(ProjectChange)> follow) = 0;
};

// The program's host; valid while hasMeroHost() is true.
IMeroHost& meroHost();
bool hasMeroHost();
// The host's open project; no project (id -1) while there is no host.
const CurrentProject& openProject();
// The application object registers itself on construction and leaves on destruction.
void setMeroHost(IMeroHost* host);
