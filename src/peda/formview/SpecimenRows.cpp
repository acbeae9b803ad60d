/*
 * Brings a table that holds rows per specimen in line with the specimens of the current project
 * that satisfy a flag condition. planRows() only reads and turns the differences into statements;
 * Sync() runs it once to see whether anything needs writing, and again inside the transaction that
 * carries the statements out. The outcome and the error text leave the transaction through
 * captured variables, so the message box appears only after the transaction call has returned.
 */
#include "peda/formview/SpecimenRows.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace specimenrows {

namespace {

// What brings the rows in line, read on `db` as it stands: the statements,
// or why there are none (no flagged specimen; a table unreadable, its box
// in *unreadable).
Result planRows(CADODataBase& db, const QString& table, const QString& flagWhere,
            const std::function<Statement(const Flagged&)>& insert, const QString& specimensUnreadable,
            const QString& rowsUnreadable, QList<Statement>* statements, QString* unreadable,
            QList<Flagged>* missing) {
  // Sync() may plan twice into the same lists; without clearing, the second plan would repeat the
  // statements of the first.
  statements->clear();
  if (missing) missing->clear();
  QList<Flagged> flagged;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and %1").arg(flagWhere),
                 {formHost().Project().id})) {
      *unreadable = specimensUnreadable;
      return Result::Unreadable;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
      flagged.append({rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")), rs.GetString(QStringLiteral("SNBH"))});
  }
  // Returns before the table is looked at, so rows already there stay as they are when no specimen
  // is flagged.
  if (flagged.isEmpty()) return Result::NoSpecimens;
  QList<QPair<QString, QString>> held;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH,SNBH,rowid as RID from %1 where GCSY = ?").arg(table),
                 {formHost().Project().id})) {
      *unreadable = rowsUnreadable;
      return Result::Unreadable;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
      held.append({b, s});
      for (const Flagged& f : flagged)
        if (f.borehole == b && f.specimen == s) {
          // An update is planned only where SNBH really differs. A table already in line thus
          // yields no statements, and Sync() can skip the transaction.
          if (f.lab != rs.GetString(QStringLiteral("SNBH")))
            statements->append({QStringLiteral("update %1 set SNBH = ? where rowid = ?").arg(table), {f.lab, rs.GetFieldValue(QStringLiteral("RID"))}});
          break;
        }
    }
  }
  for (const Flagged& f : flagged) {
    bool has = false;
    // Case is ignored here, so a row stored under "zk1" stands for specimen "ZK1" and no second
    // row is planned.
    for (const auto& h : held)
      if (h.first.compare(f.borehole, Qt::CaseInsensitive) == 0 && h.second.compare(f.specimen, Qt::CaseInsensitive) == 0) has = true;
    if (has) continue;
    // A caller that passes missing gets the specimens without a row listed there, and no insert is
    // planned for them; updates of SNBH still are.
    if (missing) missing->append(f);
    else statements->append(insert(f));
    // Counts as held from now on, so a second flagged entry with the same borehole and specimen
    // does not plan another insert.
    held.append({f.borehole, f.specimen});
  }
  return Result::Done;
}

}  // namespace

Result Sync(const QString& table, const QString& flagWhere, const std::function<Statement(const Flagged&)>& insert,
            const QString& specimensUnreadable, const QString& rowsUnreadable, QWidget* parent, QList<qint64>* made,
            QList<Flagged>* missing) {
  CADODataBase& db = formHost().ProjectDb();
  QList<Statement> statements;
  QString unreadable;
  if (made) made->clear();
  Result result =
      planRows(db, table, flagWhere, insert, specimensUnreadable, rowsUnreadable, &statements, &unreadable, missing);
  // Rows in line as read: nothing to write, no lock taken. Otherwise the
  // specimens and their rows are read again inside the transaction that
  // writes: a row another program made meanwhile is found, never made twice.
  QList<qint64> inserted;
  bool stored = false;
  if (result == Result::Done && !statements.isEmpty())
    stored = physforms::WriteInTransaction(table, [&](physforms::ResultStore& store) {
      inserted.clear();
      // Replaces the first plan entirely, including result and missing. If the rows were brought
      // in line meanwhile, the list is empty and the loop below does nothing.
      result = planRows(store.Db(), table, flagWhere, insert, specimensUnreadable, rowsUnreadable, &statements,
                        &unreadable, missing);
      // Leaves before any statement runs; the text set by the plan is shown at the end of Sync().
      if (result == Result::Unreadable) return store.Told();
      for (const Statement& s : statements) {
        if (!store.Run(s.first, s.second)) return false;
        // The new rowid must be fetched before the next insert replaces it. Statements are told
        // apart by their first word, so the insert callback has to return one that begins with
        // "insert" for its row to be reported in made.
        if (s.first.trimmed().startsWith(QLatin1String("insert"), Qt::CaseInsensitive))
          inserted.append(store.Db().GetLastInsertId());
      }
      return true;
    });
  // The rowids are handed over only when the write succeeded; otherwise made stays empty, as the
  // rows it would name were not stored.
  if (made && stored) *made = inserted;
  if (result != Result::Unreadable) return result;
  ui::messageBox(unreadable, MB_OK, parent);
  return result;
}

}  // namespace specimenrows
