#include "platform/ui/FolderBrowser.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ui/FileDialogs.h"

namespace {
const QString kDefaultTitle = QStringLiteral("选择文件夹");

// The absolute, cleaned path without a trailing separator (symbolic links resolved when possible).
QString normalised(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}
}  // namespace

bool CFolderBrowser::Browse(QWidget* parent) {
  QString root;
  if (!m_strRoot.isEmpty()) {
    if (!QFileInfo(m_strRoot).isDir()) return false;
    root = normalised(m_strRoot);
  }
  const QString start = !m_strInitial.isEmpty() ? m_strInitial : root;
  const QString chosen = ui::getExistingDirectory(parent, m_strTitle.isEmpty() ? kDefaultTitle : m_strTitle, start);
  if (chosen.isEmpty()) return false;
  const QString path = normalised(chosen);
  if (!QFileInfo(path).isDir()) return false;
  if (!root.isEmpty() && path != root && !path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
    return false;
  m_strPath = QDir::toNativeSeparators(path);
  return true;
}
