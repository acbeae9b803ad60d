#pragma once
// Creating and upgrading the two databases from the SQL files of the schema:
//   peda/NNN_name.sql  project database  (database/PEDA.db)
//   pedc/NNN_name.sql  configuration database (database/PEDC.db)
// The files travel inside the programs as resources (":/schema"); a test may
// name another folder of the same layout. Each file is applied once, by name,
// in one transaction, and recorded in the database's table SchemaScripts, so
// files written in parallel may land in any order. PRAGMA user_version keeps
// the highest number applied. A script whose work needs the programs' own
// arithmetic has a step in code, run in the script's transaction after its
// statements (the project database's 421 and 422: common/StoredTimeCharts.h).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

enum class DbKind { Project, Config };

struct SchemaScript {
  int number = 0;
  QString name;  // file name, e.g. "030_physical_tests.sql"
  QString path;
};

// The schema folder built into the programs.
QString builtInSchemaDir();

// The scripts of one database kind in a schema folder, in the order they are
// applied: by number, then by name.
QList<SchemaScript> schemaScripts(const QString& schemaDir, DbKind kind);
// The highest script number there (0 when none).
int currentSchemaVersion(const QString& schemaDir, DbKind kind);

// The scripts the database has not taken yet, in order (all of them when the
// file does not exist). Empty also when the file cannot be read.
QStringList pendingSchemaScripts(const QString& dbPath, const QString& schemaDir, DbKind kind);

// Applies every script the database has not taken yet. A missing file is made
// whole beside its place and moved there only when every script went in, so a
// failure leaves no file behind. False with a message in *error naming the
// database file or the failing script; a failing script changes nothing.
bool applySchema(const QString& dbPath, const QString& schemaDir, DbKind kind, QString* error);

// Brings an existing database file up to the programs' schema, as both
// programs do with every database they connect to, wherever it lies. A file
// that lacks scripts is first copied whole beside itself, as
// "<name>备份于yyyy年MM月dd日HH时mm分ss秒.db" from `now` (an existing copy of
// that name is kept), while no other program can write to it: the copy takes
// that name only once whole, and what a copy killed before it was whole left
// is removed. Then the scripts go in. A file that cannot take them is refused
// before anything is written to it: one the account may only read or whose
// folder takes no journal, one another program holds past the wait, one whose
// schema is newer than the program's. True when the file holds every script
// now (also when it does not exist or cannot be read at all: the connection
// that follows names that). False with *message the whole text for the user,
// naming the file and the reason.
//
// What the user is told after an upgrade goes to *notes, only on the upgrade
// itself: the rows it kept apart (test rows whose specimen is missing,
// specimens whose project is gone, a second specimen row of a key its
// project already holds: moved under the negative project id), one line
// each (project, specimen, table by its caption in the configuration
// database `configDbPath`, count; by default PEDC.db beside the file, and
// while there is none yet the one the schema folder makes); what the code
// steps of the scripts told (the load steps whose stored time-settlement
// constructions were left as stored because their frame could not be
// decided, and those an earlier upgrade had moved wrongly, moved back); then, for
// the project database, one line naming the file and saying that older
// programs sharing it must be updated before they write to it, whose saves
// its new rules would refuse.
bool upgradeExistingDatabase(const QString& dbPath, const QString& schemaDir, DbKind kind, const QDateTime& now,
                             QString* message, QStringList* notes = nullptr,
                             const QString& configDbPath = QString());

// For tests: runs `hook` after each slice of pages the dated copy of an
// upgrade has written (a test kills the program there); none by default.
void setDatedCopySliceHookForTests(std::function<void()> hook);

// The schema version a database file holds (user_version); -1 when the file
// cannot be opened.
int databaseSchemaVersion(const QString& dbPath);

// Creates database/PEDA.db and database/PEDC.db in the installation folder
// `home` from the schema folder (the built-in one by default) when they are
// missing; existing files are left untouched.
bool createMissingDatabases(const QString& home, QString* error, const QString& schemaDir = builtInSchemaDir());

}  // namespace common
