#pragma once
// The rows a form of these tests makes only to show them ready for typing
// (a flagged specimen's first row in a grid of all specimens, the load steps
// of a loading series). They are stored so that the grid can bind to them,
// and taken out again when the form or the specimen is left while nobody
// typed into them: opening and closing a form with nothing typed leaves the
// project as it was. A row counts as untouched while its row version is the
// one read just after it was made (the database raises it on every change,
// whoever writes); a row typed into, chosen for or changed by another
// program stays.

#include <QList>
#include <QPair>
#include <QString>

class CADODataBase;

class CMadeRows {
 public:
  enum class Keep {
    EachRow,     // each untouched row goes (one row per specimen of a grid)
    WholeSeries  // all of them go, or none once any was touched (a specimen's steps)
  };

  // Remembers `rowids` of `table`, just made and committed, with their versions as they stand now.
  void Take(CADODataBase& db, const QString& table, const QList<qint64>& rowids);
  // Deletes the rows remembered that are still untouched (see Keep) and forgets them all;
  // true when any row was deleted.
  bool TakeBack(Keep keep);
  bool IsEmpty() const { return m_rows.isEmpty(); }
  void Forget() { m_rows.clear(); }

 private:
  QString m_table;
  QList<QPair<qint64, qint64>> m_rows;  // rowid, version
};
