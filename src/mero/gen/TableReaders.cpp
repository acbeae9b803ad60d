#include "mero/gen/TableReaders.h"

#include <QHash>

namespace {

QHash<QString, TableReader>& registry() {
  static QHash<QString, TableReader> readers;
  return readers;
}

bool readRecords(CTableModel* model, const TableReadRequest& r, QString* message) {
  ReadOnlyDatabase db;
  QString detail;
  if (!db.Open(r.projectDbPath) || !ReadRecordTable(model, r.typeName, r.specimens, r.projectId, db, &detail)) {
    *message = RecordReadMessage(r.typeName);
    if (!detail.isEmpty()) *message += QLatin1Char('\n') + detail;
    return false;
  }
  return true;
}

}  // namespace

void RegisterTableReader(const QString& typeName, TableReader reader) { registry().insert(typeName, std::move(reader)); }

TableReader FindTableReader(const QString& typeName) {
  if (const auto it = registry().constFind(typeName); it != registry().constEnd()) return it.value();
  if (FindRecordTableQuery(typeName)) return readRecords;
  return {};
}
