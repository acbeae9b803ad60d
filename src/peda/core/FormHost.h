#pragma once
// What a form, page, sheet, import or project dialog needs of the program it
// runs in: the two databases, the settings file and installation folder, the
// field dictionary, the command that opened the form, and a few things of the
// main window (running a command, the status bar, the open forms), and the
// open project with its change signal (OpenProject.h). The application object
// implements it and registers itself; the forms see only this, so they can be
// built and tested without the main frame. The message pane and the wait
// dialog are in SharedRoutines.h.

#include <QList>
#include <QString>

#include "peda/core/CFieldInfo.h"
#include "peda/core/OpenProject.h"
#include "platform/ado/ADODataBase.h"

class QWidget;

class IFormHost {
 public:
  virtual ~IFormHost() = default;

  // The project database and the configuration database.
  virtual CADODataBase& ProjectDb() = 0;
  virtual CADODataBase& ConfigDb() = 0;

  // The open project (id -1 while none is open).
  virtual const OpenProject& Project() const = 0;
  // Tells every open window what changed in the open project; called once by
  // whatever changed it, after its write was committed.
  virtual void NotifyProjectChanged(const ProjectChange& change) = 0;
  // Looks whether another program changed the open project since the last
  // look and, when it did, tells every open window (or closes a project
  // deleted elsewhere); nothing is read while the database is unchanged.
  virtual void FollowOtherPrograms() {}
  // The identity (SY_ID) of the open project's specimen row under
  // `borehole`-`specimen` as the windows last followed it: a write for that
  // specimen goes only onto the row of that identity, never onto a row
  // another program made under the same key since. 0 when the program does
  // not know it (a specimen it added itself since the last look).
  virtual qint64 SpecimenIdentity(const QString& borehole, const QString& specimen) const {
    (void)borehole;
    (void)specimen;
    return 0;
  }

  // Settings file and installation folder (fresh on every call).
  virtual bool GetIniPath(QString& path) const = 0;
  virtual QString GetIniFile() const = 0;
  virtual QString GetAppDir() const = 0;

  // Field dictionary: the entry of table.field; false when there is none.
  virtual bool LookupField(const QString& table, const QString& field, CFieldInfo& info) const = 0;
  virtual void StoreField(const CFieldInfo& info) = 0;

  // The command and title under which the form being created was opened.
  virtual unsigned FormCommandId() const = 0;
  virtual QString FormTitle() const = 0;

  // The main window; null while there is none (tests of single forms, start-up).
  virtual QWidget* MainWindow() const = 0;
  // Runs a command of the main window as its menu would; false without a main window.
  virtual bool RunCommand(unsigned id) = 0;
  virtual void SetStatusText(const QString& text) = 0;
  // The open form titled `title`, brought to the front when asked.
  virtual bool FindViewByTitle(const QString& title, QWidget** view = nullptr, bool bringToFront = true) = 0;
  // The widgets of the open forms, in window order.
  virtual QList<QWidget*> OpenForms() const = 0;
  // Closes every open form, asking about pending rows as closing each would;
  // false (and the rest left open) when the user keeps one.
  virtual bool CloseAllForms() = 0;
  // Closes the form's window without the pending-row question (the form has settled it).
  virtual void CloseFormWithoutQuestion(QWidget* form) = 0;
  // While held, the main window refuses commands (a long import pumps messages).
  virtual void HoldCommands(bool hold) = 0;
  // Makes the imported project the open one and shows it.
  virtual void OpenImportedProject(const QString& number, int id) = 0;
};

// The program's host; valid while hasFormHost() is true.
IFormHost& formHost();
bool hasFormHost();
// The application object registers itself on construction and leaves on destruction.
void setFormHost(IFormHost* host);
