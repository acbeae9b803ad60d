#pragma once
// The query of a form's grid, built from the table dictionary (DATATABLE)
// row and the form's arguments, the sort order of the sort commands, and the
// value lists of the field dictionary. Plain functions without widgets, so
// that each rule can be checked on its own. Outside values always leave here
// as bound parameters; names from the dictionaries are checked by the caller
// against the schema before a query runs (IsFieldList, IsTableList).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace gridquery {

// What the grid of one form shows.
struct Args {
  QString table;    // the DATATABLE NAME; its rows are restricted
  bool inConfig = false;  // INDB = 1: a configuration table, restricted to the configuration set
  QString select;   // select list; empty = every field of the table ("table.*")
  QString from;     // FROM text; empty = the table
  QString where;    // extra condition, "?" placeholders for whereParams; empty = none
  QVariantList whereParams;
  QString order;    // ORDER BY list; empty = none
  int projectId = -1;
  int configSet = 0;
};

struct Query {
  QString sql;
  QVariantList params;
};

// Configuration tables show the rows of the configuration set, the project
// table GongCheng every project (the extra condition does not apply to it),
// every other table the rows of the open project; the extra condition is
// ANDed in parentheses, so that an "or" in it cannot widen the restriction.
Query Build(const Args& args);

// The ORDER BY text for sorting by `fields` (data fields of the selected
// columns, left to right): the combined key-entry field sorts by its first two
// part fields; fields are qualified with the table; the borehole number sorts
// by the specimen table's sort columns and the lab number by the specimen
// table's, but only when the query reads the specimen table (`from` names it);
// every field gets " ASC" or " DESC".
QString SortOrder(const QStringList& fields, const QString& table, const QString& from, const QString& combinedField,
                  const QString& partFields, bool descending);

// Instrument numbers are kept as text ("1", "10", "A3"), so a plain ORDER BY
// puts 10 before 2. NumericOrder rewrites each term of `order` ("F", "T.F",
// optionally ASC/DESC) whose values are all numbers — `allNumeric(field)`
// decides, reading the rows — to sort by the number first; other terms, and
// any term of a list holding one text, stay text order.
QString NumericOrder(const QString& order, const std::function<bool(const QString& field)>& allNumeric);
// True when the list has a value and every non-blank value is a number.
bool AllNumbers(const QStringList& values);
// Value-list texts in number order when every one is a number; as given otherwise.
void SortNumbersNumerically(QStringList* texts);

// The dictionary's comma lists, split and trimmed; blank entries are dropped.
QStringList SplitFieldList(const QString& list);

// Field lists of a select or ORDER BY text: "T.*", "F", "T.F", each optionally
// followed by ASC or DESC (when allowDirection). Anything else is refused.
bool IsFieldList(const QString& text, bool allowDirection);
// Table lists of a FROM text: plain table names separated by commas, each
// optionally followed by an alias; the names are returned for the schema check.
bool IsTableList(const QString& text, QStringList* tables);

// A literal value list of the field dictionary: "a,b,c" (each entry both value
// and text) or "value-text" pairs ("1-是,0-否"). The list is read as pairs when
// an entry has a "-" after its first character; the value is what stands
// before that "-", so negative codes ("-1-未定") stay whole. An entry without
// a separator stands for itself.
struct ListItem {
  QString value;
  QString text;
};
QList<ListItem> ParseLiteralList(const QString& list, bool* pairs);

// The dictionary's value-list SQL for the project database takes the open
// project's id where it says "%d" (outside quoted texts): it becomes the
// bound parameter :project. *usesProject tells whether the query needs it.
QString ProjectListSql(const QString& sql, bool* usesProject);

}  // namespace gridquery
