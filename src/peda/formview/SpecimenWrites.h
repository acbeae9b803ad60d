#pragma once
// The check every write by specimen key outside the recordset makes (a form's
// header row, quick entry's summary values, a record page's rows): such a
// write reaches the specimen's rows by its borehole and specimen number, so
// when another program renamed or deleted the specimen it would reach no
// row, or insert a row for a specimen the project no longer has. Renames and
// deletes of this program reach the windows through the project's change
// signal (OpenProject.h) before anything more is typed; this check catches
// another program's. The writer then writes nothing, the pane and a box name
// the specimen, and the window reads its rows again.

#include <QString>

class CADODataBase;

namespace specimenwrite {

// Whether the project still holds the specimen (its ShiYang row, under a
// project GongCheng still has): in the open project, the row of the identity
// the windows last followed (IFormHost::SpecimenIdentity). A query that
// fails counts as "not there": nothing is written on a guess.
bool SpecimenExists(CADODataBase& db, int project, const QString& borehole, const QString& specimen);
// Whether a row the windows follow under that key went and another program
// made a specimen under the same numbers since: a row read for the one that
// went (its rowid and version may well come back with the new one's rows)
// must take nothing. False when the windows know no identity for the key.
bool SpecimenMadeAgain(CADODataBase& db, int project, const QString& borehole, const QString& specimen);
// "试样%1-%2:已被其它程序删除,现在的试样%1-%2是其它程序另行加入的另一个试样,本次操作没有写入数据库,将重新读取数据!"
QString MadeAgainText(const QString& borehole, const QString& specimen);
// Whether GongCheng still has the project (another program may have deleted it).
bool ProjectExists(CADODataBase& db, int project);
// "%1:工程中已没有试样%2-%3(已被其它程序删除或改名),数据没有保存!"
QString GoneText(const QString& where, const QString& borehole, const QString& specimen);
// "%1:工程%2已被删除,数据没有保存!"
QString ProjectGoneText(const QString& where, const QString& project);
// True when the specimen is there; else the message (naming the deleted
// project when it is the project that is gone) goes to the pane and a box
// and nothing may be written.
bool CheckBeforeWrite(CADODataBase& db, int project, const QString& where, const QString& borehole,
                      const QString& specimen);

}  // namespace specimenwrite
