#pragma once
// The fixed rules of project backups, restores and imports that need no
// database: names of backup files, file-name parts made safe from project
// names and numbers, the test flags of the specimen table and which flags a
// test table follows when a backup is merged into the open project.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "common/FileNames.h"

namespace projectrules {

// Project names and numbers in file names go through the shared rule.
using common::SafeFileNamePart;

// "PEDABak_<name>_<year>-<month>-<day>-<hour>.db" (no leading zeros).
QString ProjectBackupFileName(const QString& projectName, const QDateTime& when);
// "PEDABak_PZ<year>-<month>-<day>-<hour>.db".
QString ConfigBackupFileName(const QDateTime& when);
// The file every backup starts as, in the installation folder.
inline QString BackupTemplateName() { return QStringLiteral("PEDABak.md_"); }

// The 21 yes/no test flags of ShiYang.
const QStringList& TestFlagColumns();

// The test flags whose specimens a test table's rows belong to, when a
// backup is merged into the open project; empty when the table follows no
// flag (such a table is left alone by the merge).
QStringList ImportFlagGroup(const QString& table);

// Columns beside the project id GCSY that say which project a row belongs
// to: its number (GCBH) and its name (GCMC, GC_GCMC), as the investigation
// program's project table x_GongCheng repeats them. A row merged into the
// open project carries the open project's number and name in them, never
// those of the project the backup was made of.
enum class ProjectKey { None, Number, Name };
ProjectKey ProjectKeyOf(const QString& column);

// Tables the merge never takes from a backup.
bool IsNeverImported(const QString& table);
// Configuration tables a configuration restore never writes.
bool IsNeverRestoredConfig(const QString& table);

}  // namespace projectrules
