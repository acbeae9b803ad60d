-- Project database: the proving-ring coefficient a direct-shear record takes
-- from its shear box when the box is chosen (in the form, or by an import)
-- is stored with the record, and the record's stress rests on it: a
-- coefficient changed later in the configuration moves nothing stored until
-- the test is computed again (计算), which takes the table as it then stands
-- for every record of the test. None: the box gave no coefficient, and the
-- record has no stress worked out from its reading.
--
-- The upgrade takes, once, the coefficient of each box the records name from
-- the configuration database as it stands (a step in code).

ALTER TABLE ZhiJianRec ADD COLUMN ZJ_LDXS REAL;      -- the coefficient the record took from its box
ALTER TABLE ZhiJianRec ADD COLUMN ZJ_LDXSDW INTEGER; -- its unit: 0 N/0.01mm, -1 kPa/0.01mm
