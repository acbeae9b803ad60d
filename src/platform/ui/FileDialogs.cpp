/*
 * Asks the user for file and folder names through Qt's file dialog, with the list's headings and
 * file types in Chinese. Each request function first looks at the handler in slot(), and when one
 * is set its answer is used and no dialog is built. Otherwise the function sets up a QFileDialog,
 * passes it through ShapeFileDialog and runs it. Cancelling gives an empty string, or an empty
 * list where several files may be chosen.
 */
#include "platform/ui/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>

namespace ui {
namespace {
// Holds the one handler that the request functions share. It is empty, and so tests false, until
// setFileDialogHandler fills it.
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
    // When the source is some other model the cast gives null, and the texts pass through
    // unchanged.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.isValid()) {
      // A QFileSystemModel understands only its own indexes, so the proxy's index is mapped before
      // any question is put to it.
      const QModelIndex source = mapToSource(index);
      // Folders are tested first, so a folder named a.txt reads 文件夹 and is not described by its
      // suffix.
      if (index.column() == 2)
        return files->isDir(source) ? QStringLiteral("文件夹")
                                    : FileTypeDescription(files->fileName(source.siblingAtColumn(0)));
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
  // value(0) gives an empty string for an empty list, so callers need to test for one failure
  // result only.
  return dialog.selectedFiles().value(0);
}
}  // namespace

// Replaces any earlier handler; an empty one brings the dialogs back.
void setFileDialogHandler(FileDialogHandler handler) { slot() = std::move(handler); }

QString FileTypeDescription(const QString& fileName) {
  static const QHash<QString, QString> kinds = {
      {QStringLiteral("txt"), QStringLiteral("文本文件")},
      {QStringLiteral("db"), QStringLiteral("数据库文件")},
      {QStringLiteral("mdb"), QStringLiteral("Access 数据库文件")},
      {QStringLiteral("dxf"), QStringLiteral("DXF 图形文件")},
      {QStringLiteral("dwg"), QStringLiteral("DWG 图形文件")},
      {QStringLiteral("grd"), QStringLiteral("成果表格文件")},
      {QStringLiteral("gtm"), QStringLiteral("表格模板文件")},
      {QStringLiteral("rtf"), QStringLiteral("RTF 文档")},
      {QStringLiteral("xlsx"), QStringLiteral("Excel 工作簿")},
      {QStringLiteral("xls"), QStringLiteral("Excel 97-2003 工作簿")},
      {QStringLiteral("xml"), QStringLiteral("XML 文件")},
      {QStringLiteral("csv"), QStringLiteral("CSV 文件")},
      {QStringLiteral("dat"), QStringLiteral("数据文件")},
      {QStringLiteral("pdf"), QStringLiteral("PDF 文档")},
      {QStringLiteral("png"), QStringLiteral("PNG 图片")},
      {QStringLiteral("jpg"), QStringLiteral("JPEG 图片")},
      {QStringLiteral("jpeg"), QStringLiteral("JPEG 图片")},
      {QStringLiteral("bmp"), QStringLiteral("BMP 图片")},
      {QStringLiteral("ini"), QStringLiteral("配置文件")},
      {QStringLiteral("cfg"), QStringLiteral("配置文件")},
  };
  // suffix() takes what follows the last dot and the lookup ignores case: DATA.TXT gives 文本文件,
  // while a.tar.gz gives gz, which is not in the table and becomes "GZ 文件".
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.isEmpty()) return QStringLiteral("文件");
  return kinds.value(suffix.toLower(), suffix.toUpper() + QStringLiteral(" 文件"));
}

void ShapeFileDialog(QFileDialog* dialog) {
  if (!dialog) return;
  // The dialog is the proxy's parent, so the proxy is deleted with it.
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
    // The handler returns a single string, so several paths are separated by newlines: "a\nb\n"
    // gives a and b, and an empty answer gives an empty list.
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
  // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
  dialog.setFileMode(QFileDialog::AnyFile);
  ShapeFileDialog(&dialog);
  return chosenOne(dialog);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startPath) {
  if (slot()) return slot()({FileDialogKind::Folder, caption, startPath, {}});
  QFileDialog dialog(parent, caption, startPath);
  dialog.setFileMode(QFileDialog::Directory);
  // Qt heeds ShowDirsOnly only in Directory mode, so it goes together with the file mode set
  // above.
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  ShapeFileDialog(&dialog);
  return chosenOne(dialog);
}

}  // namespace ui
