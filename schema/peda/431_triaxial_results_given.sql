-- Project database: where the strain and stresses of a triaxial shear
-- reading come from. Empty: worked out from the row's own readings (axial
-- deformation, ring reading, pore pressure or drainage), the dimensions of
-- its stage and the method's ring coefficient, by the record grid, by
-- "计 算" and by whatever stores one of those inputs. 1: the deviator or the
-- major principal stress was typed over the readings; it stands, the strain
-- and what rests on the stress follow. 2: the row was read from an
-- instrument's interface file; its strain, stresses and ratios stand as the
-- instrument gave them.
--
-- Rows an older database holds carry no mark. A row whose values cannot have
-- been worked out from its readings counts as given by an instrument: a
-- strain without a deformation reading, a deviator without a ring reading,
-- or a strain or a deviator to more decimals than the two the forms store
-- (an import stores six). Any other row counts as worked out from its
-- readings.
--
-- Likewise the volume after a drained test (SanZouMiDu1): -1 where the
-- program worked it out from the stage's consolidated volume less the
-- largest drainage in shear (it follows them), empty where it was typed (it
-- stands). A volume an older database holds counts as typed.

ALTER TABLE SanZouNgjNpsJq ADD COLUMN SZ_JQ_YLQZ INTEGER;
ALTER TABLE SanZouGjNpsJq ADD COLUMN SZ_JQ_YLQZ INTEGER;
ALTER TABLE SanZouGjPsJq ADD COLUMN SZ_JQ_YLQZ INTEGER;
ALTER TABLE SanZouMiDu1 ADD COLUMN SZ_MD_SYTJQZ INTEGER;

UPDATE SanZouNgjNpsJq SET SZ_JQ_YLQZ = 2
WHERE (SZ_JQ_ZXYB IS NOT NULL AND ifnull(SZ_JQ_ZXBX, 0) <= 0.000001)
   OR (SZ_JQ_YLC IS NOT NULL AND ifnull(SZ_JQ_GHDS, 0) <= 0.000001)
   OR abs(SZ_JQ_ZXYB * 100 - round(SZ_JQ_ZXYB * 100)) > 0.000001
   OR abs(SZ_JQ_YLC * 100 - round(SZ_JQ_YLC * 100)) > 0.000001;

UPDATE SanZouGjNpsJq SET SZ_JQ_YLQZ = 2
WHERE (SZ_JQ_ZXYB IS NOT NULL AND ifnull(SZ_JQ_ZXBX, 0) <= 0.000001)
   OR (SZ_JQ_YLC IS NOT NULL AND ifnull(SZ_JQ_GHDS, 0) <= 0.000001)
   OR abs(SZ_JQ_ZXYB * 100 - round(SZ_JQ_ZXYB * 100)) > 0.000001
   OR abs(SZ_JQ_YLC * 100 - round(SZ_JQ_YLC * 100)) > 0.000001;

UPDATE SanZouGjPsJq SET SZ_JQ_YLQZ = 2
WHERE (SZ_JQ_ZXYB IS NOT NULL AND ifnull(SZ_JQ_ZXBX, 0) <= 0.000001)
   OR (SZ_JQ_YLC IS NOT NULL AND ifnull(SZ_JQ_GHDS, 0) <= 0.000001)
   OR abs(SZ_JQ_ZXYB * 100 - round(SZ_JQ_ZXYB * 100)) > 0.000001
   OR abs(SZ_JQ_YLC * 100 - round(SZ_JQ_YLC * 100)) > 0.000001;
