#pragma once
// What the particle-size analysis computes, without widgets: the sieve rows
// (mass and percentages finer with the split at 2 mm), the pan percentage
// handed to the grading curve, the list of saved sizes (the readings of a
// grading curve and the soil name are the chart's, formview/CurveItems.h,
// so that the page and the stored results agree), the contents of the standard size classes,
// the characteristic diameters and coefficients, and the grading summary row
// (`KeFen`) built from them. The forms read grid cells and stored rows into
// these types, call these functions and write the results back.

#include <QString>
#include <QStringList>
#include <QPointF>
#include <QVector>
#include <array>
#include <optional>

#include "peda/formview/CurveItems.h"
#include "peda/formview/FormCalc.h"

class SplineCalc;

namespace gradingcalc {

using physcalc::Cell;

// ------------------------------------------------------------ sieve rows

// The header of a sieve analysis as the form holds it (single precision).
struct SieveHeader {
  float totalMass = 0.0f;  // KLTYZL
  float fineMass = 0.0f;   // KFXS_XSFTZL, the weighed part of the soil finer than 2 mm
  int finePart = 1;        // KFXS_XSFTZLISPART: 0 all of it was fine-sieved, 1 a part
};

// One sieve row of a specimen (KeFenSXRec).
struct SieveRow {
  double aperture = 0.0;     // KFXS_KJ, mm (0 = the pan)
  Cell retained;             // KFXS_SUMTZL, g
  Cell finerMass;            // KFXS_LTKJTZL, g, 3 decimals
  Cell percentSieved;        // KFXS_LTKJTZLBFS, %, 2 decimals
  Cell percentTotal;         // KFXS_LTKJTZLBFSSUM, %, 2 decimals
};

struct SieveOutcome {
  bool computed = false;  // false: the row keeps its former results
  Cell finerMass, percentSieved, percentTotal;
  QStringList messages;  // lines for the message pane
  // Why the header and the other rows cannot give this row's percentages
  // (one of the kCannot… texts); empty when they can.
  QString cannot;
};

// Pane lines of the sieve calculation.
extern const QString kNo2mmSieve;      // "没有找到2mm细筛对应的筛下土重，无法计算!"
extern const QString kZeroTotalMass;   // the total mass is zero
extern const QString kZeroFineMass;    // the fine-sieved mass is zero
extern const QString kNo2mmPercent;    // the 2 mm sieve has no percentage of the total yet
extern const QString kNegativeMass;    // a retained mass below 0
extern const QString kPercentOutside;  // a percentage finer outside 0 ... 100
// Why a row cannot be computed, in a few words.
extern const QString kCannotNo2mmSieve;    // "没有找到2mm细筛对应的筛下土重"
extern const QString kCannotZeroTotal;     // "试样总质量为0"
extern const QString kCannotZeroFine;      // "细筛分析土重为0"
extern const QString kCannotNo2mmPercent;  // "2mm筛尚无小于该孔径总土质量百分数"

// Computes row `index` of the specimen's rows as stored (the other rows'
// retained masses and the 2 mm row's results are read from them; this row's
// retained mass is its own). Rows at or above 1.99 mm (and, with the whole
// option, every row when no sieve is exactly 2 mm) are referred to the total
// mass; finer rows to the fine-sieved mass and then scaled by the 2 mm
// sieve's percentage of the total. A negative retained mass is told; a
// percentage finer above 100 or below 0 is told and the row's results stay
// empty (no such soil exists). `specimen` ("ZK1-1") names the specimen in
// those lines.
SieveOutcome CalcSieveRow(const SieveHeader& header, const QVector<SieveRow>& rows, int index,
                          const QString& specimen = QString());

// The full calculation: every row with a retained mass, from the coarsest
// aperture to the finest whatever the order of the list, each row seeing the
// results of the coarser ones. Rows are returned in the order given.
struct SieveTableOutcome {
  QVector<SieveRow> rows;
  QStringList messages;
  QStringList cannot;  // per row, in the order given: SieveOutcome::cannot
};
SieveTableOutcome CalcSieveTable(const SieveHeader& header, const QVector<SieveRow>& rows,
                                 const QString& specimen = QString());

// The percentage of the specimen that passed the finest sieve (the pan row's
// mass, aperture 0): of the total mass with the whole option, else scaled by
// the percentage finer than 2 mm (KF_MLT2, or, where that is empty, the 2 mm
// row's percentage of the total). 0 when a divisor is not above 0.001.
float PanPercent(const SieveHeader& header, const Cell& panMass, const Cell& percentFiner2mm);

// ------------------------------------------------------------ curve readings

// The 17 standard sizes (mm) of the classes KL200 ... KL0.
inline constexpr std::array<double, 17> kStandardSizes = {200, 60, 40, 20, 10, 5, 2, 1, 0.5, 0.25, 0.1, 0.075,
                                                          0.05, 0.01, 0.005, 0.002, 0};
// Their summary columns, in the same order.
extern const std::array<const char*, 17> kClassColumns;
// The percent levels of the characteristic diameters and their columns.
inline constexpr std::array<int, 9> kDiameterLevels = {10, 15, 30, 50, 60, 70, 85, 90, 95};
extern const std::array<const char*, 9> kDiameterColumns;

// The curve readings and the soil name are the chart's own (formview/CurveItems.h):
// the page's row and the stored results read the curve the same way.
using curves::CurveReader;
using curves::MeasuredPointsOnCurve;
using curves::SoilName;

// ------------------------------------------------------------ saved sizes

// The settings of the saved sizes (section "PEDA_KF%d").
struct SaveSizeSettings {
  int mode = 0;  // 0 the sieve series, 1 the custom list
  std::array<int, 16> flags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // CheckNew00 ... CheckNew15
};

// One entry of the saved-size list: a size and its percent finer (100 as the
// marker of a size the curve does not reach).
struct SizePercent {
  double size = 0.0;
  double percent = 0.0;
};

// The list of (size, percent finer) pairs the class walk reads. A size read
// on the curve that lies above its coarse end takes the marker 100 (nothing
// is coarser); one beyond its fine end is left out, so that the fraction
// finer than the last size reached stays whole in the class below it instead
// of being taken for the fraction between two sizes. testKind 0
// sieve, 1 hydrometer, 2 pipette; sieveRows the participating sieve rows of
// the specimen with their stored percent of the total, coarsest first (mode 0).
QVector<SizePercent> SavedSizeList(int testKind, const SaveSizeSettings& settings, const QVector<SieveRow>& sieveRows,
                                   const CurveReader& curve);
// The sizes the page lists for the saved-size settings (mode 0: the sieve
// apertures that are standard sizes; mode 1: the flagged coarse sizes; then,
// for hydrometer and pipette, the flagged fine sizes).
QVector<double> ListedSaveSizes(int testKind, const SaveSizeSettings& settings, const QVector<double>& sieveApertures);
// The width of the page's one column of saved sizes: 100 pixels once the
// sizes fill the rows the list shows at once (a scroll bar takes its room),
// else the list's whole inner width.
int SavedSizeColumnWidth(int sizeCount, int rowsShown, int clientWidth);

// ------------------------------------------------------------ classes and results

// The content of each standard class, none where the class is absent.
std::array<std::optional<double>, 17> ClassContents(const QVector<SizePercent>& list);

// The grading summary row of a specimen. Absent values are written as NULL.
struct GradingResults {
  QString method;                                  // KLSYFF
  std::array<std::optional<double>, 17> classes;   // KL200 ... KL0, as written ("%.2f")
  std::array<std::optional<double>, 9> diameters;  // KLD10 ... KLD95, as written ("%.3f")
  std::optional<double> cu, cc;                    // KLBJXS, KLQLXS ("%.2f")
  QString soilName;                                // KLFL (empty = NULL)
  std::optional<double> clay;                      // KLHL ("%.2f")
};

// The apertures (coarsest first) of the participating sieve rows weighed but
// without a percent of the total soil although a coarser row has one: sieves
// not yet computed inside the series. Sieves above the coarsest computed one
// are merely unused, a sieve with neither a retained mass nor a percent is no
// part of the series, and the pan (aperture 0) has no percent of its own.
QVector<double> IncompleteSieveRows(const QVector<SieveRow>& participatingRows);

// Method texts.
extern const QString kMethodSieve;  // "筛分法"
// "筛分+密度计"/"密度计" (kind 1) and "筛分+移液管"/"移液管" (kind 2) by whether the specimen has a sieve header.
QString MethodText(int testKind, bool hasSieveHeader);

// Everything "成果入库" writes into KeFen, from the curve and the saved-size
// list. Cu and Cc come from the unrounded diameters, as the chart shows them.
GradingResults ComputeResults(const QString& method, const CurveReader& curve, const QVector<SizePercent>& savedSizes,
                              float panPercent);

}  // namespace gradingcalc
