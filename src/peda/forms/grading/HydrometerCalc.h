#pragma once
// What a hydrometer reading of the particle-size analysis computes, without
// widgets: the lookups in the calibration tables (temperature correction,
// viscosity and specific gravity of water, the grain specific-gravity
// correction), the corrected reading, the effective settling depth, the
// Stokes diameter and the percentages finer. The readings page gathers the
// row's cells, the form's header and the configuration tables, calls
// SettleReading and writes the cells back; the stored readings are worked
// out the same way from the stored header (ParticleSizeResults.h).

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "peda/formview/FormCalc.h"

namespace hydrometercalc {

using physcalc::Cell;

// A lookup table in ascending order of its keys (held in single precision).
struct Table {
  QVector<float> keys;
  QVector<double> values;
  bool singleValues = true;  // results in single precision (the water's specific gravity is double)
};
enum class Lookup { Found, Outside, Empty };
// The value at t: a key within 1e-5 gives its value, between two keys the
// straight line between them; beyond the first or last key (or an empty
// table) gives no value.
Lookup TableLookup(const Table& table, double t, double* value);

// 1 for "甲" (grams of soil per litre), 2 for "乙" (specific gravity), 0 for anything else.
int HydrometerType(const QString& kind);

// The grain specific-gravity correction of the header at Gs; Gs not above 0.3
// counts as no specific gravity (correction 0, a pane line).
struct GsCorrection {
  bool ok = false;
  float correction = 0.0f;
  QString message;  // pane line
};
GsCorrection LookupGsCorrection(float gs, const Table& table);

// What the form's header gives the row calculation.
struct Header {
  QString hydrometer;       // KFMDJ_MDJBH
  float gs = 0.0f;          // grain specific gravity
  float gsCorrection = 0.0f;  // C
  float dispersant = 0.0f;    // C_D
  bool coarse = true;       // the soil taken includes grains above 0.075 mm: the < 2 mm pair applies
  float percent0075 = 0.0f, mass0075 = 0.0f, percent2 = 0.0f, mass2 = 0.0f;
};

// The configuration the row needs, read by the caller.
struct Tables {
  bool hydrometerFound = false;  // MDJ has the header's hydrometer
  int type = 0;                  // HydrometerType of its MDJ_ZL
  Table temperature;             // WDJZZ: temperature -> correction of the type
  bool calibrated = false;       // MDJ_JZXS has the hydrometer
  float la = 0.0f, lb = 0.0f;    // L = lb × R + la
  Table viscosity;               // SNZXS: temperature -> η (10⁻⁶ kPa·s)
  Table water;                   // SHUIBZ: temperature -> G_w
};

// The cells of one reading as the grid holds them (empty texts = empty cells).
struct Reading {
  QString time;         // KFMDJ_XCSJ, minutes
  QString temperature;  // KFMDJ_XYWD, °C
  QString reading;      // KFMDJ_MDJDS
  QString meniscus;     // KFMDJ_WYMJZZ
};

// The cells the calculation writes; an unset optional leaves the cell as it was.
struct ReadingOutcome {
  bool ok = false;
  std::optional<Cell> tempCorrection;  // KFMDJ_WDJZZ, 2 decimals (甲) or 5 (乙)
  std::optional<Cell> depth;           // KFMDJ_TLLJ, 2 decimals
  std::optional<Cell> diameter;        // KFMDJ_TLZJ, 4 decimals (empty when L <= 0)
  std::optional<Cell> percentTest;     // KFMDJ_LTKJTZLBFS, 2 decimals
  std::optional<Cell> percentTotal;    // KFMDJ_LTKJTZLBFSSUM, 2 decimals
  QStringList messages;                // pane lines
  QStringList boxes;                   // message boxes
};

// The corrected reading X0, the corrections added in this order: type 1
// C × (R + m_T + n − C_D), type 2 C × ((R − 1) + m_T + n − C_D) × 998.232.
double CorrectedReading(int type, double reading, double tempCorrection, double meniscus, double dispersant,
                        double gsCorrection);
// Stokes' law in its evaluation order (single-precision factors); none for a
// negative depth, a time of 0 or Gs equal to the water's (no settling).
std::optional<float> StokesDiameter(float viscosity, double waterGs, float gs, float depth, double minutes);

ReadingOutcome RecalcReading(const Reading& row, const Header& header, const Tables& tables);

// The row's cells once its stored readings are taken as they stand: what
// RecalcReading gives, and emptied every cell it reaches only through a
// reading the row lacks (in its order: the temperature, the hydrometer
// reading, the settling time, the meniscus correction), so that a cleared
// reading takes what rests on it off the row and the curve. An effective
// depth without a diameter takes the percentages off with the point. The
// cells a lookup, the hydrometer or Gs stopped short of stay unset.
ReadingOutcome SettleReading(const Reading& row, const Header& header, const Tables& tables);

}  // namespace hydrometercalc
