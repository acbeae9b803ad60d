#pragma once
// The results program's names and the settings its commands keep, cleared
// so that a command test starts (and leaves) without any.

#include <QString>

#include "mero/core/MeroGlobals.h"
#include "platform/registry/Registry.h"

inline void clearProfile() {
  InitMeroNames();
  for (const char* s : {"MERO", "Create", "DbManage", "Project"}) registry::removeSection(QString::fromLatin1(s));
}
