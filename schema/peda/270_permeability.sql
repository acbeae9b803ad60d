-- Permeability: the determinations of the falling-head and the constant-head
-- test, one row per determination of a specimen and flow direction (SYXM
-- 垂直 or 水平), and the summary row of each specimen and direction with the
-- average k20 and the apparatus, height and area it was measured with.
--
-- The coefficient columns of the determinations hold the texts the forms
-- show ("2.477E-05", "1.50000000"): they read as numbers, and keep the
-- places the laboratory writes. Lengths in cm, areas in cm², volumes in cm³,
-- times in s, temperatures in °C, coefficients in cm/s.

-- Falling head.
DROP INDEX IF EXISTS ShenTouBST_key;
ALTER TABLE ShenTouBST RENAME TO ShenTouBST_before;
CREATE TABLE ShenTouBST (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT COLLATE NOCASE,
  SYBH   TEXT COLLATE NOCASE,
  SYXM   TEXT,               -- 垂直, 水平
  SYXH   INTEGER,            -- the determination's number
  KSSJS  INTEGER,            -- start: hours
  KSSJF  INTEGER,            --        minutes
  KSSJM  INTEGER,            --        seconds
  ZLSJS  INTEGER,            -- end: hours
  ZLSJF  INTEGER,            --      minutes
  ZLSJM  INTEGER,            --      seconds
  JGSJ   INTEGER,            -- elapsed time t (s)
  KSST   REAL,               -- head h1 at the start (cm)
  ZLST   REAL,               -- head h2 at the end (cm)
  STSX   REAL,               -- log10(h1/h2)
  SW     REAL,               -- water temperature T (°C)
  JZXS   REAL,               -- viscosity ratio ηT/η20
  STXS   TEXT,               -- k_T (cm/s)
  STXS20 TEXT                -- k20 (cm/s)
);
INSERT INTO ShenTouBST (GCSY, ZKBH, SYBH, SYXM, SYXH, STXS)
  SELECT GCSY, ZKBH, SYBH, '垂直', SYXH, CASE WHEN STXS IS NULL THEN NULL ELSE printf('%.3E', STXS) END
  FROM ShenTouBST_before;
DROP TABLE ShenTouBST_before;
CREATE INDEX ShenTouBST_key ON ShenTouBST (GCSY, ZKBH, SYBH, SYXM);

-- Constant head.
DROP INDEX IF EXISTS ShenTouCST_key;
ALTER TABLE ShenTouCST RENAME TO ShenTouCST_before;
CREATE TABLE ShenTouCST (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT COLLATE NOCASE,
  SYBH   TEXT COLLATE NOCASE,
  SYXM   TEXT,               -- 垂直, 水平
  SYXH   INTEGER,
  KSSJS  INTEGER,
  KSSJF  INTEGER,
  KSSJM  INTEGER,
  ZLSJS  INTEGER,
  ZLSJF  INTEGER,
  ZLSJM  INTEGER,
  JGSJ   INTEGER,            -- elapsed time t (s)
  CYGSW1 REAL,               -- water levels of the three piezometers (cm)
  CYGSW2 REAL,
  CYGSW3 REAL,
  SWCH1  REAL,               -- level 1 - level 2 (cm)
  SWCH2  REAL,               -- level 2 - level 3 (cm)
  SWCH   REAL,               -- mean head difference H (cm)
  SLPJ   REAL,               -- hydraulic gradient i = H / L
  STSL   REAL,               -- seepage volume Q (cm³)
  PJSW   REAL,               -- mean water temperature T (°C)
  JZXS   REAL,               -- viscosity ratio ηT/η20
  STXS   TEXT,               -- k_T (cm/s)
  STXS20 TEXT                -- k20 (cm/s)
);
INSERT INTO ShenTouCST (GCSY, ZKBH, SYBH, SYXM, SYXH, STXS)
  SELECT GCSY, ZKBH, SYBH, '垂直', SYXH, CASE WHEN STXS IS NULL THEN NULL ELSE printf('%.3E', STXS) END
  FROM ShenTouCST_before;
DROP TABLE ShenTouCST_before;
CREATE INDEX ShenTouCST_key ON ShenTouCST (GCSY, ZKBH, SYBH, SYXM);

-- The summary: STXS is the average k20 as a number; the method, date and
-- staff columns no form wrote go, the rows stay.
ALTER TABLE ShenTou DROP COLUMN ST_SYFF;
ALTER TABLE ShenTou DROP COLUMN ST_SYDATE;
ALTER TABLE ShenTou DROP COLUMN ST_SYFZR;
ALTER TABLE ShenTou DROP COLUMN ST_JSFZR;
ALTER TABLE ShenTou DROP COLUMN ST_XHFZR;
ALTER TABLE ShenTou ADD COLUMN YQBH TEXT COLLATE NOCASE;  -- apparatus number
ALTER TABLE ShenTou ADD COLUMN SYGD REAL;                 -- specimen height (cm)
ALTER TABLE ShenTou ADD COLUMN SYMJ REAL;                 -- specimen area (cm²)
ALTER TABLE ShenTou ADD COLUMN CYGJQ REAL;                -- distance between the piezometer taps (cm), constant head
