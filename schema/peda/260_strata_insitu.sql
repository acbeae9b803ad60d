-- The investigation program's strata and in-situ tests, which the stratum
-- statistics of the results program read. The investigation program fills
-- them; the results program only reads.

-- One stratum of one borehole: main and sub stratum number (TCZCBH-TCYCBH),
-- its name, its bottom depth and thickness in metres (the stratum runs from
-- TCCDSD - TCHD to TCCDSD).
CREATE TABLE z_g_TuCeng (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  TCZCBH  INTEGER NOT NULL DEFAULT 0,
  TCYCBH  INTEGER NOT NULL DEFAULT 0,
  TCMC    TEXT CHECK (TCMC IS NULL OR length(TCMC) <= 50),
  TCCDSD  REAL,
  TCHD    REAL
);
CREATE INDEX z_g_TuCeng_Layer ON z_g_TuCeng (GCSY, TCZCBH, TCYCBH, ZKBH);

-- Cone penetration: the segment from JTDSD - JTCD to JTDSD; CY <> 0 takes
-- part. Cone resistance qc (MPa), sleeve friction fs (kPa), specific cone
-- resistance ps (MPa), friction ratio Rf (%).
CREATE TABLE z_y_JingTan (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  CY      INTEGER NOT NULL DEFAULT 1,
  JTDSD   REAL,
  JTCD    REAL,
  JTQC    REAL,
  JTFS    REAL,
  JTPS    REAL,
  JTRF    REAL
);
CREATE INDEX z_y_JingTan_ZKBH ON z_y_JingTan (GCSY, ZKBH);

-- Standard penetration: the segment from BGDSD - BGYZCD to BGDSD; blow count
-- N as measured (BGJS) and corrected (BGXJS).
CREATE TABLE z_y_BiaoGuan (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  CY      INTEGER NOT NULL DEFAULT 1,
  BGDSD   REAL,
  BGYZCD  REAL,
  BGJS    REAL,
  BGXJS   REAL
);
CREATE INDEX z_y_BiaoGuan_ZKBH ON z_y_BiaoGuan (GCSY, ZKBH);

-- Dynamic penetration, DTLX 1 light (N10), 2 heavy (N63.5), 3 super-heavy
-- (N120): the segment from DTDSD - DTCD to DTDSD; blow count as measured
-- (DTJS) and corrected (DTXJS).
CREATE TABLE z_y_DongTan (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  DTLX    INTEGER NOT NULL DEFAULT 1,
  CY      INTEGER NOT NULL DEFAULT 1,
  DTDSD   REAL,
  DTCD    REAL,
  DTJS    REAL,
  DTXJS   REAL
);
CREATE INDEX z_y_DongTan_ZKBH ON z_y_DongTan (GCSY, ZKBH);

-- Wave velocity at the depth BSSD: shear wave (BSSHB <> 0, velocity BSHBS
-- in m/s) and compression wave (BSSZB <> 0, velocity BSZBS).
CREATE TABLE z_y_BoSu (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  BSSD    REAL,
  BSSHB   INTEGER NOT NULL DEFAULT 0,
  BSHBS   REAL,
  BSSZB   INTEGER NOT NULL DEFAULT 0,
  BSZBS   REAL
);
CREATE INDEX z_y_BoSu_ZKBH ON z_y_BoSu (GCSY, ZKBH);
