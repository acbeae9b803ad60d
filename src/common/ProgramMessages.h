#pragma once
// What the main program and the results program say to each other. Each
// program listens on a local server named after its main window's class
// name; a message is a name with two integers (see platform/ipc). Both
// programs take the names and the meaning of the parameters from here.

#include <QString>

namespace common {

// The main windows' class names (version 3.5).
extern const QString kFrameClass;    // "PEDACLASSNAME3.5", the main program
extern const QString kResultsClass;  // "OVPEDAFormsClass3.5", the results program

// Asks the results program for a table: wParam = table code, lParam = 0.
// Code 0 asks for nothing (the program only comes to the front).
extern const QString kMsgCreateTable;  // "CreateOVMEROB"

// The table codes: a test's record, made from the open project's data, or
// the summary template. The results program numbers its own record commands
// the same way.
enum TableCode : int {
  kTableNone = 0,
  kRecordMoisture = 1,
  kRecordDensity = 2,
  kRecordGravity = 3,
  kRecordCone = 4,
  kRecordCup = 5,
  kRecordThread = 6,
  kRecordGrading = 9,
  kRecordConsolidation = 13,
  kRecordDirectShear = 16,
  kRecordUnconfined = 17,
  kRecordDirectLiquid = 19,
  kSummaryTemplate = 20,
};
// Asks a program to restore its main window and bring it to the front.
extern const QString kMsgActivate;  // "activate"

// The local server name of the program whose main window has this class:
// the class name, scoped to the user and the installation folder, so that
// each installation's programs find each other and no one else's.
QString programServerName(const QString& windowClass);

}  // namespace common
