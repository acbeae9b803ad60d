#pragma once
// The main program's application object on a temporary installation folder
// with fresh databases: settings file created, both databases connected,
// field dictionary and options loaded. Tests of forms and commands start here.

#include <QString>
#include <memory>

#include "peda/app/CPEDAApp.h"
#include "support/TempHome.h"

// One field of the open project changed by hand, as tests that switch or
// close projects without the main window do (the rest of the value stays).
void SetOpenProjectId(int id);
void SetOpenProjectNumber(const QString& number);
void SetOpenProjectName(const QString& name);
void SetOpenConfigSet(int set);

class PedaTestApp {
 public:
  PedaTestApp();
  ~PedaTestApp();

  CPEDAApp& app() { return *m_app; }
  TempHome& home() { return m_home; }
  QString iniFile() const { return m_home.file(QStringLiteral("PEDA.CFG")); }

  // Inserts a project and makes it the open one (the host's Project()); returns its GCSY.
  int createProject(const QString& number, const QString& name = {});
  // Inserts a specimen of the open project; `flags` are test-flag columns set to -1.
  void addSpecimen(const QString& borehole, const QString& specimen, double depth, const QStringList& flags = {});

 private:
  TempHome m_home;
  std::unique_ptr<CPEDAApp> m_app;
};
