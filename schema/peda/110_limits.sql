-- Project database: liquid and plastic limits by the combined cone test and
-- by the Casagrande cup. Each method keeps one row per determination (numbered
-- by SYXH within the specimen; the participation flag -1 puts the point on the
-- chart, 0 leaves it out) and writes its limits into the specimen's row of
-- JieXianHanShuiLv, whose overall limits JXHS_YXZ, JXHS_SXZ and JXHS_SXZS
-- follow every method's values.

-- Cone determinations: penetration depth (mm) and the moisture of the soil
-- the cone sank into, weighed in a tin.
CREATE TABLE JieXianLHCDRec (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT COLLATE NOCASE,
  SYBH      TEXT COLLATE NOCASE,
  SYXH      INTEGER,
  LHCD_SYCY INTEGER NOT NULL DEFAULT -1,
  LHCD_XCSD REAL,                 -- cone penetration depth (mm)
  LHCD_HBH  TEXT COLLATE NOCASE,  -- tin number (LVHE)
  LHCD_HZL  REAL,                 -- tin
  LHCD_HZST REAL,                 -- tin and wet soil
  LHCD_HZGT REAL,                 -- tin and dry soil
  LHCD_STZL REAL,                 -- wet soil
  LHCD_GTZL REAL,                 -- dry soil
  LHCD_HSL  REAL                  -- moisture content (%)
);
CREATE UNIQUE INDEX JieXianLHCDRec_key ON JieXianLHCDRec (GCSY, ZKBH, SYBH, SYXH);

-- Cup determinations: blow count at which the groove closed and the moisture.
CREATE TABLE JieXianDSYRec (
  GCSY     INTEGER NOT NULL,
  ZKBH     TEXT COLLATE NOCASE,
  SYBH     TEXT COLLATE NOCASE,
  SYXH     INTEGER,
  DSY_SYCY INTEGER NOT NULL DEFAULT -1,
  DSY_JS   REAL,                  -- blow count N
  DSY_HBH  TEXT COLLATE NOCASE,   -- tin number (LVHE)
  DSY_HZL  REAL,
  DSY_HZST REAL,
  DSY_HZGT REAL,
  DSY_STZL REAL,
  DSY_GTZL REAL,
  DSY_HSL  REAL                   -- moisture content (%)
);
CREATE UNIQUE INDEX JieXianDSYRec_key ON JieXianDSYRec (GCSY, ZKBH, SYBH, SYXH);

-- The summary row gets every method's columns. Point lists are "%.5f" chart
-- coordinates joined by ","; the _PTS keys name the measured points a stored
-- line was laid through, so a line whose points changed is known to be stale.
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_YXZ_LHCD REAL;    -- cone liquid limit
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_SXZ_LHCD REAL;    -- cone plastic limit
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_SXZS_LHCD REAL;   -- cone plasticity index
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_YXSEL INTEGER;   -- soil class × 16 + limit rule
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_DRAWSEL INTEGER; -- 0 graphical, 1 least squares
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_LHCD_TJX TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_LHCD_TJY TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_LHCD_ECX TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_LHCD_ECY TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_LHCD_PTS TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_YXZ_DSY REAL;     -- cup liquid limit
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_DSY_X TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_DSY_Y TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHSL_DSY_PTS TEXT;
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_SXZ_CT REAL;      -- thread-rolling plastic limit
ALTER TABLE JieXianHanShuiLv ADD COLUMN JXHS_YXZ_ZJ REAL;      -- directly measured liquid limit
-- Two placeholders that no method writes go; the rows stay.
ALTER TABLE JieXianHanShuiLv DROP COLUMN JXHS_YXZ10;
ALTER TABLE JieXianHanShuiLv DROP COLUMN JXHS_YXZS;
