#pragma once
// Whether a value of a statistics table takes part in the statistics, kept in
// the investigation table the value comes from: beside every value field K a
// participation field "K_" in the record of the project, the borehole and the
// sample. No widgets.

#include <QString>

class CADODataBase;

// The investigation table of a column's source number; empty for a number
// that names none (0, 17 to 19, below 0 or above 20).
QString ParticipationTable(int source);

// The record's participation field: 1 takes part, 0 does not.
inline constexpr int kTakesPart = 1;
inline constexpr int kLeftOut = 0;

enum class ParticipationWrite {
  Written,   // the record holds the new state
  NotFound,  // no such table, field or record: nothing to write
  Failed,    // the database refused the write; nothing changed
};

// Writes the state of the value of column `key` (source number `source`) of
// the sample (borehole, sample) into its record. The table and the field are
// taken only when the database has them; the values are bound. *message says
// why on NotFound and Failed.
ParticipationWrite WriteParticipation(CADODataBase& db, int projectId, int source, const QString& key,
                                      const QString& borehole, const QString& sample, bool takesPart,
                                      QString* message);
