-- Loess collapsibility: the load steps of the single-line and double-line
-- tests, the soil layers of the saturated self-weight pressure, the three
-- one-pressure coefficient tables, and the summary row of a specimen with
-- the results and stored curves of both line methods.

-- Load steps: one row per specimen, method and pressure.
CREATE TABLE ShiXianSXQSYL (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  SYBH    TEXT NOT NULL COLLATE NOCASE,
  SYLX    INTEGER NOT NULL DEFAULT 1,  -- 1 single-line, 2 double-line
  SX_SFCY INTEGER DEFAULT -1,          -- the step is a point of the curve
  CSGD    REAL,                        -- initial specimen height (mm)
  SXYL    REAL,                        -- pressure (kPa)
  SYDS    REAL,                        -- dial reading under the pressure (0.01 mm); double-line: unsoaked specimen
  SXDS    REAL,                        -- dial reading after soaking (0.01 mm); double-line: soaked specimen
  SXXS    REAL                         -- collapse coefficient of the step
);
CREATE INDEX ShiXianSXQSYL_key ON ShiXianSXQSYL (GCSY, ZKBH, SYBH, SYLX, SXYL);

-- Soil layers above a specimen, summed to the saturated self-weight pressure.
CREATE TABLE ShiXianSXYL (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  SYBH    TEXT NOT NULL COLLATE NOCASE,
  SX_SFCY INTEGER DEFAULT -1,          -- the layer counts
  SYMD    REAL,                        -- density (g/cm³)
  SYHSL   REAL,                        -- moisture content (%)
  SYBZ    REAL,                        -- specific gravity of the particles
  SYHD    REAL                         -- thickness (m)
);
CREATE INDEX ShiXianSXYL_key ON ShiXianSXYL (GCSY, ZKBH, SYBH);

-- Collapse coefficient under one pressure.
CREATE TABLE ShiXianSXXS (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  SNBH      TEXT COLLATE NOCASE,
  SXLX      INTEGER,
  SX_SFCY   INTEGER DEFAULT -1,        -- the result goes to the summary
  CSGD      REAL,
  SXYL      REAL,                      -- pressure (kPa)
  SYDS      REAL,
  SXDS      REAL,
  SXXS      REAL,
  SX_SYFZR  TEXT COLLATE NOCASE,
  SX_JSFZR  TEXT COLLATE NOCASE,
  SX_XHFZR  TEXT COLLATE NOCASE,
  SX_SYDATE TEXT
);
CREATE UNIQUE INDEX ShiXianSXXS_key ON ShiXianSXXS (GCSY, ZKBH, SYBH);

-- Self-weight collapse coefficient; SXYL is the saturated self-weight pressure.
CREATE TABLE ShiXianZZXS (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  SNBH      TEXT COLLATE NOCASE,
  SX_SFCY   INTEGER DEFAULT -1,
  CSGD      REAL,
  SXYL      REAL,
  SYDS      REAL,
  SXDS      REAL,
  SXXS      REAL,
  SX_SYFZR  TEXT COLLATE NOCASE,
  SX_JSFZR  TEXT COLLATE NOCASE,
  SX_XHFZR  TEXT COLLATE NOCASE,
  SX_SYDATE TEXT
);
CREATE UNIQUE INDEX ShiXianZZXS_key ON ShiXianZZXS (GCSY, ZKBH, SYBH);

-- Leaching deformation coefficient.
CREATE TABLE ShiXianRLXS (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  SNBH      TEXT COLLATE NOCASE,
  SX_SFCY   INTEGER DEFAULT -1,
  CSGD      REAL,
  RLYL      REAL,                      -- pressure (kPa)
  SXDS      REAL,                      -- reading after soaking
  RLDS      REAL,                      -- reading after leaching
  RLXS      REAL,
  SX_SYFZR  TEXT COLLATE NOCASE,
  SX_JSFZR  TEXT COLLATE NOCASE,
  SX_XHFZR  TEXT COLLATE NOCASE,
  SX_SYDATE TEXT
);
CREATE UNIQUE INDEX ShiXianRLXS_key ON ShiXianRLXS (GCSY, ZKBH, SYBH);

-- The summary row: results of every collapsibility test of a specimen. The
-- earlier columns move into their new names and go.
ALTER TABLE ShiXian ADD COLUMN SX_SXXS200 REAL;   -- coefficient at 200 kPa
ALTER TABLE ShiXian ADD COLUMN SX_SXXS300 REAL;   -- coefficient at 300 kPa
ALTER TABLE ShiXian ADD COLUMN SX_SXYL REAL;      -- another chosen pressure (kPa), its coefficient in SX_SXXS
ALTER TABLE ShiXian ADD COLUMN SX_ZZYL REAL;      -- saturated self-weight pressure (kPa)
ALTER TABLE ShiXian ADD COLUMN SX_ZZXS REAL;      -- self-weight collapse coefficient
ALTER TABLE ShiXian ADD COLUMN SX_RLYL REAL;      -- pressure of the leaching test (kPa)
ALTER TABLE ShiXian ADD COLUMN SX_DXFCtrlX TEXT;  -- single-line curve: control points, x "%.0f"
ALTER TABLE ShiXian ADD COLUMN SX_DXFCtrlY TEXT;  -- and y = coefficient × 10000 "%.3f"
ALTER TABLE ShiXian ADD COLUMN SX_SXFCtrlX TEXT;  -- double-line curve, the same
ALTER TABLE ShiXian ADD COLUMN SX_SXFCtrlY TEXT;
ALTER TABLE ShiXian ADD COLUMN SX_WJSYQBH TEXT COLLATE NOCASE;  -- consolidometer of the unsoaked specimen
ALTER TABLE ShiXian ADD COLUMN SX_JSYQBH TEXT COLLATE NOCASE;   -- consolidometer of the soaked specimen
ALTER TABLE ShiXian ADD COLUMN SX_ZHJSDS REAL;    -- unsoaked specimen's reading after soaking under the last pressure (0.01 mm)
UPDATE ShiXian SET SX_SXYL = SX_SYYL, SX_ZZXS = SX_ZZSXXS, SX_ZZYL = SX_BHZZYL;
ALTER TABLE ShiXian DROP COLUMN SX_SYYL;
ALTER TABLE ShiXian DROP COLUMN SX_ZZSXXS;
ALTER TABLE ShiXian DROP COLUMN SX_BHZZYL;
ALTER TABLE ShiXian DROP COLUMN SX_SYFF;
