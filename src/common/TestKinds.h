#pragma once
// The kinds of the main program's generic table form, by name. Kinds 3 to 21
// (without 14, 15 and 18) are the test kinds: each names the summary table of
// one laboratory test, the form that shows it and the specimen flags that
// put a specimen in it. The numbers are those of the form registry and of the
// flag table (specimen::FlagInfo::testKind): never renumber them.

namespace gridkind {

enum Kind {
  Staff = 0, PriceBase = 1, Specimens = 2, Moisture = 3, Density = 4, SpecificGravity = 5, Limits = 6, RelativeDensity = 7,
  Compaction = 8, Unconfined = 9, DirectShear = 10, Triaxial = 11, Consolidation = 12, ParticleSize = 13, ResultsSummary = 14,
  Fees = 15, Collapse = 16, Organic = 17, Expansive = 19, Permeability = 20, RockStrength = 21,
};

}  // namespace gridkind
