-- Project database: a specific gravity the quick entry estimated from the
-- plasticity index (BiZhong.BZ_BZV) keeps beside it the value as estimated
-- (BZ_BZGJ) and the empirical table's ranges it was estimated on
-- (BZ_BZGJB, the ranges as text). While the specific gravity is still the
-- estimate, it follows the plasticity index on those ranges wherever the
-- limits are stored, and goes while the index is missing; a value typed
-- over it, or one the specimen's determinations give, stands and the mark
-- is dropped. Rows an older database holds carry no mark: every specific
-- gravity stored there counts as given, and nothing moves on upgrade.

ALTER TABLE BiZhong ADD COLUMN BZ_BZGJ REAL;
ALTER TABLE BiZhong ADD COLUMN BZ_BZGJB TEXT;
