#pragma once
// Creating and upgrading the two databases from the versioned SQL files of
// the installation's schema folder:
//   schema/peda/NNN_name.sql  project database  (database/PEDA.db)
//   schema/pedc/NNN_name.sql  configuration database (database/PEDC.db)
// A database records the highest NNN it holds in PRAGMA user_version; the
// files above it are applied in order, each in one transaction.

#include <QString>
#include <QStringList>

namespace common {

enum class DbKind { Project, Config };

struct SchemaScript {
  int number = 0;
  QString path;
};

// The scripts of one database kind in the schema folder, ordered by number.
QList<SchemaScript> schemaScripts(const QString& schemaDir, DbKind kind);
// The highest script number there (0 when none).
int currentSchemaVersion(const QString& schemaDir, DbKind kind);

// Applies every script above the database's user_version. Creates the file
// when it does not exist. False with a message in *error when a script fails;
// the failing script leaves the database as it was before it.
bool applySchema(const QString& dbPath, const QString& schemaDir, DbKind kind, QString* error);

// The schema version a database file holds (user_version); -1 when the file
// cannot be opened.
int databaseSchemaVersion(const QString& dbPath);

// Creates database/PEDA.db and database/PEDC.db in the installation folder
// `home` when they are missing (existing files are left untouched).
bool createMissingDatabases(const QString& home, QString* error);

}  // namespace common
