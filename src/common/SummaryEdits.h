#pragma once
// Which values of the results summary a technician wrote (ShiYangHZXG):
// edited in the summary table and written back, or imported from another
// program, as opposed to the results the summary builder copies from the
// forms. The write-back marks what it writes, one row of marks per
// specimen, summary table and write; the import, which replaces the whole
// summary, marks it whole in one row; a regeneration, which
// replaces every value with the forms' results, starts the marks afresh and
// tells the marked values apart in its question. A project whose marks were
// never started (its summary was made or written back before marks were
// kept, or an older backup without them replaced it) knows no marks: its
// question cannot tell the technician's values from the forms' and says so.
// No widgets.

#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/ado/ADORecordset.h"

class CADODataBase;

// A text as the key columns (ZKBH, SYBH; COLLATE NOCASE) compare it: the
// ASCII letters folded, every other character as it is.
QString NoCaseFolded(const QString& s);
// A specimen as those columns compare it, as one key.
QString NoCaseSpecimenKey(const QString& zkbh, const QString& sybh);

// The key of a marked value as SummaryEditKeys gives it: table, column and
// specimen, compared without case as the database does.
QString SummaryEditKey(const QString& table, const QString& column, const QString& zkbh, const QString& sybh);

// Marks values of one project as written by the technician, with one
// statement prepared once: each Mark is one row (a bulk write marks
// thousands of rows).
class SummaryEditMarker {
 public:
  SummaryEditMarker(CADODataBase& db, int projectId);
  // Marks `columns` of `table` ("ShiYangHZ", "ShiYangHZ2") of the specimen
  // (the key columns are never marked). False with *error when the
  // database refuses.
  bool Mark(const QString& table, const QString& zkbh, const QString& sybh, const QStringList& columns, QString* error);

 private:
  CADOCommand m_insert;
  int m_nProjectId;
};

// Drops the marks of the specimen's row of `table` (the row is gone).
bool UnmarkSummaryRow(CADODataBase& db, int projectId, const QString& table, const QString& zkbh, const QString& sybh,
                      QString* error);
// The project's summary was rebuilt (`imported` false: no value is the
// technician's) or replaced by an import (every value is); from now on
// every value written is marked.
bool StartSummaryEdits(CADODataBase& db, int projectId, bool imported, QString* error);

// What the project's marks say of its summary values.
struct SummaryEditMarks {
  bool known = false;    // false: a value not marked may be the technician's too
  bool imported = false; // the summary was imported: every value is the technician's
  QSet<QString> keys;    // the values marked one by one (SummaryEditKey)
  bool Edited(const QString& table, const QString& column, const QString& zkbh, const QString& sybh) const {
    return imported || keys.contains(SummaryEditKey(table, column, zkbh, sybh));
  }
};
// Reads the project's marks; false when they cannot be read.
bool ReadSummaryEditMarks(CADODataBase& db, int projectId, SummaryEditMarks* marks, QString* error);
