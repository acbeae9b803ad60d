-- Compaction and unconfined compression: the records of each specimen and
-- the summaries with their results and the stored curves (chart
-- coordinates, "%.5f" values joined by ",").

-- Compaction points: the dry-density record and the moisture record of a
-- point share the specimen and the sequence number.
CREATE TABLE JsGmdRec (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  SYXH       INTEGER,
  JSGMD_SYCY INTEGER NOT NULL DEFAULT -1,   -- the point takes part in the curve
  JSGMD_TH   TEXT COLLATE NOCASE,           -- mould (JST)
  JSGMD_TZ   REAL,                          -- mould (kg)
  JSGMD_TTJ  REAL,                          -- mould volume (cm³)
  JSGMD_TTZ  REAL,                          -- mould and soil (g)
  JSGMD_SYZ  REAL,                          -- compacted soil (g)
  JSGMD_SMD  REAL,                          -- wet density (g/cm³)
  JSGMD_GMD  REAL                           -- dry density (g/cm³)
);
CREATE UNIQUE INDEX JsGmdRec_key ON JsGmdRec (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE JsHslRec (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  SYXH        INTEGER,
  JSHSL_SYCY  INTEGER NOT NULL DEFAULT -1,
  JSHSL_HH1   TEXT COLLATE NOCASE,          -- first tin (LVHE)
  JSHSL_HZL1  REAL,
  JSHSL_HZST1 REAL,
  JSHSL_HZGT1 REAL,
  JSHSL_ST1   REAL,
  JSHSL_GT1   REAL,
  JSHSL_HSL1  REAL,
  JSHSL_HH2   TEXT COLLATE NOCASE,          -- second tin
  JSHSL_HZL2  REAL,
  JSHSL_HZST2 REAL,
  JSHSL_HZGT2 REAL,
  JSHSL_ST2   REAL,
  JSHSL_GT2   REAL,
  JSHSL_HSL2  REAL,
  JSHSL_PJHSL REAL                          -- mean moisture of the point (%)
);
CREATE UNIQUE INDEX JsHslRec_key ON JsHslRec (GCSY, ZKBH, SYBH, SYXH);

-- Unconfined compression: readings of the undisturbed (WC_TYLX 0) and the
-- remoulded (1) specimen, and the dimensions of each.
CREATE TABLE WuCeKangYaRec (
  GCSY     INTEGER NOT NULL,
  ZKBH     TEXT NOT NULL COLLATE NOCASE,
  SYBH     TEXT NOT NULL COLLATE NOCASE,
  SYXH     INTEGER,
  WC_SYCY  INTEGER NOT NULL DEFAULT -1,
  WC_TYLX  INTEGER NOT NULL DEFAULT 0,
  WC_ZXBX  REAL,   -- axial deformation (mm)
  WC_LLHDS REAL,   -- proving-ring reading (0.01 mm)
  WC_ZXYB  REAL,   -- axial strain (%)
  WC_ZXYL  REAL    -- axial stress (kPa)
);
CREATE UNIQUE INDEX WuCeKangYaRec_key ON WuCeKangYaRec (GCSY, ZKBH, SYBH, WC_TYLX, SYXH);

CREATE TABLE WuCeKangYaShiYangRec (
  GCSY     INTEGER NOT NULL,
  ZKBH     TEXT NOT NULL COLLATE NOCASE,
  SYBH     TEXT NOT NULL COLLATE NOCASE,
  WC_TYLX  INTEGER NOT NULL,
  WC_CSGD  REAL,   -- initial height (cm)
  WC_LLHXS REAL,   -- proving-ring coefficient (N/0.01mm)
  WC_SBZJ  REAL,   -- top diameter (cm)
  WC_ZBZJ  REAL,   -- middle diameter (cm)
  WC_XBZJ  REAL    -- bottom diameter (cm)
);
CREATE UNIQUE INDEX WuCeKangYaShiYangRec_key ON WuCeKangYaShiYangRec (GCSY, ZKBH, SYBH, WC_TYLX);

-- The compaction summary with the oversize inputs and the stored curves;
-- the results of earlier versions move to their new columns.
CREATE TABLE JSShiYan_new (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  JSSY_SYFF   TEXT,   -- 轻型击实法, 重型击实法
  JSSY_MAXGMD REAL,   -- maximum dry density (g/cm³)
  JSSY_ZYHSL  REAL,   -- optimum moisture content (%)
  JSSY_SYDATE TEXT,
  JSSY_SYFZR  TEXT COLLATE NOCASE,
  JSSY_JSFZR  TEXT COLLATE NOCASE,
  JSSY_XHFZR  TEXT COLLATE NOCASE,
  JSSY_ZLBFB  TEXT,   -- share of particles above 5 mm (%), as typed
  JSSY_XZHSL  TEXT,   -- their absorbed moisture (%)
  JSSY_MGBZ   TEXT,   -- their saturated-surface-dry specific gravity
  JSSY_BZ     TEXT,   -- specific gravity of the specimen
  JSSY_X      TEXT,   -- compaction curve
  JSSY_Y      TEXT,
  JSSY_LX     TEXT,   -- peak guide line
  JSSY_LY     TEXT,
  JSSY_BHQX   TEXT,   -- saturation curve
  JSSY_BHQY   TEXT
);
INSERT INTO JSShiYan_new (GCSY, ZKBH, SYBH, JSSY_SYFF, JSSY_MAXGMD, JSSY_ZYHSL, JSSY_SYDATE, JSSY_SYFZR, JSSY_JSFZR, JSSY_XHFZR)
  SELECT GCSY, ZKBH, SYBH,
         CASE WHEN JS_SYFF LIKE '轻型%' THEN '轻型击实法' WHEN JS_SYFF LIKE '重型%' THEN '重型击实法' ELSE JS_SYFF END,
         JS_ZDGMD, JS_ZYHSL, JS_SYDATE, JS_SYFZR, JS_JSFZR, JS_XHFZR
  FROM JSShiYan;
DROP TABLE JSShiYan;
ALTER TABLE JSShiYan_new RENAME TO JSShiYan;
CREATE UNIQUE INDEX JSShiYan_key ON JSShiYan (GCSY, ZKBH, SYBH);

CREATE TABLE WuCeKangYa_new (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  WC_YQBH     TEXT COLLATE NOCASE,   -- apparatus (WCXYSY_CS)
  WC_YZWCKYQD REAL,                  -- undisturbed strength qu (kPa)
  WC_CSWCKYQD REAL,                  -- remoulded strength qu' (kPa)
  WC_LMD      REAL,                  -- sensitivity St
  WC_SYDATE   TEXT,
  WC_SYFZR    TEXT COLLATE NOCASE,
  WC_JSFZR    TEXT COLLATE NOCASE,
  WC_XHFZR    TEXT COLLATE NOCASE,
  WC_YZX      TEXT,                  -- undisturbed curve
  WC_YZY      TEXT,
  WC_CSX      TEXT,                  -- remoulded curve
  WC_CSY      TEXT,
  WC_LX       TEXT,                  -- peak guide lines
  WC_LY       TEXT
);
INSERT INTO WuCeKangYa_new (GCSY, ZKBH, SYBH, WC_YZWCKYQD, WC_CSWCKYQD, WC_LMD, WC_SYDATE, WC_SYFZR, WC_JSFZR, WC_XHFZR)
  SELECT GCSY, ZKBH, SYBH, WCKY_YZQD, WCKY_CSQD, WCKY_LMD, WCKY_SYDATE, WCKY_SYFZR, WCKY_JSFZR, WCKY_XHFZR FROM WuCeKangYa;
DROP TABLE WuCeKangYa;
ALTER TABLE WuCeKangYa_new RENAME TO WuCeKangYa;
CREATE UNIQUE INDEX WuCeKangYa_key ON WuCeKangYa (GCSY, ZKBH, SYBH);
