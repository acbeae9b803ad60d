#include "sweeper/CSweeperApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "common/InstallFolder.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/text/FileFailure.h"

namespace {

// The texts the user sees.
namespace msg {
const QString kQuestion = QStringLiteral(
    "请您注意：\n\n在卸载[ PEDA ]之前是否备份工程数据库？\n\n为了保证您的工程数据不被丢失，建议您选择[是]！");
const QString kQuestionCaption = QStringLiteral("PEDA");
const QString kChooseFolder = QStringLiteral("请指定备份数据库目录:");
const QString kBackedUp = QStringLiteral("数据库已经备份到:\n%1\n%2");
const QString kCopyFailed = QStringLiteral("数据库备份失败:\n%1\n复制到: %2\n原因: %3");
const QString kAlreadyCopied = QStringLiteral("\n\n已经备份: %1");
const QString kNotFound = QStringLiteral("找不到该文件");
// Result boxes carry the program's own name, as its title.
const QString kResultCaption = QStringLiteral("Sweeper");
}  // namespace msg

struct Database {
  const char* source;  // inside the installation folder
  const char* copy;    // inside the backup folder
};
// The project database first: it holds the laboratory's data.
constexpr Database kProject{"database/PEDA.db", "PEDA.db"};
constexpr Database kConfig{"database/PEDC.db", "PEDC.db"};

// Copies `from` over `to`. The copy is written beside `to` under a temporary
// name and takes the place of an older copy only when it is complete, so a
// failure never destroys the older copy. `why` says what went wrong.
bool copyReplacing(const QString& from, const QString& to, QString* why) {
  if (!QFileInfo::exists(from)) {
    *why = msg::kNotFound;
    return false;
  }
  QFile src(from);
  if (!src.open(QIODevice::ReadOnly)) {
    *why = src.errorString();
    return false;
  }
  QSaveFile dst(to);
  errno = 0;
  if (!dst.open(QIODevice::WriteOnly)) {
    *why = filefailure::WriteReason(errno, dst);
    return false;
  }
  constexpr qint64 kChunk = 1 << 20;
  while (!src.atEnd()) {
    const QByteArray block = src.read(kChunk);
    if (block.isEmpty() && src.error() != QFileDevice::NoError) {
      *why = src.errorString();
      return false;
    }
    errno = 0;
    if (dst.write(block) != block.size()) {
      *why = filefailure::WriteReason(errno, dst);
      return false;
    }
  }
  if (src.error() != QFileDevice::NoError) {
    *why = src.errorString();
    return false;
  }
  if (!filefailure::CommitWhole(dst)) {
    *why = filefailure::WriteReason(errno, dst);
    return false;
  }
  return true;
}

}  // namespace

int CSweeperApp::InitInstance() {
  const int answer = ui::messageBox(msg::kQuestion, msg::kQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer != IDYES) return NotBackedUp;

  const QString programFolder = GetProgramFolder();
  QString backupFolder;
  if (!BrowseBackupFolder(backupFolder)) return NotBackedUp;
  return CopyDatabases(programFolder, backupFolder) ? BackedUp : BackupFailed;
}

QString CSweeperApp::GetProgramFolder() { return common::installDir(); }

bool CSweeperApp::BrowseBackupFolder(QString& folder) {
  folder.clear();
  const QString picked = ui::getExistingDirectory(nullptr, msg::kChooseFolder, QDir::homePath());
  if (picked.isEmpty()) return false;
  folder = QDir::fromNativeSeparators(picked);
  // The root folder keeps its single separator.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return true;
}

bool CSweeperApp::CopyDatabases(const QString& programFolder, const QString& backupFolder) {
  QStringList copies;
  for (const Database& db : {kProject, kConfig}) {
    const QString from = programFolder + QLatin1Char('/') + QLatin1String(db.source);
    const QString to = backupFolder + QLatin1String(db.copy);
    QString why;
    if (!copyReplacing(from, to, &why)) {
      QString text = msg::kCopyFailed.arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), why);
      for (const QString& made : copies) text += msg::kAlreadyCopied.arg(made);
      ui::messageBox(text, msg::kResultCaption, MB_OK | MB_ICONERROR);
      return false;
    }
    copies << QDir::toNativeSeparators(to);
  }
  ui::messageBox(msg::kBackedUp.arg(copies[0], copies[1]), msg::kResultCaption, MB_OK);
  return true;
}
