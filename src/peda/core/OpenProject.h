#pragma once
// The open project as one value, and the one change signal that says what
// changed in it. The application object owns the value (IFormHost::Project)
// and sends every change to every open window (IFormView::OnProjectChanged)
// once the write that made it is committed. Whatever in the program changes
// the project's specimens (the specimen table's edits, renames and deletes,
// ticking a test, quick entry, a restore, an import, closing or opening a
// project) tells the host once; a window follows the change instead of
// typing on into rows it no longer holds.
//
// Another program's change (a second copy of the program, or any other
// program on the same database) reaches the windows the same way: the
// application object sees that the database changed under it at the next
// command, window activation or idle moment, and sends what changed in the
// open project as such a value, marked as another program's. Writes by
// specimen key outside the recordset still check the rows they reach, for
// a change made between that look and the write.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/ProjectId.h"
#include "common/SpecimenFlags.h"

// The project the program works on; id -1 while none is open.
struct OpenProject {
  int id = common::kNoProject;
  QString number;  // GCBH
  QString name;    // GC_GCMC
  int configSet = 0;  // PZBZ of the configuration rows
  bool IsOpen() const { return common::IsProjectId(id); }
};

// What changed in the open project; one value per committed change.
struct ProjectChange {
  enum Kind {
    SpecimensRenamed,  // renamed: old key -> new key; the test rows moved with them
    SpecimensAdded,    // specimens: the new keys
    SpecimensDeleted,  // specimens: the keys gone, with all their test rows
    TestsTicked,       // specimens, flags: the tests' rows were made
    TestsUnticked,     // specimens, flags: the tests' rows were deleted
    Restored,          // every row of the project was replaced; tables: the tables restored (lower case)
    Imported,          // rows were added to the project from a file
    Closed,            // the project was closed (project: the one closed)
    Opened,            // the project was opened
  };
  Kind kind = Restored;
  int project = -1;
  QList<QPair<specimen::Key, specimen::Key>> renamed;
  QList<specimen::Key> specimens;
  QStringList flags;
  QStringList tables;
  // Made by another program and seen by the program afterwards, not by this one.
  bool byOtherProgram = false;

  // The key a renamed specimen has now; `key` itself when this change did not rename it.
  specimen::Key Follow(const specimen::Key& key) const {
    for (const auto& r : renamed)
      if (r.first.SameAs(key)) return r.second;
    return key;
  }
  // Whether the change took the specimen away (deleted, or the test of one of `flags` unticked).
  bool Removes(const specimen::Key& key, const QStringList& testFlags = {}) const {
    if (kind != SpecimensDeleted && kind != TestsUnticked) return false;
    bool listed = false;
    for (const specimen::Key& k : specimens) listed = listed || k.SameAs(key);
    if (!listed || kind == SpecimensDeleted) return listed;
    for (const QString& f : flags)
      if (testFlags.contains(f, Qt::CaseInsensitive)) return true;
    return false;
  }
};
