#pragma once
// The kinds of the main program's generic table form, by name. Kinds 3 to 21
// (without 14, 15 and 18) are the test kinds: each names the summary table of
// one laboratory test, the form that shows it and the specimen flags that
// put a specimen in it. The numbers are those of the form registry and of the
// flag table (specimen::FlagInfo::testKind): never renumber them.

#include <span>

namespace gridkind {

enum Kind {
  Staff = 0,
  PriceBase = 1,
  Specimens = 2,
  Moisture = 3,
  Density = 4,
  SpecificGravity = 5,
  Limits = 6,
  RelativeDensity = 7,
  Compaction = 8,
  Unconfined = 9,
  DirectShear = 10,
  Triaxial = 11,
  Consolidation = 12,
  ParticleSize = 13,
  ResultsSummary = 14,
  Fees = 15,
  Collapse = 16,
  Organic = 17,
  Expansive = 19,
  Permeability = 20,
  RockStrength = 21,
};

// The last kind above. The checks of the test catalogue loop to it: a new
// kind moves it, and every table keyed by kind is then checked for it.
constexpr Kind kLastKind = RockStrength;

// A yes/no rule of the table form with one row per kind, so that a new kind
// is decided in the rule's table rather than by a default.
struct KindRule {
  Kind kind;
  bool value;
};
// The rule's value for `kind`; false, with *known false, when the table has no row of it.
inline bool RuleOf(std::span<const KindRule> rules, int kind, bool* known = nullptr) {
  for (const KindRule& r : rules)
    if (r.kind == kind) {
      if (known) *known = true;
      return r.value;
    }
  if (known) *known = false;
  return false;
}

}  // namespace gridkind
