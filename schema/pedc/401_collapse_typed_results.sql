-- Results of the loess and expansive-soil grids a technician may type over:
-- a collapse coefficient, a swell ratio or a shrinkage worked out on the
-- paper sheet or read off another apparatus. Each keeps the typed value
-- until a reading of its row is edited again (its form computes it then);
-- Enter passes over them, a click reaches them. Still locked: the single-
-- pressure forms' coefficients, the free swell's average and parallel
-- difference (the calculate command writes them for all a specimen's rows),
-- the swell pressure and the apparatus deformation under load.
UPDATE ZIDUANROLE SET ZD_TYPING = 'typed'
  WHERE ZD_ROLE = 'computed' AND (ZD_INTABLE, ZD_FIELD) IN (VALUES
    ('ShiXianSXQSYL', 'SXXS'),
    ('PengZhangTuZYPZL', 'ZYPZL'),
    ('PengZhangTuYHZPZL', 'YLPZL'),
    ('ShouSuoRec', 'XSL'), ('ShouSuoRec', 'HSL'));
