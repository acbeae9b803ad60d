#pragma once
// Seeing what another program changed in the open project. A second copy of
// the program, or any other program on the same database file, renames,
// deletes, adds specimens and ticks tests without this program hearing of
// it; the windows would go on showing (and typing under) keys the project no
// longer has. The application object asks this watch at every command,
// window activation and idle moment; the watch answers with the same
// ProjectChange values the program's own edits send, so every window follows
// another program's change exactly as its own.
//
// The look is cheap: SQLite's data_version of the program's own connection
// changes only when another connection committed something, so nothing is
// read while it stays the same. The program's own writes of the specimen or
// project table only mark the kept state to be read again at the next look.
// Which specimen was renamed is told by its row's identity (rowid), which an
// update of its keys keeps, and by its row version, which every update
// raises by one step: a row deleted and another added that takes its rowid
// (SQLite gives the last rowid again) is a deletion and an addition, never a
// rename of the specimen whose rows went with it.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/SpecimenFlags.h"
#include "peda/core/OpenProject.h"

class CADODataBase;

// One specimen row of the project as last seen.
struct WatchedSpecimen {
  qint64 rowid = 0;
  specimen::Key key;
  QStringList ticked;  // the test flags set, in the specimen table's order
  qint64 version = 0;  // ROWVER
};

// The project as last seen: whether its row is there, its number and name, its specimens.
struct WatchedProject {
  int project = -1;
  bool exists = false;
  QString number;  // GCBH
  QString name;    // GC_GCMC
  QList<WatchedSpecimen> specimens;
};

namespace projectwatch {

// Reads the project's row and its specimens; false when a query failed.
bool ReadProject(CADODataBase& db, int project, WatchedProject* out, QString* error = nullptr);
// The state once the program's own change is applied to it (a rename moves
// the key, a deletion drops the row, a tick sets the flag). Specimens the
// change added go into `ownAdded`: their rows are not known yet.
void ApplyOwnChange(WatchedProject* state, const ProjectChange& change, QList<specimen::Key>* ownAdded);
// What took the specimens from `before` to `after`, in the order a window
// follows them: renames, deletions, unticked tests, ticked tests, additions;
// each marked as another program's. Added specimens listed in `ownAdded`
// are left out.
QList<ProjectChange> ChangesBetween(const WatchedProject& before, const WatchedProject& after,
                                    const QList<specimen::Key>& ownAdded = {});

}  // namespace projectwatch

class ProjectWatch {
 public:
  explicit ProjectWatch(CADODataBase& db) : m_db(db) {}

  // Starts over on `project` (opened, closed, another connection): its state is read now.
  void Reset(int project);
  // The program's own connection wrote rows of `table`.
  void NoteOwnWrite(const QString& table);
  // The program told its windows of its own change.
  void NoteOwnChange(const ProjectChange& change);

  struct Look {
    QList<ProjectChange> changes;  // another program's, to be told to the windows
    bool projectGone = false;      // the project's row is no longer in the database
    bool renamed = false;          // its number or name changed
    bool otherStored = false;      // another program committed something to the database since the last look
    WatchedProject now;            // the project as it is now
  };
  // What another program changed in `project` since the last look. Reads
  // nothing unless the database changed under this connection or the
  // program wrote its specimens; never inside the connection's transaction.
  Look LookAgain(int project);

  // How many times the project's rows were read (the cost of the watch).
  int Reads() const { return m_reads; }

 private:
  bool dataVersion(qint64* version);
  bool read(int project, WatchedProject* out);

  CADODataBase& m_db;
  WatchedProject m_seen;
  qint64 m_version = -1;
  bool m_ownWrites = false;   // the program wrote specimens or projects since the last read
  bool m_ownUnknown = false;  // one of its own changes cannot be applied (a restore, an import)
  WatchedProject m_expected;  // m_seen with the program's own changes applied
  QList<specimen::Key> m_ownAdded;
  int m_reads = 0;
};
