#pragma once
// What the rock uniaxial compressive strength test computes, free of widgets:
// the section area of a specimen from its diameter, the strength from the
// failure load, the average and parallel difference of a group of
// determinations (one specimen, bedding state and moisture state), the
// summary column of a moisture state and the softening coefficient.
// Diameters in mm, loads in kN, areas in mm², strengths in MPa.

#include <QString>
#include <QVector>
#include <optional>

namespace rockcalc {

// d · 0.7853975 · d to three places (the laboratory's constant, not π/4 in full).
std::optional<double> sectionArea(const QString& diameter);
// Load · 1000 / area to three places, both taken in single precision; none
// without both texts or for an area not above 0.00001.
std::optional<double> strength(const QString& load, const QString& area);

struct Determination {
  bool participates = true;
  std::optional<double> strength;
};
struct GroupResult {
  std::optional<double> average;  // three places; none without a participating strength above 0.00001
  std::optional<double> range;    // largest minus smallest participating strength, three places
};
GroupResult groupResult(const QVector<Determination>& rows);

// The summary column of a moisture state text ("天然" ZRKYQD, "饱和"
// BHKYQD, "烘干" GZKYQD, "冻融" DRKYQD); empty for any other text.
QString summaryColumn(const QString& moistureState);
// Saturated / oven-dried strength to two places; none when either is missing
// or not above 0.00001.
std::optional<double> softeningCoefficient(std::optional<double> saturated, std::optional<double> dry);

}  // namespace rockcalc
