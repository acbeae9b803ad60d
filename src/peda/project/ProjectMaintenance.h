#pragma once
// Work on whole projects that needs no window of its own: backing projects
// up into backup files and restoring them, backing up and restoring the
// configuration set, merging a backup into the open project, deleting a
// project with all its rows, and re-keying the specimen sort columns. The
// main window's commands construct one, call one operation and let it go;
// the project maintenance form uses the same object for its buttons.
//
// A backup file is a SQLite database that starts as a copy of the empty
// template PEDABak.md_ of the installation folder and holds one project's
// rows of every table that the table dictionary DATATABLE marks for backups
// (HFSJYXJ > 0), the current configuration set's rows of the configuration
// tables among them, DATATABLE itself and both version tables. Every
// operation writes in one transaction: it either does all its work or
// changes nothing, and says which.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class CADODataBase;
class QWidget;

// One project of a backup run.
struct ProjectRef {
  int id = -1;
  QString number;
  QString name;
};

class ProjectMaintenance {
 public:
  // Opens a project in the main window (number, name, id); true when it is open.
  using OpenProjectHandler = std::function<bool(const QString& number, const QString& name, int id)>;
  // The main frame installs its OpenProject here once; a restore opens the
  // project it restored through it.
  static void SetOpenProjectHandler(OpenProjectHandler handler);

  explicit ProjectMaintenance(QWidget* parent = nullptr);

  // ---- Commands of the main window (each asks its own questions).
  // Backs up the open project into Output/<number>/备份库/; false when none is open.
  bool BackupOpenProject();
  // Lets the user choose backup files, restores them, opens the last one restored.
  bool RestoreProjects();
  void BackupConfig();
  void RestoreConfig();
  // The whole configuration-restore command: with a project open, offers
  // to back it up first, then restores.
  void RestoreConfigCommand();
  // Lets the user choose a backup and merges it into the open project.
  void ImportProjects();

  // ---- For the maintenance form.
  // Backs up the projects into a folder the user chooses.
  bool BackupProjects(const QList<ProjectRef>& projects);
  // Deletes the project's rows from every table of the project database.
  bool DeleteProject(int projectId, const QString& number = {});

  // ---- The steps behind the commands, without choosers.
  // Backs up the projects into `folder` (created by the caller); false
  // when the run ended early or a backup failed.
  bool BackupProjectsTo(const QList<ProjectRef>& projects, const QString& folder);
  // Restores the files in order; false when it ended early.
  bool RestoreProjectFiles(const QStringList& files);
  bool BackupConfigTo(const QString& path);
  bool RestoreConfigFrom(const QString& path);
  // Merges the backup into the open project; asks the overwrite question.
  bool ImportFrom(const QString& path);

  // Sets the specimen grid's sort field (0: lab number SNBH, else borehole
  // ZKBH) and recomputes ZKH/ZKV of every specimen of every project from it.
  static bool ApplySpecimenOrder(int choice);

  // The folder a windowless backup of the open project goes to.
  static QString OpenProjectBackupFolder();
  // The template backup files start from; made (empty) when it is missing.
  // Empty when it can neither be found nor made.
  static QString BackupTemplate();

  // Files written by the last backup run, in order.
  const QStringList& WrittenFiles() const { return m_written; }

  // The clock that names backup files.
  std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
  // Asks whether the merge overwrites a specimen's test rows (the import
  // prompt dialog unless replaced).
  std::function<bool()> m_askOverwrite;
  // Called when a finished backup is about to take the place of the target
  // (tests interrupt the run there).
  std::function<void(const QString& partial, const QString& target)> m_beforeReplace;

 private:
  enum class BackupKind { Project, Config };
  // *failure says why it failed; *copyFailed tells a template that could not
  // be copied beside the target (the failure then names the file and the
  // system's reason in words).
  bool writeBackupFile(const QString& target, BackupKind kind, int projectId, QString* failure, bool* copyFailed);
  void followRestoredProject(int oldId, int newId);
  // *skipped says why nothing was restored from the file.
  bool restoreOneFile(const QString& path, ProjectRef* restored, bool* stop, QString* skipped);
  // What a merge brought into the open project.
  struct ImportCounts {
    QString number, name;     // of the open project
    int newSpecimens = 0;     // added whole
    int mergedSpecimens = 0;  // already in the open project, flags and sort columns merged
    int rows = 0;             // rows of test and other tables
    int tables = 0;           // tables that received rows
    // The results worked out anew from what came: "ZK1-1" and the result, one each.
    QList<QPair<QString, QString>> worked;
  };
  class KeptApartBefore;
  bool restoreSpecimens(CADODataBase& db, const QString& source, const QString& into, const QStringList& cols,
                        const QVariant& bakId, int targetId, KeptApartBefore& apartBefore, QString* error);
  bool importInto(CADODataBase& backup, const QString& path, bool overwrite, QString* failure, ImportCounts* counts);

  QWidget* m_pParent;
  QStringList m_written;
  QStringList m_restoredTables;  // of the last file restored
  // Test rows of specimens the project lacks, named by the last backup
  // (which holds them), restore (which keeps them apart) or import (which
  // leaves them out): "表【caption】:ZK1-2、ZK1-3", one line a table.
  QStringList m_leftOut;
  // Rows of the last restore that could be kept apart neither, as the
  // database already keeps rows of the same key apart: "表【caption】:count".
  QStringList m_notRestored;
  // Specimen rows the last restore kept apart, one line a specimen: a
  // second row of a key in the backup, or one the backup held apart.
  QStringList m_specimensApart;
  // Rows the database kept apart under the negative of the restored
  // project's id before the last restore, which it left as they were and
  // which no row of the backup repeats: "表【caption】:ZK5-5", one line a table.
  QStringList m_apartLeft;
};
