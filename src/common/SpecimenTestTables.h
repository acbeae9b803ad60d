#pragma once
// The tables the laboratory's tests write by specimen, from the catalogue of
// tests: the database refuses a row of them for a specimen the project's
// specimen table (ShiYang) lacks, and backups, restores and imports leave
// such rows out, naming them.

#include <QString>
#include <QStringList>

namespace labtest {

// Every test's summary table and the tables of its determinations, each
// once, in the catalogue's order.
QStringList SpecimenTestTables();
// Whether `table` (any case) is one of them.
bool IsSpecimenTestTable(const QString& table);

}  // namespace labtest
