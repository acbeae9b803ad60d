#pragma once
// What both programs say about their two databases as a whole: a connection
// that failed for a reason of the database itself (another program's lock,
// a damaged file, a file the account may not open) is named for it instead
// of being blamed on the settings file, and a database the account cannot
// write is announced before anything is typed into it. The words of each
// refusal are the database layer's (CADODataBase::DescribeError).

#include <QString>

class CADODataBase;

namespace common {

// The start-up message of a failed connection of the pair. Another
// program's lock is named as such (it passes; the settings are not to
// blame); otherwise the advice to delete PEDA.CFG, followed by the
// database's refusal (a damaged file, one the account may not open) when
// that is why.
QString connectionFailedText(const CADODataBase& project, const CADODataBase& config);

// A warning that nothing typed can be saved, one line per database that
// refuses writes (read-only file, folder where no journal can be made), or
// empty when both can be written.
QString cannotWriteWarning(const CADODataBase& project, const CADODataBase& config);

// The message pane's line when a project opens in a database that cannot
// be written; empty when it can.
QString projectCannotWriteLine(const CADODataBase& project, const QString& projectNumber);

}  // namespace common
