/*
 * Derives a program's local server name by hashing the user and the resolved installation folder
 * into a suffix for its window class name.
 */
#include "common/ProgramMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "common/InstallFolder.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace common {

const QString kFrameClass = QStringLiteral("PEDACLASSNAME3.5");
const QString kResultsClass = QStringLiteral("OVPEDAFormsClass3.5");
const QString kMsgCreateTable = QStringLiteral("CreateOVMEROB");
const QString kMsgActivate = QStringLiteral("activate");

QString programServerName(const QString& windowClass) {
  QString folder = installDir();
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  // The canonical path is empty when the folder does not exist; otherwise links are resolved, so
  // two paths to one folder give one name.
  if (!canonical.isEmpty()) folder = canonical;
#ifdef Q_OS_UNIX
  const QByteArray user = QByteArray::number(static_cast<qulonglong>(::getuid()));
#else
  const QByteArray user = qgetenv("USERNAME");
#endif
  // Socket paths are short (108 bytes on Linux): a digest stands for the scope.
  const QByteArray scope = QCryptographicHash::hash(user + '\n' + folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // "PEDACLASSNAME3.5" gives 16 + 1 + 12 = 29 characters.
  return windowClass + QLatin1Char('-') + QString::fromLatin1(scope);
}

}  // namespace common
