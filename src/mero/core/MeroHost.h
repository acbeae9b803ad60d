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

#include "mero/core/TableRequest.h"

class CADODataBase;
class QStatusBar;
class QWidget;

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
};

// The program's host; valid while hasMeroHost() is true.
IMeroHost& meroHost();
bool hasMeroHost();
// The application object registers itself on construction and leaves on destruction.
void setMeroHost(IMeroHost* host);
