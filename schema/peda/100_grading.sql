-- Project database: the sieve analysis and the grading results.
--
-- KeFenSX: the header of a specimen's sieve analysis (staff, date) and the
-- control points of its adjusted grading curve, diameters (mm) in KF_CtrlX
-- and percents finer in KF_CtrlY, each value "%.5f", joined by ",".
CREATE TABLE KeFenSX (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  KFXS_SYFZR  TEXT COLLATE NOCASE,  -- tester
  KFXS_JSFZR  TEXT COLLATE NOCASE,  -- calculator
  KFXS_XHFZR  TEXT COLLATE NOCASE,  -- checker
  KFXS_SYDATE TEXT,                 -- test date "Y-M-D"
  KF_CtrlX    TEXT,
  KF_CtrlY    TEXT,
  KFXS_XSTZL  REAL                  -- read by the results program only
);
CREATE UNIQUE INDEX KeFenSX_key ON KeFenSX (GCSY, ZKBH, SYBH);

-- KeFenSXRec: one row per sieve of a specimen; the pan is a sieve of aperture 0.
CREATE TABLE KeFenSXRec (
  GCSY               INTEGER NOT NULL,
  ZKBH               TEXT COLLATE NOCASE,
  SYBH               TEXT COLLATE NOCASE,
  KFXS_SH            INTEGER,                    -- sieve number of the sieve set
  KFXS_KJ            REAL,                       -- aperture (mm)
  KFXS_SUMTZL        REAL,                       -- mass retained on the sieve (g)
  KFXS_LTKJTZL       REAL,                       -- mass finer than the aperture (g)
  KFXS_LTKJTZLBFS    REAL,                       -- percent finer, of the soil sieved in this group
  KFXS_LTKJTZLBFSSUM REAL,                       -- percent finer, of the total soil
  KFXS_SYCY          INTEGER NOT NULL DEFAULT -1 -- the row takes part in the grading curve
);
CREATE INDEX KeFenSXRec_specimen ON KeFenSXRec (GCSY, ZKBH, SYBH);

-- KeFen, the grading summary, takes the columns of the sieve header and of
-- the grading results. KL200 ... KL0 hold the percent of the specimen in the
-- class whose lower bound the name spells ("_" for "0."), up to the next
-- saved size; KL800 and KL400 stay for the results program.
ALTER TABLE KeFen ADD COLUMN KLTYZL REAL;             -- total mass of the specimen (g)
ALTER TABLE KeFen ADD COLUMN KFXS_XSFTZL REAL;        -- mass of the fine-sieved part (g)
ALTER TABLE KeFen ADD COLUMN KFXS_XSFTZLISPART INTEGER; -- 0 all soil finer than 2 mm fine-sieved, 1 a part
ALTER TABLE KeFen ADD COLUMN KF_MLT2 REAL;            -- percent of the specimen finer than 2 mm
ALTER TABLE KeFen ADD COLUMN KLSYFF TEXT;             -- method
ALTER TABLE KeFen ADD COLUMN KL_1 REAL;               -- 0.1-0.25 mm
ALTER TABLE KeFen ADD COLUMN KL_01 REAL;              -- 0.01-0.05 mm
ALTER TABLE KeFen ADD COLUMN KL_002 REAL;             -- 0.002-0.005 mm
ALTER TABLE KeFen ADD COLUMN KL0 REAL;                -- finer than the last saved size
ALTER TABLE KeFen ADD COLUMN KLD10 REAL;
ALTER TABLE KeFen ADD COLUMN KLD15 REAL;
ALTER TABLE KeFen ADD COLUMN KLD30 REAL;
ALTER TABLE KeFen ADD COLUMN KLD50 REAL;
ALTER TABLE KeFen ADD COLUMN KLD60 REAL;
ALTER TABLE KeFen ADD COLUMN KLD70 REAL;
ALTER TABLE KeFen ADD COLUMN KLD85 REAL;
ALTER TABLE KeFen ADD COLUMN KLD90 REAL;
ALTER TABLE KeFen ADD COLUMN KLD95 REAL;
ALTER TABLE KeFen ADD COLUMN KLBJXS REAL;             -- coefficient of uniformity Cu
ALTER TABLE KeFen ADD COLUMN KLQLXS REAL;             -- coefficient of curvature Cc
ALTER TABLE KeFen ADD COLUMN KLFL TEXT;               -- soil name
ALTER TABLE KeFen ADD COLUMN KLHL REAL;               -- clay content, percent finer than 0.005 mm

-- The first columns of the summary stood for these values: keep what a
-- project holds in them, then retire them.
UPDATE KeFen SET KLD60 = KF_D60, KLD30 = KF_D30, KLD10 = KF_D10, KLBJXS = KF_CU, KLQLXS = KF_CC,
                 KLFL = KF_TMC, KLSYFF = KF_SYFF;
ALTER TABLE KeFen DROP COLUMN KL_0;
ALTER TABLE KeFen DROP COLUMN KF_D60;
ALTER TABLE KeFen DROP COLUMN KF_D30;
ALTER TABLE KeFen DROP COLUMN KF_D10;
ALTER TABLE KeFen DROP COLUMN KF_CU;
ALTER TABLE KeFen DROP COLUMN KF_CC;
ALTER TABLE KeFen DROP COLUMN KF_TMC;
ALTER TABLE KeFen DROP COLUMN KF_PXCD;
ALTER TABLE KeFen DROP COLUMN KF_SYFF;
ALTER TABLE KeFen DROP COLUMN KF_SYDATE;
ALTER TABLE KeFen DROP COLUMN KF_SYFZR;
ALTER TABLE KeFen DROP COLUMN KF_JSFZR;
ALTER TABLE KeFen DROP COLUMN KF_XHFZR;
