/*
 * Flattens the test catalogue into one list of tables, which the membership check builds once and
 * keeps.
 */
#include "common/SpecimenTestTables.h"

#include "common/LabTests.h"

namespace labtest {

QStringList SpecimenTestTables() {
  QStringList out;
  for (const Test& t : Tests()) {
    QStringList tables = t.recordTables;
    if (!t.summaryTable.isEmpty()) tables.prepend(t.summaryTable);
    // A table named again, in whatever case, keeps its first place and spelling.
    for (const QString& table : tables)
      if (!out.contains(table, Qt::CaseInsensitive)) out << table;
  }
  return out;
}

bool IsSpecimenTestTable(const QString& table) {
  static const QStringList tables = SpecimenTestTables();
  return tables.contains(table, Qt::CaseInsensitive);
}

}  // namespace labtest
