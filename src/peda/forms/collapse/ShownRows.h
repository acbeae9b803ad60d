#pragma once
// What a result page of the collapse and swelling forms rests on besides its
// summary row: the readings its grid read. A result read off a curve through
// those readings is stored only while they are stored as the grid holds
// them; the grid takes back the version of every row it writes, so the
// page's own edits never count as a change.

#include <QString>
#include <QStringList>
#include <QVariantList>

class CADORecordset;

namespace shownrows {

// The `label` texts of the rows of `table` that satisfy `where` (bound with
// `params`) and are stored otherwise than `shown` holds them: changed,
// added or deleted since it read them, in ascending order of their label,
// each once. Empty when they are as shown (or the table keeps no version);
// false when the stored rows could not be read. Read inside the transaction
// that stores the result.
bool ChangedSinceRead(const CADORecordset& shown, const QString& table, const QString& where,
                      const QVariantList& params, const QString& label, QStringList* labels);

}  // namespace shownrows
