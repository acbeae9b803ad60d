#pragma once
// The consolidation test record: per chosen specimen one page with the
// title, a header table (project, specimen, apparatus, self-weight
// pressure, particle specific gravity, initial height and void ratio, date
// and staff), the moisture and density pictures side by side and the
// load-step picture below, every picture of the record at one scale.
// Pictures belong to their specimen by the grids' own key columns. No
// widgets.

#include "mero/gen/DirectShearRecord.h"

struct ConsolidationHeader {
  QString apparatus, pressure, gravity, height, voidRatio, date, tester, calculator, checker;
};
// The specimen's GuJie row; false when the query cannot be opened.
bool ReadConsolidationHeader(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, ConsolidationHeader* out);
CEasyTableWnd MakeConsolidationHeaderTable(const QString& projectName, const QString& specimenText,
                                           const ConsolidationHeader& h);

// The three grids in the order moisture, density, load steps.
struct ConsolidationGrids {
  SpecimenRuns runs[3];
  RunPages pages[3];
};

bool WriteConsolidationRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                           const SpecimenList& specimens, const ConsolidationGrids& grids, QString* error = nullptr);
