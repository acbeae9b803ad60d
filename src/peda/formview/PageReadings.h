#pragma once
// CPageReadings: the door a page uses for the stored readings its result
// rests on (a curve drawn through them, coefficients read off that curve).
// The page takes them when it reads the rows it shows; the store of its
// result checks them inside its write transaction (see StoreComputedResult
// in peda/formview/ComputedResult.h) and is refused when they changed.
//
// What counts as a change, one policy for every page:
// - each row is compared by rowid with its version (ROWVER; a digest of the
//   row's values where a table keeps none): a row changed, added or deleted
//   since the take differs;
// - a difference is this program's own, and passes, when the row's version
//   now carries this connection's mark (a grid or a by-key write of this
//   program), or when no other program has committed since the take (the
//   database's data version has not moved): the program's own windows
//   changed it, and the page shows what they wrote when it is read again;
// - any other difference (a version without this program's mark, a row
//   deleted or added while another program committed) is another program's:
//   the result would contradict the readings stored with it, and is refused
//   with one text naming the specimen and the changed readings.
// A page whose grid holds the readings hands its recordset as the rows as
// read: the grid takes back the version of every row it writes, so the
// page's own edits, additions and deletions never count. Such rows are
// checked even before a take (another program's commits then always count
// as such); rows taken from the database are checked only after one.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class CADODataBase;
class CADORecordset;

namespace physforms {

class CPageReadings {
 public:
  // One set of readings: the rows of `table` that satisfy `where` (bound
  // with `params`), named in a refusal by `caption` ("湿陷试验记录").
  struct Source {
    QString table;
    QString caption;
    QString where;
    QVariantList params;
    // The column that names one changed row ("SXYL"), and the phrase the
    // changed rows' names go into before the caption ("压力%1kPa的", "第%1条";
    // several joined by "、", numbers without trailing zeros). Empty: the
    // refusal names the caption alone.
    QString label;
    QString rowPhrase;
    // The page's grid over these rows: its rows as it holds them now stand
    // for the rows as read. Null: the rows as stored at Take().
    const CADORecordset* shown = nullptr;
    // Non-empty: the rows are compared by these columns' values alone (a
    // figure a result rests on inside a row that holds other things too, as
    // a specimen's height in its summary row); a change of another column
    // does not count.
    QStringList columns = {};
  };

  // Takes the readings as they are stored now (when the page reads what it
  // shows). False when one could not be read: the connection says why, and
  // a later Check() refuses, as nothing tells what the page read.
  bool Take(CADODataBase& db, const QList<Source>& sources);
  // Forgets what was taken: Check() finds no change of the rows taken from
  // the database until the next Take().
  void Clear();
  bool IsTaken() const { return m_taken; }

  // Inside the transaction that stores the result: the refusal text when the
  // readings changed elsewhere since the take (or cannot be read now, or
  // could not be then), empty when the result may be stored. `sources` are
  // the page's readings as it names them now (a specimen renamed here keeps
  // its rows' rowids under the new key); `result` is what is not written.
  QString Check(CADODataBase& db, const QList<Source>& sources, const QString& borehole, const QString& specimen,
                const QString& result = QString()) const;

  // Whether the stored readings differ in any way from the take, this
  // program's own changes included (a page redraws its curve then). True
  // when they cannot be read.
  bool DiffersFromTake(CADODataBase& db, const QList<Source>& sources) const;

  // The one text of a refusal: specimen, the changed readings (each already
  // named, "压力100kPa的湿陷试验记录"), and what was not written ("成果"
  // when empty).
  static QString Refusal(const QString& borehole, const QString& specimen, const QStringList& readings,
                         const QString& result = QString());
  // The text when the readings cannot be read to tell whether they changed.
  static QString Unreadable(const QString& borehole, const QString& specimen, const QStringList& captions,
                            const QString& result = QString());

 private:
  struct Rows {
    QHash<qint64, QByteArray> versions;  // rowid -> version (or the row's digest)
    QHash<qint64, QVariant> labels;      // rowid -> label value
    bool failed = false;
  };
  // The rows of a source: as its recordset holds them, or as stored.
  static Rows read(CADODataBase& db, const Source& source, bool stored);
  // The named readings that differ; `ownOnly` false counts every difference.
  bool differences(CADODataBase& db, const QList<Source>& sources, bool policy, QStringList* named) const;

  QHash<QString, Rows> m_asRead;  // by table
  qint64 m_dataVersion = -1;
  bool m_taken = false;
  bool m_failed = false;
};

}  // namespace physforms
