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

}  // namespace computedcolumns
