#pragma once
// Which computed columns of the test forms' grids take typing. A column the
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

}  // namespace computedcolumns
