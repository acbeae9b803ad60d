#pragma once
// The arithmetic and the rules behind the table view's editing commands,
// without widgets: lengths typed in millimetres turned into pixels at the
// screen's pixels per inch (vertical for heights, horizontal for widths),
// each truncated exactly as the command has always done it, and when each
// editing command may run. The table view supplies its screen's
// resolution and its state.

#include <QString>
#include <QVector>

#include "mero/core/TableLimits.h"

namespace tableedit {

// A length typed in a value dialog, read as the C library reads a number
// (leading blanks, then the longest number; "12mm" is 12). False for a text
// that is no number, or a length that is not above 0 or above kMaxLengthMm.
bool ReadLengthMm(const QString& text, double* mm);

// The header height shown in the dialog: pixels × 25.4 / ppi, "%0.1f".
QString HeaderHeightText(int pixels, int ppi);
// New heights of the header rows (row 1 on) for a header `mm` high: the new
// total T = trunc(ppi × mm / 25.4) is shared in the rows' old proportions,
// each row but the last truncated, and the last row takes what is left, so
// that the header is exactly T pixels. A single row takes T.
QVector<int> ScaleHeaderRows(const QVector<int>& heights, double mm, int ppi);
// A column width: trunc(ppi × mm / 25.4) pixels on the screen; the column's
// descriptor keeps whole millimetres, trunc(mm).
int ColumnWidthPixels(double mm, int ppi);
int ColumnWidthMm(double mm);
// A body row height: trunc(trunc(ppi × mm) / 25.4) pixels (the product is
// truncated first, unlike the header height and the column width).
int BodyRowPixels(double mm, int ppi);

// What the enable rules of the editing commands look at.
struct EditState {
  bool isTemplate = false;  // a template (.gtm) rather than a result table
  bool projectOpen = false;
  int focusColumn = -1;     // -1 without a focus cell
  int shownColumns = 0;     // grid columns 1 .. shownColumns show model columns
  int statTable = 0;        // the model's statistics-table flag
};
// True for the editing commands of the table view (the ids the table below
// knows).
bool IsEditCommand(unsigned id);
// Whether an editing command of an active table view may run.
bool EditCommandEnabled(unsigned id, const EditState& state);

}  // namespace tableedit
