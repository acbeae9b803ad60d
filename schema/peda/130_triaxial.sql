-- Triaxial compression tests (UU 不固结不排水, CU 固结不排水, CD 固结排水):
-- the settings of each specimen and method, the record tables per confining
-- pressure, the shear readings of each method, and the results row shared by
-- the three methods. Lengths cm, areas cm2, volumes cm3, deformation and ring
-- readings 0.01 mm, stresses kPa, strains %. Flags hold -1 (yes) and 0 (no).
-- The per-pressure tables carry no unique key: a pressure series may repeat a
-- pressure, and the forms look rows up before they add them.

-- The results row: strength values of the three methods (c kPa, phi degrees),
-- staff, date, apparatus per method, and the stored curve control points
-- (comma lists of "%.5f" items, "-1000" closing each pressure's curve).
CREATE TABLE SanZhou_new (
  GCSY            INTEGER NOT NULL,
  ZKBH            TEXT NOT NULL COLLATE NOCASE,
  SYBH            TEXT NOT NULL COLLATE NOCASE,
  SZ_NGJNPSL      REAL,   -- UU cohesion cu
  SZ_NGJNPSJ      REAL,   -- UU friction angle phi u
  SZ_GJBPSL       REAL,   -- CU total cohesion ccu
  SZ_GJBPSJ       REAL,   -- CU total friction angle phi cu
  SZ_GJBPSYXL     REAL,   -- CU effective cohesion c'
  SZ_GJBPSYXJ     REAL,   -- CU effective friction angle phi'
  SZ_GJPSL        REAL,   -- CD cohesion cd
  SZ_GJPSJ        REAL,   -- CD friction angle phi d
  SZ_SYFZR        TEXT COLLATE NOCASE,
  SZ_JSFZR        TEXT COLLATE NOCASE,
  SZ_XHFZR        TEXT COLLATE NOCASE,
  SZ_SYDATE       TEXT,
  SZ_NGJNPS_SZY   TEXT COLLATE NOCASE,
  SZ_GJNPS_SZY    TEXT COLLATE NOCASE,
  SZ_GJPS_SZY     TEXT COLLATE NOCASE,
  SZ_GJNPS_YLCX   TEXT,
  SZ_GJNPS_YLCY   TEXT,
  SZ_GJNPS_YLBX   TEXT,
  SZ_GJNPS_YLBY   TEXT,
  SZ_GJNPS_SYLX   TEXT,
  SZ_GJNPS_SYLY   TEXT,
  SZ_GJNPS_YLLJQX TEXT,
  SZ_GJNPS_YLLJQY TEXT,
  SZ_GJNPS_YLLJX  TEXT,
  SZ_GJNPS_YLLJY  TEXT,
  SZ_GJNPS_QDBXX  TEXT,
  SZ_GJNPS_QDBXY  TEXT,
  SZ_GJNPS_WY     TEXT,
  SZ_GJPS_YLCX    TEXT,
  SZ_GJPS_YLCY    TEXT,
  SZ_GJPS_YLBX    TEXT,
  SZ_GJPS_YLBY    TEXT,
  SZ_GJPS_TYBX    TEXT,
  SZ_GJPS_TYBY    TEXT,
  SZ_GJPS_QDBXX   TEXT,
  SZ_GJPS_QDBXY   TEXT,
  SZ_GJPS_WY      TEXT,
  SZ_NGJNPS_YLCX  TEXT,
  SZ_NGJNPS_YLCY  TEXT,
  SZ_NGJNPS_QDBXX TEXT,
  SZ_NGJNPS_QDBXY TEXT,
  SZ_NGJNPS_WY    TEXT
);
INSERT INTO SanZhou_new (GCSY, ZKBH, SYBH, SZ_NGJNPSL, SZ_NGJNPSJ, SZ_GJBPSL, SZ_GJBPSJ, SZ_GJBPSYXL, SZ_GJBPSYXJ,
                         SZ_GJPSL, SZ_GJPSJ, SZ_SYFZR, SZ_JSFZR, SZ_XHFZR, SZ_SYDATE)
  SELECT GCSY, ZKBH, SYBH, SZ_UUC, SZ_UUPHI, SZ_CUC, SZ_CUPHI, SZ_CUCY, SZ_CUPHIY, SZ_CDC, SZ_CDPHI,
         SZ_SYFZR, SZ_JSFZR, SZ_XHFZR, SZ_SYDATE
  FROM SanZhou;
DROP TABLE SanZhou;
ALTER TABLE SanZhou_new RENAME TO SanZhou;
CREATE UNIQUE INDEX SanZhou_key ON SanZhou (GCSY, ZKBH, SYBH);

-- Test settings, one row per specimen and method.
CREATE TABLE SanZouRec (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  SYBH    TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF TEXT NOT NULL,
  SZ_GHXS REAL,   -- proving-ring coefficient, N/0.01mm
  SZ_JQSL REAL    -- shear rate, mm/min
);
CREATE UNIQUE INDEX SanZouRec_key ON SanZouRec (GCSY, ZKBH, SYBH, SZ_SYFF);

-- Dimensions and density before the test, per specimen, method and pressure.
CREATE TABLE SanZouMiDu (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF     TEXT,
  SZ_MD_WY    REAL,   -- confining pressure, kPa
  SZ_MD_SYZJS REAL,   -- diameter at the top
  SZ_MD_SYZJZ REAL,   -- in the middle
  SZ_MD_SYZJX REAL,   -- at the bottom
  SZ_MD_SYGD  REAL,   -- height
  SZ_MD_STZL  REAL,   -- mass, g
  SZ_MD_MD    REAL    -- density, g/cm3
);
CREATE INDEX SanZouMiDu_specimen ON SanZouMiDu (GCSY, ZKBH, SYBH, SZ_SYFF);

-- CD: mass, volume and density after the test.
CREATE TABLE SanZouMiDu1 (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF    TEXT,
  SZ_MD_WY   REAL,
  SZ_MD_SYZL REAL,   -- mass after the test, g
  SZ_MD_SYTJ REAL,   -- volume after the test, cm3
  SZ_MD_MD   REAL    -- density after the test, g/cm3
);
CREATE INDEX SanZouMiDu1_specimen ON SanZouMiDu1 (GCSY, ZKBH, SYBH, SZ_SYFF);

-- Consolidation (CU, CD): drained volume and settlement per pressure.
CREATE TABLE SanZouGjps (
  GCSY          INTEGER NOT NULL,
  ZKBH          TEXT NOT NULL COLLATE NOCASE,
  SYBH          TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF       TEXT,
  SZ_GJPS_WY    REAL,
  SZ_GJPS_PSL   REAL,   -- volume drained, cm3
  SZ_GJPS_GJXCL REAL    -- settlement, cm
);
CREATE INDEX SanZouGjps_specimen ON SanZouGjps (GCSY, ZKBH, SYBH, SZ_SYFF);

-- Back-pressure saturation (CU, CD).
CREATE TABLE SanZouFyl (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF    TEXT,
  SZ_FYL_WY  REAL,
  SZ_FYL_FYL REAL    -- back pressure, kPa
);
CREATE INDEX SanZouFyl_specimen ON SanZouFyl (GCSY, ZKBH, SYBH, SZ_SYFF);

-- Moisture before (SZ_HSL_SYQH 0) and after (1) the test.
CREATE TABLE SanZouHsl (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  SZ_SYFF     TEXT,
  SZ_HSL_SYQH INTEGER,
  SZ_HSL_WY   REAL,
  SZ_HSL_HH   TEXT COLLATE NOCASE,   -- tin number
  SZ_HSL_HZL  REAL,   -- tin, g
  SZ_HSL_HZST REAL,   -- tin and wet soil
  SZ_HSL_HZGT REAL,   -- tin and dry soil
  SZ_HSL_ST   REAL,   -- wet soil
  SZ_HSL_GT   REAL,   -- dry soil
  SZ_HSL_HSL  REAL    -- moisture content, %
);
CREATE INDEX SanZouHsl_specimen ON SanZouHsl (GCSY, ZKBH, SYBH, SZ_SYFF, SZ_HSL_SYQH);

-- Shear readings, one table per method; a reading belongs to the stage of
-- its confining pressure. SZ_JQ_SFFZ marks the failure reading of a stage,
-- SZ_JQ_SYCY whether the reading takes part in curves and envelope.
CREATE TABLE SanZouNgjNpsJq (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  SYXH       INTEGER,
  SZ_JQ_WY   REAL,   -- confining pressure sigma3
  SZ_JQ_ZXBX REAL,   -- axial deformation, 0.01 mm
  SZ_JQ_GHDS REAL,   -- ring reading, 0.01 mm
  SZ_JQ_ZXYB REAL,   -- axial strain, %
  SZ_JQ_YLC  REAL,   -- deviator stress
  SZ_JQ_DYL  REAL,   -- major principal stress
  SZ_JQ_SFFZ INTEGER DEFAULT 0,
  SZ_JQ_SYCY INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX SanZouNgjNpsJq_key ON SanZouNgjNpsJq (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE SanZouGjNpsJq (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  SYXH        INTEGER,
  SZ_JQ_WY    REAL,
  SZ_JQ_ZXBX  REAL,
  SZ_JQ_GHDS  REAL,
  SZ_JQ_ZXYB  REAL,
  SZ_JQ_YLC   REAL,
  SZ_JQ_DYL   REAL,
  SZ_JQ_KXSYL REAL,   -- pore water pressure u
  SZ_JQ_YXXYL REAL,   -- effective minor principal stress
  SZ_JQ_YXDYL REAL,   -- effective major principal stress
  SZ_JQ_YLB   REAL,   -- effective principal stress ratio
  SZ_JQ_YXYLH REAL,   -- (s1' + s3') / 2
  SZ_JQ_YXYLC REAL,   -- (s1' - s3') / 2
  SZ_JQ_SFFZ  INTEGER DEFAULT 0,
  SZ_JQ_SYCY  INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX SanZouGjNpsJq_key ON SanZouGjNpsJq (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE SanZouGjPsJq (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  SYXH        INTEGER,
  SZ_JQ_WY    REAL,
  SZ_JQ_ZXBX  REAL,
  SZ_JQ_GHDS  REAL,
  SZ_JQ_ZXYB  REAL,
  SZ_JQ_YLC   REAL,
  SZ_JQ_DYL   REAL,
  SZ_JQ_YLB   REAL,   -- principal stress ratio s1 / s3
  SZ_JQ_JQPSL REAL,   -- volume drained during shear, cm3
  SZ_JQ_TYB   REAL,   -- volumetric strain, %
  SZ_JQ_SFFZ  INTEGER DEFAULT 0,
  SZ_JQ_SYCY  INTEGER DEFAULT -1
);
CREATE UNIQUE INDEX SanZouGjPsJq_key ON SanZouGjPsJq (GCSY, ZKBH, SYBH, SYXH);
