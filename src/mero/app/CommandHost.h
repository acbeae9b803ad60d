#pragma once
// What the results program's commands (AppCommands.h) need of the
// application they run in, beyond what the parts below it need (IMeroHost):
// the project the main program has open, the open documents and new ones,
// the template slots, and the table the last command described. The
// application implements it. A command reads and changes only what this
// hands it, so that what it depends on is written in its parameter rather
// than spread over the members of the application.

#include <QList>
#include <QString>

#include "mero/core/MeroHost.h"
#include "mero/core/TableRequest.h"

class CMainFrame;
class CMERODoc;
class CRTFDoc;

class ICommandHost : public IMeroHost {
 public:
  // The main frame: its window area, panes and menus; null before start-up.
  virtual CMainFrame* mainFrame() const = 0;

  // Re-reads the project the main program has open (the program-wide
  // project values of MeroGlobals.h); false when the main program switched
  // databases while documents are open ("土工试验主模块切换了数据库,请关闭所有文档!").
  virtual bool ReadProjectInfo() = 0;
  // Makes `project` the open project (打开工程 of the investigation tables),
  // with the change signal when it differs.
  virtual void SetProject(const CurrentProject& project) = 0;

  // The open table documents and record documents, oldest first.
  virtual QList<CMERODoc*> documents() const = 0;
  virtual QList<CRTFDoc*> rtfDocuments() const = 0;
  // Finds an open document by title and brings it to the front: a template,
  // or a table generated for the project open now (never a table file, never
  // another project's table). True when the caller must stop: no project
  // ("请首先启动…"), a database switch, or the table was found (then *out is
  // set, and with `refill` it shows its data afresh unless it holds edits
  // not stored or saved yet, which it keeps).
  virtual bool ActivateOpenRecordTable(const QString& title, bool skipProjectCheck, bool refill, CMERODoc** out) = 0;
  virtual bool ActivateOpenTable(const QString& title, bool skipProjectCheck) = 0;
  // A new table or record document of `request`; null without a main frame.
  virtual CMERODoc* NewTableDocument(const TableRequest& request) = 0;
  virtual CRTFDoc* NewRtfDocument(const TableRequest& request) = 0;
  // Opens a table file or a record (CMEROApp::OpenDocumentFile).
  virtual CMERODoc* OpenDocumentFile(const QString& path) = 0;

  // The template path of a slot (0-11 the investigation tables of MERO.INI,
  // 12-29 the records and the project tables), grown to hold it.
  virtual QString& TemplateSlot(int slot) = 0;
  // Writes the template slots and the statistics items to MERO.INI.
  virtual void SaveCreateSettings() = 0;

  // The table the last command described, also when it then stopped (no
  // template, the table already open). A command starts its own request
  // from it, so what the command does not set stays as the previous request
  // had it (the rows per page of a record, the selection shown as the
  // header's borehole); File New and the empty record repeat it whole.
  virtual TableRequest& LastRequest() = 0;
};
