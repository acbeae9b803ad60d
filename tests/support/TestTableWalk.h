#pragma once
// The walk of the database rules over every test table of the catalogue:
// a row of any such table for a given specimen, and one pass over the
// tables that collects what each gets wrong and names all of them in one
// failure, so that a new test whose table forgets a rule is named.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class CADODataBase;

// The INSERT of one row of `table` for the specimen, every other column the
// table requires (not null, no default) given a value of its type, 1 or "t";
// the values in `values`. Empty when the table's columns cannot be read.
QString TestRowInsert(CADODataBase& db, const QString& table, int project, const QString& zkbh, const QString& sybh,
                      QVariantList* values);
bool InsertTestRow(CADODataBase& db, const QString& table, int project, const QString& zkbh, const QString& sybh);

// `first`, then every test table of the catalogue (more than 40), each one
// the schema must hold; `check` adds what is wrong with one table to
// `faults`. One failure after `heading` lists every fault.
void WalkTestTables(CADODataBase& db, const QStringList& first, const char* heading,
                    const std::function<void(const QString& table, QStringList* faults)>& check);
