-- Project database: what the permeability rules need to work every stored
-- result out from the stored rows alone, whoever stores them.
--
-- ShenTouCST.SWCHQZ: -1 where the head differences of a constant-head
-- determination were typed by hand; they stand. Empty: they are worked out
-- from the three levels (a level gone takes its difference along). A row an
-- older database holds whose differences are not what its levels give was
-- typed.
--
-- ShenTou.STXSFF: the method whose determinations the pair's average k20
-- (STXS) was worked out from, 变水头 or 常水头; those determinations all gone
-- take the average along, and the other method's average stands while its
-- determinations do. Empty: no average, or one typed in the summary (it
-- stands). An older average goes with the method whose determinations the
-- pair holds (falling head where it holds both).

ALTER TABLE ShenTouCST ADD COLUMN SWCHQZ INTEGER;
ALTER TABLE ShenTou ADD COLUMN STXSFF TEXT;

UPDATE ShenTouCST SET SWCHQZ = -1
WHERE (SWCH1 IS NOT NULL AND NOT (CYGSW1 IS NOT NULL AND CYGSW2 IS NOT NULL
                                  AND abs(SWCH1 - round(CYGSW1 - CYGSW2, 1)) < 0.0001))
   OR (SWCH2 IS NOT NULL AND NOT (CYGSW2 IS NOT NULL AND CYGSW3 IS NOT NULL
                                  AND abs(SWCH2 - round(CYGSW2 - CYGSW3, 1)) < 0.0001));

UPDATE ShenTou SET STXSFF = '变水头'
WHERE STXS IS NOT NULL AND EXISTS (SELECT 1 FROM ShenTouBST r WHERE r.GCSY = ShenTou.GCSY AND r.ZKBH = ShenTou.ZKBH
                                   AND r.SYBH = ShenTou.SYBH AND r.SYXM = ShenTou.SYXM);
UPDATE ShenTou SET STXSFF = '常水头'
WHERE STXS IS NOT NULL AND STXSFF IS NULL
  AND EXISTS (SELECT 1 FROM ShenTouCST r WHERE r.GCSY = ShenTou.GCSY AND r.ZKBH = ShenTou.ZKBH
              AND r.SYBH = ShenTou.SYBH AND r.SYXM = ShenTou.SYXM);
