/*
 * Turns the state of the project and config databases into messages for the user. Only the fixed
 * sentences are kept here; the reason for a refusal is asked of the database object and put into
 * them.
 */
#include "common/DatabaseMessages.h"

#include <QStringList>

#include "platform/ado/ADODataBase.h"

namespace common {
namespace {
const QString kConnectFailed = QStringLiteral("建立数据库连接失败!请删除安装目录下的PEDA.CFG文件后再试一次");
const QString kConnectLocked = QStringLiteral("建立数据库连接失败!\n%1");
const QString kNothingSaved = QStringLiteral("%1\n程序可以查看数据,但所做的修改都不能保存!");
const QString kProjectNotSaved = QStringLiteral("工程%1中所做的修改都不能保存:\n%2");
}  // namespace

QString connectionFailedText(const CADODataBase& project, const CADODataBase& config) {
  for (const CADODataBase* db : {&project, &config}) {
    if (db->IsOpen()) continue;
    // Another program's lock passes: deleting the settings would only lose them.
    if (db->LastErrorIsLock()) return kConnectLocked.arg(db->GetLastError());
    // A file of the settings that cannot be used: the settings' advice, and why.
    if (CADODataBase::IsRefusalCode(db->GetLastErrorCode()))
      return kConnectFailed + QLatin1Char('\n') + db->GetLastError();
    // The first closed database decides: a project that failed for no named reason ends the loop,
    // and config's error is not reported.
    break;
  }
  return kConnectFailed;
}

QString cannotWriteWarning(const CADODataBase& project, const CADODataBase& config) {
  QStringList refusals;
  for (const CADODataBase* db : {&project, &config}) {
    const QString refusal = db->WriteRefusal();
    if (!refusal.isEmpty()) refusals << refusal;
  }
  return refusals.isEmpty() ? QString() : kNothingSaved.arg(refusals.join(QLatin1Char('\n')));
}

QString projectCannotWriteLine(const CADODataBase& project, const QString& projectNumber) {
  const QString refusal = project.WriteRefusal();
  // Both values go in with one arg call, so a %2 inside the project number stays as typed.
  return refusal.isEmpty() ? QString() : kProjectNotSaved.arg(projectNumber, refusal);
}

}  // namespace common
