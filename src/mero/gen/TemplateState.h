#pragma once
// A template's state and its definitions: storing the titles and widths of
// a template on screen into the report definitions of the configuration set
// in force (its own rows where it has them, else the common ones), and
// refreshing a template's column descriptors from the definitions. No widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CADODataBase;
class CTableModel;

// A template column as the grid shows it: key (header row 3), title, width in pixels.
struct TemplateColumnState {
  QString key;
  QString title;
  int width = 0;
};

// Writes the widths and titles of the template's columns into the
// definitions of the table type, in one transaction. The definition's key
// list is never rewritten (a column the template leaves out stays offered
// to every later template); the width list keeps its order, with the width
// on screen for each column the template shows. True with *message saying
// what was stored; false with the reason, nothing changed.
bool StoreTemplateState(CADODataBase& config, int set, const QString& typeName, const QList<TemplateColumnState>& columns,
                        QString* message);

// Refreshes every column descriptor of the model from its definition; keys
// without a definition keep theirs and are listed in *missing. `refreshed`
// is called after each descriptor taken from its definition.
void UpdateTemplateData(CADODataBase& config, int set, const QString& typeName, CTableModel* model, QStringList* missing,
                        const std::function<void()>& refreshed = {});

// Writes the decimals of a column into its definition (BLXS of the row the
// configuration set uses). True when written or when the key has no
// definition (nothing to write); false with *error when the database
// refuses the write.
bool StoreColumnDecimals(CADODataBase& config, int set, const QString& key, int decimals, QString* error);
