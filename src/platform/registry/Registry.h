#pragma once
// Stands in for the program's registry key: a QSettings store in the user's
// configuration folder, one per program, with the same section/value names.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace registry {

// `key` is the program's registry key path (e.g. "Orvane\\PEDA\\PEDA3.5\\ORVANEPEDA").
void setRegistryKey(const QString& key);
QString registryKey();

QVariant value(const QString& section, const QString& name, const QVariant& def = {});
void setValue(const QString& section, const QString& name, const QVariant& v);
QByteArray binary(const QString& section, const QString& name);
void setBinary(const QString& section, const QString& name, const QByteArray& bytes);
// Keeps this process's stores apart from every other process's: the
// suffix is added to the top folder of the stores (test programs, which run
// side by side, each use their own).
void setStoreSuffix(const QString& suffix);
// Removes a whole section of the program's key (tests start from the defaults).
void removeSection(const QString& section);

}  // namespace registry
