#include "common/GradingGroups.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/text/Numbers.h"

namespace summary {

namespace {

// The lower bound (mm) of each stored fraction, KL800 … KL0.
constexpr std::array<double, 19> kGgFractionSizes = {800, 400, 200, 60, 40, 20, 10, 5, 2, 1, 0.5, 0.25, 0.1, 0.075, 0.05,
                                                     0.01, 0.005, 0.002, 0};
constexpr double kGgInfinite = std::numeric_limits<double>::infinity();
// Sizes are compared with this margin; a content below it counts as none.
constexpr double kGgSizeMargin = 1e-9;
constexpr double kGgNoContent = 0.005;

struct GgRange {
  double lower, upper;
  std::optional<double> content;  // empty: a stretch of sizes no fraction covers
};

}  // namespace

const std::array<GradingGroup, kGradingGroupCount>& GradingGroups() {
  static const std::array<GradingGroup, kGradingGroupCount> groups = {{
      {"KLZ60", ">60mm(%)", 60, 0},
      {"KLZ20", "20~60mm(%)", 20, 60},
      {"KLZ5", "5~20mm(%)", 5, 20},
      {"KLZ2", "2~5mm(%)", 2, 5},
      {"KLZ_5", "0.5~2mm(%)", 0.5, 2},
      {"KLZ_25", "0.25~0.5mm(%)", 0.25, 0.5},
      {"KLZ_075", "0.075~0.25mm(%)", 0.075, 0.25},
      {"KLZ_005", "0.005~0.075mm(%)", 0.005, 0.075},
      {"KLZ0", "<0.005mm(%)", 0, 0.005},
      {"KLZXL", "<0.075mm(%)", 0, 0.075},
  }};
  return groups;
}

std::array<std::optional<double>, kGradingGroupCount> GroupContents(const GradingFractions& fractions,
                                                                    std::optional<double> allFinerThan) {
  std::array<std::optional<double>, kGradingGroupCount> out;
  // The ranges the stored fractions cover, coarsest first.
  std::vector<GgRange> ranges;
  double upper = kGgInfinite;
  if (allFinerThan && *allFinerThan > 0.0 && std::isfinite(*allFinerThan)) {
    // Nothing above the test's first size. A stored fraction at or above it
    // must then be empty; one with content contradicts the test, which then
    // bounds nothing.
    bool consistent = true;
    for (size_t i = 0; i < fractions.size(); ++i)
      if (fractions[i] && kGgFractionSizes[i] >= *allFinerThan - kGgSizeMargin && std::fabs(*fractions[i]) >= kGgNoContent)
        consistent = false;
    if (consistent) {
      ranges.push_back({*allFinerThan, kGgInfinite, 0.0});
      upper = *allFinerThan;
    }
  }
  const bool bounded = !ranges.empty();
  for (size_t i = 0; i < fractions.size(); ++i) {
    const std::optional<double>& f = fractions[i];
    if (!f || !std::isfinite(*f)) continue;
    if (bounded && kGgFractionSizes[i] >= upper - kGgSizeMargin) continue;  // an empty fraction above the bound
    ranges.push_back({kGgFractionSizes[i], upper, *f});
    upper = kGgFractionSizes[i];
  }
  if (ranges.size() == (bounded ? 1u : 0u)) return out;
  // Without KL0 nothing tells what lies below the smallest size.
  if (upper > 0.0) ranges.push_back({0.0, upper, std::nullopt});

  const auto& groups = GradingGroups();
  for (size_t g = 0; g < groups.size(); ++g) {
    const double lo = groups[g].lower;
    const double hi = groups[g].upper > 0.0 ? groups[g].upper : kGgInfinite;
    double sum = 0.0;
    bool known = true;
    for (const GgRange& r : ranges) {
      const bool inside = r.lower >= lo - kGgSizeMargin && r.upper <= hi + kGgSizeMargin;
      const bool apart = r.upper <= lo + kGgSizeMargin || r.lower >= hi - kGgSizeMargin;
      if (apart) continue;
      if (!r.content) {
        known = false;
        break;
      }
      if (inside) {
        sum += *r.content;
      } else if (std::fabs(*r.content) >= kGgNoContent) {
        // A fraction across the group's bound with something in it cannot be split.
        known = false;
        break;
      }
    }
    if (known) out[g] = text::formatFixed(sum, 2).toDouble();
  }
  return out;
}

}  // namespace summary
