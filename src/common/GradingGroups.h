#pragma once
// The grain-size groups the results summary shows, each a fixed size range,
// formed from a specimen's stored fractions (KL800 … KL0). A stored fraction
// runs from the size in its column's name up to the next larger size the
// specimen has a fraction for (KL0: below the smallest one), so the ranges
// the fractions cover depend on the sieves and readings of the specimen's
// tests: a sieve-only specimen stores everything finer than 0.075 mm in KL0,
// and its 0.25 to 0.075 mm fraction in KL_075 when it has no 0.1 mm sieve.
// A group is the sum of the fractions that lie inside its range. A fraction
// with a content that reaches across a bound of the group cannot be split:
// the group stays empty, and so does every group of a specimen without
// fractions. The summary builder writes the groups; no widgets.

#include <QString>
#include <array>
#include <optional>

namespace summary {

// The stored fractions in the order of GradingColumns(): KL800 … KL0.
using GradingFractions = std::array<std::optional<double>, 19>;

struct GradingGroup {
  const char* column;   // summary column
  const char* caption;  // its heading
  double lower;         // mm
  double upper;         // mm; 0 = no upper bound
};
inline constexpr int kGradingGroupCount = 10;
const std::array<GradingGroup, kGradingGroupCount>& GradingGroups();

// The content (%) of each group, "%.2f" as written; empty where the
// fractions do not bound the group. `allFinerThan` is the first size (mm) of
// a fine-fraction test (hydrometer, pipette) that found all the soil finer
// than it, when the fractions come from such a test alone: nothing lies
// above that size (the coarser groups hold 0), and the coarsest stored
// fraction reaches up to it instead of beyond every size.
std::array<std::optional<double>, kGradingGroupCount> GroupContents(const GradingFractions& fractions,
                                                                    std::optional<double> allFinerThan = std::nullopt);

}  // namespace summary
