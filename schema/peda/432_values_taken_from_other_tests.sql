-- Project database: the moisture content, density and specific gravity
-- before the consolidation test (GuJie) that the consolidation header takes
-- from the specimen's moisture, density and specific gravity results when it
-- has none of its own. Each mark holds the value as it was taken; while the
-- header's value is still that one it was taken, and it follows the other
-- test's result wherever that result is stored (with e0 and every load
-- step's void ratio resting on it), or goes when the result goes. A value
-- typed over it (in the form, the summary table or by an import) differs
-- from the mark and stands as typed; the mark is then dropped. The
-- header's own determinations before the test give w and rho first.
--
-- Rows an older database holds carry no mark: every value stored there
-- counts as typed, and nothing moves on upgrade.

ALTER TABLE GuJie ADD COLUMN GJ_HSLQZ REAL;
ALTER TABLE GuJie ADD COLUMN GJ_MDQZ REAL;
ALTER TABLE GuJie ADD COLUMN GJ_TLBZQZ REAL;

-- Likewise the specimen's specific gravity of the compaction summary
-- (JSShiYan.JSSY_BZ, text), which the compaction form takes from the
-- specific gravity result when the row has none and its saturation curve
-- rests on: the mark holds the text as taken.
ALTER TABLE JSShiYan ADD COLUMN JSSY_BZQZ TEXT;

-- The content coarser than 0.5 mm of the fine-fraction moisture
-- (HanShuiLvCJTRec.KLHL) fetched from the grading summary: -1 where it was
-- fetched (it follows the grading summary, as the whole specimen's moisture
-- marked TRHSLQZ follows the moisture result), empty where it was typed.
-- Older rows carry no mark and stand as they are.
ALTER TABLE HanShuiLvCJTRec ADD COLUMN KLHLQZ INTEGER;
