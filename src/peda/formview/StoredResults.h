#pragma once
// Every stored result of the laboratory's tests as a function of the
// project's stored rows, and the one table of what each rests on. A rule
// names its result, the stored columns it rests on (its test's readings and
// header, the values typed for the test, the other tests' results it reads),
// the columns it writes and the work that reads those rows for one specimen and writes what
// differs. Whatever stores a row (a cell of a grid, a page, a header, a
// deletion, an import, another program of the laboratory's) has every rule
// resting on what it wrote run for the specimens it touched, in the same
// transaction, before it commits (CADODataBase::SetSettler): no result waits
// for a window to be opened, and nothing is kept for later. A form's compute
// command runs the same rules (Run). A setting or apparatus table changed
// later is no input of any rule: it applies to a test's results when that
// test is computed again.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

class CADODataBase;
class CADOChangedRows;

namespace physforms {
class ResultStore;
}

namespace storedresults {

// The specimen a rule works for (its rows carry these keys: GCSY, ZKBH, SYBH).
struct SpecimenKey {
  qint64 project = 0;
  QString borehole;
  QString specimen;
  QVariantList params() const { return {project, borehole, specimen}; }
  bool operator==(const SpecimenKey& o) const {
    return project == o.project && borehole.compare(o.borehole, Qt::CaseInsensitive) == 0 &&
           specimen.compare(o.specimen, Qt::CaseInsensitive) == 0;
  }
};

// Stored columns of a table a result rests on; no columns: every column
// but the keys and the row's version. `rows` narrows it to the rows holding
// these values (a failure reading, the rows of one method), before or after
// the change; none: every row of the specimen.
struct Input {
  QString table;
  QStringList columns;
  QList<QPair<QString, QVariant>> rows = {};
};

// Reads what the result rests on through store.Db() (inside the storing
// transaction) and writes through store.Run only what differs, so that a
// result already in line writes nothing. False after store.Fail (the whole
// transaction is then rolled back and the failure told).
using Work = std::function<bool(physforms::ResultStore& store, const SpecimenKey& key)>;

// Stored columns of a table a rule writes. A rule that makes a row names
// every column it gives the new row (the keys excepted); one that deletes
// rows names the table with no columns.
struct Output {
  QString table;
  QStringList columns;
};

struct Rule {
  QString name;   // the result as the message pane names it: "含水率平均值"
  QString table;  // the table it writes, named when a write fails
  QList<Input> inputs;
  Work work;
  // Everything the work may write. What it reads is its inputs and its
  // writes; a test of every worked case holds a rule to both lists.
  QList<Output> writes = {};
};

// Adds a rule (one of the same name is replaced). The program registers
// every rule once at its start, before the project database is opened.
void Register(const Rule& rule);
const QList<Rule>& Rules();
const Rule* Find(const QString& name);

// Makes the connection settle what it writes: every rule resting on a row a
// transaction changed runs for that row's specimen before the commit. The
// pane hears, once the transaction has ended, of each result a rule worked
// out anew because another test's result it takes moved (one line per
// specimen and rule; while a Recorder lives its owner says it instead), and
// of each result a rule cleared, whoever ran it, unless the rule said so
// itself (a line of its own through Say naming what it cleared).
void Install(CADODataBase& db);

// The specimens and rules the changed rows call for, in the rules' order
// and then the specimens' as first met (what the settler runs).
struct Call {
  int rule = -1;
  SpecimenKey key;
};
QList<Call> CallsFor(CADODataBase& db, const CADOChangedRows& changes);

// While one lives, the rules the connections settle and that change stored
// rows are noted (innermost recorder), so that work storing many inputs at
// once (an import) can say whose results it worked out anew.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  struct Entry {
    SpecimenKey key;
    QString rule;
  };
  const QList<Entry>& Settled() const { return m_settled; }
  // "ZK1-1、ZK1-2": each specimen once, in the order first settled.
  QString Names() const;

 private:
  friend void Install(CADODataBase& db);
  Recorder* m_outer = nullptr;
  QList<Entry> m_settled;
};

// Runs the rule named `name` for the specimen through `store` (the
// transaction of a form's compute command). False after a failure.
bool Run(physforms::ResultStore& store, const QString& name, const SpecimenKey& key);

// While the connection works out what a transaction wrote: the rows the
// round being worked out changed, for a rule whose result rests on what
// became of a row and not only on what it holds (a reading emptied takes
// the value worked out from it along; a line is fitted again for the
// method whose records moved). Null while a compute command runs a rule:
// the rule then works on the whole test.
const CADOChangedRows* Settling();
// A row of the round being settled, its values by column name in upper case.
struct ChangedRow {
  qint64 rowid = 0;
  bool made = false, deleted = false;
  QVariantMap before, after;  // the side a made or deleted row lacks is empty
  // Whether the value of `column` moved (every column of a row made or deleted).
  bool Moved(const QString& column) const;
  // A value stood in `column` before and none does now (an empty text is none).
  bool Emptied(const QString& column) const;
  // The value as the row holds it now, or held it when it was deleted.
  QVariant Value(const QString& column) const;
};
// The rows of `table` the round being settled changed for the specimen
// (by their keys before or after), in the order changed; none outside a round.
QList<ChangedRow> ChangedRows(CADODataBase& db, const QString& table, const SpecimenKey& key);

// What a rule writes: columns and their values.
using Values = QList<QPair<QString, QVariant>>;
// Sets `values` on the rows of `table` that `where` matches (its `?`
// bound to `whereParams`) and hold another value in any of them, so that a
// row already in line is not written. False after a failure (told by the store).
bool SetWhereDiffers(physforms::ResultStore& store, const QString& table, const Values& values, const QString& where,
                     const QVariantList& whereParams);
// The same on one row of `table`, by its rowid.
bool SetOnRow(physforms::ResultStore& store, const QString& table, const Values& values, qint64 rowid);
// The same on the specimen's rows of `table`.
bool SetOnSpecimen(physforms::ResultStore& store, const QString& table, const Values& values, const SpecimenKey& key);
// Whether the specimen has a row in `table` (*has); false when unreadable.
bool SpecimenHasRow(physforms::ResultStore& store, const QString& table, const SpecimenKey& key, bool* has);
// Sets `values` on the specimen's row of `table`, making the row when it has
// none and a value is not empty (only while the specimen exists).
bool StoreOnSpecimenRow(physforms::ResultStore& store, const QString& table, const Values& values,
                        const SpecimenKey& key);

// `line` goes to the message pane once the store's transaction has ended
// (no box, no line, while another program waits for the write); an empty
// line goes nowhere.
void Say(physforms::ResultStore& store, const QString& line);

}  // namespace storedresults
