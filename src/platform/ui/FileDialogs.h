#pragma once
// File and folder choosers of all three programs go through this service, so
// that a test can answer them. An empty result means the user cancelled.

#include <QString>
#include <QStringList>
#include <functional>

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

}  // namespace ui
