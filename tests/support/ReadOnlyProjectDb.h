#pragma once
// The project database of a test installation as a technician's account
// meets it when the file may only be read (PEDA.db not writable by the
// account): the configuration database, the settings file and the database
// folder stay writable for that account. While the object lives the calling
// thread acts as that account (see WithoutFileRights); connections made
// meanwhile open the project database for reading only, so a test reconnects
// after making one.

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <memory>

#include "support/TempHome.h"
#include "support/WithoutFileRights.h"

class ReadOnlyProjectDb {
 public:
  explicit ReadOnlyProjectDb(const TempHome& home) {
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QFile::setPermissions(home.configDb(), everyone);
    QFile::setPermissions(home.file(QStringLiteral("PEDA.CFG")), everyone);
    QFile::setPermissions(QFileInfo(home.projectDb()).absolutePath(),
                          everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    m_rights = std::make_unique<WithoutFileRights>(
        home.projectDb(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  // False where the rights cannot be taken away (the test has nothing to show).
  bool inEffect() const { return m_rights->inEffect(); }

 private:
  std::unique_ptr<WithoutFileRights> m_rights;
};
