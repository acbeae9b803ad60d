#pragma once
// What the three triaxial forms (UU, CU, CD) compute, without widgets: the
// specimen density before and after the test, the dimensions of a stage at the
// start of shearing, the quantities of one shear reading (strain, deviator and
// principal stresses, the CU effective stresses, the CD ratio and volumetric
// strain), the CD volume after the test and the moisture weighings. The record
// pages read their cells into these types, call these functions and write the
// results back; the calculate button runs the same functions over every row.
//
// Units as the record tables hold them: lengths and diameters cm, areas cm2,
// volumes cm3, deformation and ring readings 0.01 mm, ring coefficient
// N/0.01 mm, stresses kPa, strains %. A reading counts as given when it is
// above 1e-6; an empty or non-numeric cell reads as 0.

#include <QString>
#include <QStringList>
#include <vector>

#include "peda/formview/FormCalc.h"

namespace triaxcalc {

using physcalc::Cell;

// Readings, dimensions and coefficients count as given above this.
constexpr double kPresent = 1e-6;
// Two confining pressures are the same stage when closer than this.
constexpr double kSamePressure = 1e-6;

inline bool present(double v) { return v > kPresent; }
inline bool samePressure(double a, double b) { return a - b < kSamePressure && b - a < kSamePressure; }
// A confining pressure as the messages name it: "100", "50.5".
QString messagePressure(double kPa);

enum class Method { UU, CU, CD };

// Mean diameter of a specimen measured at top, middle and bottom: the middle
// counts twice.
double meanDiameter(double top, double middle, double bottom);

// Density before the test from the three diameters, the height and the mass;
// empty unless all five are given.
Cell densityBefore(double top, double middle, double bottom, double height, double mass);
// Density after the test (CD) from the mass and the volume; empty unless both are given.
Cell densityAfter(double mass, double volume);

// A row of the before-test density table (SanZouMiDu) of the specimen and method.
struct DensityRow {
  double pressure = 0, top = 0, middle = 0, bottom = 0, height = 0;
  bool operator==(const DensityRow&) const = default;
};
// A row of the consolidation table (SanZouGjps) of the specimen and method.
struct ConsolidationRow {
  double pressure = 0, drained = 0, settlement = 0;
  bool operator==(const ConsolidationRow&) const = default;
};

// The dimensions of one stage at the start of shearing. The initial ones come
// from the first density row of the stage's pressure; the consolidated ones
// (CU, CD) also from the first consolidation row of that pressure. A value
// that cannot be formed is 0.
struct StageDimensions {
  double h0 = 0, a0 = 0, v0 = 0;  // initial height, area and volume
  double hs = 0;                  // height after consolidation from the settlement
  double hv = 0;                  // height after consolidation from the drained volume
  double ac = 0;                  // area after consolidation
  QString message;                // why consolidated dimensions are missing, when it is worth saying
  bool densityRow = false;        // the density table has a row of the stage's pressure
  bool consolidationRow = false;  // the consolidation table has a row of the stage's pressure
};
// The stage lookup: `density` and `consolidation` are the specimen's rows of
// the method in table order. Without a density row at all nothing is looked
// up; a drained volume at or above the initial volume gives no consolidated
// height or area from the volume (the message says so).
StageDimensions stageDimensions(const std::vector<DensityRow>& density, const std::vector<ConsolidationRow>& consolidation,
                                double pressure);

// Readings of one shear row (SanZouNgjNpsJq / SanZouGjNpsJq / SanZouGjPsJq).
struct ShearInput {
  double sigma3 = 0;     // SZ_JQ_WY
  double deformation = 0;  // SZ_JQ_ZXBX, 0.01 mm
  double ring = 0;       // SZ_JQ_GHDS, 0.01 mm
  double pore = 0;       // SZ_JQ_KXSYL (CU)
  double drained = 0;    // SZ_JQ_JQPSL (CD)
};
// What becomes of a row's deviator and major principal stress when its ring
// reading or the ring coefficient is missing: a cell edit clears them (the
// row as typed), the calculate button keeps them as stored (a deviator typed
// or read off another instrument stands, and so does one computed before the
// apparatus lost its coefficient) and goes on with the stored major stress
// (`storedMajor`, the row's SZ_JQ_DYL).
enum class Unformed { Clear, Keep };
// Results of a shear row; an empty result is a cell to clear. Only the
// method's columns are meaningful (UU: the first three; CU: all but
// volumetricStrain; CD: the first three, ratio and volumetricStrain).
struct ShearOutput {
  Cell strain;            // SZ_JQ_ZXYB, %
  Cell deviator;          // SZ_JQ_YLC, kPa
  Cell major;             // SZ_JQ_DYL, kPa
  Cell effectiveMinor;    // SZ_JQ_YXXYL (CU)
  Cell effectiveMajor;    // SZ_JQ_YXDYL (CU)
  Cell ratio;             // SZ_JQ_YLB: CU effective, CD total
  Cell halfDifference;    // SZ_JQ_YXYLC (CU)
  Cell halfSum;           // SZ_JQ_YXYLH (CU)
  Cell volumetricStrain;  // SZ_JQ_TYB (CD), %
  // Unformed::Keep: the deviator and major stress (CD also the ratio and the
  // volumetric strain) keep what is stored; their cells above mean nothing.
  bool stressKept = false;
  QStringList messages;   // why a result could not be formed from given readings
};
// One shear reading. The height for the strain (and the CD corrected area) is
// the consolidated height from the drained volume when known, else the one
// from the settlement (UU: the initial height). Every result whose condition
// fails is empty, never kept from an earlier computation, but for the
// stresses `unformed` keeps (above); when readings were given, a message says
// which table or value is missing.
ShearOutput computeShearRow(Method method, const ShearInput& in, double ringCoefficient, const StageDimensions& dims,
                            Unformed unformed = Unformed::Clear, const Cell& storedMajor = std::nullopt);

// A deviator (or a major principal stress, `typedMajor`) typed over a shear
// row's: the other follows (major = deviator + confining pressure), and from
// the major stress the CU effective stresses (with the pore pressure `pore`)
// and the CD stress ratio, as computed ones would. Only those cells are
// meaningful; an empty typed value empties them all.
ShearOutput stressesFromTyped(Method method, double sigma3, double pore, const Cell& typed, bool typedMajor);

// The largest positive volume drained during shear at the stage `pressure`
// among (pressure, drained volume) pairs of the specimen's CD readings; 0 when none.
struct DrainageReading {
  double pressure = 0, drained = 0;
};
double maxShearDrainage(const std::vector<DrainageReading>& readings, double pressure);

// CD volume and density after the test (SanZouMiDu1) of a row with mass `mass`
// and the volume typed so far. A row without a mass, or with a volume typed,
// is left alone (`changed` false). Otherwise the volume is the consolidated
// volume (height from the settlement, else from the drained volume, times the
// consolidated area) less the largest drainage during shear; a volume that is
// not positive gives neither volume nor density, with a message.
struct AfterTestOutcome {
  bool changed = false;
  Cell volume;
  Cell density;
  QString message;
};
AfterTestOutcome afterTestVolume(double mass, double volume, const StageDimensions& dims, double maxDrainage);

// Moisture weighings of a SanZouHsl row: tin mass, tin with wet and with dry
// soil, wet and dry soil, moisture content. Results round to 2 decimals halves
// to even; a result not above 1e-6 is empty.
struct MoistureRow {
  Cell tare, wetWithTin, dryWithTin, wet, dry, moisture;
};
enum class MoistureColumn { Tin, Tare, WetWithTin, DryWithTin, Wet, Dry, Other };
struct TinLookup {
  physcalc::Lookup status = physcalc::Lookup::Missing;
  Cell mass;  // LV_HEZHONG when found (may be empty)
};
struct MoistureOutcome {
  MoistureRow row;
  // Why the row stops (the tin table cannot be read, a tin number typed that
  // it lacks): a line for the message pane, never a box amid the typing.
  QString refusal;
  bool stopped = false;  // the row was left unchanged
};
// The row after an edit of `edited`. A known tin number sets the tin mass; an
// edit of a mass with the tin derives the soil masses, of a soil mass the
// masses with the tin, of the tin number both ways; other edits only take the
// tin mass. `tin` empty: nothing is looked up.
MoistureOutcome computeMoisture(const MoistureRow& in, MoistureColumn edited, const QString& tin, const TinLookup& lookup);

// "%.2f" of a result, or the empty text of a cleared one.
QString resultText(const Cell& c);

}  // namespace triaxcalc
