#pragma once
// Moisture content by oven drying: one determination from the tin's mass and
// the masses of wet and dry soil (w = (m_wet - m_dry) / m_dry x 100, two
// decimals; masses three decimals), and the moisture content of the
// fine-grained fraction of a soil with coarse particles.

#include "peda/formview/FormCalc.h"

namespace physcalc {

// A row of HanShuiLvHGRec: tare HSL_HG_HZ, tin and wet soil HSL_HG_HZST, tin
// and dry soil HSL_HG_HZGT, wet soil HSL_HG_ST, dry soil HSL_HG_GT, moisture
// HSL_HG_HSLREC (ContainerRow's before = wet, after = dry).
using MoistureRow = ContainerRow;

// The column of HanShuiLvHGRec a field name stands for.
ContainerColumn moistureColumn(const QString& field);
RowOutcome<MoistureRow> recalcMoistureRow(const MoistureRow& in, ContainerColumn edited, const QString& tinNumber,
                                          const ContainerLookup& tin);
// (wet - dry) / dry x 100 rounded to two decimals; empty (message) when the dry mass is not above zero.
Cell moistureContent(double wet, double dry, QString* message = nullptr);

// Moisture content of the fraction finer than 0.5 mm: w the whole specimen's,
// P the percent of particles coarser than 0.5 mm, wa the water those hold:
// (w - 0.01 P wa) / (1 - 0.01 P), two decimals. Empty when an input is empty,
// and empty with a message when the specimen has (almost) no fine fraction.
Cell fineFractionMoisture(const Cell& w, const Cell& p, const Cell& wa, QString* message = nullptr);

}  // namespace physcalc
