#include "peda/formview/SpecimenRows.h"

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace specimenrows {

Result Sync(const QString& table, const QString& flagWhere, const std::function<Statement(const Flagged&)>& insert,
            const QString& specimensUnreadable, const QString& rowsUnreadable, QWidget* parent) {
  QList<Flagged> flagged;
  {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and %1").arg(flagWhere),
                 {formHost().Project().id})) {
      ui::messageBox(specimensUnreadable, MB_OK, parent);
      return Result::Unreadable;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
      flagged.append({rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")), rs.GetString(QStringLiteral("SNBH"))});
  }
  if (flagged.isEmpty()) return Result::NoSpecimens;
  QList<QPair<QString, QString>> held;
  QList<Statement> statements;
  {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH,SNBH,rowid as RID from %1 where GCSY = ?").arg(table),
                 {formHost().Project().id})) {
      ui::messageBox(rowsUnreadable, MB_OK, parent);
      return Result::Unreadable;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
      held.append({b, s});
      for (const Flagged& f : flagged)
        if (f.borehole == b && f.specimen == s) {
          if (f.lab != rs.GetString(QStringLiteral("SNBH")))
            statements.append({QStringLiteral("update %1 set SNBH = ? where rowid = ?").arg(table), {f.lab, rs.GetFieldValue(QStringLiteral("RID"))}});
          break;
        }
    }
  }
  for (const Flagged& f : flagged) {
    bool has = false;
    for (const auto& h : held)
      if (h.first.compare(f.borehole, Qt::CaseInsensitive) == 0 && h.second.compare(f.specimen, Qt::CaseInsensitive) == 0) has = true;
    if (has) continue;
    statements.append(insert(f));
    held.append({f.borehole, f.specimen});
  }
  physforms::RunInTransaction(table, statements);
  return Result::Done;
}

}  // namespace specimenrows
