#pragma once
// Which computed columns of the test forms' grids take typing, and which
// columns Enter and Tab pass over. A column the
// field dictionary tints as computed (CPEDAFormView::IsComputedField) is
// filled by the program from its row's readings; the test forms lock it, so
// that nothing typed there is silently recomputed away. The columns listed
// here are the exceptions:
//  - TypedOver: the program computes the value, but a value typed over it is
//    kept and used (a deformation read directly, a residue weighed otherwise,
//    a moisture typed where the masses are missing);
//  - FormDecides: the form locks the cell row by row (a tin or mould from its
//    table locks the mass, a typed one is used) and says why in its own words.
// The generic table forms (the summary tables) lock no computed column: a
// summary value may be typed there.

#include <QList>
#include <QString>

namespace computedcolumns {

enum class Typing { Locked, TypedOver, FormDecides };

struct Listed {
  const char* table;
  const char* field;
  Typing typing;
};

// How a computed column of `table` takes typing; Locked for every column not listed.
Typing TypingOf(const QString& table, const QString& field);
// The listed columns, for the checks of the dictionary.
const QList<Listed>& ListedColumns();

// Whether Enter and Tab stop on a column of a test form's grid. They go from
// one reading the technician measures to the next, in the order of the
// paper: a computed column (`computed`, the dictionary's tint) is passed
// over, also where a value may be typed over it (it is reached by a click or
// the arrow keys), and so are the soil masses the program takes as the
// difference of two weighings, which the dictionary does not tint. A
// FormDecides column stays a stop: its form passes over it row by row, where
// a table fills it.
bool IsEntryStop(const QString& table, const QString& field, bool computed);

// Columns a test form fills itself that the dictionary does not tint: a
// container's mass or volume from its table once its number is typed (tin,
// ring, bottle, crucible, the water at the typed temperature), and the
// values the form writes into the rows it makes (sieve sizes, confining and
// normal pressures, apparatus, load steps). Enter and Tab pass such a cell
// where it holds a value, so that the next reading lands in the next
// reading's cell and never over what the form filled; an empty one (a tin
// not in the table, a row added by hand) is a stop, for it is typed. A
// number the form gives every row as it starts (a load step's number) and a
// value only the form writes are passed even where they are still empty. A
// click or the arrow keys reach them either way.
struct Filled {
  const char* table;
  const char* field;
  bool always = false;  // passed also where it is still empty
};
const QList<Filled>& FilledColumns();
// The listed column of `table`, or null.
const Filled* FilledColumn(const QString& table, const QString& field);

}  // namespace computedcolumns
