-- Project database: a moisture content a form takes into a row from the
-- specimen's moisture result (a ring-knife determination's, the whole
-- specimen's of the fine-fraction moisture) follows that result when it is
-- corrected later; one the technician typed into the row stands. The mark
-- says which: -1 where the value was taken from the result, empty where it
-- was typed.
--
-- Rows an older database holds carry no mark: a value equal to the
-- specimen's moisture result as it stands counts as taken from it; any
-- other value stays as it is, as typed.

ALTER TABLE MiDuHDRec ADD COLUMN MD_HD_SYHSLQZ INTEGER;
ALTER TABLE HanShuiLvCJTRec ADD COLUMN TRHSLQZ INTEGER;

UPDATE MiDuHDRec SET MD_HD_SYHSLQZ = -1
WHERE MD_HD_SYHSL IS NOT NULL AND EXISTS
  (SELECT 1 FROM HanShuiLv h
   WHERE h.GCSY = MiDuHDRec.GCSY AND h.ZKBH = MiDuHDRec.ZKBH AND h.SYBH = MiDuHDRec.SYBH
     AND abs(round(h.HSL_HSLV, 2) - MiDuHDRec.MD_HD_SYHSL) < 0.000001);

UPDATE HanShuiLvCJTRec SET TRHSLQZ = -1
WHERE TRHSL IS NOT NULL AND EXISTS
  (SELECT 1 FROM HanShuiLv h
   WHERE h.GCSY = HanShuiLvCJTRec.GCSY AND h.ZKBH = HanShuiLvCJTRec.ZKBH AND h.SYBH = HanShuiLvCJTRec.SYBH
     AND abs(round(h.HSL_HSLV, 2) - HanShuiLvCJTRec.TRHSL) < 0.000001);
