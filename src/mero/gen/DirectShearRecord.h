#pragma once
// The direct-shear test record: one page per chosen specimen with the
// title, a header table (project, specimen, date, staff, and the cohesion
// and friction angle of the slow, quick and consolidated quick shear) and
// the picture of the specimen's rows of the grid table. Pictures belong to
// their specimen by the grid's own key columns. No widgets.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/gen/RecordReader.h"
#include "platform/draw/EasyTable.h"

class CTableModel;

// The runs of consecutive rows of one specimen in a filled model (its ZKBH
// and SYBH columns, compared as the database does, without case): the rows
// of each run and the index in `specimens` of its specimen (-1 when it is
// not among them).
struct SpecimenRuns {
  QVector<int> rows;
  QVector<int> specimen;
};
SpecimenRuns FindSpecimenRuns(const CTableModel& model, const SpecimenList& specimens);

// The chosen specimens of which none of a record's filled grids has rows,
// in their order: a record shows nothing of them. A grid without key
// columns counts for every specimen when it has rows at all.
SpecimenList SpecimensWithoutRows(const SpecimenList& specimens, const QVector<const CTableModel*>& grids);
// What a record says when it has nothing to show of all its specimens (and
// is not written), and the line it leaves in the message pane for those of
// them it has nothing of.
QString NoRecordDataMessage(const QString& title, const SpecimenList& specimens);
QString EmptySpecimensNote(const QString& title, const SpecimenList& specimens);

struct ShearHeader {
  QString date, tester, calculator, checker;
  // Slow, quick and consolidated quick shear: cohesion "%.1fkPa", friction angle "%.1f°".
  QString values[6];
};
// The specimen's result row (ZhiJian), whether or not it has consolidation
// rows. False when the query cannot be opened or read; no row leaves every
// value empty.
bool ReadShearHeader(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, ShearHeader* out);

// The 6 × 5 header table of one specimen.
CEasyTableWnd MakeShearHeaderTable(const QString& projectName, const QString& specimenText, const ShearHeader& h);

// The page pictures of the grid and the run each page shows.
struct RunPages {
  QStringList files;
  QVector<QSize> sizes;
  QVector<int> pageRuns;
};

// Writes the record to `path` (beside it first, renamed when complete). The
// page files are deleted in every case. False, the previous record kept,
// when a header cannot be read or a picture cannot be embedded.
bool WriteDirectShearRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                         const SpecimenList& specimens, const SpecimenRuns& runs, const RunPages& pages,
                         QString* error = nullptr);
