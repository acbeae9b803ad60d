#pragma once
// Which reader fills a generated table of a table type: the record reader
// of every record type, or a reader registered for another type (the
// summary and fee tables register theirs). No widgets.

#include <QString>
#include <functional>

#include "mero/gen/RecordReader.h"

class CTableModel;

struct TableReadRequest {
  QString typeName;
  SpecimenList specimens;  // the chosen specimens
  QString selection;       // the selection text of the request
  int projectId = -1;
  QString projectDbPath;   // the project database the readers open read-only
};

// Fills the model; false after setting *message (shown once by the caller).
using TableReader = std::function<bool(CTableModel* model, const TableReadRequest& request, QString* message)>;

void RegisterTableReader(const QString& typeName, TableReader reader);
// The registered reader, else the record reader of a record type; an empty
// function for a type without reader (the model keeps the template's rows).
TableReader FindTableReader(const QString& typeName);
