#pragma once
// The consolidation test record: per chosen specimen one page with the
// title, a header table (project, specimen, apparatus, self-weight
// pressure, particle specific gravity, initial height and void ratio, date
// and staff), the moisture and density pictures side by side and the
// load-step picture below, every picture of the record at one scale.
// Pictures belong to their specimen by the grids' own key columns. No
// widgets.

#include <QSizeF>

#include "mero/gen/DirectShearRecord.h"

class CRTF;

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

// The sizes in the record of every page picture of three grids, all at one
// scale, that of the picture that needs the most reduction, whichever grid
// and specimen it shows (LayOutRecordPictures, which also turns the paper);
// first[g] is where grid g's pictures begin in the result.
QVector<QSizeF> LayOutThreeGridPictures(CRTF& rtf, const RunPages (&pages)[3], int (&first)[3]);

bool WriteConsolidationRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                           const SpecimenList& specimens, const ConsolidationGrids& grids, QString* error = nullptr);
