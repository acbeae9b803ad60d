-- Project database: the calibration a test took from its consolidometer
-- (the instrument's own deformation at each pressure of GJYQ_JZBX) is stored
-- with the test when the instrument is chosen, and the test's results rest
-- on it: a calibration changed later in the configuration moves nothing
-- stored until the test is computed again (计算), which takes the table as
-- it then stands for the whole test. Each calibration is two texts, the
-- pressures (kPa) and the deformations (mm), "%.5f" joined by ",". None: the
-- test took no calibration and its readings are used as read.
--
-- The upgrade takes, once, the calibration of each instrument the headers
-- name from the configuration database as it stands (a step in code).

ALTER TABLE GuJie ADD COLUMN GJ_YQJZYL TEXT;         -- consolidation: the consolidometer's calibration pressures
ALTER TABLE GuJie ADD COLUMN GJ_YQJZBX TEXT;         -- and its deformations
ALTER TABLE ShiXian ADD COLUMN SX_WJSYQJZYL TEXT;    -- double-line collapse: the unsoaked specimen's instrument
ALTER TABLE ShiXian ADD COLUMN SX_WJSYQJZBX TEXT;
ALTER TABLE ShiXian ADD COLUMN SX_JSYQJZYL TEXT;     -- and the soaked specimen's
ALTER TABLE ShiXian ADD COLUMN SX_JSYQJZBX TEXT;
ALTER TABLE PengZhangTu ADD COLUMN PZ_YQJZYL TEXT;   -- swelling ratio under load: the instrument's calibration
ALTER TABLE PengZhangTu ADD COLUMN PZ_YQJZBX TEXT;

-- The collapse line forms' choice of 200 or 300 kPa as a pressure of the
-- specimen's coefficient (-1: chosen). The coefficient at that pressure is
-- read off the curve whenever the steps move, so that one cleared with its
-- reading comes back with it; the choice no longer rests on the coefficient
-- being there. Rows holding such a coefficient keep it chosen.
ALTER TABLE ShiXian ADD COLUMN SX_QZ200 INTEGER;
ALTER TABLE ShiXian ADD COLUMN SX_QZ300 INTEGER;
UPDATE ShiXian SET SX_QZ200 = -1 WHERE SX_SXXS200 IS NOT NULL;
UPDATE ShiXian SET SX_QZ300 = -1 WHERE SX_SXXS300 IS NOT NULL;
