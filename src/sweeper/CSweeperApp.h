#pragma once
// Sweeper: run by a removal step before the installed files go away. It asks
// whether the databases should be saved first and, on Yes, copies the
// project database and the configuration database of the installation
// folder into a folder the user picks. It keeps no settings and writes
// nothing but the two copies. main() creates the application and returns
// InitInstance()'s result as the exit status.

#include <QString>

class CSweeperApp {
 public:
  // Exit status of a run; the pre-removal helper script relies on these values.
  enum ExitStatus : int {
    BackedUp = 0,      // both copies were made
    BackupFailed = 1,  // the user asked for copies and at least one failed (the user was told)
    NotBackedUp = 2,   // the user said No, cancelled the question or the folder chooser
  };

  // The whole dialogue: the question, the folder chooser, the copies and the
  // message that tells how they went.
  int InitInstance();

  // The installation folder, without a trailing separator.
  static QString GetProgramFolder();
  // Lets the user pick the folder for the copies. False, with `folder` left
  // empty, when no folder was picked; otherwise `folder` ends in '/'.
  static bool BrowseBackupFolder(QString& folder);
  // Copies database/PEDA.db and then database/PEDC.db of `programFolder`
  // into `backupFolder` (which ends in '/'), replacing older copies. The
  // configuration database is copied only after the project database was.
  // Tells the user where the copies went, or which file failed and why.
  // True only when both copies were made.
  static bool CopyDatabases(const QString& programFolder, const QString& backupFolder);
};
