#pragma once
// The specimens a record can be made of: those of the open project that have
// rows in the record table of a table code, in the order of their boreholes
// and depths; the boreholes of a choice; and the specimen list as the
// choosers and the output options show it. No widgets.

#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/gen/RecordReader.h"

class CADODataBase;

struct SpecimenRow {
  SpecimenKey key;
  QString snbh;  // laboratory number
};

// The table a record code's specimens are chosen from (HanShuiLvHGRec for
// the moisture record, ShiYangHZ for the summary ...); empty for a code
// without one.
QString ChooserRecordTable(int code);

// The project's specimens with rows in the code's record table, ordered by
// ZKH, ZKV, SYSD. False when the code has no record table or the query fails.
bool ReadSpecimenRows(CADODataBase* db, int code, int projectId, QVector<SpecimenRow>* out);

// The specimens of `list` the project has no specimen row of any more (the
// main program renamed or deleted them since the list was made), in the
// list's order; numbers compare as the specimen table compares them. False
// when the specimen table cannot be read.
bool SpecimensGone(CADODataBase* db, int projectId, const SpecimenList& list, SpecimenList* gone);

// 'ZK1 - 3','ZK1 - 4': the list as text (keys in quotes, joined by commas).
QString SpecimenListText(const SpecimenList& list);

// The boreholes of the chosen specimens in the order of the project's
// participating boreholes (ZKH, ZKV; faults left out). False when the
// boreholes cannot be read or none is left.
bool SortedBoreholesOf(CADODataBase* db, int projectId, const SpecimenList& chosen, QStringList* out);
