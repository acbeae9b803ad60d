#pragma once
// What the main program and the results program say to each other. Each
// program listens on a local server named after its main window's class
// name; a message is a name with two integers (see platform/ipc). Both
// programs take the names and the meaning of the parameters from here.

#include <QString>

#include "common/TableCodes.h"

namespace common {

// The main windows' class names (version 3.5).
extern const QString kFrameClass;    // "PEDACLASSNAME3.5", the main program
extern const QString kResultsClass;  // "OVPEDAFormsClass3.5", the results program

// Asks the results program for a table: wParam = table code (TableCodes.h),
// lParam = 0. Code 0 asks for nothing (the program only comes to the front).
extern const QString kMsgCreateTable;  // "CreateOVMEROB"

// Asks a program to restore its main window and bring it to the front.
extern const QString kMsgActivate;  // "activate"

// The local server name of the program whose main window has this class:
// the class name, scoped to the user and the installation folder, so that
// each installation's programs find each other and no one else's.
QString programServerName(const QString& windowClass);

}  // namespace common
