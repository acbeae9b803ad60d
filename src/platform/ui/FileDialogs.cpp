#include "platform/ui/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace ui {
namespace {
FileDialogHandler& slot() {
  static FileDialogHandler h;
  return h;
}

// The file list's columns in Chinese, as the model of Qt's dialog names them
// in English or (in the shipped translation) with words a technician would
// not use ("体积" for the size).
class ChineseFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      switch (section) {
        case 0: return QStringLiteral("名称");
        case 1: return QStringLiteral("大小");
        case 2: return QStringLiteral("类型");
        case 3: return QStringLiteral("修改日期");
        default: break;
      }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.isValid()) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == 2 && files->isDir(source)) return QStringLiteral("文件夹");
      if (index.column() == 3) {
        const QDateTime t = files->lastModified(source);
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

QString chosenOne(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
}  // namespace

void setFileDialogHandler(FileDialogHandler handler) { slot() = std::move(handler); }

void ShapeFileDialog(QFileDialog* dialog) {
  if (!dialog) return;
  dialog->setProxyModel(new ChineseFileColumns(dialog));
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) return slot()({FileDialogKind::Open, caption, startPath, filter});
  QFileDialog dialog(parent, caption, startPath, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  ShapeFileDialog(&dialog);
  return chosenOne(dialog);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) {
    const QString answer = slot()({FileDialogKind::OpenMany, caption, startPath, filter});
    return answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QFileDialog dialog(parent, caption, startPath, filter);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  ShapeFileDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter) {
  if (slot()) return slot()({FileDialogKind::Save, caption, startPath, filter});
  QFileDialog dialog(parent, caption, startPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  ShapeFileDialog(&dialog);
  return chosenOne(dialog);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startPath) {
  if (slot()) return slot()({FileDialogKind::Folder, caption, startPath, {}});
  QFileDialog dialog(parent, caption, startPath);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  ShapeFileDialog(&dialog);
  return chosenOne(dialog);
}

}  // namespace ui
