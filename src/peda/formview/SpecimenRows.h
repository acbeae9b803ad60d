#pragma once
// The row synchronisation of the forms that keep one row (or one first
// determination) per flagged specimen of the open project: the flagged
// specimens, their lab numbers copied into existing rows whose numbers match
// exactly, and a new row for every specimen without one (numbers compared
// without regard to case), all in one transaction.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

namespace specimenrows {

struct Flagged {
  QString borehole, specimen, lab;
};
using Statement = QPair<QString, QVariantList>;

enum class Result {
  Done,          // the rows are in line (or the failed write was reported)
  NoSpecimens,   // no specimen carries the flag: the form shows no grid
  Unreadable,    // a query failed and its box was shown
};
// `flagWhere` selects the specimens ("SY_SXXS = -1"); `insert` gives the
// statement that makes a specimen's row. The boxes name the tables as the
// forms word them. `made`, when given, receives the rowids of the rows made
// (committed), for a form that takes them back when nobody typed into them.
// With `missing` given, no row is made: the specimens without one are
// returned there, for a form that shows their rows laid out for typing
// (CADORecordset::AppendShownRow); `insert` is then not used.
Result Sync(const QString& table, const QString& flagWhere, const std::function<Statement(const Flagged&)>& insert,
            const QString& specimensUnreadable, const QString& rowsUnreadable, QWidget* parent,
            QList<qint64>* made = nullptr, QList<Flagged>* missing = nullptr);

}  // namespace specimenrows
