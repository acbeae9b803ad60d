/*
 * Keeps the one registered host in a pointer it does not own; openProject falls back to an empty
 * project, meroHost asserts.
 */
#include "mero/core/MeroHost.h"

#include <QtGlobal>

namespace {
IMeroHost* g_pMeroHost = nullptr;
}  // namespace

IMeroHost& meroHost() {
  Q_ASSERT(g_pMeroHost);
  return *g_pMeroHost;
}

bool hasMeroHost() { return g_pMeroHost != nullptr; }

const CurrentProject& openProject() {
  static const CurrentProject none;
  return g_pMeroHost ? g_pMeroHost->Project() : none;
}

void setMeroHost(IMeroHost* host) { g_pMeroHost = host; }
