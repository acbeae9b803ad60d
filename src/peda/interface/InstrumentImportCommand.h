#pragma once
// The four menu commands that bring other makers' instrument files in:
// 南京智龙 consolidation (.gjp, .txt), triaxial (.txt) and direct-shear (.zjp)
// files, and the Dusora consolidation workbook (.xls). Each converts the chosen
// file into the standard interface document and reads that through the
// import frame of the standard files.

#include <QList>
#include <QString>

#include "peda/interface/InterfaceImportCommand.h"

class QWidget;

namespace instrimport {

// What the frame needs to know of the command `commandId`
// (cmd::ImportTxtConsolidation, ImportTxtTriaxial, ImportZjpDirectShear or
// ImportXlsConsolidation): file filter, options offered, converter and
// failure message. False for any other command.
bool SourceOfCommand(unsigned commandId, interfaceimport::Test* test, interfaceimport::InstrumentSource* source);

// The four commands, in menu order.
const QList<unsigned>& Commands();
// Runs one of them with `parent` owning the dialogs; false for any other command.
bool RunCommand(QWidget* parent, unsigned commandId);

namespace msg {
extern const QString kZhilongConsolidationFailed;  // after a refused 南京智龙 consolidation file
extern const QString kDusoraFailed;                // after a refused Dusora workbook
}  // namespace msg

}  // namespace instrimport
