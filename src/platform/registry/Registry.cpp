/*
 * Reads and writes named values in a per-user ini store located by a key path and a suffix. Both
 * are process-wide and read again on every access, so they must be set before the first value is
 * used: a later change leads to another store and moves nothing. Each call opens its own
 * QSettings, which writes pending changes when it is destroyed.
 */
#include "platform/registry/Registry.h"

#include <QSettings>

#include <memory>

namespace registry {
namespace {
QString& suffixSlot() {
  static QString s;
  return s;
}

QString& keySlot() {
  static QString k = QStringLiteral("PEDA");
  return k;
}

// "A\B\C" gives the folder "A" and the store "B_C"; a key of one level, such as "PEDA", gets
// "PEDA" as its store name.
std::unique_ptr<QSettings> store() {
  // Backslashes of a Windows key become folder levels of the store's name.
  QString path = keySlot();
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString org = path.section(QLatin1Char('/'), 0, 0);
  QString app = path.section(QLatin1Char('/'), 1);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     (org.isEmpty() ? QStringLiteral("PEDA") : org) + suffixSlot(),
                   app.isEmpty() ? QStringLiteral("PEDA") : app.replace(QLatin1Char('/'), QLatin1Char('_')));
}
}  // namespace

void setRegistryKey(const QString& key) { keySlot() = key; }
void setStoreSuffix(const QString& suffix) { suffixSlot() = suffix; }
QString registryKey() { return keySlot(); }

QVariant value(const QString& section, const QString& name, const QVariant& def) {
  return store()->value(section + QLatin1Char('/') + name, def);
}

void setValue(const QString& section, const QString& name, const QVariant& v) {
  store()->setValue(section + QLatin1Char('/') + name, v);
}

QByteArray binary(const QString& section, const QString& name) { return value(section, name).toByteArray(); }
void setBinary(const QString& section, const QString& name, const QByteArray& bytes) { setValue(section, name, bytes); }

// QSettings takes an empty name as everything, so an empty section clears the whole store.
void removeSection(const QString& section) { store()->remove(section); }

}  // namespace registry
