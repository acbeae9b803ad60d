/*
 * Hands a local file to the desktop's application for its kind, testing first that it exists so
 * that a missing file and a failed launch get different messages.
 */
#include "platform/ui/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ui/MessageBox.h"

namespace ui {

bool openWithDesktop(const QString& path, const QString& missingText, const QString& notOpenedText) {
  if (!QFileInfo::exists(path)) {
    AfxMessageBox(missingText, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
  AfxMessageBox(notOpenedText, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace ui
