-- Project database: a specimen's key, its borehole and specimen numbers, is
-- unique within its project, whichever program writes the row.
--
-- Rows an older database holds that break it are kept apart, never deleted,
-- as the rows without a specimen or project are: of each key the specimen
-- row entered first stays, every later row of the same key moves under the
-- negative of its project id. The test rows of the key stay with the row
-- that stays (nothing tells which of the twins they were typed for; the
-- chain's rules move test rows only with the last row of a key). Rows kept
-- apart (GCSY <= 0) are outside the rule, so twins kept apart never clash.

UPDATE ShiYang SET GCSY = -GCSY
WHERE GCSY > 0 AND EXISTS
  (SELECT 1 FROM ShiYang f
   WHERE f.GCSY = ShiYang.GCSY AND f.ZKBH = ShiYang.ZKBH AND f.SYBH = ShiYang.SYBH AND f.rowid < ShiYang.rowid);

CREATE UNIQUE INDEX ShiYang_one_per_key ON ShiYang (GCSY, ZKBH, SYBH) WHERE GCSY > 0;
