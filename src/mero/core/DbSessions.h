#pragma once
// The shared database sessions of the table readers and the dialogs that
// list the project's boreholes and specimens: one connection per database
// (0 project, 1 configuration), opened on first use from the databases
// PEDA.CFG names, closed when the main program switches databases.

#include "platform/ado/ADODataBase.h"

bool OpenDbSession(int db);
// The open session of `db`; null when it cannot be opened.
CADODataBase* DbSession(int db);
void CloseDbSessions();
