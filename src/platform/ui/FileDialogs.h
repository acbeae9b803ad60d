#pragma once
// File and folder choosers of all three programs go through this service, so
// that a test can answer them. An empty result means the user cancelled.

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace ui {

enum class FileDialogKind { Open, OpenMany, Save, Folder };

struct FileDialogRequest {
  FileDialogKind kind;
  QString caption;
  QString startPath;  // folder or proposed file name
  QString filter;     // Qt filter text, e.g. "数据库文件 (*.db)"
};

// For OpenMany the handler answers the chosen names separated by '\n'.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
void setFileDialogHandler(FileDialogHandler handler);

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
// Several existing files; an empty list means the user cancelled.
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startPath);

// Qt's own file dialog (where the desktop offers none) lists its files in the
// laboratory's language whatever the desktop's locale: the columns 名称, 大小,
// 类型 and 修改日期, "文件夹" for a folder, a file's kind in Chinese and
// dates as 2024-05-07 14:30. The
// getters above shape their dialogs with it.
// A file's kind is named in the same words (FileTypeDescription).
void ShapeFileDialog(QFileDialog* dialog);

// The kind of a file as the file list names it: the laboratory's words for
// the files it meets ("文本文件" for .txt, "数据库文件" for .db, ...),
// "<SUFFIX> 文件" for any other suffix and "文件" without one; never the
// desktop's type names, which may be untranslated.
QString FileTypeDescription(const QString& fileName);

}  // namespace ui
