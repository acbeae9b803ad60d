// Restoring, importing and restoring the configuration from a backup file of
// arbitrary bytes: each either does its work or refuses, and a refusal
// changes nothing. Runs on a temporary installation with one open project.
//
// With PEDA_FUZZ_WRITE_SEED=<file> it writes a backup of a small project
// there instead (the seed of the corpus) and ends.
#include <QDir>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "common/Schema.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "peda/project/ProjectMaintenance.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace {

// What the initializer sets up once and all runs share: the paths of the two live databases, the
// pristine copies that reset() puts back, and the application that holds the connections.
struct Installation {
  QString home, project, config, pristineProject, pristineConfig;
  std::unique_ptr<CPEDAApp> app;
};

Installation& installation() {
  static Installation in;
  return in;
}

// Used at start-up and after each reset, so runs on fresh databases begin with configSet 0; the
// other fields of the open project are kept.
void connect(Installation& in) {
  FUZZ_CHECK(in.app->ConnectDatabases());
  OpenProject p = in.app->Project();
  p.configSet = 0;
  in.app->SetProject(p);
}

// Both databases as they were before the run.
void reset(Installation& in) {
  // Both connections are closed before their files are replaced, and connect() reopens them on the
  // new files.
  in.app->m_dbProject.Close();
  in.app->m_dbConfig.Close();
  for (const auto& [live, pristine] : {std::pair{in.project, in.pristineProject}, std::pair{in.config, in.pristineConfig}}) {
    // QFile::copy refuses to overwrite, so the live file has to go first.
    QFile::remove(live);
    FUZZ_CHECK(QFile::copy(pristine, live));
  }
  connect(in);
}

// Adds a project with samples S1 to S3 in ZK1 and one HanShuiLvHGRec row for sample 1, then makes
// it the application's open project. The returned id is the key the seed backup needs.
int openProject(CADODataBase& db, const QString& number) {
  FUZZ_CHECK(db.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, ?)"), {number, QStringLiteral("工程;一")}));
  // Read before the sample inserts below, which would replace the last inserted id.
  const int id = int(db.GetLastInsertId());
  for (int i = 1; i <= 3; ++i)
    FUZZ_CHECK(db.Execute(QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, ZKH, ZKV, SY_HSL) VALUES (?, 'ZK1', ?, ?, 'ZK', 1, -1)"),
                          {id, QString::number(i), QStringLiteral("S%1").arg(i)}));
  FUZZ_CHECK(db.Execute(QStringLiteral("INSERT INTO HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH, HSL_HG_HZ) VALUES (?, 'ZK1', '1', 1, 20.5)"), {id}));
  theApp().SetProject({id, number, theApp().Project().name, theApp().Project().configSet});
  return id;
}

}  // namespace

// libFuzzer calls this once before the first input. PEDA_HOME is set before the databases and the
// application are created.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::application();
  // Every message box is answered with yes, so no run waits for a user.
  ui::setMessageBoxHandler([](const QString&, const QString&, unsigned) { return int(IDYES); });
  Installation& in = installation();
  in.home = fuzz::scratch().filePath(QStringLiteral("home"));
  qputenv("PEDA_HOME", QFile::encodeName(in.home));
  for (const char* sub : {"database", "Output"}) QDir(in.home).mkpath(QString::fromLatin1(sub));
  QString error;
  FUZZ_CHECK(common::createMissingDatabases(in.home, &error));
  in.app = std::make_unique<CPEDAApp>();
  in.app->m_strIniPath = in.home + QStringLiteral("/PEDA.CFG");
  QFile(in.app->m_strIniPath).open(QIODevice::WriteOnly);
  connect(in);
  // The live paths are taken from the open connections, so reset() replaces the very files the
  // application uses.
  in.project = in.app->m_dbProject.GetPath();
  in.config = in.app->m_dbConfig.GetPath();

  const QByteArray seed = qgetenv("PEDA_FUZZ_WRITE_SEED");
  if (!seed.isEmpty()) {
    const int id = openProject(in.app->m_dbProject, QStringLiteral("B-1"));
    ProjectMaintenance pm;
    FUZZ_CHECK(pm.BackupProjectsTo({ProjectRef{id, QStringLiteral("B-1"), QStringLiteral("工程;一")}}, in.home + QStringLiteral("/Output")));
    // Small enough to mutate: the project's tables, one configuration table
    // and their dictionary rows, on small pages.
    CADODataBase bak;
    FUZZ_CHECK(bak.Open(pm.WrittenFiles().value(0)));
    const QStringList keep = {QStringLiteral("GongCheng"), QStringLiteral("ShiYang"), QStringLiteral("HanShuiLvHGRec"),
                              QStringLiteral("PERSON"), QStringLiteral("DATATABLE"), QStringLiteral("VERSION"), QStringLiteral("PZVERSION")};
    for (const QString& table : bak.GetTableNames())
      if (!keep.contains(table, Qt::CaseInsensitive)) FUZZ_CHECK(bak.Execute(QStringLiteral("DROP TABLE \"%1\"").arg(table)));
    FUZZ_CHECK(bak.Execute(QStringLiteral("DELETE FROM DATATABLE WHERE NAME NOT IN ('ShiYang', 'HanShuiLvHGRec', 'PERSON')")));
    FUZZ_CHECK(bak.Execute(QStringLiteral("UPDATE DATATABLE SET FIELDS_ALL = NULL, FIELDS_XS = NULL, FIELDS_BX = NULL")));
    // SQLite gives an existing file a new page size only when VACUUM rebuilds it, which also
    // releases the pages of the dropped tables.
    FUZZ_CHECK(bak.Execute(QStringLiteral("PRAGMA page_size = 512; VACUUM")));
    bak.Close();
    QFile::remove(QString::fromLocal8Bit(seed));
    FUZZ_CHECK(QFile::copy(pm.WrittenFiles().value(0), QString::fromLocal8Bit(seed)));
    // Ends the process before libFuzzer starts on any input.
    std::exit(0);
  }
  openProject(in.app->m_dbProject, QStringLiteral("P-1"));
  // The pristine copies are made while both databases are closed and already hold project P-1, so
  // each reset brings that project back.
  in.app->m_dbProject.Close();
  in.app->m_dbConfig.Close();
  in.pristineProject = in.home + QStringLiteral("/pristine-project.db");
  in.pristineConfig = in.home + QStringLiteral("/pristine-config.db");
  FUZZ_CHECK(QFile::copy(in.project, in.pristineProject) && QFile::copy(in.config, in.pristineConfig));
  connect(in);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Installation& in = installation();
  const QString file = fuzz::writeScratch(QStringLiteral("PEDABak_fuzz.db"), fuzz::bytes(data, size));
  const OpenProject open = in.app->Project();
  ProjectMaintenance pm;
  pm.m_askOverwrite = [] { return true; };
  bool changed = pm.RestoreProjectFiles({file});
  // Puts back the project that was open at the start, whatever the restore left selected, before
  // the next two operations.
  in.app->SetProject(open);
  // The call stands left of || so that it runs even when changed is already true.
  changed = pm.ImportFrom(file) || changed;
  changed = pm.RestoreConfigFrom(file) || changed;
  FUZZ_CHECK(in.app->m_dbProject.IsOpen() && in.app->m_dbConfig.IsOpen());
  FUZZ_CHECK(!in.app->m_dbProject.InTransaction() && !in.app->m_dbConfig.InTransaction());
  // The files are copied back only after a reported change; otherwise the next input runs on the
  // same databases.
  if (changed) reset(in);
  return 0;
}
