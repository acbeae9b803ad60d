-- Project database: the grain-size groups of the results summary. The
-- stored fractions KL800 ... KL0 reach from the size in their name up to the
-- next larger size the specimen's tests gave, so the same column holds
-- different ranges for a sieve-only and for a combined grading. The summary
-- shows fixed ranges instead, summed from the fractions by the results
-- program; a range the fractions do not bound stays empty.

ALTER TABLE ShiYangHZ ADD COLUMN KLZ60 REAL;     -- coarser than 60 mm (%)
ALTER TABLE ShiYangHZ ADD COLUMN KLZ20 REAL;     -- 20 to 60 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ5 REAL;      -- 5 to 20 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ2 REAL;      -- 2 to 5 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ_5 REAL;     -- 0.5 to 2 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ_25 REAL;    -- 0.25 to 0.5 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ_075 REAL;   -- 0.075 to 0.25 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ_005 REAL;   -- 0.005 to 0.075 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZ0 REAL;      -- finer than 0.005 mm
ALTER TABLE ShiYangHZ ADD COLUMN KLZXL REAL;     -- finer than 0.075 mm
