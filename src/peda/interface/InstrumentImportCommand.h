#pragma once
// The four menu commands that bring other makers' instrument files in:
// 南京智龙 consolidation (.gjp, .txt), triaxial (.txt) and direct-shear (.zjp)
// files, and the Dusora consolidation workbook (.xls). Each converts the chosen
// file into the standard interface document and reads that through the
// import frame of the standard files.

#include <QString>

#include "peda/interface/InterfaceImportCommand.h"

class CMainFrame;

namespace instrimport {

// What the frame needs to know of the command `commandId` (32972, 32975,
// 32976 or 32983): file filter, options offered, converter and failure
// message. False for any other command.
bool SourceOfCommand(unsigned commandId, interfaceimport::Test* test, interfaceimport::InstrumentSource* source);

// Gives the frame the handlers of the four commands.
void InstallCommands(CMainFrame* frame);

namespace msg {
extern const QString kZhilongConsolidationFailed;  // after a refused 南京智龙 consolidation file
extern const QString kDusoraFailed;                // after a refused Dusora workbook
}  // namespace msg

}  // namespace instrimport
