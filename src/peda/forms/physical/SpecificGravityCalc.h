#pragma once
// Specific gravity of soil particles by pycnometer: one filling of a bottle
// with dry soil and water at a test temperature. The bottle's mass, the mass
// of bottle and water at that temperature (its calibration) and the specific
// gravity of water at that temperature come from configuration tables.
//   displaced water  m_w = m_bw + m_s - m_bws
//   Gs = m_s / m_w x G_wT, both results two decimals.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "peda/formview/FormCalc.h"

namespace physcalc {

// A row of BiZhongBZPRec.
struct SgRow {
  Cell temperature;      // BZ_BZP_WD
  Cell bottleMass;       // BZ_BZP_ZL
  Cell bottleWater;      // BZ_BZP_PZYT, bottle and water at the temperature
  Cell drySoil;          // BZ_BZP_GT
  Cell bottleWaterSoil;  // BZ_BZP_PZYTGT
  Cell waterSg;          // BZ_BZP_YTBZ, specific gravity of water; empty is used as 1.0
  Cell displaced;        // BZ_BZP_YTZL
  Cell sg;               // BZ_BZP_BZREC
};
// A displaced water typed over the masses (Displaced) is kept and gives the
// specific gravity with the dry mass. A mass cleared (DrySoil, BottleWater,
// BottleWaterSoil) takes the displaced water and the specific gravity with
// it: no result stands on a reading that is gone.
enum class SgColumn { Bottle, Temperature, Displaced, DrySoil, BottleWater, BottleWaterSoil, Other };
SgColumn sgColumn(const QString& field);

// The configuration lookups the row calculation asks for (the form reads the
// tables of the current configuration set; temperatures match within 1e-5).
struct SgLookups {
  std::function<Lookup(const QString& bottle, double* mass)> bottle;
  std::function<Lookup(const QString& bottle, double temperature, double* bottleWater)> calibration;
  std::function<Lookup(double temperature, double* waterSg)> water;
};

// `where` names the row in the messages about its readings ("试样ZK1-1第2条记录的").
RowOutcome<SgRow> recalcSgRow(const SgRow& in, SgColumn edited, const QString& bottleNumber, const SgLookups& lookups,
                              const QString& where = {});
// Displaced water and Gs from the row's masses; both empty (message) when no
// water is displaced or a mass is below zero (the message names it).
void computeSpecificGravity(SgRow& row, QStringList* messages, const QString& where = {});

// The standard's table of the specific gravity of water, 4 to 40 degrees C in
// half degrees (four decimals); the configuration table SHUIBZ ships with it.
const std::vector<std::pair<double, double>>& standardWaterTable();
// The table's value at a temperature it lists; empty otherwise.
Cell standardWaterSpecificGravity(double temperature);

}  // namespace physcalc
