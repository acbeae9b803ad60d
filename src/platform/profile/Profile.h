#pragma once
// Windows-style private profile (ini) files: "[section]" lines and
// "key=value" lines; section and key names match case-insensitively; a read
// gives the default for a missing file, section or key; a write changes only
// its own line and keeps every other line, comment and order byte for byte;
// the file is created when missing. Lines are written in UTF-8; a line that
// is no valid UTF-8 is read as GBK (written by another program). Every call
// reads or writes the file afresh (nothing is cached), because several
// programs share one file: a write reads, changes and replaces the file
// under a lock file beside it ("<file>.lock"), and replaces it in one step,
// so that concurrent writers keep each other's keys and a crash in the
// middle of a write leaves the old file whole.

#include <QString>
#include <QStringList>

namespace profile {

// The value of key in section, trimmed of surrounding blanks and of one pair
// of surrounding quotes; `def` when there is none. An empty file name gives `def`.
QString getString(const QString& section, const QString& key, const QString& def, const QString& file);
// The leading decimal integer of the value (sign allowed); `def` when the key
// is missing or the value does not start with a number.
int getInt(const QString& section, const QString& key, int def, const QString& file);
// Writes (adds or replaces) one key. Creates the file and the section when
// needed. False when the file cannot be written, its lock is not had within
// 10 seconds, or the file name is empty.
bool writeString(const QString& section, const QString& key, const QString& value, const QString& file);
bool writeInt(const QString& section, const QString& key, int value, const QString& file);
bool deleteKey(const QString& section, const QString& key, const QString& file);
bool deleteSection(const QString& section, const QString& file);

QStringList sectionNames(const QString& file);
QStringList keyNames(const QString& section, const QString& file);

}  // namespace profile
