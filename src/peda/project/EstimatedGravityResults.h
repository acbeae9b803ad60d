#pragma once
// The specific gravity the quick entry estimated from the plasticity index,
// as a stored result: while the specimen's specific gravity is the estimate
// (BiZhong.BZ_BZGJ holds it as estimated), it follows the plasticity index
// wherever the limits are stored, on the empirical ranges it was estimated
// with (BZ_BZGJB), not on the table as it stands later; it goes while the
// index is missing or falls in no range, and comes back with it. A specific
// gravity typed over the estimate, or given by the specimen's
// determinations, stands: the mark is dropped.

#include "peda/formview/StoredResults.h"

namespace quickentry {

// The rule's name as the message pane says it.
extern const QString kEstimatedGravityRule;
storedresults::Rule EstimatedGravityRule();
void RegisterQuickEntryResults();

}  // namespace quickentry
