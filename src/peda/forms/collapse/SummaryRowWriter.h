#pragma once
// A specimen's collapsibility summary row (ShiXian), which several forms
// share: the single-line and double-line forms and the coefficient grids all
// write the same columns (the self-weight coefficient, the staff, the test
// date …). A value equal to the stored one is not written again; a stored
// value that is replaced by another one is named in the message pane, with
// the form that replaced it, so that no form changes what another stored
// without a word. The forms that show the row write it onto the row as they
// read it (CPEDAFormView::SaveShownRow); the rules of the grids, which show
// another table, write what they work out from their stored rows (Store).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/formview/StoredResults.h"

class CADODataBase;
class CADORecordset;
namespace physforms {
class ResultStore;
}

namespace summaryrow {

// The caption of a summary column in the laboratory's words ("自重湿陷系数").
QString Caption(const QString& column);

// Whether a stored value and a value to write are the same (numbers to
// 1e-9, texts exactly, null and an empty text alike).
bool SameValue(const QVariant& stored, const QVariant& value);

// The pane lines naming what the assignments replace or clear of the
// values `stored` (a recordset on the specimen's row) holds; `form` names
// the writer.
QStringList ReplacedLines(const QString& form, const QString& borehole, const QString& specimen,
                          const CADORecordset& stored, const QVector<collapsecalc::Assignment>& assignments);

// Writes, inside a stored-result rule's transaction (the store's), the
// assignments that change the specimen's row, by its key; the pane lines
// naming what they replace come once the transaction has ended. A specimen
// without a row has nothing written. False after store.Fail.
bool Store(physforms::ResultStore& store, const QString& form, const storedresults::SpecimenKey& key,
           const QVector<collapsecalc::Assignment>& assignments);

// What a coefficient grid's row of (p, d) had put into the specimen's row and
// still stands there, emptied (a value another form stored stays): `mode`
// as collapsecalc::gridSummary. *error says why the row could not be read.
QVector<collapsecalc::Assignment> TakenBack(CADODataBase& db, const storedresults::SpecimenKey& key, int mode, double p,
                                            double d, QString* error = nullptr);

}  // namespace summaryrow
