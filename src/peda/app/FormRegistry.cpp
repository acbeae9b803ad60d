#include "peda/app/FormRegistry.h"

#include <QHash>

namespace {
QHash<QString, FormFactory>& registry() {
  static QHash<QString, FormFactory> r;
  return r;
}
}  // namespace

void RegisterFormClass(const QString& className, FormFactory factory) { registry().insert(className, std::move(factory)); }
bool IsFormClassRegistered(const QString& className) { return registry().contains(className); }

FormFactory FormFactoryOf(const QString& className) { return registry().value(className); }

QWidget* CreateFormByClass(const QString& className) {
  auto it = registry().constFind(className);
  return it == registry().constEnd() ? nullptr : (*it)();
}
