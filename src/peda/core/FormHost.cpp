/*
 * Keeps a non-owning pointer to the registered host; formHost() dereferences it, so register
 * first.
 */
#include "peda/core/FormHost.h"

#include <QtGlobal>

namespace {
IFormHost* g_pFormHost = nullptr;
}  // namespace

IFormHost& formHost() {
  Q_ASSERT(g_pFormHost);
  return *g_pFormHost;
}

bool hasFormHost() { return g_pFormHost != nullptr; }

void setFormHost(IFormHost* host) { g_pFormHost = host; }
