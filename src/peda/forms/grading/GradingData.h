#pragma once
// The stored side of the particle-size analysis: the rows and headers of a
// specimen as the forms and the grading-curve page read them, the control
// points of an adjusted curve, the saved-size settings of PEDA.CFG, and the
// grading summary row that "成果入库" writes. All SQL binds its values.

#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "peda/forms/grading/GradingCalc.h"
#include "peda/forms/grading/HydrometerCalc.h"
#include "peda/formview/PageReadings.h"
#include "platform/draw/DrawTypes.h"

class CADODataBase;
class CGradingCurve;

namespace gradingdata {

// Test kinds of the grading-curve page.
enum Kind { Sieve = 0, Hydrometer = 1, Pipette = 2 };
// The header table of a kind: KeFenSX, KeFenMDJ, KeFenYYG.
QString HeaderTable(int kind);

// The specimen's sieve rows as stored in project `project` of `db`, with
// their rowids; coarsest first. participating: only rows with KFXS_SYCY = -1.
// False when unreadable.
bool ReadSieveRows(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                   QVector<gradingcalc::SieveRow>* rows, QVector<qint64>* rowids = nullptr, bool participating = false);

// The measured points (diameter mm, percent finer) of a kind: the sieve
// rows, then the hydrometer or pipette readings; lines for the message pane
// tell of zero diameters.
QVector<QPointF> ReadMeasuredPoints(CADODataBase& db, qint64 project, int kind, const QString& borehole,
                                    const QString& specimen, QStringList* messages);
// The stored control points (diameter mm, percent finer) of a kind; empty
// when none are stored (or only one list, or an unreadable list).
QVector<QPointF> ReadControlPoints(int kind, const QString& borehole, const QString& specimen);
// The control points as the header row keeps them (column, value).
QList<QPair<QString, QVariant>> ControlPointValues(const QVector<QPointF>& points);

// The pan percentage handed to the grading curve.
float ReadPanPercent(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen);

// Chart coordinates of a (diameter, percent) point and back.
CFPoint ChartPoint(const QPointF& diameterPercent);
QPointF DiameterPercent(const CFPoint& chart);

// The saved-size settings of a kind (section "PEDA_KF%d").
gradingcalc::SaveSizeSettings ReadSaveSizeSettings(int kind);
void WriteSaveSizeSettings(int kind, const gradingcalc::SaveSizeSettings& settings);

// Everything "成果入库" stores in KeFen from a computed curve (the page's
// element, or one built from the measured points).
gradingcalc::GradingResults ResultsFromCurve(CADODataBase& db, qint64 project, int kind, const QString& method,
                                             const CGradingCurve& curve, const QString& borehole,
                                             const QString& specimen, bool* sievesRead);
// The results as the specimen's KeFen row keeps them (column, value).
QList<QPair<QString, QVariant>> ResultValues(const gradingcalc::GradingResults& results);
// Why results computed now may not replace the specimen's stored grading:
// its sieve part is incomplete (participating sieves weighed but without a
// percent of the total inside the series: the stored header cannot give it)
// while a grading is stored. The pane text naming the specimen and the
// sieves, or empty when the results may go in.
QString ReplacementRefusal(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen);

// The specimen's sieve rows as stored and as their retained masses and the
// specimen's stored header (KLTYZL, KFXS_XSFTZL, KFXS_XSFTZLISPART of KeFen)
// give their derived columns (mass and percentages finer), coarsest first.
struct StoredSieveRows {
  QVector<gradingcalc::SieveRow> stored;    // as the rows hold them
  QVector<gradingcalc::SieveRow> computed;  // as the header and the masses give them
  QVector<qint64> rowids;
  QStringList cannot;    // per row: why the header cannot give it (gradingcalc::kCannot…), empty when it can
  QStringList messages;  // the calculation's pane lines
  bool noTotal = true, noFine = true;  // the header holds no total mass, no fine-sieved mass
  int finePart = 1;
};
// False when the rows or the header cannot be read.
bool ReadStoredSieveRows(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                         StoredSieveRows* out);

// The derived columns of the specimen's sieve rows computed anew from their
// retained masses and the stored header: the updates of the cells whose
// stored value differs, with this program's mark in the row's version. Rows
// without a retained mass keep what they hold. A row with a retained mass
// and results that the stored header cannot compute (no total mass, no 2 mm
// sieve …) gives no updates but `refusal`, naming the specimen, the sieve
// and why. False when the rows cannot be read.
bool SieveRowsFromStoredHeader(CADODataBase& db, qint64 project, const QString& borehole, const QString& specimen,
                               QList<QPair<QString, QVariantList>>* updates, QString* refusal);
// The update of a sieve row's derived columns (finer mass, percentages) to `computed`.
QPair<QString, QVariantList> SieveRowUpdate(const gradingcalc::SieveRow& computed, qint64 rowid);
// The computed cells of a specimen's hydrometer readings or pipette rows as
// their stored readings, the specimen's stored header and the apparatus
// tables give them (HydrometerRowsFromStored, PipetteRowsFromStored).
struct StoredReadingRows {
  QList<QPair<QString, QVariantList>> updates;  // each cell whose stored value differs, by rowid
  QStringList lines;                            // the calculation's pane lines, of every row
  QStringList boxes;                            // its boxes (a hydrometer the apparatus tables lack), each once
  QStringList changedLines;                     // the pane lines of the rows it changes or keeps (see below)
  // Why a row holding percentages finer, with every reading they are
  // computed from, cannot be computed from the stored header or the
  // apparatus tables (the first such row); such a row keeps what it holds.
  QString refusal;
};

// The pane and box text of a store refused because the derived columns of
// the readings shown by `pages` ("筛分数据") no longer followed their
// readings and were computed anew.
QString DerivedRecomputedRefusal(const QString& borehole, const QString& specimen, const QStringList& pages);

// The readings a grading curve of `kind` rests on, as its page takes and
// checks them: the specimen's sieve rows and, for the hydrometer and pipette
// kinds, their reading rows, each named by the caption of the page showing
// them ("筛分数据").
QList<physforms::CPageReadings::Source> ReadingSources(int kind, const QString& borehole, const QString& specimen);

// ---- Configuration of the hydrometer analysis (current configuration set).
// The hydrometer's type (1 甲, 2 乙, 0 other); false when MDJ cannot be read,
// *found false when it has no such hydrometer.
bool ReadHydrometerType(const QString& hydrometer, int* type, bool* found);
// Everything a reading needs: type, temperature corrections, calibration,
// viscosity and specific gravity of water. A table that cannot be read stays empty.
hydrometercalc::Tables ReadHydrometerTables(const QString& hydrometer);
// The grain specific-gravity corrections of a hydrometer type; false when unreadable.
bool ReadGsCorrectionTable(int type, hydrometercalc::Table* table);

// The percentages finer than 0.075 mm and 2 mm of the total soil from the
// specimen's sieve rows (-1 where none); false when the rows cannot be read.
bool ReadSieveFractions(const QString& borehole, const QString& specimen, double* finer0075, double* finer2);

}  // namespace gradingdata
