#pragma once
// What the consolidation test computes without a window: the names of the
// result columns of the summary row (one table of pressure intervals and
// pressures that the schema, the results store and the summary grid share),
// the initial void ratio, the consolidometer's own deformation interpolated
// from its calibration rows, the compressed height and void ratio of a load
// step (also by the quick method), the rows of the moisture and the density
// determinations, and their midrange averages. The consolidation form and its
// pages read grid cells into these types and write the results back.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "peda/formview/FormCalc.h"

namespace gjcalc {

using physcalc::Cell;

// ---- Result columns of GuJie.

// A fixed pressure interval of the compression results, kPa. The check
// group says how the interval takes part in the range checks of the store.
struct Interval {
  int p1 = 0;
  int p2 = 0;
  int group = 0;
  bool shifted = false;  // also computed shifted by P0 (the first 13)
};
// The 19 intervals, in the order the results are written.
const std::vector<Interval>& fixedIntervals();
// The 13 increments d of the intervals from P0 to P0 + d, kPa.
const std::vector<int>& fromP0Increments();
// A pressure in a column name: hundreds of kPa, 50 kPa as "05" (100 → "1").
QString pressureCode(int kPa);

QString avColumn(const Interval& i, bool shifted);  // GJ_AV1_2, GJ_AV1_2P0
QString esColumn(const Interval& i, bool shifted);  // GJ_ES1_2, GJ_ES1_2P0
QString voidRatioColumn(int p2);                    // GJ_E2P0 (void ratio at P0 + p2); p2 = 0: GJ_EP0
QString avFromP0Column(int d);                      // GJ_AVP0_2P0
QString esFromP0Column(int d);                      // GJ_ESP0_2P0

// A load-step pressure that has a coefficient-of-consolidation column.
struct CvPressure {
  double kPa;
  const char* code;  // GJ_T90CV<code>, GJ_T50CV<code>
};
const std::vector<CvPressure>& cvPressures();
// method 90: square-root-of-time (GJ_T90CV…), 50: logarithm-of-time (GJ_T50CV…).
QString cvColumn(int method, const CvPressure& p);

// A generated numeric result column with the decimals it is written with.
struct ResultColumn {
  QString name;
  int decimals;
};
// Every generated result column in the order the store writes them: GJ_EP0,
// the 19 intervals (plain av and Es, shifted av and Es, e at P0 + p2), the 13
// intervals from P0 (av, Es), then the coefficients of consolidation (t90, t50).
std::vector<ResultColumn> resultColumns();

// ---- Messages of the form and its pages (the pane lines and boxes they show).
namespace msg {
extern const QString kNoMoisture;         // 先输入试验前含水量,才可以自动计算孔隙比!
extern const QString kNoDensity;          // 先输入试样密度,才可以自动计算孔隙比!
extern const QString kNoGravity;          // 先输入土粒比重,才可以自动计算孔隙比!
extern const QString kNoHeight;           // 请输入试样高度！
extern const QString kNoInstrumentRow;    // 先输入固结仪,才可以自动计算压缩后试样高!
extern const QString kNoInstrumentAll;    // 先输入固结仪,才可以计算压缩后试样高!
extern const QString kNoCalibration;      // 固结仪校正变形表中没有这个型号的固结仪!
extern const QString kOutOfCalibration;   // 压力%1超出固结仪器变形校正值表%2-%3的范围.\n请查证!
extern const QString kQuickLastTwo;       // 最后一级压力必须有两条记录才能计算!
extern const QString kQuickZeroDivisor;   // the first reading at the last pressure equals the instrument's deformation
}  // namespace msg

// ---- Initial void ratio.

// e0 = (1 + 0.01 w) Gs / rho - 1 in single precision, as written with three
// decimals. Refused (empty, with the pane line in *message) when w, rho or
// Gs is missing (|x| < 0.001), tested in that order.
Cell initialVoidRatio(double w, double rho, double gs, QString* message = nullptr);

// ---- The consolidometer's own deformation.

struct CalibrationPoint {
  float pressure;     // kPa
  double deformation; // mm
};
enum class DeformationStatus { Ok, NoRows, OutOfRange };
struct Deformation {
  DeformationStatus status = DeformationStatus::NoRows;
  double value = 0.0;  // when Ok
  QString message;     // the box text when not Ok
};
// Interpolates linearly in pressure between the calibration points (ascending
// pressure). A pressure within 1e-5 below the first point takes the first
// deformation; up to 1e-5 above the last still interpolates on the last
// interval; further outside is refused with the range message.
Deformation deformationAt(const std::vector<CalibrationPoint>& points, float p);

// ---- Load steps.

// One load step as the grid holds it.
struct StepRow {
  Cell pressure;    // GJ_JYYL, kPa
  Cell reading;     // GJ_SYZBXL, total deformation, mm
  Cell height;      // GJ_YSHSYGG, mm
  Cell voidRatio;   // GJ_SYKXB
};

// Height and void ratio after a step: h = H0 - k (S - d) and
// e = e0 - (1 + e0) k (S - d) / H0 in single precision, each rounded to 3
// decimals half to even; the void ratio only when H0 > 0.01 (else the row's
// own value stays). k is 1 but for the quick method's scaled rows.
void computeStep(StepRow& row, double h0, double e0, double d, double k = 1.0);

// The instrument deformation of a step pressure; empty when it cannot be had
// (the step is then computed without correction).
using DeformationLookup = std::function<std::optional<double>(double pressure)>;

// Correction factor of the quick method from the last two rows, which must
// both be at the last pressure: K = (S_L - d_L) / (S_P - d_P).
enum class QuickStatus { Ok, TooFewRows, UnequalLastPressures, ReadingNotPositive, ZeroDivisor };
struct QuickFactor {
  QuickStatus status = QuickStatus::TooFewRows;
  double k = 0.0;
};
QuickFactor quickFactor(const std::vector<StepRow>& rows, const DeformationLookup& deformation);

// Every row recomputed. The quick method scales all rows but the last by K;
// a refusal of K computes nothing (its pane line, if any, in *message). A
// row without pressure or reading is left as it is. False when nothing was
// computed (no height, no instrument, quick method refused).
struct RecalcInput {
  double h0 = 0.0;
  double e0 = 0.0;
  bool quick = false;
  QString instrument;
};
bool recalcSteps(std::vector<StepRow>& rows, const RecalcInput& in, const DeformationLookup& deformation,
                 QString* message = nullptr);

// Which formula made the heights and void ratios the rows hold: each
// computed row is compared, to the three decimals they are written with,
// with what the standard formula and the quick method give for the same
// readings, H0, e0 and instrument. Rows without a computed value do not
// count; when both formulas give the same numbers (K = 1) the method shown
// (`in.quick`) is named.
enum class StepFormula {
  None,      // no row holds a computed value
  Standard,  // every computed row as the standard formula gives it
  Quick,     // every computed row scaled by the quick method's K
  Neither,   // rows that neither formula gives for the present inputs
};
struct FormulaCheck {
  StepFormula formula = StepFormula::None;
  QuickFactor quick;  // the quick method's factor for the present rows
};
FormulaCheck formulaOfRows(const std::vector<StepRow>& rows, const RecalcInput& in, const DeformationLookup& deformation);
// The line the load-step page shows over its grid.
QString formulaText(const FormulaCheck& check, bool quickShown);

// A load step whose dial reading falls below the one of the step before it
// although its pressure is not lower: a specimen does not swell back under a
// growing load, so the reading is probably mistyped. Steps are compared in
// the grid's order; a step without pressure or reading is passed over, and
// an unloading step (lower pressure) may read less.
struct FallingReading {
  int row = 0;  // index into the rows
  double pressure = 0.0, reading = 0.0;
  double previousPressure = 0.0, previousReading = 0.0;
};
std::vector<FallingReading> fallingReadings(const std::vector<StepRow>& rows);
// "量表读数0.85mm小于上一级(100kPa)的0.9mm:压力增大,读数却减小,请检查!"
QString fallingReadingText(const FallingReading& f);

// ---- Moisture and density determinations.

// A moisture determination of GuJieHSLRec.
struct MoistureRow {
  Cell tare;           // HSL_HG_HZ
  Cell tinWet;         // HSL_HG_HZST
  Cell tinDry;         // HSL_HG_HZGT
  Cell wet;            // HSL_HG_ST
  Cell dry;            // HSL_HG_GT
  Cell moisture;       // HSL_HG_HSLREC, %
};
enum class MoistureColumn { Tin, Tare, TinWet, TinDry, Wet, Dry, Other };
MoistureColumn moistureColumn(const QString& field);
// The row after an edit of `edited`. A tin mass that was looked up (the
// edited cell being the tin number) replaces the row's; the masses follow
// from each other through the tare (when above 1e-5), not rounded (the grid
// shows them with the field's decimals); the moisture (wet - dry) x 100 / dry, one decimal, when the
// dry mass is above 0.0001 (else the cell keeps its value).
MoistureRow recalcMoisture(const MoistureRow& in, MoistureColumn edited, std::optional<double> lookedUpTare);

// A ring-density determination of GuJieMDRec.
struct DensityRow {
  Cell ringMass;   // MD_HD_HDZL
  Cell volume;     // MD_HD_SYTJ
  Cell ringWet;    // MD_HD_HSTZ
  Cell wet;        // MD_HD_STZ
  Cell density;    // MD_HD_SMD, g/cm3
};
enum class DensityColumn { Ring, RingMass, Volume, RingWet, Wet, Other };
DensityColumn densityColumn(const QString& field);
struct RingLookup {
  double mass = 0.0;
  double volume = 0.0;
};
// The row after an edit of `edited`; a ring found in the ring table replaces
// mass and volume (two decimals); the wet soil mass and ring plus wet soil
// follow from each other (three decimals); the density from wet soil and
// volume (three decimals) when both are above 1e-5.
DensityRow recalcDensity(const DensityRow& in, DensityColumn edited, const std::optional<RingLookup>& ring);

// Half the sum of the smallest and the largest participating value; empty
// when no participating determination has a value.
Cell midrange(const std::vector<physcalc::Determination>& rows);

}  // namespace gjcalc
