/*
 * Builds the manual's full path from the installation folder, and the two messages for a manual
 * that is absent or will not open.
 */
#include "common/HelpManual.h"

#include <QDir>
#include <QFileInfo>

#include "common/InstallFolder.h"

namespace common {

QString manualFileName() { return QStringLiteral("Orvane土工试验软件说明书3.5.pdf"); }

QString manualPath() {
  const QString folder = installDir();
  // Without an installation folder, the current folder.
  if (folder.isEmpty()) return QFileInfo(manualFileName()).absoluteFilePath();
  return folder + QStringLiteral("/help/") + manualFileName();
}

QString manualMissingText(const QString& path) {
  // The separators are changed for display only; the caller's path keeps its own.
  return QStringLiteral("找不到帮助文件:\n%1\n请检查安装目录下的help文件夹!").arg(QDir::toNativeSeparators(path));
}

QString manualNotOpenedText(const QString& path) {
  return QStringLiteral("无法打开帮助文件:\n%1\n请确认系统中装有PDF阅读程序!").arg(QDir::toNativeSeparators(path));
}

}  // namespace common
