#pragma once
// Which values of the results summary a technician wrote (ShiYangHZXG):
// edited in the summary table and written back, or imported from another
// program, as opposed to the results the summary builder copies from the
// forms. The write-back and the import mark what they write; a regeneration,
// which replaces every value with the forms' results, clears the marks and
// tells the marked values apart in its question. No widgets.

#include <QSet>
#include <QString>
#include <QStringList>

class CADODataBase;

// A text as the key columns (ZKBH, SYBH; COLLATE NOCASE) compare it: the
// ASCII letters folded, every other character as it is.
QString NoCaseFolded(const QString& s);
// A specimen as those columns compare it, as one key.
QString NoCaseSpecimenKey(const QString& zkbh, const QString& sybh);

// The key of a marked value as SummaryEditKeys gives it: table, column and
// specimen, compared without case as the database does.
QString SummaryEditKey(const QString& table, const QString& column, const QString& zkbh, const QString& sybh);

// Marks `columns` of `table` ("ShiYangHZ", "ShiYangHZ2") of the specimen as
// written by the technician (the key columns are never marked). False with
// *error when the database refuses.
bool MarkSummaryEdits(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      const QStringList& columns, QString* error);
// Drops the marks of the specimen's row of `table` (the row is gone).
bool UnmarkSummaryRow(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      QString* error);
// Drops every mark of the project (its summary was rebuilt or replaced).
bool ClearSummaryEdits(CADODataBase& db, int projectId, QString* error);
// The project's marked values (SummaryEditKey); false when they cannot be read.
bool SummaryEditKeys(CADODataBase& db, int projectId, QSet<QString>* keys, QString* error);
