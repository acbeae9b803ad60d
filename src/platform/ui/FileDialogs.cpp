#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

namespace ui {
namespace {
FileDialogHandler& slot() {
  static FileDialogHandler h;
  return h;
}
}  // namespace

void setFileDialogHandler(FileDialogHandler handler) { slot() = std::move(handler); }

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) return slot()({FileDialogKind::Open, caption, startPath, filter});
  return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) {
    const QString answer = slot()({FileDialogKind::OpenMany, caption, startPath, filter});
    return answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  return QFileDialog::getOpenFileNames(parent, caption, startPath, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) return slot()({FileDialogKind::Save, caption, startPath, filter});
  return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startPath) {
  if (slot()) return slot()({FileDialogKind::Folder, caption, startPath, {}});
  return QFileDialog::getExistingDirectory(parent, caption, startPath);
}

}  // namespace ui
