#pragma once
// What the main frame and a form's child frame need of a form: the pending
// row question on close and switch, the reload of its grid, and the routing
// of the grid commands (copy, find, sort …) to the active form.

#include <QSet>
#include <QSize>
#include <QString>

struct ProjectChange;

class IFormView {
 public:
  virtual ~IFormView() = default;

  // The grid holds an edited row that is not written yet.
  virtual bool HasPendingEdit() const = 0;
  // Writes the pending row; false when the database refused it (the form has told the user).
  virtual bool CommitPendingEdit() = 0;
  virtual void CancelPendingEdit() = 0;
  // What the pending row is, in the user's words ("试样ZK1-1的一行数据(…)"),
  // for the question that offers to drop a row that cannot be stored.
  virtual QString DescribePendingEdit() const { return {}; }
  // Reloads the grid (asking about a pending row first).
  virtual void RefreshGrid() = 0;
  // Rows of these tables (lower-case names) were stored, by this program or
  // by another one (AnyTable: another program stored, which tables is not
  // known, so every table shown counts): a view that shows them reads them
  // again and shows what is stored, without asking anything and without
  // losing a row or a value being typed.
  virtual void OnTablesStored(const QSet<QString>& tables) { Q_UNUSED(tables); }
  static QString AnyTable() { return QStringLiteral("*"); }
  // The rows of these tables (lower-case names) were replaced by other rows
  // (a restore of the open project): a view that shows them drops the edit
  // of a row, whose row is gone, and reads them again.
  virtual void OnRowsReplaced(const QSet<QString>& tables) { OnTablesStored(tables); }
  // The open project changed (OpenProject.h): a renamed specimen's rows and
  // the edit of one of them follow it under its new key, a deleted
  // specimen's rows go (a pane line names it), and what the window shows is
  // read again. Nothing is asked, and no row is typed onto one that is gone.
  virtual void OnProjectChanged(const ProjectChange& change) { Q_UNUSED(change); }

  // Handles a command of the frame; false when the form has no handler for it.
  virtual bool OnCmdMsg(unsigned id) = 0;
  // Whether the form handles `id` and, if so, whether it is enabled and checked.
  virtual bool OnUpdateCmdUI(unsigned id, bool* enabled, bool* checked) = 0;

  // The smallest size the child frame may be given.
  virtual QSize MinimumFormSize() const { return QSize(100, 100); }
};
