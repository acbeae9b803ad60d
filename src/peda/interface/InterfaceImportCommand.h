#pragma once
// The frame that every interface-import command of the main window runs:
// file dialog, options dialog, (conversion,) the importer under the wait
// dialog, its messages, and the imported project opened. While an import runs
// the main window repaints but takes no command, key or click, and a second
// import cannot start.

#include <QString>
#include <functional>

#include "peda/interface/InstrumentConvert.h"
#include "peda/interface/InterfaceImporter.h"

class QWidget;

namespace interfaceimport {

// The test a file carries: interfaceimport::Test (peda/interface/InterfaceImporter.h).

// An instrument file that a converter turns into the standard document first.
struct InstrumentSource {
  QString filter;              // of the file dialog, Qt form ("名称(*.txt);;名称(*.gjp)")
  int locateEnabled = 1;       // the options dialog's locating group offered
  int separatorLocked = 0;     // its combined choice and separator locked
  // Converts the chosen file with the locating choice of the options dialog.
  std::function<instrconv::Conversion(const QString& path, const instrconv::Locate& locate)> convert;
  QString failureMessage;      // shown after a refused conversion ("" shows only the converter's own)
};

// A standard interface file of the test (cmd::ImportStdConsolidation,
// ImportStdTriaxial, ImportStdDirectShear). With `path` given (a standard
// document already written elsewhere) no file dialog is shown. Returns 1 when the file was imported and committed.
// `parent` owns the dialogs; the program's host holds its commands meanwhile.
int RunInterfaceImport(QWidget* parent, Test test, const QString& path = QString());
// An instrument file of another maker, converted before it is read.
int RunInterfaceImport(QWidget* parent, Test test, const InstrumentSource& source);

// True while an import runs.
bool IsInterfaceImportRunning();

}  // namespace interfaceimport
