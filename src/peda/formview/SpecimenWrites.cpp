/*
 * Answers, just before a write, whether the row it aims at is still there, and words the refusals
 * for the user. CheckBeforeWrite ties this together: it asks SpecimenExists, on a miss asks
 * ProjectExists to tell a lost project from a lost specimen, and shows the matching text.
 * SpecimenMadeAgain and MadeAgainText stand outside that path. The checks keep no state; each call
 * queries the database anew.
 */
#include "peda/formview/SpecimenWrites.h"

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace specimenwrite {

bool SpecimenExists(CADODataBase& db, int project, const QString& borehole, const QString& specimen) {
  // The specimen the window follows, not merely a row under its key: one
  // another program deleted and made again under the same numbers is
  // another specimen until the windows were told so.
  const qint64 identity = hasFormHost() && formHost().Project().id == project
                              ? formHost().SpecimenIdentity(borehole, specimen)
                              : 0;
  // An identity of 0 switches the SY_ID test off through "? = 0", so without a form host, or for a
  // project that is not open, the key alone decides; hence identity is bound twice. The join drops
  // a specimen whose project row is gone.
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from ShiYang s join GongCheng g on g.GCSY = s.GCSY "
                              "where s.GCSY = ? and s.ZKBH = ? and s.SYBH = ? and (? = 0 or s.SY_ID = ?)"),
               {project, borehole, specimen, identity, identity}))
    return false;
  return !rs.IsEOF() && rs.GetFieldValue(0).toLongLong() > 0;
}

bool SpecimenMadeAgain(CADODataBase& db, int project, const QString& borehole, const QString& specimen) {
  const qint64 identity = hasFormHost() && formHost().Project().id == project
                              ? formHost().SpecimenIdentity(borehole, specimen)
                              : 0;
  if (identity == 0) return false;
  // "is not" also compares nulls, so a row with a null SY_ID counts as another specimen, where
  // "<>" would pass over it.
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ? and SY_ID is not ?"),
               {project, borehole, specimen, identity}))
    return false;
  return !rs.IsEOF() && rs.GetFieldValue(0).toLongLong() > 0;
}

bool ProjectExists(CADODataBase& db, int project) {
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select count(*) from GongCheng where GCSY = ?"), {project})) return false;
  return !rs.IsEOF() && rs.GetFieldValue(0).toLongLong() > 0;
}

QString GoneText(const QString& where, const QString& borehole, const QString& specimen) {
  return QStringLiteral("%1:工程中已没有试样%2-%3(已被其它程序删除或改名),数据没有保存!")
      .arg(where, borehole, specimen);
}

QString MadeAgainText(const QString& borehole, const QString& specimen) {
  // One arg call fills both places of %1 and %2 in a single pass, so a "%2" inside a borehole
  // number is not taken for a placeholder.
  return QStringLiteral("试样%1-%2:已被其它程序删除,现在的试样%1-%2是其它程序另行加入的另一个试样,"
                        "本次操作没有写入数据库,将重新读取数据!")
      .arg(borehole, specimen);
}

QString ProjectGoneText(const QString& where, const QString& project) {
  return QStringLiteral("%1:工程%2已被删除,数据没有保存!").arg(where, project);
}

bool CheckBeforeWrite(CADODataBase& db, int project, const QString& where, const QString& borehole,
                      const QString& specimen) {
  if (SpecimenExists(db, project, borehole, specimen)) return true;
  // Asked after the specimen check has failed, so a write that may go ahead costs one query.
  const bool projectGone = !ProjectExists(db, project);
  const QString number =
      hasFormHost() && formHost().Project().id == project ? formHost().Project().number : QString::number(project);
  const QString text = projectGone ? ProjectGoneText(where, number) : GoneText(where, borehole, specimen);
  OutputMessage(text);
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace specimenwrite
