-- Direct shear test: the records of each specimen, one row per method and
-- vertical pressure, and the summary with the friction angle, the cohesion
-- and the stored strength line of each method.

-- Shearing: ring, apparatus and the proving ring's reading at failure.
CREATE TABLE ZhiJianRec (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  ZJ_SYFF   TEXT NOT NULL,                 -- 慢剪, 快剪, 固结快剪
  ZJ_SYXH   INTEGER,                       -- sequence number within specimen and method
  ZJ_YQBH   TEXT COLLATE NOCASE,           -- shear apparatus (ZJYQ_XS)
  ZJ_CZYL   REAL,                          -- vertical pressure (kPa)
  ZJ_HDH    TEXT COLLATE NOCASE,           -- cutting ring (HUANDAO)
  ZJ_SYMJ   REAL,                          -- specimen area (cm²) from the ring
  ZJ_LLHDS  REAL,                          -- dial reading at failure (0.01 mm)
  ZJ_JYL    REAL,                          -- shear stress at failure (kPa)
  ZJ_SYCY   INTEGER NOT NULL DEFAULT -1    -- takes part in the strength line and the record table
);
CREATE UNIQUE INDEX ZhiJianRec_key ON ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH);

-- Moisture of the sheared specimen.
CREATE TABLE ZhiJianHslRec (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  ZJ_SYFF   TEXT NOT NULL,
  ZJ_SYXH   INTEGER,
  ZJ_YQBH   TEXT COLLATE NOCASE,
  ZJ_CZYL   REAL,
  ZJ_HH     TEXT COLLATE NOCASE,           -- tin (LVHE)
  ZJ_HZL    REAL,                          -- tin (g)
  ZJ_HZST   REAL,                          -- tin and wet soil (g)
  ZJ_HZGT   REAL,                          -- tin and dry soil (g)
  ZJ_ST     REAL,                          -- wet soil (g)
  ZJ_GT     REAL,                          -- dry soil (g)
  ZJ_HSL    REAL                           -- moisture content (%)
);
CREATE UNIQUE INDEX ZhiJianHslRec_key ON ZhiJianHslRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH);

-- Density after consolidation.
CREATE TABLE ZhiJianGujieRec (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  ZJ_SYFF   TEXT NOT NULL,
  ZJ_SYXH   INTEGER,
  ZJ_YQBH   TEXT COLLATE NOCASE,
  ZJ_CZYL   REAL,
  ZJ_HDH    TEXT COLLATE NOCASE,           -- cutting ring (HUANDAO)
  ZJ_HDTJ   REAL,                          -- ring volume (cm³)
  ZJ_STZL   REAL,                          -- wet soil in the ring (g)
  ZJ_GJCJL  REAL,                          -- settlement during consolidation (mm)
  ZJ_MD     REAL                           -- density after consolidation (g/cm³)
);
CREATE UNIQUE INDEX ZhiJianGujieRec_key ON ZhiJianGujieRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH);

-- The summary gets one result pair and one stored line per method; the
-- single pair of earlier versions moves to the columns of its method.
CREATE TABLE ZhiJian_new (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  ZJ_MJMCJ  REAL,   -- slow shear: friction angle (°)
  ZJ_MJNJL  REAL,   -- slow shear: cohesion (kPa)
  ZJ_KJMCJ  REAL,   -- quick shear
  ZJ_KJNJL  REAL,
  ZJ_GKMCJ  REAL,   -- consolidated quick shear
  ZJ_GKNJL  REAL,
  ZJ_MJ_X   TEXT,   -- strength line of each method: x and y of start and end, "%.5f" joined by ","
  ZJ_MJ_Y   TEXT,
  ZJ_KJ_X   TEXT,
  ZJ_KJ_Y   TEXT,
  ZJ_GK_X   TEXT,
  ZJ_GK_Y   TEXT,
  ZJ_SYDATE TEXT,
  ZJ_SYFZR  TEXT COLLATE NOCASE,
  ZJ_JSFZR  TEXT COLLATE NOCASE,
  ZJ_XHFZR  TEXT COLLATE NOCASE
);
INSERT INTO ZhiJian_new (GCSY, ZKBH, SYBH, ZJ_MJMCJ, ZJ_MJNJL, ZJ_KJMCJ, ZJ_KJNJL, ZJ_GKMCJ, ZJ_GKNJL,
                         ZJ_SYDATE, ZJ_SYFZR, ZJ_JSFZR, ZJ_XHFZR)
  SELECT GCSY, ZKBH, SYBH,
         CASE WHEN ZJ_SYFF = '慢剪' THEN ZJ_NMCJ END, CASE WHEN ZJ_SYFF = '慢剪' THEN ZJ_NJL END,
         CASE WHEN ZJ_SYFF = '快剪' THEN ZJ_NMCJ END, CASE WHEN ZJ_SYFF = '快剪' THEN ZJ_NJL END,
         CASE WHEN ZJ_SYFF = '固结快剪' THEN ZJ_NMCJ END, CASE WHEN ZJ_SYFF = '固结快剪' THEN ZJ_NJL END,
         ZJ_SYDATE, ZJ_SYFZR, ZJ_JSFZR, ZJ_XHFZR
  FROM ZhiJian;
DROP TABLE ZhiJian;
ALTER TABLE ZhiJian_new RENAME TO ZhiJian;
CREATE UNIQUE INDEX ZhiJian_key ON ZhiJian (GCSY, ZKBH, SYBH);
