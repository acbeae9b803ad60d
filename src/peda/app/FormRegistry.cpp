/*
 * Keeps the factories in one map that is built at first use, so that registering works however
 * early it is called; a later registration of a name replaces the earlier one, and lookups add
 * nothing.
 */
#include "peda/app/FormRegistry.h"

#include <QHash>

namespace {
QHash<QString, FormFactory>& formRegistry() {
  static QHash<QString, FormFactory> r;
  return r;
}
}  // namespace

void RegisterFormClass(const QString& className, FormFactory factory) { formRegistry().insert(className, std::move(factory)); }
bool IsFormClassRegistered(const QString& className) { return formRegistry().contains(className); }

FormFactory FormFactoryOf(const QString& className) { return formRegistry().value(className); }

QWidget* CreateFormByClass(const QString& className) {
  auto it = formRegistry().constFind(className);
  return it == formRegistry().constEnd() ? nullptr : (*it)();
}
