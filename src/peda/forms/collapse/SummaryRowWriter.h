#pragma once
// Writes a specimen's collapsibility summary row (ShiXian), which several
// forms share: the single-line and double-line forms and the coefficient
// grids all write the same columns (the self-weight coefficient, the staff,
// the test date …). A value equal to the stored one is not written again;
// a stored value that is replaced by another one is named in the message
// pane, with the form that replaced it, so that no form changes what another
// stored without a word.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "peda/forms/collapse/CollapseCalc.h"

namespace summaryrow {

// The caption of a summary column in the laboratory's words ("自重湿陷系数").
QString Caption(const QString& column);

// Whether a stored value and a value to write are the same (numbers to
// 1e-9, texts exactly, null and an empty text alike).
bool SameValue(const QVariant& stored, const QVariant& value);

// Writes the assignments that change the specimen's row, in one
// transaction; `form` names the writer in the pane lines. False (reported)
// when the row could not be read or written; true when there was nothing
// to write or no row.
bool Write(const QString& form, int project, const QString& borehole, const QString& specimen,
           const QVector<collapsecalc::Assignment>& assignments);

using Statements = QList<QPair<QString, QVariantList>>;

// A result worked out from stored rows without the user's hand (a mean of
// determinations, the summary's copy of it): the write transaction begins
// before `compute` reads those rows, so no other program can change them
// between the read and the write, and what is stored always matches the
// rows it is stored with. `compute` reads and gives the statements (false
// when its read failed: nothing is written); they run inside the same
// transaction. False, told naming `table`, when the write failed.
bool WriteFromStoredRows(const QString& table, const std::function<bool(Statements*)>& compute);

}  // namespace summaryrow
