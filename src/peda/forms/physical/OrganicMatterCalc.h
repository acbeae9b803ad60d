#pragma once
// Organic matter content, two methods.
//  - Potassium dichromate titration: the ferrous sulphate used by a blank
//    titration (V0) and by the specimen's (V), its concentration c (mol/L),
//    the soil mass m (g) and the oxidation correction coefficient K:
//      O_m = K c (V0 - V) x 0.003 x 1.724 / m x 100  (percent, two decimals).
//  - Ignition: the loss of mass of the soil on ignition in a crucible, in
//    percent of the soil before ignition; masses and content two decimals.

#include "peda/formview/FormCalc.h"

namespace physcalc {

// ---- Dichromate titration (YouJiZhiHXRec).
struct DichromateRow {
  Cell mass;          // YJZ_HX_TYZL
  Cell concentration; // YJZ_HX_LSYTND
  Cell blankBefore;   // YJZ_HX_KBDDQ
  Cell blankAfter;    // YJZ_HX_KBDDH
  Cell blankVolume;   // YJZ_HX_KBDDL, V0
  Cell sampleBefore;  // YJZ_HX_SYDDQ
  Cell sampleAfter;   // YJZ_HX_SYDDH
  Cell sampleVolume;  // YJZ_HX_SYDDL, V
  Cell content;       // YJZ_HX_YJZHL
};
enum class DichromateColumn { Concentration, BlankReading, SampleReading, Other };
DichromateColumn dichromateColumn(const QString& field);

// `coefficient` is the text of the correction coefficient (empty: no content is computed).
RowOutcome<DichromateRow> recalcDichromateRow(const DichromateRow& in, DichromateColumn edited, const QString& coefficient);
// A coefficient text the form accepts: not empty, digits and points only.
bool isCoefficientText(const QString& text);

// ---- Ignition (YouJiZhiZSRec): crucible GANGUO, crucible and soil before
// (YJZ_ZS_GGST) and after ignition (YJZ_ZS_GGGT), soil before (YJZ_ZS_ST)
// and after (YJZ_ZS_GT), content YJZ_ZS_YJZHL.
using IgnitionRow = ContainerRow;
ContainerColumn ignitionColumn(const QString& field);
RowOutcome<IgnitionRow> recalcIgnitionRow(const IgnitionRow& in, ContainerColumn edited, const QString& crucible,
                                          const ContainerLookup& lookup);
// (before - after) / before x 100, two decimals; empty (message) when the soil mass is not above zero.
Cell ignitionLoss(double before, double after, QString* message = nullptr);

}  // namespace physcalc
