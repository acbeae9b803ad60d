/*
 * Sets up the application object on a temporary home and fills its project database with plain
 * inserts. The constructor writes the settings file, connects the databases, and then loads the
 * dictionary and options; it ends with project id -1. createProject must therefore come before
 * addSpecimen, which files its rows under the open project's id.
 */
#include "support/peda/PedaTestApp.h"

#include <QFile>
#include <gtest/gtest.h>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"

void SetOpenProjectId(int id) {
  OpenProject p = theApp().Project();
  p.id = id;
  theApp().SetProject(p);
}

void SetOpenProjectNumber(const QString& number) {
  OpenProject p = theApp().Project();
  p.number = number;
  theApp().SetProject(p);
}

void SetOpenProjectName(const QString& name) {
  OpenProject p = theApp().Project();
  p.name = name;
  theApp().SetProject(p);
}

void SetOpenConfigSet(int set) {
  OpenProject p = theApp().Project();
  p.configSet = set;
  theApp().SetProject(p);
}

PedaTestApp::PedaTestApp() : m_app(std::make_unique<CPEDAApp>()) {
  m_app->m_strIniPath = iniFile();
  QFile f(m_app->m_strIniPath);
  // Opening for writing creates the file empty, before anything is loaded.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(m_app->ConnectDatabases()) << m_app->m_dbProject.GetLastError().toStdString();
  EXPECT_TRUE(m_app->LoadFieldDictionary());
  EXPECT_TRUE(m_app->LoadOptions());
  m_app->SetProject({-1, QStringLiteral("-1"), QString(), 0});
  SetMessageSink(nullptr);
}

PedaTestApp::~PedaTestApp() {
  // Hooks set by a test may capture its locals, so they go before the application is destroyed.
  SetMessageSink(nullptr);
  SetMessageClock(nullptr);
  m_app.reset();
}

int PedaTestApp::createProject(const QString& number, const QString& name) {
  EXPECT_TRUE(m_app->m_dbProject.Execute(QStringLiteral("INSERT INTO GongCheng (GCBH, GC_GCMC) VALUES (?, ?)"), {number, name}))
      << m_app->m_dbProject.GetLastError().toStdString();
  // Read straight after the insert, as a later insert would replace the id.
  const int id = static_cast<int>(m_app->m_dbProject.GetLastInsertId());
  m_app->SetProject({id, number, name, m_app->Project().configSet});
  return id;
}

void PedaTestApp::addSpecimen(const QString& borehole, const QString& specimen, double depth, const QStringList& flags) {
  QString prefix;
  const int number = SplitTrailingNumber(borehole, &prefix);
  EXPECT_TRUE(m_app->m_dbProject.Execute(
      QStringLiteral("INSERT INTO ShiYang (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV) VALUES (?, ?, ?, ?, ?, ?, ?)"),
      {m_app->Project().id, borehole, specimen, borehole + QLatin1Char('-') + specimen, depth, prefix, number}));
  for (const QString& flag : flags) {
    // A column name cannot be bound as a parameter and is put into the SQL text, so its existence
    // is checked first.
    EXPECT_TRUE(m_app->m_dbProject.FieldExists(QStringLiteral("ShiYang"), flag)) << flag.toStdString();
    m_app->m_dbProject.Execute(QStringLiteral("UPDATE ShiYang SET %1 = -1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(sqlIdentifier(flag)),
                               {m_app->Project().id, borehole, specimen});
  }
}
