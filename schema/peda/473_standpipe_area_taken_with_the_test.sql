-- Project database: the standpipe area a falling-head permeability test takes
-- from its apparatus (BSTSTSYYQ.BST_CYGDMJ) is stored with the test's summary
-- row of the specimen and direction when the apparatus is chosen, and its
-- determinations' coefficients rest on it: an area changed later in the
-- configuration moves nothing stored until the test is computed again
-- (计算平均值), which takes the table as it then stands for the whole test.
-- None: the apparatus gave no area (not listed, or none there), and the
-- determinations have no coefficient worked out from their readings.
--
-- The upgrade takes, once, the area of each apparatus the summary rows name
-- from the configuration database as it stands (a step in code).

ALTER TABLE ShenTou ADD COLUMN CYGDMJ REAL;  -- the standpipe area (cm²) the falling-head test took
