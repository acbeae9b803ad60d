#pragma once
// The stored results of the particle-size analysis as functions of their
// stored rows (registered once at the program's start; see StoredResults.h):
//
// - the sieve rows' mass and percentages finer, from their retained masses
//   and the specimen's header as stored (KLTYZL, KFXS_XSFTZL and
//   KFXS_XSFTZLISPART of KeFen), as 计算 computes them. A row without a
//   retained mass keeps what it holds (its record page clears its results
//   with the mass), and so does a row the stored header cannot give (no
//   total mass yet, no 2 mm sieve): 计算 says why;
// - the hydrometer readings' and the pipette rows' computed cells, from
//   their readings and the specimen's header as stored (KeFenMDJ, KeFenYYG)
//   with the apparatus tables as they are when the work runs, as 计算
//   computes them. A reading cleared empties what rests on it. A row nobody
//   read (none of its readings typed) keeps what it holds, and so do the rows
//   of a specimen without a stored header (the form's first save stores it
//   and works them out) and the cells the stored header or the tables cannot
//   give (no hydrometer, no Gs, a temperature beyond the tables): the pane
//   says which and why. A setting or apparatus table changed later is no
//   input: it applies once a reading or the header of the test is stored
//   again, or 计算 is run, and then to every row of the specimen;
// - the grading results of a specimen whose curve and results were stored
//   (成果入库: KF_CtrlX and KLSYFF): once a point of its curve moves (a sieve's, a hydrometer's or a
//   pipette's percentage finer, its aperture or diameter, whether it takes
//   part), the curve stored gives way to the one through the present points,
//   stored in its place, and the results are read off it. A sieve analysis
//   weighed but not computable inside the series keeps the stored grading,
//   and the pane says why.

#include <QString>

#include "peda/forms/grading/GradingData.h"
#include "peda/formview/StoredResults.h"

namespace gradingdata {

// The rules' names, as the message pane names them and the forms run them.
QString SieveRowsRuleName();
QString HydrometerRowsRuleName();
QString PipetteRowsRuleName();
QString GradingResultsRuleName();

// The updates that bring the stored sieve rows in line with what their
// retained masses and the stored header give (see above), by rowid.
QList<QPair<QString, QVariantList>> SieveRowUpdates(const StoredSieveRows& rows);

// The hydrometer readings and the pipette rows of a specimen worked out from
// what is stored, read through `db` (inside the storing transaction). False
// when they cannot be read. A specimen without a header row gives nothing.
bool HydrometerRowsFromStored(CADODataBase& db, const storedresults::SpecimenKey& key, StoredReadingRows* out);
bool PipetteRowsFromStored(CADODataBase& db, const storedresults::SpecimenKey& key, StoredReadingRows* out);

storedresults::Rule SieveRowsRule();
storedresults::Rule HydrometerRowsRule();
storedresults::Rule PipetteRowsRule();
storedresults::Rule GradingResultsRule();

void RegisterParticleSizeResults();

}  // namespace gradingdata
