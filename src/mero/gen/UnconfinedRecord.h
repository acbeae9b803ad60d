#pragma once
// The unconfined-compression test record, paged by the grid's pages: each
// page carries the title and header table of its specimen, a dashed rule, a
// table of the specimen's dimensions, strengths and sensitivity, and the
// picture of the grid page. No widgets.

#include <QString>
#include <optional>

#include "mero/gen/DirectShearRecord.h"
#include "mero/gen/RecordRtf.h"

// The undisturbed specimen's measurements as read (absent when NULL).
struct UnconfinedInputs {
  std::optional<float> qu, quRemoulded, sensitivity, h0, ring, top, middle, bottom, density;
};
// The texts of the data table.
struct UnconfinedValues {
  QString h0, ring, diameter, area, mass, density, qu, quRemoulded, sensitivity;
};
// Mean diameter (top + 2 × middle + bottom, weighted by the diameters
// given), area π D² / 4, and with a density and height the mass; all in
// single precision as the record always computed them.
UnconfinedValues ComputeUnconfinedValues(const UnconfinedInputs& in);

// The values of a specimen (its undisturbed row); false when the query
// cannot be opened, no row leaves every value empty.
bool ReadUnconfinedInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, UnconfinedInputs* out);

// Date and staff of a specimen's summary row of `table` (fields with
// `prefix`: _SYDATE, _SYFZR, _JSFZR, _XHFZR); empty texts without a row.
bool ReadSpecimenStaff(ReadOnlyDatabase& db, const QString& table, const QString& prefix, int projectId,
                       const SpecimenKey& key, RecordStaff* out);

// The 3 × 5 header table of a record block (project, specimen, date, staff).
CEasyTableWnd MakeRecordHeaderTable(const QString& projectName, const QString& specimenText, const RecordStaff& staff);
// The 5 × 5 data table of the unconfined record.
CEasyTableWnd MakeUnconfinedTable(const UnconfinedValues& v);

// Writes the record from the grid pages cut per specimen run (at most the
// page's rows each); a specimen without rows gets one page without a
// picture. The page files are deleted in every case; false (previous record
// kept) when a query cannot be read or a picture cannot be embedded.
bool WriteUnconfinedRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                        const SpecimenList& specimens, const SpecimenRuns& runs, const RunPages& pages,
                        QString* error = nullptr);
