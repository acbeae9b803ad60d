#pragma once
// A database as the last release of the programs left it: made by the
// schema scripts that release shipped, which are those numbered below
// kFirstScriptAfterRelease (its summary marks keyed by cell, no column role
// or quantity tables). For the tests of a database the programs did not make,
// and of an upgrade from further back (the scripts below any number).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "common/Schema.h"

namespace lastrelease {

constexpr int kFirstScriptAfterRelease = 298;

// Makes the database file `dbPath` of `kind` from the scripts numbered
// below `firstMissing`: what a program of that time left.
inline void makeDatabaseBefore(const QString& dbPath, common::DbKind kind, int firstMissing) {
  QTemporaryDir scripts;
  ASSERT_TRUE(scripts.isValid());
  const QString folder =
      scripts.filePath(kind == common::DbKind::Project ? QStringLiteral("peda") : QStringLiteral("pedc"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const common::SchemaScript& s : common::schemaScripts(common::builtInSchemaDir(), kind))
    if (s.number < firstMissing)
      ASSERT_TRUE(QFile::copy(s.path, folder + QLatin1Char('/') + s.name)) << s.name.toStdString();
  QString error;
  ASSERT_TRUE(common::applySchema(dbPath, scripts.path(), kind, &error)) << error.toStdString();
}

// Makes the database file `dbPath` of `kind` from the last release's scripts.
inline void makeDatabase(const QString& dbPath, common::DbKind kind) {
  ASSERT_NO_FATAL_FAILURE(makeDatabaseBefore(dbPath, kind, kFirstScriptAfterRelease));
  ASSERT_FALSE(common::pendingSchemaScripts(dbPath, common::builtInSchemaDir(), kind).isEmpty());
}

}  // namespace lastrelease
