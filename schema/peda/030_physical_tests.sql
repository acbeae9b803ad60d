-- Project database: the physical-property tests every specimen gets.
-- Each test keeps one row per determination (its record table, numbered by
-- SYXH within the specimen, with a participation flag: -1 the determination
-- counts in the specimen's average and parallel difference, 0 not) and one
-- summary row per specimen (created with its key when the test's flag of the
-- specimen is ticked). A summary row holds the result, the parallel
-- difference (largest minus smallest participating value, empty with one
-- determination), the parallel-determination mark _PXCD (-1 when the result
-- rests on more than one determination, 0 on one), the method _SYFF, the
-- test date "Y-M-D" _SYDATE and the tester, calculator and checker.
-- Masses in grams, volumes in cm3, densities in g/cm3, contents in percent.

-- Moisture content by oven drying: a tin weighed empty, with wet and with dry soil.
CREATE TABLE HanShuiLvHGRec (
  GCSY          INTEGER NOT NULL,
  ZKBH          TEXT COLLATE NOCASE,
  SYBH          TEXT COLLATE NOCASE,
  SNBH          TEXT COLLATE NOCASE,
  SYXH          INTEGER,
  HSL_SFCY      INTEGER NOT NULL DEFAULT -1,
  HSL_HG_HH     TEXT COLLATE NOCASE,  -- tin number (LVHE)
  HSL_HG_HZ     REAL,                 -- tin
  HSL_HG_HZST   REAL,                 -- tin and wet soil
  HSL_HG_HZGT   REAL,                 -- tin and dry soil
  HSL_HG_ST     REAL,                 -- wet soil
  HSL_HG_GT     REAL,                 -- dry soil
  HSL_HG_HSLREC REAL,                 -- moisture content of the determination
  HSL_HG_PJZ    REAL,                 -- the specimen's average, in each of its rows
  HSL_HG_PXC    REAL                  -- the specimen's parallel difference, in each of its rows
);
CREATE UNIQUE INDEX HanShuiLvHGRec_key ON HanShuiLvHGRec (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE HanShuiLv (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  HSL_HSLV   REAL,
  HSL_PXC    REAL,
  HSL_PXCD   INTEGER,
  HSL_SYFF   TEXT,
  HSL_SYDATE TEXT,
  HSL_SYFZR  TEXT COLLATE NOCASE,
  HSL_JSFZR  TEXT COLLATE NOCASE,
  HSL_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX HanShuiLv_key ON HanShuiLv (GCSY, ZKBH, SYBH);

-- Moisture content of the fraction finer than 0.5 mm, one row per specimen:
-- the whole specimen's moisture TRHSL, the content of particles coarser than
-- 0.5 mm KLHL, the water those particles hold XZSHSL, the result CJTHSL.
CREATE TABLE HanShuiLvCJTRec (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT NOT NULL COLLATE NOCASE,
  SYBH   TEXT NOT NULL COLLATE NOCASE,
  TRHSL  REAL,
  KLHL   REAL,
  XZSHSL REAL DEFAULT 5,
  CJTHSL REAL
);
CREATE UNIQUE INDEX HanShuiLvCJTRec_key ON HanShuiLvCJTRec (GCSY, ZKBH, SYBH);

-- Density by ring knife: a ring of known mass and volume filled with soil;
-- the wet density and, with the specimen's moisture content, the dry density.
CREATE TABLE MiDuHDRec (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT COLLATE NOCASE,
  SYBH        TEXT COLLATE NOCASE,
  SNBH        TEXT COLLATE NOCASE,
  SYXH        INTEGER,
  MD_HD_SYCY  INTEGER NOT NULL DEFAULT -1,
  MD_HD_HDH   TEXT COLLATE NOCASE,  -- ring number (HUANDAO)
  MD_HD_HDZL  REAL,                 -- ring
  MD_HD_SYTJ  REAL,                 -- volume of the ring
  MD_HD_HSTZ  REAL,                 -- ring and wet soil
  MD_HD_STZ   REAL,                 -- wet soil
  MD_HD_SYHSL REAL,                 -- the specimen's moisture content
  MD_HD_SMD   REAL,                 -- wet density
  MD_HD_GMD   REAL,                 -- dry density
  MD_HD_PJZ   REAL,
  MD_HD_PXC   REAL
);
CREATE UNIQUE INDEX MiDuHDRec_key ON MiDuHDRec (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE MiDu (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  MD_MDV    REAL,  -- density: the average wet density
  MD_PXC    REAL,
  MD_PXCD   INTEGER,
  MD_SYFF   TEXT,
  MD_SYDATE TEXT,
  MD_SYFZR  TEXT COLLATE NOCASE,
  MD_JSFZR  TEXT COLLATE NOCASE,
  MD_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX MiDu_key ON MiDu (GCSY, ZKBH, SYBH);

-- Specific gravity by pycnometer: a bottle filled with dry soil and water at
-- a temperature, against the bottle's calibration with water alone.
CREATE TABLE BiZhongBZPRec (
  GCSY          INTEGER NOT NULL,
  ZKBH          TEXT COLLATE NOCASE,
  SYBH          TEXT COLLATE NOCASE,
  SNBH          TEXT COLLATE NOCASE,
  SYXH          INTEGER,
  BZ_BZP_SFCY   INTEGER NOT NULL DEFAULT -1,
  BZ_BZP_PH     TEXT COLLATE NOCASE,  -- bottle number (BZP, BZPYT)
  BZ_BZP_WD     REAL,                 -- temperature, degrees C
  BZ_BZP_ZL     REAL,                 -- bottle
  BZ_BZP_PZYT   REAL,                 -- bottle and water at the temperature
  BZ_BZP_GT     REAL,                 -- dry soil
  BZ_BZP_PZYTGT REAL,                 -- bottle, water and soil
  BZ_BZP_YTBZ   REAL,                 -- specific gravity of water at the temperature
  BZ_BZP_YTZL   REAL,                 -- water displaced by the soil
  BZ_BZP_BZREC  REAL,                 -- specific gravity of the determination
  BZ_BZP_PJZ    REAL,
  BZ_BZP_PXC    REAL
);
CREATE UNIQUE INDEX BiZhongBZPRec_key ON BiZhongBZPRec (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE BiZhong (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  BZ_BZV    REAL,
  BZ_PXC    REAL,
  BZ_PXCD   INTEGER,
  BZ_SYFF   TEXT,
  BZ_SYDATE TEXT,
  BZ_SYFZR  TEXT COLLATE NOCASE,
  BZ_JSFZR  TEXT COLLATE NOCASE,
  BZ_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX BiZhong_key ON BiZhong (GCSY, ZKBH, SYBH);

-- Organic matter by potassium dichromate titration: readings of the burette
-- before and after the blank titration and the specimen's titration.
CREATE TABLE YouJiZhiHXRec (
  GCSY          INTEGER NOT NULL,
  ZKBH          TEXT COLLATE NOCASE,
  SYBH          TEXT COLLATE NOCASE,
  SNBH          TEXT COLLATE NOCASE,
  SYXH          INTEGER,
  YJZ_SFCY      INTEGER NOT NULL DEFAULT -1,
  YJZ_HX_TYZL   REAL,  -- mass of the soil, g
  YJZ_HX_LSYTND REAL,  -- concentration of the ferrous sulphate, mol/L
  YJZ_HX_KBDDQ  REAL,
  YJZ_HX_KBDDH  REAL,
  YJZ_HX_KBDDL  REAL,  -- blank volume V0, mL
  YJZ_HX_SYDDQ  REAL,
  YJZ_HX_SYDDH  REAL,
  YJZ_HX_SYDDL  REAL,  -- specimen volume V, mL
  YJZ_HX_YJZHL  REAL,
  YJZ_HX_PJZ    REAL,
  YJZ_HX_PXC    REAL
);
CREATE UNIQUE INDEX YouJiZhiHXRec_key ON YouJiZhiHXRec (GCSY, ZKBH, SYBH, SYXH);

-- Organic matter by ignition: a crucible with the dried soil before and after ignition.
CREATE TABLE YouJiZhiZSRec (
  GCSY         INTEGER NOT NULL,
  ZKBH         TEXT COLLATE NOCASE,
  SYBH         TEXT COLLATE NOCASE,
  SNBH         TEXT COLLATE NOCASE,
  SYXH         INTEGER,
  YJZ_SFCY     INTEGER NOT NULL DEFAULT -1,
  YJZ_ZS_GGH   TEXT COLLATE NOCASE,  -- crucible number (GANGUO)
  YJZ_ZS_GGZ   REAL,
  YJZ_ZS_GGST  REAL,  -- crucible and soil before ignition
  YJZ_ZS_GGGT  REAL,  -- crucible and soil after ignition
  YJZ_ZS_ST    REAL,
  YJZ_ZS_GT    REAL,
  YJZ_ZS_YJZHL REAL,
  YJZ_ZS_PJZ   REAL,
  YJZ_ZS_PXC   REAL
);
CREATE UNIQUE INDEX YouJiZhiZSRec_key ON YouJiZhiZSRec (GCSY, ZKBH, SYBH, SYXH);

-- Shared by both methods: the method that saved last wrote the row.
CREATE TABLE YouJiZhi (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  YJZ_YJZHL  REAL,
  YJZ_PXC    REAL,
  YJZ_PXCD   INTEGER,
  YJZ_SYFF   TEXT,
  YJZ_SYDATE TEXT,
  YJZ_SYFZR  TEXT COLLATE NOCASE,
  YJZ_JSFZR  TEXT COLLATE NOCASE,
  YJZ_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX YouJiZhi_key ON YouJiZhi (GCSY, ZKBH, SYBH);

-- Relative density of sand: determinations of the minimum and of the maximum
-- dry density (first determination of a specimen numbered 0).
CREATE TABLE XDMinMiDu (
  GCSY           INTEGER NOT NULL,
  ZKBH           TEXT COLLATE NOCASE,
  SYBH           TEXT COLLATE NOCASE,
  MINXDMD_SYXH   INTEGER,
  MINXDMD_SYZL   REAL,
  MINXDMD_SYTJ   REAL,
  MINXDMD_GMD    REAL,
  MINXDMD_MAXKXB REAL,
  MINXDMD_SYCY   INTEGER NOT NULL DEFAULT -1
);
CREATE UNIQUE INDEX XDMinMiDu_key ON XDMinMiDu (GCSY, ZKBH, SYBH, MINXDMD_SYXH);

CREATE TABLE XDMaxMiDu (
  GCSY           INTEGER NOT NULL,
  ZKBH           TEXT COLLATE NOCASE,
  SYBH           TEXT COLLATE NOCASE,
  MAXXDMD_SYXH   INTEGER,
  MAXXDMD_SYZL   REAL,
  MAXXDMD_SYTJ   REAL,
  MAXXDMD_GMD    REAL,
  MAXXDMD_MINKXB REAL,
  MAXXDMD_SYCY   INTEGER NOT NULL DEFAULT -1
);
CREATE UNIQUE INDEX XDMaxMiDu_key ON XDMaxMiDu (GCSY, ZKBH, SYBH, MAXXDMD_SYXH);

CREATE TABLE XDMiDu (
  GCSY           INTEGER NOT NULL,
  ZKBH           TEXT NOT NULL COLLATE NOCASE,
  SYBH           TEXT NOT NULL COLLATE NOCASE,
  XDMD_MINGMD    REAL,
  XDMD_MINGMDPXC REAL,
  XDMD_MAXGMD    REAL,
  XDMD_MAXGMDPXC REAL,
  XDMD_MINKXB    REAL,
  XDMD_MAXKXB    REAL,
  XDMD_XDMDZ     REAL,
  XDMD_SYDATE    TEXT,
  XDMD_SYFZR     TEXT COLLATE NOCASE,
  XDMD_JSFZR     TEXT COLLATE NOCASE,
  XDMD_XHFZR     TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX XDMiDu_key ON XDMiDu (GCSY, ZKBH, SYBH);
