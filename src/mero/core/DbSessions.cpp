/*
 * Keeps two connections for the whole program and opens each when it is first asked for. Any db
 * other than 0 means the configuration database.
 */
#include "mero/core/DbSessions.h"

#include "common/InstallFolder.h"
#include "mero/core/MeroGlobals.h"
#include "platform/profile/Profile.h"

namespace {
CADODataBase g_sessions[2];
}  // namespace

bool OpenDbSession(int db) {
  const int i = db == 0 ? 0 : 1;
  // An open session stays on its path even if PEDA.CFG changes; CloseDbSessions must run before a
  // new path counts.
  if (g_sessions[i].IsOpen()) return true;
  QString cfg;
  if (!GetCfgFilePath(&cfg)) return false;
  const QString key = i == 0 ? QStringLiteral("dbgcname") : QStringLiteral("dbpzname");
  QString path = profile::getString(QStringLiteral("dbinfo"), key, QString(), cfg);
  if (path.isEmpty())
    path = common::installPath(i == 0 ? QStringLiteral("database/PEDA.db") : QStringLiteral("database/PEDC.db"));
  return g_sessions[i].Open(CADODataBase::ConnectionString(path));
}

CADODataBase* DbSession(int db) {
  const int i = db == 0 ? 0 : 1;
  return OpenDbSession(i) ? &g_sessions[i] : nullptr;
}

void CloseDbSessions() {
  g_sessions[0].Close();
  g_sessions[1].Close();
}
