-- Project database: how a specimen's overall plastic limit is stated once
-- thread rolling has a result (JieXianHanShuiLv.JXHS_CTDD): -1, by thread
-- rolling alone (the cone's plastic limit only where thread rolling has
-- none), as the laboratory works in the standard entry mode; 0 or none, the
-- mean of the cone's and thread rolling's plastic limits. The thread-rolling
-- forms write it, in the entry mode they are in, when the specimen's
-- determinations are first stored or computed; it stays with the test, so
-- that the entry mode chosen later for other work moves nothing stored.
--
-- Rows an older database holds are filled once from what they store: an
-- overall plastic limit equal to thread rolling's where the cone's differs
-- was stated by thread rolling alone; any other row with a thread-rolling
-- result was stated as the mean (which gives thread rolling's limit while
-- the cone has none). Nothing stored moves.

ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_CTDD INTEGER;

UPDATE JieXianHanShuiLv SET JXHS_CTDD =
  CASE WHEN JXHS_SXZ_LHCD > 0.00001 AND abs(JXHS_SXZ_CT - JXHS_SXZ_LHCD) >= 0.005
            AND abs(JXHS_SXZ - JXHS_SXZ_CT) < 0.005 THEN -1 ELSE 0 END
  WHERE JXHS_SXZ_CT > 0.00001;
