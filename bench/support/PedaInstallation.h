#pragma once
// What the benchmarks of the main program build their databases with: a
// fresh installation in a temporary folder, the application connected to
// it, and made-up projects of numbered specimens.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "common/Schema.h"
#include "peda/app/CPEDAApp.h"
#include "peda/core/OpenProject.h"
#include "platform/ado/ADORecordset.h"

// PEDA_HOME at a temporary folder with the folders database and Output,
// both databases made from the built-in schema, and the application
// connected to them with an empty settings file (`settings` writes to that
// file first, where a benchmark needs some) and configuration set 0.
struct PedaInstallation {
  QTemporaryDir dir;
  std::unique_ptr<CPEDAApp> app;

  explicit PedaInstallation(const std::function<void(const QString& settingsFile)>& settings = {}) {
    qputenv("PEDA_HOME", dir.path().toLocal8Bit());
    for (const char* sub : {"database", "Output"}) QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    QString error;
    if (!common::createMissingDatabases(dir.path(), &error)) qFatal("%s", qPrintable(error));
    app = std::make_unique<CPEDAApp>();
    app->m_strIniPath = dir.filePath(QStringLiteral("PEDA.CFG"));
    QFile(app->m_strIniPath).open(QIODevice::WriteOnly);
    if (settings) settings(app->m_strIniPath);
    if (!app->ConnectDatabases()) qFatal("no databases");
    OpenProject shown = app->Project();
    shown.configSet = 0;
    app->SetProject(shown);
  }

  // A new project of the number and name; its id.
  int AddProject(const QString& number, const QString& name) {
    app->m_dbProject.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, ?)"), {number, name});
    return int(app->m_dbProject.GetLastInsertId());
  }

  // Makes `project` the open project, as 打开工程 does.
  void Open(int project) {
    OpenProject shown = app->Project();
    shown.id = project;
    app->SetProject(shown);
  }
};

// Specimens `first` to `first + count - 1` of `project`, ten a borehole
// (ZK0-1 … ZK0-10, ZK1-1 …) at depths 0.5 m apart, each with the test of
// `flag` ticked; `rows` adds its test rows. One transaction.
inline void AddSpecimens(CADODataBase& db, int project, int first, int count, const QString& flag,
                         const std::function<void(const QString& zk, const QString& sy)>& rows) {
  db.BeginTransaction();
  CADOCommand specimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, %1) "
                                           "VALUES (?, ?, ?, ?, ?, 'ZK', ?, -1)")
                                .arg(flag));
  for (int i = first; i < first + count; ++i) {
    const QString zk = QStringLiteral("ZK%1").arg(i / 10);
    const QString sy = QString::number(i % 10 + 1);
    specimen.SetParameters({project, zk, sy, zk + QLatin1Char('-') + sy, 0.5 * i, i / 10});
    specimen.Execute();
    rows(zk, sy);
  }
  db.CommitTransaction();
}
